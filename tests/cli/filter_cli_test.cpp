/*
 * Tests the filter and config commands. A scheme file is written in GBK with a filter section and
 * a tolerance section. filter reads a result file, keeps the bets that pass and optionally writes
 * the removed ones; the test recomputes the same decisions with TLotFunc::Indicator and compares
 * both lists in order. Other cases check the messages for bad, empty and unavailable filters, that
 * --yes lets a bad scheme run, and that config reads fall back to defaults without creating the
 * ini file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "bets/chip_stream.h"
#include "cli/cli.h"
#include "core/a_chip_func.h"
#include "core/lot_func.h"
#include "core/text_codec.h"
#include "support/test_support.h"

namespace velquor {
namespace {

using CliRun = testing::TCliRun;
using testing::Cli;

class FilterCommand : public ::testing::Test {
protected:
    std::string P(const char* name) { return (dir.Path() / name).string(); }
    // Writes a .zcp scheme; the filters and tolerance are passed as CRLF lines already in section
    // format.
    void Scheme(const char* name, std::string_view filters, std::string_view tolerance) {
        std::ofstream(dir.Path() / name, std::ios::binary) << *Utf8ToGbk(
            "[过滤]\r\n" + std::string(filters) + "[容错]\r\n" + std::string(tolerance));
    }
    testing::TTempDir dir;
};

TEST_F(FilterCommand, KeepsWhatADirectEvaluationKeepsInOrder) {
    // The tolerance lets one condition fail and lists only the point sum, so only the sum may miss
    // its range.
    Scheme("s.zcp", "常用过滤=胜场数:3~9;断点数:6~11;积分和:9~32;\r\n",
           "常用过滤=积分和|\r\n高级过滤=\r\n总容错=Y|0-1\r\n");
    TChipStream in;
    std::vector<std::string> expectedKept, expectedRemoved;
    for (int i = 0; i < 20000; ++i) {
        // Index i × 7919 modulo the space size spreads 20000 bets over the whole space; the
        // product is taken in 64 bits before the modulo.
        const int32_t index = static_cast<int32_t>((static_cast<int64_t>(i) * 7919) % kSpaceSize);
        in.AddBin(IndexBin(index));
        const TBinChipD codes = BinToCodes(IndexBin(index));
        const int wins = TLotFunc::Indicator(4, codes), breaks = TLotFunc::Indicator(51, codes),
                  sum = TLotFunc::Indicator(21, codes);
        // wins and breaks have no tolerance; the point sum may fail once
        const bool kept = wins >= 3 && wins <= 9 && breaks >= 6 && breaks <= 11;
        (kept ? expectedKept : expectedRemoved).push_back(IndexText(index));
        (void)sum;
    }
    in.AddText("(01)3333333333333"); // split before judging
    // Both halves have 13 wins, above the limit of 9, so both are removed.
    expectedRemoved.push_back("03333333333333");
    expectedRemoved.push_back("13333333333333");
    ASSERT_TRUE(in.SaveToResultFile(dir.Path() / "in.zsf"));
    const auto r = Cli({"filter", "--scheme", P("s.zcp"), P("in.zsf"), P("out.txt"), "--removed",
                        P("rm.txt"), "--home", P("home")});
    ASSERT_EQ(r.status, 0) << r.err;
    // Output ends with a timing line, so only the part before "seconds" is compared; 20000 spread
    // bets plus the two halves make 20002.
    EXPECT_EQ(r.out.substr(0, r.out.find("seconds")),
              "before 20002\nafter " + std::to_string(expectedKept.size()) + "\n");
    TChipStream kept, removed;
    ASSERT_GE(kept.LoadFromResultFile(dir.Path() / "out.txt"), 0);
    ASSERT_GE(removed.LoadFromResultFile(dir.Path() / "rm.txt"), 0);
    std::vector<std::string> keptTexts, removedTexts;
    kept.GetTextList(keptTexts, false);
    removed.GetTextList(removedTexts, false);
    // Kept and removed lists must match the direct evaluation, in the input's order.
    EXPECT_EQ(keptTexts, expectedKept);
    EXPECT_EQ(removedTexts, expectedRemoved);
}

TEST_F(FilterCommand, RefusalsAndYes) {
    TChipStream in;
    in.AddText("33333333333333");
    ASSERT_TRUE(in.SaveToResultFile(dir.Path() / "in.zsf"));
    // x~9 is not a number range, so the scheme is refused and nothing is written; --yes lets the
    // same run finish with status 0.
    Scheme("bad.zcp", "常用过滤=胜场数:x~9;\r\n", "总容错=N|0-0\r\n");
    auto r =
        Cli({"filter", "--scheme", P("bad.zcp"), P("in.zsf"), P("out.txt"), "--home", P("home")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("过滤条件设置错误，过滤操作被取消！"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out.txt"));
    r = Cli({"filter", "--scheme", P("bad.zcp"), P("in.zsf"), P("out.txt"), "--home", P("home"),
             "--yes"});
    EXPECT_EQ(r.status, 0) << r.err;

    Scheme("none.zcp", "", "总容错=N|0-0\r\n");
    r = Cli({"filter", "--scheme", P("none.zcp"), P("in.zsf"), P("out.txt"), "--home", P("home")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "对不起，请先设置过滤条件！\n");
    Scheme("later.zcp", "冷门过滤=1\r\n", "总容错=N|0-0\r\n");
    r = Cli({"filter", "--scheme", P("later.zcp"), P("in.zsf"), P("out.txt"), "--home", P("home")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "对不起，“冷门过滤”暂时无法使用！\n");
    // Without --scheme the command is a usage error.
    EXPECT_EQ(Cli({"filter", P("in.zsf"), P("out.txt")}).status, 2);
}

TEST_F(FilterCommand, ConfigGetAndSet) {
    const std::string home = P("cfg");
    // Unset keys return their defaults, and the default chip folder is User under the home folder.
    EXPECT_EQ(Cli({"config", "get", "SYSTEM", "edtRedoTimes", "--home", home}).out, "5\n");
    EXPECT_EQ(Cli({"config", "get", "SYSTEM", "DefaultChipDir", "--home", home}).out,
              (dir.Path() / "cfg" / "User" / "").string() + "\n");
    EXPECT_FALSE(
        std::filesystem::exists(dir.Path() / "cfg" / "derud.ini")); // reading writes nothing
    ASSERT_EQ(Cli({"config", "set", "SYSTEM", "ShowFltInfo", "0", "--home", home}).status, 0);
    EXPECT_EQ(Cli({"config", "get", "SYSTEM", "ShowFltInfo", "--home", home}).out, "0\n");
    // Setting one key writes only that key, with CRLF line ends.
    EXPECT_EQ(testing::ReadAll(dir.Path() / "cfg" / "derud.ini"), "[SYSTEM]\r\nShowFltInfo=0\r\n");
    // A key containing '=' or a value containing a line break is refused.
    EXPECT_EQ(Cli({"config", "set", "SYSTEM", "k=x", "1", "--home", home}).status, 1);
    EXPECT_EQ(Cli({"config", "set", "SYSTEM", "k", "a\nb", "--home", home}).status, 1);
}

} // namespace
} // namespace velquor
