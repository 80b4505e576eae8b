// What the odds back-fill window makes of a grid of odds: per cell the
// probability the odds imply, and per match the codes whose probability
// reaches the chosen threshold, as a compound bet.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/lottery_data_view.h"

namespace velquor {

struct TOddsBackfillResult {
    std::string Compound; // bracket form, 14 items
    int64_t Bets = 0;
};

class TOddsBackfill {
public:
    static constexpr std::string_view kCaption = "赔率回填";
    static constexpr std::string_view kSection = "frmPLTZ";
    static constexpr std::string_view kOddsKey = "PL";
    static constexpr std::string_view kRangeKey = "Range";
    static constexpr int kDefaultRange = 100;
    static constexpr int kBarLength = 235;
    // A match without three readable odds counts as three odds of 1.2 (75 %).
    static constexpr double kMissingOdds = 1.2;

    // The match's three odds as the window reads them: all three 1.2 unless
    // every cell holds a number above 0.
    static std::array<double, 3> MatchOdds(const TOddsCells& cells, int match);
    // round(90 / odds) percent, within 0..100.
    static int Probability(double odds);
    // The bar beside a cell: round(p × 235 / 100) pixels.
    static int BarWidth(int probability);
    // Per match the codes, ordered by odds, whose probability is at least
    // threshold percent (the favourite alone when none is); bracketed when
    // more than one.
    static TOddsBackfillResult Compound(const TOddsCells& cells, int threshold);
};

} // namespace velquor
