/*
 * Tests two odds-based filters, TOddFzFilter and TEuroBetFilter, by recomputing every value and
 * verdict independently in integer ten-thousandths and comparing the result with the filters'
 * GetErrCount and GetDebugResult. The hand helpers split the '#'-separated odds text into a
 * per-match table, rank each match's three codes by odds, and compute each kind's value over a
 * group of matches with half-even rounding. A fixed odds table and a fixed bet list (four set bets
 * plus a seeded random sample) drive a parameterized check of every kind, boundary cases, refusals
 * of damaged texts, a save and load round trip through TFilterFactory, and whole-space runs over
 * real issues from a fixture file, checked against a recursive count.
 */
#include "filters/families/odds_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>

#include "bets/chip_stream.h"
#include "core/a_chip_func.h"
#include "core/str_util.h"
#include "filters/families/odds_filter_view.h"
#include "filters/filter_execution.h"
#include "filters/filter_factory.h"
#include "support/test_support.h"

namespace velquor {
namespace {

// ---- odds and values by hand ------------------------------------------------------

// [match][slot], slot 0 home (code 3), 1 draw (code 1), 2 away (code 0); ten-thousandths.
using THandOdds = std::array<std::array<int64_t, 3>, kMatches>;

// A match without odds ("-" or empty, a void match) has 0 for all three.
THandOdds HandOdds(const std::string& text) {
    // Zero-initialised so that a skipped, void match keeps 0 in all three slots.
    THandOdds odds{};
    // at() throws when the text has fewer than 3 * kMatches fields, so a short text ends the test
    // with an exception rather than a read past the end.
    const auto v = SplitAt(text, '#');
    for (size_t i = 0; i < 3 * kMatches; i += 3) {
        const std::string first = Trim(v.at(i));
        // Only the first field of a triple decides whether the match is void; a blank or "-" there
        // skips the other two fields whatever they hold.
        if (first.empty() || first == "-") continue;
        // Each odd such as "1.30" becomes 13000; llround absorbs the floating error of 1.30 *
        // 10000 landing just below 13000.
        for (size_t j = 0; j < 3; ++j)
            odds[i / 3][j] = std::llround(std::stod(v.at(i + j)) * 10000);
    }
    return odds;
}

// Any code other than '3' or '1' lands in slot 2, so callers pass only '3', '1' or '0'.
int SlotOf(char code) {
    return code == '3' ? 0 : code == '1' ? 1 : 2;
}

// The inverse of SlotOf: slot index to bet code.
constexpr char kSlotCode[3] = {'3', '1', '0'};

// The code of the lowest (rank 0), middle and highest odds of a match.
char RankedCode(const THandOdds& odds, int m, int rank) {
    // Sorts slot indices by odds; stable_sort keeps home, draw, away order among equal odds, so
    // for a void match (all 0) rank 0 is '3', rank 1 '1' and rank 2 '0'.
    std::array<int, 3> slots{0, 1, 2};
    std::stable_sort(slots.begin(), slots.end(),
                     [&](int a, int b) { return odds[m][a] < odds[m][b]; });
    return kSlotCode[slots[rank]];
}

// Integer division rounded to nearest with ties to even, for the non-negative values used here:
// HalfEven(25, 10) gives 2 (q 2 even), HalfEven(35, 10) gives 4 (q 3 odd), HalfEven(26, 10) gives
// 3. A zero divisor yields 0, which makes an average over no counted match read as no value.
int64_t HalfEven(int64_t num, int64_t den) {
    if (den == 0) return 0;
    int64_t q = num / den;
    const int64_t r2 = 2 * (num % den);
    if (r2 > den || (r2 == den && q % 2 != 0)) ++q;
    return q;
}

// The value of a kind over the group for a bet, as the kinds are defined.
int64_t HandValue(const THandOdds& odds, std::string_view kind, const std::string& bet,
                  const TPositionSet& group) {
    // product starts at 10000, which is 1.0 in ten-thousandths.
    int64_t sum = 0, count = 0, product = 10000;
    int groupSize = 0;
    for (int m = 0; m < kMatches; ++m) {
        if (!group[m]) continue;
        ++groupSize;
        const char c = bet[m];
        const int64_t o = odds[m][SlotOf(c)];
        // The sum, product and group-average kinds count every group match; the six average kinds
        // below count only matches where the bet's code meets their rank or side condition.
        bool counted = true;
        if (kind == "首赔均值") counted = c == RankedCode(odds, m, 0);
        if (kind == "次赔均值") counted = c == RankedCode(odds, m, 1);
        if (kind == "末赔均值") counted = c == RankedCode(odds, m, 2);
        if (kind == "主赔均值") counted = c == '3';
        if (kind == "平赔均值") counted = c == '1';
        if (kind == "客赔均值") counted = c == '0';
        if (!counted) continue;
        sum += o;
        ++count;
        // Rescales after each multiplication so the product stays in ten-thousandths, rounding at
        // every step: 15000 * 25000 / 10000 gives 37500 (1.5 * 2.5 = 3.75).
        product = HalfEven(product * o, 10000);
    }
    // A void match contributes 0 to the sum and makes the product 0.
    if (kind == "赔率和") return sum;
    // A product still at 10000 means nothing was multiplied (an empty group) and reads as no
    // value.
    if (kind == "赔率积") return product == 10000 ? 0 : product;
    // This average divides by the whole group size, void matches included; the other averages
    // divide by the counted matches only.
    if (kind == "赔率均值") return HalfEven(sum, groupSize);
    return HalfEven(sum, count);
}

// Prints a non-negative ten-thousandths value with four decimals, e.g. 123456 as "12.3456", the
// form condition lines take their bounds in.
std::string Fixed4(int64_t v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld.%04lld", static_cast<long long>(v / 10000),
                  static_cast<long long>(v % 10000));
    return buf;
}

// Prints through a double with two decimals, e.g. 123456 as "12.35" and 0 as "0.00", the form the
// filters report values in.
std::string Fixed2(int64_t v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0.2f", static_cast<double>(v) / 10000);
    return buf;
}

// Odds without ties: some matches favour the home side, others the away side.
std::string TableOdds() {
    // Home odds rise with the match index while away odds fall, so the favourite moves: match 0 is
    // 1.30/3.05/5.70 (home lowest), match 13 is 3.51/4.48/1.93 (away lowest). The trailing '#'
    // leaves an extra empty field that HandOdds never reads.
    std::string text;
    for (int m = 0; m < kMatches; ++m) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.2f#%.2f#%.2f#", 1.30 + 0.17 * m, 3.05 + 0.11 * m,
                      5.70 - 0.29 * m);
        text += buf;
    }
    return text;
}

std::vector<std::string> TableBets() {
    // All home, all draw, all away and a cycling bet make sure the extremes of every kind occur.
    std::vector<std::string> bets{std::string(14, '3'), std::string(14, '1'), std::string(14, '0'),
                                  "31031031031031"};
    // The fixed seed keeps the sample the same on every run; indices are reduced modulo kSpaceSize
    // and may repeat.
    std::mt19937 random(7);
    for (int i = 0; i < 300; ++i)
        bets.push_back(IndexText(static_cast<int32_t>(random() % kSpaceSize)));
    return bets;
}

// 'Y' includes a match and any other character excludes it; flags needs at least kMatches
// characters.
TPositionSet Group(std::string_view flags) {
    TPositionSet p{};
    for (int m = 0; m < kMatches; ++m) p[m] = flags[m] == 'Y';
    return p;
}

// Whether a filter with these failed conditions removes the bet.
bool RemovedBy(int failed, std::optional<std::pair<int, int>> tolerance) {
    // Without tolerance any failed condition removes the bet; with a range the bet is kept only
    // when the failed count lies inside it, so with (1, 3) a bet that fails nothing is removed
    // too.
    return tolerance ? failed < tolerance->first || failed > tolerance->second : failed > 0;
}

std::string ToleranceLine(std::optional<std::pair<int, int>> tolerance) {
    // Builds the "E|min-max" line prefixed to a filter text, or nothing when there is no
    // tolerance.
    return tolerance ? "E|" + std::to_string(tolerance->first) + "-" +
                           std::to_string(tolerance->second) + "\r\n"
                     : std::string();
}

// ---- 分组赔率过滤 -----------------------------------------------------------------

struct THandLine {
    // True for a delete line, which fails a bet whose value lies inside the range; a keep line
    // fails it outside.
    bool Delete;
    std::string Kind;
    TPositionSet Group;
    // Inclusive bounds in ten-thousandths.
    int64_t Min, Max;
    // The condition line exactly as given to the filter.
    std::string Text;
};

// One line per kind, with a range around the middle of its values on the
// bets, alternating keep and delete and two groups.
std::vector<THandLine> HandLines(const THandOdds& odds, const std::vector<std::string>& bets) {
    std::vector<THandLine> lines;
    int k = 0;
    for (const auto& [kind, id] : TOddFzFilter::Kinds()) {
        // Odd-numbered kinds take every second match; even-numbered ones take the first eight.
        const std::string flags = k % 2 ? "nYnYnYnYnYnYnY" : "YYYYYYYYnnnnnn";
        const TPositionSet group = Group(flags);
        std::vector<int64_t> values;
        // Only positive values enter, since 0 means the line does not apply to that bet.
        for (const auto& bet : bets)
            if (const int64_t v = HandValue(odds, kind, bet, group); v > 0) values.push_back(v);
        // a product over a match without odds is 0 for every bet: no value
        if (values.empty()) values.push_back(10000);
        std::sort(values.begin(), values.end());
        // The 40th and 70th percentiles of the values: with 304 values these are indices 121 and
        // 212, so each line passes some bets and fails others.
        const int64_t lo = values[values.size() * 2 / 5], hi = values[values.size() * 7 / 10];
        // Every third kind, starting from the second, becomes a delete line.
        const bool del = k % 3 == 1;
        lines.push_back({del, std::string(kind), group, lo, hi,
                         std::string(del ? "D|" : "K|") + std::string(kind) + ":" + flags + ":" +
                             Fixed4(lo) + "~" + Fixed4(hi)});
        ++k;
    }
    return lines;
}

// A value of 0 or less means no value: the line is skipped and neither passes nor fails the bet.
bool HandFails(const THandLine& line, int64_t v) {
    if (v <= 0) return false;
    const bool in = v >= line.Min && v <= line.Max;
    return line.Delete ? in : !in;
}

// Every kind over the table's bets, each line's value and verdict against
// the hand computation.
void CheckKindsByHand(const std::string& oddsText, std::optional<std::pair<int, int>> tolerance) {
    const THandOdds odds = HandOdds(oddsText);
    const auto bets = TableBets();
    const auto lines = HandLines(odds, bets);
    std::vector<std::string> texts;
    for (const auto& l : lines) texts.push_back(l.Text);

    TOddFzFilter filter;
    // The tolerance line goes first, before the odds and condition lines.
    filter.Text = ToleranceLine(tolerance) + TOddsFilterView::OddFzText(oddsText, texts);
    ASSERT_TRUE(filter.Init()) << filter.InitError();
    // One item per line, in line order, which the index-by-index comparison below relies on.
    ASSERT_EQ(filter.Items.size(), lines.size());
    int removed = 0, kept = 0;
    for (const auto& bet : bets) {
        const TCurrentBet current = TCurrentBet::FromText(bet);
        int failed = 0;
        TDebugResult debug;
        filter.GetDebugResult(current, true, debug);
        // after the lines, the tolerance's own item when it fails for want of errors
        ASSERT_GE(debug.Items.size(), lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            const int64_t v = HandValue(odds, lines[i].Kind, bet, lines[i].Group);
            const bool fails = HandFails(lines[i], v);
            failed += fails;
            // Even a skipped line reports its value, "0.00" for no value.
            EXPECT_EQ(debug.Items[i].Value, Fixed2(v)) << bet << " " << lines[i].Text;
            EXPECT_EQ(debug.Items[i].Verdict, fails ? 1 : 0) << bet << " " << lines[i].Text;
        }
        const bool out = RemovedBy(failed, tolerance);
        // A nonzero error count means the filter removes the bet.
        EXPECT_EQ(filter.GetErrCount(current) != 0, out) << bet << " failed " << failed;
        (out ? removed : kept)++;
    }
    // the table tells something only when both verdicts occur
    EXPECT_GT(removed, 0);
    EXPECT_GT(kept, 0);
}

// Parameters: no tolerance, 1 to 3 failures, 0 to 2 failures.
class OddFzKinds : public ::testing::TestWithParam<std::optional<std::pair<int, int>>> {};

TEST_P(OddFzKinds, EveryKindJudgesAsItsValueOverTheGroup) {
    CheckKindsByHand(TableOdds(), GetParam());
}

// The two ranges differ in whether a bet failing nothing survives.
INSTANTIATE_TEST_SUITE_P(WithAndWithoutTolerance, OddFzKinds,
                         ::testing::Values(std::nullopt, std::make_pair(1, 3),
                                           std::make_pair(0, 2)));

TEST(OddFzFilter, EdgesOfTheRangeAndOfTheValues) {
    const std::string oddsText = TableOdds();
    const THandOdds odds = HandOdds(oddsText);
    const std::string all(14, 'Y');
    const std::string bet = "31031031031031";
    // Sum of the cycling bet's odds over all 14 matches, around which the range cases are built.
    const int64_t sum = HandValue(odds, "赔率和", bet, Group(all));
    struct TCase {
        std::string line;
        std::string bet;
        bool removed;
    } cases[] = {
        // a home-odds average over no home win is no value: the keep line is skipped
        {"K|主赔均值:" + all + ":1.50~2.00", std::string(14, '1'), false},
        {"K|主赔均值:" + all + ":1.50~2.00", std::string(14, '3'), true},
        // delete lines take their bounds in
        {"D|赔率和:" + all + ":" + Fixed4(sum) + "~" + Fixed4(sum + 10000), bet, true},
        {"D|赔率和:" + all + ":" + Fixed4(sum - 10000) + "~" + Fixed4(sum), bet, true},
        {"D|赔率和:" + all + ":" + Fixed4(sum + 1) + "~" + Fixed4(sum + 10000), bet, false},
        {"K|赔率和:" + all + ":" + Fixed4(sum) + "~" + Fixed4(sum), bet, false},
        {"K|赔率和:" + all + ":" + Fixed4(sum + 1) + "~" + Fixed4(sum + 2), bet, true},
        // another indicator name of the table counts as the odds sum
        {"K|胜场数:" + all + ":" + Fixed4(sum) + "~" + Fixed4(sum), bet, false},
        // a group of no match has no value
        {"K|赔率和:nnnnnnnnnnnnnn:1~2", bet, false},
    };
    // Each case is a separate filter with a single condition line, so its verdict is that line's
    // alone.
    for (const auto& c : cases) {
        TOddFzFilter filter;
        // The odds and the condition line are joined by ';'.
        filter.Text = oddsText + ";" + c.line;
        ASSERT_TRUE(filter.Init()) << c.line << filter.InitError();
        EXPECT_EQ(filter.GetErrCount(TCurrentBet::FromText(c.bet)) != 0, c.removed) << c.line;
    }
}

// ---- 胜负赔率过滤 -----------------------------------------------------------------

struct TEuroCase {
    // Label printed with failures.
    const char* name;
    // Items appended after the odds text, each starting with ','.
    std::string items;
    std::optional<std::pair<int, int>> tolerance;
};

TEST(EuroBetFilter, SumAndChoiceCountsJudgeAsComputedByHand) {
    const std::string oddsText = TableOdds();
    const THandOdds odds = HandOdds(oddsText);
    const auto bets = TableBets();
    // allowed counts of favourite, second and third choice codes
    const std::string pl1 = "nnnnnYYYYYnnnnn", pl2 = "YYYYYnnYnnnnnnn", pl3 = "YYYnnnnnnnnnnnY";
    // Each case builds its own filter; the hand check below recognises items only by the presence
    // of "PLH", "PL1", "PL2" or "PL3" in the text.
    const TEuroCase cases[] = {
        {"sum", ",PLH:44.5~48.75", std::nullopt},
        {"favourites", ",PL1:" + pl1, std::nullopt},
        {"second and third", ",PL2:" + pl2 + ",PL3:" + pl3, std::nullopt},
        {"all four", ",PLH:44.5~48.75,PL1:" + pl1 + ",PL2:" + pl2 + ",PL3:" + pl3, std::nullopt},
        {"all four, one or two may fail",
         ",PLH:44.5~48.75,PL1:" + pl1 + ",PL2:" + pl2 + ",PL3:" + pl3, std::make_pair(1, 2)},
        {"unknown items are passed over", ",XYZ:1,PLH:44.5~48.75,junk", std::nullopt},
    };
    // Bets kept summed over all cases, so at least one case keeps something.
    int kept = 0;
    for (const auto& c : cases) {
        TEuroBetFilter filter;
        filter.Text = ToleranceLine(c.tolerance) + oddsText + c.items;
        ASSERT_TRUE(filter.Init()) << c.name << filter.InitError();
        int removed = 0;
        for (const auto& bet : bets) {
            int64_t sum = 0;
            // ranks[r] counts the matches where the bet's code has the r-th lowest odds.
            std::array<int, 3> ranks{};
            for (int m = 0; m < kMatches; ++m) {
                sum += odds[m][SlotOf(bet[m])];
                for (int r = 0; r < 3; ++r) ranks[r] += bet[m] == RankedCode(odds, m, r);
            }
            int failed = 0;
            std::vector<std::pair<std::string, bool>> expected; // value, failed
            // The expected debug items follow the order PLH, PL1, PL2, PL3, the order every case
            // lists them in.
            if (c.items.find("PLH") != std::string::npos) {
                // The PLH range 44.5~48.75 in ten-thousandths, bounds inclusive.
                const bool f = sum < 445000 || sum > 487500;
                failed += f;
                expected.emplace_back(Fixed2(sum), f);
            }
            // The three flag texts are indexed by count, 0 to 14, and 'Y' allows that count.
            const std::string* flags[] = {&pl1, &pl2, &pl3};
            for (int r = 0; r < 3; ++r) {
                if (c.items.find("PL" + std::to_string(r + 1)) == std::string::npos) continue;
                const bool f = (*flags[r])[ranks[r]] != 'Y';
                failed += f;
                // Choice-count items report the count as a plain integer.
                expected.emplace_back(std::to_string(ranks[r]), f);
            }
            const TCurrentBet current = TCurrentBet::FromText(bet);
            const bool out = RemovedBy(failed, c.tolerance);
            removed += out;
            EXPECT_EQ(filter.GetErrCount(current) != 0, out) << c.name << " " << bet;
            TDebugResult debug;
            filter.GetDebugResult(current, true, debug);
            // Any items beyond the expected ones, such as tolerance items, are not checked.
            ASSERT_GE(debug.Items.size(), expected.size()) << c.name;
            for (size_t i = 0; i < expected.size(); ++i) {
                EXPECT_EQ(debug.Items[i].Value, expected[i].first) << c.name << " " << bet;
                EXPECT_EQ(debug.Items[i].Verdict, expected[i].second ? 1 : 0) << c.name;
            }
        }
        // Every case must remove at least one bet, or its check would prove nothing.
        EXPECT_GT(removed, 0) << c.name;
        kept += static_cast<int>(bets.size()) - removed;
    }
    EXPECT_GT(kept, 0);
}

TEST(EuroBetFilter, EdgesOfTheSumAndOfTheFavouriteCount) {
    std::string odds;
    // Every match has 2.50 home, 2.51 draw, 3.00 away, so '3' is every match's favourite and '0'
    // its third choice.
    for (int m = 0; m < kMatches; ++m) odds += "2.50#2.51#3.00#";
    struct {
        std::string items;
        std::string bet;
        bool removed;
    } cases[] = {
        {",PLH:25.0~35.0", std::string(14, '3'), false},       // 35.00
        {",PLH:25.0~35.0", "33333333333331", true},            // 35.01
        {",PL1:nnnnnnnnnnnnnnY", std::string(14, '3'), false}, // all 14 favourites
        {",PL1:nnnnnnnnnnnnnnY", "33333333333330", true},
        {",PL1:nnnnnnnnnnnnnnY", std::string(14, '0'), true},
        {",PL3:Ynnnnnnnnnnnnnn", std::string(14, '1'), false},
        // a shorter flag text does not allow the counts it lacks
        {",PL1:nnnnnnnnnnnnnY", "33333333333330", false},
        {",PL1:nnnnnnnnnnnnnY", std::string(14, '3'), true},
        {",PL1:", std::string(14, '3'), true},
    };
    // All home sums 14 * 2.50 = 35.00, inside the inclusive maximum; one draw adds 0.01 and goes
    // over. PL3 index 0 allows all draws, which hold no third-choice code.
    for (const auto& c : cases) {
        TEuroBetFilter filter;
        filter.Text = odds + c.items;
        ASSERT_TRUE(filter.Init()) << c.items << filter.InitError();
        EXPECT_EQ(filter.GetErrCount(TCurrentBet::FromText(c.bet)) != 0, c.removed)
            << c.items << " " << c.bet;
    }
}

// ---- refusals -------------------------------------------------------------------

TEST(OddsFilters, DamagedConditionTextsAreRefused) {
    // Each damaged odds text is tried on both filters, and each must refuse it in Init.
    const std::string odds = TableOdds();
    // Keeps the text up to and including the 39th '#', i.e. 13 complete triples.
    const std::string thirteen = odds.substr(0, [&] {
        size_t at = 0;
        for (int i = 0; i < 39; ++i) at = odds.find('#', at) + 1;
        return at;
    }());
    // Replaces only the first occurrence, which here is the first match's home odds.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = odds;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    const std::string first = odds.substr(0, odds.find('#')); // "1.30"
    const struct {
        const char* name;
        std::string odds;
    } badOdds[] = {
        {"13 matches", thirteen},
        {"15 matches", odds + "1.5#3.2#4.4#"},
        {"not a number", replaced(first + "#", "abc#")},
        {"not a number beside missing odds", replaced(first + "#", "-#abc")},
        {"zero odds", replaced(first + "#", "0#")},
        {"negative odds", replaced(first + "#", "-1.5#")},
        {"absurd odds", replaced(first + "#", "99999999#")},
    };
    for (const auto& b : badOdds) {
        TEuroBetFilter euro;
        euro.Text = b.odds + ",PLH:25~35";
        EXPECT_FALSE(euro.Init()) << b.name;
        // The euro filter's error names the odds with the word 赔率.
        EXPECT_NE(euro.InitError().find("赔率"), std::string::npos) << b.name;
        TOddFzFilter fz;
        fz.Text = b.odds + ";K|赔率和:YYYYYYYYYYYYYY:20~30";
        EXPECT_FALSE(fz.Init()) << b.name;
    }
    // Texts with valid odds but damaged or missing items, plus items without odds.
    const std::string badEuro[] = {
        ",PLH:25~35",                   // no odds
        odds,                           // no items
        odds + ",PLH:a~35",             // not a number
        odds + ",PLH:25",               // no maximum
        odds + ",PLH:25~3x",            // not a number
        odds + ",PL2:YYYYYYYYYYYYYYYY", // 16 flags
    };
    for (const auto& text : badEuro) {
        TEuroBetFilter euro;
        euro.Text = text;
        EXPECT_FALSE(euro.Init()) << text;
        EXPECT_FALSE(euro.InitError().empty()) << text;
    }
    const char* badLines[] = {
        "K|赔率差:YYYYYYYYYYYYYY:1~2", // no such kind
        "K|赔率和:YYYYYYYYYYYYYY",     // no range
        "K|赔率和:YYYYYYYYYYYYYY:1~x", "K|赔率和:YYYYYYYYYYYYYY:~2", "赔率和:YYYYYYYYYYYYYY:1~2",
    };
    for (const char* line : badLines) {
        TOddFzFilter fz;
        // A valid line precedes the bad one, so one bad line refuses the whole text.
        fz.Text = odds + ";K|赔率和:YYYYYYYYYYYYYY:20~30\r\n" + line;
        EXPECT_FALSE(fz.Init()) << line;
        EXPECT_FALSE(fz.InitError().empty()) << line;
    }
}

// ---- schemes -----------------------------------------------------------------------

TEST(OddsFilters, ASavedSchemeFiltersTheSameWithoutTheDatabase) {
    // Builds a scheme, records each bet's verdict, saves it, then loads it into a second factory
    // and compares.
    testing::TTempDir dir;
    const std::string odds = TableOdds();
    const auto bets = TableBets();
    std::vector<bool> before;
    {
        TFilterFactory scheme(dir.Path());
        // "E|0-1" allows at most one failing condition for this filter.
        scheme.FilterByName("胜负赔率过滤")->Text =
            "E|0-1\r\n" + odds + ",PLH:28~33,PL1:nnnnnYYYYYnnnnn";
        // This filter's text goes through TFilter::EncodeText, while the euro filter's text is set
        // as is.
        scheme.FilterByName("分组赔率过滤")->Text = TFilter::EncodeText(TOddsFilterView::OddFzText(
            odds, {"K|赔率均值:YYYYYYYnnnnnnn:2.1~3.3", "D|首赔均值:nnnnnnnYYYYYYY:1.5~2.0"}));
        testing::TScriptedPrompt prompt;
        ASSERT_TRUE(scheme.InitAll(prompt));
        for (const auto& bet : bets)
            before.push_back(scheme.IsFilteredOut(TCurrentBet::FromText(bet)));
        // Saved inside the scope, so the first factory is gone before the file is loaded.
        ASSERT_TRUE(scheme.SaveToFile(dir.Path() / "odds.zcp"));
    }
    TFilterFactory loaded(dir.Path());
    ASSERT_TRUE(loaded.LoadFromFile(dir.Path() / "odds.zcp")) << loaded.LastError();
    // Both filters must come back from the file.
    ASSERT_EQ(loaded.Count(), 2);
    testing::TScriptedPrompt prompt;
    ASSERT_TRUE(loaded.InitAll(prompt));
    std::vector<bool> after;
    for (const auto& bet : bets) after.push_back(loaded.IsFilteredOut(TCurrentBet::FromText(bet)));
    // Identical verdicts bet by bet, with both kinds of verdict present.
    EXPECT_EQ(after, before);
    EXPECT_NE(std::count(before.begin(), before.end(), true), 0);
    EXPECT_NE(std::count(before.begin(), before.end(), false), 0);
}

// ---- real issues over the whole space ---------------------------------------------------

struct TRealOdds {
    // The issue name and its odds text from the fixture.
    std::string Issue, Odds;
};

// Real issues whose 14 matches all have odds, or those with a void match
// (no odds, "-###").
std::vector<TRealOdds> RealOdds(size_t wanted, bool withVoidMatch = false) {
    std::vector<TRealOdds> found;
    // Tab-separated lines of three fields; the third holds the odds text. A missing file yields no
    // issues, which the tests' size assertions catch.
    std::ifstream in(std::string(VELQUOR_FIXTURE_DIR) + "/odds/average_odds.txt");
    std::string line;
    while (found.size() < wanted && std::getline(in, line)) {
        const auto f = SplitAt(Trim(line), '\t');
        // A "-###" in the odds picks the issues with a void match when withVoidMatch is set, and
        // excludes them otherwise.
        if (f.size() == 3 && (f[2].find("-###") != std::string::npos) == withVoidMatch)
            found.push_back({f[0], f[2]});
    }
    return found;
}

// Bets of the whole space with the odds sum in lo..hi and a favourite count
// allowed, counted match by match.
int64_t CountByHand(const THandOdds& odds, int64_t lo, int64_t hi, const std::string& allowed) {
    // Favourite code per match, taken with the same tie rule as the filters' ranking.
    std::array<char, kMatches> favourite{};
    for (int m = 0; m < kMatches; ++m) favourite[m] = RankedCode(odds, m, 0);
    int64_t count = 0;
    // Recurses over the three codes of each match, carrying the running sum and favourite count,
    // so every combination of the 14 matches is visited once.
    auto walk = [&](auto&& self, int m, int64_t sum, int favs) -> void {
        if (m == kMatches) {
            // Counts a bet when its sum is within lo..hi inclusive and the allowed text has 'Y' at
            // its favourite count.
            count += sum >= lo && sum <= hi && allowed[favs] == 'Y';
            return;
        }
        for (char c : {'3', '1', '0'})
            self(self, m + 1, sum + odds[m][SlotOf(c)], favs + (c == favourite[m]));
    };
    walk(walk, 0, 0, 0);
    return count;
}

TEST(OddsFilters, RealIssuesOverTheWholeSpaceKeepWhatACountByHandKeeps) {
    testing::TTempDir dir;
    const auto issues = RealOdds(3);
    ASSERT_EQ(issues.size(), 3u);
    TArrBinChipF space;
    // Expands the full set of bets into space, which the filter loop then runs over.
    TAChipFunc::ExpandBin(TAChipFunc::FullBin(), space);
    const std::string allowed = "nnnnnYYYYYYnnnn"; // 5 to 10 favourites
    for (const auto& issue : issues) {
        const auto file = dir.Path() / (issue.Issue + "赔率.pl");
        // The odds pass through the odds file and its checked reading, and the filter and the hand
        // count both use the text read back.
        ASSERT_TRUE(TEuroBet::WriteOddsFile(file, issue.Odds));
        std::string odds, error;
        ASSERT_TRUE(TEuroBet::ReadCheckedOddsFile(file, odds, error)) << error;
        const THandOdds hand = HandOdds(odds);
        TFilterFactory scheme(dir.Path());
        scheme.FilterByName("胜负赔率过滤")->Text = odds + ",PLH:36~44,PL1:" + allowed;
        testing::TScriptedPrompt prompt;
        ASSERT_TRUE(scheme.InitAll(prompt)) << issue.Issue;
        TChipStream current, removed;
        current.SetAll(space, kSpaceSize);
        ASSERT_TRUE(TFilterExecution::FilterLoop(current, removed, scheme, nullptr, 2));
        // PLH 36~44 in ten-thousandths, matching the filter text above.
        const int64_t expected = CountByHand(hand, 360000, 440000, allowed);
        EXPECT_EQ(current.TotalBets(), expected) << issue.Issue;
        // Every bet of the space ends up either kept or removed.
        EXPECT_EQ(current.TotalBets() + removed.TotalBets(), kSpaceSize);
        EXPECT_GT(expected, 0) << issue.Issue;
    }
}

TEST(OddsFilters, ARealIssueWithAVoidMatchIsFilteredWithZeroOddsThere) {
    const auto issues = RealOdds(1, true);
    ASSERT_EQ(issues.size(), 1u);
    const std::string& odds = issues[0].Odds;
    const THandOdds hand = HandOdds(odds);
    // At least one match must have all three odds 0, else the issue has no void match to test.
    ASSERT_TRUE(std::any_of(hand.begin(), hand.end(),
                            [](const auto& m) { return m == std::array<int64_t, 3>{}; }));

    // 胜负赔率过滤 run over a store keeps what a count by hand keeps.
    const auto bets = TableBets();
    std::vector<int64_t> sums;
    std::vector<int> favourites;
    for (const auto& bet : bets) {
        int64_t sum = 0;
        int n = 0;
        for (int m = 0; m < kMatches; ++m) {
            sum += hand[m][SlotOf(bet[m])];
            n += bet[m] == RankedCode(hand, m, 0);
        }
        sums.push_back(sum);
        favourites.push_back(n);
    }
    std::vector<int64_t> sorted = sums;
    std::sort(sorted.begin(), sorted.end());
    // The first and third quartiles of the sample's sums, so the range keeps some bets and removes
    // others.
    const int64_t lo = sorted[sorted.size() / 4], hi = sorted[sorted.size() * 3 / 4];
    const std::string allowed = "nnnYYYYYYYnnnnn";
    // Constructed without a directory, unlike the other schemes.
    TFilterFactory scheme;
    scheme.FilterByName("胜负赔率过滤")->Text =
        odds + ",PLH:" + Fixed4(lo) + "~" + Fixed4(hi) + ",PL1:" + allowed;
    testing::TScriptedPrompt prompt;
    ASSERT_TRUE(scheme.InitAll(prompt)) << issues[0].Issue << " " << scheme.Items(0)->InitError();
    TChipStream current, removed;
    std::vector<std::string> expected;
    for (size_t i = 0; i < bets.size(); ++i) {
        // Bets enter the store in sample order, and the expected list keeps that order for the
        // comparison below.
        current.AddText(bets[i]);
        if (sums[i] >= lo && sums[i] <= hi && allowed[favourites[i]] == 'Y')
            expected.push_back(bets[i]);
    }
    ASSERT_TRUE(TFilterExecution::FilterLoop(current, removed, scheme, nullptr));
    std::vector<std::string> kept;
    current.GetTextList(kept, false);
    EXPECT_EQ(kept, expected) << issues[0].Issue;
    EXPECT_FALSE(expected.empty());
    EXPECT_GT(removed.TotalBets(), 0);

    // 分组赔率过滤: every kind as computed by hand with those zeros.
    CheckKindsByHand(odds, std::nullopt);
}

} // namespace
} // namespace velquor
