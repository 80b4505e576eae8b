/*
 * Edits one match group: a checkbox per match of the current issue plus the min and max bounds of
 * TfrmChipGroupSetBase. Every toggle recounts the ticked matches and passes the count to
 * LimitMinimum. BuildLine turns the ticked matches and bounds into a line through
 * TChipSettings::GroupLine, and ShowLine parses a line back into the widgets. NormalLine reformats
 * a line without touching the widgets, or yields an empty string when the line does not parse.
 */
#include "bets/windows/fzdt_set_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "bets/chip_settings.h"
#include "bets/windows/chip_settings_widgets.h"
#include "ui/message_box.h"
#include "ui/widget_util.h"

namespace velquor {

TfrmFZDTSet::TfrmFZDTSet(TWorkbench& workbench, QWidget* parent)
    : TfrmChipGroupSetBase(workbench, QStringLiteral("frmFZDTSet"), QStringLiteral("分组胆拖设置"),
                           parent) {
    auto* frame = new QGroupBox(QStringLiteral("选择场次"), FamilyArea());
    frame->setObjectName(QStringLiteral("fraCheck"));
    auto* grid = new QGridLayout(frame);
    matchBoxes_ = IssueMatchBoxes(workbench, frame, QStringLiteral("chkMatch"));
    // The grid has seven matches per column: match index m goes to row m % 7, column m / 7, so
    // index 9 is row 2 of the second column.
    for (int m = 0; m < kMatches; ++m) {
        grid->addWidget(matchBoxes_[static_cast<size_t>(m)], m % 7, m / 7);
        connect(matchBoxes_[static_cast<size_t>(m)], &QCheckBox::toggled, this,
                &TfrmFZDTSet::MatchesChanged);
    }
    FamilyLayout()->addWidget(frame);
    // Called once by hand so that the limit fits the initial state before any box has been
    // toggled.
    MatchesChanged();
    RestoreSize();
}

TPositionSet TfrmFZDTSet::Matches() const {
    TPositionSet matches{};
    for (size_t m = 0; m < matches.size(); ++m) matches[m] = matchBoxes_[m]->isChecked();
    return matches;
}

// For example, with three matches ticked, LimitMinimum receives 3.
void TfrmFZDTSet::MatchesChanged() {
    const TPositionSet matches = Matches();
    LimitMinimum(static_cast<int>(std::count(matches.begin(), matches.end(), true)));
}

QString TfrmFZDTSet::BuildLine() {
    const TPositionSet matches = Matches();
    if (std::find(matches.begin(), matches.end(), true) == matches.end()) {
        TMessageBox::ShowWarning(this, FromUtf8(TChipSettings::kNoMatch));
        return {};
    }
    int min = 0, max = 0;
    if (!Bounds(min, max)) return {};
    return QString::fromStdString(TChipSettings::GroupLine(matches, min, max));
}

void TfrmFZDTSet::ShowLine(const QString& line) {
    const auto group = TChipSettings::ParseGroupLine(line.toStdString());
    if (!group) return;
    const TPositionSet matches = TChipSettings::GroupMatches(*group);
    // Each setChecked that changes a box fires MatchesChanged, so the limit already reflects the
    // group's matches when SelectBounds runs.
    for (size_t m = 0; m < matches.size(); ++m) matchBoxes_[m]->setChecked(matches[m]);
    SelectBounds(group->Min, group->Max);
}

std::string TfrmFZDTSet::NormalLine(const std::string& line) const {
    const auto group = TChipSettings::ParseGroupLine(line);
    return group ? TChipSettings::GroupLine(TChipSettings::GroupMatches(*group), group->Min,
                                            group->Max)
                 : std::string();
}

} // namespace velquor
