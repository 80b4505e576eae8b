// The tables of the lottery database.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velquor {

// The statements that make an empty database with every table, key, index
// and the triggers that keep dates in their stored form.
const std::vector<std::string>& SchemaStatements();

// The triggers alone, for a database made elsewhere.
std::vector<std::string> DateTriggerStatements();

// The computed odds columns, with their defaults, added by the upgrade.
const std::vector<std::string>& UpgradeStatements();

// The database's user_version once the upgrade has run; a database below it
// gets UnknownFiguresStatement once.
inline constexpr int kSchemaVersion = 1;
// Sales and prize figures were once stored as 0 where nobody knew them (the
// starting history among them); they become null. A drawn issue always had
// sales, so only rows whose figures are all 0 are touched.
std::string_view UnknownFiguresStatement();

} // namespace velquor
