#include "app/system_info.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace velquor {
namespace {

TEST(SystemInfo, MemoryFromMeminfo) {
    TSystemInfo info;
    info.ParseMeminfo("MemTotal:       16318480 kB\nMemFree:         1000000 kB\n"
                      "MemAvailable:    8159240 kB\nBuffers:          345600 kB\n");
    EXPECT_EQ(info.TotalMemory, 16318480LL * 1024);
    EXPECT_EQ(info.AvailableMemory, 8159240LL * 1024);
    EXPECT_EQ(TSystemInfo::MemoryText(info.TotalMemory), "15936 MB");

    TSystemInfo old; // kernels before MemAvailable
    old.ParseMeminfo("MemTotal: 2048 kB\nMemFree: 1024 kB\n");
    EXPECT_EQ(old.AvailableMemory, 1024 * 1024);

    TSystemInfo broken;
    broken.ParseMeminfo("MemTotal: lots\ngarbage without colon\n");
    EXPECT_EQ(broken.TotalMemory, 0);
    EXPECT_EQ(broken.AvailableMemory, 0);
}

TEST(SystemInfo, MemoryTextRounds) {
    EXPECT_EQ(TSystemInfo::MemoryText(0), "0 MB");
    EXPECT_EQ(TSystemInfo::MemoryText(1048576 / 2 - 1), "0 MB");
    EXPECT_EQ(TSystemInfo::MemoryText(1048576 / 2), "1 MB");
    EXPECT_EQ(TSystemInfo::MemoryText(3 * 1048576 + 1048576 / 2), "4 MB");
}

TEST(SystemInfo, ProcessorKind) {
    const std::pair<const char*, const char*> cases[] = {
        {"cpu family\t: 3\n", "Intel 80386"},
        {"cpu family\t: 4\n", "Intel 80486"},
        {"cpu family\t: 5\n", "Intel Pentium"},
        {"cpu family\t: 6\n", "其他类型"},
        {"processor : 0\nCPU part : 0xd0c\n", "其他类型"},
    };
    for (const auto& [cpuinfo, kind] : cases) {
        TSystemInfo info;
        info.ParseCpuinfo(cpuinfo);
        EXPECT_EQ(info.ProcessorKind, kind) << cpuinfo;
    }
    TSystemInfo info;
    info.Processors = 2;
    EXPECT_EQ(info.CpuText(), "其他类型 × 2");
}

TEST(SystemInfo, ThisMachine) {
    const TSystemInfo info = TSystemInfo::Read();
    EXPECT_GE(info.Processors, 1);
    EXPECT_GE(info.TotalMemory, info.AvailableMemory);
}

TEST(SystemInfo, Texts) {
    EXPECT_EQ(ScreenSizeText(1920, 1080), "1920 × 1080");
    EXPECT_EQ(InvalidPathMessage("/no/such"), "“/no/such”不是有效的路径");
}

TEST(SystemInfo, ExistingFolder) {
    testing::TTempDir dir;
    EXPECT_TRUE(IsExistingFolder(dir.Path()));
    EXPECT_FALSE(IsExistingFolder(dir.Path() / "missing"));
    EXPECT_FALSE(IsExistingFolder({}));
}

} // namespace
} // namespace velquor
