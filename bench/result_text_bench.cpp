// Text result files of the whole space (3^14 single bets): writing and
// reading the plain text and the report, and reading damaged texts. Besides
// the time, each case reports how far its peak resident memory rose above
// the memory in use when it started (peak_added_MiB, where the system lets
// the peak be reset), next to the size of the whole space's store
// (store_MiB).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "bets/chip_stream.h"
#include "core/lottery.h"

namespace {

using namespace velquor;
namespace fs = std::filesystem;

const fs::path& Folder() {
    static const fs::path folder = [] {
        fs::path p = fs::temp_directory_path() / ("velquor-bench-" + std::to_string(getpid()));
        fs::create_directories(p);
        return p;
    }();
    return folder;
}

struct TRemoveFolder {
    ~TRemoveFolder() {
        std::error_code ec;
        fs::remove_all(Folder(), ec);
    }
} removeFolder;

TChipStream& WholeSpace() {
    static TChipStream store = [] {
        TChipStream s;
        std::string text;
        for (int i = 0; i < kMatches; ++i) text += "(013)";
        s.AddText(text);
        s.ExpandCompounds();
        return s;
    }();
    return store;
}

double StatusMiB(const char* key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0) return std::stod(line.substr(std::strlen(key))) / 1024.0;
    return 0;
}

// Resets the high-water mark of resident memory to the current size and
// returns that size.
double ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
    return StatusMiB("VmRSS:");
}

// What a case added to the resident memory at its peak.
double PeakAbove(double base) {
    return StatusMiB("VmHWM:") - base;
}

void Report(benchmark::State& state, double peak) {
    state.counters["peak_added_MiB"] = peak;
    state.counters["store_MiB"] = static_cast<double>(WholeSpace().Block().size()) / (1 << 20);
    state.SetItemsProcessed(state.iterations() * kSpaceSize);
}

TReportOptions Options() {
    TReportOptions o;
    o.Issue = "26001";
    o.DateTime = "2026-01-01 00:00:00";
    return o;
}

const fs::path& TextFile() {
    static const fs::path file = [] {
        const fs::path f = Folder() / "all.txt";
        if (!WholeSpace().SaveToResultFile(f)) throw std::runtime_error("text not written");
        return f;
    }();
    return file;
}

const fs::path& ReportFile() {
    static const fs::path file = [] {
        const fs::path f = Folder() / "report.txt";
        if (!WholeSpace().SaveReport(f, Options())) throw std::runtime_error("report not written");
        return f;
    }();
    return file;
}

void BM_SaveTextWholeSpace(benchmark::State& state) {
    TChipStream& s = WholeSpace();
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double base = ResetPeak();
        state.ResumeTiming();
        if (!s.SaveToResultFile(Folder() / "out.txt")) throw std::runtime_error("not written");
        peak = std::max(peak, PeakAbove(base));
    }
    Report(state, peak);
}
BENCHMARK(BM_SaveTextWholeSpace)->Unit(benchmark::kMillisecond);

void BM_SaveReportWholeSpace(benchmark::State& state) {
    TChipStream& s = WholeSpace();
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double base = ResetPeak();
        state.ResumeTiming();
        if (!s.SaveReport(Folder() / "out-report.txt", Options()))
            throw std::runtime_error("not written");
        peak = std::max(peak, PeakAbove(base));
    }
    Report(state, peak);
}
BENCHMARK(BM_SaveReportWholeSpace)->Unit(benchmark::kMillisecond);

void LoadCase(benchmark::State& state, const fs::path& file, int64_t bets) {
    WholeSpace(); // built before the peak is reset
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double base = ResetPeak();
        state.ResumeTiming();
        TChipStream s;
        if (s.LoadFromResultFile(file) != bets) throw std::runtime_error("wrong bets");
        peak = std::max(peak, PeakAbove(base));
    }
    Report(state, peak);
}

void BM_LoadTextWholeSpace(benchmark::State& state) {
    LoadCase(state, TextFile(), kSpaceSize);
}
BENCHMARK(BM_LoadTextWholeSpace)->Unit(benchmark::kMillisecond);

void BM_LoadReportWholeSpace(benchmark::State& state) {
    LoadCase(state, ReportFile(), kSpaceSize);
}
BENCHMARK(BM_LoadReportWholeSpace)->Unit(benchmark::kMillisecond);

// Damaged texts: memory must stay small whatever their lines.
void BM_LoadDamagedText(benchmark::State& state) {
    const fs::path file = Folder() / ("damaged" + std::to_string(state.range(0)) + ".txt");
    int64_t bets = 0;
    {
        std::ofstream out(file, std::ios::binary);
        std::mt19937 random(1);
        switch (state.range(0)) {
        case 0: // 10 MB of bare line feeds
            out << std::string(10'000'000, '\n');
            break;
        case 1: // 60 MB of random bytes after one bet line
            out << "31031031031031\r\n";
            for (int i = 0; i < 60'000'000 / 4; ++i) {
                const uint32_t r = random();
                out.write(reinterpret_cast<const char*>(&r), 4);
            }
            bets = -1; // read or refused, whichever the random bytes give
            break;
        default: // one line of 60 MB
            out << std::string(60'000'000, '3');
            bets = 1;
            break;
        }
    }
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double base = ResetPeak();
        state.ResumeTiming();
        TChipStream s;
        const int64_t got = s.LoadFromResultFile(file);
        if (bets >= 0 && got != bets) throw std::runtime_error("unexpected outcome");
        peak = std::max(peak, PeakAbove(base));
    }
    state.counters["peak_added_MiB"] = peak;
    fs::remove(file);
}
BENCHMARK(BM_LoadDamagedText)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace
