// The two assistants that look back at past draws to propose a range: the
// tolerance assistant runs one filter (or the whole scheme) over the draw
// results of a range of issues and proposes the range of failed conditions
// it saw; the filter assistant does the same with the value of one
// condition of a filter.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/lot_func.h"
#include "core/lottery.h"

namespace velquor {

class TdmLottery;
class TFilter;
class TFilterFactoryBase;

// One past issue as the assistants saw it.
struct TIssueVal {
    std::string Issue; // the issue number without its first two characters
    std::string Result;
    int32_t Value = 0;
};

// Values are fixed point with four decimals (value × 10000).
inline constexpr int64_t kAssistantFixedOne = 10000;
inline constexpr int64_t kAssistantMinStart = 99999 * kAssistantFixedOne;
inline constexpr int64_t kAssistantMaxStart = -99999 * kAssistantFixedOne;

struct TAssistantRun {
    std::vector<TIssueVal> Values;
    int64_t MinValue = kAssistantMinStart;
    int64_t MaxValue = kAssistantMaxStart;
    // The proposed range "min~max"; empty when none could be proposed.
    std::string RangeText;

    void Add(std::string issue, std::string result, int32_t value);
    // The average of the values rounded to four decimals (fixed point);
    // 0 without values.
    int64_t Average() const;
    // "最小值：" min ", 最大值：" max ", 平均值：" average.
    std::string SummaryText() const;
    // The values lo..hi with their counts, in increasing order, leaving out
    // those never seen; values outside are not counted.
    std::vector<std::pair<int32_t, int32_t>> Histogram(int32_t lo, int32_t hi) const;
    // The range of what was seen; none when nothing was seen.
    void ProposeRange();
};

// Why an assistant proposes no range: no drawn issue in the range it
// looked at (or none with a value).
inline constexpr std::string_view kMsgAssistantNoValues =
    "对不起，统计范围内没有可统计的开奖数据，无法给出建议的范围！\r\n请重新选择统计范围。";

// A fixed-point value as a general number: whole numbers without decimals,
// others without trailing zeros ("2", "-99999", "2.5").
std::string GeneralNumber(int64_t fixed);
// "min~max" read back; false unless both sides are whole numbers.
bool ParseRangeText(std::string_view text, int32_t& min, int32_t& max);

// The histograms the two assistants draw: failed conditions 0..500, the
// condition values over the statistics range.
inline constexpr std::pair<int32_t, int32_t> kErrHistogramRange{0, 500};
inline constexpr std::pair<int32_t, int32_t> kValueHistogramRange{-40, 315};

// One drawn issue of the assistants' list.
struct TAssistantIssueRow {
    std::string LotIssue;
    std::string Result;
    int64_t Bonus1 = 0;
};

class TFltErrAssistant {
public:
    // The raw number of failed conditions of the filter on each draw. The
    // filter is left with the widened tolerance that takes.
    static TAssistantRun RunFilter(TdmLottery& db, std::string_view lower, std::string_view upper,
                                   TFilter& filter);
    // The sum over the scheme's filters (made ready by the caller) of their
    // error counts on each draw, a failure beyond every tolerance counting 1.
    static TAssistantRun RunScheme(TdmLottery& db, std::string_view lower, std::string_view upper,
                                   TFilterFactoryBase& scheme);
    // The drawn issues from lower to upper, newest first; none when lower is
    // the newer one.
    static std::vector<TAssistantIssueRow> IssueRows(TdmLottery& db, std::string_view lower,
                                                     std::string_view upper);
};

// A condition of a filter ready to be valued on past draws.
struct TAssistantItem {
    enum class TKind { Indicator, Masked, MaskedDiff, Rank };
    int32_t Code = -1; // the filter's id
    TKind Kind = TKind::Indicator;
    int32_t Indicator = 0;
    TSelection MaskA{};
    TSelection MaskB{};
    bool MediaRanking = false;
    // Per rank (first, second, last choice) the matches selected.
    std::array<TSelection, 3> Ranks{};
};

class TFltAssistant {
public:
    // The condition of a filter named by its key; nothing for a filter the
    // assistant cannot value or a key it cannot read.
    static std::optional<TAssistantItem> PrepareItem(std::string_view filterName,
                                                     std::string_view key);
    // The value of the condition on one past draw; nothing when the issue has
    // none (no odds or tips for a ranking).
    static std::optional<int32_t> ItemValue(TdmLottery& db, const TAssistantItem& item,
                                            std::string_view issue, std::string_view result);
    static std::optional<int32_t> ItemValue(TdmLottery& db, std::string_view filterName,
                                            std::string_view key, std::string_view issue,
                                            std::string_view result);
    // Every drawn issue of the range with a value; the range text stays
    // empty when the condition cannot be valued at all.
    static TAssistantRun Run(TdmLottery& db, std::string_view filterName, std::string_view key,
                             std::string_view lower, std::string_view upper);
    // The title of the window: the filter's name, "(", the key, ")"; the
    // media averages name the number of matches and what they compare.
    static std::string Title(std::string_view filterName, std::string_view key);
};

} // namespace velquor
