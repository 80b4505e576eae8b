// Filters that judge a bet by the odds of the issue, each holding its own
// copy of the odds in its condition text: "胜负赔率过滤" (the odds sum of the
// bet and how many of its codes are the favourite, second or third choice)
// and "分组赔率过滤" (sums, products and averages of the picked odds over a
// group of matches).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/currency.h"
#include "core/lot_func.h"
#include "data/euro_bet.h"
#include "filters/filter.h"

namespace velquor {

// Favourite, second and third choice codes, each match's per-code flags as
// masks of matches (bit i = match i + 1) for the plain bets.
struct TOddsChoices {
    std::array<TBinChipD, 3> Codes{};
    // [choice][code 0..3]: the matches where that code is the choice.
    std::array<std::array<uint16_t, 4>, 3> Masks{};

    static TOddsChoices Of(const TOddsRecord& odds);
    // The number of matches where the bet plays the choice.
    int32_t Count(int choice, const TCurrentBet& bet) const;
};

class TEuroBetFilter : public TSupFilter {
public:
    TEuroBetFilter() : TSupFilter("胜负赔率过滤") {}

    TOddsRecord OddsRec{};
    bool SumOn = false;
    std::array<bool, 3> CountOn{};
    std::array<TBinChipD, 3> FavCodes{};
    TCurrency SumMin = 0, SumMax = 0;
    std::array<std::array<bool, kMatches + 1>, 3> CountAllowed{};

    void Evaluate(const TCurrentBet& bet, int32_t& errCount, int32_t& supErrCount) override;
    void Debug(const TCurrentBet& bet, bool showAll, TDebugResult& result) override;
    bool Prepare() override;
    bool ThreadSafe() const override { return true; }

    TCurrency SumOf(const TCurrentBet& bet) const;

private:
    TOddsChoices choices_;
    // [match][bits]: the odds a plain bet's bit set picks.
    std::array<std::array<TCurrency, 16>, kMatches> sumTable_{};
    std::string sumItem_;
    std::array<std::string, 3> countItems_;
};

struct TOddFzItem {
    bool Delete = false;
    int32_t Kind = TIndicator::OddsSum;
    TPositionSet Positions{};
    TCurrency Min = 0, Max = 0;
};
using TArrOddFz = std::vector<TOddFzItem>;

class TOddFzFilter : public TSupFilter {
public:
    TOddFzFilter() : TSupFilter("分组赔率过滤") {}

    // The value kinds in the order the dialog offers them, with their numbers.
    static const std::array<std::pair<std::string_view, int32_t>, 9>& Kinds();

    TOddsRecord OddsRec{};
    TArrOddFz Items;
    std::array<TBinChipD, 3> FavCodes{};

    void Evaluate(const TCurrentBet& bet, int32_t& errCount, int32_t& supErrCount) override;
    void Debug(const TCurrentBet& bet, bool showAll, TDebugResult& result) override;
    bool Prepare() override;
    bool ThreadSafe() const override { return true; }

    // The item's value for the bet (0 when it has none).
    TCurrency ValueOf(const TOddFzItem& item, const TCurrentBet& bet) const;
    // ValueOf from tables made by Prepare, for a plain bet.
    TCurrency PlainValueOf(size_t index, const TCurrentBet& bet) const;
    // Whether a value fails the item; a value of 0 or below neither fails nor passes.
    static bool Fails(const TOddFzItem& item, TCurrency v) {
        if (v <= 0) return false;
        const bool in = v >= item.Min && v <= item.Max;
        return item.Delete ? in : !in;
    }

private:
    // Per item: the group's matches, and per match and bit set the odds the
    // bet's code adds to the item's sum (0 when the code does not count).
    struct TPlainItem {
        std::vector<uint8_t> Matches;
        std::array<std::array<TCurrency, 16>, kMatches> Adds{};
        // [code 0..3]: the matches whose code counts; all four for the plain averages.
        std::array<uint16_t, 4> Counted{};
        int32_t GroupSize = 0;
    };
    std::vector<TPlainItem> plain_;
};

// A decimal as typed ("25", "25.5", "-0.5") times 10000, rounded; false
// when it is not one.
bool ReadDecimal(std::string_view text, TCurrency& value);

} // namespace velquor
