// velquor-cli commands on compound texts, single bets and indicators.
#include <filesystem>
#include <stdexcept>

#include "bets/chip_stream.h"
#include "cli/cli_command.h"
#include "core/a_chip_func.h"
#include "core/lot_func.h"
#include "core/lottery.h"
#include "core/str_util.h"

namespace velquor {

namespace {

// The limit shown is kExpandLimit, the same count the bit-order expansion checks against.
std::string TooLargeMessage() {
    return "对不起，复式投注超过 " + std::to_string(kExpandLimit) + " 注，无法分解！";
}

int CmdCount(TCliContext& c) {
    c.out << TAChipFunc::TextSelectInfo(c.args[0]) << '\n';
    return kOk;
}

int CmdCheck(TCliContext& c) {
    int expected = 0;
    // Without --expected the check uses 0; a value that does not parse or lies outside int32, e.g.
    // "5000000000", is a usage error.
    if (auto v = c.Value("expected")) {
        const auto n = ParseInteger(*v);
        if (!n || *n < INT32_MIN || *n > INT32_MAX) {
            c.err << "对不起，--expected 需要一个整数！\n";
            return kUsage;
        }
        expected = static_cast<int>(*n);
    }
    const std::string message = TAChipFunc::CheckText(c.args[0], expected);
    // An empty message from CheckText means the text passed.
    if (message.empty()) {
        c.out << "OK\n";
        return kOk;
    }
    c.out << message << '\n';
    return kRefused;
}

int CmdExpand(TCliContext& c) {
    // Without --order the text order is used.
    const std::string order = c.Value("order").value_or("text");
    const std::string& text = c.args[0];
    if (order == "text") {
        // Each bet goes out as it is made; a text too large is refused before
        // the first one, so nothing is printed then.
        TLineWriter w(c.out);
        // The text is turned from comma form into bracket form first; the callback writes each
        // single bet as ExpandText produces it.
        if (!TAChipFunc::ExpandText(TAChipFunc::CommaToBracket(text),
                                    [&w](std::string_view line) { w.Line(line); })) {
            c.err << TooLargeMessage() << '\n';
            return kRefused;
        }
        return kOk;
    }
    if (order == "bit") {
        const TBinChipF record = TAChipFunc::TextToBin(text);
        // The count is taken on the bit record before expanding, so an oversized record prints
        // nothing.
        if (TAChipFunc::BinCount(record) > kExpandLimit) {
            c.err << TooLargeMessage() << '\n';
            return kRefused;
        }
        TLineWriter w(c.out);
        TAChipFunc::ExpandBin(record,
                              [&w](const TBinChipF& r) { w.Line(TAChipFunc::BinToGroupText(r)); });
        return kOk;
    }
    c.err << "对不起，--order 只能是 text 或 bit！\n";
    return kUsage;
}

int CmdConvert(TCliContext& c) {
    const auto to = c.Value("to");
    const std::string& text = c.args[0];
    // to is an optional; comparing an empty one with a string is false, so a missing --to falls
    // through to the usage error.
    if (to == "comma")
        c.out << TAChipFunc::BracketToComma(text) << '\n';
    else if (to == "bracket")
        c.out << TAChipFunc::CommaToBracket(text) << '\n';
    else if (to == "bits")
        c.out << TAChipFunc::BinToGroupText(TAChipFunc::TextToBin(text)) << '\n';
    else {
        c.err << "对不起，--to 只能是 comma、bracket 或 bits！\n";
        return kUsage;
    }
    return kOk;
}

int CmdIndex(TCliContext& c) {
    const std::string& bet = c.args[0];
    // Only a single bet has an index; a compound text is refused with kRefused, not kUsage.
    if (!IsSingleText(bet)) {
        c.err << "对不起，" << QuoteInput(bet) << " 不是有效的单式投注！\n";
        return kRefused;
    }
    c.out << TextIndex(bet) << '\n';
    return kOk;
}

int CmdBet(TCliContext& c) {
    const auto n = ParseInteger(c.args[0]);
    // A number that parses but falls outside 0..kMaxIndex is refused, while one that does not
    // parse is a usage error; e.g. "-1" gives kRefused, "abc" gives kUsage.
    if (!n || *n < 0 || *n > kMaxIndex) {
        c.err << "对不起，注号必须是 0 到 " << kMaxIndex << " 之间的整数！\n";
        return n ? kRefused : kUsage;
    }
    c.out << IndexText(static_cast<int32_t>(*n)) << '\n';
    return kOk;
}

int CmdIndicator(TCliContext& c) {
    const std::string& name = c.args[0];
    const int32_t id = TLotFunc::NameToId(name);
    // Only ids from 1 to 499 are accepted as indicators here.
    if (id < 1 || id >= 500) {
        c.err << "对不起，没有名为 " << QuoteInput(name) << " 的投注指标！\n";
        return kRefused;
    }
    const std::string& bet = c.args[1];
    if (!IsSingleText(bet)) {
        c.err << "对不起，" << QuoteInput(bet) << " 不是有效的单式投注！\n";
        return kRefused;
    }
    const TBinChipD codes = BinToCodes(TAChipFunc::TextToBin(bet));
    // With --mask, PosMaskFlags fills a zeroed selection from MASK and the masked indicator is
    // printed instead of the plain one.
    if (const auto mask = c.Value("mask")) {
        TSelection selection{};
        PosMaskFlags(*mask, selection);
        c.out << TLotFunc::IndicatorMasked(id, codes, selection) << '\n';
    } else {
        c.out << TLotFunc::Indicator(id, codes) << '\n';
    }
    return kOk;
}

} // namespace

// The fourth field of each entry names the options its handler reads through Value, e.g. "order"
// for expand and "mask" for indicator.
std::vector<TCliCommand> BetCommands() {
    return {
        {"count", "count TEXT", "复式投注的三选、双选个数和注数", {}, {}, 1, 1, CmdCount},
        {"check",
         "check TEXT [--expected N]",
         "检查标准格式复式投注，正确时输出 OK",
         {"expected"},
         {},
         1,
         1,
         CmdCheck},
        {"expand",
         "expand TEXT [--order text|bit]",
         "把复式投注分解为单式，每行一注",
         {"order"},
         {},
         1,
         1,
         CmdExpand},
        {"convert",
         "convert TEXT --to comma|bracket|bits",
         "在数字格式、标准格式和位格式之间转换",
         {"to"},
         {},
         1,
         1,
         CmdConvert},
        {"index", "index BET", "单式投注的注号（0 到 4782968）", {}, {}, 1, 1, CmdIndex},
        {"bet", "bet N", "注号对应的单式投注", {}, {}, 1, 1, CmdBet},
        {"indicator",
         "indicator NAME BET [--mask MASK]",
         "单式投注的指标值；有 MASK 时只计所选场次",
         {"mask"},
         {},
         2,
         2,
         CmdIndicator},
    };
}

} // namespace velquor
