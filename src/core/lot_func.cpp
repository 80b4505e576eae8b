/*
 * Computes indicator values for 14-match bets along two paths. The general path reads codes
 * through a View, which covers either the whole bet or only the selected matches. The mask path
 * keeps, for each code, a 14-bit set of the matches holding it; these formulas apply only when a
 * bet is Plain, meaning every match holds exactly one of 0, 1 or 3. The block routines run the
 * mask formulas over packed 64-bit words to filter or count bets in bulk. The rest compares
 * bit-flag records, converts number sets and histograms to text, and sorts and searches records;
 * FindBin needs records already sorted by SortBins in the same direction.
 */
#include "core/lot_func.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <utility>

#include "core/a_chip_func.h"
#include "core/str_util.h"

namespace velquor {

namespace {

// Pairs a display name with the indicator id that NameToId returns for it.
struct NameId {
    std::string_view name;
    int32_t id;
};

// NameToId scans this table linearly. Ids written as plain numbers have no case in ValueOf or
// VisitMaskIndicator, so Indicator gives 0 for them.
constexpr NameId kNames[] = {
    {"负场数", TIndicator::Losses},
    {"平场数", TIndicator::Draws},
    {"胜场数", TIndicator::Wins},
    {"胜平场数", TIndicator::WinsDraws},
    {"胜负场数", TIndicator::WinsLosses},
    {"平负场数", TIndicator::DrawsLosses},
    {"胜平场数差", TIndicator::WinsLessDraws},
    {"胜负场数差", TIndicator::WinsLessLosses},
    {"平负场数差", TIndicator::DrawsLessLosses},
    {"积分和", TIndicator::PointSum},
    {"邻号间距和", TIndicator::NeighbourDistance},
    {"号码位积和", TIndicator::PositionProduct},
    {"邻号乘积和", TIndicator::NeighbourProduct},
    {"主场连负", TIndicator::LossRun},
    {"主场连平", TIndicator::DrawRun},
    {"主场连胜", TIndicator::WinRun},
    {"连号个数", TIndicator::SameNeighbours},
    {"胜平连号", TIndicator::WinDrawRun},
    {"胜负连号", TIndicator::WinLossRun},
    {"平负连号", TIndicator::DrawLossRun},
    {"断点数", TIndicator::Breaks},
    {"奇偶断点", TIndicator::ParityBreaks},
    {"大小断点", TIndicator::SizeBreaks},
    {"极号间距", TIndicator::CodeSpan},
    {"号码散度", TIndicator::Dispersion},
    {"数字AC值", TIndicator::AcValue},
    {"数字大小特征", TIndicator::SizePattern},
    {"数字奇偶特征", TIndicator::ParityPattern},
    {"最大负间隔", TIndicator::LossGap},
    {"最大平间隔", TIndicator::DrawGap},
    {"最大胜间隔", TIndicator::WinGap},
    {"赔率和", TIndicator::OddsSum},
    {"赔率积", TIndicator::OddsProduct},
    {"赔率均值", TIndicator::OddsAverage},
    {"首赔均值", TIndicator::FirstOddsAverage},
    {"次赔均值", TIndicator::SecondOddsAverage},
    {"末赔均值", TIndicator::ThirdOddsAverage},
    {"主赔均值", TIndicator::HomeOddsAverage},
    {"平赔均值", TIndicator::DrawOddsAverage},
    {"客赔均值", TIndicator::AwayOddsAverage},
    {"常用过滤", 501},
    {"分组场次过滤", 505},
    {"号码和值过滤", 506},
    {"连续场次过滤", 507},
    {"号码间隔过滤", 508},
    {"胜平负场数差过滤", 509},
    {"分组场次差值过滤", 510},
    {"号码个数过滤", 601},
    {"定位过滤", 602},
    {"断点过滤", 603},
    {"胜负赔率过滤", 604},
    {"命中场次过滤", 605},
    {"冷门过滤", 606},
    {"交集滤除", 611},
    {"交集保留", 612},
    {"开奖历史过滤", 621},
    {"号码遗传过滤", 622},
    {"超级媒体对比过滤", 623},
    {"历史指标排除过滤", 624},
    {"媒体同对同错过滤", 625},
    {"命中组合过滤", 626},
    {"超级媒体过滤", 631},
    {"平均命中过滤", 632},
    {"数字特征过滤", 633},
    {"特征串过滤", 634},
    {"相同指标过滤", 636},
    {"首次末选过滤", 637},
    {"分组赔率过滤", 638},
    {"媒体对比分布过滤", 801},
    {"媒体命中分组分布过滤", 802},
    {"历史媒体平均命中统计", 855},
    {"概率排名区间", 901},
    {"理论奖金区间", 902},
};

// Codes of the positions taking part, in order, and their 1-based position
// numbers. A whole bet is read in place.
struct View {
    const uint8_t* c;
    // These are the original 1-based match numbers, kept after masking, so PositionProduct weights
    // a code by its match number and not by its index in the view.
    const uint8_t* pos;
    int n;
};

// Shared by every view, so WholeView needs no storage of its own.
constexpr uint8_t kPositions[kMatches] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};

// Points straight into codes without copying, so the view is valid only while codes lives.
View WholeView(const TBinChipD& codes) {
    return {codes.data(), kPositions, kMatches};
}

struct MaskedStorage {
    uint8_t c[kMatches];
    uint8_t pos[kMatches];
};

// Each code is written at slot n, but n advances only for a selected match, so the next code
// overwrites an unselected one. For selection 1,0,1: slot 0 gets codes[0] and n becomes 1; slot 1
// gets codes[1] while n stays 1; slot 1 is then overwritten by codes[2] and n becomes 2. The
// returned view points into store, which must outlive it.
View MaskedView(const TBinChipD& codes, const TSelection& selection, MaskedStorage& store) {
    int n = 0;
    for (int i = 0; i < kMatches; ++i) {
        store.c[n] = codes[i];
        store.pos[n] = kPositions[i];
        n += selection[i] != 0;
    }
    return {store.c, store.pos, n};
}

// set is a bit set over code values. Codes of 32 or more are skipped so the shift stays in range.
int CountWhere(const View& v, uint32_t set) {
    int n = 0;
    for (int i = 0; i < v.n; ++i) n += v.c[i] < 32 && ((set >> v.c[i]) & 1u); // NOLINT
    return n;
}

// Each plus code adds 1 and each minus code subtracts 1. For example, codes 3,1,1 with plus 3 and
// minus 1 give -1.
int CountDifference(const View& v, int plus, int minus) {
    int d = 0;
    for (int i = 0; i < v.n; ++i) d += (v.c[i] == plus) - (v.c[i] == minus);
    return d;
}

// The run resets to 0 at any other code. For example, codes 3,3,0,3 for code 3 give 2.
int LongestRun(const View& v, int code) {
    int best = 0, run = 0;
    for (int i = 0; i < v.n; ++i) {
        run = v.c[i] == code ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

// Longest run of positions holding x or y that contains both.
// Bit i set where byte i of the word equals x.
uint32_t EqualBytes8(uint64_t word, uint8_t x) {
    // Every byte equal to x becomes zero in t. For each byte, adding 0x7F to its low seven bits
    // sets the high bit when those bits are nonzero. OR-ing in t and 0x7F, then complementing,
    // leaves the high bit set only in bytes that are wholly zero.
    constexpr uint64_t k7f = 0x7F7F7F7F7F7F7F7Full;
    const uint64_t t = word ^ (0x0101010101010101ull * x);
    const uint64_t zero = ~(((t & k7f) + k7f) | t | k7f); // high bit of every zero byte
    // After the shift by 7, each flag sits at bit 8i. The multiplier moves byte i's flag to bit 56
    // + i, so the top byte holds one bit per byte, taking memory byte 0 as the low byte, as on
    // little-endian hosts.
    return static_cast<uint32_t>(((zero >> 7) * 0x0102040810204080ull) >> 56);
}

// Bit i set where position i holds x.
uint32_t PositionsOf(const View& v, uint8_t x) {
    // A whole bet has 14 bytes, so the second load starts at byte 6 to avoid reading past the end.
    // Its bits 0 and 1 repeat bytes 6 and 7, which are dropped by the shift by 2 before the rest
    // is placed at bits 8 to 13.
    if (v.n == kMatches) {
        uint64_t lo, hi;
        std::memcpy(&lo, v.c, 8);
        std::memcpy(&hi, v.c + 6, 8);
        return EqualBytes8(lo, x) | ((EqualBytes8(hi, x) >> 2) << 8);
    }
    // Masked views have fewer than 14 codes and are scanned one by one.
    uint32_t m = 0;
    for (int i = 0; i < v.n; ++i) m |= static_cast<uint32_t>(v.c[i] == x) << i;
    return m;
}

// pair marks every position holding x or y. Each maximal run of pair is taken in turn, and only
// runs that contain both codes count toward the longest.
int LongestPairRun(const View& v, int x, int y) {
    const uint32_t mx = PositionsOf(v, static_cast<uint8_t>(x));
    const uint32_t my = PositionsOf(v, static_cast<uint8_t>(y));
    uint32_t pair = mx | my;
    int best = 0;
    while (pair) {
        const uint32_t low = pair & (~pair + 1);
        // Adding the lowest set bit carries through the lowest run of set bits and clears it. For
        // pair 0b0110110, low is 0b10, pair + low is 0b0111000, and masking its complement with
        // pair leaves 0b0000110.
        const uint32_t run = pair & ~(pair + low); // the lowest run of set bits
        pair &= ~run;
        if ((run & mx) && (run & my)) best = std::max(best, std::popcount(run));
    }
    return best;
}

// Counts the positions between consecutive occurrences of code. Positions before the first
// occurrence and after the last one are never counted, so a code that occurs fewer than twice
// gives 0. For example, codes 0,3,3,0,1 for code 0 give 2.
int LargestGap(const View& v, int code) {
    int i = 0;
    while (i < v.n && v.c[i] != code) ++i;
    int best = 0, gap = 0;
    // A gap is recorded only when the next occurrence closes it.
    for (++i; i < v.n; ++i) {
        if (v.c[i] == code) {
            best = std::max(best, gap);
            gap = 0;
        } else {
            ++gap;
        }
    }
    return best;
}

// Which of the values 0..3 occur, and whether any occurs twice; false when a
// code outside 0..3 is present (then the pairwise forms below are used).
bool SmallCodes(const View& v, int counts[4]) {
    counts[0] = counts[1] = counts[2] = counts[3] = 0;
    for (int i = 0; i < v.n; ++i) {
        // Returns at the first code above 3 and leaves counts partly filled. Callers then take the
        // pairwise form and ignore counts.
        if (v.c[i] > 3) return false;
        ++counts[v.c[i]];
    }
    return true;
}

// For each value that occurs, finds the distance to the nearest other code, then takes the largest
// of these. For codes 0,0,3, value 0 has a twin, so its nearest is 0, while value 3 is 3 away from
// the nearest 0, so the result is 3, the same as the pairwise form gives.
int DispersionOfCounts(const int counts[4]) {
    int best = 0;
    for (int a = 0; a < 4; ++a) {
        if (!counts[a]) continue;
        // A repeated value has an equal neighbour at distance 0.
        int nearest = counts[a] > 1 ? 0 : INT32_MAX;
        for (int b = 0; b < 4; ++b)
            if (b != a && counts[b]) nearest = std::min(nearest, std::abs(a - b));
        // A value that occurs alone, with no other codes present, has no neighbour and is skipped.
        // A single code therefore gives 0.
        if (nearest != INT32_MAX) best = std::max(best, nearest);
    }
    return best;
}

// Falls back to comparing every pair of codes, which is quadratic in the view length, when a code
// above 3 is present.
int Dispersion(const View& v) {
    int counts[4];
    if (SmallCodes(v, counts)) return DispersionOfCounts(counts);
    int best = 0;
    for (int i = 0; i < v.n; ++i) {
        int nearest = INT32_MAX;
        for (int j = 0; j < v.n; ++j)
            if (j != i) nearest = std::min(nearest, std::abs(v.c[i] - v.c[j]));
        if (nearest != INT32_MAX) best = std::max(best, nearest);
    }
    return best;
}

// Counts the distinct absolute differences between pairs of codes. With codes 0 to 3, only which
// values occur matters: bit 0 records a repeated value, and bit b−a records each pair of distinct
// present values. For example, values 0, 1 and 3, with one repeated, give differences 0, 1, 2 and
// 3, so the result is 4.
int AcValue(const View& v) {
    int counts[4];
    if (SmallCodes(v, counts)) {
        uint32_t seen = 0;
        for (int a = 0; a < 4; ++a) {
            if (!counts[a]) continue;
            if (counts[a] > 1) seen |= 1u;
            for (int b = a + 1; b < 4; ++b)
                if (counts[b]) seen |= 1u << (b - a);
        }
        return std::popcount(seen);
    }
    // Codes are bytes, so every difference is at most 255 and fits in these four 64-bit words.
    uint64_t seen[4] = {0, 0, 0, 0}; // differences 0..255
    for (int i = 0; i < v.n; ++i)
        for (int j = i + 1; j < v.n; ++j) {
            const int d = std::abs(v.c[i] - v.c[j]);
            seen[d >> 6] |= uint64_t{1} << (d & 63);
        }
    return std::popcount(seen[0]) + std::popcount(seen[1]) + std::popcount(seen[2]) +
           std::popcount(seen[3]);
}

// Evaluates an indicator on a view of codes, where 0, 1 and 3 are counted as losses, draws and
// wins. Ids with no case here return 0.
int32_t ValueOf(int32_t id, const View& v) {
    // Bit sets over code values, used by CountWhere.
    constexpr uint32_t k0 = 1u << 0, k1 = 1u << 1, k3 = 1u << 3;
    switch (id) {
    case TIndicator::Losses:
        return CountWhere(v, k0);
    case TIndicator::Draws:
        return CountWhere(v, k1);
    case TIndicator::Wins:
        return CountWhere(v, k3);
    case TIndicator::WinsDraws:
        return CountWhere(v, k3 | k1);
    case TIndicator::WinsLosses:
        return CountWhere(v, k3 | k0);
    case TIndicator::DrawsLosses:
        return CountWhere(v, k1 | k0);
    case TIndicator::WinsLessDraws:
        return CountDifference(v, 3, 1);
    case TIndicator::WinsLessLosses:
        return CountDifference(v, 3, 0);
    case TIndicator::DrawsLessLosses:
        return CountDifference(v, 1, 0);
    case TIndicator::PointSum: {
        int s = 0;
        for (int i = 0; i < v.n; ++i) s += v.c[i];
        return s;
    }
    case TIndicator::NeighbourDistance: {
        int s = 0;
        for (int i = 1; i < v.n; ++i) s += std::abs(v.c[i] - v.c[i - 1]);
        return s;
    }
    case TIndicator::PositionProduct: {
        int s = 0;
        // For example, a 3 at match 14 and a 1 at match 2 give 3·14 + 1·2 = 44.
        for (int i = 0; i < v.n; ++i) s += v.pos[i] * v.c[i];
        return s;
    }
    case TIndicator::NeighbourProduct: {
        int s = 0;
        for (int i = 1; i < v.n; ++i) s += v.c[i] * v.c[i - 1];
        return s;
    }
    case TIndicator::LossRun:
        return LongestRun(v, 0);
    case TIndicator::DrawRun:
        return LongestRun(v, 1);
    case TIndicator::WinRun:
        return LongestRun(v, 3);
    case TIndicator::SameNeighbours:
    case TIndicator::Breaks: {
        int same = 0;
        for (int i = 1; i < v.n; ++i) same += v.c[i] == v.c[i - 1];
        // A break is an adjacent pair whose codes differ. It equals the n − 1 adjacent pairs minus
        // the equal ones, with a floor of 0 for an empty view.
        return id == TIndicator::SameNeighbours ? same : std::max(v.n - 1, 0) - same;
    }
    case TIndicator::WinDrawRun:
        return LongestPairRun(v, 3, 1);
    case TIndicator::WinLossRun:
        return LongestPairRun(v, 3, 0);
    case TIndicator::DrawLossRun:
        return LongestPairRun(v, 1, 0);
    case TIndicator::ParityBreaks: {
        int s = 0;
        for (int i = 1; i < v.n; ++i) s += (v.c[i] & 1) != (v.c[i - 1] & 1);
        return s;
    }
    case TIndicator::SizeBreaks: {
        int s = 0;
        // Codes above 1 count as large, so a break is a change between 0 or 1 and anything higher.
        for (int i = 1; i < v.n; ++i) s += (v.c[i] > 1) != (v.c[i - 1] > 1);
        return s;
    }
    case TIndicator::CodeSpan: {
        // An empty view has no elements, and minmax_element would return its end, so it is handled
        // first.
        if (v.n == 0) return 0;
        const auto [lo, hi] = std::minmax_element(v.c, v.c + v.n);
        return *hi - *lo;
    }
    case TIndicator::Dispersion:
        return Dispersion(v);
    case TIndicator::AcValue:
        return AcValue(v);
    case TIndicator::LossGap:
        return LargestGap(v, 0);
    case TIndicator::DrawGap:
        return LargestGap(v, 1);
    case TIndicator::WinGap:
        return LargestGap(v, 3);
    default:
        return 0;
    }
}

// One bit per match. Masks never use bits 14 and up, so right shifts bring in zeros and left
// shifts can be masked back.
constexpr uint32_t kAllMatches = (1u << kMatches) - 1;
constexpr uint32_t kPairs = kAllMatches >> 1; // bit i: matches i + 1 and i + 2

int Pc(uint32_t m) {
    return std::popcount(m);
}

// Adjacent matches holding x and y, in either order.
int AdjacentPairs(uint32_t mx, uint32_t my) {
    // mx & (my >> 1) has bit i set when match i holds x and match i + 1 holds y. The second term
    // covers y before x.
    return Pc(mx & (my >> 1)) + Pc(my & (mx >> 1));
}
// Counts adjacent pairs of matches that both hold the code.
int AdjacentSame(uint32_t m) {
    return Pc(m & (m >> 1));
}

// Built at compile time through the constexpr constructor and kTables. longestRun has one entry
// for each of the 16384 possible 14-bit masks.
struct MaskTables {
    uint8_t longestRun[1u << kMatches];
    uint8_t weightLow[128];  // sum of match numbers of bits 0..6
    uint8_t weightHigh[128]; // of bits 7..13
    constexpr MaskTables() : longestRun(), weightLow(), weightHigh() {
        for (uint32_t m = 0; m < (1u << kMatches); ++m) {
            int best = 0, run = 0;
            for (int i = 0; i < kMatches; ++i) {
                run = (m >> i) & 1u ? run + 1 : 0;
                best = run > best ? run : best;
            }
            longestRun[m] = static_cast<uint8_t>(best);
        }
        for (uint32_t m = 0; m < 128; ++m) {
            int lo = 0, hi = 0;
            for (int i = 0; i < 7; ++i) {
                if ((m >> i) & 1u) {
                    lo += i + 1;
                    // The high half covers matches 8 to 14. The largest sums are 28 and 77, which
                    // both fit in a byte.
                    hi += i + 8;
                }
            }
            weightLow[m] = static_cast<uint8_t>(lo);
            weightHigh[m] = static_cast<uint8_t>(hi);
        }
    }
};

constexpr MaskTables kTables{};

// Adds the 1-based numbers of the set matches, using one lookup per 7-bit half. For example, bits
// 0 and 7 give 1 + 8 = 9.
int Weight(uint32_t m) {
    return kTables.weightLow[m & 127u] + kTables.weightHigh[(m >> 7) & 127u];
}

// The longest run of matches holding x or y that holds both. Such a run has
// an x next to a y somewhere; those matches are grown to their whole runs of
// x-or-y (a fill both ways, without branches), whose longest run is the value.
[[gnu::always_inline]] inline int PairRunOfMasks(uint32_t mx, uint32_t my) {
    const uint32_t pair = mx | my;
    // Only matches where x meets y seed the fill, since within a run holding both codes there is
    // always a point where one gives way to the other.
    const uint32_t change = (mx & (my >> 1)) | (my & (mx >> 1)); // bit i: matches i, i + 1
    // Both matches of each meeting pair are seeded.
    uint32_t r = change | (change << 1);
    uint32_t g = pair;
    // Upward fill: g keeps the positions whose preceding 1, 2, 4 and then 8 positions all lie in
    // pair. This lets r spread through pair by up to 15 places without crossing a gap.
    r |= g & (r << 1);
    g &= g << 1;
    r |= g & (r << 2);
    g &= g << 2;
    r |= g & (r << 4);
    g &= g << 4;
    r |= g & (r << 8);
    // g restarts from pair for the downward fill, which is the mirror image of the upward one.
    g = pair;
    r |= g & (r >> 1);
    g &= g >> 1;
    r |= g & (r >> 2);
    g &= g >> 2;
    r |= g & (r >> 4);
    g &= g >> 4;
    r |= g & (r >> 8);
    // r is now the union of whole runs of pair, each containing both codes, so its longest run is
    // the value that LongestPairRun gives.
    return kTables.longestRun[r & kAllMatches];
}

// Walks the set bits from low to high and measures the unset bits between neighbours. For example,
// bits 0, 2 and 5 give gaps 1 and 2, so the result is 2. Fewer than two set bits give 0.
int LargestGapOfMask(uint32_t m) {
    int best = 0, last = -1;
    while (m) {
        const int i = std::countr_zero(m);
        if (last >= 0) best = std::max(best, i - last - 1);
        last = i;
        m &= m - 1;
    }
    return best;
}

} // namespace

TBetMasks TBetMasks::FromBits(const TBinChipF& bits) {
    TBetMasks masks;
    uint64_t lo, hi;
    // Byte i of bits is match i. The second load overlaps at bytes 6 and 7 so it stays within the
    // 14 bytes, as in PositionsOf.
    std::memcpy(&lo, bits.data(), 8);
    std::memcpy(&hi, bits.data() + 6, 8);
    // bit k of every byte, gathered into one bit per match
    auto gather = [](uint64_t word, int k) {
        return static_cast<uint32_t>(
            (((word >> k) & 0x0101010101010101ull) * 0x0102040810204080ull) >> 56);
    };
    // Code c is flagged by bit c of a match's byte.
    constexpr int kBitOfCode[4] = {0, 1, 2, 3};
    for (int code = 0; code < 4; ++code)
        masks.Of[code] = static_cast<uint16_t>(gather(lo, kBitOfCode[code]) |
                                               ((gather(hi, kBitOfCode[code]) >> 2) << 8));
    const uint32_t m0 = masks.Of[0], m1 = masks.Of[1], m3 = masks.Of[3];
    // Plain holds when no match has bit 2 and bits 0, 1 and 3 cover all 14 matches with popcounts
    // summing to 14, so no match has two of them. The mask formulas rely on this; for example,
    // WinsDraws is computed as 14 minus the losses.
    masks.Plain =
        masks.Of[2] == 0 && (m0 | m1 | m3) == kAllMatches && Pc(m0) + Pc(m1) + Pc(m3) == kMatches;
    return masks;
}

namespace {

// Hands the mask form of an indicator to visit, once, and says whether there
// is one: the per-bet and the block evaluation share the one definition.
template <class Visit> bool VisitMaskIndicator(int32_t id, Visit&& visit) {
    using M = const TBetMasks&;
    // Each case passes a lambda of its own type, so the caller's generic visit is compiled once
    // per formula with that formula inlined into its loop.
    switch (id) {
    case TIndicator::Losses:
        visit([](M m) -> int32_t { return Pc(m.Of[0]); });
        return true;
    case TIndicator::Draws:
        visit([](M m) -> int32_t { return Pc(m.Of[1]); });
        return true;
    case TIndicator::Wins:
        visit([](M m) -> int32_t { return Pc(m.Of[3]); });
        return true;
    case TIndicator::WinsDraws:
        visit([](M m) -> int32_t { return kMatches - Pc(m.Of[0]); });
        return true;
    case TIndicator::WinsLosses:
        visit([](M m) -> int32_t { return kMatches - Pc(m.Of[1]); });
        return true;
    case TIndicator::DrawsLosses:
        visit([](M m) -> int32_t { return kMatches - Pc(m.Of[3]); });
        return true;
    case TIndicator::WinsLessDraws:
        visit([](M m) -> int32_t { return Pc(m.Of[3]) - Pc(m.Of[1]); });
        return true;
    case TIndicator::WinsLessLosses:
        visit([](M m) -> int32_t { return Pc(m.Of[3]) - Pc(m.Of[0]); });
        return true;
    case TIndicator::DrawsLessLosses:
        visit([](M m) -> int32_t { return Pc(m.Of[1]) - Pc(m.Of[0]); });
        return true;
    case TIndicator::PointSum:
        visit([](M m) -> int32_t { return Pc(m.Of[1]) + 3 * Pc(m.Of[3]); });
        return true;
    case TIndicator::NeighbourDistance:
        visit([](M m) -> int32_t {
            // The distances between codes are |0−1| = 1, |0−3| = 3 and |1−3| = 2. Equal neighbours
            // add nothing.
            return AdjacentPairs(m.Of[0], m.Of[1]) + 3 * AdjacentPairs(m.Of[0], m.Of[3]) +
                   2 * AdjacentPairs(m.Of[1], m.Of[3]);
        });
        return true;
    case TIndicator::PositionProduct:
        // Losses contribute 0 to the weighted sum, so only draws, weighted 1, and wins, weighted
        // 3, are added.
        visit([](M m) -> int32_t { return Weight(m.Of[1]) + 3 * Weight(m.Of[3]); });
        return true;
    case TIndicator::NeighbourProduct:
        visit([](M m) -> int32_t {
            // Any product with a 0 is 0, leaving draw·draw = 1, draw·win = 3 and win·win = 9.
            return AdjacentSame(m.Of[1]) + 3 * AdjacentPairs(m.Of[1], m.Of[3]) +
                   9 * AdjacentSame(m.Of[3]);
        });
        return true;
    case TIndicator::LossRun:
        visit([](M m) -> int32_t { return kTables.longestRun[m.Of[0]]; });
        return true;
    case TIndicator::DrawRun:
        visit([](M m) -> int32_t { return kTables.longestRun[m.Of[1]]; });
        return true;
    case TIndicator::WinRun:
        visit([](M m) -> int32_t { return kTables.longestRun[m.Of[3]]; });
        return true;
    case TIndicator::SameNeighbours:
        visit([](M m) -> int32_t {
            return AdjacentSame(m.Of[0]) + AdjacentSame(m.Of[1]) + AdjacentSame(m.Of[3]);
        });
        return true;
    case TIndicator::Breaks:
        visit([](M m) -> int32_t {
            // In a Plain bet, the 13 adjacent pairs are either equal or breaks.
            return kMatches - 1 -
                   (AdjacentSame(m.Of[0]) + AdjacentSame(m.Of[1]) + AdjacentSame(m.Of[3]));
        });
        return true;
    case TIndicator::WinDrawRun:
        visit([](M m) -> int32_t { return PairRunOfMasks(m.Of[3], m.Of[1]); });
        return true;
    case TIndicator::WinLossRun:
        visit([](M m) -> int32_t { return PairRunOfMasks(m.Of[3], m.Of[0]); });
        return true;
    case TIndicator::DrawLossRun:
        visit([](M m) -> int32_t { return PairRunOfMasks(m.Of[1], m.Of[0]); });
        return true;
    case TIndicator::ParityBreaks:
        visit([](M m) -> int32_t {
            const uint32_t odd = m.Of[1] | m.Of[3];
            // Codes 1 and 3 are odd. Bit i of the XOR marks a parity change between matches i and
            // i + 1, and kPairs drops bit 13, which would compare match 14 with a match that does
            // not exist.
            return Pc((odd ^ (odd >> 1)) & kPairs);
        });
        return true;
    case TIndicator::SizeBreaks:
        // In a Plain bet, only code 3 is above 1, so the win mask alone decides size.
        visit([](M m) -> int32_t { return Pc((m.Of[3] ^ (m.Of[3] >> 1)) & kPairs); });
        return true;
    case TIndicator::LossGap:
        visit([](M m) -> int32_t { return LargestGapOfMask(m.Of[0]); });
        return true;
    case TIndicator::DrawGap:
        visit([](M m) -> int32_t { return LargestGapOfMask(m.Of[1]); });
        return true;
    case TIndicator::WinGap:
        visit([](M m) -> int32_t { return LargestGapOfMask(m.Of[3]); });
        return true;
    // CodeSpan, Dispersion, AcValue and every other id have no mask form. Callers then fall back
    // to codes or report -1.
    default:
        return false;
    }
}

} // namespace

// Returns nullptr when the id has no mask form.
TLotFunc::TMaskIndicator TLotFunc::MaskIndicatorFor(int32_t id) {
    TMaskIndicator f = nullptr;
    // Unary plus converts the capture-free lambda into a plain function pointer.
    VisitMaskIndicator(id, [&](auto value) { f = +value; });
    return f;
}

namespace {

// A packed word holds the loss mask in bits 0 to 15, the draw mask in bits 16 to 31 and the win
// mask in bits 32 to 47.
TBetMasks FromWord(uint64_t word) {
    TBetMasks m;
    m.Of[0] = static_cast<uint16_t>(word);
    m.Of[1] = static_cast<uint16_t>(word >> 16);
    m.Of[3] = static_cast<uint16_t>(word >> 32);
    return m;
}

} // namespace

// Compacts masks in place, keeping the bets whose value lies in lo..hi, in their original order,
// at the front. Returns how many were kept, or -1 and leaves masks untouched when the id has no
// mask form.
int64_t TLotFunc::KeepInRange(int32_t id, uint64_t* masks, int64_t count, int32_t lo, int32_t hi) {
    int64_t kept = 0;
    const bool known = VisitMaskIndicator(id, [&](auto value) {
        for (int64_t i = 0; i < count; ++i) {
            const uint64_t word = masks[i];
            const int32_t v = value(FromWord(word));
            // Every word is written at slot kept before the test, so the loop needs no branch.
            // kept never passes i, so no unread word is overwritten.
            masks[kept] = word;
            kept += v >= lo && v <= hi;
        }
    });
    return known ? kept : -1;
}

// Adds 1 to counts[i] for each bet whose value lies outside lo..hi, so counts must have count
// entries. Returns count, or -1 with counts untouched when the id has no mask form.
int64_t TLotFunc::AddOutOfRange(int32_t id, const uint64_t* masks, int64_t count, int32_t lo,
                                int32_t hi, int32_t* counts) {
    const bool known = VisitMaskIndicator(id, [&](auto value) {
        for (int64_t i = 0; i < count; ++i) {
            const int32_t v = value(FromWord(masks[i]));
            counts[i] += v < lo || v > hi;
        }
    });
    return known ? count : -1;
}

// The mask formula is used only for Plain bets of an indicator that has one. Otherwise the bits
// are turned into codes and evaluated by the general path.
int32_t TLotFunc::IndicatorOfMasks(int32_t id, const TBetMasks& masks, const TBinChipF& bits) {
    if (masks.Plain)
        if (const TMaskIndicator f = MaskIndicatorFor(id)) return f(masks);
    return Indicator(id, BinToCodes(bits));
}

// Parses comma-separated integers, each trimmed and then shifted by offset. For example, "1, 3,5"
// with offset -1 gives {0, 2, 4}.
TIntSet TLotFuncBase::IntSetFromText(std::string_view text, int offset) {
    TIntSet set;
    for (const auto& raw : SplitAt(text, ',')) {
        const std::string_view item = TrimView(raw);
        long long n = 0;
        const auto [p, ec] = std::from_chars(item.data(), item.data() + item.size(), n);
        // An empty item, text that is not a number, or a number too large for long long makes the
        // whole result empty.
        if (item.empty() || ec != std::errc() || p != item.data() + item.size()) return {};
        const long long v = n + offset;
        // Shifted values outside 0..255 are dropped without failing the parse.
        if (v >= 0 && v <= 255) set.set(static_cast<size_t>(v));
    }
    if (TrimView(text).empty()) return {};
    return set;
}

// Lists the members in ascending order, separated by commas. An empty set gives "".
std::string TLotFuncBase::IntSetToText(const TIntSet& set) {
    std::string text;
    for (int i = 0; i < 256; ++i) {
        if (!set.test(i)) continue;
        if (!text.empty()) text += ',';
        text += std::to_string(i);
    }
    return text;
}

// Bounds are clamped to 0..255, and low above high gives 0.
int TLotFuncBase::CountInRange(const TIntSet& set, int low, int high) {
    low = std::max(low, 0);
    high = std::min(high, 255);
    int n = 0;
    for (int i = low; i <= high; ++i) n += set.test(i);
    return n;
}

int TLotFuncBase::TextHits(std::string_view a, std::string_view b) {
    return TLotFunc::Hits(TAChipFunc::TextToBin(a), TAChipFunc::TextToBin(b));
}

// A seed of 0 takes one from the steady clock, so only a nonzero seed repeats the same order for
// the same input. Each index is swapped with an index drawn from 0..n−2.
void TLotFuncBase::ShuffleBins(TArrBinChipF& records, uint32_t seed) {
    const size_t n = records.size();
    if (n < 2) return;
    std::mt19937 rng(seed != 0 ? seed
                               : static_cast<uint32_t>(
                                     std::chrono::steady_clock::now().time_since_epoch().count()));
    std::uniform_int_distribution<size_t> pick(0, n - 2);
    for (size_t i = 0; i < n; ++i) {
        const size_t j = pick(rng);
        if (j != i) std::swap(records[i], records[j]);
    }
}

// Trims a histogram to the narrowest stretch of buckets that still holds share ten-thousandths of
// the total. share 9000 means 90.00 percent.
std::string TLotFuncBase::AutoInterval(const std::vector<int64_t>& h, bool listMode, int offset,
                                       int64_t share) {
    int low = -1, high = -1;
    int64_t total = 0;
    for (int i = 0; i < static_cast<int>(h.size()); ++i) {
        if (h[i] <= 0) continue;
        if (low < 0) low = i;
        high = i;
        total += h[i];
    }
    if (total == 0) return {};
    int64_t kept = total;
    // kept / total * 10000 compared with share, in integers
    auto keepsShare = [&](int64_t k) {
        // 128-bit products keep k·10000 and share·total from overflowing.
        return static_cast<__int128>(k) * 10000 >= static_cast<__int128>(share) * total;
    };
    auto aboveShare = [&](int64_t k) {
        return static_cast<__int128>(k) * 10000 > static_cast<__int128>(share) * total;
    };
    // Alternates which end is tried first, starting with the low end. Trimming stops once the kept
    // share is no longer above the target. For example, h = {0,5,90,5} with share 9000 has total
    // 100: dropping bucket 1 keeps 95, then dropping bucket 3 keeps exactly 90, so the result is
    // "2~2".
    for (int step = 0; aboveShare(kept) && low <= high; ++step) {
        const bool lowFirst = step % 2 == 0;
        auto tryDrop = [&](bool lowEnd) {
            // Negative counts are treated as 0 when dropped.
            const int64_t after = kept - std::max<int64_t>(h[lowEnd ? low : high], 0);
            if (!keepsShare(after)) return false;
            kept = after;
            if (lowEnd)
                ++low;
            else
                --high;
            return true;
        };
        // If neither end can be dropped without falling below the share, the interval is final.
        if (!tryDrop(lowFirst) && !tryDrop(!lowFirst)) break;
    }
    // This happens only when every bucket could be dropped, for example with a share of 0 or less.
    if (low > high) return {};
    if (listMode) {
        std::string text;
        for (int i = low; i <= high; ++i) {
            // List form skips empty buckets inside the interval.
            if (h[i] <= 0) continue;
            if (!text.empty()) text += ',';
            text += std::to_string(i - offset);
        }
        return text;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d~%d", low - offset, high - offset);
    return buf;
}

// Returns -1 for a name not in kNames.
int32_t TLotFunc::NameToId(std::string_view name) {
    for (const auto& e : kNames)
        if (e.name == name) return e.id;
    return -1;
}

// Fills the value range of an indicator. Any id of 1 or more gets 0..14 unless a case below widens
// it, and the function returns true. nonZeroMin affects only AcValue.
bool TLotFunc::IndicatorRange(int32_t id, int& min, bool nonZeroMin, int& max) {
    if (id < 1) return false;
    min = 0;
    max = 14;
    switch (id) {
    case TIndicator::WinsLessDraws:
    case TIndicator::WinsLessLosses:
    case TIndicator::DrawsLessLosses:
        min = -14;
        break;
    case TIndicator::PointSum:
        // 14 wins at 3 points each give 42.
        max = 42;
        break;
    case TIndicator::NeighbourDistance:
        max = 39;
        break;
    case TIndicator::PositionProduct:
        // 3 times the sum of match numbers 1..14 (105) gives 315.
        max = 315;
        break;
    case TIndicator::NeighbourProduct:
        // The 13 adjacent pairs at 3·3 each give 117.
        max = 117;
        break;
    case TIndicator::SameNeighbours:
    case TIndicator::Breaks:
    case TIndicator::ParityBreaks:
    case TIndicator::SizeBreaks:
        max = 13;
        break;
    case TIndicator::CodeSpan:
    case TIndicator::Dispersion:
        max = 3;
        break;
    case TIndicator::AcValue:
        min = nonZeroMin ? 1 : 0;
        // With codes 0 to 3, the only possible differences are 0 to 3, so at most 4 are distinct.
        max = 4;
        break;
    default:
        break;
    }
    return true;
}

int32_t TLotFunc::Indicator(int32_t id, const TBinChipD& codes) {
    return ValueOf(id, WholeView(codes));
}

// Evaluates only the selected matches, with positions keeping their match numbers.
int32_t TLotFunc::IndicatorMasked(int32_t id, const TBinChipD& codes, const TSelection& selection) {
    switch (id) {
    case TIndicator::WinDrawRun:
    case TIndicator::WinLossRun:
    case TIndicator::DrawLossRun:
    case TIndicator::CodeSpan:
    case TIndicator::AcValue:
        // These five give 0 whenever a selection is applied.
        return 0;
    case TIndicator::Dispersion: {
        // only which codes occur, and how often, matters
        int counts[4] = {0, 0, 0, 0};
        bool small = true;
        for (int i = 0; i < kMatches; ++i) {
            if (!selection[i]) continue;
            small = small && codes[i] <= 3;
            if (codes[i] <= 3) ++counts[codes[i]];
        }
        if (small) return DispersionOfCounts(counts);
        // A selected code above 3 sends Dispersion to the pairwise form over the masked view.
        [[fallthrough]];
    }
    default: {
        MaskedStorage store;
        return ValueOf(id, MaskedView(codes, selection, store));
    }
    }
}

int32_t TLotFunc::CodeSum(const TBinChipD& codes) {
    int32_t s = 0;
    for (uint8_t c : codes) s += c;
    return s;
}

int32_t TLotFunc::CodeSumMasked(const TBinChipD& codes, const TSelection& selection) {
    int32_t s = 0;
    for (int i = 0; i < kMatches; ++i)
        if (selection[i]) s += codes[i];
    return s;
}

// A match is a hit when the two records share any flag bit in it.
int TLotFunc::Hits(const TBinChipF& a, const TBinChipF& b) {
    int n = 0;
    for (int i = 0; i < kMatches; ++i) n += (a[i] & b[i]) != 0;
    return n;
}

int TLotFunc::HitsMasked(const TBinChipF& a, const TBinChipF& b, const TSelection& selection) {
    int n = 0;
    for (int i = 0; i < kMatches; ++i) n += selection[i] && (a[i] & b[i]) != 0;
    return n;
}

int TLotFunc::Misses(const TBinChipF& a, const TBinChipF& b) {
    return kMatches - Hits(a, b);
}

// Stops counting once the count passes limit, so any result above limit is exactly limit + 1.
int TLotFunc::MissesUpTo(const TBinChipF& a, const TBinChipF& b, int limit) {
    int n = 0;
    for (int i = 0; i < kMatches; ++i) {
        if ((a[i] & b[i]) == 0 && ++n > limit) return n;
    }
    return n;
}

// True only when every match shares a flag bit.
bool TLotFunc::Covers(const TBinChipF& a, const TBinChipF& b) {
    for (int i = 0; i < kMatches; ++i)
        if ((a[i] & b[i]) == 0) return false;
    return true;
}

// Counts matches whose codes are exactly equal, unlike Hits, which compares flag bits.
int TLotFunc::SameCount(const TBinChipD& a, const TBinChipD& b) {
    int n = 0;
    for (int i = 0; i < kMatches; ++i) n += a[i] == b[i];
    return n;
}

// Codes of 32 or more never count.
int TLotFunc::CountInSet(const TBinChipD& codes, uint32_t set) {
    int n = 0;
    for (uint8_t c : codes) n += c < 32 && ((set >> c) & 1u);
    return n;
}

int TLotFunc::CountInSetMasked(const TBinChipD& codes, uint32_t set, const TSelection& selection) {
    int n = 0;
    for (int i = 0; i < kMatches; ++i)
        n += selection[i] && codes[i] < 32 && ((set >> codes[i]) & 1u);
    return n;
}

// Both MaxCode and MinCode look at all 14 codes and ignore any selection.
int TLotFunc::MaxCode(const TBinChipD& codes) {
    return *std::max_element(codes.begin(), codes.end());
}
int TLotFunc::MinCode(const TBinChipD& codes) {
    return *std::min_element(codes.begin(), codes.end());
}

// Counts non-overlapping occurrences, for example "aa" in "aaa" gives 1. An empty part gives 0.
int TLotFunc::Occurrences(std::string_view text, std::string_view part) {
    if (part.empty()) return 0;
    int n = 0;
    for (size_t p = text.find(part); p != std::string_view::npos;
         p = text.find(part, p + part.size()))
        ++n;
    return n;
}

// Matches 2k and 2k + 1 form the two-digit number 10a + b, so codes 3,1 give 31. It counts when
// pair k is selected and the number is in the set.
int TLotFunc::PairSetCount(const TBinChipD& codes, const TIntSet& set,
                           const std::array<uint8_t, 7>& selection) {
    int n = 0;
    for (int k = 0; k < 7; ++k) {
        const int number = 10 * codes[2 * k] + codes[2 * k + 1];
        n += selection[k] && number < 256 && set.test(number);
    }
    return n;
}

// Adds, per match, the fraction of a's flags also in b, scaled by 10000 and rounded. For example,
// a = {0,1,3} with b = {3} adds 3333. Matches where a has no flags add nothing.
int32_t TLotFunc::ExpectedHits(const TBinChipF& a, const TBinChipF& b) {
    int32_t sum = 0;
    for (int i = 0; i < kMatches; ++i) {
        const int of = std::popcount(a[i]);
        if (of == 0) continue; // an empty position has no expectation
        sum += static_cast<int32_t>(
            std::lround(std::popcount(static_cast<uint8_t>(a[i] & b[i])) * 10000.0 / of));
    }
    return sum;
}

int TLotFunc::SameHitCount(const TBinChipF& a, const TBinChipF& b, const TBinChipF& c, int mode) {
    int bothWrong = 0, bothRight = 0;
    for (int i = 0; i < kMatches; ++i) {
        // bothRight needs a flag common to all three records. So a = {1,3}, b = {1}, c = {3}
        // counts as neither bothWrong nor bothRight.
        bothWrong += (a[i] & b[i]) == 0 && (a[i] & c[i]) == 0;
        bothRight += (a[i] & b[i] & c[i]) != 0;
    }
    // Mode 1 gives bothWrong, mode 2 gives bothWrong plus bothRight, and any other mode gives
    // bothRight.
    if (mode == 1) return bothWrong;
    if (mode == 2) return bothWrong + bothRight;
    return bothRight;
}

// Compares the 14 bytes as unsigned values in lexicographic order and reduces the result to -1, 0
// or 1. Descending order flips the sign.
int TLotFunc::CompareBin(const TBinChipF& a, const TBinChipF& b, bool descending) {
    const int r = std::memcmp(a.data(), b.data(), kMatches);
    const int sign = (r > 0) - (r < 0);
    return descending ? -sign : sign;
}

void TLotFunc::SortBins(TArrBinChipF& records, bool descending) {
    std::sort(records.begin(), records.end(), [descending](const TBinChipF& x, const TBinChipF& y) {
        return CompareBin(x, y, descending) < 0;
    });
}

// Sorts an index order first, so records and their values can be moved together.
void TLotFunc::SortBinsWith(TArrBinChipF& records, std::vector<int32_t>& values, bool descending) {
    std::vector<uint32_t> order(records.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](uint32_t x, uint32_t y) {
        return CompareBin(records[x], records[y], descending) < 0;
    });
    TArrBinChipF sortedRecords(records.size());
    std::vector<int32_t> sortedValues(values.size());
    for (size_t i = 0; i < order.size(); ++i) {
        sortedRecords[i] = records[order[i]];
        if (order[i] < values.size() && i < sortedValues.size()) sortedValues[i] = values[order[i]];
    }
    records.swap(sortedRecords);
    // If values does not have one entry per record, it is left in its original order.
    if (values.size() == records.size()) values.swap(sortedValues);
}

// Binary search over records sorted the way two-argument CompareBin orders them. A high below 0 or
// past the end means the last record, and low is raised to 0. Returns the index of any equal
// record, or -1 when none is found or the list is empty.
int TLotFunc::FindBin(const TArrBinChipF& records, const TBinChipF& record, int high, int low) {
    if (records.empty()) return -1;
    const int last = static_cast<int>(records.size()) - 1;
    if (high < 0 || high > last) high = last;
    low = std::max(low, 0);
    while (low <= high) {
        const int mid = low + (high - low) / 2;
        const int c = CompareBin(records[mid], record);
        if (c == 0) return mid;
        if (c < 0)
            low = mid + 1;
        else
            high = mid - 1;
    }
    return -1;
}

} // namespace velquor
