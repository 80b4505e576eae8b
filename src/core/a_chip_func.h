// Compound bet texts: the bracket form "0(103)3(01)..." and the comma form
// "310,30,0,...", their conversions to and from bit records, counting,
// checking and expansion into single bets. Stateless; safe on any thread.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/lottery.h"

namespace velquor {

class TProgress;

// Expanding a text stops (and reports failure) rather than produce more single
// bets than the whole space holds, or run away on a malformed text.
inline constexpr int64_t kExpandLimit = kSpaceSize;

struct TAChipFunc {
    static void ZeroBin(TBinChipF& record) { record.fill(0); }
    static std::array<uint8_t, 15> IntToBits(uint32_t value);
    static TBinChipF TextToBin(std::string_view text);
    static std::string BinToText(const TBinChipF& record) { return BinToGroupText(record); }
    static TByteArrayChip TextToCodes(std::string_view text) { return velquor::TextToCodes(text); }
    static std::string CodesToText(const TBinChipD& codes) { return velquor::CodesToText(codes); }
    static std::string BinToGroupText(const TBinChipF& record);
    static TBinChipF BracketToBin(std::string_view text);
    // Positions the text does not reach keep their value in target.
    static void BracketToBin(std::string_view text, TBinChipF& target);
    static std::string BinToCommaText(const TBinChipF& record);
    static TBinChipF CommaToBin(std::string_view text);
    static void CommaToBin(std::string_view text, TBinChipF& target);
    static TBinChipD BinToCodes(const TBinChipF& r) { return velquor::BinToCodes(r); }
    static TBinChipF CodesToBin(const TBinChipD& c) { return velquor::CodesToBin(c); }
    static TStrArrayChip TextToArray(std::string_view text);
    static void TextToList(std::string_view text, std::vector<std::string>& list);
    static int64_t BinCount(const TBinChipF& record);
    // Saturates at INT64_MAX for texts of absurd size.
    static int64_t TextCount(std::string_view text);
    static std::string TextSelectInfo(std::string_view text);
    static void FullBin(TBinChipF& record) { record.fill(kBitAll); }
    static TBinChipF FullBin() {
        TBinChipF r;
        r.fill(kBitAll);
        return r;
    }
    static TBinChipF OneItemToAll(std::string_view text);
    static TBinChipF BinOr(const TBinChipF& a, const TBinChipF& b);
    static TBinChipF BinMinus(const TBinChipF& a, const TBinChipF& b);
    static TBinChipF BinAnd(const TBinChipF& a, const TBinChipF& b);
    static std::string BankerText(std::string_view text);
    static std::string DragText(std::string_view text);
    // Empty when the text is a valid bracket-form compound of 14 (or expected) items.
    static std::string CheckText(std::string_view text, int expected = 0);
    static std::string ApplyPosMask(std::string_view t, std::string_view m) {
        return velquor::ApplyPosMask(t, m);
    }

    static std::string BracketToComma(std::string_view text);
    static std::string CommaToBracket(std::string_view text);
    static std::string JoinPair(std::string_view a, std::string_view b);
    static bool SplitPair(std::string_view text, std::string& a, std::string& b);
    static std::string_view BinToLetters(uint8_t bits) { return BitLetters[bits & 15]; }
    static std::string_view BinToGroup(uint8_t bits) { return BitGroup[bits & 15]; }
    static uint8_t BitsMaxCode(uint8_t bits) { return BitMaxCode(bits); }
    static TBinChipF BinXor(const TBinChipF& a, const TBinChipF& b, bool keepEmpty);
    static bool IsSingleBits(uint8_t bits) { return std::popcount(bits) <= 1; }
    static uint8_t BinUnionAll(const TBinChipF& record);
    static uint8_t FirstItemBits(std::string_view text) { return CommaToBin(text)[0]; }
    static uint32_t DigitBits(std::string_view text);
    static TBinChipF WidenNotLose(const TBinChipF& record);
    static TBinChipF WidenNotWin(const TBinChipF& record);
    static std::string WinText(const TBinChipD& codes);
    static std::string NotLoseText(const TBinChipD& codes);
    static bool IsSingleText(std::string_view t) { return velquor::IsSingleText(t); }
    static bool WildEqual(std::string_view a, std::string_view b) {
        return velquor::WildEqual(a, b);
    }

    // Bit-expansion order: the first compound position varies slowest, codes
    // ascending. Calls sink(const TBinChipF&) once per single bet.
    template <class Sink> static void ExpandBin(const TBinChipF& record, Sink&& sink);
    // Appends the single bets of record to out.
    static void ExpandBin(const TBinChipF& record, TArrBinChipF& out);
    // Expands positions 1..depth only (0 means all 14), appending to out.
    static void ExpandBinTo(const TBinChipF& record, TArrBinChipF& out, int depth);

    // Text-expansion order: bankers first, the written order of every item kept.
    // False (and nothing more emitted) when the text would give more than
    // limit single bets or is too malformed to expand in reasonable time.
    static bool ExpandText(std::string_view text, const std::function<void(std::string_view)>& sink,
                           int64_t limit = kExpandLimit);
    // Appends to list; on failure the list is left as it was.
    static bool ExpandText(std::string_view text, std::vector<std::string>& list,
                           int64_t limit = kExpandLimit);
    // Expands every line in order, one progress step a line, cancellable
    // between lines. False when cancelled or a line cannot be expanded.
    static bool ExpandTextList(const std::vector<std::string>& lines,
                               std::vector<std::string>& sink, TProgress* progress);
    static bool ExpandCommaText(std::string_view text, std::vector<std::string>& sink,
                                TProgress* progress);
};

template <class Sink> void TAChipFunc::ExpandBin(const TBinChipF& record, Sink&& sink) {
    int pos[kMatches];
    uint8_t options[kMatches][8];
    int optionCount[kMatches];
    int idx[kMatches];
    int m = 0;
    TBinChipF current = record;
    for (int i = 0; i < kMatches; ++i) {
        const uint8_t bits = record[i];
        if (std::popcount(bits) <= 1) continue;
        pos[m] = i;
        optionCount[m] = 0;
        for (int b = 0; b < 8; ++b)
            if (bits & (1u << b)) options[m][optionCount[m]++] = static_cast<uint8_t>(1u << b);
        idx[m] = 0;
        current[i] = options[m][0];
        ++m;
    }
    for (;;) {
        sink(static_cast<const TBinChipF&>(current));
        int k = m - 1;
        while (k >= 0) {
            if (++idx[k] < optionCount[k]) {
                current[pos[k]] = options[k][idx[k]];
                break;
            }
            idx[k] = 0;
            current[pos[k]] = options[k][0];
            --k;
        }
        if (k < 0) return;
    }
}

} // namespace velquor
