#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>

#include "app/lottery_init.h"
#include "app/windows/main_window.h"
#include "app/workbench.h"
#include "ui/last_input.h"
#include "ui/lot_chip_panel_base.h"

using velquor::kFrameAllowance;
using velquor::PlaceWindow;
using velquor::TfrmMain;
using velquor::TWindowPlacement;
using velquor::TWorkbench;

namespace {

// The program started on a program folder, as a start of `velquor --home`.
struct TStart {
    TWorkbench workbench;
    std::unique_ptr<TfrmMain> window;

    explicit TStart(const QTemporaryDir& home) {
        std::string error;
        if (!velquor::TLotteryInit::Run(workbench, home.path().toStdString(), error))
            qFatal("program folder: %s", error.c_str());
        window = std::make_unique<TfrmMain>(workbench);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) qFatal("the window did not come up");
    }
    int Config(const char* key) const { return workbench.Config->ReadInteger("frmMain", key, -1); }
};

QRect Available(const QWidget& window) {
    return (window.screen() ? window.screen() : QGuiApplication::primaryScreen())
        ->availableGeometry();
}

// Which column (0 to 2) a control belongs to; -1 outside them.
int ColumnOf(const QWidget* w) {
    for (; w; w = w->parentWidget()) {
        if (w->objectName() == QLatin1String("colChip")) return 0;
        if (w->objectName() == QLatin1String("colFilter")) return 1;
        if (w->objectName() == QLatin1String("colResult")) return 2;
    }
    return -1;
}

} // namespace

class TMainWindowStartTest : public QObject {
    Q_OBJECT
private slots:
    void placement_data();
    void placement();
    void firstStartFitsTheScreen();
    void maximisedStateComesBack();
    void secondStartKeepsItMaximised();
    void focusStartsInTheIssueBox();
    void tabWalksTheColumns();
    void programIcon();
};

void TMainWindowStartTest::placement_data() {
    QTest::addColumn<QSize>("wanted");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("topLeft"); // (-1, -1): none stored
    QTest::addColumn<int>("stored");     // -1 none, 0 normal, 1 maximised
    QTest::addColumn<QRect>("normal");
    QTest::addColumn<bool>("maximized");
    const QRect small(0, 0, 1024, 768);
    const QRect large(0, 0, 1920, 1080);
    const QPoint none(-1, -1);
    // 1008 x 728 is what the frame leaves of 1024 x 768.
    QTest::newRow("first start, small screen")
        << QSize(1280, 800) << small << none << -1 << QRect(8, 32, 1008, 728) << true;
    QTest::newRow("first start, size of the screen")
        << QSize(1024, 768) << small << none << -1 << QRect(8, 32, 1008, 728) << true;
    QTest::newRow("first start, large screen")
        << QSize(1280, 800) << large << none << -1 << QRect(320, 152, 1280, 800) << false;
    QTest::newRow("first start, panel above") << QSize(1280, 800) << QRect(0, 30, 1024, 738) << none
                                              << -1 << QRect(8, 62, 1008, 698) << true;
    QTest::newRow("left normal, fits")
        << QSize(1000, 700) << small << QPoint(10, 40) << 0 << QRect(10, 40, 1000, 700) << false;
    QTest::newRow("left normal, position off the screen")
        << QSize(1000, 700) << small << QPoint(500, 300) << 0 << QRect(12, 46, 1000, 700) << false;
    QTest::newRow("left normal, now too large")
        << QSize(1280, 800) << small << QPoint(0, 0) << 0 << QRect(8, 32, 1008, 728) << false;
    QTest::newRow("left maximised")
        << QSize(900, 600) << large << QPoint(100, 100) << 1 << QRect(100, 100, 900, 600) << true;
    // Older configurations kept the size of a maximised window, and no state.
    QTest::newRow("size of a maximised window, no state")
        << QSize(1024, 740) << small << none << -1 << QRect(8, 32, 1008, 728) << true;
}

void TMainWindowStartTest::placement() {
    QFETCH(QSize, wanted);
    QFETCH(QRect, available);
    QFETCH(QPoint, topLeft);
    QFETCH(int, stored);
    QFETCH(QRect, normal);
    QFETCH(bool, maximized);
    const TWindowPlacement placement =
        PlaceWindow(wanted, QSize(600, 400), available, kFrameAllowance,
                    topLeft == QPoint(-1, -1) ? std::nullopt : std::optional<QPoint>(topLeft),
                    stored < 0 ? std::nullopt : std::optional<bool>(stored == 1));
    QCOMPARE(placement.Normal, normal);
    QCOMPARE(placement.Maximized, maximized);
    QVERIFY(available.contains(placement.Normal.marginsAdded(kFrameAllowance)));
}

// Without a configuration the window with its frame stays on the screen:
// maximised on a small one. (The offscreen screen is smaller than the window
// can be; the window's smallest size fits a 1024 x 768 screen with a frame.)
void TMainWindowStartTest::firstStartFitsTheScreen() {
    QTemporaryDir home;
    TStart start(home);
    TfrmMain& window = *start.window;
    const QRect available = Available(window);
    const auto fits = [](QSize size, QSize room) {
        return size.width() <= room.width() && size.height() <= room.height();
    };
    QVERIFY(fits(window.minimumSizeHint().grownBy(kFrameAllowance), QSize(1024, 768)));
    QCOMPARE(window.isMaximized(),
             !fits(QSize(1280, 800).grownBy(kFrameAllowance), available.size()));
    if (fits(window.minimumSizeHint().grownBy(kFrameAllowance), available.size())) {
        QVERIFY(available.contains(window.frameGeometry()));
        // Its normal geometry leaves room for a window manager's frame too.
        QVERIFY(available.contains(window.normalGeometry().marginsAdded(kFrameAllowance)));
    }
}

// Closed maximised, the next start is maximised again and keeps the size to
// come back to; closed normal, the next start is normal.
void TMainWindowStartTest::maximisedStateComesBack() {
    QTemporaryDir home;
    {
        TStart start(home);
        start.window->showNormal();
        QTest::qWait(20);
        QVERIFY(!start.window->isMaximized());
        const QRect normal = start.window->geometry();
        start.window->showMaximized();
        QTest::qWait(20);
        QVERIFY(start.window->isMaximized());
        start.window->close();
        QCOMPARE(start.Config("Maximized"), 1);
        // The size it comes back to, not the maximised one.
        QCOMPARE(start.Config("Width"), normal.width());
        QCOMPARE(start.Config("Height"), normal.height());
    }
    {
        TStart start(home);
        QVERIFY(start.window->isMaximized());
        start.window->showNormal();
        QTest::qWait(20);
        start.window->close();
        QCOMPARE(start.Config("Maximized"), 0);
    }
    {
        // The offscreen screen is small: without the state kept, it would open maximised.
        TStart start(home);
        QVERIFY(!start.window->isMaximized());
    }
}

// Another start of the same folder brings a minimised window back as it was.
void TMainWindowStartTest::secondStartKeepsItMaximised() {
    TWorkbench workbench;
    TfrmMain window(workbench);
    window.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.setWindowState(window.windowState() | Qt::WindowMinimized);
    QVERIFY(window.isMinimized());
    window.BringToFront();
    QVERIFY(!window.isMinimized());
    QVERIFY(window.isMaximized());
    QVERIFY(window.isVisible());
}

void TMainWindowStartTest::focusStartsInTheIssueBox() {
    TWorkbench workbench;
    TfrmMain window(workbench);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cbxIssue"));
}

// Tab goes down the bet column, then the filter column, then the result
// column; the 42 code cells are one stop.
void TMainWindowStartTest::tabWalksTheColumns() {
    TWorkbench workbench;
    TfrmMain window(workbench);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* issue = window.findChild<QComboBox*>(QStringLiteral("cbxIssue"));
    issue->setFocus();
    QTest::keyClick(issue, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("btnChip"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(ColumnOf(QApplication::focusWidget()), 1);

    // Round the whole window once.
    issue->setFocus();
    QStringList walk;
    QList<int> columns;
    int cells = 0;
    for (int i = 0; i < 400; ++i) {
        QWidget* w = QApplication::focusWidget();
        QVERIFY(w);
        if (w == issue && i > 0) break;
        walk << w->objectName();
        columns << ColumnOf(w);
        if (qobject_cast<velquor::TChipCell*>(w)) ++cells;
        QTest::keyClick(w, Qt::Key_Tab);
    }
    QVERIFY2(QApplication::focusWidget() == issue, qPrintable(walk.join(u' ')));
    QCOMPARE(cells, 1);
    // From cbxIssue: the rest of the bet column, the filter column, the result
    // column, then whatever lies outside them, then the bet column from its top.
    QList<int> order;
    for (int c : columns)
        if (order.isEmpty() || order.last() != c) order << c;
    const QList<int> wanted{0, 1, 2, 0};
    const QList<int> wantedWithOutside{0, 1, 2, -1, 0};
    QVERIFY2(order == wanted || order == wantedWithOutside, qPrintable(walk.join(u' ')));
}

void TMainWindowStartTest::programIcon() {
    TWorkbench workbench;
    TfrmMain window(workbench);
    QVERIFY(!window.windowIcon().isNull());
    QVERIFY(!window.windowIcon().pixmap(48, 48).isNull());
}

VELQUOR_WINDOW_TEST(TMainWindowStartTest);

#include "main_window_start_wtest.moc"
