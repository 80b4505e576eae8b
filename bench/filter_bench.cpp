// The whole space through a scheme whose common filter checks all fifteen
// rows with their usual ranges.
#include <benchmark/benchmark.h>

#include <map>
#include <stdexcept>
#include <vector>

#include "bets/chip_stream.h"
#include "core/a_chip_func.h"
#include "filters/comm_filter.h"
#include "filters/filter_execution.h"
#include "filters/filter_factory.h"

namespace {

using namespace velquor;

std::string AllRowsText() {
    TCommFltPageModel page;
    for (auto& row : page.Rows) row.Checked = true;
    return page.GetFilterText();
}

const TArrBinChipF& WholeSpace() {
    static const TArrBinChipF all = [] {
        TArrBinChipF v;
        TAChipFunc::ExpandBin(TAChipFunc::FullBin(), v);
        return v;
    }();
    return all;
}

// The first n bets of a walk through the whole space with a stride prime to
// its size, so that small runs see bets of every kind.
const TArrBinChipF& SpreadBets(int64_t n) {
    static std::map<int64_t, TArrBinChipF> made;
    auto& v = made[n];
    if (v.empty()) {
        const auto& all = WholeSpace();
        v.reserve(static_cast<size_t>(n));
        for (int64_t i = 0; i < n; ++i) v.push_back(all[static_cast<size_t>(i * 997 % kSpaceSize)]);
    }
    return v;
}

// Arguments: workers, bets (0: the whole space in store order).
void BM_FilterLoop(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    const int64_t n = state.range(1) == 0 ? kSpaceSize : state.range(1);
    const TArrBinChipF& bets = state.range(1) == 0 ? WholeSpace() : SpreadBets(n);
    TFilterFactory scheme;
    scheme.FilterByName("常用过滤")->Text = AllRowsText();
    if (!scheme.Items(0)->Init()) throw std::runtime_error("scheme");
    int64_t kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TChipStream current, removed;
        current.SetAll(bets, n);
        state.ResumeTiming();
        TFilterExecution::FilterLoop(current, removed, scheme, nullptr, threads);
        kept = current.RecordCount();
    }
    state.counters["kept"] = static_cast<double>(kept);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FilterLoop)
    ->ArgsProduct({{1, 2}, {10000, 100000, 1000000, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The scheme test alone on one thread, in blocks.
void BM_JudgeBlockWholeSpace(benchmark::State& state) {
    TFilterFactory scheme;
    scheme.FilterByName("常用过滤")->Text = AllRowsText();
    if (!scheme.Items(0)->Init()) throw std::runtime_error("scheme");
    const auto& all = WholeSpace();
    std::vector<uint8_t> flags(all.size());
    for (auto _ : state) {
        scheme.JudgeBlock(all.front().data(), static_cast<int64_t>(all.size()), flags.data());
        benchmark::DoNotOptimize(flags.data());
    }
    state.SetItemsProcessed(state.iterations() * kSpaceSize);
}
BENCHMARK(BM_JudgeBlockWholeSpace)->Unit(benchmark::kMillisecond);

void BM_IsFilteredOutPerBet(benchmark::State& state) {
    TFilterFactory scheme;
    scheme.FilterByName("常用过滤")->Text = AllRowsText();
    if (!scheme.Items(0)->Init()) throw std::runtime_error("scheme");
    const auto& all = WholeSpace();
    std::string text;
    for (auto _ : state) {
        int64_t removed = 0;
        for (const auto& bits : all)
            removed += scheme.IsFilteredOut(TCurrentBet::FromBits(bits, text));
        benchmark::DoNotOptimize(removed);
    }
    state.SetItemsProcessed(state.iterations() * kSpaceSize);
}
BENCHMARK(BM_IsFilteredOutPerBet)->Unit(benchmark::kMillisecond);

} // namespace
