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
    cbxFZType_ = new QComboBox(FamilyArea());
    cbxFZType_->setObjectName(QStringLiteral("cbxFZType"));
    for (const auto& indicator : TGroupFilterView::IndicatorNames(kind_))
        cbxFZType_->addItem(QString::fromStdString(indicator));
    Top()->addWidget(new QLabel(QStringLiteral("过滤项目："), FamilyArea()), 0, 0);
    Top()->addWidget(cbxFZType_, 0, 1);
    Top()->setColumnStretch(1, 1);
    auto* btnAddAll = NewButton(SettingsArea(), "btnAddAll", QStringLiteral("全部 =>"), false);
    btnAddAll->setToolTip(QStringLiteral("以当前场次和每个过滤项目的全部范围各添加一条过滤条件"));
    ButtonColumn()->insertWidget(2, btnAddAll);
    connect(cbxFZType_, &QComboBox::currentIndexChanged, this, &TfrmFltCommFz::IndicatorChosen);
    connect(btnAddAll, &QPushButton::clicked, this, &TfrmFltCommFz::AddAll);
    cbxFZType_->setCurrentIndex(0);
    IndicatorChosen();
}

void TfrmFltCommFz::IndicatorChosen() {
    int low = 0, high = kMatches;
    TGroupFilterView::IndicatorRange(cbxFZType_->currentText().toStdString(), low, high);
    FillBounds(low, high);
}

QString TfrmFltCommFz::HistoryKey() const {
    return cbxFZType_->currentText() + QLatin1Char(':') +
           QString::fromStdString(TGroupFilterView::PositionsText(Positions()));
}

std::unique_ptr<TFilter> TfrmFltCommFz::CreateFilter() const {
    return TFilterFactory::CreateCatalogueFilter(windowTitle().toStdString());
}

QString TfrmFltCommFz::BuildLine() {
    if (!AnyPosition()) {
        TMessageBox::ShowWarning(this, FromUtf8(TGroupFilterView::kNoMatch));
        return {};
    }
    int min = 0, max = 0;
    if (!Bounds(min, max)) return {};
    return QString::fromStdString(TGroupFilterView::GroupLine(
        true, DeleteMode(), cbxFZType_->currentText().toStdString(), Positions(), min, max));
}

void TfrmFltCommFz::ShowLine(const QString& line) {
    const auto parsed = TGroupFilterView::ParseGroupLine(line.toStdString());
    if (!parsed) return;
    SetMode(parsed->HasMode, parsed->IsDelete);
    const int index = cbxFZType_->findText(QString::fromStdString(parsed->Indicator));
    if (index >= 0) cbxFZType_->setCurrentIndex(index);
    SetPositions(parsed->Positions);
    SelectBounds(parsed->Min, parsed->Max);
}

void TfrmFltCommFz::AddAll() {
    for (int i = 0; i < cbxFZType_->count(); ++i) {
        cbxFZType_->setCurrentIndex(i);
        IndicatorChosen();
        const QString line = BuildLine();
        if (line.isEmpty()) return;
        AddLine(line);
    }
}

int TfrmFltCommFz::AddExclusionsFromBet(const TBinChipF& bet) {
    if (!AnyPosition()) {
        TMessageBox::ShowWarning(this, FromUtf8(TGroupFilterView::kNoMatch));
        return 0;
    }
    const auto lines = TGroupFilterView::ExclusionLines(kind_, Positions(), bet);
    for (const auto& line : lines) AddLine(QString::fromStdString(line));
    return static_cast<int>(lines.size());
}

void TfrmFltCommFz::LineRange(const QString& line, int& lo, int& hi) const {
    TGroupFilterView::GroupLineRange(line.toStdString(), lo, hi);
}

} // namespace velquor
