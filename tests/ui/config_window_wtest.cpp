/*
 * Exercises the system settings dialog TfrmConfig against a fresh program folder. It covers what
 * the dialog shows when no configuration file exists, what Apply, OK and Cancel write to derud.ini
 * and push into the workbench, how some controls enable or disable others, which page opens from
 * the stored pageConfig value, and the check that a typed or chosen folder exists. Each test
 * builds its own THome, so no ini file or workbench state carries from one test to the next.
 * Written values are read back from disk through TExtIniFile under the SYSTEM section. Message
 * boxes are observed through a TMessageBox::TScript that lives across the click expected to raise
 * them.
 */
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <memory>

#include "app/lottery_init.h"
#include "app/windows/config_window.h"
#include "app/workbench.h"
#include "core/ext_ini_file.h"
#include "ui/message_box.h"
#include "ui/select_dir_dialog.h"
#include "ui/window_test_support.h"

using velquor::TfrmConfig;
using velquor::TMessageBox;
using velquor::TMessageKind;
using velquor::TWorkbench;

namespace {

// A program folder of its own with no configuration file yet.
struct THome {
    // Declared before workbench, so the folder exists when the constructor hands its path to Run.
    // It is also destroyed after the workbench.
    QTemporaryDir dir;
    TWorkbench workbench;
    // A failed setup aborts the whole program through qFatal instead of failing one test, because
    // no test can run on a workbench that did not initialise.
    THome() {
        std::string error;
        if (!velquor::TLotteryInit::Run(workbench, dir.path().toStdString(), error))
            qFatal("program folder: %s", error.c_str());
    }
    // The tests that must leave nothing on disk check this path for existence rather than reading
    // it.
    std::filesystem::path ConfigFile() const {
        return std::filesystem::path(dir.path().toStdString()) / "derud.ini";
    }
    std::string Stored(const char* key) const {
        // True is stored as "1 ".
        return QString::fromStdString(
                   velquor::TExtIniFile(ConfigFile()).ReadString("SYSTEM", key, "<none>"))
            .trimmed()
            .toStdString();
    }
};

template <class T> T* Find(QWidget& window, const char* name) {
    return velquor::test::FindChild<T>(window, name);
}

// Goes through a real mouse press and release, so the button's clicked signal fires as it would
// for a user.
void Click(QWidget& window, const char* button) {
    QTest::mouseClick(Find<QPushButton>(window, button), Qt::LeftButton);
}

} // namespace

class TConfigWindowTest : public QObject {
    Q_OBJECT
private slots:
    void defaultsWithNoFile();
    void applyWritesAndAppliesAtOnce();
    void okAppliesAndCloses();
    void cancelWritesNothing();
    void undoSpinFollowsItsBox();
    void proxyFieldsFollowTheFirstChoice();
    void pageFromPageConfig_data();
    void pageFromPageConfig();
    void typedFolderMustExist();
    void folderChooserRefusesAMissingFolder();
};

// Merely constructing the window, without showing it or pressing anything, must not create the
// configuration file.
void TConfigWindowTest::defaultsWithNoFile() {
    THome home;
    TfrmConfig window(home.workbench);
    QCOMPARE(window.objectName(), QStringLiteral("frmConfig"));
    QCOMPARE(window.windowTitle(), QStringLiteral("系统设置"));
    auto* pages = Find<QTabWidget>(window, "pageConfig");
    QCOMPARE(pages->count(), 3);
    QCOMPARE(pages->tabText(0), QStringLiteral(" 常规设置 "));
    QCOMPARE(pages->tabText(1), QStringLiteral(" 投注设置 "));
    QCOMPARE(pages->tabText(2), QStringLiteral(" 网络配置 "));
    QCOMPARE(pages->currentIndex(), 0);

    // With no file, each of these six boxes starts checked.
    for (const char* box :
         {"chkShowExceed", "autoupdate", "ShowChipInfo", "ShowFltInfo", "AutoLoadProj", "chkReDo"})
        QVERIFY2(Find<QCheckBox>(window, box)->isChecked(), box);
    // The undo count defaults to 5 and is enabled because chkReDo starts checked.
    QCOMPARE(Find<QSpinBox>(window, "edtRedoTimes")->value(), 5);
    QVERIFY(Find<QSpinBox>(window, "edtRedoTimes")->isEnabled());
    // Separators are normalised so the comparison holds on Windows. The default chip folder is the
    // User subfolder, with a trailing slash.
    QCOMPARE(QDir::fromNativeSeparators(Find<QLineEdit>(window, "DefaultChipDir")->text()),
             home.dir.path() + QStringLiteral("/User/"));
    QVERIFY(Find<QRadioButton>(window, "rdbClearFlt4LoadAsk")->isChecked());
    QVERIFY(Find<QRadioButton>(window, "rdbUseSysProxy")->isChecked());
    QVERIFY(!Find<QLineEdit>(window, "edtProxyIP")->isEnabled());
    QVERIFY(!Find<QLineEdit>(window, "edtProxyPort")->isEnabled());

    // These labels describe the machine running the test, so only their shape is checked: a " × "
    // between two parts, or a " MB" suffix.
    QVERIFY(Find<QLabel>(window, "lblResolution")->text().contains(QStringLiteral(" × ")));
    QCOMPARE(Find<QLabel>(window, "lblFont")->text(), QStringLiteral("小字体"));
    QVERIFY(Find<QLabel>(window, "lblTotalMemory")->text().endsWith(QStringLiteral(" MB")));
    QVERIFY(Find<QLabel>(window, "lblCpu")->text().contains(QStringLiteral(" × ")));
    QVERIFY(!std::filesystem::exists(home.ConfigFile()));
}

void TConfigWindowTest::applyWritesAndAppliesAtOnce() {
    THome home;
    TfrmConfig window(home.workbench);
    window.show();
    // Confirms the undo list starts enabled, so its being disabled after Apply can only come from
    // the dialog.
    QVERIFY(home.workbench.UndoList->Enabled());
    // The click lands near the top-left corner, where the check indicator sits, rather than at the
    // widget's centre.
    QTest::mouseClick(Find<QCheckBox>(window, "chkReDo"), Qt::LeftButton, {}, QPoint(6, 6));
    Find<QCheckBox>(window, "ShowFltInfo")->setChecked(false);
    Find<QRadioButton>(window, "rdbClearFlt4LoadNo")->setChecked(true);
    Find<QRadioButton>(window, "rdbUseProxy")->setChecked(true);
    Find<QLineEdit>(window, "edtProxyIP")->setText(QStringLiteral("proxy.example"));
    Find<QLineEdit>(window, "edtProxyPort")->setText(QStringLiteral("8080"));
    // Apply writes every setting and updates the workbench while leaving the dialog open, as the
    // next checks show.
    Click(window, "btnApply");

    QVERIFY(window.isVisible());
    QVERIFY(!home.workbench.UndoList->Enabled());
    QVERIFY(!home.workbench.Options.ShowFltInfo);
    QCOMPARE(home.Stored("chkReDo"), std::string("0"));
    QCOMPARE(home.Stored("ShowFltInfo"), std::string("0"));
    // The load-clearing choice is stored as a number; rdbClearFlt4LoadNo is written as "2".
    QCOMPARE(home.Stored("ClearFlt4Load"), std::string("2"));
    QCOMPARE(home.Stored("rdbUseProxy"), std::string("1"));
    QCOMPARE(home.Stored("rdbUseSysProxy"), std::string("0"));
    QCOMPARE(home.Stored("edtProxyIP"), std::string("proxy.example"));
    QCOMPARE(home.Stored("edtProxyPort"), std::string("8080"));
    // The open page is saved too; it is still the first page, since no tab was changed.
    QCOMPARE(home.Stored("pageConfig"), std::string("0"));

    // Opened again, the window shows what was written.
    TfrmConfig again(home.workbench);
    // A second window reads the file that Apply wrote, so its controls reflect the new values.
    QVERIFY(!Find<QCheckBox>(again, "chkReDo")->isChecked());
    QVERIFY(Find<QRadioButton>(again, "rdbClearFlt4LoadNo")->isChecked());
    QVERIFY(Find<QLineEdit>(again, "edtProxyIP")->isEnabled());
}

void TConfigWindowTest::okAppliesAndCloses() {
    THome home;
    TfrmConfig window(home.workbench);
    window.show();
    Find<QSpinBox>(window, "edtRedoTimes")->setValue(7);
    Find<QTabWidget>(window, "pageConfig")->setCurrentIndex(2);
    Click(window, "btnOk");
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Accepted));
    // The spin box value becomes the undo list's capacity once OK is pressed.
    QCOMPARE(home.workbench.UndoList->Capacity(), 7);
    QCOMPARE(home.Stored("edtRedoTimes"), std::string("7"));
    // The page open at the moment of OK (index 2) is what gets stored.
    QCOMPARE(home.Stored("pageConfig"), std::string("2"));
}

// Cancel after an edit must write no file and must leave the workbench untouched.
void TConfigWindowTest::cancelWritesNothing() {
    THome home;
    TfrmConfig window(home.workbench);
    window.show();
    Find<QCheckBox>(window, "chkReDo")->setChecked(false);
    Click(window, "btnCancel");
    QVERIFY(!window.isVisible());
    QVERIFY(!std::filesystem::exists(home.ConfigFile()));
    QVERIFY(home.workbench.UndoList->Enabled());
}

void TConfigWindowTest::undoSpinFollowsItsBox() {
    THome home;
    TfrmConfig window(home.workbench);
    window.show();
    auto* box = Find<QCheckBox>(window, "chkReDo");
    auto* spin = Find<QSpinBox>(window, "edtRedoTimes");
    // Toggling by keyboard drives the spin box's enabled state in both directions.
    QTest::keyClick(box, Qt::Key_Space);
    QVERIFY(!box->isChecked());
    QVERIFY(!spin->isEnabled());
    QTest::keyClick(box, Qt::Key_Space);
    QVERIFY(spin->isEnabled());
}

void TConfigWindowTest::proxyFieldsFollowTheFirstChoice() {
    THome home;
    TfrmConfig window(home.workbench);
    window.show();
    auto* host = Find<QLineEdit>(window, "edtProxyIP");
    auto* port = Find<QLineEdit>(window, "edtProxyPort");
    // Only rdbUseProxy enables the host and port fields; both other choices disable them again,
    // whatever came before.
    const std::pair<const char*, bool> steps[] = {{"rdbUseProxy", true},
                                                  {"rdbNotUseProxy", false},
                                                  {"rdbUseProxy", true},
                                                  {"rdbUseSysProxy", false}};
    for (const auto& [choice, enabled] : steps) {
        Find<QRadioButton>(window, choice)->click();
        QCOMPARE(host->isEnabled(), enabled);
        QCOMPARE(port->isEnabled(), enabled);
    }
    // The port takes numbers only.
    Find<QRadioButton>(window, "rdbUseProxy")->click();
    // The letter is dropped as it is typed, so "80a80" leaves "8080".
    QTest::keyClicks(port, QStringLiteral("80a80"));
    QCOMPARE(port->text(), QStringLiteral("8080"));
}

// Any stored value outside 0..2 falls back to the first page: out of range, negative, or not a
// number.
void TConfigWindowTest::pageFromPageConfig_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("shown");
    QTest::newRow("general") << "0" << 0;
    QTest::newRow("bets") << "1" << 1;
    QTest::newRow("network") << "2" << 2;
    QTest::newRow("beyond the pages") << "7" << 0;
    QTest::newRow("negative") << "-1" << 0;
    QTest::newRow("not a number") << "x" << 0;
}

void TConfigWindowTest::pageFromPageConfig() {
    QFETCH(QString, stored);
    QFETCH(int, shown);
    THome home;
    // Written through the workbench's Config before the window is built, since the page is chosen
    // when the window is constructed.
    home.workbench.Config->WriteString("SYSTEM", "pageConfig", stored.toStdString());
    TfrmConfig window(home.workbench);
    QCOMPARE(Find<QTabWidget>(window, "pageConfig")->currentIndex(), shown);
}

void TConfigWindowTest::typedFolderMustExist() {
    THome home;
    TfrmConfig window(home.workbench);
    window.show();
    const QString missing = home.dir.path() + QStringLiteral("/没有这个目录");
    Find<QLineEdit>(window, "DefaultChipDir")->setText(missing);
    // The script records the boxes raised while it lives, so the error is checked as data.
    TMessageBox::TScript script;
    Click(window, "btnOk");
    // A missing folder keeps the dialog open after OK.
    QVERIFY(window.isVisible());
    QCOMPARE(script.Shown().size(), 1);
    QCOMPARE(script.Shown()[0].Kind, TMessageKind::Error);
    QCOMPARE(script.LastText(), QStringLiteral("“%1”不是有效的路径").arg(missing));
    // After refusing the folder, the dialog turns to the second page.
    QCOMPARE(Find<QTabWidget>(window, "pageConfig")->currentIndex(), 1);
    // A refused OK writes nothing.
    QVERIFY(!std::filesystem::exists(home.ConfigFile()));

    // Once the folder exists, the same OK closes the dialog. The stored DefaultChipDir is the
    // typed text with a trailing slash added.
    QVERIFY(QDir(home.dir.path()).mkdir(QStringLiteral("没有这个目录")));
    Click(window, "btnOk");
    QVERIFY(!window.isVisible());
    QCOMPARE(QString::fromStdString(home.workbench.Options.DefaultChipDir.string()),
             missing + QLatin1Char('/'));
}

void TConfigWindowTest::folderChooserRefusesAMissingFolder() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("存在")));
    velquor::TSelectDirDialog chooser(nullptr, dir.path());
    QCOMPARE(chooser.windowTitle(), QStringLiteral("选择目录"));
    chooser.show();
    TMessageBox::TScript script;

    chooser.selectFile(dir.path() + QStringLiteral("/缺少"));
    // accept() is called directly, so the folder check runs in accept itself and not only behind a
    // button. A missing path keeps the chooser open with one error box.
    chooser.accept();
    QVERIFY(chooser.isVisible());
    QCOMPARE(script.Shown().size(), 1);
    QCOMPARE(script.Shown()[0].Kind, TMessageKind::Error);
    QCOMPARE(script.LastText(), QStringLiteral("“%1/缺少”不是有效的路径").arg(dir.path()));

    // An existing folder passes, and the chooser closes as Accepted with that folder selected.
    chooser.selectFile(dir.path() + QStringLiteral("/存在"));
    chooser.accept();
    QVERIFY(!chooser.isVisible());
    QCOMPARE(chooser.result(), int(QDialog::Accepted));
    QCOMPARE(chooser.selectedFiles().value(0), dir.path() + QStringLiteral("/存在"));
}

VELQUOR_WINDOW_TEST(TConfigWindowTest);
#include "config_window_wtest.moc"
