// velquor-cli commands on the odds and media tips of an issue.
#include <string>

#include "app/lottery_init.h"
#include "cli/cli_command.h"
#include "core/a_chip_func.h"
#include "core/str_util.h"
#include "data/euro_bet.h"
#include "data/lot_issue.h"
#include "data/lottery_data.h"
#include "data/lottery_data_view.h"
#include "data/media_func.h"
#include "data/odds_backfill.h"
#include "data/odds_file.h"

namespace velquor {

namespace {

// Refusal text shared by odds import and tips hits when FL_Issue has no row for the requested
// issue.
constexpr std::string_view kNoSuchIssue = "对不起，该期数据不存在！";

// True when at least one FL_Issue row has this LotIssue; the query selects a constant, so only
// whether a row exists matters.
bool IssueExists(TdmLottery& db, const std::string& issue) {
    return !db.QueryIsEmpty("SELECT 1 FROM FL_Issue WHERE LotIssue = ?", {issue});
}

// Odds as written on a slip: at least two decimals, at most four; "-" when missing.
std::string OddsValueText(TCurrency v) {
    // A zero amount is taken as missing odds and printed as "-".
    if (v == 0) return "-";
    // The integer part comes from dividing by kCurrencyOne; the fraction is built separately
    // below.
    std::string text = std::to_string(v / kCurrencyOne) + ".";
    // Adding kCurrencyOne before converting keeps the fraction's leading zeros, and dropping the
    // first digit leaves only the fraction digits. If kCurrencyOne is 10000, v = 20500 gives "2."
    // and "10500" → "0500", and trimming zeros down to two digits leaves "2.05".
    std::string decimals = std::to_string(v % kCurrencyOne + kCurrencyOne).substr(1);
    while (decimals.size() > 2 && decimals.back() == '0') decimals.pop_back();
    // Only the sign prefix is added here, after the trailing zeros are trimmed.
    return (v < 0 ? "-" : "") + text + decimals;
}

// Checks the file's content before opening the workbench, so a bad file is refused without
// touching the database. It then checks that the issue exists, saves the odds and finally
// recomputes the odds statistics.
int CmdOddsImport(TCliContext& c) {
    // IntOption throws when the value is outside 1..INT32_MAX. When the option is absent it
    // returns nullopt, and company 1 is used at the save.
    const auto company = IntOption(c, "company", 1, INT32_MAX);
    const std::string& issue = c.args[0];
    // args[1] is the file path; its whole content is read as one odds string.
    const std::string odds = TEuroBet::ReadOddsFile(c.args[1]);
    if (!TEuroBet::HasOdds(odds)) {
        c.err << "对不起，" << QuoteInput(c.args[1]) << " 中没有可用的赔率数据！\n";
        return kRefused;
    }
    // Missing odds may stay missing; a value that is there must be odds.
    if (std::string why; !TEuroBet::CheckOddsValues(odds, why)) {
        c.err << why << '\n';
        return kRefused;
    }
    TWorkbench wb;
    if (!OpenWorkbenchDb(c, wb)) return kRefused;
    if (!IssueExists(*wb.Db, issue)) {
        c.err << kNoSuchIssue << '\n';
        return kRefused;
    }
    // Used here only for the Today() value that SaveOdds takes with the odds.
    TLotIssue issues(*wb.Db);
    const TDataAction saved =
        TLotteryData(*wb.Db).SaveOdds(issue, odds, issues.Today(), company.value_or(1));
    // The Message is printed on both paths: to standard error on failure and to standard output on
    // success.
    if (!saved.Done) {
        c.err << saved.Message << '\n';
        return kRefused;
    }
    // The statistics are refreshed only after a successful save.
    TEuroBet(*wb.Db).UpdateOddsStats(c.progress);
    c.out << saved.Message << '\n';
    return kOk;
}

// Prints kMatches lines, each with the 1-based match number followed by parsed[m][0..2], which are
// home win, draw and away win per the registration.
int CmdOddsShow(TCliContext& c) {
    TWorkbench wb;
    if (!OpenWorkbenchDb(c, wb)) return kRefused;
    const std::string odds = TEuroBet(*wb.Db).GetIssueOdds(c.args[0]);
    // An empty odds string means the issue has nothing stored.
    if (odds.empty()) return RefuseNoOdds(c, c.args[0]);
    const TOddsRecord parsed = TEuroBet::ParseOdds(odds);
    for (int m = 0; m < kMatches; ++m)
        c.out << m + 1 << ' ' << OddsValueText(parsed[m][0]) << ' ' << OddsValueText(parsed[m][1])
              << ' ' << OddsValueText(parsed[m][2]) << '\n';
    return kOk;
}

int CmdOddsBet(TCliContext& c) {
    // Checked before any database work. The trimmed text must be exactly kMatches characters, each
    // 3, 1 or 0, so a 13-character string or a compound symbol ends with kUsage.
    const std::string bet = Trim(c.args[1]);
    if (bet.size() != kMatches || bet.find_first_not_of("310") != std::string::npos) {
        c.err << "对不起，" << QuoteInput(bet) << " 不是一注 14 场的单式投注！\n";
        return kUsage;
    }
    TWorkbench wb;
    if (!OpenWorkbenchDb(c, wb)) return kRefused;
    const std::string odds = TEuroBet(*wb.Db).GetIssueOdds(c.args[0]);
    if (odds.empty()) return RefuseNoOdds(c, c.args[0]);
    // The bet text is turned into a mask and then into codes, and these are scored against the
    // parsed odds of the issue.
    const TOutcomeStats s = TEuroBet::OutcomeStats(
        TEuroBet::ParseOdds(odds), TEuroBet::MaskToCodes(TAChipFunc::TextToBin(bet)), true);
    // Sum and Product are currency-scaled and go through OddsValueText; the rank and expectation
    // fields are printed as they are.
    c.out << "OddsSum " << OddsValueText(s.Sum) << '\n'
          << "OddsProduct " << OddsValueText(s.Product) << '\n'
          << "ProbID " << s.ProbID << '\n'
          << "ProbZone " << s.ProbZone << '\n'
          << "BonusExp " << s.BonusExp << '\n'
          << "BonusExpZone " << s.BonusExpZone << '\n';
    return kOk;
}

// The odds of a ".pl" file: the entry of --company (default the first) in
// the section of --type (default "欧洲赔率"), or the one-line form.
bool LoadOddsFile(TCliContext& c, const std::string& file, std::string& odds) {
    TOddsFileEntry entry;
    std::string error;
    // The --type option defaults to TOddsFile::kEuropean; both option values go to the loader
    // unchanged.
    if (!TOddsFile::Load(file, c.Value("type").value_or(std::string(TOddsFile::kEuropean)),
                         c.Value("company").value_or(""), entry, error)) {
        c.err << error << '\n';
        return false;
    }
    // Only the entry's odds string is used by the callers.
    odds = entry.Odds;
    return true;
}

// Gives the same listing as odds show, but reads a file instead of the database.
int CmdOddsFileShow(TCliContext& c) {
    std::string odds;
    if (!LoadOddsFile(c, c.args[0], odds)) return kRefused;
    const TOddsRecord parsed = TEuroBet::ParseOdds(odds);
    for (int m = 0; m < kMatches; ++m)
        c.out << m + 1 << ' ' << OddsValueText(parsed[m][0]) << ' ' << OddsValueText(parsed[m][1])
              << ' ' << OddsValueText(parsed[m][2]) << '\n';
    return kOk;
}

int CmdOddsBackfill(TCliContext& c) {
    const auto issue = c.Value("issue");
    // Both sides are equal when both a file and --issue are given or when neither is, so exactly
    // one source is accepted.
    if (issue.has_value() == !c.args.empty()) {
        c.err << "对不起，请给出一个赔率文件或 --issue 期号（两者只取其一）！\n";
        return kUsage;
    }
    // Range is 0..100; when it is absent, TOddsBackfill::kDefaultRange is used.
    const auto range = IntOption(c, "range", 0, 100);
    std::string odds;
    if (issue) {
        // Only the --issue branch opens the workbench; the file branch needs no database.
        TWorkbench wb;
        if (!OpenWorkbenchDb(c, wb)) return kRefused;
        odds = TEuroBet(*wb.Db).GetIssueOdds(*issue);
        // HasOdds is used rather than empty(), so a stored string without usable odds is also
        // refused.
        if (!TEuroBet::HasOdds(odds)) return RefuseNoOdds(c, *issue);
    } else if (!LoadOddsFile(c, c.args[0], odds)) {
        return kRefused;
    }
    const TOddsBackfillResult r =
        TOddsBackfill::Compound(TLotteryDataView::OddsCells(odds),
                                static_cast<int>(range.value_or(TOddsBackfill::kDefaultRange)));
    // Two lines are printed: the compound first, then the bet count.
    c.out << r.Compound << '\n' << r.Bets << '\n';
    return kOk;
}

int CmdTipsHits(TCliContext& c) {
    TWorkbench wb;
    if (!OpenWorkbenchDb(c, wb)) return kRefused;
    const std::string& issue = c.args[0];
    if (!IssueExists(*wb.Db, issue)) {
        c.err << kNoSuchIssue << '\n';
        return kRefused;
    }
    // A trimmed result shorter than kDrawnResultLength counts as not drawn yet.
    const std::string result = Trim(TLotIssue(*wb.Db).GetIssueResult(issue));
    if (result.size() < kDrawnResultLength) {
        c.err << "对不起，" << QuoteInput(issue) << " 期还没有开奖结果！\n";
        return kRefused;
    }
    const std::vector<TMediaTip> tips = TLotteryData(*wb.Db).GetMediaTips(issue);
    if (tips.empty()) {
        c.err << TLotteryDataView::kNoMediaTips << '\n';
        return kRefused;
    }
    TLineWriter out(c.out);
    // Each tip yields one line: the media name and the number of matches its Commend hits in the
    // result.
    for (const TMediaTip& tip : tips)
        out.Line(tip.MediaName + " " + std::to_string(TMediaFunc::TipHits(tip.Commend, result)));
    return kOk;
}

} // namespace

// Outside the anonymous namespace so that other command files can use it. It returns kRefused, so
// callers can return its value directly.
int RefuseNoOdds(TCliContext& c, const std::string& issue) {
    c.err << "对不起，" << QuoteInput(issue) << " 期胜负赔率数据为空！\n";
    return kRefused;
}

// Each entry gives the name, usage, help text, value options, flag options, minimum and maximum
// argument counts, and the handler. The fifth field holds flags, as result join's "desc" is read
// through c.flags.
std::vector<TCliCommand> OddsCommands() {
    return {
        {"odds import",
         "odds import ISSUE FILE.pl [--company N]",
         "把赔率文件（单行或 [欧洲赔率] 格式）存为该期第 N 家公司（默认 1）的赔率，并更新赔率统计",
         {"company"},
         {},
         2,
         2,
         CmdOddsImport},
        {"odds show",
         "odds show ISSUE",
         "列出该期 14 场的主胜、平、客胜赔率",
         {},
         {},
         1,
         1,
         CmdOddsShow},
        {"odds bet",
         "odds bet ISSUE BET",
         "一注单式的赔率和、赔率积、在全部 3^14 个结果中的排名与区间、一等奖期望奖金与奖金区间",
         {},
         {},
         2,
         2,
         CmdOddsBet},
        {"odds file show",
         "odds file show FILE.pl [--type 欧洲赔率|澳门赔率] [--company NAME]",
         "列出赔率文件（单行或 INI 格式，默认“欧洲赔率”的第一家公司）14 场的主胜、平、客胜赔率；"
         "缺场、非数字、不大于 0 的赔率或多于、少于 14 场的文件被拒绝",
         {"type", "company"},
         {},
         1,
         1,
         CmdOddsFileShow},
        {"odds backfill",
         "odds backfill (FILE.pl | --issue ISSUE) [--range 0-100] [--type T] [--company NAME]",
         "赔率回填：每场取概率（90/赔率）不低于 --range%（默认 100）的号码（无则取最低赔率号码），"
         "输出复式与注数各一行",
         {"issue", "range", "type", "company"},
         {},
         0,
         1,
         CmdOddsBackfill},
        {"tips hits",
         "tips hits ISSUE",
         "该期每家媒体推荐对开奖结果的命中场数",
         {},
         {},
         1,
         1,
         CmdTipsHits},
    };
}

} // namespace velquor
