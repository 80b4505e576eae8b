/*
 * Tests TChipEdit's static helpers on bet texts: SizeLine describes a text by its triple and
 * double choices and its bet count, and Check with true refuses any text with an empty position.
 */
#include "bets/chip_edit.h"

#include <gtest/gtest.h>

namespace velquor {
namespace {

TEST(ChipEdit, SizeLineAndCompleteness) {
    struct Case {
        const char* text;
        const char* size;
        bool completeOk;
    } cases[] = {
        {"##############", "您选择了 0 个号码，共 0 注", false},
        {"", "您选择了 0 个号码，共 0 注", false},
        {"3#############", "0 个三选，0 个双选，共 1 注", false},
        {"(013)(01)333333333333", "1 个三选，1 个双选，共 6 注", true},
        {"31031031031031", "0 个三选，0 个双选，共 1 注", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TChipEdit::SizeLine(c.text), c.size);
        // With false the completeness rule is off, and none of these texts is refused.
        EXPECT_EQ(TChipEdit::Check(c.text, true), c.completeOk ? "" : kMsgIncompleteBet);
        EXPECT_EQ(TChipEdit::Check(c.text, false), "");
    }
}

} // namespace
} // namespace velquor
