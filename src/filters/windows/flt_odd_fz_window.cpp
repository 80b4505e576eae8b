/*
 * Dialog of the grouped odds filter. It holds an odds grid with import and save buttons, ticked
 * matches, a kind list, decimal min and max text boxes, keep or delete mode, and a label with the
 * average lowest odds over the ticked matches. The condition text combines the grid's odds text
 * with the line list: GetConditionText refuses incomplete odds, and SetConditionText splits the
 * text back into both parts. BuildLine copies the controls into a TOddFzLine that TOddsFilterView
 * checks and formats, and ShowLine reverses that. The average is recomputed on grid edits, match
 * toggles and clicks on the label.
 */
#include "filters/windows/flt_odd_fz_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <cstdio>

#include "app/workbench.h"
#include "data/euro_bet.h"
#include "data/lot_issue.h"
#include "data/windows/odds_grid.h"
#include "filters/families/odds_filter.h"
#include "filters/filter_factory.h"
#include "filters/windows/flt_euro_bet_window.h"
#include "ui/file_dialog.h"
#include "ui/match_names.h"
#include "ui/message_box.h"
#include "ui/widget_util.h"

namespace velquor {

namespace {

constexpr std::string_view kName = "分组赔率过滤";

// A label that refreshes itself when clicked.
class TRefreshLabel final : public QLabel {
public:
    TRefreshLabel(QWidget* parent, std::function<void()> clicked)
        : QLabel(parent), clicked_(std::move(clicked)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Only a left-button release runs the callback; every release still reaches QLabel.
        if (event->button() == Qt::LeftButton) clicked_();
        QLabel::mouseReleaseEvent(event);
    }

private:
    std::function<void()> clicked_;
};

// The validator accepts up to nine digits with an optional point and up to four decimals, e.g.
// "12.5" or "123456789.1234". The width fits "0000000.00" plus 12 pixels.
QLineEdit* BoundBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(QStringLiteral("0.00"), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,9}(\\.[0-9]{0,4})?")), box));
    box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000000.00")) + 12);
    return box;
}

} // namespace

TfrmFltOddFz::TfrmFltOddFz(TWorkbench& workbench, QWidget* parent)
    : TfrmSupFltBase(workbench, parent) {
    setObjectName(QStringLiteral("frmFltOddFz"));
    setWindowTitle(FromUtf8(kName));
    SetDuplicateCheck(true);
    // ranges are decimals: the whole-number steps and the last draw's values do not apply
    ShowStepButtons(false);
    // findChild gives null when the base has no child of that name, and the hide is then skipped.
    if (auto* last = findChild<QWidget*>(QStringLiteral("btnDeleteLastIssueAll")))
        last->setVisible(false);
    if (auto* note = findChild<QLabel*>(QStringLiteral("lblInfo")))
        note->setText(FromUtf8(TOddsFilterView::kFzNote));
    QWidget* area = FamilyArea();

    grid_ = new TOddsGrid(workbench, area);
    auto* btnImportData = NewButton(area, "btnImportData", QStringLiteral("导入数据"), false);
    auto* btnImportFile = NewButton(area, "btnImportFile", QStringLiteral("导入文件"), false);
    auto* btnSaveFile = NewButton(area, "btnSaveFile", QStringLiteral("保存文件"), false);
    // The lambdas read grid_ and the workbench when clicked, so file folder and issue are taken at
    // that moment.
    connect(btnImportData, &QPushButton::clicked, this,
            [this] { ImportOddsData(Workbench(), *grid_, this); });
    connect(btnImportFile, &QPushButton::clicked, this,
            [this] { ImportOddsFile(*grid_, OddsFileFolder(Workbench()), this); });
    connect(btnSaveFile, &QPushButton::clicked, this, [this] {
        SaveOddsFile(*grid_, OddsFileFolder(Workbench()), QString::fromStdString(CurrentIssue()),
                     this);
    });
    // Every grid edit recomputes the average label.
    connect(grid_, &TOddsGrid::Edited, this, &TfrmFltOddFz::UpdateMinAvg);
    auto* gridButtons = new QHBoxLayout;
    for (QPushButton* b : {btnImportData, btnImportFile, btnSaveFile}) gridButtons->addWidget(b);
    gridButtons->addStretch(1);

    TListMatchNames names;
    names.SetIssue(workbench.Db.get(), CurrentIssue());
    auto* fraCheck = new QGroupBox(QStringLiteral("选择场次"), area);
    fraCheck->setObjectName(QStringLiteral("fraCheck"));
    auto* checks = new QGridLayout(fraCheck);
    checks->setVerticalSpacing(2);
    for (int m = 0; m < kMatches; ++m) {
        auto* box = new QCheckBox(QString::number(m + 1), fraCheck);
        box->setObjectName(QStringLiteral("chkMatch%1").arg(m + 1));
        box->setToolTip(names.TeamLine(m));
        // Ticked before the toggled connection, so no UpdateMinAvg runs here while lblMinAvg_ does
        // not exist yet.
        box->setChecked(true);
        connect(box, &QCheckBox::toggled, this, &TfrmFltOddFz::UpdateMinAvg);
        matches_[static_cast<size_t>(m)] = box;
        // Two rows of seven: m = 9 (box 10) goes to row 1, column 2, unlike the column layout of
        // the grouped base.
        checks->addWidget(box, m / 7, m % 7);
    }

    cbxKind_ = new QComboBox(area);
    cbxKind_->setObjectName(QStringLiteral("cbxKind"));
    // Only kind names are listed; ShowLine later finds the kind by that text.
    for (const auto& [kind, id] : TOddFzFilter::Kinds()) cbxKind_->addItem(FromUtf8(kind));
    rdbKeep_ = new QRadioButton(QStringLiteral("保留"), area);
    rdbKeep_->setObjectName(QStringLiteral("rdbKeep"));
    rdbDelete_ = new QRadioButton(QStringLiteral("滤除"), area);
    rdbDelete_->setObjectName(QStringLiteral("rdbDelete"));
    rdbKeep_->setChecked(true);
    edtMin_ = BoundBox(area, "edtMin");
    edtMax_ = BoundBox(area, "edtMax");
    lblMinAvg_ = new TRefreshLabel(area, [this] { UpdateMinAvg(); });
    lblMinAvg_->setObjectName(QStringLiteral("lblMinAvg"));
    lblMinAvg_->setToolTip(QStringLiteral("所选场次最低赔率的平均值，点击刷新"));

    auto* settings = new QGridLayout;
    settings->addWidget(new QLabel(QStringLiteral("过滤项目："), area), 0, 0);
    settings->addWidget(cbxKind_, 0, 1, 1, 3);
    settings->addWidget(new QLabel(QStringLiteral("范围："), area), 1, 0);
    settings->addWidget(edtMin_, 1, 1);
    settings->addWidget(new QLabel(QStringLiteral("~"), area), 1, 2);
    settings->addWidget(edtMax_, 1, 3);
    auto* mode = new QHBoxLayout;
    mode->addWidget(rdbKeep_);
    mode->addWidget(rdbDelete_);
    mode->addStretch(1);
    settings->addWidget(new QLabel(QStringLiteral("方式："), area), 2, 0);
    settings->addLayout(mode, 2, 1, 1, 3);
    settings->addWidget(lblMinAvg_, 3, 0, 1, 4);
    settings->setColumnStretch(4, 1);

    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_, 1);
    layout->addLayout(gridButtons);
    layout->addWidget(fraCheck);
    layout->addLayout(settings);
    // First fill of the label, now that the grid, boxes and label all exist.
    UpdateMinAvg();
}

TPositionSet TfrmFltOddFz::Positions() const {
    TPositionSet p{};
    for (size_t m = 0; m < kMatches; ++m) p[m] = matches_[m]->isChecked();
    return p;
}

void TfrmFltOddFz::UpdateMinAvg() {
    const TCurrency avg = TEuroBet::MinOddsAvgAt(grid_->OddsText(), Positions());
    char buf[48];
    // TCurrency is fixed point: the value over kCurrencyOne, printed with two decimals, so 1.85
    // times kCurrencyOne shows as "1.85".
    std::snprintf(buf, sizeof buf, "%0.2f", static_cast<double>(avg) / kCurrencyOne);
    lblMinAvg_->setText(QStringLiteral("一赔均值：") + QString::fromLatin1(buf));
}

QString TfrmFltOddFz::GetConditionText() const {
    // Pending grid edits are committed before OddsText is read.
    grid_->CommitEdit();
    const std::string odds = grid_->OddsText();
    if (const std::string refusal = TOddsFilterView::OddsRefusal(odds); !refusal.empty()) {
        // Refusal gives an empty text, which also makes CanAccept false; const_cast is only there
        // to supply the warning's parent.
        TMessageBox::ShowWarning(const_cast<TfrmFltOddFz*>(this), QString::fromStdString(refusal));
        grid_->setFocus();
        return {};
    }
    return QString::fromStdString(TOddsFilterView::OddFzText(odds, Lines().Lines()));
}

void TfrmFltOddFz::SetConditionText(const QString& text) {
    const auto [odds, lines] = TOddsFilterView::SplitOddFzText(text.toStdString());
    grid_->SetOddsText(odds);
    std::string joined;
    // Each line gets its own "\r\n", the last included: lines "a" and "b" give "a\r\nb\r\n".
    for (const auto& line : lines) joined += line + "\r\n";
    TfrmSupFltBase::SetConditionText(QString::fromStdString(joined));
    // Recomputed because the grid odds were replaced.
    UpdateMinAvg();
}

std::unique_ptr<TFilter> TfrmFltOddFz::CreateFilter() const {
    return TFilterFactory::CreateCatalogueFilter(kName);
}

QString TfrmFltOddFz::HistoryKey() const {
    const TPositionSet p = Positions();
    // With no match ticked the warning shows and the key is empty.
    if (std::none_of(p.begin(), p.end(), [](bool b) { return b; })) {
        TMessageBox::ShowWarning(const_cast<TfrmFltOddFz*>(this),
                                 FromUtf8(TOddsFilterView::kNoMatch));
        return {};
    }
    return QString::fromStdString(
        TOddsFilterView::OddFzHistoryKey(cbxKind_->currentText().toStdString(), p));
}

QString TfrmFltOddFz::BuildLine() {
    TOddFzLine line;
    line.Delete = rdbDelete_->isChecked();
    line.Kind = cbxKind_->currentText().toStdString();
    line.Positions = Positions();
    line.Min = edtMin_->text().toStdString();
    line.Max = edtMax_->text().toStdString();
    std::string refusal;
    TOddsFocus focus = TOddsFocus::None;
    // OddFzLine checks the text bounds and fills refusal and focus; a non-empty refusal means the
    // text is not used.
    const std::string text = TOddsFilterView::OddFzLine(line, refusal, focus);
    if (!refusal.empty()) {
        TMessageBox::ShowWarning(this, QString::fromStdString(refusal));
        // Only a minimum focus moves the cursor; other focus values leave it where it is.
        if (focus == TOddsFocus::Min) edtMin_->setFocus();
        return {};
    }
    return QString::fromStdString(text);
}

void TfrmFltOddFz::ShowLine(const QString& text) {
    const auto line = TOddsFilterView::ParseOddFzLine(text.toStdString());
    // An unreadable line changes nothing; an unknown kind keeps the current list entry.
    if (!line) return;
    (line->Delete ? rdbDelete_ : rdbKeep_)->setChecked(true);
    const int kind = cbxKind_->findText(QString::fromStdString(line->Kind));
    if (kind >= 0) cbxKind_->setCurrentIndex(kind);
    // Each changed box emits toggled, so the average label follows the restored group.
    for (size_t m = 0; m < kMatches; ++m) matches_[m]->setChecked(line->Positions[m]);
    edtMin_->setText(QString::fromStdString(line->Min));
    edtMax_->setText(QString::fromStdString(line->Max));
}

} // namespace velquor
