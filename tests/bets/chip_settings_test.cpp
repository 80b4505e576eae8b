/*
 * Tests TChipSettings, which writes filter settings as text and reads them back. The forms are
 * group lines of 14 Y/n flags with bounds, overlay lines of 42 flags for three codes per match,
 * cold-number texts, probability and prize zones, rank ranges and keep masks. Writing a setting
 * and parsing the result gives the setting back. The parsers either refuse malformed text as a
 * whole or drop its bad items, as the cases show.
 */
#include "bets/chip_settings.h"

#include <gtest/gtest.h>

namespace velquor {
namespace {

// Builds the flag set from 1-based match numbers, so match 1 sets index 0.
TPositionSet Positions(std::initializer_list<int> matches) {
    TPositionSet p{};
    for (int m : matches) p[static_cast<size_t>(m - 1)] = true;
    return p;
}

TEST(ChipSettingsTest, GroupLinesBuildAndReadBack) {
    struct Case {
        std::initializer_list<int> matches;
        int min, max;
        const char* line;
    } cases[] = {
        {{1, 2, 3}, 1, 2, "YYYnnnnnnnnnnn:1-2"},
        {{14}, 0, 14, "nnnnnnnnnnnnnY:0-14"},
        {{1, 3, 5, 7, 9, 11, 13}, 3, 3, "YnYnYnYnYnYnYn:3-3"},
        {{}, 0, 0, "nnnnnnnnnnnnnn:0-0"},
    };
    // Each case must round-trip: building gives the exact line, and parsing it gives back the same
    // positions and bounds.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(TChipSettings::GroupLine(Positions(c.matches), c.min, c.max), c.line);
        const auto group = TChipSettings::ParseGroupLine(c.line);
        ASSERT_TRUE(group);
        EXPECT_EQ(TChipSettings::GroupMatches(*group), Positions(c.matches));
        EXPECT_EQ(group->Min, c.min);
        EXPECT_EQ(group->Max, c.max);
    }
    // Either case of the letters, blanks around: read and written in the usual form.
    const auto lower = TChipSettings::ParseGroupLine(" yyNnnnnnnnnnnn:2-3 ");
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower->Mask, "YYnnnnnnnnnnnn");
}

TEST(ChipSettingsTest, MalformedGroupLinesAreRefused) {
    // A group line needs exactly 14 Y/n letters, then a colon and two whole numbers from 0 to 14
    // joined by one '-', with min not above max.
    for (const char* line : {
             "",
             "YYYnnnnnnnnnnn",       // no bounds
             "YYYnnnnnnnnnn:1-2",    // 13 matches
             "YYYnnnnnnnnnnnn:1-2",  // 15 matches
             "YYXnnnnnnnnnnn:1-2",   // not Y/n
             "YYYnnnnnnnnnnn:2-1",   // min above max
             "YYYnnnnnnnnnnn:1-15",  // above 14
             "YYYnnnnnnnnnnn:-1-2",  // negative
             "YYYnnnnnnnnnnn:a-2",   // no number
             "YYYnnnnnnnnnnn:1~2",   // wrong separator
             "YYYnnnnnnnnnnn:1-2-3", // trailing part
             "YYYnnnnnnnnnnn:1-",    // missing max
         }) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(TChipSettings::ParseGroupLine(line));
    }
}

TEST(ChipSettingsTest, OverlayLinesKeepRankOrderPerMatch) {
    TRankSelection ranks{};
    ranks[0] = {true, false, false};  // 1st code of match 1
    ranks[1] = {false, true, true};   // 2nd and 3rd code of match 2
    ranks[13] = {false, false, true}; // last code of match 14
    const std::string line = TChipSettings::OverlayLine(ranks, 2, 9);
    // Three flags per match in rank order: match 1 gives Ynn, match 2 nYY, matches 3 to 13 give 33
    // n, and match 14 nnY, 42 flags in all.
    EXPECT_EQ(line, "YnnnYY" + std::string(33, 'n') + "nnY:2-9");
    const auto group = TChipSettings::ParseOverlayLine(line);
    ASSERT_TRUE(group);
    EXPECT_EQ(TChipSettings::OverlayRanks(*group), ranks);
    EXPECT_EQ(group->Min, 2);
    EXPECT_EQ(group->Max, 9);

    // A banker-drag mask is no overlay pattern and the other way round.
    EXPECT_FALSE(TChipSettings::ParseOverlayLine("YYYnnnnnnnnnnn:1-2"));
    EXPECT_FALSE(TChipSettings::ParseGroupLine(line));
    // 41 flags is one short of 14 × 3, and 42 flags still need min not above max.
    EXPECT_FALSE(TChipSettings::ParseOverlayLine(std::string(41, 'Y') + ":1-2"));
    EXPECT_FALSE(TChipSettings::ParseOverlayLine(std::string(42, 'Y') + ":3-2"));
}

TEST(ChipSettingsTest, GroupTextsSplitAtSemicolonsAndLineBreaks) {
    using Lines = std::vector<std::string>;
    struct Case {
        const char* text;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"a:1-2", {"a:1-2"}},
        {"a:1-2;b:0-3", {"a:1-2", "b:0-3"}},
        {"a:1-2\r\nb:0-3\r\n", {"a:1-2", "b:0-3"}},
        {" a:1-2 ;;\nb:0-3;", {"a:1-2", "b:0-3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Pieces split at ';', CR and LF, are trimmed of blanks and dropped when empty, so
        // trailing separators add nothing.
        EXPECT_EQ(TChipSettings::SplitGroups(c.text), c.lines);
    }
    // Joining puts the separator only between items, never after the last.
    EXPECT_EQ(TChipSettings::JoinGroups({"a:1-2", "b:0-3"}), "a:1-2;b:0-3");
    EXPECT_EQ(TChipSettings::JoinListLines({"a:1-2", "b:0-3"}), "a:1-2\r\nb:0-3");
    EXPECT_EQ(TChipSettings::JoinGroups({}), "");
}

TEST(ChipSettingsTest, ColdTextIsReadBackOnlyWithTheColonAfterTheThirteenthCharacter) {
    EXPECT_EQ(TChipSettings::ColdText("0#1(01)##########", 0, 2), "0#1(01)##########:0-2");
    struct Case {
        const char* text;
        bool read;
        const char* cold;
        int min, max;
    } cases[] = {
        {"0#1(01)##########:0-2", true, "0#1(01)##########", 0, 2},
        {"##############:3-14", true, "##############", 3, 14},
        {"#############:0-2", true, "#############", 0, 2}, // colon is the 14th character
        {"############:0-2", false, "", 0, 0},              // colon is the 13th
        {"0-2", false, "", 0, 0},
        {"##############", false, "", 0, 0},
        {"##############:2-1", false, "", 0, 0},
        {"##############:0-15", false, "", 0, 0},
        {"##############:x-2", false, "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto setting = TChipSettings::ParseColdText(c.text);
        // The cold part must be at least 13 characters before the colon, and the bounds follow the
        // group-line rules: 0 to 14, min not above max.
        ASSERT_EQ(setting.has_value(), c.read);
        if (!setting) continue;
        EXPECT_EQ(setting->Cold, c.cold);
        EXPECT_EQ(setting->Min, c.min);
        EXPECT_EQ(setting->Max, c.max);
    }
}

TEST(ChipSettingsTest, ColdPanelDisablesTheCompoundsCodes) {
    // Match 1 holds 3, match 2 holds 1 and 0, match 3 all three, match 4
    // nothing (all disabled), the rest 0.
    const auto disabled = TChipSettings::ColdDisabledBits("3(10)(013)#0000000000");
    // Bits are 1 for code 0, 2 for 1 and 8 for 3: match 1 holding 3 disables 8, and match 2
    // holding 1 and 0 disables 2 + 1 = 3.
    EXPECT_EQ(disabled[0], 8);
    EXPECT_EQ(disabled[1], 3);
    EXPECT_EQ(disabled[2], kBitAll);
    // An empty position disables every code, the same as one holding all three.
    EXPECT_EQ(disabled[3], kBitAll);
    for (size_t m = 4; m < kMatches; ++m) EXPECT_EQ(disabled[m], 1) << m;
    // A compound of fewer items: the missing ones count as empty.
    EXPECT_EQ(TChipSettings::ColdDisabledBits("3,1")[5], kBitAll);
    // Comma form reads the same.
    EXPECT_EQ(TChipSettings::ColdDisabledBits("3,10,013,#,0,0,0,0,0,0,0,0,0,0"), disabled);

    struct Case {
        const char* cold;
        const char* kept;
    } cases[] = {
        // 3 of match 1, 0 of match 2, everything of matches 3 and 4 dropped.
        {"(10)(30)1(31)(31)(31)(31)(31)(31)(31)(31)(31)(31)(31)",
         "(10)3##(31)(31)(31)(31)(31)(31)(31)(31)(31)(31)"},
        // Choice order kept, repeated codes once.
        {"#(01)#####(013)(130)(301)(300)###", "#######(13)(13)(31)3###"},
        {"##############", "##############"},
        {"3", "##############"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cold);
        // In the first case match 1 loses only 3 and keeps (10), match 2 keeps 3, matches 3 and 4
        // become #, and the rest keep (31) with only 0 disabled; a one-code remainder loses its
        // brackets.
        EXPECT_EQ(TChipSettings::ColdPreset(c.cold, disabled), c.kept);
    }
}

TEST(ChipSettingsTest, ProbabilityTexts) {
    // Zone texts are sorted, without repeats, in two digits.
    EXPECT_EQ(TChipSettings::ProbZoneText({}), "");
    EXPECT_EQ(TChipSettings::ProbZoneText({12, 1, 27, 1}), "区间|01,12,27");
    EXPECT_EQ(TChipSettings::ProbRankText({}), "");
    EXPECT_EQ(TChipSettings::ProbRankText({"1~100", "200~300"}), "排名|1~100;200~300");

    struct Case {
        const char* text;
        bool byRank;
        std::vector<int> zones;
        std::vector<std::string> ranks;
    } cases[] = {
        {"", false, {}, {}},
        {"区间|01,12,27", false, {1, 12, 27}, {}},
        {"区间|27,01,28,0,x,01", false, {1, 27}, {}},
        {"排名|1~100;200~300", true, {}, {"1~100", "200~300"}},
        {"排名|1~100;junk;5~", true, {}, {"1~100"}},
        {"排名|", true, {}, {}},
        {"01,02", false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Parsing sorts the zones and drops repeats, non-numbers and zones out of range (0 and 28
        // go, 27 stays). Rank lines without both bounds are dropped, and text without either
        // prefix reads as nothing, with ByRank false.
        const TProbSetting s = TChipSettings::ParseProbText(c.text);
        EXPECT_EQ(s.ByRank, c.byRank);
        EXPECT_EQ(s.Zones, c.zones);
        EXPECT_EQ(s.RankLines, c.ranks);
    }
}

TEST(ChipSettingsTest, RankInputIsTwoIntegersInOrder) {
    struct Case {
        const char* low;
        const char* high;
        const char* line;
        std::string_view refusal;
    } cases[] = {
        {"1", "100", "1~100", ""},
        {" 200 ", "300", "200~300", ""},
        {"5", "5", "5~5", ""},
        {"", "100", "", TChipSettings::kNotInteger},
        {"1.5", "100", "", TChipSettings::kNotInteger},
        {"1", "abc", "", TChipSettings::kNotInteger},
        {"1", "99999999999", "", TChipSettings::kNotInteger},
        {"100", "1", "", TChipSettings::kRankOrder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.low) + "|" + c.high);
        // The refusal starts stale to show it is always overwritten, with an empty string on
        // success.
        std::string refusal = "stale";
        // Bounds are trimmed whole numbers that fit in an int32; a decimal, a blank, letters or
        // 99999999999 give kNotInteger, and low above high gives kRankOrder, while equal bounds
        // pass.
        EXPECT_EQ(TChipSettings::RankLineFromInput(c.low, c.high, refusal), c.line);
        EXPECT_EQ(refusal, c.refusal);
    }
}

TEST(ChipSettingsTest, PrizeZones) {
    EXPECT_EQ(TChipSettings::PrizeZoneText({}), "");
    EXPECT_EQ(TChipSettings::PrizeZoneText({51, 2, 1}), "01,02,51");
    EXPECT_EQ(TChipSettings::ParsePrizeText("01,02,51"), (std::vector<int>{1, 2, 51}));
    // Parsing trims blanks and keeps only zones 1 to 51, sorted and without repeats.
    EXPECT_EQ(TChipSettings::ParsePrizeText("51, 3 ,52,0,-1,x,3"), (std::vector<int>{3, 51}));
    // Zone n spans (n-1)×10 to n×10 in the unit of the text, so zone 50 is 490 to 500, and zone 51
    // has no upper end.
    EXPECT_EQ(TChipSettings::PrizeZoneRange(1), "0万 ~ 10万元");
    EXPECT_EQ(TChipSettings::PrizeZoneRange(50), "490万 ~ 500万元");
    EXPECT_EQ(TChipSettings::PrizeZoneRange(51), "500万元以上");
}

TEST(ChipSettingsTest, KeepMask) {
    EXPECT_EQ(TChipSettings::KeepMask(Positions({})), "nnnnnnnnnnnnnn");
    EXPECT_EQ(TChipSettings::KeepMask(Positions({1, 14})), "YnnnnnnnnnnnnY");
    EXPECT_EQ(TChipSettings::ParseKeepMask("YnnnnnnnnnnnnY"), Positions({1, 14}));
    // Parsing ignores letter case, leaves matches past the text's end unset and ignores flags past
    // the 14th.
    EXPECT_EQ(TChipSettings::ParseKeepMask("nyN"), Positions({2}));
    EXPECT_EQ(TChipSettings::ParseKeepMask(""), Positions({}));
    EXPECT_EQ(TChipSettings::ParseKeepMask(std::string(20, 'Y')),
              Positions({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
}

} // namespace
} // namespace velquor
