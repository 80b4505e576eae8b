/*
 * Runs the command-line program end to end on a temporary home folder. SetUp imports two issue
 * records, 2099001 drawn as 31031031031031 and 2099002 still open. It then writes the same 14
 * matches of odds twice: as an INI file with one European bookmaker and as a bare one-line file.
 * Each test calls Run, which puts --home in front of every command, and checks the exit status,
 * stdout and stderr. Many tests then read derud.db under home/Data to see what a command stored.
 * Status 1 marks a refused operation and status 2 a misused command line.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/a_chip_func.h"
#include "core/text_codec.h"
#include "data/ado_base.h"
#include "data/euro_bet.h"
#include "filters/filter_factory.h"
#include "support/test_support.h"

namespace velquor {
namespace {

namespace fs = std::filesystem;
using testing::Cli;
using testing::ReadAll;

// Two issues far from the starting history: one drawn, one open.
const std::string kRecords = "[中国足球胜负彩票]\r\n"
                             "2099001  2099-01-05  31031031031031  0  0  0  0  0\r\n"
                             "2099002  2099-01-12  0  0  0  0  0  0\r\n";

// Match 1 favours the away side, match 2 is level; the rest favour home.
std::string Odds() {
    std::string odds = "4.10#3.40#1.85#2.50#2.50#3.00#";
    // Each match adds 15 characters, so Odds().substr(15) drops exactly match 1 and cutting 15
    // characters from the end drops match 14.
    for (int m = 2; m < kMatches; ++m) odds += "1.50#3.80#6.25#";
    return odds;
}

class OddsCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // The records go to disk as GBK bytes in binary mode, so the CRLF line ends and the
        // Chinese header reach the importer unchanged.
        std::ofstream(File("records.txt"), std::ios::binary) << *Utf8ToGbk(kRecords);
        // A fatal failure in SetUp stops the test body from running, so no test works on a
        // half-built database.
        ASSERT_EQ(Run({"db", "import", File("records.txt").string()}).status, 0);
        // The INI form is a [欧洲赔率] section with one bookmaker line; imported without --company it
        // is stored as bookmaker 1, as ABookmakerReplacesOnlyItsOwnOdds shows.
        ASSERT_TRUE(WriteGbkLines(File("ini.pl"), {"[欧洲赔率]", "威廉希尔=" + Odds()}));
        // The one-line form holds only ASCII, so it needs no conversion.
        std::ofstream(File("line.pl"), std::ios::binary) << Odds();
    }
    testing::TCliRun Run(std::vector<std::string> args) {
        // Every command sees the same home folder, so data imported by one Run is visible to the
        // next Run and to Sql.
        args.insert(args.begin(), {"--home", (dir.Path() / "home").string()});
        return Cli(args);
    }
    fs::path File(const char* name) const { return dir.Path() / name; }
    // Opens the database the CLI uses and runs one statement; an ASSERT failing here leaves only
    // this helper, but the test is still marked failed.
    void Sql(std::string_view sql, const TDbParams& params = {}) {
        TdmLottery db;
        ASSERT_TRUE(db.OpenDatabase(dir.Path() / "home" / "Data" / "derud.db"));
        ASSERT_TRUE(db.ExecSql(sql, params)) << db.LastError();
    }
    testing::TTempDir dir;
};

TEST_F(OddsCommands, ImportShowAndBetAgreeWithTheComputation) {
    // Imports the first European bookmaker of the INI file for the drawn issue.
    auto r = Run({"odds", "import", "2099001", File("ini.pl").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "恭喜，本期赔率数据保存成功！\n");

    r = Run({"odds", "show", "2099001"});
    EXPECT_EQ(r.status, 0);
    std::string expected = "1 4.10 3.40 1.85\n2 2.50 2.50 3.00\n";
    for (int m = 3; m <= kMatches; ++m) expected += std::to_string(m) + " 1.50 3.80 6.25\n";
    EXPECT_EQ(r.out, expected);

    // BonusExp and its zone are not written out by hand; they come from the library's own
    // computation, and the command must print the same values.
    const TOutcomeStats s = TEuroBet::OutcomeStats(
        TEuroBet::ParseOdds(Odds()), TEuroBet::MaskToCodes(TAChipFunc::TextToBin("01333333333333")),
        true);
    // The bet picks away in match 1 (1.85), draw in match 2 (2.50) and home (1.50) in every other
    // match.
    r = Run({"odds", "bet", "2099001", "01333333333333"});
    EXPECT_EQ(r.status, 0) << r.err;
    // 1.85 + 2.50 + 12 × 1.50; the product stands at rank 1: every other
    // outcome has larger odds somewhere.
    EXPECT_EQ(r.out, "OddsSum 22.35\nOddsProduct 600.075\nProbID 1\nProbZone 0\nBonusExp " +
                         std::to_string(s.BonusExp) + "\nBonusExpZone " +
                         std::to_string(s.BonusExpZone) + "\n");
    // The product is kept in ten-thousandths, so 600.075 is stored as 6000750.
    EXPECT_EQ(s.Product, 6000750);

    // Importing stored the derived columns of the drawn issue at once.
    TdmLottery db;
    ASSERT_TRUE(db.OpenDatabase(dir.Path() / "home" / "Data" / "derud.db"));
    // The drawn result has 3 in match 1, which takes the 4.10 odds, so some outcome has a smaller
    // product and the stored rank exceeds 1.
    EXPECT_GT(db.QueryInt("SELECT ProbID FROM FL_LossRatio WHERE LotIssue = '2099001'", 0), 1);
}

TEST_F(OddsCommands, ABookmakerReplacesOnlyItsOwnOdds) {
    // Bookmaker 2 first, then the default bookmaker, then bookmaker 2 again from the other file
    // form.
    ASSERT_EQ(Run({"odds", "import", "2099002", File("line.pl").string(), "--company", "2"}).status,
              0);
    ASSERT_EQ(Run({"odds", "import", "2099002", File("line.pl").string()}).status, 0);
    ASSERT_EQ(Run({"odds", "import", "2099002", File("ini.pl").string(), "--company", "2"}).status,
              0);
    TdmLottery db;
    ASSERT_TRUE(db.OpenDatabase(dir.Path() / "home" / "Data" / "derud.db"));
    // There is one row per bookmaker: the second import for bookmaker 2 replaced its row instead
    // of adding one, and bookmaker 1 kept its row.
    EXPECT_EQ(db.QueryJoined("SELECT PubCompany FROM FL_LossRatio WHERE LotIssue = '2099002' "
                             "ORDER BY PubCompany",
                             ",", false),
              "1,2");
}

TEST_F(OddsCommands, BadInputChangesNothing) {
    std::ofstream(File("words.pl"), std::ios::binary) << "no odds here";
    // Match 1's home odds are oversized. The other 13 matches come from Odds() minus its first 15
    // characters, so only that one value is wrong.
    std::ofstream(File("huge.pl"), std::ios::binary) << "99999999999999#3#4#" << Odds().substr(15);
    struct TCase {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    // Issue 2099003 was never imported, and a missing file gets the same message as a file without
    // odds. --company 0 is outside 1..2147483647 and counts as misuse. show fails because nothing
    // was imported yet. bet wants exactly one 14-match single, so a short bet and a compound are
    // both refused. hits needs a drawn issue and stored tips.
    const std::vector<TCase> cases{
        {{"odds", "import", "2099003", File("line.pl").string()}, 1, "对不起，该期数据不存在！\n"},
        {{"odds", "import", "2099001", File("words.pl").string()},
         1,
         "对不起，" + File("words.pl").string() + " 中没有可用的赔率数据！\n"},
        {{"odds", "import", "2099001", File("missing.pl").string()},
         1,
         "对不起，" + File("missing.pl").string() + " 中没有可用的赔率数据！\n"},
        {{"odds", "import", "2099001", File("line.pl").string(), "--company", "0"},
         2,
         "对不起，--company 需要 1 到 2147483647 之间的整数！\n"},
        {{"odds", "import", "2099001", File("huge.pl").string()},
         1,
         "对不起，第 1 场的主胜赔率“99999999999999”过大！\n"},
        {{"odds", "show", "2099001"}, 1, "对不起，2099001 期胜负赔率数据为空！\n"},
        {{"odds", "bet", "2099001", "3333"}, 2, "对不起，3333 不是一注 14 场的单式投注！\n"},
        {{"odds", "bet", "2099001", "(31)3333333333333"},
         2,
         "对不起，(31)3333333333333 不是一注 14 场的单式投注！\n"},
        {{"tips", "hits", "2099002"}, 1, "对不起，2099002 期还没有开奖结果！\n"},
        {{"tips", "hits", "2099001"}, 1, "对不起，媒体推荐投注为空！\n"},
    };
    for (const auto& c : cases) {
        const auto r = Run(c.args);
        // The command words identify the failing case in the message.
        EXPECT_EQ(r.status, c.status) << c.args[1] << c.args[2];
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
    TdmLottery db;
    ASSERT_TRUE(db.OpenDatabase(dir.Path() / "home" / "Data" / "derud.db"));
    // No refused import left a row behind.
    EXPECT_EQ(db.QueryInt("SELECT COUNT(*) FROM FL_LossRatio", -1), 0);
}

TEST_F(OddsCommands, TipHitsOfEveryMedium) {
    Sql("INSERT INTO FL_MediaCommend(LotIssue, MediaName, Commend) VALUES "
        "('2099001', '足彩310', '(310)0000000000000'), ('2099001', '北京晚报', '00000000000000'), "
        "('2099002', '北京晚报', '31031031031031')");
    // Against 31031031031031 the zeros stand at matches 3, 6, 9 and 12. So 00000000000000 hits 4
    // matches, and (310) in match 1 adds a fifth hit for 足彩310; the 2099002 tip is not counted.
    const auto r = Run({"tips", "hits", "2099001"});
    EXPECT_EQ(r.status, 0) << r.err;
    // Ordered by name; against 31031031031031.
    EXPECT_EQ(r.out, "北京晚报 4\n足彩310 5\n");
}

TEST_F(OddsCommands, ResultSortByOddsNeedsTheIssueOdds) {
    const std::vector<std::string> bets{"(01)1333333333333", "31333333333333"};
    {
        // The block ends the store's lifetime before the command opens in.txt.
        TChipStream store = testing::StoreOf(bets);
        ASSERT_TRUE(store.SaveToResultFile(File("in.txt")));
    }
    auto r = Run({"result", "sort", File("in.txt").string(), File("out.txt").string(), "--mode",
                  "25", "--issue", "2099001"});
    // Sorting by odds without stored odds for the issue fails before any output file is made.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "对不起，2099001 期胜负赔率数据为空！\n");
    EXPECT_FALSE(fs::exists(File("out.txt")));

    // Stores the one-line odds for 2099001 under the default bookmaker.
    ASSERT_EQ(Run({"odds", "import", "2099001", File("line.pl").string()}).status, 0);
    // The compound is expanded; match 1 decides: 1.85, 3.40 or 4.10.
    r = Run({"result", "sort", File("in.txt").string(), File("out.txt").string(), "--mode", "26",
             "--issue", "2099001"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The compound gives two bets and 31333333333333 a third, and the three differ only in match
    // 1. Mode 26 orders them by 4.10, 3.40, 1.85 and mode 23 in reverse.
    EXPECT_EQ(ReadAll(File("out.txt")), "31333333333333\r\n11333333333333\r\n01333333333333\r\n");
    r = Run({"result", "sort", File("in.txt").string(), File("out.txt").string(), "--mode", "23",
             "--issue", "2099001"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadAll(File("out.txt")), "01333333333333\r\n11333333333333\r\n31333333333333\r\n");
}

TEST_F(OddsCommands, OddsFilesShowAndBackfill) {
    std::string rows;
    rows = "1 4.10 3.40 1.85\n2 2.50 2.50 3.00\n";
    for (int m = 3; m <= kMatches; ++m) rows += std::to_string(m) + " 1.50 3.80 6.25\n";
    for (const char* file : {"ini.pl", "line.pl"}) {
        // Both file forms must list the same odds for each match.
        const auto r = Run({"odds", "file", "show", File(file).string()});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, rows);
    }
    // 4.10 3.40 1.85 are 22 %, 26 %, 49 %; 2.50 2.50 3.00 are 36 %, 36 %, 30 %;
    // 1.50 3.80 6.25 are 60 %, 24 %, 14 %
    auto r = Run({"odds", "backfill", File("ini.pl").string(), "--range", "25"});
    ASSERT_EQ(r.status, 0) << r.err;
    // At 25 %, match 1 keeps 1 (26 %) and 0 (49 %), match 2 keeps all three codes, and every other
    // match keeps only 3 (60 %): 2 × 3 = 6 bets.
    EXPECT_EQ(r.out, "(01)(310)333333333333\n6\n");
    // Without --range each match keeps only its most likely code; in match 2 the tie between home
    // and draw keeps 3.
    r = Run({"odds", "backfill", File("line.pl").string()});
    EXPECT_EQ(r.out, "03333333333333\n1\n");
    // With --issue the odds come from the database, which has none for 2099002 yet.
    r = Run({"odds", "backfill", "--issue", "2099002", "--range", "25"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "对不起，2099002 期胜负赔率数据为空！\n");
    ASSERT_EQ(Run({"odds", "import", "2099002", File("line.pl").string()}).status, 0);
    // The same odds imported for the issue give the same compound as the INI file.
    r = Run({"odds", "backfill", "--issue", "2099002", "--range", "25"});
    EXPECT_EQ(r.out, "(01)(310)333333333333\n6\n");

    // damaged files and wrong use
    const struct {
        std::string bytes;
        std::string says;
    } damaged[] = {
        {Odds().substr(0, Odds().size() - 15), "这里有 39 个"},
        {"4.10#x#1.85#" + Odds().substr(15), "第 1 场的平赔率“x”不是数字"},
        {"4.10#3.40#0#" + Odds().substr(15), "第 1 场的客胜赔率必须大于 0"},
        {"", "没有赔率数据"},
    };
    // Each damaged file must be refused by both commands, with nothing on stdout and the reason in
    // stderr. The cases are: 13 matches giving 39 values, a non-number, a zero away odds and an
    // empty file.
    for (const auto& d : damaged) {
        std::ofstream(File("bad.pl"), std::ios::binary) << d.bytes;
        for (const char* cmd : {"show", "backfill"}) {
            r = cmd == std::string("show") ? Run({"odds", "file", "show", File("bad.pl").string()})
                                           : Run({"odds", "backfill", File("bad.pl").string()});
            EXPECT_EQ(r.status, 1) << d.says;
            EXPECT_TRUE(r.out.empty());
            EXPECT_NE(r.err.find(d.says), std::string::npos) << r.err;
        }
    }
    // A file together with --issue, neither source, or a range above 100 is misuse with status 2,
    // while --type 亚盘 on this file is refused with status 1.
    EXPECT_EQ(Run({"odds", "backfill", File("ini.pl").string(), "--issue", "2099002"}).status, 2);
    EXPECT_EQ(Run({"odds", "backfill"}).status, 2);
    EXPECT_EQ(Run({"odds", "backfill", File("ini.pl").string(), "--range", "101"}).status, 2);
    EXPECT_EQ(Run({"odds", "file", "show", File("ini.pl").string(), "--type", "亚盘"}).status, 1);
    // The help text must list the backfill command.
    EXPECT_NE(Run({"help"}).out.find("odds backfill"), std::string::npos);
}

// A scheme of the two odds filters runs without the database: the command
// keeps what the scheme keeps bet by bet.
TEST_F(OddsCommands, FilterRunsSchemesOfOddsFilters) {
    // The scheme is built in memory and saved. It is also run in-process, so the expected
    // survivors come from the same filters the command loads.
    TFilterFactory scheme;
    scheme.FilterByName("胜负赔率过滤")->Text = Odds() + ",PLH:20~40,PL1:nnnnnnnYYYYYYYY";
    // The grouped filter's text goes through EncodeText before it is stored, unlike the plain
    // filter's text.
    scheme.FilterByName("分组赔率过滤")->Text = TFilter::EncodeText(
        Odds() + ";K|赔率均值:YYYYnnnnnnnnnn:2~3.5\r\nD|客赔均值:YYYYYYYYYYYYYY:3~5\r\n");
    const auto file = File("odds.zcp");
    ASSERT_TRUE(scheme.SaveToFile(file));
    testing::TScriptedPrompt prompt;
    // InitAll prepares the filters with a scripted prompt before IsFilteredOut is asked.
    ASSERT_TRUE(scheme.InitAll(prompt));
    TChipStream in;
    std::vector<std::string> expected;
    for (int i = 0; i < 20000; ++i) {
        // Multiplying by a fixed step modulo kSpaceSize spreads the 20000 indexes over the outcome
        // space; the product is formed in 64 bits.
        const int32_t index = static_cast<int32_t>((static_cast<int64_t>(i) * 104729) % kSpaceSize);
        in.AddBin(IndexBin(index));
        if (!scheme.IsFilteredOut(TCurrentBet::FromText(IndexText(index))))
            expected.push_back(IndexText(index));
    }
    // These bounds make sure the scheme keeps some bets and drops others, so equal lists prove the
    // command filtered the same way.
    ASSERT_GT(expected.size(), 100u);
    ASSERT_LT(expected.size(), 19000u);
    ASSERT_TRUE(in.SaveToResultFile(File("in.zsf")));
    const auto r = Run(
        {"filter", "--scheme", file.string(), File("in.zsf").string(), File("out.txt").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    TChipStream kept;
    // The load must return a non-negative value before the lists are compared.
    ASSERT_GE(kept.LoadFromResultFile(File("out.txt")), 0);
    EXPECT_EQ(testing::TextsOf(kept), expected);
}

} // namespace
} // namespace velquor
