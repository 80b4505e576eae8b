/*
 * Drives the filter assistant and the tolerance assistant against a small fixture of draws,
 * checking the issue boxes, the proposed min~max ranges, the three views and what each entry
 * function returns. Each test builds a Draws home, which sets the current issue, the default
 * look-back and a position filter. Modal tests register a WhenModal handler before calling the
 * entry function, so the handler can read the open window and press a button. TMessageBox::TScript
 * records the message boxes shown during a test, so warnings can be counted and read after the
 * call returns.
 */
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QLineSeries>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QValueAxis>

#include <cmath>
#include <memory>

#include "data/windows/data_window_fixture.h"
#include "filters/filter_factory.h"
#include "filters/filter_test_family.h"
#include "filters/windows/flt_assistant_window.h"
#include "ui/message_box.h"
#include "ui/modal_helper.h"
#include "ui/window_test_support.h"

using velquor::TFilterFactory;
using velquor::TfrmFltAssistant;
using velquor::TfrmFltAssistantBase;
using velquor::TfrmFltErrAssistant;
using velquor::TMessageBox;
using velquor::TMessageKind;
using velquor::TWorkbench;
using velquor::test::Find;
using velquor::test::Press;
using velquor::test::TDataHome;
using velquor::test::WhenModal;
using velquor::testing::TPositionFilter;
using TView = TfrmFltAssistantBase::TView;

namespace {

// Five issues, 2024003 without a result; the program stands on 2024004 and
// looks three issues back.
struct Draws : TDataHome {
    // Four issues carry results and 2024003 has an empty one, so any range across it has a gap.
    // The filter's lines are parsed by Init, and a failed Init stops the whole run because every
    // tolerance check depends on it.
    Draws() {
        AddIssue("2024001", "2024-01-06 20:00:00", "31031031031031");
        AddIssue("2024002", "2024-01-13 20:00:00", "13031031031030");
        AddIssue("2024003", "2024-01-20 20:00:00", "");
        AddIssue("2024004", "2024-01-27 20:00:00", "1103103103103");
        AddIssue("2024005", "2024-02-03 20:00:00", "33333333333333");
        workbench.CurrentIssue = "2024004";
        // Three issues back from 2024004 make the default range 2024002 to 2024004, which most
        // expectations below rely on.
        workbench.Config->WriteInteger("LotStat", "DefaultIssues", 3);
        filter.Text = "1=3\r\n2=1\r\n14=1";
        if (!filter.Init()) qFatal("filter");
    }
    // The filter whose past failures the tolerance assistant counts; the constructor initialises
    // it before any test uses it.
    TPositionFilter filter{"定位过滤"};
};

QString Text(const QWidget& window, const char* edit) {
    return Find<QLineEdit>(window, edit)->text();
}

QString Chosen(const QWidget& window, const char* box) {
    return Find<QComboBox>(window, box)->currentText();
}

// Every row of a grid, the cells joined with " ".
QStringList Rows(const QWidget& window, const char* name) {
    auto* grid = Find<QTableWidget>(window, name);
    QStringList rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c)
            if (grid->item(r, c)) cells << grid->item(r, c)->text();
        rows << cells.join(QLatin1Char(' '));
    }
    return rows;
}

QChart* Chart(const QWidget& window) {
    return Find<QChartView>(window, "chtStat")->chart();
}

} // namespace

// Each slot builds its own fixture, so the tests share no state and may run in any order.
class TFltAssistantWindowTest : public QObject {
    Q_OBJECT
private slots:
    void issueBoxes_data();
    void issueBoxes();
    void filterAssistantProposesAndReturnsTheRange();
    void cancelReturnsNothing();
    void rangeWithoutDrawsReturnsNothing();
    void viewsOfTheToleranceAssistant();
    void chartsCountInWholeNumbers();
    void totalToleranceOfTheScheme();
    void refreshFollowsTheBoxes();
    void withoutDatabase();
    void unknownFilterName();
};

// Each row gives the current issue, the look-back count and the expected boxes. The upper box is
// the current issue, and the lower counts back that many issues including it. The lower box stops
// at the oldest issue, and both fall back to the newest when the current issue is not among the
// five.
void TFltAssistantWindowTest::issueBoxes_data() {
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("issues");
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("lower");
    QTest::newRow("three back from the current issue") << "2024004" << 3 << "2024004"
                                                       << "2024002";
    QTest::newRow("more than there are: the oldest") << "2024004" << 30 << "2024004"
                                                     << "2024001";
    QTest::newRow("one issue") << "2024004" << 1 << "2024004"
                               << "2024004";
    QTest::newRow("current issue not listed: the newest") << "2099001" << 2 << "2024005"
                                                          << "2024004";
}

void TFltAssistantWindowTest::issueBoxes() {
    QFETCH(QString, current);
    QFETCH(int, issues);
    QFETCH(QString, upper);
    QFETCH(QString, lower);
    Draws home;
    home.workbench.CurrentIssue = current.toStdString();
    home.workbench.Config->WriteInteger("LotStat", "DefaultIssues", issues);
    // Built directly rather than through the entry function, so the boxes are read without a modal
    // loop.
    TfrmFltAssistant window(home.workbench, QStringLiteral("常用过滤"), QStringLiteral("胜场数"),
                            0);
    auto* box = Find<QComboBox>(window, "cbxIssueMin");
    // The boxes list all five issues newest first, 2024003 included, whatever range is chosen.
    QCOMPARE(box->count(), 5);
    QCOMPARE(box->itemText(0), QStringLiteral("2024005"));
    QCOMPARE(Chosen(window, "cbxIssueMax"), upper);
    QCOMPARE(Chosen(window, "cbxIssueMin"), lower);
}

void TFltAssistantWindowTest::filterAssistantProposesAndReturnsTheRange() {
    Draws home;
    QString caption, item, proposal;
    QStringList issues;
    // The handler runs while the modal window is open, so it must be registered before
    // ExecuteFilterAssistant; pressing OK is what makes the call hand back the proposal.
    WhenModal<TfrmFltAssistant>([&](TfrmFltAssistant* window) {
        caption = window->windowTitle();
        item = Text(*window, "edtFltSet");
        proposal = Text(*window, "edtFltCon");
        issues = Rows(*window, "grdIssue");
        Press(*window, "btnOk");
    });
    const QString range = velquor::ExecuteFilterAssistant(
        home.workbench, QStringLiteral("常用过滤"), QStringLiteral("胜场数"), 0);
    QCOMPARE(caption, QStringLiteral("过滤助手"));
    QCOMPARE(item, QStringLiteral("常用过滤(胜场数)"));
    // 2024002 has five wins, 2024004 four.
    QCOMPARE(proposal, QStringLiteral("4~5"));
    // 2024003 has no result, so the range 2024002 to 2024004 yields only two grid rows, newest
    // first.
    QCOMPARE(issues,
             QStringList({"2024004 1103103103103 500000", "2024002 13031031031030 500000"}));
    QCOMPARE(range, QStringLiteral("4~5"));
}

void TFltAssistantWindowTest::cancelReturnsNothing() {
    Draws home;
    QString proposal;
    // Cancel still shows the proposal computed on opening, 2~3 from failure counts 3 and 2, but
    // the call then returns an empty string.
    WhenModal<TfrmFltErrAssistant>([&](TfrmFltErrAssistant* window) {
        proposal = Text(*window, "edtFltCon");
        Press(*window, "btnCancel");
    });
    const QString range = velquor::ShowFilterErrAssistant(home.workbench, home.filter,
                                                          QStringLiteral("定位过滤"), 1234);
    QCOMPARE(proposal, QStringLiteral("2~3"));
    QVERIFY(range.isEmpty());
}

// 2024003 has no result: no range is proposed, and "返回设置" says why and
// hands nothing back for the caller to write.
void TFltAssistantWindowTest::rangeWithoutDrawsReturnsNothing() {
    Draws home;
    // Declared before the window opens so the warning raised inside the modal loop is recorded.
    TMessageBox::TScript script;
    QString proposal = QStringLiteral("unset");
    WhenModal<TfrmFltErrAssistant>([&](TfrmFltErrAssistant* window) {
        // Both boxes on 2024003 give a range with no result at all.
        for (const char* box : {"cbxIssueMin", "cbxIssueMax"}) {
            auto* issues = Find<QComboBox>(*window, box);
            issues->setCurrentIndex(issues->findText(QStringLiteral("2024003")));
        }
        Press(*window, "btnRefresh");
        proposal = Text(*window, "edtFltCon");
        Press(*window, "btnOk");
    });
    const QString range = velquor::ShowFilterErrAssistant(home.workbench, home.filter,
                                                          QStringLiteral("定位过滤"), 1234);
    QVERIFY(proposal.isEmpty());
    QVERIFY(range.isEmpty());
    // Only one message appears across the refresh and OK presses.
    QCOMPARE(script.Shown().size(), 1);
    QCOMPARE(script.Shown()[0].Kind, TMessageKind::Warning);
    // the box shows the line break as "\n"
    QCOMPARE(script.LastText(),
             QStringLiteral("对不起，统计范围内没有可统计的开奖数据，无法给出建议的"
                            "范围！\n请重新选择统计范围。"));
}

void TFltAssistantWindowTest::viewsOfTheToleranceAssistant() {
    Draws home;
    // Built directly and shown, so Query and the view buttons can be driven without a modal loop.
    TfrmFltErrAssistant window(home.workbench, home.filter, QStringLiteral("定位过滤"), 1234);
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("容错助手"));
    QCOMPARE(Text(window, "edtFltSet"), QStringLiteral("定位过滤 历史容错统计"));
    // Query computes the statistics that every view and the proposal below are read from.
    window.Query();
    auto* stack = Find<QStackedWidget>(window, "stkView");

    // The trend: one point per drawn issue, oldest first.
    QCOMPARE(window.View(), TView::Trend);
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("chtStat"));
    QCOMPARE(Chart(window)->title(), QStringLiteral("定位过滤 容错走势"));
    QCOMPARE(Chart(window)->series().size(), 1);
    auto* line = qobject_cast<QLineSeries*>(Chart(window)->series().first());
    QVERIFY(line);
    // x counts drawn issues from 0, and y is the failure count: 2024002 failed 3 times and 2024004
    // twice, as the table below also shows.
    QCOMPARE(line->points(), QList<QPointF>({{0, 3}, {1, 2}}));

    // The histogram: one bar per value seen.
    Press(window, "btnHistogram");
    QCOMPARE(window.View(), TView::Histogram);
    QCOMPARE(Chart(window)->title(), QStringLiteral("定位过滤 容错分布"));
    QCOMPARE(Chart(window)->series().size(), 1);
    auto* bars = qobject_cast<QBarSeries*>(Chart(window)->series().first());
    QVERIFY(bars);
    QCOMPARE(bars->barSets().size(), 1);
    // The two values 2 and 3 give two bars, and each occurs in one issue, so the first bar is 1.
    QCOMPARE(bars->barSets().first()->count(), 2);
    QCOMPARE(bars->barSets().first()->at(0), 1.0);

    // The table, with the summary under it.
    Press(window, "btnTable");
    QCOMPARE(window.View(), TView::Table);
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("grdStat"));
    auto* table = Find<QTableWidget>(window, "grdStat");
    QCOMPARE(table->horizontalHeaderItem(2)->text(), QStringLiteral("定位过滤"));
    // Issue numbers show their last five digits. The summary gives min 2, max 3 and mean (3+2)/2 =
    // 2.5, and the proposal 2~3 is min~max.
    QCOMPARE(Rows(window, "grdStat"),
             QStringList({"24002 13031031031030 3", "24004 1103103103103# 2",
                          "合计 最小值：2, 最大值：3, 平均值：2.5"}));
    QCOMPARE(Text(window, "edtFltCon"), QStringLiteral("2~3"));

    // Going back to the trend leaves exactly one line series, so switching views replaces the
    // chart's series rather than adding to them.
    Press(window, "btnTrend");
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("chtStat"));
    QCOMPARE(Chart(window)->series().size(), 1);
    QVERIFY(qobject_cast<QLineSeries*>(Chart(window)->series().first()));
}

namespace {

// The value axis of the chart's only series: whole-number ticks and labels,
// from at most lo to at least hi.
void CheckWholeNumberAxis(QChart* chart, qreal lo, qreal hi) {
    // Keeps the last vertical axis attached to the series; if it is not a value axis the cast
    // yields null and the check fails.
    QValueAxis* axis = nullptr;
    for (QAbstractAxis* a : chart->series().first()->attachedAxes())
        if (a->orientation() == Qt::Vertical) axis = qobject_cast<QValueAxis*>(a);
    QVERIFY(axis);
    QCOMPARE(axis->labelFormat(), QStringLiteral("%d"));
    QCOMPARE(axis->tickType(), QValueAxis::TicksDynamic);
    // A whole-number interval of at least 1 and whole bounds keep every tick on an integer,
    // matching the %d labels.
    QVERIFY(axis->tickInterval() >= 1);
    QCOMPARE(axis->tickInterval(), std::round(axis->tickInterval()));
    QCOMPARE(axis->min(), std::round(axis->min()));
    QCOMPARE(axis->max(), std::round(axis->max()));
    // The axis may start below the data but never below zero, and it must reach the highest value.
    QVERIFY2(axis->min() >= 0 && axis->min() <= lo && axis->max() >= hi,
             qPrintable(QStringLiteral("%1..%2").arg(axis->min()).arg(axis->max())));
}

} // namespace

void TFltAssistantWindowTest::chartsCountInWholeNumbers() {
    Draws home;
    // forty issues with a draw each
    const char* const draws[] = {"31031031031031", "11111111111111", "33333333333333"};
    // i % 3 cycles through the three draws; issues 2023001 to 2023040 sort before the fixture's
    // 2024 issues.
    for (int i = 1; i <= 40; ++i)
        home.AddIssue(QStringLiteral("2023%1").arg(i, 3, 10, QLatin1Char('0')).toStdString(),
                      "2023-01-01 20:00:00", draws[i % 3]);
    home.workbench.CurrentIssue = "2024005";
    // Looking 45 issues back from 2024005 spans all 45; 2024003 has no result, which leaves 44
    // points.
    home.workbench.Config->WriteInteger("LotStat", "DefaultIssues", 45);
    TfrmFltErrAssistant window(home.workbench, home.filter, QStringLiteral("定位过滤"), 1234);
    // A fixed size makes the number of issue labels that fit repeatable for the check below.
    window.resize(900, 560);
    window.show();
    window.Query();
    auto* line = qobject_cast<QLineSeries*>(Chart(window)->series().first());
    QVERIFY(line);
    QCOMPARE(line->count(), 44);
    // Starting beyond any failure count lets the first point set both bounds.
    qreal lo = 99, hi = -99;
    for (const QPointF& p : line->points()) {
        lo = std::min(lo, p.y());
        hi = std::max(hi, p.y());
    }
    CheckWholeNumberAxis(Chart(window), lo, hi);
    // the issue labels: few enough to stand side by side, each an issue of the run
    QCategoryAxis* issues = nullptr;
    for (QAbstractAxis* a : line->attachedAxes())
        if (a->orientation() == Qt::Horizontal) issues = qobject_cast<QCategoryAxis*>(a);
    QVERIFY(issues);
    const QStringList labels = issues->categoriesLabels();
    // Only some of the 44 issues get a label, each the five-digit tail of its issue number.
    QVERIFY2(labels.size() >= 10 && labels.size() <= 15, qPrintable(labels.join(' ')));
    QCOMPARE(labels.first(), QStringLiteral("23001"));
    for (const QString& label : labels)
        QVERIFY2(label.size() == 5 && (label.startsWith("23") || label.startsWith("24")),
                 qPrintable(label));
    // Half a category of margin on each side: 44 points at x 0 to 43 give -0.5 to 43.5.
    QCOMPARE(issues->min(), -0.5);
    QCOMPARE(issues->max(), 43.5);

    Press(window, "btnHistogram");
    auto* bars = qobject_cast<QBarSeries*>(Chart(window)->series().first());
    QVERIFY(bars);
    qreal highest = 0;
    for (int i = 0; i < bars->barSets().first()->count(); ++i)
        highest = std::max(highest, bars->barSets().first()->at(i));
    // Bar heights are issue counts, so the histogram axis must start at 0 and reach the tallest
    // bar.
    CheckWholeNumberAxis(Chart(window), 0, highest);
}

void TFltAssistantWindowTest::totalToleranceOfTheScheme() {
    Draws home;
    // A fresh factory stands for the scheme, and only its common filter is set, so the total
    // tolerance counts that one condition.
    TFilterFactory scheme;
    auto* comm = scheme.FilterByName("常用过滤");
    comm->Text = "胜场数:5~9;";
    QVERIFY(comm->Init());
    QString item;
    WhenModal<TfrmFltErrAssistant>([&](TfrmFltErrAssistant* window) {
        item = Text(*window, "edtFltSet");
        // The handler also checks that this window carries the help number for total tolerance.
        QCOMPARE(window->HelpNumber(), velquor::kTotalErrAssistantHelp);
        Press(*window, "btnOk");
    });
    // 2024002: five wins; 2024004: four.
    QCOMPARE(velquor::ShowTotalErrAssistant(home.workbench, scheme), QStringLiteral("0~1"));
    QCOMPARE(item, QStringLiteral("总容错 历史总容错统计"));
}

void TFltAssistantWindowTest::refreshFollowsTheBoxes() {
    Draws home;
    TfrmFltAssistant window(home.workbench, QStringLiteral("分组场次过滤"),
                            QStringLiteral("胜场数:YYnnnnnnnnnnnn"), 0);
    window.show();
    window.Query();
    // The default range 2024002 to 2024004 gives 0~1.
    QCOMPARE(Text(window, "edtFltCon"), QStringLiteral("0~1"));
    auto* lower = Find<QComboBox>(window, "cbxIssueMin");
    lower->setCurrentIndex(lower->findText(QStringLiteral("2024001")));
    auto* upper = Find<QComboBox>(window, "cbxIssueMax");
    upper->setCurrentIndex(upper->findText(QStringLiteral("2024005")));
    Press(window, "btnRefresh");
    // Widening to all five issues raises the max to 2, and there are four grid rows because
    // 2024003 has no result.
    QCOMPARE(Text(window, "edtFltCon"), QStringLiteral("0~2"));
    QCOMPARE(Rows(window, "grdIssue").size(), 4);

    // The lower box on the newer issue.
    lower->setCurrentIndex(lower->findText(QStringLiteral("2024005")));
    upper->setCurrentIndex(upper->findText(QStringLiteral("2024004")));
    Press(window, "btnRefresh");
    // The values run newest first; the grid takes the boxes as they are.
    QCOMPARE(Text(window, "edtFltCon"), QStringLiteral("0~2"));
    // With the lower box above the upper, the proposal still reads 0~2 but the grid holds no rows.
    QVERIFY(Rows(window, "grdIssue").isEmpty());
}

void TFltAssistantWindowTest::withoutDatabase() {
    TWorkbench workbench;
    TMessageBox::TScript script;
    TPositionFilter filter("定位过滤");
    TFilterFactory scheme;
    QVERIFY(velquor::ExecuteFilterAssistant(workbench, QStringLiteral("常用过滤"),
                                            QStringLiteral("胜场数"), 0)
                .isEmpty());
    QVERIFY(velquor::ShowFilterErrAssistant(workbench, filter, QStringLiteral("定位过滤"), 0)
                .isEmpty());
    QVERIFY(velquor::ShowTotalErrAssistant(workbench, scheme).isEmpty());
    // Each of the three calls shows one warning, all with the same no-database text.
    QCOMPARE(script.Shown().size(), 3);
    for (const auto& shown : script.Shown()) {
        QCOMPARE(shown.Kind, TMessageKind::Warning);
        QCOMPARE(shown.Text, QString::fromUtf8(velquor::kMsgAssistantNoDatabase.data(),
                                               velquor::kMsgAssistantNoDatabase.size()));
    }
}

void TFltAssistantWindowTest::unknownFilterName() {
    Draws home;
    TMessageBox::TScript script;
    QString proposal = QStringLiteral("unset");
    // The window still opens for an unknown filter name. proposal starts as "unset", so finding it
    // empty proves the handler ran and read an empty edit.
    WhenModal<TfrmFltAssistant>([&](TfrmFltAssistant* window) {
        proposal = Text(*window, "edtFltCon");
        Press(*window, "btnOk");
    });
    QVERIFY(velquor::ExecuteFilterAssistant(home.workbench, QStringLiteral("没有的过滤"),
                                            QStringLiteral("胜场数"), 0)
                .isEmpty());
    QVERIFY(proposal.isEmpty());
    // A single message asks the user to pick an item, and no range comes back.
    QCOMPARE(script.Shown().size(), 1);
    QCOMPARE(script.LastText(), QStringLiteral("对不起，请在左边栏目中选择要统计的项目！"));
}

// Registers the class with the window test runner; the moc include supplies the Q_OBJECT code for
// a class declared in this .cpp.
VELQUOR_WINDOW_TEST(TFltAssistantWindowTest);
#include "flt_assistant_window_wtest.moc"
