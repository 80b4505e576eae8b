/*
 * Builds the shared body of the group-setting dialogs on top of the grouped-filter dialog. It
 * hides the filter tools, relabels the load and save buttons, and places a layout for the subclass
 * above a pair of bound combo boxes. Text coming in through SetSetting or SetConditionText is
 * split into group lines, and each line goes through the subclass's NormalLine; unreadable lines
 * are dropped before the base list receives them. Setting joins the base list's lines back
 * together. Subclasses put their controls into FamilyLayout and then call RestoreSize, and done
 * saves the dialog size again.
 */
#include "bets/windows/chip_group_set_base_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/workbench.h"
#include "bets/chip_settings.h"
#include "ui/last_input.h"
#include "ui/message_box.h"
#include "ui/widget_util.h"

namespace velquor {

TfrmChipGroupSetBase::TfrmChipGroupSetBase(TWorkbench& workbench, const QString& name,
                                           const QString& caption, QWidget* parent)
    : TfrmSupFltBase(workbench, parent) {
    setObjectName(name);
    setWindowTitle(caption);
    setSizeGripEnabled(true);
    HideFilterTools();
    // The buttons are looked up by object name in the base dialog; if either one is absent, its
    // relabelling is skipped.
    if (auto* load = findChild<QPushButton*>(QStringLiteral("btnLoad"))) {
        load->setText(QStringLiteral("调 出"));
        load->setToolTip(QStringLiteral("从文件调出分组设置"));
    }
    if (auto* save = findChild<QPushButton*>(QStringLiteral("btnSave"))) {
        save->setText(QStringLiteral("保 存"));
        save->setToolTip(QStringLiteral("把分组设置保存到文件"));
    }

    // Both bound lists hold the texts 0..kMatches, so an item's index equals its number. Bounds
    // reads the texts and SelectBounds searches them, because LimitMinimum may shorten the minimum
    // list.
    QWidget* area = FamilyArea();
    cbxMin_ = new QComboBox(area);
    cbxMin_->setObjectName(QStringLiteral("cbxMin"));
    cbxMax_ = new QComboBox(area);
    cbxMax_->setObjectName(QStringLiteral("cbxMax"));
    for (QComboBox* c : {cbxMin_, cbxMax_}) {
        c->setMaxVisibleItems(15);
        for (int v = 0; v <= kMatches; ++v) c->addItem(QString::number(v));
    }
    // The default range is the widest one, from 0 up to kMatches.
    cbxMin_->setCurrentIndex(0);
    cbxMax_->setCurrentIndex(kMatches);
    auto* bounds = new QHBoxLayout;
    bounds->addWidget(cbxMin_);
    bounds->addWidget(new QLabel(QStringLiteral("≤分组猜中≤"), area));
    bounds->addWidget(cbxMax_);
    bounds->addStretch(1);

    // The family layout is added before the bounds row, so subclass controls appear above the
    // bounds, and the trailing stretch keeps both at the top.
    familyLayout_ = new QVBoxLayout;
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(familyLayout_);
    layout->addLayout(bounds);
    layout->addStretch(1);
}

// Splits the text into groups and rejoins them as list lines, then passes them through the virtual
// SetConditionText, which normalises each line.
void TfrmChipGroupSetBase::SetSetting(const QString& text) {
    SetConditionText(QString::fromStdString(
        TChipSettings::JoinListLines(TChipSettings::SplitGroups(text.toStdString()))));
}

QString TfrmChipGroupSetBase::Setting() const {
    return QString::fromStdString(TChipSettings::JoinGroups(Lines().Lines()));
}

void TfrmChipGroupSetBase::SetConditionText(const QString& text) {
    // A file may carry a filter's tolerance line; a group setting has none.
    if (auto* tolerance = findChild<QCheckBox*>(QStringLiteral("chkCanErr")))
        tolerance->setChecked(false);
    // Each group is reduced to the subclass's normal form and empty results are dropped, so a text
    // in which no line can be read leaves an empty list.
    std::vector<std::string> lines;
    for (const auto& line : TChipSettings::SplitGroups(text.toStdString()))
        if (std::string normal = NormalLine(line); !normal.empty())
            lines.push_back(std::move(normal));
    TfrmSupFltBase::SetConditionText(QString::fromStdString(TChipSettings::JoinListLines(lines)));
}

// Rebuilds the minimum list to exactly 0..highest by trimming from the end or appending, and keeps
// the earlier choice when it still fits. For example, with index 9 chosen and highest 5, items
// 6..14 are removed and 5 becomes current.
void TfrmChipGroupSetBase::LimitMinimum(int highest) {
    highest = std::clamp(highest, 0, kMatches);
    const int chosen = cbxMin_->currentIndex();
    while (cbxMin_->count() > highest + 1) cbxMin_->removeItem(cbxMin_->count() - 1);
    for (int v = cbxMin_->count(); v <= highest; ++v) cbxMin_->addItem(QString::number(v));
    cbxMin_->setCurrentIndex(std::clamp(chosen, 0, highest));
}

// Reads the numbers from the item texts. When min exceeds max it warns, moves focus to the minimum
// list and returns false, and the out-parameters are filled in either case.
bool TfrmChipGroupSetBase::Bounds(int& min, int& max) {
    min = cbxMin_->currentText().toInt();
    max = cbxMax_->currentText().toInt();
    if (min <= max) return true;
    TMessageBox::ShowWarning(this, FromUtf8(TChipSettings::kRangeOrder));
    cbxMin_->setFocus();
    return false;
}

// A minimum that is not in the possibly shortened list leaves the current choice alone. The
// maximum's findText result is used without that check.
void TfrmChipGroupSetBase::SelectBounds(int min, int max) {
    const int index = cbxMin_->findText(QString::number(min));
    if (index >= 0) cbxMin_->setCurrentIndex(index);
    cbxMax_->setCurrentIndex(cbxMax_->findText(QString::number(max)));
}

// Starts from the size hint, which by now includes the family's controls, then lets the size saved
// under this object name override it.
void TfrmChipGroupSetBase::RestoreSize() {
    resize(sizeHint());
    TLastInput(*Workbench().Config, objectName()).RestoreSize(this);
}

// The size is saved under the object name before closing, whatever the result.
void TfrmChipGroupSetBase::done(int result) {
    TLastInput(*Workbench().Config, objectName()).SaveSize(this);
    TfrmSupFltBase::done(result);
}

} // namespace velquor
