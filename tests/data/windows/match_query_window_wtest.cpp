/*
 * Checks the match query dialog against a data home that the Leagues fixture seeds with league
 * types, teams and matches. Each test builds a TfrmMatchQuery on that workbench and reads combo
 * items and grid rows back as plain strings to compare. The season page cascades from league to
 * season to round, and a query button refills the grid. The date page filters one day by an
 * optional league. PickMatch returns the double-clicked match, or an empty one on cancel, through
 * a handler registered before the dialog runs modally.
 */
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "data/windows/data_window_fixture.h"
#include "data/windows/match_query_window.h"
#include "ui/message_box.h"
#include "ui/modal_helper.h"
#include "ui/window_test_support.h"

using velquor::TfrmMatchQuery;
using velquor::TMessageBox;
using velquor::TMessageKind;
using velquor::test::Find;
using velquor::test::Press;
using velquor::test::TDataHome;

namespace {

// Collects the combo's texts in display order, so comparisons also check the order.
QStringList Items(const QWidget& window, const char* box) {
    auto* combo = Find<QComboBox>(window, box);
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
}

// Every row as "number host visit time score".
QStringList Rows(const QWidget& window) {
    auto* grid = Find<QTableWidget>(window, "grdMatch");
    QStringList rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells;
        // Expects every cell to hold an item, including the score cell of an unplayed match. That
        // cell's empty text leaves a trailing space after the join.
        for (int c = 0; c < grid->columnCount(); ++c) cells << grid->item(r, c)->text();
        rows << cells.join(QLatin1Char(' '));
    }
    return rows;
}

void Choose(const QWidget& window, const char* box, const QString& text) {
    auto* combo = Find<QComboBox>(window, box);
    // findText gives -1 for an absent text, which clears the selection, so the QCOMPARE below
    // catches a typo or a missing entry.
    combo->setCurrentIndex(combo->findText(text));
    QCOMPARE(combo->currentText(), text);
}

// Two offered leagues and one that is not; seasons 2023 and 2024 of the
// Premier League, one round of the Bundesliga.
struct Leagues : TDataHome {
    // Type 3 has Selected 0 and must stay out of every league list. Match 21 is inserted before 20
    // but is later shown after it, so the grid order is by date. Winning and Losing of -1 mark an
    // unplayed match.
    Leagues() {
        Exec("INSERT INTO FT_MatchType(TypeID, TypeName, ShortName, Selected) VALUES "
             "(1, '英格兰超级联赛', '英超', 1), (2, '德国甲级联赛', '德甲', 1), "
             "(3, '意大利甲级联赛', '意甲', 0)");
        Exec("INSERT INTO FT_Teams(TeamID, TeamSimpName) VALUES (1, '阿森纳'), (2, '切尔西'), "
             "(3, '拜仁'), (4, '多特'), (5, '热刺')");
        Exec("INSERT INTO FT_MatchInfo(MatchID, MatchType, LeagueSeason, LeagueRound, MatchDate, "
             "HostTeam, VisitTeam, Winning, Losing) VALUES "
             "(10, 1, 2023, 1, '2022-08-06 19:00:00', 1, 2, 1, 1), "
             "(21, 1, 2024, 1, '2023-08-12 22:00:00', 5, 1, -1, -1), "
             "(20, 1, 2024, 1, '2023-08-12 19:30:00', 1, 2, 2, 1), "
             "(22, 1, 2024, 2, '2024-01-13 20:00:00', 2, 5, -1, -1), "
             "(30, 2, 2024, 3, '2024-01-13 22:30:00', 3, 4, -1, -1)");
    }
};

} // namespace

class TMatchQueryWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithTheSeasonSearch();
    void choicesRefillTheLists();
    void searchByDate();
    void confirmWithoutMatchRefused();
    void pickMatch();
};

void TMatchQueryWindowTest::opensWithTheSeasonSearch() {
    Leagues home;
    TfrmMatchQuery window(home.workbench);
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("比赛信息查询"));
    auto* pages = Find<QTabWidget>(window, "pcQuery");
    QCOMPARE(pages->tabText(0), QStringLiteral(" 按赛季查询 "));
    QCOMPARE(pages->tabText(1), QStringLiteral(" 按日期查询 "));
    QCOMPARE(Items(window, "cbxLeague"), QStringList({"英超", "德甲"}));
    // A stored season N is labelled "N-1 to N": 2023 becomes "2022-2023 赛季" and 2024 becomes
    // "2023-2024 赛季".
    QCOMPARE(Items(window, "cbxSeason"), QStringList({"2022-2023 赛季", "2023-2024 赛季"}));
    // The last season is chosen.
    QCOMPARE(Find<QComboBox>(window, "cbxSeason")->currentIndex(), 1);
    QCOMPARE(Items(window, "cbxRound"), QStringList({"1", "2"}));
    // Ordered by time, 19:30 before 22:00. Match 20's score 2:1 comes from Winning 2 and Losing 1,
    // while match 21's -1 values leave the score blank.
    QCOMPARE(Rows(window), QStringList({"20 阿森纳 切尔西 2023-08-12 19:30 2:1",
                                        "21 热刺 阿森纳 2023-08-12 22:00 "}));
}

void TMatchQueryWindowTest::choicesRefillTheLists() {
    Leagues home;
    TfrmMatchQuery window(home.workbench);
    window.show();
    // Choosing a round alone does not requery; the button has to be pressed.
    Choose(window, "cbxRound", QStringLiteral("2"));
    Press(window, "btnSeasonQuery");
    QCOMPARE(Rows(window), QStringList({"22 切尔西 热刺 2024-01-13 20:00 "}));

    // Changing the season refills the rounds, and season 2023 has only round 1.
    Choose(window, "cbxSeason", QStringLiteral("2022-2023 赛季"));
    QCOMPARE(Items(window, "cbxRound"), QStringList({"1"}));
    Press(window, "btnSeasonQuery");
    QCOMPARE(Rows(window), QStringList({"10 阿森纳 切尔西 2022-08-06 19:00 1:1"}));

    // Changing the league refills both dependent lists: the Bundesliga has only season 2024, round
    // 3.
    Choose(window, "cbxLeague", QStringLiteral("德甲"));
    QCOMPARE(Items(window, "cbxSeason"), QStringList({"2023-2024 赛季"}));
    QCOMPARE(Items(window, "cbxRound"), QStringList({"3"}));
    Press(window, "btnSeasonQuery");
    QCOMPARE(Rows(window), QStringList({"30 拜仁 多特 2024-01-13 22:30 "}));
}

void TMatchQueryWindowTest::searchByDate() {
    Leagues home;
    TfrmMatchQuery window(home.workbench);
    window.show();
    Find<QTabWidget>(window, "pcQuery")->setCurrentIndex(TfrmMatchQuery::pgDate);
    // The date page adds an "all" entry ahead of the offered leagues.
    QCOMPARE(Items(window, "cbxDateLeague"), QStringList({"--全部--", "英超", "德甲"}));
    QCOMPARE(Find<QDateEdit>(window, "dtpDate")->date(), QDate::currentDate());
    Find<QDateEdit>(window, "dtpDate")->setDate(QDate(2024, 1, 13));
    Press(window, "btnDateQuery");
    // With "all" chosen, both leagues' matches on that day appear, ordered by kick-off time.
    QCOMPARE(Rows(window),
             QStringList({"22 切尔西 热刺 2024-01-13 20:00 ", "30 拜仁 多特 2024-01-13 22:30 "}));
    Choose(window, "cbxDateLeague", QStringLiteral("德甲"));
    Press(window, "btnDateQuery");
    QCOMPARE(Rows(window), QStringList({"30 拜仁 多特 2024-01-13 22:30 "}));
}

void TMatchQueryWindowTest::confirmWithoutMatchRefused() {
    Leagues home;
    // The script is created before the window so that it records every message box the window
    // raises.
    TMessageBox::TScript script;
    TfrmMatchQuery window(home.workbench);
    window.show();
    Find<QTabWidget>(window, "pcQuery")->setCurrentIndex(TfrmMatchQuery::pgDate);
    Find<QDateEdit>(window, "dtpDate")->setDate(QDate(2024, 1, 14));
    Press(window, "btnDateQuery");
    QVERIFY(Rows(window).isEmpty());
    Press(window, "btnOk");
    QCOMPARE(script.Shown().size(), 1);
    QCOMPARE(script.Shown().front().Kind, TMessageKind::Warning);
    QCOMPARE(script.LastText(), QStringLiteral("对不起，比赛信息为空！"));
    // The refusal leaves the dialog open.
    QVERIFY(window.isVisible());

    // An empty league table lists nothing either.
    TDataHome empty;
    TfrmMatchQuery bare(empty.workbench);
    bare.show();
    QVERIFY(Items(bare, "cbxLeague").isEmpty());
    QVERIFY(Rows(bare).isEmpty());
    Press(bare, "btnOk");
    QCOMPARE(script.Shown().size(), 2);
    QVERIFY(bare.isVisible());
}

void TMatchQueryWindowTest::pickMatch() {
    Leagues home;
    // Row 1 on the season page is match 21, 热刺 against 阿森纳. The handler rejects only if the double
    // click did not already close the dialog, so PickMatch always returns.
    velquor::test::WhenModal<TfrmMatchQuery>([](TfrmMatchQuery* window) {
        auto* grid = Find<QTableWidget>(*window, "grdMatch");
        const QRect cell = grid->visualItemRect(grid->item(1, 1));
        // A double click is a press and release followed by the double click.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        if (window->isVisible()) window->reject();
    });
    const velquor::TTeamVs picked = velquor::PickMatch(home.workbench);
    QCOMPARE(picked.MatchID, 21);
    QCOMPARE(QString::fromStdString(picked.sHostTeam), QStringLiteral("热刺"));
    QCOMPARE(QString::fromStdString(picked.sVisitTeam), QStringLiteral("阿森纳"));

    velquor::test::WhenModal<TfrmMatchQuery>(
        [](TfrmMatchQuery* window) { Press(*window, "btnCancel"); });
    // Cancelling yields a match with MatchID 0.
    QCOMPARE(velquor::PickMatch(home.workbench).MatchID, 0);
}

VELQUOR_WINDOW_TEST(TMatchQueryWindowTest);
#include "match_query_window_wtest.moc"
