// The start-up steps every program runs before its first window or command.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/workbench.h"

namespace velquor {

struct TLotteryInit {
    // Locates and prepares the program folder and resolves the working file
    // names. False with a message when the folder cannot be used. What the
    // user must be told (a damaged configuration) is added to StartupNotes.
    static bool Run(TWorkbench& workbench, const std::optional<std::string>& homeOption,
                    std::string& error);
};

// While one lives, the start-up notes of its thread also go to it as they
// arise: velquor-cli prints them on standard error.
class TStartupNoteListener {
public:
    explicit TStartupNoteListener(std::function<void(const std::string&)> hear);
    ~TStartupNoteListener();
    TStartupNoteListener(const TStartupNoteListener&) = delete;
    TStartupNoteListener& operator=(const TStartupNoteListener&) = delete;

    static void Tell(const std::string& note);

private:
    std::function<void(const std::string&)> hear_;
    TStartupNoteListener* previous_;
};

} // namespace velquor
