// The tables of the lottery database.
#pragma once

#include <string>
#include <vector>

namespace velquor {

// The statements that make an empty database with every table, key, index
// and the triggers that keep dates in their stored form.
const std::vector<std::string>& SchemaStatements();

// The triggers alone, for a database made elsewhere.
std::vector<std::string> DateTriggerStatements();

// The computed odds columns, with their defaults, added by the upgrade.
const std::vector<std::string>& UpgradeStatements();

} // namespace velquor
