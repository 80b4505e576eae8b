/*
 * Turns the bet-edit dialog into a cold-code picker. The code panel shows the current issue, and
 * the compound given to SetCompound marks, for each match, the codes that cannot be chosen; those
 * cells are disabled. After each panel change, DropDisabledCodes strips any chosen code the
 * compound forbids. Setting joins the chosen text with the two bound lists, and accept refuses a
 * minimum above the maximum.
 */
#include "bets/windows/cool_immit_window.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/workbench.h"
#include "bets/chip_settings.h"
#include "data/lot_issue.h"
#include "ui/last_input.h"
#include "ui/lot_code_chip_panel.h"
#include "ui/message_box.h"
#include "ui/widget_util.h"

namespace velquor {

namespace {

// Maps a column code to its bit in a match's mask: '3' gives 8, '1' gives 2, and any other code
// gives 1. Masks from ColdDisabledBits are tested with these bits.
uint8_t BitOf(char code) {
    return code == '3' ? 8 : code == '1' ? 2 : 1;
}

} // namespace

TfrmCoolImmit::TfrmCoolImmit(TWorkbench& workbench, QWidget* parent)
    : TfrmChipEditBase(workbench, QStringLiteral("frmCoolImmit"), QStringLiteral("冷号注水"), false,
                       parent),
      workbench_(workbench) {
    setSizeGripEnabled(true);
    // The inherited chip group box is retitled only if the base dialog created it under that name.
    if (auto* group = findChild<QGroupBox*>(QStringLiteral("grpChip")))
        group->setTitle(QStringLiteral("冷号选择(&C)"));

    auto* selectAll = NewButton(this, "btnSelectAll", QStringLiteral("号码全选"), false);
    selectAll->setToolTip(QStringLiteral("选中投注复式以外的全部号码"));
    auto* clearAll = NewButton(this, "btnClearAll", QStringLiteral("号码全清"), false);
    connect(selectAll, &QPushButton::clicked, this, &TfrmCoolImmit::SelectAllCodes);
    connect(clearAll, &QPushButton::clicked, this, &TfrmCoolImmit::ClearAllCodes);
    cbxMin_ = new QComboBox(this);
    cbxMin_->setObjectName(QStringLiteral("cbxMin"));
    cbxMax_ = new QComboBox(this);
    cbxMax_->setObjectName(QStringLiteral("cbxMax"));
    for (QComboBox* c : {cbxMin_, cbxMax_}) {
        c->setMaxVisibleItems(15);
        for (int v = 0; v <= kMatches; ++v) c->addItem(QString::number(v));
    }
    // The bound lists hold 0..kMatches, so each index equals its number and the defaults can be
    // set by index.
    cbxMin_->setCurrentIndex(TChipSettings::kColdMinDefault);
    cbxMax_->setCurrentIndex(TChipSettings::kColdMaxDefault);

    auto* row = new QHBoxLayout;
    row->addWidget(selectAll);
    row->addWidget(clearAll);
    row->addStretch(1);
    row->addWidget(cbxMin_);
    row->addWidget(new QLabel(QStringLiteral("≤冷号个数≤"), this));
    row->addWidget(cbxMax_);
    ExtraArea()->addLayout(row);

    Panel()->ShowIssue(workbench.Db.get(), workbench.CurrentIssue);
    // Every change the panel signals triggers DropDisabledCodes.
    connect(Panel(), &TfraLotCodeChip::changed, this, &TfrmCoolImmit::DropDisabledCodes);
    TLastInput(*workbench_.Config, objectName()).RestoreSize(this);
}

void TfrmCoolImmit::SetCompound(const QString& compound) {
    // The mask has one byte per match, and a cell is disabled when its code's bit is set. For
    // example, a byte of 10 (8+2) disables the '3' and '1' cells and leaves the remaining code
    // usable.
    disabled_ = TChipSettings::ColdDisabledBits(compound.toStdString());
    for (int m = 0; m < kMatches; ++m)
        for (char code : TfraLotCodeChip::kColumnCodes)
            if (auto* cell = Panel()->findChild<QWidget*>(
                    QStringLiteral("celCode%1_%2").arg(m + 1).arg(QLatin1Char(code))))
                cell->setEnabled(!(disabled_[static_cast<size_t>(m)] & BitOf(code)));
    // Codes already chosen that the new compound forbids are removed immediately.
    DropDisabledCodes();
}

void TfrmCoolImmit::SetSetting(const QString& text) {
    const auto setting = TChipSettings::ParseColdText(text.toStdString());
    // A text that cannot be parsed is ignored, and the current codes and bounds stay as they are.
    if (!setting) return;
    SetText(QString::fromStdString(setting->Cold));
    // Min and Max are used directly as indices, which matches the lists' items 0..kMatches.
    cbxMin_->setCurrentIndex(setting->Min);
    cbxMax_->setCurrentIndex(setting->Max);
}

QString TfrmCoolImmit::Setting() const {
    return QString::fromStdString(TChipSettings::ColdText(
        Text().toStdString(), cbxMin_->currentText().toInt(), cbxMax_->currentText().toInt()));
}

// Checking Selected first keeps Toggle from turning off codes that are already chosen. Disabled
// codes are passed over.
void TfrmCoolImmit::SelectAllCodes() {
    for (int m = 0; m < kMatches; ++m)
        for (char code : TfraLotCodeChip::kColumnCodes)
            if (!(disabled_[static_cast<size_t>(m)] & BitOf(code)) && !Panel()->Selected(m, code))
                Panel()->Toggle(m, code);
}

void TfrmCoolImmit::ClearAllCodes() {
    Panel()->ClearAll();
}

void TfrmCoolImmit::DropDisabledCodes() {
    // The panel's column and invert buttons know nothing of the compound.
    const QString kept = QString::fromStdString(
        TChipSettings::ColdPreset(Panel()->CompoundText().toStdString(), disabled_));
    // The panel is rewritten only when stripping changed the text, so a change signal caused by
    // SetFromText ends without a further rewrite.
    if (kept != Panel()->CompoundText()) Panel()->SetFromText(kept);
}

void TfrmCoolImmit::accept() {
    // The bounds are compared by their text values. When the check fails, the dialog stays open
    // with focus on the minimum list.
    if (cbxMin_->currentText().toInt() > cbxMax_->currentText().toInt()) {
        TMessageBox::ShowWarning(this, FromUtf8(TChipSettings::kRangeOrder));
        cbxMin_->setFocus();
        return;
    }
    TfrmChipEditBase::accept();
}

void TfrmCoolImmit::done(int result) {
    // The size is saved under the object name whatever the result.
    TLastInput(*workbench_.Config, objectName()).SaveSize(this);
    TfrmChipEditBase::done(result);
}

} // namespace velquor
