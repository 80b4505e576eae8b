/*
 * Builds a filter scheme from nine named filters and saves it to a file. The same in-memory scheme
 * is then used to work out, bet by bet, which of 30000 spread-out bets it keeps. The filter
 * command runs the saved scheme over those bets, written as a result file. Its output must list
 * exactly the expected bets, in the same order.
 */
#include <gtest/gtest.h>

#include "bets/chip_stream.h"
#include "cli/cli.h"
#include "filters/filter_factory.h"
#include "support/test_support.h"

namespace velquor {
namespace {

// A scheme of the grouped, difference and rank filters beside the common
// filter, run by the command over enough bets to be split among workers,
// keeps exactly what the scheme keeps bet by bet.
TEST(GroupFilterCommand, RunsASchemeOfGroupedFilters) {
    testing::TTempDir dir;
    const std::string ranks = "31031031031031,13113113113113,00300300300300";
    const std::vector<std::pair<std::string, std::string>> texts{
        {"常用过滤", "胜场数:2~10;"},
        {"分组场次过滤", "K|平场数:YYYYYnnnnnnnnn:0~3\r\nD|胜场数:nnnnnYYYYYnnnn:5~5"},
        {"号码和值过滤", "积分和:YYYYYYYnnnnnnn:3~18"},
        {"连续场次过滤", "E|0-1\r\nK|主场连胜:YYYYYYYYYYYYYY:0~4\r\nD|连号个数:nnnnnnnYYYYYYY:6~6"},
        {"断点过滤", "K|断点数:YYYYYYYYYYYYYY:5~13"},
        {"号码间隔过滤", "K|最大平间隔:YYYYYYYYYYYYYY:0~8"},
        {"胜平负场数差过滤", "K|胜负场数差:YYYYYYYYYYYYYY:-6~8"},
        {"分组场次差值过滤", "K|积分和:YYYYYYYnnnnnnn-nnnnnnnYYYYYYY:-12~12"},
        {"首次末选过滤", "K|" + ranks + ":YYYYYYYYYYYYYY,nnnnnnnnnnnnnn,nnnnnnnnnnnnnn:2~12\r\nD|" +
                             ranks + ":nnnnnnnnnnnnnn,nnnnnnnnnnnnnn,YYYYYYYYYYYYYY:9~14"},
    };
    TFilterFactory scheme;
    for (const auto& [name, text] : texts) {
        TFilter* f = scheme.FilterByName(name);
        ASSERT_NE(f, nullptr) << name;
        f->Text = text;
        f->InTotalErr = true;
    }
    scheme.SetTotalErr(true, 0, 1);
    const auto file = dir.Path() / "分组.zcp";
    ASSERT_TRUE(scheme.SaveToFile(file));
    // Every item is initialised before the scheme's IsFilteredOut is used on the bets below.
    for (int i = 0; i < scheme.Count(); ++i) ASSERT_TRUE(scheme.Items(i)->Init());

    TChipStream in;
    std::vector<std::string> expected;
    for (int i = 0; i < 30000; ++i) {
        // The int64 product keeps i * 104729 from overflowing: at i = 29999 it is 3,141,765,271,
        // above the int32 limit, and the modulo brings it back into the bet space.
        const int32_t index = static_cast<int32_t>((static_cast<int64_t>(i) * 104729) % kSpaceSize);
        in.AddBin(IndexBin(index));
        if (!scheme.IsFilteredOut(TCurrentBet::FromText(IndexText(index))))
            expected.push_back(IndexText(index));
    }
    // Both bounds make the comparison mean something: the scheme must drop some bets and keep over
    // a thousand, so an output of everything or of nothing fails.
    ASSERT_GT(expected.size(), 1000u);
    ASSERT_LT(expected.size(), 29000u);
    ASSERT_TRUE(in.SaveToResultFile(dir.Path() / "in.zsf"));
    const auto r =
        testing::Cli({"filter", "--scheme", file.string(), (dir.Path() / "in.zsf").string(),
                      (dir.Path() / "out.txt").string(), "--home", (dir.Path() / "home").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    TChipStream kept;
    ASSERT_GE(kept.LoadFromResultFile(dir.Path() / "out.txt"), 0);
    EXPECT_EQ(testing::TextsOf(kept), expected);
}

} // namespace
} // namespace velquor
