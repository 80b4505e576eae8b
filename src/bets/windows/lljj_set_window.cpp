/*
 * Shows the prize zones as a TfraZoneGrid of six columns, each box carrying its range in a
 * tooltip. SetSetting parses a setting text into ticked zones, and Setting writes them back
 * through PrizeZoneText. The window size is restored when built and saved in done.
 */
#include "bets/windows/lljj_set_window.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/workbench.h"
#include "bets/chip_settings.h"
#include "bets/windows/chip_settings_widgets.h"
#include "ui/last_input.h"
#include "ui/widget_util.h"

namespace velquor {

namespace {
constexpr int kColumns = 6;
}

TfrmLLJJSet::TfrmLLJJSet(TWorkbench& workbench, QWidget* parent)
    : QDialog(parent), workbench_(workbench) {
    setObjectName(QStringLiteral("frmLLJJSet"));
    setWindowTitle(QStringLiteral("理论奖金区间设置"));
    setSizeGripEnabled(true);

    auto* head = new QLabel(QStringLiteral("请选择要保留的理论奖金区间："), this);
    head->setObjectName(QStringLiteral("lblHead"));
    zones_ = new TfraZoneGrid(TChipSettings::kPrizeZones, kColumns, this);
    // Zones are numbered from 1 to Count(), the same numbering that Box and PrizeZoneRange take.
    for (int z = 1; z <= zones_->Count(); ++z)
        zones_->Box(z)->setToolTip(QString::fromStdString(TChipSettings::PrizeZoneRange(z)));

    QHBoxLayout* buttons = OkCancelRow(this, true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(head);
    layout->addWidget(zones_);
    layout->addStretch(1);
    layout->addLayout(buttons);
    TLastInput(*workbench_.Config, objectName()).RestoreSize(this);
}

void TfrmLLJJSet::SetSetting(const QString& text) {
    zones_->SetZones(TChipSettings::ParsePrizeText(text.toStdString()));
}

QString TfrmLLJJSet::Setting() const {
    return QString::fromStdString(TChipSettings::PrizeZoneText(zones_->Zones()));
}

void TfrmLLJJSet::done(int result) {
    // Saved on accept and on reject alike, before QDialog::done closes the dialog.
    TLastInput(*workbench_.Config, objectName()).SaveSize(this);
    QDialog::done(result);
}

} // namespace velquor
