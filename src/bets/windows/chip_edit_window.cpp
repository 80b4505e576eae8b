/*
 * Dialogs that edit one bet as text in a code panel, with a size line below it that is refreshed
 * on every panel change. Confirm accepts only when TChipEdit::Check finds nothing to refuse under
 * the demandComplete_ flag. TfrmChipEdit is the plain editor, opened modally through Edit.
 * TfrmMtChipEdit adds a media name box and an auto-count check box in the extra area, asks an
 * optional name check in its accept override, and remembers the check box through TLastInput.
 */
#include "bets/windows/chip_edit_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/workbench.h"
#include "bets/chip_edit.h"
#include "data/lottery_data_view.h"
#include "ui/help.h"
#include "ui/last_input.h"
#include "ui/lot_code_chip_panel.h"
#include "ui/message_box.h"
#include "ui/widget_util.h"

namespace velquor {

namespace {

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
    return NewButton(parent, name, caption, false);
}

} // namespace

TfrmChipEditBase::TfrmChipEditBase(TWorkbench& workbench, const QString& name,
                                   const QString& caption, bool demandComplete, QWidget* parent)
    : QDialog(parent), workbench_(workbench), demandComplete_(demandComplete) {
    setObjectName(name);
    setWindowTitle(caption);

    grpChip_ = new QGroupBox(QStringLiteral("投注结果(&C)"), this);
    grpChip_->setObjectName(QStringLiteral("grpChip"));
    fraChip_ = new TfraLotCodeChip(grpChip_);
    // The panel is shown against the workbench's current issue from its database.
    fraChip_->ShowIssue(workbench_.Db.get(), workbench_.CurrentIssue);
    lblInfo_ = new QLabel(grpChip_);
    lblInfo_->setObjectName(QStringLiteral("lblInfo"));
    auto* group = new QVBoxLayout(grpChip_);
    group->addWidget(fraChip_);
    group->addWidget(lblInfo_);
    // Left empty here; derived dialogs reach it through ExtraArea.
    extra_ = new QVBoxLayout;
    group->addLayout(extra_);
    connect(fraChip_, &TfraLotCodeChip::changed, this, &TfrmChipEditBase::ShowSize);

    auto* ok = Button(this, "btnOk", QStringLiteral("确定"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TfrmChipEditBase::Confirm);
    auto* cancel = Button(this, "btnCancel", QStringLiteral("取消"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* help = Button(this, "btnHelp", QStringLiteral("帮助"));
    ConnectHelp(*this, help, workbench_.Names.HelpFolder);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(grpChip_, 1);
    layout->addLayout(buttons);
    // Filled once at construction, before any change signal arrives.
    ShowSize();
}

void TfrmChipEditBase::SetText(const QString& text) {
    // Surrounding blanks are dropped before the panel parses the text, and the size line is
    // refreshed here as well.
    fraChip_->SetFromText(text.trimmed());
    ShowSize();
}

QString TfrmChipEditBase::Text() const {
    return fraChip_->CompoundText();
}

QString TfrmChipEditBase::SizeLine() const {
    return lblInfo_->text();
}

void TfrmChipEditBase::ShowSize() {
    // The size line is worked out from the panel's compound text, not from the panel's own state.
    lblInfo_->setText(QString::fromStdString(TChipEdit::SizeLine(Text().toStdString())));
}

void TfrmChipEditBase::Confirm() {
    // An empty refusal means the text passes; otherwise the warning shows and the dialog stays
    // open.
    const std::string refusal = TChipEdit::Check(Text().toStdString(), demandComplete_);
    if (!refusal.empty()) {
        TMessageBox::ShowWarning(this, QString::fromStdString(refusal));
        return;
    }
    // Virtual, so for TfrmMtChipEdit this reaches its override, and the name check runs only after
    // the bet itself passed.
    accept();
}

TfrmChipEdit::TfrmChipEdit(TWorkbench& workbench, QWidget* parent)
    : TfrmChipEditBase(workbench, QStringLiteral("frmChipEdit"), QStringLiteral("投注结果编辑"),
                       true, parent) {}

bool TfrmChipEdit::Edit(TWorkbench& workbench, QWidget* parent, const QString& preset,
                        QString& text, bool demandComplete) {
    TfrmChipEdit dialog(workbench, parent);
    // The flag given here replaces the true set by the constructor, and it is set before the
    // preset is shown.
    dialog.SetDemandComplete(demandComplete);
    dialog.SetText(preset);
    // When cancelled, false is returned and text is left as it was.
    if (dialog.exec() != QDialog::Accepted) return false;
    text = dialog.Text();
    return true;
}

TfrmMtChipEdit::TfrmMtChipEdit(TWorkbench& workbench, QWidget* parent)
    : TfrmChipEditBase(workbench, QStringLiteral("frmMtChipEdit"), QStringLiteral("媒体投注编辑"),
                       false, parent),
      workbench_(workbench) {
    cbxMediaName_ = new QComboBox(this);
    cbxMediaName_->setObjectName(QStringLiteral("cbxMediaName"));
    cbxMediaName_->setEditable(true);
    cbxMediaName_->setInsertPolicy(QComboBox::NoInsert);
    // The usual names are offered, but none is selected and the edit text is empty; with NoInsert,
    // a typed name is never added to the list.
    for (const auto& name : TLotteryDataView::MediaNames())
        cbxMediaName_->addItem(QString::fromStdString(name));
    cbxMediaName_->setCurrentIndex(-1);
    cbxMediaName_->setEditText(QString());
    cbxMediaName_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Room for the longest usual name with a bet count appended.
    cbxMediaName_->setMinimumWidth(
        cbxMediaName_->fontMetrics().horizontalAdvance(QStringLiteral("中国体彩网_0000")) + 40);
    auto* label = new QLabel(QStringLiteral("媒体名称(&N)："), this);
    label->setBuddy(cbxMediaName_);
    chkAutoCount_ = new QCheckBox(QStringLiteral("自动添加注数"), this);
    chkAutoCount_->setObjectName(QStringLiteral("chkAutoCount"));
    chkAutoCount_->setToolTip(QStringLiteral("媒体名称后加上“_”和本条推荐的注数"));
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(cbxMediaName_, 1);
    row->addWidget(chkAutoCount_);
    ExtraArea()->addLayout(row);
    // Restores the check box as last saved under this dialog's object name.
    TLastInput(*workbench_.Config, objectName()).Restore({chkAutoCount_});
}

QString TfrmMtChipEdit::MediaName() const {
    return cbxMediaName_->currentText().trimmed();
}

void TfrmMtChipEdit::SetMediaName(const QString& name, bool fixed) {
    cbxMediaName_->setEditText(name);
    cbxMediaName_->setEnabled(!fixed);
    // A fixed name also unticks the check box, so no count is appended.
    if (fixed) chkAutoCount_->setChecked(false);
    chkAutoCount_->setEnabled(!fixed);
}

bool TfrmMtChipEdit::AutoCount() const {
    return chkAutoCount_->isChecked();
}

void TfrmMtChipEdit::accept() {
    // With the box disabled (a fixed name) or no check set, any name is let through.
    if (nameCheck_ && cbxMediaName_->isEnabled()) {
        const QString refusal = nameCheck_(MediaName());
        if (!refusal.isEmpty()) {
            TMessageBox::ShowWarning(this, refusal);
            cbxMediaName_->setFocus();
            return;
        }
    }
    // Saved only while enabled, so the forced untick of a fixed name is not remembered as the
    // user's choice.
    if (chkAutoCount_->isEnabled())
        TLastInput(*workbench_.Config, objectName()).Save({chkAutoCount_});
    TfrmChipEditBase::accept();
}

} // namespace velquor
