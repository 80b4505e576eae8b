#include "app/config.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/lottery_init.h"
#include "core/ext_ini_file.h"
#include "support/test_support.h"

namespace velquor {
namespace {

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
    EXPECT_EQ(v.DefaultChipDir, dir.Path() / "User" / "");
    EXPECT_TRUE(wb.UndoList->Enabled());
    EXPECT_EQ(wb.UndoList->Capacity(), 5);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "derud.ini"));
}

TEST(Config, WrittenValuesApply) {
    testing::TTempDir dir;
    TWorkbench wb;
    std::string error;
    ASSERT_TRUE(TLotteryInit::Run(wb, dir.Path().string(), error));
    TConfigValues v = wb.Options;
    v.ReDo = false;
    v.RedoTimes = 8;
    v.ClearFlt4Load = 2;
    v.Write(*wb.Config);
    wb.ApplyConfig();
    EXPECT_FALSE(wb.UndoList->Enabled());
    EXPECT_EQ(wb.UndoList->Capacity(), 8);
    const TExtIniFile onDisk(dir.Path() / "derud.ini");
    EXPECT_EQ(onDisk.ReadString("SYSTEM", "chkReDo", "?"), "0");
    EXPECT_EQ(onDisk.ReadString("SYSTEM", "ShowFltInfo", "?"), "1 ");
    EXPECT_EQ(onDisk.ReadString("SYSTEM", "ClearFlt4Load", "?"), "2");
}

TEST(Config, UnreadableFileIsSetAside) {
    testing::TTempDir dir;
    std::ofstream(dir.Path() / "derud.ini", std::ios::binary)
        << "[SYSTEM]\r\nedtRedoTimes=\x81\r\n";
    TWorkbench wb;
    std::string error;
    ASSERT_TRUE(TLotteryInit::Run(wb, dir.Path().string(), error));
    EXPECT_EQ(wb.Options.RedoTimes, 5);
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "derud.ini.bad"));
    ASSERT_EQ(wb.StartupNotes.size(), 1u);
    EXPECT_NE(wb.StartupNotes[0].find("derud.ini.bad"), std::string::npos);
}

TEST(Config, KnownDefaults) {
    const TProgramFolder folder("/data/vq");
    EXPECT_EQ(DefaultFor("SYSTEM", "edtRedoTimes", folder), "5");
    EXPECT_EQ(DefaultFor("LotStat", "DefaultIssues", folder), "30");
    EXPECT_EQ(DefaultFor("frmFltValidate", "edtAChip", folder), "31031031031031");
    EXPECT_EQ(DefaultFor("SYSTEM", "DefaultChipDir", folder), "/data/vq/User/");
    EXPECT_EQ(DefaultFor("nowhere", "x", folder), "");
}

} // namespace
} // namespace velquor
