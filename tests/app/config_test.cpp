/*
 * Checks how startup reads, repairs and applies the configuration file derud.ini in the home
 * folder. TLotteryInit::Run fills the workbench's options, undo list and startup notes, and the
 * tests inspect those together with the file on disk. A damaged file is kept under a ".bad" name,
 * rewritten with its good lines and reported once, through startup notes or the command line's
 * standard error. Further tests check that `config set` refuses what cannot be read back, that
 * numbers are held to the settings window's ranges, and that the undo history's depth is bounded.
 */
#include "app/config.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "app/lottery_init.h"
#include "bets/chip_stream.h"
#include "bets/un_do_list.h"
#include "core/ext_ini_file.h"
#include "support/test_support.h"

namespace velquor {
namespace {

// With no derud.ini in the home folder, startup uses built-in defaults and does not create the
// file.
TEST(Config, DefaultsWithoutAFile) {
    testing::TTempDir dir;
    TWorkbench wb;
    std::string error;
    ASSERT_TRUE(TLotteryInit::Run(wb, dir.Path().string(), error));
    const TConfigValues& v = wb.Options;
    EXPECT_TRUE(v.ShowChipInfo);
    EXPECT_TRUE(v.ShowFltInfo);
    EXPECT_TRUE(v.AutoLoadProj);
    EXPECT_TRUE(v.ReDo);
    EXPECT_EQ(v.RedoTimes, 5);
    EXPECT_TRUE(v.ShowExceed);
    EXPECT_EQ(v.ClearFlt4Load, 0);
    EXPECT_TRUE(v.UseSysProxy);
    // The default bet folder is User inside the home folder, with a trailing separator.
    EXPECT_EQ(v.DefaultChipDir, dir.Path() / "User" / "");
    // The undo list follows ReDo and RedoTimes: it is enabled with five slots.
    EXPECT_TRUE(wb.UndoList->Enabled());
    EXPECT_EQ(wb.UndoList->Capacity(), 5);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "derud.ini"));
}

TEST(Config, WrittenValuesApply) {
    testing::TTempDir dir;
    TWorkbench wb;
    std::string error;
    ASSERT_TRUE(TLotteryInit::Run(wb, dir.Path().string(), error));
    // Options are copied, changed, written to the settings file and then applied; only ApplyConfig
    // makes the undo list follow them.
    TConfigValues v = wb.Options;
    v.ReDo = false;
    v.RedoTimes = 8;
    v.ClearFlt4Load = 2;
    v.Write(*wb.Config);
    wb.ApplyConfig();
    EXPECT_FALSE(wb.UndoList->Enabled());
    EXPECT_EQ(wb.UndoList->Capacity(), 8);
    // A separate reader on the file shows that Write reached the disk, with the values stored as
    // text.
    const TExtIniFile onDisk(dir.Path() / "derud.ini");
    EXPECT_EQ(onDisk.ReadString("SYSTEM", "chkReDo", "?"), "0");
    EXPECT_EQ(onDisk.ReadString("SYSTEM", "ShowFltInfo", "?"), "1 ");
    EXPECT_EQ(onDisk.ReadString("SYSTEM", "ClearFlt4Load", "?"), "2");
}

// Each test gets its own temporary home folder; Put writes derud.ini in binary so the "\r\n" line
// ends stay exactly as given.
class DamagedConfig : public ::testing::Test {
protected:
    std::filesystem::path File(const std::string& name = "derud.ini") const {
        return dir.Path() / name;
    }
    void Put(const std::string& bytes) const { std::ofstream(File(), std::ios::binary) << bytes; }
    // One start of the program; its notes.
    std::vector<std::string> Start(TWorkbench& wb) const {
        std::string error;
        // A failed start counts as a test failure, with its error text shown.
        EXPECT_TRUE(TLotteryInit::Run(wb, dir.Path().string(), error)) << error;
        return wb.StartupNotes;
    }
    testing::TTempDir dir;
};

// Every good line of a damaged configuration is read; the damaged file is
// kept under a name no later copy overwrites, and the file itself keeps the
// good lines, so that the next start is clean.
TEST_F(DamagedConfig, GoodLinesAreReadAndTheFileIsKept) {
    const std::string first = "[SYSTEM]\r\nchkReDo=0\r\nedtRedoTimes=\x81\r\nShowFltInfo=0\r\n";
    Put(first);
    TWorkbench wb;
    auto notes = Start(wb);
    EXPECT_FALSE(wb.Options.ReDo);
    EXPECT_FALSE(wb.Options.ShowFltInfo);
    EXPECT_EQ(wb.Options.RedoTimes, 5);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("第 3 行不是 GBK 编码的文本"), std::string::npos) << notes[0];
    EXPECT_NE(notes[0].find("derud.ini.bad。"), std::string::npos) << notes[0];
    // The copy holds the damaged bytes unchanged; the file itself is rewritten with the good lines
    // only, and the bad line is dropped.
    EXPECT_EQ(testing::ReadAll(File("derud.ini.bad")), first);
    EXPECT_EQ(testing::ReadAll(File()), "[SYSTEM]\r\nchkReDo=0\r\nShowFltInfo=0\r\n");

    TWorkbench clean;
    // The rewritten file starts without notes and keeps the good values.
    EXPECT_TRUE(Start(clean).empty());
    EXPECT_FALSE(clean.Options.ReDo);

    // a second damaged file gets a copy of its own
    const std::string second = "[SYSTEM]\r\nautoupdate=0\r\n\x01\r\n";
    Put(second);
    TWorkbench again;
    notes = Start(again);
    ASSERT_EQ(notes.size(), 1u);
    // With derud.ini.bad taken by different content, the next free name gets a numeric suffix.
    EXPECT_NE(notes[0].find("derud.ini.bad.1。"), std::string::npos) << notes[0];
    EXPECT_EQ(testing::ReadAll(File("derud.ini.bad")), first);
    EXPECT_EQ(testing::ReadAll(File("derud.ini.bad.1")), second);
    EXPECT_FALSE(again.Options.AutoUpdate);

    // the same damage once more is already kept
    Put(first);
    TWorkbench third;
    notes = Start(third);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("derud.ini.bad。"), std::string::npos) << notes[0];
    // A copy with the same bytes is found and named in the note instead of a new copy being made.
    EXPECT_FALSE(std::filesystem::exists(File("derud.ini.bad.2")));
}

TEST_F(DamagedConfig, AFileBeyondTheBoundsGivesDefaults) {
    // kMaxLineCount extra line ends put the file over the line limit, so nothing is read: ReDo
    // stays at its default of true even though the file has chkReDo=0.
    const std::string content =
        "[SYSTEM]\r\nchkReDo=0\r\n" + std::string(TExtIniFile::kMaxLineCount, '\n');
    Put(content);
    TWorkbench wb;
    const auto notes = Start(wb);
    EXPECT_TRUE(wb.Options.ReDo);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("无法读取（文件超过 1000000 行），使用默认设置"), std::string::npos)
        << notes[0];
    EXPECT_EQ(testing::ReadAll(File("derud.ini.bad")), content);
    // Here the damaged file is copied aside and then emptied, not rewritten with good lines.
    EXPECT_EQ(std::filesystem::file_size(File()), 0u);
}

// When no copy can be made, the damaged file is left alone: settings are
// read but not written.
TEST_F(DamagedConfig, WithoutACopyNothingIsWritten) {
    const std::string damaged = "[SYSTEM]\r\nchkReDo=0\r\n\x81\r\n";
    Put(damaged);
    // Fills derud.ini.bad and every numbered name from .bad.1 to .bad.999, so no copy name is
    // left.
    std::ofstream(File("derud.ini.bad")) << "x";
    for (int n = 1; n < 1000; ++n) std::ofstream(File("derud.ini.bad." + std::to_string(n))) << n;
    TWorkbench wb;
    const auto notes = Start(wb);
    // The good lines are still read even though no copy can be kept.
    EXPECT_FALSE(wb.Options.ReDo);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("无法另存"), std::string::npos) << notes[0];
    // A later set is refused with status 1 and leaves the file byte for byte as it was.
    const auto set =
        testing::Cli({"config", "set", "SYSTEM", "chkReDo", "1", "--home", dir.Path().string()});
    EXPECT_EQ(set.status, 1);
    EXPECT_NE(set.err.find("已损坏且无法另存，设置不能保存！"), std::string::npos) << set.err;
    EXPECT_EQ(testing::ReadAll(File()), damaged);
}

// velquor-cli tells about the damage on standard error, once.
TEST_F(DamagedConfig, CommandLineTellsOnStandardError) {
    Put("[SYSTEM]\r\nchkReDo=0\r\n\x81\r\n");
    // The first get both answers and reports the damage on standard error.
    const auto get =
        testing::Cli({"config", "get", "SYSTEM", "chkReDo", "--home", dir.Path().string()});
    EXPECT_EQ(get.status, 0);
    EXPECT_EQ(get.out, "0\n");
    EXPECT_NE(get.err.find("配置文件 " + File().string() + " 已损坏（第 3 行"), std::string::npos)
        << get.err;
    EXPECT_NE(get.err.find("derud.ini.bad"), std::string::npos) << get.err;
    // The second run finds a clean file, so it gives the same answer with nothing on standard
    // error.
    const auto next =
        testing::Cli({"config", "get", "SYSTEM", "chkReDo", "--home", dir.Path().string()});
    EXPECT_EQ(next.out, "0\n");
    EXPECT_EQ(next.err, "");
}

// Whatever `config set` takes, `config get` gives back; what the file could
// not give back is refused and leaves the file as it was.
TEST(Config, CommandLineSetReadsBackOrIsRefused) {
    testing::TTempDir dir;
    const std::string home = dir.Path().string();
    // Each case runs set. A refusal must give status 1, its exact message plus a newline, and an
    // unchanged file. An accepted case must read back unchanged through get, which shows that
    // spaces around keys and values are kept, "=" and "]" may stand in a value, and an empty value
    // is allowed.
    const struct {
        const char* section;
        const char* key;
        const char* value;
        const char* refusal; // empty: taken and read back
    } cases[] = {
        {"SYSTEM", "edtProxyIP", "10.0.0.1", ""},
        {"窗口", " 键 名 ", "  中文 值 ", ""},
        {"S", "k", "a=b]", ""},
        {"[S", "k;", "", ""},
        {"S", "[k]", "v", "对不起，键名不能以“[”开头，也不能含有“=”！"},
        {"S", "a=b", "v", "对不起，键名不能以“[”开头，也不能含有“=”！"},
        {"S]", "k", "v", "对不起，节名不能含有“]”！"},
        {"S", "", "v", "对不起，节名和键名不能为空！"},
        {"S", "k", "a\tb", "对不起，设置的节名、键名和值不能含有控制字符！"},
        {"S", "k", "\x81", "对不起，设置的节名、键名或值含有 GBK 编码无法保存的字符！"},
        {"S", "k", "\xF0\x9F\x98\x80", "对不起，设置的节名、键名或值含有 GBK 编码无法保存的字符！"},
        {"S\xF0\x9F\x98\x80", "k", "v",
         "对不起，设置的节名、键名或值含有 GBK 编码无法保存的字符！"},
    };
    for (const auto& c : cases) {
        // Snapshot of the file before each set, to show that a refusal changes nothing.
        const std::string before = testing::ReadAll(dir.Path() / "derud.ini");
        const auto set = testing::Cli({"config", "set", c.section, c.key, c.value, "--home", home});
        if (*c.refusal) {
            EXPECT_EQ(set.status, 1) << c.key;
            EXPECT_EQ(set.err, std::string(c.refusal) + "\n") << c.key;
            EXPECT_EQ(testing::ReadAll(dir.Path() / "derud.ini"), before) << c.key;
            continue;
        }
        EXPECT_EQ(set.status, 0) << c.key << set.err;
        const auto get = testing::Cli({"config", "get", c.section, c.key, "--home", home});
        EXPECT_EQ(get.out, std::string(c.value) + "\n") << c.key;
    }
}

// Numbers of the configuration are held to what the settings window offers.
TEST(Config, NumbersStayInTheWindowsRanges) {
    // Each case writes one line in a fresh home and gives the expected redoTimes, clear and page
    // after startup. RedoTimes is clamped to 1..99, with a non-number giving 5; ClearFlt4Load and
    // pageConfig keep 0..2 and fall back to 0 outside it.
    struct Case {
        const char* key;
        const char* value;
        int redoTimes, clear, page;
    } cases[] = {
        {"edtRedoTimes", "100", 99, 0, 0},
        {"edtRedoTimes", "2147483647", 99, 0, 0},
        {"edtRedoTimes", "0", 1, 0, 0},
        {"edtRedoTimes", "-7", 1, 0, 0},
        {"edtRedoTimes", "12", 12, 0, 0},
        {"edtRedoTimes", "x", 5, 0, 0},
        {"ClearFlt4Load", "2", 5, 2, 0},
        {"ClearFlt4Load", "3", 5, 0, 0},
        {"ClearFlt4Load", "-1", 5, 0, 0},
        {"pageConfig", "2", 5, 0, 2},
        {"pageConfig", "3", 5, 0, 0},
        {"pageConfig", "-2147483648", 5, 0, 0},
    };
    for (const auto& c : cases) {
        testing::TTempDir dir;
        std::ofstream(dir.Path() / "derud.ini", std::ios::binary)
            << "[SYSTEM]\r\n"
            << c.key << "=" << c.value << "\r\n";
        TWorkbench wb;
        std::string error;
        ASSERT_TRUE(TLotteryInit::Run(wb, dir.Path().string(), error));
        ASSERT_EQ(wb.Options.RedoTimes, c.redoTimes) << c.key << "=" << c.value;
        // The undo list keeps one file per slot, so its file count follows the clamped RedoTimes.
        EXPECT_EQ(wb.UndoList->Capacity(), c.redoTimes) << c.value;
        EXPECT_EQ(wb.UndoList->Files().size(), static_cast<size_t>(c.redoTimes)) << c.value;
        EXPECT_EQ(wb.Options.ClearFlt4Load, c.clear) << c.key << "=" << c.value;
        EXPECT_EQ(wb.Options.PageConfig, c.page) << c.key << "=" << c.value;
    }
}

// The undo history itself never keeps more slots than the window offers.
TEST(Config, UndoDepthIsBounded) {
    TChipStream store;
    TUnDoList undo(std::filesystem::temp_directory_path(), store);
    // Capacity is clamped to 1..99, and the number of slot files matches it in each case, both
    // growing and shrinking within the same list.
    for (const auto& [asked, kept] : std::vector<std::pair<int, int>>{
             {0, 1}, {-3, 1}, {1, 1}, {99, 99}, {100, 99}, {1000, 99}}) {
        undo.SetCapacity(asked);
        ASSERT_EQ(undo.Capacity(), kept) << asked;
        ASSERT_EQ(undo.Files().size(), static_cast<size_t>(kept)) << asked;
    }
    undo.SetCapacity(std::numeric_limits<int>::max());
    // Even the largest int lands on kMaxCapacity.
    EXPECT_EQ(undo.Capacity(), TUnDoList::kMaxCapacity);
}

TEST(Config, KnownDefaults) {
    // DefaultFor answers from the built-in defaults; a folder-based default is built from the
    // given program folder, and an unknown section and key give an empty string.
    const TProgramFolder folder("/data/vq");
    EXPECT_EQ(DefaultFor("SYSTEM", "edtRedoTimes", folder), "5");
    EXPECT_EQ(DefaultFor("LotStat", "DefaultIssues", folder), "30");
    EXPECT_EQ(DefaultFor("frmFltValidate", "edtAChip", folder), "31031031031031");
    EXPECT_EQ(DefaultFor("SYSTEM", "DbPassword", folder), "Rk7! pQ#t &Lm");
    EXPECT_EQ(DefaultFor("SYSTEM", "DefaultChipDir", folder), "/data/vq/User/");
    EXPECT_EQ(DefaultFor("nowhere", "x", folder), "");
}

} // namespace
} // namespace velquor
