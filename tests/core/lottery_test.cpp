/*
 * Tests conversions between a bet's text, index, per-position codes and bit form, plus position
 * masks and two bet-set classes. An index reads the text as base 3, first position highest, with
 * 0, 1 and 3 as digits 0, 1 and 2; the bit form gives codes 0, 1, 2 and 3 the bits 1, 2, 4 and 8.
 */
#include "core/lottery.h"

#include <gtest/gtest.h>

#include "core/lot_chip.h"

namespace velquor {
namespace {

// For example 13000000000000 is 1 × 3^13 + 2 × 3^12, and 33333333333333 is 3^14 − 1 = 4782968.
TEST(BetIndex, KnownTextsAndIndexes) {
    struct Case {
        const char* text;
        int32_t index;
    } cases[] = {
        {"00000000000000", 0},
        {"33333333333333", 4782968},
        {"10000000000000", 1594323},
        {"00000000000001", 1},
        {"00000000000003", 2},
        {"00000000000010", 3},
        {"13000000000000", 1594323 + 2 * 531441},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextIndex(c.text), c.index) << c.text;
        EXPECT_EQ(IndexText(c.index), c.text) << c.index;
    }
}

TEST(BetIndex, RoundTripsThroughEveryForm) {
    // Every 7th index plus both ends keeps the test quick yet touches every digit pattern.
    for (int32_t i = 0; i <= kMaxIndex; i += (i < 100 || i > kMaxIndex - 100) ? 1 : 7) {
        const std::string text = IndexText(i);
        ASSERT_TRUE(IsSingleText(text)) << i;
        ASSERT_EQ(TextIndex(text), i);
        const TBinChipF bits = IndexBin(i);
        ASSERT_TRUE(IsSingleBin(bits));
        ASSERT_EQ(BinIndex(BinToCodes(bits)), i);
        ASSERT_EQ(CodesToText(BinToCodes(bits)), text);
    }
}

// Texts of the wrong length or with stray characters still give an index inside the space, and an
// index outside it gives the all-zero text.
TEST(BetIndex, MalformedInputStaysInRange) {
    for (const char* text : {"", "3", "333333333333333333", "##############", "abc", "3#1*"}) {
        const int32_t i = TextIndex(text);
        EXPECT_GE(i, 0) << text;
        EXPECT_LE(i, kMaxIndex) << text;
    }
    EXPECT_EQ(IndexText(-1), "00000000000000");
    EXPECT_EQ(IndexText(kSpaceSize), "00000000000000");
}

// Codes other than 0, 1 and 3, here 2 and 7, print as '#', and a '#' in text reads back as code 0.
TEST(CodeRecords, Conversions) {
    TBinChipD codes{};
    codes[0] = 3;
    codes[1] = 2;
    codes[2] = 7;
    codes[3] = 1;
    EXPECT_EQ(CodesToText(codes), "3##10000000000");

    const auto bytes = TextToCodes("31#0");
    EXPECT_EQ(bytes, (TByteArrayChip{3, 1, 0, 0}));

    TBinChipF bits{};
    bits[0] = 11; // a compound position reads as its highest code
    bits[1] = 3;
    bits[2] = 0;
    bits[3] = 4;
    const TBinChipD back = BinToCodes(bits);
    EXPECT_EQ(back[0], 3);
    EXPECT_EQ(back[1], 1);
    EXPECT_EQ(back[2], 0);
    EXPECT_EQ(back[3], 2);
    EXPECT_EQ(CodesToBin(back)[0], 8);
}

TEST(SingleBets, ValidityAndWildEquality) {
    EXPECT_TRUE(IsSingleText("31031031031031"));
    EXPECT_FALSE(IsSingleText("3103103103103"));
    EXPECT_FALSE(IsSingleText("31031031031032"));
    EXPECT_FALSE(IsSingleText("3103103103103#"));

    // '*' matches any one character on either side, but lengths must agree.
    EXPECT_TRUE(WildEqual("3*0", "310"));
    EXPECT_TRUE(WildEqual("310", "3*0"));
    EXPECT_FALSE(WildEqual("3*0", "311"));
    EXPECT_FALSE(WildEqual("3*0", "3*00"));
    EXPECT_TRUE(WildEqual("", ""));
}

TEST(PositionMasks, ApplyAndFlags) {
    EXPECT_EQ(ApplyPosMask("31031031031031", "YYYYYYYYYnnnnn"), "310310310#####");
    EXPECT_EQ(ApplyPosMask("31031031031031", "yY"), "#1031031031031"); // only upper-case Y selects
    std::array<uint8_t, kMatches> flags{};
    // Only the first 14 characters count, so the four Ys past position 14 are ignored and
    // positions 1, 3 and 14 give 3.
    EXPECT_EQ(PosMaskFlags("YnYnnnnnnnnnnYYYYY", flags), 3);
    EXPECT_EQ(flags[0], 1);
    EXPECT_EQ(flags[1], 0);
    EXPECT_EQ(flags[2], 1);
    EXPECT_EQ(flags[13], 1);
}

TEST(PositionMasks, MaskedBitsReadsGroupsPositionally) {
    // two groups of three positions; lower-case y counts here
    const TBinChipF bits = MaskedBits("310,013", "YyY,nYY");
    EXPECT_EQ(bits[0], 8);
    EXPECT_EQ(bits[1], 2 | 2);
    EXPECT_EQ(bits[2], 1 | 8);
    // Text and mask that differ in length or group layout give an empty result.
    EXPECT_EQ(MaskedBits("310", "YY")[0], 0);    // lengths differ
    EXPECT_EQ(MaskedBits("31,0", "YYY,")[0], 0); // layouts differ
}

TEST(BetSets, FlagsAndCounts) {
    TLotChip set;
    EXPECT_EQ(set.MaxIndex(), kMaxIndex);
    EXPECT_FALSE(set.Contains(5));
    set.Include(5);
    set.Include(-1);         // ignored
    set.Include(kSpaceSize); // ignored
    EXPECT_TRUE(set.Contains(5));
    set.Exclude(5);
    EXPECT_FALSE(set.Contains(5));
    set.Fill(true);
    EXPECT_TRUE(set.Contains(kMaxIndex));
    set.Clear();
    EXPECT_FALSE(set.Contains(kMaxIndex));

    // A compound text adds each single bet it expands to, here those ending in 0 and 1 but not the
    // one ending in 3.
    set.IncludeText("3333333333333(01)");
    EXPECT_TRUE(set.Contains(TextIndex("33333333333330")));
    EXPECT_TRUE(set.Contains(TextIndex("33333333333331")));
    EXPECT_FALSE(set.Contains(TextIndex("33333333333333")));
}

TEST(BetSets, IntSetListsAscendingWithCounts) {
    TLotIntChip set;
    set.Include(1);
    set.Include(1);
    set.Include(0);
    EXPECT_TRUE(set.AtLeast(1, 2));
    EXPECT_FALSE(set.AtLeast(0, 2));
    // ToList replaces what both vectors held, listing bets by ascending index with how often each
    // was included.
    std::vector<std::string> list{"stale"};
    TIntArrayChip counts{9};
    set.ToList(list, counts);
    EXPECT_EQ(list, (std::vector<std::string>{"00000000000000", "00000000000001"}));
    EXPECT_EQ(counts, (TIntArrayChip{1, 2}));
    set.Exclude(1);
    EXPECT_FALSE(set.Contains(1));
    TLotChip& base = set; // the overrides apply through the base
    base.Include(7);
    EXPECT_TRUE(base.Contains(7));
}

} // namespace
} // namespace velquor
