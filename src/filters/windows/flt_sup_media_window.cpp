/*
 * The super media filter dialog. Each row is one text line holding a media name, a compound tip, a
 * hit range, a tolerance range and a keep or delete action, and the base class's list holds these
 * lines. Rows come from the row controls, from .zsm or bet result files, from the database's tips
 * or draw history, or from templates, and they can be saved back. Every edit follows one pattern:
 * copy Rows(), rewrite the strings through TSupMedia, then hand them to SetRows to redisplay. A
 * second tab builds a scheme from a list of .zsm files and runs it through the progress window
 * with TBatchRunHost.
 */
#include "filters/windows/flt_sup_media_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItem>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/workbench.h"
#include "bets/chip_stream.h"
#include "core/a_chip_func.h"
#include "core/str_util.h"
#include "core/text_codec.h"
#include "data/lot_issue.h"
#include "data/lottery_data.h"
#include "data/media_func.h"
#include "filters/families/media_filter.h"
#include "filters/filter_dialog.h"
#include "filters/filter_execution.h"
#include "filters/filter_factory.h"
#include "filters/windows/media_shot_set_windows.h"
#include "filters/windows/template_editor_window.h"
#include "ui/file_dialog.h"
#include "ui/last_input.h"
#include "ui/lot_code_chip_panel.h"
#include "ui/message_box.h"
#include "ui/progress_window.h"
#include "ui/widget_util.h"
#include "ui/window_fit.h"

namespace velquor {

namespace {

// The config section under which TLastInput keeps the edit mode choice: the constructor restores
// it and done() saves it.
constexpr const char* kSection = "SupMedia";
const QString kZsmFilter = QStringLiteral("超级媒体文件(*.zsm)");
// The tooltip text of the filter aide button, which stays disabled.
constexpr std::string_view kStatisticsLater = "媒体统计窗口将随媒体和赔率的历史统计一起提供。";
constexpr std::string_view kBatchValidateLater =
    "过滤条件设置正确。批量超媒过滤校验窗口将随过滤校验一起提供。";

// Fills the box with 0..kMatches, so an item's index equals the number it shows, and Defaults()
// and PartChanged read currentIndex() as the count itself; for example, value 8 selects the item
// "8".
QComboBox* NumberBox(QWidget* parent, const char* name, int value) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    for (int i = 0; i <= kMatches; ++i) box->addItem(QString::number(i));
    box->setCurrentIndex(value);
    return box;
}

// The host of the batch page's run: its own scheme, the main window's
// result, undo history and display.
class TBatchRunHost final : public TFilterRunHost {
public:
    // Holds references only, so it is valid only while the scheme and workbench it names live;
    // RunBatch keeps it on its stack for the duration of the run.
    TBatchRunHost(TWorkbench& workbench, TFilterFactory& scheme, QWidget* owner)
        : workbench_(workbench), scheme_(scheme), owner_(owner) {}
    // Run steps are sent to the GUI thread through the progress window.
    void OnMain(const std::function<void()>& step) override { TfrmProgress::OnGuiThread(step); }
    // Prepares the run against the current store with this page's own scheme rather than the main
    // window's, prompting on the owner dialog; message receives any text to show.
    bool Prepare(std::string& message) override {
        TMessageBox prompt(owner_);
        return TFilterExecution::PrepareRun(*workbench_.CurrentStore, &scheme_, prompt,
                                            TfrmProgress::Existing(), message);
    }
    // The main window's result host takes the backup when there is one; otherwise the undo list
    // saves a snapshot, and with neither nothing is backed up.
    void BackupForUndo() override {
        if (workbench_.ResultHost) {
            workbench_.ResultHost->BackupForUndo();
        } else if (workbench_.UndoList) {
            workbench_.UndoList->SaveSnapshot(TfrmProgress::Existing());
        }
    }
    void ReloadResult() override {
        if (workbench_.ResultHost) workbench_.ResultHost->ReloadResult();
    }
    // With a result host the host finishes the run and shows the message itself; without one the
    // progress window is closed here and a non-empty message is shown on the dialog.
    void Finish(const std::string& message, bool cancelled) override {
        if (workbench_.ResultHost) {
            workbench_.ResultHost->Finish(message, cancelled);
            return;
        }
        if (TfrmProgress* progress = TfrmProgress::Existing()) progress->Close();
        if (!message.empty()) TMessageBox::ShowInformation(owner_, FromUtf8(message));
    }

private:
    TWorkbench& workbench_;
    TFilterFactory& scheme_;
    QWidget* owner_;
};

} // namespace

// Opens the media template picker on the given template file and returns the chosen name;
// ChooseTemplate treats an empty result as a cancel.
QString SelectMod(QWidget* parent, const std::filesystem::path& templateFile) {
    return SelectMod(kMediaTemplateEditor, parent, templateFile);
}

// Builds the row controls into the family area, hooks the list view's menu and check clicks, adds
// the batch tab, then restores the edit mode before the first Refresh so the restored choice is in
// place when rows show.
TfrmFltSupMedia::TfrmFltSupMedia(TWorkbench& workbench, QWidget* parent)
    : TfrmSupFltBase2(workbench, parent) {
    setObjectName(QStringLiteral("frmFltSupMedia"));
    setWindowTitle(FromUtf8(kSupMediaName));
    openCaption_ = windowTitle();
    ShowSupErr(true);
    BuildRowControls(FamilyArea());

    // ListView() is taken to be a QTreeView here and in SetRows, which both rely on its column
    // calls.
    auto* view = static_cast<QTreeView*>(ListView());
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // Keeps the list at least as wide as seventy 'n' characters, so the seven columns stay
    // readable.
    view->setMinimumWidth(view->fontMetrics().horizontalAdvance(QString(70, 'n')));
    connect(view, &QWidget::customContextMenuRequested, this, &TfrmFltSupMedia::ListMenu);
    // A click in column 0, the 选择 column, toggles the row through ToggleRow, which rewrites the
    // row's text; the check state shown is then rebuilt from that text.
    connect(view, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == 0) ToggleRow(index.row());
    });

    auto* batch = new QWidget(Pages());
    batch->setObjectName(QStringLiteral("tabBatch"));
    Pages()->addTab(batch, QStringLiteral(" 批量媒体过滤 "));
    BuildBatchPage(batch);

    // Restores which of the two edit mode buttons was last checked; without a saved value the
    // batch modify default set in BuildRowControls stays.
    TLastInput(*workbench.Config, QString::fromLatin1(kSection))
        .Restore({rdbEditMod_, rdbModifyMod_});
    Refresh(-1);
    // Asks for at least 1000 by 600, then lets FittedSize shrink it to the screen.
    resize(FittedSize(*this, sizeHint().expandedTo(QSize(1000, 600))));
}

TfrmFltSupMedia::~TfrmFltSupMedia() = default;

// Saves the edit mode choice before the base class closes the dialog, so the next opening restores
// it.
void TfrmFltSupMedia::done(int result) {
    TLastInput(*Workbench().Config, QString::fromLatin1(kSection))
        .Save({rdbEditMod_, rdbModifyMod_});
    TfrmSupFltBase2::done(result);
}

// Builds the controls that make one row: the media name, the compound tip panel, the hit and
// tolerance ranges, keep or delete, the edit mode and the import, export and tool buttons.
void TfrmFltSupMedia::BuildRowControls(QWidget* area) {
    cbxMTName_ = new QComboBox(area);
    cbxMTName_->setObjectName(QStringLiteral("cbxMTName"));
    // Editable so any media name can be typed; NoInsert keeps typed names out of the list of known
    // names.
    cbxMTName_->setEditable(true);
    cbxMTName_->setInsertPolicy(QComboBox::NoInsert);
    for (std::string_view name : TSupMedia::MediaNames()) cbxMTName_->addItem(FromUtf8(name));

    fraChip_ = new TfraLotCodeChip(area);
    fraChip_->setObjectName(QStringLiteral("fraChip"));
    // The tip panel shows the current issue's matches so the compound can be entered against them.
    fraChip_->ShowIssue(Workbench().Db.get(), CurrentIssue());

    // Default ranges for new rows: 8 to 12 hits and 6 to 14 tolerated errors.
    cbxZJNumMin_ = NumberBox(area, "cbxZJNumMin", 8);
    cbxZJNumMax_ = NumberBox(area, "cbxZJNumMax", 12);
    cbxZJErrorMin_ = NumberBox(area, "cbxZJErrorMin", 6);
    cbxZJErrorMax_ = NumberBox(area, "cbxZJErrorMax", 14);
    rdbKeep_ = new QRadioButton(QStringLiteral("保留"), area);
    rdbKeep_->setObjectName(QStringLiteral("rdbKeep"));
    rdbDelete_ = new QRadioButton(QStringLiteral("滤除"), area);
    rdbDelete_->setObjectName(QStringLiteral("rdbDelete"));
    rdbKeep_->setChecked(true);
    auto* actionRow = new QWidget(area);
    auto* actionLayout = new QHBoxLayout(actionRow);
    actionLayout->setContentsMargins(0, 0, 0, 0);
    actionLayout->addWidget(rdbKeep_);
    actionLayout->addWidget(rdbDelete_);
    actionLayout->addStretch(1);
    rdbEditMod_ = new QRadioButton(QStringLiteral("普通模式"), area);
    rdbEditMod_->setObjectName(QStringLiteral("rdbEditMod"));
    rdbModifyMod_ = new QRadioButton(QStringLiteral("批量修改"), area);
    rdbModifyMod_->setObjectName(QStringLiteral("rdbModifyMod"));
    // Batch modify is the default mode, so changing a range at first rewrites every chosen row.
    rdbModifyMod_->setChecked(true);
    rdbModifyMod_->setToolTip(QStringLiteral("修改范围或操作时，同时改写所有选中的媒体推荐"));
    auto* modeBox = new QGroupBox(QStringLiteral("编辑模式"), area);
    auto* modeLayout = new QHBoxLayout(modeBox);
    modeLayout->addWidget(rdbEditMod_);
    modeLayout->addWidget(rdbModifyMod_);

    const std::array<QComboBox*, 4> boxes{cbxZJNumMin_, cbxZJNumMax_, cbxZJErrorMin_,
                                          cbxZJErrorMax_};
    // Parts 0 to 3 are the four range boxes in this order and part 4 is the action; PartChanged
    // and TSupMedia::SetPart rely on this numbering.
    for (int part = 0; part < 4; ++part)
        connect(boxes[static_cast<size_t>(part)], &QComboBox::currentIndexChanged, this,
                [this, part] { PartChanged(part); });
    // clicked fires only on a user click, not on setChecked, so ShowLine's setting of these
    // buttons never reaches PartChanged.
    connect(rdbKeep_, &QRadioButton::clicked, this, [this] { PartChanged(4); });
    connect(rdbDelete_, &QRadioButton::clicked, this, [this] { PartChanged(4); });

    auto* ranges = new QGridLayout;
    ranges->addWidget(cbxZJNumMin_, 0, 0);
    ranges->addWidget(new QLabel(QStringLiteral("≤命中场数≤"), area), 0, 1, Qt::AlignCenter);
    ranges->addWidget(cbxZJNumMax_, 0, 2);
    ranges->addWidget(cbxZJErrorMin_, 1, 0);
    ranges->addWidget(new QLabel(QStringLiteral("≤容错场数≤"), area), 1, 1, Qt::AlignCenter);
    ranges->addWidget(cbxZJErrorMax_, 1, 2);

    // The import and export menus and the tools.
    auto* btnImport = new QToolButton(area);
    btnImport->setObjectName(QStringLiteral("btnImport"));
    btnImport->setText(QStringLiteral("导入"));
    btnImport->setPopupMode(QToolButton::InstantPopup);
    auto* importMenu = new QMenu(btnImport);
    importMenu->setObjectName(QStringLiteral("mnuImport"));
    // Offers .zsm, .txt and .zc files; ImportFile decides by the file name whether to read a super
    // media file or a bet result file.
    connect(importMenu->addAction(QStringLiteral("从文件导入")), &QAction::triggered, this, [this] {
        const QString file =
            TFileDialog::Open(this, QStringLiteral("从文件导入"), MediaFileFolder(Workbench()),
                              {kZsmFilter, QStringLiteral("投注结果文件(*.txt)"),
                               QStringLiteral("投注结果文件(*.zc)")});
        if (!file.isEmpty()) ImportFile(file);
    });
    connect(importMenu->addAction(QStringLiteral("从数据库导入")), &QAction::triggered, this,
            &TfrmFltSupMedia::ImportDatabase);
    connect(importMenu->addAction(QStringLiteral("导入历史开奖记录")), &QAction::triggered, this,
            &TfrmFltSupMedia::ImportDraws);
    importMenu->addSeparator();
    connect(importMenu->addAction(QStringLiteral("应用过滤模板")), &QAction::triggered, this,
            [this] { ChooseTemplate(true); });
    connect(importMenu->addAction(QStringLiteral("导入过滤模板")), &QAction::triggered, this,
            [this] { ChooseTemplate(false); });
    btnImport->setMenu(importMenu);

    auto* btnExport = new QToolButton(area);
    btnExport->setObjectName(QStringLiteral("btnExport"));
    btnExport->setText(QStringLiteral("导出"));
    btnExport->setPopupMode(QToolButton::InstantPopup);
    auto* exportMenu = new QMenu(btnExport);
    exportMenu->setObjectName(QStringLiteral("mnuExport"));
    connect(exportMenu->addAction(QStringLiteral("保存到文件")), &QAction::triggered, this, [this] {
        // The default file name is the current issue, or 超级媒体 when no issue is set.
        const QString name = CurrentIssue().empty() ? QStringLiteral("超级媒体")
                                                    : QString::fromStdString(CurrentIssue());
        const QString file =
            TFileDialog::Save(this, QStringLiteral("保存到文件"), MediaFileFolder(Workbench()),
                              name + QStringLiteral(".zsm"), {kZsmFilter});
        if (!file.isEmpty()) SaveFile(file);
    });
    connect(exportMenu->addAction(QStringLiteral("保存到数据库")), &QAction::triggered, this,
            &TfrmFltSupMedia::SaveDatabase);
    connect(exportMenu->addAction(QStringLiteral("导出过滤模板")), &QAction::triggered, this,
            [this] {
                // ok is true only when the dialog is accepted; ExportTemplate still ignores a
                // blank name.
                bool ok = false;
                const QString name =
                    QInputDialog::getText(this, QStringLiteral("新建模板"),
                                          QStringLiteral("请输入新模板的名称：          "),
                                          QLineEdit::Normal, QString(), &ok);
                if (ok) ExportTemplate(name);
            });
    btnExport->setMenu(exportMenu);

    auto* btnValidate = NewButton(area, "btnValidate", QStringLiteral("过滤条件验证"), false);
    connect(btnValidate, &QPushButton::clicked, this, &TfrmFltSupMedia::Validate);
    auto* btnStat = NewButton(area, "btnMTStat", QStringLiteral("媒体号码统计"), false);
    connect(btnStat, &QPushButton::clicked, this, &TfrmFltSupMedia::MediaStatistics);
    auto* btnAide = NewButton(area, "btnMTAide", QStringLiteral("过滤助手"), false);
    // The aide is shown but disabled, its tooltip telling that it comes with the media and odds
    // statistics.
    btnAide->setEnabled(false);
    btnAide->setToolTip(FromUtf8(kStatisticsLater));

    auto* name = new QHBoxLayout;
    name->addWidget(new QLabel(QStringLiteral("媒体名称："), area));
    name->addWidget(cbxMTName_, 1);
    auto* tools = new QGridLayout;
    tools->addWidget(btnImport, 0, 0);
    tools->addWidget(btnExport, 0, 1);
    tools->addWidget(btnAide, 0, 2);
    tools->addWidget(btnValidate, 1, 0);
    tools->addWidget(btnStat, 1, 1);
    // Keep, delete and the edit mode share a row, so that the window fits a 768-pixel screen.
    auto* choices = new QHBoxLayout;
    choices->addWidget(actionRow);
    choices->addWidget(modeBox, 1);

    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(name);
    layout->addWidget(fraChip_, 1);
    layout->addLayout(ranges);
    layout->addLayout(choices);
    layout->addLayout(tools);
}

// Builds the batch tab: a list of .zsm files, buttons to add, delete, clear, save and load the
// list, the optional tolerance range, and run, validate and close.
void TfrmFltSupMedia::BuildBatchPage(QWidget* page) {
    lstFltFiles_ = new QListWidget(page);
    lstFltFiles_->setObjectName(QStringLiteral("lstFltFiles"));
    // Extended selection lets the delete button remove several files at once.
    lstFltFiles_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lblFileCount_ = new QLabel(QStringLiteral("0/0"), page);
    lblFileCount_->setObjectName(QStringLiteral("lblFileCount"));
    // The counter shows the current row and the total, so it is refreshed whenever the current row
    // moves.
    connect(lstFltFiles_, &QListWidget::currentRowChanged, this, &TfrmFltSupMedia::ShowFileCount);

    auto* btnAdd = NewButton(page, "btnAddFile", QStringLiteral("添加文件"), false);
    connect(btnAdd, &QPushButton::clicked, this, [this] {
        const QStringList files =
            TFileDialog::OpenFiles(this, QStringLiteral("添加文件"), MediaFileFolder(Workbench()),
                                   {QStringLiteral("超级媒体文件(*.zsm)")});
        AddBatchFiles(files);
    });
    auto* btnDel = NewButton(page, "btnDeleteFile", QStringLiteral("删除文件"), false);
    connect(btnDel, &QPushButton::clicked, this, [this] {
        // Deleting a QListWidgetItem removes it from the list, so no other removal call is needed.
        for (QListWidgetItem* item : lstFltFiles_->selectedItems()) delete item;
        ShowFileCount();
    });
    auto* btnClear = NewButton(page, "btnClearFile", QStringLiteral("清空文件"), false);
    connect(btnClear, &QPushButton::clicked, this, [this] {
        lstFltFiles_->clear();
        ShowFileCount();
    });
    auto* btnList = new QToolButton(page);
    btnList->setObjectName(QStringLiteral("btnFileList"));
    btnList->setText(QStringLiteral("操作列表"));
    btnList->setPopupMode(QToolButton::InstantPopup);
    auto* listMenu = new QMenu(btnList);
    const QString fltFilter = QStringLiteral("过滤设置文件(*.flt)");
    // Saving an empty list is refused with a warning; the default file name is the batch key with
    // the .flt extension.
    connect(listMenu->addAction(QStringLiteral("保存条件")), &QAction::triggered, this, [=, this] {
        if (lstFltFiles_->count() == 0) {
            TMessageBox::ShowWarning(this, FromUtf8(TSupMedia::kNoFilter));
            return;
        }
        const QString file =
            TFileDialog::Save(this, QStringLiteral("保存条件"), UserFolder(),
                              FromUtf8(TSupMedia::kBatchKey) + QStringLiteral(".flt"), {fltFilter});
        if (!file.isEmpty()) SaveBatchList(file);
    });
    connect(listMenu->addAction(QStringLiteral("导入条件")), &QAction::triggered, this, [=, this] {
        const QString file =
            TFileDialog::Open(this, QStringLiteral("导入条件"), UserFolder(), {fltFilter});
        if (!file.isEmpty()) LoadBatchList(file);
    });
    btnList->setMenu(listMenu);

    chkPLMT_ = new QCheckBox(QStringLiteral("容错"), page);
    chkPLMT_->setObjectName(QStringLiteral("chkPLMT"));
    edtPLMTMin_ = new QSpinBox(page);
    edtPLMTMin_->setObjectName(QStringLiteral("edtPLMTMin"));
    edtPLMTMax_ = new QSpinBox(page);
    edtPLMTMax_->setObjectName(QStringLiteral("edtPLMTMax"));
    // Both bounds accept 0 to 100000 and stay disabled until the tolerance box is checked, which
    // toggles them together.
    for (QSpinBox* box : {edtPLMTMin_, edtPLMTMax_}) {
        box->setRange(0, 100000);
        box->setEnabled(false);
        connect(chkPLMT_, &QCheckBox::toggled, box, &QWidget::setEnabled);
    }
    auto* btnRun = NewButton(page, "btnBatchFilter", QStringLiteral("过 滤"), false);
    connect(btnRun, &QPushButton::clicked, this, &TfrmFltSupMedia::RunBatch);
    auto* btnCheck = NewButton(page, "btnBatchValidate", QStringLiteral("批量校验"), false);
    connect(btnCheck, &QPushButton::clicked, this, &TfrmFltSupMedia::ValidateBatch);
    auto* btnClose = NewButton(page, "btnBatchClose", QStringLiteral("关 闭"), false);
    // Close rejects the whole dialog, not just the batch tab.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{btnAdd, btnDel, btnClear, btnList})
        buttons->addWidget(w);
    buttons->addStretch(1);
    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("超级媒体文件："), page));
    left->addWidget(lstFltFiles_, 1);
    left->addWidget(lblFileCount_);
    lists->addLayout(left, 1);
    lists->addLayout(buttons);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chkPLMT_);
    bottom->addWidget(edtPLMTMin_);
    bottom->addWidget(new QLabel(QStringLiteral("≤本级容错≤"), page));
    bottom->addWidget(edtPLMTMax_);
    bottom->addStretch(1);
    bottom->addWidget(btnRun);
    bottom->addWidget(btnCheck);
    bottom->addWidget(btnClose);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(lists, 1);
    layout->addLayout(bottom);
}

// ---- rows ---------------------------------------------------------------------------

QStringList TfrmFltSupMedia::Columns() const {
    // Seven columns: LineItems makes seven items for a parsed row and SetRows resizes exactly
    // these seven.
    return {QStringLiteral("选择"),     QStringLiteral("媒体名称"), QStringLiteral("推荐投注"),
            QStringLiteral("匹配范围"), QStringLiteral("容错范围"), QStringLiteral("操作"),
            QStringLiteral("注数")};
}

// Builds a row's items from its text. The check item shows the line's first UTF-8 character and is
// checked when the line starts with 'Y'. A line that fails to parse gets just two items, the check
// and the whole text.
QList<QStandardItem*> TfrmFltSupMedia::LineItems(const std::string& line) const {
    TMediaSetList r;
    auto* check = new QStandardItem(QString::fromStdString(std::string(FirstUtf8Char(line))));
    check->setCheckable(true);
    check->setCheckState(line.rfind('Y', 0) == 0 ? Qt::Checked : Qt::Unchecked);
    if (!TSupMedia::ParseRow(line, r)) {
        auto* all = new QStandardItem(QString::fromStdString(line));
        return {check, all};
    }
    QList<QStandardItem*> items{check};
    for (const std::string* field : {&r.MediaName, &r.Tip, &r.HitRange, &r.TolRange, &r.Action})
        items << new QStandardItem(QString::fromStdString(*field));
    // The last column counts the bets in the trimmed tip, as TextCount reports them.
    items << new QStandardItem(QString::number(TAChipFunc::TextCount(TrimView(r.Tip))));
    return items;
}

// A single line goes through the base class; text with line breaks becomes one row per line with
// the first row chosen.
void TfrmFltSupMedia::SetConditionText(const QString& text) {
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) {
        TfrmSupFltBase2::SetConditionText(text);
        return;
    }
    // Rows with line breaks are taken as they are: a ";" in a name stays.
    SetRows(SplitLines(ToUtf8(text)), {0});
}

// Every row change ends here: the lines are replaced with the given chosen set, then all seven
// columns are fitted to their new contents.
void TfrmFltSupMedia::SetRows(std::vector<std::string> rows, const std::set<int>& chosen) {
    SetLines(std::move(rows), chosen);
    auto* view = static_cast<QTreeView*>(ListView());
    for (int c = 0; c < 7; ++c) view->resizeColumnToContents(c);
}

// The range and action a new row takes from the controls; the indices are the counts, as NumberBox
// fills them.
TRowDefaults TfrmFltSupMedia::Defaults() const {
    TRowDefaults d;
    d.HitMin = cbxZJNumMin_->currentIndex();
    d.HitMax = cbxZJNumMax_->currentIndex();
    d.TolMin = cbxZJErrorMin_->currentIndex();
    d.TolMax = cbxZJErrorMax_->currentIndex();
    d.Delete = rdbDelete_->isChecked();
    return d;
}

std::unique_ptr<TFilter> TfrmFltSupMedia::CreateFilter() const {
    return TFilterFactory::CreateCatalogueFilter(kSupMediaName);
}

// Makes a row from the typed media name, the tip panel's compound text and the current ranges and
// action.
QString TfrmFltSupMedia::BuildLine() {
    return QString::fromStdString(TSupMedia::MakeRow(ToUtf8(cbxMTName_->currentText()),
                                                     ToUtf8(fraChip_->CompoundText()), Defaults()));
}

// Shows a row in the controls. A row needs more than three fields (name, tip, hit range, tolerance
// range) or nothing changes. filling_ stays set while the boxes change so PartChanged does not
// write these values back into the chosen rows.
void TfrmFltSupMedia::ShowLine(const QString& line) {
    const auto fields = TSupMedia::Fields(ToUtf8(line));
    if (fields.size() <= 3) return;
    filling_ = true;
    cbxMTName_->setEditText(QString::fromStdString(fields[0]));
    fraChip_->SetFromText(QString::fromStdString(fields[1]).trimmed());
    int32_t a = 0, b = 0;
    // A range that fails to parse leaves its two boxes as they were.
    if (TSupMedia::ParseRange(fields[2], a, b)) {
        cbxZJNumMin_->setCurrentIndex(a);
        cbxZJNumMax_->setCurrentIndex(b);
    }
    if (TSupMedia::ParseRange(fields[3], a, b)) {
        cbxZJErrorMin_->setCurrentIndex(a);
        cbxZJErrorMax_->setCurrentIndex(b);
    }
    // Only a fifth field equal to kKeep selects keep; a missing or other fifth field selects
    // delete, so a four-field row shows as delete.
    const bool keep = fields.size() > 4 && fields[4] == TSupMedia::kKeep;
    (keep ? rdbKeep_ : rdbDelete_)->setChecked(true);
    filling_ = false;
}

bool TfrmFltSupMedia::BulkMode() const {
    return rdbModifyMod_->isChecked();
}

// In batch modify mode, writes the part just changed into every chosen row, keeping the selection.
// For example, setting the hit maximum to 12 writes "12" into part 1 of each chosen row, and part
// 4 writes kDelete or kKeep. In ordinary mode the controls only feed BuildLine.
void TfrmFltSupMedia::PartChanged(int part) {
    if (filling_ || !BulkMode()) return;
    const std::set<int> chosen = ChosenLines();
    if (chosen.empty()) return;
    std::vector<std::string> rows = Rows();
    const std::array<QComboBox*, 4> boxes{cbxZJNumMin_, cbxZJNumMax_, cbxZJErrorMin_,
                                          cbxZJErrorMax_};
    const std::string value =
        part == 4 ? std::string(rdbDelete_->isChecked() ? TSupMedia::kDelete : TSupMedia::kKeep)
                  : std::to_string(boxes[static_cast<size_t>(part)]->currentIndex());
    for (int row : chosen) TSupMedia::SetPart(rows[static_cast<size_t>(row)], part, value);
    SetRows(std::move(rows), chosen);
}

// Rows outside the list are ignored; the chosen lines survive the redisplay.
void TfrmFltSupMedia::ToggleRow(int row) {
    std::vector<std::string> rows = Rows();
    if (row < 0 || row >= static_cast<int>(rows.size())) return;
    TSupMedia::Toggle(rows[static_cast<size_t>(row)]);
    SetRows(std::move(rows), ChosenLines());
}

// Mode 0 ticks all rows, 1 unticks all and 2 inverts, as ListMenu passes them.
void TfrmFltSupMedia::SetChecks(int mode) {
    std::vector<std::string> rows = Rows();
    TSupMedia::SetChecks(rows, mode);
    SetRows(std::move(rows), ChosenLines());
}

// Moves one bound of the chosen rows by step: tolerance picks the tolerance range over the hit
// range and upper picks the upper bound. With no row chosen only a warning is shown.
void TfrmFltSupMedia::Step(bool tolerance, bool upper, int step) {
    const std::set<int> chosen = ChosenLines();
    if (chosen.empty()) {
        TMessageBox::ShowWarning(this, FromUtf8(TFilterDialog::kNoLineChosen));
        return;
    }
    std::vector<std::string> rows = Rows();
    for (int row : chosen)
        TSupMedia::StepBound(rows[static_cast<size_t>(row)], tolerance, upper, step);
    SetRows(std::move(rows), chosen);
}

// Sorting redisplays without a chosen set, since the old indices no longer point at the same rows.
void TfrmFltSupMedia::SortRows(bool bySize) {
    std::vector<std::string> rows = Rows();
    if (bySize)
        TSupMedia::SortBySize(rows);
    else
        TSupMedia::SortByName(rows);
    SetRows(std::move(rows));
}

// When Validate reports a bad row index (0 or more), that row is chosen and scrolled into view;
// the message is shown either way.
void TfrmFltSupMedia::Validate() {
    std::string message;
    const int bad = TSupMedia::Validate(Rows(), message);
    if (bad >= 0) {
        SetRows(Rows(), {bad});
        ListView()->scrollTo(ListView()->model()->index(bad, 0));
    }
    TMessageBox::ShowInformation(this, FromUtf8(message));
}

// The list's context menu: ticking, selection, deletion, bulk settings, range steps, validation
// and sorting.
void TfrmFltSupMedia::ListMenu(const QPoint& at) {
    QMenu menu(this);
    menu.addAction(QStringLiteral("选择全部"), this, [this] { SetChecks(0); });
    menu.addAction(QStringLiteral("全部取消选择"), this, [this] { SetChecks(1); });
    menu.addAction(QStringLiteral("反向选择"), this, [this] { SetChecks(2); });
    menu.addAction(QStringLiteral("选中全部"), this, [this] { ListView()->selectAll(); });
    menu.addSeparator();
    menu.addAction(QStringLiteral("删除选中媒体"), this, [this] {
        std::vector<std::string> rows = Rows();
        const std::set<int> chosen = ChosenLines();
        // Erases from the highest index down so each erasure leaves the lower indices valid;
        // chosen {1, 3} erases 3 and then 1.
        for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) rows.erase(rows.begin() + *it);
        SetRows(std::move(rows));
    });
    menu.addAction(QStringLiteral("删除全部媒体"), this, [this] { SetRows({}); });
    menu.addSeparator();
    menu.addAction(QStringLiteral("批量条件设置"), this, &TfrmFltSupMedia::BulkBySize);
    menu.addAction(QStringLiteral("正确度批量条件设置"), this, &TfrmFltSupMedia::BulkByAccuracy);
    for (const bool tolerance : {false, true}) {
        QMenu* sub = menu.addMenu(tolerance ? QStringLiteral("容错场数范围")
                                            : QStringLiteral("匹配场数范围"));
        sub->addAction(QStringLiteral("下限加1"), this, [=, this] { Step(tolerance, false, 1); });
        sub->addAction(QStringLiteral("下限减1"), this, [=, this] { Step(tolerance, false, -1); });
        sub->addAction(QStringLiteral("上限加1"), this, [=, this] { Step(tolerance, true, 1); });
        sub->addAction(QStringLiteral("上限减1"), this, [=, this] { Step(tolerance, true, -1); });
    }
    menu.addSeparator();
    menu.addAction(QStringLiteral("过滤条件验证"), this, &TfrmFltSupMedia::Validate);
    menu.addAction(QStringLiteral("按投注大小排序"), this, [this] { SortRows(true); });
    menu.addAction(QStringLiteral("按媒体名称排序"), this, [this] { SortRows(false); });
    menu.exec(ListView()->viewport()->mapToGlobal(at));
}

// ---- loading and saving ------------------------------------------------------------

bool TfrmFltSupMedia::ClearBeforeImport() {
    // Option value 1 clears without asking, 2 keeps the rows, and any other value asks the user.
    if (Rows().empty()) return true; // nothing to ask about
    switch (TFilterDialog::ClearBeforeImport(Workbench().Options.ClearFlt4Load)) {
    case 1:
        return true;
    case 2:
        return false;
    default:
        return TMessageBox::YesNo(this, FromUtf8(TFilterDialog::kAskClearFirst));
    }
}

// Imports a file, keeping the existing rows unless ClearBeforeImport says to clear; the dialog
// title then names the file.
void TfrmFltSupMedia::ImportFile(const QString& file) {
    const std::filesystem::path path = QFile::encodeName(file).toStdString();
    const QString caption =
        openCaption_ + QLatin1Char('(') + QFileInfo(file).fileName() + QLatin1Char(')');
    // The rows kept go first; the file's rows follow, the first of them chosen.
    std::vector<std::string> rows = ClearBeforeImport() ? std::vector<std::string>{} : Rows();
    const int first = static_cast<int>(rows.size());
    // Any path whose lowercase form holds ".zsm" after its first character is read as a super
    // media file; the rest are read as bet result files.
    if (file.toLower().indexOf(QStringLiteral(".zsm")) >= 1) {
        std::string text, error;
        if (!TSupMedia::LoadSuperMediaFile(path, text, error)) {
            TMessageBox::ShowWarning(this, FromUtf8(error));
            return;
        }
        // The list is emptied first so SetText loads only the file's rows.
        SetRows({});
        // Its tolerance lines go to the tolerance controls either way.
        SetText(QString::fromStdString(text));
        // With kept rows, the file's rows are appended after them and the first of them chosen;
        // with none, the rows as SetText left them stay.
        if (first > 0) {
            for (auto& row : Rows()) rows.push_back(std::move(row));
            SetRows(std::move(rows), {first});
        }
        setWindowTitle(caption);
        return;
    }
    // Loads the bet file into a temporary chip store and turns each bet text into its own row
    // under the bet result name; a failure in either step warns and leaves the rows unchanged.
    TChipStream store(Workbench().Names.TempResult);
    std::vector<std::string> bets;
    if (store.LoadFromResultFile(path) < 0 || store.GetTextList(bets, false) < 0) {
        TMessageBox::ShowWarning(this, FromUtf8(TSupMedia::kFileBad));
        return;
    }
    for (const auto& bet : bets)
        rows.push_back(TSupMedia::MakeRow(TSupMedia::kBetResultName, bet, Defaults()));
    SetRows(std::move(rows), {first});
    setWindowTitle(caption);
}

// Replaces all rows with the current issue's media tips, without asking whether to clear; with no
// open database or no tips it warns and changes nothing.
void TfrmFltSupMedia::ImportDatabase() {
    std::vector<TMediaTip> tips;
    if (Workbench().Db && Workbench().Db->IsOpen())
        tips = TLotteryData(*Workbench().Db).GetMediaTips(CurrentIssue());
    if (tips.empty()) {
        TMessageBox::ShowWarning(this, FromUtf8(TSupMedia::kNoDbTips));
        return;
    }
    std::vector<std::string> rows;
    for (const auto& tip : tips)
        rows.push_back(TSupMedia::MakeRow(tip.MediaName, tip.Commend, Defaults()));
    SetRows(std::move(rows), {0});
}

// Replaces the rows with one row per drawn issue whose trimmed result holds at least kMatches
// characters, in issue order, each built by DrawRow with the current defaults.
void TfrmFltSupMedia::ImportDraws() {
    std::vector<std::string> rows;
    if (Workbench().Db && Workbench().Db->IsOpen())
        Workbench().Db->ForEachRow(
            "SELECT LotIssue, Result FROM FL_Issue WHERE length(trim(Result)) >= ? "
            "ORDER BY LotIssue",
            {static_cast<int64_t>(kMatches)}, [&](const TDbRow& row) {
                rows.push_back(TSupMedia::DrawRow(row.Str(0), row.Str(1), Defaults()));
                return true;
            });
    SetRows(std::move(rows), {0});
}

// Saves the full condition text; the title shows the file name only after a successful save.
void TfrmFltSupMedia::SaveFile(const QString& file) {
    std::string error;
    if (!TSupMedia::SaveSuperMediaFile(QFile::encodeName(file).toStdString(), ToUtf8(GetText()),
                                       error)) {
        TMessageBox::ShowWarning(this, FromUtf8(error));
        return;
    }
    setWindowTitle(openCaption_ + QLatin1Char('(') + QFileInfo(file).fileName() + QLatin1Char(')'));
    TMessageBox::ShowInformation(this, FromUtf8(TSupMedia::kSaved));
}

// Needs an open database and a current issue; rows that fail to parse are skipped, and the total
// adds up each AddMediaTip's Done value.
void TfrmFltSupMedia::SaveDatabase() {
    if (!Workbench().Db || !Workbench().Db->IsOpen() || CurrentIssue().empty()) {
        TMessageBox::ShowWarning(this, QStringLiteral("对不起，请先选择彩票期号！"));
        return;
    }
    TLotteryData data(*Workbench().Db);
    int saved = 0;
    for (const auto& row : Rows()) {
        TMediaSetList r;
        if (!TSupMedia::ParseRow(row, r)) continue;
        saved += data.AddMediaTip(CurrentIssue(), r.MediaName, r.Tip, false).Done;
    }
    TMessageBox::ShowInformation(this, QStringLiteral("媒体推荐数据保存完毕，本次共计保存成功：") +
                                           QString::number(saved) +
                                           QStringLiteral(" 个媒体推荐数据！"));
}

// ---- templates -----------------------------------------------------------------------

std::filesystem::path TfrmFltSupMedia::TemplateFile() const {
    // The configured media template file, or Data/ZCMTSet.mtm under the program folder when none
    // is set.
    if (!Workbench().Names.MediaTemplate.empty()) return Workbench().Names.MediaTemplate;
    return Workbench().Folder.Root() / "Data" / "ZCMTSet.mtm";
}

// apply rewrites the existing rows by the template; otherwise the template's rows replace them.
void TfrmFltSupMedia::ChooseTemplate(bool apply) {
    const QString name = SelectMod(this, TemplateFile());
    if (name.isEmpty()) return;
    if (apply)
        ApplyTemplate(name);
    else
        ImportTemplate(name);
}

// Applies the template's entries to the current rows; rows it leaves unchanged are listed, and the
// user may untick them.
void TfrmFltSupMedia::ApplyTemplate(const QString& name) {
    std::vector<TTemplateEntry> entries;
    std::string error;
    if (!TSupMedia::ReadTemplate(TemplateFile(), ToUtf8(name), entries, error)) {
        TMessageBox::ShowWarning(this, FromUtf8(error));
        return;
    }
    std::vector<std::string> rows = Rows();
    std::vector<int> unchanged;
    TSupMedia::ApplyTemplate(rows, entries, unchanged);
    if (!unchanged.empty() &&
        TMessageBox::YesNo(this, QStringLiteral("有 ") + QString::number(unchanged.size()) +
                                     QStringLiteral(" 个媒体推荐未包含在模板中！\r\n"
                                                    "要取消对该部分媒体的选择吗？")))
        TSupMedia::Untick(rows, unchanged);
    SetRows(std::move(rows), ChosenLines());
}

// The template's rows replace the whole list, with the first chosen.
void TfrmFltSupMedia::ImportTemplate(const QString& name) {
    std::vector<TTemplateEntry> entries;
    std::string error;
    if (!TSupMedia::ReadTemplate(TemplateFile(), ToUtf8(name), entries, error)) {
        TMessageBox::ShowWarning(this, FromUtf8(error));
        return;
    }
    SetRows(TSupMedia::RowsFromTemplate(entries), {0});
}

// A blank name does nothing; an existing template of that name is overwritten only after the user
// agrees.
void TfrmFltSupMedia::ExportTemplate(const QString& name) {
    if (name.trimmed().isEmpty()) return;
    if (TSupMedia::HasTemplate(TemplateFile(), ToUtf8(name.trimmed())) &&
        !TMessageBox::YesNo(this, FromUtf8(TSupMedia::kTemplateExists)))
        return;
    std::string error;
    if (!TSupMedia::WriteTemplate(TemplateFile(), ToUtf8(name), TSupMedia::TemplateOf(Rows()),
                                  error))
        TMessageBox::ShowWarning(this, FromUtf8(error));
}

// ---- statistics and bulk ranges -------------------------------------------------------

void TfrmFltSupMedia::MediaStatistics() {
    std::vector<std::string> tips;
    for (const auto& row : Rows()) {
        TMediaSetList r;
        if (TSupMedia::ParseRow(row, r)) tips.push_back(Trim(r.Tip));
    }
    if (tips.empty()) {
        TMessageBox::ShowWarning(this, FromUtf8(TSupMedia::kNoRows));
        return;
    }
    const TCodeTexts codes = TMediaFunc::ConsensusCodes(TMediaFunc::TipCodeCounts(tips));
    const QString question = QStringLiteral("媒体推荐复式号码统计：\r\n首选：") +
                             QString::fromStdString(codes[0]) + QStringLiteral("\r\n次选：") +
                             QString::fromStdString(codes[1]) + QStringLiteral("\r\n三选：") +
                             QString::fromStdString(codes[2]) +
                             QStringLiteral("\r\n\r\n要把首选、次选和三选添加为媒体推荐吗？");
    if (!TMessageBox::YesNo(this, question)) return;
    std::vector<std::string> rows = Rows();
    for (auto& row : TSupMedia::ConsensusRows(codes, Defaults())) rows.push_back(row);
    const int last = static_cast<int>(rows.size()) - 1;
    SetRows(std::move(rows), {last});
}

// Applies the size class settings of the shot set dialog, only to the chosen rows when the dialog
// asks for that, and reports how many rows it set.
void TfrmFltSupMedia::BulkBySize() {
    TfrmSupFltShotSet dialog(Workbench(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    std::vector<std::string> rows = Rows();
    const std::set<int> chosen = ChosenLines();
    const int count =
        TSupMedia::ApplySizeClasses(rows, dialog.Ticked(), dialog.ChosenOnly() ? &chosen : nullptr);
    SetRows(std::move(rows), chosen);
    TMessageBox::ShowInformation(this, QStringLiteral("本次共应用设置了 ") +
                                           QString::number(count) + QStringLiteral(" 个媒体！"));
}

// Does nothing with an empty list; the dialog's text becomes bets through TextToBin, and rows are
// set by how they score between its lower and upper bounds.
void TfrmFltSupMedia::BulkByAccuracy() {
    if (Rows().empty()) return;
    TfrmUserShotSet dialog(Workbench(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    std::vector<std::string> rows = Rows();
    const int count = TSupMedia::ApplyAccuracy(rows, TAChipFunc::TextToBin(ToUtf8(dialog.Text())),
                                               dialog.Lower(), dialog.Upper());
    SetRows(std::move(rows), ChosenLines());
    TMessageBox::ShowInformation(this, QStringLiteral("批量设置完成，本次成功更新 ") +
                                           QString::number(count) +
                                           QStringLiteral(" 条过滤条件的参数值！"));
}

// ---- the batch page --------------------------------------------------------------------

void TfrmFltSupMedia::AddBatchFiles(const QStringList& files) {
    for (const QString& f : files) lstFltFiles_->addItem(f);
    ShowFileCount();
}

QStringList TfrmFltSupMedia::BatchFiles() const {
    QStringList files;
    for (int i = 0; i < lstFltFiles_->count(); ++i) files << lstFltFiles_->item(i)->text();
    return files;
}

// currentRow() is -1 with no current row, so the label reads "0/N"; the third of five files reads
// "3/5".
void TfrmFltSupMedia::ShowFileCount() {
    lblFileCount_->setText(
        QString::asprintf("%d/%d", lstFltFiles_->currentRow() + 1, lstFltFiles_->count()));
}

void TfrmFltSupMedia::SetBatchTolerance(bool on, int min, int max) {
    chkPLMT_->setChecked(on);
    edtPLMTMin_->setValue(min);
    edtPLMTMax_->setValue(max);
}

// Paths are passed in the local file name encoding, while SaveBatchList stores them as UTF-8.
void TfrmFltSupMedia::BuildBatchScheme(TFilterFactory& scheme) const {
    std::vector<std::string> files;
    for (const QString& f : BatchFiles()) files.push_back(QFile::encodeName(f).toStdString());
    TSupMedia::BuildBatchScheme(scheme, files, chkPLMT_->isChecked(), edtPLMTMin_->value(),
                                edtPLMTMax_->value());
}

// Does nothing without a current and a filter store; each run builds a fresh scheme from the
// current file list and tolerance.
void TfrmFltSupMedia::RunBatch() {
    if (!Workbench().CurrentStore || !Workbench().FilterStore) return;
    TFilterFactory scheme(Workbench().Folder.Root(), Workbench().Config.get());
    BuildBatchScheme(scheme);
    TBatchRunHost host(Workbench(), scheme, this);
    TfrmProgress::RunFilter(this, {}, host, *Workbench().CurrentStore, *Workbench().FilterStore,
                            scheme);
}

// An empty scheme or one whose filters fail to initialise is reported as bad; otherwise the only
// check made is that initialisation.
void TfrmFltSupMedia::ValidateBatch() {
    TFilterFactory scheme(Workbench().Folder.Root(), Workbench().Config.get());
    BuildBatchScheme(scheme);
    TMessageBox prompt(this);
    if (scheme.Count() == 0 || !scheme.InitAll(prompt)) {
        TMessageBox::ShowWarning(this, FromUtf8(TSupMedia::kBatchBad));
        return;
    }
    TMessageBox::ShowInformation(this, FromUtf8(kBatchValidateLater));
}

// Stores the file list and tolerance settings as one value under the batch key.
void TfrmFltSupMedia::SaveBatchList(const QString& file) {
    std::vector<std::string> files;
    for (const QString& f : BatchFiles()) files.push_back(ToUtf8(f));
    const std::string value = TSupMedia::BatchListValue(files, chkPLMT_->isChecked(),
                                                        edtPLMTMin_->value(), edtPLMTMax_->value());
    std::string error;
    if (!TConditionFile::Save(QFile::encodeName(file).toStdString(), TSupMedia::kBatchKey, value,
                              error)) {
        TMessageBox::ShowWarning(this, FromUtf8(error));
        return;
    }
    TMessageBox::ShowInformation(this, FromUtf8(TFilterDialog::kSaved));
}

// Replaces the file list; when the saved tolerance is off both bounds are set to 0 whatever was
// saved.
void TfrmFltSupMedia::LoadBatchList(const QString& file) {
    std::string text, error;
    if (!TConditionFile::Load(QFile::encodeName(file).toStdString(), TSupMedia::kBatchKey, text,
                              error)) {
        TMessageBox::ShowWarning(this, FromUtf8(error));
        return;
    }
    std::vector<std::string> files;
    bool tolerance = false;
    int32_t min = 0, max = 0;
    TSupMedia::ParseBatchList(text, files, tolerance, min, max);
    lstFltFiles_->clear();
    for (const auto& f : files) lstFltFiles_->addItem(QString::fromStdString(f));
    SetBatchTolerance(tolerance, tolerance ? min : 0, tolerance ? max : 0);
    ShowFileCount();
}

} // namespace velquor
