/*
 * Tests TMediaFunc, which compares media tips with draw results. Pure helpers count a tip's hits
 * against a result, tally the codes 0, 1 and 3 per match and order them into consensus texts.
 * Database-backed methods turn the tips of an issue into shares in units of 1/10000, store hit
 * counts in FL_MediaCommend.MatchNum, and build histograms comparing two media over recent issues.
 * The histogram fixture must run UpdateTipHits before its queries. The helpers below build tip
 * rows, hit sets and a compact view of histogram entries.
 */
#include "data/media_func.h"

#include <gtest/gtest.h>

#include "core/a_chip_func.h"
#include "core/str_util.h"
#include "data/issue_db.h"
#include "data/lot_issue.h"

namespace velquor {
namespace {

using testing::TIssueRow;
using testing::TRecordingProgress;
using testing::TTestDb;

// R is 14 codes repeating 3, 1, 0; it serves as both result and bet in many cases.
const std::string R = "31031031031031";
const std::string kAll3(kMatches, '3');

// Drops the first code, so "0" + Tail(R) changes only match 1.
std::string Tail(const std::string& s) {
    return s.substr(1);
}

// The tip is a TDbValue so a NULL Commend can be stored; MatchNum defaults to std::monostate,
// stored as NULL, meaning no hit count yet.
void AddTip(TTestDb& t, std::string_view issue, std::string_view name, TDbValue tip,
            TDbValue matchNum = std::monostate{}) {
    t.Exec("INSERT INTO FL_MediaCommend(LotIssue, MediaName, Commend, MatchNum) VALUES(?, ?, ?, ?)",
           {std::string(issue), std::string(name), std::move(tip), std::move(matchNum)});
}

// THitSet is indexed by hit count or difference; items must lie within its size.
THitSet SetOf(std::initializer_list<int> items) {
    THitSet s{};
    for (int i : items) s[static_cast<size_t>(i)] = true;
    return s;
}

// The non-zero entries of a histogram as "index:count" joined with " ".
std::string Entries(const std::vector<int32_t>& h) {
    std::string out;
    // Zero counts are skipped, so an all-zero histogram prints as "".
    for (size_t i = 0; i < h.size(); ++i) {
        if (h[i] == 0) continue;
        if (!out.empty()) out += ' ';
        out += std::to_string(i) + ":" + std::to_string(h[i]);
    }
    return out;
}

// A bracket such as "(31)" gives one match several codes and a comma list gives one code per
// field; '*' in the result hits any tip and '#' hits none, surrounding blanks are ignored, and a
// 13-code result scores at most 13.
TEST(MediaFunc, TipHitsOfBracketCommaAndWildcardTexts) {
    struct Case {
        const char* name;
        std::string tip, result;
        int hits;
    } cases[] = {
        {"the same single text", R, R, 14},
        {"a compound tip holds the code", "(31)" + Tail(R), "1" + Tail(R), 14},
        {"a compound tip misses a code outside its set", "(31)" + Tail(R), "0" + Tail(R), 13},
        {"comma tip against a bracket result", "30,1,0,3,1,0,3,1,0,3,1,0,3,1", "0" + Tail(R), 14},
        {"comma result against a bracket tip", "0" + Tail(R), "1,1,0,3,1,0,3,1,0,3,1,0,3,1", 13},
        {"* in the result hits any tip", "0" + Tail(R), "*" + Tail(R), 14},
        {"* in the comma result hits any tip", "(10)" + Tail(R), "*,1,0,3,1,0,3,1,0,3,1,0,3,1", 14},
        {"# in the result hits nothing", "(310)" + Tail(R), "#" + Tail(R), 13},
        {"a 13-character result has no last match", R, R.substr(0, 13), 13},
        {"blanks around the texts are no matches", "  " + R + " ", " " + R, 14},
        {"nothing in common", std::string(kMatches, '0'), kAll3, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TMediaFunc::TipHits(c.tip, c.result), c.hits) << c.name;
        // The binary overload must agree with the text one; the texts are trimmed first because
        // TextToBin gets them as given.
        EXPECT_EQ(TMediaFunc::TipHits(TAChipFunc::TextToBin(TrimView(c.tip)),
                                      TAChipFunc::TextToBin(TrimView(c.result))),
                  c.hits)
            << c.name;
    }
}

TEST(MediaFunc, TipCodeCountsSkipTipsOfAnotherLength) {
    const std::vector<std::string> tips{
        "3(10)" + std::string(12, '3'),
        "*,1,0,3,3,3,3,3,3,3,3,3,3,3",
        "  (30)1" + std::string(12, '3') + " ",
        // 13 matches: left out
        "0(10)" + std::string(11, '3'),
        // 15 matches: left out
        "0(10)" + std::string(13, '3'),
    };
    // Match 1 of the three counted tips reads 3, '*' and (30): '*' adds one to each code, so code
    // 0 gets 2, code 1 gets 1 and code 3 gets 3, giving {2, 1, 3}.
    const TTipCodeCounts counts = TMediaFunc::TipCodeCounts(tips);
    using Row = std::array<int32_t, 3>;
    EXPECT_EQ(counts[0], (Row{2, 1, 3}));
    EXPECT_EQ(counts[1], (Row{1, 3, 0}));
    EXPECT_EQ(counts[2], (Row{1, 0, 2}));
    EXPECT_EQ(counts[13], (Row{0, 0, 3}));
}

// ConsensusCodes returns three texts: per match, the most, second and least frequent code; ties go
// to the lower code in the order 0, 1, 3.
TEST(MediaFunc, ConsensusCodesBreakTiesTowardsTheLowerCode) {
    // One tip: code 3 alone at match 1, codes 1 and 0 at match 2.
    const TCodeTexts single =
        TMediaFunc::ConsensusCodes(TMediaFunc::TipCodeCounts({"3(10)" + std::string(12, '3')}));
    // Match 1 counts {0, 0, 1} give 3, then 0, then 1; match 2 counts {1, 1, 0} give 0, 1, 3.
    EXPECT_EQ(single[0], "30" + std::string(12, '3'));
    EXPECT_EQ(single[1], "01" + std::string(12, '0'));
    EXPECT_EQ(single[2], "13" + std::string(12, '1'));

    struct Case {
        std::array<int32_t, 3> counts; // codes 0, 1, 3
        const char* order;             // most, second, least
    } cases[] = {
        {{0, 0, 0}, "013"}, {{5, 0, 0}, "013"}, {{0, 0, 4}, "301"},
        {{1, 2, 2}, "130"}, {{2, 3, 1}, "103"}, {{2, 1, 2}, "031"},
    };
    // Matches after the six cases stay all zero and are not checked.
    TTipCodeCounts counts{};
    for (size_t i = 0; i < std::size(cases); ++i) counts[i] = cases[i].counts;
    const TCodeTexts texts = TMediaFunc::ConsensusCodes(counts);
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Character i of each of the three texts forms the code order for match i.
        const std::string got{texts[0][i], texts[1][i], texts[2][i]};
        EXPECT_EQ(got, cases[i].order) << "match " << i + 1;
    }
}

// Four tips hitting the bet R 14, 14, 13 and 10 times; an issue with one tip;
// an issue without tips.
class MediaShares : public ::testing::Test {
protected:
    // Against R, A and B hit 14 (B's blanks ignored), C 13 and D 10, since "0010" misses all of
    // "3103"; E's blank tip and issue 2024003's NULL tip count as no tip.
    void SetUp() override {
        AddTip(t, "2024001", "A", R);
        AddTip(t, "2024001", "B", "  " + R);
        AddTip(t, "2024001", "C", "0" + Tail(R));
        AddTip(t, "2024001", "D", "0010" + R.substr(4));
        AddTip(t, "2024001", "E", "   "); // no tip
        AddTip(t, "2024002", "A", R);
        AddTip(t, "2024003", "A", std::monostate{});
    }
    TTestDb t;
    TMediaFunc media{t.db};
    // The bet is R in binary form; the shares count hits against it.
    const TBinChipF bet = TAChipFunc::TextToBin(R);
};

// Values are in units of 1/10000: the average (14+14+13+10)/4 = 12.75 gives 127500, and two of
// four tips hitting 14 gives 5000.
TEST_F(MediaShares, SharesOfHitCountsAndOfPairDifferences) {
    struct Case {
        const char* name;
        int64_t got, expected;
    } cases[] = {
        {"average hits", media.AvgTipHits("2024001", R), 127500},
        {"hit share {14}", media.TipHitShare("2024001", SetOf({14}), bet), 5000},
        {"hit share {13, 10}", media.TipHitShare("2024001", SetOf({10, 13}), bet), 5000},
        {"hit share {0}", media.TipHitShare("2024001", SetOf({0}), bet), 0},
        // pairs: 14-14 (0), 14-13 twice (1), 14-10 twice (4), 13-10 (3)
        {"pair share {0}", media.TipPairDiffShare("2024001", SetOf({0}), bet), 1667},
        {"pair share {1, 3}", media.TipPairDiffShare("2024001", SetOf({1, 3}), bet), 5000},
        {"pair share {4}", media.TipPairDiffShare("2024001", SetOf({4}), bet), 3333},
        {"pair share of all", media.TipPairDiffShare("2024001", SetOf({0, 1, 3, 4}), bet), 10000},
        {"one tip: no pair", media.TipPairDiffShare("2024002", SetOf({0}), bet), kNoShare},
        {"one tip: a hit share", media.TipHitShare("2024002", SetOf({14}), bet), 10000},
        {"no tip: average 0", media.AvgTipHits("2024003", R), 0},
        {"no tip: no hit share", media.TipHitShare("2024003", SetOf({0}), bet), kNoShare},
        {"no tip: no pair share", media.TipPairDiffShare("2024003", SetOf({0}), bet), kNoShare},
        {"unknown issue", media.TipHitShare("2099001", SetOf({0}), bet), kNoShare},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;

    // Rounded, not cut: 2 of 3.
    const auto three = media.IssueTipRecords("2024001");
    ASSERT_EQ(three.size(), 4u);
    const std::vector<TBinChipF> first3(three.begin(), three.begin() + 3);
    // Hits 14, 14 and 13: two of three hit 14, and two of the three pairs differ by 1, both
    // 6666.67 rounded up.
    EXPECT_EQ(TMediaFunc::TipHitShare(first3, SetOf({14}), bet), 6667);
    EXPECT_EQ(TMediaFunc::TipPairDiffShare(first3, SetOf({1}), bet), 6667);
}

TEST_F(MediaShares, TipsConsensusAndNames) {
    // E is listed although its tip is blank.
    EXPECT_EQ(media.GetMediaNames(), "A\r\nB\r\nC\r\nD\r\nE\r\n");
    EXPECT_EQ(media.GetIssueTips("2024002"), R);

    TCodeTexts codes{"x", "y", "z"};
    EXPECT_TRUE(media.GetIssueConsensus("2024001", codes));
    // match 1: 3 twice, 0 twice; match 3: 0 four times
    EXPECT_EQ(codes[0].substr(0, 5), "01031");
    EXPECT_EQ(codes[1].substr(0, 5), "30100");
    // An issue without tips returns false and resets the output to empty texts.
    EXPECT_FALSE(media.GetIssueConsensus("2024003", codes));
    EXPECT_EQ(codes, (TCodeTexts{}));
}

// Only rows whose MatchNum is NULL or at most 0 are counted: here 7 rows, including those of
// 2024002 with no result and 2024001x outside the issue table, which stay NULL; C's 7 is kept; a
// 13-code result still counts (13).
TEST(MediaFunc, UpdateTipHitsFillsOnlyMissingCountsOfDrawnIssues) {
    TTestDb t;
    t.Add({{"2024001", "2024-01-06", R},
           {"2024002", "2024-01-13", ""},
           {"2024003", "2024-01-20", R.substr(0, 13)},
           {"2024004", "2024-01-27", "  " + kAll3 + " "}});
    AddTip(t, "2024001", "A", R);
    AddTip(t, "2024001", "B", "0010" + R.substr(4));
    AddTip(t, "2024001", "C", R, int64_t{7}); // counted before: kept
    AddTip(t, "2024002", "A", R);             // no result yet
    AddTip(t, "2024003", "A", R);
    AddTip(t, "2024004", "A", std::string(kMatches, '1'), int64_t{0});
    // "(31)" against all 3s hits only match 1, so 1.
    AddTip(t, "2024004", "B", "(31)" + std::string(13, '0'));
    // An issue not in the issue table is not counted against an earlier result.
    AddTip(t, "2024001x", "A", R);
    TMediaFunc media(t.db);
    const auto counts = [&] {
        return t.Rows("SELECT LotIssue, MediaName, MatchNum FROM FL_MediaCommend ORDER BY "
                      "LotIssue, MediaName");
    };

    TRecordingProgress progress;
    EXPECT_TRUE(media.UpdateTipHits(&progress));
    EXPECT_EQ(counts(), "2024001|A|14,2024001|B|10,2024001|C|7,2024001x|A|null,2024002|A|null,"
                        "2024003|A|13,2024004|A|0,2024004|B|1");
    EXPECT_EQ(progress.texts, (std::vector<std::string>{"正在进行历史媒体数据统计，请稍等 ..."}));
    // The progress maximum is the number of rows waiting for a count, and each row advances the
    // position by one.
    EXPECT_EQ(progress.max, 7);
    EXPECT_EQ(progress.positions, (std::vector<int64_t>{1, 2, 3, 4, 5, 6, 7}));
    t.Exec("DELETE FROM FL_MediaCommend WHERE LotIssue = '2024001x'");

    // The next run sees the tip without result and the one that hit nothing.
    t.Exec("UPDATE FL_Issue SET Result = ? WHERE LotIssue = '2024002'", {"0" + Tail(R)});
    t.Exec("UPDATE FL_MediaCommend SET Commend = ? WHERE LotIssue = '2024001' AND MediaName = 'A'",
           {std::string(kMatches, '0')});
    TRecordingProgress again;
    EXPECT_TRUE(media.UpdateTipHits(&again));
    // Only 2024002's row (now drawn) and 2024004 A's 0 are waiting; 2024001 A keeps 14 although
    // its tip changed, since its count is positive.
    EXPECT_EQ(again.max, 2);
    EXPECT_EQ(counts(), "2024001|A|14,2024001|B|10,2024001|C|7,2024002|A|13,2024003|A|13,"
                        "2024004|A|0,2024004|B|1");

    // ResetTipHits counts every row again: A's all-0 tip hits R's four zeros, giving 4, and C's 7
    // becomes 14.
    media.ResetTipHits(nullptr);
    EXPECT_EQ(counts(), "2024001|A|4,2024001|B|10,2024001|C|14,2024002|A|13,2024003|A|13,"
                        "2024004|A|0,2024004|B|1");

    TTestDb empty;
    TMediaFunc none(empty.db);
    TRecordingProgress untouched;
    // With no tips nothing is counted, the call returns false, and no progress text is shown.
    EXPECT_FALSE(none.UpdateTipHits(&untouched));
    EXPECT_TRUE(untouched.texts.empty());
    t.Exec("DELETE FROM FL_MediaCommend WHERE MatchNum IS NULL OR MatchNum <= 0");
    // Once every row has a positive count, there is nothing to update and the call returns false.
    EXPECT_FALSE(media.UpdateTipHits(nullptr));
}

// 53 issues tipped by A, B and C. Issues 1 and 2: B misses everything;
// other even issues: both hit all 14; odd issues: A misses match 1, B
// misses matches 1 and 2; issue 53 has no result yet.
class MediaHistograms : public ::testing::Test {
protected:
    // Stored hits: even issues from 4 on give A 14 and B 14, odd issues from 3 on give A 13 and B
    // 12, and issues 1 and 2 give A 14 and B 0; C always stores 0.
    void SetUp() override {
        for (int i = 1; i <= 53; ++i) {
            const std::string issue = IssueNumber(2024, i);
            t.Add(TIssueRow{issue, "", i == 53 ? "" : kAll3});
            std::string a = kAll3, b = kAll3;
            if (i <= 2) {
                b = std::string(kMatches, '1');
            } else if (i % 2 == 1) {
                a = "0" + Tail(kAll3);
                b = "01" + kAll3.substr(2);
            }
            AddTip(t, issue, "A", a);
            AddTip(t, issue, "B", b);
            AddTip(t, issue, "C", std::string(kMatches, '0'));
        }
        // Stored hit counts must exist before the histograms are read.
        ASSERT_TRUE(media.UpdateTipHits(nullptr));
    }
    TTestDb t;
    TMediaFunc media{t.db};
};

TEST_F(MediaHistograms, LatestFiftyCommonIssuesWithinTheBounds) {
    // all selects every match position and first only match 1, for the pair-hit histogram.
    TPositionSet all;
    all.fill(true);
    TPositionSet first{};
    first[0] = true;
    struct Case {
        const char* name;
        std::vector<int32_t> got;
        std::string expected;
    } cases[] = {
        // counted hit numbers: issues 1, 2 (B counted 0) and 53 (no result) are out
        {"hit differences", media.MediaHitDiffHistogram("A", "B", 0, 0), "14:25 15:25"},
        {"hit differences, the other way", media.MediaHitDiffHistogram("B", "A", 0, 0),
         "13:25 14:25"},
        {"hit differences up to issue 10", media.MediaHitDiffHistogram("A", "B", 2024010, 0),
         "14:4 15:4"},
        {"hit differences from issue 50", media.MediaHitDiffHistogram("A", "B", 0, 2024050),
         "14:2 15:1"},
        {"hit differences between 5 and 8", media.MediaHitDiffHistogram("A", "B", 2024008, 2024005),
         "14:2 15:2"},
        {"a medium without hits", media.MediaHitDiffHistogram("A", "C", 0, 0), ""},
        {"an unknown medium", media.MediaHitDiffHistogram("A", "X", 0, 0), ""},
        // the latest 50 rows are issues 4..53; issue 53 has no result
        {"pair hits", media.MediaPairHitHistogram("A", "B", 0, 0, all), "14:25 15:24"},
        {"pair hits at match 1", media.MediaPairHitHistogram("A", "B", 0, 0, first), "14:49"},
        {"pair hits up to issue 10", media.MediaPairHitHistogram("A", "B", 2024010, 0, all),
         "14:4 15:4 28:2"},
        {"pair hits from issue 50", media.MediaPairHitHistogram("A", "B", 0, 2024050, all),
         "14:2 15:1"},
        {"both hit", media.MediaPairAgreeHistogram("A", "B", 0, 0, 0), "12:24 14:25"},
        {"both missed", media.MediaPairAgreeHistogram("A", "B", 0, 0, 1), "0:25 1:24"},
        {"both the same", media.MediaPairAgreeHistogram("A", "B", 0, 0, 2), "13:24 14:25"},
        {"another kind counts both hit", media.MediaPairAgreeHistogram("A", "B", 0, 0, 7),
         "12:24 14:25"},
        {"both hit up to issue 10", media.MediaPairAgreeHistogram("A", "B", 2024010, 0, 0),
         "0:2 12:4 14:4"},
    };
    for (const auto& c : cases) EXPECT_EQ(Entries(c.got), c.expected) << c.name;
    // Sizes are fixed even for an unknown medium: 29 slots for differences -14..14 and 15 for
    // counts 0..14.
    EXPECT_EQ(media.MediaHitDiffHistogram("A", "X", 0, 0).size(), 29u);
    EXPECT_EQ(media.MediaPairHitHistogram("A", "X", 0, 0, all).size(), 29u);
    EXPECT_EQ(media.MediaPairAgreeHistogram("A", "X", 0, 0, 0).size(), 15u);
}

} // namespace
} // namespace velquor
