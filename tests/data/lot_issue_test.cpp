/*
 * Tests TLotIssue's queries, deletes and statistics against a fresh TTestDb, with the clock pinned
 * to kNow for the time-relative calls. The table-driven test fills FL_Issue from each case's rows,
 * builds a TLotIssue on that database and compares the string its lambda returns with the expected
 * one. SCOPED_TRACE labels any failure with the case name. Separate tests cover the issue info
 * fields, match lists joined to FT_MatchInfo, deletion of the rows that hang on an issue (through
 * a fixture that seeds two issues), the statistics rebuild and IssueNumber formatting.
 */
#include "data/lot_issue.h"

#include <gtest/gtest.h>

#include <functional>

#include "data/issue_db.h"

namespace velquor {
namespace {

using testing::Day;
using testing::TIssueRow;
using testing::TTestDb;

// Every case runs on "2026-03-10 12:00".
constexpr std::string_view kNow = "2026-03-10 12:00";

// Three 14-character results. The latest-result and result-list cases contrast them with a
// 13-character string and a padded one.
const std::string R1 = "31031031031031", R2 = "11111111111111", R3 = "00000000000000";

// Renders a bool as text so that boolean results fit the string-valued Case::run.
std::string Bool(bool b) {
    return b ? "true" : "false";
}

// The getters return 0 when there is no date, and the cases expect it as "0" rather than as a
// formatted date.
std::string DateOf(double day) {
    return day == 0 ? "0" : DayNumberToText(day);
}

// The issues a query of the range gives, in its order.
std::string RangeIssues(TTestDb& t, std::string_view from, std::string_view to) {
    // BuildHistoryRangeSql only builds the query, so running it here checks both the SQL and its
    // parameters against the real table. A failed run returns "failed: " plus the error. That text
    // can never equal an expected issue list, so a broken query cannot pass a case by returning
    // nothing.
    const TSqlQuery q = TLotIssue::BuildHistoryRangeSql(from, to);
    std::string out;
    const bool ok = t.db.ForEachRow(q.Sql, q.Params, [&](const TDbRow& row) {
        if (!out.empty()) out += ',';
        // The column is read by name, so the test does not depend on the column order the built
        // SQL selects.
        out += row.Str(row.Index("LotIssue"));
        return true;
    });
    return ok ? out : "failed: " + t.db.LastError();
}

// One table-driven case. It holds a name for the trace and the rows to insert before the run. It
// also holds a run lambda that gets the TLotIssue and the TTestDb, for extra SQL or range queries,
// and returns the string compared with expected.
struct Case {
    const char* name;
    std::vector<TIssueRow> issues;
    std::function<std::string(TLotIssue&, TTestDb&)> run;
    std::string expected;
};

// The current-issue cases show how the issue is chosen: at kNow, an issue that closed at 08:00 the
// same day still beats one closing on 03-12, while 03-09 23:59 is already past. Among future
// issues the one closing soonest wins, whatever its number. An update is due with two open issues,
// or with three whose last closes six days out, but not with three whose last closes eight days
// out.
TEST(LotIssue, OperationsOverTheIssueTable) {
    // In the draw-date case, 2026001 closes 37 days before kNow and falls outside the 30-day
    // window. 2026004 has a result. That leaves 2026002 (02-20) as the oldest undrawn issue, ahead
    // of 2026003 (02-25).
    const Case cases[] = {
        {"the current issue closes soonest: tomorrow before next week",
         {{"2026030", "2026-03-17", ""},
          {"2026029", "2026-03-11", ""},
          {"2026028", "2026-03-01", R1}},
         [](TLotIssue& l, TTestDb&) { return l.GetCurrentIssue(); },
         "2026029"},
        {"the current issue is found by its closing time, not by its number",
         {{"2026031", "2026-03-11", ""}, {"2026030", "2026-03-13", ""}},
         [](TLotIssue& l, TTestDb&) { return l.GetCurrentIssue(); },
         "2026031"},
        {"only past issues: no current issue",
         {{"2026028", "2026-03-01", R1}, {"2026027", "2026-03-09 23:59", R2}},
         [](TLotIssue& l, TTestDb&) { return l.GetCurrentIssue(); },
         ""},
        {"an issue that closed this morning is still today's",
         {{"2026029", "2026-03-10 08:00", ""}, {"2026030", "2026-03-12", ""}},
         [](TLotIssue& l, TTestDb&) { return l.GetCurrentIssue(); },
         "2026029"},
        {"the current issue of a given date",
         {{"2026029", "2026-03-11", ""}, {"2026030", "2026-03-17", ""}},
         [](TLotIssue& l, TTestDb&) { return l.GetCurrentIssue(Day("2026-03-12")); },
         "2026030"},
        {"the result back of a missing issue is the closest earlier one's",
         {{"2026001", "2026-01-01", R1}, {"2026003", "2026-01-08", R3}},
         [](TLotIssue& l, TTestDb&) { return l.GetResultBack("2026002", 0); },
         R1},
        {"results back count issues, not results",
         {{"2026001", "2026-01-01", R1},
          {"2026002", "2026-01-04", ""},
          {"2026003", "2026-01-08", R3}},
         [](TLotIssue& l, TTestDb&) {
             // Back 0 is the issue itself, giving R3. Back 2 passes the undrawn 2026002 as one
             // step and lands on 2026001, giving R1. Back 3 runs past the first issue and gives an
             // empty string, which leaves the trailing ",.".
             return l.GetResultBack("2026003", 0) + "," + l.GetResultBack("2026003", 2) + "," +
                    l.GetResultBack("2026003", 3) + ".";
         },
         R3 + "," + R1 + ",."},
        {"a range given later issue first covers both ends, newest first, drawn only",
         {{"2026001", "2026-01-01", R1},
          {"2026002", "2026-01-04", R2},
          {"2026003", "2026-01-08", ""},
          {"2026004", "2026-01-11", R3},
          {"2026005", "2026-01-15", R1}},
         [](TLotIssue&, TTestDb& t) { return RangeIssues(t, "2026004", "2026002"); },
         "2026004,2026002"},
        {"a range given earlier issue first comes oldest first; one issue alone",
         {{"2026001", "2026-01-01", R1},
          {"2026002", "2026-01-04", R2},
          {"2026004", "2026-01-11", R3}},
         [](TLotIssue&, TTestDb& t) {
             // Given in rising order, the ends come back oldest first. Equal ends give that single
             // issue. With the previous case, this shows the argument order sets the sort
             // direction and both ends are inclusive. In the previous case the undrawn 2026003 was
             // dropped and 2026005 lay outside the range.
             return RangeIssues(t, "2026001", "2026002") + ";" +
                    RangeIssues(t, "2026004", "2026004");
         },
         "2026001,2026002;2026004"},
        {"three open issues, the last closing in six days: an update is due",
         {{"2026030", "2026-03-11", ""},
          {"2026031", "2026-03-13", ""},
          {"2026032", "2026-03-16", ""}},
         [](TLotIssue& l, TTestDb&) { return Bool(l.NeedsDataUpdate()); },
         "true"},
        {"three open issues, the last closing in eight days: no update",
         {{"2026030", "2026-03-11", ""},
          {"2026031", "2026-03-13", ""},
          {"2026032", "2026-03-18", ""}},
         [](TLotIssue& l, TTestDb&) { return Bool(l.NeedsDataUpdate()); },
         "false"},
        {"two open issues far ahead: an update is due",
         {{"2026030", "2026-03-20", ""}, {"2026031", "2026-03-30", ""}},
         [](TLotIssue& l, TTestDb&) { return Bool(l.NeedsDataUpdate()); },
         "true"},
        {"issue lists: current ones or all, newest first",
         {{"2026029", "2026-03-09", R1},
          {"2026031", "2026-03-12", ""},
          {"2026030", "2026-03-10", ""}},
         [](TLotIssue& l, TTestDb&) { return l.GetIssueList(false) + "|" + l.GetIssueList(true); },
         "2026031\r\n2026030|2026031\r\n2026030\r\n2026029"},
        {"open issues counted from today or from a date",
         {{"2026029", "2026-03-09", R1},
          {"2026030", "2026-03-10", ""},
          {"2026031", "2026-03-12", ""}},
         [](TLotIssue& l, TTestDb&) {
             // At kNow, 2026030 closes on the current day and still counts as open alongside
             // 2026031, giving 2. 2026029 closed the day before. Counted from 2026-03-11, only
             // 2026031 remains, giving 1.
             return std::to_string(l.CountOpenIssues()) + "," +
                    std::to_string(l.CountOpenIssues(Day("2026-03-11")));
         },
         "2,1"},
        {"result list: drawn results of 13 or more characters before an issue, oldest first",
         {{"2026001", "2026-01-01", R1},
          {"2026002", "2026-01-04", "3103103103103"},
          {"2026003", "2026-01-08", " 310310310310 "},
          {"2026004", "2026-01-11", ""},
          {"2026005", "2026-01-15", R3}},
         [](TLotIssue& l, TTestDb&) { return l.GetResultList("2026005", false); },
         R1 + "\r\n3103103103103"},
        {"result list with the second result",
         {{"2026001", "2026-01-01", R1}},
         [](TLotIssue& l, TTestDb& t) {
             // TIssueRow has no Result2 column, so the second result is set by SQL after the rows
             // are added. The expected line joins it to the first result with " + ".
             t.Exec("UPDATE FL_Issue SET Result2 = '3' WHERE LotIssue = '2026001'");
             return l.GetResultList("", true);
         },
         R1 + " + 3"},
        {"the latest result has 14 characters and closed last",
         {{"2026001", "2026-01-01", R1},
          {"2026002", "2026-01-04", R2},
          {"2026003", "2026-01-08", "3103103103103"}},
         [](TLotIssue& l, TTestDb&) { return l.GetLatestResult(); },
         R2},
        {"previous and next issues; none beyond the ends",
         {{"2026001", "2026-01-01", R1}, {"2026003", "2026-01-08", R3}},
         [](TLotIssue& l, TTestDb&) {
             // 2026002 is not in the table, yet GetNextIssue still returns 2026003 after it, so
             // neighbours are found by comparing issue numbers. Asking for the issue before the
             // first one, or after the last one, gives an empty string.
             return l.GetPrevIssue("2026003") + "," + l.GetNextIssue("2026002") + "," +
                    l.GetPrevIssue("2026001") + "," + l.GetNextIssue("2026003");
         },
         "2026001,2026003,,"},
        {"results before an issue: newest first, an undrawn issue gives an empty line",
         {{"2026001", "2026-01-01", R1},
          {"2026002", "2026-01-04", ""},
          {"2026003", "2026-01-08", R3}},
         [](TLotIssue& l, TTestDb&) { return l.GetResultsBefore("2026004"); },
         R3 + "\r\n\r\n" + R1},
        {"closing times: of an issue, the latest, and 0 for none",
         {{"2026001", "2026-01-01 20:00", R1}, {"2026002", "2026-01-04", R2}},
         [](TLotIssue& l, TTestDb&) {
             // GetEndTime keeps the time of day (20:00). GetMaxEndTime gives the latest closing
             // time in the table. An unknown issue gives 0.
             return DateOf(l.GetEndTime("2026001")) + "," + DateOf(l.GetMaxEndTime()) + "," +
                    DateOf(l.GetEndTime("2026009"));
         },
         "2026-01-01 20:00:00,2026-01-04 00:00:00,0"},
        {"issues between two dates, both days included, separated by CR",
         {{"2026001", "2026-01-01", R1},
          {"2026002", "2026-01-04", R2},
          {"2026003", "2026-01-08", R3},
          {"2026004", "2026-01-08 20:00", ""}},
         [](TLotIssue& l, TTestDb&) {
             // The expected list holds 2026003 and 2026002, newest first and CR-separated. 2026001
             // falls before the start day. 2026004 closes at 20:00 on the end day with no result,
             // and it is left out.
             return l.GetIssuesBetween(Day("2026-01-04"), Day("2026-01-08"));
         },
         "2026003\r2026002"},
        {"the next draw date: the oldest undrawn issue of the last 30 days",
         {{"2026001", "2026-02-01", ""},
          {"2026002", "2026-02-20", ""},
          {"2026003", "2026-02-25", ""},
          {"2026004", "2026-02-22", R1}},
         [](TLotIssue& l, TTestDb&) { return DateOf(l.GetNextDrawDate()); },
         "2026-02-20 00:00:00"},
        {"the next draw date without undrawn issues is today",
         {{"2026001", "2026-03-01", R1}},
         [](TLotIssue& l, TTestDb&) { return DateOf(l.GetNextDrawDate()); },
         "2026-03-10 00:00:00"},
        {"largest issues of the match and media tables",
         {{"2026001", "2026-01-01", R1}},
         [](TLotIssue& l, TTestDb& t) {
             // Match issues 2026002 and 2026005 give 2026005, the largest. In the media table,
             // 2026004 is passed over: its row has FsCount 0, so the expected media issue is
             // 2026003.
             t.Exec("INSERT INTO FL_Player(LotIssue, ItemID) VALUES('2026002', 1), ('2026005', 1)");
             t.Exec("INSERT INTO FL_MediaCommend(LotIssue, MediaName, FsCount) VALUES('2026003', "
                    "'a', 2),"
                    " ('2026004', 'b', 0)");
             return l.GetLastMatchIssue() + "," + l.GetLastMediaIssue() + "," +
                    l.GetMaxIssue("FL_Issue");
         },
         "2026005,2026003,2026001"},
        {"a table name that is not a plain name is not run",
         {{"2026001", "2026-01-01", R1}},
         [](TLotIssue& l, TTestDb& t) {
             // Each name carries SQL after the table name. Both calls give an empty string and the
             // row count stays at 1, so neither the DELETE nor the UNION was run.
             return l.GetMaxIssue("FL_Issue; DELETE FROM FL_Issue") + "," +
                    l.GetMaxIssue("FL_Issue WHERE 1=0 UNION SELECT 'x'") + "," +
                    std::to_string(t.Count("FL_Issue"));
         },
         ",,1"},
    };
    // Each case builds its own TTestDb, so no rows carry over from one case to the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTestDb t;
        t.Add(c.issues);
        // The second argument supplies the current day number. Pinning it to kNow keeps the
        // open-issue, update and draw-date cases independent of the date the test runs.
        TLotIssue issues(t.db, [] { return Day(kNow); });
        EXPECT_EQ(c.run(issues, t), c.expected);
    }
}

TEST(LotIssue, IssueInfoFillsEveryFieldOrKeepsTheCallersOnes) {
    TTestDb t;
    // The positional insert follows FL_Issue's column order, as the checks below read it back:
    // issue, end time, Result, Result2, Sale, the three counts, the three bonuses and Memo.
    t.Exec(
        "INSERT INTO FL_Issue VALUES('2026001', '2026-01-01 20:00:00', ?, '3', 1000, 1, 2, 3, 40, "
        "50, 60, 'memo')",
        {R1});
    TLotIssue issues(t.db);
    TLotIssueInfo info;
    // With false, Result2 stays empty even though the row holds '3'; the call with true reads it.
    ASSERT_TRUE(issues.GetIssueInfo("2026001", info, false));
    EXPECT_EQ(info.LotIssue, "2026001");
    EXPECT_EQ(DayNumberToText(info.EndTime), "2026-01-01 20:00:00");
    EXPECT_EQ(info.Result, R1);
    EXPECT_EQ(info.Result2, "");
    EXPECT_EQ(info.Sale, 1000);
    EXPECT_EQ(info.Count1, 1);
    EXPECT_EQ(info.Count2, 2);
    EXPECT_EQ(info.Count3, 3);
    EXPECT_EQ(info.Bonus1, 40);
    EXPECT_EQ(info.Bonus2, 50);
    EXPECT_EQ(info.Bonus3, 60);
    EXPECT_EQ(info.Memo, "memo");
    ASSERT_TRUE(issues.GetIssueInfo("2026001", info, true));
    EXPECT_EQ(info.Result2, "3");

    // For a missing issue, GetIssueInfo returns false and sets LotIssue to the number asked for.
    // It clears Result, Bonus1 and Bonus2, but Sale, Bonus3 and Memo keep the caller's values.
    TLotIssueInfo kept;
    kept.Result = R2;
    kept.Sale = 7;
    kept.Bonus1 = 8;
    kept.Bonus2 = 9;
    kept.Bonus3 = 10;
    kept.Memo = "mine";
    EXPECT_FALSE(issues.GetIssueInfo("2026002", kept, false));
    EXPECT_EQ(kept.LotIssue, "2026002");
    EXPECT_EQ(kept.Result, "");
    EXPECT_EQ(kept.Bonus1, 0);
    EXPECT_EQ(kept.Bonus2, 0);
    EXPECT_EQ(kept.Sale, 7);
    EXPECT_EQ(kept.Bonus3, 10);
    EXPECT_EQ(kept.Memo, "mine");
}

TEST(LotIssue, MatchesComeInTicketOrderWithTheirLinkedLeagueMatch) {
    TTestDb t;
    t.Exec(
        "INSERT INTO FT_MatchInfo(MatchID, MatchType, HostTeam, VisitTeam) VALUES(77, 5, 11, 12)");
    // The rows are inserted out of ItemID order and include another issue's row, so the check
    // below shows GetMatches sorts by ItemID and filters by issue. MatchID 77 links to the
    // FT_MatchInfo row, while 99 links to nothing.
    t.Exec("INSERT INTO FL_Player(LotIssue, ItemID, HostTeam, VisitTeam, MatchID) VALUES"
           "('2026001', 2, '切尔西', '利兹联', 77), ('2026001', 1, '江原FC', '海港', 0),"
           "('2026001', 3, '热刺', '纽卡斯', 99), ('2026002', 1, 'x', 'y', 0)");
    // A row with only its ItemID checks the defaults: empty team names and MatchID 0.
    t.Exec("INSERT INTO FL_Player(LotIssue, ItemID) VALUES('2026001', 4)");
    const TArrTeamVs m = TLotIssue(t.db).GetMatches("2026001");
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[0].ItemID, 1);
    EXPECT_EQ(m[0].sHostTeam, "江原FC");
    EXPECT_EQ(m[0].sVisitTeam, "海港");
    EXPECT_EQ(m[0].MatchID, 0);
    EXPECT_EQ(m[1].ItemID, 2);
    EXPECT_EQ(m[1].MatchID, 77);
    EXPECT_EQ(m[1].MatchType, 5);
    EXPECT_EQ(m[1].HostTeam, 11);
    EXPECT_EQ(m[1].VisitTeam, 12);
    // linked to a league match that is not there: its numbers read as 0
    EXPECT_EQ(m[2].MatchID, 99);
    EXPECT_EQ(m[2].MatchType, 0);
    EXPECT_EQ(m[2].HostTeam, 0);
    EXPECT_EQ(m[3].sHostTeam, "");
    EXPECT_EQ(m[3].MatchID, 0);
    // An issue without matches gives an empty list.
    EXPECT_TRUE(TLotIssue(t.db).GetMatches("2026009").empty());
}

// Seeds two drawn issues, each with one match, one media tip and one odds row, so each test can
// see which issue's rows a delete removed.
class IssueDataDeletion : public ::testing::Test {
protected:
    void SetUp() override {
        t.Add({{"2026001", "2026-01-01", R1}, {"2026002", "2026-01-04", R2}});
        for (const char* issue : {"2026001", "2026002"}) {
            t.Exec("INSERT INTO FL_Player(LotIssue, ItemID, HostTeam, VisitTeam) VALUES(?, 1, 'a', "
                   "'b')",
                   {issue});
            t.Exec("INSERT INTO FL_MediaCommend(LotIssue, MediaName, Commend) VALUES(?, 'm', '3')",
                   {issue});
            t.Exec("INSERT INTO FL_LossRatio(LotIssue, PubCompany, LossRatio) VALUES(?, 1, 'o')",
                   {issue});
        }
    }
    // The LotIssue values left in the three dependent tables and in FL_Issue, with tables
    // separated by ';' and rows by ','.
    std::string Left() {
        return t.Rows("SELECT LotIssue FROM FL_Player") + ";" +
               t.Rows("SELECT LotIssue FROM FL_MediaCommend") + ";" +
               t.Rows("SELECT LotIssue FROM FL_LossRatio") + ";" +
               t.Rows("SELECT LotIssue FROM FL_Issue ORDER BY LotIssue");
    }
    TTestDb t;
};

TEST_F(IssueDataDeletion, DeletesWhatHangsOnTheIssueOnly) {
    // DeleteIssueData removes only 2026001's dependent rows, and DeleteAllIssueData removes the
    // rest. FL_Issue keeps both issues both times, so neither call deletes the issues themselves.
    EXPECT_TRUE(TLotIssue(t.db).DeleteIssueData("2026001"));
    EXPECT_EQ(Left(), "2026002;2026002;2026002;2026001,2026002");
    EXPECT_TRUE(TLotIssue(t.db).DeleteAllIssueData());
    EXPECT_EQ(Left(), ";;;2026001,2026002");
}

TEST_F(IssueDataDeletion, AFailingStepDeletesNothing) {
    // The match table is deleted last: when that fails the odds and tips stay.
    t.Exec("ALTER TABLE FL_Player RENAME TO FL_Player_Gone");
    // With FL_Player renamed, its delete fails while the other two tables remain reachable.
    EXPECT_FALSE(TLotIssue(t.db).DeleteIssueData("2026001"));
    EXPECT_FALSE(TLotIssue(t.db).DeleteAllIssueData());
    // Both calls fail, and the media and odds rows of both issues remain, so the deletes that ran
    // before the failing step do not stay in effect.
    EXPECT_EQ(t.Rows("SELECT LotIssue FROM FL_MediaCommend") + ";" +
                  t.Rows("SELECT LotIssue FROM FL_LossRatio"),
              "2026001,2026002;2026001,2026002");
}

TEST(LotIssue, StatisticsDeriveLeagueResultsTipHitsAndOddsColumns) {
    TTestDb t;
    // Match 1 (2-0) already has Result310 0, and match 2 (1-1) has none. UpdateStats fills only
    // the missing one, giving 1. RebuildAllStats recomputes both and turns match 1's 0 into 3.
    t.Exec("INSERT INTO FT_MatchInfo(MatchID, Winning, Losing, Result310) VALUES(1, 2, 0, 0), (2, "
           "1, 1, NULL)");
    // The result has '3' at positions 1, 4, 7, 10 and 13, so a tip of fourteen 3s hits 5 times.
    // That is the MatchNum expected for A, and for B after the rebuild.
    t.Add({"2026001", "2026-01-03", "31031031031031"});
    t.Exec("INSERT INTO FL_MediaCommend(LotIssue, MediaName, Commend, MatchNum) VALUES "
           "('2026001', 'A', '33333333333333', NULL), ('2026001', 'B', '33333333333333', 9)");
    t.Exec("INSERT INTO FL_LossRatio(LotIssue, PubCompany, LossRatio) VALUES('2026001', 2, ?)",
           {std::string("1#2#3#")});
    const auto stats = [&] {
        return t.Rows("SELECT Result310 FROM FT_MatchInfo ORDER BY MatchID") + ";" +
               t.Rows("SELECT MatchNum FROM FL_MediaCommend ORDER BY MediaName") + ";" +
               t.Rows("SELECT LossRatioAvg, FirstShot FROM FL_LossRatio");
    };
    TLotIssue issues(t.db);
    issues.UpdateStats();
    // Only what was missing: B keeps its count.
    EXPECT_EQ(stats(), "0,1;5,9;1.0|5");
    // The rebuild overwrites values already present, so B's 9 becomes 5.
    issues.RebuildAllStats();
    EXPECT_EQ(stats(), "3,1;5,5;1.0|5");
}

TEST(LotIssue, IssueNumbersOfYearAndSerial) {
    // The serial is zero-padded to three digits after the year: 2005 and 14 give 2005014.
    EXPECT_EQ(IssueNumber(2005, 14), "2005014");
    EXPECT_EQ(IssueNumber(2026, 999), "2026999");
    EXPECT_EQ(IssueNumber(1990, 1), "1990001");
}

} // namespace
} // namespace velquor
