#include "core/ext_ini_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/text_codec.h"
#include "support/test_support.h"

namespace velquor {
namespace {

class IniTest : public ::testing::Test {
protected:
    std::filesystem::path Write(std::string_view utf8) {
        const auto path = dir.Path() / "t.ini";
        std::ofstream(path, std::ios::binary) << *Utf8ToGbk(utf8);
        return path;
    }
    testing::TTempDir dir;
};

TEST_F(IniTest, ReadingRules) {
    const TExtIniFile ini(
        Write("[投注]\r\n软件=足彩Velquor\r\nKey= spaced "
              "\r\n\r\nAfter=gone\r\n[sys]\r\nn=12\r\nb1=1 \r\nb0=0\r\nbx=yes\r\nbad=12x\r\n"));
    EXPECT_EQ(ini.ReadString("投注", "软件", "?"), "足彩Velquor");
    EXPECT_EQ(ini.ReadString("投注", "Key", "?"), " spaced "); // untrimmed
    EXPECT_EQ(ini.ReadString("投注", "key", "?"), "?");        // keys are case-sensitive
    EXPECT_EQ(ini.ReadString("投注", "After", "?"), "?");      // an empty line ends the section
    EXPECT_EQ(ini.ReadString("SYS", "n", "?"), "12");          // headers are not
    EXPECT_EQ(ini.ReadInteger("sys", "n", 5), 12);
    EXPECT_EQ(ini.ReadInteger("sys", "bad", 5), 5);
    EXPECT_EQ(ini.ReadInteger("sys", "none", 5), 5);
    EXPECT_TRUE(ini.ReadBool("sys", "b1", false));
    EXPECT_FALSE(ini.ReadBool("sys", "b0", true));
    EXPECT_TRUE(ini.ReadBool("sys", "bx", true));
    EXPECT_FALSE(ini.ReadBool("sys", "bx", false));
    EXPECT_EQ(ini.ReadString("none", "n", "d"), "d");
    std::vector<std::string> keys;
    ini.ReadSection("投注", keys);
    EXPECT_EQ(keys, (std::vector<std::string>{"软件", "Key"}));
}

TEST_F(IniTest, WritingRules) {
    const auto path = Write("[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n");
    TExtIniFile ini(path);
    ini.WriteString("a", "x", "10");  // replaced in place
    ini.WriteString("a", "z", "3");   // inserted before the empty line
    ini.WriteString("b", "w", "4");   // header's section runs to the end
    ini.WriteString("新", "k", "值"); // new section at the end
    ini.WriteBool("a", "t", true);
    ini.WriteInteger("b", "i", -7);
    // a later key of [b] goes before the next header
    EXPECT_EQ(ini.Lines(), (std::vector<std::string>{"[a]", "x=10", "z=3", "t=1 ", "", "[b]", "y=2",
                                                     "w=4", "i=-7", "[新]", "k=值"}));
    EXPECT_EQ(
        testing::ReadAll(path),
        *Utf8ToGbk(
            "[a]\r\nx=10\r\nz=3\r\nt=1 \r\n\r\n[b]\r\ny=2\r\nw=4\r\ni=-7\r\n[新]\r\nk=值\r\n"));
    EXPECT_TRUE(ini.ReadBool("a", "t", false));
    ini.EraseSection("a");
    EXPECT_EQ(ini.Lines().front(), "[b]");
}

TEST_F(IniTest, UnsavedFileHasNoSections) {
    TExtIniFile ini(dir.Path() / "new.ini");
    ini.AutoSave = false;
    ini.WriteString("s", "k", "v");
    std::vector<std::string> keys;
    ini.ReadSection("s", keys);
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(ini.ReadString("s", "k", ""), "v");
    ASSERT_TRUE(ini.Save());
    ini.ReadSection("s", keys);
    EXPECT_EQ(keys, std::vector<std::string>{"k"});
}

TEST_F(IniTest, HostileFilesLoadEmptyWithAReason) {
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"gbk", "[a]\r\nk=\x81\r\n"},
        {"nul", std::string("[a]\r\nk=\0v\r\n", 10)},
        {"long", "[a]\r\nk=" + std::string(2 << 20, '1') + "\r\n"},
    };
    for (const auto& c : cases) {
        const auto path = dir.Path() / c.name;
        std::ofstream(path, std::ios::binary) << c.bytes;
        const TExtIniFile ini(path);
        EXPECT_FALSE(ini.LoadError().empty()) << c.name;
        EXPECT_TRUE(ini.Lines().empty()) << c.name;
    }
}

} // namespace
} // namespace velquor
