// Reading INI-style files and schemes: a section of many keys, a scheme of
// many filters, and one filter holding a long list of bets.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

#include "core/ext_ini_file.h"
#include "core/lottery.h"
#include "core/text_codec.h"
#include "filters/filter.h"
#include "filters/filter_factory.h"

namespace {

using namespace velquor;
namespace fs = std::filesystem;

// The files of a run, removed at its end.
struct TBenchFolder {
    fs::path path;
    // A random suffix from std::random_device gives each run its own folder under the system temp
    // directory.
    TBenchFolder() {
        std::random_device rd;
        path = fs::temp_directory_path() / ("velquor-scheme-bench-" + std::to_string(rd()));
        fs::create_directories(path);
    }
    ~TBenchFolder() {
        // The error_code overload of remove_all reports failure in ec instead of throwing, so this
        // destructor, run at program exit, cannot throw.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// A function-local static: the folder is made on first use and removed at exit, so all benchmarks
// of a run share it and the files cached in it.
const fs::path& Folder() {
    static const TBenchFolder folder;
    return folder.path;
}

void WriteGbk(const fs::path& file, const std::string& utf8) {
    // Text is built as UTF-8 and stored as GBK; a failed conversion or a failed atomic save throws
    // instead of letting a benchmark time a missing file.
    const auto gbk = Utf8ToGbk(utf8);
    if (!gbk || !SaveFileAtomic(file, *gbk)) throw std::runtime_error("cannot write bench file");
}

// A scheme whose section "过滤" has n keys, each naming a filter of its own.
fs::path ManyKeys(int64_t n) {
    const fs::path file = Folder() / ("keys" + std::to_string(n) + ".zcp");
    // Files are cached by count, so benchmarks asking for the same n reuse the file and only the
    // first call pays for building it.
    if (fs::exists(file)) return file;
    std::string text = "[过滤]\r\n";
    // Key i is the section name followed by i, so n = 1000 gives 1000 distinct keys ending 0 to
    // 999, each line closed by CRLF.
    for (int64_t i = 0; i < n; ++i) text += "过滤" + std::to_string(i) + "=1=3\r\n";
    // The reference names key 7, which exists for every n the benchmarks register (1000 and up).
    text += "[容错]\r\n高级过滤=过滤7|\r\n总容错=N|0-4\r\n";
    WriteGbk(file, text);
    return file;
}

// One filter holding n bets, one 14-character code a line.
fs::path LongFilter(int64_t n) {
    const fs::path file = Folder() / ("bets" + std::to_string(n) + ".zcp");
    if (fs::exists(file)) return file;
    std::string text;
    for (int64_t i = 0; i < n; ++i) {
        // The separator goes only between bets, so n bets give n lines and no trailing line break.
        if (i) text += "\r\n";
        // Index i * 47 spreads the bets instead of taking neighbours: i = 3 gives index 141, and n
        // = 100000 reaches 4,699,953.
        text += IndexText(static_cast<int32_t>(i * 47));
    }
    // EncodeText packs the whole list into one key value, so one line of the file carries all n
    // bets.
    WriteGbk(file, "[过滤]\r\n交集保留=" + TFilter::EncodeText(text) +
                       "\r\n[容错]\r\n高级过滤=\r\n总容错=N|0-4\r\n");
    return file;
}

void BM_IniReadSection(benchmark::State& state) {
    // The file is built before the timed loop, so only reading is measured.
    const fs::path file = ManyKeys(state.range(0));
    for (auto _ : state) {
        const TExtIniFile ini(file);
        // DoNotOptimize on the count keeps the read from being dropped as unused.
        benchmark::DoNotOptimize(ini.ReadSectionValues("过滤").size());
    }
    // With Range(1000, 100000) and multiplier 10 the runs use 1000, 10000 and 100000 keys;
    // SetComplexityN lets Complexity() fit time against that count.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_IniReadSection)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_SchemeLoadManyFilters(benchmark::State& state) {
    const fs::path file = ManyKeys(state.range(0));
    for (auto _ : state) {
        // A new factory each iteration, so each load starts empty.
        TFilterFactory scheme;
        // A failed load throws with its message rather than reporting the time of a failure.
        if (!scheme.LoadFromFile(file)) throw std::runtime_error(scheme.LastError());
        benchmark::DoNotOptimize(scheme.Count());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SchemeLoadManyFilters)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_SchemeSaveManyFilters(benchmark::State& state) {
    TFilterFactory scheme;
    // The scheme is loaded once, outside the loop, so only saving is timed.
    if (!scheme.LoadFromFile(ManyKeys(state.range(0)))) throw std::runtime_error("load");
    const fs::path out = Folder() / "saved.zcp";
    for (auto _ : state) {
        // The output is removed first so each save writes a new file rather than meeting the
        // previous one.
        fs::remove(out);
        if (!scheme.SaveToFile(out)) throw std::runtime_error(scheme.LastError());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SchemeSaveManyFilters)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_SchemeLoadLongFilter(benchmark::State& state) {
    const fs::path file = LongFilter(state.range(0));
    TFilterFactory scheme;
    // The creator is registered before loading, so the key of the long filter builds a placeholder
    // filter whose Text the loop reads.
    scheme.SetCreator("交集保留", [] { return std::make_unique<TPlaceholderFilter>("交集保留"); });
    for (auto _ : state) {
        if (!scheme.LoadFromFile(file)) throw std::runtime_error(scheme.LastError());
        benchmark::DoNotOptimize(scheme.Items(0)->Text.size());
    }
    // Throughput is given as file bytes per iteration, since the cost here follows the length of
    // one value, not a count of keys.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(file)));
}
BENCHMARK(BM_SchemeLoadLongFilter)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
