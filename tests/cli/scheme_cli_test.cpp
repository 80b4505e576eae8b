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
    std::ofstream(file, std::ios::binary)
        << *Utf8ToGbk("[投注]\r\n软件=足彩Velquor\r\n[过滤]\r\n常用过滤=a\r\n定位过滤=E|0-1;\x07"
                      "1=3;\x07"
                      "2=1\r\n冷门过滤=3=0\r\n"
                      "[容错]\r\n常用过滤=x\r\n高级过滤=定位过滤|\r\n总容错=Y|0-4\r\n");
    std::ostringstream out, err;
    ASSERT_EQ(RunCli({"scheme", "show", file.string()}, out, err), 0) << err.str();
    EXPECT_EQ(out.str(), "常用过滤 参与总容错\n    a\n"
                         "定位过滤 参与总容错\n    E|0-1\n    1=3\n    2=1\n"
                         "冷门过滤 不参与总容错\n    3=0\n"
                         "总容错：Y|0-4\n");

    const auto bad = dir.Path() / "b.zcp";
    std::ofstream(bad, std::ios::binary) << "[过滤]\r\n\x81\r\n";
    std::ostringstream out2, err2;
    EXPECT_EQ(RunCli({"scheme", "show", bad.string()}, out2, err2), 1);
    EXPECT_EQ(err2.str(), "对不起，投注方案文件格式错误（文件不是 GBK 编码的文本）！\n");
    EXPECT_EQ(out2.str(), "");
}

} // namespace
} // namespace velquor
