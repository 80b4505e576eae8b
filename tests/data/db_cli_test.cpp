/*
 * Runs the "db" commands of the command-line program through the Cli helper and checks the exit
 * status, stdout and stderr of each run. Each test gets its own home folder, passed by Run, and a
 * GBK records file written in SetUp. The tests cover import and re-import, listing, showing,
 * export and its omissions, refusals and help text.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "core/text_codec.h"
#include "support/test_support.h"

namespace velquor {
namespace {

namespace fs = std::filesystem;
using testing::Cli;
using testing::ReadAll;

// Issues far from the history a new program folder may start with.
const std::string kRecords =
    "[中国足球胜负彩票]\r\n"
    "2099001  2099-01-05  31031031031031  30000000  2  5000000  40  12000\r\n"
    "2099002  2099-01-09  0  0  0  0  0  0\r\n"
    "1999001  1999-01-02  1111111111111*  0  0  0  0  0\r\n";

class DbCommands : public ::testing::Test {
protected:
    // Written as GBK bytes, the encoding the import reads.
    void SetUp() override {
        std::ofstream(dir.Path() / "records.txt", std::ios::binary) << *Utf8ToGbk(kRecords);
    }
    testing::TCliRun Run(std::vector<std::string> args) {
        // --home goes first in every run, so each test works on a database of its own in the
        // temporary folder.
        args.insert(args.begin(), {"--home", (dir.Path() / "home").string()});
        return Cli(args);
    }
    fs::path File(const char* name) const { return dir.Path() / name; }
    testing::TTempDir dir;
};

TEST_F(DbCommands, ImportListShowAndExport) {
    auto r = Run({"db", "import", File("records.txt").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "开奖记录导入完毕，本次共成功导入 3 条记录！\n");
    // All three issues already exist, so a second import adds none.
    r = Run({"db", "import", File("records.txt").string()});
    EXPECT_EQ(r.out, "开奖记录导入完毕，本次共成功导入 0 条记录！\n");

    // only issues closing today or later, newest first
    r = Run({"db", "issues"});
    EXPECT_EQ(r.status, 0);
    // 1999001 and the starting history have closed, so the plain listing shows only the two future
    // issues.
    EXPECT_EQ(r.out, "2099002\n2099001\n");
    r = Run({"db", "issues", "--all"});
    EXPECT_TRUE(r.out.starts_with("2099002\n2099001\n")) << r.out;
    EXPECT_TRUE(r.out.ends_with("1999001\n")) << r.out;

    r = Run({"db", "show", "2099001"});
    EXPECT_EQ(r.status, 0);
    std::string expected =
        "期号：2099001\n截止：2099-01-05\n开奖结果：31031031031031\n销售金额：30000000\n"
        "一等奖：2 注，每注奖金 5000000\n二等奖：40 注，每注奖金 12000\n";
    // The records file carries no team names, so each of the 14 matches shows the same two names.
    for (int i = 1; i <= 14; ++i) expected += std::to_string(i) + " 主队 VS 客队\n";
    EXPECT_EQ(r.out, expected);
    r = Run({"db", "show", "2099002"});
    // A result of 0 shows as not drawn, and its zero figures stay 0 because they were imported
    // after the upgrade.
    EXPECT_TRUE(r.out.find("开奖结果：未开奖\n销售金额：0\n一等奖：0 注，每注奖金 0\n") !=
                std::string::npos)
        << r.out;
    // the starting history has no sales or prizes: unknown, not 0
    r = Run({"db", "show", "2026029"});
    EXPECT_TRUE(r.out.find("\n销售金额：未知\n一等奖：未知 注，每注奖金 未知\n二等奖：未知 注，"
                           "每注奖金 未知\n") != std::string::npos)
        << r.out;
    // The quote only makes the issue unknown: status 1 with the not-found message.
    r = Run({"db", "show", "2099'003"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "对不起，该期数据不存在！\n");

    r = Run({"db", "export", File("out.txt").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    const auto lines = SplitLines(*GbkToUtf8(ReadAll(File("out.txt"))));
    // The count excludes the section header line.
    EXPECT_EQ(r.out, "开奖记录导出完毕，本次共成功保存 " + std::to_string(lines.size() - 1) +
                         " 条记录！\n");
    EXPECT_EQ(lines.front(), "[中国足球胜负彩票]");
    EXPECT_EQ(lines[2], "2005014  2005-04-11  01311301333100"); // figures unknown: left off
    EXPECT_EQ(lines.back(), "2099002  2099-01-09  0  0  0  0  0  0");
    EXPECT_EQ(lines[lines.size() - 2],
              "2099001  2099-01-05  31031031031031  30000000  2  5000000  40  12000");
    r = Run({"db", "export", "--codes", File("codes.txt").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string codes = ReadAll(File("codes.txt"));
    // Codes run oldest first; 2099002, with result 0, is left out, so the file ends with 2099001's
    // code.
    EXPECT_TRUE(codes.starts_with("1111111111111*\r\n")) << codes.substr(0, 40);
    EXPECT_TRUE(codes.ends_with("\r\n31031031031031\r\n"));
    EXPECT_TRUE(
        std::regex_match(r.out, std::regex("开奖号码导出完毕，本次共成功保存 [0-9]+ 条记录！\n")));
}

// Issues with a double blank or a leading "[" cannot be saved in the records format. They are left
// out and named on stderr, while the export still succeeds.
TEST_F(DbCommands, AnExportSaysWhatItLeavesOut) {
    std::ofstream(File("odd.sql"), std::ios::binary)
        << "INSERT INTO FL_Issue(LotIssue) VALUES('2099  005')\r\n"
           "INSERT INTO FL_Issue(LotIssue) VALUES('[2099006]')\r\n";
    ASSERT_EQ(Run({"db", "run-script", File("odd.sql").string()}).out, "2\n");
    const auto r = Run({"db", "export", File("out.txt").string()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "开奖记录导出完毕，本次共成功保存 3200 条记录！\n");
    EXPECT_EQ(r.err,
              "注意：有 2 期的期号或开奖结果含有开奖记录文件无法保存的内容（换行等控制字符、相连的"
              "两个空格、首尾空格、以“[”开头的期号、开奖结果“0”或 GBK 编码以外的字符），没有导出"
              "（期号“2099  005”、“[2099006]”）！\n");
}

// Usage errors exit with 2 and file problems with 1; in every case nothing is written to stdout.
TEST_F(DbCommands, RefusalsAndUsage) {
    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{"db", "import", "/nonexistent/records.txt"},
         1,
         "对不起，文件不存在：/nonexistent/records.txt\n"},
        {{"db", "import"}, 2, "用法：velquor-cli db import FILE\n"},
        {{"db", "issues", "extra"}, 2, "用法：velquor-cli db issues [--all]\n"},
        {{"db", "show"}, 2, "用法：velquor-cli db show ISSUE\n"},
        {{"db", "export", "/nonexistent/folder/out.txt"},
         1,
         "对不起，无法写入文件：/nonexistent/folder/out.txt\n"},
    };
    Run({"db", "import", File("records.txt").string()});
    for (const auto& c : cases) {
        const auto r = Run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args[1];
        EXPECT_EQ(r.err, c.err) << c.args[1];
        EXPECT_EQ(r.out, "") << c.args[1];
    }
}

TEST_F(DbCommands, HelpListsTheCommands) {
    // Called without --home, since help needs no database.
    const auto r = Cli({"help"});
    for (const char* usage :
         {"db import FILE", "db export FILE [--codes]", "db issues [--all]", "db show ISSUE"})
        EXPECT_NE(r.out.find(usage), std::string::npos) << usage;
}

} // namespace
} // namespace velquor
