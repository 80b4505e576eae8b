#include "filters/filter_execution.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

#include "bets/chip_stream.h"
#include "core/interaction.h"
#include "filters/filter.h"
#include "filters/filter_factory_base.h"

namespace velquor {

namespace {

// Below this many bets a second thread costs more than it saves.
constexpr int64_t kParallelFrom = 20000;

// Bets a worker takes at a time: small enough that the first progress point
// comes soon and the workers finish together, large enough that taking one
// costs nothing next to judging it.
int64_t ChunkSize(int64_t bets, int workers) {
    return std::clamp<int64_t>(bets / (8 * static_cast<int64_t>(workers)), 4096, 65536);
}

// Workers that live for one loop, taking chunks of the records in order
// from a shared counter and marking each chunk done; the calling thread
// takes chunks too while it waits for the ones it has to report.
class TJudgePool {
public:
    TJudgePool(TFilterFactoryBase& scheme, const uint8_t* records, int64_t bets, uint8_t* flags,
               int workers)
        : scheme_(scheme), records_(records), bets_(bets), flags_(flags),
          chunk_(ChunkSize(bets, workers)), chunks_((bets + chunk_ - 1) / chunk_),
          done_(static_cast<size_t>(chunks_)) {
        const int64_t helpers = std::min<int64_t>(workers - 1, chunks_ - 1);
        for (int64_t w = 0; w < helpers; ++w)
            helpers_.emplace_back([this] {
                while (TakeOne()) {
                }
            });
    }
    ~TJudgePool() {
        stop_ = true;
        for (auto& t : helpers_) t.join();
    }
    TJudgePool(const TJudgePool&) = delete;
    TJudgePool& operator=(const TJudgePool&) = delete;

    // Returns once the flags of bets [0, last) are final.
    void WaitFor(int64_t last) {
        const int64_t upTo = (last + chunk_ - 1) / chunk_;
        for (int64_t c = 0; c < upTo; ++c) {
            while (!done_[c].load(std::memory_order_acquire)) {
                if (!TakeOne()) done_[c].wait(false, std::memory_order_acquire);
            }
        }
    }

private:
    bool TakeOne() {
        if (stop_) return false;
        const int64_t c = next_.fetch_add(1, std::memory_order_relaxed);
        if (c >= chunks_) return false;
        const int64_t first = c * chunk_, count = std::min(chunk_, bets_ - first);
        scheme_.JudgeBlock(records_ + first * kRecordSize, count, flags_ + first);
        done_[c].store(true, std::memory_order_release);
        done_[c].notify_all();
        return true;
    }

    TFilterFactoryBase& scheme_;
    const uint8_t* records_;
    int64_t bets_;
    uint8_t* flags_;
    int64_t chunk_, chunks_;
    std::vector<std::atomic<bool>> done_;
    std::atomic<int64_t> next_{0};
    std::atomic<bool> stop_{false};
    std::vector<std::thread> helpers_;
};

int ChooseThreads(TFilterFactoryBase& scheme, int64_t bets, int requested) {
    if (requested > 0) return requested;
    if (bets < kParallelFrom) return 1;
    for (int i = 0; i < scheme.Count(); ++i)
        if (!scheme.Items(i)->ThreadSafe()) return 1;
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}

} // namespace

bool TFilterExecution::PrepareRun(const TChipStream& store, TFilterFactoryBase* scheme,
                                  TPrompt& prompt, TProgress* progress, std::string& message) {
    message.clear();
    if (store.RecordCount() == 0)
        message = kMsgFilterNoBets;
    else if (!scheme)
        message = kMsgFilterGatherFailed;
    else if (scheme->Count() == 0)
        message = kMsgFilterNoConditions;
    if (!message.empty()) return false;
    if (progress) progress->ShowStatus("进行过滤准备操作");
    if (!scheme->InitAll(prompt)) {
        message = kMsgFilterBadConditions;
        return false;
    }
    return true;
}

bool TFilterExecution::FilterLoop(TChipStream& current, TChipStream& removed,
                                  TFilterFactoryBase& scheme, TProgress* progress, int threads) {
    if (!current.ExpandCompounds(progress)) {
        if (!current.LastError().empty()) throw std::runtime_error(current.LastError());
        return false; // cancelled while splitting compounds
    }
    if (progress) progress->SetBusy(false);
    TChipStream old;
    old.Swap(current); // the current store is now empty and receives the kept bets
    removed.ClearAll();
    const int64_t n = old.RecordCount();
    if (progress) {
        progress->SetMax(n);
        progress->ShowStatus("进行过滤处理");
        progress->SetPosition(0); // also clears the cancel flag
    } else {
        CancelFlag() = false;
    }
    const int64_t step = ProgressStep(n);
    const int workers = ChooseThreads(scheme, n, threads);
    const uint8_t* records = old.Block().data() + kHeaderSize;
    // Both results are built as blocks and handed to the stores whole; their
    // pages are touched only as records arrive.
    TBlock kept(kHeaderSize + static_cast<size_t>(n) * kRecordSize);
    TBlock dropped(kHeaderSize + static_cast<size_t>(n) * kRecordSize);
    uint8_t* keptEnd = kept.data() + kHeaderSize;
    uint8_t* droppedEnd = dropped.data() + kHeaderSize;
    std::vector<uint8_t> flags(static_cast<size_t>(n));
    auto cancelled = [&] { return progress ? progress->Cancelled() : CancelFlag().load(); };

    {
        TJudgePool pool(scheme, records, n, flags.data(), workers);
        // Blocks of one progress step: b = 1, step + 1, 2·step + 1, … are reported.
        for (int64_t first = 0; first < n; first += step) {
            const int64_t last = std::min(first + step, n);
            pool.WaitFor(last);
            for (int64_t i = first; i < last; ++i) {
                uint8_t*& to = flags[i] ? droppedEnd : keptEnd;
                std::memcpy(to, records + i * kRecordSize, kRecordSize);
                to += kRecordSize;
            }
            if (progress) progress->SetPosition(first + 1);
            if (cancelled()) {
                removed.ClearAll();
                return false;
            }
        }
    }
    old.ClearAll();
    kept.resize(static_cast<size_t>(keptEnd - kept.data()));
    dropped.resize(static_cast<size_t>(droppedEnd - dropped.data()));
    current.AdoptSingles(std::move(kept));
    removed.AdoptSingles(std::move(dropped));
    return true;
}

std::string TFilterExecution::SummaryMessage(int64_t before, int64_t after, double seconds) {
    // Milliseconds are what a user can read in a run's time.
    char secs[32];
    std::snprintf(secs, sizeof secs, "%.3f", seconds);
    std::string m = "过滤前为：" + std::to_string(before) + " 注。\r\n";
    m += "过滤后为：" + std::to_string(after) + " 注。";
    m += "\r过滤耗时：" + std::string(secs) + " 秒";
    if (after == 0)
        m += "\r\n\r\n特别提醒：请检查您的过滤条件设置是否正确！\r\n原因分析：您可以使用过滤校验功"
             "能对过滤条件进行检验！";
    else
        m += "\r\n\r\n特别提醒：\r\n使用过滤功能后将不能保证您中奖,"
             "\r\n投注结果是否中奖将取决于你的过滤条件！";
    return m;
}

TFilterRunResult
TFilterExecution::Run(TFilterRunHost& host, TChipStream& current, TChipStream& removed,
                      TFilterFactoryBase& scheme, TProgress* progress,
                      const std::function<std::chrono::steady_clock::time_point()>& clock) {
    auto now = [&] { return clock ? clock() : std::chrono::steady_clock::now(); };
    TFilterRunResult result;
    const auto t0 = now();
    host.OnMain([&] {
        if (!progress) return;
        progress->SetInfo("正在准备过滤，请稍等...");
        progress->SetBusy(true);
        progress->SetPosition(0);
    });
    try {
        host.OnMain([&] { result.Prepared = host.Prepare(result.Message); });
        if (result.Prepared) {
            result.Before = current.TotalBets();
            host.OnMain([&] { host.BackupForUndo(); });
            result.Cancelled = !FilterLoop(current, removed, scheme, progress);
            if (result.Cancelled) {
                result.Message = kMsgFilterCancelled;
            } else {
                const auto t1 = now();
                host.OnMain([&] {
                    if (progress) {
                        progress->SetInfo("加载过滤结果，请稍等 ...");
                        progress->SetBusy(true);
                    }
                    host.ReloadResult();
                });
                result.After = current.TotalBets();
                result.Message = SummaryMessage(result.Before, result.After,
                                                std::chrono::duration<double>(t1 - t0).count());
            }
        }
    } catch (const std::exception& e) {
        result.Message = e.what();
    }
    host.OnMain([&] { host.Finish(result.Message, result.Cancelled); });
    return result;
}

} // namespace velquor
