// velquor-cli commands on the issues of the lottery database: draw records in
// and out, the issue list and one issue's data.
#include <cmath>

#include "app/lottery_init.h"
#include "cli/cli_command.h"
#include "core/lottery.h"
#include "core/str_util.h"
#include "core/text_codec.h"
#include "data/draw_records.h"
#include "data/lot_issue.h"

namespace velquor {

bool OpenWorkbenchDb(TCliContext& c, TWorkbench& wb) {
    std::string error;
    if (!TLotteryInit::Run(wb, c.Value("home"), error) || !wb.OpenDatabase(error)) {
        c.err << error << '\n';
        return false;
    }
    return true;
}

namespace {

int Closing(TCliContext& c, const TRecordsOutcome& outcome, bool countedIsSuccess) {
    const bool refused = !outcome.Ok || (countedIsSuccess && outcome.Count == 0);
    (refused ? c.err : c.out) << outcome.Message << '\n';
    if (!outcome.Note.empty()) c.err << outcome.Note << '\n';
    return refused ? kRefused : kOk;
}

int CmdDbImport(TCliContext& c) {
    TWorkbench wb;
    if (!OpenWorkbenchDb(c, wb)) return kRefused;
    return Closing(c, TDrawRecords::Import(*wb.Db, c.args[0]), false);
}

int CmdDbExport(TCliContext& c) {
    TWorkbench wb;
    if (!OpenWorkbenchDb(c, wb)) return kRefused;
    const bool codes = c.flags.count("codes") > 0;
    const auto outcome = codes ? TDrawRecords::ExportCodes(*wb.Db, c.args[0])
                               : TDrawRecords::ExportRecords(*wb.Db, c.args[0]);
    return Closing(c, outcome, true);
}

int CmdDbIssues(TCliContext& c) {
    TWorkbench wb;
    if (!OpenWorkbenchDb(c, wb)) return kRefused;
    TLineWriter out(c.out);
    for (const std::string& issue :
         SplitLines(TLotIssue(*wb.Db).GetIssueList(c.flags.count("all") > 0)))
        out.Line(issue);
    return kOk;
}

// A closing time without a time of day shows as the date alone.
std::string EndTimeText(double endTime) {
    if (endTime == 0) return "";
    const std::string text = DayNumberToText(endTime);
    return endTime == std::floor(endTime) ? DateOnly(text) : text;
}

// A figure the database does not hold is said to be unknown, never 0.
std::string FigureText(const std::optional<int32_t>& figure) {
    return figure ? std::to_string(*figure) : std::string("未知");
}

int CmdDbShow(TCliContext& c) {
    TWorkbench wb;
    if (!OpenWorkbenchDb(c, wb)) return kRefused;
    const std::string& issue = c.args[0];
    TLotIssue issues(*wb.Db);
    TLotIssueInfo info;
    if (!issues.GetIssueInfo(issue, info, LotteryInfo.ExtraCount > 0)) {
        c.err << "对不起，该期数据不存在！\n";
        return kRefused;
    }
    const std::string result = Trim(info.Result);
    c.out << "期号：" << info.LotIssue << '\n'
          << "截止：" << EndTimeText(info.EndTime) << '\n'
          << "开奖结果：" << (result.empty() ? "未开奖" : result) << '\n'
          << "销售金额：" << FigureText(info.Sale) << '\n'
          << "一等奖：" << FigureText(info.Count1) << " 注，每注奖金 " << FigureText(info.Bonus1)
          << '\n'
          << "二等奖：" << FigureText(info.Count2) << " 注，每注奖金 " << FigureText(info.Bonus2)
          << '\n';
    std::vector<const TTeamVs*> byItem(kMatches + 1, nullptr);
    const TArrTeamVs matches = issues.GetMatches(issue);
    for (const auto& vs : matches)
        if (vs.ItemID >= 1 && vs.ItemID <= kMatches) byItem[static_cast<size_t>(vs.ItemID)] = &vs;
    for (int i = 1; i <= kMatches; ++i) {
        const TTeamVs* vs = byItem[static_cast<size_t>(i)];
        c.out << i << ' ' << (vs ? vs->sHostTeam : "主队") << " VS "
              << (vs ? vs->sVisitTeam : "客队") << '\n';
    }
    return kOk;
}

} // namespace

std::vector<TCliCommand> DbCommands() {
    return {
        {"db import",
         "db import FILE",
         "导入开奖记录文件：数据库中还没有的期号逐条加入，输出导入的记录数",
         {},
         {},
         1,
         1,
         CmdDbImport},
        {"db export",
         "db export FILE [--codes]",
         "导出全部开奖记录；--codes 只导出开奖号码",
         {},
         {"codes"},
         1,
         1,
         CmdDbExport},
        {"db issues",
         "db issues [--all]",
         "列出当前期号（今天及以后截止的），新的在前；--all 列出全部期号",
         {},
         {"all"},
         0,
         0,
         CmdDbIssues},
        {"db show",
         "db show ISSUE",
         "一期的截止时间、开奖结果、销售金额、奖金和 14 场对阵",
         {},
         {},
         1,
         1,
         CmdDbShow},
    };
}

} // namespace velquor
