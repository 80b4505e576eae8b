/*
 * Turns a grid of odds cells into implied probabilities, bar widths and a compound bet for the
 * back-fill window. MatchOdds reads one match's three cells, and Probability and BarWidth map odds
 * to percent and pixels. Compound joins them: it rebuilds an odds record so that TEuroBet can
 * order each match's codes, then keeps as many codes per match as reach the threshold. Nothing is
 * kept between calls.
 */
#include "data/odds_backfill.h"

#include <algorithm>
#include <cmath>

#include "core/a_chip_func.h"
#include "data/euro_bet.h"

namespace velquor {

std::array<double, 3> TOddsBackfill::MatchOdds(const TOddsCells& cells, int match) {
    std::array<double, 3> odds{};
    for (int k = 0; k < 3; ++k) {
        TCurrency v = 0;
        // One unreadable, non-positive or too large cell replaces all three odds of the match, so
        // a match is never partly filled.
        if (!TEuroBet::ReadOddsValue(cells[static_cast<size_t>(3 * match + k)], v) || v <= 0 ||
            v >= TEuroBet::kMaxOddsValue)
            return {kMissingOdds, kMissingOdds, kMissingOdds};
        odds[static_cast<size_t>(k)] = static_cast<double>(v) / kCurrencyOne;
    }
    return odds;
}

int TOddsBackfill::Probability(double odds) {
    // The negated test also catches NaN. Example: odds 2.5 give 90 / 2.5 = 36 %; odds 0.5 give
    // 180, clamped to 100.
    if (!(odds > 0)) odds = kMissingOdds;
    return static_cast<int>(std::clamp(std::nearbyint(90.0 / odds), 0.0, 100.0));
}

int TOddsBackfill::BarWidth(int probability) {
    // Example: 75 % gives 75 × 235 / 100 = 176.25, drawn 176 pixels wide.
    return static_cast<int>(std::nearbyint(probability * double{kBarLength} / 100.0));
}

TOddsBackfillResult TOddsBackfill::Compound(const TOddsCells& cells, int threshold) {
    TOddsRecord record{};
    std::array<std::array<int, 3>, kMatches> probability{};
    for (int m = 0; m < kMatches; ++m) {
        const auto odds = MatchOdds(cells, m);
        for (int k = 0; k < 3; ++k) {
            record[m][k] = static_cast<TCurrency>(std::nearbyint(odds[k] * kCurrencyOne));
            probability[m][k] = Probability(odds[k]);
        }
    }
    const TCodeTexts order = TEuroBet::OrderOddsCodes(record);
    TOddsBackfillResult result;
    for (int m = 0; m < kMatches; ++m) {
        // Example: odds 1.8, 3.4 and 4.5 give 50, 26 and 20 %, so a threshold of 25 gives j = 2
        // and the first two codes of the odds order in brackets. A match without odds gives 75 %
        // three times, so at any threshold up to 75 all three codes are kept.
        const auto j = std::count_if(probability[m].begin(), probability[m].end(),
                                     [&](int p) { return p >= threshold; });
        if (j <= 1) {
            result.Compound += order[0][m];
            continue;
        }
        result.Compound += '(';
        for (int r = 0; r < j; ++r) result.Compound += order[r][m];
        result.Compound += ')';
    }
    result.Bets = TAChipFunc::TextCount(result.Compound);
    return result;
}

} // namespace velquor
