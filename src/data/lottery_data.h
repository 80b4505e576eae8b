// What the data-maintenance window does to the database: issues and their
// results, match tables, odds and media tips entered by hand, with the
// window's messages. The window gathers the fields and shows the message;
// the rules live here.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/lottery.h"
#include "data/ado_base.h"

namespace velquor {

// The issue fields of the first page, as typed. An empty sales or prize
// figure is unknown and stored as null; a typed 0 is 0.
struct TIssueFields {
    std::string LotIssue;
    double EndTime = 0; // day number
    std::string Result;
    std::string Sale;
    std::string Count1, Bonus1;
    std::string Count2, Bonus2;
};

// One row of the match-table page, as typed.
struct TMatchTableRow {
    std::string HostTeam;
    std::string VisitTeam;
    std::string MatchID = "0";
};
using TMatchTable = std::array<TMatchTableRow, kMatches>;

struct TMediaTip {
    std::string MediaName;
    std::string Commend;
};

// The outcome of an action: done or not, and what the window tells the user
// (empty when it says nothing). A refused sale figure asks for the sale field.
struct TDataAction {
    bool Done = false;
    std::string Message;
    bool SaleFieldWrong = false;
};

class TLotteryData {
public:
    explicit TLotteryData(TdmLottery& db) : db_(db) {}

    // The result field while it is typed: only 3, 1, 0, * and #, at most 14.
    static std::string FilterResultInput(std::string_view typed);

    // Issues.
    TDataAction AddIssue(const TIssueFields& fields);
    TDataAction SaveIssue(const TIssueFields& fields);
    static std::string DeleteIssueQuestion(std::string_view issue);
    // The issue with its odds, media tips and matches, in one transaction.
    TDataAction DeleteIssue(std::string_view issue);
    static std::string ClearAllQuestion();
    // Every issue with everything that hangs on it, in one transaction.
    TDataAction ClearAllIssues();

    // Match tables.
    TDataAction SaveMatchTable(std::string_view issue, const TMatchTable& rows);
    static constexpr std::string_view kDeleteMatchTableQuestion = "确认要删除本期对阵吗？";
    TDataAction DeleteMatchTable(std::string_view issue);

    // Odds of the bookmaker the program edits (1).
    // The odds text stored first for the issue; empty when there is none.
    std::string LoadOdds(std::string_view issue);
    // Replaces the issue's odds of the bookmaker; today is the day stored.
    TDataAction SaveOdds(std::string_view issue, std::string_view odds, double today,
                         int64_t company = 1);
    static constexpr std::string_view kDeleteOddsQuestion = "确认要删除本期赔率数据吗？";
    TDataAction DeleteOdds(std::string_view issue);

    // Media tips.
    std::vector<TMediaTip> GetMediaTips(std::string_view issue);
    // With appendCount the name gets "_" and the tip's bet count.
    TDataAction AddMediaTip(std::string_view issue, std::string_view name, std::string_view tip,
                            bool appendCount);
    // The tip is replaced and its hit count is to be computed again.
    TDataAction UpdateMediaTip(std::string_view issue, std::string_view name, std::string_view tip);
    TDataAction DeleteMediaTip(std::string_view issue, std::string_view name);
    static constexpr std::string_view kClearMediaTipsQuestion = "确实要删除本期所有媒体数据吗？";
    TDataAction ClearMediaTips(std::string_view issue);

private:
    TdmLottery& db_;
};

} // namespace velquor
