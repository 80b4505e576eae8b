/*
 * Shared body of the grouped-filter dialogs: a frame of match check boxes, two bound lists, keep
 * or delete radio buttons, and two empty layouts (top and bottom) that subclasses fill with their
 * own controls. A subclass calls FillBounds to set the range, and may call AddIndicatorBox to get
 * an indicator list whose choice runs its IndicatorChosen. Its BuildLine reads the controls back
 * through Positions, Bounds and DeleteMode. ShowGroupLine goes the other way, putting a parsed
 * line back into the controls. AddAllIndicators walks the indicator list and adds one whole-range
 * line per entry.
 */
#include "filters/windows/flt_fz_base_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/workbench.h"
#include "filters/families/group_filter_view.h"
#include "ui/match_names.h"
#include "ui/message_box.h"
#include "ui/widget_util.h"

namespace velquor {

TfrmFzFltBase::TfrmFzFltBase(TWorkbench& workbench, QWidget* parent)
    : TfrmSupFltBase(workbench, parent) {
    SetDuplicateCheck(true);
    ShowHistoryButton(true);
    QWidget* area = FamilyArea();

    fraCheck_ = new QGroupBox(QStringLiteral("选择场次"), area);
    fraCheck_->setObjectName(QStringLiteral("fraCheck"));
    auto* grid = new QGridLayout(fraCheck_);
    matchBoxes_ = MatchBoxes(fraCheck_, QStringLiteral("chkMatch"));
    // Seven rows per column: match m goes to row m % 7, column m / 7, so m = 8 (box 9) lands at
    // row 1, column 1.
    for (int m = 0; m < kMatches; ++m) grid->addWidget(matchBoxes_[m], m % 7, m / 7);

    cbxMin_ = new QComboBox(area);
    cbxMin_->setObjectName(QStringLiteral("cbxMin"));
    cbxMax_ = new QComboBox(area);
    cbxMax_->setObjectName(QStringLiteral("cbxMax"));
    for (QComboBox* c : {cbxMin_, cbxMax_}) c->setMaxVisibleItems(15);
    rdbKeep_ = new QRadioButton(QStringLiteral("保留"), area);
    rdbKeep_->setObjectName(QStringLiteral("rdbKeep"));
    rdbDelete_ = new QRadioButton(QStringLiteral("滤除"), area);
    rdbDelete_->setObjectName(QStringLiteral("rdbDelete"));
    // Keep starts checked, so DeleteMode is false until the user picks 滤除.
    rdbKeep_->setChecked(true);

    auto* bounds = new QHBoxLayout;
    bounds->addWidget(new QLabel(QStringLiteral("范围："), area));
    bounds->addWidget(cbxMin_);
    bounds->addWidget(new QLabel(QStringLiteral("~"), area));
    bounds->addWidget(cbxMax_);
    bounds->addStretch(1);
    auto* mode = new QHBoxLayout;
    mode->addWidget(new QLabel(QStringLiteral("方式："), area));
    mode->addWidget(rdbKeep_);
    mode->addWidget(rdbDelete_);
    mode->addStretch(1);

    // Both layouts start empty; subclasses reach them through Top() and Bottom(), and
    // AddIndicatorBox uses row 0 of top_.
    top_ = new QGridLayout;
    bottom_ = new QVBoxLayout;
    // Stacking order: family controls at the top, the match frame, the range row, the mode row,
    // then the family's lower controls.
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top_);
    layout->addWidget(fraCheck_);
    layout->addLayout(bounds);
    layout->addLayout(mode);
    layout->addLayout(bottom_);
    layout->addStretch(1);
}

std::array<QCheckBox*, kMatches> TfrmFzFltBase::MatchBoxes(QWidget* parent, const QString& prefix) {
    TListMatchNames names;
    // Team names are read once, for the issue current at construction.
    names.SetIssue(Workbench().Db.get(), CurrentIssue());
    std::array<QCheckBox*, kMatches> boxes{};
    for (int m = 0; m < kMatches; ++m) {
        // Label is the 1-based number and the host team, e.g. m = 2 gives "3 " followed by that
        // host's name.
        auto* box =
            new QCheckBox(QString::number(m + 1) + QLatin1Char(' ') + names.Teams(m).Host, parent);
        // Names run prefix1 to prefix14; the constructor's frame gives chkMatch1 to chkMatch14.
        box->setObjectName(prefix + QString::number(m + 1));
        box->setToolTip(names.TeamLine(m));
        boxes[static_cast<size_t>(m)] = box;
    }
    return boxes;
}

TPositionSet TfrmFzFltBase::Checked(const std::array<QCheckBox*, kMatches>& boxes) {
    TPositionSet p{};
    for (int m = 0; m < kMatches; ++m) p[m] = boxes[static_cast<size_t>(m)]->isChecked();
    return p;
}

void TfrmFzFltBase::SetChecked(const std::array<QCheckBox*, kMatches>& boxes,
                               const TPositionSet& p) {
    for (int m = 0; m < kMatches; ++m) boxes[static_cast<size_t>(m)]->setChecked(p[m]);
}

// Looks only at the base frame's boxes (group A in the difference dialog), not at any other box
// set.
bool TfrmFzFltBase::AnyPosition() const {
    const TPositionSet p = Positions();
    return std::find(p.begin(), p.end(), true) != p.end();
}

// For low = -3 and high = 3 both lists hold "-3" to "3" and the whole range is preselected. If low
// > high the lists stay empty with index -1, so Bounds will later refuse.
void TfrmFzFltBase::FillBounds(int low, int high) {
    for (QComboBox* c : {cbxMin_, cbxMax_}) {
        c->clear();
        for (int v = low; v <= high; ++v) c->addItem(QString::number(v));
    }
    cbxMin_->setCurrentIndex(0);
    cbxMax_->setCurrentIndex(cbxMax_->count() - 1);
}

// The minimum list is tested before the maximum, so with both empty the focus goes to the minimum.
// The order of the two values is not checked here.
bool TfrmFzFltBase::Bounds(int& min, int& max) {
    for (QComboBox* c : {cbxMin_, cbxMax_}) {
        if (c->currentIndex() >= 0) continue;
        TMessageBox::ShowWarning(this, FromUtf8(TGroupFilterView::kBadRange));
        c->setFocus();
        return false;
    }
    min = cbxMin_->currentText().toInt();
    max = cbxMax_->currentText().toInt();
    return true;
}

void TfrmFzFltBase::SelectBounds(int min, int max) {
    // findText gives -1 for a number not in the list, and index -1 clears the selection, so an
    // out-of-range bound leaves that list empty and Bounds refuses it later.
    cbxMin_->setCurrentIndex(cbxMin_->findText(QString::number(min)));
    cbxMax_->setCurrentIndex(cbxMax_->findText(QString::number(max)));
}

// The items are added before the signal is connected, so no IndicatorChosen runs for the first
// item; the subclass has to call it itself once.
void TfrmFzFltBase::AddIndicatorBox(const std::vector<std::string>& names) {
    cbxFZType_ = new QComboBox(FamilyArea());
    cbxFZType_->setObjectName(QStringLiteral("cbxFZType"));
    for (const auto& name : names) cbxFZType_->addItem(QString::fromStdString(name));
    top_->addWidget(new QLabel(QStringLiteral("过滤项目："), FamilyArea()), 0, 0);
    top_->addWidget(cbxFZType_, 0, 1);
    top_->setColumnStretch(1, 1);
    connect(cbxFZType_, &QComboBox::currentIndexChanged, this, [this] { IndicatorChosen(); });
    auto* btnAddAll = NewButton(SettingsArea(), "btnAddAll", QStringLiteral("全部 =>"), false);
    btnAddAll->setToolTip(QStringLiteral("以当前场次和每个过滤项目的全部范围各添加一条过滤条件"));
    // The "全部 =>" button goes into slot 2 of the button column.
    ButtonColumn()->insertWidget(2, btnAddAll);
    connect(btnAddAll, &QPushButton::clicked, this, &TfrmFzFltBase::AddAllIndicators);
}

// Empty when AddIndicatorBox was never called.
QString TfrmFzFltBase::Indicator() const {
    return cbxFZType_ ? cbxFZType_->currentText() : QString();
}

void TfrmFzFltBase::AddAllIndicators() {
    for (int i = 0; i < cbxFZType_->count(); ++i) {
        // Setting the index fires IndicatorChosen only when it changes; the explicit call also
        // covers index 0 when it is already selected, so BuildLine always sees that indicator's
        // full range. Lines added before a failure stay added, and the list is left on the last
        // indicator tried.
        cbxFZType_->setCurrentIndex(i);
        IndicatorChosen();
        const QString line = BuildLine();
        if (line.isEmpty()) return;
        AddLine(line);
    }
}

int TfrmFzFltBase::AddLines(const std::vector<std::string>& lines) {
    for (const auto& line : lines) AddLine(QString::fromStdString(line));
    // The count is the number of input lines.
    return static_cast<int>(lines.size());
}

std::optional<TGroupLine> TfrmFzFltBase::ShowGroupLine(const QString& line) {
    // cbxFZType_ is used without a null check, so this needs AddIndicatorBox to have run. An
    // unreadable line returns nothing and leaves the controls as they were.
    auto parsed = TGroupFilterView::ParseGroupLine(line.toStdString());
    if (!parsed) return parsed;
    SetMode(parsed->HasMode, parsed->IsDelete);
    // Changing the indicator fires IndicatorChosen, which refills the bounds. That is why
    // SelectBounds comes last: otherwise the line's bounds would be replaced by the full range. An
    // unknown indicator name keeps the current entry.
    const int index = cbxFZType_->findText(QString::fromStdString(parsed->Indicator));
    if (index >= 0) cbxFZType_->setCurrentIndex(index);
    SetPositions(parsed->Positions);
    SelectBounds(parsed->Min, parsed->Max);
    return parsed;
}

void TfrmFzFltBase::ApplyRange(int min, int max) {
    SelectBounds(min, max);
}

bool TfrmFzFltBase::DeleteMode() const {
    return rdbDelete_->isChecked();
}

void TfrmFzFltBase::SetMode(bool hasMode, bool isDelete) {
    // A line without a mode leaves the current radio choice.
    if (!hasMode) return;
    (isDelete ? rdbDelete_ : rdbKeep_)->setChecked(true);
}

} // namespace velquor
