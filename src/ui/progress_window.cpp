#include "ui/progress_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <exception>
#include <memory>

#include "ui/widget_util.h"

namespace velquor {

namespace {

TfrmProgress* instance = nullptr;

bool OnGui() {
    const auto* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

int ToBar(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, 0, INT_MAX));
}

// The window's own host: every step of the run is handed to the GUI thread.
class TGuiThreadHost final : public TFilterRunHost {
public:
    explicit TGuiThreadHost(TFilterRunHost& inner) : inner_(inner) {}
    void OnMain(const std::function<void()>& step) override { TfrmProgress::OnGuiThread(step); }
    bool Prepare(std::string& message) override { return inner_.Prepare(message); }
    void BackupForUndo() override { inner_.BackupForUndo(); }
    void ReloadResult() override { inner_.ReloadResult(); }
    void Finish(const std::string& message, bool cancelled) override {
        inner_.Finish(message, cancelled);
    }

private:
    TFilterRunHost& inner_;
};

} // namespace

TfrmProgress::TfrmProgress(QWidget* owner)
    : QDialog(owner ? owner->window() : nullptr,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      owner_(owner) {
    setObjectName(QStringLiteral("frmProgress"));
    setWindowTitle(QStringLiteral("进度条"));

    lblInfo_ = new QLabel(QStringLiteral("请稍候..."), this);
    lblInfo_->setObjectName(QStringLiteral("lblInfo"));
    lblInfo_->setAlignment(Qt::AlignCenter);
    lblInfo_->setWordWrap(true);
    lblInfo_->setTextFormat(Qt::PlainText);

    pb_ = new QProgressBar(this);
    pb_->setObjectName(QStringLiteral("pb"));
    pb_->setRange(0, 100);
    pb_->setValue(0);

    // Stands in for the animation of an indefinite wait.
    pbBusy_ = new QProgressBar(this);
    pbBusy_->setObjectName(QStringLiteral("pbBusy"));
    pbBusy_->setRange(0, 0);
    pbBusy_->setTextVisible(false);
    pbBusy_->hide();

    btnCancel_ = new QPushButton(QStringLiteral("取消"), this);
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    btnCancel_->setDefault(true);
    btnCancel_->setAutoDefault(true);
    connect(btnCancel_, &QPushButton::clicked, this, &TfrmProgress::CancelClicked);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnCancel_);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 12);
    layout->setSpacing(10);
    layout->addWidget(lblInfo_);
    layout->addWidget(pb_);
    layout->addWidget(pbBusy_);
    layout->addLayout(buttons);

    // Room for the longest status line on one row.
    const int width =
        fontMetrics().horizontalAdvance(QStringLiteral("正在进行过滤准备操作，请稍等...")) +
        fontMetrics().horizontalAdvance(QStringLiteral("正在")) + 40;
    setFixedWidth(std::max(width, 320));
    setFixedHeight(sizeHint().height());
}

TfrmProgress::~TfrmProgress() {
    SetWaitCursor(false);
    if (instance == this) instance = nullptr;
}

TfrmProgress* TfrmProgress::Instance(QWidget* owner) {
    Q_ASSERT(OnGui());
    if (!instance) instance = new TfrmProgress(owner ? owner : QApplication::activeWindow());
    return instance;
}

TfrmProgress* TfrmProgress::Existing() {
    return instance;
}

void TfrmProgress::Release() {
    Q_ASSERT(OnGui());
    delete instance; // the destructor restores the cursor and clears the slot
}

void TfrmProgress::OnGuiThread(const TStep& step) {
    if (OnGui()) {
        step();
        return;
    }
    // An exception must not cross the event loop; it goes back to the worker.
    std::exception_ptr error;
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            try {
                step();
            } catch (...) {
                error = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (error) std::rethrow_exception(error);
}

void TfrmProgress::Start() {
    SetWaitCursor(true);
    show();
    ShowStatus("准备");
}

void TfrmProgress::Close() {
    OnGuiThread([this] {
        SetBusy(false);
        hide();
        SetWaitCursor(false);
    });
}

void TfrmProgress::SetMax(int64_t max) {
    OnGuiThread([this, max] {
        pb_->setRange(0, std::max(ToBar(max), 1));
        if (!isVisible()) show();
    });
}

void TfrmProgress::SetPosition(int64_t position, bool hideAtEnd) {
    OnGuiThread([this, position, hideAtEnd] {
        pb_->setValue(std::min(ToBar(position), pb_->maximum()));
        if (position == 0) CancelFlag() = false;
        if (hideAtEnd && position == pb_->maximum()) Close();
    });
}

int64_t TfrmProgress::Position() const {
    int64_t value = 0;
    OnGuiThread([this, &value] { value = pb_->value(); });
    return value;
}

void TfrmProgress::ShowStatus(std::string_view text) {
    const QString shown = FromUtf8(StatusText(text));
    OnGuiThread([this, &shown] {
        if (isVisible()) lblInfo_->setText(shown);
    });
}

void TfrmProgress::SetInfo(std::string_view text) {
    const QString shown = FromUtf8(text);
    OnGuiThread([this, &shown] {
        lblInfo_->setText(shown);
        lblInfo_->repaint();
    });
}

bool TfrmProgress::Cancelled() const {
    return CancelFlag().load();
}

void TfrmProgress::SetBusy(bool on) {
    OnGuiThread([this, on] {
        pbBusy_->setVisible(on);
        pb_->setVisible(!on);
        btnCancel_->setVisible(!on);
    });
}

bool TfrmProgress::Busy() const {
    bool busy = false;
    OnGuiThread([this, &busy] { busy = !pbBusy_->isHidden(); });
    return busy;
}

void TfrmProgress::ToggleBusy() {
    SetBusy(!Busy());
}

void TfrmProgress::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const QWidget* reference = owner_ ? owner_->window() : nullptr;
    QRect area = reference && reference->isVisible() ? reference->frameGeometry() : QRect();
    if (area.isEmpty()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            area = screen->availableGeometry();
    }
    if (!area.isEmpty()) move(area.center() - QPoint(width() / 2, height() / 2));
}

void TfrmProgress::closeEvent(QCloseEvent* event) {
    // Only "取消" ends a running operation.
    event->ignore();
    if (!running_) Close();
}

void TfrmProgress::reject() {
    if (btnCancel_->isVisible() && btnCancel_->isEnabled()) btnCancel_->click();
}

void TfrmProgress::CancelClicked() {
    CancelFlag() = true;
    if (cancelHandler_) cancelHandler_();
    // The worker stops at its next check point; the window goes with it.
    if (running_)
        btnCancel_->setEnabled(false);
    else
        Close();
}

void TfrmProgress::SetWaitCursor(bool on) {
    if (on == waitCursor_ || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    waitCursor_ = on;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TfrmProgress::RunOnWorker(QWidget* owner, const TStep& cancelHandler,
                               const std::function<void(TProgress&)>& body) {
    Q_ASSERT(OnGui());
    // One operation at a time: a click that slips in while the window closes
    // must not start a second one on the same window.
    if (instance && instance->running_) return;
    TfrmProgress* window = Instance(owner);
    window->cancelHandler_ = cancelHandler;
    window->running_ = true;
    window->btnCancel_->setEnabled(true);
    // A "取消" of an earlier run must not stop this one before it starts.
    CancelFlag() = false;
    window->hide();
    window->setWindowModality(Qt::ApplicationModal);

    QEventLoop loop;
    std::unique_ptr<QThread> worker(QThread::create([window, &body] {
        try {
            body(*window);
        } catch (...) {
            // The task's own handling has run; nothing may escape the thread.
        }
    }));
    connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    window->show();
    worker->start();
    loop.exec();
    worker->wait();

    window->running_ = false;
    window->cancelHandler_ = nullptr;
    Release();
}

TFilterRunResult TfrmProgress::RunFilter(QWidget* owner, const TStep& cancelHandler,
                                         TFilterRunHost& host, TChipStream& current,
                                         TChipStream& removed, TFilterFactoryBase& scheme) {
    TGuiThreadHost guiHost(host);
    TFilterRunResult result;
    RunOnWorker(owner, cancelHandler, [&](TProgress& progress) {
        result = TFilterExecution::Run(guiHost, current, removed, scheme, &progress);
    });
    return result;
}

bool TfrmProgress::RunTask(QWidget* owner, const TStep& onFailure, const TStep& before,
                           const TStep& after, const TWork& work) {
    bool ok = false;
    RunOnWorker(owner, {}, [&](TProgress& progress) {
        try {
            if (before) OnGuiThread(before);
            ok = work && work(progress);
        } catch (...) {
            ok = false;
        }
        if (!ok && onFailure) {
            try {
                onFailure();
            } catch (...) {
            }
        }
        if (after) OnGuiThread(after);
    });
    return ok;
}

} // namespace velquor
