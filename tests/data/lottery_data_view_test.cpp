/*
 * Tests TLotteryDataView's static helpers, which build issue numbers, odds cells, row titles and
 * media tip text, and its listing helpers, which read issues and matches from a database. Pure
 * helpers are checked with literal inputs and tables of cases. Database tests use the fixture,
 * which opens a fresh database file in a temporary folder. They insert rows with raw SQL and then
 * read them back through ListIssues, SaveIssue, StartingIssue and the match queries. The save test
 * runs the window's round trip: a listed row is turned into text fields by FigureText and written
 * back by TLotteryData::SaveIssue.
 */
#include "data/lottery_data_view.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "data/match.h"
#include "support/test_support.h"

namespace velquor {
namespace {

using testing::ReadAll;
using testing::TTempDir;

// Google Test builds a new fixture object for each test, so each test gets its own folder and
// database file, and rows inserted by one test never reach another.
class LotteryDataViewDb : public ::testing::Test {
protected:
    void SetUp() override {
        // Asserting in SetUp stops the test before any query runs on a database that failed to
        // open; LastError is appended to the failure message.
        ASSERT_TRUE(db.OpenDatabase(dir.Path() / "derud.db")) << db.LastError();
    }
    // Params default to empty so plain SQL needs none; on failure the message carries both the SQL
    // text and the database error.
    void Exec(const std::string& sql, const TDbParams& params = {}) {
        ASSERT_TRUE(db.ExecSql(sql, params)) << sql << ": " << db.LastError();
    }
    // dir is declared before db, so it is constructed first and destroyed after db.
    TTempDir dir;
    TdmLottery db;
};

// The cases show the rule: the year must be four digits and the trimmed serial a number from 1 to
// 999, zero-padded to three digits, e.g. "2005" and " 7 " give "2005007"; a serial of 0, 1000,
// empty or negative, a two-digit year or a year with a letter all yield an empty string.
TEST(LotteryDataView, ComposeIssue) {
    struct Case {
        const char* year;
        const char* serial;
        const char* issue;
    } cases[] = {
        {"2005", "14", "2005014"},
        {"2005", "014", "2005014"},
        {" 2005 ", " 7 ", "2005007"},
        {"2005", "999", "2005999"},
        {"2005", "0", ""},
        {"2005", "1000", ""},
        {"05", "1", ""},
        {"20a5", "1", ""},
        {"2005", "", ""},
        {"2005", "-1", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TLotteryDataView::ComposeIssue(c.year, c.serial), c.issue)
            << c.year << "/" << c.serial;
    // IssueYear and IssueSerial split "2005014" back into "2005" and "014"; a three-character
    // issue has no serial and yields "".
    EXPECT_EQ(TLotteryDataView::IssueYear("2005014"), "2005");
    EXPECT_EQ(TLotteryDataView::IssueSerial("2005014"), "014");
    EXPECT_EQ(TLotteryDataView::IssueSerial("200"), "");
}

TEST(LotteryDataView, OddsCellsAndText) {
    // Cells are split at '#' and trimmed (" 3 " becomes "3"), and cells past the text are empty;
    // OddsText writes every cell followed by '#', so 3 filled cells plus 39 empty ones give 42 '#'
    // characters.
    const TOddsCells cells = TLotteryDataView::OddsCells("1.5#-# 3 #");
    EXPECT_EQ(cells[0], "1.5");
    EXPECT_EQ(cells[1], "-");
    EXPECT_EQ(cells[2], "3");
    EXPECT_EQ(cells[3], "");
    EXPECT_EQ(TLotteryDataView::OddsText(cells), "1.5#-#3#" + std::string(39, '#'));

    // A full text comes back unchanged; values after the 42nd are dropped.
    std::string full;
    // Builds "1.05#2.05#..." with one value per cell, so the text is already in the form OddsText
    // writes.
    for (int i = 0; i < kOddsCells; ++i) full += std::to_string(i + 1) + ".05#";
    EXPECT_EQ(TLotteryDataView::OddsText(TLotteryDataView::OddsCells(full)), full);
    EXPECT_EQ(TLotteryDataView::OddsText(TLotteryDataView::OddsCells(full + "9.9#8.8#")), full);
    // A last value without its "#" is still read.
    EXPECT_EQ(TLotteryDataView::OddsCells("1#2")[1], "2");
}

// FilterOddsInput keeps digits and only the first '.', dropping letters, commas and signs
// ("1a.2.3" becomes "1.23"); both long cases are cut to ten characters.
TEST(LotteryDataView, OddsCellTyping) {
    struct Case {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"1a.2.3", "1.23"},
        {"..5", ".5"},
        {"2,50", "250"},
        {"-", ""},
        {"12345678901234", "1234567890"},
        {"1.2345678901", "1.23456789"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TLotteryDataView::FilterOddsInput(c.typed), c.kept) << c.typed;
}

// Titles are placed by ItemID counted from 1, as "number host VS visit" with the host trimmed; a
// row without a match gets the placeholder teams, and ItemIDs 0 and 15 place nothing.
TEST(LotteryDataView, OddsRowTitles) {
    TArrTeamVs matches(4);
    matches[0].ItemID = 1;
    matches[0].sHostTeam = " 曼联 ";
    matches[0].sVisitTeam = "利物浦";
    matches[1].ItemID = 14;
    matches[1].sHostTeam = "拜仁";
    matches[1].sVisitTeam = "多特";
    matches[2].ItemID = 15; // beyond the ticket
    matches[2].sHostTeam = "x";
    matches[3].ItemID = 0;
    matches[3].sHostTeam = "y";
    const auto titles = TLotteryDataView::OddsRowTitles(matches);
    EXPECT_EQ(titles[0], "1 曼联 VS 利物浦");
    EXPECT_EQ(titles[1], "2 主队 VS 客队");
    EXPECT_EQ(titles[13], "14 拜仁 VS 多特");
}

TEST(LotteryDataView, MediaNames) {
    // Nine preset names, the first checked by text.
    EXPECT_EQ(TLotteryDataView::MediaNames().size(), 9u);
    EXPECT_EQ(TLotteryDataView::MediaNames().front(), "彩民周刊");
    // CheckMediaName returns an empty string for an acceptable name, preset or not, and an error
    // text for an empty or blank name or one holding '|' or a line break.
    EXPECT_EQ(TLotteryDataView::CheckMediaName(" 体坛导报 "), "");
    EXPECT_EQ(TLotteryDataView::CheckMediaName("任意媒体"), "");
    for (const char* bad : {"", "  ", "a|b", "a\nb", "a\rb"})
        EXPECT_FALSE(TLotteryDataView::CheckMediaName(bad).empty()) << bad;
    // JoinTips keeps only the tips, trimmed, joined by "\r\n" with no trailing break.
    EXPECT_EQ(TLotteryDataView::JoinTips({{"a", " 31031031031031 "}, {"b", "3(10)333333333333"}}),
              "31031031031031\r\n3(10)333333333333");
}

TEST(LotteryDataView, MediaExport) {
    TTempDir dir;
    const std::vector<TMediaTip> tips{{" 足彩310 ", "3(10)333333333333"},
                                      {"a|b", "31031031031031"},
                                      {"彩民周刊", "310\r\n31031031031031"},
                                      {"体坛导报", " 00000000000000 "}};
    // The media bet file keeps names; a name with "|" or a tip with a line
    // break would not read back and is left out.
    const auto mdc = dir.Path() / "tips.MDC";
    // The ".MDC" extension selects the name|tip line format; the name "a|b" and the tip with
    // "\r\n" are left out, so 2 of 4 are written and the message reports the 2 skipped.
    auto outcome = TLotteryDataView::ExportMediaTips(tips, mdc);
    EXPECT_TRUE(outcome.Ok);
    EXPECT_EQ(outcome.Count, 2);
    EXPECT_EQ(outcome.Message, "媒体数据导出完毕，有 2 条媒体数据无法写入文件，已略去！");
    EXPECT_EQ(ReadAll(mdc), "\xd7\xe3\xb2\xca"
                            "310|3(10)333333333333\r\n"
                            "\xcc\xe5\xcc\xb3\xb5\xbc\xb1\xa8|00000000000000\r\n");
    TArrMediaChip back;
    // Reading the file back gives two entries, so the skipped lines left the file readable, and
    // the name comes back trimmed.
    ASSERT_TRUE(TChipStream::LoadMedia(mdc, back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].Name, "足彩310");

    // Any other file holds the tips alone.
    const auto txt = dir.Path() / "tips.txt";
    // Without names, "a|b" is no longer a problem, so only the tip with a line break is dropped: 3
    // lines, each tip trimmed.
    outcome = TLotteryDataView::ExportMediaTips(tips, txt);
    EXPECT_EQ(outcome.Count, 3);
    EXPECT_EQ(ReadAll(txt), "3(10)333333333333\r\n31031031031031\r\n00000000000000\r\n");

    // Nothing that can be written, or a folder that is not there: no file.
    outcome = TLotteryDataView::ExportMediaTips({{"x", "1\n2"}}, dir.Path() / "none.txt");
    EXPECT_FALSE(outcome.Ok);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "none.txt"));
    outcome = TLotteryDataView::ExportMediaTips(tips, dir.Path() / "missing" / "tips.txt");
    EXPECT_FALSE(outcome.Ok);
    EXPECT_EQ(outcome.Count, 0);
    // An empty list gets its own message, which differs from the skipped-lines message.
    EXPECT_EQ(TLotteryDataView::ExportMediaTips({}, txt).Message, "对不起，媒体推荐投注为空！");
}

TEST_F(LotteryDataViewDb, IssueRowsNewestFirst) {
    // The first issue fills every figure; the second leaves them NULL, so ListIssues must return
    // std::nullopt and an empty end time for it.
    Exec("INSERT INTO FL_Issue(LotIssue, EndTime, Result, Sale, Count1, Bonus1, Count2, Bonus2) "
         "VALUES('2024001', '2024-01-05 20:00:00', ' 31031031031031 ', 9, 1, 2, 3, 4)");
    Exec("INSERT INTO FL_Issue(LotIssue) VALUES('2024002')");
    // Rows come newest issue first; EndTime is cut to its date and Result is trimmed.
    const auto rows = TLotteryDataView::ListIssues(db);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].LotIssue, "2024002");
    EXPECT_EQ(rows[0].EndTime, "");
    EXPECT_EQ(rows[0].Sale, std::nullopt);
    EXPECT_EQ(rows[1].EndTime, "2024-01-05");
    EXPECT_EQ(rows[1].Result, "31031031031031");
    // Packing the four figures as decimal digits checks them in one comparison: 1*1000 + 2*100 +
    // 3*10 + 4 = 1234.
    EXPECT_EQ(*rows[1].Count1 * 1000 + *rows[1].Bonus1 * 100 + *rows[1].Count2 * 10 +
                  *rows[1].Bonus2,
              1234);
}

// The window fills its boxes from the grid row and saves them back; a row
// corrected by hand keeps its unknown figures unknown and its zeros 0.
TEST_F(LotteryDataViewDb, SavedRowKeepsUnknownFigures) {
    // Sale, Bonus1 and Count2 are NULL while Count1 and Bonus2 are 0, so the test can tell unknown
    // figures from zero.
    Exec("INSERT INTO FL_Issue(LotIssue, EndTime, Result, Sale, Count1, Bonus1, Count2, Bonus2) "
         "VALUES('2024001', '2024-01-05 20:00:00', '11111111111111', NULL, 0, NULL, NULL, 0)");
    // IFNULL turns NULL into 'null', so the joined string tells an unknown figure from a stored 0.
    const std::string figures =
        "SELECT Result || '|' || IFNULL(Sale, 'null') || '|' || IFNULL(Count1, 'null') || '|' || "
        "IFNULL(Bonus1, 'null') || '|' || IFNULL(Count2, 'null') || '|' || "
        "IFNULL(Bonus2, 'null') FROM FL_Issue";
    const auto rows = TLotteryDataView::ListIssues(db);
    ASSERT_EQ(rows.size(), 1u);
    const TIssueRow& row = rows[0];
    EXPECT_EQ(row.Sale, std::nullopt);
    EXPECT_EQ(row.Count1, 0);
    // FigureText gives "" for an unknown figure and "0" for zero, so the box text preserves the
    // difference.
    EXPECT_EQ(TLotteryDataView::FigureText(row.Sale), "");
    EXPECT_EQ(TLotteryDataView::FigureText(row.Count1), "0");

    TIssueFields f;
    f.LotIssue = row.LotIssue;
    f.Result = "31031031031031";
    f.Sale = TLotteryDataView::FigureText(row.Sale);
    f.Count1 = TLotteryDataView::FigureText(row.Count1);
    f.Bonus1 = TLotteryDataView::FigureText(row.Bonus1);
    f.Count2 = TLotteryDataView::FigureText(row.Count2);
    f.Bonus2 = TLotteryDataView::FigureText(row.Bonus2);
    TLotteryData data(db);
    ASSERT_TRUE(data.SaveIssue(f).Done);
    // Only Result changed; unknown figures stayed NULL and zeros stayed 0 after the round trip.
    EXPECT_EQ(db.QueryStr(figures, ""), "31031031031031|null|0|null|null|0");

    // Typed figures are stored as typed, 0 included; a cleared box is unknown.
    f.Sale = "0";
    // Blanks around a typed figure are trimmed before it is stored, so " 5 " becomes 5.
    f.Bonus1 = " 5 ";
    f.Bonus2 = "";
    ASSERT_TRUE(data.SaveIssue(f).Done);
    EXPECT_EQ(db.QueryStr(figures, ""), "31031031031031|0|0|5|null|null");
    // A figure that is no number is still refused and changes nothing.
    f.Count2 = "x";
    // A figure that is not a number makes the whole save fail with this message.
    EXPECT_EQ(data.SaveIssue(f).Message, "对不起，本期数据保存失败！");
    f.Count2 = "";
    f.Sale = "1.5";
    // A decimal Sale is refused and flagged separately through SaleFieldWrong.
    EXPECT_TRUE(data.SaveIssue(f).SaleFieldWrong);
    // The figures equal those of the last successful save, so neither refused save wrote anything.
    EXPECT_EQ(db.QueryStr(figures, ""), "31031031031031|0|0|5|null|null");
}

TEST_F(LotteryDataViewDb, StartingIssue) {
    constexpr double kToday = 45300; // 2024-01-09
    // The clock is injected as a day number plus half a day, so "today" is fixed at noon and the
    // test does not depend on the real date.
    const TLotIssue issues(db, [] { return kToday + 0.5; });
    // With no issues in the table there is no starting issue.
    EXPECT_EQ(TLotteryDataView::StartingIssue(issues), "");
    Exec("INSERT INTO FL_Issue(LotIssue, EndTime) VALUES('2024001', '2024-01-05 20:00:00'), "
         "('2024002', '2024-01-06 20:00:00')");
    // Only past issues: the newest.
    EXPECT_EQ(TLotteryDataView::StartingIssue(issues), "2024002");
    Exec("INSERT INTO FL_Issue(LotIssue, EndTime) VALUES('2024004', '2024-01-20 20:00:00'), "
         "('2024003', '2024-01-12 20:00:00')");
    // The one that closes soonest from today.
    EXPECT_EQ(TLotteryDataView::StartingIssue(issues), "2024003");
    // ClosingDateLine shows only the date of the end time plus a suffix; a zero time gives an
    // empty line.
    EXPECT_EQ(TLotteryDataView::ClosingDateLine(issues.GetEndTime("2024003")), "2024-01-12 截止");
    EXPECT_EQ(TLotteryDataView::ClosingDateLine(0), "");
}

TEST_F(LotteryDataViewDb, LeagueMatches) {
    Exec("INSERT INTO FT_Teams(TeamID, TeamSimpName) VALUES(1, '阿森纳'), (2, '切尔西')");
    // Match 9's visitor, team 3, is not in FT_Teams; the scores -1 and NULL both mean no result.
    Exec("INSERT INTO FT_MatchInfo(MatchID, MatchType, LeagueSeason, LeagueRound, MatchDate, "
         "HostTeam, VisitTeam, Winning, Losing) VALUES "
         "(8, 1, 2024, 5, '2024-01-13 22:00:00', 2, 1, -1, -1), "
         "(7, 1, 2024, 5, '2024-01-13 20:00:00', 1, 2, 2, 0), "
         "(9, 1, 2024, 5, '2024-01-14 20:00:00', 1, 3, NULL, NULL)");
    const TMatch matches(db);
    // Rows are ordered by MatchDate, so match 7 at 20:00 comes before match 8 at 22:00 although
    // inserted later.
    const auto rows = TLotteryDataView::MatchesByRound(matches, 1, 2024, 5);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].MatchID, 7);
    EXPECT_EQ(rows[0].HostTeam, "阿森纳");
    // The time is cut to minutes, and the score is "Winning:Losing" only when both are real
    // figures.
    EXPECT_EQ(rows[0].MatchTime, "2024-01-13 20:00");
    EXPECT_EQ(rows[0].Score, "2:0");
    EXPECT_EQ(rows[1].Score, "");
    EXPECT_EQ(rows[2].VisitTeam, "");
    EXPECT_EQ(rows[2].Score, "");
    double day = 0;
    ASSERT_TRUE(TextToDayNumber("2024-01-13", day));
    // Match type 0 takes every type; the two matches of 2024-01-13 are found and the one on the
    // 14th is not.
    EXPECT_EQ(TLotteryDataView::MatchesByDate(matches, 0, day).size(), 2u);
    // ListItems splits at "\r\n", trims each item and drops empty ones.
    EXPECT_EQ(TLotteryDataView::ListItems("a\r\n b \r\n\r\n"),
              (std::vector<std::string>{"a", "b"}));
}

} // namespace
} // namespace velquor
