/*
 * Runs the result subcommands through Cli in a temporary folder. These cover transforms that read
 * a result and write a reworked one, joining several files, frequency and validation statistics,
 * refusals and the help listing. Each table-driven test writes small inputs, runs each case and
 * compares the exit status, standard output, standard error and the written OUT file. The
 * fixture's P, Write and Read all resolve names inside that one folder. The centre-and-neighbours
 * input is a set where one bet differs from every other in one match, and each other bet differs
 * from exactly two others in one match.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cli/cli.h"
#include "core/lottery.h"
#include "support/test_support.h"

namespace velquor {
namespace {

using CliResult = testing::TCliRun;
using testing::Cli;

// The centre bet and its 28 neighbours, one a line.
std::string CentreAndNeighbours() {
    const std::string centre = "31031031031031";
    std::string text = centre + "\r\n";
    // For each of the kMatches positions, each code other than the centre's gives one neighbour,
    // two per position.
    for (int p = 0; p < kMatches; ++p)
        for (char code : {'0', '1', '3'})
            if (code != centre[p]) {
                std::string t = centre;
                t[p] = code;
                text += t + "\r\n";
            }
    return text;
}

class ResultOpCommands : public ::testing::Test {
protected:
    std::string P(const char* name) const { return (dir.Path() / name).string(); }
    // Writes the bytes in binary, so CRLF line ends reach the command untouched.
    void Write(const char* name, std::string_view bytes) const {
        std::ofstream(dir.Path() / name, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string Read(const char* name) const { return testing::ReadAll(dir.Path() / name); }
    testing::TTempDir dir;
};

TEST_F(ResultOpCommands, TransformsWriteTheReworkedResult) {
    // a.txt holds three bets; 11111111111111 and 01111111111111 differ only in the first match.
    Write("a.txt", "33333333333333\r\n11111111111111\r\n01111111111111\r\n");
    // c.txt is the centre and its 28 neighbours, 29 bets in all.
    Write("c.txt", CentreAndNeighbours());
    // Worked cases. replace-text swaps 111 for 000 left to right without overlap, so fourteen 1s
    // become four 000s then 11. Replacing match 1 with 30 only where it is 1 turns 11111111111111
    // into 01111111111111 and 31111111111111 in its place. adjust with 100,0,0 sets match 1 of
    // every bet to 0. recycle appends the two a.txt bets with 1 in match 2 to the 29 of c.txt, 31
    // in all.
    struct Case {
        std::vector<std::string> args;
        std::string out;    // standard output
        std::string result; // OUT as text
    } cases[] = {
        {{"result", "replace-match", P("a.txt"), P("o.txt"), "--match", "5", "--with", "#"},
         "",
         "3333#333333333\r\n1111#111111111\r\n0111#111111111\r\n"},
        {{"result", "replace-match", P("a.txt"), P("o.txt"), "--match", "1", "--with", "30",
          "--when", "1"},
         "",
         "33333333333333\r\n01111111111111\r\n31111111111111\r\n01111111111111\r\n"},
        {{"result", "replace-match", P("a.txt"), P("o.txt"), "--match", "14", "--with", "0",
          "--first", "2", "--last", "2"},
         "",
         "33333333333333\r\n11111111111110\r\n01111111111111\r\n"},
        {{"result", "replace-text", P("a.txt"), P("o.txt"), "--find", "111", "--with", "000"},
         "",
         "33333333333333\r\n00000000000011\r\n00000000000001\r\n"},
        {{"result", "adjust", P("a.txt"), P("o.txt"), "--match", "1", "--percent", "100,0,0"},
         "",
         "03333333333333\r\n01111111111111\r\n01111111111111\r\n"},
        {{"result", "select-custom", P("a.txt"), P("o.txt"), "--from", "2", "--to", "3"},
         "2\n",
         "11111111111111\r\n01111111111111\r\n"},
        {{"result", "select-random", P("a.txt"), P("o.txt"), "--amount", "4", "--range", "uniform"},
         "2\n",
         "33333333333333\r\n11111111111111\r\n"},
        {{"result", "select-random", P("a.txt"), P("o.txt"), "--range", "even", "--seed", "1"},
         "1\n",
         "11111111111111\r\n"},
        {{"result", "validate-fast", P("c.txt"), P("o.txt"), "--range", "28~28"},
         "1\n",
         "31031031031031\r\n"},
        {{"result", "validate-standard", P("c.txt"), P("o.txt")}, "1\n", "31031031031031\r\n"},
        {{"result", "validate-standard", P("a.txt"), P("o.txt"), "--shots", "13:1~1"},
         "2\n",
         "11111111111111\r\n01111111111111\r\n"},
        {{"result", "validate-group", P("a.txt"), P("o.txt"), "--condition", "YYnnnnnnnnnnnn:1~1"},
         "2\n",
         "11111111111111\r\n01111111111111\r\n"},
        {{"result", "validate-group", P("a.txt"), P("o.txt"), "--condition",
          "YYnnnnnnnnnnnn:1~1,Ynnnnnnnnnnnnn:0~0", "--tolerance", "2~2"},
         "1\n",
         "33333333333333\r\n"},
        {{"result", "recycle", P("a.txt"), P("c.txt"), P("o.txt"), "--pattern", "*1************"},
         "31\n",
         CentreAndNeighbours() + "01111111111111\r\n11111111111111\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        // o.txt is removed first so a file left by an earlier case cannot pass for this case's
        // output.
        std::filesystem::remove(dir.Path() / "o.txt");
        const CliResult r = Cli(c.args);
        ASSERT_EQ(r.status, 0) << r.err;
        // Standard output carries the number of bets written for the select, validate and recycle
        // cases, and nothing for the transforms.
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(Read("o.txt"), c.result);
    }
}

TEST_F(ResultOpCommands, MessagesInTheProgramsWords) {
    Write("a.txt", "33333333333333\r\n11111111111111\r\n");
    // The summary goes to standard error: 2 bets before, 1 after, then the closing caution.
    const CliResult random =
        Cli({"result", "select-random", P("a.txt"), P("o.txt"), "--amount", "2", "--seed", "4"});
    EXPECT_EQ(random.err, "自由选注处理完成！\n\n处理前注数：2 注\n处理后注数：1 注\n\n"
                          "自由选注后的投注结果将无法保证中奖，请谨慎使用！\n");
    EXPECT_EQ(Cli({"result", "validate-fast", P("a.txt"), P("o.txt")}).err,
              "处理后总投注数为：2注\n");
    // Recycling a file into itself still reports its 2 bets.
    EXPECT_EQ(Cli({"result", "recycle", P("a.txt"), P("a.txt"), P("o.txt")}).err,
              "本次总计回收投注数：2注\n");
}

TEST_F(ResultOpCommands, JoinCountsEveryBetOfEveryFile) {
    // a.txt gives 33333333333333, 01111111111111 and 11111111111111; b.txt adds a second
    // 11111111111111, so that bet counts 2.
    Write("a.txt", "33333333333333\r\n(01)1111111111111\r\n");
    Write("b.txt", "11111111111111\r\n3333#333333333\r\n");
    const CliResult all = Cli({"result", "join", P("a.txt"), P("b.txt")});
    ASSERT_EQ(all.status, 0) << all.err;
    // The default order is by bet text, ascending.
    EXPECT_EQ(all.out, "01111111111111 1\n11111111111111 2\n33333333333333 1\n");
    const CliResult byCount =
        Cli({"result", "join", P("a.txt"), P("b.txt"), "--sort", "count", "--desc"});
    // Sorting by count, descending, puts the count-2 bet first; the two count-1 bets stay in bet
    // order.
    EXPECT_EQ(byCount.out, "11111111111111 2\n01111111111111 1\n33333333333333 1\n");

    // Joining a.txt with itself counts each of its three bets twice, so --count 2~2 keeps all
    // three and saves them to o.zsf.
    const CliResult twice =
        Cli({"result", "join", P("a.txt"), P("a.txt"), "--count", "2~2", "--out", P("o.zsf")});
    ASSERT_EQ(twice.status, 0) << twice.err;
    EXPECT_EQ(twice.out, "01111111111111 2\n11111111111111 2\n33333333333333 2\n");
    EXPECT_EQ(Cli({"result", "info", P("o.zsf")}).out, "3 3 0\n");
}

TEST_F(ResultOpCommands, FrequencyAndStatistics) {
    Write("a.txt", "33333333333333\r\n11111111111111\r\n01111111111111\r\n");
    const CliResult f = Cli({"result", "frequency", P("a.txt"), "--first", "2"});
    ASSERT_EQ(f.status, 0);
    // Only the first two lines, up to the second newline, are compared.
    EXPECT_EQ(f.out.substr(0, f.out.find('\n', f.out.find('\n') + 1) + 1),
              "1 50.00 50.00 0.00\n2 0.00 100.00 0.00\n");

    Write("c.txt", CentreAndNeighbours());
    const CliResult s =
        Cli({"result", "validate-stats", P("c.txt"), "--range", "2~3", "--html", P("s.htm")});
    ASSERT_EQ(s.status, 0) << s.err;
    std::istringstream lines(s.out);
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    // One row per value from 0 to 28, 29 in all.
    ASSERT_EQ(rows.size(), 29u);
    EXPECT_EQ(rows[0], "0 0 0.00%");
    // 28 of the 29 bets fall in row 2 and 1 in row 28: 28 / 29 = 96.55% and 1 / 29 = 3.45%.
    EXPECT_EQ(rows[2], "2 28 96.55%");
    EXPECT_EQ(rows[28], "28 1 3.45%");
    // The HTML report must match the stored fixture byte for byte.
    EXPECT_EQ(Read("s.htm"), testing::ReadAll(std::filesystem::path(VELQUOR_FIXTURE_DIR) / "cli" /
                                              "validate_stats.htm"));
}

TEST_F(ResultOpCommands, RefusalsWriteNothing) {
    // a.txt is a single bet and is checked after every case to be unchanged.
    Write("a.txt", "33333333333333\r\n");
    Write("b.txt", "33333333333333\r\n11111111111111\r\n");
    Write("empty.txt", "");
    // Worked refusals. Joining a.txt alone gives one bet, fewer than two. Joining b.txt with
    // --count 2~2 finds no bet twice. recycle takes bets from its first file, and a.txt's
    // 33333333333333 has no 1 in match 1, so nothing is recycled. A bet file given as --conditions
    // is a format error.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err; // empty: any explanation
    } cases[] = {
        {{"result", "replace-match", P("a.txt"), P("o.txt"), "--match", "1", "--with", ""},
         1,
         "对不起，请选择替换结果串！\n"},
        {{"result", "replace-match", P("a.txt"), P("o.txt"), "--match", "1", "--with", "2"},
         1,
         "对不起，胜负彩没有号码 2！\n"},
        {{"result", "replace-match", P("a.txt"), P("o.txt"), "--match", "1", "--with", "12"},
         1,
         "对不起，胜负彩没有号码 2！\n"},
        {{"result", "replace-text", P("a.txt"), P("o.txt"), "--find", " ", "--with", "1"},
         1,
         "对不起，替换结果串不能为空！\n"},
        {{"result", "replace-text", P("a.txt"), P("o.txt"), "--find", "33", "--with", "1"},
         1,
         "对不起，替换结果串与被替换串必须等长！\n"},
        {{"result", "select-random", P("a.txt"), P("o.txt")},
         1,
         "对不起，本次选注没有选出任何投注，投注结果保持不变！\n"},
        {{"result", "select-random", P("a.txt"), P("o.txt"), "--amount", "1"},
         1,
         "对不起，请正确设置投注金额！\n"},
        {{"result", "select-random", P("empty.txt"), P("o.txt"), "--amount", "20"},
         1,
         "对不起，投注结果为空，请先进行投注操作！\n"},
        {{"result", "select-custom", P("a.txt"), P("o.txt"), "--from", "3", "--to", "2"},
         1,
         "对不起，请正确设置选注参数！\n"},
        {{"result", "join", P("a.txt")}, 1, "当前投注结果小于2注，无法进行合并处理！\n"},
        {{"result", "join", P("b.txt"), "--count", "2~2", "--out", P("o.txt")},
         1,
         "对不起，合并后的投注结果为空！\n"},
        {{"result", "join", P("a.txt"), P("missing.txt")}, 1, ""},
        {{"result", "recycle", P("a.txt"), P("b.txt"), P("o.txt"), "--pattern", "1*************"},
         1,
         "对不起，请先选择您要回收的投注！\n"},
        {{"result", "validate-group", P("a.txt"), P("o.txt")},
         1,
         "校验条件为空，请先设置校验条件！\n"},
        {{"result", "validate-group", P("a.txt"), P("o.txt"), "--conditions", P("a.txt")},
         1,
         "对不起，校验条件文件格式错误！\n"},
        {{"result", "replace-match", P("a.txt"), P("o.txt"), "--with", "0"}, 2, ""},
        {{"result", "replace-match", P("a.txt"), P("o.txt"), "--match", "15", "--with", "0"},
         2,
         ""},
        {{"result", "replace-match", P("a.txt"), P("o.txt"), "--match", "1", "--with", "4"}, 2, ""},
        {{"result", "replace-match", P("a.txt"), P("o.txt"), "--match", "1", "--with", "0",
          "--when", "#"},
         2,
         ""},
        {{"result", "adjust", P("a.txt"), P("o.txt"), "--match", "1", "--percent", "50,50"}, 2, ""},
        {{"result", "adjust", P("a.txt"), P("o.txt"), "--match", "1", "--percent", "101,0,0"},
         2,
         ""},
        {{"result", "select-random", P("a.txt"), P("o.txt"), "--range", "half"}, 2, ""},
        {{"result", "select-custom", P("a.txt"), P("o.txt"), "--from", "1", "--min", "1"}, 2, ""},
        {{"result", "join", P("a.txt"), P("a.txt"), "--count", "3~2"}, 2, ""},
        {{"result", "join", P("a.txt"), P("a.txt"), "--sort", "size"}, 2, ""},
        {{"result", "recycle", P("a.txt"), P("b.txt"), P("o.txt"), "--pattern", "1"}, 2, ""},
        {{"result", "validate-standard", P("a.txt"), P("o.txt"), "--shots", "14:0~28"}, 2, ""},
        {{"result", "validate-standard", P("a.txt"), P("o.txt"), "--tolerance", "2"}, 2, ""},
        {{"result", "validate-group", P("a.txt"), P("o.txt"), "--condition", "YY:1~1"}, 2, ""},
        {{"result", "validate-fast", P("a.txt"), P("o.txt"), "--range", "0~29"}, 2, ""},
        {{"result", "validate-stats", P("a.txt"), "--range", "x"}, 2, ""},
    };
    // Status 1 cases are the program's refusals and status 2 cases are rejected arguments; either
    // way nothing goes to standard output and o.txt must not exist.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const CliResult r = Cli(c.args);
        EXPECT_EQ(r.status, c.status);
        if (c.err.empty())
            EXPECT_FALSE(r.err.empty());
        else
            EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "o.txt"));
        EXPECT_EQ(Read("a.txt"), "33333333333333\r\n");
    }
}

// Each result subcommand name must appear somewhere in the help text.
TEST(ResultOpHelp, ListsEveryCommand) {
    const CliResult r = Cli({"help"});
    for (const char* cmd :
         {"result replace-match", "result replace-text", "result frequency", "result adjust",
          "result select-random", "result select-custom", "result join", "result recycle",
          "result validate-standard", "result validate-group", "result validate-fast",
          "result validate-stats"})
        EXPECT_NE(r.out.find(cmd), std::string::npos) << cmd;
}

} // namespace
} // namespace velquor
