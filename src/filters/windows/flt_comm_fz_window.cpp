/*
 * The dialog of a grouped filter, whose window title is the filter's name and chooses the
 * indicator kind, the help number and the catalogue filter. Choosing an indicator refills the
 * bounds from that indicator's range. A condition line is built from the delete mode, the
 * indicator, the chosen positions and the bounds. Building a line and adding exclusions from a bet
 * both warn and do nothing when no position is chosen.
 */
#include "filters/windows/flt_comm_fz_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "filters/families/group_filter.h"
#include "filters/families/group_filter_view.h"
#include "filters/filter_factory.h"
#include "ui/message_box.h"
#include "ui/widget_util.h"

namespace velquor {

TfrmFltCommFz::TfrmFltCommFz(TWorkbench& workbench, const QString& name, QWidget* parent)
    : TfrmFzFltBase(workbench, parent),
      kind_(std::max(0, TGroupFilterView::KindOf(name.toStdString()))) {
    setObjectName(QStringLiteral("frmFltCommFz"));
    setWindowTitle(name);
    SetHelpNumber(TGroupFilterView::HelpNumber(name.toStdString()));
    AddIndicatorBox(TGroupFilterView::IndicatorNames(kind_));
    // Called once here so the bounds already fit the first indicator before the user picks one.
    IndicatorChosen();
}

void TfrmFltCommFz::IndicatorChosen() {
    // These defaults, 0 to kMatches, reach FillBounds unless IndicatorRange changes them.
    int low = 0, high = kMatches;
    TGroupFilterView::IndicatorRange(Indicator().toStdString(), low, high);
    FillBounds(low, high);
}

QString TfrmFltCommFz::HistoryKey() const {
    return QString::fromStdString(
        TGroupFilterView::GroupHistoryKey(Indicator().toStdString(), Positions()));
}

std::unique_ptr<TFilter> TfrmFltCommFz::CreateFilter() const {
    // The title was set to the filter's name in the constructor, so it names the catalogue filter.
    return TFilterFactory::CreateCatalogueFilter(windowTitle().toStdString());
}

QString TfrmFltCommFz::BuildLine() {
    if (!AnyPosition()) {
        TMessageBox::ShowWarning(this, FromUtf8(TGroupFilterView::kNoMatch));
        return {};
    }
    int min = 0, max = 0;
    // An empty line tells the list window that the controls are incomplete and nothing is added.
    if (!Bounds(min, max)) return {};
    return QString::fromStdString(TGroupFilterView::GroupLine(
        true, DeleteMode(), Indicator().toStdString(), Positions(), min, max));
}

void TfrmFltCommFz::ShowLine(const QString& line) {
    ShowGroupLine(line);
}

int TfrmFltCommFz::AddExclusionsFromBet(const TBinChipF& bet) {
    if (!AnyPosition()) {
        TMessageBox::ShowWarning(this, FromUtf8(TGroupFilterView::kNoMatch));
        return 0;
    }
    // The result is the number of lines AddLines reports, which the caller uses as the count of
    // exclusions added.
    return AddLines(TGroupFilterView::ExclusionLines(kind_, Positions(), bet));
}

void TfrmFltCommFz::LineRange(const QString& line, int& lo, int& hi) const {
    TGroupFilterView::GroupLineRange(line.toStdString(), lo, hi);
}

} // namespace velquor
