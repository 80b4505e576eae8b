// Generation modes on large compounds: the whole space, water-adding, and
// the odds zones over about 100,000 bets.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bets/chip.h"
#include "bets/chip_stream.h"

namespace {

using velquor::TChip;
using velquor::TChipStream;

const std::string kOdds = "1.32#5.6#8.43#2.69#3.28#2.64#1.24#6.64#10.15#2.98#3.37#2.38#2.09#3.54#"
                          "3.41#1.78#3.9#4.18#2.16#3.2#3.57#4.92#3.45#1.78#1.79#3.69#4.45#3.39#"
                          "2.97#2.35#4.32#3.34#1.91#3.92#3.72#1.88#2.35#3.24#3.1#1.31#5.7#8.27#";

// Ten three-code items, one two-code item, three one-code items: 118,098 bets.
constexpr const char* kZoneCompound = "310,031,103,310,031,103,310,031,103,310,31,3,1,0";

void RunMode(benchmark::State& state, const std::string& compound, const char* mode,
             const char* setting) {
    TChipStream store;
    TChip chip(store);
    chip.SetMatrixFolder(std::filesystem::path(VELQUOR_SOURCE_SHARE_DIR) / "Matrix");
    chip.Compound = compound;
    chip.Mode = mode;
    chip.Setting = setting;
    chip.SetOddsText(kOdds);
    if (!chip.Validate()) {
        state.SkipWithError(chip.Message.c_str());
        return;
    }
    int64_t bets = 0;
    for (auto _ : state) {
        bets = chip.Execute();
        benchmark::DoNotOptimize(store.Block().data());
    }
    if (bets < 0) state.SkipWithError(chip.Message.c_str());
    state.counters["bets"] = static_cast<double>(bets);
    state.counters["records"] = static_cast<double>(store.RecordCount());
    state.SetItemsProcessed(state.iterations() * bets);
}

std::string Triples() {
    std::string text = "310";
    for (int i = 1; i < velquor::kMatches; ++i) text += ",310";
    return text;
}

void BM_FullExpandWholeSpace(benchmark::State& state) {
    RunMode(state, Triples(), "全排列", "");
}
BENCHMARK(BM_FullExpandWholeSpace)->Unit(benchmark::kMillisecond);

void BM_BankerDragWholeSpace(benchmark::State& state) {
    RunMode(state, Triples(), "普通胆拖", "0-14");
}
BENCHMARK(BM_BankerDragWholeSpace)->Unit(benchmark::kMillisecond);

void BM_Water10To14(benchmark::State& state) {
    RunMode(state, "31,10,30,31,10,30,31,10,30,31,3,1,0,3", "标准注水", "10-14");
}
BENCHMARK(BM_Water10To14)->Unit(benchmark::kMillisecond);

void BM_ProbZoneByZone(benchmark::State& state) {
    RunMode(state, kZoneCompound, "概率区间", "区间|01,02,03,04,05,06,07,08,09,10,11,12,13");
}
BENCHMARK(BM_ProbZoneByZone)->Unit(benchmark::kMillisecond);

void BM_ProbZoneByRank(benchmark::State& state) {
    RunMode(state, kZoneCompound, "概率区间", "排名|1~500000;1000000~2000000");
}
BENCHMARK(BM_ProbZoneByRank)->Unit(benchmark::kMillisecond);

void BM_PrizeZone(benchmark::State& state) {
    RunMode(state, kZoneCompound, "理论奖金", "01,02,03,04,05,06,07,08,09,10");
}
BENCHMARK(BM_PrizeZone)->Unit(benchmark::kMillisecond);

} // namespace

// "智能胆拖": the bets with at least N bankers right, then the 中14保13 matrix
// bets of the compound not among them; every item has three codes, bankers
// in turn 0, 1 and 3. N = 0 is the whole space.
void BM_SmartBankerDrag(benchmark::State& state) {
    const std::string setting = std::to_string(state.range(0));
    RunMode(state, "013,130,301,031,103,310,013,130,301,031,103,310,013,130", "智能胆拖",
            setting.c_str());
}
BENCHMARK(BM_SmartBankerDrag)->Arg(0)->Arg(7)->Arg(10)->Unit(benchmark::kMillisecond);
