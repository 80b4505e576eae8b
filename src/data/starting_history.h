// The draw history a new program folder starts with: the results of the
// issues of 2005 to 2026 and the ticket's team names of the later ones, from
// public draw results, installed in the share folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "data/ado_base.h"

namespace velquor {

// Where the history lies below the installed share folder (and below a
// program folder filled from it).
inline constexpr std::string_view kHistoryFolder = "Data/History";
inline constexpr std::string_view kHistoryDrawFile = "draw_records.txt";
inline constexpr std::string_view kHistoryMatchFile = "match_records.txt";

struct TStartingHistory {
    bool Imported = false; // false: the database already had issues, or no history was found
    int64_t Issues = 0;
    int64_t Matches = 0;
    std::string Error; // why the history could not be read; nothing is imported then
};

// Imports the history of shareFolder/Data/History into a database that holds
// no issue yet; a database with issues is left as it is. Issues and matches
// come in one transaction: both or neither.
TStartingHistory ImportStartingHistory(TdmLottery& db, const std::filesystem::path& shareFolder);

} // namespace velquor
