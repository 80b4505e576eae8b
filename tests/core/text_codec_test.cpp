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
    // a file larger than the reader takes is refused before it is read
    EXPECT_FALSE(ReadGbkLines(path, 4));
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

// What a save does to the file it replaces: the mode stays, a link stays a
// link and its target gets the new content.
TEST(TextCodec, SaveKeepsModeAndWritesThroughLinks) {
    namespace fs = std::filesystem;
    testing::TTempDir dir;
    const fs::path plain = dir.Path() / "plain.txt";
    ASSERT_TRUE(SaveFileAtomic(plain, "old"));
    chmod(plain.c_str(), 0600);
    ASSERT_TRUE(SaveFileAtomic(plain, "new"));
    struct stat st {};
    ASSERT_EQ(stat(plain.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(testing::ReadAll(plain), "new");

    fs::create_directory(dir.Path() / "real");
    const fs::path target = dir.Path() / "real" / "target.txt";
    ASSERT_TRUE(SaveFileAtomic(target, "old"));
    chmod(target.c_str(), 0640);
    struct TCase {
        const char* link;
        fs::path pointsTo;
    } cases[] = {
        {"absolute.txt", target},
        {"relative.txt", fs::path("real") / "target.txt"},
        {"chain.txt", "absolute.txt"}, // a link to a link
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const fs::path link = dir.Path() / c.link;
        fs::create_symlink(c.pointsTo, link);
        ASSERT_TRUE(SaveFileAtomic(link, std::string("via ") + c.link));
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
        EXPECT_EQ(testing::ReadAll(target), std::string("via ") + c.link);
        ASSERT_EQ(stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
    }

    // A dangling link makes its target.
    const fs::path dangling = dir.Path() / "dangling.txt";
    fs::create_symlink("made.txt", dangling);
    ASSERT_TRUE(SaveFileAtomic(dangling, "made"));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dangling)));
    EXPECT_EQ(testing::ReadAll(dir.Path() / "made.txt"), "made");

    // Nothing is left beside the files.
    for (const auto& e : fs::recursive_directory_iterator(dir.Path()))
        EXPECT_EQ(e.path().filename().string().find(".part"), std::string::npos) << e.path();
}

// Two files saved together are both replaced or both left as they were.
TEST(TextCodec, CommitAllIsAllOrNothing) {
    namespace fs = std::filesystem;
    testing::TTempDir dir;
    const fs::path a = dir.Path() / "a.txt", b = dir.Path() / "b.txt";
    ASSERT_TRUE(SaveFileAtomic(a, "old a"));

    {
        TAtomicFile fa(a), fb(b);
        ASSERT_TRUE(fa.Open() && fb.Open());
        ASSERT_TRUE(fa.Write("new a") && fb.Write("new b"));
        // b becomes a folder after its temporary file was made: its rename fails.
        fs::create_directory(b);
        fs::create_directory(b / "inside");
        EXPECT_FALSE(CommitAll({&fa, &fb}));
    }
    EXPECT_EQ(testing::ReadAll(a), "old a");
    fs::remove_all(b);

    {
        TAtomicFile fa(a), fb(b);
        ASSERT_TRUE(fa.Open() && fb.Open());
        ASSERT_TRUE(fa.Write("new a") && fb.Write("new b"));
        EXPECT_TRUE(CommitAll({&fa, &fb}));
    }
    EXPECT_EQ(testing::ReadAll(a), "new a");
    EXPECT_EQ(testing::ReadAll(b), "new b");
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.Path())) ++files;
    EXPECT_EQ(files, 2); // no temporary or kept copy left
}

} // namespace
} // namespace velquor
