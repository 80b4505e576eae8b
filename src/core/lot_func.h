// Indicators computed from a bet, hit and miss comparisons, record order and
// small shared helpers. Stateless; nothing here allocates per call except the
// sorting and text helpers.
#pragma once

#include <bit>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/lottery.h"

namespace velquor {

using TIntSet = std::bitset<256>;
// Non-zero = position selected.
using TSelection = std::array<uint8_t, kMatches>;

struct TLotFuncBase {
    // Integers separated by ","; each n puts n + offset in the set when that
    // lies in 0..255. Any item that is no integer empties the whole set.
    static TIntSet IntSetFromText(std::string_view text, int offset = 0);
    static std::string IntSetToText(const TIntSet& set);
    static int CountInRange(const TIntSet& set, int low, int high);
    static int TextHits(std::string_view a, std::string_view b);
    // Swaps every record i with a record drawn from 0..n-2. A seed of 0 takes
    // the clock.
    static void ShuffleBins(TArrBinChipF& records, uint32_t seed = 0);
    // A range (or list) of histogram indexes that keeps at least share/10000
    // of the total, dropping the low and high ends in turn.
    static std::string AutoInterval(const std::vector<int64_t>& histogram, bool listMode,
                                    int offset, int64_t share);
};

// Where each code of a bet stands, one bit per match (bit i = match i + 1):
// most indicators of a single bet are a few bit operations on these.
struct TBetMasks {
    uint16_t Of[4] = {0, 0, 0, 0}; // the matches whose set holds code 0..3
    // Every match holds one of the codes 0, 1 and 3.
    bool Plain = false;

    static TBetMasks FromBits(const TBinChipF& bits);
};

struct TLotFunc : TLotFuncBase {
    static int32_t NameToId(std::string_view name);
    static bool IndicatorRange(int32_t id, int& min, bool nonZeroMin, int& max);
    static int32_t Indicator(int32_t id, const TBinChipD& codes);
    static int32_t IndicatorMasked(int32_t id, const TBinChipD& codes, const TSelection& selection);
    // The same value as Indicator on BinToCodes(bits), from the masks for
    // the indicators that allow it when the bet is plain.
    static int32_t IndicatorOfMasks(int32_t id, const TBetMasks& masks, const TBinChipF& bits);
    // The mask form of an indicator for plain bets; null when it has none.
    using TMaskIndicator = int32_t (*)(const TBetMasks&);
    static TMaskIndicator MaskIndicatorFor(int32_t id);
    static int32_t CodeSum(const TBinChipD& codes);
    static int32_t CodeSumMasked(const TBinChipD& codes, const TSelection& selection);

    static int Hits(const TBinChipF& a, const TBinChipF& b);
    static int HitsMasked(const TBinChipF& a, const TBinChipF& b, const TSelection& selection);
    static int Misses(const TBinChipF& a, const TBinChipF& b);
    // Stops counting as soon as the count exceeds limit.
    static int MissesUpTo(const TBinChipF& a, const TBinChipF& b, int limit);
    static bool WithinOne(const TBinChipF& a, const TBinChipF& b) {
        return MissesUpTo(a, b, 1) <= 1;
    }
    static bool SameBin(const TBinChipF& a, const TBinChipF& b) {
        return std::memcmp(a.data(), b.data(), kMatches) == 0;
    }
    // Every position shares a code: the single bet b lies inside compound a.
    static bool Covers(const TBinChipF& a, const TBinChipF& b);

    static int SameCount(const TBinChipD& a, const TBinChipD& b);
    static int CountInSet(const TBinChipD& codes, uint32_t set);
    static int CountInSetMasked(const TBinChipD& codes, uint32_t set, const TSelection& selection);
    static int MaxCode(const TBinChipD& codes);
    static int MinCode(const TBinChipD& codes);
    static int Occurrences(std::string_view text, std::string_view part);
    static int PairSetCount(const TBinChipD& codes, const TIntSet& set,
                            const std::array<uint8_t, 7>& selection);
    static int32_t ExpectedHits(const TBinChipF& a, const TBinChipF& b);
    static int SameHitCount(const TBinChipF& a, const TBinChipF& b, const TBinChipF& c, int mode);

    // The record order: the first differing byte decides.
    static int CompareBin(const TBinChipF& a, const TBinChipF& b, bool descending = false);
    static void SortBins(TArrBinChipF& records, bool descending = false);
    static void SortBinsWith(TArrBinChipF& records, std::vector<int32_t>& values,
                             bool descending = false);
    // Binary search of a sorted array between low and high (high < 0: the
    // last index); -1 when absent.
    static int FindBin(const TArrBinChipF& records, const TBinChipF& record, int high = -1,
                       int low = 0);
};

static_assert(std::endian::native == std::endian::little,
              "records are read as little-endian words");

// Unrolled variants for the inner loops of filters; same results as TLotFunc.
struct TSupLotFunc {
    static TBinChipF CopyBin(const TBinChipF& a) { return a; }
    static TArrBinChipF CopyBins(const TArrBinChipF& a) { return a; }

    static int Hits(const TBinChipF& a, const TBinChipF& b) {
        uint64_t lo, hi;
        Load(a, b, lo, hi);
        return std::popcount(NonZeroBytes(lo)) + std::popcount(NonZeroBytes(hi));
    }
    static bool Covers(const TBinChipF& a, const TBinChipF& b) { return Hits(a, b) == kMatches; }
    static int MissesUpTo(const TBinChipF& a, const TBinChipF& b, int limit) {
        const int misses = kMatches - Hits(a, b);
        return misses > limit ? limit + 1 : misses;
    }

private:
    // a AND b as positions 0..7 and 8..13.
    static void Load(const TBinChipF& a, const TBinChipF& b, uint64_t& lo, uint64_t& hi) {
        uint64_t a0, a1, b0, b1;
        std::memcpy(&a0, a.data(), 8);
        std::memcpy(&b0, b.data(), 8);
        std::memcpy(&a1, a.data() + 6, 8);
        std::memcpy(&b1, b.data() + 6, 8);
        lo = a0 & b0;
        hi = (a1 & b1) >> 16; // drop positions 6 and 7, already in lo
    }
    // The high bit of every non-zero byte.
    static uint64_t NonZeroBytes(uint64_t x) {
        constexpr uint64_t k7f = 0x7F7F7F7F7F7F7F7Full;
        return (((x & k7f) + k7f) | x) & ~k7f;
    }
};

} // namespace velquor
