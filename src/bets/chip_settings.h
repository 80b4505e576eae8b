// The setting texts of the generation modes as the settings dialogs build
// and read them: group lines of the grouped banker-drag and the overlay,
// the cold-water text and the codes its panel may not offer, the zone and
// rank lists of the probability mode, the prize zones and the keep mask.
// Stateless; the dialogs only lay these out.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/lottery.h"

namespace velquor {

// One group of "分组胆拖" (a 14-character Y/n mask) or of "分组叠加" (a
// 42-character pattern, three characters per match for its 1st, 2nd and
// 3rd code), with how many of it must come right.
struct TChipGroup {
    std::string Mask;
    int32_t Min = 0;
    int32_t Max = 0;
};

// Per match, whether its 1st, 2nd and 3rd code take part in an overlay group.
using TRankSelection = std::array<std::array<bool, 3>, kMatches>;

// The cold-water setting: the cold compound (bracket form) and how many
// matches may take a cold code.
struct TColdSetting {
    std::string Cold;
    int32_t Min = 0;
    int32_t Max = 0;
};

// The probability setting: zones ("区间") or rank ranges ("排名").
struct TProbSetting {
    bool ByRank = false;
    std::vector<int> Zones;             // 1..kProbZones, ascending
    std::vector<std::string> RankLines; // "low~high"
};

struct TChipSettings {
    static constexpr int kProbZones = 27;
    static constexpr int kPrizeZones = 51;
    static constexpr int kOverlayLength = 3 * kMatches;
    static constexpr int kColdMinDefault = 0;
    static constexpr int kColdMaxDefault = 2;

    static constexpr std::string_view kNotInteger = "对不起，请输入一个整数数字！";
    static constexpr std::string_view kNoMatch = "对不起，请至少选择一场以上比赛！";
    static constexpr std::string_view kNoRank = "对不起，请至少选择一个以上号码！";
    static constexpr std::string_view kRangeOrder = "对不起，最小值不能大于最大值，请重新设置！";
    static constexpr std::string_view kRankOrder = "对不起，最小排名不能大于最大排名！";
    static constexpr std::string_view kProbPrefixZone = "区间";
    static constexpr std::string_view kProbPrefixRank = "排名";

    // ---- grouped banker-drag and overlay ----

    // "YYnn…:min-max" from the chosen matches.
    static std::string GroupLine(const TPositionSet& matches, int min, int max);
    // Null unless the line is a 14-character Y/n mask, ":", min "-" max with
    // 0 <= min <= max <= 14.
    static std::optional<TChipGroup> ParseGroupLine(std::string_view line);
    static TPositionSet GroupMatches(const TChipGroup& group);

    // The 42-character pattern + ":" + min + "-" + max.
    static std::string OverlayLine(const TRankSelection& ranks, int min, int max);
    static std::optional<TChipGroup> ParseOverlayLine(std::string_view line);
    static TRankSelection OverlayRanks(const TChipGroup& group);

    // The lines of a group text: split at ";" and line breaks, trimmed,
    // empty ones dropped.
    static std::vector<std::string> SplitGroups(std::string_view text);
    // The lines joined by ";" (the main window's form) or by CR LF (a
    // dialog's list).
    static std::string JoinGroups(const std::vector<std::string>& lines);
    static std::string JoinListLines(const std::vector<std::string>& lines);

    // ---- cold water ----

    static std::string ColdText(std::string_view cold, int min, int max);
    // Read back only when ":" stands after the 13th character and the
    // bounds are integers within 0..14, min not above max.
    static std::optional<TColdSetting> ParseColdText(std::string_view text);
    // Per match, the bits of the codes the panel may not offer: those of the
    // compound's item, all three for an empty item.
    static std::array<uint8_t, kMatches> ColdDisabledBits(std::string_view compound);
    // The cold compound with every disabled code taken out (choice order kept).
    static std::string ColdPreset(std::string_view cold,
                                  const std::array<uint8_t, kMatches>& disabled);

    // ---- probability and prize zones ----

    // "01".."99".
    static std::string ZoneName(int zone);
    // "区间|" + the zones joined by ","; empty when there is none.
    static std::string ProbZoneText(const std::vector<int>& zones);
    // "low~high".
    static std::string RankLine(int32_t low, int32_t high);
    // "排名|" + the lines joined by ";"; empty when there is none.
    static std::string ProbRankText(const std::vector<std::string>& lines);
    // Zones outside 1..27 and rank lines that are no "low~high" are dropped.
    static TProbSetting ParseProbText(std::string_view text);
    // The rank range typed in the two edits ("%d~%d"), or empty with the
    // refusal to show: a bound that is no 32-bit integer, or low above high.
    static std::string RankLineFromInput(std::string_view low, std::string_view high,
                                         std::string& refusal);

    // The zones joined by ",".
    static std::string PrizeZoneText(const std::vector<int>& zones);
    // What a prize zone covers, for its tip: "10万 ~ 20万元", "500万元以上".
    static std::string PrizeZoneRange(int zone);
    // Zones within 1..51, ascending, each once.
    static std::vector<int> ParsePrizeText(std::string_view text);

    // ---- keep mask ----

    static std::string KeepMask(const TPositionSet& matches);
    // 'Y' (either case) ticks a match; a short text leaves the rest unticked.
    static TPositionSet ParseKeepMask(std::string_view mask);

    // An integer written in decimal (sign allowed, blanks around trimmed).
    static std::optional<int64_t> ParseInteger(std::string_view text);
};

} // namespace velquor
