/*
 * Fills in the per-bookmaker odds statistics in FL_LossRatio. Each row with a missing or
 * incomplete statistic has its stored odds parsed and each match's codes ordered by odds. The row
 * then records how many results hit the first order, the second order and neither, along with the
 * sum of the odds of the actual results. Rows are processed in issue order so each issue's result
 * is looked up once. Reset clears one column so that every row qualifies again. The remaining
 * methods read bookmaker names and IDs from BetInfo and a row's raw odds text.
 */
#include "data/zc_loss_ratio.h"

#include <vector>

#include "core/a_chip_func.h"
#include "core/currency.h"
#include "core/interaction.h"
#include "core/str_util.h"
#include "data/euro_bet.h"
#include "data/lot_issue.h"
#include "data/media_func.h"

namespace velquor {

namespace {

// One row still to be filled: its issue, bookmaker ID and raw "#"-separated odds text.
struct TCompanyRow {
    std::string Issue;
    int64_t Company = 0;
    std::string Odds;
};

// Each value of the complete triples read on its own: missing ones ("",
// "-", past the end) are 0; false when a value is not a number.
bool ReadValues(std::string_view text, TOddsRecord& odds) {
    // Cleared first, so every value that is missing or not read stays 0.
    odds = {};
    const std::vector<std::string> values = SplitAt(text, '#');
    // Only complete triples are read. With 40 values, 13 triples are read (38 < 40), and the 40th
    // value, which would start a 14th triple, is ignored.
    for (size_t m = 0; m < kMatches && 3 * m + 2 < values.size(); ++m)
        for (size_t k = 0; k < 3; ++k) {
            const std::string_view v = TrimView(values[3 * m + k]);
            if (v.empty() || v == "-") continue;
            if (!TEuroBet::ReadOddsValue(v, odds[m][k])) return false;
        }
    return true;
}

} // namespace

bool TZcLossRatio::UpdateCompanyOddsStats(TProgress* progress) {
    std::vector<TCompanyRow> rows;
    // Rows are chosen when any statistic is NULL or FirstShot is below 2. They are ordered by
    // issue, so the result below is looked up again only when the issue changes.
    db_.ForEachRow("SELECT LotIssue, PubCompany, LossRatio FROM FL_LossRatio WHERE "
                   "LossRatioAvg IS NULL OR FirstShot IS NULL OR FirstShot < 2 OR "
                   "SecondShot IS NULL OR ThirdShot IS NULL ORDER BY LotIssue",
                   {}, [&](const TDbRow& row) {
                       rows.push_back({row.Str(0), row.Int(1), row.Str(2)});
                       return true;
                   });
    // Returns false with the progress untouched when there is nothing to fill.
    if (rows.empty()) return false;
    if (progress) {
        progress->SetInfo(TEuroBet::kStatsInfo);
        progress->SetMax(static_cast<int64_t>(rows.size()));
    }
    const TLotIssue issues(db_);
    std::string issue, result;
    // One transaction keeps many small writes fast; cancelling keeps the rows
    // done so far, the others come back next time.
    db_.InTransaction([&] {
        int64_t done = 0;
        for (const TCompanyRow& row : rows) {
            if (progress && progress->Cancelled()) break;
            if (progress) progress->SetPosition(++done);
            // Checking done == 1 forces a lookup on the first row, even if its issue equals the
            // empty starting value.
            if (done == 1 || row.Issue != issue) {
                issue = row.Issue;
                result = Trim(issues.GetIssueResult(issue));
            }
            // Issues without a result of 13 or kMatches characters are skipped; their rows stay
            // unfilled and are chosen again next time.
            if (result.size() != 13 && result.size() != kMatches) continue;
            TOddsRecord odds;
            // Rows whose odds contain a non-number are skipped the same way and stay pending.
            if (!ReadValues(row.Odds, odds)) continue;
            const TCodeTexts order = TEuroBet::OrderOddsCodes(odds);
            const int first = TMediaFunc::TipHits(order[0], result);
            const int second = TMediaFunc::TipHits(order[1], result);
            TCurrency sum = 0;
            for (size_t m = 0; m < result.size(); ++m)
                sum += odds[m][result[m] == '3' ? 0 : result[m] == '0' ? 2 : 1];
            // The sum is kept with two decimals.
            db_.ExecSql("UPDATE FL_LossRatio SET LossRatioAvg = ?, FirstShot = ?, SecondShot = ?, "
                        "ThirdShot = ? WHERE LotIssue = ? AND PubCompany = ?",
                        {static_cast<double>(RoundDivEven<int64_t>(sum, 100)) / 100, int64_t{first},
                         int64_t{second}, static_cast<int64_t>(result.size()) - first - second,
                         row.Issue, row.Company});
        }
        return true;
    });
    return true;
}

void TZcLossRatio::ResetCompanyOddsStats(TProgress* progress) {
    // With LossRatioAvg NULL, every row matches the update's WHERE clause, so all are computed
    // again.
    db_.ExecSql("UPDATE FL_LossRatio SET LossRatioAvg = NULL");
    UpdateCompanyOddsStats(progress);
}

std::string TZcLossRatio::GetBetNames() const {
    std::string names;
    db_.ForEachRow("SELECT BetName FROM BetInfo ORDER BY BetID", {}, [&](const TDbRow& row) {
        names += row.Str(0) + "\r\n";
        return true;
    });
    return names;
}

int64_t TZcLossRatio::GetBetID(std::string_view name) const {
    // -1 is the value returned when no BetInfo row matches.
    return db_.QueryInt("SELECT BetID FROM BetInfo WHERE BetName = ?", -1, {std::string(name)});
}

std::string TZcLossRatio::GetCompanyOdds(std::string_view issue, std::string_view name) const {
    // An unknown name resolves to ID -1, which matches no row, so "" is returned. When several
    // rows match, the one with the lowest OID is used.
    return db_.QueryStr("SELECT LossRatio FROM FL_LossRatio WHERE LotIssue = ? AND PubCompany = ? "
                        "ORDER BY OID LIMIT 1",
                        "", {std::string(issue), GetBetID(name)});
}

} // namespace velquor
