// The start-up steps every program runs before its first window or command.
#pragma once

#include <optional>
#include <string>

#include "app/workbench.h"

namespace velquor {

struct TLotteryInit {
    // Locates and prepares the program folder and resolves the working file
    // names. False with a message when the folder cannot be used.
    static bool Run(TWorkbench& workbench, const std::optional<std::string>& homeOption,
                    std::string& error);
};

} // namespace velquor
