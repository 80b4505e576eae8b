/*
 * Filters the current result by how many other bets in it lie close to each bet, after splitting
 * every compound into single bets. Standard validation counts, per ticked k, the bets sharing
 * exactly k matches; group validation does the same on masked copies, one per position mask. Fast
 * validation and the statistics count bets one match away through an index set. Each filter marks
 * the bets whose missed bounds pass the tolerance, and Keep replaces the store with them.
 * Condition lists and the statistics page are written as line files.
 */
#include "bets/validate26.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "bets/bet_index.h"
#include "bets/chip_stream.h"
#include "core/a_chip_func.h"
#include "core/interaction.h"
#include "core/lot_chip.h"
#include "core/lot_func.h"
#include "core/str_util.h"
#include "core/text_codec.h"

namespace velquor {

namespace {

constexpr int kStandardProgressEvery = 200;
constexpr int kGroupProgressEvery = 50;
constexpr int kFastProgressEvery = 500;
constexpr int64_t kMaxSplitRecords = 64 * 1024 * 1024;
constexpr std::string_view kValidateInfo = "正在进行28注校验处理，请稍等 ...";
constexpr std::string_view kStatisticsInfo = "正在进行28注校验统计，请稍等 ...";
constexpr std::string_view kMsgSplitTooLarge = "对不起，投注结果过大，无法分解复式！";

// The records as single bets, without touching the store; false when the
// split would be too large.
bool SingleRecords(const TChipStream& store, TArrBinChipF& out) {
    // Without compounds the copy is returned as is, skipping the bet count.
    out = store.GetAll();
    if (store.CompoundCount() == 0) return true;
    int64_t singles = 0;
    for (const auto& r : out) singles += TAChipFunc::BinCount(r);
    // Counting first refuses an oversized split before any allocation, and the reserve is then
    // exact.
    if (singles > kMaxSplitRecords) return false;
    TArrBinChipF expanded;
    expanded.reserve(static_cast<size_t>(singles));
    for (const auto& r : out) TAChipFunc::ExpandBin(r, expanded);
    out.swap(expanded);
    return true;
}

// Reports every `every` steps; false when the user cancelled.
bool Step(TProgress* progress, int64_t done, int every) {
    // done 0 is a multiple of every, so the first call always reports and checks for a cancel.
    if (!progress || done % every != 0) return true;
    progress->SetPosition(done);
    return !progress->Cancelled();
}

void StartProgress(TProgress* progress, std::string_view info, int64_t max) {
    if (!progress) return;
    progress->SetInfo(info);
    progress->SetMax(max);
    progress->SetPosition(0);
}

bool Passes(int failures, const TCountBound& tolerance) {
    // With tolerance on, the number of missed bounds must lie in Min..Max, so a Min above 0 keeps
    // only bets that miss some.
    if (!tolerance.On) return failures == 0;
    return failures >= tolerance.Min && failures <= tolerance.Max;
}

TOpResult Keep(TChipStream& store, const TArrBinChipF& records, const std::vector<bool>& pass) {
    TArrBinChipF kept;
    for (size_t i = 0; i < records.size(); ++i)
        if (pass[i]) kept.push_back(records[i]);
    // The store is left holding single bets only, with its total equal to the number kept; an
    // empty result is stored too.
    store.SetAll(kept, static_cast<int32_t>(kept.size()));
    return TOpResult::Done(TValidate26::DoneMessage(static_cast<int64_t>(kept.size())));
}

std::optional<int32_t> ParseBound(std::string_view s) {
    s = TrimView(s);
    int32_t v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Trimmed text must be all digits. For example, " 12 " gives 12, while "12x" and "-1" give
    // nothing.
    if (s.empty() || ec != std::errc() || p != s.data() + s.size() || v < 0) return std::nullopt;
    return v;
}

} // namespace

TStandardValidation TStandardValidation::Defaults() {
    TStandardValidation v;
    // Every shot starts off with bounds 20..28; only the last is then switched on.
    for (auto& shot : v.Shots) shot = {false, 20, 28};
    v.Shots.back().On = true;
    return v;
}

std::string TGroupCondition::Text() const {
    return Mask + ":" + std::to_string(Min) + "~" + std::to_string(Max);
}

std::optional<TGroupCondition> TGroupCondition::Parse(std::string_view text) {
    text = TrimView(text);
    const size_t colon = text.find(':');
    // The colon must sit at index kMatches, so the mask holds one character per match. This is the
    // reverse of Text, so the lines written by SaveConditions read back.
    if (colon != kMatches) return std::nullopt;
    const std::string_view bounds = text.substr(colon + 1);
    const size_t tilde = bounds.find('~');
    if (tilde == std::string_view::npos) return std::nullopt;
    const auto min = ParseBound(bounds.substr(0, tilde));
    const auto max = ParseBound(bounds.substr(tilde + 1));
    if (!min || !max) return std::nullopt;
    return TGroupCondition{std::string(text.substr(0, colon)), *min, *max};
}

std::string TValidate26::DoneMessage(int64_t count) {
    return "处理后总投注数为：" + std::to_string(count) + "注";
}

std::optional<std::vector<std::array<int32_t, kMatches>>>
TValidate26::ShotCounts(const TArrBinChipF& records, const std::array<bool, kMatches>& ticked,
                        TProgress* progress) {
    const size_t n = records.size();
    std::vector<std::array<int32_t, kMatches>> counts(n);
    int smallest = kMatches;
    // Walking down leaves the smallest ticked k. With none ticked, every count stays 0.
    for (int k = kMatches - 1; k >= 1; --k)
        if (ticked[k]) smallest = k;
    if (smallest == kMatches) return counts;
    // Pairs missing more than this can match no ticked k.
    const int limit = kMatches - smallest;
    for (size_t i = 0; i < n; ++i) {
        if (!Step(progress, static_cast<int64_t>(i), kStandardProgressEvery)) return std::nullopt;
        const TBinChipF a = records[i];
        for (size_t j = i + 1; j < n; ++j) {
            // Pairs beyond limit come back above it and are dropped. For example, with only
            // kMatches - 1 ticked, limit is 1.
            const int misses = TSupLotFunc::MissesUpTo(a, records[j], limit);
            if (misses > limit) continue;
            const int k = kMatches - misses;
            // k < kMatches keeps identical bets out of each other's counts. Each pair is seen once
            // with j > i and credited to both, so the work grows with the square of the bet count.
            if (k < kMatches && ticked[k]) {
                ++counts[i][k];
                ++counts[j][k];
            }
        }
    }
    return counts;
}

TOpResult TValidate26::Standard(TChipStream& store, const TStandardValidation& v,
                                TProgress* progress) {
    std::array<bool, kMatches> ticked{};
    bool any = false;
    // Shot k - 1 bounds the count for k shared matches, with k from 1 to kMatches - 1; ticked[0]
    // stays false.
    for (int k = 1; k < kMatches; ++k) any |= ticked[k] = v.Shots[k - 1].On;
    if (!any) return TOpResult::Refused(kMsgNoShotTicked);
    TArrBinChipF records;
    if (!SingleRecords(store, records)) return TOpResult::Refused(kMsgSplitTooLarge);

    StartProgress(progress, kValidateInfo, static_cast<int64_t>(records.size()));
    const auto counts = ShotCounts(records, ticked, progress);
    if (!counts) return TOpResult::Cancelled();
    std::vector<bool> pass(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        int failures = 0;
        for (int k = 1; k < kMatches; ++k) {
            const TCountBound& shot = v.Shots[k - 1];
            // Only switched-on shots can fail, and a count of 0 fails whenever Min is above 0.
            if (shot.On && ((*counts)[i][k] < shot.Min || (*counts)[i][k] > shot.Max)) ++failures;
        }
        pass[i] = Passes(failures, v.Tolerance);
    }
    return Keep(store, records, pass);
}

TOpResult TValidate26::Group(TChipStream& store, const TGroupValidation& v, TProgress* progress) {
    if (v.Conditions.empty()) return TOpResult::Refused(kMsgNoGroupConditions);
    TArrBinChipF records;
    if (!SingleRecords(store, records)) return TOpResult::Refused(kMsgSplitTooLarge);
    const size_t n = records.size(), conditions = v.Conditions.size();

    // Per condition the records with the unselected positions emptied: those
    // then always miss, so sharing a code at exactly (selected - 1) positions
    // means exactly (15 - selected) misses in all.
    std::vector<TArrBinChipF> masked(conditions, records);
    std::vector<int> target(conditions);
    for (size_t c = 0; c < conditions; ++c) {
        TSelection selection{};
        const int selected = PosMaskFlags(v.Conditions[c].Mask, selection);
        // For example, selecting 5 positions gives target kMatches - 4: the kMatches - 5 emptied
        // positions plus exactly one differing selected position. Selecting none gives -1, so that
        // condition's count stays 0 and fails any Min above 0.
        target[c] = selected > 0 ? kMatches + 1 - selected : -1;
        for (auto& r : masked[c])
            for (int p = 0; p < kMatches; ++p)
                if (!selection[p]) r[p] = 0;
    }

    StartProgress(progress, kValidateInfo, static_cast<int64_t>(n));
    // A flat table with one row per bet: bet i's count for condition c sits at i × conditions + c.
    std::vector<int32_t> counts(n * conditions, 0);
    for (size_t i = 0; i < n; ++i) {
        if (!Step(progress, static_cast<int64_t>(i), kGroupProgressEvery))
            return TOpResult::Cancelled();
        for (size_t c = 0; c < conditions; ++c) {
            const int t = target[c];
            if (t < 0) continue;
            const TArrBinChipF& m = masked[c];
            const TBinChipF a = m[i];
            for (size_t j = i + 1; j < n; ++j) {
                // Requires exactly t misses, unlike the upper limit in ShotCounts.
                if (TSupLotFunc::MissesUpTo(a, m[j], t) != t) continue;
                ++counts[i * conditions + c];
                ++counts[j * conditions + c];
            }
        }
    }
    std::vector<bool> pass(n);
    for (size_t i = 0; i < n; ++i) {
        int failures = 0;
        for (size_t c = 0; c < conditions; ++c) {
            const int32_t count = counts[i * conditions + c];
            if (count < v.Conditions[c].Min || count > v.Conditions[c].Max) ++failures;
        }
        pass[i] = Passes(failures, v.Tolerance);
    }
    return Keep(store, records, pass);
}

std::optional<std::vector<int32_t>> TValidate26::NeighbourCounts(const TArrBinChipF& records,
                                                                 TProgress* progress) {
    TLotChip present;
    std::vector<int32_t> index(records.size());
    // A record SingleBinIndex cannot index gives a negative value, stays out of the set and ends
    // with count 0. Duplicate records share one index and are one member of the set.
    for (size_t i = 0; i < records.size(); ++i)
        if ((index[i] = SingleBinIndex(records[i])) >= 0) present.Include(index[i]);

    // The space is walked in index order, so that the lookups of one bet lie
    // close to those of the bet before: far fewer cache misses than in
    // record order. digits follows idx like an odometer.
    std::vector<uint8_t> around(kSpaceSize, 0);
    std::array<int32_t, kMatches> digits{};
    int64_t visited = 0;
    for (int32_t idx = 0; idx < kSpaceSize; ++idx) {
        if (idx > 0)
            for (int p = kMatches - 1; p >= 0 && ++digits[p] == 3; --p) digits[p] = 0;
        if (!present.Contains(idx)) continue;
        if (!Step(progress, visited++, kFastProgressEvery)) return std::nullopt;
        uint8_t found = 0;
        for (int p = 0; p < kMatches; ++p) {
            const int32_t w = IndexWeight[p];
            // base is idx with position p's digit set to 0, so base + d × w for the two other
            // values of d are the bets that differ only at p. found reaches at most 2 × kMatches.
            const int32_t base = idx - digits[p] * w;
            for (int32_t d = 0; d < 3; ++d)
                if (d != digits[p] && present.Contains(base + d * w)) ++found;
        }
        around[idx] = found;
    }
    std::vector<int32_t> counts(records.size(), 0);
    for (size_t i = 0; i < records.size(); ++i)
        if (index[i] >= 0) counts[i] = around[index[i]];
    return counts;
}

TOpResult TValidate26::Fast(TChipStream& store, int32_t min, int32_t max, TProgress* progress) {
    TArrBinChipF records;
    if (!SingleRecords(store, records)) return TOpResult::Refused(kMsgSplitTooLarge);
    StartProgress(progress, kValidateInfo, static_cast<int64_t>(records.size()));
    const auto counts = NeighbourCounts(records, progress);
    if (!counts) return TOpResult::Cancelled();
    std::vector<bool> pass(records.size());
    for (size_t i = 0; i < records.size(); ++i)
        pass[i] = (*counts)[i] >= min && (*counts)[i] <= max;
    return Keep(store, records, pass);
}

std::optional<TNeighbourStats> TValidate26::Statistics(const TChipStream& store,
                                                       TProgress* progress) {
    TArrBinChipF records;
    if (!SingleRecords(store, records)) return std::nullopt;
    StartProgress(progress, kStatisticsInfo, static_cast<int64_t>(records.size()));
    const auto counts = NeighbourCounts(records, progress);
    if (!counts) return std::nullopt;
    TNeighbourStats stats;
    // Each bet's neighbour count indexes Bets, tallying how many bets have 0, 1, 2 and so on
    // neighbours.
    for (int32_t c : *counts) ++stats.Bets[static_cast<size_t>(c)];
    stats.Total = static_cast<int64_t>(records.size());
    // Fills the bar, since NeighbourCounts reports distinct bets rather than records.
    if (progress) progress->SetPosition(stats.Total);
    return stats;
}

std::string TValidate26::StatisticsHtml(const TNeighbourStats& stats, int32_t min, int32_t max) {
    // An empty result gives 0 percent rather than dividing by zero.
    const auto percent = [&](int64_t n) { return stats.Total > 0 ? n * 100.0 / stats.Total : 0.0; };
    std::string html = "<html>\n<head>\n"
                       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\n"
                       "<title>28注校验统计</title>\n</head>\n<body>\n"
                       "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" align=\"center\">\n"
                       "<tr align=\"center\"><th rowspan=\"2\">错一场注数</th>"
                       "<th colspan=\"2\">对应的投注结果数</th></tr>\n"
                       "<tr align=\"center\"><th>注数</th><th>百分比</th></tr>\n";
    char row[256];
    int64_t matching = 0;
    for (int c = 0; c <= kNeighbours; ++c) {
        const int64_t n = stats.Bets[c];
        // Rows whose count lies in min..max are printed red and summed into the last row. For
        // example, with min 2, max 3 and rows of 5 and 7 bets, that row shows 12.
        const bool inside = c >= min && c <= max;
        if (inside) matching += n;
        std::snprintf(row, sizeof row,
                      inside ? "<tr align=\"center\"><td><b><font color=\"red\">%d</font></b></td>"
                               "<td><font color=\"red\">%lld</font></td>"
                               "<td><font color=\"red\">%0.2f%%</font></td></tr>\n"
                             : "<tr align=\"center\"><td><b>%d</b></td><td>%lld</td>"
                               "<td>%0.2f%%</td></tr>\n",
                      c, static_cast<long long>(n), percent(n));
        html += row;
    }
    std::snprintf(row, sizeof row,
                  "<tr align=\"center\"><td><b>合计</b></td><td>%lld</td><td>%0.2f%%</td></tr>\n",
                  static_cast<long long>(stats.Total), percent(stats.Total));
    html += row;
    std::snprintf(row, sizeof row,
                  "<tr align=\"center\"><td><b>符合条件注</b></td><td>%lld</td>"
                  "<td>%0.2f%%</td></tr>\n",
                  static_cast<long long>(matching), percent(matching));
    html += row;
    html += "</table>\n</body>\n</html>\n";
    return html;
}

bool TValidate26::WriteHtml(const std::filesystem::path& file, std::string_view html) {
    // The page is split into lines and handed to WriteGbkLines.
    return WriteGbkLines(file, SplitLines(html));
}

bool TValidate26::SaveConditions(const std::filesystem::path& file,
                                 const std::vector<TGroupCondition>& conditions) {
    std::vector<std::string> lines;
    // One Text line per condition, the form Parse reads back.
    for (const auto& c : conditions) lines.push_back(c.Text());
    return WriteGbkLines(file, lines);
}

bool TValidate26::LoadConditions(const std::filesystem::path& file,
                                 std::vector<TGroupCondition>& conditions, std::string& message) {
    const auto lines = ReadGbkLines(file);
    if (!lines) {
        message = kMsgBadConditionFile;
        return false;
    }
    std::vector<TGroupCondition> loaded;
    for (const auto& line : *lines) {
        // Blank lines are skipped. One bad line fails the whole load, and since loaded is swapped
        // in only at the end, conditions stays as it was.
        if (TrimView(line).empty()) continue;
        const auto c = TGroupCondition::Parse(line);
        if (!c) {
            message = kMsgBadConditionFile;
            return false;
        }
        loaded.push_back(*c);
    }
    conditions.swap(loaded);
    return true;
}

} // namespace velquor
