/*
 * Runs the desktop program from start-up to its event loop. It sets the application identity,
 * translations, locale and icon, parses the command line, checks an optional scheme file and
 * prepares the workbench through TLotteryInit. It then allows one running copy per program folder
 * and builds and shows the main window. Each early failure prints to stderr and returns 1; a
 * second start returns 0. With --screenshot there is no splash screen and no message box, startup
 * notes go to stderr, and the loop ends once the window has been saved as a PNG.
 */
#include "app/windows/gui_startup.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTimer>

#include <cstdio>
#include <optional>
#include <string>

#include "app/lottery_init.h"
#include "app/scheme_argument.h"
#include "app/windows/main_window.h"
#include "app/windows/single_instance.h"
#include "app/windows/splash_window.h"
#include "app/workbench.h"
#include "ui/message_box.h"
#include "ui/program_icon.h"
#include "ui/qt_translations.h"

namespace velquor {

namespace {

// Every console message starts with "velquor: " and is encoded for the local terminal.
void PrintError(const QString& text) {
    std::fprintf(stderr, "velquor: %s\n", text.toLocal8Bit().constData());
}

} // namespace

int TGuiStartup::Run(QApplication& app) {
    // Set before the parser is built, so --version reports this name and version.
    QCoreApplication::setApplicationName(QStringLiteral("velquor"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELQUOR_VERSION));
    InstallQtTranslations(app);
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    QApplication::setWindowIcon(ProgramIcon());

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("足彩Velquor"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption home(QStringLiteral("home"), QStringLiteral("程序数据文件夹"),
                                  QStringLiteral("DIR"));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("显示主窗口后将其保存为 PNG 图片并退出"),
                                        QStringLiteral("FILE"));
    parser.addOption(home);
    parser.addOption(screenshot);
    parser.addPositionalArgument(QStringLiteral("scheme"), QStringLiteral("投注方案文件(*.zcp)"),
                                 QStringLiteral("[scheme.zcp]"));
    // QCommandLineParser::process handles --help and --version and ends the program, and it also
    // ends it on an unknown option.
    parser.process(app);
    const bool shooting = parser.isSet(screenshot);

    QString scheme;
    // Only the first positional argument is used as the scheme; any further ones are ignored.
    if (!parser.positionalArguments().isEmpty()) {
        scheme = QDir::fromNativeSeparators(parser.positionalArguments().first());
        switch (CheckSchemeArgument(std::filesystem::path(scheme.toStdString()))) {
        case TSchemeOwner::Ours:
            // Made absolute against the current directory now, before the window receives it.
            scheme = QFileInfo(scheme).absoluteFilePath();
            break;
        case TSchemeOwner::Missing:
            PrintError(QStringLiteral("投注方案文件不存在或不是有效的投注方案：") + scheme);
            return 1;
        case TSchemeOwner::Other:
            // No other product's program can be found here to hand the file to.
            PrintError(QStringLiteral("该投注方案文件不属于足彩Velquor：") + scheme);
            return 1;
        }
    }

    std::optional<std::string> homeOption;
    // Left empty when --home is absent, so TLotteryInit chooses the program folder itself.
    if (parser.isSet(home))
        homeOption = QDir::fromNativeSeparators(parser.value(home)).toStdString();
    TWorkbench workbench;
    std::string error;
    if (!TLotteryInit::Run(workbench, homeOption, error)) {
        const QString message = QString::fromStdString(error);
        PrintError(message);
        // A screenshot run has nobody to close a box.
        if (!shooting) TMessageBox::ShowError(nullptr, message);
        return 1;
    }

    // One running program per program folder: a second start brings the first to the front.
    TSingleInstance instance(QString::fromStdString(workbench.Folder.Root().string()));
    // Another running copy for this folder exists; this start ends with status 0 and opens no
    // window.
    if (!instance.TryBecomePrimary()) return 0;

    // The splash screen lives only while the main window is constructed; it is deleted before the
    // window is shown.
    auto* splash = new TfrmSplash(QString::fromStdString(workbench.Folder.Root().string()));
    if (!shooting) splash->show();
    splash->SetStatus(QStringLiteral("初始化..."));
    TfrmMain window(workbench);
    window.SetStartupScheme(scheme);
    QObject::connect(&instance, &TSingleInstance::activateRequested, &window,
                     &TfrmMain::BringToFront);
    splash->SetStatus(QStringLiteral("加载配置..."));
    delete splash;
    // Printing and clearing the notes here means the window's first show finds none and schedules
    // no message boxes.
    if (shooting) {
        // A screenshot run has nobody to close a box; the window's own notes
        // (a database that would not open) are among them.
        for (const auto& note : workbench.StartupNotes) PrintError(QString::fromStdString(note));
        workbench.StartupNotes.clear();
    }
    window.show();
    if (shooting) {
        const QString file = parser.value(screenshot);
        // Runs once the event loop is going, after show; window can be captured by reference
        // because it lives until Run returns after exec.
        QTimer::singleShot(0, &window, [&window, file] {
            if (window.grab().save(file, "PNG")) {
                QCoreApplication::exit(0);
            } else {
                PrintError(QStringLiteral("无法保存图片：") + file);
                QCoreApplication::exit(1);
            }
        });
    }
    return app.exec();
}

} // namespace velquor
