/*
 * Drives bet generation in the main window against a private database. It covers the issue box,
 * the tabs that set the bet mode and its parameter, and F5 and Generate filling the result store.
 * It also covers the settings buttons on the mode pages, refused settings, and the shrink items of
 * the result menu. Each test builds Home, opens a TfrmMain over its workbench, and then watches
 * workbench.CurrentStore, CurrentIssue and the message script. The mode panel turns the chosen tab
 * and its controls into a mode name and a parameter, and Generate expands the panel's compound
 * text into bets by that mode.
 */
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "app/windows/chip_mode_panel.h"
#include "app/windows/main_window.h"
#include "bets/windows/fzdt_set_window.h"
#include "data/windows/data_window_fixture.h"
#include "ui/lot_fs_chip_panel.h"
#include "ui/message_box.h"
#include "ui/modal_helper.h"
#include "ui/window_test_support.h"

using velquor::TfrmMain;
using velquor::TMessageBox;
using velquor::test::FindChild;
using velquor::test::TDataHome;

namespace {

// Issues around today: one closed long ago, two open, and their matches.
struct Home : TDataHome {
    // Each open issue has its own match 1, so switching the issue box shows a different team line.
    // 2024001 is drawn and sorts last.
    Home() {
        AddIssue("2024001", "2024-01-05 20:00:00", "31031031031031");
        AddIssue("2099001", "2099-01-01 20:00:00");
        AddIssue("2099002", "2099-02-01 20:00:00");
        AddMatch("2099001", 1, "曼联", "利物浦");
        AddMatch("2099002", 1, "拜仁", "多特");
    }
};

// The label shows the mode name followed by its guarantee in parentheses, for example 全排列(中14保14).
QString ModeText(const QWidget& window) {
    return FindChild<QLabel>(window, "lblChipMod")->text();
}

} // namespace

class TGenerationTest : public QObject {
    Q_OBJECT
private slots:
    void issueBoxFollowsTheDatabase();
    void modePagesGiveModeAndParameter();
    void generateFillsTheResult();
    void refusedSettingsChangeNothing();
    void settingsButtonsFillTheirBox();
    void resultMenuShrinks();
};

void TGenerationTest::resultMenuShrinks() {
    Home home;
    TMessageBox::TScript script;
    TfrmMain window(home.workbench);
    window.show();
    // Nothing to shrink yet.
    FindChild<QAction>(window, "actShrink1")->trigger();
    // With an empty store the shrink only shows this message and changes nothing.
    QCOMPARE(script.LastText(), QStringLiteral("投注结果为空，请先进行投注操作！"));

    // 27 bets over three matches: with 3 misses allowed one bet covers them all.
    home.workbench.CurrentStore->AddText("(310)(310)(310)33333333333");
    // The bets were added straight to the store, so the result page is shown with them before the
    // shrink item is used.
    window.ShowResultPage(1, true);
    QCOMPARE(FindChild<QAction>(window, "actShrink3")->text(), QStringLiteral("中14保11缩水"));
    FindChild<QAction>(window, "actShrink3")->trigger();
    // The three bracketed matches give 3 × 3 × 3 = 27 bets. Any two of them differ only at those
    // three matches, so with three misses allowed out of 14 a single bet covers all 27.
    QCOMPARE(home.workbench.CurrentStore->TotalBets(), 1);
    QVERIFY(script.LastText().startsWith(QStringLiteral("缩水处理前：27 注\n缩水处理后：1 注")));
    // Undo is enabled because the shrink changed the store.
    QVERIFY(FindChild<QAction>(window, "actUnDo")->isEnabled());

    // The matrix shrinks need the library: the reason is told, the result stays.
    QCOMPARE(FindChild<QAction>(window, "actShrink102")->text(), QStringLiteral("中14保12缩水"));
    // The matrix library file is not in the temporary folder, so this item fails with its message.
    FindChild<QAction>(window, "actShrink102")->trigger();
    QVERIFY2(script.LastText().startsWith(QStringLiteral("对不起，缩水库文件丢失！")),
             qPrintable(script.LastText()));
    // The failed shrink leaves the single bet from the earlier shrink.
    QCOMPARE(home.workbench.CurrentStore->TotalBets(), 1);
}

void TGenerationTest::settingsButtonsFillTheirBox() {
    Home home;
    TMessageBox::TScript script;
    TfrmMain window(home.workbench);
    window.show();
    // Tab 0 is the dan-tuo page, which holds the FZDT radio button and its settings button.
    FindChild<QTabWidget>(window, "pageChipMode")->setCurrentIndex(0);
    // A settings button works for its own radio button only.
    QVERIFY(!FindChild<QPushButton>(window, "btnFZDT")->isEnabled());
    // Checking the radio button is what enables btnFZDT.
    FindChild<QRadioButton>(window, "rdbFZDT")->setChecked(true);
    velquor::test::WhenModal<velquor::TfrmFZDTSet>([](velquor::TfrmFZDTSet* dialog) {
        // The dialog's condition lines, separated by CRLF, come back joined with ';' in the line
        // edit.
        dialog->SetConditionText(QStringLiteral("YYYnnnnnnnnnnn:1-2\r\nnnnYYYnnnnnnnn:0-3"));
        velquor::test::Click(*dialog, QStringLiteral("btnOK"));
    });
    // The handler must be registered before the click, since the click runs the dialog's modal
    // loop.
    velquor::test::Click(window, QStringLiteral("btnFZDT"));
    QCOMPARE(FindChild<QLineEdit>(window, "edtFZDT")->text(),
             QStringLiteral("YYYnnnnnnnnnnn:1-2;nnnYYYnnnnnnnn:0-3"));
    // The button's mode is chosen with it.
    QCOMPARE(window.ChipModePanel()->ModeName(), std::string("分组胆拖"));
    // ModeParameter carries the same ';'-joined conditions as the line edit.
    QCOMPARE(window.ChipModePanel()->ModeParameter(),
             std::string("YYYnnnnnnnnnnn:1-2;nnnYYYnnnnnnnn:0-3"));
    // Cancelled: the box keeps its text.
    velquor::test::WhenModal<velquor::TfrmFZDTSet>([](velquor::TfrmFZDTSet* dialog) {
        velquor::test::Click(*dialog, QStringLiteral("btnClose"));
    });
    velquor::test::Click(window, QStringLiteral("btnFZDT"));
    QCOMPARE(FindChild<QLineEdit>(window, "edtFZDT")->text(),
             QStringLiteral("YYYnnnnnnnnnnn:1-2;nnnYYYnnnnnnnn:0-3"));
}

void TGenerationTest::issueBoxFollowsTheDatabase() {
    Home home;
    TfrmMain window(home.workbench);
    window.show();
    auto* issues = FindChild<QComboBox>(window, "cbxIssue");
    // There are three issues, newest first at index 0. The current selection is the open issue
    // closing soonest, not the top item.
    QCOMPARE(issues->count(), 3);
    QCOMPARE(issues->itemText(0), QStringLiteral("2099002"));
    QCOMPARE(issues->currentText(), QStringLiteral("2099001"));
    // The label shows only the date part of the end time, followed by the closing word.
    QCOMPARE(FindChild<QLabel>(window, "lblIssueTime")->text(), QStringLiteral("2099-01-01 截止"));
    QCOMPARE(FindChild<QLabel>(*window.ChipPanel(), "lblTeam1")->text(),
             QStringLiteral("曼联 VS 利物浦"));
    // Changing the combo index alone updates the workbench's current issue, the panel's team names
    // and the time label.
    issues->setCurrentIndex(0);
    QCOMPARE(home.workbench.CurrentIssue, std::string("2099002"));
    QCOMPARE(FindChild<QLabel>(*window.ChipPanel(), "lblTeam1")->text(),
             QStringLiteral("拜仁 VS 多特"));
    QCOMPARE(FindChild<QLabel>(window, "lblIssueTime")->text(), QStringLiteral("2099-02-01 截止"));
}

void TGenerationTest::modePagesGiveModeAndParameter() {
    Home home;
    TfrmMain window(home.workbench);
    window.show();
    auto* pages = FindChild<QTabWidget>(window, "pageChipMode");
    QStringList captions;
    for (int i = 0; i < pages->count(); ++i) captions << pages->tabText(i);
    QCOMPARE(captions,
             QStringList({QStringLiteral("胆拖"), QStringLiteral("缩水"), QStringLiteral("注水"),
                          QStringLiteral("全排"), QStringLiteral("区间")}));
    // The program starts on the full expansion.
    QCOMPARE(pages->currentIndex(), 3);
    // The full expansion guarantees 14 of 14.
    QCOMPARE(ModeText(window), QStringLiteral("全排列(中14保14)"));
    velquor::TfraChipMode* modes = window.ChipModePanel();
    QCOMPARE(modes->ModeName(), std::string("全排列"));

    pages->setCurrentIndex(0);
    // Opening the dan-tuo tab selects plain dan-tuo with the default range 6-10.
    QCOMPARE(modes->ModeName(), std::string("普通胆拖"));
    QCOMPARE(modes->ModeParameter(), std::string("6-10"));
    QVERIFY(FindChild<QComboBox>(window, "cbxFirstShotMin")->isEnabled());
    QVERIFY(!FindChild<QLineEdit>(window, "edtFZDT")->isEnabled());
    // Checking the grouped radio button swaps which controls are enabled: the range combos turn
    // off and the grouped text box turns on.
    FindChild<QRadioButton>(window, "rdbFZDT")->setChecked(true);
    QVERIFY(!FindChild<QComboBox>(window, "cbxFirstShotMin")->isEnabled());
    QVERIFY(FindChild<QLineEdit>(window, "edtFZDT")->isEnabled());
    QCOMPARE(ModeText(window), QStringLiteral("分组胆拖(中14保14)"));

    pages->setCurrentIndex(1);
    QCOMPARE(ModeText(window), QStringLiteral("标准缩水(中14保13)"));
    // From the default 保13, index 2 gives 保11, and the parameter carries the same text.
    FindChild<QComboBox>(window, "cbxBZSS")->setCurrentIndex(2);
    QCOMPARE(ModeText(window), QStringLiteral("标准缩水(中14保11)"));
    QCOMPARE(modes->ModeParameter(), std::string("中14保11"));

    // Settings read back from a scheme set the controls.
    modes->ApplySettings("标准注水", "9-13");
    // ApplySettings takes a stored mode name and parameter and moves to the tab of that mode, here
    // tab 2.
    QCOMPARE(pages->currentIndex(), 2);
    QCOMPARE(modes->ModeName(), std::string("标准注水"));
    QCOMPARE(modes->ModeParameter(), std::string("9-13"));
    // For 加胆缩水 the parameter holds the guarantee and a banker pattern after ':'; the label shows
    // only the guarantee part.
    modes->ApplySettings("加胆缩水", "中14保12:YYnnnnnnnnnnnn");
    QCOMPARE(modes->ModeParameter(), std::string("中14保12:YYnnnnnnnnnnnn"));
    QCOMPARE(ModeText(window), QStringLiteral("加胆缩水(中14保12)"));
    modes->ApplySettings("概率区间", "区间|01,02");
    QCOMPARE(modes->ModeParameter(), std::string("区间|01,02"));
    modes->ApplySettings("智能胆拖", "10");
    // 智能胆拖 lands on tab 1, the shrink tab, not the dan-tuo tab.
    QCOMPARE(pages->currentIndex(), 1);
}

void TGenerationTest::generateFillsTheResult() {
    Home home;
    TMessageBox::TScript script;
    TfrmMain window(home.workbench);
    window.show();
    // Two choices at match 1 times three at match 2 give 2 × 3 = 6 bets in full expansion.
    window.ChipPanel()->SetFromText(QStringLiteral("(31)(310)333333333333"));
    // F5 runs the full expansion.
    QCOMPARE(FindChild<QAction>(window, "actChip")->shortcut(), QKeySequence(Qt::Key_F5));
    // The window must be active for F5 to reach its shortcut.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F5);
    QCOMPARE(home.workbench.CurrentStore->TotalBets(), 6);
    // Each record holds one bet here, so the record and bet counts agree.
    QCOMPARE(home.workbench.CurrentStore->RecordCount(), 6);
    QVERIFY(script.LastText().contains(QStringLiteral("处理后为：6 注")));
    QVERIFY(FindChild<QAction>(window, "actUnDo")->isEnabled());

    // 普通胆拖 13-14: the banker bet and the bets with one drag code.
    FindChild<QTabWidget>(window, "pageChipMode")->setCurrentIndex(0);
    // The combo index is the number itself (the default parameter reads 6-10), so indexes 13 and
    // 14 give the range 13-14.
    FindChild<QComboBox>(window, "cbxFirstShotMin")->setCurrentIndex(13);
    FindChild<QComboBox>(window, "cbxFirstShotMax")->setCurrentIndex(14);
    window.Generate();
    // Banker 33333…; one drag right: 1 at match 1, or 1 or 0 at match 2.
    QCOMPARE(home.workbench.CurrentStore->TotalBets(), 1 + 1 + 2);
    // Generating stores the panel's compound text as the workbench's current compound, unchanged.
    QCOMPARE(QString::fromStdString(home.workbench.CurrentCompound),
             QStringLiteral("(31)(310)333333333333"));
}

void TGenerationTest::refusedSettingsChangeNothing() {
    Home home;
    TMessageBox::TScript script;
    TfrmMain window(home.workbench);
    window.show();
    // The store starts with one bet so the test can see the refusal leave it alone.
    home.workbench.CurrentStore->AddText("31031031031031");
    window.ChipPanel()->SetFromText(QStringLiteral("(31)3333333333333"));
    // The cold-water mode without its setting.
    FindChild<QTabWidget>(window, "pageChipMode")->setCurrentIndex(2);
    window.Generate();
    QCOMPARE(script.LastText(), QStringLiteral("对不起，投注条件设置错误或不完整！"));
    QCOMPARE(home.workbench.CurrentStore->TotalBets(), 1);
    // Undo stays disabled because nothing changed.
    QVERIFY(!FindChild<QAction>(window, "actUnDo")->isEnabled());
}

VELQUOR_WINDOW_TEST(TGenerationTest);
#include "generation_wtest.moc"
