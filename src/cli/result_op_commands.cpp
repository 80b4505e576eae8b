// velquor-cli commands that rework a whole result: replacement, free
// selection, merging, recycling and the 28-bet validations.
#include <climits>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "bets/all_in_one.h"
#include "bets/chip_stream.h"
#include "bets/flt_callback.h"
#include "bets/rand_select.h"
#include "bets/result_adjust.h"
#include "bets/validate26.h"
#include "cli/cli_command.h"
#include "core/lottery.h"
#include "core/str_util.h"

namespace velquor {

namespace {

// Messages are written for message boxes; a terminal wants plain line ends.
void Say(std::ostream& err, std::string_view message) {
    // Each pass searches again from the start and erases the '\r' of one "\r\n", leaving the '\n'.
    std::string text(message);
    for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
    err << text << '\n';
}

// Returns kUsage so that handlers can return its value directly.
int UsageError(TCliContext& c, std::string_view message) {
    c.err << message << '\n';
    return kUsage;
}

// A usage error: explained, then the command ends.
[[noreturn]] void BadOption(TCliContext& c, std::string_view message) {
    // The throw lets BoundsOption callers use its result without checking for failure.
    c.err << message << '\n';
    throw std::invalid_argument(std::string(message));
}

// "MIN~MAX" of --name, each in low..high.
std::optional<std::pair<int32_t, int32_t>> BoundsOption(TCliContext& c, const std::string& name,
                                                        int64_t low, int64_t high) {
    // Absent gives nullopt. The value is split at the first '~' and spaces around each part are
    // trimmed, so "20 ~ 28" gives (20, 28).
    const auto v = c.Value(name);
    if (!v) return std::nullopt;
    const size_t tilde = v->find('~');
    const auto min = ParseInteger(TrimView(std::string_view(*v).substr(0, tilde)));
    const auto max = tilde == std::string::npos
                         ? std::nullopt
                         : ParseInteger(TrimView(std::string_view(*v).substr(tilde + 1)));
    // Text without '~' leaves max empty and is refused, and "5~3" is refused as MIN > MAX.
    // Checking min ≥ low, max ≤ high and min ≤ max keeps both ends in range.
    if (!min || !max || *min < low || *max > high || *min > *max)
        BadOption(c, "对不起，--" + name + " 需要 MIN~MAX，" + std::to_string(low) +
                         " ≤ MIN ≤ MAX ≤ " + std::to_string(high) + "！");
    return std::pair{static_cast<int32_t>(*min), static_cast<int32_t>(*max)};
}

// Only the ends that are given are set; the others keep TRecordRange's defaults.
TRecordRange RangeOptions(TCliContext& c) {
    TRecordRange range;
    if (const auto first = IntOption(c, "first", 1, INT32_MAX))
        range.First = static_cast<int32_t>(*first);
    if (const auto last = IntOption(c, "last", 1, INT32_MAX))
        range.Last = static_cast<int32_t>(*last);
    return range;
}

// Loads IN, applies, saves OUT; the outcome's message goes to standard error
// and, when done, printCount prints the result's bets.
int ApplyOp(TCliContext& c, const std::function<TOpResult(TChipStream&)>& apply, bool printCount) {
    // Loads args[0]; the outcome's message is printed whether or not the operation succeeded.
    TChipStream store;
    if (!LoadResult(c, c.args[0], store)) return kRefused;
    const TOpResult r = apply(store);
    if (!r.Message.empty()) Say(c.err, r.Message);
    // A cancel is reported with its own line before the general failure check.
    if (r.Kind == TOpResult::TKind::Cancelled) {
        Say(c.err, "操作被用户取消！");
        return kRefused;
    }
    // On failure OUT is not written.
    if (!r.Ok()) return kRefused;
    if (!SaveResult(c, c.args[1], store)) return kRefused;
    // The bet count is printed only after a successful save.
    if (printCount) c.out << store.TotalBets() << '\n';
    return kOk;
}

int CmdReplaceMatch(TCliContext& c) {
    // --match is 1-based here and becomes 0-based when passed to the engine.
    const auto match = IntOption(c, "match", 1, kMatches);
    const auto with = c.Value("with");
    if (!match || !with)
        return UsageError(c, "对不起，请用 --match 和 --with 给出场次和替换结果！");
    // a 2 gets past here so that the engine's refusal names it
    if (with->find_first_not_of("0123#") != std::string::npos)
        return UsageError(c, "对不起，--with 只能包含 0、1、3、#！");
    std::optional<char> when;
    // --when must be exactly "0", "1" or "3"; its single character is kept.
    if (const auto w = c.Value("when")) {
        if (*w != "0" && *w != "1" && *w != "3")
            return UsageError(c, "对不起，--when 只能是 0、1 或 3！");
        when = (*w)[0];
    }
    const TRecordRange range = RangeOptions(c);
    return ApplyOp(
        c,
        [&](TChipStream& s) {
            // ReplaceItem turns the --with text into the value the engine replaces the match with.
            return TResultAdjust::ReplaceMatch(s, static_cast<int>(*match) - 1,
                                               TResultAdjust::ReplaceItem(*with), when, range,
                                               c.progress);
        },
        false);
}

int CmdReplaceText(TCliContext& c) {
    const auto find = c.Value("find");
    const auto with = c.Value("with");
    if (!find || !with)
        return UsageError(c, "对不起，请用 --find 和 --with 给出被替换串和替换串！");
    const TRecordRange range = RangeOptions(c);
    return ApplyOp(
        c,
        [&](TChipStream& s) {
            // find and with are passed unchanged; the engine applies --first/--last through range.
            return TResultAdjust::ReplaceSubstring(s, *find, *with, range, c.progress);
        },
        false);
}

// Read-only: prints a table and writes no output file.
int CmdFrequency(TCliContext& c) {
    const TRecordRange range = RangeOptions(c);
    TChipStream store;
    if (!LoadResult(c, c.args[0], store)) return kRefused;
    const auto f = TResultAdjust::Frequency(store, range, c.progress);
    // When Frequency gives nullopt, the command is refused without a message of its own.
    if (!f) return kRefused;
    char line[96];
    for (int m = 0; m < kMatches; ++m) {
        // Each row holds the match number and the three percentages of Percent(m, 0..2) with two
        // decimals, which are codes 0, 1 and 3 per the registration.
        std::snprintf(line, sizeof line, "%d %.2f %.2f %.2f", m + 1, f->Percent(m, 0),
                      f->Percent(m, 1), f->Percent(m, 2));
        c.out << line << '\n';
    }
    return kOk;
}

int CmdAdjust(TCliContext& c) {
    const auto match = IntOption(c, "match", 1, kMatches);
    const auto percent = c.Value("percent");
    if (!match || !percent)
        return UsageError(c, "对不起，请用 --match 和 --percent P0,P1,P3 给出场次和号码频率！");
    const auto parts = SplitAt(*percent, ',');
    // The array is indexed by code value, so codes 0, 1 and 3 fill p[0], p[1] and p[3] while p[2]
    // stays 0. For example, 50,30,20 gives {50, 30, 0, 20}.
    std::array<int, 4> p{};
    const int codes[] = {0, 1, 3};
    // Exactly three comma-separated parts are needed; their sum is not checked here.
    if (parts.size() != 3) return UsageError(c, "对不起，--percent 需要三个 0 到 100 的整数！");
    for (size_t i = 0; i < 3; ++i) {
        const auto v = ParseInteger(TrimView(parts[i]));
        if (!v || *v < 0 || *v > 100)
            return UsageError(c, "对不起，--percent 需要三个 0 到 100 的整数！");
        p[codes[i]] = static_cast<int>(*v);
    }
    const TRecordRange range = RangeOptions(c);
    return ApplyOp(
        c,
        [&](TChipStream& s) {
            return TResultAdjust::AdjustFrequency(s, static_cast<int>(*match) - 1, p, range,
                                                  c.progress);
        },
        false);
}

int CmdSelectRandom(TCliContext& c) {
    TRandSelectOptions o;
    // When --amount is given the amount limit is switched on; without it the engine's LimitAmount
    // default applies.
    if (const auto amount = IntOption(c, "amount", 0, INT32_MAX)) {
        o.LimitAmount = true;
        o.Amount = *amount;
    }
    // Defaults to "all"; any other word outside the four accepted ones ends with kUsage.
    const std::string range = c.Value("range").value_or("all");
    if (range == "all")
        o.Range = TRandRange::All;
    else if (range == "odd")
        o.Range = TRandRange::Odd;
    else if (range == "even")
        o.Range = TRandRange::Even;
    else if (range == "uniform")
        o.Range = TRandRange::Uniform;
    else
        return UsageError(c, "对不起，--range 只能是 all、odd、even 或 uniform！");
    // Seed 0 is used when --seed is absent.
    o.Seed = static_cast<uint32_t>(IntOption(c, "seed", 0, UINT32_MAX).value_or(0));
    return ApplyOp(
        c, [&](TChipStream& s) { return TRandSelect::Random(s, o, c.progress); }, true);
}

int CmdSelectCustom(TCliContext& c) {
    TCustomSelectOptions o;
    const auto from = IntOption(c, "from", 0, INT32_MAX), to = IntOption(c, "to", 0, INT32_MAX);
    const auto min = IntOption(c, "min", 0, INT32_MAX), max = IntOption(c, "max", 0, INT32_MAX);
    // The two modes exclude each other; giving any option of each side is a usage error.
    if ((from || to) && (min || max))
        return UsageError(c, "对不起，--from/--to 与 --min/--max 只能选一种！");
    if (from || to) {
        // The brace order is mode, then first and second bound; a missing --from or --to becomes
        // 0.
        o = {TCustomMode::ByNumber, from.value_or(0), to.value_or(0)};
    } else {
        // Without --min/--max the bet-count bounds default to 1 and 999.
        o = {TCustomMode::ByBetCount, min.value_or(1), max.value_or(999)};
    }
    return ApplyOp(
        c, [&](TChipStream& s) { return TRandSelect::Custom(s, o, c.progress); }, true);
}

int CmdJoin(TCliContext& c) {
    const auto bounds = BoundsOption(c, "count", 0, INT32_MAX);
    // Without --count the bounds are 1..INT32_MAX, so every merged bet with a count of at least 1
    // is kept.
    const int32_t min = bounds ? bounds->first : 1, max = bounds ? bounds->second : INT32_MAX;
    const std::string sort = c.Value("sort").value_or("bet");
    if (sort != "bet" && sort != "count")
        return UsageError(c, "对不起，--sort 只能是 bet 或 count！");
    TAllInOne merge;
    // Every positional argument is an input file; the first file that is refused stops the
    // command.
    for (const auto& file : c.args) {
        std::string message;
        if (!merge.AddFile(file, message)) {
            Say(c.err, message);
            return kRefused;
        }
    }
    const TOpResult merged = merge.Merge(c.progress);
    if (!merged.Ok()) {
        Say(c.err,
            merged.Kind == TOpResult::TKind::Cancelled ? "操作被用户取消！" : merged.Message);
        return kRefused;
    }
    // Sorting happens before both the --out export and the printed list, so they share one order;
    // --desc reverses it.
    merge.SortMerged(sort == "bet" ? TAllInOne::TSortKey::Bet : TAllInOne::TSortKey::Count,
                     c.flags.count("desc") > 0);
    if (const auto out = c.Value("out")) {
        TChipStream store;
        // ReturnTo fills the store with the merged bets whose counts fall within min..max.
        const TOpResult r = merge.ReturnTo(store, min, max);
        if (!r.Ok()) {
            Say(c.err, r.Message);
            return kRefused;
        }
        if (!SaveResult(c, *out, store)) return kRefused;
    }
    TLineWriter w(c.out);
    // The same count filter as ReturnTo is applied to the printed lines, which are printed whether
    // or not --out is given.
    for (const auto& bet : merge.Merged())
        if (bet.Count >= min && bet.Count <= max)
            w.Line(IndexText(bet.Index) + ' ' + std::to_string(bet.Count));
    return kOk;
}

int CmdRecycle(TCliContext& c) {
    TChipStream filtered, current;
    // The || short-circuits, so CURRENT is not loaded when FILTERED fails.
    if (!LoadResult(c, c.args[0], filtered) || !LoadResult(c, c.args[1], current)) return kRefused;
    const std::string pattern = c.Value("pattern").value_or("**************");
    // The pattern must be exactly kMatches characters of *, 0, 1 and 3; the default of all
    // asterisks matches every bet.
    if (pattern.size() != kMatches || pattern.find_first_not_of("*013") != std::string::npos)
        return UsageError(c, "对不起，--pattern 需要 14 个 *、0、1、3！");
    TFltCallback recycle(filtered);
    // Query must run before Recycle, which appends the matching bets of FILTERED to CURRENT.
    recycle.Query(pattern);
    const TOpResult r = recycle.Recycle(current);
    Say(c.err, r.Message);
    if (!r.Ok()) return kRefused;
    // CURRENT is changed in place and saved to the third argument.
    if (!SaveResult(c, c.args[2], current)) return kRefused;
    c.out << current.TotalBets() << '\n';
    return kOk;
}

TCountBound ToleranceOption(TCliContext& c) {
    const auto t = BoundsOption(c, "tolerance", 0, INT32_MAX);
    // An absent option gives a default-constructed bound; a given one is switched on with its MIN
    // and MAX.
    return t ? TCountBound{true, t->first, t->second} : TCountBound{};
}

int CmdValidateStandard(TCliContext& c) {
    // Starts from the defaults. --shots switches every shot off, then switches on only the K
    // values it lists.
    TStandardValidation v = TStandardValidation::Defaults();
    if (const auto shots = c.Value("shots")) {
        for (auto& shot : v.Shots) shot.On = false;
        for (const auto& item : SplitAt(*shots, ',')) {
            // Each item is "K:MIN~MAX". "13:20~28" gives k = 13, min 20 and max 28, and sets
            // v.Shots[12].
            const size_t colon = item.find(':'), tilde = item.find('~');
            const auto k = ParseInteger(TrimView(std::string_view(item).substr(0, colon)));
            std::optional<int64_t> min, max;
            if (colon != std::string::npos && tilde != std::string::npos && tilde > colon) {
                min = ParseInteger(TrimView(item.substr(colon + 1, tilde - colon - 1)));
                max = ParseInteger(TrimView(item.substr(tilde + 1)));
            }
            // Without a ':' and a later '~', min and max stay empty and the item is refused, as is
            // a K outside 1..13.
            if (!k || *k < 1 || *k > 13 || !min || !max || *min < 0 || *max < *min ||
                *max > INT32_MAX)
                return UsageError(c,
                                  "对不起，--shots 需要 K:MIN~MAX[,K:MIN~MAX...]，K 为 1 到 13！");
            // A K listed twice keeps the later bounds.
            v.Shots[*k - 1] = {true, static_cast<int32_t>(*min), static_cast<int32_t>(*max)};
        }
    }
    v.Tolerance = ToleranceOption(c);
    return ApplyOp(
        c, [&](TChipStream& s) { return TValidate26::Standard(s, v, c.progress); }, true);
}

int CmdValidateGroup(TCliContext& c) {
    TGroupValidation v;
    const auto file = c.Value("conditions"), list = c.Value("condition");
    if (file && list) return UsageError(c, "对不起，--conditions 与 --condition 只能选一种！");
    // Conditions come either from a file or from the inline list; with neither, v.Conditions stays
    // empty.
    if (file) {
        std::string message;
        if (!TValidate26::LoadConditions(*file, v.Conditions, message)) {
            Say(c.err, message);
            return kRefused;
        }
    } else if (list) {
        for (const auto& item : SplitAt(*list, ',')) {
            // Any item that Parse rejects ends the command with kUsage.
            const auto condition = TGroupCondition::Parse(item);
            if (!condition)
                return UsageError(c, "对不起，--condition 需要 MASK:MIN~MAX[,MASK:MIN~MAX...]！");
            v.Conditions.push_back(*condition);
        }
    }
    v.Tolerance = ToleranceOption(c);
    return ApplyOp(
        c, [&](TChipStream& s) { return TValidate26::Group(s, v, c.progress); }, true);
}

std::pair<int32_t, int32_t> NeighbourRange(TCliContext& c) {
    // Defaults to 0..kNeighbours when --range is absent.
    return BoundsOption(c, "range", 0, kNeighbours).value_or(std::pair{0, kNeighbours});
}

int CmdValidateFast(TCliContext& c) {
    const auto [min, max] = NeighbourRange(c);
    return ApplyOp(
        c, [&](TChipStream& s) { return TValidate26::Fast(s, min, max, c.progress); }, true);
}

// Read-only: it prints the statistics and optionally writes HTML, but never writes a result file.
int CmdValidateStats(TCliContext& c) {
    const auto [min, max] = NeighbourRange(c);
    TChipStream store;
    if (!LoadResult(c, c.args[0], store)) return kRefused;
    // nullopt is reported as a result too large to count.
    const auto stats = TValidate26::Statistics(store, c.progress);
    if (!stats) {
        Say(c.err, "对不起，投注结果过大，无法统计！");
        return kRefused;
    }
    if (const auto html = c.Value("html")) {
        // The HTML is written before the table is printed, so a failed write prints no table.
        if (!TValidate26::WriteHtml(*html, TValidate26::StatisticsHtml(*stats, min, max))) {
            c.err << "对不起，统计结果保存失败！\n";
            return kRefused;
        }
    }
    char line[64];
    // Prints kNeighbours + 1 rows, for n = 0..kNeighbours, with the bet count and its share of
    // Total. A zero Total prints 0.00%.
    for (int n = 0; n <= kNeighbours; ++n) {
        std::snprintf(line, sizeof line, "%d %lld %.2f%%", n,
                      static_cast<long long>(stats->Bets[n]),
                      stats->Total > 0 ? stats->Bets[n] * 100.0 / stats->Total : 0.0);
        c.out << line << '\n';
    }
    return kOk;
}

} // namespace

// The join entry accepts from 1 to SIZE_MAX input files, and recycle takes exactly three
// arguments.
std::vector<TCliCommand> ResultOpCommands() {
    return {
        {"result replace-match",
         "result replace-match IN OUT --match N --with SYMBOLS [--when C] [--first N] [--last N]",
         "场次替换：第 N 场换为 SYMBOLS（0、1、3、# 中的一个或几个，多个时分解为单式），"
         "--when 只替换该场为 C 的投注，--first/--last 只替换这些序号的投注",
         {"match", "with", "when", "first", "last"},
         {},
         2,
         2,
         CmdReplaceMatch},
        {"result replace-text",
         "result replace-text IN OUT --find TEXT --with TEXT [--first N] [--last N]",
         "子串替换：投注中的 TEXT 换为等长的 TEXT（#、0、1、3）",
         {"find", "with", "first", "last"},
         {},
         2,
         2,
         CmdReplaceText},
        {"result frequency",
         "result frequency FILE [--first N] [--last N]",
         "号码频率统计：每场一行，场次与 0、1、3 的百分比",
         {"first", "last"},
         {},
         1,
         1,
         CmdFrequency},
        {"result adjust",
         "result adjust IN OUT --match N --percent P0,P1,P3 [--first N] [--last N]",
         "号码频率调整：第 N 场的 0、1、3 按百分比重新分配",
         {"match", "percent", "first", "last"},
         {},
         2,
         2,
         CmdAdjust},
        {"result select-random",
         "result select-random IN OUT [--amount YUAN] [--range all|odd|even|uniform] [--seed N]",
         "随机选注（先分解复式）：--amount 限定投注金额（每注 2 元），否则随机注数；打印处理后注数",
         {"amount", "range", "seed"},
         {},
         2,
         2,
         CmdSelectRandom},
        {"result select-custom",
         "result select-custom IN OUT [--from N --to N | --min N --max N]",
         "自定义选注：保留第 N 至第 N 注，或单个注数在 MIN 至 MAX 的注（默认 1 至 999）；"
         "打印处理后注数",
         {"from", "to", "min", "max"},
         {},
         2,
         2,
         CmdSelectCustom},
        {"result join",
         "result join IN... [--count MIN~MAX] [--sort bet|count] [--desc] [--out FILE]",
         "合并投注：各文件的投注分解后计数，打印计数在范围内的投注与计数；--out 写出这些投注",
         {"count", "sort", "out"},
         {"desc"},
         1,
         SIZE_MAX,
         CmdJoin},
        {"result recycle",
         "result recycle FILTERED CURRENT OUT [--pattern P]",
         "过滤回收：FILTERED 中符合 P（14 个 *、0、1、3，默认全部）的投注自下而上追加到 CURRENT，"
         "写出 OUT；打印回收后注数",
         {"pattern"},
         {},
         3,
         3,
         CmdRecycle},
        {"result validate-standard",
         "result validate-standard IN OUT [--shots K:MIN~MAX,...] [--tolerance MIN~MAX]",
         "标准28注校验选注：与每注恰有 K 场相同的注数在范围内（默认 13:20~28）；打印处理后注数",
         {"shots", "tolerance"},
         {},
         2,
         2,
         CmdValidateStandard},
        {"result validate-group",
         "result validate-group IN OUT (--conditions FILE | --condition MASK:MIN~MAX,...) "
         "[--tolerance MIN~MAX]",
         "分组28注校验选注：MASK 为 14 个 Y/n；打印处理后注数",
         {"conditions", "condition", "tolerance"},
         {},
         2,
         2,
         CmdValidateGroup},
        {"result validate-fast",
         "result validate-fast IN OUT [--range MIN~MAX]",
         "快速28注校验选注：错一场的注在结果中的个数在范围内（默认 0~28）；打印处理后注数",
         {"range"},
         {},
         2,
         2,
         CmdValidateFast},
        {"result validate-stats",
         "result validate-stats FILE [--range MIN~MAX] [--html OUT]",
         "28注校验统计：每行错一场注数、对应的投注结果数和百分比；--html 写出统计表",
         {"range", "html"},
         {},
         1,
         1,
         CmdValidateStats},
    };
}

} // namespace velquor
