/*
 * Drives the filter-recycle window through its widgets and checks both what it shows and what it
 * does to the workbench stores. Each test builds a Fixture whose filter store holds four removed
 * bets and whose current store holds one. It then ticks rows in the lstBets model, clicks buttons
 * by object name and reads the list back as text. A TMessageBox::TScript living for the test
 * captures the message boxes, and a QSignalSpy counts resultChanged emissions to tell a real
 * change from a refused one.
 */
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "app/workbench.h"
#include "bets/windows/flt_callback_window.h"
#include "data/windows/data_window_fixture.h"
#include "ui/lot_ds_chip_panel.h"
#include "ui/message_box.h"
#include "ui/window_test_support.h"

using velquor::TfrmFltCallback;
using velquor::TMessageBox;
using velquor::TMessageKind;
using velquor::TWorkbench;

namespace {

using velquor::test::ReadBytes;

// Filter-store bets in list order: rows 0 to 3 in the tests below are these four strings.
const char* const kRemoved[] = {"31111111111111", "00000000000000", "33333333333333",
                                "10000000000000"};

struct Fixture {
    // The stores must exist before texts are added and before the window is built on the
    // workbench; show() gives the list a laid-out viewport, which queryByPattern needs to click
    // inside a row's visual rectangle.
    Fixture() {
        workbench.CreateStores();
        for (const char* t : kRemoved) workbench.FilterStore->AddText(t);
        workbench.CurrentStore->AddText("11111111111111");
        window = std::make_unique<TfrmFltCallback>(workbench);
        window->show();
    }
    template <class T> T* Find(const char* name) const {
        return velquor::test::FindChild<T>(*window, name);
    }
    void Click(const char* name) const {
        QTest::mouseClick(Find<QAbstractButton>(name), Qt::LeftButton);
    }
    QListView* List() const { return Find<QListView>("lstBets"); }
    // Renders each row as a marker, "x " when checked and two spaces otherwise, followed by the
    // bet text, so a whole list compares as one QStringList.
    QStringList Rows() const {
        QStringList rows;
        auto* model = List()->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex i = model->index(r, 0);
            rows << (i.data(Qt::CheckStateRole).toInt() == Qt::Checked ? "x " : "  ") +
                        i.data().toString();
        }
        return rows;
    }
    // Sets the check state directly in the model; the heading count in recycleTheTickedBets shows
    // the window reacts to such model changes.
    void Tick(int row) const {
        auto* model = List()->model();
        model->setData(model->index(row, 0), Qt::Checked, Qt::CheckStateRole);
    }
    // Flattens a chip stream into its text lines in stored order for direct comparison.
    static QStringList Texts(const velquor::TChipStream& s) {
        std::vector<std::string> list;
        s.GetTextList(list, false);
        QStringList texts;
        for (const auto& t : list) texts << QString::fromStdString(t);
        return texts;
    }

    TWorkbench workbench;
    std::unique_ptr<TfrmFltCallback> window;
};

} // namespace

class TFltCallbackWindowTest : public QObject {
    Q_OBJECT
private slots:
    void recycleTheTickedBets();
    void queryByPattern();
    void listButtons();
    void recycleNothingTicked();
    void teamNamesOfTheCurrentIssue_data();
    void teamNamesOfTheCurrentIssue();
};

void TFltCallbackWindowTest::recycleTheTickedBets() {
    Fixture f;
    TMessageBox::TScript script;
    QSignalSpy changed(f.window.get(), &TfrmFltCallback::resultChanged);
    QCOMPARE(f.window->windowTitle(), QStringLiteral("过滤回收"));
    auto* heading = f.Find<QLabel>("lblHeading");
    QCOMPARE(heading->text(),
             QStringLiteral("下面的注在本次过滤中被滤除（总计 4 注， 你选择了 0 注）"));
    // Rows 1 and 3 are 00000000000000 and 10000000000000.
    f.Tick(1);
    f.Tick(3);
    QCOMPARE(heading->text(),
             QStringLiteral("下面的注在本次过滤中被滤除（总计 4 注， 你选择了 2 注）"));
    f.Click("btnRecycle");
    QCOMPARE(script.LastText(), QStringLiteral("本次总计回收投注数：2注"));
    QCOMPARE(script.Shown().front().Kind, TMessageKind::Information);
    // The recycled bets follow the bet already there, with 10000000000000 ahead of 00000000000000,
    // and the total grows from 1 to 3.
    QCOMPARE(Fixture::Texts(*f.workbench.CurrentStore),
             QStringList({"11111111111111", "10000000000000", "00000000000000"}));
    QCOMPARE(f.workbench.CurrentStore->TotalBets(), 3);
    QCOMPARE(Fixture::Texts(*f.workbench.FilterStore).size(), 4); // the filter result stays
    // Recycled rows leave the list, and the two that remain are unticked.
    QCOMPARE(f.Rows(), QStringList({"  31111111111111", "  33333333333333"}));
    QCOMPARE(changed.count(), 1);
}

void TFltCallbackWindowTest::queryByPattern() {
    Fixture f;
    const QModelIndex third = f.List()->model()->index(2, 0);
    // A click 20 pixels right of row 2's centre, still inside the row, copies that row's bet into
    // the pattern panel.
    QTest::mouseClick(f.List()->viewport(), Qt::LeftButton, {},
                      f.List()->visualRect(third).center() + QPoint(20, 0));
    QCOMPARE(f.window->PatternPanel()->Pattern(), QStringLiteral("33333333333333"));
    f.window->PatternPanel()->SetPattern(QStringLiteral("3*************"));
    // The query ticks only the rows whose bet starts with 3, rows 0 and 2, and leaves the others
    // unticked.
    f.Click("btnQuery");
    QCOMPARE(f.Rows(), QStringList({"x 31111111111111", "  00000000000000", "x 33333333333333",
                                    "  10000000000000"}));
    f.Click("btnClearTicks");
    QVERIFY(!f.Rows().join(QString()).contains(QLatin1Char('x')));
}

void TFltCallbackWindowTest::listButtons() {
    Fixture f;
    TMessageBox::TScript script;
    f.Tick(0);
    // Sorting orders rows by text ascending, and the tick stays with its bet, so 31111111111111
    // moves from row 0 to row 2.
    f.Click("btnSort");
    QCOMPARE(f.Rows(), QStringList({"  00000000000000", "  10000000000000", "x 31111111111111",
                                    "  33333333333333"}));
    QVERIFY(!f.Find<QPushButton>("btnSort")->isEnabled()); // sorted once
    // Delete drops the ticked row, and the heading's selected count returns to 0.
    f.Click("btnDelete");
    QCOMPARE(f.Rows().size(), 3);
    QCOMPARE(f.Find<QLabel>("lblHeading")->text(),
             QStringLiteral("下面的注在本次过滤中被滤除（总计 3 注， 你选择了 0 注）"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("过滤结果.txt"));
    QVERIFY(f.window->SaveTo(file));
    // SaveTo writes the listed bets in their current order, one per line with CRLF endings.
    QCOMPARE(ReadBytes(file),
             std::string("00000000000000\r\n10000000000000\r\n33333333333333\r\n"));
    // A path under a subdirectory that does not exist makes SaveTo return false and show the
    // save-failure message.
    QVERIFY(!f.window->SaveTo(dir.filePath(QStringLiteral("no/x.txt"))));
    QCOMPARE(script.LastText(), QStringLiteral("对不起，投注结果保存失败！"));
    // Deleting rows changes only the list; the filter store still holds all four bets.
    QCOMPARE(Fixture::Texts(*f.workbench.FilterStore).size(), 4);
}

void TFltCallbackWindowTest::recycleNothingTicked() {
    Fixture f;
    TMessageBox::TScript script;
    QSignalSpy changed(f.window.get(), &TfrmFltCallback::resultChanged);
    f.Click("btnRecycle");
    QCOMPARE(script.Shown().size(), 1);
    QCOMPARE(script.Shown().front().Kind, TMessageKind::Warning);
    QCOMPARE(script.LastText(), QStringLiteral("对不起，请先选择您要回收的投注！"));
    // The refused recycle leaves the current store at its single record and emits nothing.
    QCOMPARE(f.workbench.CurrentStore->RecordCount(), 1);
    QCOMPARE(changed.count(), 0);
}

// The rows come from the shared team-name helper, which gives each case an issue, a match number
// and the expected line.
void TFltCallbackWindowTest::teamNamesOfTheCurrentIssue_data() { velquor::test::AddTeamNameColumns(); }

void TFltCallbackWindowTest::teamNamesOfTheCurrentIssue() {
    QFETCH(QString, issue);
    QFETCH(int, match);
    QFETCH(QString, line);
    velquor::test::TDataHome home;
    home.AddTeamNameIssues();
    home.workbench.CreateStores();
    // The issue is assigned before the window is built, and the window is never shown; only its
    // pattern panel's line for the match is compared.
    home.workbench.CurrentIssue = issue.toStdString();
    TfrmFltCallback window(home.workbench);
    QCOMPARE(velquor::test::TeamLine(*window.PatternPanel(), match), line);
}

VELQUOR_WINDOW_TEST(TFltCallbackWindowTest);
#include "flt_callback_window_wtest.moc"
