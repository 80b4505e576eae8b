// The one data-access object of the lottery database: SQLite under the
// operations every other part of the program uses. Every value reaches SQL as
// a bound parameter ("?" in the statement), never spliced into its text.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace velquor {

class TProgress;

// The database file in the program folder.
inline constexpr std::string_view kDatabaseFile = "Data/derud.db";

// A value bound to a statement or read from a row: null, integer, number or text.
using TDbValue = std::variant<std::monostate, int64_t, double, std::string>;
using TDbParams = std::vector<TDbValue>;

// Raised by the operations that let database errors reach their caller
// (QueryJoined, FieldExists).
class TDbError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The current row of a walk over a result.
class TDbRow {
public:
    explicit TDbRow(sqlite3_stmt* statement) : statement_(statement) {}
    int ColumnCount() const;
    std::string Name(int column) const;
    // The column of that name (case-insensitive), -1 when there is none.
    int Index(std::string_view name) const;
    bool IsNull(int column) const;
    TDbValue Value(int column) const;
    // Null reads as the default; text that is no number reads as 0.
    int64_t Int(int column, int64_t def = 0) const;
    double Float(int column, double def = 0) const;
    // Null reads as empty text.
    std::string Str(int column) const;

private:
    sqlite3_stmt* statement_;
};

class TdmAdoBase {
public:
    TdmAdoBase();
    virtual ~TdmAdoBase();
    TdmAdoBase(const TdmAdoBase&) = delete;
    TdmAdoBase& operator=(const TdmAdoBase&) = delete;

    // Opens the database file, creating it with the whole schema (and its
    // folder) when it is missing; false on any error, with the reason in
    // LastError. An open database is closed first.
    bool OpenDatabase(const std::filesystem::path& file);
    bool IsOpen() const { return db_ != nullptr; }
    void Close();
    const std::filesystem::path& FileName() const { return file_; }
    // The engine's text of the last failure.
    const std::string& LastError() const { return lastError_; }

    // A statement that returns no rows; an empty text is false at once.
    bool ExecSql(std::string_view sql, const TDbParams& params = {});
    // Rows inserted, changed or deleted by the last successful ExecSql.
    int64_t Changes() const { return changes_; }

    // A script, one statement a line, in one transaction: lines that are empty
    // or do not begin with an ASCII letter after trimming are skipped, failing
    // statements are skipped; the number of statements that succeeded.
    // Scripts come from outside in the Jet dialect and are translated first.
    // They maintain data and nothing more: PRAGMA, ATTACH, DETACH, transaction
    // control, triggers and printf are refused, a value may not grow beyond
    // kScriptMaxLength, and a statement is stopped (and fails) after the
    // statement limit; cancelling the progress stops the statement and the
    // lines after it, the statements done before are kept and counted.
    int RunSqlLines(const std::vector<std::string>& lines, TProgress* progress = nullptr);
    static constexpr int kScriptMaxLength = 4 << 20;
    void SetScriptStatementLimit(std::chrono::milliseconds limit) { statementLimit_ = limit; }
    // 0 when the file does not exist; otherwise RunSqlLines of its GBK lines.
    int RunSqlFile(const std::filesystem::path& file, TProgress* progress = nullptr);

    // The first column of the first row; 0 (integer) when there is none or on error.
    TDbValue QueryValue(std::string_view sql, const TDbParams& params = {});
    int64_t QueryInt(std::string_view sql, int64_t def, const TDbParams& params = {});
    std::string QueryStr(std::string_view sql, std::string_view def, const TDbParams& params = {});
    double QueryFloat(std::string_view sql, double def, const TDbParams& params = {});
    // True when there is no row, or the query fails.
    bool QueryIsEmpty(std::string_view sql, const TDbParams& params = {});
    // The first column of every row joined with the separator; raises TDbError.
    std::string QueryJoined(std::string_view sql, std::string_view separator, bool trim,
                            const TDbParams& params = {});
    // Whether the table has a column of exactly that name (case-sensitive);
    // raises TDbError for an unknown table.
    bool FieldExists(std::string_view table, std::string_view field);

    // Walks every row of a query; the callback returns false to stop. False
    // when the statement fails (the reason in LastError).
    bool ForEachRow(std::string_view sql, const TDbParams& params,
                    const std::function<bool(const TDbRow&)>& row);

    // Runs work in one transaction: committed when it returns true, rolled
    // back when it returns false or raises. The result of work, or false
    // when the transaction itself fails.
    bool InTransaction(const std::function<bool()>& work);

    // Adds the computed odds columns to a database made without them, and
    // turns the all-zero sales and prize figures of a database of an older
    // version into unknown ones (schema.h); a second run changes nothing.
    void UpgradeSchema();

    sqlite3* Handle() const { return db_; }

protected:
    bool Fail(std::string message);

private:
    sqlite3_stmt* Prepare(std::string_view sql, const TDbParams& params);
    // outside: a script from outside, run under the guards of RunSqlLines.
    int RunLines(const std::vector<std::string>& lines, TProgress* progress, bool outside);
    bool RunOutsideStatement(const std::string& sql);
    bool SetColumnDefault(std::string_view table, std::string_view column, std::string_view value);
    static int Authorize(void* self, int action, const char*, const char*, const char*,
                         const char*);
    static int StopStatement(void* self);

    sqlite3* db_ = nullptr;
    // While a statement of an outside script runs: when it must stop.
    bool outsideStatement_ = false;
    bool alterStatement_ = false;
    std::chrono::steady_clock::time_point statementDeadline_;
    std::chrono::milliseconds statementLimit_{20000};
    TProgress* scriptProgress_ = nullptr;
    std::filesystem::path file_;
    std::string lastError_;
    int64_t changes_ = 0;
    int transactionDepth_ = 0;
};

// The program's lottery database.
class TdmLottery : public TdmAdoBase {
public:
    // "_KjResult": the drawn issues (a result of at least 13 characters) for
    // the history windows, made anew each time; false when it cannot be made.
    bool MakeKjResult();
    // Drops a table a window made for itself; nothing when there is none.
    void DropTempTable(std::string_view name);
};

// Dates as the database keeps them: text "yyyy-mm-dd hh:nn:ss", which
// compares and sorts in time order; day numbers count days since
// 1899-12-30 with the time of day as the fraction. Dates are those of the
// years 1900 to 9999.
bool IsDateDayNumber(double dayNumber);
// Empty for a number that is no date (IsDateDayNumber).
std::string DayNumberToText(double dayNumber);
// Reads "yyyy-mm-dd", "yyyy-mm-dd hh:nn", "yyyy-mm-dd hh:nn:ss" (also with
// "/" or a "T") of the years 1900 to 9999; false when unreadable.
bool TextToDayNumber(std::string_view text, double& dayNumber);
// "yyyy-mm-dd" of a stored date text or a day number.
std::string DateOnly(std::string_view stored);
// The day number of a calendar date at midnight.
double CivilToDayNumber(int year, unsigned month, unsigned day);

} // namespace velquor
