#include <QApplication>

#include "app/windows/gui_startup.h"

#ifdef VELQUOR_SANITIZE
// The desktop bus and font libraries keep caches until exit; they are not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libfontconfig.so\n";
}
#endif

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return velquor::TGuiStartup::Run(app);
}
