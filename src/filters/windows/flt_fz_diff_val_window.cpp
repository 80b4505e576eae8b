/*
 * Dialog of the grouped difference filter. The base match frame is retitled as group A, and a
 * second frame of match boxes (group B) goes directly under it. The indicator list comes from
 * DiffIndicatorNames, and each indicator choice sets bounds from minus to plus its largest value.
 * BuildLine, HistoryKey and the exclusion lines all combine the indicator, group A and group B.
 * ShowLine lets the base restore the shared controls, then restores group B.
 */
#include "filters/windows/flt_fz_diff_val_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "filters/families/group_filter_view.h"
#include "filters/filter_factory.h"
#include "ui/message_box.h"
#include "ui/widget_util.h"

namespace velquor {

namespace {
constexpr std::string_view kName = "分组场次差值过滤";
}

TfrmFltFzDiffVal::TfrmFltFzDiffVal(TWorkbench& workbench, QWidget* parent)
    : TfrmFzFltBase(workbench, parent) {
    setObjectName(QStringLiteral("frmFltFzDiffVal"));
    setWindowTitle(FromUtf8(kName));
    SetHelpNumber(TGroupFilterView::HelpNumber(kName));
    // The cast holds because the base creates its match frame as a QGroupBox.
    static_cast<QGroupBox*>(MatchFrame())->setTitle(QStringLiteral("分组A"));
    AddIndicatorBox(TGroupFilterView::DiffIndicatorNames());

    auto* frameB = new QGroupBox(QStringLiteral("分组B"), FamilyArea());
    frameB->setObjectName(QStringLiteral("fraCheckB"));
    auto* grid = new QGridLayout(frameB);
    groupB_ = MatchBoxes(frameB, QStringLiteral("chkTeam"));
    for (int m = 0; m < kMatches; ++m) grid->addWidget(groupB_[m], m % 7, m / 7);
    // Group B sits right under group A.
    auto* layout = static_cast<QVBoxLayout*>(FamilyArea()->layout());
    // Index of group A plus one places B immediately after A in the family layout.
    layout->insertWidget(layout->indexOf(MatchFrame()) + 1, frameB);

    // Needed because AddIndicatorBox fills the list before connecting its signal, so the initial
    // bounds would otherwise stay empty.
    IndicatorChosen();
}

void TfrmFltFzDiffVal::IndicatorChosen() {
    const int m = TGroupFilterView::LargestValue(Indicator().toStdString());
    // A largest value of 5 gives bounds -5 to 5, since A minus B can fall either side of zero.
    FillBounds(-m, m);
}

QString TfrmFltFzDiffVal::HistoryKey() const {
    return QString::fromStdString(
        TGroupFilterView::DiffHistoryKey(Indicator().toStdString(), Positions(), Checked(groupB_)));
}

std::unique_ptr<TFilter> TfrmFltFzDiffVal::CreateFilter() const {
    return TFilterFactory::CreateCatalogueFilter(kName);
}

// Each group needs at least one ticked match; on failure BuildLine returns an empty line and
// AddExclusionsFromBet returns 0 after the warning.
bool TfrmFltFzDiffVal::GroupsChosen() {
    const TPositionSet b = Checked(groupB_);
    if (AnyPosition() && std::find(b.begin(), b.end(), true) != b.end()) return true;
    TMessageBox::ShowWarning(this, FromUtf8(TGroupFilterView::kNoMatchEachGroup));
    return false;
}

QString TfrmFltFzDiffVal::BuildLine() {
    if (!GroupsChosen()) return {};
    int min = 0, max = 0;
    if (!Bounds(min, max)) return {};
    return QString::fromStdString(
        TGroupFilterView::DiffLine(true, DeleteMode(), Indicator().toStdString(),
                                   Positions(), Checked(groupB_), min, max));
}

void TfrmFltFzDiffVal::ShowLine(const QString& line) {
    // Group B changes only when the line parses; the base has already set the mode, indicator,
    // group A and bounds.
    if (const auto parsed = ShowGroupLine(line)) SetChecked(groupB_, parsed->PositionsB);
}

int TfrmFltFzDiffVal::AddExclusionsFromBet(const TBinChipF& bet) {
    if (!GroupsChosen()) return 0;
    return AddLines(TGroupFilterView::DiffExclusionLines(Positions(), Checked(groupB_), bet));
}

void TfrmFltFzDiffVal::LineRange(const QString& line, int& lo, int& hi) const {
    TGroupFilterView::DiffLineRange(line.toStdString(), lo, hi);
}

} // namespace velquor
