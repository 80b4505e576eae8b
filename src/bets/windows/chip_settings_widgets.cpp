/*
 * Builds the small controls the generation settings dialogs share: a confirm/cancel row wired to
 * accept and reject, one check box per match labelled with the current issue's host team, and a
 * zone grid. The grid lays its numbered boxes out row by row. It adds a toggle button at the end
 * of each row and under each column, plus a row of select-all, clear and invert buttons. Row and
 * column buttons go through ToggleBoxes, which turns a line on unless it is already fully on.
 */
#include "bets/windows/chip_settings_widgets.h"

#include "ui/widget_util.h"

#include <QPushButton>

#include <QDialog>

#include <algorithm>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QToolButton>

#include "app/workbench.h"
#include "bets/chip_settings.h"
#include "data/lot_issue.h"
#include "ui/match_names.h"

namespace velquor {

QHBoxLayout* OkCancelRow(QDialog* dialog, bool okDefault) {
    auto* ok = NewButton(dialog, "btnOK", QStringLiteral("确 定"), okDefault);
    ok->setDefault(okDefault);
    auto* cancel = NewButton(dialog, "btnCancel", QStringLiteral("取 消"), false);
    // clicked is connected to the virtual accept and reject, so a dialog's own override of either
    // one is what runs.
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    return buttons;
}

namespace {

QToolButton* SmallButton(QWidget* parent, const QString& name, const QString& caption,
                         const QString& tip) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(tip);
    button->setAutoRaise(false);
    return button;
}

QString FromZone(int zone) {
    return QString::fromStdString(TChipSettings::ZoneName(zone));
}

} // namespace

std::array<QCheckBox*, kMatches> IssueMatchBoxes(TWorkbench& workbench, QWidget* parent,
                                                 const QString& prefix) {
    // Names are loaded for the workbench's current issue. Each box shows the 1-based match number,
    // a space and the host team, with the team line as its tip.
    TListMatchNames names;
    names.SetIssue(workbench.Db.get(), workbench.CurrentIssue);
    std::array<QCheckBox*, kMatches> boxes{};
    for (int m = 0; m < kMatches; ++m) {
        auto* box =
            new QCheckBox(QString::number(m + 1) + QLatin1Char(' ') + names.Teams(m).Host, parent);
        box->setObjectName(prefix + QString::number(m + 1));
        box->setToolTip(names.TeamLine(m));
        boxes[static_cast<size_t>(m)] = box;
    }
    return boxes;
}

// If every box is already on, all of them go off; otherwise all go on, so a partly checked line
// becomes fully checked. An empty list counts as all on and nothing changes.
void ToggleBoxes(const std::vector<QCheckBox*>& boxes) {
    bool allOn = true;
    for (const QCheckBox* box : boxes) allOn = allOn && box->isChecked();
    for (QCheckBox* box : boxes) box->setChecked(!allOn);
}

TfraZoneGrid::TfraZoneGrid(int zones, int columns, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fraZones"));
    // A width below one is raised to one so the divisions cannot be by zero. The row count rounds
    // up: for example, 51 zones in 10 columns give 6 rows, and the last row holds only zone 51.
    columns = std::max(columns, 1);
    const int rows = (zones + columns - 1) / columns;
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(4);
    // Zone z sits at row (z-1)/columns and column (z-1)%columns; for example, zone 12 in 10
    // columns lands at row 1, column 1.
    for (int z = 1; z <= zones; ++z) {
        auto* box = new QCheckBox(FromZone(z), this);
        box->setObjectName(QStringLiteral("chkZone") + FromZone(z));
        boxes_.push_back(box);
        grid->addWidget(box, (z - 1) / columns, (z - 1) % columns);
    }
    for (int r = 0; r < rows; ++r) {
        auto* button = SmallButton(this, QStringLiteral("btnRow%1").arg(r + 1), QStringLiteral("←"),
                                   QStringLiteral("选中或取消本行"));
        // The row lambda stops at Count, so the short last row toggles only the boxes that exist.
        connect(button, &QToolButton::clicked, this, [this, r, columns] {
            std::vector<QCheckBox*> line;
            for (int c = 0; c < columns && r * columns + c < Count(); ++c)
                line.push_back(boxes_[static_cast<size_t>(r * columns + c)]);
            ToggleBoxes(line);
        });
        // Row buttons occupy the extra column after the last box column.
        grid->addWidget(button, r, columns);
    }
    for (int c = 0; c < columns; ++c) {
        auto* button = SmallButton(this, QStringLiteral("btnCol%1").arg(c + 1), QStringLiteral("↑"),
                                   QStringLiteral("选中或取消本列"));
        connect(button, &QToolButton::clicked, this, [this, c, columns] {
            std::vector<QCheckBox*> line;
            // Column c collects indices c, c+columns and so on, so a column that the short last
            // row does not reach simply has one fewer box.
            for (int z = c; z < Count(); z += columns)
                line.push_back(boxes_[static_cast<size_t>(z)]);
            ToggleBoxes(line);
        });
        // Column buttons fill the row below the boxes. The all/clear/invert row goes one row
        // further and spans every box column plus the row-button column.
        grid->addWidget(button, rows, c, Qt::AlignLeft);
    }
    auto* all = SmallButton(this, QStringLiteral("btnZoneAll"), QStringLiteral("全"),
                            QStringLiteral("全部选中"));
    auto* clear = SmallButton(this, QStringLiteral("btnZoneClear"), QStringLiteral("清"),
                              QStringLiteral("全部取消"));
    auto* invert = SmallButton(this, QStringLiteral("btnZoneInvert"), QStringLiteral("反"),
                               QStringLiteral("反选"));
    connect(all, &QToolButton::clicked, this, [this] { SelectAll(true); });
    connect(clear, &QToolButton::clicked, this, [this] { SelectAll(false); });
    connect(invert, &QToolButton::clicked, this, &TfraZoneGrid::Invert);
    auto* row = new QHBoxLayout;
    row->addWidget(all);
    row->addWidget(clear);
    row->addWidget(invert);
    row->addStretch(1);
    grid->addLayout(row, rows + 1, 0, 1, columns + 1);
}

// Scanning the boxes in order from zone 1 keeps the result ascending.
std::vector<int> TfraZoneGrid::Zones() const {
    std::vector<int> zones;
    for (int z = 1; z <= Count(); ++z)
        if (Box(z)->isChecked()) zones.push_back(z);
    return zones;
}

// Clears everything first, so the grid ends with exactly the listed zones. Numbers outside
// 1..Count are skipped because Box returns null for them, and duplicates make no difference.
void TfraZoneGrid::SetZones(const std::vector<int>& zones) {
    SelectAll(false);
    for (int z : zones)
        if (QCheckBox* box = Box(z)) box->setChecked(true);
}

QCheckBox* TfraZoneGrid::Box(int zone) const {
    return zone >= 1 && zone <= Count() ? boxes_[static_cast<size_t>(zone - 1)] : nullptr;
}

void TfraZoneGrid::SelectAll(bool on) {
    for (QCheckBox* box : boxes_) box->setChecked(on);
}

void TfraZoneGrid::Invert() {
    for (QCheckBox* box : boxes_) box->setChecked(!box->isChecked());
}

} // namespace velquor
