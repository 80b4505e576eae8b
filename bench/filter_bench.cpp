// The whole space through a scheme whose common filter checks all fifteen
// rows with their usual ranges.
#include <benchmark/benchmark.h>

#include <stdexcept>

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

void BM_FilterLoopWholeSpace(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    TFilterFactory scheme;
    scheme.FilterByName("常用过滤")->Text = AllRowsText();
    if (!scheme.Items(0)->Init()) throw std::runtime_error("scheme");
    int64_t kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TChipStream current, removed;
        current.SetAll(WholeSpace(), kSpaceSize);
        state.ResumeTiming();
        TFilterExecution::FilterLoop(current, removed, scheme, nullptr, threads);
        kept = current.RecordCount();
    }
    state.counters["kept"] = static_cast<double>(kept);
    state.SetItemsProcessed(state.iterations() * kSpaceSize);
}
BENCHMARK(BM_FilterLoopWholeSpace)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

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
