/*
 * Builds the program's main window from three splitter columns (bets, filters, results) plus
 * menus, a tool bar and a status bar, and drives the work on workbench_. A bet run takes the
 * compound from fraChip_ and the mode text from fraChipMode_, checks them in a TChip and executes
 * it under TfrmProgress into CurrentStore. A filter run gathers the filter pages into scheme_ and
 * hands it with the stores to TfrmProgress::RunFilter. A snapshot goes to UndoList before the
 * result changes, and ShowResultPage and UpdateHistoryActions refresh the list and undo/redo
 * afterwards. The columns must exist before BuildMenus, which wires their buttons and fills their
 * menus, found by object name.
 */
#include "app/windows/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "app/result_list.h"
#include "app/windows/chip_mode_panel.h"
#include "app/windows/config_window.h"
#include "app/workbench.h"
#include "bets/chip.h"
#include "bets/chip_modes.h"
#include "bets/shrink_kinds.h"
#include "core/a_chip_func.h"
#include "core/str_util.h"
#include "core/text_codec.h"
#include "data/euro_bet.h"
#include "data/lot_issue.h"
#include "data/lottery_data_view.h"
#include "data/windows/lottery_data_window.h"
#include "data/windows/pl_tz_window.h"
#include "filters/filter_factory.h"
#include "filters/windows/comm_flt_page.h"
#include "filters/windows/flt_assistant_window.h"
#include "filters/windows/media_fill_window.h"
#include "filters/windows/sup_flt_rows.h"
#include "filters/windows/template_editor_window.h"
#include "ui/column_focus.h"
#include "ui/file_dialog.h"
#include "ui/help.h"
#include "ui/last_input.h"
#include "ui/lot_fs_chip_panel.h"
#include "ui/message_box.h"
#include "ui/program_icon.h"
#include "ui/progress_window.h"
#include "ui/widget_util.h"

namespace velquor {

namespace {

// A column header's menu button: raised on the dark header so that it reads
// as a button, and dark text on light while its menu is open.
QToolButton* MenuButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    // A click anywhere on the button opens its menu; the button triggers nothing itself.
    button->setPopupMode(QToolButton::InstantPopup);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral(
        "QToolButton { color: white; background: #4a7db0; border: 1px solid #b9d0e6;"
        " border-radius: 3px; padding: 2px 14px 2px 8px; }"
        "QToolButton:hover { background: #5b93c9; }"
        "QToolButton:pressed, QToolButton:open { color: #1d3b5a; background: #e6eef7; }"
        "QToolButton:disabled { color: #a8bed4; }"));
    return button;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
    return NewButton(parent, name, QString::fromUtf8(caption));
}

// A null name leaves the object name unset; fixed captions such as "页/" use that.
QLabel* Label(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    if (name) label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Both bound boxes of the total tolerance offer 0 to the number of failures
// the scheme can count.
constexpr int kTotalErrLimit = 42;

} // namespace

TfrmMain::TfrmMain(TWorkbench& workbench, QWidget* parent)
    : QMainWindow(parent), workbench_(workbench) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(BuildCaption());
    setWindowIcon(ProgramIcon());
    // Stores are created only when the workbench has none, so stores prepared earlier are kept.
    if (!workbench_.CurrentStore) workbench_.CreateStores();
    // Opened before any column is built; a failure is kept in dbError_ and in StartupNotes, and
    // the data actions are greyed later.
    OpenLotteryDatabase();
    // scheme_ must exist before BuildFilterColumn, which hands *scheme_ to TSupFltRows.
    scheme_ = std::make_unique<TFilterFactory>(workbench_.Folder.Root(), workbench_.Config.get());
    workbench_.ResultHost = this;

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splColumns"));
    splitter->setChildrenCollapsible(false);
    splitter->setHandleWidth(6);
    splitter->addWidget(BuildChipColumn());
    splitter->addWidget(BuildFilterColumn());
    splitter->addWidget(BuildResultColumn());
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setStretchFactor(2, 1);
    // Buttons as wide as their captions: the three columns fit a 1024 px screen.
    for (QPushButton* button : splitter->findChildren<QPushButton*>()) {
        if (button->text().isEmpty()) continue;
        button->setSizePolicy(QSizePolicy::Preferred, button->sizePolicy().verticalPolicy());
        // A caption 60 px wide gives a button at least 78 px wide.
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) + 18);
    }
    // Nothing is shown yet: the layouts would keep the hints they have.
    for (QWidget* inner : splitter->findChildren<QWidget*>()) inner->updateGeometry();
    for (QLayout* inner : splitter->findChildren<QLayout*>()) inner->invalidate();

    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(splitter);
    setCentralWidget(central);

    // Must follow the columns: it connects btnChip_ and btnFilter_ and finds the column menus by
    // name. UpdateDataActions then needs actDataStat_ and actDataBouns_ made there, and
    // ShowChipSummary needs stpChip_ from BuildStatusBar.
    BuildMenus();
    UpdateDataActions();
    BuildStatusBar();
    // Any change in the bet grid refreshes the status-bar summary and marks the scheme modified.
    connect(fraChip_, &TfraLotFsChip::changed, this, [this] {
        ShowChipSummary();
        schemeModified_ = true;
    });
    ShowChipSummary();
    connect(frmCommFlt_, &TfrmCommFlt::modified, this, [this] { schemeModified_ = true; });
    // The common filter's assistant opens the filter assistant under the common filter's name with
    // the indicator it was asked for.
    frmCommFlt_->SetAssistant([this](const QString& indicator) {
        return ExecuteFilterAssistant(workbench_, FromUtf8(kCommonFilterName), indicator, 0, this);
    });
    // Sets the initial state: tolerance controls, result page 1 with its counts, undo/redo, and
    // the issue list with its chosen issue.
    RefreshTolerance();
    ShowResultPage(1, true);
    UpdateHistoryActions();
    RefreshIssues();

    // columns_ keeps the splitter order, which focusNextPrevChild uses as the column tab order.
    for (int c = 0; c < splitter->count(); ++c) columns_.push_back(splitter->widget(c));
    // The saved geometry is restored before the width is measured, so the column split fits the
    // restored size.
    RestoreGeometry();
    // The bet column as wide as its panel needs; filters and result share the rest.
    int width = this->width();
    // When maximized, the screen's available width is used in place of width().
    if (isMaximized())
        if (const QScreen* screen = ScreenOf(*this)) width = screen->availableGeometry().width();
    const int chipWidth = splitter->widget(0)->sizeHint().width();
    // A 1200 px width with a 400 px bet column gives rest 776 and sizes 400, 388, 388; rest never
    // drops below 200, and an odd rest such as 777 gives 388 and 389.
    const int rest = std::max(width - chipWidth - 24, 200);
    splitter->setSizes({chipWidth, rest / 2, rest - rest / 2});
    // The hit bounds the two template editors offer.
    SetShotBound(kMediaTemplateEditor, 0, 14, 6, 10, 4, 12);
    SetShotBound(kCompTemplateEditor, -14, 14, -2, 2, -4, 4);
}

// Cleared only if the workbench still points at this window, so another host set later is left
// alone.
TfrmMain::~TfrmMain() {
    if (workbench_.ResultHost == this) workbench_.ResultHost = nullptr;
    // The working files of every part of the program go with the window.
    RemoveTempFiles();
}

QString TfrmMain::BuildCaption() const {
    // The build is dated by the program file itself.
    const QDateTime built = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
    // Gives the fixed caption followed by six digits (two-digit year, month, day) of the program
    // file's modification time.
    return QStringLiteral("足彩Velquor 7.15 Build ") + built.toString(QStringLiteral("yyMMdd"));
}

// Installed only on the tolerance label, which is matched by object name: a left-button release
// opens the total tolerance assistant and is consumed, and every other event passes on.
bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched->objectName() == QLatin1String("lblTotalErr") &&
        event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        TotalErrAssistant();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

QWidget* TfrmMain::BuildColumn(const QString& name, const QString& title, QWidget* menuButton,
                               QWidget* body) {
    // A framed column: a dark header strip with a bold title and an optional menu button, above a
    // body that takes all remaining height.
    auto* column = new QFrame(this);
    column->setObjectName(name);
    column->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->setSpacing(6);

    auto* header = new QFrame(column);
    header->setObjectName(name + QStringLiteral("Header"));
    // Without autoFillBackground the header's Window colour would not be painted.
    header->setAutoFillBackground(true);
    QPalette headerPalette = header->palette();
    headerPalette.setColor(QPalette::Window, QColor(0x2f, 0x5d, 0x8a));
    headerPalette.setColor(QPalette::WindowText, Qt::white);
    header->setPalette(headerPalette);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(8, 4, 4, 4);
    auto* caption = new QLabel(title, header);
    caption->setObjectName(name + QStringLiteral("Title"));
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    // The stretched title pushes the menu button to the right edge.
    headerLayout->addWidget(caption, 1);
    if (menuButton) headerLayout->addWidget(menuButton);
    layout->addWidget(header);

    auto* bodyLayout = new QVBoxLayout;
    // Only the body gets side margins, so the header spans the column's full width.
    bodyLayout->setContentsMargins(6, 0, 6, 0);
    bodyLayout->addWidget(body);
    layout->addLayout(bodyLayout, 1);
    return column;
}

// Tries the column-by-column tab order first and falls back to Qt's own order when that cannot
// move the focus.
bool TfrmMain::focusNextPrevChild(bool next) {
    return FocusNextInOrder(ColumnTabOrder(*this, columns_), focusWidget(), next) ||
           QMainWindow::focusNextPrevChild(next);
}

QWidget* TfrmMain::BuildChipColumn() {
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    fraChip_ = new TfraLotFsChip(body);
    layout->addWidget(fraChip_);
    // The callback reads fraChip_'s bracket text when it is called, so the mode panel always sees
    // the current compound; fraChip_ must already exist.
    fraChipMode_ = new TfraChipMode(
        workbench_, [this] { return fraChip_->CompoundText(); }, body);
    fraChipMode_->setObjectName(QStringLiteral("fraChipMode"));
    // A mode change marks the scheme modified but leaves the status-bar summary as it is.
    connect(fraChipMode_, &TfraChipMode::changed, this, [this] { schemeModified_ = true; });
    layout->addWidget(fraChipMode_);

    cbxIssue_ = new QComboBox(body);
    cbxIssue_->setObjectName(QStringLiteral("cbxIssue"));
    cbxIssue_->setMinimumContentsLength(8);
    lblIssueTime_ = new QLabel(body);
    lblIssueTime_->setObjectName(QStringLiteral("lblIssueTime"));
    // Fires for typed text as well as for a chosen item; IssueChosen ignores empty text.
    connect(cbxIssue_, &QComboBox::currentTextChanged, this, &TfrmMain::IssueChosen);
    auto* btnChip = NewButton(body, "btnChip", QStringLiteral("投注 >>"), false);
    btnChip->setToolTip(QStringLiteral("投注 (F5)"));
    auto* issueRow = new QHBoxLayout;
    issueRow->addWidget(new QLabel(QStringLiteral("彩票期号："), body));
    issueRow->addWidget(cbxIssue_);
    issueRow->addWidget(lblIssueTime_);
    issueRow->addStretch(1);
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(new QLabel(QStringLiteral("投注方式："), body));
    modeRow->addWidget(fraChipMode_->ModeLabel());
    modeRow->addStretch(1);
    modeRow->addWidget(btnChip);
    layout->addLayout(issueRow);
    layout->addLayout(modeRow);
    layout->addStretch(1);
    // Kept so BuildMenus can connect its click to actChip_, making the button and F5 run the same
    // Generate.
    btnChip_ = btnChip;

    // The menu is created empty; BuildMenus fills it by finding "mnuChip", so renaming it breaks
    // that lookup.
    QToolButton* menuButton =
        MenuButton(this, QStringLiteral("btnChipMenu"), QStringLiteral("投注操作"));
    menuButton->setEnabled(true);
    auto* menu = new QMenu(menuButton);
    menu->setObjectName(QStringLiteral("mnuChip"));
    menuButton->setMenu(menu);
    return BuildColumn(QStringLiteral("colChip"), QStringLiteral("① 设置投注复式并投注"),
                       menuButton, body);
}

QWidget* TfrmMain::BuildFilterColumn() {
    auto* body = new QWidget(this);
    pcFilter_ = new QTabWidget(body);
    pcFilter_->setObjectName(QStringLiteral("pcFilter"));
    frmCommFlt_ = new TfrmCommFlt(pcFilter_);
    pcFilter_->addTab(frmCommFlt_, FromUtf8(kCommonFilterName));
    supFltRows_ = new TSupFltRows(workbench_, *scheme_, this);
    // Before a row is edited, the current compound is copied into the workbench so the editor
    // works with the grid's present text.
    supFltRows_->SetBeforeEdit(
        [this] { workbench_.CurrentCompound = fraChip_->CompoundText().toStdString(); });
    connect(supFltRows_, &TSupFltRows::modified, this, [this] { schemeModified_ = true; });
    const struct {
        const char* name;
        const char* caption;
    } pages[] = {{"tabSupFltA", "高级A"}, {"tabSupFltB", "高级B"}, {"tabSupFltC", "高级C"}};
    // Each advanced page comes from supFltRows_ and is wrapped with its page buttons before it is
    // added.
    for (const auto& p : pages) {
        QWidget* page = supFltRows_->BuildPage(QString::fromUtf8(p.caption), pcFilter_);
        page->setObjectName(QString::fromLatin1(p.name));
        pcFilter_->addTab(WithPageButtons(page), QString::fromUtf8(p.caption));
    }
    // "高级C" holds no rows; it is kept for the layout of older schemes.
    pcFilter_->setTabVisible(pcFilter_->count() - 1, false);
    // Built before the tolerance boxes, so dllRows_ is read after BuildPluginPage has run.
    tabDllFlt_ = BuildPluginPage(pcFilter_);
    pcFilter_->addTab(WithPageButtons(tabDllFlt_), QStringLiteral("过滤插件"));

    chkTotalErr_ = new QCheckBox(body);
    chkTotalErr_->setObjectName(QStringLiteral("chkTotalErr"));
    chkTotalErr_->setToolTip(QStringLiteral("总容错"));
    cbxTotalErr1_ = new QComboBox(body);
    cbxTotalErr1_->setObjectName(QStringLiteral("cbxTotalErr1"));
    cbxTotalErr2_ = new QComboBox(body);
    cbxTotalErr2_->setObjectName(QStringLiteral("cbxTotalErr2"));
    // Each plug-in filter can fail once more.
    const int limit = kTotalErrLimit + static_cast<int>(dllRows_.size());
    // Inclusive bound: with two plug-in rows the boxes list 0 to 44, which is 45 items. Each
    // item's text equals its index, so currentText().toInt() gives the chosen number.
    for (int n = 0; n <= limit; ++n) {
        cbxTotalErr1_->addItem(QString::number(n));
        cbxTotalErr2_->addItem(QString::number(n));
    }
    cbxTotalErr1_->setCurrentIndex(0);
    // The tolerance range starts as 0 to 4.
    cbxTotalErr2_->setCurrentIndex(4);
    cbxTotalErr1_->setMaxVisibleItems(16);
    cbxTotalErr2_->setMaxVisibleItems(16);
    // Switching total tolerance on or off refreshes the tolerance controls.
    connect(chkTotalErr_, &QCheckBox::toggled, this, &TfrmMain::RefreshTolerance);
    btnFilter_ = Button(body, "btnFilter", "过滤 >>");

    auto* totalRow = new QHBoxLayout;
    totalRow->addWidget(chkTotalErr_);
    totalRow->addWidget(cbxTotalErr1_);
    auto* lblTotalErr = Label(body, "lblTotalErr", QStringLiteral("≤总容错≤"));
    // A click on the label opens the total tolerance assistant.
    lblTotalErr->setCursor(Qt::PointingHandCursor);
    lblTotalErr->setToolTip(QStringLiteral("总容错助手"));
    // Routes the label's mouse events through eventFilter, which opens the assistant on a left
    // click.
    lblTotalErr->installEventFilter(this);
    totalRow->addWidget(lblTotalErr);
    totalRow->addWidget(cbxTotalErr2_);
    totalRow->addStretch(1);
    totalRow->addWidget(btnFilter_);

    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pcFilter_, 1);
    layout->addLayout(totalRow);

    QToolButton* menuButton =
        MenuButton(this, QStringLiteral("btnFilterMenu"), QStringLiteral("过滤操作"));
    menuButton->setEnabled(true);
    auto* menu = new QMenu(menuButton);
    menu->setObjectName(QStringLiteral("mnuFilter"));
    menuButton->setMenu(menu);
    return BuildColumn(QStringLiteral("colFilter"), QStringLiteral("② 设置过滤条件并过滤"),
                       menuButton, body);
}

QWidget* TfrmMain::BuildResultColumn() {
    auto* body = new QWidget(this);
    auto* prev = Button(body, "btnPrevPage", "<<上页");
    auto* next = Button(body, "btnNextPage", "下页>>");
    auto* go = Button(body, "btnGoPage", "跳到");
    for (QPushButton* b : {prev, next, go}) b->setAutoDefault(false);
    edtCurPage_ = new QLineEdit(body);
    edtCurPage_->setObjectName(QStringLiteral("edtCurPage"));
    // Digits only, but empty text is allowed and is handed to TargetPage, which rejects it.
    edtCurPage_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtCurPage_));
    edtCurPage_->setAlignment(Qt::AlignRight);
    edtCurPage_->setFixedWidth(
        edtCurPage_->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 14);
    lblTotalPage_ = Label(body, "lblTotalPage", QStringLiteral("0"));
    lblTotalPage_->setMinimumWidth(
        lblTotalPage_->fontMetrics().horizontalAdvance(QStringLiteral("0000")));
    lblTotalPage_->setAlignment(Qt::AlignCenter);
    connect(prev, &QPushButton::clicked, this, [this] { GoPage(-1); });
    connect(next, &QPushButton::clicked, this, [this] { GoPage(+1); });
    connect(go, &QPushButton::clicked, this, [this] { GoPage(0); });
    // Enter in the page field works like "跳到".
    connect(edtCurPage_, &QLineEdit::returnPressed, this, [this] { GoPage(0); });

    auto* pagingRow = new QHBoxLayout;
    pagingRow->addWidget(prev);
    pagingRow->addWidget(next);
    pagingRow->addWidget(go);
    pagingRow->addWidget(edtCurPage_);
    pagingRow->addWidget(Label(body, nullptr, QStringLiteral("页/")));
    pagingRow->addWidget(lblTotalPage_);
    pagingRow->addWidget(Label(body, nullptr, QStringLiteral("页")));
    pagingRow->addStretch(1);

    lstResult_ = new QTreeWidget(body);
    lstResult_->setObjectName(QStringLiteral("lstResult"));
    lstResult_->setColumnCount(2);
    lstResult_->setHeaderLabels({QStringLiteral("序号"), QStringLiteral("投注内容")});
    lstResult_->setRootIsDecorated(false);
    lstResult_->setUniformRowHeights(true);
    lstResult_->setAlternatingRowColors(true);
    lstResult_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A fixed-pitch font keeps the bet columns aligned, while the header keeps the window font.
    lstResult_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    lstResult_->header()->setFont(font());
    // Long compound rows scroll sideways rather than being cut.
    lstResult_->header()->setStretchLastSection(false);
    lstResult_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // The serial column fits seven digits plus padding.
    lstResult_->setColumnWidth(
        0, lstResult_->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 16);
    lstResult_->setContextMenuPolicy(Qt::CustomContextMenu);

    lblResultCount_ = Label(body, "lblResultCount", QStringLiteral("0"));
    lblResultCount_->setMinimumWidth(
        lblResultCount_->fontMetrics().horizontalAdvance(QStringLiteral("4782969")));
    lblResultCount_->setAlignment(Qt::AlignCenter);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(Label(body, nullptr, QStringLiteral("投注数：")));
    countRow->addWidget(lblResultCount_);
    countRow->addWidget(Label(body, nullptr, QStringLiteral("注")));
    countRow->addStretch(1);

    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(pagingRow);
    layout->addWidget(lstResult_, 1);
    layout->addLayout(countRow);

    QToolButton* menuButton =
        MenuButton(this, QStringLiteral("btnResultMenu"), QStringLiteral("结果处理"));
    menuButton->setEnabled(true);
    auto* menu = new QMenu(menuButton);
    menu->setObjectName(QStringLiteral("mnuResult"));
    menuButton->setMenu(menu);
    // Right-clicking the list pops up the same menu as the column's "结果处理" button, so its
    // aboutToShow handler runs either way.
    connect(lstResult_, &QWidget::customContextMenuRequested, menu, [this, menu](const QPoint& at) {
        menu->popup(lstResult_->viewport()->mapToGlobal(at));
    });
    return BuildColumn(QStringLiteral("colResult"), QStringLiteral("③ 投注结果"), menuButton, body);
}

// Only actions with a key are added to the window, which keeps their shortcuts working although
// they appear only in column menus.
QAction* TfrmMain::NewAction(const char* name, const QString& caption, QKeySequence key) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty()) {
        action->setShortcut(key);
        // The column menus are not in the menu bar; the window keeps the keys alive.
        addAction(action);
    }
    return action;
}

// For features not offered yet: the action stays disabled, and its tooltip and status tip say so.
QAction* TfrmMain::LaterAction(const char* name, const QString& caption, QKeySequence key) {
    QAction* action = NewAction(name, caption, key);
    action->setEnabled(false);
    action->setToolTip(caption + QStringLiteral("：该功能将在以后的版本中提供。"));
    action->setStatusTip(action->toolTip());
    return action;
}

void TfrmMain::BuildMenus() {
    // ---- actions
    auto* actFileNewProj = NewAction("actFileNewProj", QStringLiteral("新建投注方案"));
    connect(actFileNewProj, &QAction::triggered, this, &TfrmMain::NewScheme);
    auto* actFileLoadProj = NewAction("actFileLoadProj", QStringLiteral("调出投注方案"),
                                      QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(actFileLoadProj, &QAction::triggered, this, &TfrmMain::ChooseLoadScheme);
    auto* actFileSaveProj = NewAction("actFileSaveProj", QStringLiteral("保存投注方案"),
                                      QKeySequence(Qt::CTRL | Qt::Key_S));
    // The result of ChooseSaveScheme is dropped here.
    connect(actFileSaveProj, &QAction::triggered, this, [this] { ChooseSaveScheme(); });
    actLoadResult_ = NewAction("actLoadResult", QStringLiteral("调出投注结果"));
    connect(actLoadResult_, &QAction::triggered, this, &TfrmMain::ChooseResultFile);
    actSaveResult_ =
        NewAction("actSaveResult", QStringLiteral("保存投注结果"), QKeySequence(Qt::Key_F12));
    connect(actSaveResult_, &QAction::triggered, this, &TfrmMain::SaveResult);
    actFileExit_ = NewAction("actFileExit", QStringLiteral("退出(&X)"));
    connect(actFileExit_, &QAction::triggered, this, &QWidget::close);

    actCodeRandom_ = NewAction("actCodeRandom", QStringLiteral("随机选号"));
    // fraChip_ is the receiver, so the connection ends when the grid is destroyed.
    connect(actCodeRandom_, &QAction::triggered, fraChip_, [this] { fraChip_->RandomFill(); });
    actCodeSelectAll_ = NewAction("actCodeSelectAll", QStringLiteral("选择全部号码"));
    connect(actCodeSelectAll_, &QAction::triggered, fraChip_, &TfraLotFsChip::SelectAll);
    actCodeClearAll_ = NewAction("actCodeClearAll", QStringLiteral("清除全部号码"));
    connect(actCodeClearAll_, &QAction::triggered, fraChip_, &TfraLotFsChip::ClearAll);
    actCodeInput_ =
        NewAction("actCodeInput", QStringLiteral("号码录入"), QKeySequence(Qt::CTRL | Qt::Key_I));
    connect(actCodeInput_, &QAction::triggered, this, &TfrmMain::CodeInput);
    auto* actFileLoadChipSet = NewAction("actFileLoadChipSet", QStringLiteral("调出投注设置"));
    connect(actFileLoadChipSet, &QAction::triggered, this, &TfrmMain::ChooseLoadBetSettings);
    auto* actFileSaveChipSet = NewAction("actFileSaveChipSet", QStringLiteral("保存投注设置"));
    connect(actFileSaveChipSet, &QAction::triggered, this, &TfrmMain::ChooseSaveBetSettings);
    auto* actChipResultToFs = NewAction("actChipResultToFs", QStringLiteral("投注结果还原"));
    connect(actChipResultToFs, &QAction::triggered, this, &TfrmMain::ResultToCompound);
    auto* actBetChip = NewAction("actBetChip", QStringLiteral("赔率回填"));
    connect(actBetChip, &QAction::triggered, this, [this] {
        const QString compound = PickOddsChip(workbench_, this);
        // An empty compound means nothing was picked; the grid and the modified flag stay as they
        // are.
        if (compound.isEmpty()) return;
        fraChip_->SetFromText(compound);
        schemeModified_ = true;
    });
    auto* actMediaChip = NewAction("actMediaChip", QStringLiteral("媒体回填"));
    connect(actMediaChip, &QAction::triggered, this, [this] {
        const QString compound = PickMediaChip(workbench_, this);
        if (compound.isEmpty()) return;
        fraChip_->SetFromText(compound);
        schemeModified_ = true;
    });
    actChip_ = NewAction("actChip", QStringLiteral("投注"), QKeySequence(Qt::Key_F5));
    connect(actChip_, &QAction::triggered, this, &TfrmMain::Generate);
    // The button triggers the action, and Qt ignores triggers of a disabled action, so the button
    // follows actChip_'s state.
    connect(btnChip_, &QPushButton::clicked, actChip_, &QAction::trigger);

    actFilter_ = NewAction("actFilter", QStringLiteral("过滤"), QKeySequence(Qt::Key_F6));
    connect(actFilter_, &QAction::triggered, this, &TfrmMain::RunFilter);
    connect(btnFilter_, &QPushButton::clicked, actFilter_, &QAction::trigger);
    btnFilter_->setToolTip(QStringLiteral("过滤 (F6)"));
    auto* actFileLoadFltSet = NewAction("actFileLoadFltSet", QStringLiteral("调出过滤设置"));
    connect(actFileLoadFltSet, &QAction::triggered, this, &TfrmMain::ChooseLoadFilterSettings);
    auto* actFileSaveFltSet = NewAction("actFileSaveFltSet", QStringLiteral("保存过滤设置"));
    connect(actFileSaveFltSet, &QAction::triggered, this, &TfrmMain::ChooseSaveFilterSettings);
    auto* actFltClear = NewAction("actFltClear", QStringLiteral("清空过滤条件"));
    connect(actFltClear, &QAction::triggered, this, &TfrmMain::ClearFilterConditions);
    auto* actTotalErrAide = NewAction("actTotalErrAide", QStringLiteral("总容错助手"));
    connect(actTotalErrAide, &QAction::triggered, this, &TfrmMain::TotalErrAssistant);
    auto* actBatchFilter = LaterAction("actBatchFilter", QStringLiteral("批量方案过滤"));
    auto* actFltCallback = NewAction("actFltCallback", QStringLiteral("过滤回收"));
    connect(actFltCallback, &QAction::triggered, this, &TfrmMain::OpenFltCallback);
    auto* actSysFilterDll = LaterAction("actSysFilterDll", QStringLiteral("过滤插件管理"));
    // Each of these becomes a disabled later action in the filter menu.
    const std::pair<const char*, const char*> checks[] = {{"actFltCheck1", "过滤前校验"},
                                                          {"actFltCheck2", "被滤除注校验"},
                                                          {"actFltCheck0", "单注校验"},
                                                          {"actFltCheck3", "历史开奖校验"}};

    actUnDo_ =
        NewAction("actUnDo", QStringLiteral("投注结果恢复"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    connect(actUnDo_, &QAction::triggered, this, [this] { StepHistory(true); });
    actReDo_ = NewAction("actReDo", QStringLiteral("投注结果重做"),
                         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    connect(actReDo_, &QAction::triggered, this, [this] { StepHistory(false); });
    auto* actResultUnite = NewAction("actResultUnite", QStringLiteral("合并投注"));
    connect(actResultUnite, &QAction::triggered, this, &TfrmMain::OpenAllInOne);
    auto* actResultClear = NewAction("actResultClear", QStringLiteral("全部清除"));
    connect(actResultClear, &QAction::triggered, this, &TfrmMain::ClearResult);
    auto* actResultCodeStat = LaterAction("actResultCodeStat", QStringLiteral("号码分布统计"));
    auto* actBuyOnline = LaterAction("actBuyOnline", QStringLiteral("在线代购"));
    auto* actPrint = LaterAction("actPrint", QStringLiteral("打印"), QKeySequence(Qt::Key_F7));
    auto* actQueryWinResult =
        NewAction("actQueryWinResult", QStringLiteral("中奖查询"), QKeySequence(Qt::Key_F3));
    connect(actQueryWinResult, &QAction::triggered, this, &TfrmMain::OpenShotQuery);
    auto* actResultSpecShotFlt = NewAction("actResultSpecShotFlt", QStringLiteral("28注校验选注"));
    connect(actResultSpecShotFlt, &QAction::triggered, this, &TfrmMain::OpenValidate26);
    auto* actResultAdjust = NewAction("actResultAdjust", QStringLiteral("投注结果替换"));
    connect(actResultAdjust, &QAction::triggered, this, &TfrmMain::OpenResultAdjust);
    auto* actRandSelect = NewAction("actRandSelect", QStringLiteral("自由选注"),
                                    QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R));
    connect(actRandSelect, &QAction::triggered, this, &TfrmMain::OpenRandSelect);
    actChipEdit_ = NewAction("actChipEdit", QStringLiteral("投注编辑(&E)"));
    connect(actChipEdit_, &QAction::triggered, this, &TfrmMain::EditResultRow);
    connect(lstResult_, &QTreeWidget::itemDoubleClicked, this, &TfrmMain::EditResultRow);
    actChipDeleteSelect_ = NewAction("actChipDeleteSelect", QStringLiteral("删除选中注"));
    connect(actChipDeleteSelect_, &QAction::triggered, this, &TfrmMain::DeleteSelectedRows);
    auto* actChipAdd = NewAction("actChipAdd", QStringLiteral("添加投注"));
    connect(actChipAdd, &QAction::triggered, this, &TfrmMain::AddResultRow);
    auto* mnuCopyResult = NewAction("mnuCopyResult", QStringLiteral("复制选中注(&C)"));
    connect(mnuCopyResult, &QAction::triggered, this, &TfrmMain::CopySelectedRows);

    actSysConfig_ = NewAction("actSysConfig", QStringLiteral("系统设置"));
    connect(actSysConfig_, &QAction::triggered, this, &TfrmMain::OpenConfig);
    auto* mnuDataRefreshIssue = NewAction("mnuDataRefreshIssue", QStringLiteral("显示当前期号"));
    connect(mnuDataRefreshIssue, &QAction::triggered, this, &TfrmMain::RefreshIssues);
    auto* actDataStat = NewAction("actDataStat", QStringLiteral("历史数据统计"));
    connect(actDataStat, &QAction::triggered, this, &TfrmMain::RecomputeStatistics);
    actDataStat_ = actDataStat;
    const char* dataItems[] = {"开奖记录维护", "对阵表维护", "赔率数据维护", "媒体数据维护"};
    // The index is the page OpenLotteryData opens; dataItems must hold a caption for each entry of
    // actDataBouns_.
    for (int code = 0; code < static_cast<int>(actDataBouns_.size()); ++code) {
        auto* action = new QAction(QString::fromUtf8(dataItems[code]), this);
        action->setObjectName(QStringLiteral("actDataBouns%1").arg(code));
        action->setData(code);
        connect(action, &QAction::triggered, this, [this, code] { OpenLotteryData(code); });
        actDataBouns_[code] = action;
    }
    // These actions are not made by NewAction, so the one with Ctrl+E is added to the window
    // explicitly to keep its key working.
    actDataBouns_[0]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    addAction(actDataBouns_[0]);

    // ---- the bet menu ("投注操作")
    auto* chipMenu = findChild<QMenu*>(QStringLiteral("mnuChip"));
    chipMenu->addActions({actFileLoadChipSet, actFileSaveChipSet});
    chipMenu->addSeparator();
    chipMenu->addActions({actCodeRandom_, actCodeSelectAll_, actCodeClearAll_, actCodeInput_});
    chipMenu->addSeparator();
    chipMenu->addActions({actChipResultToFs, actBetChip, actMediaChip});
    chipMenu->addSeparator();
    chipMenu->addAction(actChip_);

    // ---- the filter menu ("过滤操作")
    auto* filterMenu = findChild<QMenu*>(QStringLiteral("mnuFilter"));
    // Tooltips are shown so the disabled later actions can say why they are off.
    filterMenu->setToolTipsVisible(true);
    filterMenu->addActions({actFileLoadFltSet, actFileSaveFltSet, actFltClear});
    filterMenu->addSeparator();
    filterMenu->addActions({actBatchFilter, actTotalErrAide});
    filterMenu->addSeparator();
    for (const auto& [name, caption] : checks)
        filterMenu->addAction(LaterAction(name, QString::fromUtf8(caption)));
    filterMenu->addSeparator();
    filterMenu->addActions({actFltCallback, actSysFilterDll});
    filterMenu->addSeparator();
    filterMenu->addAction(actFilter_);

    // ---- the result menu ("结果处理", also the list's context menu)
    auto* resultMenu = findChild<QMenu*>(QStringLiteral("mnuResult"));
    resultMenu->setToolTipsVisible(true);
    // Runs before every popup, whether from the column button or the list's context menu.
    connect(resultMenu, &QMenu::aboutToShow, this, &TfrmMain::ResultMenuAboutToShow);
    resultMenu->addAction(actBuyOnline);
    resultMenu->addSeparator();
    resultMenu->addActions({actLoadResult_, actSaveResult_});
    resultMenu->addSeparator();
    QMenu* freeShrink = resultMenu->addMenu(QStringLiteral("自由缩水"));
    freeShrink->setObjectName(QStringLiteral("mnuFreeShrink"));
    QMenu* resultShrink = resultMenu->addMenu(QStringLiteral("投注结果缩水"));
    resultShrink->setObjectName(QStringLiteral("mnuResultShrink"));
    // One item per kind in a contiguous range; as kind rises by one, the number in the caption
    // falls by one, and each object name carries the kind.
    for (int kind = kShrinkNearest; kind <= kShrinkMenuFreeLast; ++kind) {
        QAction* item = freeShrink->addAction(
            QStringLiteral("中14保%1缩水").arg(kMatches + kShrinkMatrixBase - kind));
        item->setObjectName(QStringLiteral("actShrink%1").arg(kind));
        connect(item, &QAction::triggered, this, [this, kind] { ShrinkResult(kind); });
    }
    // The greedy kinds use their own caption formula but the same object-name pattern and
    // ShrinkResult slot.
    for (int kind = kShrinkGreedyFirst; kind <= kShrinkMenuGreedyLast; ++kind) {
        QAction* item =
            resultShrink->addAction(QStringLiteral("中14保%1缩水").arg(kMatches - kind));
        item->setObjectName(QStringLiteral("actShrink%1").arg(kind));
        connect(item, &QAction::triggered, this, [this, kind] { ShrinkResult(kind); });
    }
    resultMenu->addAction(actResultSpecShotFlt);
    resultMenu->addSeparator();
    resultMenu->addActions({mnuCopyResult, actChipEdit_, actChipDeleteSelect_, actChipAdd,
                            actResultAdjust, actResultClear, actRandSelect});
    QMenu* sortMenu = resultMenu->addMenu(QStringLiteral("投注结果排序"));
    sortMenu->setObjectName(QStringLiteral("mnuResultSort"));
    // Each code goes to SortResult, where TChipStream::IsOddsSort decides whether odds must be
    // fetched first.
    const std::pair<int, const char*> sorts[] = {{1, "按字母顺序"},
                                                 {21, "按投注注数(由小到大)"},
                                                 {22, "按投注注数(由大到小)"},
                                                 {23, "按赔率和(由小到大)"},
                                                 {24, "按赔率和(由大到小)"},
                                                 {25, "按赔率概率积(由小到大)"},
                                                 {26, "按赔率概率积(由大到小)"}};
    for (const auto& [mode, caption] : sorts) {
        QAction* item = sortMenu->addAction(QString::fromUtf8(caption));
        item->setObjectName(QStringLiteral("actResultSort%1").arg(mode));
        // Copied into an init-capture because a structured binding cannot be captured by a lambda
        // before C++20.
        connect(item, &QAction::triggered, this, [this, mode = mode] { SortResult(mode); });
    }
    sortMenu->addSeparator();
    QAction* shuffle = sortMenu->addAction(QStringLiteral("乱序重排"));
    shuffle->setObjectName(QStringLiteral("actResultShuffle"));
    connect(shuffle, &QAction::triggered, this, &TfrmMain::ShuffleResult);
    resultMenu->addAction(actResultCodeStat);
    resultMenu->addSeparator();
    // One action may sit in several menus; actFltCallback also appears in the filter menu and in
    // the menu bar.
    resultMenu->addActions({actResultUnite, actFltCallback});

    // ---- the menu bar
    QMenu* file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    file->setObjectName(QStringLiteral("mnuFile"));
    file->addActions({actFileNewProj, actFileLoadProj, actFileSaveProj});
    file->addSeparator();
    file->addActions({actLoadResult_, actSaveResult_});
    file->addSeparator();
    file->addAction(actFileExit_);

    QMenu* update = menuBar()->addMenu(QStringLiteral("在线更新(&U)"));
    update->setObjectName(QStringLiteral("mnuUpdate"));
    update->setToolTipsVisible(true);
    update->addAction(LaterAction("actDataDownloadIssue", QStringLiteral("数据更新")));
    update->addAction(mnuDataRefreshIssue);
    update->addSeparator();
    update->addAction(LaterAction("actSoftUpdate", QStringLiteral("软件在线升级")));

    QMenu* result = menuBar()->addMenu(QStringLiteral("投注结果(&R)"));
    result->setObjectName(QStringLiteral("mnuResultMain"));
    result->setToolTipsVisible(true);
    result->addActions({actPrint, actQueryWinResult});
    result->addSeparator();
    result->addActions({actResultUnite, actBatchFilter, actFltCallback});
    result->addSeparator();
    result->addActions({actResultAdjust, actRandSelect, actResultSpecShotFlt});
    result->addSeparator();
    result->addActions({actUnDo_, actReDo_});
    result->addSeparator();
    result->addActions({actResultCodeStat, actResultClear});
    result->addSeparator();
    result->addAction(actBuyOnline);

    QMenu* data = menuBar()->addMenu(QStringLiteral("数据图表(&I)"));
    data->setObjectName(QStringLiteral("mnuData"));
    // Tooltips tell why the items are disabled.
    data->setToolTipsVisible(true);
    data->addAction(LaterAction("actDataStatView", QStringLiteral("数据统计图表"),
                                QKeySequence(Qt::CTRL | Qt::Key_F2)));
    data->addAction(LaterAction("actChipAssistant", QStringLiteral("投注助手"),
                                QKeySequence(Qt::CTRL | Qt::Key_F1)));
    data->addAction(LaterAction("mnuMediaStat", QStringLiteral("历史媒体统计")));
    data->addAction(LaterAction("mnuOddStat", QStringLiteral("历史赔率统计")));
    data->addAction(LaterAction("actSupBet", QStringLiteral("联赛赔率盘口")));
    data->addSeparator();
    for (QAction* action : actDataBouns_) data->addAction(action);
    data->addSeparator();
    data->addAction(actDataStat);
    data->addAction(LaterAction("actRunDllFunc", QStringLiteral("比赛信息维护")));
    data->addAction(LaterAction("mnuTeamInfo", QStringLiteral("球队地图")));

    QMenu* system = menuBar()->addMenu(QStringLiteral("系统(&S)"));
    system->setObjectName(QStringLiteral("mnuSystem"));
    system->setToolTipsVisible(true);
    system->addActions({actSysFilterDll, actSysConfig_});
    system->addAction(LaterAction("actSysStatConfig", QStringLiteral("统计参数设置")));
    system->addSeparator();
    auto* actMediaModal = system->addAction(QStringLiteral("媒体过滤模板"));
    actMediaModal->setObjectName(QStringLiteral("actMediaModal"));
    connect(actMediaModal, &QAction::triggered, this, [this] {
        ModeFileEdit(kMediaTemplateEditor, this, workbench_.Names.MediaTemplate);
    });
    auto* actMCompModal = system->addAction(QStringLiteral("媒体对比模板"));
    actMCompModal->setObjectName(QStringLiteral("actMCompModal"));
    connect(actMCompModal, &QAction::triggered, this, [this] {
        ModeFileEdit(kCompTemplateEditor, this, workbench_.Names.CompTemplate);
    });
    system->addSeparator();
    system->addAction(LaterAction("mnuToolNotebook", QStringLiteral("记事本")));
    system->addAction(LaterAction("mnuToolCalc", QStringLiteral("计算器")));

    QMenu* help = menuBar()->addMenu(QStringLiteral("使用帮助(&H)"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    help->setToolTipsVisible(true);
    help->addAction(
        ConnectHelp(*this, NewAction("actHelp", QStringLiteral("帮助"), QKeySequence(Qt::Key_F1)),
                    workbench_.Names.HelpFolder));
    help->addSeparator();
    help->addAction(LaterAction("actHelpHomePage", QStringLiteral("公司主页")));
    help->addAction(LaterAction("actHelpGuestBook", QStringLiteral("留言板")));
    help->addAction(LaterAction("actHelpBBS", QStringLiteral("产品论坛")));
    help->addSeparator();
    help->addAction(LaterAction("mnuAbout", QStringLiteral("关于 ...")));

    // ---- the tool bar
    QToolBar* tools = addToolBar(QStringLiteral("工具栏"));
    tools->setObjectName(QStringLiteral("tbMain"));
    tools->setMovable(false);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Each button has its own caption and follows its action's state.
    const auto tool = [tools](QAction* action, const QString& caption, const char* name) {
        auto* button = new QAction(caption, tools);
        button->setObjectName(QString::fromLatin1(name));
        button->setEnabled(action->isEnabled());
        button->setToolTip(action->text());
        QObject::connect(action, &QAction::enabledChanged, button, &QAction::setEnabled);
        QObject::connect(button, &QAction::triggered, action, &QAction::trigger);
        tools->addAction(button);
    };
    tool(actFileLoadProj, QStringLiteral("调出方案"), "tbtLoadProj");
    tool(actFileSaveProj, QStringLiteral("保存方案"), "tbtSaveProj");
    tool(actQueryWinResult, QStringLiteral("中奖查询"), "tbtQueryWin");
    tool(actDataBouns_[0], QStringLiteral("数据维护"), "tbtDataBouns");
    tool(actResultCodeStat, QStringLiteral("号码分布"), "tbtCodeStat");
    tools->addSeparator();
    tool(actFileExit_, QStringLiteral(" 退 出 "), "tbtExit");
}

// Turns the whole result into one compound through UnionAll, puts it into the grid and reports the
// new compound and its size; an empty result only warns.
void TfrmMain::ResultToCompound() {
    const TChipStream& store = *workbench_.CurrentStore;
    if (store.RecordCount() == 0) {
        TMessageBox::ShowWarning(this,
                                 QStringLiteral("对不起，当前投注结果为空，无法执行还原操作！"));
        return;
    }
    fraChip_->SetFromText(QString::fromStdString(store.UnionAll()));
    TMessageBox::ShowInformation(this,
                                 QStringLiteral("投注结果还原完毕，结果如下：\r\n\r\n投注复式：") +
                                     fraChip_->CompoundText() + QStringLiteral("\r\n投注信息：") +
                                     fraChip_->SizeLine());
}

void TfrmMain::ClearResult() {
    if (!TMessageBox::YesNo(this, QStringLiteral("确实要清除全部投注结果吗？"))) return;
    // The snapshot comes before the clear, so undo can bring the result back.
    workbench_.UndoList->SaveSnapshot(nullptr);
    workbench_.CurrentStore->ClearAll();
    ShowResultPage(1, true);
    UpdateHistoryActions();
}

void TfrmMain::CopySelectedRows() {
    QList<QTreeWidgetItem*> rows = lstResult_->selectedItems();
    if (rows.isEmpty()) return;
    // Rows are copied from highest list index to lowest, e.g. selected rows 2, 5 and 9 copy as 9,
    // 5, 2, and each line ends in CRLF.
    std::sort(rows.begin(), rows.end(), [this](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return lstResult_->indexOfTopLevelItem(a) > lstResult_->indexOfTopLevelItem(b);
    });
    QString text;
    for (const QTreeWidgetItem* row : rows) text += row->text(1) + QStringLiteral("\r\n");
    QApplication::clipboard()->setText(text);
}

void TfrmMain::RecomputeStatistics() {
    // Without an open database the stored open error is shown instead.
    if (!workbench_.Db || !workbench_.Db->IsOpen()) {
        TMessageBox::ShowWarning(this, FromUtf8(dbError_));
        return;
    }
    if (!TMessageBox::YesNo(this,
                            QStringLiteral("系统将对历史数据进行重新统计分析，这可能需要几分钟。"
                                           "\r\n您确实需要继续执行该功能吗？")))
        return;
    TLotIssue issues(*workbench_.Db);
    // The rebuild runs under a progress window and always reports success.
    TfrmProgress::RunTask(this, {}, {}, {}, [&](TProgress& progress) {
        issues.RebuildAllStats(&progress);
        return true;
    });
    TMessageBox::ShowInformation(this, QStringLiteral("恭喜，本次历史数据统计完毕！"));
}

void TfrmMain::SortResult(int mode) {
    TChipStream& store = *workbench_.CurrentStore;
    // With fewer than two records there is nothing to sort.
    if (store.RecordCount() < 2) return;
    std::string odds;
    if (TChipStream::IsOddsSort(mode)) {
        if (!workbench_.Db || !workbench_.Db->IsOpen()) {
            TMessageBox::ShowWarning(this, FromUtf8(dbError_));
            return;
        }
        TMessageBox prompt(this);
        // Odds sorts need the current issue's odds; when the database has none, the user is asked
        // to pick some, and an empty answer cancels the sort.
        odds = TEuroBet(*workbench_.Db).GetIssueOddsOrAsk(workbench_.CurrentIssue, prompt, [this] {
            return PickOdds(workbench_, this).toStdString();
        });
        if (odds.empty()) return;
    }
    TfrmProgress::RunTask(this, {}, {}, {},
                          [&](TProgress& progress) { return store.SortBy(mode, &progress, odds); });
    // Returns to page 1 with fresh counts.
    ShowResultPage(1, true);
}

void TfrmMain::ShrinkResult(int kind) {
    TChipStream& store = *workbench_.CurrentStore;
    if (store.RecordCount() == 0) {
        TMessageBox::ShowInformation(this, QStringLiteral("投注结果为空，请先进行投注操作！"));
        return;
    }
    // The count label is read before the run, so the message can compare before and after.
    const QString before = lblResultCount_->text();
    TdmLottery* db = workbench_.Db && workbench_.Db->IsOpen() ? workbench_.Db.get() : nullptr;
    int64_t count = -1;
    std::string reason;
    QElapsedTimer timer;
    timer.start();
    TfrmProgress::RunTask(
        this, {}, {}, [this] { UpdateHistoryActions(); },
        [&](TProgress& progress) {
            progress.ShowStatus("准备");
            // Inside the task: snapshot for undo first, then compounds are expanded, then the
            // shrink runs; a negative count makes the task report failure.
            workbench_.UndoList->SaveSnapshot(&progress);
            store.ExpandCompounds(&progress);
            TChip chip(store, db, &progress);
            chip.SetMatrixFolder(workbench_.Folder.ProgramPath("Matrix"));
            count = chip.ShrinkResult(kind);
            reason = chip.Message;
            return count >= 0;
        });
    // A shrink that could not start says why; one stopped by the user says so.
    std::string message;
    // A negative count is a failure: the chip's reason if it gave one, else a cancel. For example,
    // before "1000" and a count of 200 give "缩水处理前：1000 注", "缩水处理后：200 注" and any reason.
    if (count < 0)
        message = reason.empty() ? "缩水操作被用户取消！" : reason;
    else
        message = "缩水处理前：" + before.toStdString() + " 注\r\n缩水处理后：" +
                  std::to_string(count) + " 注" + (reason.empty() ? "" : "\r\n" + reason);
    ShowResultPage(1, true);
    // The timer started before RunTask, so the time includes the snapshot and the expansion.
    message += "\r耗时：" + TChipModes::SecondsText(timer.elapsed()) + "秒";
    // Successes are reported only with ShowChipInfo on; failures and cancels are always reported.
    if (workbench_.Options.ShowChipInfo || count < 0)
        TMessageBox::ShowInformation(this, FromUtf8(message));
}

void TfrmMain::ShuffleResult() {
    TChipStream& store = *workbench_.CurrentStore;
    if (store.RecordCount() < 2) return;
    store.Shuffle();
    // Page 1 again, but the counts are unchanged, so their labels are left alone.
    ShowResultPage(1, false);
}

void TfrmMain::OpenLotteryDatabase() {
    // A database that is already open is kept as it is.
    if (workbench_.Db && workbench_.Db->IsOpen()) return;
    // A workbench without program folder has no database to open.
    if (workbench_.Folder.Root().empty()) {
        dbError_ = "没有程序数据文件夹，彩票数据库没有打开。";
        return;
    }
    std::string error;
    if (workbench_.OpenDatabase(error)) return;
    dbError_ = error;
    // Recorded for the startup notes, which are shown once the window is on screen or printed in a
    // screenshot run.
    workbench_.StartupNotes.push_back(error);
}

void TfrmMain::UpdateDataActions() {
    const bool open = workbench_.Db && workbench_.Db->IsOpen();
    for (QAction* action : actDataBouns_) {
        action->setEnabled(open);
        // Disabled actions show the database's open error as their tooltip.
        action->setToolTip(open ? action->text() : FromUtf8(dbError_));
    }
    actDataStat_->setEnabled(open);
    actDataStat_->setToolTip(open ? actDataStat_->text() : FromUtf8(dbError_));
}

void TfrmMain::OpenLotteryData(int page) {
    {
        TfrmLotteryData window(workbench_, this);
        window.SetPage(page);
        window.SetOkVisible(false);
        window.exec();
    }
    // Issues or their match tables may have changed.
    std::string issue = workbench_.CurrentIssue;
    if (workbench_.Db) {
        const TLotIssue issues(*workbench_.Db);
        TLotIssueInfo info;
        // An empty or no longer known issue is replaced by the view's starting issue; without any
        // database the issue is kept.
        if (issue.empty() || !issues.GetIssueInfo(issue, info, false))
            issue = TLotteryDataView::StartingIssue(issues);
    }
    SetCurrentIssue(issue);
}

void TfrmMain::RefreshIssues() {
    const bool open = workbench_.Db && workbench_.Db->IsOpen();
    QStringList issues;
    std::string current = workbench_.CurrentIssue;
    if (open) {
        const TLotIssue lot(*workbench_.Db);
        // The "chkShowExceed" setting decides whether issues past their closing time are listed.
        const bool all = workbench_.Config->ReadBool("SYSTEM", "chkShowExceed", true);
        for (const auto& issue : SplitLines(lot.GetIssueList(all)))
            issues << QString::fromStdString(Trim(issue));
        // The issue current yesterday: one that closed today is still offered.
        current = lot.GetCurrentIssue(lot.Today() - 1);
    }
    // Blocked so that clearing and refilling does not fire IssueChosen repeatedly; it is called
    // once at the end.
    const QSignalBlocker block(cbxIssue_);
    cbxIssue_->clear();
    cbxIssue_->addItems(issues);
    int index = cbxIssue_->findText(QString::fromStdString(current));
    // An issue not in the list selects the first item, so index stays negative only when the list
    // is empty; then the edit text is set to the issue.
    if (index < 0 && !issues.isEmpty()) index = 0;
    cbxIssue_->setCurrentIndex(index);
    if (index < 0 && !current.empty()) cbxIssue_->setEditText(QString::fromStdString(current));
    IssueChosen();
}

void TfrmMain::IssueChosen() {
    const std::string issue = cbxIssue_->currentText().trimmed().toStdString();
    if (issue.empty()) return;
    SetCurrentIssue(issue);
    double end = 0;
    // No open database, or an end time of 0, leaves the time label empty.
    if (workbench_.Db && workbench_.Db->IsOpen()) end = TLotIssue(*workbench_.Db).GetEndTime(issue);
    lblIssueTime_->setText(
        end == 0 ? QString() : QString::fromStdString(TLotteryDataView::ClosingDateLine(end)));
}

bool TfrmMain::GatherBetSettings(TChip& chip) {
    FillBetSettings(chip);
    return chip.Validate();
}

// Reset first, so nothing from an earlier run remains. Storing CurrentCompound is a side effect
// that the rest of the workbench reads.
void TfrmMain::FillBetSettings(TChipBase& chip) {
    chip.Reset();
    chip.Issue = cbxIssue_->currentText().trimmed().toStdString();
    workbench_.CurrentCompound = fraChip_->CompoundText().toStdString();
    // The grid's bracket form is converted to the comma form the chip expects.
    chip.Compound = TAChipFunc::BracketToComma(workbench_.CurrentCompound);
    // Only the file name of the current result file, not its folder.
    chip.ResultFile = workbench_.Names.CurResult.filename().string();
    chip.Mode = fraChipMode_->ModeName();
    chip.Setting = fraChipMode_->ModeParameter();
}

void TfrmMain::Generate() {
    TdmLottery* db = workbench_.Db && workbench_.Db->IsOpen() ? workbench_.Db.get() : nullptr;
    TChip gathered(*workbench_.CurrentStore, db);
    // Settings are checked before any progress window or snapshot, so a rejected setting leaves
    // the result and history untouched.
    if (!GatherBetSettings(gathered)) {
        TMessageBox::ShowWarning(this, FromUtf8(gathered.Message.empty()
                                                    ? std::string_view("对不起，投注条件设置错误！")
                                                    : std::string_view(gathered.Message)));
        return;
    }
    const std::string summary = fraChip_->SizeLine().toStdString();
    std::string message;
    int64_t count = -1;
    QElapsedTimer timer;
    TfrmProgress::RunTask(
        this, {}, [] {},
        [&] {
            if (count >= 0) ShowResultPage(1, true);
            UpdateHistoryActions();
        },
        [&](TProgress& progress) {
            progress.ShowStatus("获取投注设置");
            timer.start();
            workbench_.UndoList->SaveSnapshot(&progress);
            // A fresh chip bound to the store, database and progress runs the work.
            TChip chip(*workbench_.CurrentStore, db, &progress);
            chip.SetMatrixFolder(workbench_.Folder.ProgramPath("Matrix"));
            // Copies only the TChipBase part, which holds the checked settings; the derived chip
            // keeps its own store, database and progress binding.
            static_cast<TChipBase&>(chip) = static_cast<const TChipBase&>(gathered);
            count = chip.Execute();
            // Zero or a negative count both fail, with the chip's own message.
            if (count <= 0) {
                message = chip.Message;
                return false;
            }
            message = TChipModes::GeneratedMessage(summary, count, timer.elapsed());
            return true;
        });
    // The status-bar summary is refreshed whatever the outcome.
    stpChip_->setText(QStringLiteral("原式：") + fraChip_->SizeLine());
    // Any message, including a failure's, is shown only with ShowChipInfo on.
    if (workbench_.Options.ShowChipInfo && !message.empty())
        TMessageBox::ShowInformation(this, FromUtf8(message));
}

void TfrmMain::SetCurrentIssue(const std::string& issue) {
    workbench_.CurrentIssue = issue;
    // The grid is told the issue even when there is no database pointer.
    fraChip_->ShowIssue(workbench_.Db.get(), issue);
}

void TfrmMain::BuildStatusBar() {
    stpInfo_ = new QLabel(QStringLiteral("就绪"), this);
    stpInfo_->setObjectName(QStringLiteral("stpInfo"));
    stpChip_ = new QLabel(this);
    stpChip_->setObjectName(QStringLiteral("stpChip"));
    // Wide enough for the longest summary the bet grid reports.
    stpChip_->setMinimumWidth(stpChip_->fontMetrics().horizontalAdvance(
        QStringLiteral("原式：14 个三选，0 个双选，共 4782969 注")));
    stpTime_ = new QLabel(this);
    stpTime_->setObjectName(QStringLiteral("stpTime"));
    stpTime_->setMinimumWidth(
        stpTime_->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")));
    stpTime_->setAlignment(Qt::AlignCenter);
    statusBar()->addWidget(stpInfo_, 1);
    statusBar()->addPermanentWidget(stpChip_);
    statusBar()->addPermanentWidget(stpTime_);

    clock_ = new QTimer(this);
    const auto tick = [this] {
        stpTime_->setText(QTime::currentTime().toString(QStringLiteral("H:mm:ss")));
    };
    connect(clock_, &QTimer::timeout, this, tick);
    // Ticks once now so the clock is not blank for its first second, then every 1000 ms.
    tick();
    clock_->start(1000);
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Reset on every show; the startup steps below run only on the first.
    closing_ = false;
    if (shownOnce_) return;
    shownOnce_ = true;
    LoadStartupScheme();
    cbxIssue_->setFocus(Qt::OtherFocusReason);
    // Cleared after the startup scheme is loaded, since loading it marks the scheme modified.
    schemeModified_ = false;

    // After the window is on screen, so that the boxes have it as parent.
    if (!workbench_.StartupNotes.empty()) QTimer::singleShot(0, this, &TfrmMain::ShowStartupNotes);
}

void TfrmMain::ShowStartupNotes() {
    // clear makes the vector certainly empty after the move, so each note is shown once.
    const auto notes = std::move(workbench_.StartupNotes);
    workbench_.StartupNotes.clear();
    for (const auto& note : notes) TMessageBox::ShowWarning(this, QString::fromStdString(note));
}

void TfrmMain::ShowChipSummary() {
    workbench_.CurrentCompound = fraChip_->CompoundText().toStdString();
    stpChip_->setText(QStringLiteral("原式：") + fraChip_->SizeLine());
}

void TfrmMain::CodeInput() {
    fraChip_->InputNumbers();
}

void TfrmMain::ShowResultPage(int page, bool refreshCounts) {
    const TChipStream& store = *workbench_.CurrentStore;
    std::vector<std::string> rows;
    // Rows are read from the store for one page and split into serial and bet before the list is
    // touched.
    store.GetPage(rows, page);
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    for (const auto& row : rows) {
        const auto [number, bet] = TResultList::SplitRow(row);
        auto* item =
            new QTreeWidgetItem({QString::fromStdString(number), QString::fromStdString(bet)});
        item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        items.append(item);
    }
    // Repainting is paused while the old rows are removed and the new ones are added in one call.
    lstResult_->setUpdatesEnabled(false);
    lstResult_->clear();
    lstResult_->addTopLevelItems(items);
    lstResult_->setUpdatesEnabled(true);
    edtCurPage_->setText(QString::number(page));
    // Counts are refreshed only when the result itself changed; paging leaves them alone.
    if (refreshCounts) {
        lblResultCount_->setText(QString::number(store.TotalBets()));
        lblTotalPage_->setText(QString::number(store.PageCount()));
    }
}

void TfrmMain::GoPage(int delta) {
    // delta -1 steps back, +1 steps forward, and 0 jumps to the typed page; an empty optional
    // means no valid page, which warns and focuses the field.
    const auto page = TResultList::TargetPage(edtCurPage_->text().toStdString(), delta,
                                              lblTotalPage_->text().toInt());
    if (!page) {
        TMessageBox::ShowWarning(this, FromUtf8(kMsgBadPageNumber));
        edtCurPage_->setFocus();
        return;
    }
    ShowResultPage(*page, false);
}

void TfrmMain::ChooseResultFile() {
    const QString path = TFileDialog::Open(
        this, QStringLiteral("调出投注结果"),
        QString::fromStdString(workbench_.Options.DefaultChipDir.string()),
        {QStringLiteral("投注结果文件(*.txt)"), QStringLiteral("投注结果文件(*.zsf)"),
         QStringLiteral("超级媒体文件(*.zsm)")});
    if (!path.isEmpty()) LoadResultFile(path);
}

bool TfrmMain::LoadResultFile(const QString& path) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The path is encoded for the file system, and the load can back up the old result in
    // UndoList.
    const auto outcome = TResultList::Load(*workbench_.CurrentStore, workbench_.UndoList.get(),
                                           QFile::encodeName(path).toStdString());
    // The list is redrawn when something was loaded or backed up.
    if (outcome.Loaded || outcome.BackedUp) ShowResultPage(1, true);
    UpdateHistoryActions();
    // The wait cursor is restored before any warning, so the message box has the normal cursor.
    QApplication::restoreOverrideCursor();
    if (!outcome.Message.empty()) TMessageBox::ShowWarning(this, FromUtf8(outcome.Message));
    return outcome.Loaded;
}

void TfrmMain::StepHistory(bool back) {
    TUnDoList& history = *workbench_.UndoList;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // After an undo or redo, page 1 and the counts are redrawn, and any history error is reported
    // after the cursor is restored.
    if (back)
        history.Undo();
    else
        history.Redo();
    ShowResultPage(1, true);
    UpdateHistoryActions();
    QApplication::restoreOverrideCursor();
    if (!history.LastError().empty()) TMessageBox::ShowWarning(this, FromUtf8(history.LastError()));
}

void TfrmMain::UpdateHistoryActions() {
    const TUnDoList* history = workbench_.UndoList.get();
    // With no history object, both actions are disabled.
    actUnDo_->setEnabled(history && history->CanUndo());
    actReDo_->setEnabled(history && history->CanRedo());
}

void TfrmMain::OpenConfig() {
    TfrmConfig config(workbench_, this);
    config.exec();
    // Undo/redo are refreshed after the dialog, whose Apply calls workbench_.ApplyConfig.
    UpdateHistoryActions();
}

bool TfrmMain::GatherScheme() {
    // Starts from an empty scheme, so nothing from an earlier run remains.
    scheme_->Clear();
    const std::string text = frmCommFlt_->GetFilterText();
    // The common filter is added only when its page has text; a missing filter of that name fails
    // the gather.
    if (!text.empty()) {
        TFilter* common = scheme_->FilterByName(kCommonFilterName);
        if (!common) return false;
        common->Text = text;
        common->SetOwnToleranceText(frmCommFlt_->GetErrText());
    }
    const bool on = chkTotalErr_->isChecked();
    if (!supFltRows_->Gather(on)) return false;
    // Only enabled plug-in rows are added; one counts toward total tolerance only when its own box
    // and total tolerance are both checked.
    for (const TDllRow& row : dllRows_) {
        if (!row.Enable->isChecked()) continue;
        TFilter* filter = scheme_->FilterByName(row.Name.toStdString());
        if (!filter) return false;
        filter->Text = scheme_->ExpandModText(row.Text);
        filter->InTotalErr = row.InTotal->isChecked() && on;
    }
    // With total tolerance off, both bounds are passed as 0.
    scheme_->SetTotalErr(on, on ? cbxTotalErr1_->currentText().toInt() : 0,
                         on ? cbxTotalErr2_->currentText().toInt() : 0);
    return true;
}

void TfrmMain::RunFilter() {
    // Passes this window together with the current and filter stores and the gathered scheme.
    TfrmProgress::RunFilter(this, {}, *this, *workbench_.CurrentStore, *workbench_.FilterStore,
                            *scheme_);
}

bool TfrmMain::Prepare(std::string& message) {
    TMessageBox prompt(this);
    const bool gathered = GatherScheme();
    // A scheme that could not be gathered reaches PrepareRun as null, together with the progress
    // window, if one exists.
    return TFilterExecution::PrepareRun(*workbench_.CurrentStore,
                                        gathered ? scheme_.get() : nullptr, prompt,
                                        TfrmProgress::Existing(), message);
}

void TfrmMain::BackupForUndo() {
    // Snapshot under the existing progress window, then undo/redo are refreshed.
    workbench_.UndoList->SaveSnapshot(TfrmProgress::Existing());
    UpdateHistoryActions();
}

void TfrmMain::ReloadResult() {
    ShowResultPage(1, true);
}

void TfrmMain::Finish(const std::string& message, bool cancelled) {
    // The progress window, if any, is closed first, so the messages below have the main window as
    // parent.
    if (TfrmProgress* progress = TfrmProgress::Existing()) progress->Close();
    if (cancelled) {
        // The worker has stopped walking the store; the result before the run is in the history.
        workbench_.CurrentStore->ClearAll();
        ShowResultPage(1, true);
        TMessageBox::ShowWarning(this, FromUtf8(kMsgFilterCancelled));
        return;
    }
    // The filter report is shown only with ShowFltInfo on.
    if (workbench_.Options.ShowFltInfo && !message.empty())
        TMessageBox::ShowInformation(this, FromUtf8(message));
}

} // namespace velquor
