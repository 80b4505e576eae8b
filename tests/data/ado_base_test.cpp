/*
 * Tests the TdmLottery wrapper over SQLite and the Jet SQL translator beside it. Each Database
 * test opens a new file in a temporary folder, then drives ExecSql, the Query helpers, RunSqlLines
 * or RunSqlFile and InTransaction, checking both results and the fallback values given on failure.
 * The upgrade tests first build a file of older shape with raw sqlite3 calls, so UpgradeSchema has
 * columns to add and zeros to repair. The translator is tested directly through TranslateJetSql,
 * ParseSetDefault and WithColumnDefault, and through scripts whose rows and guards are checked
 * afterwards.
 */
#include "data/ado_base.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>

#include "core/text_codec.h"
#include "data/jet_sql.h"
#include "support/test_support.h"

namespace velquor {
namespace {

namespace fs = std::filesystem;

// Before each test body, SetUp opens the database at File(); a failed open stops the test and
// prints the wrapper's last error.
class Database : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(db.OpenDatabase(File())) << db.LastError(); }
    // Kept as a method so a test can close db and open the same file again with a second
    // connection.
    fs::path File() const { return dir.Path() / "Data" / "derud.db"; }
    testing::TTempDir dir;
    // Declared after dir, so db is destroyed first, because members are destroyed in reverse order
    // of declaration.
    TdmLottery db;
};

// FieldExists throws TDbError for an unknown table, so not throwing for a made-up column proves
// the table was made. SQLite matches table names without regard to case, so both spellings of the
// loss ratio table name the same table.
TEST_F(Database, NewFileGetsEveryTableAndItsKeys) {
    for (const char* table :
         {"FL_Issue", "FL_Player", "FL_MediaCommend", "FL_LossRatio", "FL_LOSSRATIO", "FL_Bet310",
          "BetInfo", "FT_MatchInfo", "FT_Teams", "FT_MatchType", "FT_BetCorpInfo", "FT_EuroBet",
          "FT_AsiaBet", "FT_EuroOddStat", "Tmp_EuroBet", "Tmp_AsiaBet"})
        EXPECT_NO_THROW(db.FieldExists(table, "x")) << table;
    // The computed odds columns that the upgrade tests add to older files are already present in a
    // new file.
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
    // Each insert must succeed once and then fail with the same values, which holds only if a
    // unique key covers the columns it fills.
    for (const auto& i : inserts) {
        EXPECT_TRUE(db.ExecSql(i.sql, i.params)) << i.sql;
        EXPECT_FALSE(db.ExecSql(i.sql, i.params)) << i.sql;
    }
    // Only one FL_Issue row remains after the refused duplicate; -1 is the value QueryInt would
    // give on failure.
    EXPECT_EQ(db.QueryInt("SELECT COUNT(*) FROM FL_Issue", -1), 1);
}

TEST_F(Database, ValuesAreBoundNeverSpliced) {
    // The texts carry quotes, semicolons, comment markers and a full-width semicolon, and any of
    // these would change a statement built by pasting text into it.
    const std::vector<std::string> hostile{"2024'; DELETE FROM FL_Issue; --",
                                           "O'Neil \"FC\"; DROP TABLE FL_Player", "' OR '1'='1",
                                           "体坛周报；SELECT"};
    // A baseline row, so any DELETE run from the hostile text would show as a lower count.
    ASSERT_TRUE(db.ExecSql("INSERT INTO FL_Issue(LotIssue) VALUES(?)", {"2024002"}));
    for (const auto& text : hostile) {
        // Each text is used both as the key and as Memo, so it is found again only by an exact,
        // bound comparison.
        ASSERT_TRUE(db.ExecSql("INSERT INTO FL_Issue(LotIssue, Memo) VALUES(?, ?)", {text, text}));
        EXPECT_EQ(db.QueryStr("SELECT Memo FROM FL_Issue WHERE LotIssue = ?", "", {text}), text);
    }
    // One baseline row plus four hostile rows makes 5, so nothing was deleted or dropped.
    EXPECT_EQ(db.QueryInt("SELECT COUNT(*) FROM FL_Issue", -1), 1 + int64_t(hostile.size()));
    // This parameter differs from a stored key by one trailing quote, so a bound comparison
    // matches no row.
    EXPECT_TRUE(db.QueryIsEmpty("SELECT * FROM FL_Issue WHERE LotIssue = ?", {"' OR '1'='1'"}));
    // one text is one statement
    EXPECT_FALSE(db.ExecSql("DELETE FROM FL_Issue; DELETE FROM FL_Player"));
    // The two-statement text was refused whole: even its first DELETE did not run.
    EXPECT_EQ(db.QueryInt("SELECT COUNT(*) FROM FL_Issue", -1), 1 + int64_t(hostile.size()));
}

// The scalar helpers give back the caller's fallback for a NULL value, for no row and for a
// failing statement alike.
TEST_F(Database, QueriesAndTheirFailureValues) {
    ASSERT_TRUE(db.ExecSql("INSERT INTO FL_Issue(LotIssue, Sale) VALUES('2024001', NULL)"));
    ASSERT_TRUE(db.ExecSql("INSERT INTO FL_Issue(LotIssue, Sale) VALUES('2024002', 5)"));
    ASSERT_TRUE(db.ExecSql("INSERT INTO FL_Issue(LotIssue, Sale) VALUES('2024003', 7)"));
    const char* byIssue = "SELECT Sale FROM FL_Issue WHERE LotIssue = ?";
    EXPECT_EQ(db.QueryInt(byIssue, -3, {"2024001"}), -3);   // null
    EXPECT_EQ(db.QueryInt(byIssue, -3, {"2099001"}), -3);   // no row
    EXPECT_EQ(db.QueryInt("SELECT nonsense FROM", -3), -3); // fails
    EXPECT_EQ(db.QueryInt(byIssue, -3, {"2024002"}), 5);
    // QueryStr also gives its fallback for NULL, never an empty string in its place.
    EXPECT_EQ(db.QueryStr(byIssue, "none", {"2024001"}), "none");
    // The stored integer 7 is read as the double 7.0, so the fallback 1.5 is not used.
    EXPECT_DOUBLE_EQ(db.QueryFloat(byIssue, 1.5, {"2024003"}), 7.0);
    // QueryValue has no fallback: no row gives int64_t 0, while a NULL column gives monostate, so
    // the two cases can be told apart.
    EXPECT_EQ(std::get<int64_t>(db.QueryValue(byIssue, {"2099001"})), 0);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(db.QueryValue(byIssue, {"2024001"})));
    // A failing query counts as empty rather than raising an error.
    EXPECT_TRUE(db.QueryIsEmpty("SELECT nonsense FROM"));
    EXPECT_FALSE(db.QueryIsEmpty("SELECT * FROM FL_Issue"));
    // Empty or blank text counts as failure, not as a statement that did nothing.
    EXPECT_FALSE(db.ExecSql(""));
    EXPECT_FALSE(db.ExecSql("   "));

    // The separator goes only between values, with none after the last.
    EXPECT_EQ(db.QueryJoined("SELECT LotIssue FROM FL_Issue ORDER BY LotIssue", "\r\n", true),
              "2024001\r\n2024002\r\n2024003");
    EXPECT_EQ(db.QueryJoined("SELECT LotIssue FROM FL_Issue WHERE 0", ",", true), "");
    // Unlike the scalar helpers, QueryJoined and FieldExists report a failing statement by
    // throwing TDbError.
    EXPECT_THROW(db.QueryJoined("SELECT nonsense FROM", ",", true), TDbError);
    EXPECT_THROW(db.FieldExists("NoSuchTable", "x"), TDbError);
    EXPECT_TRUE(db.FieldExists("FL_Issue", "EndTime"));
    EXPECT_FALSE(db.FieldExists("FL_Issue", "endtime")); // names compare exactly
}

// RunSqlLines runs each line as a statement of its own and returns how many succeeded. Comment and
// blank lines are skipped, and surrounding blanks, a trailing semicolon and a carriage return are
// trimmed.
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
    // Trace: the two trimmed inserts succeed, then the duplicate, the syntax error, the number
    // line and the two-statement line fail, and the final UPDATE succeeds, giving 3.
    EXPECT_EQ(db.RunSqlLines(script), 3);
    // Memo of 2024001 stays empty because its two-statement line was refused; 'b' + 'c' was joined
    // into 'bc'.
    EXPECT_EQ(db.QueryJoined("SELECT LotIssue || ':' || ifnull(Memo, '') FROM FL_Issue ORDER BY "
                             "LotIssue",
                             ",", false),
              "2024001:,2024002:bc");
    // A missing file gives a count of 0 instead of raising an error.
    EXPECT_EQ(db.RunSqlFile(dir.Path() / "absent.sql"), 0);

    // a file is read as GBK lines
    const fs::path file = dir.Path() / "s.sql";
    // The text is written as GBK bytes with CRLF endings; the name reads back as the same
    // characters only if RunSqlFile decodes GBK.
    std::ofstream(file, std::ios::binary)
        << *Utf8ToGbk("-- 说明\r\nINSERT INTO FL_Player(LotIssue, ItemID, HostTeam) "
                      "VALUES('2024001', 1, '曼联')\r\n");
    // Only the INSERT counts; the comment line is skipped.
    EXPECT_EQ(db.RunSqlFile(file), 1);
    EXPECT_EQ(db.QueryStr("SELECT HostTeam FROM FL_Player", ""), "曼联");
}

// InTransaction commits when its callback returns true. It rolls back when the callback returns
// false or throws, and it passes the exception on.
TEST_F(Database, TransactionsCommitOrRollBack) {
    // The callback returns false, so the call returns false and the insert is undone.
    EXPECT_FALSE(db.InTransaction([&] {
        db.ExecSql("INSERT INTO FL_Issue(LotIssue) VALUES('2024001')");
        return false;
    }));
    EXPECT_THROW(db.InTransaction([&]() -> bool {
        db.ExecSql("INSERT INTO FL_Issue(LotIssue) VALUES('2024001')");
        throw std::runtime_error("x");
    }),
                 std::runtime_error);
    // Both inserts of 2024001 were undone; because of that the key can be inserted again below
    // without a duplicate failure.
    EXPECT_TRUE(db.QueryIsEmpty("SELECT * FROM FL_Issue"));
    EXPECT_TRUE(db.InTransaction([&] {
        return db.ExecSql("INSERT INTO FL_Issue(LotIssue) VALUES('2024001')") &&
               !db.InTransaction([&] { // an inner failure undoes only itself
                   db.ExecSql("INSERT INTO FL_Issue(LotIssue) VALUES('2024002')");
                   return false;
               });
    }));
    // The outer commit keeps 2024001, while the rolled-back inner call removed only 2024002.
    EXPECT_EQ(db.QueryJoined("SELECT LotIssue FROM FL_Issue", ",", true), "2024001");
}

// A database made before the computed odds columns, with the statements given
// run after the table is made.
void MakeOldOddsDatabase(const fs::path& file, const std::string& more = "") {
    // Raw sqlite3 calls, so none of the wrapper's schema work runs before the test opens the file.
    // ASSERT failures here only return from this void helper, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    // more is appended to the CREATE, and sqlite3_exec runs each statement in the text in turn.
    const std::string sql = "CREATE TABLE FL_LossRatio (OID INTEGER PRIMARY KEY, LotIssue TEXT, "
                            "PubCompany INTEGER, LossRatio TEXT, PubDate TEXT);" +
                            more;
    ASSERT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
}

// UpgradeSchema adds the six computed columns to a file that lacks them, fills the existing row
// and changes nothing on a second run.
TEST(DatabaseUpgrade, AddsTheComputedColumnsOnce) {
    testing::TTempDir dir;
    const fs::path file = dir.Path() / "old.db";
    ASSERT_NO_FATAL_FAILURE(
        MakeOldOddsDatabase(file, "INSERT INTO FL_LossRatio(LotIssue) VALUES('2024001');"));
    TdmLottery db;
    ASSERT_TRUE(db.OpenDatabase(file));
    EXPECT_FALSE(db.FieldExists("FL_LOSSRATIO", "BetMult"));
    db.UpgradeSchema();
    for (const char* field :
         {"BetMult", "ProbID", "ProbZone", "BonusExp", "BonusExpZone", "WorthyVal"})
        EXPECT_TRUE(db.FieldExists("FL_LOSSRATIO", field)) << field;
    // The comparison yields 1 only when the row made before the upgrade got 0 in all three
    // columns.
    EXPECT_EQ(
        db.QueryInt("SELECT BetMult = 0 AND ProbID = 0 AND ProbZone = 0 FROM FL_LossRatio", -1), 1);
    // SQLite raises schema_version on each schema change, so an equal value after the second
    // UpgradeSchema shows that no table was altered.
    const int64_t version = db.QueryInt("PRAGMA schema_version", -1);
    db.UpgradeSchema();
    EXPECT_EQ(db.QueryInt("PRAGMA schema_version", -1), version);
}

// Rows whose figures are all 0 or NULL hold no data, so the upgrade turns those figures into NULL.
// A row with any nonzero figure keeps its zeros.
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
    // With user_version reset to 0 the file looks like one from before this step, so UpgradeSchema
    // runs it.
    ASSERT_TRUE(db.ExecSql("PRAGMA user_version = 0"));
    const std::string figures =
        "SELECT LotIssue, Sale, Count1, Bonus1, Count2, Bonus2, Count3, Bonus3 FROM FL_Issue "
        "ORDER BY LotIssue";
    db.UpgradeSchema();
    std::string rows;
    // The callback returns true to go on to the next row, and builds one pipe-joined text per row.
    db.ForEachRow(figures, {}, [&](const TDbRow& row) {
        for (int c = 0; c < row.ColumnCount(); ++c)
            rows += (c ? "|" : "") + (row.IsNull(c) ? std::string("null") : row.Str(c));
        rows += ";";
        return true;
    });
    // Trace: 2005014 and 2005015 hold only zeros and NULLs, so all seven figures become null.
    // 2026001 has a sale and 2026002 has Count1 = 1, so both keep their zeros.
    EXPECT_EQ(rows, "2005014|null|null|null|null|null|null|null;"
                    "2005015|null|null|null|null|null|null|null;"
                    "2026001|30000000|0|0|40|12000|null|null;2026002|0|1|0|0|0|0|0;");
    // zeros written after the upgrade are figures someone entered
    ASSERT_TRUE(db.ExecSql("INSERT INTO FL_Issue(LotIssue, Sale, Count1, Bonus1, Count2, Bonus2) "
                           "VALUES('2026003', 0, 0, 0, 0, 0)"));
    // A second run leaves alone a row of zeros written after the first run.
    db.UpgradeSchema();
    EXPECT_EQ(db.QueryInt("SELECT Sale FROM FL_Issue WHERE LotIssue = '2026003'", -1), 0);
}

// A file that is not SQLite makes the open fail without being changed. After that every call fails
// and gives its fallback.
TEST(DatabaseOpen, RefusesWhatIsNoDatabase) {
    testing::TTempDir dir;
    const fs::path file = dir.Path() / "derud.db";
    // 4096 'x' bytes do not start with the SQLite file header.
    std::ofstream(file, std::ios::binary) << std::string(4096, 'x');
    TdmLottery db;
    EXPECT_FALSE(db.OpenDatabase(file));
    EXPECT_FALSE(db.LastError().empty());
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(testing::ReadAll(file), std::string(4096, 'x')); // left as it was
    // No connection is open, so even a trivial statement fails.
    EXPECT_FALSE(db.ExecSql("SELECT 1"));
    EXPECT_EQ(db.QueryInt("SELECT 1", -1), -1);
}

// Date values are stored as "YYYY-MM-DD hh:mm:ss" text on INSERT and on UPDATE alike. Day numbers
// are converted with the fraction as time of day, so 45000.5 is noon. Partial date texts are
// padded, and text that is not a date is kept as it is.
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
        // Gives the distinct keys 2024010, 2024011 and so on.
        const std::string issue = "20240" + std::to_string(10 + n++);
        ASSERT_TRUE(
            db.ExecSql("INSERT INTO FL_Issue(LotIssue, EndTime) VALUES(?, ?)", {issue, c.written}));
        EXPECT_EQ(db.QueryStr("SELECT EndTime FROM FL_Issue WHERE LotIssue = ?", "", {issue}),
                  c.stored);
        // The UPDATE writes the same value again, so the conversion is checked on that path too.
        ASSERT_TRUE(
            db.ExecSql("UPDATE FL_Issue SET EndTime = ? WHERE LotIssue = ?", {c.written, issue}));
        EXPECT_EQ(db.QueryStr("SELECT EndTime FROM FL_Issue WHERE LotIssue = ?", "", {issue}),
                  c.stored);
    }
    // DateDiff with 'd' counts calendar days: 23:00 on the 1st to midnight on the 3rd is 2, not
    // the elapsed 1.04.
    EXPECT_EQ(db.QueryInt("SELECT DateDiff('d', '2024-05-01 23:00:00', CDate('2024-05-03'))", -1),
              2);
    // Len counts characters, not bytes: four Chinese characters give 4, though they take 12 bytes
    // in UTF-8.
    EXPECT_EQ(db.QueryInt("SELECT Len('体坛周报')", -1), 4);
    EXPECT_EQ(db.QueryStr("SELECT CStr(12)", ""), "12");

    double day = 0;
    // A leap day converts to a day number and back to the same text.
    ASSERT_TRUE(TextToDayNumber("2024-02-29 06:00:00", day));
    EXPECT_EQ(DayNumberToText(day), "2024-02-29 06:00:00");
    // 2023 has no 29 February and there is no month 13, so both texts are refused.
    EXPECT_FALSE(TextToDayNumber("2023-02-29", day));
    EXPECT_FALSE(TextToDayNumber("2024-13-01", day));
    EXPECT_EQ(DateOnly("2024-05-01 20:30:15"), "2024-05-01");
}

// MakeKjResult keeps 2024001 and 2024002, the second having a leading blank before 13 digits, and
// leaves out the issue with an empty result.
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

// TranslateJetSql moves TOP n to a closing LIMIT n, turns SELECT INTO into CREATE TABLE AS, maps
// type names, and changes + between texts into ||. Bare day numbers and #date# literals compared
// with a date column become date texts; 38460.75 is 18:00 because 0.75 of a day is 18 hours.
// Numbers inside arithmetic, text inside quotes and + on numbers are left alone, and the same
// HostTeam + VisitTeam is rewritten for FL_Player but not for FT_MatchInfo.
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
        {"DELETE FROM FL_Issue WHERE 38499 > EndTime",
         "DELETE FROM FL_Issue WHERE '2005-05-27 00:00:00' > EndTime"},
        {"SELECT * FROM FL_Issue WHERE EndTime NOT BETWEEN 38460 AND '2005-4-19'",
         "SELECT * FROM FL_Issue WHERE EndTime NOT BETWEEN '2005-04-18 00:00:00' AND "
         "'2005-04-19 00:00:00'"},
        {"SELECT * FROM FL_Issue WHERE EndTime IN (38460,38460.75)",
         "SELECT * FROM FL_Issue WHERE EndTime IN ('2005-04-18 00:00:00','2005-04-18 18:00:00')"},
        {"UPDATE FL_Issue SET EndTime = 38460 + 0.5 WHERE 1 + 38460 < EndTime",
         "UPDATE FL_Issue SET EndTime = 38460 + 0.5 WHERE 1 + 38460 < EndTime"},
        {"UPDATE FL_Issue SET Result = Result2 + Result, Sale = Sale + 1",
         "UPDATE FL_Issue SET Result = Result2 || Result, Sale = Sale + 1"},
        {"SELECT CStr(Sale) + Trim(Memo), Result + 1 FROM FL_Issue",
         "SELECT CStr(Sale) || Trim(Memo), Result + 1 FROM FL_Issue"},
        {"UPDATE FL_Player SET HostTeam = HostTeam + VisitTeam",
         "UPDATE FL_Player SET HostTeam = HostTeam || VisitTeam"},
        {"UPDATE FT_MatchInfo SET HostTeam = HostTeam + VisitTeam",
         "UPDATE FT_MatchInfo SET HostTeam = HostTeam + VisitTeam"},
    };
    // The message names the Jet text when a case fails.
    for (const auto& c : cases) EXPECT_EQ(TranslateJetSql(c.jet), c.sqlite) << c.jet;
}

// ParseSetDefault splits a SET DEFAULT statement into table, column and literal value. It refuses
// subqueries, trailing items, unclosed quotes and malformed numbers.
TEST(JetSql, SetDefaultRewritesTheColumnDefinition) {
    const auto d =
        ParseSetDefault("alter table FL_LOSSRATIO alter column BetMult set default -1.5;");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Table + "|" + d->Column + "|" + d->Value, "FL_LOSSRATIO|BetMult|-1.5");
    EXPECT_FALSE(ParseSetDefault("alter table t alter column c set default (select 1)"));
    EXPECT_FALSE(ParseSetDefault("alter table t alter column c set default 0, x"));
    EXPECT_FALSE(ParseSetDefault("alter table t alter column c set default 'x"));
    EXPECT_FALSE(ParseSetDefault("alter table t alter column c set default 1.2.3"));
    // COLUMN may be left out, and a double-quoted text becomes single-quoted with its inner quote
    // doubled.
    EXPECT_EQ(ParseSetDefault("alter table t alter c set default \"it's\"")->Value, "'it''s'");
    // The column name matches without regard to case. The old DEFAULT (1 + 2) is removed and the
    // new one goes after the remaining constraints.
    EXPECT_EQ(WithColumnDefault("CREATE TABLE t (a TEXT, b REAL DEFAULT (1 + 2) NOT NULL, c INT)",
                                "B", "0"),
              "CREATE TABLE t (a TEXT, b REAL NOT NULL DEFAULT 0, c INT)");
    EXPECT_EQ(WithColumnDefault("CREATE TABLE t (a TEXT, \"c\" INT)", "c", "'x'"),
              "CREATE TABLE t (a TEXT, \"c\" INT DEFAULT 'x')");
    // An absent column gives an empty result instead of the old text.
    EXPECT_FALSE(WithColumnDefault("CREATE TABLE t (a TEXT)", "b", "0"));
}

// Issues whose closing times straddle the day numbers 38460 (2005-04-18)
// and 38499 (2005-05-27).
class ScriptDates : public Database {
protected:
    // The base SetUp runs first, so db is open before the rows are inserted. 2005002 and 2005003
    // fall exactly at midnight of day 38460, 2005005 is one second before 38499, and 2005006 is
    // exactly at 38499.
    void SetUp() override {
        Database::SetUp();
        const char* const rows[][2] = {
            {"2005001", "2005-04-17 20:00:00"}, {"2005002", "2005-04-18 00:00:00"},
            {"2005003", "2005-04-18 00:00:00"}, {"2005004", "2005-04-18 15:00:00"},
            {"2005005", "2005-05-26 23:59:59"}, {"2005006", "2005-05-27 00:00:00"},
            {"2005007", "2005-05-28 10:00:00"},
        };
        for (const auto& r : rows)
            ASSERT_TRUE(
                db.ExecSql("INSERT INTO FL_Issue(LotIssue, EndTime) VALUES(?, ?)", {r[0], r[1]}));
    }
    // Returns the matching issues joined by commas in key order, or an empty text when none match.
    std::string Issues(std::string_view where) {
        return db.QueryJoined("SELECT LotIssue FROM FL_Issue WHERE " + std::string(where) +
                                  " ORDER BY LotIssue",
                              ",", true);
    }
};

// Each condition runs as a script line, so it goes through translation; a count of 1 means the
// line ran. Trace: 38499 > EndTime becomes '2005-05-27 00:00:00' > EndTime, which takes 2005005 at
// 23:59:59 but not 2005006 at midnight. 38498.5 is noon on the 26th, so NOT BETWEEN keeps 2005005.
// 38460.5 is noon on the 18th, so > takes 2005004 at 15:00.
TEST_F(ScriptDates, DayNumbersAndDatesTakeTheRightIssues) {
    // A bare date is midnight of its day, as Jet reads it.
    struct {
        const char* where;
        const char* issues;
    } cases[] = {
        {"38499 > EndTime", "2005001,2005002,2005003,2005004,2005005"},
        {"EndTime < 38499", "2005001,2005002,2005003,2005004,2005005"},
        {"38460 <= EndTime AND 38499 >= EndTime", "2005002,2005003,2005004,2005005,2005006"},
        {"EndTime BETWEEN 38460 AND 38460", "2005002,2005003"},
        {"EndTime NOT BETWEEN 38460 AND 38498.5", "2005001,2005005,2005006,2005007"},
        {"EndTime = '2005-04-18'", "2005002,2005003"},
        {"EndTime = #2005-04-18#", "2005002,2005003"},
        {"'2005/4/18' = EndTime", "2005002,2005003"},
        {"EndTime >= '2005-4-18' AND EndTime < '2005-04-19'", "2005002,2005003,2005004"},
        {"EndTime > 38460.5", "2005004,2005005,2005006,2005007"},
        {"EndTime IN (38460, 38499)", "2005002,2005003,2005006"},
        {"EndTime = '2005-04-18 15:00'", "2005004"},
    };
    for (const auto& c : cases) {
        // Memo is cleared before each case so marks from the case before do not count.
        ASSERT_TRUE(db.ExecSql("UPDATE FL_Issue SET Memo = NULL"));
        EXPECT_EQ(db.RunSqlLines({"UPDATE FL_Issue SET Memo = 'x' WHERE " + std::string(c.where)}),
                  1)
            << c.where;
        EXPECT_EQ(Issues("Memo = 'x'"), c.issues) << c.where;
    }
    // DELETE conditions are translated the same way: five issues before day 38499 go, two remain.
    EXPECT_EQ(db.RunSqlLines({"DELETE FROM FL_Issue WHERE 38499 > EndTime"}), 1);
    EXPECT_EQ(Issues("1"), "2005006,2005007");
}

// Trace: Result2 '1' + Result gives '103333303113033'. CStr(5) + Trim('1') gives '51', while Sale
// + 1 on numbers gives 6, both evaluated on the row as it stood before the UPDATE.
TEST_F(ScriptDates, PlusBetweenTextsJoinsThem) {
    ASSERT_TRUE(db.ExecSql("UPDATE FL_Issue SET Result = '03333303113033', Result2 = '1', "
                           "Sale = 5 WHERE LotIssue = '2005002'"));
    EXPECT_EQ(db.RunSqlLines({"UPDATE FL_Issue SET Result = Result2 + Result WHERE Sale = 5",
                              "UPDATE FL_Issue SET Memo = CStr(Sale) + Trim(Result2), "
                              "Sale = Sale + 1 WHERE Sale = 5"}),
              2);
    EXPECT_EQ(db.QueryStr("SELECT Result || '|' || Memo || '|' || Sale FROM FL_Issue WHERE "
                          "LotIssue = '2005002'",
                          ""),
              "103333303113033|51|6");
}

// The Jet upgrade lines add the columns and set defaults; SQLite has no ALTER COLUMN, so the
// defaults are made by rewriting the column definition.
TEST(DatabaseUpgrade, JetUpgradeLinesRunAndDefaultsHold) {
    testing::TTempDir dir;
    const fs::path file = dir.Path() / "old.db";
    ASSERT_NO_FATAL_FAILURE(MakeOldOddsDatabase(file));
    TdmLottery db;
    ASSERT_TRUE(db.OpenDatabase(file));
    const std::vector<std::string> jet{
        "alter table FL_LOSSRATIO add BetMult double",
        "alter table FL_LOSSRATIO alter column BetMult set default 0",
        "alter table FL_LOSSRATIO add ProbID INT",
        "alter table FL_LOSSRATIO alter column ProbID set default 0",
        "alter table FL_LOSSRATIO add ProbZone INT",
        "alter table FL_LOSSRATIO alter column ProbZone set default 0",
        "alter table FL_LOSSRATIO add BonusExp MONEY",
        "alter table FL_LOSSRATIO add BonusExpZone INT",
        "alter table FL_LOSSRATIO add WorthyVal MONEY",
    };
    // All nine lines succeed, including the three SET DEFAULT lines.
    EXPECT_EQ(db.RunSqlLines(jet), 9);
    // Only the first line counts: its table name differs in case and still matches, while an
    // unknown column or table fails.
    EXPECT_EQ(db.RunSqlLines({"ALTER TABLE FL_LossRatio ALTER COLUMN ProbZone SET DEFAULT 7",
                              "alter table FL_LOSSRATIO alter column NoSuch set default 0",
                              "alter table NoSuch alter column ProbID set default 0"}),
              1);
    ASSERT_TRUE(db.ExecSql("INSERT INTO FL_LossRatio(LotIssue) VALUES('2024001')"));
    const std::string row = "SELECT BetMult || '|' || ProbID || '|' || ProbZone || '|' || "
                            "ifnull(BonusExp, 'null') FROM FL_LossRatio";
    // BetMult became REAL with default 0 and reads "0.0". ProbZone takes the later default 7, and
    // BonusExp got no default, so it is NULL.
    EXPECT_EQ(db.QueryStr(row, ""), "0.0|0|7|null");
    // the changed definition holds for a connection of its own
    db.Close();
    // A new connection checks that the rewritten definition left the file consistent and still
    // applies the defaults.
    TdmLottery again;
    ASSERT_TRUE(again.OpenDatabase(file));
    EXPECT_EQ(again.QueryStr("PRAGMA integrity_check", ""), "ok");
    ASSERT_TRUE(again.ExecSql("INSERT INTO FL_LossRatio(LotIssue) VALUES('2024002')"));
    EXPECT_EQ(again.QueryStr(row + " WHERE LotIssue = '2024002'", ""), "0.0|0|7|null");
}

// Scripts may only change data. Of the nineteen lines, just the two INSERTs count; schema writes,
// ATTACH, VACUUM INTO, transaction control, trigger changes and runaway queries are all refused.
TEST_F(Database, OutsideScriptsOnlyMaintainData) {
    // Gives each script statement 300 ms, so the endless recursive count ends instead of running
    // on.
    db.SetScriptStatementLimit(std::chrono::milliseconds(300));
    const fs::path other = dir.Path() / "other.db", copy = dir.Path() / "copy.db";
    const std::vector<std::string> script{
        "INSERT INTO FL_Issue(LotIssue) VALUES('2024001')",
        "PRAGMA writable_schema=ON",
        "UPDATE sqlite_master SET sql = 'CREATE TABLE FL_Issue(x)' WHERE name = 'FL_Issue'",
        "ATTACH DATABASE '" + other.string() + "' AS o",
        "CREATE TABLE o.t(x)",
        "VACUUM INTO '" + copy.string() + "'",
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c",
        "SELECT length(zeroblob(999999999)||'a')",
        "SELECT length(printf('%.*c', 999999999, 'x'))",
        "SELECT length([format]('%.*c', 999999999, 'x'))",
        "COMMIT",
        "ROLLBACK",
        "BEGIN",
        "END",
        "SAVEPOINT s",
        "RELEASE s",
        "DROP TRIGGER vq_FL_Issue_EndTime_INSERT",
        "CREATE TRIGGER t AFTER INSERT ON FL_Issue BEGIN DELETE FROM FL_Issue; END",
        "INSERT INTO FL_Issue(LotIssue, EndTime) VALUES('2024002', 45000)",
    };
    // The 2 are the first and the last INSERT; the last stores 45000 as date text, so date
    // conversion still held after the DROP TRIGGER line.
    EXPECT_EQ(db.RunSqlLines(script), 2);
    // The refused ATTACH and VACUUM INTO made no files.
    EXPECT_FALSE(fs::exists(other));
    EXPECT_FALSE(fs::exists(copy));
    // the guards end with the script
    EXPECT_TRUE(db.ExecSql("SELECT length(zeroblob(9999999))")) << db.LastError();
    EXPECT_EQ(db.QueryStr("SELECT printf('%03d', 7)", ""), "007");
    EXPECT_EQ(db.QueryInt("PRAGMA user_version", -1), 0);
    db.Close();
    TdmLottery again;
    // A fresh connection finds the schema intact and both rows as written.
    ASSERT_TRUE(again.OpenDatabase(File())) << again.LastError();
    EXPECT_EQ(again.QueryStr("PRAGMA integrity_check", ""), "ok");
    EXPECT_EQ(again.QueryJoined("SELECT LotIssue || ' ' || ifnull(EndTime, '') FROM FL_Issue "
                                "ORDER BY LotIssue",
                                ",", true),
              "2024001,2024002 2023-03-15 00:00:00");
}

// Cancels once it has been asked four times.
class TCancelLater : public TProgress {
public:
    // These progress calls do nothing; only Cancelled matters here.
    void SetMax(int64_t) override {}
    void SetPosition(int64_t) override {}
    void ShowStatus(std::string_view) override {}
    void SetInfo(std::string_view) override {}
    // Counts every call and returns true from the fifth call on; asked is mutable because this
    // method is const.
    bool Cancelled() const override { return ++asked > 4; }
    mutable int asked = 0;
};

// The count is 1: the first insert stays, the endless query stops once Cancelled turns true, and
// the third line never runs.
TEST_F(Database, CancelStopsTheRunningStatementAndTheRest) {
    TCancelLater progress;
    EXPECT_EQ(db.RunSqlLines({"INSERT INTO FL_Issue(LotIssue) VALUES('2024001')",
                              "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
                              "SELECT count(*) FROM c",
                              "INSERT INTO FL_Issue(LotIssue) VALUES('2024002')"},
                             &progress),
              1);
    EXPECT_EQ(db.QueryJoined("SELECT LotIssue FROM FL_Issue", ",", true), "2024001");
}

// Day numbers outside 2 to 2958465.99998, plus NaN and infinity, are no dates: 1.99 is refused
// while 2 is accepted.
TEST_F(Database, NumbersThatAreNoDatesAreRefused) {
    for (double day :
         {0.0, 1.99, -1.0, 2958466.0, 999999999999999.0, 1e300, -1e300,
          std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(IsDateDayNumber(day)) << day;
        EXPECT_EQ(DayNumberToText(day), "") << day;
    }
    EXPECT_EQ(DayNumberToText(2), "1900-01-01 00:00:00");
    // 0.99998 of a day is 86398.27 seconds, so the time is 23:59:58, with the fraction of a second
    // dropped.
    EXPECT_EQ(DayNumberToText(2958465.99998), "9999-12-31 23:59:58");
    double day = 0;
    EXPECT_FALSE(TextToDayNumber("1899-12-31", day));
    EXPECT_TRUE(TextToDayNumber("9999-12-31 23:59:59", day));

    // A valid row whose EndTime must come through every line below unchanged.
    ASSERT_TRUE(db.ExecSql("INSERT INTO FL_Issue(LotIssue, EndTime) VALUES('2024001', 45000)"));
    const std::string nines(309, '9');
    const std::vector<std::string> lines{
        "UPDATE FL_Issue SET EndTime = 999999999999999",
        "UPDATE FL_Issue SET EndTime = " + nines,
        "UPDATE FL_Issue SET EndTime = 1e15",
        "UPDATE FL_Issue SET EndTime = 0x7FFFFFFFFFFFFFFF",
        "UPDATE FL_Issue SET EndTime = -5",
        "UPDATE FL_Issue SET EndTime = 1",
        "DELETE FROM FL_Issue WHERE EndTime > 1e400",
        "DELETE FROM FL_Issue WHERE " + nines + " > EndTime",
        "DELETE FROM FL_Issue WHERE EndTime BETWEEN 2 AND 99999999",
        "DELETE FROM FL_Issue WHERE EndTime IN (45000, -45000)",
        "INSERT INTO FL_Issue(LotIssue, EndTime) VALUES('2024002', 999999999999999)",
        "INSERT INTO FL_Issue(LotIssue, EndTime) VALUES('2024003', '" + nines + "')",
        "SELECT DateDiff('d', 1e300, CDate(" + nines + "))",
    };
    // Each line holding an out-of-range day number fails as a whole, 0; only the SELECT still
    // runs, 1. Even BETWEEN 2 AND 99999999 fails because its upper end is no date.
    for (const auto& line : lines) {
        EXPECT_EQ(db.RunSqlLines({line}), line.starts_with("SELECT") ? 1 : 0) << line;
        EXPECT_EQ(db.QueryJoined("SELECT LotIssue || ' ' || EndTime FROM FL_Issue", ",", true),
                  "2024001 2023-03-15 00:00:00")
            << line;
    }
    // A bound parameter is refused the same way as a number in script text.
    EXPECT_FALSE(db.ExecSql("UPDATE FL_Issue SET EndTime = ?", {1e15}));
    // The translator gives an empty result for a number too large to be a date.
    EXPECT_FALSE(TranslateJetSql("UPDATE FL_Issue SET EndTime = " + nines));
}

} // namespace
} // namespace velquor
