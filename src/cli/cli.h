// velquor-cli: batch work on the engine. Results go to out, messages to err.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace velquor {

// Exit status: 0 success, 1 refused or failed, 2 usage error.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace velquor
