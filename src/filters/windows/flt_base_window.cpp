/*
 * Builds the modal advanced-filter dialog: a tabbed page holding a settings area that subclasses
 * fill and a simulation tab, plus a tolerance row and a load/save/OK/close row. TfrmFltBase owns
 * the tolerance controls, the condition-file round trip (GetText and SetText wrap the subclass's
 * condition text with the tolerance flags) and the simulation that runs a fresh filter on a typed
 * bet. TfrmSupFltBase keeps the conditions in lines_ and rebuilds a model/view list from it after
 * every edit through Refresh, which reselects a row and calls LineChosen to update the counter,
 * the Replace button and the family's editor. TfrmSupFltBase2 uses the multi-column tree form
 * without step buttons.
 */
#include "filters/windows/flt_base_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/workbench.h"
#include "core/a_chip_func.h"
#include "core/str_util.h"
#include "core/text_codec.h"
#include "data/lot_issue.h"
#include "data/windows/lottery_data_window.h"
#include "filters/filter_factory.h"
#include "filters/windows/flt_assistant_window.h"
#include "ui/file_dialog.h"
#include "ui/help.h"
#include "ui/message_box.h"
#include "ui/widget_util.h"

namespace velquor {

namespace {

// The simulation bet is stored under this section and key; BuildSimulationPage reads it back and
// done writes it, so the last bet carries over to the next dialog.
constexpr const char* kValidateSection = "frmFltValidate";
constexpr const char* kBetKey = "edtAChip";
const QString kFltFilter = QStringLiteral("过滤设置文件(*.flt)");
// Shown as the tooltip of the batch assistant button, which stays disabled.
constexpr std::string_view kBatchLater =
    "批量过滤助手需要批量方案过滤的样本窗口，将随批量过滤一起提供。";

// Object names matter: HideFilterTools finds the tolerance boxes by these names through findChild.
QSpinBox* SpinBox(QWidget* parent, const char* name, int max) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(0, max);
    return box;
}

// A label that reacts to a click like a button.
class TClickLabel final : public QLabel {
public:
    // The callback runs only for a left-button release and only if it is non-empty; the base
    // handler still runs afterwards.
    TClickLabel(const QString& text, QWidget* parent, std::function<void()> clicked)
        : QLabel(text, parent), clicked_(std::move(clicked)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && clicked_) clicked_();
        QLabel::mouseReleaseEvent(event);
    }

private:
    std::function<void()> clicked_;
};

} // namespace

// ---- TfrmFltBase -----------------------------------------------------------------

TfrmFltBase::TfrmFltBase(TWorkbench& workbench, QWidget* parent)
    : QDialog(parent), workbench_(workbench) {
    setWindowTitle(QStringLiteral("高级过滤"));
    setModal(true);

    // Tab order is relied on: HideFilterTools hides index 1, which must stay the simulation tab.
    pageFlt_ = new QTabWidget(this);
    pageFlt_->setObjectName(QStringLiteral("pageFlt"));
    settingsArea_ = new QWidget(pageFlt_);
    settingsArea_->setObjectName(QStringLiteral("tabSettings"));
    pageFlt_->addTab(settingsArea_, QStringLiteral(" 高级过滤设置 "));
    auto* simulation = new QWidget(pageFlt_);
    simulation->setObjectName(QStringLiteral("tabSimulation"));
    pageFlt_->addTab(simulation, QStringLiteral(" 模拟过滤 "));
    // The simulation widgets must exist before the dialog closes, because done reads edtAChip_
    // unconditionally.
    BuildSimulationPage(simulation);

    chkCanErr_ = new QCheckBox(QStringLiteral("容错"), this);
    chkCanErr_->setObjectName(QStringLiteral("chkCanErr"));
    // Tolerance bounds run from 0 to 10000; the super-tolerance bounds below go up to 100000.
    edtCanErr1_ = SpinBox(this, "edtCanErr1", 10000);
    edtCanErr2_ = SpinBox(this, "edtCanErr2", 10000);
    // The label between the tolerance bounds opens the same tolerance assistant as btnHisErr.
    auto* label6 =
        new TClickLabel(QStringLiteral("≤本级容错≤"), this, [this] { OpenErrAssistant(); });
    label6->setObjectName(QStringLiteral("Label6"));
    label6->setToolTip(QStringLiteral("容错助手"));
    chkCanSupErr_ = new QCheckBox(QStringLiteral("超容错"), this);
    chkCanSupErr_->setObjectName(QStringLiteral("chkCanSupErr"));
    edtCanSupErr1_ = SpinBox(this, "edtCanSupErr1", 100000);
    edtCanSupErr2_ = SpinBox(this, "edtCanSupErr2", 100000);
    lblSupErr_ = new QLabel(QStringLiteral("≤ 超容错 ≤"), this);
    lblSupErr_->setObjectName(QStringLiteral("lblSupErr"));
    auto* btnHisErr = NewButton(this, "btnHisErr", QStringLiteral("容错助手"), false);
    auto* btnLoad = NewButton(this, "btnLoad", QStringLiteral("调出"), false);
    auto* btnSave = NewButton(this, "btnSave", QStringLiteral("保存"), false);
    auto* btnHelp = NewButton(this, "btnHelp", QStringLiteral("帮 助"), false);
    auto* btnOK = NewButton(this, "btnOK", QStringLiteral("确 定"), false);
    auto* btnClose = NewButton(this, "btnClose", QStringLiteral("关 闭"), false);
    ConnectHelp(*this, btnHelp, Workbench().Names.HelpFolder);
    btnLoad->setToolTip(QStringLiteral("从过滤设置文件(*.flt)调出过滤条件"));
    btnSave->setToolTip(QStringLiteral("把过滤条件保存到过滤设置文件(*.flt)"));

    // Both checkboxes feed the same rule, since the super-tolerance checkbox depends on the
    // tolerance checkbox being checked.
    connect(chkCanErr_, &QCheckBox::toggled, this, &TfrmFltBase::UpdateToleranceControls);
    connect(chkCanSupErr_, &QCheckBox::toggled, this, &TfrmFltBase::UpdateToleranceControls);
    connect(btnHisErr, &QPushButton::clicked, this, &TfrmFltBase::OpenErrAssistant);
    connect(btnLoad, &QPushButton::clicked, this, &TfrmFltBase::LoadConditions);
    connect(btnSave, &QPushButton::clicked, this, &TfrmFltBase::SaveConditions);
    // CanAccept lets the subclass veto OK; confirmed_ is set before accept so callers can tell OK
    // apart from any other way of closing.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (!CanAccept()) return;
        confirmed_ = true;
        accept();
    });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    auto* tolerance = new QHBoxLayout;
    tolerance->addWidget(chkCanErr_);
    tolerance->addWidget(edtCanErr1_);
    tolerance->addWidget(label6);
    tolerance->addWidget(edtCanErr2_);
    tolerance->addWidget(btnHisErr);
    tolerance->addSpacing(12);
    tolerance->addWidget(chkCanSupErr_);
    tolerance->addWidget(edtCanSupErr1_);
    tolerance->addWidget(lblSupErr_);
    tolerance->addWidget(edtCanSupErr2_);
    tolerance->addStretch(1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnLoad, btnSave, btnHelp}) buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pageFlt_, 1);
    layout->addLayout(tolerance);
    layout->addLayout(buttons);
    // Super tolerance starts hidden; a subclass has to call ShowSupErr(true) for it to become
    // usable at all.
    ShowSupErr(false);
    UpdateToleranceControls();
    pageFlt_->setCurrentIndex(0);
}

TfrmFltBase::~TfrmFltBase() = default;

void TfrmFltBase::BuildSimulationPage(QWidget* page) {
    edtAChip_ = new QLineEdit(page);
    edtAChip_->setObjectName(QStringLiteral("edtAChip"));
    // The validator allows only the characters 3, 1 and 0, up to 14 of them, on top of the
    // kMatches length limit.
    edtAChip_->setMaxLength(kMatches);
    edtAChip_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[310]{0,14}")), page));
    edtAChip_->setText(QString::fromStdString(workbench_.Config->ReadString(
        kValidateSection, kBetKey, std::string(TFilterDialog::kDefaultBet))));
    // Widths come from font metrics, so the box fits 18 digits and the result list 12, whatever
    // font is used.
    edtAChip_->setMinimumWidth(edtAChip_->fontMetrics().horizontalAdvance(QString(18, '0')));
    auto* btnComplexInput = NewButton(page, "btnComplexInput", QStringLiteral("历史"), false);
    btnComplexInput->setToolTip(QStringLiteral("取一期开奖结果作为模拟投注"));
    auto* btnFltValidate = NewButton(page, "btnFltValidate", QStringLiteral("模拟过滤"), false);
    connect(btnComplexInput, &QPushButton::clicked, this, &TfrmFltBase::PickHistoryBet);
    connect(btnFltValidate, &QPushButton::clicked, this, &TfrmFltBase::Simulate);

    lstFltValidate_ = new QListWidget(page);
    lstFltValidate_->setObjectName(QStringLiteral("lstFltValidate"));
    lstFltValidate_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstFltValidate_->setContextMenuPolicy(Qt::CustomContextMenu);
    lstResult_ = new QListWidget(page);
    lstResult_->setObjectName(QStringLiteral("lstResult"));
    lstResult_->setMaximumWidth(lstResult_->fontMetrics().horizontalAdvance(QString(12, '0')));
    // The two lists are parallel, so row i of lstResult_ is the value for condition row i. Moving
    // in the conditions list only moves the value list's current row, without selecting; moving in
    // the value list selects the matching condition.
    connect(lstFltValidate_, &QListWidget::currentRowChanged, lstResult_,
            [this](int row) { lstResult_->setCurrentRow(row, QItemSelectionModel::NoUpdate); });
    connect(lstResult_, &QListWidget::currentRowChanged, lstFltValidate_, [this](int row) {
        if (lstFltValidate_->currentRow() != row) lstFltValidate_->setCurrentRow(row);
    });
    connect(lstFltValidate_, &QWidget::customContextMenuRequested, this,
            &TfrmFltBase::SimulationMenu);

    lblFltTimes_ = new QLabel(QStringLiteral("0"), page);
    lblFltTimes_->setObjectName(QStringLiteral("lblFltTimes"));
    // These labels keep their "no tolerance" and "kept" texts until the first simulation
    // overwrites them.
    lblCanErr_ = new QLabel(FromUtf8(TFilterDialog::kNoTolerance), page);
    lblCanErr_->setObjectName(QStringLiteral("lblCanErr"));
    lblFltResult_ = new QLabel(FromUtf8(TFilterDialog::kKept), page);
    lblFltResult_->setObjectName(QStringLiteral("lblFltResult"));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("模拟投注："), page));
    top->addWidget(edtAChip_);
    top->addWidget(btnComplexInput);
    top->addWidget(btnFltValidate);
    top->addStretch(1);
    auto* lists = new QHBoxLayout;
    lists->addWidget(lstFltValidate_, 1);
    lists->addWidget(lstResult_);
    auto* verdict = new QHBoxLayout;
    verdict->addWidget(new QLabel(QStringLiteral("被滤除次数："), page));
    verdict->addWidget(lblFltTimes_);
    verdict->addSpacing(16);
    verdict->addWidget(new QLabel(QStringLiteral("本级容错："), page));
    verdict->addWidget(lblCanErr_);
    verdict->addSpacing(16);
    verdict->addWidget(new QLabel(QStringLiteral("本级过滤结果："), page));
    verdict->addWidget(lblFltResult_);
    verdict->addStretch(1);
    // Starts with a stretch so buttons added later through SimulationButtons line up on the right.
    simulationButtons_ = new QHBoxLayout;
    simulationButtons_->addStretch(1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addLayout(lists, 1);
    layout->addLayout(verdict);
    layout->addLayout(simulationButtons_);
}

// The flag is stored separately from visibility, because UpdateToleranceControls enables the
// super-tolerance checkbox from supErrShown_ rather than from isVisible.
void TfrmFltBase::ShowSupErr(bool show) {
    supErrShown_ = show;
    for (QWidget* w :
         std::initializer_list<QWidget*>{lblSupErr_, chkCanSupErr_, edtCanSupErr1_, edtCanSupErr2_})
        w->setVisible(show);
    UpdateToleranceControls();
}

// Widgets are looked up by object name and skipped when absent. Hiding the simulation tab and the
// tab bar leaves only the settings page visible.
void TfrmFltBase::HideFilterTools() {
    for (const char* name :
         {"chkCanErr", "edtCanErr1", "edtCanErr2", "Label6", "btnHisErr", "btnHelp"})
        if (auto* w = findChild<QWidget*>(QString::fromLatin1(name))) w->setVisible(false);
    ShowSupErr(false);
    pageFlt_->setTabVisible(1, false);
    pageFlt_->tabBar()->setVisible(false);
}

// Enabling cascades: the tolerance boxes need chkCanErr_ enabled and checked; chkCanSupErr_ needs
// super tolerance shown and tolerance checked; its boxes need it enabled and checked. Unchecking
// 容错 therefore disables all super-tolerance controls, even while 超容错 stays checked.
void TfrmFltBase::UpdateToleranceControls() {
    const bool errOn = chkCanErr_->isEnabled() && chkCanErr_->isChecked();
    edtCanErr1_->setEnabled(errOn);
    edtCanErr2_->setEnabled(errOn);
    chkCanSupErr_->setEnabled(supErrShown_ && chkCanErr_->isChecked());
    const bool supOn = chkCanSupErr_->isEnabled() && chkCanSupErr_->isChecked();
    edtCanSupErr1_->setEnabled(supOn);
    edtCanSupErr2_->setEnabled(supOn);
}

// Returns true when TFilterDialog::RangeInOrder accepts min and max; otherwise it warns only if
// asked and returns false.
bool TfrmFltBase::CheckRange(int min, int max, bool warn) {
    if (TFilterDialog::RangeInOrder(min, max)) return true;
    if (warn) TMessageBox::ShowWarning(this, FromUtf8(TFilterDialog::kRangeOrder));
    return false;
}

void TfrmFltBase::SetText(const QString& text) {
    const TFilterTextParts parts = TFilterDialog::SplitText(ToUtf8(text));
    // A blank text is parsed but changes nothing, so loading an empty file keeps every current
    // setting.
    if (text.trimmed().isEmpty()) return;
    chkCanErr_->setChecked(parts.CanErr);
    // Bounds are copied only when their flag is set; otherwise the spin boxes keep their previous
    // values while the checkbox is cleared.
    if (parts.CanErr) {
        edtCanErr1_->setValue(parts.ErrMin);
        edtCanErr2_->setValue(parts.ErrMax);
    }
    chkCanSupErr_->setChecked(parts.CanSupErr);
    if (parts.CanSupErr) {
        edtCanSupErr1_->setValue(parts.SupErrMin);
        edtCanSupErr2_->setValue(parts.SupErrMax);
    }
    UpdateToleranceControls();
    // A wait cursor is shown while the subclass rebuilds its conditions and is restored right
    // after, so the set and restore calls stay paired.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SetConditionText(QString::fromStdString(parts.Conditions));
    QApplication::restoreOverrideCursor();
}

// Spin box values are always collected, even when unchecked. JoinText is told whether super
// tolerance is enabled, so a hidden or disabled super tolerance is left out of the text.
QString TfrmFltBase::GetText() const {
    TFilterTextParts parts;
    parts.CanErr = chkCanErr_->isChecked();
    parts.ErrMin = edtCanErr1_->value();
    parts.ErrMax = edtCanErr2_->value();
    parts.CanSupErr = chkCanSupErr_->isChecked();
    parts.SupErrMin = edtCanSupErr1_->value();
    parts.SupErrMax = edtCanSupErr2_->value();
    parts.Conditions = ToUtf8(GetConditionText());
    return QString::fromStdString(TFilterDialog::JoinText(parts, chkCanSupErr_->isEnabled()));
}

// DefaultChipDir wins when set; otherwise the folder is Root/User; with no root it returns an
// empty string and the file dialog's own default applies.
QString TfrmFltBase::UserFolder() const {
    if (!workbench_.Options.DefaultChipDir.empty())
        return QString::fromStdString(workbench_.Options.DefaultChipDir.string());
    const auto& root = workbench_.Folder.Root();
    return root.empty() ? QString() : QString::fromStdString((root / "User").string());
}

std::string TfrmFltBase::CurrentIssue() const {
    return workbench_.CurrentIssue;
}

void TfrmFltBase::done(int result) {
    // The simulation bet is kept for the next window, however this one closes.
    workbench_.Config->WriteString(kValidateSection, kBetKey, ToUtf8(edtAChip_->text()));
    QDialog::done(result);
}

// QFile::encodeName turns the path into local 8-bit form for TConditionFile. The window title is
// passed in with the path, and any failure ends with the generic load-failed notice.
void TfrmFltBase::LoadConditions() {
    const QString file =
        TFileDialog::Open(this, QStringLiteral("调出过滤条件"), UserFolder(), {kFltFilter});
    if (file.isEmpty()) return;
    std::string text, error;
    if (!TConditionFile::Load(QFile::encodeName(file).toStdString(), ToUtf8(windowTitle()), text,
                              error)) {
        TMessageBox::ShowInformation(this, FromUtf8(TFilterDialog::kLoadFailed));
        return;
    }
    SetText(QString::fromStdString(text));
}

// The proposed file name is the window title plus .flt. On failure, the error text from Save is
// what the user sees.
void TfrmFltBase::SaveConditions() {
    const QString file = TFileDialog::Save(this, QStringLiteral("保存过滤条件"), UserFolder(),
                                           windowTitle() + QStringLiteral(".flt"), {kFltFilter});
    if (file.isEmpty()) return;
    std::string error;
    if (!TConditionFile::Save(QFile::encodeName(file).toStdString(), ToUtf8(windowTitle()),
                              ToUtf8(GetText()), error)) {
        TMessageBox::ShowWarning(this, QString::fromStdString(error));
        return;
    }
    TMessageBox::ShowInformation(this, FromUtf8(TFilterDialog::kSaved));
}

// The filter is built fresh from the current condition text and must pass Init before the
// assistant opens; a null CreateFilter quietly skips it. The answer is parsed as "min~max": for
// "2~5" the tilde is at 1, giving bounds 2 and 5 with tolerance switched on. A missing tilde (-1)
// or an empty minimum (0) changes nothing.
void TfrmFltBase::OpenErrAssistant() {
    std::unique_ptr<TFilter> filter = CreateFilter();
    if (!filter) return;
    filter->Text = ToUtf8(GetConditionText());
    if (!filter->Init()) {
        TMessageBox::ShowWarning(this, FromUtf8(TFilterDialog::kAssistantBad));
        return;
    }
    const QString range = ErrAssistantRange(*filter);
    const int tilde = range.indexOf(QLatin1Char('~'));
    if (tilde <= 0) return;
    chkCanErr_->setChecked(true);
    edtCanErr1_->setValue(range.left(tilde).toInt());
    edtCanErr2_->setValue(range.mid(tilde + 1).toInt());
}

// Both assistants get the window title as their name, plus helpNumber_ and this dialog as parent.
QString TfrmFltBase::ErrAssistantRange(TFilter& filter) {
    return ShowFilterErrAssistant(workbench_, filter, windowTitle(), helpNumber_, this);
}

QString TfrmFltBase::FilterAssistantRange(const QString& key) {
    return ExecuteFilterAssistant(workbench_, windowTitle(), key, helpNumber_, this);
}

// The picked draw result is cut to the bet box's maximum length; an empty pick leaves the bet
// unchanged.
void TfrmFltBase::PickHistoryBet() {
    QString result = PickDrawResult(workbench_, this);
    if (result.isEmpty()) return;
    edtAChip_->setText(result.left(edtAChip_->maxLength()));
}

// The bet is checked first, then the filter is built and initialised; either failure warns and
// returns before the wait cursor is set, so no restore is needed.
void TfrmFltBase::Simulate() {
    std::string bet;
    if (!TFilterDialog::SimulationBet(ToUtf8(edtAChip_->text()),
                                      static_cast<size_t>(edtAChip_->maxLength()), bet)) {
        TMessageBox::ShowWarning(this, FromUtf8(TFilterDialog::kBadBet));
        return;
    }
    std::unique_ptr<TFilter> filter = CreateFilter();
    if (!filter) return;
    filter->Text = ToUtf8(GetConditionText());
    if (!filter->Init()) {
        TMessageBox::ShowWarning(this, FromUtf8(TFilterDialog::kSimulationBad));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    lstFltValidate_->clear();
    lstResult_->clear();
    // Tolerance counts only while its checkbox is visible, so after HideFilterTools the simulation
    // ignores the spin box values.
    const bool tolerance = chkCanErr_->isVisible() && chkCanErr_->isChecked();
    const TSimulation s = TFilterDialog::Simulate(*filter, bet, tolerance, edtCanErr1_->value(),
                                                  edtCanErr2_->value());
    for (const auto& item : s.Items) {
        lstFltValidate_->addItem(QString::fromStdString(item.Condition));
        lstResult_->addItem(QString::fromStdString(item.Value));
    }
    lblFltTimes_->setText(QString::number(s.ErrCount));
    lblCanErr_->setText(QString::fromStdString(s.CanErrText));
    lblFltResult_->setText(QString::fromStdString(s.Verdict));
    QApplication::restoreOverrideCursor();
}

// The menu is built and run before its choice is checked; dismissing it gives a null action and
// nothing happens. Copy and save use only the condition column, copy joins lines with CRLF, and
// save writes them through WriteGbkLines.
void TfrmFltBase::SimulationMenu(const QPoint& at) {
    QMenu menu(this);
    QAction* copy = menu.addAction(QStringLiteral("复制校验结果"));
    QAction* save = menu.addAction(QStringLiteral("保存校验结果"));
    QAction* clear = menu.addAction(QStringLiteral("清除校验结果"));
    QAction* chosen = menu.exec(lstFltValidate_->viewport()->mapToGlobal(at));
    std::vector<std::string> lines;
    for (int i = 0; i < lstFltValidate_->count(); ++i)
        lines.push_back(ToUtf8(lstFltValidate_->item(i)->text()));
    if (chosen == copy) {
        QString text;
        for (const auto& line : lines)
            text += QString::fromStdString(line) + QStringLiteral("\r\n");
        QApplication::clipboard()->setText(text);
    } else if (chosen == save) {
        const QString file = TFileDialog::Save(this, QStringLiteral("保存校验结果"), UserFolder(),
                                               windowTitle() + QStringLiteral("校验结果.txt"),
                                               {QStringLiteral("文本文件(*.txt)")});
        if (!file.isEmpty() && !WriteGbkLines(QFile::encodeName(file).toStdString(), lines))
            TMessageBox::ShowWarning(this, QStringLiteral("对不起，校验结果保存失败！"));
    } else if (chosen == clear) {
        lstFltValidate_->clear();
        lstResult_->clear();
    }
}

// ---- TfrmSupFltBase -------------------------------------------------------------

TfrmSupFltBase::TfrmSupFltBase(TWorkbench& workbench, QWidget* parent, bool listView)
    : TfrmFltBase(workbench, parent), listView_(listView) {
    // Whether each row gets its line as a tooltip is read from SYSTEM/FltItemHint, defaulting to
    // on, and written back by the destructor.
    itemHints_ = workbench.Config->ReadBool("SYSTEM", "FltItemHint", true);
    model_ = new QStandardItemModel(this);
    // listView picks a multi-column tree whose headers come from Columns(); otherwise a plain
    // single-column list is used. Both share model_, which is always rebuilt from lines_.
    if (listView) {
        auto* tree = new QTreeView(SettingsArea());
        tree->setObjectName(QStringLiteral("lvwFilter"));
        tree->setRootIsDecorated(false);
        tree->setUniformRowHeights(true);
        view_ = tree;
    } else {
        auto* list = new QListView(SettingsArea());
        list->setObjectName(QStringLiteral("lstFilter"));
        list->setUniformItemSizes(true);
        view_ = list;
    }
    view_->setModel(model_);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setMinimumWidth(view_->fontMetrics().horizontalAdvance(QString(46, 'n')));
    // Any selection change updates the Replace button, the counter and the family's editor. A
    // double-click deletes the selected lines.
    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TfrmSupFltBase::LineChosen);
    connect(view_, &QAbstractItemView::doubleClicked, this, &TfrmSupFltBase::DeleteClicked);

    lblFltCountInfo_ = new QLabel(SettingsArea());
    lblFltCountInfo_->setObjectName(QStringLiteral("lblFltCountInfo"));
    auto* lblInfo = new QLabel(QStringLiteral("注：不符合以上条件的投注将被滤除"), SettingsArea());
    lblInfo->setObjectName(QStringLiteral("lblInfo"));

    QWidget* area = SettingsArea();
    auto* btnAdd = NewButton(area, "btnAdd", QStringLiteral("添加 =>"), false);
    btnReplace_ = NewButton(area, "btnReplace", QStringLiteral("替换 >= "), false);
    auto* btnDelete = NewButton(area, "btnDelete", QStringLiteral("删除 <="), false);
    auto* btnDeleteAll = NewButton(area, "btnDeleteAll", QStringLiteral("全删 <<"), false);
    btnHisFlt_ = NewButton(area, "btnHisFlt", QStringLiteral("过滤助手"), false);
    auto* btnLastIssue = NewButton(area, "btnDeleteLastIssueAll", QStringLiteral("上期 =>"), false);
    btnLastIssue->setToolTip(QStringLiteral("排除上次开奖号码全部项目值"));
    btnReplace_->setEnabled(false);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmSupFltBase::AddClicked);
    connect(btnReplace_, &QPushButton::clicked, this, &TfrmSupFltBase::ReplaceClicked);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmSupFltBase::DeleteClicked);
    // Clearing every line and refreshing with -1 leaves nothing selected and the counter at 0/0.
    connect(btnDeleteAll, &QPushButton::clicked, this, [this] {
        lines_.Clear();
        Refresh(-1);
    });
    connect(btnLastIssue, &QPushButton::clicked, this, &TfrmSupFltBase::ExcludeLastDraw);

    stepRow_ = new QWidget(area);
    auto* step = new QHBoxLayout(stepRow_);
    step->setContentsMargins(0, 0, 0, 0);
    // Each entry names which bound moves (lower or upper) and by how much; the lambda copies both,
    // so the table may go out of scope.
    const struct {
        const char* name;
        const char* caption;
        bool upper;
        int step;
    } steps[] = {{"btnMinInc", "下限加1", false, 1},
                 {"btnMinDec", "下限减1", false, -1},
                 {"btnMaxInc", "上限加1", true, 1},
                 {"btnMaxDec", "上限减1", true, -1}};
    for (const auto& s : steps) {
        auto* b = NewButton(stepRow_, s.name, QString::fromUtf8(s.caption), false);
        connect(b, &QPushButton::clicked, this,
                [this, upper = s.upper, by = s.step] { StepClicked(upper, by); });
        step->addWidget(b);
    }
    // Hidden by default; when shown and pressed, the step buttons move the line's tolerance range
    // instead of its value range.
    btnErrBound_ = NewButton(stepRow_, "btnErrBound", QStringLiteral("容错范围"), false);
    btnErrBound_->setCheckable(true);
    btnErrBound_->setVisible(false);
    step->addWidget(btnErrBound_);
    step->addStretch(1);

    auto* btnBatFltAide = NewButton(area, "btnBatFltAide", QStringLiteral("▲批量过滤助手"), false);
    btnBatFltAide->setEnabled(false);
    btnBatFltAide->setToolTip(FromUtf8(kBatchLater));

    buttonColumn_ = new QVBoxLayout;
    buttonColumn_->addStretch(1);
    for (QPushButton* b : {btnAdd, btnReplace_, btnDelete, btnDeleteAll})
        buttonColumn_->addWidget(b);
    buttonColumn_->addSpacing(12);
    buttonColumn_->addWidget(btnHisFlt_);
    buttonColumn_->addWidget(btnLastIssue);
    buttonColumn_->addStretch(1);
    // Stays hidden until ShowHistoryButton(true) both shows and connects it.
    btnHisFlt_->setVisible(false);

    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(lblFltCountInfo_);
    listColumn->addWidget(view_, 1);
    listColumn->addWidget(stepRow_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblInfo);
    bottom->addStretch(1);
    bottom->addWidget(btnBatFltAide);
    listColumn->addLayout(bottom);

    // The family's controls take the left, the buttons the middle, the list the right.
    familyArea_ = new QWidget(area);
    familyArea_->setObjectName(QStringLiteral("fraFamily"));
    auto* layout = new QHBoxLayout(area);
    layout->addWidget(familyArea_);
    layout->addLayout(buttonColumn_);
    layout->addLayout(listColumn, 1);

    // Lives in the simulation tab's button row and removes the conditions selected in the
    // simulation result.
    auto* btnDeleteByValidate =
        NewButton(this, "btnDeleteByValidate", QStringLiteral("删除选定过滤条件"), false);
    connect(btnDeleteByValidate, &QPushButton::clicked, this, &TfrmSupFltBase::DeleteByValidate);
    SimulationButtons()->addWidget(btnDeleteByValidate);
    // The first refresh sets the counter to 0/0 and disables Replace.
    Refresh(-1);
}

TfrmSupFltBase::~TfrmSupFltBase() {
    Workbench().Config->WriteBool("SYSTEM", "FltItemHint", itemHints_);
}

QString TfrmSupFltBase::GetConditionText() const {
    return QString::fromStdString(lines_.Text());
}

void TfrmSupFltBase::SetConditionText(const QString& text) {
    // The text is decoded before being split into lines; the first line is selected when there is
    // one, otherwise nothing is.
    lines_.SetText(TFilter::DecodeText(ToUtf8(text)));
    Refresh(lines_.Count() > 0 ? 0 : -1);
}

// The default bounds for every line are 0 and kMatches; subclasses whose lines have other ranges
// override this.
void TfrmSupFltBase::LineRange(const QString&, int& lo, int& hi) const {
    lo = 0;
    hi = kMatches;
}

void TfrmSupFltBase::AddLine(const QString& line) {
    Refresh(lines_.Add(ToUtf8(line)));
}

void TfrmSupFltBase::ShowHistoryButton(bool show) {
    btnHisFlt_->setVisible(show);
    // Qt::UniqueConnection keeps repeated calls from stacking connections, which would open the
    // assistant once per connection.
    if (show)
        connect(btnHisFlt_, &QPushButton::clicked, this, &TfrmSupFltBase::HistoryAssistant,
                Qt::UniqueConnection);
}

void TfrmSupFltBase::ShowErrBoundButton(bool show) {
    btnErrBound_->setVisible(show);
}

QList<QStandardItem*> TfrmSupFltBase::LineItems(const std::string& line) const {
    return {new QStandardItem(QString::fromStdString(line))};
}

QStringList TfrmSupFltBase::Columns() const {
    return {QStringLiteral("过滤条件")};
}

// The model is rebuilt from lines_ on every call, and clear() also removes the headers, so they
// are set again here. An out-of-range position such as -1 selects nothing. LineChosen is called
// directly so the counter and the Replace button refresh whether or not the selection changed.
void TfrmSupFltBase::Refresh(int position) {
    model_->clear();
    for (const auto& line : lines_.Lines()) {
        QList<QStandardItem*> items = LineItems(line);
        if (itemHints_)
            for (QStandardItem* item : items) item->setToolTip(QString::fromStdString(line));
        model_->appendRow(items);
    }
    if (listView_) model_->setHorizontalHeaderLabels(Columns());
    if (position >= 0 && position < lines_.Count()) {
        const QModelIndex index = model_->index(position, 0);
        view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        view_->scrollTo(index);
    }
    LineChosen();
}

// Rows outside lines_ are dropped from the selection, and each kept row is selected across all
// columns. The current index moves to the smallest chosen row without changing the selection.
void TfrmSupFltBase::SetLines(std::vector<std::string> lines, const std::set<int>& chosen) {
    lines_.Clear();
    for (auto& line : lines) lines_.Add(std::move(line));
    Refresh(-1);
    QItemSelection selection;
    const int columns = std::max(1, model_->columnCount());
    for (int row : chosen)
        if (row >= 0 && row < lines_.Count())
            selection.select(model_->index(row, 0), model_->index(row, columns - 1));
    view_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (!chosen.empty() && *chosen.begin() < lines_.Count())
        view_->selectionModel()->setCurrentIndex(model_->index(*chosen.begin(), 0),
                                                 QItemSelectionModel::NoUpdate);
    LineChosen();
}

// selectedIndexes gives one index per selected cell, so the set collapses the columns of a tree
// row into one row number.
std::set<int> TfrmSupFltBase::ChosenLines() const {
    std::set<int> rows;
    for (const QModelIndex& index : view_->selectionModel()->selectedIndexes())
        rows.insert(index.row());
    return rows;
}

// Prefers the current row when it is selected, otherwise the smallest selected row. For selected
// rows {2,5} with current row 7 it returns 2; with nothing selected it returns -1.
int TfrmSupFltBase::CurrentLine() const {
    const std::set<int> rows = ChosenLines();
    if (rows.empty()) return -1;
    const QModelIndex current = view_->selectionModel()->currentIndex();
    return current.isValid() && rows.count(current.row()) ? current.row() : *rows.begin();
}

// The counter is 1-based, so with no line chosen it reads 0/N. ShowLine loads the chosen line into
// the family's controls.
void TfrmSupFltBase::LineChosen() {
    const int line = CurrentLine();
    btnReplace_->setEnabled(line >= 0);
    const QString head = QString::fromUtf8(listView_ ? "当前序号/条件个数：" : "当前序号/总数：");
    lblFltCountInfo_->setText(head + QString::number(line + 1) + QLatin1Char('/') +
                              QString::number(lines_.Count()));
    if (line >= 0) ShowLine(QString::fromStdString(lines_.Lines()[static_cast<size_t>(line)]));
}

// An empty BuildLine result aborts. The duplicate question is asked only when the check is on and
// the plain list is in use, so the tree form never asks.
void TfrmSupFltBase::AddClicked() {
    const QString line = BuildLine();
    if (line.isEmpty()) return;
    if (duplicateCheck_ && !listView_ && lines_.Contains(ToUtf8(line)) &&
        !TMessageBox::YesNo(this, FromUtf8(TFilterDialog::kAskDuplicate)))
        return;
    Refresh(lines_.Add(ToUtf8(line)));
}

// Replace acts on CurrentLine; the button is enabled only while a line is chosen.
void TfrmSupFltBase::ReplaceClicked() {
    const QString line = BuildLine();
    if (line.isEmpty()) return;
    Refresh(lines_.Replace(CurrentLine(), ToUtf8(line)));
}

void TfrmSupFltBase::DeleteClicked() {
    const std::set<int> chosen = ChosenLines();
    if (chosen.empty()) return;
    Refresh(lines_.Delete(chosen));
}

// Every chosen line is edited in place through lines_[row], within the bounds LineRange gives for
// that line. The current row is saved before Refresh clears the selection, and afterwards the
// chosen rows are reselected in column 0.
void TfrmSupFltBase::StepClicked(bool upper, int step) {
    const std::set<int> chosen = ChosenLines();
    if (chosen.empty()) {
        TMessageBox::ShowWarning(this, FromUtf8(TFilterDialog::kNoLineChosen));
        view_->setFocus();
        return;
    }
    const bool onTolerance = btnErrBound_->isVisible() && btnErrBound_->isChecked();
    for (int row : chosen) {
        std::string& line = lines_[row];
        int lo = 0, hi = kMatches;
        LineRange(QString::fromStdString(line), lo, hi);
        TFilterDialog::StepRange(line, lo, hi, onTolerance, upper, step);
    }
    const int current = CurrentLine();
    Refresh(-1);
    QItemSelection selection;
    for (int row : chosen) selection.select(model_->index(row, 0), model_->index(row, 0));
    view_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    view_->selectionModel()->setCurrentIndex(model_->index(current, 0),
                                             QItemSelectionModel::NoUpdate);
    LineChosen();
}

// The draw is fetched only while the database is open and a current issue is known. A result of 12
// characters or fewer is treated as no draw. Shorter results are padded with '#' up to kMatches;
// for example, 13 characters get kMatches minus 13 padding marks. When AddExclusionsFromBet adds
// lines, the first new one is selected, at index before.
void TfrmSupFltBase::ExcludeLastDraw() {
    std::string result;
    if (Workbench().Db && Workbench().Db->IsOpen() && !CurrentIssue().empty())
        result = Trim(TLotIssue(*Workbench().Db).GetResultBack(CurrentIssue(), 1));
    if (result.size() <= 12) {
        TMessageBox::ShowWarning(this, FromUtf8(TFilterDialog::kNoLastDraw));
        return;
    }
    if (result.size() < kMatches) result.append(kMatches - result.size(), '#');
    const int before = lines_.Count();
    if (AddExclusionsFromBet(TAChipFunc::TextToBin(result)) > 0) Refresh(before);
}

void TfrmSupFltBase::DeleteByValidate() {
    QListWidget* conditions = SimulationConditions();
    QListWidget* values = SimulationValues();
    std::set<int> rows;
    for (const QListWidgetItem* item : conditions->selectedItems())
        rows.insert(conditions->row(item));
    if (rows.empty()) return;
    // Rows are removed from the highest down so lower indexes stay valid. Both simulation lists
    // lose the same row to stay parallel, even when the row lies beyond lines_.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (*it < lines_.Count()) lines_.Delete({*it});
        delete conditions->takeItem(*it);
        delete values->takeItem(*it);
    }
    Refresh(-1);
}

// The assistant may return decimals, and each bound is rounded: "3.6~7.2" gives ApplyRange(4, 7).
// A missing tilde or an empty minimum does nothing.
void TfrmSupFltBase::HistoryAssistant() {
    const QString range = FilterAssistantRange(HistoryKey());
    const int tilde = range.indexOf(QLatin1Char('~'));
    if (tilde <= 0) return;
    ApplyRange(qRound(range.left(tilde).toDouble()), qRound(range.mid(tilde + 1).toDouble()));
}

// Adds the list-specific tools to the base hiding: step row, history and tolerance-range buttons,
// the batch button, the last-draw button and the note label.
void TfrmSupFltBase::HideFilterTools() {
    TfrmFltBase::HideFilterTools();
    ShowStepButtons(false);
    ShowHistoryButton(false);
    ShowErrBoundButton(false);
    for (const char* name : {"btnBatFltAide", "btnDeleteLastIssueAll", "lblInfo"})
        if (auto* w = findChild<QWidget*>(QString::fromLatin1(name))) w->setVisible(false);
}

void TfrmSupFltBase::ShowStepButtons(bool show) {
    stepRow_->setVisible(show);
}

// ---- TfrmSupFltBase2 -----------------------------------------------------------

TfrmSupFltBase2::TfrmSupFltBase2(TWorkbench& workbench, QWidget* parent)
    : TfrmSupFltBase(workbench, parent, true) {
    // The tree form already skips the duplicate question in AddClicked; turning the check off
    // keeps it off in every case.
    SetDuplicateCheck(false);
    ShowStepButtons(false);
}

} // namespace velquor
