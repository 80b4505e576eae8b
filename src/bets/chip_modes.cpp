/*
 * Holds the fixed table of generation modes the main window offers, and builds or reads back the
 * short texts around them: the mode label with its kept count, the "min-max" range, the
 * level-and-mask keep setting and the message shown after generating. The members are static and
 * share no state. RowOf and ModeLabel search the table that Rows returns.
 */
#include "bets/chip_modes.h"

#include <charconv>
#include <cstdio>

#include "core/lottery.h"
#include "core/str_util.h"

namespace velquor {

const std::array<TChipModeRow, 10>& TChipModes::Rows() {
    static const std::array<TChipModeRow, 10> rows{{
        {"胆拖", "rdbPTDT", "普通胆拖", "普通胆拖"},
        {"胆拖", "rdbFZDT", "分组胆拖", "分组胆拖"},
        {"胆拖", "rdbFZDJ", "分组叠加", "分组叠加"},
        {"缩水", "rdbBZSS", "标准缩水", "标准缩水"},
        {"缩水", "rdbJDSS", "加胆缩水", "加胆缩水"},
        {"注水", "rdbStdImmit", "标准注水", "标准注水"},
        {"注水", "rdbCoolImmit", "冷号注水", "冷号注水"},
        {"全排", "rdbQPL", "全排组合 （中N保N）", "全排列"},
        {"区间", "rdbGLQJ", "概率区间", "概率区间"},
        {"区间", "rdbLLJJ", "理论奖金", "理论奖金"},
    }};
    return rows;
}

const TChipModeRow* TChipModes::RowOf(std::string_view mode) {
    for (const auto& row : Rows())
        if (row.Mode == mode) return &row;
    return nullptr;
}

std::string TChipModes::ModeLabel(std::string_view mode, int shrinkLevel) {
    const TChipModeRow* row = RowOf(mode);
    int kept = kMatches;
    // Only a shrink-page mode lowers the kept count. With kMatches of 14, level index 0 gives 14 -
    // 0 - 1 = 13, which matches the first of kShrinkLevels. An unknown mode keeps the full count.
    if (row && row->Page == kShrinkPage) kept = kMatches - shrinkLevel - 1;
    return std::string(mode) + "(中" + std::to_string(kMatches) + "保" + std::to_string(kept) + ")";
}

std::string TChipModes::RangeText(int min, int max) {
    return std::to_string(min) + "-" + std::to_string(max);
}

namespace {
bool ToInt(std::string_view s, int& v) {
    s = TrimView(s);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // A blank text fails, and so does any character left after the digits, so "6x" is refused.
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}
} // namespace

bool TChipModes::ReadRange(std::string_view text, int& min, int& max) {
    const size_t dash = text.find('-');
    if (dash == std::string_view::npos) return false;
    // Only two characters after the dash are read, so "6-105" yields a max of 10. A leading dash
    // leaves an empty min, which fails.
    return ToInt(text.substr(0, dash), min) && ToInt(text.substr(dash + 1, 2), max);
}

bool TChipModes::SplitKeepSetting(std::string_view text, std::string& level, std::string& mask) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon < 1) return false;
    level = std::string(text.substr(0, colon));
    mask = std::string(text.substr(colon + 1, 100));
    return true;
}

std::string TChipModes::SecondsText(int64_t milliseconds) {
    char seconds[32];
    // "%.8g" drops trailing zeros, so 547 ms gives "0.547" and 2000 ms gives "2".
    std::snprintf(seconds, sizeof seconds, "%.8g", static_cast<double>(milliseconds) / 1000);
    return seconds;
}

std::string TChipModes::GeneratedMessage(std::string_view summary, int64_t count,
                                         int64_t milliseconds) {
    const std::string seconds = SecondsText(milliseconds);
    return "投注原式：" + std::string(summary) + "\r\n处理后为：" + std::to_string(count) +
           " 注\r耗时：" + seconds + "秒\r\n\r\n您可以使用条件过滤对投注结果进行进一步优化。";
}

} // namespace velquor
