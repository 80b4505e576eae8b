// velquor-cli commands on whole result files.
#include <cctype>
#include <charconv>
#include <filesystem>
#include <stdexcept>

#include "app/config.h"
#include "app/lottery_init.h"
#include "bets/chip_stream.h"
#include "cli/cli_command.h"
#include "core/a_chip_func.h"
#include "core/interaction.h"
#include "core/lot_func.h"
#include "core/lottery.h"
#include "core/str_util.h"
#include "data/euro_bet.h"
#include "data/lot_issue.h"

namespace velquor {

// The whole view must be one decimal integer. "12x" stops at 'x', and empty input or a value that
// overflows int64_t also yields nullopt.
std::optional<int64_t> ParseInteger(std::string_view s) {
    int64_t v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

// An absent option returns nullopt with no message. A present but bad value prints the allowed
// range and throws invalid_argument named after the option, which ends the handler. For example,
// --range 150 checked against 0..100 throws.
std::optional<int64_t> IntOption(TCliContext& c, const std::string& name, int64_t low,
                                 int64_t high) {
    const auto v = c.Value(name);
    if (!v) return std::nullopt;
    const auto n = ParseInteger(*v);
    if (!n || *n < low || *n > high) {
        c.err << "对不起，--" << name << " 需要 " << low << " 到 " << high << " 之间的整数！\n";
        throw std::invalid_argument(name);
    }
    return n;
}

// Loads a result file into the store; false (with the message printed) when
// it is missing or refused.
bool LoadResult(TCliContext& c, const std::string& file, TChipStream& store) {
    std::error_code ec;
    // The error_code overload does not throw; directories and paths that cannot be checked are
    // reported as missing.
    if (!std::filesystem::is_regular_file(file, ec)) {
        c.err << "对不起，文件不存在：" << QuoteInput(file, 1000) << '\n';
        return false;
    }
    // A negative return marks a failed load, explained by the store's LastError.
    if (store.LoadFromResultFile(file) < 0) {
        c.err << store.LastError() << '\n';
        return false;
    }
    return true;
}

bool SaveResult(TCliContext& c, const std::string& file, TChipStream& store) {
    if (store.SaveToResultFile(file)) return true;
    // A generic message is printed when the store gives no error text.
    c.err << (store.LastError().empty() ? "对不起，投注结果保存失败！" : store.LastError()) << '\n';
    return false;
}

// Loads args[0], applies the change and saves to args[1]. A failed apply leaves OUT unwritten and
// prints an error only when the store has one.
int Transform(TCliContext& c, const std::function<bool(TChipStream&)>& apply) {
    TChipStream store;
    if (!LoadResult(c, c.args[0], store)) return kRefused;
    if (!apply(store)) {
        if (!store.LastError().empty()) c.err << store.LastError() << '\n';
        return kRefused;
    }
    return SaveResult(c, c.args[1], store) ? kOk : kRefused;
}

namespace {

int CmdResultInfo(TCliContext& c) {
    TChipStream store;
    if (!LoadResult(c, c.args[0], store)) return kRefused;
    // Prints one line: total bets, record count and compound count.
    c.out << store.TotalBets() << ' ' << store.RecordCount() << ' ' << store.CompoundCount()
          << '\n';
    return kOk;
}

int CmdResultConvert(TCliContext& c) {
    // The extension is lowercased so that ".ZSM" is refused as well; only the output name is
    // checked here.
    std::string ext = std::filesystem::path(c.args[1]).extension().string();
    for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (ext == ".zsm") {
        c.err << "对不起，超级媒体文件(*.zsm)由媒体窗口生成，不能作为转换的输出文件！\n";
        return kRefused;
    }
    // An apply that does nothing: the conversion is loading in one format and saving in the format
    // chosen by OUT's extension.
    return Transform(c, [](TChipStream&) { return true; });
}

// Streamed straight into OUT: the single bets of a large compound never
// sit in memory.
int CmdResultExpand(TCliContext& c) {
    TChipStream store;
    if (!LoadResult(c, c.args[0], store)) return kRefused;
    // On failure the store's error is printed if it has one. Otherwise the command stays silent
    // after a cancel through progress, and prints a generic message in any other case.
    if (store.SaveExpanded(c.args[1], c.progress)) return kOk;
    if (!store.LastError().empty())
        c.err << store.LastError() << '\n';
    else if (!(c.progress && c.progress->Cancelled()))
        c.err << "对不起，投注结果保存失败！\n";
    return kRefused;
}

int CmdResultMerge(TCliContext& c) {
    return Transform(c, [&](TChipStream& s) { return s.MergeToCompounds(c.progress); });
}

int CmdResultSort(TCliContext& c) {
    // IntOption first bounds the mode to 1..99 and throws outside that range; the check below
    // narrows it to 1 or 21..26.
    const auto mode = IntOption(c, "mode", 1, 99);
    if (!mode) {
        c.err << "对不起，请用 --mode 给出排序方式（1、21 至 26）！\n";
        return kUsage;
    }
    if (*mode != 1 && !(*mode >= 21 && *mode <= 26)) {
        c.err << "对不起，排序方式只能是 1、21 至 26！\n";
        return kUsage;
    }
    std::string odds;
    // Only odds-based sorts open the database, so other modes sort with an empty odds string.
    if (TChipStream::IsOddsSort(static_cast<int>(*mode))) {
        TWorkbench wb;
        if (!OpenWorkbenchDb(c, wb)) return kRefused;
        // GetCurrentIssue is evaluated as value_or's argument even when --issue is given.
        const std::string issue = c.Value("issue").value_or(TLotIssue(*wb.Db).GetCurrentIssue());
        if (issue.empty()) {
            c.err << "对不起，请用 --issue 给出期号！\n";
            return kUsage;
        }
        odds = TEuroBet(*wb.Db).GetIssueOdds(issue);
        if (odds.empty()) return RefuseNoOdds(c, issue);
    }
    return Transform(c, [&](TChipStream& s) {
        s.SortBy(static_cast<int>(*mode), c.progress, odds);
        return true;
    });
}

int CmdResultShuffle(TCliContext& c) {
    // Seed 0 is used when --seed is absent.
    const auto seed = IntOption(c, "seed", 0, UINT32_MAX);
    return Transform(c, [&](TChipStream& s) {
        s.Shuffle(static_cast<uint32_t>(seed.value_or(0)));
        return true;
    });
}

int CmdResultList(TCliContext& c) {
    const auto page = IntOption(c, "page", 1, INT32_MAX);
    TChipStream store;
    if (!LoadResult(c, c.args[0], store)) return kRefused;
    std::vector<std::string> lines;
    // Page 1 is used when --page is absent.
    store.GetPage(lines, static_cast<int32_t>(page.value_or(1)));
    TLineWriter w(c.out);
    for (const auto& line : lines) w.Line(line);
    return kOk;
}

int CmdResultReport(TCliContext& c) {
    TReportOptions o;
    // Defaults: one single and one compound per line, and no blank lines.
    o.SinglesPerLine = static_cast<int>(IntOption(c, "singles-per-line", 1, 9).value_or(1));
    o.CompoundsPerLine = static_cast<int>(IntOption(c, "compounds-per-line", 1, 9).value_or(1));
    o.BlankEvery = static_cast<int>(IntOption(c, "blank-every", 0, 1000000).value_or(0));
    o.Separator = c.Value("separator").value_or("-");
    // size() counts bytes, so a separator written with more than one byte is refused.
    if (o.Separator.size() > 1) {
        c.err << "对不起，--separator 最多一个字符！\n";
        return kUsage;
    }
    o.Info = c.Value("info").value_or("");
    o.Issue = c.Value("issue").value_or("");
    o.Compound = c.Value("compound").value_or("");
    TWorkbench wb;
    std::string error;
    // The workbench is initialised from --home so that the report's two contact lines can be read
    // from the configuration.
    if (!TLotteryInit::Run(wb, c.Value("home"), error)) {
        c.err << error << '\n';
        return kRefused;
    }
    o.ContactLine1 = wb.Config->ReadString(kSystemSection, kReportContactKey1, "");
    o.ContactLine2 = wb.Config->ReadString(kSystemSection, kReportContactKey2, "");
    TChipStream store;
    // The result file is loaded only after the configuration has been read.
    if (!LoadResult(c, c.args[0], store)) return kRefused;
    if (!store.SaveReport(c.args[1], o)) {
        c.err << (store.LastError().empty() ? "对不起，投注结果保存失败！" : store.LastError())
              << '\n';
        return kRefused;
    }
    return kOk;
}

} // namespace

// Fields follow the same order as in the other command tables.
std::vector<TCliCommand> ResultCommands() {
    return {
        {"result info",
         "result info FILE",
         "投注结果文件的注数、记录数和复式数",
         {},
         {},
         1,
         1,
         CmdResultInfo},
        {"result convert",
         "result convert IN OUT",
         "按扩展名读入 IN、写出 OUT（.txt/.zc 文本，.zsm 不能作输出，其他为二进制）",
         {},
         {},
         2,
         2,
         CmdResultConvert},
        {"result expand",
         "result expand IN OUT",
         "把投注结果中的复式分解为单式",
         {},
         {},
         2,
         2,
         CmdResultExpand},
        {"result merge", "result merge IN OUT", "把投注结果合成复式", {}, {}, 2, 2, CmdResultMerge},
        {"result sort",
         "result sort IN OUT --mode N [--issue ISSUE]",
         "排序：1 按字母顺序，21/22 按注数由小到大/由大到小，23/24 按赔率和，25/26 "
         "按赔率概率积（复式先分解；赔率取 --issue 期，默认当前期）",
         {"mode", "issue"},
         {},
         2,
         2,
         CmdResultSort},
        {"result shuffle",
         "result shuffle IN OUT [--seed N]",
         "打乱投注结果的顺序",
         {"seed"},
         {},
         2,
         2,
         CmdResultShuffle},
        {"result list",
         "result list FILE [--page N]",
         "列出投注结果的一页（每页 1000 条）",
         {"page"},
         {},
         1,
         1,
         CmdResultList},
        {"result report",
         "result report IN OUT [--singles-per-line N] [--compounds-per-line N] [--separator C] "
         "[--blank-every N] [--info TEXT] [--issue X] [--compound TEXT]",
         "写出带编号的投注结果报告",
         {"singles-per-line", "compounds-per-line", "separator", "blank-every", "info", "issue",
          "compound"},
         {},
         2,
         2,
         CmdResultReport},
    };
}

} // namespace velquor
