#include <QApplication>

#include "app/windows/gui_startup.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return velquor::TGuiStartup::Run(app);
}
