/*
 * Runs the scheme show command on GBK scheme files in a temporary folder and checks its exact
 * output, error text and exit status. The first test reads one well-formed file; the second goes
 * through a table of odd shapes and a file with a byte that is not GBK.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cli/cli.h"
#include "core/text_codec.h"
#include "support/test_support.h"

namespace velquor {
namespace {

TEST(SchemeShow, ListsFiltersInOrderWithTheTotal) {
    testing::TTempDir dir;
    const auto file = dir.Path() / "a.zcp";
    // The text is converted to GBK and written in binary mode, so the reader gets that encoding
    // with the CRLF line ends kept.
    std::ofstream(file, std::ios::binary)
        << *Utf8ToGbk("[投注]\r\n软件=足彩Velquor\r\n[过滤]\r\n常用过滤=胜场数:3~9;平场数:2~6;"
                      "积分和:9~32;\r\n定位过滤=E|0-1;\x07"
                      "1=3;\x07"
                      "2=1\r\n冷门过滤=3=0\r\n"
                      "[容错]\r\n常用过滤=胜场数|平场数\r\n高级过滤=定位过滤|\r\n总容错=Y|0-4\r\n");
    std::ostringstream out, err;
    ASSERT_EQ(RunCli({"scheme", "show", file.string()}, out, err), 0) << err.str();
    // Filters come out in file order with one item per line. The separator and the byte after it
    // are not shown, and the tolerance condition gains a trailing bar.
    EXPECT_EQ(out.str(), "常用过滤 参与总容错\n    胜场数:3~9\n    平场数:2~6\n    积分和:9~32\n"
                         "  容错条件：胜场数|平场数|\n"
                         "定位过滤 参与总容错\n    E|0-1\n    1=3\n    2=1\n"
                         "冷门过滤 不参与总容错\n    3=0\n"
                         "总容错：Y|0-4\n");
    EXPECT_EQ(err.str(), "");
}

// Shapes that INI readers pass over, and damaged files.
TEST(SchemeShow, ShapesAndDamage) {
    struct Case {
        const char* name;
        std::string content; // GBK unless raw
        bool raw;
        int status;
        std::string out, err;
    } cases[] = {
        {"notolerance.zcp", "[过滤]\r\n;说明\r\n冷门过滤=3=0\r\n常用过滤=胜场数:3~9;\r\n", false, 0,
         "冷门过滤 不参与总容错\n    3=0\n常用过滤 参与总容错\n    胜场数:3~9\n  容错条件：无\n"
         "总容错：\n",
         ""},
        // each filter once, with the text it ends up with
        {"twice.zcp",
         "[过滤]\r\n冷门过滤=3=0\r\n 冷门过滤 =1=1\r\n[容错]\r\n高级过滤=冷门过滤|\r\n", false, 0,
         "冷门过滤 参与总容错\n    1=1\n总容错：\n", ""},
        {"bytes.zcp", "[过滤]\r\n\x81\r\n", true, 1, "",
         "对不起，投注方案文件格式错误（第 2 行不是 GBK 编码的文本）！\n"},
    };
    testing::TTempDir dir;
    for (const auto& c : cases) {
        const auto file = dir.Path() / c.name;
        // Raw cases are written byte for byte so that an invalid byte reaches the reader; the
        // other cases go through the UTF-8 to GBK conversion.
        std::ofstream(file, std::ios::binary) << (c.raw ? c.content : *Utf8ToGbk(c.content));
        const auto run = testing::Cli({"scheme", "show", file.string()});
        EXPECT_EQ(run.status, c.status) << c.name;
        EXPECT_EQ(run.out, c.out) << c.name;
        EXPECT_EQ(run.err, c.err) << c.name;
    }
}

} // namespace
} // namespace velquor
