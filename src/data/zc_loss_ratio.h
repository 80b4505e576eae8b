// Odds statistics per bookmaker for the odds statistics window: how often
// the favourite, the middle and the highest odds came in, and the odds sum of
// the result, for every bookmaker's odds of a drawn issue.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velquor {

class TdmLottery;
class TProgress;

class TZcLossRatio {
public:
    explicit TZcLossRatio(TdmLottery& db) : db_(db) {}

    // Fills the rows whose statistics are missing; false when there was none.
    bool UpdateCompanyOddsStats(TProgress* progress = nullptr);
    // Every row computed again.
    void ResetCompanyOddsStats(TProgress* progress = nullptr);

    // The bookmakers' names, each followed by CR LF.
    std::string GetBetNames() const;
    // -1 when the name is unknown.
    int64_t GetBetID(std::string_view name) const;
    std::string GetCompanyOdds(std::string_view issue, std::string_view name) const;

private:
    TdmLottery& db_;
};

} // namespace velquor
