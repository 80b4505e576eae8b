/*
 * Tests the GBK INI file class. It loads a file into lines, leaving out damaged ones and refusing
 * whole files past its size or line limits. Reads look keys up in those lines, and writes edit the
 * lines and, unless AutoSave is off, write the file back in GBK with CRLF ends. The tests cover
 * lookup rules, where writes land, damage and limits, one-pass section reads, batch writes and
 * saving a damaged file.
 */
#include "core/ext_ini_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/text_codec.h"
#include "support/test_support.h"

namespace velquor {
namespace {

class IniTest : public ::testing::Test {
protected:
    // Each call overwrites the same t.ini, with the text converted to GBK and written in binary so
    // the CRLF ends stay as given.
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
    // 12x is not a whole number, so the default comes back, just as for a missing key.
    EXPECT_EQ(ini.ReadInteger("sys", "bad", 5), 5);
    EXPECT_EQ(ini.ReadInteger("sys", "none", 5), 5);
    // 1 with a trailing space still reads true and 0 reads false; anything else, such as yes,
    // gives the default.
    EXPECT_TRUE(ini.ReadBool("sys", "b1", false));
    EXPECT_FALSE(ini.ReadBool("sys", "b0", true));
    EXPECT_TRUE(ini.ReadBool("sys", "bx", true));
    EXPECT_FALSE(ini.ReadBool("sys", "bx", false));
    EXPECT_EQ(ini.ReadString("none", "n", "d"), "d");
    std::vector<std::string> keys;
    ini.ReadSection("投注", keys);
    // Only the keys before the empty line are listed, in file order.
    EXPECT_EQ(keys, (std::vector<std::string>{"软件", "Key"}));
}

TEST_F(IniTest, WritingRules) {
    const auto path = Write("[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n");
    TExtIniFile ini(path);
    ini.WriteString("a", "x", "10");  // replaced in place
    ini.WriteString("a", "z", "3");   // inserted before the empty line
    ini.WriteString("b", "w", "4");   // header's section runs to the end
    ini.WriteString("新", "k", "值"); // new section at the end
    // WriteBool stores 1 followed by a space, as the expected t=1 line shows, and ReadBool later
    // reads it back as true.
    ini.WriteBool("a", "t", true);
    ini.WriteInteger("b", "i", -7);
    // a later key of [b] goes before the next header
    EXPECT_EQ(ini.Lines(), (std::vector<std::string>{"[a]", "x=10", "z=3", "t=1 ", "", "[b]", "y=2",
                                                     "w=4", "i=-7", "[新]", "k=值"}));
    // The file on disk already holds every edit without an explicit Save, in GBK with CRLF after
    // each line.
    EXPECT_EQ(
        testing::ReadAll(path),
        *Utf8ToGbk(
            "[a]\r\nx=10\r\nz=3\r\nt=1 \r\n\r\n[b]\r\ny=2\r\nw=4\r\ni=-7\r\n[新]\r\nk=值\r\n"));
    EXPECT_TRUE(ini.ReadBool("a", "t", false));
    // Erasing a section removes its header, its keys and the empty line that ended it, so [b]
    // becomes the first line.
    ini.EraseSection("a");
    EXPECT_EQ(ini.Lines().front(), "[b]");
}

TEST_F(IniTest, UnsavedFileHasNoSections) {
    TExtIniFile ini(dir.Path() / "new.ini");
    ini.AutoSave = false;
    ini.WriteString("s", "k", "v");
    std::vector<std::string> keys;
    // ReadSection lists nothing for a section held only in memory, while ReadString already finds
    // the value; after Save the key is listed.
    ini.ReadSection("s", keys);
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(ini.ReadString("s", "k", ""), "v");
    ASSERT_TRUE(ini.Save());
    ini.ReadSection("s", keys);
    EXPECT_EQ(keys, std::vector<std::string>{"k"});
}

// A damaged line is left out and every other line is read; the section of
// a damaged header is cut off from the one before, so that its keys are not
// read as that section's.
TEST_F(IniTest, DamagedLinesAreLeftOut) {
    // Each load error names the first bad line and, when more lines fail, how many. In the clean
    // case the tab and the control byte are kept as text, and a lone trailing carriage return is
    // dropped.
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
        std::string error;
    } cases[] = {
        {"gbk", "[a]\r\nk=\x81\r\nj=2\r\n", {"[a]", "j=2"}, "第 2 行不是 GBK 编码的文本"},
        {"truncated", "[a]\r\nj=2\r\nk=\xb9", {"[a]", "j=2"}, "第 3 行不是 GBK 编码的文本"},
        {"nul", std::string("[a]\nk=\0v\nj=2\n", 12), {"[a]", "j=2"}, "第 2 行含有非文本字符"},
        {"header",
         "[a]\r\nx=1\r\n[b\xff]\r\ny=3\r\n[c]\r\nz=4\r\n",
         {"[a]", "x=1", "", "y=3", "[c]", "z=4"},
         "第 3 行不是 GBK 编码的文本"},
        {"several",
         "\x81\r\n[a]\r\n\x01\r\nj=2",
         {"[a]", "j=2"},
         "第 1 行不是 GBK 编码的文本，共 2 行无法读取"},
        {"clean",
         "[a]\tx\r\nj=2;\x07"
         "3\r",
         {"[a]\tx", "j=2;\x07"
                    "3"},
         ""},
    };
    for (const auto& c : cases) {
        const auto path = dir.Path() / c.name;
        std::ofstream(path, std::ios::binary) << c.bytes;
        const TExtIniFile ini(path);
        EXPECT_EQ(ini.Lines(), c.lines) << c.name;
        EXPECT_EQ(ini.LoadError(), c.error) << c.name;
        EXPECT_FALSE(ini.Refused()) << c.name;
    }
    // The damaged header was replaced by an empty line, which ends [a], so y is not found under
    // [a]; [c] after it reads normally.
    const TExtIniFile header(dir.Path() / "header");
    EXPECT_EQ(header.ReadString("a", "y", "-"), "-");
    EXPECT_EQ(header.ReadString("c", "z", "-"), "4");
    EXPECT_EQ(header.SkippedLines(), 1u);
}

// Long lines are read whatever their length; only whole files beyond the
// bounds are refused.
TEST_F(IniTest, FilesAreBoundedNotLines) {
    // 2 << 20 bytes make one value of 2 MiB.
    const std::string longValue(2 << 20, '1');
    const auto longFile = dir.Path() / "long";
    std::ofstream(longFile, std::ios::binary) << "[a]\r\nk=" << longValue << "\r\nj=2\r\n";
    const TExtIniFile ini(longFile);
    EXPECT_EQ(ini.LoadError(), "");
    EXPECT_EQ(ini.ReadString("a", "k", ""), longValue);
    EXPECT_EQ(ini.ReadString("a", "j", ""), "2");

    // lines longer than a piece of reading: GBK text, and a damaged one
    std::string chinese;
    for (int i = 0; i < 40000; ++i) chinese += "过滤";
    const auto longGbk = dir.Path() / "longgbk";
    std::ofstream(longGbk, std::ios::binary)
        << *Utf8ToGbk("[a]\r\nk=" + chinese + "\r\n") << "d=" << std::string(70000, '3') << "\x81\n"
        << "j=2";
    const TExtIniFile gbk(longGbk);
    EXPECT_EQ(gbk.ReadString("a", "k", ""), chinese);
    // The line with the bad byte at its end is dropped whole, although most of it is valid, and
    // the next line still reads.
    EXPECT_EQ(gbk.ReadString("a", "d", "-"), "-");
    EXPECT_EQ(gbk.ReadString("a", "j", ""), "2");
    EXPECT_EQ(gbk.LoadError(), "第 3 行不是 GBK 编码的文本");

    // a line break split over two pieces of reading
    const auto split = dir.Path() / "split";
    // With the carriage return the first part is exactly 65536 bytes, so the first piece of
    // reading ends between the carriage return and the line feed. A count of 3 lines shows the
    // pair is still read as one break.
    const std::string first = "[a]\r\nk=" + std::string((1 << 16) - 8, 'x');
    ASSERT_EQ(first.size() + 1, 1u << 16);
    std::ofstream(split, std::ios::binary) << first << "\r\nj=2\r\n";
    EXPECT_EQ(TExtIniFile(split).LineCount(), 3u);

    struct Case {
        const char* name;
        std::uintmax_t sparseSize;
        size_t lineFeeds;
        const char* error;
    } cases[] = {
        {"huge", TExtIniFile::kMaxFileSize + 1, 0, "文件超过 32 MB"},
        {"feeds", 0, TExtIniFile::kMaxLineCount + 1, "文件超过 1000000 行"},
    };
    for (const auto& c : cases) {
        const auto path = dir.Path() / c.name;
        std::ofstream(path, std::ios::binary) << std::string(c.lineFeeds, '\n');
        // Resizing makes a sparse file past the size limit without writing its bytes.
        if (c.sparseSize) std::filesystem::resize_file(path, c.sparseSize);
        const TExtIniFile refused(path);
        EXPECT_TRUE(refused.Refused()) << c.name;
        EXPECT_EQ(refused.LoadError(), c.error) << c.name;
        EXPECT_EQ(refused.LineCount(), 0u) << c.name;
    }
    const auto most = dir.Path() / "most";
    std::ofstream(most, std::ios::binary) << std::string(TExtIniFile::kMaxLineCount, '\n');
    // Exactly kMaxLineCount line feeds are accepted, so the limit is inclusive.
    EXPECT_EQ(TExtIniFile(most).LineCount(), TExtIniFile::kMaxLineCount);
}

TEST_F(IniTest, SectionValuesInOnePass) {
    const TExtIniFile ini(
        Write("[过滤]\r\n;说明\r\na=1\r\nb=2=3\r\na=4\r\n=5\r\n\r\nc=6\r\n[容错]\r\nx=1\r\n"));
    std::vector<std::pair<std::string, std::string>> got;
    // There is one entry per line up to the empty line, and the comment line counts too. Each
    // value equals what ReadString returns for that name, so the second a repeats the first a's 1,
    // and the comment line and =5 both carry an empty name with 5.
    for (const auto& e : ini.ReadSectionValues("过滤")) got.emplace_back(e.Name, e.Value);
    EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>>{
                       {"", "5"}, {"a", "1"}, {"b", "2=3"}, {"a", "1"}, {"", "5"}}));
    for (const auto& [name, value] : got) EXPECT_EQ(ini.ReadString("过滤", name, "?"), value);
    TExtIniFile unsaved(dir.Path() / "new.ini");
    unsaved.AutoSave = false;
    unsaved.WriteString("s", "k", "v");
    // Like ReadSection, this sees nothing that has been written only in memory.
    EXPECT_TRUE(unsaved.ReadSectionValues("s").empty());
}

// Many keys written at once end as they would one after the other.
TEST_F(IniTest, WriteStringsEqualsWritingKeyAfterKey) {
    using Entries = std::vector<std::pair<std::string, std::string>>;
    // The cases cover a new file, a missing section, duplicate keys already present, a header at
    // the end with no line break, a key holding =, and no entries at all.
    struct Case {
        const char* before;
        const char* section;
        Entries entries;
    } cases[] = {
        {"", "过滤", {{"a", "1"}, {"b", "2"}, {"a", "3"}}},
        {"[x]\r\nk=1\r\n", "过滤", {{"a", "1"}, {"b", "2"}}},
        {"[过滤]\r\nb=0\r\nb=9\r\n\r\n[容错]\r\n", "过滤", {{"a", "1"}, {"b", "2"}, {"c", "3"}}},
        {"[投注]\r\nk=1\r\n[过滤]", "过滤", {{"a", "1"}, {"a", "2"}}},
        {"[过滤]\r\na=1=2\r\nx=0\r\n[容错]\r\n", "过滤", {{"a=1", "5"}, {"x", "1"}, {"y", "2"}}},
        {"[过滤]\r\n;说明\r\nx=0\r\n", "过滤", {}},
    };
    int n = 0;
    for (const auto& c : cases) {
        const auto one = dir.Path() / ("one" + std::to_string(n));
        const auto all = dir.Path() / ("all" + std::to_string(n++));
        std::ofstream(one, std::ios::binary) << *Utf8ToGbk(c.before);
        std::ofstream(all, std::ios::binary) << *Utf8ToGbk(c.before);
        TExtIniFile byOne(one), byAll(all);
        byOne.AutoSave = byAll.AutoSave = false;
        for (const auto& [k, v] : c.entries) byOne.WriteString(c.section, k, v);
        byAll.WriteStrings(c.section, c.entries);
        EXPECT_EQ(byAll.Lines(), byOne.Lines()) << c.before;
    }
}

// A damaged file read for its good lines is written back as those lines,
// unless it is to be kept as it is.
TEST_F(IniTest, SavingADamagedFile) {
    const auto path = dir.Path() / "d.ini";
    const std::string damaged = "[a]\r\nk=\x81\r\nj=2\r\n";
    std::ofstream(path, std::ios::binary) << damaged;
    {
        TExtIniFile ini(path);
        // Once the file is marked to be kept, saving fails with the given message and the damaged
        // bytes stay on disk.
        ini.KeepFileAsItIs("对不起，不能保存！");
        ini.WriteString("a", "n", "1");
        EXPECT_EQ(ini.SaveError(), "对不起，不能保存！");
        EXPECT_EQ(testing::ReadAll(path), damaged);
    }
    TExtIniFile ini(path);
    // Without that mark, saving writes only the lines that were read, and the result reloads
    // without error.
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(testing::ReadAll(path), "[a]\r\nj=2\r\n");
    EXPECT_EQ(TExtIniFile(path).LoadError(), "");
}

} // namespace
} // namespace velquor
