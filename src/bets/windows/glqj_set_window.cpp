/*
 * Edits the probability setting in one of two exclusive modes: zones picked in a TfraZoneGrid, or
 * a list of rank ranges built from two edits. The mode radios enable one side and disable the
 * other through ModeChanged. SetSetting parses a setting text into the mode, the zones and the
 * rank lines. Setting writes back only the side of the active mode, through ProbZoneText or
 * ProbRankText. The window restores its saved size when built and stores it again in done.
 */
#include "bets/windows/glqj_set_window.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/workbench.h"
#include "bets/chip_settings.h"
#include "bets/windows/chip_settings_widgets.h"
#include "ui/last_input.h"
#include "ui/message_box.h"
#include "ui/widget_util.h"

namespace velquor {

TfrmGLQJSet::TfrmGLQJSet(TWorkbench& workbench, QWidget* parent)
    : QDialog(parent), workbench_(workbench) {
    setObjectName(QStringLiteral("frmGLQJSet"));
    setWindowTitle(QStringLiteral("概率排名区间设置"));
    setSizeGripEnabled(true);

    rdbZone_ = new QRadioButton(QStringLiteral("按概率区间投注"), this);
    rdbZone_->setObjectName(QStringLiteral("rdbZone"));
    rdbRank_ = new QRadioButton(QStringLiteral("按概率排名投注"), this);
    rdbRank_->setObjectName(QStringLiteral("rdbRank"));
    // The two stand in different frames.
    auto* modes = new QButtonGroup(this);
    modes->addButton(rdbZone_);
    modes->addButton(rdbRank_);
    rdbZone_->setChecked(true);
    // Only rdbZone_ needs the connection: the group is exclusive, so every change of mode toggles
    // rdbZone_ one way or the other.
    connect(rdbZone_, &QRadioButton::toggled, this, &TfrmGLQJSet::ModeChanged);

    auto* zoneFrame = new QGroupBox(this);
    zoneFrame->setObjectName(QStringLiteral("fraZone"));
    zones_ = new TfraZoneGrid(TChipSettings::kProbZones, 3, zoneFrame);
    auto* zoneLayout = new QVBoxLayout(zoneFrame);
    zoneLayout->addWidget(rdbZone_);
    zoneLayout->addWidget(zones_);
    zoneLayout->addStretch(1);

    auto* rankFrame = new QGroupBox(this);
    rankFrame->setObjectName(QStringLiteral("fraRank"));
    rankArea_ = new QWidget(rankFrame);
    edtMinRank_ = new QLineEdit(rankArea_);
    edtMinRank_->setObjectName(QStringLiteral("edtMinRank"));
    edtMaxRank_ = new QLineEdit(rankArea_);
    edtMaxRank_->setObjectName(QStringLiteral("edtMaxRank"));
    for (QLineEdit* e : {edtMinRank_, edtMaxRank_}) {
        e->setMaxLength(11);
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 12);
    }
    lstRank_ = new QListWidget(rankArea_);
    lstRank_->setObjectName(QStringLiteral("lstRank"));
    lstRank_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstRank_->setMinimumWidth(lstRank_->fontMetrics().horizontalAdvance(QString(20, '0')));
    auto* btnAdd = NewButton(rankArea_, "btnAddRank", QStringLiteral("添加 =>"), false);
    auto* btnDelete = NewButton(rankArea_, "btnDeleteRank", QStringLiteral("删除 <="), false);
    auto* btnDeleteAll = NewButton(rankArea_, "btnDeleteAllRank", QStringLiteral("全删 <<"), false);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmGLQJSet::AddRank);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmGLQJSet::DeleteRanks);
    // A double-click goes through DeleteRanks, so it removes every selected row, not just the item
    // that was clicked.
    connect(lstRank_, &QListWidget::itemDoubleClicked, this, &TfrmGLQJSet::DeleteRanks);
    connect(btnDeleteAll, &QPushButton::clicked, lstRank_, &QListWidget::clear);
    auto* edits = new QGridLayout;
    edits->addWidget(new QLabel(QStringLiteral("最小排名："), rankArea_), 0, 0);
    edits->addWidget(edtMinRank_, 0, 1);
    edits->addWidget(new QLabel(QStringLiteral("最大排名："), rankArea_), 1, 0);
    edits->addWidget(edtMaxRank_, 1, 1);
    auto* column = new QVBoxLayout;
    column->addLayout(edits);
    column->addSpacing(8);
    column->addWidget(btnAdd);
    column->addWidget(btnDelete);
    column->addWidget(btnDeleteAll);
    column->addStretch(1);
    auto* rankRow = new QHBoxLayout(rankArea_);
    rankRow->setContentsMargins(0, 0, 0, 0);
    rankRow->addLayout(column);
    rankRow->addWidget(lstRank_, 1);
    auto* rankLayout = new QVBoxLayout(rankFrame);
    rankLayout->addWidget(rdbRank_);
    rankLayout->addWidget(rankArea_, 1);

    QHBoxLayout* buttons = OkCancelRow(this, false);

    auto* frames = new QHBoxLayout;
    frames->addWidget(zoneFrame);
    frames->addWidget(rankFrame, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(frames, 1);
    layout->addLayout(buttons);
    // Called once so the enabled side matches the default zone mode.
    ModeChanged();
    TLastInput(*workbench_.Config, objectName()).RestoreSize(this);
}

void TfrmGLQJSet::ModeChanged() {
    zones_->setEnabled(rdbZone_->isChecked());
    rankArea_->setEnabled(rdbRank_->isChecked());
}

void TfrmGLQJSet::SetSetting(const QString& text) {
    const TProbSetting setting = TChipSettings::ParseProbText(text.toStdString());
    (setting.ByRank ? rdbRank_ : rdbZone_)->setChecked(true);
    zones_->SetZones(setting.Zones);
    // Cleared first so the list holds only the parsed lines and none left from an earlier call.
    lstRank_->clear();
    for (const auto& line : setting.RankLines) lstRank_->addItem(QString::fromStdString(line));
}

QString TfrmGLQJSet::Setting() const {
    if (rdbZone_->isChecked())
        return QString::fromStdString(TChipSettings::ProbZoneText(zones_->Zones()));
    std::vector<std::string> lines;
    for (int i = 0; i < lstRank_->count(); ++i)
        lines.push_back(lstRank_->item(i)->text().toStdString());
    return QString::fromStdString(TChipSettings::ProbRankText(lines));
}

// RankLineFromInput returns an empty line when it refuses the input and puts the reason in
// refusal.
bool TfrmGLQJSet::AddRank() {
    std::string refusal;
    const std::string line = TChipSettings::RankLineFromInput(
        edtMinRank_->text().toStdString(), edtMaxRank_->text().toStdString(), refusal);
    if (line.empty()) {
        TMessageBox::ShowWarning(this, QString::fromStdString(refusal));
        // Focus goes to the edit at fault. The min edit gets focus unless its text parses as an
        // integer: min "abc" focuses the min edit, while min "10" with max "x" focuses the max
        // edit.
        const bool minOk =
            TChipSettings::ParseInteger(edtMinRank_->text().toStdString()).has_value();
        (minOk ? edtMaxRank_ : edtMinRank_)->setFocus();
        return false;
    }
    lstRank_->addItem(QString::fromStdString(line));
    // Selects only the new row, so a following delete removes exactly that row.
    lstRank_->setCurrentRow(lstRank_->count() - 1, QItemSelectionModel::ClearAndSelect);
    return true;
}

void TfrmGLQJSet::DeleteRanks() {
    // The selection is copied first, and each item's row is looked up just before it is removed,
    // so rows shifting up as earlier items go do not mislead the loop. takeItem hands ownership
    // back, which is why each item is deleted.
    const QList<QListWidgetItem*> chosen = lstRank_->selectedItems();
    for (QListWidgetItem* item : chosen) delete lstRank_->takeItem(lstRank_->row(item));
}

void TfrmGLQJSet::done(int result) {
    // The size is saved before QDialog::done, on accept and on reject alike.
    TLastInput(*workbench_.Config, objectName()).SaveSize(this);
    QDialog::done(result);
}

} // namespace velquor
