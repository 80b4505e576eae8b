/*
 * Lets the user mark the matches to keep, with one check box per match, and converts between those
 * boxes and the keep-mask text through TChipSettings. The dialog restores its saved size when it
 * is built and stores it again in done.
 */
#include "bets/windows/fs_keep_set_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/workbench.h"
#include "bets/chip_settings.h"
#include "bets/windows/chip_settings_widgets.h"
#include "ui/last_input.h"
#include "ui/widget_util.h"

namespace velquor {

TfrmFsKeepSet::TfrmFsKeepSet(TWorkbench& workbench, QWidget* parent)
    : QDialog(parent), workbench_(workbench) {
    setObjectName(QStringLiteral("frmFsKeepSet"));
    setWindowTitle(QStringLiteral("复式胆注选择"));
    setSizeGripEnabled(true);

    auto* frame = new QGroupBox(QStringLiteral("[胆注选择]"), this);
    frame->setObjectName(QStringLiteral("fraMatch"));
    auto* grid = new QGridLayout(frame);
    boxes_ = IssueMatchBoxes(workbench, frame, QStringLiteral("chkMatch"));
    // Boxes fill column by column, seven to a column: match m goes to row m%7 and column m/7, so
    // matches 1..7 are on the left and 8..14 on the right.
    for (int m = 0; m < kMatches; ++m)
        grid->addWidget(boxes_[static_cast<size_t>(m)], m % 7, m / 7);

    QHBoxLayout* buttons = OkCancelRow(this, true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);
    TLastInput(*workbench_.Config, objectName()).RestoreSize(this);
}

void TfrmFsKeepSet::SetMask(const QString& mask) {
    const TPositionSet matches = TChipSettings::ParseKeepMask(mask.toStdString());
    // Each position of the parsed set is written, so boxes the mask leaves unset are cleared
    // rather than kept.
    for (size_t m = 0; m < matches.size(); ++m) boxes_[m]->setChecked(matches[m]);
}

QString TfrmFsKeepSet::Mask() const {
    TPositionSet matches{};
    // Starts from an all-false set and copies each box's state into it before formatting.
    for (size_t m = 0; m < matches.size(); ++m) matches[m] = boxes_[m]->isChecked();
    return QString::fromStdString(TChipSettings::KeepMask(matches));
}

void TfrmFsKeepSet::done(int result) {
    TLastInput(*workbench_.Config, objectName()).SaveSize(this);
    QDialog::done(result);
}

} // namespace velquor
