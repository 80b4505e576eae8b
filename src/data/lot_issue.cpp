/*
 * Answers questions about lottery issues by querying FL_Issue and the tables tied to it, and
 * deletes the rows that hang on an issue. TLotIssueBase supplies the clock: Now and Today come
 * from the injected function or, when it is empty, from the machine's local time. TLotIssueOne
 * turns day numbers into date texts through the two bound helpers and passes every value as a
 * bound parameter; list answers are built by JoinRows. TLotIssue adds the statistics passes, which
 * run the media-tip and odds step before the match results, and the deletes, each chained inside
 * one InTransaction call.
 */
#include "data/lot_issue.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include "core/str_util.h"
#include "data/euro_bet.h"
#include "data/match.h"
#include "data/media_func.h"

namespace velquor {

namespace {

// An owned copy of the view, used for every bound text value in this file.
std::string Text(std::string_view s) {
    return std::string(s);
}

// Bounds for comparisons with stored date texts "yyyy-mm-dd hh:nn:ss". For
// ">=" and "<" a midnight is the date alone, which sorts before every time of
// that day; for "<=" and ">" it is the whole text.
std::string LowerDateBound(double day) {
    const std::string text = DayNumberToText(day);
    // A whole day number such as 38400.0 gives the date alone, so "EndTime >= date" also matches a
    // row closing at 00:00:00 that day; a fractional one such as 38400.5 keeps its time of day.
    return day == std::floor(day) ? DateOnly(text) : text;
}
std::string UpperDateBound(double day) {
    // Always the full text: with "<=" a whole day number ends at that day's midnight, so issues
    // closing later that day fall outside the range.
    return DayNumberToText(day);
}

double StoredDate(const std::string& text) {
    double day = 0;
    // An empty text (no row, or a null MAX) and an unparsable one both give 0, which callers read
    // as no date.
    if (text.empty() || !TextToDayNumber(text, day)) return 0;
    return day;
}

int32_t Int32(int64_t v) {
    // Clamps instead of wrapping: a stored 3000000000 becomes 2147483647.
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// The first column of every row joined with the separator; empty when the
// query fails.
std::string JoinRows(TdmLottery& db, std::string_view sql, const TDbParams& params,
                     std::string_view separator, bool trim) {
    std::string out;
    bool first = true;
    // The callback returns true to keep walking, and the separator goes before every row but the
    // first, so rows a, b and c give "a\r\nb\r\nc" with nothing trailing.
    const bool ok = db.ForEachRow(sql, params, [&](const TDbRow& row) {
        if (!first) out += separator;
        first = false;
        out += trim ? Trim(row.Str(0)) : row.Str(0);
        return true;
    });
    // Rows already appended are dropped when the walk reports failure.
    return ok ? out : std::string();
}

bool IsIdentifier(std::string_view name) {
    // The name is pasted into SQL text, so only letters, digits and underscores pass, and not a
    // leading digit; a space or quote makes it fail.
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

} // namespace

// Whole days from CivilToDayNumber plus the elapsed part of the day: 18:00:00 adds 64800 / 86400 =
// 0.75.
double NowDayNumber() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
    return CivilToDayNumber(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                            static_cast<unsigned>(local.tm_mday)) +
           seconds / 86400.0;
}

std::string IssueNumber(int year, int serial) {
    char text[32];
    // The serial is padded to three digits; a serial of 1000 or more widens the text, so 2005 and
    // 1000 give "20051000".
    std::snprintf(text, sizeof text, "%04d%03d", year, serial);
    return text;
}

double TLotIssueBase::Now() const {
    // An empty TDayClock falls back to the machine's local time.
    return clock_ ? clock_() : NowDayNumber();
}

double TLotIssueBase::Today() const {
    // floor drops the fraction, so Today is midnight, which LowerDateBound turns into the date
    // alone.
    return std::floor(Now());
}

// ---- TLotIssueOne ------------------------------------------------------------

double TLotIssueOne::GetEndTime(std::string_view issue) const {
    // No row gives the fallback "" and so 0.
    return StoredDate(
        db_.QueryStr("SELECT EndTime FROM FL_Issue WHERE LotIssue=?", "", {Text(issue)}));
}

std::string TLotIssueOne::GetIssueList(bool all) const {
    if (all)
        return JoinRows(db_, "SELECT LotIssue FROM FL_Issue ORDER BY LotIssue DESC", {}, "\r\n",
                        true);
    // With the date alone as bound, issues closing at any time today still count as open.
    return JoinRows(db_, "SELECT LotIssue FROM FL_Issue WHERE EndTime >= ? ORDER BY LotIssue DESC",
                    {LowerDateBound(Today())}, "\r\n", true);
}

std::string TLotIssueOne::GetCurrentIssue(double date) const {
    // 0 means today; ties between issues closing at the same moment go to the smaller issue
    // number.
    if (date == 0) date = Today();
    return Trim(db_.QueryStr(
        "SELECT LotIssue FROM FL_Issue WHERE EndTime >= ? ORDER BY EndTime, LotIssue LIMIT 1", "",
        {LowerDateBound(date)}));
}

std::string TLotIssueOne::GetPrevIssue(std::string_view issue) const {
    // Issue numbers are compared as text, which matches numeric order only while they have the
    // same length.
    return db_.QueryStr(
        "SELECT LotIssue FROM FL_Issue WHERE LotIssue < ? ORDER BY LotIssue DESC LIMIT 1", "",
        {Text(issue)});
}

std::string TLotIssueOne::GetResultList(std::string_view beforeIssue, bool withSecond) const {
    std::string sql = withSecond ? "SELECT Result || ' + ' || Result2 AS sResult" : "SELECT Result";
    // The length limit is written into the SQL text, and the filter looks at Result only, also
    // when Result2 is joined in.
    sql += " FROM FL_Issue WHERE length(trim(Result)) >= " + std::to_string(kDrawnResultLength);
    TDbParams params;
    // An empty beforeIssue adds no bound, and every drawn issue is listed.
    if (!beforeIssue.empty()) {
        sql += " AND LotIssue < ?";
        params.emplace_back(Text(beforeIssue));
    }
    sql += " ORDER BY LotIssue";
    return JoinRows(db_, sql, params, "\r\n", false);
}

std::string TLotIssueOne::GetLatestResult() const {
    // Uses the longer kFullResultLength, so a 13-character result that GetResultList counts as
    // drawn is skipped here.
    return db_.QueryStr("SELECT Result FROM FL_Issue WHERE length(trim(Result)) >= " +
                            std::to_string(kFullResultLength) +
                            " ORDER BY EndTime DESC, LotIssue DESC LIMIT 1",
                        "");
}

std::string TLotIssueOne::GetResultBack(std::string_view issue, int n) const {
    // The first row is the issue itself or the nearest earlier one, and OFFSET steps back from
    // there: n = 2 on 2005014 with every issue present gives 2005012's result. A negative n acts
    // as 0.
    return db_.QueryStr(
        "SELECT Result FROM FL_Issue WHERE LotIssue <= ? ORDER BY LotIssue DESC LIMIT 1 OFFSET ?",
        "", {Text(issue), int64_t{std::max(n, 0)}});
}

bool TLotIssueOne::GetIssueInfo(std::string_view issue, TLotIssueInfo& info,
                                bool withSecond) const {
    // Set even when no row is found.
    info.LotIssue = Text(issue);
    bool found = false;
    db_.ForEachRow("SELECT EndTime, Result, Result2, Sale, Bonus1, Bonus2, Bonus3, Count1, Count2, "
                   "Count3, Memo FROM FL_Issue WHERE LotIssue = ?",
                   {Text(issue)}, [&](const TDbRow& row) {
                       // Returning false stops the walk, so only the first matching row is read.
                       found = true;
                       info.EndTime = StoredDate(row.Str(0));
                       info.Result = row.Str(1);
                       // Without withSecond, Result2 keeps whatever the caller put in.
                       if (withSecond) info.Result2 = row.Str(2);
                       // Null columns become nullopt rather than the 0 defaults of TLotIssueInfo,
                       // so unknown and zero figures stay apart.
                       auto figure = [&row](int column) -> std::optional<int32_t> {
                           if (row.IsNull(column)) return std::nullopt;
                           return Int32(row.Int(column));
                       };
                       info.Sale = figure(3);
                       info.Bonus1 = figure(4);
                       info.Bonus2 = figure(5);
                       info.Bonus3 = figure(6);
                       info.Count1 = figure(7);
                       info.Count2 = figure(8);
                       info.Count3 = figure(9);
                       info.Memo = row.Str(10);
                       return false;
                   });
    // A failed query lands here just like a missing row.
    if (!found) {
        info.Result.clear();
        info.Bonus1 = 0;
        info.Bonus2 = 0;
    }
    return found;
}

int64_t TLotIssueOne::CountOpenIssues(double date) const {
    if (date == 0) date = Today();
    // QueryInt's fallback 0 is also the failure value.
    return db_.QueryInt("SELECT COUNT(*) FROM FL_Issue WHERE EndTime >= ?", 0,
                        {LowerDateBound(date)});
}

double TLotIssueOne::GetMaxEndTime() const {
    // MAX over no rows is null, which reaches StoredDate as "" and becomes 0.
    return StoredDate(db_.QueryStr("SELECT MAX(EndTime) FROM FL_Issue", ""));
}

std::string TLotIssueOne::GetNextIssue(std::string_view issue) const {
    return db_.QueryStr(
        "SELECT LotIssue FROM FL_Issue WHERE LotIssue > ? ORDER BY LotIssue LIMIT 1", "",
        {Text(issue)});
}

std::string TLotIssueOne::GetResultsBefore(std::string_view issue) const {
    return JoinRows(db_, "SELECT Result FROM FL_Issue WHERE LotIssue < ? ORDER BY LotIssue DESC",
                    {Text(issue)}, "\r\n", false);
}

TSqlQuery TLotIssueOne::BuildHistoryRangeSql(std::string_view from, std::string_view to) {
    // The endpoints are compared as text and swapped when needed, so the bound range always runs
    // low to high: from 2005020 to 2005010 binds 2005010 and 2005020 and adds DESC.
    const bool ascending = from < to;
    TSqlQuery q;
    q.Sql = "SELECT * FROM FL_Issue WHERE LotIssue >= ? AND LotIssue <= ? AND (Result <> '') AND "
            "(Result IS NOT NULL) ORDER BY LotIssue";
    if (!ascending) q.Sql += " DESC";
    q.Params = {Text(ascending ? from : to), Text(ascending ? to : from)};
    return q;
}

bool TLotIssueOne::NeedsDataUpdate() const {
    // The count uses Today but the gap uses Now: three open issues with the last closing 7.5 days
    // ahead give false; two open issues, or a gap of 6.9 days, give true.
    return !(CountOpenIssues(Today()) > 2 && GetMaxEndTime() - Now() >= 7);
}

std::string TLotIssueOne::GetIssuesBetween(double from, double to) const {
    // The items are separated by a single CR, unlike the other lists here.
    return JoinRows(db_,
                    "SELECT LotIssue FROM FL_Issue WHERE EndTime >= ? AND EndTime <= ? "
                    "ORDER BY EndTime DESC, LotIssue DESC",
                    {LowerDateBound(from), UpperDateBound(to)}, "\r", false);
}

double TLotIssueOne::GetNextDrawDate() const {
    const double today = Today();
    // The lower limit is the full text of midnight 30 days back, compared with ">", so an issue
    // closing exactly then is left out; the earliest undrawn closing time wins.
    const double next = StoredDate(db_.QueryStr(
        "SELECT EndTime FROM FL_Issue WHERE (Result = '' OR Result IS NULL) AND EndTime > ? "
        "ORDER BY EndTime LIMIT 1",
        "", {UpperDateBound(today - 30)}));
    // 0 from StoredDate means no undrawn issue was found.
    return next != 0 ? next : today;
}

std::string TLotIssueOne::GetLastMediaIssue() const {
    // MAX skips media rows whose FsCount is 0 or less.
    return db_.QueryStr("SELECT MAX(LotIssue) FROM FL_MediaCommend WHERE FsCount > 0", "");
}

std::string TLotIssueOne::GetIssueResult(std::string_view issue) const {
    return db_.QueryStr("SELECT Result FROM FL_Issue WHERE LotIssue = ?", "", {Text(issue)});
}

std::string TLotIssueOne::GetLastMatchIssue() const {
    return db_.QueryStr("SELECT MAX(LotIssue) FROM FL_Player", "");
}

std::string TLotIssueOne::GetMaxIssue(std::string_view table) const {
    // A table name cannot be a bound value: only a plain name is accepted.
    if (!IsIdentifier(table)) return {};
    return db_.QueryStr("SELECT MAX(LotIssue) FROM " + Text(table), "");
}

// ---- TLotIssue ---------------------------------------------------------------

void TLotIssue::RebuildAllStats(TProgress* progress) {
    ComputeTipAndOddsStats(true, progress);
    // Match results are recalculated only after the tip and odds step, through a TMatch built on
    // the same database.
    TMatch(db_).RecalcMatchResults(true);
}

void TLotIssue::UpdateStats(TProgress* progress) {
    ComputeTipAndOddsStats(false, progress);
    TMatch(db_).RecalcMatchResults(false);
}

void TLotIssue::ComputeTipAndOddsStats(bool rebuild, TProgress* progress) {
    TMediaFunc media(db_);
    TEuroBet odds(db_);
    // rebuild picks the Reset pair; otherwise the Update pair runs, in the same order.
    if (rebuild) {
        media.ResetTipHits(progress);
        odds.ResetOddsStats(progress);
    } else {
        media.UpdateTipHits(progress);
        odds.UpdateOddsStats(progress);
    }
}

TArrTeamVs TLotIssue::GetMatches(std::string_view issue) const {
    TArrTeamVs matches;
    // The LEFT JOIN keeps ticket matches that have no FT_MatchInfo row.
    db_.ForEachRow("SELECT a.ItemID, a.MatchID, b.MatchType, b.HostTeam, b.VisitTeam, "
                   "a.HostTeam AS sHostTeam, a.VisitTeam AS sVisitTeam "
                   "FROM FL_Player AS a LEFT JOIN FT_MatchInfo AS b ON a.MatchID = b.MatchID "
                   "WHERE a.LotIssue = ? ORDER BY a.ItemID",
                   {Text(issue)}, [&](const TDbRow& row) {
                       TTeamVs vs;
                       vs.ItemID = Int32(row.Int(0));
                       vs.MatchID = Int32(row.Int(1));
                       // MatchType, HostTeam and VisitTeam come from the league row (b); the
                       // s-names come from the ticket row (a).
                       vs.MatchType = Int32(row.Int(2));
                       vs.HostTeam = Int32(row.Int(3));
                       vs.VisitTeam = Int32(row.Int(4));
                       vs.sHostTeam = row.Str(5);
                       vs.sVisitTeam = row.Str(6);
                       matches.push_back(std::move(vs));
                       return true;
                   });
    return matches;
}

bool TLotIssue::DeleteIssueData(std::string_view issue) {
    const TDbParams params{Text(issue)};
    return db_.InTransaction([&] {
        // Chained with &&, so the first failing delete skips the rest and InTransaction gets
        // false; the FL_Issue row is never touched here.
        return db_.ExecSql("DELETE FROM FL_LossRatio WHERE LotIssue = ?", params) &&
               db_.ExecSql("DELETE FROM FL_MediaCommend WHERE LotIssue = ?", params) &&
               db_.ExecSql("DELETE FROM FL_Player WHERE LotIssue = ?", params);
    });
}

bool TLotIssue::DeleteAllIssueData() {
    return db_.InTransaction([&] {
        // The same three tables as DeleteIssueData, emptied with no WHERE clause.
        return db_.ExecSql("DELETE FROM FL_LossRatio") &&
               db_.ExecSql("DELETE FROM FL_MediaCommend") && db_.ExecSql("DELETE FROM FL_Player");
    });
}

} // namespace velquor
