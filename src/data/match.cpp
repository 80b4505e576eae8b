/*
 * Reads and updates the league tables: match results, seasons, rounds, league names and team
 * names, each through the TdmLottery reference that TMatch or TTeam holds. The list getters share
 * ListOfFirstColumn, which formats each row as one CR LF terminated line. The two match walks
 * share the kMatchColumns prefix and hand every row to the caller's callback. RecalcMatchResults
 * runs its UPDATE statements inside one InTransaction call.
 */
#include "data/match.h"

#include <cmath>
#include <cstdio>

namespace velquor {

namespace {

// item formats one row; a failed query gives an empty string instead of a partial list, so callers
// see failure and no rows alike.
std::string ListOfFirstColumn(TdmLottery& db, std::string_view sql, const TDbParams& params,
                              const std::function<std::string(const TDbRow&)>& item) {
    std::string out;
    const bool ok = db.ForEachRow(sql, params, [&](const TDbRow& row) {
        out += item(row);
        out += "\r\n";
        return true;
    });
    return ok ? out : std::string();
}

// Ends with "WHERE " so each caller appends its own conditions; the team names come from scalar
// subqueries, which give null when FT_Teams has no row for the id.
constexpr std::string_view kMatchColumns =
    "SELECT MatchID, (SELECT TeamSimpName FROM FT_Teams WHERE TeamID = a.HostTeam) AS HostTeam, "
    "(SELECT TeamSimpName FROM FT_Teams WHERE TeamID = a.VisitTeam) AS VisitTeam, MatchDate, "
    "Winning, Losing, Result310 FROM FT_MatchInfo AS a WHERE ";

} // namespace

// The statements are chained with &&, so the first failing one stops the rest and makes the
// transaction's lambda return false.
bool TMatch::RecalcMatchResults(bool reset) {
    return db_.InTransaction([&] {
        if (reset && !db_.ExecSql("UPDATE FT_MatchInfo SET Result310 = -1")) return false;
        // Restricts to played matches (Winning >= 0) whose result is unset or negative; with reset
        // the first statement sets every row to -1, so all of them qualify. Example: 2 to 1 gives
        // 3, 1 to 1 gives 1, 0 to 2 gives 0.
        constexpr std::string_view unknown =
            " AND Winning >= 0 AND (Result310 < 0 OR Result310 IS NULL)";
        return db_.ExecSql("UPDATE FT_MatchInfo SET Result310 = 3 WHERE Winning - Losing > 0" +
                           std::string(unknown)) &&
               db_.ExecSql("UPDATE FT_MatchInfo SET Result310 = 1 WHERE Winning - Losing = 0" +
                           std::string(unknown)) &&
               db_.ExecSql("UPDATE FT_MatchInfo SET Result310 = 0 WHERE Winning - Losing < 0" +
                           std::string(unknown));
    });
}

std::string TMatch::GetSeasonList(int leagueId) const {
    std::string sql = "SELECT DISTINCT LeagueSeason FROM FT_MatchInfo";
    TDbParams params;
    if (leagueId > 0) {
        sql += " WHERE MatchType = ?";
        params.emplace_back(int64_t{leagueId});
    }
    sql += " ORDER BY LeagueSeason";
    return ListOfFirstColumn(db_, sql, params, [](const TDbRow& row) {
        const int64_t season = row.Int(0);
        // 64 bytes hold two 20-digit numbers, the dash and the UTF-8 suffix, so snprintf does not
        // truncate.
        char text[64];
        std::snprintf(text, sizeof text, "%lld-%lld 赛季", static_cast<long long>(season - 1),
                      static_cast<long long>(season));
        return std::string(text);
    });
}

std::string TMatch::GetRoundList(int leagueId, int season) const {
    return ListOfFirstColumn(
        db_,
        "SELECT DISTINCT LeagueRound FROM FT_MatchInfo WHERE MatchType = ? AND LeagueSeason = ? "
        "ORDER BY LeagueRound",
        {int64_t{leagueId}, int64_t{season}}, [](const TDbRow& row) { return row.Str(0); });
}

// Reads the four characters at offsets 5 to 8 of a text at least 9 long as the year; a non-digit
// among them, or a shorter text, falls back to the year of clock, or of NowDayNumber when clock is
// empty.
int TMatch::SeasonYear(std::string_view seasonText, const TDayClock& clock) {
    if (seasonText.size() >= 9) {
        const std::string_view year = seasonText.substr(5, 4);
        int value = 0;
        bool digits = true;
        for (char c : year) {
            if (c < '0' || c > '9') digits = false;
            value = value * 10 + (c - '0');
        }
        if (digits) return value;
    }
    // Takes the year as the first four characters of DayNumberToText's text.
    const std::string now = DayNumberToText(clock ? clock() : NowDayNumber());
    return std::stoi(now.substr(0, 4));
}

int TMatch::GetMatchTypeID(std::string_view name) const {
    const std::string n(name);
    // Either name column may match; when several leagues match, the lowest TypeID wins, and -1 is
    // the value passed for no row.
    return static_cast<int>(db_.QueryInt("SELECT TypeID FROM FT_MatchType WHERE TypeName = ? OR "
                                         "ShortName = ? ORDER BY TypeID LIMIT 1",
                                         -1, {n, n}));
}

std::string TMatch::GetMatchTypeList(bool shortNames, bool selectedOnly) const {
    std::string sql = "SELECT TypeName, ShortName FROM FT_MatchType ";
    if (selectedOnly) sql += "WHERE Selected = 1 ";
    sql += "ORDER BY TypeID";
    return ListOfFirstColumn(
        db_, sql, {}, [shortNames](const TDbRow& row) { return row.Str(shortNames ? 1 : 0); });
}

bool TMatch::OpenMatchesByRound(int leagueId, int season, int round, const TRowWalk& row) const {
    return db_.ForEachRow(
        std::string(kMatchColumns) +
            "MatchType = ? AND LeagueSeason = ? AND LeagueRound = ? ORDER BY MatchDate",
        {int64_t{leagueId}, int64_t{season}, int64_t{round}}, row);
}

bool TMatch::OpenMatchesByDate(int leagueId, double date, const TRowWalk& row) const {
    // The calendar day: from its date alone (before every time of the day) to
    // the next day's.
    const double day = std::floor(date);
    // The two date-only bounds form a half-open range, so a match late on the day is in and one at
    // the next day's midnight is out. With leagueId 0 or less, "MatchType >= 0" keeps the WHERE
    // complete and admits every league with a non-negative type.
    std::string sql(kMatchColumns);
    TDbParams params;
    if (leagueId > 0) {
        sql += "MatchType = ?";
        params.emplace_back(int64_t{leagueId});
    } else {
        sql += "MatchType >= 0";
    }
    params.emplace_back(DateOnly(DayNumberToText(day)));
    params.emplace_back(DateOnly(DayNumberToText(day + 1)));
    sql += " AND MatchDate >= ? AND MatchDate < ? ORDER BY MatchDate";
    return db_.ForEachRow(sql, params, row);
}

std::string TTeam::GetTeamName(int teamId) const {
    // QueryStr returns the empty default when no team has this id.
    return db_.QueryStr("SELECT TeamName FROM FT_Teams WHERE TeamID = ?", "", {int64_t{teamId}});
}

std::string TTeam::GetTeamShortName(int teamId) const {
    return db_.QueryStr("SELECT TeamSimpName FROM FT_Teams WHERE TeamID = ?", "",
                        {int64_t{teamId}});
}

} // namespace velquor
