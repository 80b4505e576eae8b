// Scripts that arrive from outside (downloads, upgrade lists) are written in
// the Jet dialect; this turns one statement into its SQLite form.
#pragma once

#include <string>
#include <string_view>

struct sqlite3;

namespace velquor {

// TOP n, SELECT ... INTO, the column types double/INT/MONEY, + between
// texts, #date# literals and day numbers compared with or assigned to date
// columns. Text in quotes is never changed.
std::string TranslateJetSql(std::string_view statement);

// Registers Len, CStr, DateDiff, CDate and the date normaliser the schema's
// triggers use; false when the engine refuses one.
bool RegisterJetFunctions(sqlite3* db);

} // namespace velquor
