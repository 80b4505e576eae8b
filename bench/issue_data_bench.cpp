// The draw history of 3,200 issues: imported into a new database, and a
// database holding it opened and its issues listed.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "data/draw_records.h"
#include "data/lot_issue.h"
#include "data/starting_history.h"

namespace {

using namespace velquor;
namespace fs = std::filesystem;

const fs::path kShare = VELQUOR_SOURCE_SHARE_DIR;
constexpr int64_t kIssues = 3200;

// A folder of its own for the run, removed at the end.
class TBenchFolder {
public:
    TBenchFolder()
        : path_(fs::temp_directory_path() / ("velquor-issue-bench-" + std::to_string(getpid()))) {
        fs::create_directories(path_);
    }
    ~TBenchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    fs::path File(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

TBenchFolder& Folder() {
    static TBenchFolder folder;
    return folder;
}

void OpenNew(TdmLottery& db, const fs::path& file) {
    std::error_code ec;
    fs::remove(file, ec);
    if (!db.OpenDatabase(file)) throw std::runtime_error(db.LastError());
}

void BM_ImportDrawRecords(benchmark::State& state) {
    const fs::path records = kShare / kHistoryFolder / kHistoryDrawFile;
    for (auto _ : state) {
        state.PauseTiming();
        TdmLottery db;
        OpenNew(db, Folder().File("import.db"));
        state.ResumeTiming();
        const auto outcome = TDrawRecords::Import(db, records);
        if (outcome.Count != kIssues) throw std::runtime_error(outcome.Message);
    }
    state.SetItemsProcessed(state.iterations() * kIssues);
}
BENCHMARK(BM_ImportDrawRecords)->Unit(benchmark::kMillisecond);

void BM_ImportStartingHistory(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        TdmLottery db;
        OpenNew(db, Folder().File("history.db"));
        state.ResumeTiming();
        const auto history = ImportStartingHistory(db, kShare);
        if (history.Issues != kIssues) throw std::runtime_error(history.Error);
    }
}
BENCHMARK(BM_ImportStartingHistory)->Unit(benchmark::kMillisecond);

void BM_OpenAndListIssues(benchmark::State& state) {
    const fs::path file = Folder().File("list.db");
    {
        TdmLottery db;
        OpenNew(db, file);
        ImportStartingHistory(db, kShare);
    }
    for (auto _ : state) {
        TdmLottery db;
        if (!db.OpenDatabase(file)) throw std::runtime_error(db.LastError());
        db.UpgradeSchema();
        const std::string list = TLotIssue(db).GetIssueList(true);
        if (list.size() != kIssues * 9 - 2) throw std::runtime_error("the list lost issues");
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_OpenAndListIssues)->Unit(benchmark::kMillisecond);

} // namespace
