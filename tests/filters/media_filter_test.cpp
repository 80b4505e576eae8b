#include "filters/families/media_filter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <tuple>

#include "bets/chip_stream.h"
#include "core/a_chip_func.h"
#include "core/text_codec.h"
#include "filters/families/media_filter_view.h"
#include "filters/filter_execution.h"
#include "filters/filter_factory.h"
#include "support/test_support.h"

namespace velquor {
namespace {

namespace fs = std::filesystem;

// A bet with h matches on code 3 (the rest on 1).
std::string BetWithHits(int h) {
    return std::string(static_cast<size_t>(h), '3') +
           std::string(static_cast<size_t>(kMatches - h), '1');
}

// The filter's verdict on a bet: true when it is kept.
bool Kept(TSupMTFilter& f, std::string_view bet) {
    return f.GetErrCount(TCurrentBet::FromText(bet)) == 0;
}

// Matches where the bet's code appears in the tip's item, read from the texts.
int DirectHits(const std::string& tip, const std::string& bet) {
    std::vector<std::string> items;
    bool open = false;
    for (char c : tip) {
        if (c == '(') {
            items.emplace_back();
            open = true;
        } else if (c == ')') {
            open = false;
        } else if (open) {
            items.back() += c;
        } else {
            items.emplace_back(1, c);
        }
    }
    int n = 0;
    for (int i = 0; i < kMatches; ++i) n += items[i].find(bet[i]) != std::string::npos;
    return n;
}

TEST(SupMediaFilter, KeepsAndRemovesByHitRangesAndTolerances) {
    const std::string tip = "33333333333333";
    struct TCase {
        std::string text;
        int hits;
        bool kept;
    };
    const std::vector<TCase> cases{
        // a keep row includes both ends of its range
        {"Y|体坛周报|" + tip + "|8-12|6-14|保留", 8, true},
        {"Y|体坛周报|" + tip + "|8-12|6-14|保留", 12, true},
        {"Y|体坛周报|" + tip + "|8-12|6-14|保留", 7, false},
        {"Y|体坛周报|" + tip + "|8-12|6-14|保留", 13, false},
        // a delete row removes inside its range
        {"Y|a|" + tip + "|0-5|0-14|删除", 5, false},
        {"Y|a|" + tip + "|0-5|0-14|删除", 6, true},
        // any other action word keeps
        {"Y|a|" + tip + "|0-5|0-14|滤除", 6, false},
        // lower-case tick takes part, "n" never fails
        {"y|a|" + tip + "|9-9|0-14|保留", 8, false},
        {"n|a|" + tip + "|9-9|0-14|保留\r\nn|b|" + tip + "|0-0|0-0|保留", 8, true},
        // this-level tolerance counts failed rows
        {"E|0-1\r\nY|a|" + tip + "|9-9|0-14|保留\r\nY|b|" + tip + "|0-0|0-14|删除", 8, true},
        {"E|0-1\r\nY|a|" + tip + "|9-9|0-14|保留\r\nY|b|" + tip + "|0-8|0-14|删除", 8, false},
        // a failed row within its tolerance range passes the over-tolerance 0-0
        {"E|0-3\r\nS|0-0\r\nY|a|" + tip + "|8-12|6-14|保留", 7, true},
        {"E|0-3\r\nS|0-0\r\nY|a|" + tip + "|8-12|6-14|保留", 5, false},
        // a tolerance range asks for failures: none is one too few
        {"E|1-2\r\nY|a|" + tip + "|0-14|0-14|保留", 7, false},
        // the tip in the comma form: 12 threes and two ones hit 13 matches
        {"Y|a|3,3,3,3,3,3,3,3,3,3,3,3,3,31|14-14|0-14|保留", 12, false},
        {"Y|a|3,3,3,3,3,3,3,3,3,3,3,3,3,31|13-13|0-14|保留", 12, true},
    };
    for (const auto& c : cases) {
        TSupMTFilter f;
        f.Text = c.text;
        ASSERT_TRUE(f.Init()) << c.text << f.InitError();
        EXPECT_EQ(Kept(f, BetWithHits(c.hits)), c.kept) << c.text << " hits " << c.hits;
    }
}

// Bets that are no plain singles: an empty match ("#") hits no tip, a
// compound match hits when one of its codes is in the tip.
TEST(SupMediaFilter, BetsWithAnEmptyOrCompoundMatchCountTheirHits) {
    const std::string tip = "33333333333333";
    const struct {
        std::string row;
        std::string bet;
        bool kept;
    } cases[] = {
        {"Y|a|" + tip + "|4-4|0-14|保留", "3333#000000000", true},
        {"Y|a|" + tip + "|5-14|0-14|保留", "3333#000000000", false},
        {"Y|a|" + tip + "|0-3|0-14|保留", "3333#000000000", false},
        {"Y|a|" + tip + "|4-4|0-14|删除", "3333#000000000", false},
        {"Y|a|" + tip + "|6-6|0-14|保留", "(31)(30)3333#00000000", true},
        {"Y|a|" + tip + "|7-14|0-14|保留", "(31)(30)3333#00000000", false},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(TCurrentBet::FromText(c.bet).Masks.Plain);
        TSupMTFilter f;
        f.Text = c.row;
        ASSERT_TRUE(f.Init()) << c.row;
        EXPECT_EQ(Kept(f, c.bet), c.kept) << c.row << " " << c.bet;
    }
}

// A compound record is split into its singles, which the filter judges by
// their hits as a count by hand says.
TEST(SupMediaFilter, CompoundRecordsKeepWhatACountByHandKeeps) {
    // per match: the codes of the tip and of the record; a single hits the
    // match in |tip ∩ record| ways and misses it in the others
    const std::string tip = "3(31)(310)0(10)31(30)3333(31)1";
    const std::string record = "(310)(310)(310)(310)(310)(310)(31)(30)(10)3333(310)";
    const int hit[kMatches] = {1, 2, 3, 1, 2, 1, 1, 2, 0, 1, 1, 1, 1, 1};
    const int codes[kMatches] = {3, 3, 3, 3, 3, 3, 2, 2, 2, 1, 1, 1, 1, 3};
    std::vector<int64_t> withHits(kMatches + 1, 0);
    withHits[0] = 1;
    for (int m = 0; m < kMatches; ++m)
        for (int h = m + 1; h >= 0; --h)
            withHits[h] =
                withHits[h] * (codes[m] - hit[m]) + (h > 0 ? withHits[h - 1] * hit[m] : 0);
    auto keptOf = [&](const std::string& row, const std::string& bets) {
        TFilterFactory scheme;
        TFilter* f = scheme.FilterByName(kSupMediaName);
        f->Text = row;
        EXPECT_TRUE(f->Init()) << row;
        TChipStream current, removed;
        current.AddText(bets);
        EXPECT_TRUE(TFilterExecution::FilterLoop(current, removed, scheme, nullptr));
        return current.TotalBets();
    };
    int64_t all = 0, keep = 0, del = 0;
    for (int h = 0; h <= kMatches; ++h) {
        all += withHits[h];
        keep += h >= 8 && h <= 12 ? withHits[h] : 0;
        del += h > 5 ? withHits[h] : 0;
    }
    ASSERT_EQ(all, 729 * 8 * 3);
    EXPECT_EQ(keptOf("Y|a|" + tip + "|8-12|6-14|保留", record), keep);
    EXPECT_EQ(keptOf("Y|a|" + tip + "|0-5|0-14|删除", record), del);
    // twelve 3s hit; of the nine singles of the two (310), five hit once more
    EXPECT_EQ(keptOf("Y|a|33333333333333|13-14|0-14|保留", "(310)(310)333333333333"), 5);
}

TEST(SupMediaFilter, CountsFailuresTowardsBothTolerances) {
    // 8-12 with 6-14: 7 hits fail the row only, 5 hits its tolerance too.
    TSupMTFilter f;
    f.Text = "E|0-3\r\nS|0-5\r\nY|a|33333333333333|8-12|6-14|保留";
    ASSERT_TRUE(f.Init());
    for (const auto& [hits, err, sup] :
         std::vector<std::tuple<int, int, int>>{{7, 1, 0}, {5, 1, 1}, {10, 0, 0}}) {
        int32_t e = -1, s = -1;
        f.Evaluate(TCurrentBet::FromText(BetWithHits(hits)), e, s);
        EXPECT_EQ(e, err) << hits;
        EXPECT_EQ(s, sup) << hits;
    }
}

TEST(SupMediaFilter, HitsAgreeWithADirectCountOverRandomTips) {
    std::mt19937 rng(17);
    const char* items[] = {"3", "1", "0", "(31)", "(30)", "(10)", "(310)"};
    std::string text;
    std::vector<std::string> tips;
    for (int t = 0; t < 20; ++t) {
        std::string tip;
        for (int m = 0; m < kMatches; ++m) tip += items[rng() % 7];
        tips.push_back(tip);
        text += "Y|m" + std::to_string(t) + "|" + tip + "|0-14|0-14|保留\r\n";
    }
    TSupMTFilter f;
    f.Text = text;
    ASSERT_TRUE(f.Init());
    ASSERT_EQ(f.Items.size(), tips.size());
    for (int b = 0; b < 200; ++b) {
        std::string bet;
        for (int m = 0; m < kMatches; ++m) bet += "310"[rng() % 3];
        TDebugResult r;
        f.Debug(TCurrentBet::FromText(bet), true, r);
        ASSERT_EQ(r.Items.size(), tips.size());
        for (size_t t = 0; t < tips.size(); ++t)
            EXPECT_EQ(r.Items[t].Value, std::to_string(DirectHits(tips[t], bet))) << tips[t] << bet;
    }
}

TEST(SupMediaFilter, DebugListsFailedRowsWithTheirVerdicts) {
    TSupMTFilter f;
    f.Text = "Y|a|33333333333333|8-12|6-14|保留\r\nn|b|33333333333333|0-0|0-0|保留\r\n"
             "Y|c|33333333333333|8-12|7-14|保留\r\nY|d|33333333333333|0-5|0-5|删除";
    ASSERT_TRUE(f.Init());
    TDebugResult r;
    f.Debug(TCurrentBet::FromText(BetWithHits(6)), false, r);
    ASSERT_EQ(r.Items.size(), 2u); // the delete row is met, the unticked one ignored
    EXPECT_EQ(r.Items[0].Condition, "Y|a|33333333333333|8-12|6-14|保留");
    EXPECT_EQ(r.Items[0].Value, "6");
    EXPECT_EQ(r.Items[0].Verdict, 1);
    EXPECT_EQ(r.Items[1].Verdict, 2);
    EXPECT_EQ(r.ErrCount, 2);
    EXPECT_EQ(r.SupErrCount, 1);
    f.Debug(TCurrentBet::FromText(BetWithHits(6)), true, r);
    EXPECT_EQ(r.Items.size(), 3u);
    EXPECT_EQ(r.Items[2].Verdict, 0);
}

TEST(SupMediaFilter, TextNamingASuperMediaFileRunsItsRows) {
    testing::TTempDir dir;
    const fs::path file = dir.Path() / "26001.ZSM";
    const std::string content = "E|0-1\r\nY|体坛周报|33333333333333|8-12|6-14|保留\r\n"
                                "Y|足彩310|11111111111111|0-3|0-14|保留\r\n";
    std::ofstream(file, std::ios::binary) << *Utf8ToGbk(content);
    TSupMTFilter f;
    f.Text = file.string();
    ASSERT_TRUE(f.Init()) << f.InitError();
    EXPECT_TRUE(f.CanErr);
    EXPECT_EQ(f.ErrMin, 0);
    EXPECT_EQ(f.ErrMax, 1);
    EXPECT_EQ(f.Items.size(), 2u);
    EXPECT_EQ(f.Text, content);
    // 9 hits on the first tip, 5 on the second: one failure, within 0-1.
    EXPECT_TRUE(Kept(f, BetWithHits(9)));
    EXPECT_FALSE(Kept(f, BetWithHits(5)));

    TSupMTFilter missing;
    missing.Text = (dir.Path() / "none.zsm").string();
    EXPECT_FALSE(missing.Init());
}

TEST(SupMediaFilter, RefusesRowsItCannotRead) {
    for (const char* text : {"Y|a|33333333333333|8-12|6-14", "Y|a|33333333333333|x-12|6-14|保留",
                             "Y|a|33333333333333|8-12|6|保留", "E|0-1", ""}) {
        TSupMTFilter f;
        f.Text = text;
        EXPECT_FALSE(f.Init()) << text;
        EXPECT_FALSE(f.InitError().empty()) << text;
    }
}

TEST(SupMediaFilter, NamesWithSemicolonsStayInOneRow) {
    TSupMTFilter f;
    f.Text =
        "Y|周报;\"DROP TABLE\"|33333333333333|8-12|6-14|保留\r\nY|b|33333333333333|0-14|0-14|保留";
    ASSERT_TRUE(f.Init());
    ASSERT_EQ(f.Conditions.size(), 2u);
    EXPECT_EQ(f.Conditions[0], "Y|周报;\"DROP TABLE\"|33333333333333|8-12|6-14|保留");
}

TEST(SupMediaFilter, IsLiveInTheCatalogueAndRunsFromASchemeFile) {
    testing::TTempDir dir;
    TFilterFactory scheme(dir.Path());
    EXPECT_TRUE(scheme.IsLive(kSupMediaName));
    TFilter* f = scheme.FilterByName(kSupMediaName);
    ASSERT_NE(f, nullptr);
    ASSERT_NE(dynamic_cast<TSupMTFilter*>(f), nullptr);
    f->Text = "E|0-0\r\nY|a|33333333333333|8-12|6-14|保留";
    ASSERT_TRUE(scheme.SaveToFile(dir.Path() / "s.zcp"));
    TFilterFactory loaded(dir.Path());
    ASSERT_TRUE(loaded.LoadFromFile(dir.Path() / "s.zcp")) << loaded.LastError();
    ASSERT_EQ(loaded.Count(), 1);
    testing::TScriptedPrompt prompt;
    ASSERT_TRUE(loaded.InitAll(prompt));
    EXPECT_FALSE(loaded.IsFilteredOut(TCurrentBet::FromText(BetWithHits(10))));
    EXPECT_TRUE(loaded.IsFilteredOut(TCurrentBet::FromText(BetWithHits(13))));
}

TEST(SupMediaFilter, BatchOfFilesCountsOneErrorPerFile) {
    testing::TTempDir dir;
    // File a wants at most 10 hits on code 3, file b at least 5 on code 1.
    const fs::path a = dir.Path() / "a.zsm", b = dir.Path() / "b.zsm";
    std::ofstream(a, std::ios::binary) << "Y|a|33333333333333|0-10|0-14|保留\r\n"
                                          "Y|a2|33333333333333|0-11|0-14|保留\r\n";
    std::ofstream(b, std::ios::binary) << "Y|b|11111111111111|5-14|0-14|保留\r\n";
    TFilterFactory scheme(dir.Path());
    TSupMedia::BuildBatchScheme(scheme, {a.string(), b.string()}, true, 1, 1);
    ASSERT_EQ(scheme.Count(), 2);
    testing::TScriptedPrompt prompt;
    ASSERT_TRUE(scheme.InitAll(prompt));
    EXPECT_TRUE(scheme.IsFilteredOut(TCurrentBet::FromText(BetWithHits(8))));   // fails none
    EXPECT_FALSE(scheme.IsFilteredOut(TCurrentBet::FromText(BetWithHits(10)))); // fails b only
    EXPECT_TRUE(scheme.IsFilteredOut(TCurrentBet::FromText(BetWithHits(12))));  // fails both

    TSupMedia::BuildBatchScheme(scheme, {a.string(), b.string()}, false, 1, 1);
    ASSERT_TRUE(scheme.InitAll(prompt));
    EXPECT_FALSE(scheme.TotalErr());
    EXPECT_FALSE(scheme.IsFilteredOut(TCurrentBet::FromText(BetWithHits(8))));
    EXPECT_TRUE(scheme.IsFilteredOut(TCurrentBet::FromText(BetWithHits(10))));
}

} // namespace
} // namespace velquor
