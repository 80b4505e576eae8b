// The one progress window of the program: a label, a bar and "取消", shown
// modally while a long operation runs on a worker thread.
#pragma once

#include <QDialog>

#include <functional>

#include "core/interaction.h"
#include "filters/filter_execution.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace velquor {

class TChipStream;
class TFilterFactoryBase;

class TfrmProgress final : public QDialog, public TProgress {
    Q_OBJECT
public:
    using TStep = std::function<void()>;
    using TWork = std::function<bool(TProgress&)>;

    // The window, created when there is none; it is centred on owner (or on
    // the active window). GUI thread only.
    static TfrmProgress* Instance(QWidget* owner = nullptr);
    // The window when there is one, else null.
    static TfrmProgress* Existing();
    // Restores the cursor and destroys the window.
    static void Release();

    // Runs step on the GUI thread and waits for it; at once when called there.
    static void OnGuiThread(const TStep& step);

    // Wait cursor, the window shown (not modally), status "准备".
    void Start();
    // Hides the window, brings the bar and "取消" back, restores the cursor.
    void Close();

    // TProgress; every call may come from the worker thread.
    void SetMax(int64_t max) override;
    void SetPosition(int64_t position) override { SetPosition(position, false); }
    void ShowStatus(std::string_view text) override;
    void SetInfo(std::string_view text) override;
    bool Cancelled() const override;
    void SetBusy(bool on) override;

    // Position 0 also clears the cancel flag; the maximum with hideAtEnd
    // closes the window.
    void SetPosition(int64_t position, bool hideAtEnd);
    int64_t Position() const;
    void ToggleBusy();
    bool Busy() const;

    // The filter run of the main window: the engine's run on a worker with
    // host's steps on the GUI thread, the window modal until it ends.
    // cancelHandler (may be empty) runs when "取消" is pressed.
    static TFilterRunResult RunFilter(QWidget* owner, const TStep& cancelHandler,
                                      TFilterRunHost& host, TChipStream& current,
                                      TChipStream& removed, TFilterFactoryBase& scheme);
    // before and after run on the GUI thread, work and onFailure on the
    // worker; onFailure when work returns false or throws. after runs in every
    // case, and the window always closes. Returns what work returned.
    static bool RunTask(QWidget* owner, const TStep& onFailure, const TStep& before,
                        const TStep& after, const TWork& work);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    explicit TfrmProgress(QWidget* owner);
    ~TfrmProgress() override;

    // Runs body on a new thread while the window is shown modally.
    static void RunOnWorker(QWidget* owner, const TStep& cancelHandler,
                            const std::function<void(TProgress&)>& body);
    void CancelClicked();
    void SetWaitCursor(bool on);

    QLabel* lblInfo_;
    QProgressBar* pb_;
    QProgressBar* pbBusy_;
    QPushButton* btnCancel_;
    QWidget* owner_;
    TStep cancelHandler_;
    bool running_ = false;
    bool waitCursor_ = false;
};

} // namespace velquor
