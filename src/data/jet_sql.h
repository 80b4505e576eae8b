// Scripts that arrive from outside (downloads, upgrade lists) are written in
// the Jet dialect; this turns one statement into its SQLite form.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

namespace velquor {

// TOP n, SELECT ... INTO, the column types double/INT/MONEY, + between
// texts, #date# literals, and the values a date column is compared with or
// set to (on either side of the comparison, BETWEEN, IN): a day number or a
// readable date text becomes the stored form "yyyy-mm-dd hh:nn:ss", so a
// bare date stands for midnight of that day, as the Jet engine reads it
// ("EndTime = '2005-04-18'" matches 00:00:00 only; "EndTime < '2005-04-19'"
// takes the whole of the 18th). Text in quotes is never changed otherwise.
// Nothing, with the reason in error, when a day number beside a date column
// is no date of the years 1900 to 9999.
std::optional<std::string> TranslateJetSql(std::string_view statement,
                                           std::string* error = nullptr);

// "ALTER TABLE t ALTER [COLUMN] c SET DEFAULT v" with v a number, a quoted
// text or NULL: the engine has no such statement, so the runner rewrites the
// column's definition itself.
struct TColumnDefault {
    std::string Table, Column, Value;
};
std::optional<TColumnDefault> ParseSetDefault(std::string_view statement);
// The CREATE TABLE text with the column's DEFAULT clause replaced by (or
// given) "DEFAULT value"; nothing when the column is not in it.
std::optional<std::string> WithColumnDefault(std::string_view createTable, std::string_view column,
                                             std::string_view value);

// Registers Len, CStr, DateDiff, CDate and the date normaliser the schema's
// triggers use; false when the engine refuses one.
bool RegisterJetFunctions(sqlite3* db);

} // namespace velquor
