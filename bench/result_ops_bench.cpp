// The result operations over large results: the fast 28-bet validation and
// the merge over a million single bets, the pairwise standard validation over
// twenty thousand.
#include <benchmark/benchmark.h>

#include <random>
#include <stdexcept>

#include "bets/all_in_one.h"
#include "bets/chip_stream.h"
#include "bets/validate26.h"
#include "core/lottery.h"

namespace {

using namespace velquor;

// Random single bets of the whole space, repeatable.
TArrBinChipF RandomBets(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int32_t> index(0, kMaxIndex);
    TArrBinChipF bets(n);
    for (auto& b : bets) b = IndexBin(index(rng));
    return bets;
}

void BM_FastValidationMillion(benchmark::State& state) {
    const TArrBinChipF bets = RandomBets(1000000, 1);
    for (auto _ : state) {
        state.PauseTiming();
        TChipStream store;
        store.SetAll(bets, static_cast<int32_t>(bets.size()));
        state.ResumeTiming();
        if (!TValidate26::Fast(store, 2, 28, nullptr).Ok())
            throw std::runtime_error("validation failed");
        benchmark::DoNotOptimize(store.RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(bets.size()));
}
BENCHMARK(BM_FastValidationMillion)->Unit(benchmark::kMillisecond);

void BM_NeighbourStatisticsMillion(benchmark::State& state) {
    TChipStream store;
    const TArrBinChipF bets = RandomBets(1000000, 2);
    store.SetAll(bets, static_cast<int32_t>(bets.size()));
    for (auto _ : state) {
        const auto stats = TValidate26::Statistics(store, nullptr);
        benchmark::DoNotOptimize(stats->Total);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(bets.size()));
}
BENCHMARK(BM_NeighbourStatisticsMillion)->Unit(benchmark::kMillisecond);

void BM_MergeMillion(benchmark::State& state) {
    TAllInOne merger;
    TChipStream source;
    const TArrBinChipF bets = RandomBets(1000000, 3);
    source.SetAll(bets, static_cast<int32_t>(bets.size()));
    if (!merger.AddCurrent(source).Ok()) throw std::runtime_error("no lines");
    for (auto _ : state) {
        if (!merger.Merge(nullptr).Ok()) throw std::runtime_error("merge failed");
        benchmark::DoNotOptimize(merger.Merged().size());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(bets.size()));
}
BENCHMARK(BM_MergeMillion)->Unit(benchmark::kMillisecond);

void BM_StandardValidation20000(benchmark::State& state) {
    const TArrBinChipF bets = RandomBets(20000, 4);
    TStandardValidation v = TStandardValidation::Defaults();
    if (state.range(0) > 0) v.Shots[state.range(0) - 1].On = true; // a second, looser condition
    for (auto _ : state) {
        state.PauseTiming();
        TChipStream store;
        store.SetAll(bets, static_cast<int32_t>(bets.size()));
        state.ResumeTiming();
        if (!TValidate26::Standard(store, v, nullptr).Ok())
            throw std::runtime_error("validation failed");
        benchmark::DoNotOptimize(store.RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(bets.size()) *
                            static_cast<int64_t>(bets.size() - 1) / 2);
}
// 0: only k = 13 (the default); 10: k = 10 and 13, so fewer pairs stop early.
BENCHMARK(BM_StandardValidation20000)->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace
