/*
 * Checks the starting history bundled with the program. HistoryShare copies the draw and match
 * files from the fixtures into a temporary share folder, and ImportStartingHistory loads them into
 * a test database. The tests compare the result with an independent parse of the draw file and
 * with TLotIssue queries. The import runs only into an empty FL_Issue, treats missing files as
 * nothing to do, leaves both tables empty when the match file cannot be read, and adds nothing on
 * a second run. Exporting the table must reproduce the draw file byte for byte.
 */
#include "data/starting_history.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

#include "core/text_codec.h"
#include "data/draw_records.h"
#include "data/issue_db.h"
#include "data/lot_issue.h"

namespace velquor {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;
using testing::TTestDb;

const fs::path kDraws = fs::path(VELQUOR_FIXTURE_DIR) / "draws";

struct TDraw {
    std::string date;
    std::string result;
};

// The draws of the history file, read here without the program's reader.
std::map<std::string, TDraw> DrawsOfFile() {
    std::map<std::string, TDraw> draws;
    // The first line is a header; every other line holds issue, date and result separated by two
    // spaces.
    const auto lines = SplitLines(ReadAll(kDraws / kHistoryDrawFile));
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        // c only marks the end of the result field; the date and the result are the text between
        // the separators.
        const size_t a = l.find("  "), b = l.find("  ", a + 2), c = l.find("  ", b + 2);
        draws[l.substr(0, a)] = {l.substr(a + 2, b - a - 2), l.substr(b + 2, c - b - 2)};
    }
    return draws;
}

// A share folder holding the history files of the tests.
class HistoryShare {
public:
    HistoryShare() {
        // Builds the layout ImportStartingHistory reads: the history files inside kHistoryFolder
        // under the share folder.
        fs::create_directories(folder() / kHistoryFolder);
        for (auto name : {kHistoryDrawFile, kHistoryMatchFile})
            fs::copy_file(kDraws / name, folder() / kHistoryFolder / name);
    }
    fs::path folder() const { return dir.Path() / "share"; }
    testing::TTempDir dir;
};

// Keeps the fixture copy identical to the share copy that ships, so these tests cover the shipped
// files.
TEST(StartingHistory, TheShippedHistoryIsTheTestedOne) {
    for (auto name : {kHistoryDrawFile, kHistoryMatchFile})
        EXPECT_EQ(ReadAll(kDraws / name),
                  ReadAll(fs::path(VELQUOR_SOURCE_SHARE_DIR) / kHistoryFolder / name))
            << name;
}

class StartingHistoryImport : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test starts from a database with the history imported once and no error.
        history = ImportStartingHistory(t.db, share.folder());
        ASSERT_EQ(history.Error, "");
    }
    HistoryShare share;
    TTestDb t;
    TStartingHistory history;
};

TEST_F(StartingHistoryImport, EveryDrawLandsAsItWasDrawn) {
    EXPECT_TRUE(history.Imported);
    EXPECT_EQ(history.Issues, 3200);
    EXPECT_EQ(t.Count("FL_Issue"), 3200);
    const auto draws = DrawsOfFile();
    ASSERT_EQ(draws.size(), 3200u);
    TLotIssue issues(t.db);
    std::map<std::string, TDraw> stored;
    t.db.ForEachRow("SELECT LotIssue, EndTime, Result FROM FL_Issue", {}, [&](const TDbRow& row) {
        stored[row.Str(0)] = {row.Str(1), row.Str(2)};
        return true;
    });
    for (const auto& [issue, draw] : draws) {
        ASSERT_TRUE(stored.count(issue)) << issue;
        // The draw date is stored with a midnight time appended.
        EXPECT_EQ(stored[issue].date, draw.date + " 00:00:00") << issue;
        EXPECT_EQ(stored[issue].result, draw.result) << issue;
    }
    EXPECT_EQ(issues.GetResultBack("2005014", 0), "01311301333100");
    // Void matches keep their '*' in the stored result.
    EXPECT_EQ(issues.GetResultBack("2026005", 0), "101310******00");
    EXPECT_EQ(issues.GetLatestResult(), draws.at("2026029").result);
    EXPECT_EQ(issues.GetPrevIssue("2005016"), "2005015");
    // The step from 2006027 lands on 2006029, the next stored issue.
    EXPECT_EQ(issues.GetNextIssue("2006027"), "2006029");
    // The result list has one line per imported issue.
    EXPECT_EQ(SplitLines(issues.GetResultList("", false)).size(), 3200u);
    // the source has no sales or prizes: unknown, not 0
    EXPECT_EQ(t.db.QueryInt("SELECT COUNT(*) FROM FL_Issue WHERE COALESCE(Sale, Count1, Bonus1, "
                            "Count2, Bonus2, Count3, Bonus3) IS NOT NULL",
                            -1),
              0);
    TLotIssueInfo info;
    ASSERT_TRUE(issues.GetIssueInfo("2026029", info, false));
    // Fields absent from the source read as empty optionals, not zeros.
    EXPECT_EQ(info.Sale, std::nullopt);
    EXPECT_EQ(info.Bonus1, std::nullopt);
    EXPECT_EQ(info.Bonus2, std::nullopt);
}

TEST_F(StartingHistoryImport, TheMatchTablesHoldTheTeamNames) {
    // The match file covers 608 issues, the earliest being 2022152, with 8473 match rows in all.
    EXPECT_EQ(history.Matches, 8473);
    EXPECT_EQ(t.db.QueryInt("SELECT COUNT(DISTINCT LotIssue) FROM FL_Player", 0), 608);
    EXPECT_EQ(t.db.QueryStr("SELECT MIN(LotIssue) FROM FL_Player", ""), "2022152");
    TLotIssue issues(t.db);
    const TArrTeamVs first = issues.GetMatches("2026029");
    ASSERT_EQ(first.size(), 14u);
    EXPECT_EQ(first[0].sHostTeam + " VS " + first[0].sVisitTeam, "江原FC VS 海港");
    // the ranking printed beside a team is not part of its name
    EXPECT_EQ(first[13].sHostTeam + " VS " + first[13].sVisitTeam, "博洛尼 VS 拉齐奥");
    // void matches are missing from the pages: their positions stay free
    std::string items;
    // Issue 2026005 has void matches 7 to 12 (101310******00), and the stored matches keep their
    // original item numbers.
    for (const auto& vs : issues.GetMatches("2026005")) items += std::to_string(vs.ItemID) + " ";
    EXPECT_EQ(items, "1 2 3 4 5 6 13 14 ");
    std::set<std::string> withDigits;
    t.db.ForEachRow("SELECT HostTeam FROM FL_Player UNION SELECT VisitTeam FROM FL_Player", {},
                    [&](const TDbRow& row) {
                        const std::string name = row.Str(0);
                        // Digits or square brackets would mean ranking text was left in a name;
                        // only the two clubs whose names contain digits may match.
                        if (std::regex_search(name, std::regex("[0-9\\[\\]]")))
                            withDigits.insert(name);
                        return true;
                    });
    EXPECT_EQ(withDigits, (std::set<std::string>{"沙尔克04", "汉诺威96"}));
}

TEST_F(StartingHistoryImport, ImportingAgainAddsNothing) {
    // The database already holds issues, so nothing is imported again.
    const auto again = ImportStartingHistory(t.db, share.folder());
    EXPECT_FALSE(again.Imported);
    // The lower-level importers also skip every issue already stored and report 0.
    const auto records = TDrawRecords::Import(t.db, kDraws / kHistoryDrawFile);
    EXPECT_EQ(records.Count, 0);
    EXPECT_EQ(records.Message, "开奖记录导入完毕，本次共成功导入 0 条记录！");
    EXPECT_EQ(TMatchRecords::Import(t.db, kDraws / kHistoryMatchFile).Count, 0);
    EXPECT_EQ(t.Count("FL_Issue"), 3200);
    EXPECT_EQ(t.Count("FL_Player"), 8473);
}

TEST_F(StartingHistoryImport, AnExportImportedIntoAnEmptyDatabaseGivesTheSameTable) {
    const fs::path file = t.dir.Path() / "export.txt";
    // The export must match the shipped draw file exactly. Importing it with
    // TMissingFields::Unknown into a fresh database must give identical rows, with NULL sales and
    // prizes included.
    const auto exported = TDrawRecords::ExportRecords(t.db, file);
    EXPECT_EQ(exported.Count, 3200);
    EXPECT_EQ(ReadAll(file), ReadAll(kDraws / kHistoryDrawFile));
    TTestDb other;
    EXPECT_EQ(TDrawRecords::Import(other.db, file, TMissingFields::Unknown).Count, 3200);
    const std::string all = "SELECT * FROM FL_Issue ORDER BY LotIssue";
    EXPECT_EQ(other.Rows(all), t.Rows(all));
}

TEST(StartingHistory, OnlyAnEmptyDatabaseGetsTheHistory) {
    HistoryShare share;
    TTestDb t;
    // One existing issue is enough to block the history import, and this does not count as an
    // error.
    t.Exec("INSERT INTO FL_Issue(LotIssue) VALUES('2027001')");
    const auto history = ImportStartingHistory(t.db, share.folder());
    EXPECT_FALSE(history.Imported);
    EXPECT_EQ(history.Error, "");
    EXPECT_EQ(t.Count("FL_Issue"), 1);
    EXPECT_EQ(t.Count("FL_Player"), 0);
}

TEST(StartingHistory, WithoutHistoryFilesNothingHappens) {
    TTestDb t;
    // An empty path and a folder that does not exist both mean there is no history, without an
    // error.
    for (const fs::path& share : {fs::path(), t.dir.Path() / "nothing here"}) {
        const auto history = ImportStartingHistory(t.db, share);
        EXPECT_FALSE(history.Imported);
        EXPECT_EQ(history.Error, "");
    }
    EXPECT_EQ(t.Count("FL_Issue"), 0);
}

TEST(StartingHistory, WithoutTheMatchFileTheDrawsStillCome) {
    HistoryShare share;
    // Without the match file the draws are still imported, and Matches is 0.
    fs::remove(share.folder() / kHistoryFolder / kHistoryMatchFile);
    TTestDb t;
    const auto history = ImportStartingHistory(t.db, share.folder());
    EXPECT_TRUE(history.Imported);
    EXPECT_EQ(history.Issues, 3200);
    EXPECT_EQ(history.Matches, 0);
    EXPECT_EQ(t.Count("FL_Player"), 0);
}

TEST(StartingHistory, AMatchFileThatCannotBeReadLeavesTheDatabaseEmpty) {
    HistoryShare share;
    const fs::path matches = share.folder() / kHistoryFolder / kHistoryMatchFile;
    fs::remove(matches);
    // A directory in place of the match file cannot be read; the import reports it and stores no
    // draws either.
    fs::create_directory(matches);
    TTestDb t;
    const auto history = ImportStartingHistory(t.db, share.folder());
    EXPECT_FALSE(history.Imported);
    EXPECT_EQ(history.Error, "对不起，无法读取文件：" + matches.string());
    EXPECT_EQ(t.Count("FL_Issue"), 0);
    EXPECT_EQ(t.Count("FL_Player"), 0);
}

} // namespace
} // namespace velquor
