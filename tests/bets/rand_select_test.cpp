/*
 * Tests of TRandSelect, which trims a TChipStream in place and reports through a TOpResult whose
 * Kind and Message are checked. Random draws by range, amount and seed, and Custom keeps records
 * by number or by bet count. ParseBox reads the option text boxes, and DoneMessage builds the
 * before-and-after report. Numbered and NumbersOf let each test compare kept records by index.
 * Refusals and cancellation leave the record count unchanged, while a selection that matches
 * nothing empties the store yet still reports Ok.
 */
#include "bets/rand_select.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "bets/chip_stream.h"
#include "core/lottery.h"
#include "support/test_support.h"

namespace velquor {
namespace {

using Texts = std::vector<std::string>;

// Records numbered 1..n, record k being the bet of index k.
TChipStream Numbered(int n) {
    TChipStream s;
    // IndexText and TextIndex are used as inverses, so NumbersOf gives back exactly 1..n for a
    // fresh store.
    for (int k = 1; k <= n; ++k) s.AddText(IndexText(k));
    return s;
}

std::vector<int> NumbersOf(const TChipStream& s) {
    std::vector<int> numbers;
    Texts texts;
    s.GetTextList(texts, false);
    // The numbers follow the order of the text list, so tests that compare vectors check order as
    // well as membership.
    for (const auto& t : texts) numbers.push_back(TextIndex(t));
    return numbers;
}

TEST(RandSelect, NumberBoxes) {
    // An empty box reads as 0, while a letter, a sign or a leading space gives nullopt; the
    // nineteen-digit value is refused as well.
    const std::pair<const char*, std::optional<int64_t>> cases[] = {
        {"", 0},
        {"0", 0},
        {"2000", 2000},
        {"12a", std::nullopt},
        {"-5", std::nullopt},
        {" 5", std::nullopt},
        {"1234567890123456789", std::nullopt},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(TRandSelect::ParseBox(text), value) << text;
}

TEST(RandSelect, RandomRanges) {
    struct Case {
        const char* name;
        TRandSelectOptions options;
        std::vector<int> kept; // empty: any 4 distinct records
    } cases[] = {
        {"all, cut to the amount", {true, 8, TRandRange::All, 7}, {}},
        {"odd record numbers, fewer than the target",
         {true, 2000, TRandRange::Odd, 7},
         {1, 3, 5, 7, 9}},
        {"even record numbers", {true, 2000, TRandRange::Even, 7}, {2, 4, 6, 8, 10}},
        {"uniform: every third record, cut without shuffling",
         {true, 6, TRandRange::Uniform, 7},
         {1, 4, 7}},
        {"uniform with a target above the records keeps all",
         {true, 40, TRandRange::Uniform, 7},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the same ten single-bet records, so the "before" count in the
        // message is always 10.
        TChipStream s = Numbered(10);
        const auto r = TRandSelect::Random(s, c.options, nullptr);
        ASSERT_TRUE(r.Ok()) << r.Message;
        const std::vector<int> kept = NumbersOf(s);
        // With a shuffled draw the exact records are not pinned, so only the count, distinctness
        // and the 1..10 range are checked; an amount of 8 here yields 4 records.
        if (c.kept.empty()) {
            ASSERT_EQ(kept.size(), 4u);
            std::vector<int> sorted = kept;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
            EXPECT_GE(sorted.front(), 1);
            EXPECT_LE(sorted.back(), 10);
        } else {
            EXPECT_EQ(kept, c.kept);
        }
        // Each record holds one bet, so the bet total equals the number of records kept.
        EXPECT_EQ(s.TotalBets(), static_cast<int32_t>(kept.size()));
        EXPECT_EQ(r.Message, TRandSelect::DoneMessage(10, kept.size()));
    }
}

TEST(RandSelect, DoneMessage) {
    EXPECT_EQ(TRandSelect::DoneMessage(10, 4),
              "自由选注处理完成！\r\n\r\n处理前注数：10 注\r\n处理后注数：4 注\r\n\r\n"
              "自由选注后的投注结果将无法保证中奖，请谨慎使用！");
}

TEST(RandSelect, ASeedRepeatsTheSelection) {
    for (bool limit : {true, false}) {
        // Both stores get identical options, seed 12345 included, for each value of the first
        // option; matching numbers show that the seed alone fixes the draw.
        TChipStream a = Numbered(200), b = Numbered(200);
        const TRandSelectOptions o{limit, 100, TRandRange::All, 12345};
        ASSERT_TRUE(TRandSelect::Random(a, o, nullptr).Ok());
        ASSERT_TRUE(TRandSelect::Random(b, o, nullptr).Ok());
        EXPECT_EQ(NumbersOf(a), NumbersOf(b));
        EXPECT_LT(a.RecordCount(), 200); // the target lies below the number of bets
    }
}

TEST(RandSelect, RandomSplitsCompoundsFirst) {
    TChipStream s;
    s.AddText("(01)3333333333333");
    s.AddText("11111111111111");
    // "(01)3333333333333" holds 2 bets, so the result counts 3 bets before selection and 3 single
    // records after the split.
    const auto r = TRandSelect::Random(s, {true, 2000, TRandRange::All, 3}, nullptr);
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(s.RecordCount(), 3);
    EXPECT_EQ(s.CompoundCount(), 0);
    EXPECT_EQ(r.Message, TRandSelect::DoneMessage(3, 3));
}

TEST(RandSelect, RandomDrawOfNoneLeavesTheResult) {
    // One bet: the draw below 1 can only be 0, and the uniform step would divide by it.
    TChipStream s = Numbered(1);
    const auto r = TRandSelect::Random(s, {false, 0, TRandRange::Uniform, 5}, nullptr);
    // A draw of none is a Notice rather than a refusal, and the store is left as it was.
    EXPECT_EQ(r.Kind, TOpResult::TKind::Notice);
    EXPECT_EQ(r.Message, kMsgNothingSelected);
    EXPECT_EQ(NumbersOf(s), std::vector<int>{1});
}

TEST(RandSelect, SelectionOfNothingEmptiesTheResult) {
    struct Case {
        const char* name;
        int records;
        std::function<TOpResult(TChipStream&)> run;
    } cases[] = {
        {"numbers beyond the records", 40,
         [](TChipStream& s) {
             return TRandSelect::Custom(s, {TCustomMode::ByNumber, 100, 200}, nullptr);
         }},
        {"no record of that size", 10,
         [](TChipStream& s) {
             return TRandSelect::Custom(s, {TCustomMode::ByBetCount, 2, 999}, nullptr);
         }},
        {"even numbers of a one-record result", 1,
         [](TChipStream& s) {
             return TRandSelect::Random(s, {true, 2000, TRandRange::Even, 5}, nullptr);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TChipStream s = Numbered(c.records);
        const auto r = c.run(s);
        // Emptying the store is a normal outcome and still reports Ok, with an "after" count of 0.
        ASSERT_TRUE(r.Ok());
        EXPECT_EQ(r.Message, TRandSelect::DoneMessage(c.records, 0));
        EXPECT_NE(r.Message.find("处理后注数：0 注"), std::string::npos);
        EXPECT_EQ(s.RecordCount(), 0);
        EXPECT_EQ(s.TotalBets(), 0);
        EXPECT_EQ(s.CompoundCount(), 0);
    }
}

TEST(RandSelect, Refusals) {
    struct Case {
        const char* name;
        int records;
        std::function<TOpResult(TChipStream&)> run;
        std::string_view message;
    } cases[] = {
        {"an amount below one bet", 10,
         [](TChipStream& s) {
             return TRandSelect::Random(s, {true, 1, TRandRange::All, 1}, nullptr);
         },
         kMsgBadAmount},
        {"an empty result", 0,
         [](TChipStream& s) {
             return TRandSelect::Random(s, {true, 100, TRandRange::All, 1}, nullptr);
         },
         kMsgResultEmpty},
        {"from after to", 10,
         [](TChipStream& s) {
             return TRandSelect::Custom(s, {TCustomMode::ByNumber, 5, 4}, nullptr);
         },
         kMsgBadSelectParams},
        {"custom on an empty result", 0,
         [](TChipStream& s) {
             return TRandSelect::Custom(s, {TCustomMode::ByNumber, 1, 4}, nullptr);
         },
         kMsgResultEmpty},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TChipStream s = Numbered(c.records);
        const auto r = c.run(s);
        // Each refusal is checked before any record is touched, so the store keeps its record
        // count, whether 10 or 0.
        EXPECT_EQ(r.Kind, TOpResult::TKind::Refused);
        EXPECT_EQ(r.Message, c.message);
        EXPECT_EQ(s.RecordCount(), c.records);
    }
}

TEST(RandSelect, CustomKeepsByNumberOrBetCount) {
    TChipStream s;
    for (const char* t : {"33333333333333", "(01)3333333333333", "11111111111111",
                          "(013)(01)333333333333", "00000000000000"})
        s.AddText(t);
    // The records count 1 + 2 + 1 + 6 + 1 = 11 bets.
    ASSERT_EQ(s.TotalBets(), 11);

    TChipStream byNumber = s;
    auto r = TRandSelect::Custom(byNumber, {TCustomMode::ByNumber, 2, 3}, nullptr);
    ASSERT_TRUE(r.Ok());
    // Numbers 2 to 3 keep the second and third records, which hold 2 + 1 = 3 bets.
    EXPECT_EQ(byNumber.RecordCount(), 2);
    EXPECT_EQ(byNumber.TotalBets(), 3);
    EXPECT_EQ(r.Message, TRandSelect::DoneMessage(11, 3));

    TChipStream byCount = s;
    // A bet-count range of 1 to 1 keeps only the single-bet records, which leaves three records
    // and no compounds.
    ASSERT_TRUE(TRandSelect::Custom(byCount, {TCustomMode::ByBetCount, 1, 1}, nullptr).Ok());
    Texts texts;
    byCount.GetTextList(texts, false);
    EXPECT_EQ(texts, (Texts{"33333333333333", "11111111111111", "00000000000000"}));
    EXPECT_EQ(byCount.TotalBets(), 3);
    EXPECT_EQ(byCount.CompoundCount(), 0);

    // an empty "from" box counts as 0
    TChipStream fromZero = s;
    ASSERT_TRUE(TRandSelect::Custom(fromZero, {TCustomMode::ByNumber, 0, 1}, nullptr).Ok());
    // A range of 0 to 1 keeps just the first record.
    EXPECT_EQ(fromZero.RecordCount(), 1);
}

TEST(RandSelect, CancellingLeavesTheResult) {
    // Cancelling at position 500 of 2000 records must leave all 2000 in place on both paths, and
    // the first progress text names the selection.
    for (bool custom : {false, true}) {
        TChipStream s = Numbered(2000);
        testing::TRecordingProgress progress;
        progress.cancelAt = 500;
        const auto r = custom ? TRandSelect::Custom(s, {TCustomMode::ByNumber, 1, 10}, &progress)
                              : TRandSelect::Random(s, {true, 20, TRandRange::All, 9}, &progress);
        EXPECT_EQ(r.Kind, TOpResult::TKind::Cancelled);
        EXPECT_EQ(s.RecordCount(), 2000);
        EXPECT_EQ(progress.texts.front(), "正在进行自由选注，请稍等...");
    }
}

} // namespace
} // namespace velquor
