// The whole space through a super media filter of 50 tips, beside the
// common filter with all fifteen rows, on one worker and on two.
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "bets/chip_stream.h"
#include "core/a_chip_func.h"
#include "filters/comm_filter.h"
#include "filters/families/media_filter.h"
#include "filters/filter_execution.h"
#include "filters/filter_factory.h"

namespace {

using namespace velquor;

const TArrBinChipF& WholeSpace() {
    static const TArrBinChipF all = [] {
        TArrBinChipF v;
        TAChipFunc::ExpandBin(TAChipFunc::FullBin(), v);
        return v;
    }();
    return all;
}

// 50 tips of one to three codes per match, as papers publish them. With
// "E|0-50" every tip of every bet is counted (no early stop: the worst
// case); with "E|0-3" and narrower ranges the fourth failure stops a bet.
std::string FiftyTips(bool countAll) {
    const char* items[] = {"3", "1", "0", "(31)", "(30)", "(10)", "3", "(310)"};
    uint32_t seed = 12345;
    std::string text = countAll ? "E|0-50\r\n" : "E|0-3\r\n";
    for (int t = 0; t < 50; ++t) {
        std::string tip;
        for (int m = 0; m < kMatches; ++m) {
            seed = seed * 1103515245u + 12345u;
            tip += items[(seed >> 16) % 8];
        }
        // a hit range around the mean of about 7.6 hits, so that tips fail
        text += "Y|媒体" + std::to_string(t) + "|" + tip +
                (countAll ? "|3-12|2-13|保留\r\n" : "|5-10|4-11|保留\r\n");
    }
    return text;
}

std::string AllRowsText() {
    TCommFltPageModel page;
    for (auto& row : page.Rows) row.Checked = true;
    return page.GetFilterText();
}

void Run(benchmark::State& state, std::string_view name, const std::string& text) {
    const int threads = static_cast<int>(state.range(0));
    TFilterFactory scheme;
    scheme.FilterByName(name)->Text = text;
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

void BM_SupMedia50TipsEveryTip(benchmark::State& state) {
    Run(state, kSupMediaName, FiftyTips(true));
}
void BM_SupMedia50TipsTolerance3(benchmark::State& state) {
    Run(state, kSupMediaName, FiftyTips(false));
}
void BM_CommonFilterAllRows(benchmark::State& state) {
    Run(state, "常用过滤", AllRowsText());
}

BENCHMARK(BM_SupMedia50TipsEveryTip)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SupMedia50TipsTolerance3)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_CommonFilterAllRows)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
