// Start-up of the desktop program: options, the program folder, the main window.
#pragma once

class QApplication;

namespace velquor {

struct TGuiStartup {
    // Options: --home DIR, --screenshot FILE (shows the window, saves it as a
    // PNG image and ends). Returns the exit status.
    static int Run(QApplication& app);
};

} // namespace velquor
