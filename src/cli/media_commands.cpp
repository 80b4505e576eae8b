// velquor-cli commands on media tips and super media files.
#include <string>

#include "app/lottery_init.h"
#include "cli/cli_command.h"
#include "core/a_chip_func.h"
#include "core/lot_func.h"
#include "core/str_util.h"
#include "core/text_codec.h"
#include "data/lottery_data.h"
#include "filters/families/media_filter_view.h"

namespace velquor {

namespace {

int CmdMediaShow(TCliContext& c) {
    TWorkbench wb;
    if (!OpenWorkbenchDb(c, wb)) return kRefused;
    const std::vector<TMediaTip> tips = TLotteryData(*wb.Db).GetMediaTips(Trim(c.args[0]));
    if (tips.empty()) {
        c.err << TSupMedia::kNoDbTips << '\n';
        return kRefused;
    }
    TLineWriter out(c.out);
    for (const TMediaTip& tip : tips) out.Line(tip.MediaName + " " + Trim(tip.Commend));
    return kOk;
}

int CmdMediaHits(TCliContext& c) {
    const std::string bet = Trim(c.args[1]);
    if (bet.size() != kMatches || bet.find_first_not_of("310") != std::string::npos) {
        c.err << "对不起，" << QuoteInput(bet) << " 不是一注 14 场的单式投注！\n";
        return kUsage;
    }
    std::string text, error;
    if (!TSupMedia::LoadSuperMediaFile(c.args[0], text, error)) {
        c.err << error << '\n' << QuoteInput(c.args[0], 1000) << '\n';
        return kRefused;
    }
    const TBinChipF bits = TAChipFunc::TextToBin(bet);
    TLineWriter out(c.out);
    for (const std::string& line : SplitLines(text)) {
        TMediaSetList row;
        if (!TSupMedia::ParseRow(line, row)) continue; // the tolerance lines
        const int hits = TSupLotFunc::Hits(TAChipFunc::TextToBin(TrimView(row.Tip)), bits);
        out.Line(row.MediaName + " " + std::to_string(hits));
    }
    return kOk;
}

} // namespace

std::vector<TCliCommand> MediaCommands() {
    return {
        {"media show",
         "media show ISSUE",
         "列出该期的媒体推荐，每行“媒体名称 推荐投注”",
         {},
         {},
         1,
         1,
         CmdMediaShow},
        {"media hits",
         "media hits FILE.zsm BET",
         "超级媒体文件中每条媒体推荐对一注单式投注的命中场数，每行“媒体名称 命中场数”",
         {},
         {},
         2,
         2,
         CmdMediaHits},
    };
}

} // namespace velquor
