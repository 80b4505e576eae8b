// The derived odds columns of real issues against a computation of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "core/str_util.h"
#include "data/euro_bet.h"
#include "data/issue_db.h"

namespace velquor {
namespace {

struct TRealIssue {
    std::string Issue, Result, Odds;
};

// Reads the fixture's tab-separated lines of issue, result and odds. Lines without exactly three
// fields are skipped, and an unreadable file gives an empty list, which the size check then
// catches.
std::vector<TRealIssue> RealIssues() {
    std::vector<TRealIssue> issues;
    std::ifstream in(std::string(VELQUOR_FIXTURE_DIR) + "/odds/average_odds.txt");
    std::string line;
    while (std::getline(in, line)) {
        const auto f = SplitAt(Trim(line), '\t');
        if (f.size() == 3) issues.push_back({f[0], f[1], f[2]});
    }
    return issues;
}

// Home, draw and away odds of the 14 matches as written; 0 for a void match.
using TPlainOdds = std::array<std::array<double, 3>, kMatches>;

TPlainOdds PlainOdds(const std::string& text) {
    TPlainOdds odds{};
    const auto v = SplitAt(text, '#');
    // Takes the values three at a time. A match whose first value is '-' stays at 0, and anything
    // past kMatches is ignored.
    for (size_t i = 0; i + 2 < v.size() && i / 3 < kMatches; i += 3)
        if (v[i] != "-")
            for (size_t k = 0; k < 3; ++k) odds[i / 3][k] = std::stod(v[i + k]);
    return odds;
}

// Gives the column of the odds a result code pays: 1 is the draw, 0 the away win.
size_t Slot(char code) {
    return code == '1' ? 1 : code == '0' ? 2 : 0; // "3" and "*" take the home odds
}

// Products in ten-thousandths with every step rounded, halves to even; the
// long shots of a real issue pass the 64-bit range, where products stop.
int64_t Step(int64_t p, int64_t odds) {
    // The 128-bit product cannot overflow before the division.
    const __int128 x = static_cast<__int128>(p) * odds;
    __int128 q = x / 10000;
    const __int128 rem = x % 10000;
    // Rounds half to even: 6.9375 × 1.50 gives 10.40625, exactly half a tick, and the even 10.4062
    // is kept.
    q += rem * 2 > 10000 || (rem * 2 == 10000 && q % 2 == 1) ? 1 : 0;
    // Results past the 64-bit range stay at INT64_MAX.
    return q > INT64_MAX ? INT64_MAX : static_cast<int64_t>(q);
}

int64_t Ticks(double v) {
    // Odds become ticks of one ten-thousandth: 1.85 becomes 18500.
    return std::llround(v * 10000);
}

// How many of the 3^14 outcomes have a smaller product.
int64_t CountSmaller(const TPlainOdds& odds, int64_t product, size_t match = 0, int64_t p = 10000) {
    // Walks all 3^14 outcomes, carrying the rounded product down the recursion. Equal products are
    // not counted, so the rank is one more than the count.
    if (match == kMatches) return p < product ? 1 : 0;
    int64_t n = 0;
    for (double o : odds[match]) n += CountSmaller(odds, product, match + 1, Step(p, Ticks(o)));
    return n;
}

TEST(OddsHistory, DerivedColumnsOfRealIssues) {
    const std::vector<TRealIssue> issues = RealIssues();
    ASSERT_EQ(issues.size(), 363u);
    testing::TTestDb t;
    // Every issue as bookmaker 2 (sums and shots); a handful as bookmaker 1,
    // which also gets rank, zone and expected prize.
    const std::vector<std::string> handful{"2023050", "2023170", "2024118", "2025030"};
    for (const auto& r : issues) {
        t.Add({r.Issue, "", r.Result});
        // Every issue goes in as bookmaker 2; the four issues in the list are stored again as
        // bookmaker 1.
        t.Exec("INSERT INTO FL_LossRatio(LotIssue, PubCompany, LossRatio) VALUES(?, 2, ?)",
               {r.Issue, r.Odds});
        if (std::count(handful.begin(), handful.end(), r.Issue))
            t.Exec("INSERT INTO FL_LossRatio(LotIssue, PubCompany, LossRatio) VALUES(?, 1, ?)",
                   {r.Issue, r.Odds});
    }
    // One call fills the derived columns of every stored row.
    ASSERT_TRUE(TEuroBet(t.db).UpdateOddsStats());

    int withoutTies = 0;
    for (const auto& r : issues) {
        SCOPED_TRACE(r.Issue);
        const TPlainOdds odds = PlainOdds(r.Odds);
        double sum = 0;
        int64_t product = 10000;
        int first = 0, second = 0;
        bool ties = false;
        for (size_t m = 0; m < kMatches; ++m) {
            const auto& o = odds[m];
            sum += o[Slot(r.Result[m])];
            product = Step(product, Ticks(o[Slot(r.Result[m])]));
            // Equal odds in any match leave the favourite order open, so shot counts are checked
            // only for issues without ties.
            ties = ties || o[0] == o[1] || o[0] == o[2] || o[1] == o[2];
            const size_t low =
                static_cast<size_t>(std::min_element(o.begin(), o.end()) - o.begin());
            const size_t high =
                static_cast<size_t>(std::max_element(o.begin(), o.end()) - o.begin());
            // The three indexes add up to 3, so the remaining one is the middle odds.
            const size_t mid = 3 - low - high;
            // A void match counts toward both the first and the second shots.
            const bool any = r.Result[m] == '*';
            first += any || Slot(r.Result[m]) == low;
            second += any || Slot(r.Result[m]) == mid;
        }
        for (int company : {1, 2}) {
            if (company == 1 && !std::count(handful.begin(), handful.end(), r.Issue)) continue;
            const auto column = [&](const char* name) {
                return t.db.QueryFloat(
                    std::string("SELECT ") + name +
                        " FROM FL_LossRatio WHERE LotIssue = ? AND PubCompany = ?",
                    -1, {r.Issue, int64_t{company}});
            };
            EXPECT_NEAR(column("LossRatioAvg"), sum, 1e-9);
            // The stored product must equal the rounded ten-thousandths exactly.
            EXPECT_EQ(column("BetMult"), static_cast<double>(product) / 10000);
            if (!ties) {
                EXPECT_EQ(column("FirstShot"), first);
                EXPECT_EQ(column("SecondShot"), second);
                EXPECT_EQ(column("ThirdShot"), kMatches - first - second);
            }
            // Bookmaker 2 rows get the same fallback values as an issue with a void match.
            if (company == 2 || r.Result.find('*') != std::string::npos) {
                // A void match has no odds: the product is 0 and the ranks fall back.
                EXPECT_EQ(column("ProbID"), 1);
                EXPECT_EQ(column("ProbZone"), 1);
                EXPECT_EQ(column("BonusExp"), 0);
                continue;
            }
            // Reached only for a bookmaker-1 issue without a void match, where the full
            // enumeration runs.
            const int64_t smaller = CountSmaller(odds, product);
            EXPECT_EQ(column("ProbID"), smaller + 1);
            // Zones split the outcome space into 27 parts of 3^11 = 177147. No smaller outcomes
            // gives zone 0, 1 to 177147 give zone 1, 177148 gives zone 2, and the zone is capped
            // at 27.
            EXPECT_EQ(column("ProbZone"), std::min<int64_t>(27, (smaller + 177146) / 177147));
            double p = 1;
            for (size_t m = 0; m < kMatches; ++m) {
                const auto& o = odds[m];
                // r4 is the payout implied by the three odds, 1 / (1/h + 1/d + 1/a), rounded to
                // four decimals. r4 / o is then the margin-free probability of the drawn outcome,
                // and p is the product of these over all matches.
                const double r4 = std::nearbyint(10000 / (1 / o[0] + 1 / o[1] + 1 / o[2])) / 10000;
                p *= r4 / o[Slot(r.Result[m])];
            }
            const double bonus = std::nearbyint(2 * 11'200'000 / (25'000'000 * p));
            // A difference of 1 is allowed for rounding.
            EXPECT_NEAR(column("BonusExp"), bonus, 1);
            // Prize zones are 100000 wide: 250000 gives floor(249999 / 100000) + 1 = 3, and
            // anything above 5000000 is zone 51.
            EXPECT_EQ(column("BonusExpZone"),
                      bonus > 5'000'000 ? 51 : std::floor((bonus - 1) / 100'000) + 1);
        }
        withoutTies += !ties;
    }
    // Makes sure the shot checks ran on most issues.
    EXPECT_GT(withoutTies, 300);
}

} // namespace
} // namespace velquor
