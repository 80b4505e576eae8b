// The whole space through a scheme of the common filter and both odds
// filters, with conditions a player might set on the odds of a real issue
// (2024177, average odds).
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "bets/chip_stream.h"
#include "core/a_chip_func.h"
#include "filters/comm_filter.h"
#include "filters/filter.h"
#include "filters/filter_execution.h"
#include "filters/filter_factory.h"

namespace {

using namespace velquor;

const std::string kOdds = "1.32#5.6#8.43#2.69#3.28#2.64#1.24#6.64#10.15#2.98#3.37#2.38#2.09#3.54#"
                          "3.41#1.78#3.9#4.18#2.16#3.2#3.57#4.92#3.45#1.78#1.79#3.69#4.45#3.39#"
                          "2.97#2.35#4.32#3.34#1.91#3.92#3.72#1.88#2.35#3.24#3.1#1.31#5.7#8.27#";

// The common filter with all fifteen rows at their usual ranges.
std::string CommonText() {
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

void MakeScheme(TFilterFactory& scheme, bool common = true) {
    const std::pair<const char*, std::string> texts[] = {
        {"常用过滤", CommonText()},
        {"胜负赔率过滤", kOdds + ",PLH:36~48,PL1:nnnnnYYYYYYYnnn,PL3:YYYYnnnnnnnnnnn"},
        {"分组赔率过滤", TFilter::EncodeText(kOdds + ";K|赔率和:YYYYYYYnnnnnnn:17~26\r\n"
                                                     "D|赔率积:nnnnnnnYYYYYYY:1500~99999\r\n"
                                                     "K|首赔均值:YYYYYYYYYYYYYY:1.3~2.6\r\n"
                                                     "D|客赔均值:YYYYYYYYYYYYYY:6~20\r\n")},
    };
    for (const auto& [name, text] : texts) {
        if (!common && std::string_view(name) == "常用过滤") continue;
        TFilter* f = scheme.FilterByName(name);
        f->Text = text;
        if (!f->Init()) throw std::runtime_error(name);
    }
}

void BM_CommonAndOddsFiltersWholeSpace(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    TFilterFactory scheme;
    MakeScheme(scheme);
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
BENCHMARK(BM_CommonAndOddsFiltersWholeSpace)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The scheme's verdict on every bet of the space, without the stores: what
// the filters themselves cost (argument 0: the two odds filters alone).
void BM_CommonAndOddsFiltersPerBet(benchmark::State& state) {
    TFilterFactory scheme;
    MakeScheme(scheme, state.range(0) != 0);
    const TArrBinChipF& all = WholeSpace();
    std::string text;
    for (auto _ : state) {
        int64_t kept = 0;
        for (const TBinChipF& bits : all)
            kept += !scheme.IsFilteredOut(TCurrentBet::FromBits(bits, text));
        benchmark::DoNotOptimize(kept);
    }
    state.SetItemsProcessed(state.iterations() * kSpaceSize);
}
BENCHMARK(BM_CommonAndOddsFiltersPerBet)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
