/*
 * Builds the media fill-in dialog: a list of tips on the left, three progress bars per match on
 * the right, a threshold slider and a read-only result line. Every change to the list (importing a
 * file, picking from the database, deleting, clearing) goes through Recompute, which rebuilds the
 * shares from all tips, sets the bars and then calls ShowResult. Moving the slider calls only
 * ShowResult, which turns the stored shares and the threshold into compound text and its bet
 * count. The slider value is read from the configuration when the dialog is built and written back
 * when it is destroyed.
 */
#include "filters/windows/media_fill_window.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "app/workbench.h"
#include "bets/chip_stream.h"
#include "core/a_chip_func.h"
#include "core/str_util.h"
#include "core/text_codec.h"
#include "data/lot_issue.h"
#include "data/media_func.h"
#include "data/windows/lottery_data_window.h"
#include "ui/file_dialog.h"
#include "ui/match_names.h"
#include "ui/message_box.h"
#include "ui/widget_util.h"

namespace velquor {

namespace {

// Configuration section that keeps the slider's last value under the key "Range".
constexpr const char* kSection = "frmMTTZ";
// The bar colours of "胜", "平" and "负".
const char* const kBarColours[3] = {"#c0392b", "#2e86c1", "#27ae60"};

} // namespace

TfrmMTTZ::TfrmMTTZ(TWorkbench& workbench, QWidget* parent)
    : QDialog(parent), workbench_(workbench) {
    setObjectName(QStringLiteral("frmMTTZ"));
    setWindowTitle(QStringLiteral("媒体回填"));

    lstChip_ = new QListWidget(this);
    lstChip_->setObjectName(QStringLiteral("lstChip"));
    lstChip_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Wide enough for thirty digits, so a whole tip line shows without scrolling.
    lstChip_->setMinimumWidth(lstChip_->fontMetrics().horizontalAdvance(QString(30, '0')));
    auto* btnFile = NewButton(this, "btnImportFile", QStringLiteral("导入文件"), false);
    auto* btnData = NewButton(this, "btnImportData", QStringLiteral("导入数据"), false);
    auto* btnDelete = NewButton(this, "btnDelete", QStringLiteral("删除"), false);
    auto* btnClear = NewButton(this, "btnClear", QStringLiteral("清空"), false);
    connect(btnFile, &QPushButton::clicked, this, [this] {
        const QString file = TFileDialog::Open(
            this, QStringLiteral("导入文件"), MediaFileFolder(workbench_),
            {QStringLiteral("超级媒体文件(*.zsm)"), QStringLiteral("投注结果文件(*.txt)"),
             QStringLiteral("投注结果文件(*.zsf)")});
        if (!file.isEmpty()) ImportFile(file);
    });
    connect(btnData, &QPushButton::clicked, this, [this] {
        const QString tips =
            PickMediaTips(workbench_, QString::fromStdString(workbench_.CurrentIssue), this);
        // The picked text is split into lines and each line becomes one tip; AddTips drops blank
        // lines, so empty text adds nothing.
        AddTips(SplitLines(tips.toStdString()));
    });
    connect(btnDelete, &QPushButton::clicked, this, [this] {
        // selectedItems returns its own list of pointers, so deleting items while looping does not
        // disturb the loop, and deleting an item also removes it from the list widget.
        for (QListWidgetItem* item : lstChip_->selectedItems()) delete item;
        Recompute();
    });
    connect(btnClear, &QPushButton::clicked, this, &TfrmMTTZ::ClearTips);

    // One row per match: the teams and a bar for each code.
    TListMatchNames names;
    names.SetIssue(workbench.Db.get(), workbench.CurrentIssue);
    auto* bars = new QGridLayout;
    bars->setVerticalSpacing(1);
    const char* heads[3] = {"胜", "平", "负"};
    for (int k = 0; k < 3; ++k) {
        auto* head = new QLabel(QString::fromUtf8(heads[k]), this);
        head->setStyleSheet(
            QStringLiteral("color: %1; font-weight: bold").arg(QLatin1String(kBarColours[k])));
        bars->addWidget(head, 0, k + 1, Qt::AlignCenter);
    }
    // Grid row 0 holds the headings, so match m sits on grid row m+1 and code k on column k+1,
    // which leaves column 0 for the team label.
    for (int m = 0; m < kMatches; ++m) {
        auto* label =
            new QLabel(QString::number(m + 1) + QLatin1Char(' ') + names.TeamLine(m), this);
        bars->addWidget(label, m + 1, 0);
        for (int k = 0; k < 3; ++k) {
            auto* bar = new QProgressBar(this);
            bar->setObjectName(QStringLiteral("barMatch%1_%2").arg(m + 1).arg(k + 1));
            bar->setRange(0, 100);
            bar->setValue(0);
            bar->setFormat(QStringLiteral("%p%"));
            bar->setMinimumWidth(90);
            // Bar height is capped at the text height plus 4 pixels so that the kMatches rows stay
            // compact.
            bar->setMaximumHeight(bar->fontMetrics().height() + 4);
            bar->setStyleSheet(QStringLiteral("QProgressBar { text-align: center; } "
                                              "QProgressBar::chunk { background: %1; }")
                                   .arg(QLatin1String(kBarColours[k])));
            // Kept by [match][code] so that Recompute can copy shares_.Percent into the bars with
            // the same indices.
            bars_[static_cast<size_t>(m)][static_cast<size_t>(k)] = bar;
            bars->addWidget(bar, m + 1, k + 1);
        }
    }

    tkbPL_ = new QSlider(Qt::Horizontal, this);
    tkbPL_->setObjectName(QStringLiteral("tkbPL"));
    tkbPL_->setRange(0, 100);
    lblPL_ = new QLabel(this);
    lblPL_->setObjectName(QStringLiteral("lblPL"));
    lblPL_->setMinimumWidth(lblPL_->fontMetrics().horizontalAdvance(QStringLiteral("100 %")));
    edtResult_ = new QLineEdit(this);
    edtResult_->setObjectName(QStringLiteral("edtResult"));
    edtResult_->setReadOnly(true);
    edtResult_->setMinimumWidth(edtResult_->fontMetrics().horizontalAdvance(QString(40, '0')));
    lblChipCount_ = new QLabel(this);
    lblChipCount_->setObjectName(QStringLiteral("lblChipCount"));
    // A new threshold changes only the result text; the shares are not rebuilt, because the tips
    // have not changed.
    connect(tkbPL_, &QSlider::valueChanged, this, &TfrmMTTZ::ShowResult);

    auto* btnOK = NewButton(this, "btnOK", QStringLiteral("确 定"), false);
    auto* btnCancel = NewButton(this, "btnCancel", QStringLiteral("取 消"), false);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* listButtons = new QHBoxLayout;
    for (QPushButton* b : {btnFile, btnData, btnDelete, btnClear}) listButtons->addWidget(b);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("媒体推荐："), this));
    left->addWidget(lstChip_, 1);
    left->addLayout(listButtons);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(bars, 2);
    auto* threshold = new QHBoxLayout;
    threshold->addWidget(new QLabel(QStringLiteral("概率选择："), this));
    threshold->addWidget(tkbPL_, 1);
    threshold->addWidget(lblPL_);
    auto* result = new QHBoxLayout;
    result->addWidget(new QLabel(QStringLiteral("回填结果："), this));
    result->addWidget(edtResult_, 1);
    result->addWidget(lblChipCount_);
    result->addSpacing(12);
    result->addWidget(btnOK);
    result->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(threshold);
    layout->addLayout(result);

    // The stored value is clamped to 0..100 and defaults to 100. It is set while the list is still
    // empty, so the ShowResult call that the change triggers takes its empty branch.
    tkbPL_->setValue(static_cast<int>(
        std::clamp(workbench.Config->ReadInteger(kSection, "Range", 100), 0, 100)));
    // Tips of the current issue are loaded only when a database is open and an issue is set;
    // otherwise the list starts empty.
    if (workbench.Db && workbench.Db->IsOpen() && !workbench.CurrentIssue.empty())
        AddTips(SplitLines(TMediaFunc(*workbench.Db).GetIssueTips(workbench.CurrentIssue)));
    // Called again so that the bars and the count show the zero state when no tips were loaded.
    Recompute();
}

TfrmMTTZ::~TfrmMTTZ() {
    // Written in the destructor, so the threshold is kept whether the dialog was accepted or
    // cancelled.
    workbench_.Config->WriteInteger(kSection, "Range", tkbPL_->value());
}

std::vector<std::string> TfrmMTTZ::Tips() const {
    std::vector<std::string> tips;
    for (int i = 0; i < lstChip_->count(); ++i)
        tips.push_back(lstChip_->item(i)->text().toStdString());
    return tips;
}

void TfrmMTTZ::AddTips(const std::vector<std::string>& tips) {
    for (const auto& tip : tips) {
        // Each tip is trimmed and empty ones are skipped; duplicates are kept and reach Shares as
        // separate tips.
        const std::string t = Trim(tip);
        if (!t.empty()) lstChip_->addItem(QString::fromStdString(t));
    }
    Recompute();
}

void TfrmMTTZ::ClearTips() {
    lstChip_->clear();
    Recompute();
}

bool TfrmMTTZ::ImportFile(const QString& file) {
    // Both the load and the text extraction must return a non-negative result before anything is
    // added, so a file that cannot be read leaves the list unchanged.
    TChipStream store(workbench_.Names.TempResult);
    std::vector<std::string> bets;
    if (store.LoadFromResultFile(QFile::encodeName(file).toStdString()) < 0 ||
        store.GetTextList(bets, false) < 0) {
        TMessageBox::ShowWarning(this, FromUtf8(TSupMedia::kFileBad));
        return false;
    }
    AddTips(bets);
    return true;
}

void TfrmMTTZ::SetThreshold(int percent) {
    tkbPL_->setValue(percent);
}

QString TfrmMTTZ::ResultText() const {
    return edtResult_->text();
}

QString TfrmMTTZ::CountText() const {
    return lblChipCount_->text();
}

void TfrmMTTZ::Recompute() {
    // Shares are rebuilt from the whole list each time rather than updated step by step, so
    // deletes and clears stay consistent with the bars.
    shares_ = TSupMedia::Shares(Tips());
    for (size_t m = 0; m < kMatches; ++m)
        for (size_t k = 0; k < 3; ++k) bars_[m][k]->setValue(shares_.Percent[m][k]);
    ShowResult();
}

void TfrmMTTZ::ShowResult() {
    lblPL_->setText(QString::number(tkbPL_->value()) + QStringLiteral(" %"));
    // With no tips, the result is cleared and the count shows zero without calling FillInText.
    if (lstChip_->count() == 0) {
        edtResult_->clear();
        lblChipCount_->setText(QStringLiteral("0 注"));
        return;
    }
    const std::string text = TSupMedia::FillInText(shares_, tkbPL_->value());
    edtResult_->setText(QString::fromStdString(text));
    // The count is taken from the same text that was just shown, so the label always matches the
    // result line.
    lblChipCount_->setText(QString::number(TAChipFunc::TextCount(text)) + QStringLiteral(" 注"));
}

QString PickMediaChip(TWorkbench& workbench, QWidget* parent) {
    TfrmMTTZ dialog(workbench, parent);
    // Any close other than accept, such as cancel or closing the window, yields an empty string;
    // the dialog is destroyed on return, which saves the slider value.
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.ResultText();
}

} // namespace velquor
