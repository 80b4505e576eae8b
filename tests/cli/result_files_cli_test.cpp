// Result files written by the commands: every one loads back, and the same
// input gives the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "support/test_support.h"

namespace velquor {
namespace {

using testing::Cli;
using testing::ReadAll;
using testing::TTempDir;

// Writes the bytes exactly as given, with no text-mode line-end changes.
void WriteBytes(const std::filesystem::path& p, std::string_view bytes) {
    std::ofstream(p, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(ResultConvert, EveryOutputLoadsBack) {
    TTempDir dir;
    auto P = [&](const char* name) { return (dir.Path() / name).string(); };
    WriteBytes(dir.Path() / "in.txt", "(01)3333333333333\r\n31031031031031\r\n");
    // One info line is expected from every output, so each format must load back to the same bets.
    const std::string info = "3 2 1\n";
    // The upper-case .ZC and the unknown .tmp extension must also give files that load back.
    for (const char* out : {"o.zc", "o.ZC", "o.txt", "o.zsf", "o.tmp"}) {
        const auto r = Cli({"result", "convert", P("in.txt"), P(out)});
        ASSERT_EQ(r.status, 0) << out << r.err;
        EXPECT_EQ(Cli({"result", "info", P(out)}).out, info) << out;
    }
    // The .zc output lists the single bet before the compound one, the reverse of the input order.
    EXPECT_EQ(ReadAll(dir.Path() / "o.zc"), "31031031031031\r\n(01)3333333333333\r\n");

    // a super media file is no output: it would read back as other bets
    for (const char* command : {"convert", "expand"}) {
        const auto r = Cli({"result", command, P("in.txt"), P("o.zsm")});
        EXPECT_EQ(r.status, 1) << command;
        EXPECT_NE(r.err.find("超级媒体文件(*.zsm)"), std::string::npos) << command << r.err;
        // The refusal must come before anything is created under that name.
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "o.zsm")) << command;
    }
}

// The expansion is streamed into OUT: the bytes of splitting in the store and
// saving; a save that fails leaves OUT as it was and nothing beside it.
TEST(ResultExpand, StreamedBytesAndFailedSaves) {
    TTempDir dir;
    auto P = [&](const char* name) { return (dir.Path() / name).string(); };
    // in.txt expands to 13 lines: one single bet plus 3 × 2 × 2 = 12 from its three compound
    // matches.
    WriteBytes(dir.Path() / "in.txt", "(013)(01)3(13)3333333333\r\n11111111111111\r\n");
    WriteBytes(dir.Path() / "empty.txt", "");
    // With the size limit below in force, saving the expansion of these 3^13 = 1,594,323 bets must
    // fail.
    WriteBytes(dir.Path() / "big.txt", "(013)(013)(013)(013)(013)(013)(013)(013)(013)(013)(013)"
                                       "(013)31\r\n");
    ASSERT_EQ(Cli({"result", "expand", P("in.txt"), P("o.txt")}).status, 0);
    EXPECT_EQ(ReadAll(dir.Path() / "o.txt"),
              "11111111111111\r\n00313333333333\r\n00333333333333\r\n01313333333333\r\n"
              "01333333333333\r\n10313333333333\r\n10333333333333\r\n11313333333333\r\n"
              "11333333333333\r\n30313333333333\r\n30333333333333\r\n31313333333333\r\n"
              "31333333333333\r\n");
    // An empty input still succeeds and writes an empty file.
    ASSERT_EQ(Cli({"result", "expand", P("empty.txt"), P("e.txt")}).status, 0);
    EXPECT_EQ(ReadAll(dir.Path() / "e.txt"), "");

    const auto absent = Cli({"result", "expand", P("in.txt"), P("absent/o.txt")});
    EXPECT_EQ(absent.status, 1);
    EXPECT_EQ(absent.err, "对不起，投注结果保存失败！\n");
    WriteBytes(dir.Path() / "kept.zsf", "old content");
    {
        // 1 << 20 is 1,048,576 bytes; the limit lives only in this block, so the reads after it
        // are not limited.
        testing::TFileSizeLimit limit(1 << 20);
        EXPECT_EQ(Cli({"result", "expand", P("big.txt"), P("kept.zsf")}).status, 1);
    }
    EXPECT_EQ(ReadAll(dir.Path() / "kept.zsf"), "old content");
    // The listing must match exactly, so no temporary or partial file may remain beside kept.zsf,
    // and neither the absent folder nor its o.txt may exist.
    EXPECT_EQ(
        testing::FolderNames(dir.Path()),
        (std::vector<std::string>{"big.txt", "e.txt", "empty.txt", "in.txt", "kept.zsf", "o.txt"}));
}

// Each command run twice on the same input writes the same bytes; a store
// made from a text file has a zeroed header.
TEST(ResultFilesRepeat, SameInputSameBytes) {
    TTempDir dir;
    auto P = [&](const std::string& name) { return (dir.Path() / name).string(); };
    WriteBytes(dir.Path() / "in.txt", "(013)(01)3(13)3333333333\r\n11111111111111\r\n");
    // Each command names its output OUT, and that name is filled in per run, so one list serves
    // both runs.
    const std::vector<std::vector<std::string>> commands{
        {"result", "expand", P("in.txt"), "OUT"},
        {"result", "select-random", P("in.txt"), "OUT", "--amount", "6", "--seed", "9"},
        {"result", "replace-match", P("in.txt"), "OUT", "--match", "3", "--with", "03"},
        {"result", "merge", P("in.txt"), "OUT"},
        {"result", "shuffle", P("in.txt"), "OUT", "--seed", "2"},
    };
    for (const auto& command : commands) {
        std::string outputs[2];
        for (int run = 0; run < 2; ++run) {
            auto args = command;
            const std::string out = P("out" + std::to_string(run) + ".zsf");
            // Every OUT element is replaced by this run's path.
            std::replace(args.begin(), args.end(), std::string("OUT"), out);
            const auto r = Cli(args);
            ASSERT_EQ(r.status, 0) << command[1] << r.err;
            outputs[run] = ReadAll(out);
        }
        EXPECT_EQ(outputs[0], outputs[1]) << command[1];
        ASSERT_GE(outputs[0].size(), 32u);
        EXPECT_EQ(outputs[0].substr(16, 16), std::string(16, '\0')) << command[1];
    }
    // After the loop, out0.zsf holds the shuffle output, the last command run; list and info on it
    // must print the same on both calls.
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"result", "list", P("out0.zsf")},
          std::vector<std::string>{"result", "info", P("out0.zsf")}}) {
        const auto first = Cli(command), second = Cli(command);
        EXPECT_EQ(first.status, 0) << command[1];
        EXPECT_EQ(first.out, second.out) << command[1];
    }
}

} // namespace
} // namespace velquor
