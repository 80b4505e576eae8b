#include "core/text_codec.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/test_support.h"

namespace velquor {
namespace {

TEST(TextCodec, GbkRoundTrip) {
    const std::string text = "中国足球胜负彩票 0(103)3";
    const auto gbk = Utf8ToGbk(text);
    ASSERT_TRUE(gbk);
    EXPECT_EQ(gbk->size(), 8 * 2 + 8u); // two bytes a Chinese character
    EXPECT_EQ(GbkToUtf8(*gbk), text);
}

TEST(TextCodec, RefusesWhatCannotBeConverted) {
    EXPECT_FALSE(GbkToUtf8("\x81"));             // truncated double-byte character
    EXPECT_FALSE(Utf8ToGbk("\xe4\xb8"));         // truncated UTF-8
    EXPECT_FALSE(Utf8ToGbk("\xf0\x9f\x98\x80")); // an emoji has no GBK form
    EXPECT_FALSE(IsValidUtf8("\xc0\xaf"));       // overlong
    EXPECT_TRUE(IsValidUtf8("彩票"));
}

TEST(TextCodec, LineEndings) {
    EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines("a\r\n"), (std::vector<std::string>{"a"}));
    EXPECT_EQ(SplitLines("a\n\nb"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(SplitLines("").empty());
    EXPECT_EQ(JoinLinesCrLf({"a", "b"}), "a\r\nb\r\n");
}

TEST(TextCodec, GbkFilesWithCrLf) {
    testing::TTempDir dir;
    const auto path = dir.Path() / "t.txt";
    ASSERT_TRUE(WriteGbkLines(path, {"第一行", "2"}));
    EXPECT_EQ(testing::ReadAll(path), *Utf8ToGbk("第一行") + "\r\n2\r\n");
    EXPECT_EQ(ReadGbkLines(path), (std::vector<std::string>{"第一行", "2"}));
    // a character GBK lacks: refused, the file stays as it was
    EXPECT_FALSE(WriteGbkLines(path, {"\xf0\x9f\x98\x80"}));
    EXPECT_EQ(ReadGbkLines(path), (std::vector<std::string>{"第一行", "2"}));
    // no temporary file is left behind
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) ++files;
    EXPECT_EQ(files, 1);
}

TEST(TextCodec, FailedSaveKeepsTheOldFile) {
    testing::TTempDir dir;
    const auto path = dir.Path() / "keep.txt";
    ASSERT_TRUE(SaveFileAtomic(path, "old"));
    EXPECT_FALSE(SaveFileAtomic(dir.Path() / "missing" / "x.txt", "new"));
    if (geteuid() != 0) { // root writes anywhere
        chmod(dir.Path().c_str(), 0500);
        EXPECT_FALSE(SaveFileAtomic(path, "new"));
        chmod(dir.Path().c_str(), 0700);
    }
    EXPECT_EQ(testing::ReadAll(path), "old");
    EXPECT_FALSE(ReadFileBytes(dir.Path() / "absent"));
}

} // namespace
} // namespace velquor
