/*
 * Window tests for TfrmMain, each building its own TWorkbench and main window and driving them
 * through object names, clicks, keys and actions. The bet editor is checked end to end: chip
 * cells, the code-input dialog and the bet menu actions change the chip panel. The panel must then
 * show the same compound text as workbench.CurrentCompound, with a matching count in the stpChip
 * status pane. A modal dialog is handled by a WhenModal action set up before the step that opens
 * it, and message boxes are caught by a TMessageBox::TScript. The last test runs TLotteryInit over
 * a temporary configuration before the window exists.
 */
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/lottery_init.h"
#include "app/windows/main_window.h"
#include "app/workbench.h"
#include "ui/input_window.h"
#include "ui/lot_chip_panel_base.h"
#include "ui/lot_fs_chip_panel.h"
#include "ui/message_box.h"
#include "ui/modal_helper.h"

using velquor::TfrmInput;
using velquor::TfrmMain;
using velquor::TMessageBox;
using velquor::TWorkbench;

namespace {

// Finds a status pane by object name; a missing pane yields "<missing>" instead of a null pointer,
// so the check fails as a text mismatch rather than crashing.
QString StatusText(TfrmMain& window, const char* pane) {
    auto* label = window.findChild<QLabel*>(QString::fromLatin1(pane));
    return label ? label->text() : QStringLiteral("<missing>");
}

} // namespace

class TMainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void layout();
    void statusFollowsTheBetEditor();
    void codeInputByShortcut();
    void betMenuActions_data();
    void betMenuActions();
    void exitCloses();
    void startupNotesComeUpOnce();
};

void TMainWindowTest::layout() {
    TWorkbench workbench;
    TfrmMain window(workbench);
    window.show();
    QVERIFY(window.windowTitle().startsWith(QStringLiteral("足彩Velquor")));
    QStringList labels;
    for (const QLabel* label : window.findChildren<QLabel*>()) labels << label->text();
    // QVERIFY2 reports which of the three step headings is absent.
    for (const char* heading : {"① 设置投注复式并投注", "② 设置过滤条件并过滤", "③ 投注结果"}) {
        QVERIFY2(labels.contains(QString::fromUtf8(heading)), heading);
    }
    auto* chip = window.findChild<velquor::TfraLotFsChip*>(QStringLiteral("fraChip"));
    QVERIFY(chip);
    // The child found by name must be the very object ChipPanel() returns.
    QCOMPARE(chip, window.ChipPanel());
    QVERIFY(chip->isVisible());
    // One entry field per match, named edtChip1 to edtChip14.
    for (int m = 1; m <= 14; ++m)
        QVERIFY(window.findChild<QLineEdit*>(QStringLiteral("edtChip%1").arg(m)));
    QCOMPARE(StatusText(window, "stpInfo"), QStringLiteral("就绪"));
    QCOMPARE(StatusText(window, "stpChip"), QStringLiteral("原式：您选择了 0 个号码，共 0 注"));
}

void TMainWindowTest::statusFollowsTheBetEditor() {
    TWorkbench workbench;
    TfrmMain window(workbench);
    window.show();
    QVERIFY(!window.SchemeModified());
    auto* cell = window.findChild<velquor::TChipCell*>(QStringLiteral("celChip1_1"));
    QVERIFY(cell);
    // Worked case: one pick in match 1 gives the compound "0" plus 13 "#" for unpicked matches,
    // and 1 bet.
    QTest::mouseClick(cell, Qt::LeftButton);
    QCOMPARE(StatusText(window, "stpChip"), QStringLiteral("原式：0 个三选，0 个双选，共 1 注"));
    QCOMPARE(workbench.CurrentCompound, std::string("0#############"));
    QVERIFY(window.SchemeModified());

    // A second and third pick in match 2 make it a double "(01)", so the bet count becomes 1 × 2 =
    // 2 and the status shows one double.
    QTest::mouseClick(window.findChild<velquor::TChipCell*>(QStringLiteral("celChip2_1")),
                      Qt::LeftButton);
    QTest::mouseClick(window.findChild<velquor::TChipCell*>(QStringLiteral("celChip2_2")),
                      Qt::LeftButton);
    QCOMPARE(StatusText(window, "stpChip"), QStringLiteral("原式：0 个三选，1 个双选，共 2 注"));
    QCOMPARE(workbench.CurrentCompound, std::string("0(01)############"));
}

void TMainWindowTest::codeInputByShortcut() {
    TWorkbench workbench;
    TfrmMain window(workbench);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.ChipPanel()->SetFromText(QStringLiteral("3(10)333333333333"));
    QString title, preset;
    // Set up before the shortcut because the dialog runs under exec(); the key click does not
    // return until the action has closed it.
    velquor::test::WhenModal<TfrmInput>([&](TfrmInput* dialog) {
        title = dialog->windowTitle();
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("edtVal"));
        preset = edit->text();
        edit->clear();
        // One space-separated group per match; a group of several digits becomes a choice. Traced:
        // 103 and 013 are triples, 01, 03 and 03 are doubles, so 3² × 2³ = 72 bets. The digits
        // keep their typed order, giving "(103)".
        QTest::keyClicks(edit, "0 103 3 01 3 1 03 1 0 013 1 03 3 3");
        QTest::keyClick(edit, Qt::Key_Return); // the 14th separator confirms
    });
    QTest::keyClick(&window, Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(title, QStringLiteral("输入投注"));
    QCOMPARE(preset, QStringLiteral("3(10)333333333333"));
    QCOMPARE(window.ChipPanel()->CompoundText(), QStringLiteral("0(103)3(01)31(03)10(013)1(03)33"));
    QCOMPARE(StatusText(window, "stpChip"), QStringLiteral("原式：2 个三选，3 个双选，共 72 注"));
    QCOMPARE(workbench.CurrentCompound, std::string("0(103)3(01)31(03)10(013)1(03)33"));
}

void TMainWindowTest::betMenuActions_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("compound");
    // Select-all makes every one of the 14 matches a triple, replacing the preset singles;
    // clear-all leaves 14 "#".
    QTest::newRow("select all") << "actCodeSelectAll"
                                << "(013)(013)(013)(013)(013)(013)(013)(013)(013)(013)(013)"
                                   "(013)(013)(013)";
    QTest::newRow("clear all") << "actCodeClearAll"
                               << "##############";
}

void TMainWindowTest::betMenuActions() {
    QFETCH(QString, action);
    QFETCH(QString, compound);
    TWorkbench workbench;
    TfrmMain window(workbench);
    // The window is never shown; triggering the action directly is enough, and the non-empty
    // preset lets clear-all have something to remove.
    window.ChipPanel()->SetFromText(QStringLiteral("3(10)333333333333"));
    auto* act = window.findChild<QAction*>(action);
    QVERIFY(act);
    act->trigger();
    QCOMPARE(window.ChipPanel()->CompoundText(), compound);
    QCOMPARE(QString::fromStdString(workbench.CurrentCompound), compound);
}

void TMainWindowTest::exitCloses() {
    TWorkbench workbench;
    TfrmMain window(workbench);
    window.show();
    auto* exit = window.findChild<QAction*>(QStringLiteral("actFileExit"));
    QVERIFY(exit);
    // The caption carries the &X mnemonic.
    QCOMPARE(exit->text(), QStringLiteral("退出(&X)"));
    exit->trigger();
    QVERIFY(!window.isVisible());
}

// A damaged configuration is told in a box when the window first shows.
void TMainWindowTest::startupNotesComeUpOnce() {
    QTemporaryDir dir;
    // The first two lines form a valid section and key; the third line is the damage.
    QFile config(dir.filePath(QStringLiteral("derud.ini")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write("[SYSTEM]\r\nchkReDo=0\r\n\x81\r\n");
    config.close();
    TWorkbench workbench;
    std::string error;
    // Loading must still succeed, leaving the warning for the window to show.
    QVERIFY(velquor::TLotteryInit::Run(workbench, dir.path().toStdString(), error));
    // The script must exist before the window shows so the box is recorded instead of blocking.
    TMessageBox::TScript script;
    TfrmMain window(workbench);
    window.show();
    // QTRY_COMPARE keeps the event loop running, since the box can come after show() returns.
    QTRY_COMPARE(script.Shown().size(), 1);
    QCOMPARE(script.Shown()[0].Kind, velquor::TMessageKind::Warning);
    // On failure the actual warning text is printed.
    QVERIFY2(script.Shown()[0].Text.contains(QStringLiteral("derud.ini.bad")),
             qPrintable(script.Shown()[0].Text));
    // Hiding and showing again must not repeat the note; the 20 ms wait lets any second box be
    // processed before the count is checked.
    window.hide();
    window.show();
    QTest::qWait(20);
    QCOMPARE(script.Shown().size(), 1);
}

VELQUOR_WINDOW_TEST(TMainWindowTest);
#include "main_window_wtest.moc"
