/*
 * Checks the command-line front end through testing::Cli, which returns the exit status and the
 * captured standard output and error, against exact expected text. Status 0 means success, 1 a
 * refusal of the given data and 2 a usage error, and refusals write only to standard error.
 * Table-driven cases cover counting, checking, conversion, indexing and expansion of bets. Later
 * tests bound the length and bytes of quoted input, fuzz the text commands, run the built binary
 * as a process, and drive the result, report and indicator commands on files in a temporary
 * folder.
 */
#include "cli/cli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "core/text_codec.h"
#include "support/test_support.h"

namespace velquor {
namespace {

using CliResult = testing::TCliRun;
using testing::Cli;

// Reads an expected output file from the cli fixture folder.
std::string Golden(const std::string& name) {
    return testing::ReadAll(std::filesystem::path(VELQUOR_FIXTURE_DIR) / "cli" / name);
}

// Counts multiply per match. The first compound has two three-code and three two-code groups, 3 ×
// 3 × 2 × 2 × 2 = 72. The comma form has two and five, 9 × 32 = 288. An empty text counts as one
// bet. check fails with status 1 on 13 matches unless --expected 13 is given, in either option
// form.
TEST(Cli, CommandsPrintWhatTheOperationsReturn) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
    } cases[] = {
        {{"count", "0(103)3(01)31(03)10(013)1(03)33"}, 0, "2 个三选，3 个双选，共 72 注\n"},
        {{"count", "310,30,0,31,01,13,3,1,0,3,301,3,01,3"}, 0, "2 个三选，5 个双选，共 288 注\n"},
        {{"count", ""}, 0, "0 个三选，0 个双选，共 1 注\n"},
        {{"check", "0(103)3(01)31(03)10(013)1(03)33"}, 0, "OK\n"},
        {{"check", "0(103)3(01)31(03)10(013)1(03)3"},
         1,
         "0(103)3(01)31(03)10(013)1(03)3 包含 13 场比赛结果！\n"},
        {{"check", "0(103)3(01)31(03)10(013)1(03)3", "--expected", "13"}, 0, "OK\n"},
        {{"check", "--expected=13", "0(103)3(01)31(03)10(013)1(03)3"}, 0, "OK\n"},
        {{"check", "3,1"}, 1, "3,1 包含非法字符：,\n"},
        {{"convert", "0(103)3(01)31(03)10(013)1(03)33", "--to", "comma"},
         0,
         "0,103,3,01,3,1,03,1,0,013,1,03,3,3\n"},
        {{"convert", "310,30,0,31,01,13,3,1,0,3,301,3,01,3", "--to", "bracket"},
         0,
         "(310)(30)0(31)(01)(13)3103(301)3(01)3\n"},
        {{"convert", "31#***********", "--to", "bits"},
         0,
         "31#(013)(013)(013)(013)(013)(013)(013)(013)(013)(013)(013)\n"},
        {{"convert", "(103)", "--to", "bits"}, 0, "(013)#############\n"},
        {{"index", "33333333333333"}, 0, "4782968\n"},
        {{"index", "10000000000000"}, 0, "1594323\n"},
        {{"bet", "0"}, 0, "00000000000000\n"},
        {{"bet", "4782968"}, 0, "33333333333333\n"},
        {{"expand", "3333333333333(31)", "--order", "text"}, 0, "33333333333333\n33333333333331\n"},
        {{"expand", "3333333333333(31)", "--order", "bit"}, 0, "33333333333331\n33333333333333\n"},
        {{"expand", "3,3,3,3,3,3,3,3,3,3,3,3,3,31"}, 0, "33333333333333\n33333333333331\n"},
        {{"expand", "(3"}, 0, ""},
        // global options also before the command
        {{"--home", "/tmp", "count", "3"}, 0, "0 个三选，0 个双选，共 1 注\n"},
        {{"--home=/tmp", "--yes", "count", "3"}, 0, "0 个三选，0 个双选，共 1 注\n"},
    };
    // index reads a bet in base 3 with codes 0, 1, 3 as digits 0, 1, 2, first match most
    // significant: all 3s gives 3^14 − 1 = 4782968, a leading 1 gives 3^13 = 1594323, and bet
    // inverts it. In the bits form '*' becomes (013), group codes are sorted and short texts are
    // padded with '#'. expand lists bets in written code order for text and ascending index for
    // bit.
    for (const auto& c : cases) {
        const CliResult r = Cli(c.args);
        EXPECT_EQ(r.status, c.status) << ::testing::PrintToString(c.args) << r.err;
        EXPECT_EQ(r.out, c.out) << ::testing::PrintToString(c.args);
    }
}

// A 13-code bet or one with '#' is not a valid single. A number outside 0..4782968 is a refusal
// with status 1, but text that is not a number is a usage error with status 2. Fifteen three-code
// groups make 3^15 bets and twelve four-code groups 4^12 = 16777216, both above the 4782969 limit.
TEST(Cli, RefusalsAndUsageErrors) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{"index", "3333333333333"}, 1, "对不起，3333333333333 不是有效的单式投注！\n"},
        {{"index", "3333333333333#"}, 1, "对不起，3333333333333# 不是有效的单式投注！\n"},
        {{"bet", "4782969"}, 1, "对不起，注号必须是 0 到 4782968 之间的整数！\n"},
        {{"bet", "-1"}, 1, "对不起，注号必须是 0 到 4782968 之间的整数！\n"},
        {{"bet", "12x"}, 2, "对不起，注号必须是 0 到 4782968 之间的整数！\n"},
        {{"bet", "x"}, 2, "对不起，注号必须是 0 到 4782968 之间的整数！\n"},
        {{"expand", "(013)(013)(013)(013)(013)(013)(013)(013)(013)(013)(013)(013)(013)(013)(013)"},
         1,
         "对不起，复式投注超过 4782969 注，无法分解！\n"},
        {{"expand", "(0123)(0123)(0123)(0123)(0123)(0123)(0123)(0123)(0123)(0123)(0123)(0123)",
          "--order", "bit"},
         1,
         "对不起，复式投注超过 4782969 注，无法分解！\n"},
    };
    for (const auto& c : cases) {
        const CliResult r = Cli(c.args);
        EXPECT_EQ(r.status, c.status) << ::testing::PrintToString(c.args);
        EXPECT_EQ(r.err, c.err) << ::testing::PrintToString(c.args);
        EXPECT_EQ(r.out, "");
    }
    // Missing, extra, unknown or malformed arguments and options, including global options with no
    // command, must all end with status 2, a message on standard error and nothing on standard
    // output.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {},
             {"nosuch"},
             {"count"},
             {"count", "a", "b"},
             {"convert", "3"},
             {"convert", "3", "--to", "hex"},
             {"expand", "3", "--order", "sideways"},
             {"check", "3", "--expected"},
             {"check", "3", "--expected", "x"},
             {"count", "3", "--bogus"},
             {"--bogus", "count", "3"},
             {"--home", "/tmp"},
             {"result", "list", "f.zsf", "--page", "x"},
         }) {
        const CliResult r = Cli(args);
        EXPECT_EQ(r.status, 2) << ::testing::PrintToString(args);
        EXPECT_FALSE(r.err.empty());
        EXPECT_EQ(r.out, "");
    }
}

// A refusal quotes what it was given briefly and only as text.
TEST(Cli, RefusalsQuoteInputsShortAndClean) {
    // The huge input is 100000 bytes; the invalid one mixes non-UTF-8 bytes and a control byte
    // into digits.
    const std::string huge(100000, '3');
    const std::string invalid = "33\xff\xfe"
                                "33\x01" +
                                std::string(10, '3');
    struct Case {
        std::vector<std::string> args;
        std::string quoted;
    } cases[] = {
        {{"index", huge}, std::string(80, '3') + "…"},
        {{"index", invalid}, "33??33?3333333333"},
        {{"nosuch" + huge}, "nosuch" + std::string(74, '3') + "…"},
        {{"count", "3", "--" + huge}, std::string(80, '3') + "…"},
        {{"indicator", "\xc0\xaf", "33333333333333"}, "名为 ? 的"},
    };
    // A quote keeps at most 80 characters and then adds an ellipsis, also when the input is a
    // command or option name, and shows each bad or control byte as '?'. The whole message stays
    // under 400 bytes and is valid UTF-8.
    for (const auto& c : cases) {
        const CliResult r = Cli(c.args);
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.err.find(c.quoted), std::string::npos) << r.err.substr(0, 300);
        EXPECT_LT(r.err.size(), 400u);
        EXPECT_TRUE(IsValidUtf8(r.err));
    }
    // check answers on standard output, so its echo of the input must be short and valid too.
    const CliResult check = Cli({"check", huge});
    EXPECT_EQ(check.status, 1);
    EXPECT_LT(check.out.size(), 400u);
    EXPECT_TRUE(IsValidUtf8(Cli({"check", invalid}).out));
}

TEST(Cli, FileNamesInMessagesCarryNoControlBytes) {
    testing::TTempDir dir;
    const std::string home = (dir.Path() / "home").string();
    // Each control byte in the file name shows as '?' in the expected message.
    const std::string bad = (dir.Path() / "a\x1B[31mb\r\x07.zcp").string();
    const std::string shown = (dir.Path() / "a?[31mb??.zcp").string();
    const std::string out = (dir.Path() / "out.txt").string();
    const std::vector<std::string> cases[] = {
        {"scheme", "show", bad},
        {"generate", "--scheme", bad, out},
        {"filter", "--scheme", bad, out, out + "2"},
        {"db", "import", bad},
        {"db", "export", bad + "/out.txt"},
    };
    for (auto args : cases) {
        // Every command runs against a fresh home folder inside the temporary directory.
        args.insert(args.end(), {"--home", home});
        const CliResult r = Cli(args);
        EXPECT_EQ(r.status, 1) << args[0] << ' ' << args[1];
        EXPECT_NE(r.err.find(shown), std::string::npos) << r.err;
        // No byte below 0x20 other than the line feed may reach standard error.
        EXPECT_EQ(std::count_if(
                      r.err.begin(), r.err.end(),
                      [](char ch) { return ch != '\n' && static_cast<unsigned char>(ch) < 0x20; }),
                  0)
            << r.err;
    }
}

// The same 72-bet compound is listed in both orders and compared byte for byte with stored files.
TEST(Cli, ExpansionOrdersMatchGoldenFiles) {
    const std::string compound = "0(103)3(01)31(03)10(013)1(03)33";
    EXPECT_EQ(Cli({"expand", compound}).out, Golden("expand_text.txt"));
    EXPECT_EQ(Cli({"expand", compound, "--order", "bit"}).out, Golden("expand_bit.txt"));
}

TEST(Cli, HelpListsEveryCommand) {
    const CliResult r = Cli({"help"});
    EXPECT_EQ(r.status, 0);
    // Only the usage lines of the six bet commands are required; the rest of the help text is not
    // checked.
    for (const char* cmd :
         {"count TEXT", "check TEXT", "expand TEXT", "convert TEXT", "index BET", "bet N"})
        EXPECT_NE(r.out.find(cmd), std::string::npos) << cmd;
}

// Random bytes drawn mostly from the bet alphabet must never crash or read
// past the text; text commands always answer with a status of 0 or 1.
TEST(Cli, MalformedTextsNeverCrash) {
    // A fixed seed makes every run draw the same 3000 texts, so a failure can be reproduced.
    std::mt19937 rng(7);
    // Besides bet codes and separators the alphabet holds non-ASCII bytes, so random texts also
    // contain split or invalid byte sequences.
    const std::string alphabet = "013#*(),2 x\xe4\xb8\xad\xff";
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int len = std::uniform_int_distribution<int>(0, 40)(rng);
        for (int i = 0; i < len; ++i)
            text += alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(rng)];
        for (const auto& args : std::vector<std::vector<std::string>>{
                 {"count", text},
                 {"check", text},
                 {"convert", text, "--to", "comma"},
                 {"convert", text, "--to", "bracket"},
                 {"convert", text, "--to", "bits"},
                 {"expand", text},
                 {"expand", text, "--order", "bit"},
                 {"index", text},
             }) {
            const CliResult r = Cli(args);
            // Status 2 would mean the text was taken as a usage error; ASSERT stops at the first
            // failing text.
            ASSERT_TRUE(r.status == 0 || r.status == 1) << ::testing::PrintToString(args);
        }
    }
}

TEST(Cli, ProgramRunsAsAProcess) {
    // Runs the built binary through the shell, checking the real entry point and exit status, not
    // only the in-process Cli.
    FILE* p = popen((std::string(VELQUOR_CLI_PATH) + " bet 1594323").c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[64] = {};
    // Reads at most 63 bytes, so the zero-filled buffer always keeps a terminating zero.
    const size_t n = fread(buf, 1, sizeof buf - 1, p);
    EXPECT_EQ(pclose(p), 0);
    EXPECT_EQ(std::string(buf, n), "10000000000000\n");
}

} // namespace
} // namespace velquor

namespace velquor {
namespace {

// Gives each test a temporary folder; P names a file in it and Write stores exact bytes there.
class ResultCommands : public ::testing::Test {
protected:
    std::string P(const char* name) { return (dir.Path() / name).string(); }
    void Write(const char* name, std::string_view bytes) {
        std::ofstream(dir.Path() / name, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    testing::TTempDir dir;
};

TEST_F(ResultCommands, ConvertMergeExpandAndList) {
    // Two singles and a two-bet compound: info reports 4 bets, 3 entries and 1 compound, the same
    // for the text and the converted file.
    Write("a.txt", "33333333333330\r\n33333333333331\r\n(01)1111111111111\r\n");
    EXPECT_EQ(Cli({"result", "info", P("a.txt")}).out, "4 3 1\n");
    ASSERT_EQ(Cli({"result", "convert", P("a.txt"), P("a.zsf")}).status, 0);
    EXPECT_EQ(Cli({"result", "info", P("a.zsf")}).out, "4 3 1\n");
    ASSERT_EQ(Cli({"result", "merge", P("a.zsf"), P("m.txt")}).status, 0);
    // merge joins the two singles, which differ only at the last match, into 3333333333333(01).
    EXPECT_EQ(testing::ReadAll(dir.Path() / "m.txt"), "(01)1111111111111\r\n3333333333333(01)\r\n");
    ASSERT_EQ(Cli({"result", "expand", P("m.txt"), P("e.zsf")}).status, 0);
    EXPECT_EQ(Cli({"result", "info", P("e.zsf")}).out, "4 4 0\n");
    // Listing numbers the expanded bets in ascending order; with four bets a second page is empty.
    EXPECT_EQ(Cli({"result", "list", P("e.zsf")}).out,
              " 1=01111111111111\n 2=11111111111111\n 3=33333333333330\n 4=33333333333331\n");
    EXPECT_EQ(Cli({"result", "list", P("e.zsf"), "--page", "2"}).out, "");
    // Sort mode 22 puts the compound line first.
    ASSERT_EQ(Cli({"result", "sort", P("a.txt"), P("s.txt"), "--mode", "22"}).status, 0);
    EXPECT_EQ(testing::ReadAll(dir.Path() / "s.txt").substr(0, 17), "(01)1111111111111");
    // The same seed must give byte-identical shuffles.
    ASSERT_EQ(Cli({"result", "shuffle", P("e.zsf"), P("x.zsf"), "--seed", "9"}).status, 0);
    ASSERT_EQ(Cli({"result", "shuffle", P("e.zsf"), P("y.zsf"), "--seed", "9"}).status, 0);
    EXPECT_EQ(testing::ReadAll(dir.Path() / "x.zsf"), testing::ReadAll(dir.Path() / "y.zsf"));
}

TEST_F(ResultCommands, ReportWritesAndReadsBack) {
    // Three singles and a two-bet compound make the report read back as 5 4 1, so the report is
    // itself a readable result file.
    Write("a.txt", "33333333333330\r\n33333333333331\r\n31031031031031\r\n(01)1111111111111\r\n");
    const auto r =
        Cli({"result", "report", P("a.txt"), P("r.txt"), "--singles-per-line", "2", "--issue",
             "26029", "--compound", "(01)1111111111111", "--separator", "-", "--info", "备注"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The report is written in GBK, so it is converted before searching.
    const std::string gbk = testing::ReadAll(dir.Path() / "r.txt");
    const std::string text = *GbkToUtf8(gbk);
    EXPECT_NE(text.find("彩票名称：中国足球胜负彩票  第26029期\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n备注\r\n"), std::string::npos);
    // Singles are numbered from 2, two per line, with '-' splitting each into groups of 4, 4 and 6
    // codes.
    EXPECT_NE(text.find("2-3: 3333-3333-333330  3333-3333-333331  \r\n4-4: 3103-1031-031031  \r\n"),
              std::string::npos);
    EXPECT_EQ(Cli({"result", "info", P("r.txt")}).out, "5 4 1\n");
    EXPECT_NE(text.find("Morvath\r\n\r\n\r\n\r\n[投注结果信息]"),
              std::string::npos); // no contact lines set

    // Contact lines come from the SYSTEM section of the config in the given home folder.
    const std::string home = P("home");
    ASSERT_EQ(
        Cli({"config", "set", "SYSTEM", "ReportTelFax", "电话 010-1 传真 010-2", "--home", home})
            .status,
        0);
    ASSERT_EQ(Cli({"config", "set", "SYSTEM", "ReportWebMail", "www.example.com a@example.com",
                   "--home", home})
                  .status,
              0);
    ASSERT_EQ(Cli({"result", "report", P("a.txt"), P("r2.txt"), "--home", home}).status, 0);
    EXPECT_NE(GbkToUtf8(testing::ReadAll(dir.Path() / "r2.txt"))
                  ->find("Morvath\r\n电话 010-1 传真 010-2\r\nwww.example.com a@example.com\r\n"),
              std::string::npos);
}

TEST_F(ResultCommands, RefusedFilesAndBadOptions) {
    // 33 zero bytes are not a valid result file.
    Write("bad.zsf", std::string(33, '\0'));
    auto r = Cli({"result", "info", P("bad.zsf")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "对不起，投注结果文件格式错误！\n");
    r = Cli({"result", "convert", P("bad.zsf"), P("out.txt")});
    EXPECT_EQ(r.status, 1);
    // A failed convert leaves no output file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out.txt"));
    EXPECT_EQ(Cli({"result", "info", P("missing.txt")}).status, 1);
    Write("a.txt", "33333333333330\r\n");
    // sort needs a --mode and rejects 23, and page 0 and 10 singles per line are usage errors too,
    // while writing into a missing folder is a refusal with status 1.
    EXPECT_EQ(Cli({"result", "sort", P("a.txt"), P("s.txt")}).status, 2);
    EXPECT_EQ(Cli({"result", "sort", P("a.txt"), P("s.txt"), "--mode", "23"}).status, 2);
    EXPECT_EQ(Cli({"result", "list", P("a.txt"), "--page", "0"}).status, 2);
    EXPECT_EQ(Cli({"result", "report", P("a.txt"), P("r.txt"), "--singles-per-line", "10"}).status,
              2);
    EXPECT_EQ(Cli({"result", "convert", P("a.txt"), (dir.Path() / "no" / "x.zsf").string()}).status,
              1);
}

// 31031031031031 holds five 3 codes and gives 5. The two masked bets differ only at match 5, a Y
// position, which moves the breakpoint count from 0 to 2.
TEST(IndicatorCommand, WholeAndMasked) {
    EXPECT_EQ(Cli({"indicator", "胜场数", "31031031031031"}).out, "5\n");
    EXPECT_EQ(Cli({"indicator", "断点数", "31113000311111", "--mask", "YnnnYnnnYnnnnn"}).out,
              "0\n");
    EXPECT_EQ(Cli({"indicator", "断点数", "31110000311111", "--mask", "YnnnYnnnYnnnnn"}).out,
              "2\n");
    auto r = Cli({"indicator", "无此指标", "31031031031031"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "对不起，没有名为 无此指标 的投注指标！\n");
    // A filter name is not an indicator, and a bet with '#' is incomplete; both are refused.
    EXPECT_EQ(Cli({"indicator", "常用过滤", "31031031031031"}).status, 1);
    EXPECT_EQ(Cli({"indicator", "胜场数", "3103103103103#"}).status, 1);
}

} // namespace
} // namespace velquor
