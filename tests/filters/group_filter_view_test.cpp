/*
 * Tests for TGroupFilterView, the static helper that maps indicator kinds to names, help numbers
 * and value ranges, and builds and parses the text lines read by the group, difference and rank
 * filters. Lines built by GroupLine, DiffLine and RankLine are parsed back and compared field by
 * field. Exclusion lines built from one draw are loaded into a real filter, which must count one
 * error per line on that draw. "All" lines must keep every bet, and a compound text must split
 * into three rank strings.
 */
#include "filters/families/group_filter_view.h"

#include <gtest/gtest.h>

#include <random>

#include "core/a_chip_func.h"
#include "core/lot_func.h"
#include "filters/families/group_filter.h"

namespace velquor {
namespace {

using View = TGroupFilterView;

// Builds a position set from a Y/n string: only 'Y' sets a position. Characters past the set's
// size are ignored, and a short string leaves the rest false, so "YnnY" sets positions 0 and 3
// only.
TPositionSet Group(std::string_view yn) {
    TPositionSet p{};
    for (size_t i = 0; i < yn.size() && i < p.size(); ++i) p[i] = yn[i] == 'Y';
    return p;
}

TEST(GroupFilterView, KindsListsAndRanges) {
    const char* names[] = {"分组场次过滤", "号码和值过滤", "连续场次过滤",
                           "断点过滤",     "号码间隔过滤", "胜平负场数差过滤"};
    // The six names map to kinds 0 to 5 in this order. Kind 4 has help number 1010; the others
    // have 315.
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(View::KindOf(names[k]), k);
        EXPECT_EQ(View::HelpNumber(names[k]), k == 4 ? 1010 : 315);
        // every offered name is an indicator with a range
        ASSERT_FALSE(View::IndicatorNames(k).empty());
        for (const auto& name : View::IndicatorNames(k)) {
            // The start values have lo above hi, so EXPECT_LT only passes when IndicatorRange has
            // written both bounds.
            int lo = 99, hi = -99;
            EXPECT_TRUE(View::IndicatorRange(name, lo, hi)) << name;
            EXPECT_LT(lo, hi) << name;
        }
    }
    // A name outside the six kinds gives -1, and a kind outside 0 to 5 gives an empty list.
    EXPECT_EQ(View::KindOf("分组场次差值过滤"), -1);
    EXPECT_TRUE(View::IndicatorNames(6).empty());
    EXPECT_TRUE(View::IndicatorNames(-1).empty());
    EXPECT_EQ(View::DiffIndicatorNames().size(), 7u);

    struct Case {
        const char* indicator;
        int lo, hi, largest;
    } cases[] = {
        {"积分和", 0, 42, 42},       {"号码位积和", 0, 315, 315}, {"邻号乘积和", 0, 117, 117},
        {"胜平场数差", -14, 14, 14}, {"断点数", 0, 13, 13},       {"平场数", 0, 14, 14},
    };
    for (const auto& c : cases) {
        int lo = 0, hi = 0;
        ASSERT_TRUE(View::IndicatorRange(c.indicator, lo, hi));
        EXPECT_EQ(lo, c.lo);
        EXPECT_EQ(hi, c.hi);
        EXPECT_EQ(View::LargestValue(c.indicator), c.largest);
        const std::string yes = "YYYYYYYYYYYYYY";
        // The line's own 1~2 is ignored: GroupLineRange reads the indicator after an optional "K|"
        // prefix and returns that indicator's full range.
        View::GroupLineRange("K|" + std::string(c.indicator) + ":" + yes + ":1~2", lo, hi);
        EXPECT_EQ(lo, c.lo);
        EXPECT_EQ(hi, c.hi);
        View::GroupLineRange(std::string(c.indicator) + ":" + yes + ":1~2", lo, hi);
        EXPECT_EQ(hi, c.hi) << "without a mode prefix";
        // A difference of two groups spans minus to plus the largest value, so 胜平场数差 still gives
        // -14 to 14 and 号码位积和 gives -315 to 315.
        View::DiffLineRange("D|" + std::string(c.indicator) + ":" + yes + "-" + yes + ":0~0", lo,
                            hi);
        EXPECT_EQ(lo, -c.largest);
        EXPECT_EQ(hi, c.largest);
    }
    int lo = -1, hi = -1;
    EXPECT_FALSE(View::IndicatorRange("无此指标", lo, hi));
    // A rank line always ranges over 0 to 14, whatever lo and hi held before the call.
    View::RankLineRange(lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 14);
}

TEST(GroupFilterView, LinesBuildAndParseBack) {
    std::mt19937 rng(4);
    for (int round = 0; round < 200; ++round) {
        TPositionSet a{}, b{};
        for (int i = 0; i < kMatches; ++i) {
            a[i] = rng() % 2;
            b[i] = rng() % 2;
        }
        const bool withMode = rng() % 2, isDelete = rng() % 2;
        // min falls in -15 to 14 and max is min plus 0 to 8, so negative bounds and min equal to
        // max are both covered.
        const int min = static_cast<int>(rng() % 30) - 15, max = min + static_cast<int>(rng() % 9);
        const std::string g = View::GroupLine(withMode, isDelete, "平场数", a, min, max);
        const std::string d = View::DiffLine(withMode, isDelete, "积分和", a, b, min, max);
        for (const auto& [line, diff] : {std::pair{g, false}, std::pair{d, true}}) {
            const auto parsed = View::ParseGroupLine(line);
            ASSERT_TRUE(parsed) << line;
            EXPECT_EQ(parsed->HasMode, withMode);
            // The delete flag is written only with a mode prefix, so a line without a prefix
            // parses with IsDelete false.
            EXPECT_EQ(parsed->IsDelete, withMode && isDelete);
            EXPECT_EQ(parsed->Indicator, diff ? "积分和" : "平场数");
            EXPECT_EQ(parsed->Positions, a);
            // A group line parses with an empty second position set.
            EXPECT_EQ(parsed->PositionsB, diff ? b : TPositionSet{});
            EXPECT_EQ(parsed->Min, min);
            EXPECT_EQ(parsed->Max, max);
        }
    }
    // Mode with delete writes "D|", mode with keep writes "K|", and no mode writes no prefix.
    EXPECT_EQ(View::GroupLine(true, true, "平场数", Group("YnnYnnYnnYnnnn"), 1, 3),
              "D|平场数:YnnYnnYnnYnnnn:1~3");
    // A seven-character group is padded with n to 14 positions in the output.
    EXPECT_EQ(
        View::DiffLine(false, false, "积分和", Group("YYYYYYY"), Group("nnnnnnnYYYYYYY"), -4, 4),
        "积分和:YYYYYYYnnnnnnn-nnnnnnnYYYYYYY:-4~4");
    // ParsePositions sets only 'Y', so 'y' and '?' read as n, and characters past the 14th are
    // dropped.
    EXPECT_EQ(View::PositionsText(View::ParsePositions("YyYnY?YYYYYYYYYY")), "YnYnYnYYYYYYYY");
    // A line with a missing range, '-' in place of '~', missing colons, a non-numeric bound, or
    // empty text is refused.
    for (const char* bad : {"平场数:YYY", "平场数:YYY:1-3", "平场数YYY1~3", "平场数:YYY:x~3", ""})
        EXPECT_FALSE(View::ParseGroupLine(bad)) << bad;
}

// Every exclusion line removes the bet it was made from, and only lines of
// the offered indicators are made.
TEST(GroupFilterView, ExclusionLinesRemoveTheDraw) {
    std::mt19937 rng(8);
    for (int round = 0; round < 100; ++round) {
        const int32_t index = std::uniform_int_distribution<int32_t>(0, kMaxIndex)(rng);
        const TBinChipF draw = IndexBin(index);
        const std::string text = IndexText(index);
        const auto current = TCurrentBet::FromText(text);
        TPositionSet a{}, b{};
        // Each position goes to exactly one of a or b, so the groups are disjoint and cover all 14
        // matches.
        for (int i = 0; i < kMatches; ++i) (rng() % 2 ? a : b)[i] = true;
        for (int kind = 0; kind < 6; ++kind) {
            const auto lines = View::ExclusionLines(kind, a, draw);
            ASSERT_EQ(lines.size(), View::IndicatorNames(kind).size());
            TCommGroupFilter f;
            // Lines are joined with CRLF to form the filter text that Init reads.
            for (const auto& line : lines) f.Text += line + "\r\n";
            ASSERT_TRUE(f.Init()) << f.Text;
            int32_t e = 0, s = 0;
            f.Evaluate(current, e, s);
            // Each exclusion line deletes the draw's own value for its indicator, so the draw
            // fails every line.
            EXPECT_EQ(e, static_cast<int32_t>(lines.size())) << f.Text;
        }
        const auto lines = View::DiffExclusionLines(a, b, draw);
        ASSERT_EQ(lines.size(), 7u);
        TFzDiffValFilter f;
        for (const auto& line : lines) f.Text += line + "\r\n";
        ASSERT_TRUE(f.Init()) << f.Text;
        int32_t e = 0, s = 0;
        f.Evaluate(current, e, s);
        EXPECT_EQ(e, 7);
    }
    // The first three codes 3, 1 and 0 hold one 0, and the first kind-0 line reads 1~1.
    const TBinChipF draw = TAChipFunc::TextToBin("31011111111111");
    EXPECT_EQ(View::ExclusionLines(0, Group("YYYnnnnnnnnnnn"), draw).front(),
              "D|负场数:YYYnnnnnnnnnnn:1~1");
    // The points 3+1+0 on the first group, less 1 on the second, give the 3~3 line.
    EXPECT_EQ(
        View::DiffExclusionLines(Group("YYYnnnnnnnnnnn"), Group("nnnYnnnnnnnnnn"), draw).front(),
        "D|积分和:YYYnnnnnnnnnnn-nnnYnnnnnnnnnn:3~3");
    // An empty group gives no lines, and a difference line needs both groups to be non-empty.
    EXPECT_TRUE(View::ExclusionLines(0, TPositionSet{}, draw).empty());
    EXPECT_TRUE(View::AllLines(0, true, false, TPositionSet{}).empty());
    EXPECT_TRUE(View::DiffAllLines(true, false, Group("Y"), TPositionSet{}).empty());
    EXPECT_TRUE(View::DiffExclusionLines(Group("Y"), TPositionSet{}, draw).empty());
}

// "全部 =>" lines cover every value, so a keep filter of them passes any
// bet; the history keys name the indicator and the groups.
TEST(GroupFilterView, AllLinesAndHistoryKeys) {
    const TPositionSet a = Group("YYYYnnnnnnnnnY"), b = Group("nnnnYYYnnnnnnn");
    std::mt19937 rng(6);
    for (int kind = 0; kind < 6; ++kind) {
        const auto lines = View::AllLines(kind, true, false, a);
        ASSERT_EQ(lines.size(), View::IndicatorNames(kind).size());
        // Each first line carries the full range of its kind's first indicator, for example 0~42
        // for kind 1.
        const char* firstRange[] = {"0~14", "0~42", "0~14", "0~13", "0~14", "-14~14"};
        EXPECT_EQ(lines.front(), "K|" + View::IndicatorNames(kind).front() +
                                     ":YYYYnnnnnnnnnY:" + firstRange[kind]);
        // Every keep line covers its whole range, so no random bet may count an error.
        TCommGroupFilter keep;
        for (const auto& line : lines) keep.Text += line + "\r\n";
        ASSERT_TRUE(keep.Init());
        for (int round = 0; round < 50; ++round) {
            int32_t e = 0, s = 0;
            keep.Evaluate(TCurrentBet::FromText(IndexText(rng() % kSpaceSize)), e, s);
            EXPECT_EQ(e, 0) << keep.Text;
        }
    }
    // Without a mode no prefix is written even though delete is set, and the ranges are plus or
    // minus the largest value.
    const auto diff = View::DiffAllLines(false, true, a, b);
    ASSERT_EQ(diff.size(), 7u);
    EXPECT_EQ(diff[0], "积分和:YYYYnnnnnnnnnY-nnnnYYYnnnnnnn:-42~42");
    EXPECT_EQ(diff[1], "负场数:YYYYnnnnnnnnnY-nnnnYYYnnnnnnn:-14~14");
    EXPECT_EQ(View::GroupHistoryKey("平场数", a), "平场数:YYYYnnnnnnnnnY");
    EXPECT_EQ(View::DiffHistoryKey("积分和", a, b), "积分和:YYYYnnnnnnnnnY-nnnnYYYnnnnnnn");
    // The three selections are joined with commas; the prefix is "赔率|" for false and "媒体|" for
    // true.
    std::array<TPositionSet, 3> selected{a, TPositionSet{}, b};
    EXPECT_EQ(View::RankHistoryKey(false, selected),
              "赔率|YYYYnnnnnnnnnY,nnnnnnnnnnnnnn,nnnnYYYnnnnnnn");
    // "媒体|" is 7 bytes in UTF-8: two 3-byte characters plus the bar.
    EXPECT_EQ(View::RankHistoryKey(true, selected).substr(0, 7), "媒体|");
}

TEST(GroupFilterView, RanksFromACompound) {
    struct Case {
        const char* compound;
        std::optional<TCodeTexts> ranks;
    } cases[] = {
        {"1#3(01)(30)(310)(013)1031310",
         TCodeTexts{"13303301031310", "31110113313133", "00031030100001"}},
        {"1,#,3,01,30,310,013,1,0,3,1,3,1,0",
         TCodeTexts{"13303301031310", "31110113313133", "00031030100001"}},
        {"1#3(01)(30)(310)(013)103131", std::nullopt}, // 13 matches
        {"1#3(01)(30)(310)(013)10313103", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(View::RanksFromCompound(c.compound), c.ranks) << c.compound;
}

TEST(GroupFilterView, RankLinesBuildParseAndJudge) {
    // A compound of 14 single codes also splits into three ranks.
    const auto ranks = *View::RanksFromCompound("13031031031031");
    std::array<TPositionSet, 3> selected{};
    selected[0] = Group("YYYYYYYnnnnnnn");
    selected[2] = Group("nnnnnnnYYYYYYY");
    EXPECT_EQ(View::RankSelectionText(selected), "YYYYYYYnnnnnnn,nnnnnnnnnnnnnn,nnnnnnnYYYYYYY");
    // With delete set, the line is "D|", the three ranks comma-joined, the three selections, then
    // the range.
    const std::string line = View::RankLine(true, ranks, selected, 3, 9);
    EXPECT_EQ(line, "D|" + ranks[0] + "," + ranks[1] + "," + ranks[2] +
                        ":YYYYYYYnnnnnnn,nnnnnnnnnnnnnn,nnnnnnnYYYYYYY:3~9");
    const auto parsed = View::ParseRankLine(line);
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed->IsDelete);
    EXPECT_EQ(parsed->Ranks, ranks);
    EXPECT_EQ(parsed->Selected, selected);
    EXPECT_EQ(parsed->Min, 3);
    EXPECT_EQ(parsed->Max, 9);
    // Trailing characters after the range, or rank strings of the wrong length, make parsing fail.
    EXPECT_FALSE(View::ParseRankLine("K|310:YYn:1~2x"));
    EXPECT_FALSE(View::ParseRankLine("K|310,1,0:YYn:1~2"));

    // the filter counts the first choices of matches 1-7 and the last of 8-14
    TRankFilter f;
    f.Text = line;
    ASSERT_TRUE(f.Init());
    std::mt19937 rng(2);
    for (int round = 0; round < 500; ++round) {
        const std::string bet =
            IndexText(std::uniform_int_distribution<int32_t>(0, kMaxIndex)(rng));
        int v = 0;
        // Selection 0 marks matches 1 to 7 and is compared with the first rank, and selection 2
        // marks matches 8 to 14 and is compared with the third. A count of 3 to 9 meets the delete
        // line and gives one error.
        for (int i = 0; i < 7; ++i) v += bet[i] == ranks[0][i];
        for (int i = 7; i < 14; ++i) v += bet[i] == ranks[2][i];
        int32_t e = 0, s = 0;
        f.Evaluate(TCurrentBet::FromText(bet), e, s);
        ASSERT_EQ(e, v >= 3 && v <= 9 ? 1 : 0) << bet;
    }
}

} // namespace
} // namespace velquor
