#include "core/lot_fs_chip_model.h"

#include <gtest/gtest.h>

#include "core/a_chip_func.h"

namespace velquor {
namespace {

TEST(CompoundPanelModel, ClickCycles) {
    // clicks on match 1: cell index per click, then the expected item
    struct Case {
        std::vector<int> clicks;
        std::string item;
    } cases[] = {
        {{0}, "0"},
        {{0, 0}, "1"},
        {{0, 0, 0}, "3"},
        {{0, 0, 0, 0}, "0"}, // the banker cell never goes blank
        {{1}, ""},           // ignored while the banker is blank
        {{0, 1}, "01"},
        {{0, 1, 1}, "03"},
        {{0, 1, 1, 1}, "0"}, // the second cell cycles back to blank
        {{0, 1, 2}, "013"},
        {{0, 1, 1, 2}, "031"},
        {{0, 1, 2, 2}, "01"},
        {{0, 1, 2, 0}, "1"}, // a click on the banker clears the later cells
        {{0, 0, 1, 2}, "103"},
        {{0, 2}, "0"}, // third cell ignored while the second is blank
    };
    for (const auto& c : cases) {
        TLotFsChipModel m;
        for (int cell : c.clicks) m.LeftClick(0, cell);
        EXPECT_EQ(m.Item(0), c.item) << ::testing::PrintToString(c.clicks);
    }
}

TEST(CompoundPanelModel, RightClickClearsDragCellsOnly) {
    TLotFsChipModel m;
    m.SetItem(0, "103");
    EXPECT_FALSE(m.RightClick(0, 0));
    EXPECT_EQ(m.Item(0), "103");
    EXPECT_TRUE(m.RightClick(0, 2));
    EXPECT_EQ(m.Item(0), "10");
    EXPECT_TRUE(m.RightClick(0, 1));
    EXPECT_EQ(m.Item(0), "1");
}

TEST(CompoundPanelModel, KeepBankerCompleteAndTexts) {
    TLotFsChipModel m;
    EXPECT_EQ(m.SizeLine(), "您选择了 0 个号码，共 0 注");
    EXPECT_EQ(m.CompoundText(), "##############");
    ASSERT_TRUE(m.SetFromText("0(103)3(01)31(03)10(013)1(03)33"));
    EXPECT_EQ(m.CompoundText(), "0(103)3(01)31(03)10(013)1(03)33");
    EXPECT_EQ(m.BankerText(), "01303101001033");
    EXPECT_EQ(m.SizeLine(), "2 个三选，3 个双选，共 72 注");
    m.KeepBanker(1);
    EXPECT_EQ(m.Item(1), "1");
    m.Complete(3);
    EXPECT_EQ(m.Item(3), "013");
    m.Complete(6);
    EXPECT_EQ(m.Item(6), "031"); // missing codes appended in the order 0, 1, 3
    m.KeepBankerAll();
    EXPECT_EQ(m.CompoundText(), "01303101001033");
    m.ClearAll();
    m.Complete(0);
    EXPECT_EQ(m.Item(0), "013");
    m.SelectAll();
    std::string all;
    for (int i = 0; i < kMatches; ++i) all += "(013)";
    EXPECT_EQ(m.CompoundText(), all);
}

TEST(CompoundPanelModel, SetFromBothFormsAndBadTexts) {
    TLotFsChipModel m;
    ASSERT_TRUE(m.SetFromText("310,30,0,31,01,13,3,1,0,3,301,3,01,3"));
    EXPECT_EQ(m.CompoundText(), "(310)(30)0(31)(01)(13)3103(301)3(01)3");
    EXPECT_FALSE(m.SetFromText("3(01)")); // two items
    EXPECT_EQ(m.CompoundText(), "3(01)############");
    EXPECT_TRUE(m.SetFromText("*#(3301)2xx3333333333"));
    EXPECT_EQ(m.Item(0), "013");
    EXPECT_EQ(m.Item(1), "");
    EXPECT_EQ(m.Item(2), "301"); // repeats dropped
    EXPECT_EQ(m.Item(3), "");    // 2 is no code of this lottery
}

TEST(CompoundPanelModel, RandomFillIsSeededAndWellFormed) {
    TLotFsChipModel a, b;
    a.RandomFill(42);
    b.RandomFill(42);
    EXPECT_EQ(a.CompoundText(), b.CompoundText());
    for (uint32_t seed = 0; seed < 50; ++seed) {
        TLotFsChipModel m;
        m.RandomFill(seed);
        for (int i = 0; i < kMatches; ++i) {
            const std::string item = m.Item(i);
            ASSERT_GE(item.size(), 1u);
            ASSERT_LE(item.size(), 3u);
        }
        EXPECT_EQ(TAChipFunc::CheckText(m.CompoundText()), "");
    }
}

TEST(CodePanelModel, ToggleColumnsAndInvert) {
    TLotCodeChipModel m;
    m.Toggle(0, '3');
    m.Toggle(0, '0');
    EXPECT_EQ(m.Item(0), "30"); // click order
    m.Toggle(0, '3');
    EXPECT_EQ(m.Item(0), "0");
    m.ToggleColumn('1');
    for (int i = 0; i < kMatches; ++i) EXPECT_TRUE(m.Selected(i, '1'));
    m.ToggleColumn('1'); // first match has it: switch the column off
    for (int i = 0; i < kMatches; ++i) EXPECT_FALSE(m.Selected(i, '1'));
    m.InvertAll();
    EXPECT_EQ(m.Item(0), "13");
    EXPECT_EQ(m.Item(1), "013");
    ASSERT_TRUE(m.SetFromText("#,*,31,0,0,0,0,0,0,0,0,0,0,0"));
    EXPECT_EQ(m.Item(0), "");
    EXPECT_EQ(m.Item(1), "013");
    EXPECT_EQ(m.Item(2), "31");
    EXPECT_EQ(m.CompoundText(), "#(013)(31)00000000000");
}

} // namespace
} // namespace velquor
