#include "data/ado_base.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "core/text_codec.h"
#include "data/jet_sql.h"
#include "support/test_support.h"

namespace velquor {
namespace {

namespace fs = std::filesystem;

class Database : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(db.OpenDatabase(File())) << db.LastError(); }
    fs::path File() const { return dir.Path() / "Data" / "derud.db"; }
    testing::TTempDir dir;
    TdmLottery db;
};

TEST_F(Database, NewFileGetsEveryTableAndItsKeys) {
    for (const char* table :
         {"FL_Issue", "FL_Player", "FL_MediaCommend", "FL_LossRatio", "FL_LOSSRATIO", "FL_Bet310",
          "BetInfo", "FT_MatchInfo", "FT_Teams", "FT_MatchType", "FT_BetCorpInfo", "FT_EuroBet",
          "FT_AsiaBet", "FT_EuroOddStat", "Tmp_EuroBet", "Tmp_AsiaBet"})
        EXPECT_NO_THROW(db.FieldExists(table, "x")) << table;
    for (const char* field : {"BetMult", "ProbID", "ProbZone", "BonusExp", "BonusExpZone",
                              "WorthyVal", "BetBqc", "OID"})
        EXPECT_TRUE(db.FieldExists("FL_LOSSRATIO", field)) << field;

    // the keys the design relies on: a duplicate insert fails
    struct {
        const char* sql;
        TDbParams params;
    } inserts[] = {
        {"INSERT INTO FL_Issue(LotIssue) VALUES(?)", {"2024001"}},
        {"INSERT INTO FL_Player(LotIssue, ItemID, HostTeam) VALUES(?, ?, ?)",
         {"2024001", int64_t{1}, "主队"}},
        {"INSERT INTO FL_MediaCommend(LotIssue, MediaName, Commend) VALUES(?, ?, ?)",
         {"2024001", "体坛周报", "3"}},
    };
    for (const auto& i : inserts) {
        EXPECT_TRUE(db.ExecSql(i.sql, i.params)) << i.sql;
        EXPECT_FALSE(db.ExecSql(i.sql, i.params)) << i.sql;
    }
    EXPECT_EQ(db.QueryInt("SELECT COUNT(*) FROM FL_Issue", -1), 1);
}

TEST_F(Database, ValuesAreBoundNeverSpliced) {
    const std::vector<std::string> hostile{"2024'; DELETE FROM FL_Issue; --",
                                           "O'Neil \"FC\"; DROP TABLE FL_Player", "' OR '1'='1",
                                           "体坛周报；SELECT"};
    ASSERT_TRUE(db.ExecSql("INSERT INTO FL_Issue(LotIssue) VALUES(?)", {"2024002"}));
    for (const auto& text : hostile) {
        ASSERT_TRUE(db.ExecSql("INSERT INTO FL_Issue(LotIssue, Memo) VALUES(?, ?)", {text, text}));
        EXPECT_EQ(db.QueryStr("SELECT Memo FROM FL_Issue WHERE LotIssue = ?", "", {text}), text);
    }
    EXPECT_EQ(db.QueryInt("SELECT COUNT(*) FROM FL_Issue", -1), 1 + int64_t(hostile.size()));
    EXPECT_TRUE(db.QueryIsEmpty("SELECT * FROM FL_Issue WHERE LotIssue = ?", {"' OR '1'='1'"}));
    // one text is one statement
    EXPECT_FALSE(db.ExecSql("DELETE FROM FL_Issue; DELETE FROM FL_Player"));
    EXPECT_EQ(db.QueryInt("SELECT COUNT(*) FROM FL_Issue", -1), 1 + int64_t(hostile.size()));
}

TEST_F(Database, QueriesAndTheirFailureValues) {
    ASSERT_TRUE(db.ExecSql("INSERT INTO FL_Issue(LotIssue, Sale) VALUES('2024001', NULL)"));
    ASSERT_TRUE(db.ExecSql("INSERT INTO FL_Issue(LotIssue, Sale) VALUES('2024002', 5)"));
    ASSERT_TRUE(db.ExecSql("INSERT INTO FL_Issue(LotIssue, Sale) VALUES('2024003', 7)"));
    const char* byIssue = "SELECT Sale FROM FL_Issue WHERE LotIssue = ?";
    EXPECT_EQ(db.QueryInt(byIssue, -3, {"2024001"}), -3);   // null
    EXPECT_EQ(db.QueryInt(byIssue, -3, {"2099001"}), -3);   // no row
    EXPECT_EQ(db.QueryInt("SELECT nonsense FROM", -3), -3); // fails
    EXPECT_EQ(db.QueryInt(byIssue, -3, {"2024002"}), 5);
    EXPECT_EQ(db.QueryStr(byIssue, "none", {"2024001"}), "none");
    EXPECT_DOUBLE_EQ(db.QueryFloat(byIssue, 1.5, {"2024003"}), 7.0);
    EXPECT_EQ(std::get<int64_t>(db.QueryValue(byIssue, {"2099001"})), 0);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(db.QueryValue(byIssue, {"2024001"})));
    EXPECT_TRUE(db.QueryIsEmpty("SELECT nonsense FROM"));
    EXPECT_FALSE(db.QueryIsEmpty("SELECT * FROM FL_Issue"));
    EXPECT_FALSE(db.ExecSql(""));
    EXPECT_FALSE(db.ExecSql("   "));

    EXPECT_EQ(db.QueryJoined("SELECT LotIssue FROM FL_Issue ORDER BY LotIssue", "\r\n", true),
              "2024001\r\n2024002\r\n2024003");
    EXPECT_EQ(db.QueryJoined("SELECT LotIssue FROM FL_Issue WHERE 0", ",", true), "");
    EXPECT_THROW(db.QueryJoined("SELECT nonsense FROM", ",", true), TDbError);
    EXPECT_THROW(db.FieldExists("NoSuchTable", "x"), TDbError);
    EXPECT_TRUE(db.FieldExists("FL_Issue", "EndTime"));
    EXPECT_FALSE(db.FieldExists("FL_Issue", "endtime")); // names compare exactly
}

TEST_F(Database, ScriptRunnerSkipsAndCounts) {
    const std::vector<std::string> script{
        "-- a comment",
        "",
        "/* another */",
        "  INSERT INTO FL_Issue(LotIssue) VALUES('2024001')  ",
        "\tINSERT INTO FL_Issue(LotIssue) VALUES('2024002');\r",
        "INSERT INTO FL_Issue(LotIssue) VALUES('2024001')", // duplicate: fails
        "INSERT INTO FL_Issue(LotIssue VALUES('2024003')",  // syntax error
        "123 not a statement",
        "UPDATE FL_Issue SET Memo='a' WHERE LotIssue='2024001'; DELETE FROM FL_Issue",
        "UPDATE FL_Issue SET Memo='b' + 'c' WHERE LotIssue='2024002'",
    };
    EXPECT_EQ(db.RunSqlLines(script), 3);
    EXPECT_EQ(db.QueryJoined("SELECT LotIssue || ':' || ifnull(Memo, '') FROM FL_Issue ORDER BY "
                             "LotIssue",
                             ",", false),
              "2024001:,2024002:bc");
    EXPECT_EQ(db.RunSqlFile(dir.Path() / "absent.sql"), 0);

    // a file is read as GBK lines
    const fs::path file = dir.Path() / "s.sql";
    std::ofstream(file, std::ios::binary)
        << *Utf8ToGbk("-- 说明\r\nINSERT INTO FL_Player(LotIssue, ItemID, HostTeam) "
                      "VALUES('2024001', 1, '曼联')\r\n");
    EXPECT_EQ(db.RunSqlFile(file), 1);
    EXPECT_EQ(db.QueryStr("SELECT HostTeam FROM FL_Player", ""), "曼联");
}

TEST_F(Database, TransactionsCommitOrRollBack) {
    EXPECT_FALSE(db.InTransaction([&] {
        db.ExecSql("INSERT INTO FL_Issue(LotIssue) VALUES('2024001')");
        return false;
    }));
    EXPECT_THROW(db.InTransaction([&]() -> bool {
        db.ExecSql("INSERT INTO FL_Issue(LotIssue) VALUES('2024001')");
        throw std::runtime_error("x");
    }),
                 std::runtime_error);
    EXPECT_TRUE(db.QueryIsEmpty("SELECT * FROM FL_Issue"));
    EXPECT_TRUE(db.InTransaction([&] {
        return db.ExecSql("INSERT INTO FL_Issue(LotIssue) VALUES('2024001')") &&
               !db.InTransaction([&] { // an inner failure undoes only itself
                   db.ExecSql("INSERT INTO FL_Issue(LotIssue) VALUES('2024002')");
                   return false;
               });
    }));
    EXPECT_EQ(db.QueryJoined("SELECT LotIssue FROM FL_Issue", ",", true), "2024001");
}

TEST(DatabaseUpgrade, AddsTheComputedColumnsOnce) {
    testing::TTempDir dir;
    const fs::path file = dir.Path() / "old.db";
    {
        // a database made before the computed odds columns
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw,
                               "CREATE TABLE FL_LossRatio (OID INTEGER PRIMARY KEY, LotIssue TEXT, "
                               "PubCompany INTEGER, LossRatio TEXT, PubDate TEXT);"
                               "INSERT INTO FL_LossRatio(LotIssue) VALUES('2024001');",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
    }
    TdmLottery db;
    ASSERT_TRUE(db.OpenDatabase(file));
    EXPECT_FALSE(db.FieldExists("FL_LOSSRATIO", "BetMult"));
    db.UpgradeSchema();
    for (const char* field :
         {"BetMult", "ProbID", "ProbZone", "BonusExp", "BonusExpZone", "WorthyVal"})
        EXPECT_TRUE(db.FieldExists("FL_LOSSRATIO", field)) << field;
    EXPECT_EQ(
        db.QueryInt("SELECT BetMult = 0 AND ProbID = 0 AND ProbZone = 0 FROM FL_LossRatio", -1), 1);
    const int64_t version = db.QueryInt("PRAGMA schema_version", -1);
    db.UpgradeSchema();
    EXPECT_EQ(db.QueryInt("PRAGMA schema_version", -1), version);
}

TEST(DatabaseUpgrade, FiguresAllZeroForWantOfDataBecomeUnknownOnce) {
    testing::TTempDir dir;
    TdmLottery db;
    ASSERT_TRUE(db.OpenDatabase(dir.Path() / "derud.db"));
    // as a database of an older version holds them: the starting history and
    // issues added without figures have 0 everywhere
    ASSERT_TRUE(db.ExecSql(
        "INSERT INTO FL_Issue(LotIssue, Sale, Count1, Bonus1, Count2, Bonus2, Count3, Bonus3) "
        "VALUES('2005014', 0, 0, 0, 0, 0, NULL, NULL), ('2005015', 0, 0, 0, 0, 0, 0, 0), "
        "('2026001', 30000000, 0, 0, 40, 12000, NULL, NULL), ('2026002', 0, 1, 0, 0, 0, 0, 0)"));
    ASSERT_TRUE(db.ExecSql("PRAGMA user_version = 0"));
    const std::string figures =
        "SELECT LotIssue, Sale, Count1, Bonus1, Count2, Bonus2, Count3, Bonus3 FROM FL_Issue "
        "ORDER BY LotIssue";
    db.UpgradeSchema();
    std::string rows;
    db.ForEachRow(figures, {}, [&](const TDbRow& row) {
        for (int c = 0; c < row.ColumnCount(); ++c)
            rows += (c ? "|" : "") + (row.IsNull(c) ? std::string("null") : row.Str(c));
        rows += ";";
        return true;
    });
    EXPECT_EQ(rows, "2005014|null|null|null|null|null|null|null;"
                    "2005015|null|null|null|null|null|null|null;"
                    "2026001|30000000|0|0|40|12000|null|null;2026002|0|1|0|0|0|0|0;");
    // zeros written after the upgrade are figures someone entered
    ASSERT_TRUE(db.ExecSql("INSERT INTO FL_Issue(LotIssue, Sale, Count1, Bonus1, Count2, Bonus2) "
                           "VALUES('2026003', 0, 0, 0, 0, 0)"));
    db.UpgradeSchema();
    EXPECT_EQ(db.QueryInt("SELECT Sale FROM FL_Issue WHERE LotIssue = '2026003'", -1), 0);
}

TEST(DatabaseOpen, RefusesWhatIsNoDatabase) {
    testing::TTempDir dir;
    const fs::path file = dir.Path() / "derud.db";
    std::ofstream(file, std::ios::binary) << std::string(4096, 'x');
    TdmLottery db;
    EXPECT_FALSE(db.OpenDatabase(file));
    EXPECT_FALSE(db.LastError().empty());
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(testing::ReadAll(file), std::string(4096, 'x')); // left as it was
    EXPECT_FALSE(db.ExecSql("SELECT 1"));
    EXPECT_EQ(db.QueryInt("SELECT 1", -1), -1);
}

TEST_F(Database, DatesAreKeptAsComparableTexts) {
    struct {
        TDbValue written;
        const char* stored;
    } cases[] = {
        {45000.5, "2023-03-15 12:00:00"},
        {int64_t{2}, "1900-01-01 00:00:00"},
        {"2024-5-1", "2024-05-01 00:00:00"},
        {"2024/05/01 9:05", "2024-05-01 09:05:00"},
        {"2024-05-01 20:30:15", "2024-05-01 20:30:15"},
        {"not a date", "not a date"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string issue = "20240" + std::to_string(10 + n++);
        ASSERT_TRUE(
            db.ExecSql("INSERT INTO FL_Issue(LotIssue, EndTime) VALUES(?, ?)", {issue, c.written}));
        EXPECT_EQ(db.QueryStr("SELECT EndTime FROM FL_Issue WHERE LotIssue = ?", "", {issue}),
                  c.stored);
        ASSERT_TRUE(
            db.ExecSql("UPDATE FL_Issue SET EndTime = ? WHERE LotIssue = ?", {c.written, issue}));
        EXPECT_EQ(db.QueryStr("SELECT EndTime FROM FL_Issue WHERE LotIssue = ?", "", {issue}),
                  c.stored);
    }
    EXPECT_EQ(db.QueryInt("SELECT DateDiff('d', '2024-05-01 23:00:00', CDate('2024-05-03'))", -1),
              2);
    EXPECT_EQ(db.QueryInt("SELECT Len('体坛周报')", -1), 4);
    EXPECT_EQ(db.QueryStr("SELECT CStr(12)", ""), "12");

    double day = 0;
    ASSERT_TRUE(TextToDayNumber("2024-02-29 06:00:00", day));
    EXPECT_EQ(DayNumberToText(day), "2024-02-29 06:00:00");
    EXPECT_FALSE(TextToDayNumber("2023-02-29", day));
    EXPECT_FALSE(TextToDayNumber("2024-13-01", day));
    EXPECT_EQ(DateOnly("2024-05-01 20:30:15"), "2024-05-01");
}

TEST_F(Database, HistoryTableIsMadeAnew) {
    ASSERT_TRUE(db.ExecSql("INSERT INTO FL_Issue(LotIssue, Result) VALUES('2024001', ?)",
                           {"31031031031031"}));
    ASSERT_TRUE(db.ExecSql("INSERT INTO FL_Issue(LotIssue, Result) VALUES('2024002', ?)",
                           {" 3103103103103"}));
    ASSERT_TRUE(db.ExecSql("INSERT INTO FL_Issue(LotIssue, Result) VALUES('2024003', '')"));
    ASSERT_TRUE(db.MakeKjResult());
    ASSERT_TRUE(db.MakeKjResult()); // again: dropped first
    EXPECT_EQ(db.QueryJoined("SELECT LotIssue FROM _KjResult ORDER BY LotIssue DESC", ",", true),
              "2024002,2024001");
    db.DropTempTable("_KjResult");
    EXPECT_TRUE(db.QueryIsEmpty("SELECT name FROM sqlite_master WHERE name = '_KjResult'"));
    db.DropTempTable("FL_Issue"); // never one of the program's tables
    EXPECT_FALSE(db.QueryIsEmpty("SELECT name FROM sqlite_master WHERE name = 'FL_Issue'"));
}

TEST(JetSql, OutsideScriptsAreTranslated) {
    struct {
        const char* jet;
        const char* sqlite;
    } cases[] = {
        {"SELECT TOP 5 LotIssue FROM FL_Issue ORDER BY LotIssue DESC;",
         "SELECT LotIssue FROM FL_Issue ORDER BY LotIssue DESC LIMIT 5"},
        {"select distinct top 1 * from FL_Issue", "select distinct * from FL_Issue LIMIT 1"},
        {"SELECT LotIssue, Result INTO _KjResult FROM FL_Issue WHERE Len(Trim(Result))>=13",
         "CREATE TABLE _KjResult AS SELECT LotIssue, Result FROM FL_Issue WHERE "
         "Len(Trim(Result))>=13"},
        {"alter table FL_LOSSRATIO add BetMult double",
         "alter table FL_LOSSRATIO add BetMult REAL"},
        {"alter table FL_LOSSRATIO add ProbID INT", "alter table FL_LOSSRATIO add ProbID INTEGER"},
        {"alter table FL_LOSSRATIO add BonusExp MONEY",
         "alter table FL_LOSSRATIO add BonusExp NUMERIC"},
        {"SELECT (Result + \" + \" + Result2) AS s FROM FL_Issue",
         "SELECT (Result || ' + ' || Result2) AS s FROM FL_Issue"},
        {"UPDATE FL_Issue SET Memo = Memo + 'x' WHERE LotIssue='2024001'",
         "UPDATE FL_Issue SET Memo = Memo || 'x' WHERE LotIssue='2024001'"},
        {"SELECT * FROM FL_Issue WHERE EndTime >= 45000.5",
         "SELECT * FROM FL_Issue WHERE EndTime >= '2023-03-15 12:00:00'"},
        {"SELECT * FROM FT_MatchInfo AS a WHERE a.MatchDate<#2024-01-02#",
         "SELECT * FROM FT_MatchInfo AS a WHERE a.MatchDate<'2024-01-02 00:00:00'"},
        {"SELECT * FROM FL_Issue WHERE Memo = 'TOP 5 INTO x + 45000' AND Sale > 1 + 2",
         "SELECT * FROM FL_Issue WHERE Memo = 'TOP 5 INTO x + 45000' AND Sale > 1 + 2"},
        {"INSERT INTO FL_Issue(LotIssue) VALUES('it''s')",
         "INSERT INTO FL_Issue(LotIssue) VALUES('it''s')"},
    };
    for (const auto& c : cases) EXPECT_EQ(TranslateJetSql(c.jet), c.sqlite) << c.jet;
}

} // namespace
} // namespace velquor
