/*
 * Tests TDrawRecords end to end, from text lines to parsed records, then file import, export and
 * TMatchRecords import, each against a fresh TTestDb. SplitLine cuts a line into fields,
 * ParseFields turns them into a record or refuses it, and FormatRecord writes a record back as one
 * line. Import first checks the file's kind, size and encoding, then reads header-led lines and
 * stores only issues not already in FL_Issue. ExportRecords and ExportCodes write the table back
 * out, and rows whose text could not be read back are left out and reported. The fixture writes
 * GBK files and renders table rows as one string, so each check is a single comparison.
 */
#include "data/draw_records.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "core/text_codec.h"
#include "data/issue_db.h"
#include "data/lot_issue.h"

namespace velquor {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;
using testing::TTestDb;

// Three distinct 14-character results, so a test can tell which line a stored Result came from.
const std::string R1 = "31031031031031", R2 = "11111111111111", R3 = "00000000000000";

// Writes UTF-8 text as GBK bytes.
fs::path WriteGbk(const fs::path& file, const std::string& utf8) {
    // The check records a failure in the calling test when the UTF-8 text has no GBK form.
    const auto gbk = Utf8ToGbk(utf8);
    EXPECT_TRUE(gbk.has_value());
    // Binary mode keeps "\r\n" and "\n" exactly as given, so each test decides its own line ends.
    std::ofstream(file, std::ios::binary) << *gbk;
    return file;
}

// Renders a field list as one string, with "|" between fields, to compare against an expected
// text.
std::string Joined(const std::vector<std::string>& fields) {
    std::string out;
    // The separator depends on out being empty, so a leading empty field would merge with the next
    // one; the cases never produce one because empty fields come back as "0".
    for (const auto& f : fields) out += (out.empty() ? "" : "|") + f;
    return out;
}

// Each run of n spaces (n of at least 2) counts as n−1 overlapping separators and so leaves n−2
// empty fields. Fields are padded with "0" up to twelve, and a longer line keeps every field, as
// the 13-field case shows. A single space or a tab stays inside its field.
TEST(DrawRecords, LinesSplitAtEveryPairOfSpaces) {
    const struct {
        const char* line;
        const char* fields;
    } cases[] = {
        {"2005014  2005-04-11  01311301333100  1  2  3  4  5",
         "2005014|2005-04-11|01311301333100|1|2|3|4|5|0|0|0|0"},
        // a third space makes an empty field, which becomes "0"
        {"a   b", "a|0|b|0|0|0|0|0|0|0|0|0"},
        {"a    b", "a|0|0|b|0|0|0|0|0|0|0|0"},
        {"a b  c", "a b|c|0|0|0|0|0|0|0|0|0|0"},
        {"a\tb", "a\tb|0|0|0|0|0|0|0|0|0|0|0"},
        {"1  2  3  4  5  6  7  8  9  10  11  12  13", "1|2|3|4|5|6|7|8|9|10|11|12|13"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Joined(TDrawRecords::SplitLine(c.line)), c.fields) << c.line;
}

// Fields read as issue, date, result, then sale, count 1, bonus 1, count 2 and bonus 2.
// FormatRecord joins them with two spaces. The date is normalised to YYYY-MM-DD and a time after
// it is dropped, and "+5" reads as 5. Numbers must be whole and fit a signed 32-bit int, so
// 2147483648 is refused, as is a date with no calendar day such as 2005-02-30.
TEST(DrawRecords, FieldsBecomeARecordOnlyWhenTheNumbersAreNumbers) {
    const struct {
        const char* line;
        const char* record; // FormatRecord of the parse, or "-" when refused
    } cases[] = {
        {"2005014  2005-04-11  01311301333100  100  1  500  2  -7",
         "2005014  2005-04-11  01311301333100  100  1  500  2  -7"},
        {"2005014  2005/4/11 20:30  3  +5", "2005014  2005-04-11  3  5  0  0  0  0"},
        {"2005014", "2005014  0  0  0  0  0  0  0"},
        {"2005014  2005-04-11  0  0", "2005014  2005-04-11  0  0  0  0  0  0"},
        {"2005014  2005-04-11  3  12x", "-"},
        {"2005014  2005-04-11  3  1.5", "-"},
        {"2005014  2005-04-11  3  0  2147483648", "-"},
        {"2005014  2005-04-11  3  0  0  0  0  0);DROP TABLE FL_Issue;--", "-"},
        {"2005014  yesterday  3", "-"},
        {"2005014  2005-02-30  3", "-"},
    };
    for (const auto& c : cases) {
        const auto r = TDrawRecords::ParseFields(TDrawRecords::SplitLine(c.line));
        // A refused parse is an empty optional, which prints as "-"; an absent date or result
        // formats as "0".
        EXPECT_EQ(r ? TDrawRecords::FormatRecord(*r) : "-", c.record) << c.line;
    }
}

// With TMissingFields::Unknown a figure the line lacks stays nullopt and FormatRecord leaves out
// the trailing ones, so "2005014" prints only the issue and the "0" placeholders for date and
// result. An empty field between figures keeps its extra space when printed.
TEST(DrawRecords, WithUnknownFieldsWhatALineLacksIsNone) {
    const struct {
        const char* line;
        const char* record;
    } cases[] = {
        {"2005014  2005-04-11  01311301333100", "2005014  2005-04-11  01311301333100"},
        {"2005014  2005-04-11  3  100", "2005014  2005-04-11  3  100"},
        // an empty field in the middle is unknown too, a written 0 is 0
        {"2005014  2005-04-11  3   0  5", "2005014  2005-04-11  3   0  5"},
        {"2005014  2005-04-11  3      5", "2005014  2005-04-11  3      5"},
        {"2005014", "2005014  0  0"},
        {"2005014  2005-04-11  3  x", "-"},
    };
    // In the six-space case, four empty fields make sale, count 1, bonus 1 and count 2 unknown,
    // and only bonus 2 is 5.
    for (const auto& c : cases) {
        const auto r =
            TDrawRecords::ParseFields(TDrawRecords::SplitLine(c.line, TMissingFields::Unknown));
        EXPECT_EQ(r ? TDrawRecords::FormatRecord(*r) : "-", c.record) << c.line;
    }
    // Three spaces after the result make an empty sale field. The written 0 lands in Count1, and
    // Bonus1, which is absent altogether, is nullopt just like the empty field.
    const auto r = TDrawRecords::ParseFields(
        TDrawRecords::SplitLine("2005014  2005-04-11  3   0", TMissingFields::Unknown));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Sale, std::nullopt);
    EXPECT_EQ(r->Count1, 0);
    EXPECT_EQ(r->Bonus1, std::nullopt);
}

// Every test gets its own database and directory. File always rewrites records.txt as GBK, and
// Issues renders rows in issue order, with fields joined by "|", rows by "," and NULL as "null".
class DrawRecordFile : public ::testing::Test {
protected:
    fs::path File(const std::string& utf8) { return WriteGbk(t.dir.Path() / "records.txt", utf8); }
    std::string Issues() {
        return t.Rows(
            "SELECT LotIssue, EndTime, Result, Sale, Count1, Bonus1, Count2, Bonus2 FROM FL_Issue "
            "ORDER BY LotIssue");
    }
    TTestDb t;
};

// Issue 2026001 already exists, so its EndTime, result, Sale and NULL figures survive the file's
// different values, and only 2026002 counts. A date without a time is stored with " 00:00:00".
TEST_F(DrawRecordFile, AnIssueAlreadyThereStaysAsItIsAndIsNotCounted) {
    t.Exec("INSERT INTO FL_Issue(LotIssue, EndTime, Result, Sale) VALUES('2026001', '2026-01-01 "
           "20:00:00', ?, 5)",
           {R1});
    const auto outcome = TDrawRecords::Import(
        t.db, File("[中国足球胜负彩票]\r\n"
                   "2026001  2026-01-02  " +
                   R2 + "  9  9  9  9  9\r\n2026002  2026-01-04  " + R3 + "  1  2  3  4  5\r\n"));
    EXPECT_TRUE(outcome.Ok);
    EXPECT_EQ(outcome.Count, 1);
    EXPECT_EQ(outcome.Message, "开奖记录导入完毕，本次共成功导入 1 条记录！");
    EXPECT_EQ(Issues(), "2026001|2026-01-01 20:00:00|" + R1 +
                            "|5|null|null|null|null,2026002|2026-01-04 00:00:00|" + R3 +
                            "|1|2|3|4|5");
}

// The empty field after 100 becomes Count1 = 0, which moves 1, 2 and 3 into Bonus1, Count2 and
// Bonus2; the trailing 4 lies past the stored columns.
TEST_F(DrawRecordFile, ThreeSpacesShiftTheFollowingFields) {
    const auto outcome = TDrawRecords::Import(
        t.db, File("[x]\r\n2026003  2026-01-08  " + R3 + "  100   1  2  3  4\r\n"));
    EXPECT_EQ(outcome.Count, 1);
    EXPECT_EQ(Issues(), "2026003|2026-01-08 00:00:00|" + R3 + "|100|0|1|2|3");
}

TEST_F(DrawRecordFile, LinesThatAreNoRecordsAreNotCountedNorStored) {
    // Lines count only after a header line, and blank or space-only lines are skipped. A refused
    // line is skipped without failing the import, LF-only line ends are read, and a later header
    // does not stop reading. A bare issue is stored with NULL EndTime, an empty result and zero
    // figures.
    const auto outcome = TDrawRecords::Import(t.db, File("2026000  2026-01-01  " + R1 +
                                                         "\r\n" // before the first header
                                                         "\r\n[中国足球胜负彩票]\r\n"
                                                         "\r\n   \r\n"
                                                         "2026004  2026-01-11  " +
                                                         R1 +
                                                         "  12x  0  0  0  0\r\n"
                                                         "2026005  2026-01-11  " +
                                                         R1 +
                                                         "  0);DROP TABLE FL_Issue;--\r\n"
                                                         "2026006  not a date  " +
                                                         R1 +
                                                         "\n" // LF only
                                                         "2026007  2026-01-15  " +
                                                         R2 + "\n[another header]\n2026008\n"));
    EXPECT_EQ(outcome.Count, 2);
    EXPECT_EQ(Issues(), "2026007|2026-01-15 00:00:00|" + R2 + "|0|0|0|0|0,2026008|null||0|0|0|0|0");
}

// The same file is imported twice. The default mode fills missing figures with 0, while Unknown
// stores NULL, so in 2026002 the empty field gives a NULL Sale and puts 7 in Count1.
TEST_F(DrawRecordFile, MissingFiguresReadAsZeroOrAsUnknown) {
    const fs::path file =
        File("[x]\r\n2026001  2026-01-01  " + R1 + "\r\n2026002  2026-01-02  " + R2 + "   7\r\n");
    EXPECT_EQ(TDrawRecords::Import(t.db, file).Count, 2);
    EXPECT_EQ(Issues(), "2026001|2026-01-01 00:00:00|" + R1 +
                            "|0|0|0|0|0,2026002|2026-01-02 00:00:00|" + R2 + "|0|7|0|0|0");
    // A second database is needed, because re-importing into the first would find both issues
    // present and count nothing.
    TTestDb unknown;
    EXPECT_EQ(TDrawRecords::Import(unknown.db, file, TMissingFields::Unknown).Count, 2);
    EXPECT_EQ(unknown.Rows("SELECT LotIssue, Sale, Count1, Bonus1, Count2, Bonus2 FROM FL_Issue "
                           "ORDER BY LotIssue"),
              "2026001|null|null|null|null|null,2026002|null|7|null|null|null");
}

// Import detects GBK or UTF-8 by itself and skips a UTF-8 byte-order mark, so all four byte forms
// store the same row. An ASCII-only header is valid in either encoding.
TEST_F(DrawRecordFile, GbkAndUtf8TextsReadTheSame) {
    const std::string text = "[中国足球胜负彩票]\r\n2026001  2026-01-01  " + R1 + "  100\r\n";
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"gbk", *Utf8ToGbk(text)},
        {"utf-8", text},
        {"utf-8 with byte-order mark", "\xEF\xBB\xBF" + text},
        {"utf-8, LF only, no header text beyond ASCII",
         "\xEF\xBB\xBF[x]\n2026001  2026-01-01  " + R1 + "  100\n"},
    };
    for (const auto& c : cases) {
        // A fresh database per case keeps each import's count at exactly 1.
        TTestDb db;
        const fs::path file = db.dir.Path() / "records.txt";
        std::ofstream(file, std::ios::binary) << c.bytes;
        const auto outcome = TDrawRecords::Import(db.db, file);
        EXPECT_TRUE(outcome.Ok) << c.name;
        EXPECT_EQ(outcome.Message, "开奖记录导入完毕，本次共成功导入 1 条记录！") << c.name;
        EXPECT_EQ(db.Rows("SELECT LotIssue, Result, Sale FROM FL_Issue"), "2026001|" + R1 + "|100")
            << c.name;
    }
}

// Each bad file is refused with its own message before any record is stored, and
// TMatchRecords::Import gives the very same messages.
TEST_F(DrawRecordFile, WhatIsNoRegularTextFileIsRefusedBeforeReading) {
    const fs::path pipe = t.dir.Path() / "pipe.txt", large = t.dir.Path() / "large.txt",
                   mixed = t.dir.Path() / "mixed.txt";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::ofstream(large, std::ios::binary) << "[x]\r\n2026001\r\n";
    // The size alone makes this file one byte over 64 MiB; the zero padding after the short text
    // does not matter.
    fs::resize_file(large, (uintmax_t{64} << 20) + 1);
    // GBK in one line, UTF-8 in the other: neither encoding reads the whole
    std::ofstream(mixed, std::ios::binary) << *Utf8ToGbk("[中国足球胜负彩票]\r\n") << "2026001  "
                                           << "2026-01-01  " + R1 + "  中\r\n";
    // The last path holds an escape and a carriage return that are not in any file, and the
    // message shows each of those control characters as "?".
    const struct {
        fs::path file;
        std::string message;
    } cases[] = {
        {pipe, "对不起，无法读取文件：" + pipe.string()},
        {large, "对不起，文件超过 64 MB，无法导入：" + large.string()},
        {mixed, "对不起，文件不是 GBK 或 UTF-8 编码的文本，无法导入：" + mixed.string()},
        {t.dir.Path() / "a\x1B[2Jb\r.txt",
         "对不起，文件不存在：" + (t.dir.Path() / "a?[2Jb?.txt").string()},
    };
    for (const auto& c : cases) {
        const auto outcome = TDrawRecords::Import(t.db, c.file);
        EXPECT_FALSE(outcome.Ok) << c.file;
        EXPECT_EQ(outcome.Message, c.message);
        EXPECT_EQ(TMatchRecords::Import(t.db, c.file).Message, c.message);
    }
    // None of the refusals stored a row.
    EXPECT_EQ(t.Count("FL_Issue"), 0);
}

TEST_F(DrawRecordFile, TextsWithQuotesAndStatementsAreStoredAsTheyAre) {
    // This row must come through untouched by the import of the other issues.
    t.Exec("INSERT INTO FL_Issue(LotIssue, Result) VALUES('2026001', ?)", {R1});
    const std::vector<std::string> issues{"2026'002", "x');DELETE FROM FL_Issue;--",
                                          "\"2026\" OR 1=1", "DROP TABLE FL_Issue"};
    std::string text = "[中国足球胜负彩票]\r\n";
    // Issue texts with quotes and statement-like text, and a result with a quote and a semicolon,
    // are all stored exactly as written.
    for (const auto& i : issues) text += i + "  2026-01-02  3'1;0\r\n";
    EXPECT_EQ(TDrawRecords::Import(t.db, File(text)).Count, 4);
    TLotIssue l(t.db);
    for (const auto& i : issues) {
        TLotIssueInfo info;
        EXPECT_TRUE(l.GetIssueInfo(i, info, false)) << i;
        EXPECT_EQ(info.Result, "3'1;0");
    }
    // The row that existed before still reads back its own result, and the count of 5 is that row
    // plus the four new ones.
    EXPECT_EQ(l.GetResultBack("2026001", 0), R1);
    EXPECT_EQ(t.Count("FL_Issue"), 5);
}

TEST_F(DrawRecordFile, AFileThatCannotBeReadChangesNothing) {
    // A missing path and a directory give different messages.
    const auto missing = TDrawRecords::Import(t.db, t.dir.Path() / "none.txt");
    EXPECT_FALSE(missing.Ok);
    EXPECT_EQ(missing.Message, "对不起，文件不存在：" + (t.dir.Path() / "none.txt").string());
    const auto folder = TDrawRecords::Import(t.db, t.dir.Path());
    EXPECT_FALSE(folder.Ok);
    EXPECT_EQ(folder.Message, "对不起，无法读取文件：" + t.dir.Path().string());
    // bytes that are neither GBK nor UTF-8 text: the whole file is refused
    const fs::path bad = t.dir.Path() / "bad.txt";
    // One byte that neither encoding accepts refuses the whole file, so even the valid 2026002
    // line is not stored.
    std::ofstream(bad, std::ios::binary) << "[x]\r\n2026001\xFF  2026-01-01\r\n2026002\r\n";
    const auto outcome = TDrawRecords::Import(t.db, bad);
    EXPECT_FALSE(outcome.Ok);
    EXPECT_EQ(outcome.Message,
              "对不起，文件不是 GBK 或 UTF-8 编码的文本，无法导入：" + bad.string());
    EXPECT_EQ(t.Count("FL_Issue"), 0);
}

TEST_F(DrawRecordFile, ExportsWriteEveryIssueInOrderAndReadBackTheSame) {
    // Rows go in out of order, and the export writes them sorted by issue in GBK with a header and
    // CR LF ends. The all-NULL 2026003 prints "0" for date and result and leaves out its NULL
    // figures. The empty result of 2026004 prints "0", and its Sale of -1 is kept.
    t.Exec("INSERT INTO FL_Issue(LotIssue, EndTime, Result, Sale, Count1, Bonus1, Count2, Bonus2) "
           "VALUES"
           "('2026002', '2026-01-04 00:00:00', '31*31031031031', 30000000, 2, 5000000, 40, 12000),"
           "('2026001', '2026-01-01 00:00:00', ?, 0, 0, 0, 0, 0),"
           "('2026003', NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
           "('2026004', '2026-01-11 00:00:00', '', -1, 0, 0, 0, 0)",
           {R1});
    const fs::path records = t.dir.Path() / "records.txt", codes = t.dir.Path() / "codes.txt";
    const auto r = TDrawRecords::ExportRecords(t.db, records);
    EXPECT_TRUE(r.Ok);
    EXPECT_EQ(r.Count, 4);
    EXPECT_EQ(r.Message, "开奖记录导出完毕，本次共成功保存 4 条记录！");
    EXPECT_EQ(ReadAll(records),
              *Utf8ToGbk("[中国足球胜负彩票]\r\n2026001  2026-01-01  " + R1 +
                         "  0  0  0  0  0\r\n"
                         "2026002  2026-01-04  31*31031031031  30000000  2  5000000  40  12000\r\n"
                         "2026003  0  0\r\n"
                         "2026004  2026-01-11  0  -1  0  0  0  0\r\n"));
    EXPECT_EQ(r.LeftOut, 0);
    EXPECT_EQ(r.Note, "");
    // ExportCodes writes only results, one per line, and skips NULL and empty ones, so two of the
    // four rows appear.
    const auto c = TDrawRecords::ExportCodes(t.db, codes);
    EXPECT_EQ(c.Count, 2);
    EXPECT_EQ(c.Message, "开奖号码导出完毕，本次共成功保存 2 条记录！");
    EXPECT_EQ(ReadAll(codes), R1 + "\r\n31*31031031031\r\n");

    // Importing the export into a fresh database gives back the original table, once NULL results
    // and figures are read as '' and 0. Result2, Count3, Bonus3 and Memo are compared unchanged.
    TTestDb copy;
    EXPECT_EQ(TDrawRecords::Import(copy.db, records).Count, 4);
    // a missing result or closing date reads back empty, numbers as 0
    EXPECT_EQ(copy.Rows("SELECT * FROM FL_Issue ORDER BY LotIssue"),
              t.Rows("SELECT LotIssue, EndTime, IFNULL(Result, ''), Result2, IFNULL(Sale, 0), "
                     "IFNULL(Count1, 0),"
                     " IFNULL(Count2, 0), Count3, IFNULL(Bonus1, 0), IFNULL(Bonus2, 0), Bonus3, "
                     "Memo FROM FL_Issue "
                     "ORDER BY LotIssue"));
}

TEST_F(DrawRecordFile, RecordsThatWouldNotReadBackAreLeftOut) {
    // Each of these rows fails one export rule, except 2026001: "2026  002" has two adjacent
    // spaces, 2026003's result "0" would read back as empty, " 2026004" has a leading space and
    // "[2026005]" would read as a header. The result of 2026006 holds a line break, and 2026007's
    // result starts with two spaces.
    t.Exec("INSERT INTO FL_Issue(LotIssue, Result) VALUES('2026001', ?), ('2026  002', ?), "
           "('2026003', '0'),"
           " (' 2026004', ?), ('[2026005]', ?), ('2026006', ?), ('2026007', ?)",
           {R1, R1, R1, R1, "3\r\n1", "  " + R2});
    const auto r = TDrawRecords::ExportRecords(t.db, t.dir.Path() / "records.txt");
    EXPECT_EQ(r.Count, 1);
    EXPECT_EQ(r.Message, "开奖记录导出完毕，本次共成功保存 1 条记录！");
    // never passed over: how many, why, and the first of them
    EXPECT_EQ(r.LeftOut, 6);
    // The note names the first three left-out issues in issue order, where a space sorts before a
    // digit.
    EXPECT_EQ(r.Note,
              "注意：有 6 期的期号或开奖结果含有开奖记录文件无法保存的内容（换行等控制字符、相连的"
              "两个空格、首尾空格、以“[”开头的期号、开奖结果“0”或 GBK 编码以外的字符），没有导出"
              "（期号“ 2026004”、“2026  002”、“2026003” 等）！");
    // The code file ignores issue texts. Only 2026006's line break keeps a result out, "0" is
    // written as it is, and 2026007's result is written without its two leading spaces.
    const auto c = TDrawRecords::ExportCodes(t.db, t.dir.Path() / "codes.txt");
    // in issue order: " 2026004", "2026  002", "2026001", "2026003", "2026007", "[2026005]"
    EXPECT_EQ(ReadAll(t.dir.Path() / "codes.txt"),
              R1 + "\r\n" + R1 + "\r\n" + R1 + "\r\n0\r\n" + R2 + "\r\n" + R1 + "\r\n");
    EXPECT_EQ(c.Count, 6);
    EXPECT_EQ(c.LeftOut, 1);
    EXPECT_EQ(
        c.Note,
        "注意：有 1 期的开奖结果含有开奖号码文件无法保存的内容（换行等控制字符、相连的两个空格"
        "或 GBK 编码以外的字符），没有导出（期号“2026006”）！");
}

// Nothing to export means no file is created and an existing one keeps its content. A result of
// only a space gives no code line.
TEST_F(DrawRecordFile, NothingToExportWritesNoFile) {
    const fs::path records = t.dir.Path() / "records.txt", codes = t.dir.Path() / "codes.txt";
    std::ofstream(codes) << "kept";
    const auto r = TDrawRecords::ExportRecords(t.db, records);
    EXPECT_EQ(r.Count, 0);
    EXPECT_EQ(r.Message, "对不起，本次没有导出任何开奖记录！");
    EXPECT_FALSE(fs::exists(records));
    t.Exec("INSERT INTO FL_Issue(LotIssue, Result) VALUES('2026001', ' ')");
    const auto c = TDrawRecords::ExportCodes(t.db, codes);
    EXPECT_EQ(c.Count, 0);
    EXPECT_EQ(c.Message, "对不起，本次没有导出任何开奖号码！");
    EXPECT_EQ(ReadAll(codes), "kept");
}

// A target in a missing folder cannot be opened, so the export reports the path with Ok false and
// Count 0.
TEST_F(DrawRecordFile, AnExportThatCannotBeWrittenSaysSo) {
    t.Exec("INSERT INTO FL_Issue(LotIssue, Result) VALUES('2026001', ?)", {R1});
    const fs::path target = t.dir.Path() / "no such folder" / "records.txt";
    const auto r = TDrawRecords::ExportRecords(t.db, target);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Count, 0);
    EXPECT_EQ(r.Message, "对不起，无法写入文件：" + target.string());
}

// Match lines hold issue, position, host and visit, separated by tabs, and only issues already in
// FL_Issue are used, so 2026009 is skipped. Positions 15, 0 and "four" are refused. An empty or
// space-only team name, or a missing visit field, gets a default name. Position 1 of 2026002 is
// already taken, so it keeps a and b and is not counted, which leaves positions 1, 2, 3 and 5 of
// 2026001 as the 4 matches.
TEST_F(DrawRecordFile, MatchRecordsOfKnownIssuesOnFreePositions) {
    t.Exec("INSERT INTO FL_Issue(LotIssue) VALUES('2026001'), ('2026002')");
    t.Exec("INSERT INTO FL_Player(LotIssue, ItemID, HostTeam, VisitTeam) VALUES('2026002', 1, 'a', "
           "'b')");
    const auto outcome = TMatchRecords::Import(
        t.db, File("[中国足球胜负彩票对阵表]\r\n"
                   "2026001\t1\t江原FC\t海港\r\n"
                   "2026001\t2\t'切尔西'\t利兹联'); DELETE FROM FL_Player;--\r\n"
                   "2026001\t3\t\t \r\n"
                   "2026001\t15\tx\ty\r\n"
                   "2026001\t0\tx\ty\r\n"
                   "2026001\tfour\tx\ty\r\n"
                   "2026001\t5\tx\r\n"
                   "2026002\t1\tc\td\r\n"
                   "2026009\t1\te\tf\r\n"));
    EXPECT_TRUE(outcome.Ok);
    EXPECT_EQ(outcome.Count, 4);
    EXPECT_EQ(outcome.Message, "对阵表导入完毕，本次共成功导入 4 场比赛！");
    EXPECT_EQ(t.Rows("SELECT LotIssue, ItemID, HostTeam, VisitTeam, MatchID FROM FL_Player ORDER "
                     "BY LotIssue, ItemID"),
              "2026001|1|江原FC|海港|0,2026001|2|'切尔西'|利兹联'); DELETE FROM FL_Player;--|0,"
              "2026001|3|主队|客队|0,2026001|5|x|客队|0,2026002|1|a|b|0");
}

} // namespace
} // namespace velquor
