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
    static_cast<QGroupBox*>(MatchFrame())->setTitle(QStringLiteral("分组A"));
    cbxFZType_ = new QComboBox(FamilyArea());
    cbxFZType_->setObjectName(QStringLiteral("cbxFZType"));
    for (const auto& indicator : TGroupFilterView::DiffIndicatorNames())
        cbxFZType_->addItem(QString::fromStdString(indicator));
    Top()->addWidget(new QLabel(QStringLiteral("过滤项目："), FamilyArea()), 0, 0);
    Top()->addWidget(cbxFZType_, 0, 1);
    Top()->setColumnStretch(1, 1);

    auto* frameB = new QGroupBox(QStringLiteral("分组B"), FamilyArea());
    frameB->setObjectName(QStringLiteral("fraCheckB"));
    auto* grid = new QGridLayout(frameB);
    groupB_ = MatchBoxes(frameB, QStringLiteral("chkTeam"));
    for (int m = 0; m < kMatches; ++m) grid->addWidget(groupB_[m], m % 7, m / 7);
    // Group B sits right under group A.
    auto* layout = static_cast<QVBoxLayout*>(FamilyArea()->layout());
    layout->insertWidget(layout->indexOf(MatchFrame()) + 1, frameB);

    auto* btnAddAll = NewButton(SettingsArea(), "btnAddAll", QStringLiteral("全部 =>"), false);
    ButtonColumn()->insertWidget(2, btnAddAll);
    connect(cbxFZType_, &QComboBox::currentIndexChanged, this, &TfrmFltFzDiffVal::IndicatorChosen);
    connect(btnAddAll, &QPushButton::clicked, this, &TfrmFltFzDiffVal::AddAll);
    IndicatorChosen();
}

void TfrmFltFzDiffVal::IndicatorChosen() {
    const int m = TGroupFilterView::LargestValue(cbxFZType_->currentText().toStdString());
    FillBounds(-m, m);
}

QString TfrmFltFzDiffVal::HistoryKey() const {
    return cbxFZType_->currentText() + QLatin1Char(':') +
           QString::fromStdString(TGroupFilterView::PositionsText(Positions())) + QLatin1Char('-') +
           QString::fromStdString(TGroupFilterView::PositionsText(Checked(groupB_)));
}

std::unique_ptr<TFilter> TfrmFltFzDiffVal::CreateFilter() const {
    return TFilterFactory::CreateCatalogueFilter(kName);
}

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
        TGroupFilterView::DiffLine(true, DeleteMode(), cbxFZType_->currentText().toStdString(),
                                   Positions(), Checked(groupB_), min, max));
}

void TfrmFltFzDiffVal::ShowLine(const QString& line) {
    const auto parsed = TGroupFilterView::ParseGroupLine(line.toStdString());
    if (!parsed) return;
    SetMode(parsed->HasMode, parsed->IsDelete);
    const int index = cbxFZType_->findText(QString::fromStdString(parsed->Indicator));
    if (index >= 0) cbxFZType_->setCurrentIndex(index);
    SetPositions(parsed->Positions);
    SetChecked(groupB_, parsed->PositionsB);
    SelectBounds(parsed->Min, parsed->Max);
}

void TfrmFltFzDiffVal::AddAll() {
    for (int i = 0; i < cbxFZType_->count(); ++i) {
        cbxFZType_->setCurrentIndex(i);
        IndicatorChosen();
        const QString line = BuildLine();
        if (line.isEmpty()) return;
        AddLine(line);
    }
}

int TfrmFltFzDiffVal::AddExclusionsFromBet(const TBinChipF& bet) {
    if (!GroupsChosen()) return 0;
    const auto lines = TGroupFilterView::DiffExclusionLines(Positions(), Checked(groupB_), bet);
    for (const auto& line : lines) AddLine(QString::fromStdString(line));
    return static_cast<int>(lines.size());
}

void TfrmFltFzDiffVal::LineRange(const QString& line, int& lo, int& hi) const {
    TGroupFilterView::DiffLineRange(line.toStdString(), lo, hi);
}

} // namespace velquor
