// velquor-cli command that generates bets from a compound and a mode.
#include <string>

#include "app/lottery_init.h"
#include "app/program_folder.h"
#include "bets/chip.h"
#include "bets/chip_stream.h"
#include "cli/cli_command.h"
#include "core/a_chip_func.h"
#include "core/str_util.h"
#include "data/euro_bet.h"
#include "data/lot_issue.h"

namespace velquor {

namespace {

int Refuse(TCliContext& c, const std::string& message) {
    c.err << (message.empty() ? std::string(kMsgChipSettingWrong) : message) << '\n';
    return kRefused;
}

int CmdGenerate(TCliContext& c) {
    const auto scheme = c.Value("scheme");
    const auto compound = c.Value("compound");
    const auto mode = c.Value("mode");
    if (scheme && (compound || mode || c.Value("setting"))) {
        c.err << "对不起，--scheme 不能与 --compound、--mode、--setting 同用！\n";
        return kUsage;
    }
    if (!scheme && (!compound || !mode)) {
        c.err << "对不起，请用 --compound 和 --mode 给出投注复式和投注方式，或用 --scheme "
                 "给出投注方案文件！\n";
        return kUsage;
    }
    TChipStream store;
    TChip chip(store, nullptr, c.progress);
    chip.SetMatrixFolder(ProgramMatrixFolder(c));
    if (scheme) {
        if (!chip.LoadSettings(*scheme)) return Refuse(c, chip.Message);
    } else {
        chip.Compound = *compound;
        chip.Mode = *mode;
        chip.Setting = c.Value("setting").value_or("");
    }
    chip.Compound = TAChipFunc::BracketToComma(Trim(chip.Compound));
    if (const auto issue = c.Value("issue")) chip.Issue = *issue;
    if (TChip::IsZoneMode(chip.Mode)) {
        // Only these modes need the database: the issue's odds.
        TWorkbench wb;
        if (!OpenWorkbenchDb(c, wb)) return kRefused;
        if (chip.Issue.empty()) chip.Issue = TLotIssue(*wb.Db).GetCurrentIssue();
        chip.SetOddsText(TEuroBet(*wb.Db).GetIssueOdds(chip.Issue));
    }
    if (!chip.Validate()) return Refuse(c, chip.Message);
    const int64_t bets = chip.Execute();
    if (bets <= 0) return Refuse(c, chip.Message);
    if (!SaveResult(c, c.args[0], store)) return kRefused;
    c.out << bets << '\n';
    return kOk;
}

} // namespace

std::vector<TCliCommand> GenerateCommands() {
    return {
        {"generate",
         "generate (--compound TEXT --mode NAME [--setting TEXT] | --scheme FILE.zcp) [--issue X] "
         "OUT",
         "按投注方式由投注复式（括号或逗号格式）生成投注结果，写入 OUT（扩展名决定格式），"
         "输出注数",
         {"compound", "mode", "setting", "scheme", "issue"},
         {},
         1,
         1,
         CmdGenerate},
    };
}

} // namespace velquor
