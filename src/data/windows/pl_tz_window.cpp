/*
 * The odds back-fill dialog: a grid that shows odds with bars, type and bookmaker combos, a 0–100
 * threshold slider, and the read-only compound result with its bet count. A grid edit or a slider
 * move calls Recompute, which passes the grid's cells and the threshold to TOddsBackfill::Compound
 * and shows the text and count it returns. Odds come from an odds file (LoadFile, then
 * LoadBookmaker for each chosen bookmaker), from the odds editor, or from lottery data through
 * PickOdds. The grid text and threshold are read from settings when the dialog is built and
 * written back by done whenever it closes. PickOddsChip runs the dialog modally and hands back the
 * compound.
 */
#include "data/windows/pl_tz_window.h"

#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "app/workbench.h"
#include "core/settings.h"
#include "data/odds_backfill.h"
#include "data/odds_file.h"
#include "data/windows/lottery_data_window.h"
#include "data/windows/odds_grid.h"
#include "data/windows/pl_edit_window.h"
#include "ui/message_box.h"
#include "ui/widget_util.h"
#include "ui/window_fit.h"

namespace velquor {

namespace {

// A small legend label with white text on the given colour; the colour string is inserted into the
// style sheet as it is.
QLabel* Legend(QWidget* parent, const QString& text, const char* colour) {
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(
        QStringLiteral("QLabel { color: white; background: %1; padding: 1px 6px; }")
            .arg(QLatin1String(colour)));
    return label;
}

} // namespace

TfrmPLTZ::TfrmPLTZ(TWorkbench& workbench, QWidget* parent)
    : QDialog(parent), workbench_(workbench) {
    setObjectName(QStringLiteral("frmPLTZ"));
    setWindowTitle(FromUtf8(TOddsBackfill::kCaption));
    // Bars on, so each cell also draws the probability its odds imply.
    grid_ = new TOddsGrid(workbench, this, true);

    cbxType_ = new QComboBox(this);
    cbxType_->setObjectName(QStringLiteral("cbxType"));
    cbxType_->addItems({FromUtf8(TOddsFile::kEuropean), FromUtf8(TOddsFile::kMacau)});
    cbxCompany_ = new QComboBox(this);
    cbxCompany_->setObjectName(QStringLiteral("cbxCompany"));
    // Editable, so a new bookmaker name can be typed in and then used by SaveFile.
    cbxCompany_->setEditable(true);
    cbxCompany_->setMinimumContentsLength(8);
    // QComboBox::activated fires only when the user picks an item. It does not fire when LoadFile
    // or SaveFile set the index, or while a name is being typed, so neither of those re-reads the
    // file.
    connect(cbxCompany_, &QComboBox::activated, this, [this] { LoadBookmaker(); });

    trbRange_ = new QSlider(Qt::Horizontal, this);
    trbRange_->setObjectName(QStringLiteral("trbRange"));
    // The threshold is a percent from 0 to 100; page clicks move it by 5.
    trbRange_->setRange(0, 100);
    trbRange_->setPageStep(5);
    lblRange_ = new QLabel(this);
    lblRange_->setObjectName(QStringLiteral("lblRange"));
    // Sized for the widest text it can show, so the slider does not shift as the label changes.
    lblRange_->setMinimumWidth(lblRange_->fontMetrics().horizontalAdvance(QStringLiteral("100 %")));
    edtResult_ = new QLineEdit(this);
    edtResult_->setObjectName(QStringLiteral("edtResult"));
    edtResult_->setReadOnly(true);
    lblCount_ = new QLabel(this);
    lblCount_->setObjectName(QStringLiteral("lblCount"));
    // 4782969 is 3 to the 14th, the count when all 14 matches keep all three codes, so the label
    // never needs to grow.
    lblCount_->setMinimumWidth(
        lblCount_->fontMetrics().horizontalAdvance(QStringLiteral("4782969 注")));

    auto* btnImportFile = NewButton(this, "btnImportFile", QStringLiteral("导入文件"), false);
    auto* btnSaveFile = NewButton(this, "btnSaveFile", QStringLiteral("保存文件"), false);
    auto* btnEdit = NewButton(this, "btnEdit", QStringLiteral("赔率编辑"), false);
    auto* btnImportData = NewButton(this, "btnImportData", QStringLiteral("导入数据"), false);
    auto* btnOK = NewButton(this, "btnOK", QStringLiteral("确 定"), false);
    auto* btnCancel = NewButton(this, "btnCancel", QStringLiteral("取 消"), false);
    connect(btnImportFile, &QPushButton::clicked, this, [this] {
        const QString file = ChooseOddsFileToLoad(workbench_, this);
        if (!file.isEmpty()) LoadFile(file);
    });
    connect(btnSaveFile, &QPushButton::clicked, this, &TfrmPLTZ::SaveFile);
    connect(btnEdit, &QPushButton::clicked, this, &TfrmPLTZ::EditOdds);
    connect(btnImportData, &QPushButton::clicked, this, [this] {
        const QString odds = PickOdds(workbench_, this);
        // An empty result means the pick was cancelled, and the grid stays as it is.
        if (!odds.isEmpty()) grid_->SetOddsText(odds.toStdString());
    });
    connect(btnOK, &QPushButton::clicked, this, [this] {
        // Commits the cell still being typed so the compound read after exec includes it.
        grid_->CommitEdit();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // These two signals keep the result and count in step with the grid and the slider.
    connect(grid_, &TOddsGrid::Edited, this, &TfrmPLTZ::Recompute);
    connect(trbRange_, &QSlider::valueChanged, this, &TfrmPLTZ::Recompute);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("赔率类型："), this));
    top->addWidget(cbxType_);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("赔率公司："), this));
    top->addWidget(cbxCompany_, 1);
    top->addSpacing(12);
    top->addWidget(Legend(this, QStringLiteral("胜"), "#d93a3a"));
    top->addWidget(Legend(this, QStringLiteral("平"), "#2e9d4f"));
    top->addWidget(Legend(this, QStringLiteral("负"), "#2f6dc8"));
    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel(QStringLiteral("概率选择："), this));
    range->addWidget(trbRange_, 1);
    range->addWidget(lblRange_);
    auto* result = new QHBoxLayout;
    result->addWidget(new QLabel(QStringLiteral("回填结果："), this));
    result->addWidget(edtResult_, 1);
    result->addWidget(lblCount_);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnImportFile, btnSaveFile, btnEdit, btnImportData})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);
    layout->addLayout(range);
    layout->addLayout(result);
    layout->addLayout(buttons);

    // the last grid and threshold come back
    TSettings& config = *workbench_.Config;
    // An empty stored string is skipped, so the grid keeps its initial contents on first use.
    const std::string odds =
        config.ReadString(TOddsBackfill::kSection, TOddsBackfill::kOddsKey, "");
    if (!odds.empty()) grid_->SetOddsText(odds);
    SetRange(config.ReadInteger(TOddsBackfill::kSection, TOddsBackfill::kRangeKey,
                                TOddsBackfill::kDefaultRange));
    Recompute();
    // Sizing comes after the stored odds are loaded, so the bars they need are already in the
    // grid's size hint.
    FitToScreen(*this);
}

void TfrmPLTZ::SetRange(int percent) {
    // The value is clamped first: a stored 150 becomes 100 and -5 becomes 0. Recompute is called
    // directly because setValue emits valueChanged only when the value actually changes.
    trbRange_->setValue(std::clamp(percent, 0, 100));
    Recompute();
}

QString TfrmPLTZ::Compound() const {
    return edtResult_->text();
}

void TfrmPLTZ::Recompute() {
    // Runs on every edit and slider move; the label, result and count are all redrawn from the
    // current cells and threshold.
    lblRange_->setText(QString::number(trbRange_->value()) + QStringLiteral(" %"));
    const TOddsBackfillResult r = TOddsBackfill::Compound(grid_->Cells(), trbRange_->value());
    edtResult_->setText(QString::fromStdString(r.Compound));
    lblCount_->setText(QString::number(r.Bets) + QStringLiteral(" 注"));
    // Longer bars widen the grid's columns; the window follows as far as the screen allows.
    if (isVisible()) {
        const int wanted = FittedSize(*this, sizeHint()).width();
        if (wanted > width()) resize(wanted, height());
    }
}

// Reads with an empty bookmaker name. The combo is refilled from the file's bookmaker list with
// the first one selected, or with no selection (-1) when the list is empty. The file is remembered
// so LoadBookmaker can read it again.
bool TfrmPLTZ::LoadFile(const QString& file) {
    TOddsFileEntry entry;
    std::string error;
    if (!TOddsFile::Load(QFile::encodeName(file).toStdString(),
                         cbxType_->currentText().toStdString(), {}, entry, error)) {
        TMessageBox::ShowWarning(this, QString::fromStdString(error));
        return false;
    }
    file_ = file;
    cbxCompany_->clear();
    for (const auto& b : entry.Bookmakers) cbxCompany_->addItem(QString::fromStdString(b));
    cbxCompany_->setCurrentIndex(entry.Bookmakers.empty() ? -1 : 0);
    grid_->SetOddsText(entry.Odds);
    setWindowTitle(FromUtf8(TOddsBackfill::kCaption) + QLatin1Char('(') + file + QLatin1Char(')'));
    return true;
}

void TfrmPLTZ::LoadBookmaker() {
    // Does nothing until a file has been loaded or saved. Each call reads the file again, using
    // the current type and the combo's text; on failure the grid keeps its odds.
    if (file_.isEmpty()) return;
    TOddsFileEntry entry;
    std::string error;
    if (!TOddsFile::Load(QFile::encodeName(file_).toStdString(),
                         cbxType_->currentText().toStdString(),
                         cbxCompany_->currentText().toStdString(), entry, error)) {
        TMessageBox::ShowWarning(this, QString::fromStdString(error));
        return;
    }
    grid_->SetOddsText(entry.Odds);
}

void TfrmPLTZ::SaveFile() {
    // The odds are committed before saving so a half-typed cell is written too.
    grid_->CommitEdit();
    const QString bookmaker = cbxCompany_->currentText().trimmed();
    // An empty file argument means the user is always asked where to save.
    const QString saved =
        SaveOddsEntry(workbench_, this, {}, cbxType_->currentText(), bookmaker, grid_->OddsText());
    if (saved.isEmpty()) return;
    file_ = saved;
    // A newly saved bookmaker is added to the combo and selected, so a later LoadBookmaker finds
    // it in the file just written.
    if (cbxCompany_->findText(bookmaker) < 0) cbxCompany_->addItem(bookmaker);
    cbxCompany_->setCurrentIndex(cbxCompany_->findText(bookmaker));
    setWindowTitle(FromUtf8(TOddsBackfill::kCaption) + QLatin1Char('(') + file_ + QLatin1Char(')'));
}

// The editor starts with the current bookmaker and grid. On cancel nothing changes; on OK only its
// odds come back, and any bookmaker typed in the editor is dropped.
void TfrmPLTZ::EditOdds() {
    grid_->CommitEdit();
    TfrmPLEdit editor(workbench_, this);
    editor.SetOdds(cbxCompany_->currentText(), grid_->OddsText());
    if (editor.exec() != QDialog::Accepted) return;
    grid_->SetOddsText(editor.Odds());
}

// QDialog routes accept, reject and closing the window through done. The grid and threshold are
// therefore stored however the dialog ends, with the pending edit committed first.
void TfrmPLTZ::done(int result) {
    grid_->CommitEdit();
    TSettings& config = *workbench_.Config;
    config.WriteString(TOddsBackfill::kSection, TOddsBackfill::kOddsKey, grid_->OddsText());
    config.WriteInteger(TOddsBackfill::kSection, TOddsBackfill::kRangeKey, trbRange_->value());
    QDialog::done(result);
}

// A stack-local modal dialog; its settings are saved by done before exec returns.
QString PickOddsChip(TWorkbench& workbench, QWidget* parent) {
    TfrmPLTZ window(workbench, parent);
    if (window.exec() != QDialog::Accepted) return {};
    return window.Compound();
}

} // namespace velquor
