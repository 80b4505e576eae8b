// The prize check on the command line: the levels and money of the window,
// the refusals, and the query file.
#include <gtest/gtest.h>

#include <fstream>

#include "core/text_codec.h"
#include "support/test_support.h"

namespace velquor {
namespace {

namespace fs = std::filesystem;
using testing::Cli;
using testing::ReadAll;

// Issue 2099001 has a draw and prize figures, 2099002 has no draw, and 2099003 has a draw with
// every figure 0. The outputs below pay 5000000 per first prize and 12000 per second prize for
// 2099001.
const std::string kRecords =
    "[中国足球胜负彩票]\r\n"
    "2099001  2099-01-05  31031031031031  30000000  2  5000000  40  12000\r\n"
    "2099002  2099-01-09  0  0  0  0  0  0\r\n"
    "2099003  2099-01-12  31031031031030  0  0  0  0  0\r\n";

class PrizeCheck : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(File("records.txt"), std::ios::binary) << *Utf8ToGbk(kRecords);
        // Three lines but four bets: the middle compound line expands to 01031031031031 and
        // 11031031031031.
        std::ofstream(File("bets.txt"), std::ios::binary)
            << "31031031031031\r\n(01)1031031031031\r\n00000000000000\r\n";
        std::ofstream(File("empty.txt"), std::ios::binary) << "";
        ASSERT_EQ(Run({"db", "import", File("records.txt")}).status, 0);
        // an issue whose figures nobody entered: null, as the history has them
        std::ofstream(File("null.sql"), std::ios::binary)
            << "INSERT INTO FL_Issue(LotIssue, EndTime, Result) VALUES('2099004', '2099-01-16', "
               "'31031031031030')\r\n";
        // Checking the output makes sure issue 2099004 exists, with no prize figures, before any
        // test runs.
        ASSERT_EQ(Run({"db", "run-script", File("null.sql")}).out, "1\n");
    }
    testing::TCliRun Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--home", (dir.Path() / "home").string()});
        return Cli(args);
    }
    std::string File(const char* name) const { return (dir.Path() / name).string(); }
    testing::TTempDir dir;
};

TEST_F(PrizeCheck, LevelsMoneyAndTotal) {
    // Against 31031031031031, bet one hits 14, each expansion misses only the first match and hits
    // 13, and the all-0 bet hits 4. So 2099001 gives one first and two second prizes: 5000000 + 2
    // × 12000 = 5024000. The all-star draw counts all four bets at 14.
    struct Case {
        std::vector<std::string> options;
        std::string out;
    } cases[] = {
        {{"--issue", "2099001"},
         "本次查询结果如下：\n\n一等奖  1 个，共 5000000 元\n二等奖  2 个，共 24000 元\n\n"
         "奖金合计：5024000 元\n"},
        // The pool pays two levels: 12 hits pay 0 once both prizes are known.
        {{"--issue", "2099001", "--min", "12"},
         "本次查询结果如下：\n\n一等奖  1 个，共 5000000 元\n二等奖  2 个，共 24000 元\n"
         "中 12 场  0 个，共 0 元\n\n奖金合计：5024000 元\n"},
        // Stored prizes of 0 are 0.
        {{"--issue", "2099003"},
         "本次查询结果如下：\n\n一等奖  0 个，共 0 元\n二等奖  1 个，共 0 元\n\n奖金合计：0 元\n"},
        // No stored prizes: said, never 0 yuan.
        {{"--issue", "2099004", "--min", "14"},
         "本次查询结果如下：\n\n一等奖  0 个，奖金未知\n\n奖金合计：0 元\n"},
        {{"--issue", "2099004", "--min", "12"},
         "本次查询结果如下：\n\n一等奖  0 个，奖金未知\n二等奖  1 个，奖金未知\n"
         "中 12 场  2 个，奖金未知\n\n奖金合计：未知（数据库中没有该期的奖金数据）\n"},
        {{"--draw", "**************", "--min", "14"},
         "本次查询结果如下：\n\n一等奖  4 "
         "个，奖金未知\n\n奖金合计：未知（数据库中没有该期的奖金数据）\n"},
        {{"--draw", "3103103103103#", "--min", "0", "--max", "3"},
         "本次查询结果如下：\n\n中 3 场  0 个，共 0 元\n中 2 场  0 个，共 0 元\n"
         "中 1 场  0 个，共 0 元\n中 0 场  0 个，共 0 元\n\n奖金合计：0 元\n"},
        {{"--draw", "31031031031031", "--min", "14", "--max", "13"},
         "本次查询没有找到符合您的查询条件的投注！\n"},
    };
    // Against 31031031031030, the draw of 2099003 and 2099004, the first bet hits 13 and both
    // expansions hit 12. Without figures the total is still 0 when no bet reaches a listed level.
    // It is unknown once a counted level has an unknown prize.
    for (const auto& c : cases) {
        std::vector<std::string> args{"prize", "check", File("bets.txt")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto r = Run(args);
        EXPECT_EQ(r.status, 0) << c.options[1] << r.err;
        EXPECT_EQ(r.out, c.out) << c.options[1];
    }
}

TEST_F(PrizeCheck, RefusalsChangeNothing) {
    // A status 1 refusal must start with the given message; status 2 cases with an empty message
    // are argument errors whose wording is not checked. With the draw 11111111111111 no bet
    // reaches a reported level, so there is nothing to save. No case may leave q.csv behind.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{"prize", "check", File("empty.txt"), "--draw", "31031031031031", "--csv", File("q.csv")},
         1,
         "对不起，请先进行投注操作！\n"},
        {{"prize", "check", File("bets.txt"), "--issue", "2099002"},
         1,
         "对不起，第2099002期还没有开奖结果！\n"},
        {{"prize", "check", File("bets.txt"), "--issue", "2088001"},
         1,
         "对不起，该期数据不存在！\n"},
        {{"prize", "check", File("bets.txt"), "--draw", "3103103103103"},
         2,
         "对不起，查询号码必须是 14 个 3、1、0、* 或 # 组成！\n"},
        {{"prize", "check", File("bets.txt")}, 2, ""},
        {{"prize", "check", File("bets.txt"), "--draw", "31031031031031", "--max", "15"}, 2, ""},
        {{"prize", "check", File("bets.txt"), "--draw", "11111111111111", "--csv", File("q.csv")},
         1,
         "对不起，查询结果集为空，无法保存！\n"},
    };
    for (const auto& c : cases) {
        const auto r = Run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.back() << r.err;
        if (!c.err.empty()) {
            EXPECT_TRUE(r.err.starts_with(c.err)) << r.err;
        }
        EXPECT_FALSE(fs::exists(File("q.csv")));
    }
}

TEST_F(PrizeCheck, QueryFile) {
    const auto r =
        Run({"prize", "check", File("bets.txt"), "--issue", "2099001", "--csv", File("q.csv")});
    ASSERT_EQ(r.status, 0) << r.err;
    // The file is GBK with CRLF line ends and one row per winning bet; both expansions of the
    // compound line carry the same bet number.
    EXPECT_EQ(GbkToUtf8(ReadAll(File("q.csv"))),
              "注号,投注结果,中奖等级,中奖金额\r\n1,31031031031031,一等奖,5000000\r\n"
              "3,01031031031031,二等奖,12000\r\n3,11031031031031,二等奖,12000\r\n");
    // an unknown prize is an empty field, never a word
    const auto unknown =
        Run({"prize", "check", File("bets.txt"), "--issue", "2099004", "--csv", File("u.csv")});
    ASSERT_EQ(unknown.status, 0) << unknown.err;
    // For 2099004 only the first bet, with 13 hits, reaches a prize level, so there is one row
    // with an empty amount.
    EXPECT_EQ(GbkToUtf8(ReadAll(File("u.csv"))),
              "注号,投注结果,中奖等级,中奖金额\r\n1,31031031031031,二等奖,\r\n");
}

} // namespace
} // namespace velquor
