#include "cli/cli.h"

#include <charconv>
#include <filesystem>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string_view>

#include <unistd.h>

#include "bets/chip_stream.h"
#include "cli/cli_interaction.h"
#include "core/a_chip_func.h"
#include "core/lot_func.h"
#include "core/lottery.h"

namespace velquor {

namespace {

struct TCliContext {
    std::vector<std::string> args;              // positional arguments
    std::map<std::string, std::string> values;  // --name value
    std::set<std::string> flags;                // --name
    std::ostream& out;
    std::ostream& err;
    TProgress* progress = nullptr;

    std::optional<std::string> Value(const std::string& name) const {
        const auto it = values.find(name);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
};

struct TCliCommand {
    std::string_view name;
    std::string_view usage;
    std::string_view help;
    std::set<std::string> valueOptions;
    std::set<std::string> flagOptions;
    size_t minArgs;
    size_t maxArgs;
    int (*run)(TCliContext&);
};

constexpr int kOk = 0, kRefused = 1, kUsage = 2;

// Buffers output so millions of lines go out in large writes.
class TLineWriter {
public:
    explicit TLineWriter(std::ostream& out) : out_(out) { buffer_.reserve(kChunk + 64); }
    ~TLineWriter() { Flush(); }
    void Line(std::string_view s) {
        buffer_.append(s);
        buffer_ += '\n';
        if (buffer_.size() >= kChunk) Flush();
    }
    void Flush() {
        out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        buffer_.clear();
    }

private:
    static constexpr size_t kChunk = 1 << 20;
    std::ostream& out_;
    std::string buffer_;
};

std::optional<int64_t> ParseInteger(std::string_view s) {
    int64_t v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

std::string TooLargeMessage() {
    return "对不起，复式投注超过 " + std::to_string(kExpandLimit) + " 注，无法分解！";
}

int CmdCount(TCliContext& c) {
    c.out << TAChipFunc::TextSelectInfo(c.args[0]) << '\n';
    return kOk;
}

int CmdCheck(TCliContext& c) {
    int expected = 0;
    if (auto v = c.Value("expected")) {
        const auto n = ParseInteger(*v);
        if (!n || *n < INT32_MIN || *n > INT32_MAX) {
            c.err << "对不起，--expected 需要一个整数！\n";
            return kUsage;
        }
        expected = static_cast<int>(*n);
    }
    const std::string message = TAChipFunc::CheckText(c.args[0], expected);
    if (message.empty()) {
        c.out << "OK\n";
        return kOk;
    }
    c.out << message << '\n';
    return kRefused;
}

int CmdExpand(TCliContext& c) {
    const std::string order = c.Value("order").value_or("text");
    const std::string& text = c.args[0];
    if (order == "text") {
        std::vector<std::string> lines;
        if (!TAChipFunc::ExpandText(TAChipFunc::CommaToBracket(text), lines)) {
            c.err << TooLargeMessage() << '\n';
            return kRefused;
        }
        TLineWriter w(c.out);
        for (const auto& line : lines) w.Line(line);
        return kOk;
    }
    if (order == "bit") {
        const TBinChipF record = TAChipFunc::TextToBin(text);
        if (TAChipFunc::BinCount(record) > kExpandLimit) {
            c.err << TooLargeMessage() << '\n';
            return kRefused;
        }
        TLineWriter w(c.out);
        TAChipFunc::ExpandBin(record, [&w](const TBinChipF& r) { w.Line(TAChipFunc::BinToGroupText(r)); });
        return kOk;
    }
    c.err << "对不起，--order 只能是 text 或 bit！\n";
    return kUsage;
}

int CmdConvert(TCliContext& c) {
    const auto to = c.Value("to");
    const std::string& text = c.args[0];
    if (to == "comma") c.out << TAChipFunc::BracketToComma(text) << '\n';
    else if (to == "bracket") c.out << TAChipFunc::CommaToBracket(text) << '\n';
    else if (to == "bits") c.out << TAChipFunc::BinToGroupText(TAChipFunc::TextToBin(text)) << '\n';
    else {
        c.err << "对不起，--to 只能是 comma、bracket 或 bits！\n";
        return kUsage;
    }
    return kOk;
}

int CmdIndex(TCliContext& c) {
    const std::string& bet = c.args[0];
    if (!IsSingleText(bet)) {
        c.err << "对不起，" << bet << " 不是有效的单式投注！\n";
        return kRefused;
    }
    c.out << TextIndex(bet) << '\n';
    return kOk;
}

int CmdBet(TCliContext& c) {
    const auto n = ParseInteger(c.args[0]);
    if (!n || *n < 0 || *n > kMaxIndex) {
        c.err << "对不起，注号必须是 0 到 " << kMaxIndex << " 之间的整数！\n";
        return kRefused;
    }
    c.out << IndexText(static_cast<int32_t>(*n)) << '\n';
    return kOk;
}

int CmdIndicator(TCliContext& c) {
    const std::string& name = c.args[0];
    const int32_t id = TLotFunc::NameToId(name);
    if (id < 1 || id >= 500) {
        c.err << "对不起，没有名为 " << name << " 的投注指标！\n";
        return kRefused;
    }
    const std::string& bet = c.args[1];
    if (!IsSingleText(bet)) {
        c.err << "对不起，" << bet << " 不是有效的单式投注！\n";
        return kRefused;
    }
    const TBinChipD codes = BinToCodes(TAChipFunc::TextToBin(bet));
    if (const auto mask = c.Value("mask")) {
        TSelection selection{};
        PosMaskFlags(*mask, selection);
        c.out << TLotFunc::IndicatorMasked(id, codes, selection) << '\n';
    } else {
        c.out << TLotFunc::Indicator(id, codes) << '\n';
    }
    return kOk;
}

std::optional<int64_t> IntOption(TCliContext& c, const std::string& name, int64_t low, int64_t high) {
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
    if (!std::filesystem::is_regular_file(file, ec)) {
        c.err << "对不起，文件不存在：" << file << '\n';
        return false;
    }
    if (store.LoadFromResultFile(file) < 0) {
        c.err << store.LastError() << '\n';
        return false;
    }
    return true;
}

bool SaveResult(TCliContext& c, const std::string& file, TChipStream& store) {
    if (store.SaveToResultFile(file)) return true;
    c.err << "对不起，投注结果保存失败！\n";
    return false;
}

int CmdResultInfo(TCliContext& c) {
    TChipStream store;
    if (!LoadResult(c, c.args[0], store)) return kRefused;
    c.out << store.TotalBets() << ' ' << store.RecordCount() << ' ' << store.CompoundCount() << '\n';
    return kOk;
}

// IN OUT commands: load, apply, save.
int Transform(TCliContext& c, const std::function<bool(TChipStream&)>& apply) {
    TChipStream store;
    if (!LoadResult(c, c.args[0], store)) return kRefused;
    if (!apply(store)) {
        if (!store.LastError().empty()) c.err << store.LastError() << '\n';
        return kRefused;
    }
    return SaveResult(c, c.args[1], store) ? kOk : kRefused;
}

int CmdResultConvert(TCliContext& c) {
    return Transform(c, [](TChipStream&) { return true; });
}

int CmdResultExpand(TCliContext& c) {
    return Transform(c, [&](TChipStream& s) { return s.ExpandCompounds(c.progress); });
}

int CmdResultMerge(TCliContext& c) {
    return Transform(c, [&](TChipStream& s) { return s.MergeToCompounds(c.progress); });
}

int CmdResultSort(TCliContext& c) {
    const auto mode = IntOption(c, "mode", 1, 99);
    if (!mode) {
        c.err << "对不起，请用 --mode 给出排序方式（1、21 或 22）！\n";
        return kUsage;
    }
    if (*mode != 1 && *mode != 21 && *mode != 22) {
        c.err << "对不起，排序方式只能是 1、21 或 22！\n";
        return kUsage;
    }
    return Transform(c, [&](TChipStream& s) {
        s.SortBy(static_cast<int>(*mode), c.progress);
        return true;
    });
}

int CmdResultShuffle(TCliContext& c) {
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
    store.GetPage(lines, static_cast<int32_t>(page.value_or(1)));
    TLineWriter w(c.out);
    for (const auto& line : lines) w.Line(line);
    return kOk;
}

int CmdResultReport(TCliContext& c) {
    TReportOptions o;
    o.SinglesPerLine = static_cast<int>(IntOption(c, "singles-per-line", 1, 9).value_or(1));
    o.CompoundsPerLine = static_cast<int>(IntOption(c, "compounds-per-line", 1, 9).value_or(1));
    o.BlankEvery = static_cast<int>(IntOption(c, "blank-every", 0, 1000000).value_or(0));
    o.Separator = c.Value("separator").value_or("-");
    if (o.Separator.size() > 1) {
        c.err << "对不起，--separator 最多一个字符！\n";
        return kUsage;
    }
    o.Info = c.Value("info").value_or("");
    o.Issue = c.Value("issue").value_or("");
    o.Compound = c.Value("compound").value_or("");
    TChipStream store;
    if (!LoadResult(c, c.args[0], store)) return kRefused;
    if (!store.SaveReport(c.args[1], o)) {
        c.err << "对不起，投注结果保存失败！\n";
        return kRefused;
    }
    return kOk;
}

int CmdHelp(TCliContext& c);

const std::vector<TCliCommand>& Commands() {
    static const std::vector<TCliCommand> commands{
        {"help", "help", "列出全部命令", {}, {}, 0, 0, CmdHelp},
        {"count", "count TEXT", "复式投注的三选、双选个数和注数", {}, {}, 1, 1, CmdCount},
        {"check", "check TEXT [--expected N]", "检查标准格式复式投注，正确时输出 OK", {"expected"}, {}, 1, 1,
         CmdCheck},
        {"expand", "expand TEXT [--order text|bit]", "把复式投注分解为单式，每行一注", {"order"}, {}, 1, 1,
         CmdExpand},
        {"convert", "convert TEXT --to comma|bracket|bits", "在数字格式、标准格式和位格式之间转换", {"to"}, {}, 1,
         1, CmdConvert},
        {"index", "index BET", "单式投注的注号（0 到 4782968）", {}, {}, 1, 1, CmdIndex},
        {"bet", "bet N", "注号对应的单式投注", {}, {}, 1, 1, CmdBet},
        {"indicator", "indicator NAME BET [--mask MASK]", "单式投注的指标值；有 MASK 时只计所选场次", {"mask"}, {}, 2,
         2, CmdIndicator},
        {"result info", "result info FILE", "投注结果文件的注数、记录数和复式数", {}, {}, 1, 1, CmdResultInfo},
        {"result convert", "result convert IN OUT", "按扩展名读入 IN、写出 OUT（.txt 文本，其他为二进制）", {}, {}, 2, 2,
         CmdResultConvert},
        {"result expand", "result expand IN OUT", "把投注结果中的复式分解为单式", {}, {}, 2, 2, CmdResultExpand},
        {"result merge", "result merge IN OUT", "把投注结果合成复式", {}, {}, 2, 2, CmdResultMerge},
        {"result sort", "result sort IN OUT --mode N", "排序：1 按字母顺序，21 按注数由小到大，22 由大到小", {"mode"},
         {}, 2, 2, CmdResultSort},
        {"result shuffle", "result shuffle IN OUT [--seed N]", "打乱投注结果的顺序", {"seed"}, {}, 2, 2,
         CmdResultShuffle},
        {"result list", "result list FILE [--page N]", "列出投注结果的一页（每页 1000 条）", {"page"}, {}, 1, 1,
         CmdResultList},
        {"result report", "result report IN OUT [--singles-per-line N] [--compounds-per-line N] [--separator C] "
                          "[--blank-every N] [--info TEXT] [--issue X] [--compound TEXT]",
         "写出带编号的投注结果报告",
         {"singles-per-line", "compounds-per-line", "separator", "blank-every", "info", "issue", "compound"}, {}, 2,
         2, CmdResultReport},
    };
    return commands;
}

int CmdHelp(TCliContext& c) {
    c.out << "用法：velquor-cli COMMAND [OPTIONS] [ARGS]\n"
             "通用选项：--home DIR  程序目录（否则 VELQUOR_HOME，再否则 $XDG_DATA_HOME/velquor）\n\n"
             "命令：\n";
    for (const auto& cmd : Commands()) c.out << "  " << cmd.usage << "\n      " << cmd.help << '\n';
    return kOk;
}

const std::set<std::string> kGlobalValueOptions{"home"};
const std::set<std::string> kGlobalFlags{"yes", "no"};

}  // namespace

int RunCli(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
    if (argv.empty()) {
        err << "用法：velquor-cli COMMAND [OPTIONS] [ARGS]；velquor-cli help 列出全部命令\n";
        return kUsage;
    }
    const TCliCommand* command = nullptr;
    size_t words = 1;
    for (const auto& cmd : Commands()) {
        if (cmd.name == argv[0]) command = &cmd;
        if (argv.size() > 1 && cmd.name == argv[0] + " " + argv[1]) {
            command = &cmd;
            words = 2;
            break;
        }
    }
    if (!command) {
        err << "对不起，没有命令 " << argv[0] << "！velquor-cli help 列出全部命令\n";
        return kUsage;
    }
    TCliProgress progress(err, isatty(STDERR_FILENO) && &err == &std::cerr);
    TCliContext ctx{{}, {}, {}, out, err, &progress};
    auto usage = [&]() {
        err << "用法：velquor-cli " << command->usage << '\n';
        return kUsage;
    };
    bool optionsEnded = false;
    for (size_t i = words; i < argv.size(); ++i) {
        const std::string& a = argv[i];
        if (optionsEnded || a.size() < 3 || a.compare(0, 2, "--") != 0) {
            if (a == "--") optionsEnded = true;
            else ctx.args.push_back(a);
            continue;
        }
        std::string name = a.substr(2);
        std::optional<std::string> inlineValue;
        if (const size_t eq = name.find('='); eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name.resize(eq);
        }
        if (command->valueOptions.count(name) || kGlobalValueOptions.count(name)) {
            if (!inlineValue) {
                if (i + 1 >= argv.size()) {
                    err << "对不起，选项 --" << name << " 缺少取值！\n";
                    return usage();
                }
                inlineValue = argv[++i];
            }
            ctx.values[name] = *inlineValue;
        } else if ((command->flagOptions.count(name) || kGlobalFlags.count(name)) && !inlineValue) {
            ctx.flags.insert(name);
        } else {
            err << "对不起，未知选项 --" << name << "！\n";
            return usage();
        }
    }
    if (ctx.args.size() < command->minArgs || ctx.args.size() > command->maxArgs) return usage();
    try {
        return command->run(ctx);
    } catch (const std::invalid_argument&) {
        return kUsage;  // a bad option value, already explained
    }
}

}  // namespace velquor
