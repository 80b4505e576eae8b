/*
 * Tests the merge window through a fixture that builds a workbench with its stores, shows the
 * window, writes bet files into a temporary directory and reads tables back as "cell|cell" rows.
 * Files are added as numbered source lines, merged into a list of distinct bets with counts,
 * sorted by clicking its headers, and returned to the current store within a count range, which
 * emits resultChanged once and accepts the dialog. Other tests check column sizing and the bounds
 * of the maximum spin box, copying the current result in and saving it out. The last test checks
 * that each refusal shows one message, emits nothing and leaves the window open.
 */
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "app/workbench.h"
#include "bets/windows/all_in_one_window.h"
#include "ui/message_box.h"
#include "ui/window_test_support.h"

using velquor::TfrmAllInOne;
using velquor::TMessageBox;
using velquor::TMessageKind;
using velquor::TWorkbench;

namespace {

using velquor::test::ReadBytes;

// Builds a workbench with its stores, then the merge window on it, and shows the window so that
// mouse clicks reach its widgets. Members are destroyed in reverse order, so the window goes
// before the workbench and the temporary directory goes last.
struct Fixture {
    Fixture() {
        // Stores are created before the window is built on this workbench, and tests read
        // CurrentStore from the same workbench afterwards.
        workbench.CreateStores();
        window = std::make_unique<TfrmAllInOne>(workbench);
        window->show();
    }
    template <class T> T* Find(const char* name) const {
        return velquor::test::FindChild<T>(*window, name);
    }
    void Click(const char* name) const {
        QTest::mouseClick(Find<QAbstractButton>(name), Qt::LeftButton);
    }
    // The rows of a list as "cell|cell".
    QStringList Rows(const char* view) const {
        // Only columns 0 and 1 are read. For the source list a row reads like "1|33333333333333",
        // a line number and then the bet line; for the merged list it is the bet and then its
        // count.
        auto* model = Find<QTableView>(view)->model();
        QStringList rows;
        for (int r = 0; r < model->rowCount(); ++r)
            rows << model->index(r, 0).data().toString() + "|" +
                        model->index(r, 1).data().toString();
        return rows;
    }
    // Bytes are written unchanged because the file is not opened in text mode, so "\r\n" line ends
    // reach the file exactly as given. A name used twice is truncated and rewritten, and a failed
    // open or write stops the run through qFatal.
    QString File(const char* name, const std::string& bytes) const {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes.data(), qint64(bytes.size())) < 0)
            qFatal("cannot write %s", name);
        return path;
    }

    QTemporaryDir dir;
    TWorkbench workbench;
    std::unique_ptr<TfrmAllInOne> window;
};

} // namespace

class TAllInOneWindowTest : public QObject {
    Q_OBJECT
private slots:
    void mergeAFileWithItselfAndReturn();
    void mergedListSortsByColumn();
    void mergedBetsInFullAndBoundByLines();
    void currentResultAndSaving();
    void refusals_data();
    void refusals();
};

void TAllInOneWindowTest::mergeAFileWithItselfAndReturn() {
    Fixture f;
    QCOMPARE(f.window->windowTitle(), QStringLiteral("合并投注"));
    const QString file = f.File("a.txt", "33333333333333\r\n(01)1111111111111\r\n");
    // Adding the same path twice loads its two lines twice, so the source list numbers four rows,
    // 1 to 4, in file order.
    QVERIFY(f.window->AddFiles({file, file}));
    QCOMPARE(f.Rows("tblSource"), QStringList({"1|33333333333333", "2|(01)1111111111111",
                                               "3|33333333333333", "4|(01)1111111111111"}));
    auto* model = f.Find<QTableView>("tblMerged")->model();
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("投注号码"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("计数"));

    // The compound "(01)1111111111111" splits into "01111111111111" and "11111111111111". Each of
    // the three distinct bets therefore comes from two loaded lines and has a count of 2, and the
    // rows appear in ascending bet order.
    f.Click("btnMerge");
    QCOMPARE(f.Rows("tblMerged"),
             QStringList({"01111111111111|2", "11111111111111|2", "33333333333333|2"}));

    // The spy is attached only now, so the one emission it counts is the one caused by the return.
    QSignalSpy changed(f.window.get(), &TfrmAllInOne::resultChanged);
    // With minimum and maximum both 2, only bets counted exactly twice pass. All three qualify, so
    // the store receives three single bets and no compound, and the dialog closes as accepted.
    f.Find<QSpinBox>("spnMin")->setValue(2);
    f.Find<QSpinBox>("spnMax")->setValue(2);
    f.Click("btnReturn");
    QCOMPARE(f.workbench.CurrentStore->RecordCount(), 3);
    QCOMPARE(f.workbench.CurrentStore->TotalBets(), 3);
    QCOMPARE(f.workbench.CurrentStore->CompoundCount(), 0);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(f.window->result(), int(QDialog::Accepted));
}

void TAllInOneWindowTest::mergedListSortsByColumn() {
    Fixture f;
    const QString file =
        f.File("a.txt", "00000000000000\r\n33333333333333\r\n33333333333333\r\n11111111111111\r\n");
    QVERIFY(f.window->AddFiles({file}));
    f.Click("btnMerge");
    auto* header = f.Find<QTableView>("tblMerged")->horizontalHeader();
    // Clicks 5 pixels inside the left edge of the column's header section and 5 pixels down, which
    // toggles sorting on that column.
    const auto clickColumn = [&](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, 5));
    };
    // The first click on the count column sorts ascending by count, with the two counts of 1 kept
    // in bet order. The second click reverses the order, so the count of 2 comes first.
    clickColumn(1);
    QCOMPARE(f.Rows("tblMerged"),
             QStringList({"00000000000000|1", "11111111111111|1", "33333333333333|2"}));
    clickColumn(1);
    QCOMPARE(f.Rows("tblMerged").front(), QStringLiteral("33333333333333|2"));
    // Switching to the bet column starts ascending again, putting the zeros first, and the next
    // click reverses that order.
    clickColumn(0);
    QCOMPARE(f.Rows("tblMerged").front(), QStringLiteral("00000000000000|1"));
    clickColumn(0);
    QCOMPARE(f.Rows("tblMerged").front(), QStringLiteral("33333333333333|2"));
}

void TAllInOneWindowTest::mergedBetsInFullAndBoundByLines() {
    Fixture f;
    auto* max = f.Find<QSpinBox>("spnMax");
    const QString file = f.File("a.txt", "01310103101310\r\n(01)3101031013101\r\n");
    // Three copies of a two-line file give six source lines, so 6 is both the maximum and the
    // preset value of the spin box.
    QVERIFY(f.window->AddFiles({file, file, file}));
    // a bet is counted at most once per line
    QCOMPARE(max->maximum(), 6);
    QCOMPARE(max->value(), 6);
    f.Click("btnMerge");
    auto* view = f.Find<QTableView>("tblMerged");
    const QFontMetrics fm = view->fontMetrics();
    // The bet column must be wider than the widest bet text plus 8 pixels so the bet is not
    // clipped. The actual width is printed if the check fails.
    QVERIFY2(view->columnWidth(0) > fm.horizontalAdvance(QStringLiteral("01310103101310")) + 8,
             qPrintable(QString::number(view->columnWidth(0))));
    // the count column is as wide as its heading or a long count, not the rest of the list
    QVERIFY(view->columnWidth(1) <= std::max(view->horizontalHeader()->sectionSizeHint(1),
                                             fm.horizontalAdvance(QStringLiteral("0000000")) + 20));
    // The count column ends inside the viewport, which is also why no horizontal scroll bar may
    // show.
    QVERIFY(view->columnViewportPosition(1) + view->columnWidth(1) <= view->viewport()->width());
    QVERIFY(!view->horizontalScrollBar()->isVisible());
    // With the source lines cleared, the spin box maximum falls back to 1.
    f.Click("btnClear");
    QCOMPARE(max->maximum(), 1);
}

void TAllInOneWindowTest::currentResultAndSaving() {
    Fixture f;
    // Lines added to the current store are what btnAddResult copies into the source list, in the
    // order they were added.
    f.workbench.CurrentStore->AddText("(01)1111111111111");
    f.workbench.CurrentStore->AddText("33333333333333");
    f.Click("btnAddResult");
    QCOMPARE(f.Rows("tblSource"), QStringList({"1|(01)1111111111111", "2|33333333333333"}));
    const QString saved = f.dir.filePath(QStringLiteral("lines.txt"));
    // The saved file holds one line per source row, each ended by "\r\n", the last one included.
    QVERIFY(f.window->SaveSourcesTo(saved));
    QCOMPARE(ReadBytes(saved), std::string("(01)1111111111111\r\n33333333333333\r\n"));
    f.Click("btnClear");
    QVERIFY(f.Rows("tblSource").isEmpty());
}

void TAllInOneWindowTest::refusals_data() {
    // An empty lines value means no file is added before the click. An empty button value means
    // the lines go into a file named bad.zsf, which AddFiles itself must refuse. The kind is
    // stored as an int so that it fits a test column.
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("one line to merge") << "33333333333333"
                                       << "btnMerge" << int(TMessageKind::Information)
                                       << "当前投注结果小于2注，无法进行合并处理！";
    QTest::newRow("empty current result")
        << ""
        << "btnAddResult" << int(TMessageKind::Warning) << "对不起，当前投注结果为空！";
    QTest::newRow("nothing merged to return")
        << ""
        << "btnReturn" << int(TMessageKind::Warning) << "对不起，合并后的投注结果为空！";
    QTest::newRow("a file that is no result")
        << "rubbish"
        << "" << int(TMessageKind::Warning) << "对不起，投注结果文件格式错误！";
}

void TAllInOneWindowTest::refusals() {
    QFETCH(QString, lines);
    QFETCH(QString, button);
    QFETCH(int, kind);
    QFETCH(QString, message);
    Fixture f;
    // The script collects the message boxes shown while it exists; Shown and LastText read them
    // back below.
    TMessageBox::TScript script;
    QSignalSpy changed(f.window.get(), &TfrmAllInOne::resultChanged);
    if (button.isEmpty()) {
        // With no button, the refusal must come from AddFiles, which returns false for this file.
        QVERIFY(!f.window->AddFiles({f.File("bad.zsf", lines.toStdString())}));
    } else {
        // Rows with empty lines click their button on an empty window, which is the state both
        // empty-result refusals need.
        if (!lines.isEmpty()) QVERIFY(f.window->AddFiles({f.File("a.txt", lines.toStdString())}));
        f.Click(button.toLatin1().constData());
    }
    // Each refusal shows exactly one box of the expected kind and text, emits no resultChanged and
    // leaves the window visible.
    QCOMPARE(script.Shown().size(), 1);
    QCOMPARE(int(script.Shown().front().Kind), kind);
    QCOMPARE(script.LastText(), message);
    QCOMPARE(changed.count(), 0);
    QVERIFY(f.window->isVisible());
}

VELQUOR_WINDOW_TEST(TAllInOneWindowTest);
#include "all_in_one_window_wtest.moc"
