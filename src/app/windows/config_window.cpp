/*
 * Builds the "系统设置" dialog from three tab pages, fills every control from a freshly read
 * TConfigValues, and writes the values back on "应 用" or "确 定". The constructor builds the pages.
 * Show then copies the stored values into the controls, and UpdateEnabled greys the fields that
 * depend on a check box or radio button; toggling those controls calls UpdateEnabled again. Apply
 * re-reads the configuration, overwrites the fields this dialog owns, writes them and has the
 * workbench apply them. accept closes the dialog only when Apply succeeds. shownFolder_ keeps the
 * folder text last shown or saved, so Apply can tell an edited folder from an untouched one.
 */
#include "app/windows/config_window.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/system_info.h"
#include "app/workbench.h"
#include "ui/help.h"
#include "ui/message_box.h"
#include "ui/select_dir_dialog.h"
#include "ui/widget_util.h"

namespace velquor {

namespace {

// Shown by the display group's "设置" button; the dialog itself never changes resolution or font.
constexpr const char* kMsgDisplaySettings = "请使用桌面环境自带的显示设置工具调整分辨率和字体。";

// Creates a check box owned by parent, with a UTF-8 caption and a Latin-1 object name; the caller
// keeps the pointer and places it in a layout.
QCheckBox* Check(QWidget* parent, const char* name, const char* caption) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// Radio buttons made here with the same parent form one auto-exclusive group, so parent decides
// which buttons exclude each other.
QRadioButton* Radio(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QRadioButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// A read-only value label whose text the user can select and copy, e.g. a memory or CPU figure.
QLabel* Value(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

TfrmConfig::TfrmConfig(TWorkbench& workbench, QWidget* parent)
    : QDialog(parent), workbench_(workbench) {
    setObjectName(QStringLiteral("frmConfig"));
    setWindowTitle(QStringLiteral("系统设置"));

    // The tab order fixes the indexes stored as PageConfig: 0 general, 1 bet, 2 network.
    pageConfig_ = new QTabWidget(this);
    pageConfig_->setObjectName(QStringLiteral("pageConfig"));
    pageConfig_->addTab(BuildGeneralPage(), QStringLiteral(" 常规设置 "));
    pageConfig_->addTab(BuildChipPage(), QStringLiteral(" 投注设置 "));
    pageConfig_->addTab(BuildNetworkPage(), QStringLiteral(" 网络配置 "));

    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("确 定"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOk"));
    auto* apply = buttons->addButton(QStringLiteral("应 用"), QDialogButtonBox::ApplyRole);
    apply->setObjectName(QStringLiteral("btnApply"));
    auto* cancel = buttons->addButton(QStringLiteral("取 消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto* help = buttons->addButton(QStringLiteral("帮 助"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("btnHelp"));
    // Enter triggers "确 定", which runs Apply before the dialog closes.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TfrmConfig::accept);
    // Apply's bool result is dropped here; the dialog stays open either way.
    connect(apply, &QPushButton::clicked, this, &TfrmConfig::Apply);
    // Cancel writes nothing more, but settings already written by an earlier "应 用" stay written.
    connect(cancel, &QPushButton::clicked, this, &TfrmConfig::reject);
    // The help button opens the help found under the workbench's help folder name.
    ConnectHelp(*this, help, workbench_.Names.HelpFolder);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pageConfig_);
    layout->addWidget(buttons);
    // The dialog takes its layout's size hint and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The stored values are read once and feed both the controls and the starting tab.
    const TConfigValues values = TConfigValues::Read(*workbench_.Config, workbench_.Folder);
    Show(values);
    // A stored index outside the tabs, e.g. -1 or 5, opens the first tab instead.
    pageConfig_->setCurrentIndex(
        values.PageConfig >= 0 && values.PageConfig < pageConfig_->count() ? values.PageConfig : 0);
}

// Builds the general tab. The resolution, memory and CPU labels are filled once when the tab is
// built and are not refreshed while the dialog stays open.
QWidget* TfrmConfig::BuildGeneralPage() {
    auto* page = new QWidget(this);

    auto* display = new QGroupBox(QStringLiteral("显示属性(&S)"), page);
    display->setObjectName(QStringLiteral("grpDisplay"));
    lblResolution_ = Value(display, "lblResolution");
    auto* font = Value(display, "lblFont");
    // A fixed caption, not read from the system.
    font->setText(QStringLiteral("小字体"));
    auto* displaySet = new QPushButton(QStringLiteral("设置"), display);
    displaySet->setObjectName(QStringLiteral("btnDisplaySet"));
    connect(displaySet, &QPushButton::clicked, this,
            [this] { TMessageBox::ShowInformation(this, QString::fromUtf8(kMsgDisplaySettings)); });
    auto* displayGrid = new QGridLayout(display);
    displayGrid->addWidget(new QLabel(QStringLiteral("分辨率："), display), 0, 0);
    displayGrid->addWidget(lblResolution_, 0, 1);
    displayGrid->addWidget(new QLabel(QStringLiteral("字体："), display), 1, 0);
    displayGrid->addWidget(font, 1, 1);
    // The button spans both grid rows in column 2, and column 1 takes the spare width.
    displayGrid->addWidget(displaySet, 0, 2, 2, 1, Qt::AlignVCenter);
    displayGrid->setColumnStretch(1, 1);

    auto* system = new QGroupBox(QStringLiteral("系统信息"), page);
    system->setObjectName(QStringLiteral("grpSystem"));
    lblTotalMemory_ = Value(system, "lblTotalMemory");
    lblAvailMemory_ = Value(system, "lblAvailMemory");
    lblCpu_ = Value(system, "lblCpu");
    auto* systemForm = new QFormLayout(system);
    systemForm->addRow(QStringLiteral("物理内存："), lblTotalMemory_);
    systemForm->addRow(QStringLiteral("可用内存："), lblAvailMemory_);
    systemForm->addRow(QStringLiteral("CPU类型："), lblCpu_);

    chkShowExceed_ = Check(page, "chkShowExceed", "显示过期彩票期号");
    autoupdate_ = Check(page, "autoupdate", "自动检测软件升级信息");

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(display);
    layout->addWidget(system);
    layout->addWidget(chkShowExceed_);
    layout->addWidget(autoupdate_);
    layout->addStretch(1);

    // Prefers the screen of the window that opened the dialog, then the primary screen; with
    // neither, the resolution label stays empty.
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QSize size = screen->size();
        lblResolution_->setText(FromUtf8(ScreenSizeText(size.width(), size.height())));
    }
    // Memory and CPU are sampled once, when the dialog is built.
    const TSystemInfo info = TSystemInfo::Read();
    lblTotalMemory_->setText(FromUtf8(TSystemInfo::MemoryText(info.TotalMemory)));
    lblAvailMemory_->setText(FromUtf8(TSystemInfo::MemoryText(info.AvailableMemory)));
    lblCpu_->setText(FromUtf8(info.CpuText()));
    return page;
}

// Builds the bet tab: the default folder with its chooser, three info check boxes, the redo count,
// and the three-way clear choice.
QWidget* TfrmConfig::BuildChipPage() {
    auto* page = new QWidget(this);

    auto* folderLabel = new QLabel(QStringLiteral("文件默认打开与保存路径："), page);
    edtDefaultChipDir_ = new QLineEdit(page);
    edtDefaultChipDir_->setObjectName(QStringLiteral("DefaultChipDir"));
    // Wide enough for about 48 'x' characters of the edit's own font.
    edtDefaultChipDir_->setMinimumWidth(
        edtDefaultChipDir_->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 48);
    folderLabel->setBuddy(edtDefaultChipDir_);
    auto* select = new QPushButton(QStringLiteral("选择"), page);
    select->setObjectName(QStringLiteral("btnSelectDir"));
    connect(select, &QPushButton::clicked, this, &TfrmConfig::ChooseFolder);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(edtDefaultChipDir_, 1);
    folderRow->addWidget(select);

    chkShowChipInfo_ = Check(page, "ShowChipInfo", "投注完毕后显示投注结果信息");
    chkShowFltInfo_ = Check(page, "ShowFltInfo", "过滤完毕后显示过滤结果信息");
    chkAutoLoadProj_ = Check(page, "AutoLoadProj", "软件启动时自动调出上一次投注方案");

    chkReDo_ = Check(page, "chkReDo", "允许恢复投注结果次数");
    edtRedoTimes_ = new QSpinBox(page);
    edtRedoTimes_->setObjectName(QStringLiteral("edtRedoTimes"));
    // QSpinBox clamps setValue to this range, so a stored 0 shows as 1 and 150 shows as 99, and
    // Apply writes the clamped value back.
    edtRedoTimes_->setRange(1, 99);
    // Checking "允许恢复投注结果次数" enables the count; unchecking greys it.
    connect(chkReDo_, &QCheckBox::toggled, this, &TfrmConfig::UpdateEnabled);
    auto* redoRow = new QHBoxLayout;
    redoRow->addWidget(chkReDo_);
    redoRow->addWidget(edtRedoTimes_);
    redoRow->addWidget(new QLabel(QStringLiteral("次（该值越大，则所需硬盘空间也越大）"), page));
    redoRow->addStretch(1);

    auto* clearLabel =
        new QLabel(QStringLiteral("高级过滤设置中导入投注结果文件前是否清空原有数据："), page);
    // These three are the only radio buttons parented to the page, so exactly they exclude one
    // another.
    rdbClearYes_ = Radio(page, "rdbClearFlt4LoadYes", "是");
    rdbClearNo_ = Radio(page, "rdbClearFlt4LoadNo", "否");
    rdbClearAsk_ = Radio(page, "rdbClearFlt4LoadAsk", "提示");
    auto* clearRow = new QHBoxLayout;
    clearRow->addSpacing(20);
    clearRow->addWidget(rdbClearYes_);
    clearRow->addWidget(rdbClearNo_);
    clearRow->addWidget(rdbClearAsk_);
    clearRow->addStretch(1);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(folderLabel);
    layout->addLayout(folderRow);
    layout->addSpacing(6);
    layout->addWidget(chkShowChipInfo_);
    layout->addWidget(chkShowFltInfo_);
    layout->addWidget(chkAutoLoadProj_);
    layout->addLayout(redoRow);
    layout->addSpacing(6);
    layout->addWidget(clearLabel);
    layout->addLayout(clearRow);
    layout->addStretch(1);
    return page;
}

// Builds the network tab: three mutually exclusive proxy choices, with host and port fields that
// are usable only for the first one.
QWidget* TfrmConfig::BuildNetworkPage() {
    auto* page = new QWidget(this);
    auto* group = new QGroupBox(QStringLiteral("网络连接设置(&C)"), page);
    group->setObjectName(QStringLiteral("grpNetwork"));

    rdbUseProxy_ = Radio(group, "rdbUseProxy", "使用下面的代理服务器设置");
    rdbUseSysProxy_ = Radio(group, "rdbUseSysProxy", "使用系统 Internet 连接设置");
    rdbNotUseProxy_ = Radio(group, "rdbNotUseProxy", "不使用代理服务器");
    edtProxyIP_ = new QLineEdit(group);
    edtProxyIP_->setObjectName(QStringLiteral("edtProxyIP"));
    // Caps the host text at 255 characters.
    edtProxyIP_->setMaxLength(255);
    edtProxyPort_ = new QLineEdit(group);
    edtProxyPort_->setObjectName(QStringLiteral("edtProxyPort"));
    // Typing is limited to integers from 0 to 65535; the text is saved as typed and trimmed, not
    // converted to a number.
    edtProxyPort_->setValidator(new QIntValidator(0, 65535, edtProxyPort_));
    // Wide enough for six digits plus padding.
    edtProxyPort_->setMaximumWidth(
        edtProxyPort_->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);
    // toggled fires both when this button gains and when it loses the check, so watching this one
    // button covers every change of choice.
    connect(rdbUseProxy_, &QRadioButton::toggled, this, &TfrmConfig::UpdateEnabled);

    auto* hostLabel = new QLabel(QStringLiteral("代理服务器："), group);
    hostLabel->setBuddy(edtProxyIP_);
    auto* portLabel = new QLabel(QStringLiteral("端口号："), group);
    portLabel->setBuddy(edtProxyPort_);
    auto* proxyRow = new QHBoxLayout;
    proxyRow->addSpacing(20);
    proxyRow->addWidget(hostLabel);
    proxyRow->addWidget(edtProxyIP_, 1);
    proxyRow->addWidget(portLabel);
    proxyRow->addWidget(edtProxyPort_);

    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(rdbUseProxy_);
    groupLayout->addLayout(proxyRow);
    groupLayout->addWidget(rdbUseSysProxy_);
    groupLayout->addWidget(rdbNotUseProxy_);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addStretch(1);
    return page;
}

// Copies stored values into the controls; the constructor calls it once, before the first tab is
// chosen.
void TfrmConfig::Show(const TConfigValues& v) {
    chkShowExceed_->setChecked(v.ShowExceed);
    autoupdate_->setChecked(v.AutoUpdate);
    // The folder is shown with the platform's separators; Apply converts it back to forward
    // slashes.
    edtDefaultChipDir_->setText(QDir::toNativeSeparators(FromUtf8(v.DefaultChipDir.string())));
    // The baseline Apply compares against: if the folder text still equals it, its existence is
    // not checked.
    shownFolder_ = edtDefaultChipDir_->text();
    chkShowChipInfo_->setChecked(v.ShowChipInfo);
    chkShowFltInfo_->setChecked(v.ShowFltInfo);
    chkAutoLoadProj_->setChecked(v.AutoLoadProj);
    chkReDo_->setChecked(v.ReDo);
    edtRedoTimes_->setValue(v.RedoTimes);
    // 1 checks "是", 2 checks "否", 0 checks "提示"; any other value checks none, and Apply then
    // writes 0.
    rdbClearYes_->setChecked(v.ClearFlt4Load == 1);
    rdbClearNo_->setChecked(v.ClearFlt4Load == 2);
    rdbClearAsk_->setChecked(v.ClearFlt4Load == 0);
    // UseProxy wins over NotUseProxy; with both false the system settings are chosen, so exactly
    // one button ends up checked.
    if (v.UseProxy)
        rdbUseProxy_->setChecked(true);
    else if (v.NotUseProxy)
        rdbNotUseProxy_->setChecked(true);
    else
        rdbUseSysProxy_->setChecked(true);
    edtProxyIP_->setText(FromUtf8(v.ProxyIP));
    edtProxyPort_->setText(FromUtf8(v.ProxyPort));
    // Needed because setChecked on a box that is already in that state emits no toggled, so the
    // dependent fields would keep a stale enabled state.
    UpdateEnabled();
}

// Enables the redo count only with its check box, and the host and port only with "使用下面的代理服务器设置".
void TfrmConfig::UpdateEnabled() {
    edtRedoTimes_->setEnabled(chkReDo_->isChecked());
    edtProxyIP_->setEnabled(rdbUseProxy_->isChecked());
    edtProxyPort_->setEnabled(rdbUseProxy_->isChecked());
}

// Opens the folder chooser at the trimmed current text; Choose updates folder in place, and the
// edit changes only when the choice is confirmed.
void TfrmConfig::ChooseFolder() {
    QString folder = edtDefaultChipDir_->text().trimmed();
    if (TSelectDirDialog::Choose(this, folder))
        edtDefaultChipDir_->setText(QDir::toNativeSeparators(folder));
}

// On a missing edited folder, shows the error, switches to the bet tab, focuses the folder edit
// and returns false before anything is read or written.
bool TfrmConfig::Apply() {
    // Trimmed and in forward slashes; this form is both checked for existence and stored.
    const QString folder = QDir::fromNativeSeparators(edtDefaultChipDir_->text().trimmed());
    // Only a folder the user typed must exist; the default one is made when first used.
    if (edtDefaultChipDir_->text() != shownFolder_ && !IsExistingFolder(folder.toStdString())) {
        TMessageBox::ShowError(
            this, FromUtf8(InvalidPathMessage(edtDefaultChipDir_->text().toStdString())));
        pageConfig_->setCurrentWidget(edtDefaultChipDir_->parentWidget());
        edtDefaultChipDir_->setFocus();
        return false;
    }
    // Re-read so that settings this dialog does not show keep their stored values when Write runs.
    TConfigValues v = TConfigValues::Read(*workbench_.Config, workbench_.Folder);
    v.ShowExceed = chkShowExceed_->isChecked();
    v.AutoUpdate = autoupdate_->isChecked();
    // Stores the folder with exactly one trailing slash added when missing, e.g. "D:\bets" becomes
    // "D:/bets/" and "D:/bets/" stays as it is.
    v.DefaultChipDir = folder.endsWith(QLatin1Char('/'))
                           ? folder.toStdString()
                           : (folder + QLatin1Char('/')).toStdString();
    v.ShowChipInfo = chkShowChipInfo_->isChecked();
    v.ShowFltInfo = chkShowFltInfo_->isChecked();
    v.AutoLoadProj = chkAutoLoadProj_->isChecked();
    v.ReDo = chkReDo_->isChecked();
    v.RedoTimes = edtRedoTimes_->value();
    // The inverse of Show's mapping: "是" 1, "否" 2, otherwise 0.
    v.ClearFlt4Load = rdbClearYes_->isChecked() ? 1 : rdbClearNo_->isChecked() ? 2 : 0;
    // The open tab is saved, so the next dialog starts on it.
    v.PageConfig = pageConfig_->currentIndex();
    // Each flag comes from its own radio button; after Show exactly one is checked, so at most one
    // flag is true.
    v.UseProxy = rdbUseProxy_->isChecked();
    v.UseSysProxy = rdbUseSysProxy_->isChecked();
    v.NotUseProxy = rdbNotUseProxy_->isChecked();
    v.ProxyIP = edtProxyIP_->text().trimmed().toStdString();
    v.ProxyPort = edtProxyPort_->text().trimmed().toStdString();
    v.Write(*workbench_.Config);
    // Written first, then applied, so the workbench picks up the new values at once.
    workbench_.ApplyConfig();
    // The saved text becomes the new baseline, so a second Apply without edits skips the folder
    // check.
    shownFolder_ = edtDefaultChipDir_->text();
    return true;
}

// Closes only when Apply succeeded; otherwise the dialog stays on the folder error.
void TfrmConfig::accept() {
    if (Apply()) QDialog::accept();
}

} // namespace velquor
