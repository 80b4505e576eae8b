/*
 * Tests the list of bets a filter removed: ticking bets, the heading that reports the total and
 * ticked counts, returning ticked bets to the current stream, ticking by pattern, and sorting,
 * deleting and saving the list.
 */
#include "bets/flt_callback.h"

#include <gtest/gtest.h>

#include "bets/chip_stream.h"
#include "support/test_support.h"

namespace velquor {
namespace {

using Texts = std::vector<std::string>;

using testing::StoreOf;
using testing::TextsOf;

// Collects the texts in index order, so a whole list can be compared at once.
Texts ListOf(const TFltCallback& c) {
    Texts list;
    for (size_t i = 0; i < c.Count(); ++i) list.push_back(c.Text(i));
    return list;
}

// Indices 1 and 3 hold "00000000000000" and "10000000000000".
const Texts kRemoved{"31111111111111", "00000000000000", "33333333333333", "10000000000000"};

TEST(FltCallback, RecyclingAppendsTheTickedBetsFromTheBottomUp) {
    const TChipStream filtered = StoreOf(kRemoved);
    TChipStream current = StoreOf({"11111111111111"});
    TFltCallback c(filtered);
    c.SetTicked(1, true);
    c.SetTicked(3, true);
    EXPECT_EQ(c.Heading(), "下面的注在本次过滤中被滤除（总计 4 注， 你选择了 2 注）");

    // Index 3 is appended before index 1, so "10000000000000" lands ahead of "00000000000000". The
    // recycled bets leave the list, while the filtered stream stays unchanged.
    const auto r = c.Recycle(current);
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(r.Message, "本次总计回收投注数：2注");
    EXPECT_EQ(TextsOf(current), (Texts{"11111111111111", "10000000000000", "00000000000000"}));
    EXPECT_EQ(current.TotalBets(), 3);
    EXPECT_EQ(current.Block()[0], 3); // the header follows
    EXPECT_EQ(ListOf(c), (Texts{"31111111111111", "33333333333333"}));
    EXPECT_EQ(TextsOf(filtered), kRemoved);
    EXPECT_EQ(c.Heading(), "下面的注在本次过滤中被滤除（总计 2 注， 你选择了 0 注）");

    // Nothing stays ticked after a recycle, so a second call is refused and adds no records.
    const auto again = c.Recycle(current);
    EXPECT_EQ(again.Kind, TOpResult::TKind::Refused);
    EXPECT_EQ(again.Message, kMsgNothingTicked);
    EXPECT_EQ(current.RecordCount(), 3);
}

TEST(FltCallback, QueryTicksTheBetsInsideThePattern) {
    struct Case {
        const char* pattern;
        int64_t covered;
        std::vector<bool> ticked;
    } cases[] = {
        {"3*************", 2, {true, false, true, false}},
        {"**************", 4, {true, true, true, true}},
        {"*0************", 2, {false, true, false, true}},
        {"1111111111111", 0, {false, false, false, false}},
        {"", 4, {true, true, true, true}}, // positions not given take any code
    };
    // In the patterns, '*' takes any code, so "3*************" matches indices 0 and 2 only.
    const TChipStream filtered = StoreOf(kRemoved);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.pattern);
        // A new callback for each case keeps ticks from one pattern out of the next.
        TFltCallback c(filtered);
        EXPECT_EQ(c.Query(k.pattern), k.covered);
        for (size_t i = 0; i < c.Count(); ++i) EXPECT_EQ(c.Ticked(i), k.ticked[i]) << i;
        EXPECT_EQ(c.TickedCount(), k.covered);
    }
}

TEST(FltCallback, ListOperations) {
    testing::TTempDir dir;
    TFltCallback c(StoreOf(kRemoved));
    c.SetTicked(0, true);
    c.Sort();
    EXPECT_TRUE(c.Sorted());
    EXPECT_EQ(ListOf(c),
              (Texts{"00000000000000", "10000000000000", "31111111111111", "33333333333333"}));
    EXPECT_TRUE(c.Ticked(2)); // the tick moved with its bet
    c.SetTicked(1, true);
    // After the sort, ticks sit at indices 1 and 2 ("10000000000000" and "31111111111111"), so two
    // bets go.
    EXPECT_EQ(c.DeleteTicked(), 2);
    EXPECT_EQ(ListOf(c), (Texts{"00000000000000", "33333333333333"}));
    c.Query("**************");
    c.ClearTicks();
    EXPECT_EQ(c.TickedCount(), 0);
    // Each remaining bet is written on its own line, ended by CRLF.
    ASSERT_TRUE(c.Save(dir.Path() / "过滤结果.txt"));
    EXPECT_EQ(testing::ReadAll(dir.Path() / "过滤结果.txt"),
              "00000000000000\r\n33333333333333\r\n");
}

} // namespace
} // namespace velquor
