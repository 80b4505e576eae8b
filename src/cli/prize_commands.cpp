// velquor-cli command of the prize check: a result file against an issue's
// draw or a code, the counts and money per level and the total.
#include "analysis/shot_query.h"
#include "app/workbench.h"
#include "bets/chip_stream.h"
#include "cli/cli_command.h"
#include "core/str_util.h"
#include "core/text_codec.h"
#include "data/lot_issue.h"

namespace velquor {

namespace {

// The summary as lines without the blanks the message box pads them with.
void PrintSummary(TCliContext& c, const std::string& summary) {
    for (std::string line : SplitLines(summary)) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        c.out << line << '\n';
    }
}

int CmdPrizeCheck(TCliContext& c) {
    const auto issue = c.Value("issue");
    const auto draw = c.Value("draw");
    if (issue.has_value() == draw.has_value()) {
        c.err << "对不起，请用 --issue 或 --draw 给出一个开奖号码！\n";
        return kUsage;
    }
    const auto minHits = IntOption(c, "min", 0, kMatches);
    const auto maxHits = IntOption(c, "max", 0, kMatches);
    TChipStream store;
    if (!LoadResult(c, c.args[0], store)) return kRefused;
    if (const auto refusal = TShotQuery::StoreRefusal(store); !refusal.empty()) {
        c.err << refusal << '\n';
        return kRefused;
    }
    std::string code;
    TShotBonuses bonuses;
    if (issue) {
        TWorkbench wb;
        if (!OpenWorkbenchDb(c, wb)) return kRefused;
        TLotIssueInfo info;
        if (!TLotIssue(*wb.Db).GetIssueInfo(*issue, info, false)) {
            c.err << "对不起，该期数据不存在！\n";
            return kRefused;
        }
        code = Trim(info.Result);
        if (code.size() != static_cast<size_t>(kMatches)) {
            c.err << "对不起，第" << *issue << "期还没有开奖结果！\n";
            return kRefused;
        }
        bonuses = ShotBonusesOf(info);
    } else {
        code = *draw;
    }
    const auto query = QueryCodeBin(code);
    if (!query) {
        c.err << kMsgShotBadCode << '\n';
        return issue ? kRefused : kUsage;
    }
    TShotQuery q;
    q.Prepare(static_cast<int>(minHits.value_or(kMatches - 1)),
              static_cast<int>(maxHits.value_or(kMatches)), bonuses);
    // Past this many winners the query file is written from the store
    // itself: a list of them all would cost several times the file.
    q.KeepAtMost = int64_t{1} << 19;
    const bool finished = q.Run(store, *query, c.progress);
    PrintSummary(c, q.Summary());
    if (!finished) return kRefused;
    if (const auto csv = c.Value("csv")) {
        std::string message;
        const bool written = q.ResultsDropped ? q.ExportQueryOf(store, *query, *csv, message)
                                              : q.ExportQuery(*csv, message);
        if (!written) {
            c.err << message << '\n';
            return kRefused;
        }
    }
    return kOk;
}

} // namespace

std::vector<TCliCommand> PrizeCommands() {
    return {
        {"prize check",
         "prize check RESULT (--issue X | --draw CODE) [--min N] [--max N] [--csv OUT]",
         "中奖查询：结果文件的每一注对照一期的开奖结果或查询号码（* 任意，# 不中），"
         "输出命中 --min 到 --max 场（默认 13 到 14）各奖级的注数、奖金和合计；"
         "--csv 保存查询结果",
         {"issue", "draw", "min", "max", "csv"},
         {},
         1,
         1,
         CmdPrizeCheck},
    };
}

} // namespace velquor
