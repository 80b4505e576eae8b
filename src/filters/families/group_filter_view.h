// What the dialogs of the grouped, difference and rank filters decide,
// without the widgets: the indicator lists, the condition lines they build
// and show, the value ranges of their bound lists and the exclusion lines
// from a draw.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/lottery.h"

namespace velquor {

// A condition line of a grouped or difference filter, parsed for showing.
struct TGroupLine {
    bool HasMode = false;
    bool IsDelete = false;
    std::string Indicator;
    TPositionSet Positions{};  // group A for the difference filter
    TPositionSet PositionsB{}; // difference filter only
    int Min = 0, Max = 0;
};

// A condition line of the rank filter, parsed for showing.
struct TRankLine {
    bool IsDelete = false;
    TCodeTexts Ranks;
    std::array<TPositionSet, 3> Selected{};
    int Min = 0, Max = 0;
};

struct TGroupFilterView {
    static constexpr std::string_view kNoMatch = "对不起，请至少选择一场以上比赛！";
    static constexpr std::string_view kBadRange = "对不起，过滤设置范围值错误，请检查！";
    static constexpr std::string_view kNoMatchEachGroup = "对不起，每个分组至少选择一场以上比赛！";
    static constexpr std::string_view kNoRankChecked = "对不起，请至少选择一个以上号码！";
    static constexpr std::string_view kNoOddsRanks = "对不起，本期赔率数据为空或数据错误，请检查！";
    static constexpr std::string_view kNoMediaRanks =
        "对不起，本期媒体数据为空或数据错误，请检查！";

    // 0..5 for the six grouped filter names, -1 otherwise.
    static int KindOf(std::string_view filterName);
    // 1010 for "号码间隔过滤", 315 for the other grouped filters and for the
    // difference and rank filters (they share the grouped filters' topic);
    // 0 for any other name.
    static int HelpNumber(std::string_view filterName);
    // The indicators a kind offers, in list order; empty for an unknown kind.
    static const std::vector<std::string>& IndicatorNames(int kind);
    // The seven indicators of "分组场次差值过滤".
    static const std::vector<std::string>& DiffIndicatorNames();
    // The indicator's whole value range; false for an unknown name.
    static bool IndicatorRange(std::string_view indicator, int& min, int& max);
    // m of the difference bounds -m .. m; 0 for an unknown name.
    static int LargestValue(std::string_view indicator);
    // "Y" for a match in the group, "n" otherwise, 14 characters.
    static std::string PositionsText(const TPositionSet& p);
    // The first 14 characters; "Y" puts a match in the group.
    static TPositionSet ParsePositions(std::string_view text);
    // mode ("K|"/"D|" when withMode) + indicator + ":" + positions + ":" + min + "~" + max.
    static std::string GroupLine(bool withMode, bool isDelete, std::string_view indicator,
                                 const TPositionSet& p, int min, int max);
    // The same with positions A + "-" + positions B.
    static std::string DiffLine(bool withMode, bool isDelete, std::string_view indicator,
                                const TPositionSet& a, const TPositionSet& b, int min, int max);
    // Both forms: positions "A-B" fill PositionsB. The indicator name is not
    // checked; nullopt when the line lacks ":" or "~" or a bound is no number.
    static std::optional<TGroupLine> ParseGroupLine(std::string_view line);
    // "上期 =>": "D|" + indicator + ":" + positions + ":" + v + "~" + v for
    // every indicator of the kind, v being its value over the group for the
    // bet. Empty when no match is selected.
    static std::vector<std::string> ExclusionLines(int kind, const TPositionSet& p,
                                                   const TBinChipF& bet);
    // The same with the difference of the two groups; empty unless each
    // group holds a match.
    static std::vector<std::string> DiffExclusionLines(const TPositionSet& a, const TPositionSet& b,
                                                       const TBinChipF& bet);
    // The values of a line's bound lists for the range step buttons: the
    // whole range of its indicator (0..0 for an unknown one).
    static void GroupLineRange(std::string_view line, int& lo, int& hi);
    // -m .. m.
    static void DiffLineRange(std::string_view line, int& lo, int& hi);
    // 0 .. the number of matches.
    static void RankLineRange(int& lo, int& hi);
    // The three ranks from a compound text: each match's codes in their
    // order, then the codes of "310" it lacks ("#" gives all three); nullopt
    // unless the text holds exactly 14 matches.
    static std::optional<TCodeTexts> RanksFromCompound(std::string_view compound);
    // mode + rank codes (three groups joined by ",") + ":" + selection + ":" + min + "~" + max.
    static std::string RankLine(bool isDelete, const TCodeTexts& ranks,
                                const std::array<TPositionSet, 3>& selected, int min, int max);
    // nullopt when the line does not have that form.
    static std::optional<TRankLine> ParseRankLine(std::string_view line);
    // "YYn…,nn…,nn…": the selection, rank by rank (the history key part).
    static std::string RankSelectionText(const std::array<TPositionSet, 3>& selected);

    // "全部 =>": a line for every indicator of the kind over its whole range;
    // empty when no match is selected.
    static std::vector<std::string> AllLines(int kind, bool withMode, bool isDelete,
                                             const TPositionSet& p);
    // The same for the difference dialog with -m .. m; empty unless each
    // group holds a match.
    static std::vector<std::string> DiffAllLines(bool withMode, bool isDelete,
                                                 const TPositionSet& a, const TPositionSet& b);
    // History-assistant keys: indicator ":" positions; indicator ":" A "-" B;
    // "赔率|" or "媒体|" followed by the rank selection.
    static std::string GroupHistoryKey(std::string_view indicator, const TPositionSet& p);
    static std::string DiffHistoryKey(std::string_view indicator, const TPositionSet& a,
                                      const TPositionSet& b);
    static std::string RankHistoryKey(bool media, const std::array<TPositionSet, 3>& selected);
};

} // namespace velquor
