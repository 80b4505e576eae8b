#include "app/windows/main_window.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/workbench.h"
#include "ui/lot_fs_chip_panel.h"

namespace velquor {

namespace {

QFrame* Placeholder(QWidget* parent, const QString& name) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return frame;
}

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

} // namespace

TfrmMain::TfrmMain(TWorkbench& workbench, QWidget* parent)
    : QMainWindow(parent), workbench_(workbench) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("足彩Velquor"));

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splColumns"));
    splitter->setChildrenCollapsible(false);
    splitter->setHandleWidth(6);
    splitter->addWidget(BuildChipColumn());
    splitter->addWidget(
        BuildColumn(QStringLiteral("colFilter"), QStringLiteral("② 设置过滤条件并过滤"),
                    MenuButton(this, QStringLiteral("btnFilterMenu"), QStringLiteral("过滤操作")),
                    Placeholder(this, QStringLiteral("pnlFilter"))));
    splitter->addWidget(
        BuildColumn(QStringLiteral("colResult"), QStringLiteral("③ 投注结果"),
                    MenuButton(this, QStringLiteral("btnResultMenu"), QStringLiteral("结果处理")),
                    Placeholder(this, QStringLiteral("pnlResult"))));
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setStretchFactor(2, 1);

    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(splitter);
    setCentralWidget(central);

    BuildMenus();
    BuildStatusBar();
    connect(fraChip_, &TfraLotFsChip::changed, this, [this] {
        ShowChipSummary();
        schemeModified_ = true;
    });
    ShowChipSummary();

    QSize size(1280, 800);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size());
    resize(size);
    // The bet column as wide as its panel needs; filters and result share the rest.
    const int chipWidth = splitter->widget(0)->sizeHint().width();
    const int rest = std::max(size.width() - chipWidth - 24, 200);
    splitter->setSizes({chipWidth, rest / 2, rest - rest / 2});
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
    layout->addWidget(Placeholder(body, QStringLiteral("pnlChipMode")), 1);

    QToolButton* menuButton =
        MenuButton(this, QStringLiteral("btnChipMenu"), QStringLiteral("投注操作"));
    menuButton->setEnabled(true);
    auto* menu = new QMenu(menuButton);
    menu->setObjectName(QStringLiteral("mnuChip"));
    menuButton->setMenu(menu);
    return BuildColumn(QStringLiteral("colChip"), QStringLiteral("① 设置投注复式并投注"),
                       menuButton, body);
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

    // The bet menu lives on a column button; the window keeps its shortcuts alive.
    auto* chipMenu = findChild<QMenu*>(QStringLiteral("mnuChip"));
    chipMenu->addAction(actCodeRandom_);
    chipMenu->addAction(actCodeSelectAll_);
    chipMenu->addAction(actCodeClearAll_);
    chipMenu->addSeparator();
    chipMenu->addAction(actCodeInput_);
    addActions({actCodeRandom_, actCodeSelectAll_, actCodeClearAll_, actCodeInput_});

    QMenu* file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    file->setObjectName(QStringLiteral("mnuFile"));
    file->addAction(actFileExit_);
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

void TfrmMain::ShowChipSummary() {
    workbench_.CurrentCompound = fraChip_->CompoundText().toStdString();
    stpChip_->setText(QStringLiteral("原式：") + fraChip_->SizeLine());
}

void TfrmMain::CodeInput() {
    fraChip_->InputNumbers();
}

} // namespace velquor
