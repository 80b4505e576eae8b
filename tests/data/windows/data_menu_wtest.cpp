/*
 * Checks the main window's data menu against a private lottery database. It covers where the menu
 * sits and that its four maintenance items open the data window on their own page. It also covers
 * how those items behave when the database cannot be opened, and how bet panels and the main
 * window show the team names of the current issue. Most tests build a Home, whose rows decide
 * which issue is current, and a TfrmMain over its workbench. A data window that opens modally is
 * handled by a callback registered with WhenModal before the action that opens it, because the
 * modal loop runs inside that action.
 */
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "app/windows/main_window.h"
#include "data/windows/data_window_fixture.h"
#include "data/windows/lottery_data_window.h"
#include "ui/lot_chip_panel_base.h"
#include "ui/lot_code_chip_panel.h"
#include "ui/lot_ds_chip_panel.h"
#include "ui/lot_fs_chip_panel.h"
#include "ui/message_box.h"
#include "ui/modal_helper.h"
#include "ui/window_test_support.h"

using velquor::TfraLotChipBase;
using velquor::TfrmLotteryData;
using velquor::TfrmMain;
using velquor::TMessageBox;
using velquor::TMessageKind;
using velquor::TWorkbench;
using velquor::test::TDataHome;

namespace {

// Looks the action up by object name, "actDataBouns" followed by the page code 0 to 3, so the
// tests reach menu items without relying on their menu text.
QAction* DataAction(const QWidget& window, int code) {
    return velquor::test::FindChild<QAction>(
        window, QStringLiteral("actDataBouns%1").arg(code).toLatin1().constData());
}

// Falls back to "<missing>" when the panel has no such label, so a QCOMPARE fails with readable
// text rather than dereferencing null.
QString TeamLine(const QWidget& panel, int match) {
    auto* label = panel.findChild<QLabel*>(QStringLiteral("lblTeam%1").arg(match));
    return label ? label->text() : QStringLiteral("<missing>");
}

// What the data window showed when it came up; it is closed at once.
struct TOpened {
    // The defaults are the opposite of what a passing test expects. If the data window never comes
    // up, both the page check and the OK-button check fail.
    int page = -1;
    bool okShown = true;
};
void CloseWhenOpen(TOpened& opened) {
    // Must be registered before the action that opens the window. The callback runs inside the
    // window's modal loop: it reads the page and whether the picker's OK button is visible, then
    // closes the window so the trigger call returns.
    velquor::test::WhenModal<TfrmLotteryData>([&opened](TfrmLotteryData* window) {
        opened.page = window->Page();
        opened.okShown = velquor::test::FindChild<QPushButton>(*window, "btnOk")->isVisible();
        velquor::test::Click(*window, QStringLiteral("btnClose"));
    });
}

// An issue still open in 2099 with two matches, one closing later, one drawn.
struct Home : TDataHome {
    // The issues are added out of end-time order, so choosing 2099001 as current must come from
    // the end times and not from the insertion order. Match 14 has an empty visitor, to test that
    // the default visitor name fills in.
    Home() {
        AddIssue("2024001", "2024-01-05 20:00:00", "31031031031031");
        AddIssue("2099002", "2099-02-01 20:00:00");
        AddIssue("2099001", "2099-01-01 20:00:00");
        AddMatch("2099001", 1, "曼联", "利物浦");
        AddMatch("2099001", 14, "拜仁", "");
        AddMatch("2024001", 1, "国米", "米兰");
    }
};

} // namespace

class TDataMenuTest : public QObject {
    Q_OBJECT
private slots:
    void menuBetweenResultAndSystem();
    void itemsOpenTheirPage_data();
    void itemsOpenTheirPage();
    void withoutDatabaseItemsAreDisabled();
    void panelsShowTheTeamsOfAnIssue_data();
    void panelsShowTheTeamsOfAnIssue();
    void mainWindowShowsTheCurrentIssue();
};

void TDataMenuTest::menuBetweenResultAndSystem() {
    Home home;
    TfrmMain window(home.workbench);
    QStringList titles;
    for (const QAction* action : window.menuBar()->actions()) titles << action->text();
    // The check data > 0 also guarantees there is a title before it, so at(data - 1) is in range.
    // The titles are joined into the failure message.
    const int data = static_cast<int>(titles.indexOf(QStringLiteral("数据图表(&I)")));
    QVERIFY2(data > 0, qPrintable(titles.join(QLatin1Char(','))));
    QCOMPARE(titles.at(data - 1), QStringLiteral("投注结果(&R)"));
    QCOMPARE(titles.at(data + 1), QStringLiteral("系统(&S)"));
    QStringList items;
    for (const QAction* action : window.menuBar()->actions().at(data)->menu()->actions())
        items << action->text();
    // The four maintenance items stand together among the menu's others.
    const QStringList maintenance{"开奖记录维护", "对阵表维护", "赔率数据维护", "媒体数据维护"};
    // Only the first name is searched. The mid comparison then requires the other three to follow
    // it directly, in this order.
    const auto first = items.indexOf(maintenance.first());
    QVERIFY2(first >= 0, qPrintable(items.join(QLatin1Char(','))));
    QCOMPARE(items.mid(first, maintenance.size()), maintenance);
    QCOMPARE(DataAction(window, 0)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
    // With the database open every item must be enabled; the test without a database expects the
    // opposite.
    for (int code = 0; code < 4; ++code) QVERIFY(DataAction(window, code)->isEnabled());
}

void TDataMenuTest::itemsOpenTheirPage_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("shortcut");
    QTest::newRow("开奖记录维护") << 0 << false;
    QTest::newRow("对阵表维护") << 1 << false;
    QTest::newRow("赔率数据维护") << 2 << false;
    QTest::newRow("媒体数据维护") << 3 << false;
    // The last row reaches page 0 through Ctrl+E instead of the action, which proves the shortcut
    // belongs to the same item.
    QTest::newRow("Ctrl+E") << 0 << true;
}

void TDataMenuTest::itemsOpenTheirPage() {
    QFETCH(int, code);
    QFETCH(bool, shortcut);
    Home home;
    TfrmMain window(home.workbench);
    window.show();
    // The key click below reaches the window's shortcut only while the window is active, so the
    // test waits for that first.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    TOpened opened;
    CloseWhenOpen(opened);
    if (shortcut)
        QTest::keyClick(&window, Qt::Key_E, Qt::ControlModifier);
    else
        DataAction(window, code)->trigger();
    // Page numbers equal the action codes. okShown false shows the window was opened for
    // maintenance, not as a picker.
    QCOMPARE(opened.page, code);
    QVERIFY(!opened.okShown);
}

void TDataMenuTest::withoutDatabaseItemsAreDisabled() {
    QTemporaryDir dir;
    // A file where the data folder should be: the database cannot be made.
    QFile blocker(dir.filePath(QStringLiteral("Data")));
    // The empty file takes the name the database folder needs, so opening the database fails when
    // the main window tries.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TWorkbench workbench;
    // No database is opened here; the main window tries it from the folder and reports the
    // failure.
    workbench.Folder = velquor::TProgramFolder(dir.path().toStdString());
    TMessageBox::TScript script;
    TfrmMain window(workbench);
    window.show();
    // QTRY polls because the warning comes up after show rather than inside it.
    QTRY_COMPARE(script.Shown().size(), 1);
    QCOMPARE(script.Shown().front().Kind, TMessageKind::Warning);
    QVERIFY(script.LastText().startsWith(QStringLiteral("对不起，无法打开彩票数据库")));
    QVERIFY(!workbench.Db);
    for (int code = 0; code < 4; ++code) {
        QVERIFY(!DataAction(window, code)->isEnabled());
        // Each disabled item carries the warning text as its tooltip, so the reason stays visible
        // after the message box is gone.
        QCOMPARE(DataAction(window, code)->toolTip(), script.LastText());
    }
    // Told once only.
    window.hide();
    window.show();
    // The short wait lets any queued show handling run, so a second warning would be counted
    // before the check.
    QTest::qWait(20);
    QCOMPARE(script.Shown().size(), 1);
    // The bet panel keeps its default names.
    QCOMPARE(TeamLine(*window.ChipPanel(), 1), QStringLiteral("主队 VS 客队"));
}

void TDataMenuTest::panelsShowTheTeamsOfAnIssue_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("compound panel") << 0;
    QTest::newRow("code panel") << 1;
    QTest::newRow("pattern panel") << 2;
}

void TDataMenuTest::panelsShowTheTeamsOfAnIssue() {
    QFETCH(int, kind);
    Home home;
    std::unique_ptr<TfraLotChipBase> panel;
    // kind picks one of three panel classes, all driven through the same TfraLotChipBase
    // interface.
    if (kind == 0) panel = std::make_unique<velquor::TfraLotFsChip>();
    if (kind == 1) panel = std::make_unique<velquor::TfraLotCodeChip>();
    if (kind == 2) panel = std::make_unique<velquor::TfraLotDsChip>();
    auto matches = velquor::TLotIssue(home.Db()).GetMatches("2099001");
    velquor::TTeamVs beyond;
    // ItemID 15 lies past the 14 match rows; SetIssueMatches must skip it without touching any
    // label.
    beyond.ItemID = 15;
    beyond.sHostTeam = "多出来的";
    matches.push_back(beyond);
    panel->SetIssueMatches(matches);
    QCOMPARE(TeamLine(*panel, 1), QStringLiteral("曼联 VS 利物浦"));
    // Match 2 has no row, so both default names stay. Match 14 has a host but an empty visitor, so
    // only the visitor falls back to the default.
    QCOMPARE(TeamLine(*panel, 2), QStringLiteral("主队 VS 客队"));
    QCOMPARE(TeamLine(*panel, 14), QStringLiteral("拜仁 VS 客队"));

    // Another issue replaces every name, also where it has no match.
    panel->SetIssueMatches(velquor::TLotIssue(home.Db()).GetMatches("2024001"));
    QCOMPARE(TeamLine(*panel, 1), QStringLiteral("国米 VS 米兰"));
    // Issue 2024001 has no match 14, so the host name set earlier is replaced by the defaults
    // rather than kept.
    QCOMPARE(TeamLine(*panel, 14), QStringLiteral("主队 VS 客队"));
}

void TDataMenuTest::mainWindowShowsTheCurrentIssue() {
    Home home;
    TMessageBox::TScript script;
    TfrmMain window(home.workbench);
    window.show();
    // The issue closing soonest from today.
    QCOMPARE(home.workbench.CurrentIssue, std::string("2099001"));
    // Match 2 of the current issue has no row, so its line shows the default names.
    QCOMPARE(TeamLine(*window.ChipPanel(), 1), QStringLiteral("曼联 VS 利物浦"));
    QCOMPARE(TeamLine(*window.ChipPanel(), 2), QStringLiteral("主队 VS 客队"));

    // SetCurrentIssue updates both the workbench field and the panel labels.
    window.SetCurrentIssue("2024001");
    QCOMPARE(home.workbench.CurrentIssue, std::string("2024001"));
    QCOMPARE(TeamLine(*window.ChipPanel(), 1), QStringLiteral("国米 VS 米兰"));

    // A match table saved in the data window shows when it closes.
    velquor::test::WhenModal<TfrmLotteryData>([](TfrmLotteryData* data) {
        velquor::test::FindChild<QLineEdit>(*data, "edtHost2")->setText(QStringLiteral("尤文"));
        velquor::test::Click(*data, QStringLiteral("btnMatchSave"));
        velquor::test::Click(*data, QStringLiteral("btnClose"));
    });
    // Action code 1 opens the match page. The handler set above types a host for match 2, saves
    // and closes, after which the main window rereads the teams.
    DataAction(window, 1)->trigger();
    QCOMPARE(script.LastText(), QStringLiteral("2024001 期足彩对阵表更新成功！"));
    QCOMPARE(TeamLine(*window.ChipPanel(), 2), QStringLiteral("尤文 VS 客队"));

    // Only past issues: the newest one.
    home.Exec("DELETE FROM FL_Issue WHERE LotIssue LIKE '2099%'");
    // A fresh workbench sharing the folder lets a second main window choose the current issue
    // again from the reduced table. With no open issue left, it falls back to the newest past one.
    TWorkbench past;
    past.Folder = home.workbench.Folder;
    TfrmMain second(past);
    QCOMPARE(past.CurrentIssue, std::string("2024001"));
    QCOMPARE(TeamLine(*second.ChipPanel(), 1), QStringLiteral("国米 VS 米兰"));
}

VELQUOR_WINDOW_TEST(TDataMenuTest);
#include "data_menu_wtest.moc"
