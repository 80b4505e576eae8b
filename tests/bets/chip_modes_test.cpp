/*
 * Tests TChipModes's static helpers: mode labels with their guarantee, the row lookup by mode
 * name, parsing of min-max ranges and keep settings, and the message built after bets are
 * generated.
 */
#include "bets/chip_modes.h"

#include <gtest/gtest.h>

namespace velquor {
namespace {

TEST(ChipModes, LabelsAndParameters) {
    EXPECT_EQ(TChipModes::ModeLabel("普通胆拖", 0), "普通胆拖(中14保14)");
    // Outside the shrink page the level argument leaves the label unchanged.
    EXPECT_EQ(TChipModes::ModeLabel("全排列", 2), "全排列(中14保14)");
    // On the shrink page the level chosen lowers the guarantee.
    EXPECT_EQ(TChipModes::ModeLabel("标准缩水", 0), "标准缩水(中14保13)");
    // Level 0 already gives one below 14, and level 2 gives three below.
    EXPECT_EQ(TChipModes::ModeLabel("加胆缩水", 2), "加胆缩水(中14保11)");
    EXPECT_EQ(TChipModes::RowOf("智能胆拖"), nullptr);
    EXPECT_EQ(TChipModes::RowOf("冷号注水")->Page, "注水");

    struct TCase {
        const char* text;
        bool ok;
        int min, max;
    };
    // A max above 14 is cut to 14 rather than refused; a lone number or a non-digit bound is
    // refused.
    for (const TCase& c :
         {TCase{"6-10", true, 6, 10}, TCase{"0-14", true, 0, 14}, TCase{"10-145", true, 10, 14},
          TCase{"6", false, 0, 0}, TCase{"a-3", false, 0, 0}}) {
        int min = 0, max = 0;
        EXPECT_EQ(TChipModes::ReadRange(c.text, min, max), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(min, c.min) << c.text;
            EXPECT_EQ(max, c.max) << c.text;
        }
    }
    std::string level, mask;
    EXPECT_TRUE(TChipModes::SplitKeepSetting("中14保12:YYnnnnnnnnnnnn", level, mask));
    EXPECT_EQ(level, "中14保12");
    EXPECT_EQ(mask, "YYnnnnnnnnnnnn");
    // The level before the colon must not be empty, and a text without a colon is refused.
    EXPECT_FALSE(TChipModes::SplitKeepSetting(":YYnn", level, mask));
    EXPECT_FALSE(TChipModes::SplitKeepSetting("中14保12", level, mask));
}

TEST(ChipModes, GeneratedMessage) {
    // The elapsed 547 milliseconds are shown as 0.547 seconds.
    EXPECT_EQ(TChipModes::GeneratedMessage("2 个三选，1 个双选，共 18 注", 18, 547),
              "投注原式：2 个三选，1 个双选，共 18 注\r\n处理后为：18 注\r耗时：0.547秒\r\n\r\n"
              "您可以使用条件过滤对投注结果进行进一步优化。");
}

} // namespace
} // namespace velquor
