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

// The indicator numbers NameToId gives, named once for the code that
// switches on them.
struct TIndicator {
    enum : int32_t {
        Losses = 1,             // "负场数"
        Draws = 2,              // "平场数"
        Wins = 4,               // "胜场数"
        WinsDraws = 5,          // "胜平场数"
        WinsLosses = 6,         // "胜负场数"
        DrawsLosses = 7,        // "平负场数"
        WinsLessDraws = 8,      // "胜平场数差"
        WinsLessLosses = 9,     // "胜负场数差"
        DrawsLessLosses = 10,   // "平负场数差"
        PointSum = 21,          // "积分和"
        NeighbourDistance = 25, // "邻号间距和"
        PositionProduct = 26,   // "号码位积和"
        NeighbourProduct = 27,  // "邻号乘积和"
        LossRun = 41,           // "主场连负"
        DrawRun = 42,           // "主场连平"
        WinRun = 44,            // "主场连胜"
        SameNeighbours = 45,    // "连号个数"
        WinDrawRun = 47,        // "胜平连号"
        WinLossRun = 48,        // "胜负连号"
        DrawLossRun = 49,       // "平负连号"
        Breaks = 51,            // "断点数"
        ParityBreaks = 53,      // "奇偶断点"
        SizeBreaks = 54,        // "大小断点"
        CodeSpan = 61,          // "极号间距"
        Dispersion = 62,        // "号码散度"
        AcValue = 63,           // "数字AC值"
        SizePattern = 72,       // "数字大小特征"
        ParityPattern = 73,     // "数字奇偶特征"
        LossGap = 81,           // "最大负间隔"
        DrawGap = 82,           // "最大平间隔"
        WinGap = 84,            // "最大胜间隔"
        OddsSum = 91,           // "赔率和"
        OddsProduct = 92,       // "赔率积"
        OddsAverage = 93,       // "赔率均值"
        FirstOddsAverage = 94,  // "首赔均值"
        SecondOddsAverage = 95, // "次赔均值"
        ThirdOddsAverage = 96,  // "末赔均值"
        HomeOddsAverage = 97,   // "主赔均值"
        DrawOddsAverage = 98,   // "平赔均值"
        AwayOddsAverage = 99,   // "客赔均值"
    };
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
    // The mask form over a block of plain bets, each bet one word: the masks
    // of code 0 in bits 0-15, code 1 in bits 16-31, code 3 in bits 32-47
    // (bits 48-63 are the caller's). KeepInRange moves the words of the bets
    // whose value lies in [lo, hi] to the front, in order, and returns their
    // number; AddOutOfRange adds 1 to counts[i] for each bet outside it. Both
    // return -1, with nothing changed, when there is no mask form.
    static int64_t KeepInRange(int32_t id, uint64_t* masks, int64_t count, int32_t lo, int32_t hi);
    static int64_t AddOutOfRange(int32_t id, const uint64_t* masks, int64_t count, int32_t lo,
                                 int32_t hi, int32_t* counts);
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
