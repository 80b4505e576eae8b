/*
 * Tests the bet indicators, comparisons, record ordering, integer sets and interval choice by
 * building bets from text and checking the results against hand-counted values, plain scans and
 * alternative forms. Bets reach the indicator calls as one code per position, made from text
 * through the bit form. Indicators are addressed by numeric id, found from a name with NameToId.
 * The plain, masked and mask-set forms of an indicator must agree wherever their inputs coincide.
 */
#include "core/lot_func.h"

#include <gtest/gtest.h>

#include <random>

#include "core/a_chip_func.h"

namespace velquor {
namespace {

// Text goes to the bit form first and then to one code per position, the form the indicator calls
// take.
TBinChipD Codes(std::string_view text) {
    return BinToCodes(TAChipFunc::TextToBin(text));
}
TBinChipF Bits(std::string_view text) {
    return TAChipFunc::TextToBin(text);
}

// An unknown name records a failure through EXPECT_GT, which does not stop the function, so
// Indicator still runs with the returned id.
int Value(std::string_view name, std::string_view bet) {
    const int id = TLotFunc::NameToId(name);
    EXPECT_GT(id, 0) << name;
    return TLotFunc::Indicator(id, Codes(bet));
}

// Expected values are hand counts on fixed bets; for 31031031031031 the first three values 5, 5
// and 4 equal its numbers of 3s, 1s and 0s, and 20 equals 5 × 3 + 5 × 1.
TEST(Indicators, ValuesOnWholeBets) {
    struct Case {
        const char* bet;
        const char* name;
        int value;
    } cases[] = {
        {"31031031031031", "胜场数", 5},       {"31031031031031", "平场数", 5},
        {"31031031031031", "负场数", 4},       {"31031031031031", "积分和", 20},
        {"31031031031031", "断点数", 13},      {"31031031031031", "连号个数", 0},
        {"31031031031031", "主场连胜", 1},     {"31031031031031", "极号间距", 3},
        {"31031031031031", "胜平场数", 10},    {"31031031031031", "胜负场数", 9},
        {"31031031031031", "平负场数", 9},     {"31031031031031", "胜平场数差", 0},
        {"31031031031031", "胜负场数差", 1},   {"31031031031031", "平负场数差", 1},
        {"33333333333333", "主场连胜", 14},    {"33333333333333", "胜平连号", 0},
        {"33333333333333", "最大胜间隔", 0},   {"33333333333333", "邻号乘积和", 117},
        {"33333333333333", "号码位积和", 315}, {"33333333333333", "邻号间距和", 0},
        {"33333333333333", "号码散度", 0},     {"33333333333333", "数字AC值", 1},
        {"30303030303030", "邻号间距和", 39},  {"30303030303030", "奇偶断点", 13},
        {"30303030303030", "大小断点", 13},    {"31111111111111", "奇偶断点", 0},
        {"33311000111333", "主场连负", 3},     {"33311000111333", "主场连平", 3},
        {"33311000111333", "胜平连号", 6},     {"33311000111333", "平负连号", 8},
        {"33311000111333", "胜负连号", 0},     {"33311000111333", "最大负间隔", 0},
        {"03333333333330", "最大负间隔", 12},  {"33333330333333", "最大负间隔", 0},
        {"10301111111113", "最大负间隔", 1},   {"13333333333333", "最大平间隔", 0},
        {"31131111111111", "最大胜间隔", 2},   {"30000000000000", "号码散度", 3},
        {"31000000000000", "号码散度", 2},     {"31000000000000", "数字AC值", 4},
        {"31000000000000", "数字大小特征", 0}, {"31000000000000", "赔率和", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Value(c.name, c.bet), c.value) << c.bet << " " << c.name;
}

// Only positions whose flag is 1 take part; with positions 1, 5 and 9 selected, the codes that
// matter are c1, c5 and c9.
TEST(Indicators, MaskedValuesSkipUnselectedPositions) {
    TSelection sel{};
    sel[0] = sel[4] = sel[8] = 1; // positions 1, 5 and 9
    const TBinChipD codes = Codes("31113000311111");
    // c1=3, c5=3, c9=3: no break among the selected positions
    EXPECT_EQ(TLotFunc::IndicatorMasked(51, codes, sel), 0);
    EXPECT_EQ(TLotFunc::IndicatorMasked(45, codes, sel), 2);
    EXPECT_EQ(TLotFunc::IndicatorMasked(44, codes, sel), 3);
    EXPECT_EQ(TLotFunc::IndicatorMasked(4, codes, sel), 3);
    // The weights 1, 5 and 9 are the one-based numbers of the selected positions, each multiplied
    // by its code 3.
    EXPECT_EQ(TLotFunc::IndicatorMasked(26, codes, sel), 3 * 1 + 3 * 5 + 3 * 9);
    EXPECT_EQ(TLotFunc::IndicatorMasked(21, codes, sel), 9);
    // Three selected codes of 3 give the masked code sum 3 + 3 + 3 = 9, the value id 21 also
    // returns above.
    EXPECT_EQ(TLotFunc::CodeSumMasked(codes, sel), 9);
    const TBinChipD other = Codes("31110000311111"); // c5 = 0
    // With c5 = 0 the selected codes read 3, 0, 3, so each of the two neighbouring pairs now
    // differs, giving 2 where 3, 3, 3 gave 0.
    EXPECT_EQ(TLotFunc::IndicatorMasked(51, other, sel), 2);
    EXPECT_EQ(TLotFunc::IndicatorMasked(25, other, sel), 6);
    EXPECT_EQ(TLotFunc::IndicatorMasked(81, Codes("00000000000000"), sel), 0);
    for (int id : {47, 48, 49, 61, 63})
        EXPECT_EQ(TLotFunc::IndicatorMasked(id, other, sel), 0) << id;
    // With every position selected the masked form must equal the plain one for each listed id.
    TSelection all;
    all.fill(1);
    for (int id : {1, 2, 4, 5, 8, 21, 25, 26, 27, 41, 44, 45, 51, 53, 54, 62, 81, 84})
        EXPECT_EQ(TLotFunc::IndicatorMasked(id, other, all), TLotFunc::Indicator(id, other)) << id;
}

// NameToId gives -1 for an unknown or empty name; IndicatorRange writes lo and hi through
// references, returns false for id 0, and its nonZero flag raises the low end, as id 63 shows
// going from 0 to 1.
TEST(Indicators, NamesAndRanges) {
    EXPECT_EQ(TLotFunc::NameToId("号码和值过滤"), 506);
    EXPECT_EQ(TLotFunc::NameToId("理论奖金区间"), 902);
    EXPECT_EQ(TLotFunc::NameToId("没有这个指标"), -1);
    EXPECT_EQ(TLotFunc::NameToId(""), -1);
    int lo = 9, hi = 9;
    EXPECT_FALSE(TLotFunc::IndicatorRange(0, lo, false, hi));
    struct Case {
        int id;
        bool nonZero;
        int lo, hi;
    } cases[] = {{1, false, 0, 14},   {8, false, -14, 14}, {21, false, 0, 42}, {25, false, 0, 39},
                 {26, false, 0, 315}, {27, false, 0, 117}, {51, false, 0, 13}, {61, false, 0, 3},
                 {63, false, 0, 4},   {63, true, 1, 4},    {99, false, 0, 14}, {501, false, 0, 14}};
    for (const auto& c : cases) {
        ASSERT_TRUE(TLotFunc::IndicatorRange(c.id, lo, c.nonZero, hi));
        EXPECT_EQ(lo, c.lo) << c.id;
        EXPECT_EQ(hi, c.hi) << c.id;
    }
}

// Two thousand random bets from the whole space must keep each listed indicator within the bounds
// IndicatorRange reports; the fixed seed draws the same bets on every run.
TEST(Indicators, EveryValueLiesInItsRange) {
    std::mt19937 rng(1);
    const int ids[] = {1,  2,  4,  5,  6,  7,  8,  9,  10, 21, 25, 26, 27, 41, 42,
                       44, 45, 47, 48, 49, 51, 53, 54, 61, 62, 63, 81, 82, 84};
    for (int round = 0; round < 2000; ++round) {
        const TBinChipD codes =
            BinToCodes(IndexBin(std::uniform_int_distribution<int32_t>(0, kMaxIndex)(rng)));
        for (int id : ids) {
            int lo, hi;
            ASSERT_TRUE(TLotFunc::IndicatorRange(id, lo, false, hi));
            const int v = TLotFunc::Indicator(id, codes);
            ASSERT_GE(v, lo) << id;
            ASSERT_LE(v, hi) << id;
        }
    }
}

TEST(Comparisons, HitsMissesAndCovering) {
    // Position 1 holds both 3 and 1, so the single bet's 1 there is a hit; positions 2 to 13 match
    // on 0 and position 14 misses, 0 against 3, giving 13 hits and 1 miss.
    const TBinChipF compound = Bits("(31)0000000000000");
    const TBinChipF single = Bits("10000000000003");
    EXPECT_EQ(TLotFunc::Hits(compound, single), 13);
    EXPECT_EQ(TLotFunc::Misses(compound, single), 1);
    // Covers allows no miss at all, while WithinOne accepts this single one.
    EXPECT_FALSE(TLotFunc::Covers(compound, single));
    EXPECT_TRUE(TLotFunc::Covers(compound, Bits("30000000000000")));
    EXPECT_TRUE(TLotFunc::WithinOne(compound, single));
    // MissesUpTo stops once the count passes the limit and returns limit + 1: fourteen misses give
    // 1 under limit 0 and 4 under limit 3, while two real misses give their true count 2 under
    // limit 5.
    EXPECT_EQ(TLotFunc::MissesUpTo(Bits("33333333333333"), Bits("00000000000000"), 0), 1);
    EXPECT_EQ(TLotFunc::MissesUpTo(Bits("33333333333333"), Bits("00000000000000"), 3), 4);
    EXPECT_EQ(TLotFunc::MissesUpTo(Bits("33333333333333"), Bits("33333333333300"), 5), 2);
    TSelection sel{};
    sel[13] = 1;
    // Only position 14 is selected, and it is the one miss, so no hit remains.
    EXPECT_EQ(TLotFunc::HitsMasked(compound, single, sel), 0);
    EXPECT_TRUE(TLotFunc::SameBin(single, Bits("10000000000003")));
    EXPECT_EQ(TLotFuncBase::TextHits("(31)0000000000000", "10000000000003"), 13);
}

// Each position of a takes any value from 0 to 15, so empty and multi-code positions are compared
// too.
TEST(Comparisons, UnrolledVariantsAgree) {
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> bits(0, 15);
    for (int round = 0; round < 20000; ++round) {
        TBinChipF a, b;
        for (int i = 0; i < kMatches; ++i) {
            a[i] = static_cast<uint8_t>(bits(rng));
            // On odd rounds the mask 11 clears the bit of value 4 from every position of b.
            b[i] = static_cast<uint8_t>(bits(rng) & (round % 2 ? 11 : 15));
        }
        ASSERT_EQ(TSupLotFunc::Hits(a, b), TLotFunc::Hits(a, b));
        ASSERT_EQ(TSupLotFunc::Covers(a, b), TLotFunc::Covers(a, b));
        for (int limit = 0; limit < 15; limit += 3)
            ASSERT_EQ(TSupLotFunc::MissesUpTo(a, b, limit), TLotFunc::MissesUpTo(a, b, limit));
    }
}

// CountInSet takes a mask over code values: (1 << 3) | 1 selects codes 3 and 0, and the bet holds
// five 3s and four 0s, giving 9.
TEST(Comparisons, CountsAndExpectations) {
    EXPECT_EQ(TLotFunc::SameCount(Codes("31031031031031"), Codes("31031031031030")), 13);
    EXPECT_EQ(TLotFunc::CountInSet(Codes("31031031031031"), (1u << 3) | 1u), 9);
    EXPECT_EQ(TLotFunc::MaxCode(Codes("10000000000000")), 1);
    EXPECT_EQ(TLotFunc::MinCode(Codes("31333333333333")), 1);
    // Occurrences counts without overlap, so 33 fits twice into 3333, and an empty pattern counts
    // 0.
    EXPECT_EQ(TLotFunc::Occurrences("3333", "33"), 2);
    EXPECT_EQ(TLotFunc::Occurrences("3333", ""), 0);
    TIntSet pairs;
    pairs.set(31);
    pairs.set(0);
    std::array<uint8_t, 7> pairSel{1, 1, 1, 1, 1, 1, 0};
    // pairs: 31,03,10,31,03,10,31 -> 31 at pairs 1, 4 (7 not selected)
    EXPECT_EQ(TLotFunc::PairSetCount(Codes("31031031031031"), pairs, pairSel), 2);
    // a = (013) everywhere: each position expects 1/3 of a hit
    TBinChipF all = TAChipFunc::FullBin();
    // Results are in ten-thousandths of a hit per position: one chance in three gives 3333, times
    // 14 positions.
    EXPECT_EQ(TLotFunc::ExpectedHits(all, Bits("31031031031031")), 14 * 3333);
    // Position 1 holds two codes, one of them right, worth 5000; among the other positions the
    // single bet has 3 at positions 4, 7, 10 and 13, each worth 10000.
    EXPECT_EQ(TLotFunc::ExpectedHits(Bits("(31)3333333333333"), Bits("31031031031031")),
              5000 + 10000 * 4);
    const TBinChipF a = Bits("33330000000000"), b = Bits("33000000000000"),
                    c = Bits("31000000000000");
    // both wrong: position 3 and 4 (a=3, b=0, c=0); both right: 1 and 5..14
    EXPECT_EQ(TLotFunc::SameHitCount(a, b, c, 1), 2);
    // The last argument picks the case: 1 counts positions both get wrong, 0 those both get right,
    // and 2 the two together.
    EXPECT_EQ(TLotFunc::SameHitCount(a, b, c, 2), 2 + 11);
    EXPECT_EQ(TLotFunc::SameHitCount(a, b, c, 0), 11);
}

TEST(RecordOrder, SortSearchAndShuffle) {
    TArrBinChipF records{Bits("3"), Bits("(01)"), Bits("1"), Bits("0")};
    std::vector<int32_t> values{3, 2, 1, 0};
    // Each value moves with its record; bit values 1, 2, 3 and 8 for 0, 1, (01) and 3 set the
    // order, so values first paired 3, 2, 1, 0 with 3, (01), 1, 0 come out 0, 1, 2, 3.
    TLotFunc::SortBinsWith(records, values);
    EXPECT_EQ(values, (std::vector<int32_t>{0, 1, 2, 3})); // 0 < 1 < {0,1} < 3
    // FindBin returns the index found, or -1 when the key lies beyond the given high bound or the
    // array is empty; a high of -1 with a low of -5 still finds index 3.
    EXPECT_EQ(TLotFunc::FindBin(records, Bits("(01)")), 2);
    EXPECT_EQ(TLotFunc::FindBin(records, Bits("(01)"), 1), -1); // beyond high
    EXPECT_EQ(TLotFunc::FindBin(records, Bits("3"), -1, -5), 3);
    EXPECT_EQ(TLotFunc::FindBin({}, Bits("3")), -1);
    // The true flag sorts descending, putting 3 first, and CompareBin with the same flag reverses
    // its sign, so 1 against 3 gives 1.
    TLotFunc::SortBins(records, true);
    EXPECT_EQ(TLotFunc::CompareBin(records[0], Bits("3")), 0);
    EXPECT_EQ(TLotFunc::CompareBin(Bits("1"), Bits("3"), true), 1);

    TArrBinChipF many;
    for (int i = 0; i < 50; ++i) many.push_back(IndexBin(i));
    TArrBinChipF x = many, y = many;
    // Equal seeds must give equal orders, one that differs from the start, and sorting it back
    // must restore the 50 records.
    TLotFuncBase::ShuffleBins(x, 99);
    TLotFuncBase::ShuffleBins(y, 99);
    EXPECT_EQ(x, y);
    EXPECT_NE(x, many);
    TLotFunc::SortBins(x);
    EXPECT_EQ(x, many); // a permutation
}

TEST(IntSets, TextRoundTrip) {
    // Spaces are accepted, 300 is dropped and output is ascending; the second argument shifts each
    // value, so -2, 0, 2 become 0, 2, 4, while one bad or empty item empties the whole set.
    EXPECT_EQ(TLotFuncBase::IntSetToText(TLotFuncBase::IntSetFromText("5, 1,300,3")), "1,3,5");
    EXPECT_EQ(TLotFuncBase::IntSetToText(TLotFuncBase::IntSetFromText("-2,0,2", 2)), "0,2,4");
    EXPECT_TRUE(TLotFuncBase::IntSetFromText("1,a,3").none());
    EXPECT_TRUE(TLotFuncBase::IntSetFromText("1,,3").none());
    EXPECT_TRUE(TLotFuncBase::IntSetFromText("").none());
    const TIntSet s = TLotFuncBase::IntSetFromText("1,2,3,10");
    // Both ends count: 2, 3 and 10 lie in 2..10, and a reversed range counts nothing.
    EXPECT_EQ(TLotFuncBase::CountInRange(s, 2, 10), 3);
    EXPECT_EQ(TLotFuncBase::CountInRange(s, 10, 2), 0);
}

TEST(AutoInterval, KeepsTheShare) {
    // The bins hold 100 in all and the share is in ten-thousandths: 9000 keeps 10 + 70 + 10 = 90
    // over bins 2 to 4, 7000 keeps bin 3 alone, and both 10000 and 20000 span every non-zero bin.
    const std::vector<int64_t> h{0, 5, 10, 70, 10, 5, 0};
    EXPECT_EQ(TLotFuncBase::AutoInterval(h, false, 0, 10000), "1~5");
    EXPECT_EQ(TLotFuncBase::AutoInterval(h, false, 0, 20000), "1~5");
    EXPECT_EQ(TLotFuncBase::AutoInterval(h, false, 0, 9000), "2~4");
    EXPECT_EQ(TLotFuncBase::AutoInterval(h, false, 0, 7000), "3~3");
    EXPECT_EQ(TLotFuncBase::AutoInterval(h, false, 1, 9500), "1~4"); // low end first, then high
    // With the list flag the non-zero bins are named one by one; an all-zero or empty histogram
    // gives empty text.
    EXPECT_EQ(TLotFuncBase::AutoInterval({0, 3, 0, 4}, true, 0, 10000), "1,3");
    EXPECT_EQ(TLotFuncBase::AutoInterval({0, 0}, false, 0, 5000), "");
    EXPECT_EQ(TLotFuncBase::AutoInterval({}, false, 0, 5000), "");
}

} // namespace
} // namespace velquor

namespace velquor {
namespace {

// Longest run of x/y codes holding both, by a plain scan.
int PlainPairRun(const std::string& bet, char x, char y) {
    // Each start is extended while the codes stay x or y, and a length counts only once both have
    // been seen, so a run of one code alone gives 0.
    int best = 0;
    for (size_t i = 0; i < bet.size(); ++i) {
        size_t j = i;
        bool sx = false, sy = false;
        while (j < bet.size() && (bet[j] == x || bet[j] == y)) {
            sx = sx || bet[j] == x;
            sy = sy || bet[j] == y;
            ++j;
            if (sx && sy) best = std::max(best, static_cast<int>(j - i));
        }
    }
    return best;
}

TEST(Indicators, TwoCodeRunsMatchAPlainScan) {
    std::mt19937 rng(11);
    for (int round = 0; round < 20000; ++round) {
        const std::string bet =
            IndexText(std::uniform_int_distribution<int32_t>(0, kMaxIndex)(rng));
        const TBinChipD codes = BinToCodes(TAChipFunc::TextToBin(bet));
        ASSERT_EQ(TLotFunc::Indicator(47, codes), PlainPairRun(bet, '3', '1')) << bet;
        ASSERT_EQ(TLotFunc::Indicator(48, codes), PlainPairRun(bet, '3', '0')) << bet;
        ASSERT_EQ(TLotFunc::Indicator(49, codes), PlainPairRun(bet, '1', '0')) << bet;
    }
}

} // namespace
} // namespace velquor

namespace velquor {
namespace {

// For every 37th bet of the space TBetMasks must report Plain and IndicatorOfMasks must match
// Indicator.
TEST(Indicators, MaskFormAgreesEverywhere) {
    const int ids[] = {1,  2,  4,  5,  6,  7,  8,  9,  10, 21, 25, 26, 27, 41, 42, 44,
                       45, 47, 48, 49, 51, 53, 54, 61, 62, 63, 81, 82, 84, 72, 91};
    for (int32_t i = 0; i < kSpaceSize; i += 37) {
        const TBinChipF bits = IndexBin(i);
        const TBinChipD codes = BinToCodes(bits);
        const TBetMasks masks = TBetMasks::FromBits(bits);
        ASSERT_TRUE(masks.Plain);
        for (int id : ids)
            ASSERT_EQ(TLotFunc::IndicatorOfMasks(id, masks, bits), TLotFunc::Indicator(id, codes))
                << i << " " << id;
    }
    // an empty position or a code 2 takes the general way
    for (const char* text : {"3103103103103#", "31031031031032"}) {
        // A '#' or a 2 leaves Plain false, and the result must still equal Indicator on the same
        // codes.
        const TBinChipF bits = TAChipFunc::TextToBin(text);
        const TBetMasks masks = TBetMasks::FromBits(bits);
        EXPECT_FALSE(masks.Plain);
        for (int id : ids)
            EXPECT_EQ(TLotFunc::IndicatorOfMasks(id, masks, bits),
                      TLotFunc::Indicator(id, BinToCodes(bits)))
                << text;
    }
}

} // namespace
} // namespace velquor
