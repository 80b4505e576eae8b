/*
 * Checks the filter dialog's text helpers against fixed cases. SplitText takes leading "E|min-max"
 * and "S|min-max" lines off a filter text and JoinText puts them back. StepRange moves one bound
 * of a condition's range within given limits. TConditionList keeps a usable selection after edits,
 * and SimulationBet accepts only a whole typed bet.
 */
#include "filters/filter_dialog.h"

#include <gtest/gtest.h>

namespace velquor {
namespace {

// A malformed tolerance line such as "E|x-2" stays a plain condition with CanErr off, and an "S|"
// line sets only CanSupErr, leaving ErrMin and ErrMax at zero.
TEST(FilterDialog, ToleranceLinesSplitAndJoin) {
    struct TCase {
        std::string text;
        bool canErr;
        int errMin, errMax;
        bool canSupErr;
        std::string conditions;
    };
    const std::vector<TCase> cases{
        {"E|1-2\r\nK|平场数:YYYnnnnnnnnnnn:1~2", true, 1, 2, false, "K|平场数:YYYnnnnnnnnnnn:1~2"},
        {"e|0-3\r\nS|1-4\r\na\r\nb", true, 0, 3, true, "a\r\nb"},
        {"S|1-4\r\na", false, 0, 0, true, "a"},
        {"a\r\nb", false, 0, 0, false, "a\r\nb"},
        // The one-line form of scheme files: ";" for CR, 0x07 for LF.
        {"E|2-5;\x07"
         "a;\x07"
         "b",
         true, 2, 5, false, "a\r\nb"},
        // Lines already broken keep a ";" of their own (a media name, say).
        {"E|2-5\r\nY|周报;x|3|1-2|0-3|保留\r\nb", true, 2, 5, false,
         "Y|周报;x|3|1-2|0-3|保留\r\nb"},
        {"E|x-2\r\na", false, 0, 0, false, "E|x-2\r\na"},
        {"  ", false, 0, 0, false, ""},
    };
    for (const auto& c : cases) {
        const TFilterTextParts p = TFilterDialog::SplitText(c.text);
        EXPECT_EQ(p.CanErr, c.canErr) << c.text;
        EXPECT_EQ(p.ErrMin, c.errMin) << c.text;
        EXPECT_EQ(p.ErrMax, c.errMax) << c.text;
        EXPECT_EQ(p.CanSupErr, c.canSupErr) << c.text;
        EXPECT_EQ(p.Conditions, c.conditions) << c.text;
    }
    TFilterTextParts parts = TFilterDialog::SplitText("E|1-2\r\nS|3-4\r\na");
    // JoinText writes the "E|" line before the "S|" line, and a false second argument drops the
    // "S|" line.
    EXPECT_EQ(TFilterDialog::JoinText(parts, true), "E|1-2\r\nS|3-4\r\na");
    // The over-tolerance line only while its box can be used.
    EXPECT_EQ(TFilterDialog::JoinText(parts, false), "E|1-2\r\na");
    parts.CanErr = false;
    EXPECT_EQ(TFilterDialog::JoinText(parts, false), "a");
}

// The bounds are 0 to 14, so stepping past them leaves the line unchanged but still returns true.
// A lower and upper bound may cross, as "3~3" stepped down to "3~2".
TEST(FilterDialog, StepRangeWithinBounds) {
    struct TCase {
        std::string line;
        bool onTolerance, upper;
        int step;
        std::string expected;
    };
    const std::vector<TCase> cases{
        {"平场数:YYYnnnnnnnnnnn:1~14", false, true, 1, "平场数:YYYnnnnnnnnnnn:1~14"},
        {"平场数:YYYnnnnnnnnnnn:1~14", false, false, 1, "平场数:YYYnnnnnnnnnnn:2~14"},
        {"平场数:YYYnnnnnnnnnnn:0~3", false, false, -1, "平场数:YYYnnnnnnnnnnn:0~3"},
        {"D|胜场数:YnYnYnYnYnYnYn:3~3", false, true, -1, "D|胜场数:YnYnYnYnYnYnYn:3~2"},
        {"媒体:x:6~10|1~2", false, true, 1, "媒体:x:6~11|1~2"},
        {"媒体:x:6~10|1~2", true, false, -1, "媒体:x:6~10|0~2"},
        {"媒体:x:6~10|1~2", true, true, 1, "媒体:x:6~10|1~3"},
    };
    for (const auto& c : cases) {
        std::string line = c.line;
        EXPECT_TRUE(TFilterDialog::StepRange(line, 0, 14, c.onTolerance, c.upper, c.step))
            << c.line;
        EXPECT_EQ(line, c.expected) << c.line;
    }
    // The line stays unchanged and the call returns false when there is no "~" range or no number.
    // It also fails when onTolerance is asked of a line with no "|" part.
    for (std::string line : {"no range", "a:b", "a:1~x", "a:1~2"}) {
        const std::string before = line;
        const bool onTolerance = before == "a:1~2";
        EXPECT_FALSE(TFilterDialog::StepRange(line, 0, 14, onTolerance, true, 1)) << before;
        EXPECT_EQ(line, before);
    }
}

TEST(FilterDialog, ConditionListKeepsAChoiceAfterDeleting) {
    TConditionList list;
    list.SetText("a\r\nb\r\nc\r\nd");
    // Delete and Replace return the index to select next: -1 when the list is empty, and
    // Replace(-1, ...) appends.
    EXPECT_EQ(list.Delete({1, 2}), 1); // "d" moves up into the place chosen
    EXPECT_EQ(list.Text(), "a\r\nd");
    EXPECT_EQ(list.Delete({1}), 0); // the last line went: the new last one
    EXPECT_EQ(list.Replace(-1, "x"), 1);
    EXPECT_EQ(list.Replace(0, "y"), 0);
    EXPECT_EQ(list.Text(), "y\r\nx");
    EXPECT_TRUE(list.Contains("x"));
    EXPECT_EQ(list.Delete({0, 1}), -1);
    EXPECT_EQ(list.Count(), 0);
}

TEST(FilterDialog, SimulationBetMustBeWhole) {
    std::string bet;
    // Surrounding blanks are trimmed. The result must be exactly 14 characters, so 13, 15, a "*"
    // or nothing is refused.
    EXPECT_TRUE(TFilterDialog::SimulationBet(" 31031031031031 ", 14, bet));
    EXPECT_EQ(bet, "31031031031031");
    for (const char* typed : {"3103103103103", "310310310310310", "3103103103103*", ""})
        EXPECT_FALSE(TFilterDialog::SimulationBet(typed, 14, bet)) << typed;
}

} // namespace
} // namespace velquor
