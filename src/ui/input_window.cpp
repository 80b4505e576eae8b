#include "ui/input_window.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/bet_input.h"

namespace velquor {

const char* const kCompoundInputCaption = "输入投注";
const char* const kCompoundInputPrompt =
    "请按标准格式输入投注复式，复式场次以括号包含，例如：\r\n● "
    "0(103)3(01)31(03)10(013)1(03)33\r\n\r\n或按数字格式输入投注复式，"
    "每队进球数间可用逗号、空格、下划线或负号隔开，例如：\r\n● "
    "310,30,0,31,01,13,3,1,0,3,301,3,01,3\r\n\r\n提示：按回车键将生成一个逗号分隔符(,)";

TfrmInput::TfrmInput(QWidget* parent) : QDialog(parent), separatorLimit_(kDefaultSeparatorLimit) {
    setObjectName(QStringLiteral("frmInput"));
    setWindowTitle(QStringLiteral("输入"));

    lblPrompt_ = new QLabel(this);
    lblPrompt_->setObjectName(QStringLiteral("lblPrompt"));
    lblPrompt_->setTextFormat(Qt::PlainText);
    lblPrompt_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    edtVal_ = new QLineEdit(this);
    edtVal_->setObjectName(QStringLiteral("edtVal"));
    edtVal_->setMinimumWidth(edtVal_->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 48);
    edtVal_->installEventFilter(this);
    lblPrompt_->setBuddy(edtVal_);

    auto* buttons = new QDialogButtonBox(this);
    btnOk_ = buttons->addButton(QStringLiteral("确定(&O)"), QDialogButtonBox::AcceptRole);
    btnOk_->setObjectName(QStringLiteral("btnOk"));
    btnCancel_ = buttons->addButton(QStringLiteral("取消(&C)"), QDialogButtonBox::RejectRole);
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    btnOk_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblPrompt_);
    layout->addWidget(edtVal_);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    SetPrompt(QString());
}

void TfrmInput::SetPrompt(const QString& text) {
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lblPrompt_->setText(shown);
    lblPrompt_->setVisible(!shown.isEmpty());
}

QString TfrmInput::Prompt() const {
    return lblPrompt_->text();
}

void TfrmInput::SetText(const QString& text) {
    edtVal_->setText(text);
    edtVal_->selectAll();
}

QString TfrmInput::Text() const {
    return edtVal_->text();
}

QString TfrmInput::Value() const {
    return QString::fromStdString(NormalizeInputValue(edtVal_->text().trimmed().toStdString()));
}

bool TfrmInput::eventFilter(QObject* watched, QEvent* event) {
    if (watched != edtVal_ || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    TInputKey kind;
    char32_t ch = 0;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        kind = TInputKey::Enter;
    } else if (key->key() == Qt::Key_Backspace) {
        kind = TInputKey::Backspace;
    } else if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste) ||
               key->matches(QKeySequence::Cut)) {
        kind = TInputKey::ClipboardControl;
    } else {
        const QString text = key->text();
        const auto ucs4 = text.toUcs4();
        // Navigation and editing keys type nothing; they keep their usual meaning.
        if (ucs4.size() != 1 || !QChar::isPrint(ucs4[0]) ||
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return QDialog::eventFilter(watched, event);
        kind = TInputKey::Character;
        ch = ucs4[0];
    }
    switch (ClassifyInputKey(edtVal_->text().toStdString(), kind, ch, separatorLimit_)) {
    case TInputKeyAction::Pass:
        return QDialog::eventFilter(watched, event);
    case TInputKeyAction::Swallow:
        return true;
    case TInputKeyAction::InsertSeparator:
        edtVal_->insert(QStringLiteral(","));
        return true;
    case TInputKeyAction::Accept:
        accept();
        return true;
    }
    return true;
}

bool TfrmInput::InputCompound(QWidget* parent, const QString& preset, QString& value) {
    TfrmInput dialog(parent);
    dialog.setWindowTitle(QString::fromUtf8(kCompoundInputCaption));
    dialog.SetPrompt(QString::fromUtf8(kCompoundInputPrompt));
    dialog.SetText(preset);
    if (dialog.exec() != QDialog::Accepted) return false;
    value = dialog.Value();
    return true;
}

} // namespace velquor
