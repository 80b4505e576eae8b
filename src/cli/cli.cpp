#include "cli/cli.h"

#include <charconv>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string_view>

#include "cli/cli_interaction.h"
#include "core/a_chip_func.h"
#include "core/lottery.h"

namespace velquor {

namespace {

struct TCliContext {
    std::vector<std::string> args;              // positional arguments
    std::map<std::string, std::string> values;  // --name value
    std::set<std::string> flags;                // --name
    std::ostream& out;
    std::ostream& err;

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
    for (const auto& cmd : Commands())
        if (cmd.name == argv[0]) command = &cmd;
    if (!command) {
        err << "对不起，没有命令 " << argv[0] << "！velquor-cli help 列出全部命令\n";
        return kUsage;
    }
    TCliContext ctx{{}, {}, {}, out, err};
    auto usage = [&]() {
        err << "用法：velquor-cli " << command->usage << '\n';
        return kUsage;
    };
    bool optionsEnded = false;
    for (size_t i = 1; i < argv.size(); ++i) {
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
    return command->run(ctx);
}

}  // namespace velquor
