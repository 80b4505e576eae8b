#include "app/windows/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTime>
#include <QTimer>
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
#include "filters/windows/sup_flt_rows.h"
#include "ui/lot_fs_chip_panel.h"
#include "ui/message_box.h"
#include "ui/progress_window.h"
#include "ui/widget_util.h"

namespace velquor {

namespace {

// A column header's menu button; disabled until it has a menu.
QToolButton* MenuButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setAutoRaise(true);
    button->setEnabled(false);
    QPalette light = button->palette();
    light.setColor(QPalette::Active, QPalette::ButtonText, Qt::white);
    light.setColor(QPalette::Inactive, QPalette::ButtonText, Qt::white);
    light.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0xa8, 0xbe, 0xd4));
    button->setPalette(light);
    return button;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
    return NewButton(parent, name, QString::fromUtf8(caption));
}

QLabel* Label(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    if (name) label->setObjectName(QString::fromLatin1(name));
    return label;
}

// The pages whose filters come later still show where they will be.
QWidget* LaterPage(QWidget* parent, const QString& name) {
    auto* page = new QWidget(parent);
    page->setObjectName(name);
    auto* note = new QLabel(QStringLiteral("本页的过滤条件将在以后提供。"), page);
    note->setAlignment(Qt::AlignCenter);
    note->setEnabled(false);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(note);
    return page;
}

// Both bound boxes of the total tolerance offer 0 to the number of failures
// the scheme can count.
constexpr int kTotalErrLimit = 42;

} // namespace

TfrmMain::TfrmMain(TWorkbench& workbench, QWidget* parent)
    : QMainWindow(parent), workbench_(workbench) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("足彩Velquor"));
    if (!workbench_.CurrentStore) workbench_.CreateStores();
    OpenLotteryDatabase();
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

    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(splitter);
    setCentralWidget(central);

    BuildMenus();
    UpdateDataActions();
    BuildStatusBar();
    connect(fraChip_, &TfraLotFsChip::changed, this, [this] {
        ShowChipSummary();
        schemeModified_ = true;
    });
    ShowChipSummary();
    connect(frmCommFlt_, &TfrmCommFlt::modified, this, [this] { schemeModified_ = true; });
    frmCommFlt_->SetAssistant([this](const QString& indicator) {
        return ExecuteFilterAssistant(workbench_, FromUtf8(kCommonFilterName), indicator, 0, this);
    });
    TotalErrToggled(false);
    ShowResultPage(1, true);
    UpdateHistoryActions();
    RefreshIssues();

    QSize size(1280, 800);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size());
    resize(size);
    // The bet column as wide as its panel needs; filters and result share the rest.
    const int chipWidth = splitter->widget(0)->sizeHint().width();
    const int rest = std::max(size.width() - chipWidth - 24, 200);
    splitter->setSizes({chipWidth, rest / 2, rest - rest / 2});
}

TfrmMain::~TfrmMain() {
    if (workbench_.ResultHost == this) workbench_.ResultHost = nullptr;
}

QWidget* TfrmMain::BuildColumn(const QString& name, const QString& title, QWidget* menuButton,
                               QWidget* body) {
    auto* column = new QFrame(this);
    column->setObjectName(name);
    column->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->setSpacing(6);

    auto* header = new QFrame(column);
    header->setObjectName(name + QStringLiteral("Header"));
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
    headerLayout->addWidget(caption, 1);
    if (menuButton) headerLayout->addWidget(menuButton);
    layout->addWidget(header);

    auto* bodyLayout = new QVBoxLayout;
    bodyLayout->setContentsMargins(6, 0, 6, 0);
    bodyLayout->addWidget(body);
    layout->addLayout(bodyLayout, 1);
    return column;
}

QWidget* TfrmMain::BuildChipColumn() {
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    fraChip_ = new TfraLotFsChip(body);
    layout->addWidget(fraChip_);
    fraChipMode_ = new TfraChipMode(
        workbench_, [this] { return fraChip_->CompoundText(); }, body);
    fraChipMode_->setObjectName(QStringLiteral("fraChipMode"));
    connect(fraChipMode_, &TfraChipMode::changed, this, [this] { schemeModified_ = true; });
    layout->addWidget(fraChipMode_);

    cbxIssue_ = new QComboBox(body);
    cbxIssue_->setObjectName(QStringLiteral("cbxIssue"));
    cbxIssue_->setMinimumContentsLength(8);
    lblIssueTime_ = new QLabel(body);
    lblIssueTime_->setObjectName(QStringLiteral("lblIssueTime"));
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
    btnChip_ = btnChip;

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
    supFltRows_->SetBeforeEdit(
        [this] { workbench_.CurrentCompound = fraChip_->CompoundText().toStdString(); });
    connect(supFltRows_, &TSupFltRows::modified, this, [this] { schemeModified_ = true; });
    const struct {
        const char* name;
        const char* caption;
    } pages[] = {{"tabSupFltA", "高级A"}, {"tabSupFltB", "高级B"}, {"tabSupFltC", "高级C"}};
    for (const auto& p : pages) {
        QWidget* page = supFltRows_->BuildPage(QString::fromUtf8(p.caption), pcFilter_);
        page->setObjectName(QString::fromLatin1(p.name));
        pcFilter_->addTab(page, QString::fromUtf8(p.caption));
    }
    // "高级C" holds no rows; it is kept for the layout of older schemes.
    pcFilter_->setTabVisible(pcFilter_->count() - 1, false);
    pcFilter_->addTab(LaterPage(pcFilter_, QStringLiteral("tabDllFlt")),
                      QStringLiteral("过滤插件"));

    chkTotalErr_ = new QCheckBox(body);
    chkTotalErr_->setObjectName(QStringLiteral("chkTotalErr"));
    chkTotalErr_->setToolTip(QStringLiteral("总容错"));
    cbxTotalErr1_ = new QComboBox(body);
    cbxTotalErr1_->setObjectName(QStringLiteral("cbxTotalErr1"));
    cbxTotalErr2_ = new QComboBox(body);
    cbxTotalErr2_->setObjectName(QStringLiteral("cbxTotalErr2"));
    for (int n = 0; n <= kTotalErrLimit; ++n) {
        cbxTotalErr1_->addItem(QString::number(n));
        cbxTotalErr2_->addItem(QString::number(n));
    }
    cbxTotalErr1_->setCurrentIndex(0);
    cbxTotalErr2_->setCurrentIndex(4);
    cbxTotalErr1_->setMaxVisibleItems(16);
    cbxTotalErr2_->setMaxVisibleItems(16);
    connect(chkTotalErr_, &QCheckBox::toggled, this, &TfrmMain::TotalErrToggled);
    btnFilter_ = Button(body, "btnFilter", "过滤 >>");

    auto* totalRow = new QHBoxLayout;
    totalRow->addWidget(chkTotalErr_);
    totalRow->addWidget(cbxTotalErr1_);
    totalRow->addWidget(Label(body, "lblTotalErr", QStringLiteral("≤总容错≤")));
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
    lstResult_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    lstResult_->header()->setFont(font());
    // Long compound rows scroll sideways rather than being cut.
    lstResult_->header()->setStretchLastSection(false);
    lstResult_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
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
    connect(lstResult_, &QWidget::customContextMenuRequested, menu, [this, menu](const QPoint& at) {
        menu->popup(lstResult_->viewport()->mapToGlobal(at));
    });
    return BuildColumn(QStringLiteral("colResult"), QStringLiteral("③ 投注结果"), menuButton, body);
}

void TfrmMain::BuildMenus() {
    actCodeRandom_ = new QAction(QStringLiteral("随机选号"), this);
    actCodeRandom_->setObjectName(QStringLiteral("actCodeRandom"));
    connect(actCodeRandom_, &QAction::triggered, fraChip_, [this] { fraChip_->RandomFill(); });
    actCodeSelectAll_ = new QAction(QStringLiteral("选择全部号码"), this);
    actCodeSelectAll_->setObjectName(QStringLiteral("actCodeSelectAll"));
    connect(actCodeSelectAll_, &QAction::triggered, fraChip_, &TfraLotFsChip::SelectAll);
    actCodeClearAll_ = new QAction(QStringLiteral("清除全部号码"), this);
    actCodeClearAll_->setObjectName(QStringLiteral("actCodeClearAll"));
    connect(actCodeClearAll_, &QAction::triggered, fraChip_, &TfraLotFsChip::ClearAll);
    actCodeInput_ = new QAction(QStringLiteral("号码录入"), this);
    actCodeInput_->setObjectName(QStringLiteral("actCodeInput"));
    actCodeInput_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    connect(actCodeInput_, &QAction::triggered, this, &TfrmMain::CodeInput);
    actFileExit_ = new QAction(QStringLiteral("退出(&X)"), this);
    actFileExit_->setObjectName(QStringLiteral("actFileExit"));
    connect(actFileExit_, &QAction::triggered, this, &QWidget::close);
    actFilter_ = new QAction(QStringLiteral("过滤"), this);
    actFilter_->setObjectName(QStringLiteral("actFilter"));
    actFilter_->setShortcut(QKeySequence(Qt::Key_F6));
    connect(actFilter_, &QAction::triggered, this, &TfrmMain::RunFilter);
    connect(btnFilter_, &QPushButton::clicked, actFilter_, &QAction::trigger);
    btnFilter_->setToolTip(QStringLiteral("过滤 (F6)"));
    actLoadResult_ = new QAction(QStringLiteral("调出投注结果"), this);
    actLoadResult_->setObjectName(QStringLiteral("actLoadResult"));
    connect(actLoadResult_, &QAction::triggered, this, &TfrmMain::ChooseResultFile);
    actUnDo_ = new QAction(QStringLiteral("投注结果恢复"), this);
    actUnDo_->setObjectName(QStringLiteral("actUnDo"));
    actUnDo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    connect(actUnDo_, &QAction::triggered, this, [this] { StepHistory(true); });
    actReDo_ = new QAction(QStringLiteral("投注结果重做"), this);
    actReDo_->setObjectName(QStringLiteral("actReDo"));
    actReDo_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    connect(actReDo_, &QAction::triggered, this, [this] { StepHistory(false); });
    actChip_ = new QAction(QStringLiteral("投注"), this);
    actChip_->setObjectName(QStringLiteral("actChip"));
    actChip_->setShortcut(QKeySequence(Qt::Key_F5));
    connect(actChip_, &QAction::triggered, this, &TfrmMain::Generate);
    connect(btnChip_, &QPushButton::clicked, actChip_, &QAction::trigger);
    actSysConfig_ = new QAction(QStringLiteral("系统设置"), this);
    actSysConfig_->setObjectName(QStringLiteral("actSysConfig"));
    connect(actSysConfig_, &QAction::triggered, this, &TfrmMain::OpenConfig);

    // The bet menu lives on a column button; the window keeps its shortcuts alive.
    auto* chipMenu = findChild<QMenu*>(QStringLiteral("mnuChip"));
    chipMenu->addAction(actCodeRandom_);
    chipMenu->addAction(actCodeSelectAll_);
    chipMenu->addAction(actCodeClearAll_);
    chipMenu->addSeparator();
    chipMenu->addAction(actCodeInput_);
    auto* actBetChip = chipMenu->addAction(QStringLiteral("赔率回填"));
    actBetChip->setObjectName(QStringLiteral("actBetChip"));
    connect(actBetChip, &QAction::triggered, this, [this] {
        const QString compound = PickOddsChip(workbench_, this);
        if (compound.isEmpty()) return;
        fraChip_->SetFromText(compound);
        schemeModified_ = true;
    });
    chipMenu->addSeparator();
    chipMenu->addAction(actChip_);
    addActions({actCodeRandom_, actCodeSelectAll_, actCodeClearAll_, actCodeInput_, actChip_});

    findChild<QMenu*>(QStringLiteral("mnuFilter"))->addAction(actFilter_);
    auto* resultMenu = findChild<QMenu*>(QStringLiteral("mnuResult"));
    resultMenu->addAction(actLoadResult_);
    resultMenu->addSeparator();
    QMenu* sortMenu = resultMenu->addMenu(QStringLiteral("投注结果排序"));
    sortMenu->setObjectName(QStringLiteral("mnuResultSort"));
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
        connect(item, &QAction::triggered, this, [this, mode = mode] { SortResult(mode); });
    }
    sortMenu->addSeparator();
    QAction* shuffle = sortMenu->addAction(QStringLiteral("乱序重排"));
    QMenu* freeShrink = resultMenu->addMenu(QStringLiteral("自由缩水"));
    freeShrink->setObjectName(QStringLiteral("mnuFreeShrink"));
    QMenu* resultShrink = resultMenu->addMenu(QStringLiteral("投注结果缩水"));
    resultShrink->setObjectName(QStringLiteral("mnuResultShrink"));
    for (int kind = 101; kind <= 103; ++kind) {
        QAction* item =
            freeShrink->addAction(QStringLiteral("中14保%1缩水").arg(kMatches + 100 - kind));
        item->setObjectName(QStringLiteral("actShrink%1").arg(kind));
        connect(item, &QAction::triggered, this, [this, kind] { ShrinkResult(kind); });
    }
    for (int kind = 1; kind <= 10; ++kind) {
        QAction* item =
            resultShrink->addAction(QStringLiteral("中14保%1缩水").arg(kMatches - kind));
        item->setObjectName(QStringLiteral("actShrink%1").arg(kind));
        connect(item, &QAction::triggered, this, [this, kind] { ShrinkResult(kind); });
    }
    shuffle->setObjectName(QStringLiteral("actResultShuffle"));
    connect(shuffle, &QAction::triggered, this, &TfrmMain::ShuffleResult);
    addAction(actFilter_);

    QMenu* file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    file->setObjectName(QStringLiteral("mnuFile"));
    file->addAction(actLoadResult_);
    file->addSeparator();
    file->addAction(actFileExit_);
    QMenu* result = menuBar()->addMenu(QStringLiteral("投注结果(&R)"));
    result->setObjectName(QStringLiteral("mnuResultMain"));
    result->addAction(actUnDo_);
    result->addAction(actReDo_);
    QMenu* data = menuBar()->addMenu(QStringLiteral("数据图表(&I)"));
    data->setObjectName(QStringLiteral("mnuData"));
    // Tooltips tell why the items are disabled when the database is not open.
    data->setToolTipsVisible(true);
    const char* dataItems[] = {"开奖记录维护", "对阵表维护", "赔率数据维护", "媒体数据维护"};
    for (int code = 0; code < static_cast<int>(actDataBouns_.size()); ++code) {
        auto* action = new QAction(QString::fromUtf8(dataItems[code]), this);
        action->setObjectName(QStringLiteral("actDataBouns%1").arg(code));
        action->setData(code);
        connect(action, &QAction::triggered, this, [this, code] { OpenLotteryData(code); });
        data->addAction(action);
        actDataBouns_[code] = action;
    }
    actDataBouns_[0]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    addAction(actDataBouns_[0]);
    QMenu* system = menuBar()->addMenu(QStringLiteral("系统(&S)"));
    system->setObjectName(QStringLiteral("mnuSystem"));
    system->addAction(actSysConfig_);
}

void TfrmMain::SortResult(int mode) {
    TChipStream& store = *workbench_.CurrentStore;
    if (store.RecordCount() < 2) return;
    std::string odds;
    if (TChipStream::IsOddsSort(mode)) {
        if (!workbench_.Db || !workbench_.Db->IsOpen()) {
            TMessageBox::ShowWarning(this, FromUtf8(dbError_));
            return;
        }
        TMessageBox prompt(this);
        odds = TEuroBet(*workbench_.Db).GetIssueOddsOrAsk(workbench_.CurrentIssue, prompt, [this] {
            return PickOdds(workbench_, this).toStdString();
        });
        if (odds.empty()) return;
    }
    TfrmProgress::RunTask(this, {}, {}, {},
                          [&](TProgress& progress) { return store.SortBy(mode, &progress, odds); });
    ShowResultPage(1, true);
}

void TfrmMain::ShrinkResult(int kind) {
    TChipStream& store = *workbench_.CurrentStore;
    if (store.RecordCount() == 0) {
        TMessageBox::ShowInformation(this, QStringLiteral("投注结果为空，请先进行投注操作！"));
        return;
    }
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
    if (count < 0)
        message = reason.empty() ? "缩水操作被用户取消！" : reason;
    else
        message = "缩水处理前：" + before.toStdString() + " 注\r\n缩水处理后：" +
                  std::to_string(count) + " 注" + (reason.empty() ? "" : "\r\n" + reason);
    ShowResultPage(1, true);
    message += "\r耗时：" + TChipModes::SecondsText(timer.elapsed()) + "秒";
    if (workbench_.Options.ShowChipInfo || count < 0)
        TMessageBox::ShowInformation(this, FromUtf8(message));
}

void TfrmMain::ShuffleResult() {
    TChipStream& store = *workbench_.CurrentStore;
    if (store.RecordCount() < 2) return;
    store.Shuffle();
    ShowResultPage(1, false);
}

void TfrmMain::OpenLotteryDatabase() {
    if (workbench_.Db && workbench_.Db->IsOpen()) return;
    // A workbench without program folder has no database to open.
    if (workbench_.Folder.Root().empty()) {
        dbError_ = "没有程序数据文件夹，彩票数据库没有打开。";
        return;
    }
    std::string error;
    if (workbench_.OpenDatabase(error)) return;
    dbError_ = error;
    workbench_.StartupNotes.push_back(error);
}

void TfrmMain::UpdateDataActions() {
    const bool open = workbench_.Db && workbench_.Db->IsOpen();
    for (QAction* action : actDataBouns_) {
        action->setEnabled(open);
        action->setToolTip(open ? action->text() : FromUtf8(dbError_));
    }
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
        const bool all = workbench_.Config->ReadBool("SYSTEM", "chkShowExceed", true);
        for (const auto& issue : SplitLines(lot.GetIssueList(all)))
            issues << QString::fromStdString(Trim(issue));
        // The issue current yesterday: one that closed today is still offered.
        current = lot.GetCurrentIssue(lot.Today() - 1);
    }
    const QSignalBlocker block(cbxIssue_);
    cbxIssue_->clear();
    cbxIssue_->addItems(issues);
    int index = cbxIssue_->findText(QString::fromStdString(current));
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
    if (workbench_.Db && workbench_.Db->IsOpen()) end = TLotIssue(*workbench_.Db).GetEndTime(issue);
    lblIssueTime_->setText(
        end == 0 ? QString() : QString::fromStdString(TLotteryDataView::ClosingDateLine(end)));
}

bool TfrmMain::GatherBetSettings(TChip& chip) {
    chip.Reset();
    chip.Issue = cbxIssue_->currentText().trimmed().toStdString();
    workbench_.CurrentCompound = fraChip_->CompoundText().toStdString();
    chip.Compound = TAChipFunc::BracketToComma(workbench_.CurrentCompound);
    chip.ResultFile = workbench_.Names.CurResult.filename().string();
    chip.Mode = fraChipMode_->ModeName();
    chip.Setting = fraChipMode_->ModeParameter();
    return chip.Validate();
}

void TfrmMain::Generate() {
    TdmLottery* db = workbench_.Db && workbench_.Db->IsOpen() ? workbench_.Db.get() : nullptr;
    TChip gathered(*workbench_.CurrentStore, db);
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
            TChip chip(*workbench_.CurrentStore, db, &progress);
            chip.SetMatrixFolder(workbench_.Folder.ProgramPath("Matrix"));
            static_cast<TChipBase&>(chip) = static_cast<const TChipBase&>(gathered);
            count = chip.Execute();
            if (count <= 0) {
                message = chip.Message;
                return false;
            }
            message = TChipModes::GeneratedMessage(summary, count, timer.elapsed());
            return true;
        });
    stpChip_->setText(QStringLiteral("原式：") + fraChip_->SizeLine());
    if (workbench_.Options.ShowChipInfo && !message.empty())
        TMessageBox::ShowInformation(this, FromUtf8(message));
}

void TfrmMain::SetCurrentIssue(const std::string& issue) {
    workbench_.CurrentIssue = issue;
    TArrTeamVs matches;
    if (workbench_.Db && workbench_.Db->IsOpen() && !issue.empty())
        matches = TLotIssue(*workbench_.Db).GetMatches(issue);
    fraChip_->SetIssueMatches(matches);
}

void TfrmMain::BuildStatusBar() {
    stpInfo_ = new QLabel(QStringLiteral("就绪"), this);
    stpInfo_->setObjectName(QStringLiteral("stpInfo"));
    stpChip_ = new QLabel(this);
    stpChip_->setObjectName(QStringLiteral("stpChip"));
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
    tick();
    clock_->start(1000);
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shownOnce_) return;
    shownOnce_ = true;
    // After the window is on screen, so that the boxes have it as parent.
    if (!workbench_.StartupNotes.empty()) QTimer::singleShot(0, this, &TfrmMain::ShowStartupNotes);
}

void TfrmMain::ShowStartupNotes() {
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

void TfrmMain::TotalErrToggled(bool on) {
    cbxTotalErr1_->setEnabled(on);
    cbxTotalErr2_->setEnabled(on);
    frmCommFlt_->SetErrAllowed(on);
    supFltRows_->SetTotalErr(on);
}

void TfrmMain::ShowResultPage(int page, bool refreshCounts) {
    const TChipStream& store = *workbench_.CurrentStore;
    std::vector<std::string> rows;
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
    lstResult_->setUpdatesEnabled(false);
    lstResult_->clear();
    lstResult_->addTopLevelItems(items);
    lstResult_->setUpdatesEnabled(true);
    edtCurPage_->setText(QString::number(page));
    if (refreshCounts) {
        lblResultCount_->setText(QString::number(store.TotalBets()));
        lblTotalPage_->setText(QString::number(store.PageCount()));
    }
}

void TfrmMain::GoPage(int delta) {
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
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("调出投注结果"),
        QString::fromStdString(workbench_.Options.DefaultChipDir.string()),
        QStringLiteral("投注结果文件(*.txt);;投注结果文件(*.zsf);;超级媒体文件(*.zsm)"));
    if (!path.isEmpty()) LoadResultFile(path);
}

bool TfrmMain::LoadResultFile(const QString& path) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto outcome = TResultList::Load(*workbench_.CurrentStore, workbench_.UndoList.get(),
                                           QFile::encodeName(path).toStdString());
    if (outcome.Loaded || outcome.BackedUp) ShowResultPage(1, true);
    UpdateHistoryActions();
    QApplication::restoreOverrideCursor();
    if (!outcome.Message.empty()) TMessageBox::ShowWarning(this, FromUtf8(outcome.Message));
    return outcome.Loaded;
}

void TfrmMain::StepHistory(bool back) {
    TUnDoList& history = *workbench_.UndoList;
    QApplication::setOverrideCursor(Qt::WaitCursor);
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
    actUnDo_->setEnabled(history && history->CanUndo());
    actReDo_->setEnabled(history && history->CanRedo());
}

void TfrmMain::OpenConfig() {
    TfrmConfig config(workbench_, this);
    config.exec();
    UpdateHistoryActions();
}

bool TfrmMain::GatherScheme() {
    scheme_->Clear();
    const std::string text = frmCommFlt_->GetFilterText();
    if (!text.empty()) {
        TFilter* common = scheme_->FilterByName(kCommonFilterName);
        if (!common) return false;
        common->Text = text;
        common->SetOwnToleranceText(frmCommFlt_->GetErrText());
    }
    const bool on = chkTotalErr_->isChecked();
    if (!supFltRows_->Gather(on)) return false;
    scheme_->SetTotalErr(on, on ? cbxTotalErr1_->currentText().toInt() : 0,
                         on ? cbxTotalErr2_->currentText().toInt() : 0);
    return true;
}

void TfrmMain::RunFilter() {
    TfrmProgress::RunFilter(this, {}, *this, *workbench_.CurrentStore, *workbench_.FilterStore,
                            *scheme_);
}

bool TfrmMain::Prepare(std::string& message) {
    TMessageBox prompt(this);
    const bool gathered = GatherScheme();
    return TFilterExecution::PrepareRun(*workbench_.CurrentStore,
                                        gathered ? scheme_.get() : nullptr, prompt,
                                        TfrmProgress::Existing(), message);
}

void TfrmMain::BackupForUndo() {
    workbench_.UndoList->SaveSnapshot(TfrmProgress::Existing());
    UpdateHistoryActions();
}

void TfrmMain::ReloadResult() {
    ShowResultPage(1, true);
}

void TfrmMain::Finish(const std::string& message, bool cancelled) {
    if (TfrmProgress* progress = TfrmProgress::Existing()) progress->Close();
    if (cancelled) {
        // The worker has stopped walking the store; the result before the run is in the history.
        workbench_.CurrentStore->ClearAll();
        ShowResultPage(1, true);
        TMessageBox::ShowWarning(this, FromUtf8(kMsgFilterCancelled));
        return;
    }
    if (workbench_.Options.ShowFltInfo && !message.empty())
        TMessageBox::ShowInformation(this, FromUtf8(message));
}

} // namespace velquor
