/*
 * Drives the media commands through the command-line entry point, against a database that SetUp
 * seeds by importing issue 2099001 from a GBK records file. Run prepends --home so every call
 * shares one temporary home, and File names paths in the test's folder. The tests cover three
 * things: showing an issue's stored tips, counting a bet's hits against each row of a super media
 * file, and the filter command running a scheme with the super media filter. In that last case the
 * command must keep what the in-process filter keeps.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "bets/chip_stream.h"
#include "core/text_codec.h"
#include "data/ado_base.h"
#include "filters/families/media_filter.h"
#include "filters/filter_factory.h"
#include "support/test_support.h"

namespace velquor {
namespace {

namespace fs = std::filesystem;

class MediaCommands : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(File("records.txt"), std::ios::binary) << *Utf8ToGbk(
            "[中国足球胜负彩票]\r\n2099001  2099-01-05  31031031031031  0  0  0  0  0\r\n");
        // The import makes issue 2099001 exist, so the first show below fails only for want of
        // stored tips.
        ASSERT_EQ(Run({"db", "import", File("records.txt").string()}).status, 0);
    }
    testing::TCliRun Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--home", (dir.Path() / "home").string()});
        return testing::Cli(args);
    }
    fs::path File(const char* name) const { return dir.Path() / name; }
    testing::TTempDir dir;
};

TEST_F(MediaCommands, ShowsTheIssueTipsAsStored) {
    auto r = Run({"media", "show", "2099001"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "对不起，您的数据库中本期媒体推荐数据为空！\n");
    {
        // The database is opened in its own block, so db goes out of scope before the command
        // reads the same file again.
        TdmLottery db;
        ASSERT_TRUE(db.OpenDatabase(dir.Path() / "home" / "Data" / "derud.db"));
        // Each row goes in through bound parameters, so the first name, with its quote and SQL
        // text, must come back verbatim, and the rows in the order inserted.
        for (const char* name : {"周报'; DROP TABLE FL_Issue; --", "足彩310"})
            ASSERT_TRUE(db.ExecSql(
                "INSERT INTO FL_MediaCommend(LotIssue, MediaName, Commend) VALUES(?, ?, ?)",
                {"2099001", name, "3(10)333333333333"}));
    }
    r = Run({"media", "show", "2099001"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "周报'; DROP TABLE FL_Issue; -- 3(10)333333333333\n足彩310 3(10)333333333333\n");
}

TEST_F(MediaCommands, HitsOfABetPerTipAndRefusals) {
    std::ofstream(File("a.zsm"), std::ios::binary) << *Utf8ToGbk(
        "E|0-1\r\nY|体坛周报|33333333333333|8-12|6-14|保留\r\n"
        "n|足彩310|(31)(31)(31)(31)(31)(31)(31)(31)(31)(31)(31)(31)(31)(31)|8-12|6-14|删除\r\n");
    // Hits per row: the first row's tips share only the five leading 3s with 33333111110000,
    // giving 5; the second row allows 3 or 1 at every match, so the five 3s and five 1s hit,
    // giving 10.
    auto r = Run({"media", "hits", File("a.zsm").string(), "33333111110000"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "体坛周报 5\n足彩310 10\n");

    // An empty line is passed over, as the filter passes it over.
    std::ofstream(File("blank.zsm"), std::ios::binary)
        << *Utf8ToGbk("Y|体坛周报|33333333333333|8-12|6-14|保留\r\n\r\n");
    r = Run({"media", "hits", File("blank.zsm").string(), "33333111110000"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "体坛周报 5\n");

    std::ofstream(File("short.zsm"), std::ios::binary) << "Y|a|33333333333333|8-12\r\n";
    r = Run({"media", "hits", File("short.zsm").string(), "33333111110000"});
    EXPECT_EQ(r.status, 1);
    // rfind with position 0 only tests that the error starts with this text.
    EXPECT_EQ(r.err.rfind("打开文件失败！\r\n文件格式错误或文件已损坏！", 0), 0u) << r.err;
    // A 13-code bet is an argument error with status 2, not a file refusal with status 1.
    r = Run({"media", "hits", File("a.zsm").string(), "3333311111000"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "对不起，3333311111000 不是一注 14 场的单式投注！\n");
}

// A scheme whose super media filter names a file and one holding rows keep
// what the filter keeps bet by bet.
TEST_F(MediaCommands, FilterRunsSchemesWithTheSuperMediaFilter) {
    const std::string rows = "E|0-1\r\nY|体坛周报|(31)3(10)33(310)1100(30)311|7-11|5-13|保留\r\n"
                             "Y|足彩310|0(103)3(01)31(03)10(013)1(03)33|0-6|0-14|删除\r\n"
                             "Y|南方体育|3,1,0,3,1,0,3,1,0,3,1,0,3,1|3-9|2-10|保留\r\n";
    std::ofstream(File("m.zsm"), std::ios::binary) << *Utf8ToGbk(rows);
    // The same rows are tried once as a path to the .zsm file and once as the filter text itself.
    for (const std::string& text : {File("m.zsm").string(), rows}) {
        TFilterFactory scheme;
        TFilter* f = scheme.FilterByName(kSupMediaName);
        ASSERT_NE(f, nullptr);
        f->Text = text;
        const auto file = dir.Path() / "媒体.zcp";
        // Removing the scheme file makes each pass save a fresh file rather than find the first
        // pass's one.
        fs::remove(file);
        ASSERT_TRUE(scheme.SaveToFile(file));
        ASSERT_TRUE(f->Init());
        TChipStream in;
        std::vector<std::string> expected;
        for (int i = 0; i < 20000; ++i) {
            const int32_t index =
                static_cast<int32_t>((static_cast<int64_t>(i) * 104729) % kSpaceSize);
            in.AddBin(IndexBin(index));
            if (!scheme.IsFilteredOut(TCurrentBet::FromText(IndexText(index))))
                expected.push_back(IndexText(index));
        }
        ASSERT_GT(expected.size(), 500u);
        ASSERT_LT(expected.size(), 19500u);
        ASSERT_TRUE(in.SaveToResultFile(File("in.zsf")));
        const auto r = Run({"filter", "--scheme", file.string(), File("in.zsf").string(),
                            File("out.txt").string()});
        ASSERT_EQ(r.status, 0) << r.err;
        TChipStream kept;
        ASSERT_GE(kept.LoadFromResultFile(File("out.txt")), 0);
        EXPECT_EQ(testing::TextsOf(kept), expected);
    }
}

} // namespace
} // namespace velquor
