/*
 * The win/lose odds filter window. It has an odds grid with import and save buttons, and three
 * read-only fields that show the odds codes ordered from the grid and follow every edit. It also
 * has an optional range for the odds sum and, for each of the three odds, a box of hit counts.
 * Settings() gathers every control into a TEuroBetSettings. GetConditionText turns those settings
 * into the condition text or warns and focuses the faulty control, and SetConditionText loads them
 * back. The import and save helpers take the grid, folder and parent as arguments rather than this
 * window.
 */
#include "filters/windows/flt_euro_bet_window.h"

#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "app/workbench.h"
#include "data/euro_bet.h"
#include "data/windows/lottery_data_window.h"
#include "data/windows/odds_grid.h"
#include "filters/filter_factory.h"
#include "ui/file_dialog.h"
#include "ui/message_box.h"
#include "ui/widget_util.h"

namespace velquor {

namespace {

constexpr std::string_view kName = "胜负赔率过滤";
const QString kOddsFilter = QStringLiteral("赔率文件(*.pl)");

// The validator accepts up to five digits and an optional point with up to four decimals, so
// "25.0" and "12345.6789" pass but "123456" does not. An empty box also passes.
QLineEdit* DecimalBox(QWidget* parent, const char* name, const char* text) {
    auto* box = new QLineEdit(QString::fromLatin1(text), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,5}(\\.[0-9]{0,4})?")), box));
    // The box is made wide enough for "00000.00" plus a 12-pixel margin.
    box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00000.00")) + 12);
    return box;
}

} // namespace

TfrmFltEuroBet::TfrmFltEuroBet(TWorkbench& workbench, QWidget* parent)
    : TfrmFltBase(workbench, parent) {
    setObjectName(QStringLiteral("frmFltEuroBet"));
    setWindowTitle(FromUtf8(kName));
    QWidget* area = SettingsArea();

    grid_ = new TOddsGrid(workbench, area);
    auto* btnImportData = NewButton(area, "btnImportData", QStringLiteral("导入数据"), false);
    auto* btnImportFile = NewButton(area, "btnImportFile", QStringLiteral("导入文件"), false);
    auto* btnSaveFile = NewButton(area, "btnSaveFile", QStringLiteral("保存文件"), false);
    connect(btnImportData, &QPushButton::clicked, this, &TfrmFltEuroBet::ImportData);
    connect(btnImportFile, &QPushButton::clicked, this, &TfrmFltEuroBet::ImportFile);
    connect(btnSaveFile, &QPushButton::clicked, this, &TfrmFltEuroBet::SaveFile);
    // Both leaving the grid and editing it refresh the three ordered codes, so the read-only
    // fields follow the grid.
    connect(grid_, &TOddsGrid::FocusLeft, this, &TfrmFltEuroBet::UpdateChoices);
    connect(grid_, &TOddsGrid::Edited, this, &TfrmFltEuroBet::UpdateChoices);
    auto* gridButtons = new QHBoxLayout;
    for (QPushButton* b : {btnImportData, btnImportFile, btnSaveFile}) gridButtons->addWidget(b);
    gridButtons->addStretch(1);
    auto* left = new QVBoxLayout;
    left->addWidget(grid_, 1);
    left->addLayout(gridButtons);

    auto* choices = new QGridLayout;
    const char* choiceNames[] = {"edtFirst", "edtSecond", "edtThird"};
    const char* choiceLabels[] = {"第一赔率：", "第二赔率：", "第三赔率："};
    // Row c holds the label and read-only field of the c-th odds.
    for (size_t c = 0; c < 3; ++c) {
        choices_[c] = new QLineEdit(area);
        choices_[c]->setObjectName(QString::fromLatin1(choiceNames[c]));
        choices_[c]->setReadOnly(true);
        choices_[c]->setMinimumWidth(
            choices_[c]->fontMetrics().horizontalAdvance(QString(kMatches + 2, QLatin1Char('0'))));
        auto* label = new QLabel(QString::fromUtf8(choiceLabels[c]), area);
        choices->addWidget(label, static_cast<int>(c), 0);
        choices->addWidget(choices_[c], static_cast<int>(c), 1);
    }

    chkSum_ = new QCheckBox(QStringLiteral("赔率和："), area);
    chkSum_->setObjectName(QStringLiteral("chkSum"));
    edtSumMin_ = DecimalBox(area, "edtSumMin", "25.0");
    edtSumMax_ = DecimalBox(area, "edtSumMax", "35.0");
    auto* sum = new QHBoxLayout;
    sum->addWidget(chkSum_);
    sum->addWidget(edtSumMin_);
    sum->addWidget(new QLabel(QStringLiteral("~"), area));
    sum->addWidget(edtSumMax_);
    sum->addStretch(1);
    connect(chkSum_, &QCheckBox::toggled, this, &TfrmFltEuroBet::UpdateEnabled);

    auto* right = new QVBoxLayout;
    right->addLayout(choices);
    right->addSpacing(6);
    right->addLayout(sum);
    const char* countLabels[] = {"第一赔率注命中场数：", "第二赔率注命中场数：",
                                 "第三赔率注命中场数："};
    for (size_t c = 0; c < 3; ++c) {
        chkCount_[c] = new QCheckBox(QString::fromUtf8(countLabels[c]), area);
        chkCount_[c]->setObjectName(QStringLiteral("chkCount%1").arg(c + 1));
        grpCount_[c] = new QGroupBox(QStringLiteral("命中场数(&F)"), area);
        grpCount_[c]->setObjectName(QStringLiteral("grpCount%1").arg(c + 1));
        auto* boxes = new QGridLayout(grpCount_[c]);
        boxes->setVerticalSpacing(0);
        // k runs from 0 to kMatches inclusive, giving kMatches + 1 boxes, eight per row; for
        // instance k = 9 lands in row 1, column 1.
        for (int k = 0; k <= kMatches; ++k) {
            auto* box = new QCheckBox(QString::number(k), grpCount_[c]);
            box->setObjectName(QStringLiteral("chkCount%1_%2").arg(c + 1).arg(k));
            counts_[c][static_cast<size_t>(k)] = box;
            boxes->addWidget(box, k / 8, k % 8);
        }
        connect(chkCount_[c], &QCheckBox::toggled, this, &TfrmFltEuroBet::UpdateEnabled);
        right->addWidget(chkCount_[c]);
        right->addWidget(grpCount_[c]);
    }
    right->addStretch(1);

    auto* layout = new QHBoxLayout(area);
    layout->addLayout(left, 1);
    layout->addLayout(right);
    // Run once so the enabled state fits the initially unchecked boxes and the choice fields fit
    // the empty grid.
    UpdateEnabled();
    UpdateChoices();
}

void TfrmFltEuroBet::UpdateEnabled() {
    edtSumMin_->setEnabled(chkSum_->isChecked());
    edtSumMax_->setEnabled(chkSum_->isChecked());
    // Each box of counts is usable only while its own check box is ticked.
    for (size_t c = 0; c < 3; ++c) grpCount_[c]->setEnabled(chkCount_[c]->isChecked());
}

void TfrmFltEuroBet::UpdateChoices() {
    // Only the first three codes are shown; OrderOddsCodes must return at least three.
    const TCodeTexts codes = TEuroBet::OrderOddsCodes(grid_->OddsText());
    for (size_t c = 0; c < 3; ++c) choices_[c]->setText(QString::fromStdString(codes[c]));
}

TEuroBetSettings TfrmFltEuroBet::Settings() const {
    TEuroBetSettings s;
    // The grid's pending edit is committed first, so the odds text read next includes it.
    grid_->CommitEdit();
    s.Odds = grid_->OddsText();
    s.SumOn = chkSum_->isChecked();
    s.SumMin = edtSumMin_->text().toStdString();
    s.SumMax = edtSumMax_->text().toStdString();
    for (size_t c = 0; c < 3; ++c) {
        s.CountOn[c] = chkCount_[c]->isChecked();
        // The counts are stored even when their check box is off, so they survive a save and
        // reload.
        for (size_t k = 0; k <= kMatches; ++k) s.Counts[c][k] = counts_[c][k]->isChecked();
    }
    return s;
}

QString TfrmFltEuroBet::GetConditionText() const {
    std::string refusal;
    TOddsFocus focus = TOddsFocus::None;
    // A non-empty refusal means the settings were rejected, and focus tells which control to point
    // the user at.
    const std::string text = TOddsFilterView::EuroBetText(Settings(), refusal, focus);
    if (!refusal.empty()) {
        // The method is const, but the warning needs a non-const parent widget.
        auto* self = const_cast<TfrmFltEuroBet*>(this);
        TMessageBox::ShowWarning(self, QString::fromStdString(refusal));
        // Only the sum minimum and the grid get focus; any other focus value leaves the focus
        // where it is.
        if (focus == TOddsFocus::Min) edtSumMin_->setFocus();
        if (focus == TOddsFocus::Grid) grid_->setFocus();
        return {};
    }
    return QString::fromStdString(text);
}

void TfrmFltEuroBet::SetConditionText(const QString& text) {
    // When the text cannot be parsed, every control keeps its current value.
    const auto s = TOddsFilterView::ParseEuroBetText(text.toStdString());
    if (!s) return;
    grid_->SetOddsText(s->Odds);
    chkSum_->setChecked(s->SumOn);
    // The sum bounds are replaced only when the sum is on; otherwise the boxes keep their earlier
    // or default text.
    if (s->SumOn) {
        edtSumMin_->setText(QString::fromStdString(s->SumMin));
        edtSumMax_->setText(QString::fromStdString(s->SumMax));
    }
    for (size_t c = 0; c < 3; ++c) {
        chkCount_[c]->setChecked(s->CountOn[c]);
        for (size_t k = 0; k <= kMatches; ++k) counts_[c][k]->setChecked(s->Counts[c][k]);
    }
    // Both refreshes run here whatever signals the setters above emitted, so the enabled state and
    // choices match the loaded settings.
    UpdateEnabled();
    UpdateChoices();
}

std::unique_ptr<TFilter> TfrmFltEuroBet::CreateFilter() const {
    return TFilterFactory::CreateCatalogueFilter(kName);
}

void TfrmFltEuroBet::ImportData() {
    ImportOddsData(Workbench(), *grid_, this);
}

void TfrmFltEuroBet::ImportFile() {
    ImportOddsFile(*grid_, OddsFileFolder(Workbench()), this);
}

void TfrmFltEuroBet::SaveFile() {
    SaveOddsFile(*grid_, OddsFileFolder(Workbench()), QString::fromStdString(CurrentIssue()), this);
}

void ImportOddsData(TWorkbench& workbench, TOddsGrid& grid, QWidget* parent) {
    const QString odds = PickOdds(workbench, parent);
    // An empty pick leaves the grid unchanged.
    if (!odds.isEmpty()) grid.SetOddsText(odds.toStdString());
}

void ImportOddsFile(TOddsGrid& grid, const QString& folder, QWidget* parent) {
    const QString file =
        TFileDialog::Open(parent, QStringLiteral("导入赔率文件"), folder, {kOddsFilter});
    if (file.isEmpty()) return;
    std::string odds, error;
    // The name is encoded for the local file system. On a failed read the error is shown and the
    // grid keeps its odds.
    if (!TEuroBet::ReadCheckedOddsFile(QFile::encodeName(file).toStdString(), odds, error)) {
        TMessageBox::ShowWarning(parent, QString::fromStdString(error));
        return;
    }
    grid.SetOddsText(odds);
}

void SaveOddsFile(TOddsGrid& grid, const QString& folder, const QString& issue, QWidget* parent) {
    grid.CommitEdit();
    const std::string odds = grid.OddsText();
    // Invalid odds are refused before the save dialog opens, so the user is never asked for a file
    // name for them.
    if (const std::string refusal = TOddsFilterView::OddsRefusal(odds); !refusal.empty()) {
        TMessageBox::ShowWarning(parent, QString::fromStdString(refusal));
        return;
    }
    const QString file = TFileDialog::Save(parent, QStringLiteral("保存赔率文件"), folder,
                                           issue + QStringLiteral("赔率.pl"), {kOddsFilter});
    if (file.isEmpty()) return;
    // A failed write only warns; the grid is untouched.
    if (!TEuroBet::WriteOddsFile(QFile::encodeName(file).toStdString(), odds))
        TMessageBox::ShowWarning(parent, FromUtf8(TLotteryDataView::kOddsFileNotSaved));
}

} // namespace velquor
