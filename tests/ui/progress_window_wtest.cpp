/*
 * Window tests for TfrmProgress, a shared progress window reached through Instance, Existing and
 * Release, and for RunTask. RunTask takes an owner, a failure hook, a before hook, an after hook
 * and a work function that gets a TProgress. The tests show the work running off the GUI thread,
 * the before and after hooks on it, and the failure hook on the worker. The bar only changes on
 * the GUI thread, and the window is gone when RunTask returns. The process-wide CancelFlag is set
 * by the cancel button, Enter or Esc, read by the work through progress.Cancelled(), and found
 * cleared at the start of each run. The label text kWaiting serves as the meeting point between a
 * worker waiting for cancel and a timer acting on the window.
 */
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

#include "core/interaction.h"
#include "ui/progress_window.h"

using velquor::CancelFlag;
using velquor::TfrmProgress;
using velquor::TProgress;

namespace {

// Compares the calling thread with the application's main thread.
bool OnGuiThread() {
    return QThread::currentThread() == qApp->thread();
}

// Looks a child up by object name; yields null if there is none.
template <class T> T* Part(TfrmProgress* window, const char* name) {
    return window->findChild<T*>(QString::fromLatin1(name));
}

// Waits for the cancel flag; gives up after a long while so that a broken
// cancel fails the test instead of hanging it.
bool WaitForCancel(TProgress& progress) {
    // Polls every millisecond, up to 60 seconds from the start.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!progress.Cancelled()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Acts on the running window once the work has shown text: the work is
// then past the point where it clears a stale cancel flag.
void WhenLabel(const QString& text, std::function<void(TfrmProgress*)> action) {
    // The timer lives on the GUI thread and fires every 5 ms; once the label matches, it stops,
    // schedules its own deletion and runs the action once.
    auto* poll = new QTimer(qApp);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, text, action] {
        TfrmProgress* window = TfrmProgress::Existing();
        if (!window || !window->isVisible() || Part<QLabel>(window, "lblInfo")->text() != text)
            return;
        poll->stop();
        poll->deleteLater();
        action(window);
    });
    poll->start();
}

// The label text a work function shows just before it waits for cancel.
const char* const kWaiting = "等待取消";

} // namespace

class TProgressWindowTest : public QObject {
    Q_OBJECT
private slots:
    void taskReportsOnTheGuiThreadAndCloses();
    void failedTaskStillCloses_data();
    void failedTaskStillCloses();
    void cancelSetsTheFlag_data();
    void cancelSetsTheFlag();
    void runsAfterACancelStartUncancelled();
    void operations();
    void closingByTheWindowManagerIsRefusedWhileRunning();
    void secondRunWhileRunningIsRefused();
};

void TProgressWindowTest::taskReportsOnTheGuiThreadAndCloses() {
    QWidget owner;
    owner.resize(400, 300);
    owner.show();

    // The window of the run is the one that exists already.
    TfrmProgress* window = TfrmProgress::Instance(&owner);
    QList<int> values;
    bool barOnGui = true;
    // The window is the connection context; each recorded value also notes whether it arrived on
    // the GUI thread.
    connect(Part<QProgressBar>(window, "pb"), &QProgressBar::valueChanged, window, [&](int v) {
        values << v;
        barOnGui = barOnGui && OnGuiThread();
    });

    bool beforeOnGui = false, afterOnGui = false, workOnGui = true, failed = false;
    QString labelAtEnd;
    int valueAtEnd = -1;
    bool modalAtEnd = false;
    // Argument order: owner, failure hook, before hook, after hook, work.
    const bool ok = TfrmProgress::RunTask(
        &owner, [&] { failed = true; }, [&] { beforeOnGui = OnGuiThread(); },
        [&] {
            // The after hook sees the window while it still exists, so its final label, value and
            // modality can be checked.
            afterOnGui = OnGuiThread();
            TfrmProgress* w = TfrmProgress::Existing();
            labelAtEnd = Part<QLabel>(w, "lblInfo")->text();
            valueAtEnd = Part<QProgressBar>(w, "pb")->value();
            modalAtEnd = w->isVisible() && w->windowModality() == Qt::ApplicationModal;
        },
        [&](TProgress& progress) {
            workOnGui = OnGuiThread();
            progress.SetMax(5);
            progress.ShowStatus("进行测试处理");
            // Five positions in order; the recorded values must be exactly 1 to 5, one change per
            // call.
            for (int i = 1; i <= 5; ++i) progress.SetPosition(i);
            progress.SetInfo("加载结果，请稍等 ...");
            return true;
        });

    QVERIFY(ok);
    QVERIFY(!failed);
    QVERIFY(beforeOnGui);
    QVERIFY(afterOnGui);
    QVERIFY(!workOnGui);
    QVERIFY(barOnGui);
    QCOMPARE(values, QList<int>({1, 2, 3, 4, 5}));
    QCOMPARE(labelAtEnd, QStringLiteral("加载结果，请稍等 ..."));
    QCOMPARE(valueAtEnd, 5);
    QVERIFY(modalAtEnd);
    // After RunTask returns, the shared window is gone and the wait cursor restored.
    QVERIFY(!TfrmProgress::Existing());
    QVERIFY(!QApplication::overrideCursor());
}

void TProgressWindowTest::failedTaskStillCloses_data() {
    QTest::addColumn<bool>("throws");
    QTest::newRow("work returns false") << false;
    QTest::newRow("work throws") << true;
}

void TProgressWindowTest::failedTaskStillCloses() {
    QFETCH(bool, throws);
    bool failureOnWorker = false, afterRan = false;
    const bool ok = TfrmProgress::RunTask(
        nullptr, [&] { failureOnWorker = !OnGuiThread(); }, {}, [&] { afterRan = true; },
        [&](TProgress&) -> bool {
            // A throw is handled like a false result: the failure hook runs on the worker, the
            // after hook still runs and RunTask returns false.
            if (throws) throw std::runtime_error("磁盘已满");
            return false;
        });
    QVERIFY(!ok);
    QVERIFY(failureOnWorker);
    QVERIFY(afterRan);
    QVERIFY(!TfrmProgress::Existing());
}

void TProgressWindowTest::cancelSetsTheFlag_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("click") << "click";
    QTest::newRow("Enter") << "enter";
    QTest::newRow("Esc") << "escape";
}

void TProgressWindowTest::cancelSetsTheFlag() {
    QFETCH(QString, how);
    // The flag is set before the run, so the work can prove it starts cleared.
    CancelFlag() = true; // a stale flag from an earlier run
    bool cleared = false, seen = false, buttonDisabled = false;
    WhenLabel(QString::fromUtf8(kWaiting), [&](TfrmProgress* window) {
        // The progress window must be the active modal widget while the work runs.
        QCOMPARE(QApplication::activeModalWidget(), window);
        auto* cancel = Part<QPushButton>(window, "btnCancel");
        QCOMPARE(cancel->text(), QStringLiteral("取消"));
        if (how == QLatin1String("click"))
            QTest::mouseClick(cancel, Qt::LeftButton);
        else
            QTest::keyClick(window,
                            how == QLatin1String("enter") ? Qt::Key_Return : Qt::Key_Escape);
        // The button is read right after the cancel, while the work is still waiting.
        buttonDisabled = !cancel->isEnabled();
    });
    const bool ok = TfrmProgress::RunTask(nullptr, {}, {}, {}, [&](TProgress& progress) {
        progress.SetMax(10);
        progress.SetPosition(0);
        cleared = !progress.Cancelled();
        progress.SetInfo(kWaiting);
        // The work returns false after seeing the cancel, so RunTask reports failure.
        seen = WaitForCancel(progress);
        return false;
    });
    QVERIFY(!ok);
    QVERIFY(cleared);
    QVERIFY(seen);
    // The flag stays set after the cancelled run ends.
    QVERIFY(CancelFlag());
    QVERIFY(buttonDisabled); // the window waits for the worker to stop
    QVERIFY(!TfrmProgress::Existing());
}

// A cancelled run leaves the flag set; the runs after it start with it
// cleared, whether or not their work moves the bar to 0 first.
void TProgressWindowTest::runsAfterACancelStartUncancelled() {
    // The first run is cancelled so that the flag is left set for the two runs below.
    WhenLabel(QString::fromUtf8(kWaiting), [](TfrmProgress* window) {
        QTest::mouseClick(Part<QPushButton>(window, "btnCancel"), Qt::LeftButton);
    });
    TfrmProgress::RunTask(nullptr, {}, {}, {}, [](TProgress& progress) {
        progress.SetInfo(kWaiting);
        return WaitForCancel(progress);
    });
    QVERIFY(CancelFlag());
    // Neither run touches the position, yet each finds Cancelled() false; two runs show the
    // clearing is not a one-time reset.
    for (int run = 1; run <= 2; ++run) {
        const bool ok = TfrmProgress::RunTask(
            nullptr, {}, {}, {}, [](TProgress& progress) { return !progress.Cancelled(); });
        QVERIFY2(ok, qPrintable(QString::number(run)));
    }
}

void TProgressWindowTest::operations() {
    QVERIFY(!TfrmProgress::Existing());
    // The first call creates the window and every later call returns the same one.
    TfrmProgress* window = TfrmProgress::Instance();
    QCOMPARE(TfrmProgress::Instance(), window);
    QCOMPARE(window->windowTitle(), QStringLiteral("进度条"));
    auto* label = Part<QLabel>(window, "lblInfo");
    auto* bar = Part<QProgressBar>(window, "pb");
    auto* busy = Part<QProgressBar>(window, "pbBusy");
    auto* cancel = Part<QPushButton>(window, "btnCancel");
    QCOMPARE(label->text(), QStringLiteral("请稍候..."));

    window->ShowStatus("准备"); // a hidden window keeps its text
    QCOMPARE(label->text(), QStringLiteral("请稍候..."));
    // Start shows the window with the status text given before it, put into a sentence, and sets a
    // wait cursor.
    window->Start();
    QVERIFY(window->isVisible());
    QCOMPARE(label->text(), QStringLiteral("正在准备，请稍等..."));
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

    window->SetMax(200);
    window->SetPosition(50);
    QCOMPARE(window->Position(), 50);
    CancelFlag() = true;
    // Moving to position 0 clears CancelFlag.
    window->SetPosition(0);
    QVERIFY(!CancelFlag());

    // Busy mode shows pbBusy and hides the bar and the cancel button; ToggleBusy switches back.
    window->SetBusy(true);
    QVERIFY(!busy->isHidden());
    QVERIFY(bar->isHidden());
    QVERIFY(cancel->isHidden());
    window->ToggleBusy();
    QVERIFY(busy->isHidden());
    QVERIFY(!bar->isHidden());
    QVERIFY(!cancel->isHidden());

    // Reaching the maximum closes the window only when the second argument is true, and closing
    // restores the cursor.
    window->SetPosition(200, false);
    QVERIFY(window->isVisible());
    window->SetPosition(200, true);
    QVERIFY(!window->isVisible());
    QVERIFY(!QApplication::overrideCursor());

    window->SetMax(10); // shows the window again
    QVERIFY(window->isVisible());
    window->SetBusy(true);
    // Close hides the window and brings the cancel button back even in busy mode.
    window->Close();
    QVERIFY(!window->isVisible());
    QVERIFY(!cancel->isHidden());

    // Release destroys the shared window, so Existing() returns null.
    TfrmProgress::Release();
    QVERIFY(!TfrmProgress::Existing());
}

void TProgressWindowTest::closingByTheWindowManagerIsRefusedWhileRunning() {
    bool stillShown = false;
    WhenLabel(QString::fromUtf8(kWaiting), [&](TfrmProgress* window) {
        // A window-manager close is refused while the work runs; the click then lets the work
        // finish.
        window->close();
        stillShown = window->isVisible();
        QTest::mouseClick(Part<QPushButton>(window, "btnCancel"), Qt::LeftButton);
    });
    TfrmProgress::RunTask(nullptr, {}, {}, {}, [&](TProgress& progress) {
        progress.SetPosition(0);
        progress.SetInfo(kWaiting);
        return WaitForCancel(progress);
    });
    QVERIFY(stillShown);
}

void TProgressWindowTest::secondRunWhileRunningIsRefused() {
    bool innerRan = false, innerOk = true;
    const bool outerOk = TfrmProgress::RunTask(
        nullptr, {},
        [&] {
            innerOk = TfrmProgress::RunTask(nullptr, {}, {}, {}, [&](TProgress&) {
                innerRan = true;
                return true;
            });
        },
        {}, [](TProgress&) { return true; });
    QVERIFY(outerOk);
    QVERIFY(!innerRan);
    QVERIFY(!innerOk);
    QVERIFY(!TfrmProgress::Existing());
}

VELQUOR_WINDOW_TEST(TProgressWindowTest);
#include "progress_window_wtest.moc"
