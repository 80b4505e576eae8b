/*
 * Tests the filter assistant, which walks the drawn issues between two bounds and records one
 * value per issue. That value is the failure count of one filter or a whole scheme against the
 * issue's result, or the value of one indicator key of a filter. The run stores each entry under
 * its short issue name and keeps the minimum and maximum as fixed-point numbers, from which it
 * builds a range text and a summary. The fixture holds five issues, one without a result and one
 * with only 13 matches, so the tests also show how such issues are skipped or padded.
 */
#include "filters/filter_assistant.h"

#include <gtest/gtest.h>

#include <memory>

#include "data/issue_db.h"
#include "filters/comm_filter.h"
#include "filters/filter_factory.h"
#include "filters/filter_test_family.h"

namespace velquor {
namespace {

using testing::TIssueRow;
using testing::TPositionFilter;
using testing::TTestDb;

// "issue:value" of every entry, joined with " ".
std::string Entries(const TAssistantRun& run) {
    std::string out;
    for (const auto& v : run.Values) {
        if (!out.empty()) out += ' ';
        // The entries carry the short issue form, such as 24001, and plain integer values.
        out += v.Issue + ":" + std::to_string(v.Value);
    }
    return out;
}

// Five issues: one without a result, one with 13 matches only.
class AssistantDb : public ::testing::Test {
protected:
    AssistantDb() {
        // Emptying the issue table first leaves only these five issues.
        t.Exec("DELETE FROM FL_Issue");
        // The fourth result carries blanks around 13 matches; the run trims it and marks match 14
        // as #.
        t.Add({{"2024001", "2024-01-06", "31031031031031"},
               {"2024002", "2024-01-13", "13031031031030"},
               {"2024003", "2024-01-20", ""},
               {"2024004", "2024-01-27", " 1103103103103 "},
               {"2024005", "2024-02-03", "33333333333333"}});
    }
    TTestDb t;
};

TEST_F(AssistantDb, FilterModeCountsEveryFailedConditionOfEachDraw) {
    // No tolerance: the filter stops at its first failure when it judges a
    // bet, but the assistant wants them all.
    TPositionFilter filter("定位过滤");
    filter.Text = "1=3\r\n2=1\r\n14=1";
    ASSERT_TRUE(filter.Init());

    const TAssistantRun run = TFltErrAssistant::RunFilter(t.db, "2024001", "2024005", filter);
    // 2024004 is judged with its last match open, which fails "14=1".
    EXPECT_EQ(Entries(run), "24001:0 24002:3 24004:2 24005:2");
    ASSERT_EQ(run.Values.size(), 4u);
    EXPECT_EQ(run.Values[2].Result, "1103103103103#");
    EXPECT_EQ(run.MinValue, 0);
    EXPECT_EQ(run.MaxValue, 3 * kAssistantFixedOne);
    EXPECT_EQ(run.RangeText, "0~3");
    // The average is (0 + 3 + 2 + 2) / 4 = 1.75.
    EXPECT_EQ(run.SummaryText(), "最小值：0, 最大值：3, 平均值：1.75");

    // The lower box on the newer issue lists newest first.
    const TAssistantRun back = TFltErrAssistant::RunFilter(t.db, "2024005", "2024002", filter);
    // With the newer issue as the first bound, the run goes from 2024005 down to 2024002 and
    // leaves 2024001 out.
    EXPECT_EQ(Entries(back), "24005:2 24004:2 24002:3");
    EXPECT_EQ(back.RangeText, "2~3");
}

// Fails beyond every tolerance (999999) when the bet opens with two wins.
class THardFilter final : public TSupFilter {
public:
    THardFilter() : TSupFilter("开奖历史过滤") {}
    void Evaluate(const TCurrentBet& bet, int32_t& err, int32_t& sup) override {
        sup = 0;
        err = bet.Text().substr(0, 2) == "33" ? kCommHardFailure : 0;
    }
    bool Prepare() override {
        // Turned off before the base preparation runs.
        OneErrCap = false;
        return TSupFilter::Prepare();
    }
};

TEST_F(AssistantDb, SchemeModeAddsTheFiltersAndCountsAHardFailureAsOne) {
    TFilterFactory scheme;
    auto* comm = scheme.FilterByName("常用过滤");
    ASSERT_NE(comm, nullptr);
    comm->Text = "胜场数:3~9;";
    ASSERT_TRUE(comm->Init());
    auto* position = scheme.Add(std::make_unique<TPositionFilter>("定位过滤"));
    position->Text = "1=3\r\n2=1";
    ASSERT_TRUE(position->Init());
    auto* hard = scheme.Add(std::make_unique<THardFilter>());
    hard->Text = "x";
    ASSERT_TRUE(hard->Init());
    ASSERT_EQ(hard->GetErrCountAll(TCurrentBet::FromText("33333333333333")), kCommHardFailure);

    // 2024005: 14 wins (common), match 2 (position) and the hard failure.
    const TAssistantRun run = TFltErrAssistant::RunScheme(t.db, "2024001", "2024005", scheme);
    // Each filter adds its own count: 2024002 now counts 1, not the 3 of the filter mode, since
    // the position filter stops at its first failed line; 2024005 gets 1 from the 14 wins, 1 from
    // match 2 and 1 for the hard failure.
    EXPECT_EQ(Entries(run), "24001:0 24002:1 24004:1 24005:3");
    EXPECT_EQ(run.RangeText, "0~3");
}

// The starting bounds 99999 and -99999 are no range: a filter set to them
// would remove every bet.
TEST_F(AssistantDb, RangeWithoutDrawsProposesNothing) {
    TPositionFilter filter("定位过滤");
    filter.Text = "1=3";
    ASSERT_TRUE(filter.Init());
    TFilterFactory scheme;
    // No issue exists in the 2025 range and 2024003 has no result, so none of the three runs gets
    // an entry.
    for (const TAssistantRun& run :
         {TFltErrAssistant::RunFilter(t.db, "2025001", "2025009", filter),
          TFltErrAssistant::RunScheme(t.db, "2024003", "2024003", scheme),
          TFltAssistant::Run(t.db, "常用过滤", "胜场数", "2025001", "2025009")}) {
        EXPECT_TRUE(run.Values.empty());
        EXPECT_EQ(run.RangeText, "");
        EXPECT_EQ(run.SummaryText(), "最小值：99999, 最大值：-99999, 平均值：0");
    }
}

TEST_F(AssistantDb, IssueRowsAreTheDrawnIssuesNewestFirstAsTheBoxesSay) {
    t.Exec("UPDATE FL_Issue SET Bonus1 = 5000 WHERE LotIssue = '2024002'");
    // 2024003 has no result and is left out, so three rows remain.
    const auto rows = TFltErrAssistant::IssueRows(t.db, "2024002", "2024005");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].LotIssue, "2024005");
    EXPECT_EQ(rows[1].LotIssue, "2024004");
    EXPECT_EQ(rows[2].LotIssue, "2024002");
    EXPECT_EQ(rows[2].Result, "13031031031030");
    EXPECT_EQ(rows[2].Bonus1, 5000);
    // Taken as they are: the lower box on the newer issue finds nothing.
    EXPECT_TRUE(TFltErrAssistant::IssueRows(t.db, "2024005", "2024002").empty());
}

TEST(AssistantRun, GeneralNumbersAndRangeTexts) {
    const struct {
        int64_t fixed;
        const char* text;
    } numbers[] = {
        {0, "0"},        {20000, "2"},        {-99999 * kAssistantFixedOne, "-99999"},
        {25000, "2.5"},  {-12345, "-1.2345"}, {1, "0.0001"},
        {-5000, "-0.5"}, {1234500, "123.45"},
    };
    // The fixed-point values carry four decimals: 25000 reads 2.5 and 1 reads 0.0001, with
    // trailing zeros and a bare point dropped.
    for (const auto& c : numbers) EXPECT_EQ(GeneralNumber(c.fixed), c.text) << c.fixed;

    const struct {
        const char* text;
        bool ok;
        int32_t min, max;
    } ranges[] = {
        {"2~7", true, 2, 7},     {" 3 ~ 9 ", true, 3, 9}, {"99999~-99999", true, 99999, -99999},
        {"-3~-1", true, -3, -1}, {"2~", false, 0, 0},     {"a~3", false, 0, 0},
        {"27", false, 0, 0},     {"2.5~3", false, 0, 0},  {"", false, 0, 0},
    };
    // Blanks around the numbers and negative bounds are allowed, and a minimum above the maximum
    // is accepted; decimals, a missing side or a missing ~ fail, and the failing cases leave both
    // bounds at 0 here.
    for (const auto& c : ranges) {
        int32_t min = 0, max = 0;
        EXPECT_EQ(ParseRangeText(c.text, min, max), c.ok) << c.text;
        EXPECT_EQ(min, c.min) << c.text;
        EXPECT_EQ(max, c.max) << c.text;
    }
}

TEST(AssistantRun, HistogramCountsOnlyTheValuesInItsRange) {
    TAssistantRun run;
    for (int32_t v : {501, -1, 500, 0, 7, 0}) run.Add("24001", "", v);
    using Bars = std::vector<std::pair<int32_t, int32_t>>;
    // The error range takes 0 and 500 but not -1 or 501, while the value range takes -1 but not
    // 500 or 501; the minimum and maximum still see every value.
    EXPECT_EQ(run.Histogram(kErrHistogramRange.first, kErrHistogramRange.second),
              (Bars{{0, 2}, {7, 1}, {500, 1}}));
    EXPECT_EQ(run.Histogram(kValueHistogramRange.first, kValueHistogramRange.second),
              (Bars{{-1, 1}, {0, 2}, {7, 1}}));
    EXPECT_EQ(run.MinValue, -1 * kAssistantFixedOne);
    EXPECT_EQ(run.MaxValue, 501 * kAssistantFixedOne);
    // 1007 / 6 = 167.8333…
    EXPECT_EQ(run.Average(), 1678333);
}

TEST(FilterAssistant, ValuesOfIndicatorAndGroupedKeys) {
    TTestDb t;
    const std::string a = "31031031031031"; // 5 wins; first four 3103, last four 1031
    const std::string b = "33333333333300"; // 12 wins; last four 3300
    const std::string firstFour = "YYYYnnnnnnnnnn";
    const std::string lastFour = "nnnnnnnnnnYYYY";
    // Grouped keys count inside the Y positions: the wins in a's first four matches, 3103, are 2
    // and in b's, 3333, 4; the point sum of the last four is 1 + 0 + 3 + 1 = 5 for a and 3 + 3 = 6
    // for b; the difference keys subtract the second mask's count from the first's, so b gives 4 −
    // 2 = 2 wins.
    const struct {
        const char* filter;
        std::string key;
        std::optional<int32_t> onA, onB;
    } cases[] = {
        {"常用过滤", "胜场数", 5, 12},
        {"常用过滤", "平场数", 5, 0},
        {"历史指标排除过滤", "胜场数", 5, 12},
        {"分组场次过滤", "胜场数:" + firstFour, 2, 4},
        {"号码和值过滤", "积分和:" + lastFour, 5, 6},
        {"断点过滤", "胜场数:" + lastFour, 1, 2},
        {"分组场次差值过滤", "胜场数:" + firstFour + "-" + lastFour, 1, 2},
        {"分组场次差值过滤", "负场数:" + lastFour + "-" + firstFour, 0, 2},
        // keys the assistant cannot read
        {"常用过滤", "没有的指标", std::nullopt, std::nullopt},
        {"常用过滤", "常用过滤", std::nullopt, std::nullopt},
        {"分组场次过滤", "胜场数", std::nullopt, std::nullopt},
        {"分组场次过滤", "胜场数:YYYYnnnnnnnnn", std::nullopt, std::nullopt},
        {"分组场次差值过滤", "胜场数:" + firstFour, std::nullopt, std::nullopt},
        {"分组场次差值过滤", "胜场数:" + firstFour + "-", std::nullopt, std::nullopt},
        // filters it cannot value
        {"冷门过滤", "胜场数", std::nullopt, std::nullopt},
        {"没有的过滤", "胜场数", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TFltAssistant::ItemValue(t.db, c.filter, c.key, "2024001", a), c.onA)
            << c.filter << " " << c.key;
        EXPECT_EQ(TFltAssistant::ItemValue(t.db, c.filter, c.key, "2024002", b), c.onB)
            << c.filter << " " << c.key;
    }
}

TEST(FilterAssistant, Titles) {
    EXPECT_EQ(TFltAssistant::Title("分组场次过滤", "胜场数:YYYYnnnnnnnnnn"),
              "分组场次过滤(胜场数:YYYYnnnnnnnnnn)");
    // These names get a fixed suffix and ignore the key.
    EXPECT_EQ(TFltAssistant::Title("平均命中过滤", "x"), "平均命中过滤14场(历史开奖-当前媒体)");
    EXPECT_EQ(TFltAssistant::Title("历史媒体平均命中统计", "x"),
              "历史媒体平均命中统计14场(历史开奖-历史媒体)");
}

TEST_F(AssistantDb, RunOfAnIndicatorKeyAndOfAKeyItCannotRead) {
    const TAssistantRun run = TFltAssistant::Run(t.db, "常用过滤", "胜场数", "2024001", "2024005");
    // 2024004's open last match is no win.
    EXPECT_EQ(Entries(run), "24001:5 24002:5 24004:4 24005:14");
    EXPECT_EQ(run.RangeText, "4~14");

    // A filter the assistant cannot value gives an empty run, not an error.
    const TAssistantRun none = TFltAssistant::Run(t.db, "冷门过滤", "胜场数", "2024001", "2024005");
    EXPECT_TRUE(none.Values.empty());
    EXPECT_EQ(none.RangeText, "");
}

// Odds for 2024001 (favourite 3, but 1 on match 2) and tips for 2024002 only.
class RankDb : public AssistantDb {
protected:
    RankDb() {
        std::string odds;
        // Each match is priced 2.00 3.00 4.00 except match 2, whose 1.50 makes its draw the lowest
        // odds.
        for (int m = 0; m < kMatches; ++m) odds += m == 1 ? "3.00#1.50#4.00#" : "2.00#3.00#4.00#";
        t.Exec("INSERT INTO FL_LossRatio(LotIssue, PubCompany, LossRatio) VALUES(?, 1, ?)",
               {std::string("2024001"), odds});
        // one tip: 3 everywhere but 0 on match 1; unnamed codes rank 0 before 1
        t.Exec("INSERT INTO FL_MediaCommend(LotIssue, MediaName, Commend) VALUES(?, ?, ?)",
               {std::string("2024002"), std::string("A"), std::string("03333333333333")});
    }
};

TEST_F(RankDb, RankKeysCountTheDrawsCodesAmongTheChosenRanks) {
    // Each rank selection is three comma-separated masks of 14 Y/n flags, one for the first,
    // second and third rank.
    const std::string all(kMatches, 'Y');
    const std::string none(kMatches, 'n');
    const std::string a = "31031031031031";
    const std::string b = "13031031031030";
    const struct {
        std::string key;
        std::string issue, result;
        std::optional<int32_t> value;
    } cases[] = {
        // odds ranks of 2024001: first 31333333333333, second 13111111111111
        {"赔率|" + all + "," + none + "," + none, "2024001", a, 6},
        {"赔率|" + all + "," + all + "," + none, "2024001", a, 10},
        {"赔率|" + none + "," + none + "," + all, "2024001", a, 4},
        {"赔率|nYnnnnnnnnnnnn," + none + "," + none, "2024001", a, 1},
        // any source but the media is the odds
        {"本期赔率|" + all + "," + none + "," + none, "2024001", a, 6},
        // media ranks of 2024002: first 03333333333333, second 10000000000000
        {"媒体|" + all + "," + none + "," + none, "2024002", b, 5},
        {"媒体|" + none + "," + all + "," + none, "2024002", b, 6},
        {"媒体|Ynnnnnnnnnnnnn," + none + ",nYnnnnnnnnnnnn", "2024002", b, 0},
        // no odds, no tips: no value
        {"赔率|" + all + "," + none + "," + none, "2024002", b, std::nullopt},
        {"媒体|" + all + "," + none + "," + none, "2024001", a, std::nullopt},
        // selections that are not three groups of 14
        {"赔率|" + all + "," + none, "2024001", a, std::nullopt},
        {"赔率|" + all + "," + none + "," + none + "," + none, "2024001", a, std::nullopt},
        {"赔率|" + all + "," + none + ",nnn", "2024001", a, std::nullopt},
        {all + "," + none + "," + none, "2024001", a, std::nullopt},
    };
    // For a on 2024001 with only the first mask set: the first ranks 31333333333333 agree with a
    // at matches 1, 2, 4, 7, 10 and 13, giving 6. Adding the second ranks 13111111111111 also
    // catches a's draws at 5, 8, 11 and 14, giving 10, and the third rank, 0 everywhere, matches
    // a's four losses.
    for (const auto& c : cases)
        EXPECT_EQ(TFltAssistant::ItemValue(t.db, "首次末选过滤", c.key, c.issue, c.result), c.value)
            << c.key << " " << c.issue;

    // Issues without odds are passed over.
    const TAssistantRun run = TFltAssistant::Run(
        t.db, "首次末选过滤", "赔率|" + all + "," + none + "," + none, "2024001", "2024005");
    // Only 2024001 has odds, so it is the single entry.
    EXPECT_EQ(Entries(run), "24001:6");
    EXPECT_EQ(run.RangeText, "6~6");
}

} // namespace
} // namespace velquor
