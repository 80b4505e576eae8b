/*
 * Tests how the bet input box classifies keys and normalises typed values. ClassifyInputKey looks
 * at the current text and a key and decides to pass the key, swallow it, insert a separator or
 * accept. NormalizeInputValue turns a value typed with commas, spaces, hyphens or underscores into
 * bracket form.
 */
#include "core/bet_input.h"

#include <gtest/gtest.h>

namespace velquor {
namespace {

TEST(BetInputKeys, SeparatorsUntilTheLimitThenConfirm) {
    // With the default limit, Enter and the separator characters insert a separator until the text
    // holds 13 separators, that is 14 items. From then on the same keys accept.
    const std::string twelve = "3,3,3,3,3,3,3,3,3,3,3,3,3"; // 12 separators
    const std::string thirteen = twelve + ",3";
    struct Case {
        std::string text;
        TInputKey key;
        char32_t ch;
        TInputKeyAction action;
    } cases[] = {
        {"", TInputKey::Enter, 0, TInputKeyAction::InsertSeparator},
        {twelve, TInputKey::Character, U' ', TInputKeyAction::InsertSeparator},
        {twelve, TInputKey::Character, U'-', TInputKeyAction::InsertSeparator},
        {twelve, TInputKey::Character, U'_', TInputKeyAction::InsertSeparator},
        {twelve, TInputKey::Character, U',', TInputKeyAction::InsertSeparator},
        {thirteen, TInputKey::Enter, 0, TInputKeyAction::Accept},
        {thirteen, TInputKey::Character, U',', TInputKeyAction::Accept},
        {thirteen, TInputKey::Character, U' ', TInputKeyAction::Accept},
        {"", TInputKey::Character, U'0', TInputKeyAction::Pass},
        {"", TInputKey::Character, U'1', TInputKeyAction::Pass},
        {"", TInputKey::Character, U'3', TInputKeyAction::Pass},
        {"", TInputKey::Character, U'#', TInputKeyAction::Pass},
        {"", TInputKey::Character, U'*', TInputKeyAction::Pass},
        {"", TInputKey::Character, U'(', TInputKeyAction::Pass},
        {"", TInputKey::Character, U')', TInputKeyAction::Pass},
        {"", TInputKey::Character, U'2', TInputKeyAction::Swallow},
        {"", TInputKey::Character, U'a', TInputKeyAction::Swallow},
        {"", TInputKey::Character, U'中', TInputKeyAction::Swallow},
        {"", TInputKey::Backspace, 0, TInputKeyAction::Pass},
        {"", TInputKey::ClipboardControl, 0, TInputKeyAction::Pass},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyInputKey(c.text, c.key, c.ch), c.action)
            << "text '" << c.text << "' char " << static_cast<uint32_t>(c.ch);
    // The fourth argument sets the separator limit: with 2, one separator still inserts and two
    // accept.
    EXPECT_EQ(ClassifyInputKey("3,3", TInputKey::Enter, 0, 2), TInputKeyAction::InsertSeparator);
    EXPECT_EQ(ClassifyInputKey("3,3,3", TInputKey::Enter, 0, 2), TInputKeyAction::Accept);
}

TEST(BetInputValue, Normalisation) {
    struct Case {
        const char* typed;
        const char* value;
    } cases[] = {
        {"0(103)3(01)31(03)10(013)1(03)33", "0(103)3(01)31(03)10(013)1(03)33"},
        {"310,30,0,31,01,13,3,1,0,3,301,3,01,3", "(310)(30)0(31)(01)(13)3103(301)3(01)3"},
        {"31 0-13_3", "(31)0(13)3"},
        {"  3,,1  ", "3#1"},
        {"3,", "3#"},
        {"", "#"},
        {"0130,01301", "(0130)01301"},
    };
    // Empty items become #, outer spaces are dropped and items of several codes are bracketed. As
    // the last case shows, the final item 01301 is left as typed.
    for (const auto& c : cases) EXPECT_EQ(NormalizeInputValue(c.typed), c.value) << c.typed;
}

} // namespace
} // namespace velquor
