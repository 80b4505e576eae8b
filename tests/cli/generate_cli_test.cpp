/*
 * Tests the generate command, which turns a compound bet in bracket or comma form, or a saved
 * scheme file, into a result file using a named mode and setting. Run prefixes every call with a
 * home folder in the temporary directory, and Bets reads a result file back as texts. Where a mode
 * also runs in process, the test runs a TChip with the same compound, mode and setting and
 * requires the same count and the same bets in the same order. Refusals must print the expected
 * message, nothing on standard output, and leave no output file.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "bets/chip.h"
#include "bets/chip_stream.h"
#include "bets/matrix_shrink.h"
#include "core/text_codec.h"
#include "support/test_support.h"

namespace velquor {
namespace {

namespace fs = std::filesystem;
using testing::Cli;

// An issue far from the starting history, open for bets.
const std::string kRecords = "[中国足球胜负彩票]\r\n"
                             "2099002  2099-01-12  0  0  0  0  0  0\r\n"
                             "2099003  2099-01-19  0  0  0  0  0  0\r\n";
// Odds text imported for issue 2099002 and given to the in-process chip, so both sides use the
// same values.
const std::string kOdds = "1.32#5.6#8.43#2.69#3.28#2.64#1.24#6.64#10.15#2.98#3.37#2.38#2.09#3.54#"
                          "3.41#1.78#3.9#4.18#2.16#3.2#3.57#4.92#3.45#1.78#1.79#3.69#4.45#3.39#"
                          "2.97#2.35#4.32#3.34#1.91#3.92#3.72#1.88#2.35#3.24#3.1#1.31#5.7#8.27#";

class GenerateCommand : public ::testing::Test {
protected:
    testing::TCliRun Run(std::vector<std::string> args) {
        // --home goes first, as a global option before the command.
        args.insert(args.begin(), {"--home", (dir.Path() / "home").string()});
        return Cli(args);
    }
    std::string File(const char* name) const { return (dir.Path() / name).string(); }
    std::vector<std::string> Bets(const char* name) {
        TChipStream s;
        s.LoadFromResultFile(File(name));
        return testing::TextsOf(s);
    }
    testing::TTempDir dir;
};

TEST_F(GenerateCommand, BracketCompoundToAResultFile) {
    // bracket form, bankers first: (31) at match 1, (10) at match 3
    const auto r = Run(
        {"generate", "--compound", "(31)0(10)33333333333", "--mode", "全排列", File("out.txt")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "4\n");
    // banker positions first (mask order), codes ascending within
    EXPECT_EQ(Bets("out.txt"), (std::vector<std::string>{"10033333333333", "30033333333333",
                                                         "10133333333333", "30133333333333"}));
    // The comma form with 普通胆拖 and setting 13-14 yields 3 bets, all of them singles per info.
    const auto b = Run({"generate", "--compound", "31,0,10,3,3,3,3,3,3,3,3,3,3,3", "--mode",
                        "普通胆拖", "--setting", "13-14", File("out.zsf")});
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(b.out, "3\n");
    EXPECT_EQ(Run({"result", "info", File("out.zsf")}).out, "3 3 0\n");
}

TEST_F(GenerateCommand, RefusalsSayWhyAndWriteNothing) {
    const std::string c = "31,0,10,3,3,3,3,3,3,3,3,3,3,3";
    // A library never received: a folder where the level-1 file would be.
    fs::create_directories(dir.Path() / "home" / "Matrix" / "qho.dll");
    // Each case lists the options after generate, the status and, for status 1, the exact standard
    // error; the output file name is appended.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{"--compound", "31,#,10,3,3,3,3,3,3,3,3,3,3,3", "--mode", "全排列"},
         1,
         std::string(kMsgChipIncomplete) + "\n"},
        {{"--compound", c, "--mode", "标准注水"}, 1, std::string(kMsgChipSettingIncomplete) + "\n"},
        {{"--compound", c, "--mode", "另一种"}, 1, "对不起，没有投注方式“另一种”！\n"},
        {{"--compound", c, "--mode", "标准缩水", "--setting", "中14保13"},
         1,
         std::string(kMsgShrinkLibraryMissing) + "\n"},
        {{"--compound", c, "--mode", "全排转换"}, 1, std::string(kMsgChipExecuteFailed) + "\n"},
        {{"--compound", c, "--mode", "普通胆拖", "--setting", "0-1"},
         1,
         std::string(kMsgChipExecuteFailed) + "\n"},
        {{"--compound", c}, 2, ""},
        {{"--scheme", File("none.zcp"), "--mode", "全排列"}, 2, ""},
        {{"--scheme", File("none.zcp")}, 1, "对不起，文件不存在：" + File("none.zcp") + "\n"},
    };
    for (const auto& k : cases) {
        std::vector<std::string> args{"generate"};
        args.insert(args.end(), k.args.begin(), k.args.end());
        args.push_back(File("out.txt"));
        // k.args[1] is the compound, mode or scheme value, which names the failing case.
        SCOPED_TRACE(k.args[1]);
        const auto r = Run(args);
        EXPECT_EQ(r.status, k.status);
        // Usage errors are checked only for their status, not their message text.
        if (k.status == 1) {
            EXPECT_EQ(r.err, k.err);
        }
        EXPECT_EQ(r.out, "");
        // No case may create the output file.
        EXPECT_FALSE(fs::exists(File("out.txt")));
    }
}

TEST_F(GenerateCommand, FromASchemeFile) {
    TChipStream store;
    TChip chip(store);
    chip.Compound = "310,0,13,3,3,3,3,3,3,3,3,3,3,3";
    chip.Mode = "标准注水";
    chip.Setting = "13-14";
    // The chip saves its compound, mode and setting as a scheme file for generate to read.
    ASSERT_TRUE(chip.SaveSettings(File("a.zcp")));
    const auto r = Run({"generate", "--scheme", File("a.zcp"), File("s.txt")});
    ASSERT_EQ(r.status, 0) << r.err;
    // all 14 inside: 6; 13 inside: 12 off match 2, 3 off match 3, 12 off each of matches 4-14
    ASSERT_EQ(chip.Execute(), 6 + 12 + 3 + 11 * 12);
    EXPECT_EQ(r.out, "153\n");
    // Bets in the file must equal those the in-process chip put into the store, in the same order.
    EXPECT_EQ(Bets("s.txt"), testing::TextsOf(store));
}

TEST_F(GenerateCommand, ZoneModesReadTheIssuesOdds) {
    // Records go in as GBK text and add issues 2099002 and 2099003; odds are imported only for the
    // first.
    std::ofstream(File("records.txt"), std::ios::binary) << *Utf8ToGbk(kRecords);
    ASSERT_EQ(Run({"db", "import", File("records.txt")}).status, 0);
    std::ofstream(File("odds.pl"), std::ios::binary) << kOdds;
    ASSERT_EQ(Run({"odds", "import", "2099002", File("odds.pl")}).status, 0);

    const std::string compound = "310,0,13,3,103,1,3,0,1,3,0,31,1,3";
    TChipStream store;
    TChip chip(store);
    chip.Compound = compound;
    chip.Mode = "理论奖金";
    chip.Setting = "01,02,03,04,05,06,07,08,09,10";
    // The in-process chip gets the odds text directly, while generate must read the odds stored
    // for --issue.
    chip.SetOddsText(kOdds);
    const int64_t expected = chip.Execute();
    ASSERT_GT(expected, 0) << chip.Message;

    auto r = Run({"generate", "--compound", compound, "--mode", "理论奖金", "--setting",
                  chip.Setting, "--issue", "2099002", File("z.txt")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, std::to_string(expected) + "\n");
    EXPECT_EQ(Bets("z.txt"), testing::TextsOf(store));

    // Issue 2099003 has no odds, so the probability-zone mode is refused.
    r = Run({"generate", "--compound", compound, "--mode", "概率区间", "--setting", "区间|01",
             "--issue", "2099003", File("n.txt")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, std::string(kMsgChipOddsIncomplete) + "\n");
}

} // namespace
} // namespace velquor
