// Reworking the records of a result in place: replacing one match, replacing
// a substring, and the code frequency statistics and adjustment.
#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bets/op_result.h"
#include "core/lottery.h"

namespace velquor {

class TChipStream;
class TProgress;

inline constexpr std::string_view kMsgNoReplaceItem = "对不起，请选择替换结果串！";
inline constexpr std::string_view kMsgSearchEmpty = "对不起，替换结果串不能为空！";
inline constexpr std::string_view kMsgLengthDiffers = "对不起，替换结果串与被替换串必须等长！";
inline constexpr std::string_view kMsgBadReplaceChars = "对不起，替换结果串只能包含 #、0、1、3！";
inline constexpr std::string_view kMsgNoCode2 = "对不起，胜负彩没有号码 2！";
inline constexpr std::string_view kMsgNoFrequency = "对不起，请先执行号码频率统计！";
inline constexpr std::string_view kMsgBadPercent = "对不起，号码频率必须在 0 到 100 之间！";

// Record numbers from 1, both included; clamped to the records there are.
struct TRecordRange {
    int32_t First = 1;
    int32_t Last = INT32_MAX;
};

// Per match, how many records in range hold code 0, 1 and 3.
struct TCodeFrequency {
    static constexpr std::array<char, 3> kCodes{'0', '1', '3'};

    int32_t Records = 0;
    std::array<std::array<int32_t, 3>, kMatches> Counts{};

    // count x 100 / records; 0 for no records. column indexes kCodes.
    double Percent(int match, int column) const;
    int WholePercent(int match, int column) const;
};

struct TResultAdjust {
    // The ticked symbols ("0", "1", "2", "3", "#") in that order, bracketed
    // when more than one; empty when none is ticked.
    static std::string ReplaceItem(std::string_view ticked);

    // Replaces match (0-based) of every record in range by item, only where
    // that match holds condition when one is given ('0', '1' or '3'). A
    // bracketed item makes compounds, which are then split. An item with a 2
    // is refused: no result file could hold it. Cancelling keeps the records
    // already rewritten.
    static TOpResult ReplaceMatch(TChipStream& store, int match, std::string_view item,
                                  std::optional<char> condition, TRecordRange range,
                                  TProgress* progress);
    // Replaces every occurrence of search in the bracket text of every record
    // in range; both texts are trimmed and must be of equal length.
    static TOpResult ReplaceSubstring(TChipStream& store, std::string_view search,
                                      std::string_view replacement, TRecordRange range,
                                      TProgress* progress);

    // Nothing when cancelled.
    static std::optional<TCodeFrequency> Frequency(const TChipStream& store, TRecordRange range,
                                                   TProgress* progress);
    // percent is indexed by code 0..3; code 2 never gets a quota. Every record
    // in range keeps its code at match while that code has quota left, else
    // takes the first of 3, 2, 1, 0 that has.
    static TOpResult AdjustFrequency(TChipStream& store, int match,
                                     const std::array<int, 4>& percent, TRecordRange range,
                                     TProgress* progress);

    // The spinners are coupled: code 0's percentage sets code 1's to the rest
    // of 100, code 1's sets code 3's to what 0 and 1 leave.
    static void LossPercentChanged(std::array<int, 4>& percent);
    static void DrawPercentChanged(std::array<int, 4>& percent);
};

} // namespace velquor
