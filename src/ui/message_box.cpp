#include "ui/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

#include "ui/widget_util.h"

namespace velquor {

namespace {

TMessageBox::TScript* activeScript = nullptr;

} // namespace

TMessageBox::TScript::TScript() : previous_(activeScript) {
    activeScript = this;
}

TMessageBox::TScript::~TScript() {
    activeScript = previous_;
}

TMessageBox::TScript& TMessageBox::TScript::Answer(TPromptAnswer answer) {
    answers_.push_back(answer);
    return *this;
}

TPromptAnswer TMessageBox::TScript::Take(TMessageKind kind, const QString& text) {
    shown_.append({kind, text});
    if (kind != TMessageKind::YesNo && kind != TMessageKind::YesNoCancel) return TPromptAnswer::Yes;
    const TPromptAnswer fallback =
        kind == TMessageKind::YesNo ? TPromptAnswer::No : TPromptAnswer::Cancel;
    if (answers_.empty()) return fallback;
    const TPromptAnswer answer = answers_.front();
    answers_.pop_front();
    // A yes/no question cannot be cancelled; treat it as the safe answer.
    return kind == TMessageKind::YesNo && answer == TPromptAnswer::Cancel ? fallback : answer;
}

void TMessageBox::Information(std::string_view text) {
    Show(parent_, TMessageKind::Information, FromUtf8(text));
}
void TMessageBox::Warning(std::string_view text) {
    Show(parent_, TMessageKind::Warning, FromUtf8(text));
}
void TMessageBox::Error(std::string_view text) {
    Show(parent_, TMessageKind::Error, FromUtf8(text));
}
bool TMessageBox::AskYesNo(std::string_view text) {
    return Show(parent_, TMessageKind::YesNo, FromUtf8(text)) == TPromptAnswer::Yes;
}
TPromptAnswer TMessageBox::AskYesNoCancel(std::string_view text) {
    return Show(parent_, TMessageKind::YesNoCancel, FromUtf8(text));
}

void TMessageBox::ShowInformation(QWidget* parent, const QString& text) {
    Show(parent, TMessageKind::Information, text);
}
void TMessageBox::ShowWarning(QWidget* parent, const QString& text) {
    Show(parent, TMessageKind::Warning, text);
}
void TMessageBox::ShowError(QWidget* parent, const QString& text) {
    Show(parent, TMessageKind::Error, text);
}
bool TMessageBox::YesNo(QWidget* parent, const QString& text) {
    return Show(parent, TMessageKind::YesNo, text) == TPromptAnswer::Yes;
}
bool TMessageBox::YesNoDefaultNo(QWidget* parent, const QString& text) {
    return Show(parent, TMessageKind::YesNo, text, true) == TPromptAnswer::Yes;
}
TPromptAnswer TMessageBox::YesNoCancel(QWidget* parent, const QString& text) {
    return Show(parent, TMessageKind::YesNoCancel, text);
}

TPromptAnswer TMessageBox::Show(QWidget* parent, TMessageKind kind, const QString& text,
                                bool defaultNo) {
    auto* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        return ShowOnGuiThread(parent, kind, text, defaultNo);
    TPromptAnswer answer = TPromptAnswer::Cancel;
    QMetaObject::invokeMethod(
        app, [&] { answer = ShowOnGuiThread(parent, kind, text, defaultNo); },
        Qt::BlockingQueuedConnection);
    return answer;
}

TPromptAnswer TMessageBox::ShowOnGuiThread(QWidget* parent, TMessageKind kind,
                                           const QString& rawText, bool defaultNo) {
    // The program's texts carry Windows line breaks.
    QString text = rawText;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (activeScript) return activeScript->Take(kind, text);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        return kind == TMessageKind::YesNo         ? TPromptAnswer::No
               : kind == TMessageKind::YesNoCancel ? TPromptAnswer::Cancel
                                                   : TPromptAnswer::Yes;
    }

    if (!parent) parent = QApplication::activeWindow();
    QMessageBox box(parent);
    box.setWindowTitle(FromUtf8(kPromptCaption));
    box.setText(text);
    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
    QPushButton* cancel = nullptr;
    switch (kind) {
    case TMessageKind::Information:
    case TMessageKind::Warning:
    case TMessageKind::Error: {
        box.setIcon(kind == TMessageKind::Information ? QMessageBox::Information
                    : kind == TMessageKind::Warning   ? QMessageBox::Warning
                                                      : QMessageBox::Critical);
        auto* ok = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
        break;
    }
    case TMessageKind::YesNo:
    case TMessageKind::YesNoCancel:
        box.setIcon(QMessageBox::Question);
        yes = box.addButton(QStringLiteral("是(&Y)"), QMessageBox::YesRole);
        no = box.addButton(QStringLiteral("否(&N)"), QMessageBox::NoRole);
        if (kind == TMessageKind::YesNoCancel)
            cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
        box.setDefaultButton(defaultNo ? no : yes);
        box.setEscapeButton(cancel ? cancel : no);
        break;
    }
    box.exec();
    const auto* clicked = box.clickedButton();
    if (kind == TMessageKind::YesNo) return clicked == yes ? TPromptAnswer::Yes : TPromptAnswer::No;
    if (kind == TMessageKind::YesNoCancel) {
        if (clicked == yes) return TPromptAnswer::Yes;
        if (clicked == no) return TPromptAnswer::No;
        return TPromptAnswer::Cancel;
    }
    return TPromptAnswer::Yes;
}

} // namespace velquor
