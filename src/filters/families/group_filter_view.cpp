/*
 * Builds and reads the condition lines that the group, difference and rank filter dialogs show. It
 * also supplies each dialog's indicator lists, value ranges, history keys, and lines that shut out
 * one bet. It parses with the same SplitGroupLine and PositionsOf as the filters, and computes
 * values with TGroupValue, so a line written here is read the same way when the filter is
 * prepared. Every member is static and works only on its arguments, apart from the shared tables
 * inside the list functions and the match count read by RankLineRange.
 */
#include "filters/families/group_filter_view.h"

#include <charconv>

#include "core/a_chip_func.h"
#include "core/lot_func.h"
#include "core/str_util.h"
#include "filters/families/group_filter.h"

namespace velquor {

namespace {

// Kind k is the index of a filter's name here. The order matches the kind that each grouped filter
// class passes to its base, 0 through 5.
constexpr std::array<std::string_view, 6> kGroupNames{
    "分组场次过滤", "号码和值过滤", "连续场次过滤", "断点过滤", "号码间隔过滤", "胜平负场数差过滤",
};

bool ToInt(std::string_view s, int& v) {
    s = TrimView(s);
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

bool AnyIn(const TPositionSet& p) {
    for (bool b : p)
        if (b) return true;
    return false;
}

std::string Mode(bool withMode, bool isDelete) {
    // "D|" marks a delete line, "K|" a keep line; without a mode the prefix is empty.
    return withMode ? (isDelete ? "D|" : "K|") : "";
}

std::string Bounds(int min, int max) {
    return std::to_string(min) + "~" + std::to_string(max);
}

// The indicator name of a line: after a two-character mode prefix, before
// the first ":".
std::string_view LineIndicator(std::string_view line) {
    // Accepts lines with or without the mode prefix.
    if (line.size() >= 2 && line[1] == '|') line.remove_prefix(2);
    return line.substr(0, line.find(':'));
}

} // namespace

int TGroupFilterView::KindOf(std::string_view filterName) {
    for (size_t k = 0; k < kGroupNames.size(); ++k)
        if (kGroupNames[k] == filterName) return static_cast<int>(k);
    // -1 means the name belongs to no grouped filter.
    return -1;
}

int TGroupFilterView::HelpNumber(std::string_view filterName) {
    if (filterName == "号码间隔过滤") return 1010;
    if (KindOf(filterName) >= 0 || filterName == "分组场次差值过滤" || filterName == "首次末选过滤")
        return 315;
    return 0;
}

const std::vector<std::string>& TGroupFilterView::IndicatorNames(int kind) {
    static const std::array<std::vector<std::string>, 6> lists{{
        {"负场数", "平场数", "胜场数", "胜平场数", "胜负场数", "平负场数"},
        {"积分和", "邻号间距和", "号码位积和", "邻号乘积和"},
        {"主场连负", "主场连平", "主场连胜", "连号个数"},
        {"断点数", "奇偶断点", "大小断点"},
        {"最大负间隔", "最大平间隔", "最大胜间隔"},
        {"胜平场数差", "胜负场数差", "平负场数差"},
    }};
    static const std::vector<std::string> none;
    // A kind outside 0..5 gets an empty list, so loops over it write no lines.
    return kind >= 0 && kind < static_cast<int>(lists.size()) ? lists[kind] : none;
}

const std::vector<std::string>& TGroupFilterView::DiffIndicatorNames() {
    static const std::vector<std::string> names{"积分和",   "负场数",   "平场数",  "胜场数",
                                                "胜平场数", "胜负场数", "平负场数"};
    return names;
}

bool TGroupFilterView::IndicatorRange(std::string_view indicator, int& min, int& max) {
    int lo = 0, hi = 0;
    // min and max change only on success. An unknown name leaves them as they were.
    if (!TLotFunc::IndicatorRange(TLotFunc::NameToId(indicator), lo, false, hi)) return false;
    min = lo;
    max = hi;
    return true;
}

int TGroupFilterView::LargestValue(std::string_view indicator) {
    int lo = 0, hi = 0;
    // An unknown indicator counts as 0.
    return IndicatorRange(indicator, lo, hi) ? hi : 0;
}

std::string TGroupFilterView::PositionsText(const TPositionSet& p) {
    std::string text;
    // Writes one character per match, "Y" inside the group and "n" outside. PositionsOf reads this
    // text back exactly.
    for (bool in : p) text += in ? 'Y' : 'n';
    return text;
}

TPositionSet TGroupFilterView::ParsePositions(std::string_view text) {
    return PositionsOf(text);
}

std::string TGroupFilterView::GroupLine(bool withMode, bool isDelete, std::string_view indicator,
                                        const TPositionSet& p, int min, int max) {
    // For example, a delete line for 胜场数 with range 3~3 reads "D|胜场数:" then the positions, then
    // ":3~3".
    return Mode(withMode, isDelete) + std::string(indicator) + ":" + PositionsText(p) + ":" +
           Bounds(min, max);
}

std::string TGroupFilterView::DiffLine(bool withMode, bool isDelete, std::string_view indicator,
                                       const TPositionSet& a, const TPositionSet& b, int min,
                                       int max) {
    return Mode(withMode, isDelete) + std::string(indicator) + ":" + PositionsText(a) + "-" +
           PositionsText(b) + ":" + Bounds(min, max);
}

std::optional<TGroupLine> TGroupFilterView::ParseGroupLine(std::string_view line) {
    TGroupLineParts parts;
    std::string error;
    if (!SplitGroupLine(line, parts, error)) return std::nullopt;
    TGroupLine out;
    out.HasMode = parts.HasMode;
    out.IsDelete = parts.IsDelete;
    out.Indicator = parts.Indicator;
    // Reads both grouped and difference lines. Without a "-", Positions takes the whole field and
    // PositionsB stays empty.
    const size_t dash = parts.Positions.find('-');
    out.Positions = PositionsOf(parts.Positions.substr(0, dash));
    if (dash != std::string_view::npos)
        out.PositionsB = PositionsOf(parts.Positions.substr(dash + 1));
    out.Min = parts.MinVal;
    out.Max = parts.MaxVal;
    return out;
}

std::vector<std::string> TGroupFilterView::ExclusionLines(int kind, const TPositionSet& p,
                                                          const TBinChipF& bet) {
    std::vector<std::string> lines;
    // An empty group writes no lines.
    if (!AnyIn(p)) return lines;
    for (const auto& name : IndicatorNames(kind)) {
        const int v = TGroupValue(TLotFunc::NameToId(name), p).Of(bet);
        // Min and max are both set to the bet's own value, so this delete condition fails for that
        // bet and for any bet with the same value.
        lines.push_back(GroupLine(true, true, name, p, v, v));
    }
    return lines;
}

std::vector<std::string> TGroupFilterView::DiffExclusionLines(const TPositionSet& a,
                                                              const TPositionSet& b,
                                                              const TBinChipF& bet) {
    std::vector<std::string> lines;
    if (!AnyIn(a) || !AnyIn(b)) return lines;
    for (const auto& name : DiffIndicatorNames()) {
        const int32_t id = TLotFunc::NameToId(name);
        // The difference is group A minus group B, the same as TFzDiffValFilter::ValueOf.
        const int v = TGroupValue(id, a).Of(bet) - TGroupValue(id, b).Of(bet);
        lines.push_back(DiffLine(true, true, name, a, b, v, v));
    }
    return lines;
}

void TGroupFilterView::GroupLineRange(std::string_view line, int& lo, int& hi) {
    // An unknown indicator gives the range 0~0.
    if (!IndicatorRange(LineIndicator(line), lo, hi)) lo = hi = 0;
}

void TGroupFilterView::DiffLineRange(std::string_view line, int& lo, int& hi) {
    // The range is symmetric: for example, a largest value of 14 gives -14~14.
    hi = LargestValue(LineIndicator(line));
    lo = -hi;
}

void TGroupFilterView::RankLineRange(int& lo, int& hi) {
    lo = 0;
    // A rank count lies between no matches and every match.
    hi = LotteryInfo.MatchCount;
}

std::optional<TCodeTexts> TGroupFilterView::RanksFromCompound(std::string_view compound) {
    const auto groups = TAChipFunc::TextToArray(compound);
    // There must be exactly one code group per match; any other count gives no ranks.
    if (groups.size() != static_cast<size_t>(kMatches)) return std::nullopt;
    TCodeTexts ranks;
    for (const auto& raw : groups) {
        const std::string_view group = TrimView(raw);
        std::string order;
        // "#" stands for all three codes. Repeated codes and characters other than 3, 1 and 0 are
        // dropped, and the first-seen order is kept.
        for (char c : group == "#" ? std::string_view("310") : group)
            if ((c == '3' || c == '1' || c == '0') && order.find(c) == std::string::npos)
                order += c;
        for (char c : std::string_view("310"))
            if (order.find(c) == std::string::npos) order += c;
        // Rank text r gets one character per match, the r-th code of that match.
        for (int r = 0; r < 3; ++r) ranks[r] += order[r];
    }
    return ranks;
}

std::string TGroupFilterView::RankSelectionText(const std::array<TPositionSet, 3>& selected) {
    return PositionsText(selected[0]) + "," + PositionsText(selected[1]) + "," +
           PositionsText(selected[2]);
}

std::string TGroupFilterView::RankLine(bool isDelete, const TCodeTexts& ranks,
                                       const std::array<TPositionSet, 3>& selected, int min,
                                       int max) {
    // Rank lines are always written with a mode prefix.
    return Mode(true, isDelete) + ranks[0] + "," + ranks[1] + "," + ranks[2] + ":" +
           RankSelectionText(selected) + ":" + Bounds(min, max);
}

std::optional<TRankLine> TGroupFilterView::ParseRankLine(std::string_view line) {
    line = TrimView(line);
    // Unlike grouped lines, a rank line without the "?|" prefix is refused.
    if (line.size() < 2 || line[1] != '|') return std::nullopt;
    TRankLine out;
    out.IsDelete = line[0] == 'D' || line[0] == 'd';
    const std::string_view body = line.substr(2);
    const size_t colon1 = body.find(':');
    const size_t colon2 = colon1 == std::string_view::npos ? colon1 : body.find(':', colon1 + 1);
    const size_t tilde = colon2 == std::string_view::npos ? colon2 : body.find('~', colon2 + 1);
    if (tilde == std::string_view::npos) return std::nullopt;
    const auto codes = SplitAt(body.substr(0, colon1), ',');
    const auto selection = SplitAt(body.substr(colon1 + 1, colon2 - colon1 - 1), ',');
    // Both the codes and the selections must hold three comma-separated parts, one for each rank.
    if (codes.size() != 3 || selection.size() != 3) return std::nullopt;
    if (!ToInt(body.substr(colon2 + 1, tilde - colon2 - 1), out.Min) ||
        !ToInt(body.substr(tilde + 1, 10), out.Max))
        return std::nullopt;
    for (int r = 0; r < 3; ++r) {
        out.Ranks[r] = codes[r];
        for (size_t i = 0; i < selection[r].size() && i < out.Selected[r].size(); ++i)
            out.Selected[r][i] = selection[r][i] == 'Y' || selection[r][i] == 'y';
    }
    return out;
}

std::vector<std::string> TGroupFilterView::AllLines(int kind, bool withMode, bool isDelete,
                                                    const TPositionSet& p) {
    std::vector<std::string> lines;
    if (!AnyIn(p)) return lines;
    for (const auto& name : IndicatorNames(kind)) {
        int lo = 0, hi = 0;
        // An unknown name keeps the range 0~0.
        IndicatorRange(name, lo, hi);
        lines.push_back(GroupLine(withMode, isDelete, name, p, lo, hi));
    }
    return lines;
}

std::vector<std::string> TGroupFilterView::DiffAllLines(bool withMode, bool isDelete,
                                                        const TPositionSet& a,
                                                        const TPositionSet& b) {
    std::vector<std::string> lines;
    if (!AnyIn(a) || !AnyIn(b)) return lines;
    for (const auto& name : DiffIndicatorNames()) {
        const int m = LargestValue(name);
        // Each difference indicator is written with its full symmetric range -m~m.
        lines.push_back(DiffLine(withMode, isDelete, name, a, b, -m, m));
    }
    return lines;
}

std::string TGroupFilterView::GroupHistoryKey(std::string_view indicator, const TPositionSet& p) {
    return std::string(indicator) + ":" + PositionsText(p);
}

std::string TGroupFilterView::DiffHistoryKey(std::string_view indicator, const TPositionSet& a,
                                             const TPositionSet& b) {
    return std::string(indicator) + ":" + PositionsText(a) + "-" + PositionsText(b);
}

std::string TGroupFilterView::RankHistoryKey(bool media,
                                             const std::array<TPositionSet, 3>& selected) {
    // The same selections give separate history entries depending on whether media is set.
    return (media ? "媒体|" : "赔率|") + RankSelectionText(selected);
}

} // namespace velquor
