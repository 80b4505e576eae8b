// Running a filter scheme over the current result: the checks before, the
// loop that splits the bets into kept and removed, and the closing message.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace velquor {

class TChipStream;
class TFilterFactoryBase;
class TProgress;
class TPrompt;

inline constexpr std::string_view kMsgFilterNoBets = "对不起，请先进行投注操作！";
inline constexpr std::string_view kMsgFilterGatherFailed = "对不起，生成过滤对象时发生错误！";
inline constexpr std::string_view kMsgFilterNoConditions = "对不起，请先设置过滤条件！";
inline constexpr std::string_view kMsgFilterBadConditions = "过滤条件设置错误，过滤操作被取消！";
inline constexpr std::string_view kMsgFilterCancelled = "过滤操作被取消！";

// The main window's part of a run. The desktop program runs every step on
// its GUI thread (through OnMain) while the run itself is on a worker.
class TFilterRunHost {
public:
    virtual ~TFilterRunHost() = default;
    // Runs a step where the windows live and waits for it.
    virtual void OnMain(const std::function<void()>& step) { step(); }
    // Gathers the scheme and makes it ready; false with the message.
    virtual bool Prepare(std::string& message) = 0;
    // The result before the run goes into the undo history.
    virtual void BackupForUndo() = 0;
    virtual void ReloadResult() = 0;
    // After every run: the message to show (empty: none) and whether the
    // user cancelled (the current result is then empty).
    virtual void Finish(const std::string& message, bool cancelled) = 0;
};

struct TFilterRunResult {
    bool Prepared = false;
    bool Cancelled = false;
    int64_t Before = 0;
    int64_t After = 0;
    std::string Message;
};

struct TFilterExecution {
    // The checks of a run on the gathered scheme (null when gathering
    // failed), then InitAll. False with the refusal message.
    static bool PrepareRun(const TChipStream& store, TFilterFactoryBase* scheme, TPrompt& prompt,
                           TProgress* progress, std::string& message);
    // Splits current into kept (left in current) and removed bets, in store
    // order, reporting about 100 progress points and polling cancellation at
    // each. False when cancelled: both stores are then empty.
    // threads: 0 chooses (several only when every filter allows it).
    static bool FilterLoop(TChipStream& current, TChipStream& removed, TFilterFactoryBase& scheme,
                           TProgress* progress, int threads = 0);
    static int64_t ProgressStep(int64_t bets) { return bets / 100 + 1; }
    static std::string SummaryMessage(int64_t before, int64_t after, double seconds);
    // A whole run on the calling thread (the worker).
    static TFilterRunResult
    Run(TFilterRunHost& host, TChipStream& current, TChipStream& removed,
        TFilterFactoryBase& scheme, TProgress* progress,
        const std::function<std::chrono::steady_clock::time_point()>& clock = {});
};

} // namespace velquor
