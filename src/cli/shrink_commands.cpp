// velquor-cli commands that shrink a compound, or a whole result, by the
// covering matrices of the program folder's matrix library.
#include <string>

#include "app/program_folder.h"
#include "bets/chip.h"
#include "bets/chip_stream.h"
#include "bets/matrix_shrink.h"
#include "cli/cli_command.h"
#include "core/a_chip_func.h"
#include "core/str_util.h"

namespace velquor {

namespace {

std::filesystem::path MatrixFolder(const TCliContext& c) {
    return TProgramFolder::Locate(c.Value("home")) / "Matrix";
}

int CmdShrink(TCliContext& c) {
    const auto compound = c.Value("compound");
    if (!compound) {
        c.err << "对不起，请用 --compound 给出投注复式！\n";
        return kUsage;
    }
    const auto level = IntOption(c, "level", 1, 3);
    if (!level) {
        c.err << "对不起，请用 --level 给出缩水级别（1、2 或 3）！\n";
        return kUsage;
    }
    TChipStream store;
    TChip chip(store, nullptr, c.progress);
    chip.SetMatrixFolder(MatrixFolder(c));
    chip.Compound = TAChipFunc::BracketToComma(Trim(*compound));
    chip.Mode = std::string(kModeShrink);
    chip.Setting = std::string(ShrinkLevelText(static_cast<int>(*level)));
    chip.KeepMask = c.Value("keep").value_or(std::string(kDefaultKeepMask));
    const int64_t bets = chip.Execute();
    if (bets <= 0) {
        c.err << chip.Message << '\n';
        return kRefused;
    }
    if (!SaveResult(c, c.args[0], store)) return kRefused;
    c.out << bets << '\n';
    return kOk;
}

int CmdShrinkResult(TCliContext& c) {
    const auto kind = IntOption(c, "kind", 1, 200);
    if (!kind) {
        c.err << "对不起，请用 --kind 给出缩水方式（1..20、101..200）！\n";
        return kUsage;
    }
    TChipStream store;
    if (!LoadResult(c, c.args[0], store)) return kRefused;
    const int32_t before = store.TotalBets();
    if (!store.ExpandCompounds(c.progress)) {
        c.err << (store.LastError().empty() ? std::string(kMsgShrinkCancelled) : store.LastError())
              << '\n';
        return kRefused;
    }
    TChip chip(store, nullptr, c.progress);
    chip.SetMatrixFolder(MatrixFolder(c));
    const int64_t after = chip.ShrinkResult(static_cast<int>(*kind));
    if (after < 0 || !chip.Message.empty()) {
        c.err << (chip.Message.empty() ? std::string(kMsgShrinkCancelled) : chip.Message) << '\n';
        return kRefused;
    }
    if (!SaveResult(c, c.args[1], store)) return kRefused;
    c.out << before << ' ' << store.TotalBets() << '\n';
    return kOk;
}

} // namespace

std::vector<TCliCommand> ShrinkCommands() {
    return {
        {"shrink",
         "shrink --compound TEXT --level 1|2|3 [--keep MASK] OUT",
         "按程序目录 Matrix/ 中的缩水矩阵把投注复式缩水（1 中14保13、2 中14保12、3 中14保11；"
         "MASK 中为 Y 的场次保留复式），写入 OUT，输出注数",
         {"compound", "level", "keep"},
         {},
         1,
         1,
         CmdShrink},
        {"shrink-result",
         "shrink-result IN OUT --kind K",
         "把投注结果缩水（K 为 1..20 容错 K 场的贪心覆盖，101 最近注缩水，102..200 "
         "以 K mod 100 级矩阵覆盖），写入 OUT，输出缩水前后的注数",
         {"kind"},
         {},
         2,
         2,
         CmdShrinkResult},
    };
}

} // namespace velquor
