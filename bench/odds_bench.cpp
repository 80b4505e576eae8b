// The odds computations of one real issue (2024177, average odds): all 3^14
// products sorted with their bounds, as the odds statistics and the odds
// filters need them, and the per-bet sums and products the filters and the
// odds sorts call once per single bet.
#include <benchmark/benchmark.h>

#include "bets/chip_stream.h"
#include "core/a_chip_func.h"
#include "data/euro_bet.h"

namespace {

using namespace velquor;

const std::string kOdds = "1.32#5.6#8.43#2.69#3.28#2.64#1.24#6.64#10.15#2.98#3.37#2.38#2.09#3.54#"
                          "3.41#1.78#3.9#4.18#2.16#3.2#3.57#4.92#3.45#1.78#1.79#3.69#4.45#3.39#"
                          "2.97#2.35#4.32#3.34#1.91#3.92#3.72#1.88#2.35#3.24#3.1#1.31#5.7#8.27#";

// AllOddsProducts, its sort and its bounds; nothing is reused between runs.
void BM_AllOddsProductsWithBounds(benchmark::State& state) {
    const TOddsRecord odds = TEuroBet::ParseOdds(kOdds);
    for (auto _ : state) {
        const TArrCurrency all = TEuroBet::AllOddsProducts(odds);
        const TProductBounds bounds = TEuroBet::ProductBounds(all);
        benchmark::DoNotOptimize(bounds);
    }
}
BENCHMARK(BM_AllOddsProductsWithBounds)->Unit(benchmark::kMillisecond);

// The rank of every outcome against the kept list.
void BM_RankEveryOutcome(benchmark::State& state) {
    const TOddsRecord odds = TEuroBet::ParseOdds(kOdds);
    const auto products = TEuroBet::ProductsFor(odds);
    TChipStream store;
    store.AddText(std::string(kMatches, '*'));
    store.ExpandCompounds();
    const TArrBinChipF bets = store.GetAll();
    for (auto _ : state) {
        int64_t sum = 0;
        for (const TBinChipF& bet : bets)
            sum += products->Rank(TEuroBet::OddsProduct(odds, TEuroBet::MaskToCodes(bet)));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(bets.size()));
}
BENCHMARK(BM_RankEveryOutcome)->Unit(benchmark::kMillisecond);

// The whole space sorted by odds product.
void BM_SortSpaceByOddsProduct(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        TChipStream store;
        store.AddText("(31)" + std::string(kMatches - 1, '*'));
        store.AddText("0" + std::string(kMatches - 1, '*'));
        state.ResumeTiming();
        store.SortBy(25, nullptr, kOdds);
        benchmark::DoNotOptimize(store.RecordCount());
    }
}
BENCHMARK(BM_SortSpaceByOddsProduct)->Unit(benchmark::kMillisecond);

} // namespace
