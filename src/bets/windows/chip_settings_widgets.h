// Controls the generation settings dialogs share: the match check boxes
// with the current issue's teams, and a grid of numbered zone boxes with
// buttons that toggle a row, a column or all of them.
#pragma once

#include <QWidget>

#include <array>
#include <vector>

#include "core/lottery.h"

class QCheckBox;
class QDialog;
class QHBoxLayout;

namespace velquor {

class TWorkbench;

// "确 定" (accept) and "取 消" (reject) at the right of a row; okDefault makes
// Enter confirm (not where Enter belongs to a text box).
QHBoxLayout* OkCancelRow(QDialog* dialog, bool okDefault);

// Fourteen boxes named prefix + 1..14, "n 主队" with "主队 VS 客队" as tip.
std::array<QCheckBox*, kMatches> IssueMatchBoxes(TWorkbench& workbench, QWidget* parent,
                                                 const QString& prefix);

// Sets every box on, or off when all of them are on already.
void ToggleBoxes(const std::vector<QCheckBox*>& boxes);

// Boxes "01".."nn" (chkZone01..) in rows of the given width; a button at the
// end of each row (btnRow1..) and under each column (btnCol1..) toggles it,
// and "全" (btnZoneAll), "清" (btnZoneClear) and "反" (btnZoneInvert) act on all.
class TfraZoneGrid : public QWidget {
    Q_OBJECT
public:
    TfraZoneGrid(int zones, int columns, QWidget* parent = nullptr);

    // Ascending zone numbers (1-based).
    std::vector<int> Zones() const;
    void SetZones(const std::vector<int>& zones);
    QCheckBox* Box(int zone) const;
    int Count() const { return static_cast<int>(boxes_.size()); }

    void SelectAll(bool on);
    void Invert();

private:
    std::vector<QCheckBox*> boxes_;
};

} // namespace velquor
