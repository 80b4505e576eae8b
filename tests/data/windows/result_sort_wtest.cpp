/*
 * Drives the main window's result sort menu through its actions and checks the order of the single
 * bets in the result list afterwards. Each test builds a data home with one issue, shows the
 * window on that issue and fills the current store with bets. The scripted message box answers the
 * odds question before it is asked, and a modal hook fills or closes the odds editor whenever it
 * opens. Every bet ends in twelve home wins priced 1.0, so the sorted order rests only on its
 * first two matches.
 */
#include <QAction>
#include <QMenu>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include "app/windows/main_window.h"
#include "core/str_util.h"
#include "data/windows/data_window_fixture.h"
#include "data/windows/lottery_data_window.h"
#include "ui/message_box.h"
#include "ui/modal_helper.h"
#include "ui/window_test_support.h"

using velquor::TfrmLotteryData;
using velquor::TfrmMain;
using velquor::TMessageBox;
using velquor::TPromptAnswer;
using velquor::test::FindChild;
using velquor::test::TDataHome;

namespace {

const QString kAskEditOdds = QStringLiteral("本期胜负赔率数据为空，要立即进行赔率数据编辑吗？");
const std::string kTail(12, '3');

// Match 1: 1.5 3.0 5.0; match 2: 1.2 2.9 6.0; the others 1.0 each.
std::string Odds() {
    // Forty-two cells, three per match: the two priced matches, then twelve more matches at 1
    // each.
    std::string odds = "1.5#3.0#5.0#1.2#2.9#6.0#";
    for (int m = 2; m < 14; ++m) odds += "1#1#1#";
    return odds;
}

struct Home : TDataHome {
    Home() { AddIssue("2099001", "2099-01-01 20:00:00"); }
};

// Reads column 1 of every top-level item of the result list, from top to bottom.
QStringList Rows(const QWidget& window) {
    auto* list = FindChild<QTreeWidget>(window, "lstResult");
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) rows << list->topLevelItem(i)->text(1);
    return rows;
}

QStringList Bets(std::initializer_list<const char*> heads) {
    QStringList bets;
    for (const char* head : heads) bets << QString::fromStdString(head + kTail);
    return bets;
}

QAction* SortItem(const QWidget& window, int mode) {
    // The actions are looked up by object name, with the sort mode appended to actResultSort.
    return FindChild<QAction>(window, QStringLiteral("actResultSort%1").arg(mode).toLatin1());
}

} // namespace

class TResultSortTest : public QObject {
    Q_OBJECT
private slots:
    void menuHoldsTheEightItems();
    void oddsSortAsksForMissingOdds();
    void storedOddsSortWithoutQuestion();
};

void TResultSortTest::menuHoldsTheEightItems() {
    Home home;
    TfrmMain window(home.workbench);
    auto* menu = FindChild<QMenu>(window, "mnuResultSort");
    QCOMPARE(menu->title(), QStringLiteral("投注结果排序"));
    QStringList items;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) items << a->text();
    QCOMPARE(
        items,
        QStringList({QStringLiteral("按字母顺序"), QStringLiteral("按投注注数(由小到大)"),
                     QStringLiteral("按投注注数(由大到小)"), QStringLiteral("按赔率和(由小到大)"),
                     QStringLiteral("按赔率和(由大到小)"), QStringLiteral("按赔率概率积(由小到大)"),
                     QStringLiteral("按赔率概率积(由大到小)"), QStringLiteral("乱序重排")}));
    // The result column's menu and the list's context menu are the same menu.
    QCOMPARE(menu->parent(), FindChild<QMenu>(window, "mnuResult"));
}

void TResultSortTest::oddsSortAsksForMissingOdds() {
    Home home;
    TMessageBox::TScript script;
    TfrmMain window(home.workbench);
    window.show();
    window.SetCurrentIssue("2099001");
    // The compound (01)(31) holds four singles, 03, 01, 13 and 11; with 30 the split list shows
    // five rows.
    home.workbench.CurrentStore->AddText("(01)(31)" + kTail);
    home.workbench.CurrentStore->AddText("30" + kTail);
    window.ShowResultPage(1, true);
    // A snapshot of the store, so that each refused or empty sort can be shown to leave it
    // untouched.
    const auto before = home.workbench.CurrentStore->Block();

    // No: nothing changes, the compound is not even split.
    script.Answer(TPromptAnswer::No);
    // Mode 23 orders by the sum of the picked odds, smallest first, so it needs odds for the
    // issue.
    SortItem(window, 23)->trigger();
    QCOMPARE(script.LastText(), kAskEditOdds);
    QVERIFY(home.workbench.CurrentStore->Block() == before);

    // Yes with the editor closed without odds: still nothing.
    script.Answer(TPromptAnswer::Yes);
    velquor::test::WhenModal<TfrmLotteryData>(
        [](TfrmLotteryData* data) { velquor::test::Click(*data, QStringLiteral("btnOk")); });
    SortItem(window, 23)->trigger();
    QVERIFY(home.workbench.CurrentStore->Block() == before);

    // Yes with odds typed into the editor: sorted by their sum.
    script.Answer(TPromptAnswer::Yes);
    velquor::test::WhenModal<TfrmLotteryData>([](TfrmLotteryData* data) {
        auto* grid = FindChild<QTableWidget>(*data, "grdOdds");
        const auto cells = velquor::SplitAt(Odds(), '#');
        // Cell i goes to row i/3, column i%3: cell 4 (2.9) lands in row 1, column 1, the middle
        // odds of match 2.
        for (int i = 0; i < 42; ++i)
            grid->item(i / 3, i % 3)->setText(QString::fromStdString(cells[i]));
        velquor::test::Click(*data, QStringLiteral("btnOk"));
    });
    SortItem(window, 23)->trigger();
    // The sums without the tail: 13 is 3.0 + 1.2 = 4.2, 11 is 5.9, 03 is 6.2, 30 is 7.5 and 01 is
    // 7.9, smallest first.
    QCOMPARE(Rows(window), Bets({"13", "11", "03", "30", "01"}));
    // Sorting splits the compound, so the store holds only singles afterwards.
    QCOMPARE(home.workbench.CurrentStore->CompoundCount(), 0);
    // The editor's odds were not stored: the next odds sort asks again.
    script.Answer(TPromptAnswer::No);
    const int shown = script.Shown().size();
    SortItem(window, 26)->trigger();
    // Exactly one more prompt, and the refusal leaves the sum order in place.
    QCOMPARE(script.Shown().size(), shown + 1);
    QCOMPARE(Rows(window), Bets({"13", "11", "03", "30", "01"}));
}

void TResultSortTest::storedOddsSortWithoutQuestion() {
    Home home;
    // The issue's odds are already stored, so no odds sort here asks the question.
    home.AddOdds("2099001", Odds());
    TMessageBox::TScript script;
    TfrmMain window(home.workbench);
    window.show();
    window.SetCurrentIssue("2099001");
    for (const char* head : {"01", "30", "13", "03", "11"})
        home.workbench.CurrentStore->AddText(head + kTail);
    SortItem(window, 26)->trigger();
    QVERIFY(script.Shown().isEmpty());
    // Mode 26 orders by the product of the picked odds, largest first: 01 is 5.0 × 2.9 = 14.5, 30
    // is 9.0, 11 is 8.7, 03 is 6.0 and 13 is 3.6.
    QCOMPARE(Rows(window), Bets({"01", "30", "11", "03", "13"}));
    SortItem(window, 25)->trigger();
    // Mode 25 takes the same products from the smallest.
    QCOMPARE(Rows(window), Bets({"13", "03", "11", "30", "01"}));
    SortItem(window, 1)->trigger();
    // Mode 1 orders the bet texts alphabetically.
    QCOMPARE(Rows(window), Bets({"01", "03", "11", "13", "30"}));

    // One row: nothing to sort, nothing asked.
    home.Exec("DELETE FROM FL_LossRatio");
    home.workbench.CurrentStore->ClearAll();
    home.workbench.CurrentStore->AddText("(01)" + std::string(13, '3'));
    SortItem(window, 24)->trigger();
    QVERIFY(script.Shown().isEmpty());
    // Because nothing was sorted, the compound was never split.
    QCOMPARE(home.workbench.CurrentStore->CompoundCount(), 1);
}

VELQUOR_WINDOW_TEST(TResultSortTest);
#include "result_sort_wtest.moc"
