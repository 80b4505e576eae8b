// The whole space through a scheme of all eight grouped filters with
// conditions a player might set (every filter counts every condition).
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "bets/chip_stream.h"
#include "core/a_chip_func.h"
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

void MakeScheme(TFilterFactory& scheme) {
    const std::string ranks = "31031031031031,13113113113113,00300300300300";
    const std::pair<const char*, std::string> texts[] = {
        {"分组场次过滤", "K|平场数:YYYYYnnnnnnnnn:0~3\r\nD|胜场数:nnnnnYYYYYnnnn:5~5\r\n"
                         "K|负场数:nnnnnnnnnnYYYY:0~3"},
        {"号码和值过滤", "K|积分和:YYYYYYYnnnnnnn:3~18\r\nK|邻号间距和:YYYYYYYYYYYYYY:4~30"},
        {"连续场次过滤", "K|主场连胜:YYYYYYYYYYYYYY:0~4\r\nD|连号个数:nnnnnnnYYYYYYY:6~6"},
        {"断点过滤", "K|断点数:YYYYYYYYYYYYYY:5~13"},
        {"号码间隔过滤", "K|最大平间隔:YYYYYYYYYYYYYY:0~8"},
        {"胜平负场数差过滤", "K|胜负场数差:YYYYYYYYYYYYYY:-6~8"},
        {"分组场次差值过滤", "K|积分和:YYYYYYYnnnnnnn-nnnnnnnYYYYYYY:-12~12"},
        {"首次末选过滤", "K|" + ranks + ":YYYYYYYYYYYYYY,nnnnnnnnnnnnnn,nnnnnnnnnnnnnn:2~12"},
    };
    for (const auto& [name, text] : texts) {
        TFilter* f = scheme.FilterByName(name);
        f->Text = text;
        if (!f->Init()) throw std::runtime_error(name);
    }
}

void BM_GroupedFiltersWholeSpace(benchmark::State& state) {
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
BENCHMARK(BM_GroupedFiltersWholeSpace)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
