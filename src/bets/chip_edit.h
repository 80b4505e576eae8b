// The rules of the bet-edit dialogs: what the size line says and when a text
// may be taken.
#pragma once

#include <string>
#include <string_view>

namespace velquor {

inline constexpr std::string_view kMsgIncompleteBet = "对不起，请输入一个完整的单式或复式投注！";
inline constexpr std::string_view kMsgNothingChosen = "您选择了 0 个号码，共 0 注";

struct TChipEdit {
    // The selection summary of a bracket text; before any code is chosen the
    // summary would count the empty bet as 1, so it says nothing is chosen.
    static std::string SizeLine(std::string_view text);
    // Empty when the text may be taken. A complete bet has a code at every
    // match.
    static std::string Check(std::string_view text, bool demandComplete);
};

} // namespace velquor
