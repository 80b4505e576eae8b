/*
 * Tests the conversions, counts and checks on bet texts and on their bit form. In the bit form
 * each of the 14 positions is a set of codes: 0 is 1, 1 is 2, 3 is 8, * is all three (11) and # is
 * none. In the bracket form a parenthesised group is one position, and in the comma form each item
 * is one position. The tests also expand compound bets into singles, either in bit order or in
 * written order.
 */
#include "core/a_chip_func.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace velquor {
namespace {

using F = TAChipFunc;

constexpr const char* kHelpBracket = "0(103)3(01)31(03)10(013)1(03)33";
constexpr const char* kHelpComma = "310,30,0,31,01,13,3,1,0,3,301,3,01,3";

// Copying into an int vector lets each expected record be written as a plain number list.
std::vector<int> Bytes(const TBinChipF& r) {
    return {r.begin(), r.end()};
}

TEST(TextToBin, BracketAndCommaForms) {
    // In 31#*** the codes give 8 and 2, # gives 0 and * gives 1+2+8 = 11. Positions the text never
    // reaches are 0, as the 3x1 and empty cases show.
    struct Case {
        const char* text;
        std::vector<int> bits;
    } cases[] = {
        {"31#***********", {8, 2, 0, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11}},
        {kHelpBracket, {1, 11, 8, 3, 8, 2, 9, 2, 1, 11, 2, 9, 8, 8}},
        {kHelpComma, {11, 9, 1, 10, 3, 10, 8, 2, 1, 8, 11, 8, 3, 8}},
        // an unknown character repeats the symbol before it
        {"3x1", {8, 8, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // reading stops after 14 positions
        {"333333333333331111", {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8}},
        // a comma text of more than 14 items keeps the first 14
        {"0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,1,1", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"3,,*,#13", {8, 0, 11, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(Bytes(F::TextToBin(c.text)), c.bits) << c.text;
}

TEST(TextToBin, UnreachedPositionsKeepTheTarget) {
    TBinChipF target;
    // 4 is a marker value, so both readers are seen to write only the positions they parse and
    // leave the rest of the target alone.
    target.fill(4);
    F::BracketToBin("3(01)", target);
    EXPECT_EQ(Bytes(target), (std::vector<int>{8, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}));
    target.fill(4);
    F::CommaToBin("3,01", target);
    EXPECT_EQ(Bytes(target), (std::vector<int>{8, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}));
}

TEST(TextForms, ConversionsBetweenForms) {
    // Each input goes through both conversions, and text already in the target form comes back
    // unchanged. In the comma reader spaces are dropped and an empty item becomes #, so " 3 , 01
    // ,, " turns into 3(01)##.
    struct Case {
        const char* input;
        const char* toComma;
        const char* toBracket;
    } cases[] = {
        {kHelpBracket, "0,103,3,01,3,1,03,1,0,013,1,03,3,3", kHelpBracket},
        {kHelpComma, kHelpComma, "(310)(30)0(31)(01)(13)3103(301)3(01)3"},
        {"3", "3", "3"},
        {"", "", ""},
        {"(", "", "("},
        {" 3 , 01 ,, ", " 3 , 01 ,, ", "3(01)##"},
        {"x(0a1)y", "01", "x(0a1)y"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(F::BracketToComma(c.input), c.toComma) << c.input;
        EXPECT_EQ(F::CommaToBracket(c.input), c.toBracket) << c.input;
    }
    TBinChipF r = F::TextToBin(kHelpBracket);
    // Group text lists each group's codes in ascending order, so the written (103) comes back as
    // (013).
    EXPECT_EQ(F::BinToGroupText(r), "0(013)3(01)31(03)10(013)1(03)33");
    EXPECT_EQ(F::BinToCommaText(r), "0,013,3,01,3,1,03,1,0,013,1,03,3,3");
    EXPECT_EQ(F::BinToGroupText(TBinChipF{}), "##############");
}

TEST(TextForms, ItemsBankersAndDrags) {
    const auto items = F::TextToArray(kHelpBracket);
    ASSERT_EQ(items.size(), 14u);
    EXPECT_EQ(items[1], "103");
    // BankerText keeps the first code of each item and DragText keeps the rest, with # where
    // nothing is left. (103) splits into 1 and 03, and a single 3 into 3 and #.
    EXPECT_EQ(F::BankerText("3(10)#"), "3,1,#");
    EXPECT_EQ(F::DragText("3(103)#"), "#,03,#");
}

TEST(Counting, TextAndBitCounts) {
    // The groups (103), (01), (03), (013) and (03) give 3·2·2·3·2 = 72 bets, from two three-code
    // and three two-code positions.
    EXPECT_EQ(F::TextCount(kHelpBracket), 72);
    EXPECT_EQ(F::TextSelectInfo(kHelpBracket), "2 个三选，3 个双选，共 72 注");
    EXPECT_EQ(F::TextCount(kHelpComma), 3 * 2 * 2 * 2 * 2 * 3 * 2);
    EXPECT_EQ(F::TextCount("##############"), 1);
    EXPECT_EQ(F::TextCount(""), 1);
    // An empty item allows no code, so the product is zero.
    EXPECT_EQ(F::TextCount("3,,3"), 0);
    EXPECT_EQ(F::BinCount(TBinChipF{}), 1);
    // Three codes at every position give 3^14 = 4782969 bets.
    EXPECT_EQ(F::BinCount(F::FullBin()), 4782969);
    EXPECT_EQ(F::BinCount(F::TextToBin(kHelpBracket)), 72);
    // absurd texts saturate instead of overflowing
    std::string huge;
    // Forty groups of ten characters would give 10^40 bets, far past INT64_MAX, so the count stops
    // at the maximum. The summary counts these groups as neither three-code nor two-code.
    for (int i = 0; i < 40; ++i) huge += "(0123456789)";
    EXPECT_EQ(F::TextCount(huge), INT64_MAX);
    EXPECT_EQ(F::TextSelectInfo(huge), "0 个三选，0 个双选，共 9223372036854775807 注");
}

TEST(CheckText, FirstErrorInOrder) {
    const std::string thirteen = "0(103)3(01)31(03)10(013)1(03)3";
    // An expected count of 0 demands 14 positions, while 13 accepts 13 or 14. Illegal characters
    // are reported before the count, as 33中 shows. The text in a message is cut to 80 characters
    // plus an ellipsis, and a non-text byte is shown as ?.
    struct Case {
        std::string text;
        int expected;
        std::string message;
    } cases[] = {
        {kHelpBracket, 0, ""},
        {thirteen, 0, thirteen + " 包含 13 场比赛结果！"},
        {thirteen, 13, ""},
        {kHelpBracket, 13, ""}, // 14 items always pass the count
        {"2" + thirteen, 0, "2" + thirteen + " 包含非法字符：2"},
        {kHelpComma, 0, std::string(kHelpComma) + " 包含非法字符：,"},
        {"(01301)3333333333333", 0, "(01301)3333333333333 中第 1 场结果(01301)错误！"},
        {"3()333333333333", 0, "3()333333333333 中第 2 场结果()错误！"},
        {"", 0, " 包含 0 场比赛结果！"},
        {"33中", 0, "33中 包含非法字符：中"},
        {"3\xff", 0, "3? 包含非法字符：?"}, // a message holds text only
        {std::string(100, '3'), 0, std::string(80, '3') + "… 包含 100 场比赛结果！"},
        {"##############", 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(F::CheckText(c.text, c.expected), c.message) << c.text;
}

TEST(BitOperations, PositionWise) {
    TBinChipF a{}, b{};
    a[0] = 3;  // {0,1}
    b[0] = 10; // {1,3}
    a[1] = 0;
    b[1] = 8;
    // With a = 3 {0,1} and b = 10 {1,3}, the union is 11, the intersection is 2 {1} and a minus b
    // is 1 {0}.
    EXPECT_EQ(F::BinOr(a, b)[0], 11);
    EXPECT_EQ(F::BinAnd(a, b)[0], 2);
    EXPECT_EQ(F::BinMinus(a, b)[0], 1);
    // Against the full set, 3 becomes 8. The last argument decides whether an empty position stays
    // empty or becomes all three codes.
    EXPECT_EQ(F::BinXor(a, F::FullBin(), false)[0], 8);
    EXPECT_EQ(F::BinXor(a, F::FullBin(), false)[1], 0); // empty stays empty
    EXPECT_EQ(F::BinXor(a, F::FullBin(), true)[1], 11);
    EXPECT_EQ(F::BinUnionAll(F::TextToBin("3,0,#")), 9);
    EXPECT_EQ(Bytes(F::OneItemToAll("01,3,3")), std::vector<int>(14, 3));
    EXPECT_EQ(F::FirstItemBits("13,0"), 10);
    // Digit d sets bit d, so 3, 1 and 0 give 8 + 2 + 1.
    EXPECT_EQ(F::DigitBits("310"), 0b1011u);
    EXPECT_TRUE(F::IsSingleBits(0));
    EXPECT_TRUE(F::IsSingleBits(8));
    EXPECT_FALSE(F::IsSingleBits(9));
    // The lowest bit lands in the last element, index 14, so element i holds bit 14 - i.
    const auto bytes = F::IntToBits(0b101);
    EXPECT_EQ(bytes[14], 1);
    EXPECT_EQ(bytes[13], 0);
    EXPECT_EQ(bytes[12], 1);
    EXPECT_EQ(bytes[0], 0);
}

TEST(BitOperations, WideningSingleBets) {
    const TBinChipF single = F::TextToBin("310#");
    const TBinChipF notLose = F::WidenNotLose(single);
    EXPECT_EQ(notLose[0], 14); // 3 -> {1,3}
    EXPECT_EQ(notLose[1], 14); // 1 -> {1,3}
    EXPECT_EQ(notLose[2], 5);  // 0 stays 0
    EXPECT_EQ(notLose[3], 0);
    const TBinChipF notWin = F::WidenNotWin(single);
    EXPECT_EQ(notWin[0], 12);                              // 3 stays 3
    EXPECT_EQ(notWin[1], 3);                               // 1 -> {0,1}
    EXPECT_EQ(notWin[2], 3);                               // 0 -> {0,1}
    EXPECT_EQ(F::WidenNotWin(F::TextToBin("(03)"))[0], 3); // the second rule wins

    TBinChipD codes{};
    codes[0] = 3;
    codes[1] = 1;
    codes[2] = 9;
    // WinText writes 3 as 1 and 1 as 0, while NotLoseText writes both as 1. In both, a value
    // outside 0, 1 and 3, such as 9, becomes #.
    EXPECT_EQ(F::WinText(codes), "10#00000000000");
    EXPECT_EQ(F::NotLoseText(codes), "11#00000000000");
}

TEST(Pairs, JoinAndSplit) {
    EXPECT_EQ(F::JoinPair(" a ", " b "), "a + b");
    EXPECT_EQ(F::JoinPair("a", "  "), "a");
    std::string a, b;
    EXPECT_FALSE(F::SplitPair("   ", a, b));
    // The split is at the first + only and both parts are trimmed. Blank text fails, and text
    // without + gives an empty second part.
    ASSERT_TRUE(F::SplitPair(" x + y + z ", a, b));
    EXPECT_EQ(a, "x");
    EXPECT_EQ(b, "y + z");
    ASSERT_TRUE(F::SplitPair("solo", a, b));
    EXPECT_EQ(a, "solo");
    EXPECT_EQ(b, "");
}

// A negative depth runs the full ExpandBin; otherwise ExpandBinTo expands to that depth. Depth 0
// expands every position and depth 2 only the first two.
std::vector<std::string> ExpandBinTexts(const std::string& text, int depth = -1) {
    TArrBinChipF out;
    if (depth < 0)
        F::ExpandBin(F::TextToBin(text), out);
    else
        F::ExpandBinTo(F::TextToBin(text), out, depth);
    std::vector<std::string> texts;
    for (const auto& r : out) texts.push_back(F::BinToGroupText(r));
    return texts;
}

TEST(Expansion, BitOrderFirstCompoundPositionSlowest) {
    // Codes go in ascending bit order 0, 1, 3, and the first compound position changes slowest,
    // like the leading digit of a number.
    EXPECT_EQ(ExpandBinTexts("(01)(13)333333333333"),
              (std::vector<std::string>{"01333333333333", "03333333333333", "11333333333333",
                                        "13333333333333"}));
    EXPECT_EQ(ExpandBinTexts("33(01)333(13)3333333"),
              (std::vector<std::string>{"33033313333333", "33033333333333", "33133313333333",
                                        "33133333333333"}));
    EXPECT_EQ(ExpandBinTexts("31031031031031"), (std::vector<std::string>{"31031031031031"}));
    EXPECT_EQ(ExpandBinTexts("#(01)"),
              (std::vector<std::string>{"#0############", "#1############"}));
    // only the first two positions are expanded
    EXPECT_EQ(ExpandBinTexts("(01)3(01)", 2),
              (std::vector<std::string>{"03(01)###########", "13(01)###########"}));
    EXPECT_EQ(ExpandBinTexts("(013)(013)", 0).size(), 9u);
}

// Callers append record after record to one array: it must grow by doubling,
// not be reallocated (and copied whole) for every record.
TEST(Expansion, AppendingRecordsReallocatesRarely) {
    TArrBinChipF out;
    int reallocations = 0;
    for (int i = 0; i < 4096; ++i) {
        const size_t capacity = out.capacity();
        F::ExpandBin(F::TextToBin("(01)3333333333333"), out);
        // 4096 calls of two records each end at 8192 records. Growth by doubling needs about
        // log2(8192) = 13 reallocations, which is within the bound of 16.
        reallocations += out.capacity() != capacity;
    }
    EXPECT_EQ(out.size(), 8192u);
    EXPECT_LE(reallocations, 16);
}

TEST(Expansion, WholeSpaceInBitOrderIsAscending) {
    TArrBinChipF out;
    F::ExpandBin(F::FullBin(), out);
    ASSERT_EQ(out.size(), 4782969u);
    // Sampling every 9973rd of the 3^14 records keeps the check quick; each sampled record's index
    // must equal its position.
    for (int32_t i = 0; i < static_cast<int32_t>(out.size()); i += 9973)
        ASSERT_EQ(BinIndex(BinToCodes(out[i])), i);
    EXPECT_EQ(BinIndex(BinToCodes(out.back())), kMaxIndex);
}

std::vector<std::string> ExpandTexts(const std::string& text) {
    std::vector<std::string> out;
    EXPECT_TRUE(F::ExpandText(text, out)) << text;
    return out;
}

TEST(Expansion, TextOrderKeepsWrittenOrder) {
    // Singles follow each group's written order, so (103) yields 1, 0, 3.
    EXPECT_EQ(ExpandTexts("0(103)333333333333"),
              (std::vector<std::string>{"01333333333333", "00333333333333", "03333333333333"}));
    EXPECT_EQ(ExpandTexts("(31)(10)"), (std::vector<std::string>{"31", "30", "11", "10"}));
    EXPECT_EQ(ExpandTexts("( 3 1)"), (std::vector<std::string>{"3", "1"}));
    EXPECT_EQ(ExpandTexts("333"), (std::vector<std::string>{"333"}));
    EXPECT_EQ(ExpandTexts(kHelpBracket).size(), 72u);
    // An empty group allows no code, so no single results.
    EXPECT_TRUE(ExpandTexts("3()3").empty());
}

TEST(Expansion, MalformedTextsFollowTheSubstitutionRule) {
    struct Case {
        std::string text;
        std::vector<std::string> singles;
    } cases[] = {
        {"(3", {}},
        {")(3)", {}},
        {"3)", {"3)"}},
        {"((01)3)", {"3", "03)", "13)"}},
    };
    for (const auto& c : cases) EXPECT_EQ(ExpandTexts(c.text), c.singles) << c.text;
}

TEST(Expansion, RefusesRunawayTexts) {
    std::vector<std::string> out{"kept"};
    std::string big;
    for (int i = 0; i < 15; ++i) big += "(013)";
    // 3^15 = 14348907 singles exceed the limit, and the refusal leaves out untouched.
    EXPECT_FALSE(F::ExpandText(big, out)); // 3^15 singles
    EXPECT_EQ(out, std::vector<std::string>{"kept"});

    std::string branching; // malformed, exponential in dead ends
    for (int i = 0; i < 40; ++i) branching += "(00)";
    branching += "(";
    EXPECT_FALSE(F::ExpandText(branching, out));
    EXPECT_FALSE(F::ExpandText(std::string(100000, '('), out));

    std::string longSingle; // well formed: one single bet however long
    for (int i = 0; i < 20000; ++i) longSingle += "(3)";
    out.clear();
    // The limit is on the singles and the work, not on text length: 20000 one-code groups still
    // make one single.
    EXPECT_TRUE(F::ExpandText(longSingle, out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], std::string(20000, '3'));
}

TEST(Expansion, TextListReportsProgressAndCancels) {
    const std::vector<std::string> lines{"(01)3", "3", "(013)1"};
    testing::TRecordingProgress progress;
    std::vector<std::string> sink;
    ASSERT_TRUE(F::ExpandTextList(lines, sink, &progress));
    EXPECT_EQ(sink, (std::vector<std::string>{"03", "13", "3", "01", "11", "31"}));
    // The maximum is the line count, and the position is reported before the first line and after
    // each line.
    EXPECT_EQ(progress.max, 3);
    EXPECT_EQ(progress.positions, (std::vector<int64_t>{0, 1, 2, 3}));
    EXPECT_EQ(progress.texts, (std::vector<std::string>{"正在进行复式分解，请稍等 ..."}));

    testing::TRecordingProgress cancelling;
    cancelling.cancelAt = 1;
    sink.clear();
    // Cancelling at position 1 stops after the first line, whose two singles stay in the sink, and
    // the call returns false.
    EXPECT_FALSE(F::ExpandTextList(lines, sink, &cancelling));
    EXPECT_EQ(sink, (std::vector<std::string>{"03", "13"}));

    sink.clear();
    ASSERT_TRUE(F::ExpandCommaText("01,3", sink, nullptr));
    EXPECT_EQ(sink, (std::vector<std::string>{"03", "13"}));
}

} // namespace
} // namespace velquor
