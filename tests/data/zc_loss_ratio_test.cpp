/*
 * Checks the per-bookmaker odds statistics that TZcLossRatio writes into FL_LossRatio, together
 * with its lookups of bookmaker names and stored odds. The fixture seeds issue results of several
 * lengths and odds rows for several bookmakers and issues. The tests then read the stored columns
 * back as one joined text.
 */
#include "data/zc_loss_ratio.h"

#include <gtest/gtest.h>

#include "data/issue_db.h"

namespace velquor {
namespace {

using testing::TTestDb;

// Match 1: 1.50 3.60 6.00; match 2: 3.00 3.20 2.10; the rest 2.00 3.00 4.00.
std::string Odds() {
    std::string odds = "1.50#3.60#6.00#3.00#3.20#2.10#";
    // Matches 3 to 14 share the same odds, so every home win adds 2.00 to a sum.
    for (int m = 2; m < kMatches; ++m) odds += "2.00#3.00#4.00#";
    return odds;
}

class CompanyOdds : public ::testing::Test {
protected:
    void SetUp() override {
        // The results are 14, 13, 4 and 15 characters long; only the first two yield statistics.
        t.Add({{"2026001", "2026-01-03", "01333333333333"},
               {"2026002", "2026-01-10", "0133333333333"}, // 13 matches
               {"2026003", "2026-01-17", "0133"},
               {"2026004", "2026-01-24", "*0333333333333#"}});
        t.Exec("INSERT INTO BetInfo(BetID, BetName) VALUES (1, '威廉希尔'), (5, '立博')");
        for (const char* issue : {"2026001", "2026002", "2026003"})
            for (int company : {1, 5}) Add(issue, company, Odds());
        Add("2026004", 1, Odds());
        // These rows stay without statistics: an issue missing from the issue table, and odds with
        // a non-number text.
        Add("2026005", 1, Odds()); // no such issue
        Add("2026001", 7, "1.5#abc#6#");
    }
    void Add(const std::string& issue, int company, const std::string& odds) {
        t.Exec("INSERT INTO FL_LossRatio(LotIssue, PubCompany, LossRatio) VALUES(?, ?, ?)",
               {issue, int64_t{company}, odds});
    }
    std::string Stats() {
        return t.Rows("SELECT LotIssue, PubCompany, LossRatioAvg, FirstShot, SecondShot, ThirdShot "
                      "FROM FL_LossRatio ORDER BY LotIssue, PubCompany");
    }
    TTestDb t;
    TZcLossRatio odds{t.db};
};

TEST_F(CompanyOdds, ShotsAndSumsOfEveryBookmaker) {
    testing::TRecordingProgress progress;
    ASSERT_TRUE(odds.UpdateCompanyOddsStats(&progress));
    // One progress step per odds row, nine rows in all: two bookmakers on three issues, plus three
    // single rows.
    EXPECT_EQ(progress.max, 9);
    // 01333…: match 1 away (6.00, highest), match 2 draw (3.20, highest too:
    // 2.10 is the favourite), 12 favourites at 2.00: sum 33.20; the 13-match
    // result sums 13 values.
    // Only 13 or 14 characters are used, and a "*" takes the draw odds.
    EXPECT_EQ(Stats(), "2026001|1|33.2|12|0|2,2026001|5|33.2|12|0|2,"
                       "2026001|7|null|null|null|null,"
                       "2026002|1|31.2|11|0|2,2026002|5|31.2|11|0|2,"
                       "2026003|1|null|null|null|null,2026003|5|null|null|null|null,"
                       "2026004|1|null|null|null|null,2026005|1|null|null|null|null");
    // The reset computes the rows again.
    t.Exec("UPDATE FL_LossRatio SET FirstShot = 1 WHERE PubCompany = 5 AND FirstShot IS NOT NULL");
    odds.ResetCompanyOddsStats();
    // The two company 5 rows that have statistics get their computed counts back, 12 and 11, in
    // place of the forced 1.
    EXPECT_EQ(t.Rows("SELECT FirstShot FROM FL_LossRatio WHERE PubCompany = 5 AND FirstShot > 0"),
              "12,11");
}

TEST_F(CompanyOdds, BookmakerNames) {
    EXPECT_EQ(odds.GetBetNames(), "威廉希尔\r\n立博\r\n");
    EXPECT_EQ(odds.GetBetID("立博"), 5);
    // An unknown name, here one containing a quote, yields -1.
    EXPECT_EQ(odds.GetBetID("bet'365"), -1);
    EXPECT_EQ(odds.GetCompanyOdds("2026001", "立博"), Odds());
    // An unknown bookmaker yields an empty text instead of odds.
    EXPECT_EQ(odds.GetCompanyOdds("2026001", "nobody"), "");
}

} // namespace
} // namespace velquor
