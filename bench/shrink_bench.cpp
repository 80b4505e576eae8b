// Shrinks: the greedy covering of a result of 20,000 bets; the matrix shrink
// of a large compound from a library file built here (a greedy covering, far
// from the smallest, but of a realistic number of rows); and, with the shipped
// library, the matrix shrink of fourteen three-code items and the
// matrix-covering shrink of a result of 100,000 bets.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bets/chip.h"
#include "bets/chip_stream.h"
#include "bets/matrix_shrink.h"
#include "core/lottery.h"

namespace {

using namespace velquor;
namespace fs = std::filesystem;

// `count` distinct single bets spread over the space, every `step`-th index.
TChipStream SpreadResult(int32_t count, int64_t step) {
    TChipStream store;
    for (int32_t i = 0; i < count; ++i)
        store.AddBin(IndexBin(static_cast<int32_t>((i * step) % kSpaceSize)));
    return store;
}
TChipStream Result20000() {
    return SpreadResult(20000, 239);
}

void BM_GreedyCovering20000(benchmark::State& state) {
    const TChipStream input = Result20000();
    int64_t kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TChipStream store = Result20000();
        state.ResumeTiming();
        TChip chip(store);
        kept = chip.ShrinkResult(static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(store.Block().data());
    }
    state.counters["bets"] = input.RecordCount();
    state.counters["kept"] = static_cast<double>(kept);
}
BENCHMARK(BM_GreedyCovering20000)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// A level-1 library whose only matrix is a greedy covering of nine
// three-code positions (3^9 = 19,683 assignments).
fs::path SyntheticLibrary() {
    const fs::path folder = fs::temp_directory_path() / "velquor_shrink_bench";
    fs::create_directories(folder);
    constexpr int kThrees = 9;
    int total = 1;
    for (int i = 0; i < kThrees; ++i) total *= 3;
    std::vector<uint8_t> covered(static_cast<size_t>(total), 0);
    std::vector<uint32_t> rows;
    const auto digits = [](int a, int j) {
        for (int i = 0; i < j; ++i) a /= 3;
        return a % 3;
    };
    for (int a = 0; a < total; ++a) {
        if (covered[a]) continue;
        uint32_t row = 0;
        for (int j = 1; j <= kMatches; ++j)
            row |= static_cast<uint32_t>(j <= kThrees ? digits(a, j - 1) + 1 : 1) << (2 * j - 2);
        rows.push_back(row);
        covered[a] = 1;
        int weight = 1;
        for (int j = 0; j < kThrees; ++j, weight *= 3)
            for (int v = 0; v < 3; ++v) covered[a + (v - digits(a, j)) * weight] = 1;
    }
    std::ofstream(MatrixFile(folder, 1), std::ios::binary)
        << EncodeMatrixLibrary({{MatrixKey(0, kThrees), rows}});
    return folder;
}

void BM_MatrixShrinkNineTriples(benchmark::State& state) {
    const fs::path folder = SyntheticLibrary();
    const std::string compound = "310,310,310,310,310,310,310,310,310,3,1,0,3,1";
    int64_t bets = 0;
    for (auto _ : state) {
        TChipStream store;
        std::string message;
        bets = MatrixShrink(compound, store, 1, "", folder, message);
        if (bets < 0) state.SkipWithError(message.c_str());
        benchmark::DoNotOptimize(store.Block().data());
    }
    state.counters["rows"] = static_cast<double>(bets);
    fs::remove_all(folder);
}
BENCHMARK(BM_MatrixShrinkNineTriples)->Unit(benchmark::kMillisecond);

// The shipped library, as the program folder holds it.
fs::path ShippedLibrary() {
    return fs::path(VELQUOR_SOURCE_SHARE_DIR) / "Matrix";
}

void BM_MatrixShrinkFourteenTriples(benchmark::State& state) {
    const std::string compound = "310,310,310,310,310,310,310,310,310,310,310,310,310,310";
    int64_t bets = 0;
    for (auto _ : state) {
        TChipStream store;
        std::string message;
        bets = MatrixShrink(compound, store, static_cast<int>(state.range(0)), "",
                            ShippedLibrary(), message);
        if (bets < 0) state.SkipWithError(message.c_str());
        benchmark::DoNotOptimize(store.Block().data());
    }
    state.counters["rows"] = static_cast<double>(bets);
}
BENCHMARK(BM_MatrixShrinkFourteenTriples)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

TChipStream Result100000() {
    return SpreadResult(100000, 47);
}

// Kinds 102 and 103: the union of the level-2 or level-3 matrices over the
// compound the result spans, kept where it meets the result.
void BM_MatrixCoveringShrink100000(benchmark::State& state) {
    const TChipStream input = Result100000();
    int64_t kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TChipStream store = Result100000();
        state.ResumeTiming();
        TChip chip(store);
        chip.SetMatrixFolder(ShippedLibrary());
        kept = chip.ShrinkResult(static_cast<int>(state.range(0)));
        if (kept < 0) state.SkipWithError("shrink failed");
        benchmark::DoNotOptimize(store.Block().data());
    }
    state.counters["bets"] = input.RecordCount();
    state.counters["kept"] = static_cast<double>(kept);
}
BENCHMARK(BM_MatrixCoveringShrink100000)->Arg(102)->Arg(103)->Unit(benchmark::kMillisecond);

} // namespace
