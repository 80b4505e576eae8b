// velquor-cli commands that shrink a compound, or a whole result, by the
// covering matrices of the program folder's matrix library.
#include <string>

#include "app/program_folder.h"
#include "bets/chip.h"
#include "bets/chip_stream.h"
#include "bets/covering_bounds.h"
#include "bets/matrix_library.h"
#include "bets/matrix_shrink.h"
#include "bets/shrink_kinds.h"
#include "cli/cli_command.h"
#include "core/a_chip_func.h"
#include "core/str_util.h"

namespace velquor {

namespace {

// Each call locates and prepares the program folder again through ProgramMatrixFolder, so every
// command gets the Matrix folder of the folder that --home selects.
std::filesystem::path MatrixFolder(const TCliContext& c) {
    return ProgramMatrixFolder(c);
}

// Needs --compound and a --level from 1 to 3. It runs a chip in shrink mode over a fresh stream,
// saves that stream to the one positional argument and prints the number of bets.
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
    // BracketToComma returns a text that already has a comma unchanged, so both forms are
    // accepted; for example "3(10)1" becomes "3,10,1".
    chip.Compound = TAChipFunc::BracketToComma(Trim(*compound));
    chip.Mode = std::string(kModeShrink);
    chip.Setting = std::string(ShrinkLevelText(static_cast<int>(*level)));
    chip.KeepMask = c.Value("keep").value_or(std::string(kDefaultKeepMask));
    // A count of zero or less is treated as refusal, and chip.Message gives the reason.
    const int64_t bets = chip.Execute();
    if (bets <= 0) {
        c.err << chip.Message << '\n';
        return kRefused;
    }
    if (!SaveResult(c, c.args[0], store)) return kRefused;
    c.out << bets << '\n';
    return kOk;
}

// Loads IN and expands its compounds into single bets before shrinking. It saves the result to OUT
// and prints the bet totals before and after, in the form "before after".
int CmdShrinkResult(TCliContext& c) {
    const auto kind = IntOption(c, "kind", kShrinkGreedyFirst, kShrinkMatrixLast);
    if (!kind) {
        c.err << "对不起，请用 --kind 给出缩水方式（1..20、101..200）！\n";
        return kUsage;
    }
    TChipStream store;
    if (!LoadResult(c, c.args[0], store)) return kRefused;
    // Taken before ExpandCompounds runs, so it reflects the stored records as loaded.
    const int32_t before = store.TotalBets();
    if (!store.ExpandCompounds(c.progress)) {
        // An empty LastError after a failed expansion is reported as cancellation.
        c.err << (store.LastError().empty() ? std::string(kMsgShrinkCancelled) : store.LastError())
              << '\n';
        return kRefused;
    }
    TChip chip(store, nullptr, c.progress);
    chip.SetMatrixFolder(MatrixFolder(c));
    const int64_t after = chip.ShrinkResult(static_cast<int>(*kind));
    // A non-empty message counts as failure even when the returned count is not negative.
    if (after < 0 || !chip.Message.empty()) {
        c.err << (chip.Message.empty() ? std::string(kMsgShrinkCancelled) : chip.Message) << '\n';
        return kRefused;
    }
    if (!SaveResult(c, c.args[1], store)) return kRefused;
    c.out << before << ' ' << store.TotalBets() << '\n';
    return kOk;
}

// The levels asked for: --level N, else all three.
std::vector<int> Levels(TCliContext& c) {
    const auto level = IntOption(c, "level", 1, 3);
    if (level) return {static_cast<int>(*level)};
    return {1, 2, 3};
}

// Prints one line per matrix shape for each level asked for. Bounds are added only where
// ShapeBound gives them. A level whose library cannot be read stops the command, but lines already
// written for earlier levels stay.
int CmdMatrixInfo(TCliContext& c) {
    const std::vector<int> levels = Levels(c);
    TLineWriter out(c.out);
    for (int level : levels) {
        std::string message;
        const auto shapes = TMatrixLibrary::ReadShapes(MatrixFolder(c), level, message);
        if (!shapes) {
            c.err << message << '\n';
            return kRefused;
        }
        for (const TMatrixShape& s : *shapes) {
            std::string line = std::to_string(level) + " " + std::to_string(s.Twos) + " " +
                               std::to_string(s.Threes) + " " + std::to_string(s.Key) + " " +
                               std::to_string(s.Rows);
            if (const auto bound = ShapeBound(s.Twos, s.Threes, level))
                line += " " + std::to_string(bound->Lower) + "-" + std::to_string(bound->Upper);
            out.Line(line);
        }
    }
    return kOk;
}

// For each shape that has rows, it reads that shape's rows from the level's file and counts bets
// left uncovered. Every non-zero result is printed and counted. The exit code is kRefused whenever
// at least one shape fails.
int CmdMatrixVerify(TCliContext& c) {
    const std::vector<int> levels = Levels(c);
    int failures = 0;
    for (int level : levels) {
        const auto file = MatrixFile(MatrixFolder(c), level);
        std::string message;
        const auto shapes = TMatrixLibrary::ReadShapes(MatrixFolder(c), level, message);
        if (!shapes) {
            c.err << message << '\n';
            return kRefused;
        }
        for (const TMatrixShape& s : *shapes) {
            // A shape with no rows is skipped and is not counted as a failure.
            if (s.Rows == 0) continue;
            const auto rows = ReadMatrixRows(file, s.Twos, s.Threes, message);
            // -1 marks a matrix whose rows could not be read, so it is reported as a failure along
            // with the real gaps.
            const int64_t uncovered =
                rows ? TMatrixLibrary::Uncovered(*rows, s.Twos, s.Threes, level) : -1;
            if (uncovered == 0) continue;
            ++failures;
            c.out << level << ' ' << s.Twos << ' ' << s.Threes << ' ' << s.Key << " uncovered "
                  << uncovered << '\n';
        }
    }
    c.out << "failures " << failures << '\n';
    return failures == 0 ? kOk : kRefused;
}

} // namespace

// The returned path is always Root()/"Matrix". Whether Prepare succeeds does not change it, and
// its error text is not shown.
std::filesystem::path ProgramMatrixFolder(const TCliContext& c) {
    // A new program folder receives the library shipped with the program, as
    // at the desktop program's start.
    const TProgramFolder folder(TProgramFolder::Locate(c.Value("home")));
    std::string error;
    folder.Prepare(error);
    return folder.Root() / "Matrix";
}

// The two numbers in each entry match how many positional arguments the handler reads from c.args:
// one OUT for shrink, IN and OUT for shrink-result, and none for the matrix commands.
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
        {"matrix info",
         "matrix info [--level N]",
         "缩水矩阵库每种组合一行：级别、双选场数、三选场数、键值、行数，最优覆盖码大小已知的组合"
         "（纯双选或纯三选组合，及场数不超过级别加一的组合）附其下界-上界",
         {"level"},
         {},
         0,
         0,
         CmdMatrixInfo},
        {"matrix verify",
         "matrix verify [--level N]",
         "逐一检查缩水矩阵库每个矩阵是否覆盖其组合的全部投注，列出不覆盖的矩阵，最后输出 failures "
         "个数",
         {"level"},
         {},
         0,
         0,
         CmdMatrixVerify},
    };
}

} // namespace velquor
