#include "ui/help.h"

#include <QAbstractButton>
#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeySequence>
#include <QShortcut>
#include <QUrl>
#include <QWidget>

#include "ui/message_box.h"

namespace velquor {

namespace {

// A topic names one file of the help folder, never a path.
bool IsTopicName(const QString& topic) {
    return !topic.isEmpty() && !topic.startsWith(QLatin1Char('.')) &&
           !topic.contains(QLatin1Char('/')) && !topic.contains(QLatin1Char('\\'));
}

} // namespace

void ShowHelp(QWidget* parent, const std::filesystem::path& helpFolder, const QString& topic) {
    if (!helpFolder.empty() && IsTopicName(topic)) {
        const QFileInfo page(QString::fromStdString((helpFolder / topic.toStdString()).string()) +
                             QStringLiteral(".html"));
        if (page.isFile() &&
            QDesktopServices::openUrl(QUrl::fromLocalFile(page.absoluteFilePath())))
            return;
    }
    TMessageBox::ShowInformation(parent, QStringLiteral("对不起，帮助文档还未安装！"));
}

void ConnectHelp(QWidget& window, QAbstractButton* button, std::filesystem::path helpFolder) {
    QWidget* w = &window;
    // The topic is read when asked: a window may be named after it is built.
    const auto show = [w, helpFolder] { ShowHelp(w, helpFolder, w->objectName()); };
    if (button) {
        button->setEnabled(true);
        QObject::connect(button, &QAbstractButton::clicked, w, show);
    }
    auto* key = new QShortcut(QKeySequence(QKeySequence::HelpContents), w);
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, w, show);
}

QAction* ConnectHelp(QWidget& window, QAction* action, std::filesystem::path helpFolder) {
    QWidget* w = &window;
    action->setEnabled(true);
    action->setToolTip(action->text());
    action->setStatusTip(QString());
    QObject::connect(action, &QAction::triggered, w,
                     [w, helpFolder] { ShowHelp(w, helpFolder, w->objectName()); });
    return action;
}

} // namespace velquor
