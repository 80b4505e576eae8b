/*
 * Wraps one SQLite connection as the program's data module, and converts dates between text and
 * day numbers (days counted from 1899-12-30, with the time of day as the fraction). OpenDatabase
 * opens or creates the file, checks that it really is a database, and builds the schema when it is
 * new or empty. Every query goes through Prepare, which accepts exactly one statement with exactly
 * the right number of bound values; ForEachRow then hands each row to a callback through a TDbRow
 * view. InTransaction nests savepoints by depth, and RunLines builds on it to run scripts of
 * Jet-style lines, each undone alone if it fails. Scripts from outside also get an authorizer, a
 * time and cancel check, and a length limit for as long as the run lasts.
 */
#include "data/ado_base.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/interaction.h"
#include "core/str_util.h"
#include "core/text_codec.h"
#include "data/jet_sql.h"
#include "data/schema.h"

namespace velquor {

namespace fs = std::filesystem;

namespace {

// A statement that finds the database locked retries for up to this many milliseconds before it
// fails as busy.
constexpr int kBusyMilliseconds = 5000;
// Script progress is reported once per this many lines, not once per line.
constexpr int kProgressEvery = 200;

// Closes a statement on every path out of an operation.
struct TStatement {
    // Null until a prepare succeeds; finalizing a null statement does nothing in SQLite, so the
    // destructor needs no check.
    sqlite3_stmt* s = nullptr;
    ~TStatement() { sqlite3_finalize(s); }
};

// Takes the length from sqlite3_column_bytes after the text, so embedded NUL bytes are kept; a
// NULL value gives an empty string.
std::string ColumnText(sqlite3_stmt* s, int column) {
    const unsigned char* p = sqlite3_column_text(s, column);
    return p ? std::string(reinterpret_cast<const char*>(p),
                           static_cast<size_t>(sqlite3_column_bytes(s, column)))
             : std::string();
}

// Days from 1970-01-01 to a civil date, and back (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Moves the start of the year to March 1 so that the leap day falls at the end. Worked case:
    // 1970-01-01 gives y=1969, era=4, yoe=369, doy=306 and doe=135080; 4*146097+135080-719468 = 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Exact inverse of DaysFromCivil: z=0 gives back 1970, month 1, day 1, and z=-25569 gives
// 1899-12-30.
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

// Day 0 of the day numbers, 1899-12-30, counted from 1970-01-01.
constexpr int64_t kDayNumberEpoch = -25569;

// Consumes at most maxDigits leading decimal digits and returns false when there are none. Reading
// "2024-05" with 4 gives 2024 and leaves "-05"; the digit cap also keeps value from overflowing.
bool ReadNumber(std::string_view& s, size_t maxDigits, int& value) {
    size_t n = 0;
    value = 0;
    while (n < s.size() && n < maxDigits && s[n] >= '0' && s[n] <= '9')
        value = value * 10 + (s[n++] - '0');
    s.remove_prefix(n);
    return n > 0;
}

} // namespace

namespace {

// 1900-01-01 00:00:00 and 10000-01-01 00:00:00 as seconds of day numbers.
constexpr int64_t kFirstDateSecond = int64_t{2} * 86400;
// The range is half-open, so 9999-12-31 23:59:59 is still a date.
constexpr int64_t kDateSecondsEnd = int64_t{2958466} * 86400;

// The day number to the second; false when it is no date.
bool DateSeconds(double dayNumber, int64_t& seconds) {
    // Rounding to the whole second first makes a fraction a hair under the next second land on it.
    // NaN and infinities fail the isfinite test. Example: 2.5 gives 216000 seconds, which is
    // 1900-01-01 12:00:00.
    const double s = std::nearbyint(dayNumber * 86400.0);
    if (!std::isfinite(s) || s < static_cast<double>(kFirstDateSecond) ||
        s >= static_cast<double>(kDateSecondsEnd))
        return false;
    seconds = static_cast<int64_t>(s);
    return true;
}

} // namespace

bool IsDateDayNumber(double dayNumber) {
    int64_t seconds = 0;
    return DateSeconds(dayNumber, seconds);
}

// Returns an empty string for a value that is no date. Worked case: 2.5 gives days=2 and
// rest=43200; 2-25569 = -25567, which is 1900-01-01, and the time is 12:00:00. The seconds are
// never negative here, so the division and remainder are plain.
std::string DayNumberToText(double dayNumber) {
    int64_t seconds = 0;
    if (!DateSeconds(dayNumber, seconds)) return {};
    const int64_t days = seconds / 86400;
    const int64_t rest = seconds % 86400;
    int64_t y;
    unsigned m, d;
    CivilFromDays(days + kDayNumberEpoch, y, m, d);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u %02lld:%02lld:%02lld",
                  static_cast<long long>(y), m, d, static_cast<long long>(rest / 3600),
                  static_cast<long long>(rest / 60 % 60), static_cast<long long>(rest % 60));
    return buf;
}

// Accepts Y-M-D with '-' or '/' (the same separator both times, one or two digits for month and
// day), then optionally ' ' or 'T', hh:mm and an optional :ss. Anything left over fails. With the
// 4-digit cap, "20245-01-01" stops at 2024, meets '5' where a separator belongs, and fails.
bool TextToDayNumber(std::string_view text, double& dayNumber) {
    std::string_view s = TrimView(text);
    int y = 0, m = 0, d = 0, hh = 0, mm = 0, ss = 0;
    if (!ReadNumber(s, 4, y) || s.empty() || (s[0] != '-' && s[0] != '/')) return false;
    const char sep = s[0];
    s.remove_prefix(1);
    if (!ReadNumber(s, 2, m) || s.empty() || s[0] != sep) return false;
    s.remove_prefix(1);
    if (!ReadNumber(s, 2, d)) return false;
    if (!s.empty()) {
        if (s[0] != ' ' && s[0] != 'T') return false;
        s = TrimView(s.substr(1));
        if (!ReadNumber(s, 2, hh) || s.empty() || s[0] != ':') return false;
        s.remove_prefix(1);
        if (!ReadNumber(s, 2, mm)) return false;
        if (!s.empty()) {
            if (s[0] != ':') return false;
            s.remove_prefix(1);
            if (!ReadNumber(s, 2, ss) || !s.empty()) return false;
        }
    }
    // The year is at most 9999 because of the 4-digit cap, and the digit-only reads keep every
    // part non-negative.
    if (y < 1900 || m < 1 || m > 12 || d < 1 || hh > 23 || mm > 59 || ss > 59) return false;
    // February is listed with 29 days, so the leap-year test below decides whether the 29th
    // exists.
    static constexpr int kMonthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (d > kMonthDays[m - 1] || (m == 2 && d == 29 && !leap)) return false;
    const int64_t days =
        DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)) - kDayNumberEpoch;
    // Worked case: "1900-01-01 12:00" gives DaysFromCivil = -25567; minus the epoch that is 2, and
    // 43200/86400 adds 0.5, so the result is 2.5.
    dayNumber = static_cast<double>(days) + (hh * 3600 + mm * 60 + ss) / 86400.0;
    return true;
}

// Checks nothing; the result is the day number at midnight.
double CivilToDayNumber(int year, unsigned month, unsigned day) {
    return static_cast<double>(DaysFromCivil(year, month, day) - kDayNumberEpoch);
}

// Text that parses is normalised, so "2024/5/1 08:00" gives "2024-05-01"; any other text gives its
// first ten characters after trimming.
std::string DateOnly(std::string_view stored) {
    double day = 0;
    if (TextToDayNumber(stored, day)) return DayNumberToText(day).substr(0, 10);
    return std::string(TrimView(stored).substr(0, 10));
}

// ---- rows ------------------------------------------------------------------

int TDbRow::ColumnCount() const {
    // Taken from the prepared statement, so it is known before any row is stepped.
    return sqlite3_column_count(statement_);
}

std::string TDbRow::Name(int column) const {
    const char* n = sqlite3_column_name(statement_, column);
    return n ? n : "";
}

// Compares names case-insensitively for ASCII, and only when the lengths match; a name that is
// absent gives -1. Each call scans the columns from the start.
int TDbRow::Index(std::string_view name) const {
    for (int i = 0; i < ColumnCount(); ++i) {
        const std::string n = Name(i);
        if (n.size() == name.size() &&
            sqlite3_strnicmp(n.c_str(), name.data(), static_cast<int>(name.size())) == 0)
            return i;
    }
    return -1;
}

bool TDbRow::IsNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

// Follows the storage class of the current row. BLOB and TEXT both fall to the default case and
// are read as text bytes.
TDbValue TDbRow::Value(int column) const {
    switch (sqlite3_column_type(statement_, column)) {
    case SQLITE_INTEGER:
        return static_cast<int64_t>(sqlite3_column_int64(statement_, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement_, column);
    case SQLITE_NULL:
        return std::monostate{};
    default:
        return ColumnText(statement_, column);
    }
}

// A column out of range or NULL gives def; text and real values go through SQLite's own conversion
// to integers.
int64_t TDbRow::Int(int column, int64_t def) const {
    if (column < 0 || column >= ColumnCount() || IsNull(column)) return def;
    return sqlite3_column_int64(statement_, column);
}

double TDbRow::Float(int column, double def) const {
    if (column < 0 || column >= ColumnCount() || IsNull(column)) return def;
    return sqlite3_column_double(statement_, column);
}

// A NULL value gives an empty string, so Str cannot tell NULL from ''; IsNull can.
std::string TDbRow::Str(int column) const {
    if (column < 0 || column >= ColumnCount()) return {};
    return ColumnText(statement_, column);
}

// ---- the data module -------------------------------------------------------

TdmAdoBase::TdmAdoBase() = default;

TdmAdoBase::~TdmAdoBase() {
    Close();
}

// Always returns false, so a caller can write return Fail(...).
bool TdmAdoBase::Fail(std::string message) {
    lastError_ = std::move(message);
    return false;
}

// Setting the depth back to 0 makes the next savepoint name start at vq0 again.
void TdmAdoBase::Close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    transactionDepth_ = 0;
}

// Any database already open is closed first. A failure at any step leaves db_ null and the reason
// in lastError_.
bool TdmAdoBase::OpenDatabase(const fs::path& file) {
    Close();
    lastError_.clear();
    file_ = file;
    std::error_code ec;
    const bool existed = fs::exists(file, ec);
    // The folders are created for a new file only; errors are ignored here, and the open below
    // reports them.
    if (!existed && file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    sqlite3* db = nullptr;
    // FULLMUTEX opens the connection in serialized mode.
    const int rc = sqlite3_open_v2(
        file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
        nullptr);
    if (rc != SQLITE_OK) {
        lastError_ = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        return false;
    }
    db_ = db;
    sqlite3_busy_timeout(db_, kBusyMilliseconds);
    sqlite3_extended_result_codes(db_, 1);
    if (!RegisterJetFunctions(db_)) {
        Close();
        return Fail("对不起，数据库函数登记失败！");
    }
    // A file that is no database shows here, not at the first query.
    if (!ExecSql("PRAGMA schema_version")) {
        const std::string why = lastError_;
        Close();
        return Fail(why);
    }
    // A failed count gives -1, which is not 0, so an unreadable catalogue is not taken for an
    // empty one.
    const bool empty = QueryInt("SELECT COUNT(*) FROM sqlite_master", -1) == 0;
    if (!existed || empty) {
        // All schema statements run in one savepoint: either all of them hold or none do. When
        // they fail, a file this call created is deleted so that the next open starts fresh.
        const bool made = InTransaction([this] {
            for (const auto& s : SchemaStatements())
                if (!ExecSql(s)) return false;
            return true;
        });
        if (!made) {
            const std::string why = lastError_;
            Close();
            if (!existed) fs::remove(file, ec);
            return Fail(why);
        }
    }
    return true;
}

// The caller owns the statement it gets back and must finalize it. Null means failure, with the
// reason in lastError_.
sqlite3_stmt* TdmAdoBase::Prepare(std::string_view sql, const TDbParams& params) {
    if (!db_) {
        Fail("对不起，彩票数据库没有打开！");
        return nullptr;
    }
    sqlite3_stmt* s = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &s, &tail) != SQLITE_OK ||
        !s) {
        // A text holding only whitespace or comments prepares with SQLITE_OK but yields a null
        // statement; that counts as a failure too.
        Fail(s ? sqlite3_errmsg(db_) : (sqlite3_errmsg(db_)[0] ? sqlite3_errmsg(db_) : "empty"));
        sqlite3_finalize(s);
        return nullptr;
    }
    // One text is one statement: what follows the first must be empty.
    const std::string_view rest(tail, static_cast<size_t>(sql.data() + sql.size() - tail));
    for (char c : rest) {
        if (c != ';' && !std::isspace(static_cast<unsigned char>(c))) {
            sqlite3_finalize(s);
            Fail("对不起，一行只能有一条语句！");
            return nullptr;
        }
    }
    // Every placeholder must get a value and no value may be left over; SQLite numbers
    // placeholders from 1.
    if (static_cast<int>(params.size()) != sqlite3_bind_parameter_count(s)) {
        sqlite3_finalize(s);
        Fail("parameter count");
        return nullptr;
    }
    for (size_t i = 0; i < params.size(); ++i) {
        const int at = static_cast<int>(i) + 1;
        int rc = SQLITE_OK;
        // SQLITE_TRANSIENT makes SQLite copy the text, so params need not outlive the statement.
        // Any other alternative of the variant is bound as NULL.
        if (const auto* v = std::get_if<int64_t>(&params[i]))
            rc = sqlite3_bind_int64(s, at, *v);
        else if (const auto* f = std::get_if<double>(&params[i]))
            rc = sqlite3_bind_double(s, at, *f);
        else if (const auto* t = std::get_if<std::string>(&params[i]))
            rc = sqlite3_bind_text(s, at, t->data(), static_cast<int>(t->size()), SQLITE_TRANSIENT);
        else
            rc = sqlite3_bind_null(s, at);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(s);
            Fail(sqlite3_errmsg(db_));
            return nullptr;
        }
    }
    return s;
}

// Blank text returns false without setting lastError_. Rows a statement produces are stepped
// through and dropped, and changes_ is updated only when the statement completes.
bool TdmAdoBase::ExecSql(std::string_view sql, const TDbParams& params) {
    if (TrimView(sql).empty()) return false;
    TStatement st{Prepare(sql, params)};
    if (!st.s) return false;
    int rc;
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) return Fail(sqlite3_errmsg(db_));
    changes_ = sqlite3_changes64(db_);
    return true;
}

// A callback that returns false stops the loop, and that still counts as success. The TDbRow is
// one view of the statement, so it shows the current row only while the callback runs.
bool TdmAdoBase::ForEachRow(std::string_view sql, const TDbParams& params,
                            const std::function<bool(const TDbRow&)>& row) {
    TStatement st{Prepare(sql, params)};
    if (!st.s) return false;
    const TDbRow current(st.s);
    int rc;
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW)
        if (!row(current)) return true;
    if (rc != SQLITE_DONE) return Fail(sqlite3_errmsg(db_));
    return true;
}

// When there is no row or the query fails, the result is integer 0; only lastError_ tells failure
// apart.
TDbValue TdmAdoBase::QueryValue(std::string_view sql, const TDbParams& params) {
    TDbValue value = int64_t{0};
    ForEachRow(sql, params, [&](const TDbRow& r) {
        value = r.Value(0);
        return false;
    });
    return value;
}

int64_t TdmAdoBase::QueryInt(std::string_view sql, int64_t def, const TDbParams& params) {
    int64_t value = def;
    ForEachRow(sql, params, [&](const TDbRow& r) {
        value = r.Int(0, def);
        return false;
    });
    return value;
}

// A NULL in the first column keeps def, unlike Str, which would give an empty string.
std::string TdmAdoBase::QueryStr(std::string_view sql, std::string_view def,
                                 const TDbParams& params) {
    std::string value(def);
    ForEachRow(sql, params, [&](const TDbRow& r) {
        if (!r.IsNull(0)) value = r.Str(0);
        return false;
    });
    return value;
}

double TdmAdoBase::QueryFloat(std::string_view sql, double def, const TDbParams& params) {
    double value = def;
    ForEachRow(sql, params, [&](const TDbRow& r) {
        value = r.Float(0, def);
        return false;
    });
    return value;
}

// A query that fails also reads as empty.
bool TdmAdoBase::QueryIsEmpty(std::string_view sql, const TDbParams& params) {
    bool empty = true;
    ForEachRow(sql, params, [&](const TDbRow&) {
        empty = false;
        return false;
    });
    return empty;
}

// Unlike the other queries, a failure throws TDbError. Example: rows "a" and " b" with ", " and
// trim give "a, b".
std::string TdmAdoBase::QueryJoined(std::string_view sql, std::string_view separator, bool trim,
                                    const TDbParams& params) {
    std::string out;
    bool first = true;
    const bool ok = ForEachRow(sql, params, [&](const TDbRow& r) {
        if (!first) out += separator;
        first = false;
        const std::string v = r.Str(0);
        out += trim ? Trim(v) : v;
        return true;
    });
    if (!ok) throw TDbError(lastError_);
    return out;
}

// The column names come from the prepared statement without stepping it, so an empty table works
// too. The field must match exactly, case included; a missing table throws.
bool TdmAdoBase::FieldExists(std::string_view table, std::string_view field) {
    // The name is quoted as a name: nothing in it can change the statement.
    std::string quoted = "\"";
    // Each double quote is doubled, so a"b becomes "a""b".
    for (char c : table) {
        quoted += c;
        if (c == '"') quoted += '"';
    }
    quoted += '"';
    TStatement st{Prepare("SELECT * FROM " + quoted + " LIMIT 1", {})};
    if (!st.s) throw TDbError(lastError_);
    for (int i = 0; i < sqlite3_column_count(st.s); ++i) {
        const char* n = sqlite3_column_name(st.s, i);
        if (n && field == n) return true;
    }
    return false;
}

// Savepoint names follow the depth (vq0, vq1, ...), so each nested call gets its own, and
// releasing the outermost one commits. On false or an exception, the work since the savepoint is
// rolled back; an exception is then rethrown.
bool TdmAdoBase::InTransaction(const std::function<bool()>& work) {
    if (!db_) return Fail("对不起，彩票数据库没有打开！");
    const std::string name = "vq" + std::to_string(transactionDepth_);
    if (sqlite3_exec(db_, ("SAVEPOINT " + name).c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return Fail(sqlite3_errmsg(db_));
    // The depth is raised only after the savepoint exists, so a failed SAVEPOINT does not shift
    // later names.
    ++transactionDepth_;
    bool ok = false;
    try {
        ok = work();
    } catch (...) {
        --transactionDepth_;
        // ROLLBACK TO leaves the savepoint open, and the RELEASE after it removes it, so the depth
        // and the savepoint stack stay in step.
        sqlite3_exec(db_, ("ROLLBACK TO " + name + "; RELEASE " + name).c_str(), nullptr, nullptr,
                     nullptr);
        throw;
    }
    --transactionDepth_;
    if (ok) {
        // When the release fails, the work is rolled back and the release's message is reported.
        if (sqlite3_exec(db_, ("RELEASE " + name).c_str(), nullptr, nullptr, nullptr) == SQLITE_OK)
            return true;
        const std::string why = sqlite3_errmsg(db_);
        sqlite3_exec(db_, ("ROLLBACK TO " + name + "; RELEASE " + name).c_str(), nullptr, nullptr,
                     nullptr);
        return Fail(why);
    }
    // The error the work left is kept as the reason for the false result.
    const std::string why = lastError_;
    sqlite3_exec(db_, ("ROLLBACK TO " + name + "; RELEASE " + name).c_str(), nullptr, nullptr,
                 nullptr);
    lastError_ = why;
    return false;
}

// Does nothing unless a script statement is running. Denying transaction and savepoint statements
// keeps a script line from ending the savepoints that RunLines opened around it.
int TdmAdoBase::Authorize(void* self, int action, const char*, const char* name, const char*,
                          const char*) {
    auto* me = static_cast<TdmAdoBase*>(self);
    if (!me->outsideStatement_) return SQLITE_OK;
    switch (action) {
    case SQLITE_ALTER_TABLE:
        // The engine's own statements that carry out an ALTER TABLE use
        // printf; an ALTER TABLE line cannot call a function itself.
        me->alterStatement_ = true;
        return SQLITE_OK;
    case SQLITE_FUNCTION:
        // The engine's printf runs a huge width to its end before the length
        // limit tells, out of reach of the time limit; Jet has no such function.
        return !me->alterStatement_ && name &&
                       (sqlite3_stricmp(name, "printf") == 0 ||
                        sqlite3_stricmp(name, "format") == 0)
                   ? SQLITE_DENY
                   : SQLITE_OK;
    case SQLITE_PRAGMA:
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_TEMP_TRIGGER:
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_VTABLE:
        return SQLITE_DENY;
    default:
        return SQLITE_OK;
    }
}

// SQLite calls this every 1000 virtual-machine steps, as set in RunLines; a nonzero return
// interrupts the statement. It stops a script statement once its deadline has passed or the
// script's progress has been cancelled.
int TdmAdoBase::StopStatement(void* self) {
    const auto* me = static_cast<const TdmAdoBase*>(self);
    if (!me->outsideStatement_) return 0;
    return std::chrono::steady_clock::now() >= me->statementDeadline_ ||
           (me->scriptProgress_ && me->scriptProgress_->Cancelled());
}

// Each statement gets its own deadline, counted from now, and starts with the ALTER TABLE flag
// cleared.
bool TdmAdoBase::RunOutsideStatement(const std::string& sql) {
    // Defensive mode keeps the schema tables out of reach besides the
    // refusals of Authorize.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    outsideStatement_ = true;
    alterStatement_ = false;
    statementDeadline_ = std::chrono::steady_clock::now() + statementLimit_;
    const bool ok = ExecSql(sql);
    outsideStatement_ = false;
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
    return ok;
}

// A table or column that is absent fails with the same message. The schema version is raised by
// one so that the changed definition is read again, and writable_schema is reset whether or not
// the writes worked.
bool TdmAdoBase::SetColumnDefault(std::string_view table, std::string_view column,
                                  std::string_view value) {
    // The engine keeps a default only in the table's definition, so the
    // definition is rewritten in place (the way the engine's documentation
    // gives for changing a default), then read back to see that it holds.
    const std::string create =
        QueryStr("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE",
                 "", {std::string(table)});
    const auto changed = WithColumnDefault(create, column, value);
    if (create.empty() || !changed) return Fail("对不起，没有这个字段！");
    // -1 means the version could not be read.
    const int64_t version = QueryInt("PRAGMA schema_version", -1);
    if (version < 0) return false;
    const bool written =
        ExecSql("PRAGMA writable_schema = ON") &&
        ExecSql("UPDATE sqlite_master SET sql = ? WHERE type = 'table' AND name = ? COLLATE NOCASE",
                {*changed, std::string(table)}) &&
        ExecSql("PRAGMA schema_version = " + std::to_string(version + 1));
    ExecSql("PRAGMA writable_schema = RESET");
    if (!written) return false;
    std::string quoted = "\"";
    for (char c : table) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    quoted += '"';
    // Reading the table through the new definition shows here whether that definition still
    // parses.
    return ExecSql("SELECT * FROM " + quoted + " LIMIT 0");
}

int TdmAdoBase::RunSqlLines(const std::vector<std::string>& lines, TProgress* progress) {
    return RunLines(lines, progress, true);
}

// Returns how many lines ran successfully. Lines that are blank or do not begin with an ASCII
// letter are skipped without counting; the check on 0x80 keeps isalpha, which may follow the
// locale, from letting non-ASCII bytes through.
int TdmAdoBase::RunLines(const std::vector<std::string>& lines, TProgress* progress, bool outside) {
    if (!db_) return 0;
    int done = 0;
    if (progress) {
        progress->SetMax(static_cast<int64_t>(lines.size()));
        progress->SetPosition(0);
    }
    // The guards of an outside script hold until the runner returns, also
    // when it leaves by an exception.
    struct TGuards {
        TdmAdoBase& db;
        bool on;
        int length;
        ~TGuards() {
            if (!on) return;
            sqlite3_set_authorizer(db.db_, nullptr, nullptr);
            sqlite3_progress_handler(db.db_, 0, nullptr, nullptr);
            sqlite3_limit(db.db_, SQLITE_LIMIT_LENGTH, length);
            db.scriptProgress_ = nullptr;
            db.outsideStatement_ = false;
        }
    } guards{*this, outside, sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, -1)};
    if (outside) {
        sqlite3_set_authorizer(db_, Authorize, this);
        sqlite3_progress_handler(db_, 1000, StopStatement, this);
        sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, kScriptMaxLength);
        scriptProgress_ = progress;
    }
    // Every statement that worked is kept, also when others failed.
    InTransaction([&] {
        int64_t seen = 0;
        for (const auto& raw : lines) {
            if (progress && progress->Cancelled()) break;
            // With 450 lines the position goes to 200, then 400, and finally to 450 after the
            // loop.
            if (progress && ++seen % kProgressEvery == 0) progress->SetPosition(seen);
            const std::string_view line = TrimView(raw);
            if (line.empty() || !std::isalpha(static_cast<unsigned char>(line[0])) ||
                static_cast<unsigned char>(line[0]) >= 0x80)
                continue;
            // A failed statement undoes only itself.
            bool ok = false;
            if (const auto d = ParseSetDefault(line)) {
                ok = InTransaction([&] { return SetColumnDefault(d->Table, d->Column, d->Value); });
            } else {
                std::string why;
                const auto sql = TranslateJetSql(line, &why);
                if (!sql)
                    Fail(why);
                else
                    ok = InTransaction(
                        [&] { return outside ? RunOutsideStatement(*sql) : ExecSql(*sql); });
            }
            if (ok) ++done;
        }
        return true;
    });
    if (progress) progress->SetPosition(static_cast<int64_t>(lines.size()));
    return done;
}

// A path that is not a regular file returns 0 without setting lastError_.
int TdmAdoBase::RunSqlFile(const fs::path& file, TProgress* progress) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return 0;
    // Scripts are GBK text; one of the program's own size bounds keeps a
    // damaged download from taking the memory.
    const auto lines = ReadGbkLines(file, size_t{256} << 20);
    // Fail records the message; the comma operator then makes the result 0.
    if (!lines) return Fail("对不起，脚本文件不是 GBK 编码的文本！"), 0;
    return RunSqlLines(*lines, progress);
}

// The BetMult column of FL_LOSSRATIO tells whether the upgrade statements have already run;
// FieldExists throws if that table is missing. The user_version gate after it runs the second step
// only once.
void TdmAdoBase::UpgradeSchema() {
    if (!FieldExists("FL_LOSSRATIO", "BetMult")) RunLines(UpgradeStatements(), nullptr, false);
    // Once per database: later zeros are figures someone entered. A file that
    // cannot be written keeps its zeros and is still read.
    if (QueryInt("PRAGMA user_version", 0) >= kSchemaVersion) return;
    InTransaction([this] {
        return ExecSql(UnknownFiguresStatement()) &&
               ExecSql("PRAGMA user_version = " + std::to_string(kSchemaVersion));
    });
}

// The scratch table is rebuilt from scratch each time. It keeps only the FL_Issue rows whose
// trimmed Result has at least 13 characters.
bool TdmLottery::MakeKjResult() {
    DropTempTable("_KjResult");
    return ExecSql("CREATE TABLE _KjResult AS SELECT LotIssue, Result FROM FL_Issue "
                   "WHERE length(trim(Result)) >= 13");
}

void TdmLottery::DropTempTable(std::string_view name) {
    // Only the program's own scratch tables, whose names begin with "_".
    if (name.empty() || name[0] != '_') return;
    // Only letters, digits and '_' are allowed, so the name can go into the statement unquoted.
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return;
    ExecSql("DROP TABLE IF EXISTS " + std::string(name));
}

} // namespace velquor
