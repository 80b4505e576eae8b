/*
 * Builds the size line shown while a bet is edited and decides whether an edited bracket text may
 * be accepted.
 */
#include "bets/chip_edit.h"

#include "core/a_chip_func.h"

namespace velquor {

std::string TChipEdit::SizeLine(std::string_view text) {
    // Only the codes 0, 1, 3 and '*' count as a choice.
    if (text.find_first_of("013*") == std::string_view::npos) return std::string(kMsgNothingChosen);
    return TAChipFunc::TextSelectInfo(text);
}

std::string TChipEdit::Check(std::string_view text, bool demandComplete) {
    if (demandComplete && (text.empty() || text.find('#') != std::string_view::npos))
        return std::string(kMsgIncompleteBet);
    return {};
}

} // namespace velquor
