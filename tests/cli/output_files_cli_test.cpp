// What commands do to the files they write: all or nothing, the same bytes
// on every run, the replaced file's mode and links kept.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "bets/chip_stream.h"
#include "core/lottery.h"
#include "core/text_codec.h"
#include "support/test_support.h"

namespace velquor {
namespace {

namespace fs = std::filesystem;
using testing::Cli;

class OutputFiles : public ::testing::Test {
protected:
    // 3000 single bets at indices i * 1543, plus one compound bet with two choices in its first
    // match, so the scheme sees 3002 bets.
    void SetUp() override {
        TChipStream in;
        for (int32_t i = 0; i < 3000; ++i) in.AddBin(IndexBin(i * 1543));
        in.AddText("(01)3333333333333");
        ASSERT_TRUE(in.SaveToResultFile(dir.Path() / "in.zsf"));
        std::ofstream(dir.Path() / "s.zcp", std::ios::binary)
            << *Utf8ToGbk("[过滤]\r\n常用过滤=胜场数:3~9;积分和:9~32;\r\n[容错]\r\n"
                          "常用过滤=积分和|\r\n高级过滤=\r\n总容错=Y|0-1\r\n");
    }
    std::string P(const std::string& name) const { return (dir.Path() / name).string(); }
    testing::TCliRun Filter(const std::string& out, const std::string& removed) const {
        return Cli({"filter", "--scheme", P("s.zcp"), P("in.zsf"), out, "--removed", removed,
                    "--home", P("home")});
    }
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the file
    // type bits.
    static mode_t Mode(const fs::path& p) {
        struct stat st {};
        EXPECT_EQ(stat(p.c_str(), &st), 0) << p;
        return st.st_mode & 07777;
    }
    testing::TTempDir dir;
};

TEST_F(OutputFiles, FilterWritesBothFilesOrNeither) {
    // out.zsf holds the text old, so a partial run would show up as changed bytes.
    ASSERT_TRUE(SaveFileAtomic(dir.Path() / "out.zsf", "old"));
    // The removed file's folder does not exist, so that write must fail, and the kept output must
    // not be written either.
    const auto r = Filter(P("out.zsf"), P("missing/rm.zsf"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("missing"), std::string::npos) << r.err;
    EXPECT_EQ(testing::ReadAll(dir.Path() / "out.zsf"), "old");

    const auto ok = Filter(P("out.zsf"), P("rm.zsf"));
    ASSERT_EQ(ok.status, 0) << ok.err;
    TChipStream kept, removed;
    ASSERT_GE(kept.LoadFromResultFile(dir.Path() / "out.zsf"), 0);
    ASSERT_GE(removed.LoadFromResultFile(dir.Path() / "rm.zsf"), 0);
    // The 3000 singles plus the two bets of the compound line: each bet lands in exactly one of
    // the two files.
    EXPECT_EQ(kept.TotalBets() + removed.TotalBets(), 3002);
}

TEST_F(OutputFiles, FilterRefusesOneFileForBoth) {
    // The link points at same.txt, which does not exist yet, so the command must judge the two
    // paths to be one file even though neither exists.
    fs::create_symlink("same.txt", dir.Path() / "link.txt");
    for (const auto& [out, removed] : std::vector<std::pair<std::string, std::string>>{
             {P("same.txt"), P("same.txt")},
             {P("same.txt"), P("link.txt")},
             {P("same.txt"), (dir.Path() / "." / "same.txt").string()},
         }) {
        SCOPED_TRACE(removed);
        const auto r = Filter(out, removed);
        EXPECT_EQ(r.status, 2);
        EXPECT_FALSE(r.err.empty());
        // A refusal with status 2 creates neither path.
        EXPECT_FALSE(fs::exists(dir.Path() / "same.txt"));
    }
}

TEST_F(OutputFiles, SameInputGivesTheSameBytes) {
    struct Case {
        const char* name;
        std::vector<std::string> args; // OUT is appended
    } cases[] = {
        {"filter", {"filter", "--scheme", P("s.zcp"), P("in.zsf"), "--removed", P("rm.zsf")}},
        {"expand", {"result", "expand", P("in.zsf")}},
        {"select-random",
         {"result", "select-random", P("in.zsf"), "--amount", "400", "--seed", "7"}},
        {"replace-match", {"result", "replace-match", P("in.zsf"), "--match", "2", "--with", "03"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string first, firstRemoved;
        for (int run = 0; run < 2; ++run) {
            auto args = c.args;
            // Each run writes its own OUT, out0.zsf and then out1.zsf, so the two runs' bytes can
            // be compared.
            args.push_back(P(std::string("out") + std::to_string(run) + ".zsf"));
            args.insert(args.end(), {"--home", P("home")});
            const auto r = Cli(args);
            ASSERT_EQ(r.status, 0) << r.err;
            // OUT sits third from the end because --home and its folder are appended after it.
            const std::string bytes = testing::ReadAll(args[args.size() - 3]);
            ASSERT_GE(bytes.size(), 32u);
            // Bytes 16 to 31 must be zero on every run, so that part of the header cannot differ
            // between runs.
            EXPECT_EQ(bytes.substr(16, 16), std::string(16, '\0'));
            if (run == 0) {
                first = bytes;
                // rm.zsf is the same path on both runs, so its first bytes are kept before the
                // second run overwrites it.
                if (c.args[0] == "filter") firstRemoved = testing::ReadAll(dir.Path() / "rm.zsf");
            } else {
                EXPECT_EQ(bytes, first);
                if (c.args[0] == "filter") {
                    EXPECT_EQ(testing::ReadAll(dir.Path() / "rm.zsf"), firstRemoved);
                }
            }
        }
    }
}

TEST_F(OutputFiles, SavesKeepModeAndLinks) {
    // a result written over a private file and through a link
    ASSERT_TRUE(SaveFileAtomic(dir.Path() / "private.txt", ""));
    // The file is made 0600 before convert writes over it, and the result must keep that mode.
    chmod((dir.Path() / "private.txt").c_str(), 0600);
    ASSERT_EQ(Cli({"result", "convert", P("in.zsf"), P("private.txt")}).status, 0);
    EXPECT_EQ(Mode(dir.Path() / "private.txt"), 0600u);
    fs::create_directory(dir.Path() / "real");
    // The relative target real/target.zsf does not exist yet; writing through the link must create
    // it and leave link.zsf a link.
    fs::create_symlink(fs::path("real") / "target.zsf", dir.Path() / "link.zsf");
    ASSERT_EQ(Cli({"result", "convert", P("in.zsf"), P("link.zsf")}).status, 0);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir.Path() / "link.zsf")));
    // Converting a result file into the same format gives back the input's bytes.
    EXPECT_EQ(testing::ReadAll(dir.Path() / "real" / "target.zsf"),
              testing::ReadAll(dir.Path() / "in.zsf"));

    // the configuration after config set
    const std::string home = P("cfg");
    // The first set creates derud.ini in the cfg home, so its mode can be changed before the
    // second set rewrites it.
    ASSERT_EQ(Cli({"config", "set", "SYSTEM", "ShowFltInfo", "0", "--home", home}).status, 0);
    const fs::path ini = dir.Path() / "cfg" / "derud.ini";
    chmod(ini.c_str(), 0600);
    ASSERT_EQ(Cli({"config", "set", "SYSTEM", "ShowFltInfo", "1", "--home", home}).status, 0);
    EXPECT_EQ(Mode(ini), 0600u);
}

} // namespace
} // namespace velquor
