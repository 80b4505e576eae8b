// Issues of the lottery: which exist, which one is current, the results of
// past draws, the matches of an issue and the deletion of what hangs on an
// issue. The classes keep nothing but the data module they work on; every
// value reaches SQL as a bound parameter.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/ado_base.h"

namespace velquor {

class TProgress;

// The current date and time as a day number (days since 1899-12-30, the time
// of day as the fraction). Operations that need "today" or "now" take one, so
// that tests can fix the day.
using TDayClock = std::function<double()>;
// The local date and time of the machine.
double NowDayNumber();

// Sales and prize figures the database does not hold (null) are none; a
// stored 0 is 0.
struct TLotIssueInfo {
    std::string LotIssue;
    double EndTime = 0;
    std::string Result;
    std::string Result2;
    std::optional<int32_t> Sale = 0;
    std::optional<int32_t> Bonus1 = 0, Bonus2 = 0, Bonus3 = 0;
    std::optional<int32_t> Count1 = 0, Count2 = 0, Count3 = 0;
    std::string Memo;
};

// One match of an issue; the identifiers of the linked league match are 0
// when the match is not linked.
struct TTeamVs {
    int32_t ItemID = 0;
    int32_t MatchID = 0;
    int32_t MatchType = 0;
    std::string sHostTeam;
    std::string sVisitTeam;
    int32_t HostTeam = 0;
    int32_t VisitTeam = 0;
};
using TArrTeamVs = std::vector<TTeamVs>;

// A statement with its values, for callers that walk the rows themselves.
struct TSqlQuery {
    std::string Sql;
    TDbParams Params;
};

// The smallest length of a trimmed result that counts as drawn in lists and
// statistics, and of the latest result.
inline constexpr int kDrawnResultLength = 13;
inline constexpr int kFullResultLength = 14;

// Lists are texts with CR LF between items unless an operation says otherwise.
class TLotIssueBase {
public:
    explicit TLotIssueBase(TdmLottery& db, TDayClock clock = NowDayNumber)
        : db_(db), clock_(std::move(clock)) {}
    virtual ~TLotIssueBase() = default;

    // The closing time; 0 when the issue does not exist.
    virtual double GetEndTime(std::string_view issue) const = 0;
    // Newest first; all issues, or only those closing today or later.
    virtual std::string GetIssueList(bool all) const = 0;
    // The issue that closes soonest on or after the date (0 = today); empty
    // when there is none.
    virtual std::string GetCurrentIssue(double date = 0) const = 0;
    virtual std::string GetPrevIssue(std::string_view issue) const = 0;
    // The drawn results (at least 13 characters), oldest first, not trimmed;
    // only those before the issue when one is given. With the second result
    // each item is "Result + Result2".
    virtual std::string GetResultList(std::string_view beforeIssue, bool withSecond) const = 0;
    // The result of the issue closing last among those with 14 characters.
    virtual std::string GetLatestResult() const = 0;
    // The result n issues back from the issue (n = 0: its own, or the closest
    // earlier issue's when it is missing); empty when the issues run out.
    virtual std::string GetResultBack(std::string_view issue, int n) const = 0;
    // Fills info from the issue's row and returns true. Without a row the
    // result is cleared and Bonus1 and Bonus2 set to 0, the other fields
    // keep what the caller put in, and the answer is false.
    virtual bool GetIssueInfo(std::string_view issue, TLotIssueInfo& info,
                              bool withSecond) const = 0;
    // Every derived value computed again from scratch.
    virtual void RebuildAllStats(TProgress* progress = nullptr) = 0;
    // The derived values computed only where they are missing.
    virtual void UpdateStats(TProgress* progress = nullptr) = 0;

    TdmLottery& Db() const { return db_; }
    // Now, and today without the time, as day numbers.
    double Now() const;
    double Today() const;

protected:
    TdmLottery& db_;
    TDayClock clock_;
};

class TLotIssueOne : public TLotIssueBase {
public:
    using TLotIssueBase::TLotIssueBase;

    double GetEndTime(std::string_view issue) const override;
    std::string GetIssueList(bool all) const override;
    std::string GetCurrentIssue(double date = 0) const override;
    std::string GetPrevIssue(std::string_view issue) const override;
    std::string GetResultList(std::string_view beforeIssue, bool withSecond) const override;
    std::string GetLatestResult() const override;
    std::string GetResultBack(std::string_view issue, int n) const override;
    bool GetIssueInfo(std::string_view issue, TLotIssueInfo& info, bool withSecond) const override;

    // Issues closing on or after the date (0 = today); 0 on failure.
    int64_t CountOpenIssues(double date = 0) const;
    // The latest closing time; 0 when there are no issues.
    double GetMaxEndTime() const;
    std::string GetNextIssue(std::string_view issue) const;
    // The results of every issue before this one, newest first, not
    // trimmed; an issue without a result gives an empty line.
    std::string GetResultsBefore(std::string_view issue) const;
    // The drawn issues from one issue to the other, both included: oldest
    // first when from is smaller than to, otherwise newest first.
    static TSqlQuery BuildHistoryRangeSql(std::string_view from, std::string_view to);
    // True unless more than two issues are open and the last closes at least
    // seven days from now: the data should be downloaded.
    bool NeedsDataUpdate() const;
    // Issues closing between the two dates, latest first, separated by a
    // single CR.
    std::string GetIssuesBetween(double from, double to) const;
    // The closing time of the oldest undrawn issue of the last 30 days; today
    // when there is none.
    double GetNextDrawDate() const;
    std::string GetLastMediaIssue() const;
    // The issue's own result as stored; empty when the issue is missing.
    std::string GetIssueResult(std::string_view issue) const;
    std::string GetLastMatchIssue() const;
    // The largest issue of a table; empty for a name that is no table name.
    std::string GetMaxIssue(std::string_view table) const;
};

class TLotIssue : public TLotIssueOne {
public:
    using TLotIssueOne::TLotIssueOne;

    // The media-tip hit counts, the odds statistics and the league results
    // from scratch.
    void RebuildAllStats(TProgress* progress = nullptr) override;
    // The same values only where they are missing.
    void UpdateStats(TProgress* progress = nullptr) override;

    // The matches of the issue in ticket order.
    TArrTeamVs GetMatches(std::string_view issue) const;
    // Odds, media tips and matches of the issue, in one transaction; the
    // issue's own row stays. False (nothing deleted) on any error.
    bool DeleteIssueData(std::string_view issue);
    // The same for every issue.
    bool DeleteAllIssueData();

private:
    // The hit counts of the media tips and the statistics of the odds rows,
    // all of them (rebuild) or those not yet computed.
    void ComputeTipAndOddsStats(bool rebuild, TProgress* progress);
};

// The issue number of a year and serial: 2005 and 14 give "2005014".
std::string IssueNumber(int year, int serial);

} // namespace velquor
