// Expanding the whole space, fourteen "(013)" items, in both orders.
#include <benchmark/benchmark.h>

#include "core/a_chip_func.h"

namespace {

using velquor::TAChipFunc;
using velquor::TArrBinChipF;
using velquor::TBinChipF;

std::string WholeSpaceText() {
    std::string text;
    for (int i = 0; i < velquor::kMatches; ++i) text += "(013)";
    return text;
}

void BM_ExpandBinWholeSpace(benchmark::State& state) {
    const TBinChipF full = TAChipFunc::FullBin();
    TArrBinChipF out;
    out.reserve(velquor::kSpaceSize);
    for (auto _ : state) {
        out.clear();
        TAChipFunc::ExpandBin(full, [&out](const TBinChipF& r) { out.push_back(r); });
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["records"] = static_cast<double>(out.size());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(out.size()));
}
BENCHMARK(BM_ExpandBinWholeSpace)->Unit(benchmark::kMillisecond);

void BM_ExpandTextWholeSpace(benchmark::State& state) {
    const std::string text = WholeSpaceText();
    std::vector<std::string> out;
    out.reserve(velquor::kSpaceSize);
    for (auto _ : state) {
        out.clear();
        TAChipFunc::ExpandText(text, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["records"] = static_cast<double>(out.size());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(out.size()));
}
BENCHMARK(BM_ExpandTextWholeSpace)->Unit(benchmark::kMillisecond);

} // namespace
