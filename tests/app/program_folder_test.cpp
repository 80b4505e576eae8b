/*
 * Checks where the program's home folder is found and how startup prepares it.
 * TProgramFolder::Locate picks the folder from an explicit path or environment variables, and
 * ProgramPath maps stored names onto it. TLotteryInit::Run creates the folders, merges a
 * lower-case data folder into Data and names the workbench's working files. The last test shows
 * that stores opened on the working names are copies of the workbench's in-memory stores.
 */
#include "app/program_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/lottery_init.h"
#include "support/test_support.h"

namespace velquor {
namespace {

// Sets or clears an environment variable for the life of the object.
class TEnvVar {
public:
    // The previous value is saved first so the destructor can put it back; a null value unsets the
    // variable.
    TEnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~TEnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

// The order of precedence is an explicit path, then VELQUOR_HOME, then XDG_DATA_HOME with velquor
// appended, then HOME/.local/share/velquor; each inner scope restores the variables on exit.
TEST(ProgramFolder, LocationPrecedence) {
    TEnvVar home("HOME", "/home/u");
    {
        TEnvVar a("VELQUOR_HOME", nullptr), b("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(TProgramFolder::Locate(std::nullopt), "/home/u/.local/share/velquor");
    }
    {
        TEnvVar a("VELQUOR_HOME", nullptr), b("XDG_DATA_HOME", "/xdg");
        EXPECT_EQ(TProgramFolder::Locate(std::nullopt), "/xdg/velquor");
    }
    {
        TEnvVar a("VELQUOR_HOME", "/vh"), b("XDG_DATA_HOME", "/xdg");
        EXPECT_EQ(TProgramFolder::Locate(std::nullopt), "/vh");
        EXPECT_EQ(TProgramFolder::Locate(std::string("/opt/h")), "/opt/h");
    }
}

TEST(ProgramFolder, ProgramPathResolvesRelativeNames) {
    const TProgramFolder folder("/data/vq");
    // Backslashes become separators and relative names are joined to the folder; absolute paths
    // pass through unchanged.
    EXPECT_EQ(folder.ProgramPath("Data\\derud.db"), "/data/vq/Data/derud.db");
    EXPECT_EQ(folder.ProgramPath("~CurTZ.tmp"), "/data/vq/~CurTZ.tmp");
    EXPECT_EQ(folder.ProgramPath("/abs/file"), "/abs/file");
}

TEST(ProgramFolder, FirstStartCreatesTheFolder) {
    testing::TTempDir dir;
    const auto home = dir.Path() / "new" / "home";
    TWorkbench wb;
    std::string error;
    // Missing parent folders are created, down to the User subfolder.
    ASSERT_TRUE(TLotteryInit::Run(wb, home.string(), error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(home));
    EXPECT_TRUE(std::filesystem::is_directory(home / "User"));
    EXPECT_EQ(wb.Names.CurResult, home / "~CurTZ.tmp");
    EXPECT_EQ(wb.Names.MediaTemplate, home / "Data" / "ZCMTSet.mtm");

    // a plain file in the way: refused with a message
    const auto blocked = dir.Path() / "file";
    std::ofstream(blocked) << "x";
    TWorkbench wb2;
    // A plain file at the home path makes startup fail with a message.
    EXPECT_FALSE(TLotteryInit::Run(wb2, blocked.string(), error));
    EXPECT_NE(error.find("对不起"), std::string::npos);
}

TEST(ProgramFolder, StartMovesTheLowerCaseDataFolderIntoData) {
    testing::TTempDir dir;
    const auto home = dir.Path() / "home";
    namespace fs = std::filesystem;
    const auto write = [](const fs::path& file, const char* text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    };
    // The lower-case folder holds three kinds of file: one whose name Data already uses with other
    // content, one found only in data, and one identical in both.
    write(home / "data" / "ZCMTSet.mtm", "old templates");
    write(home / "data" / "mt" / "a.zsm", "a");
    write(home / "data" / "same.txt", "same");
    write(home / "Data" / "ZCMTSet.mtm", "new templates");
    write(home / "Data" / "mt" / "b.zsm", "b");
    write(home / "Data" / "same.txt", "same");
    TWorkbench wb;
    std::string error;
    ASSERT_TRUE(TLotteryInit::Run(wb, home.string(), error)) << error;
    // After the merge the lower-case folder is gone. On a clash the Data file is kept and the
    // other is renamed with " (data)" before its extension; an identical file is dropped.
    EXPECT_FALSE(fs::exists(home / "data"));
    EXPECT_EQ(testing::ReadAll(home / "Data" / "ZCMTSet.mtm"), "new templates");
    EXPECT_EQ(testing::ReadAll(home / "Data" / "ZCMTSet (data).mtm"), "old templates");
    EXPECT_EQ(testing::ReadAll(home / "Data" / "mt" / "a.zsm"), "a");
    EXPECT_EQ(testing::ReadAll(home / "Data" / "mt" / "b.zsm"), "b");
    EXPECT_EQ(testing::ReadAll(home / "Data" / "same.txt"), "same");
    EXPECT_FALSE(fs::exists(home / "Data" / "same (data).txt"));
    EXPECT_EQ(wb.Names.MediaTemplate, home / "Data" / "ZCMTSet.mtm");
}

} // namespace
} // namespace velquor

namespace velquor {
namespace {

TEST(Workbench, StoresOnTheWorkingNamesAreCopies) {
    testing::TTempDir dir;
    TWorkbench wb;
    std::string error;
    ASSERT_TRUE(TLotteryInit::Run(wb, dir.Path().string(), error));
    ASSERT_TRUE(wb.CurrentStore && wb.FilterStore && wb.UndoList);
    wb.CurrentStore->AddText("31031031031031");
    wb.FilterStore->AddText("(01)3333333333333");
    // a stale file on disk under the working name is not what the copy holds
    TChipStream stale;
    stale.AddText("00000000000000");
    ASSERT_TRUE(stale.SaveToResultFile(wb.Names.CurResult));
    // CreateStore on CurResult or FltResult gives a copy of the matching in-memory store, not what
    // the file on disk holds.
    const auto copy = wb.CreateStore(wb.Names.CurResult);
    EXPECT_EQ(copy->Block(), wb.CurrentStore->Block());
    EXPECT_EQ(wb.CreateStore(wb.Names.FltResult)->Block(), wb.FilterStore->Block());
    // TempResult has no in-memory store, so it reads the disk: empty before the save, one record
    // after.
    EXPECT_EQ(wb.CreateStore(wb.Names.TempResult)->RecordCount(), 0);
    ASSERT_TRUE(stale.SaveToResultFile(wb.Names.TempResult));
    EXPECT_EQ(wb.CreateStore(wb.Names.TempResult)->RecordCount(), 1);
    // Undo slot files live in the home folder, numbered from 1.
    EXPECT_EQ(wb.UndoList->Files().front(), dir.Path() / "~undo1.tmp");
}

} // namespace
} // namespace velquor
