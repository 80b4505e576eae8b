#include "filters/comm_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "bets/chip_stream.h"
#include "core/a_chip_func.h"
#include "filters/filter_execution.h"
#include "filters/filter_factory.h"

namespace velquor {
namespace {

struct Scheme {
    TFilterFactory factory;
    TCommFilter* comm = nullptr;
    Scheme(const char* text, const char* errNames, int totalMin, int totalMax) {
        comm = static_cast<TCommFilter*>(factory.FilterByName("常用过滤"));
        comm->Text = text;
        comm->ErrNames = errNames;
        factory.SetTotalErr(true, totalMin, totalMax);
        EXPECT_TRUE(comm->Init());
    }
    bool Removed(const char* bet) { return factory.IsFilteredOut(TCurrentBet::FromText(bet)); }
    int Errors(const char* bet) { return comm->GetErrCount(TCurrentBet::FromText(bet)); }
};

// The records of a store that a filter run keeps.
std::vector<std::string> KeptRecords(TFilterFactory& scheme, const std::vector<std::string>& bets) {
    TChipStream current, removed;
    for (const auto& bet : bets) current.AddText(bet);
    EXPECT_TRUE(TFilterExecution::FilterLoop(current, removed, scheme, nullptr));
    std::vector<std::string> kept;
    current.GetTextList(kept, false);
    return kept;
}

TEST(CommonFilter, HardAndTolerantFailures) {
    // ten wins and a point sum of 30 + 4 draws
    const char* tenWins20 = "33333333330000"; // 10 wins, point sum 30
    Scheme hard("胜场数:3~9;积分和:9~32;", "", 0, 42);
    EXPECT_EQ(hard.Errors(tenWins20), kCommHardFailure);
    EXPECT_TRUE(hard.Removed(tenWins20));
    EXPECT_FALSE(hard.comm->OneErrCap);
    EXPECT_TRUE(hard.comm->InTotalErr);

    Scheme tolerant("胜场数:3~9;积分和:9~32;", "胜场数|", 0, 1);
    EXPECT_EQ(tolerant.Errors(tenWins20), 1);
    EXPECT_FALSE(tolerant.Removed(tenWins20));
    EXPECT_EQ(tolerant.Errors("33333333331111"), kCommHardFailure); // point sum 34
    EXPECT_TRUE(tolerant.Removed("33333333331111"));
    EXPECT_EQ(tolerant.Errors("33333311110000"), 0);
}

TEST(CommonFilter, CountsEveryFailedConditionLikeAPlainCount) {
    const char* text =
        "胜场数:3~9;平场数:2~6;负场数:2~8;连号个数:2~6;断点数:6~11;积分和:9~32;主场连胜:1~5;"
        "主场连平:1~3;主场连负:1~4;胜平连号:2~10;邻号间距和:12~26;邻号乘积和:20~60;胜负连号:2~10;"
        "平负连号:0~6;号码位积和:80~240;";
    std::string all;
    for (const auto& row : CommFilterRows()) all += std::string(row.Indicator) + "|";
    Scheme s(text, all.c_str(), 0, 15);
    const auto& rows = CommFilterRows();
    std::mt19937 rng(5);
    for (int round = 0; round < 3000; ++round) {
        const std::string bet =
            IndexText(std::uniform_int_distribution<int32_t>(0, kMaxIndex)(rng));
        const TBinChipD codes = BinToCodes(TAChipFunc::TextToBin(bet));
        int expected = 0;
        for (const auto& row : rows) {
            const int v = TLotFunc::Indicator(TLotFunc::NameToId(row.Indicator), codes);
            expected += v < row.DefMin || v > row.DefMax;
        }
        ASSERT_EQ(s.Errors(bet.c_str()), expected) << bet;
        int32_t e = 0, sup = 0;
        s.comm->EvaluateAll(TCurrentBet::FromText(bet), e, sup);
        ASSERT_EQ(e, expected);
    }
}

// A condition is tolerant when its name occurs in the tolerance text, "|"
// after it or not.
TEST(CommonFilter, ToleranceTextNamesTheTolerantConditions) {
    struct Case {
        const char* errNames;
        bool wins, draws;
    } cases[] = {
        {"胜场数|平场数|", true, true},
        {"胜场数|平场数", true, true},
        {"平场数", false, true},
        {"负场数|", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        TCommFilter f;
        f.Text = "胜场数:3~9;平场数:2~6;";
        f.ErrNames = c.errNames;
        ASSERT_TRUE(f.Init()) << c.errNames;
        EXPECT_EQ(f.Items[0].CanErr, c.wins) << c.errNames;
        EXPECT_EQ(f.Items[1].CanErr, c.draws) << c.errNames;
    }
    // ten wins and no draw: both conditions fail; tolerated, they count 2
    Scheme both("胜场数:3~9;平场数:2~6;", "胜场数|平场数", 0, 2);
    EXPECT_EQ(both.Errors("33333333330000"), 2);
    EXPECT_FALSE(both.Removed("33333333330000"));
}

TEST(CommonFilter, PrepareRefusesMalformedConditions) {
    for (const char* text : {"胜场数:a~9;", "胜场数:3~;", "胜场数3~9;", "胜场数:3-9;",
                             "A|胜场数:3~9;", "胜场数:3~9;;"}) {
        TCommFilter f;
        f.Text = text;
        EXPECT_FALSE(f.Init()) << text;
    }
    TCommFilter partly; // run anyway, the lines before the bad one still judge
    partly.Text = "胜场数:3~9;积分和:a~32;平场数:2~6;";
    EXPECT_FALSE(partly.Init());
    ASSERT_EQ(partly.Items.size(), 1u);
    int32_t e = 0, s = 0;
    partly.Evaluate(TCurrentBet::FromText("33333333330000"), e, s);
    EXPECT_EQ(e, kCommHardFailure);
    TCommFilter empty;
    EXPECT_TRUE(empty.Init()); // no condition: nothing to fail
    TCommFilter tenDigits;
    tenDigits.Text = "胜场数:3~0000000009xyz"; // the maximum is read from ten characters
    EXPECT_TRUE(tenDigits.Init());
    EXPECT_EQ(tenDigits.Items[0].MaxVal, 9);
}

// A bet with an empty match ("#") is no plain single and is judged on its
// code record: the bounds hold there as for the singles, both included.
TEST(CommonFilter, BetsWithAnEmptyMatchAreJudgedWithinInclusiveBounds) {
    // four wins in a run, no draw; two draws and nine wins in a run
    const std::string four = "3333#000000000", nine = "#1#1#333333333";
    const struct {
        const char* text;
        std::string bet;
        bool kept;
    } cases[] = {
        {"胜场数:4~9;", four, true},
        {"胜场数:0~4;", four, true},
        {"胜场数:5~9;", four, false},
        {"胜场数:0~3;", four, false},
        {"主场连胜:4~4;平场数:0~0;", four, true},
        {"平场数:2~2;主场连胜:9~9;", nine, true},
        {"平场数:3~14;", nine, false},
        {"主场连胜:0~8;", nine, false},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(TCurrentBet::FromText(c.bet).Masks.Plain);
        Scheme s(c.text, "", 0, 0);
        EXPECT_EQ(s.Removed(c.bet.c_str()), !c.kept) << c.text << " " << c.bet;
        // the same bet as a record of a result run through the filter
        EXPECT_EQ(KeptRecords(s.factory, {c.bet}),
                  c.kept ? std::vector<std::string>{c.bet} : std::vector<std::string>{})
            << c.text << " " << c.bet;
    }
}

// Compound records are split into their singles, which are judged as such:
// with (310) on nine matches and losses on the rest, no draw and four to six
// wins leaves C(9,4) + C(9,5) + C(9,6) singles.
TEST(CommonFilter, CompoundRecordsKeepWhatACountByHandKeeps) {
    Scheme s("胜场数:4~6;平场数:0~0;", "", 0, 0);
    const auto kept = KeptRecords(s.factory, {"(310)(310)(310)(310)(310)(310)(310)(310)(310)00000",
                                              "(30)(30)(30)(30)(30)(30)00000000"});
    // and C(6,4) + C(6,5) + C(6,6) of the second record's
    EXPECT_EQ(kept.size(), 126u + 126 + 84 + 15 + 6 + 1);
    for (const auto& bet : kept) {
        EXPECT_EQ(bet.find('1'), std::string::npos) << bet;
        const auto wins = std::count(bet.begin(), bet.end(), '3');
        EXPECT_TRUE(wins >= 4 && wins <= 6) << bet;
    }
}

TEST(CommonFilter, DebugListsTheConditions) {
    TCommFilter f;
    f.Text = "胜场数:3~9;积分和:9~32;";
    ASSERT_TRUE(f.Init());
    TDebugResult r;
    f.GetDebugResult(TCurrentBet::FromText("33333333330000"), true, r);
    ASSERT_EQ(r.Items.size(), 2u);
    EXPECT_EQ(r.Items[0].Condition, "胜场数:3~9");
    EXPECT_EQ(r.Items[0].Value, "10");
    EXPECT_EQ(r.Items[0].Verdict, 1);
    EXPECT_EQ(r.Items[1].Verdict, 0);
    EXPECT_EQ(r.Total, 1);
}

TEST(CommonFilterPage, TextsRowsAndToleranceRule) {
    TCommFltPageModel page;
    EXPECT_EQ(page.GetFilterText(), "");
    page.Rows[0].Checked = true;
    page.Rows[5].Checked = true;
    EXPECT_EQ(page.GetFilterText(), "胜场数:3~9;积分和:9~32;");
    page.Rows[0].CanErr = true;
    EXPECT_EQ(page.GetErrText(), ""); // the total tolerance is off
    EXPECT_FALSE(page.CanErrEnabled(0));
    page.SetErrAllowed(true);
    EXPECT_EQ(page.GetErrText(), "胜场数|");
    EXPECT_FALSE(page.CanErrEnabled(1)); // unchecked row

    TCommFltPageModel loaded;
    loaded.SetFilterText("积分和:10~30;邻号乘积和:5~117;平场数:99~3;");
    EXPECT_TRUE(loaded.Rows[5].Checked);
    EXPECT_EQ(loaded.Rows[5].Min, 10);
    EXPECT_EQ(loaded.Rows[11].Max, 117);
    EXPECT_TRUE(loaded.Rows[1].Checked);
    EXPECT_FALSE(loaded.Rows[1].Min.has_value()); // 99 is not offered
    EXPECT_FALSE(loaded.Rows[0].Checked);
    EXPECT_EQ(loaded.GetFilterText(), "平场数:~3;积分和:10~30;邻号乘积和:5~117;");
    TCommFilter f; // a list without a selection fails to prepare
    f.Text = loaded.GetFilterText();
    EXPECT_FALSE(f.Init());
    loaded.SetErrText("积分和|平场数|");
    EXPECT_TRUE(loaded.Rows[5].CanErr);
    EXPECT_FALSE(loaded.Rows[0].CanErr);
    loaded.ToggleAllChecked(); // row 1 was off
    for (const auto& r : loaded.Rows) EXPECT_TRUE(r.Checked);
    loaded.ClearRows();
    EXPECT_FALSE(loaded.AnyChecked());
    EXPECT_EQ(CommFilterRows()[14].High, 315);
    EXPECT_EQ(CommFilterRows()[11].High, 117);
}

TEST(CommonFilterPage, BatchAideSetsRangesFromTheSample) {
    TCommFltPageModel page;
    page.Rows[0].Checked = true; // 胜场数
    TFilterSample sample;
    sample.Coverage = 8000;
    // wins 0, 2, 2, ..., 3: counters 1, 0, 8, 1 for the values 0 to 3
    sample.Bets.push_back(TAChipFunc::TextToBin("00000000000000"));
    for (int i = 0; i < 8; ++i) sample.Bets.push_back(TAChipFunc::TextToBin("33000000000000"));
    sample.Bets.push_back(TAChipFunc::TextToBin("33300000000000"));
    EXPECT_EQ(page.RunBatchAide(sample), 1);
    EXPECT_EQ(page.GetFilterText(), "胜场数:1~2;");
    sample.Coverage = 9500;
    EXPECT_EQ(page.RunBatchAide(sample), 1);
    EXPECT_EQ(page.GetFilterText(), "胜场数:0~3;");
    EXPECT_EQ(page.RunBatchAide(TFilterSample{}), 0); // no sample: nothing changes
}

} // namespace
} // namespace velquor
