// velquor-cli commands that rework a whole result: replacement, free
// selection, merging, recycling and the 28-bet validations.
#include "cli/cli_command.h"

namespace velquor {

std::vector<TCliCommand> ResultOpCommands() {
    return {};
}

} // namespace velquor
