/*
 * Builds and parses the setting texts that the mode dialogs exchange with the main window. These
 * are the Y/n group and overlay lines ending in ":min-max", the cold-water text with the per-match
 * code bits its panel disables, the probability zone or rank lists behind a "区间|" or "排名|" prefix,
 * the prize zones and the keep mask. Every member works on its arguments alone. Builders and
 * parsers come in pairs, and ParseInteger underlies each numeric read.
 */
#include "bets/chip_settings.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>

#include "core/lot_fs_chip_model.h"
#include "core/str_util.h"

namespace velquor {

namespace {

// Codes 0, 1 and 3 map to the per-match code bits 1, 2 and 8. Any other character gives 0, which
// adds nothing when ORed and is skipped by ColdPreset.
uint8_t CodeBitOf(char code) {
    switch (code) {
    case '0':
        return 1;
    case '1':
        return 2;
    case '3':
        return 8;
    default:
        return 0;
    }
}

std::string Bounds(int min, int max) {
    return std::to_string(min) + "-" + std::to_string(max);
}

// "min-max" with 0 <= min <= max <= 14.
bool ParseBounds(std::string_view text, int32_t& min, int32_t& max) {
    // Searching from index 1 lets a signed first number split after it: "-1-3" splits at index 2,
    // and the lower-bound check then refuses -1.
    const size_t dash = text.find('-', 1);
    if (dash == std::string_view::npos) return false;
    const auto lo = TChipSettings::ParseInteger(text.substr(0, dash));
    const auto hi = TChipSettings::ParseInteger(text.substr(dash + 1));
    // Both ends and their order are checked, so "3-2" and "0-15" fail.
    if (!lo || !hi || *lo < 0 || *hi > kMatches || *lo > *hi) return false;
    min = static_cast<int32_t>(*lo);
    max = static_cast<int32_t>(*hi);
    return true;
}

std::optional<TChipGroup> ParseMaskLine(std::string_view line, size_t length) {
    const std::string_view text = TrimView(line);
    const size_t colon = text.find(':');
    // The colon must sit exactly after the mask. A 14-character group mask and a 42-character
    // overlay pattern are therefore told apart by length alone, and a missing colon (npos) fails.
    if (colon != length) return std::nullopt;
    TChipGroup group;
    group.Mask.assign(text.substr(0, colon));
    for (char& c : group.Mask) {
        // Lower-case 'y' and upper-case 'N' are accepted and stored as 'Y' and 'n'. GroupMatches
        // and OverlayRanks then only need to compare with 'Y'.
        if (c == 'y') c = 'Y';
        if (c == 'N') c = 'n';
        if (c != 'Y' && c != 'n') return std::nullopt;
    }
    if (!ParseBounds(text.substr(colon + 1), group.Min, group.Max)) return std::nullopt;
    return group;
}

std::string JoinWith(const std::vector<std::string>& lines, std::string_view separator) {
    std::string out;
    for (const auto& line : lines) {
        if (!out.empty()) out += separator;
        out += line;
    }
    return out;
}

// The zones are taken by value, so sorting and removing duplicates leaves the caller's list
// untouched: {5, 1, 5} becomes "01,05".
std::string ZoneList(std::vector<int> zones) {
    std::sort(zones.begin(), zones.end());
    zones.erase(std::unique(zones.begin(), zones.end()), zones.end());
    std::vector<std::string> names;
    for (int zone : zones) names.push_back(TChipSettings::ZoneName(zone));
    return JoinWith(names, ",");
}

std::vector<int> ParseZones(std::string_view text, int count) {
    std::vector<int> zones;
    for (const auto& item : SplitAt(text, ',')) {
        const auto zone = TChipSettings::ParseInteger(item);
        // An item that is no integer, or that lies outside 1..count, is skipped and does not fail
        // the whole text.
        if (zone && *zone >= 1 && *zone <= count) zones.push_back(static_cast<int>(*zone));
    }
    std::sort(zones.begin(), zones.end());
    zones.erase(std::unique(zones.begin(), zones.end()), zones.end());
    return zones;
}

// "low~high" of two 32-bit integers.
bool IsRankLine(std::string_view line) {
    const size_t tilde = line.find('~');
    if (tilde == std::string_view::npos) return false;
    const auto lo = TChipSettings::ParseInteger(line.substr(0, tilde));
    const auto hi = TChipSettings::ParseInteger(line.substr(tilde + 1));
    // The bounds are checked against the int32 range because ParseInteger reads 64 bits. Unlike
    // RankLineFromInput, this check accepts low above high.
    constexpr int64_t kLow = std::numeric_limits<int32_t>::min();
    constexpr int64_t kHigh = std::numeric_limits<int32_t>::max();
    return lo && hi && *lo >= kLow && *lo <= kHigh && *hi >= kLow && *hi <= kHigh;
}

} // namespace

// ---- grouped banker-drag and overlay ----

std::string TChipSettings::GroupLine(const TPositionSet& matches, int min, int max) {
    std::string mask;
    for (bool on : matches) mask += on ? 'Y' : 'n';
    return mask + ":" + Bounds(min, max);
}

std::optional<TChipGroup> TChipSettings::ParseGroupLine(std::string_view line) {
    return ParseMaskLine(line, kMatches);
}

TPositionSet TChipSettings::GroupMatches(const TChipGroup& group) {
    TPositionSet matches{};
    // The loop stops at the shorter of mask and matches, so matches beyond a short mask stay
    // false.
    for (size_t m = 0; m < matches.size() && m < group.Mask.size(); ++m)
        matches[m] = group.Mask[m] == 'Y';
    return matches;
}

std::string TChipSettings::OverlayLine(const TRankSelection& ranks, int min, int max) {
    std::string pattern;
    for (const auto& match : ranks)
        for (bool on : match) pattern += on ? 'Y' : 'n';
    return pattern + ":" + Bounds(min, max);
}

std::optional<TChipGroup> TChipSettings::ParseOverlayLine(std::string_view line) {
    return ParseMaskLine(line, kOverlayLength);
}

TRankSelection TChipSettings::OverlayRanks(const TChipGroup& group) {
    TRankSelection ranks{};
    for (size_t i = 0; i < group.Mask.size() && i < 3 * ranks.size(); ++i)
        ranks[i / 3][i % 3] = group.Mask[i] == 'Y';
    return ranks;
}

std::vector<std::string> TChipSettings::SplitGroups(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The loop runs to text.size() inclusive so that the last line, which has no separator after
    // it, is taken too. "a;;b\r\n" gives "a" and "b", because the empty pieces between separators
    // are dropped.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != ';' && text[i] != '\r' && text[i] != '\n') continue;
        std::string line = Trim(text.substr(start, i - start));
        if (!line.empty()) lines.push_back(std::move(line));
        start = i + 1;
    }
    return lines;
}

std::string TChipSettings::JoinGroups(const std::vector<std::string>& lines) {
    return JoinWith(lines, ";");
}

std::string TChipSettings::JoinListLines(const std::vector<std::string>& lines) {
    return JoinWith(lines, "\r\n");
}

// ---- cold water ----

std::string TChipSettings::ColdText(std::string_view cold, int min, int max) {
    return std::string(cold) + ":" + Bounds(min, max);
}

std::optional<TColdSetting> TChipSettings::ParseColdText(std::string_view text) {
    text = TrimView(text);
    const size_t colon = text.find(':');
    // At least 13 characters must stand before the colon. A shorter text, a missing colon or bad
    // bounds return nothing.
    if (colon == std::string_view::npos || colon < 13) return std::nullopt;
    TColdSetting setting;
    setting.Cold.assign(text.substr(0, colon));
    if (!ParseBounds(text.substr(colon + 1), setting.Min, setting.Max)) return std::nullopt;
    return setting;
}

std::array<uint8_t, kMatches> TChipSettings::ColdDisabledBits(std::string_view compound) {
    const auto items = CompoundItems(compound);
    std::array<uint8_t, kMatches> disabled{};
    for (int m = 0; m < kMatches; ++m) {
        // Codes already in the compound's item are disabled. An item with no code 0, 1 or 3
        // disables all of them through kBitAll.
        for (char c : items[m]) disabled[m] |= CodeBitOf(c);
        if (disabled[m] == 0) disabled[m] = kBitAll;
    }
    return disabled;
}

std::string TChipSettings::ColdPreset(std::string_view cold,
                                      const std::array<uint8_t, kMatches>& disabled) {
    auto items = CompoundItems(cold);
    // A cold code stays only if its match's disabled bits do not cover it. For example, item "31"
    // with bit 8 disabled becomes "1".
    for (int m = 0; m < kMatches; ++m) {
        std::string kept;
        for (char c : items[m]) {
            const uint8_t bit = CodeBitOf(c);
            // Each code once, in the order it was chosen.
            if (bit && !(disabled[m] & bit) && kept.find(c) == std::string::npos) kept += c;
        }
        items[m] = kept;
    }
    return ItemsToBracket(items);
}

// ---- probability and prize zones ----

std::string TChipSettings::ZoneName(int zone) {
    char buf[16];
    // "%02d" pads single digits, so 3 gives "03".
    std::snprintf(buf, sizeof buf, "%02d", zone);
    return buf;
}

std::string TChipSettings::ProbZoneText(const std::vector<int>& zones) {
    if (zones.empty()) return {};
    return std::string(kProbPrefixZone) + "|" + ZoneList(zones);
}

std::string TChipSettings::RankLine(int32_t low, int32_t high) {
    return std::to_string(low) + "~" + std::to_string(high);
}

std::string TChipSettings::ProbRankText(const std::vector<std::string>& lines) {
    if (lines.empty()) return {};
    return std::string(kProbPrefixRank) + "|" + JoinGroups(lines);
}

TProbSetting TChipSettings::ParseProbText(std::string_view text) {
    TProbSetting setting;
    text = TrimView(text);
    const size_t bar = text.find('|');
    // Without a '|' the default is returned: zone mode with no zones.
    if (bar == std::string_view::npos) return setting;
    const std::string_view body = text.substr(bar + 1);
    setting.ByRank = TrimView(text.substr(0, bar)) == kProbPrefixRank;
    if (!setting.ByRank) {
        setting.Zones = ParseZones(body, kProbZones);
        return setting;
    }
    for (auto& line : SplitGroups(body))
        if (IsRankLine(line)) setting.RankLines.push_back(std::move(line));
    return setting;
}

std::string TChipSettings::RankLineFromInput(std::string_view low, std::string_view high,
                                             std::string& refusal) {
    constexpr int64_t kLow = std::numeric_limits<int32_t>::min();
    constexpr int64_t kHigh = std::numeric_limits<int32_t>::max();
    const auto lo = ParseInteger(low);
    const auto hi = ParseInteger(high);
    // The values are parsed as 64-bit first, so a value just past the int32 range is refused and
    // not wrapped.
    if (!lo || !hi || *lo < kLow || *lo > kHigh || *hi < kLow || *hi > kHigh) {
        refusal = kNotInteger;
        return {};
    }
    if (*lo > *hi) {
        refusal = kRankOrder;
        return {};
    }
    // Clearing the refusal on success lets the caller tell the outcome from it alone.
    refusal.clear();
    return RankLine(static_cast<int32_t>(*lo), static_cast<int32_t>(*hi));
}

std::string TChipSettings::PrizeZoneText(const std::vector<int>& zones) {
    return ZoneList(zones);
}

std::string TChipSettings::PrizeZoneRange(int zone) {
    // With 51 zones, zone 51 or above gives "500万元以上" and zone 2 gives "10万 ~ 20万元".
    if (zone >= kPrizeZones) return std::to_string((kPrizeZones - 1) * 10) + "万元以上";
    return std::to_string((zone - 1) * 10) + "万 ~ " + std::to_string(zone * 10) + "万元";
}

std::vector<int> TChipSettings::ParsePrizeText(std::string_view text) {
    return ParseZones(text, kPrizeZones);
}

// ---- keep mask ----

std::string TChipSettings::KeepMask(const TPositionSet& matches) {
    std::string mask;
    for (bool on : matches) mask += on ? 'Y' : 'n';
    return mask;
}

TPositionSet TChipSettings::ParseKeepMask(std::string_view mask) {
    TPositionSet matches{};
    for (size_t m = 0; m < matches.size() && m < mask.size(); ++m)
        matches[m] = mask[m] == 'Y' || mask[m] == 'y';
    return matches;
}

std::optional<int64_t> TChipSettings::ParseInteger(std::string_view text) {
    text = TrimView(text);
    // One leading '+' is dropped because std::from_chars refuses it. "-7" stays negative, " 12 "
    // trims to 12, and "12a" or a blank text give nothing.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace velquor
