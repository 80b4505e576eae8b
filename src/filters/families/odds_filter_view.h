// What the two odds filter dialogs decide without their layout: the
// condition text of "胜负赔率过滤" made from and shown in its controls, the
// condition lines of "分组赔率过滤", and their refusals.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/lottery.h"

namespace velquor {

// The controls of the "胜负赔率过滤" dialog.
struct TEuroBetSettings {
    std::string Odds;
    bool SumOn = false;
    std::string SumMin = "25.0";
    std::string SumMax = "35.0";
    std::array<bool, 3> CountOn{};
    std::array<std::array<bool, kMatches + 1>, 3> Counts{};
};

// One line of the "分组赔率过滤" dialog.
struct TOddFzLine {
    bool Delete = false;
    std::string Kind;
    TPositionSet Positions{};
    std::string Min = "0.00";
    std::string Max = "0.00";
};

// Which control a refusal puts the focus on.
enum class TOddsFocus { None, Grid, Min };

struct TOddsFilterView {
    static constexpr std::string_view kIncompleteOdds = "对不起，请输入完整的胜负赔率数据！";
    static constexpr std::string_view kBadSumRange = "对不起，请正确设置赔率和范围！";
    static constexpr std::string_view kNoCondition = "对不起，请至少选择一个过滤条件！";
    static constexpr std::string_view kNoMatch = "对不起，请至少选择一个以上场次！";
    static constexpr std::string_view kMinAboveMax = "对不起，最小值不能大于最大值！";
    static constexpr std::string_view kFzNote = "注：符合以上条件的投注将被滤除";

    // Empty when the grid's odds text is whole; else the refusal: the
    // dialogs' own message for an empty cell, the odds check's otherwise.
    static std::string OddsRefusal(std::string_view odds);

    // The condition text; empty with the refusal and the control to focus.
    static std::string EuroBetText(const TEuroBetSettings& s, std::string& refusal,
                                   TOddsFocus& focus);
    // The controls for a text; nothing when its odds part is missing.
    static std::optional<TEuroBetSettings> ParseEuroBetText(std::string_view text);

    // The line; empty with the refusal and the control to focus.
    static std::string OddFzLine(const TOddFzLine& line, std::string& refusal, TOddsFocus& focus);
    // The controls for a line; nothing when it has no kind.
    static std::optional<TOddFzLine> ParseOddFzLine(std::string_view line);
    // kind ":" positions, for the filter assistant.
    static std::string OddFzHistoryKey(std::string_view kind, const TPositionSet& positions);
    // The condition text: odds, ";", the lines each followed by CR LF.
    static std::string OddFzText(std::string_view odds, const std::vector<std::string>& lines);
    // The odds (first line) and the condition lines of a decoded text.
    static std::pair<std::string, std::vector<std::string>> SplitOddFzText(std::string_view text);
    static std::string PositionText(const TPositionSet& positions);
};

} // namespace velquor
