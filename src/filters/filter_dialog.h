// What the filter dialog windows decide without their layout: a filter's
// text split into its tolerance settings and conditions and joined again,
// the list of condition lines with its editing rules, stepping a line's
// range, and the simulation of a filter on one bet.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "filters/filter.h"

namespace velquor {

// A filter's whole text as the dialog shows it.
struct TFilterTextParts {
    bool CanErr = false;
    int32_t ErrMin = 0, ErrMax = 0;
    bool CanSupErr = false;
    int32_t SupErrMin = 0, SupErrMax = 0;
    std::string Conditions;
};

// The verdict of a filter on one bet, as the simulation page shows it.
struct TSimulation {
    std::vector<TOneDebugResult> Items;
    int32_t ErrCount = 0;
    std::string CanErrText; // "无容错" or "a - b"
    std::string Verdict;    // "保留" or "滤除"
};

struct TFilterDialog {
    static constexpr std::string_view kRangeOrder =
        "对不起，最小范围值不能最大范围值，请重新设置！";
    static constexpr std::string_view kNoLineChosen = "对不起，请选择要修改的过滤条件！";
    static constexpr std::string_view kAskDuplicate = "当前过滤条件已经存在，确实需要再次添加吗？";
    static constexpr std::string_view kNoLastDraw = "上期开奖号码为空，请录入上期开奖号码后再试！";
    static constexpr std::string_view kEmptyList = "对不起，当前过滤条件为空！";
    static constexpr std::string_view kLoadFailed =
        "对不起，打开文件失败！\r\n文件格式错误或文件已损坏！";
    static constexpr std::string_view kSaved = "用户定义过滤条件保存成功!";
    static constexpr std::string_view kAssistantBad = "过滤条件为空或设置错误，请检查后重试！";
    static constexpr std::string_view kSimulationBad = "对不起，过滤条件未设置或设置错误!";
    static constexpr std::string_view kBadBet = "对不起，所设置的投注结果错误，请重新设置！\r\n\r\n"
                                                "请按数字格式输入一个单式投注结果，例如：\r\n"
                                                "● 31031031031031";
    static constexpr std::string_view kAskClearFirst = "导入文件前需要先清空原有数据吗？";
    static constexpr std::string_view kDefaultBet = "31031031031031";
    static constexpr std::string_view kKept = "保留";
    static constexpr std::string_view kRemoved = "滤除";
    static constexpr std::string_view kNoTolerance = "无容错";

    // The tolerance lines ("E|a-b", then "S|a-b") at the head of a text and
    // the conditions after them; a blank text gives nothing at all.
    static TFilterTextParts SplitText(std::string_view text);
    // The tolerance lines that are on, each followed by CR LF, then the
    // conditions; the over-tolerance line only while its box is enabled.
    static std::string JoinText(const TFilterTextParts& parts, bool supErrEnabled);

    // Steps the range after the line's last ":" (or the condition's own
    // tolerance range after "|" when onTolerance): the minimum or, with
    // upper, the maximum changes by step within lo..hi. False when the line
    // has no range to step.
    static bool StepRange(std::string& line, int lo, int hi, bool onTolerance, bool upper,
                          int step);

    // CheckRange of the windows: true when max is not below min.
    static bool RangeInOrder(int min, int max) { return max >= min; }

    // The bet of the simulation box: exactly length characters (14 unless
    // the box sets another); false when it is not a bet of that length.
    static bool SimulationBet(std::string_view typed, size_t length, std::string& bet);
    // Runs the filter (Init already done) on the bet, every condition listed;
    // the tolerance a..b when it is on.
    static TSimulation Simulate(TFilter& filter, std::string_view bet, bool tolerance, int32_t a,
                                int32_t b);

    // How "ClearFlt4Load" answers whether a family window clears its entries
    // before importing: 1 clear, 2 keep, 0 ask.
    static int ClearBeforeImport(int64_t setting) {
        return setting == 1 ? 1 : setting == 2 ? 2 : 0;
    }
};

// The condition lines of a list window and the rules of editing them.
class TConditionList {
public:
    const std::vector<std::string>& Lines() const { return lines_; }
    int Count() const { return static_cast<int>(lines_.size()); }
    bool Contains(std::string_view line) const;
    void SetText(std::string_view text); // one line per line of the text
    std::string Text() const;            // the lines joined by CR LF

    // Appends; returns the new line's position.
    int Add(std::string line);
    // Replaces the line at position, or appends when there is none.
    int Replace(int position, std::string line);
    // Removes the chosen lines; returns the position to choose afterwards
    // (the same one, or the last line), -1 when the list is empty.
    int Delete(const std::set<int>& positions);
    void Clear() { lines_.clear(); }
    std::string& operator[](int position) { return lines_[static_cast<size_t>(position)]; }

private:
    std::vector<std::string> lines_;
};

} // namespace velquor
