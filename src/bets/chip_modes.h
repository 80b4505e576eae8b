// The generation modes as the main window offers them: its pages and radio
// buttons, the mode label, and the parameter texts it builds and reads back.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace velquor {

struct TChipModeRow {
    std::string_view Page;    // tab caption
    std::string_view Radio;   // radio button name
    std::string_view Caption; // radio button caption
    std::string_view Mode;    // mode name
};

struct TChipModes {
    static const std::array<TChipModeRow, 10>& Rows();
    // The row of a mode name; null when the main window does not offer it.
    static const TChipModeRow* RowOf(std::string_view mode);
    // "普通胆拖(中14保14)"; on the shrink page the second number is 14 less
    // the chosen level's index, less 1.
    static std::string ModeLabel(std::string_view mode, int shrinkLevel);
    static constexpr std::string_view kShrinkPage = "缩水";
    static constexpr std::string_view kShrinkLevels[] = {"中14保13", "中14保12", "中14保11"};

    // "6-10".
    static std::string RangeText(int min, int max);
    // The number before the first "-" and the (at most two) characters after
    // it; false when either is no number.
    static bool ReadRange(std::string_view text, int& min, int& max);
    // "中14保13:YYnn…": the level before ":" (":" at position 2 or later) and
    // at most 100 characters after it.
    static bool SplitKeepSetting(std::string_view text, std::string& level, std::string& mask);

    // Elapsed milliseconds as seconds, "0.547".
    static std::string SecondsText(int64_t milliseconds);
    // What the main window says after generating: the compound's summary
    // ("%d 个三选，%d 个双选，共 %d 注"), the bets made and the time taken.
    static std::string GeneratedMessage(std::string_view summary, int64_t count,
                                        int64_t milliseconds);
};

} // namespace velquor
