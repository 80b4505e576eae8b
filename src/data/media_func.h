// The forecasts of newspapers and web sites (one compound tip per medium and
// issue): their hit counts against the results, their consensus and the
// shares and histograms the filters and statistics compute from them. The
// class keeps nothing but the data module it works on; every value reaches
// SQL as a bound parameter.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/lottery.h"
#include "data/ado_base.h"

namespace velquor {

class TProgress;

// [match][k]: k = 0 for code 0, 1 for code 1, 2 for code 3.
using TTipCodeCounts = std::array<std::array<int32_t, 3>, kMatches>;
// A set of hit counts or of differences, index 0..14.
using THitSet = std::array<bool, kMatches + 1>;

// Shares are fractions times 10000, rounded; this one means "not enough data".
inline constexpr int64_t kNoShare = -10000;
// The histograms look at this many of the latest common issues.
inline constexpr int kHistogramIssues = 50;
// Histogram sizes: differences -14..14 at index + 14, and counts 0..14.
inline constexpr int kDiffHistogramSize = 2 * kMatches + 1;
inline constexpr int kCountHistogramSize = kMatches + 1;

class TMediaFunc {
public:
    explicit TMediaFunc(TdmLottery& db) : db_(db) {}

    // Matches where tip and result share a code; both texts in the bracket
    // or the comma form. "*" in the result hits every code, "#" none.
    static int TipHits(std::string_view tip, std::string_view result);
    static int TipHits(const TBinChipF& tip, const TBinChipF& result);
    // How often each tip names each code of each match; a tip that does not
    // give exactly 14 matches is left out.
    static TTipCodeCounts TipCodeCounts(const std::vector<std::string>& tips);
    // Per match the codes by count, highest first; equal counts go to 0,
    // then 1, then 3.
    static TCodeTexts ConsensusCodes(const TTipCodeCounts& counts);

    // Fills the hit count of every tip whose count is missing or 0 and whose
    // issue has a result; false when there is no such tip.
    bool UpdateTipHits(TProgress* progress = nullptr);
    // Every hit count computed again.
    void ResetTipHits(TProgress* progress = nullptr);

    // Every medium's name, each followed by CR LF.
    std::string GetMediaNames() const;
    // The issue's tips, trimmed, joined with CR LF.
    std::string GetIssueTips(std::string_view issue) const;
    // The consensus of the issue's tips; false (and empty texts) when the
    // issue has none.
    bool GetIssueConsensus(std::string_view issue, TCodeTexts& codes) const;
    // The average hit count of the issue's tips against the bet, times
    // 10000; 0 when the issue has no tips.
    int64_t AvgTipHits(std::string_view issue, std::string_view bet) const;
    // The share of the issue's tips whose hit count against the bet lies in
    // the set; kNoShare when the issue has no tips.
    int64_t TipHitShare(std::string_view issue, const THitSet& hits, const TBinChipF& bet) const;
    // The share of the pairs of tips whose hit counts against the bet differ
    // by an amount in the set; kNoShare with fewer than two tips.
    int64_t TipPairDiffShare(std::string_view issue, const THitSet& diffs,
                             const TBinChipF& bet) const;

    // The same for a filter that asks once per single bet: the tips fetched
    // once as bit records, nothing allocated per call.
    static int64_t TipHitShare(const std::vector<TBinChipF>& tips, const THitSet& hits,
                               const TBinChipF& bet);
    static int64_t TipPairDiffShare(const std::vector<TBinChipF>& tips, const THitSet& diffs,
                                    const TBinChipF& bet);
    // The issue's tips as bit records.
    std::vector<TBinChipF> IssueTipRecords(std::string_view issue) const;

    // Over the latest 50 issues both media tipped (within the bounds; an
    // issue number, 0 = no bound): how often the hit count of A exceeded
    // that of B by d, at index d + 14.
    std::vector<int32_t> MediaHitDiffHistogram(std::string_view a, std::string_view b,
                                               int lastIssue, int firstIssue) const;
    // The same from the tips against the results, counting only the matches
    // of the position set.
    std::vector<int32_t> MediaPairHitHistogram(std::string_view a, std::string_view b,
                                               int lastIssue, int firstIssue,
                                               const TPositionSet& positions) const;
    // How often n matches were hit by both tips (kind 0), missed by both
    // (kind 1) or either (kind 2), at index n.
    std::vector<int32_t> MediaPairAgreeHistogram(std::string_view a, std::string_view b,
                                                 int lastIssue, int firstIssue, int kind) const;

private:
    // The issue's tips, trimmed, one for each row.
    std::vector<std::string> IssueTipTexts(std::string_view issue) const;
    // Calls pair(tipA, tipB, result) for every row of the two media within
    // the bounds whose issue has a result of more than 2 characters.
    template <class Pair>
    void ForEachTipPair(std::string_view a, std::string_view b, int lastIssue, int firstIssue,
                        Pair&& pair) const;

    TdmLottery& db_;
};

} // namespace velquor
