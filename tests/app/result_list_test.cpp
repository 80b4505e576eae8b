#include "app/result_list.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>

#include "bets/chip_stream.h"
#include "bets/un_do_list.h"
#include "support/test_support.h"

namespace velquor {
namespace {

struct TPagingCase {
    const char* name;
    const char* text;
    int delta;
    int32_t pageCount;
    std::optional<int32_t> page;
};

class ResultListPaging : public ::testing::TestWithParam<TPagingCase> {};

TEST_P(ResultListPaging, TargetPage) {
    const auto& c = GetParam();
    EXPECT_EQ(TResultList::TargetPage(c.text, c.delta, c.pageCount), c.page) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResultListPaging,
    ::testing::Values(TPagingCase{"next page", "2", +1, 5, 3},
                      TPagingCase{"previous page", "2", -1, 5, 1},
                      TPagingCase{"jump as typed", "4", 0, 5, 4},
                      TPagingCase{"next on the last page stays", "5", +1, 5, 5},
                      TPagingCase{"previous on the first page stays", "1", -1, 5, 1},
                      TPagingCase{"jump to 0 shows page 1", "0", 0, 5, 1},
                      TPagingCase{"jump beyond the end shows the last", "99", 0, 5, 5},
                      TPagingCase{"empty result shows page 0", "1", 0, 0, 0},
                      TPagingCase{"blanks around the number", " 3 ", 0, 5, 3},
                      TPagingCase{"empty text", "", 0, 5, std::nullopt},
                      TPagingCase{"letters", "2a", +1, 5, std::nullopt},
                      TPagingCase{"too large for a number", "99999999999", 0, 5, std::nullopt},
                      TPagingCase{"largest number moved on", "2147483647", +1, 5, 5}),
    [](const auto& info) {
        std::string name;
        for (const char c : std::string(info.param.name)) name += std::isalnum(c) ? c : '_';
        return name;
    });

TEST(ResultList, SplitRow) {
    EXPECT_EQ(TResultList::SplitRow(" 12=31031031031031"),
              std::make_pair(std::string("12"), std::string("31031031031031")));
    EXPECT_EQ(TResultList::SplitRow(" 1=3(10)333333333333"),
              std::make_pair(std::string("1"), std::string("3(10)333333333333")));
    EXPECT_EQ(TResultList::SplitRow("no number"),
              std::make_pair(std::string(), std::string("no number")));
}

class ResultListLoad : public ::testing::Test {
protected:
    void Write(const std::filesystem::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    testing::TTempDir dir;
    TChipStream store;
    TUnDoList undo{dir.Path(), store};
};

TEST_F(ResultListLoad, GoodFileIsLoadedAfterABackup) {
    store.AddText("33333333333333");
    const auto file = dir.Path() / "r.txt";
    Write(file, "31031031031031\r\n(31)1111111111111\r\n");
    const auto outcome = TResultList::Load(store, &undo, file);
    EXPECT_TRUE(outcome.Loaded);
    EXPECT_TRUE(outcome.BackedUp);
    EXPECT_EQ(outcome.Message, "");
    EXPECT_EQ(store.TotalBets(), 3);
    ASSERT_TRUE(undo.CanUndo());
    undo.Undo();
    EXPECT_EQ(store.TotalBets(), 1);
}

TEST_F(ResultListLoad, RefusedFileLeavesTheStore) {
    store.AddText("33333333333333");
    const auto file = dir.Path() / "r.zsf";
    Write(file, "not a result file at all");
    const auto outcome = TResultList::Load(store, &undo, file);
    EXPECT_FALSE(outcome.Loaded);
    EXPECT_TRUE(outcome.BackedUp);
    EXPECT_EQ(outcome.Message, kMsgLoadResultFailed);
    EXPECT_EQ(store.TotalBets(), 1);
}

TEST_F(ResultListLoad, MissingFileDoesNothing) {
    store.AddText("33333333333333");
    for (const auto& file : {dir.Path() / "none.txt", dir.Path()}) {
        const auto outcome = TResultList::Load(store, &undo, file);
        EXPECT_FALSE(outcome.Loaded);
        EXPECT_FALSE(outcome.BackedUp);
        EXPECT_EQ(outcome.Message, "");
    }
    EXPECT_FALSE(undo.CanUndo());
    EXPECT_EQ(store.TotalBets(), 1);
}

TEST_F(ResultListLoad, DisabledHistoryStillLoads) {
    undo.SetEnabled(false);
    const auto file = dir.Path() / "r.txt";
    Write(file, "31031031031031\r\n");
    const auto outcome = TResultList::Load(store, &undo, file);
    EXPECT_TRUE(outcome.Loaded);
    EXPECT_FALSE(outcome.BackedUp);
}

} // namespace
} // namespace velquor
