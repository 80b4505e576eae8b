// The bet store over the whole space: expanding one compound into 3^14
// singles and merging them back; every indicator over every bet.
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "bets/chip_stream.h"
#include "core/a_chip_func.h"
#include "core/lot_func.h"

namespace {

using namespace velquor;

std::string WholeSpace() {
    std::string text;
    // One group of all three codes per match, kMatches groups in all, so the compound spans every
    // bet of the space.
    for (int i = 0; i < kMatches; ++i) text += "(013)";
    return text;
}

void BM_ExpandCompoundsWholeSpace(benchmark::State& state) {
    for (auto _ : state) {
        // Building the compound is left out of the timing; only ExpandCompounds is measured.
        state.PauseTiming();
        TChipStream store;
        store.AddText(WholeSpace());
        state.ResumeTiming();
        store.ExpandCompounds();
        // Expansion must give exactly kSpaceSize singles; any other count throws and ends the run.
        if (store.RecordCount() != kSpaceSize) throw std::runtime_error("expansion lost bets");
    }
    state.SetItemsProcessed(state.iterations() * kSpaceSize);
}
BENCHMARK(BM_ExpandCompoundsWholeSpace)->Unit(benchmark::kMillisecond);

void BM_MergeWholeSpaceToOneRecord(benchmark::State& state) {
    TChipStream singles;
    singles.AddText(WholeSpace());
    singles.ExpandCompounds();
    // The singles are shuffled before being taken, so the merge starts from a scrambled order, not
    // the order expansion produced.
    singles.Shuffle(1);
    const TArrBinChipF all = singles.GetAll();
    for (auto _ : state) {
        state.PauseTiming();
        TChipStream store;
        // The merge changes the store in place, so each iteration reloads the same saved singles,
        // untimed.
        store.SetAll(all, kSpaceSize);
        state.ResumeTiming();
        store.MergeToCompounds();
        // All singles of the space must merge back into a single compound.
        if (store.RecordCount() != 1) throw std::runtime_error("merge did not give one record");
    }
    state.SetItemsProcessed(state.iterations() * kSpaceSize);
}
BENCHMARK(BM_MergeWholeSpaceToOneRecord)->Unit(benchmark::kMillisecond);

// Each id becomes its own instance of both indicator benchmarks through AllIds.
const int kIds[] = {1,  2,  4,  5,  6,  7,  8,  9,  10, 21, 25, 26, 27, 41, 42,
                    44, 45, 47, 48, 49, 51, 53, 54, 61, 62, 63, 81, 82, 84};

const std::vector<TBinChipD>& AllCodes() {
    // Built once on first call and shared by both indicator benchmarks, so converting every index
    // to codes is never timed.
    static const std::vector<TBinChipD> codes = [] {
        std::vector<TBinChipD> v(kSpaceSize);
        for (int32_t i = 0; i < kSpaceSize; ++i) v[i] = BinToCodes(IndexBin(i));
        return v;
    }();
    return codes;
}

void BM_IndicatorWhole(benchmark::State& state) {
    const int id = static_cast<int>(state.range(0));
    const auto& codes = AllCodes();
    for (auto _ : state) {
        int64_t sum = 0;
        for (const auto& c : codes) sum += TLotFunc::Indicator(id, c);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kSpaceSize);
}

void BM_IndicatorMasked(benchmark::State& state) {
    const int id = static_cast<int>(state.range(0));
    const auto& codes = AllCodes();
    TSelection sel{};
    // The mask is turned into selection flags once, before timing; every bet then reuses the same
    // selection.
    PosMaskFlags("YYnYYnYYnYYnYY", sel);
    for (auto _ : state) {
        int64_t sum = 0;
        for (const auto& c : codes) sum += TLotFunc::IndicatorMasked(id, c, sel);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kSpaceSize);
}

void AllIds(benchmark::internal::Benchmark* b) {
    // Registers one argument per id in kIds.
    for (int id : kIds) b->Arg(id);
}
BENCHMARK(BM_IndicatorWhole)->Apply(AllIds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndicatorMasked)->Apply(AllIds)->Unit(benchmark::kMillisecond);

void BM_HitsUnrolled(benchmark::State& state) {
    // One fixed compound is compared with every single of the space, and the loop times MissesUpTo
    // with a limit of 3 over all of them.
    const TBinChipF a = TAChipFunc::TextToBin("(31)0(10)31031031031031");
    TArrBinChipF bets(kSpaceSize);
    for (int32_t i = 0; i < kSpaceSize; ++i) bets[i] = IndexBin(i);
    for (auto _ : state) {
        int64_t sum = 0;
        for (const auto& b : bets) sum += TSupLotFunc::MissesUpTo(a, b, 3);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kSpaceSize);
}
BENCHMARK(BM_HitsUnrolled)->Unit(benchmark::kMillisecond);

} // namespace
