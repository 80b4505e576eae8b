/*
 * Tests TMatch and TTeam against a TTestDb filled by SQL inserts. The areas are the season, round
 * and league-type lists that TMatch returns as "\r\n"-joined text, reading a season's year,
 * deriving Result310 codes from scores, and walking the matches of a round or a day through a row
 * callback. Match type 0 in the list and date queries takes every type.
 */
#include "data/match.h"

#include <gtest/gtest.h>

#include "data/issue_db.h"

namespace velquor {
namespace {

using testing::Day;
using testing::TTestDb;

TEST(Match, SeasonsRoundsAndLeagues) {
    TTestDb t;
    // The columns are ID, full name, short name and a flag; the true/true call below returns only
    // short names of types whose flag is 1.
    t.Exec("INSERT INTO FT_MatchType VALUES(1, '英格兰超级联赛', '英超', 1), (2, '德国甲级联赛', "
           "'德甲', 0),"
           " (3, '意大利甲级联赛', '意甲', 1)");
    t.Exec("INSERT INTO FT_MatchInfo(MatchID, MatchType, LeagueSeason, LeagueRound) VALUES"
           "(1, 1, 2006, 2), (2, 1, 2005, 1), (3, 1, 2006, 1), (4, 2, 2007, 5), (5, 1, 2006, 2)");
    TMatch m(t.db);
    // Seasons are distinct and ascending and labeled by the year they end in: season 2006 appears
    // three times but is listed once, as "2005-2006 赛季"; type 0 adds type 2's season 2007, and an
    // unknown type gives "".
    EXPECT_EQ(m.GetSeasonList(1), "2004-2005 赛季\r\n2005-2006 赛季\r\n");
    EXPECT_EQ(m.GetSeasonList(0), "2004-2005 赛季\r\n2005-2006 赛季\r\n2006-2007 赛季\r\n");
    EXPECT_EQ(m.GetSeasonList(9), "");
    // Rounds are distinct and ascending; type 2 has no matches in 2006, so its list is empty.
    EXPECT_EQ(m.GetRoundList(1, 2006), "1\r\n2\r\n");
    EXPECT_EQ(m.GetRoundList(2, 2006), "");
    EXPECT_EQ(m.GetMatchTypeList(true, true), "英超\r\n意甲\r\n");
    EXPECT_EQ(m.GetMatchTypeList(false, false),
              "英格兰超级联赛\r\n德国甲级联赛\r\n意大利甲级联赛\r\n");
    // Lookup accepts either the short or the full name; an unknown name gives -1, and text shaped
    // like SQL matches nothing.
    EXPECT_EQ(m.GetMatchTypeID("德甲"), 2);
    EXPECT_EQ(m.GetMatchTypeID("意大利甲级联赛"), 3);
    EXPECT_EQ(m.GetMatchTypeID("西甲"), -1);
    EXPECT_EQ(m.GetMatchTypeID("' OR '1'='1"), -1);
}

TEST(Match, SeasonYearReadsTheYearTheSeasonEndsIn) {
    // The clock fixes "now" in 2026, which is the fallback year for text with no readable second
    // year.
    const TDayClock clock = [] { return Day("2026-03-10"); };
    struct {
        const char* text;
        int year;
    } cases[] = {
        {"2004-2005 赛季", 2005}, {"1999-2000", 2000}, {"", 2026},
        {"2004-20x5 赛季", 2026}, {"2004-", 2026},
    };
    for (const auto& c : cases) EXPECT_EQ(TMatch::SeasonYear(c.text, clock), c.year) << c.text;
}

// Codes: 3 home win, 1 draw, 0 home loss, -1 not played; without reset only matches whose code is
// -1 or NULL and whose scores are real are derived (match 3: 1-1 gives 1, match 4: 0-2 gives 0),
// and the -1 scores of match 5 keep -1.
TEST(Match, ResultsFromScores) {
    struct Case {
        const char* name;
        bool reset;
        std::string expected; // Result310 of the matches 1 to 6
    } cases[] = {
        // 1: 2-0 marked 3 already, 2: 0-1 wrongly marked 3, 3: 1-1 unknown,
        // 4: 0-2 null, 5: not played (-1), 6: 3-1 wrongly 0
        {"without reset a known result stays even when the score says otherwise", false,
         "3,3,1,0,-1,0"},
        {"with reset every played match is derived again", true, "3,0,1,0,-1,3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh database, so the first run's updates cannot affect the second
        // case.
        TTestDb t;
        t.Exec("INSERT INTO FT_MatchInfo(MatchID, Winning, Losing, Result310) VALUES"
               "(1, 2, 0, 3), (2, 0, 1, 3), (3, 1, 1, -1), (4, 0, 2, NULL), (5, -1, -1, -1), (6, "
               "3, 1, 0)");
        EXPECT_TRUE(TMatch(t.db).RecalcMatchResults(c.reset));
        EXPECT_EQ(t.Rows("SELECT Result310 FROM FT_MatchInfo ORDER BY MatchID"), c.expected);
    }
}

TEST(Match, MatchesOfARoundAndOfADay) {
    TTestDb t;
    t.Exec("INSERT INTO FT_Teams VALUES(11, '切尔西足球俱乐部', '切尔西'), (12, "
           "'利兹联足球俱乐部', '利兹联'),"
           " (13, '热刺', '热刺')");
    // Columns in order: MatchID, type, season, round, date, host, visitor, Winning, Losing,
    // Result310.
    t.Exec("INSERT INTO FT_MatchInfo VALUES"
           "(1, 1, 2026, 3, '2026-03-10 20:00:00', 11, 12, 2, 1, 3),"
           "(2, 1, 2026, 3, '2026-03-09 22:00:00', 13, 11, -1, -1, -1),"
           "(3, 1, 2026, 4, '2026-03-10 00:00:00', 12, 13, 0, 0, 1),"
           "(4, 2, 2026, 3, '2026-03-10 23:59:59', 13, 12, 1, 0, 3),"
           "(5, 2, 2026, 3, '2026-03-11 00:00:00', 12, 11, 1, 0, 3)");
    // walk returns a callback that appends each row's fields to out; each row's callback returns
    // true.
    auto walk = [](std::string& out) {
        return [&out](const TDbRow& row) {
            if (!out.empty()) out += ',';
            out += row.Str(row.Index("MatchID")) + ":" + row.Str(row.Index("HostTeam")) + "-" +
                   row.Str(row.Index("VisitTeam")) + "@" + row.Str(row.Index("MatchDate")) + "=" +
                   row.Str(row.Index("Winning")) + ":" + row.Str(row.Index("Losing")) + "/" +
                   row.Str(row.Index("Result310"));
            return true;
        };
    };
    TMatch m(t.db);
    std::string round, day, dayAll;
    // Round 3 of type 1 is ordered by date, so match 2 on the 9th precedes match 1; team columns
    // come back as short names.
    EXPECT_TRUE(m.OpenMatchesByRound(1, 2026, 3, walk(round)));
    EXPECT_EQ(
        round,
        "2:热刺-切尔西@2026-03-09 22:00:00=-1:-1/-1,1:切尔西-利兹联@2026-03-10 20:00:00=2:1/3");
    // The 15:00 time is ignored: the whole day 00:00:00 through 23:59:59 is taken, so match 3 at
    // midnight is included, while type 2's match 4 is left out.
    EXPECT_TRUE(m.OpenMatchesByDate(1, Day("2026-03-10 15:00"), walk(day)));
    EXPECT_EQ(day,
              "3:利兹联-热刺@2026-03-10 00:00:00=0:0/1,1:切尔西-利兹联@2026-03-10 20:00:00=2:1/3");
    // With every type, match 4 at 23:59:59 is counted but match 5 at the next midnight is not.
    EXPECT_TRUE(m.OpenMatchesByDate(0, Day("2026-03-10"), [&](const TDbRow& row) {
        dayAll += row.Str(0) + ";";
        return true;
    }));
    EXPECT_EQ(dayAll, "3;1;4;");
}

TEST(Team, NamesOfATeam) {
    TTestDb t;
    t.Exec("INSERT INTO FT_Teams VALUES(11, '切尔西足球俱乐部', '切尔西')");
    TTeam team(t.db);
    EXPECT_EQ(team.GetTeamName(11), "切尔西足球俱乐部");
    EXPECT_EQ(team.GetTeamShortName(11), "切尔西");
    // An unknown team ID yields empty names for both lookups.
    EXPECT_EQ(team.GetTeamName(12), "");
    EXPECT_EQ(team.GetTeamShortName(12), "");
}

} // namespace
} // namespace velquor
