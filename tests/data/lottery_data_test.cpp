/*
 * Tests TLotteryData's operations that add, save and delete issues, match tables, media tips and
 * odds. Each operation returns a result whose Done and Message fields the tests check. Every test
 * opens its own TTestDb and reads the stored data back through TLotIssue, TLotteryData's getters
 * or raw SQL via TTestDb::Rows. The cases cover: texts with quotes and SQL fragments, match tables
 * that need their issue, messages for wrongly typed fields, result-code filtering, odds per
 * bookmaker, media tip bet counts and deletes that take dependent rows along.
 */
#include "data/lottery_data.h"

#include <gtest/gtest.h>

#include "data/issue_db.h"
#include "data/lot_issue.h"

namespace velquor {
namespace {

using testing::Day;
using testing::TTestDb;

const std::string R1 = "31031031031031";

// Texts that would change other rows, or fail, if they were spliced into SQL.
const std::vector<std::string> kHostile{
    "2026'001",    "x'); DELETE FROM FL_Issue; --", "\" OR \"1\"=\"1",
    "' OR '1'='1", "DROP TABLE FL_Player",          "a;b;--",
    "中'文\\",
};

// Each text gets a fresh database holding a fixed issue 2026009 with one match and one tip. The
// text is then used as the issue, team, media name, tip and odds, read back, updated and deleted.
// Afterwards the tables must equal the snapshot taken before.
TEST(LotteryData, HostileTextsAreStoredAndReadBackUnchanged) {
    for (const std::string& text : kHostile) {
        SCOPED_TRACE(text);
        TTestDb t;
        t.Exec("INSERT INTO FL_Issue(LotIssue, Result) VALUES('2026009', ?)", {R1});
        t.Exec("INSERT INTO FL_Player(LotIssue, ItemID, HostTeam, VisitTeam) VALUES('2026009', 1, "
               "'a', 'b')");
        t.Exec("INSERT INTO FL_MediaCommend(LotIssue, MediaName, Commend) VALUES('2026009', 'm', "
               "'3')");
        const std::string before = t.Rows("SELECT * FROM FL_Issue") +
                                   t.Rows("SELECT * FROM FL_Player") +
                                   t.Rows("SELECT * FROM FL_MediaCommend");
        TLotteryData data(t.db);
        TIssueFields fields;
        fields.LotIssue = text;
        fields.EndTime = Day("2026-03-10");
        EXPECT_TRUE(data.AddIssue(fields).Done);
        TMatchTable table;
        // A match row holds host, visitor and match number. Only row 0 is filled, yet GetMatches
        // returns 14 rows, so saving a match table writes all fourteen.
        table[0] = {text, text, "0"};
        EXPECT_TRUE(data.SaveMatchTable(text, table).Done);
        EXPECT_TRUE(data.AddMediaTip(text, text, text, false).Done);
        EXPECT_TRUE(data.SaveOdds(text, text, Day("2026-03-10")).Done);

        TLotIssue issues(t.db);
        TLotIssueInfo info;
        EXPECT_TRUE(issues.GetIssueInfo(text, info, false));
        const TArrTeamVs m = issues.GetMatches(text);
        ASSERT_EQ(m.size(), 14u);
        EXPECT_EQ(m[0].sHostTeam, text);
        EXPECT_EQ(m[0].sVisitTeam, text);
        const auto tips = data.GetMediaTips(text);
        ASSERT_EQ(tips.size(), 1u);
        EXPECT_EQ(tips[0].MediaName, text);
        EXPECT_EQ(tips[0].Commend, text);
        EXPECT_EQ(data.LoadOdds(text), text);
        // The new tip contains a quote as well, so the update path gets the same check.
        EXPECT_TRUE(data.UpdateMediaTip(text, text, "3'1").Done);
        EXPECT_EQ(data.GetMediaTips(text)[0].Commend, "3'1");

        // the other issue's rows are as they were
        EXPECT_EQ(t.Rows("SELECT * FROM FL_Issue WHERE LotIssue = '2026009'") +
                      t.Rows("SELECT * FROM FL_Player WHERE LotIssue = '2026009'") +
                      t.Rows("SELECT * FROM FL_MediaCommend WHERE LotIssue = '2026009'"),
                  before);
        EXPECT_TRUE(data.DeleteMediaTip(text, text).Done);
        EXPECT_TRUE(data.DeleteIssue(text).Done);
        // The snapshot has no FL_LossRatio part, so this also requires DeleteIssue to have removed
        // the odds row saved for the text.
        EXPECT_EQ(t.Rows("SELECT * FROM FL_Issue") + t.Rows("SELECT * FROM FL_Player") +
                      t.Rows("SELECT * FROM FL_MediaCommend") +
                      t.Rows("SELECT LotIssue FROM FL_LossRatio"),
                  before);
    }
}

TEST(LotteryData, AMatchTableNeedsItsIssue) {
    TTestDb t;
    t.Exec("INSERT INTO FL_Issue(LotIssue) VALUES('2026001')");
    t.Exec("INSERT INTO FL_Player(LotIssue, ItemID, HostTeam, VisitTeam) VALUES('2026002', 1, 'a', "
           "'b')");
    TLotteryData data(t.db);
    TMatchTable table;
    table[0] = {"切尔西", "利兹联", "77"};
    // 2026002 has FL_Player rows but no FL_Issue row. The save fails, and the row check shows the
    // existing rows unchanged.
    const auto missing = data.SaveMatchTable("2026002", table);
    EXPECT_FALSE(missing.Done);
    EXPECT_EQ(missing.Message, "对不起，该期数据不存在！");
    EXPECT_EQ(t.Rows("SELECT * FROM FL_Player"), "2026002|1|a|b|0|null");

    // Row 1 has a padded host and an empty visitor and match number. The host is trimmed, the
    // visitor gets a default name and the number becomes 0. Rows left unset, such as 13, get
    // default names for both teams.
    table[1] = {" 热刺 ", "", ""};
    const auto saved = data.SaveMatchTable("2026001", table);
    EXPECT_TRUE(saved.Done);
    EXPECT_EQ(saved.Message, "2026001 期足彩对阵表更新成功！");
    const TArrTeamVs m = TLotIssue(t.db).GetMatches("2026001");
    ASSERT_EQ(m.size(), 14u);
    EXPECT_EQ(m[0].sHostTeam + "|" + m[0].sVisitTeam + "|" + std::to_string(m[0].MatchID),
              "切尔西|利兹联|77");
    EXPECT_EQ(m[1].sHostTeam + "|" + m[1].sVisitTeam + "|" + std::to_string(m[1].MatchID),
              "热刺|客队|0");
    EXPECT_EQ(m[13].sHostTeam + "|" + m[13].sVisitTeam, "主队|客队");

    // a match number that is no number saves nothing
    table[0].MatchID = "7 OR 1=1";
    // One non-integer match number refuses the whole save, so match 1 keeps the 77 stored before.
    const auto refused = data.SaveMatchTable("2026001", table);
    EXPECT_EQ(refused.Message, "对不起，第 1 场的比赛编号必须为一整数！");
    EXPECT_EQ(TLotIssue(t.db).GetMatches("2026001")[0].MatchID, 77);

    // A blank issue is refused with a message. Deleting 2026001's table leaves 2026002's row in
    // place.
    EXPECT_EQ(data.DeleteMatchTable(" ").Message, "对不起，请选择要删除的彩票期号！");
    EXPECT_TRUE(data.DeleteMatchTable("2026001").Done);
    EXPECT_EQ(t.Rows("SELECT LotIssue FROM FL_Player"), "2026002");
}

TEST(LotteryData, IssueFieldsAsTyped) {
    // Each case types Sale and Count1 on an otherwise fixed issue. done, message and saleWrong are
    // what AddIssue must return, and the row count shows whether a row was written. A non-integer
    // sale sets SaleFieldWrong. A bad count gets only the general add failure.
    struct Case {
        const char* name;
        std::string sale, count1;
        bool done;
        std::string message;
        bool saleWrong;
    } cases[] = {
        {"numbers", "30000000", "2", true, "", false},
        {"a sale that is no integer asks for the sale field", "3.5", "2", false,
         "对不起，销售金额必须为一整数！", true},
        {"an empty sale is unknown", "", "2", true, "", false},
        {"a blank sale is unknown too", " ", "2", true, "", false},
        {"a count that is no number fails the add", "1", "x", false,
         "对不起，彩票期号信息添加失败！\r\n请检查是否该期数据已经存在，或者数据输入错误。", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTestDb t;
        TLotteryData data(t.db);
        TIssueFields f;
        f.LotIssue = "2026001";
        f.EndTime = Day("2026-03-10 20:00");
        f.Result = " 3103x10310310310 ";
        f.Sale = c.sale;
        f.Count1 = c.count1;
        const auto added = data.AddIssue(f);
        EXPECT_EQ(added.Done, c.done);
        EXPECT_EQ(added.Message, c.message);
        EXPECT_EQ(added.SaleFieldWrong, c.saleWrong);
        EXPECT_EQ(t.Count("FL_Issue"), c.done ? 1 : 0);
    }
    TTestDb t;
    TLotteryData data(t.db);
    TIssueFields f;
    f.LotIssue = "2026001";
    f.Result = "31";
    // Adding the same issue a second time fails with the general add message.
    EXPECT_TRUE(data.AddIssue(f).Done);
    EXPECT_EQ(data.AddIssue(f).Message,
              "对不起，彩票期号信息添加失败！\r\n请检查是否该期数据已经存在，或者数据输入错误。");
    f.EndTime = Day("2026-03-10 20:00");
    // The 16-character result is stored as its first 14 characters, as the row check below shows.
    f.Result = "3103103103103103";
    f.Sale = "100";
    // A Bonus2 of "-" makes SaveIssue fail with its save message. With "12" the same fields save.
    f.Bonus2 = "-";
    EXPECT_EQ(data.SaveIssue(f).Message, "对不起，本期数据保存失败！");
    f.Bonus2 = "12";
    EXPECT_TRUE(data.SaveIssue(f).Done);
    EXPECT_EQ(t.Rows("SELECT LotIssue, EndTime, Result, Sale, Bonus2 FROM FL_Issue"),
              "2026001|2026-03-10 20:00:00|31031031031031|100|12");
    // a closing time that is no date changes nothing
    f.EndTime = 999999999999999;
    EXPECT_EQ(data.SaveIssue(f).Message, "对不起，截止日期必须在 1900 年至 9999 年之间！");
    EXPECT_EQ(t.Rows("SELECT EndTime FROM FL_Issue"), "2026-03-10 20:00:00");
}

TEST(LotteryData, ResultInputKeepsResultCodesOnly) {
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"31 0a*#", "310*#"},
        {"3103103103103103", "31031031031031"},
        {"２3", "3"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TLotteryData::FilterResultInput(c.typed), c.kept) << c.typed;
}

TEST(LotteryData, OddsOfTheEditedBookmaker) {
    TTestDb t;
    t.Exec(
        "INSERT INTO FL_LossRatio(LotIssue, PubCompany, LossRatio) VALUES('2026001', 2, 'other')");
    TLotteryData data(t.db);
    EXPECT_EQ(data.LoadOdds("2026001"), "other");
    const auto saved = data.SaveOdds("2026001", "1.5#3.2#", Day("2026-03-10 15:00"));
    EXPECT_EQ(saved.Message, "恭喜，本期赔率数据保存成功！");
    EXPECT_TRUE(data.SaveOdds("2026001", "1.6#3.1#", Day("2026-03-11")).Done);
    EXPECT_EQ(data.LoadOdds("2026001"), "1.6#3.1#");
    // Two saves leave a single bookmaker 1 row holding the later odds and the later date.
    // Bookmaker 2's row is untouched, and its PubDate stays null.
    EXPECT_EQ(t.Rows("SELECT PubCompany, LossRatio, PubDate FROM FL_LossRatio ORDER BY PubCompany"),
              "1|1.6#3.1#|2026-03-11 00:00:00,2|other|null");
    EXPECT_TRUE(data.DeleteOdds("2026001").Done);
    EXPECT_EQ(data.LoadOdds("2026001"), "other");
}

TEST(LotteryData, MediaTipsWithTheirBetCounts) {
    TTestDb t;
    TLotteryData data(t.db);
    const std::string tip = "3(10)3(01)3333333333";
    // The tip has two bracketed double choices, so it counts 2 × 2 = 4 bets. A plain one-per-match
    // tip counts 1. With true, the stored media name gets "_4" appended, as the row check below
    // shows.
    EXPECT_TRUE(data.AddMediaTip("2026001", "彩民周刊", tip, true).Done);
    EXPECT_TRUE(data.AddMediaTip("2026001", "足彩310", "31333333333333", false).Done);
    // The same media name twice in one issue is refused. The same name in another issue is
    // accepted.
    EXPECT_EQ(data.AddMediaTip("2026001", "足彩310", tip, false).Message,
              "添加失败，可能本期已经有同名媒体数据存在！");
    EXPECT_TRUE(data.AddMediaTip("2026002", "足彩310", tip, false).Done);
    EXPECT_EQ(t.Rows("SELECT MediaName, FsCount FROM FL_MediaCommend WHERE LotIssue = '2026001' "
                     "ORDER BY MediaName"),
              "彩民周刊_4|4,足彩310|1");
    t.Exec("UPDATE FL_MediaCommend SET MatchNum = 12");
    // UpdateMediaTip recomputes FsCount (1 becomes 4) and resets MatchNum to 0 for the edited
    // issue only. 2026002's row keeps its 12.
    EXPECT_TRUE(data.UpdateMediaTip("2026001", "足彩310", tip).Done);
    EXPECT_EQ(
        t.Rows("SELECT Commend, FsCount, MatchNum FROM FL_MediaCommend WHERE MediaName = '足彩310' "
               "ORDER BY LotIssue"),
        tip + "|4|0," + tip + "|4|12");
    // ClearMediaTips removes only that issue's tips.
    EXPECT_TRUE(data.ClearMediaTips("2026001").Done);
    EXPECT_TRUE(data.GetMediaTips("2026001").empty());
    EXPECT_EQ(data.GetMediaTips("2026002").size(), 1u);
}

TEST(LotteryData, DeletingIssuesTakesWhatHangsOnThem) {
    TTestDb t;
    t.Exec("INSERT INTO FL_Issue(LotIssue) VALUES('2026001'), ('2026002')");
    for (const char* issue : {"2026001", "2026002"}) {
        t.Exec("INSERT INTO FL_Player(LotIssue, ItemID) VALUES(?, 1)", {issue});
        t.Exec("INSERT INTO FL_MediaCommend(LotIssue, MediaName) VALUES(?, 'm')", {issue});
        t.Exec("INSERT INTO FL_LossRatio(LotIssue, PubCompany) VALUES(?, 1)", {issue});
    }
    TLotteryData data(t.db);
    EXPECT_EQ(TLotteryData::DeleteIssueQuestion("2026001"),
              "确实要删除 [2026001] "
              "期彩票记录吗？\r\n注意：删除彩票期号时，其相关对阵、赔率及媒体数据将被一并删除！");
    // DeleteIssue removes the issue and its rows in all three dependent tables, and leaves
    // 2026002's rows in place. ClearAllIssues then empties all four tables.
    EXPECT_TRUE(data.DeleteIssue("2026001").Done);
    for (const char* table : {"FL_Issue", "FL_Player", "FL_MediaCommend", "FL_LossRatio"})
        EXPECT_EQ(t.Rows("SELECT LotIssue FROM " + std::string(table)), "2026002") << table;
    EXPECT_TRUE(data.ClearAllIssues().Done);
    for (const char* table : {"FL_Issue", "FL_Player", "FL_MediaCommend", "FL_LossRatio"})
        EXPECT_EQ(t.Count(table), 0) << table;
}

} // namespace
} // namespace velquor
