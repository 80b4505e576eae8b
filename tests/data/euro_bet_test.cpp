/*
 * Tests TEuroBet, which reads bookmaker odds texts of 14 matches and derives figures for a bet
 * from them. ParseOdds turns "#"-separated triples into fixed-point TCurrency values with four
 * decimals, and the other static functions build on that record: favourite orders, sums, averages,
 * products, the sorted list of every outcome's product with its rank and zones, implied
 * probabilities and an expected bonus. The file tests read and write the odds file forms. The
 * database fixture then checks that UpdateOddsStats fills each FL_LossRatio row of a drawn issue
 * with these figures exactly as the static functions compute them.
 */
#include "data/euro_bet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "core/a_chip_func.h"
#include "core/text_codec.h"
#include "data/issue_db.h"

namespace velquor {
namespace {

using testing::TIssueRow;
using testing::TScriptedPrompt;
using testing::TTempDir;
using testing::TTestDb;

// An odds text of 14 matches: the given triples first, then 2.00 3.00 4.00.
std::string OddsText(const std::vector<std::array<std::string, 3>>& first = {}) {
    // Every value gets a trailing "#", so a triple is three fields and a full text holds kMatches
    // triples.
    std::string text;
    for (size_t m = 0; m < kMatches; ++m) {
        const std::array<std::string, 3> t =
            m < first.size() ? first[m] : std::array<std::string, 3>{"2.00", "3.00", "4.00"};
        for (const auto& v : t) text += v + "#";
    }
    return text;
}

TBinChipD Codes(std::string_view text) {
    // TextToBin reads a code text, where "(31)" is a choice of codes and "#" means no code, into a
    // mask that MaskToCodes turns into per-match codes.
    return TEuroBet::MaskToCodes(TAChipFunc::TextToBin(text));
}

// Odds become integers scaled by 10000, so 2.00 reads as 20000. A triple with any "-", unreadable,
// negative or exponent value becomes three zeros, and so does an incomplete one. Whitespace and
// line breaks also separate values. Values must be below 100000, so 99999.9999 is the largest, at
// 999999999.
TEST(EuroBetParse, MissingAndUnreadableTriples) {
    struct TCase {
        const char* name;
        std::string text;
        int match; // 0-based
        std::array<TCurrency, 3> expected;
    };
    std::vector<std::array<std::string, 3>> dashAt5(5, {"1.50", "3.20", "6.10"});
    dashAt5[4] = {"-", "3.20", "6.10"};
    std::vector<std::array<std::string, 3>> abcDraw(2, {"1.50", "3.20", "6.10"});
    abcDraw[1] = {"1.50", "abc", "6.10"};
    const std::vector<TCase> cases{
        {"dash home gives three zeros", OddsText(dashAt5), 4, {0, 0, 0}},
        {"match after the dash is read", OddsText(dashAt5), 5, {20000, 30000, 40000}},
        {"unreadable draw gives three zeros", OddsText(abcDraw), 1, {0, 0, 0}},
        {"only the first value decides missing", OddsText({{"1.5", "-", "2"}}), 0, {0, 0, 0}},
        {"spaces around values", OddsText({{" 1.5 ", "3.25", "7"}}), 0, {15000, 32500, 70000}},
        {"line breaks count as separators", "1.5\r\n2.5\n3.5#", 0, {15000, 25000, 35000}},
        {"an incomplete last triple", "1.5#2.5#", 0, {0, 0, 0}},
        {"a text too short for the match", "1.5#2.5#3.5#", 1, {0, 0, 0}},
        {"four decimals kept", OddsText({{"1.2345", "10.0001", "0.5"}}), 0, {12345, 100001, 5000}},
        {"no exponent or words", OddsText({{"1e1", "2", "3"}}), 0, {0, 0, 0}},
        {"no negative odds", OddsText({{"2", "-3.5", "3"}}), 0, {0, 0, 0}},
        {"no odds at the bound", OddsText({{"100000", "2", "3"}}), 0, {0, 0, 0}},
        {"no odds beyond it", OddsText({{"99999999999999", "2", "3"}}), 0, {0, 0, 0}},
        {"odds just below it", OddsText({{"99999.9999", "2", "3"}}), 0, {999999999, 20000, 30000}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TEuroBet::ParseOdds(c.text)[static_cast<size_t>(c.match)], c.expected) << c.name;
}

// OrderOddsCodes returns three 14-character texts that hold, per match, the code of the lowest,
// middle and highest odds. Equal odds keep the order 3, 1, 0, so a missing triple of all zeros
// gives 3, 1, 0.
TEST(EuroBetOrder, EqualOddsKeepTheOrderThreeOneZero) {
    struct TCase {
        std::array<std::string, 3> odds;
        std::string favourite, middle, highest;
    };
    const std::vector<TCase> cases{
        {{"2.50", "2.50", "3.00"}, "3", "1", "0"},
        {{"3.00", "2.50", "2.50"}, "1", "0", "3"},
        {{"4.00", "3.00", "1.50"}, "0", "1", "3"},
        {{"1.80", "3.40", "3.40"}, "3", "1", "0"},
        {{"-", "", ""}, "3", "1", "0"},
    };
    for (const auto& c : cases) {
        const TCodeTexts codes = TEuroBet::OrderOddsCodes(OddsText({c.odds}));
        EXPECT_EQ(codes[0].substr(0, 1), c.favourite) << c.odds[0] << c.odds[1] << c.odds[2];
        EXPECT_EQ(codes[1].substr(0, 1), c.middle);
        EXPECT_EQ(codes[2].substr(0, 1), c.highest);
        EXPECT_EQ(codes[0].size(), 14u);
        EXPECT_EQ(codes[0].substr(1), std::string(13, '3')); // 2.00 3.00 4.00
    }
}

TEST(EuroBetProduct, RoundsHalvesToEvenAfterEveryStep) {
    // 1.5001 × 1.5 = 2.25015 → 2.2502 (odd last digit goes up);
    // 1.5003 × 1.5 = 2.25045 → 2.2504 (even stays).
    TOddsRecord odds{};
    // Each triple holds the odds of codes 3, 1 and 0 in that order, so "13" takes 1.5003 from
    // match 1.
    odds[0] = {15001, 15003, 10000};
    odds[1] = {15000, 15000, 15000};
    // Matches marked "#" have no code and add no factor.
    EXPECT_EQ(TEuroBet::OddsProduct(odds, std::string_view("33############")), 22502);
    EXPECT_EQ(TEuroBet::OddsProduct(odds, std::string_view("13############")), 22504);
    // Rounded at each step, not once at the end: 1.00005 never exists, but
    // 1.0001^3 = 1.00030003 → 1.0003 while a later factor 3 then gives 3.0009.
    TOddsRecord small{};
    for (int m = 0; m < 3; ++m) small[m] = {10001, 10001, 10001};
    small[3] = {30000, 30000, 30000};
    EXPECT_EQ(TEuroBet::OddsProduct(small, std::string_view("3333##########")), 30009);
    // A product of exactly 1 reads as no product.
    TOddsRecord ones{};
    for (auto& m : ones) m = {10000, 10000, 10000};
    EXPECT_EQ(TEuroBet::OddsProduct(ones, std::string_view("33333333333333")), 0);
}

TEST(EuroBetProduct, MissingOddsAndNoCodesGiveZero) {
    const TOddsRecord odds = TEuroBet::ParseOdds(OddsText({{"-", "3", "4"}}));
    // Match 1 has missing odds and is covered by (310), so the whole product is 0.
    EXPECT_EQ(TEuroBet::OddsProduct(odds, Codes("(310)3333333333333")), 0);
    // With no codes the product is 1, which reads as no product.
    EXPECT_EQ(TEuroBet::OddsProduct(odds, Codes("##############")), 0);
    EXPECT_EQ(TEuroBet::OddsProduct(TOddsRecord{}, std::string_view("31031031031031")), 0);
    // Huge odds stop at the end of the range instead of wrapping to a small number.
    TOddsRecord huge{};
    // 1.0e8 raised to the 14th power is far past the range, so the product saturates at the
    // maximum.
    for (auto& m : huge) m = {TCurrency{1'000'000'000'000}, 20000, 30000};
    EXPECT_EQ(TEuroBet::OddsProduct(huge, std::string_view("33333333333333")),
              std::numeric_limits<TCurrency>::max());
}

TEST(EuroBetPerBet, SumsAndAveragesAtPositions) {
    std::vector<std::array<std::string, 3>> first{
        {"1.50", "3.20", "6.00"}, {"2.10", "3.10", "3.30"}, {"4.00", "3.50", "1.75"}};
    const TOddsRecord odds = TEuroBet::ParseOdds(OddsText(first));
    const TBinChipD bet = Codes("310(31)#33333333333"); // match 4: highest code 3; match 5 none
    TPositionSet at{};
    at[0] = at[1] = at[2] = at[4] = true;
    // The sum is 1.50, 3.10 and 1.75, then 2.00 for match 4, where the highest code of (31) is 3,
    // then nine matches at 2.00. Match 5 has no code and adds nothing.
    EXPECT_EQ(TEuroBet::OddsSum(odds, bet), 15000 + 31000 + 17500 + 20000 + 9 * 20000);
    // Summing straight from the mask gives the same total as summing its codes.
    EXPECT_EQ(TEuroBet::OddsSumOfMask(odds, TAChipFunc::TextToBin("310(31)#33333333333")),
              TEuroBet::OddsSum(odds, bet));
    // "*", "#" and every match after the end of the text add nothing.
    EXPECT_EQ(TEuroBet::OddsSum(odds, std::string_view("310*#")), 15000 + 31000 + 17500);
    // At positions 0, 1, 2 and 4: 1.50 + 3.10 + 1.75, and position 4 adds 0.
    EXPECT_EQ(TEuroBet::OddsSumAt(odds, bet, at), 63500);
    // The position without a code still counts: 6.35 / 4.
    EXPECT_EQ(TEuroBet::OddsAvgAt(odds, bet, at), 15875);
    EXPECT_EQ(TEuroBet::OddsAvgAt(odds, bet, TPositionSet{}), 0);
    // 1.5 × 3.1 = 4.65, × 1.75 = 8.1375.
    EXPECT_EQ(TEuroBet::OddsProductAt(odds, bet, at), 81375);
    // Of the chosen positions only position 0 holds code 3, so the average is 1.50.
    EXPECT_EQ(TEuroBet::OddsAvgAtCode(odds, bet, 3, at), 15000);
    EXPECT_EQ(TEuroBet::OddsAvgAtCode(odds, bet, 1, TPositionSet{}), 0);
    // The bet equals the reference only at positions 0 and 1, since position 2 holds 0 against 3
    // and position 4 holds no code.
    EXPECT_EQ(TEuroBet::OddsAvgAtEqual(odds, bet, at, Codes("31333333333333")),
              (15000 + 31000) / 2);
    // Lowest odds of matches 1 to 3: (1.50 + 2.10 + 1.75) / 3 = 1.78333 → 1.7833.
    TPositionSet three{};
    three[0] = three[1] = three[2] = true;
    EXPECT_EQ(TEuroBet::MinOddsAvgAt(OddsText(first), three), 17833);
}

// Order-free fingerprints of the products of every outcome, each computed
// on its own: their count, sum and sum of squares (modulo 2^64).
struct TFingerprint {
    uint64_t count = 0, sum = 0, squares = 0;
    // Unsigned wraparound makes the sums modulo 2^64, and since addition does not depend on order,
    // a sorted list and a brute-force walk give equal fingerprints.
    void Add(TCurrency p) {
        ++count;
        sum += static_cast<uint64_t>(p);
        squares += static_cast<uint64_t>(p) * static_cast<uint64_t>(p);
    }
    bool operator==(const TFingerprint&) const = default;
};

// Walks every outcome index and decodes it digit by digit with IndexWeight, from the first match
// on, mapping each digit to a code through NeighbourCodes. A product of 0 is recorded as
// kCurrencyOne, because the sorted list holds 1.0 for such outcomes.
TFingerprint BruteForceProducts(const TOddsRecord& odds) {
    TFingerprint f;
    TBinChipD bet;
    for (int32_t index = 0; index < kSpaceSize; ++index) {
        int32_t rest = index;
        for (int m = 0; m < kMatches; ++m) {
            bet[m] = NeighbourCodes[static_cast<size_t>(rest / IndexWeight[m])];
            rest %= IndexWeight[m];
        }
        const TCurrency p = TEuroBet::OddsProduct(odds, bet);
        f.Add(p == 0 ? kCurrencyOne : p);
    }
    return f;
}

TEST(EuroBetAllOutcomes, SortedProductsRankBoundsAndZones) {
    const TOddsRecord odds = TEuroBet::ParseOdds(OddsText(
        {{"1.25", "4.75", "11.00"}, {"2.05", "3.15", "3.65"}, {"1.01", "13.50", "41.00"}}));
    // The sorted list must match the brute-force walk in count, sum and sum of squares.
    const TArrCurrency all = TEuroBet::AllOddsProducts(odds);
    ASSERT_TRUE(std::is_sorted(all.begin(), all.end()));
    TFingerprint listed;
    for (TCurrency p : all) listed.Add(p);
    ASSERT_EQ(listed, BruteForceProducts(odds));

    const TProductBounds bounds = TEuroBet::ProductBounds(all);
    // Each bound is the product at sorted index 177147·k.
    for (size_t k = 0; k < bounds.size(); ++k) EXPECT_EQ(bounds[k], all[177147 * k]);
    EXPECT_EQ(TEuroBet::ProductZone(bounds, all.front()), 0);
    EXPECT_EQ(TEuroBet::ProductZone(bounds, all.back()), 27);
    // The smallest product falls in zone 0 and the largest in zone 27. A value equal to bounds[5]
    // stays in zone 5, and one above it goes to zone 6.
    EXPECT_EQ(TEuroBet::ProductZone(bounds, bounds[5] + 1), 6);
    EXPECT_EQ(TEuroBet::ProductZone(bounds, bounds[5]), 5);

    EXPECT_EQ(TEuroBet::ProductRank(all, all.front()), 1);
    // A product shared by several outcomes ranks at its first occurrence.
    const auto shared = std::adjacent_find(all.begin() + 1000, all.end());
    ASSERT_NE(shared, all.end());
    EXPECT_EQ(TEuroBet::ProductRank(all, *shared),
              std::lower_bound(all.begin(), all.end(), *shared) - all.begin() + 1);

    // Kept once computed: the same odds give the same list.
    const auto kept = TEuroBet::ProductsFor(odds);
    EXPECT_EQ(kept->Sorted, all);
    EXPECT_EQ(kept->Bounds, bounds);
    // ProductsFor hands back the same object for the same odds, so the list is built once per odds
    // record.
    EXPECT_EQ(TEuroBet::ProductsFor(odds).get(), kept.get());
    // The indexed rank gives the same numbers, for products present and missing.
    for (size_t i = 0; i < all.size(); i += 9973)
        for (TCurrency p : {all[i] - 1, all[i], all[i] + 1})
            ASSERT_EQ(kept->Rank(p), TEuroBet::ProductRank(all, p)) << p;
    for (TCurrency p : {TCurrency{0}, all.back(), all.back() + 1})
        ASSERT_EQ(kept->Rank(p), TEuroBet::ProductRank(all, p)) << p;
    TOddsRecord other = odds;
    // Changing one value by 0.0001 yields a different list, so the kept list depends on every
    // match's odds.
    other[13][0] += 1;
    EXPECT_NE(TEuroBet::ProductsFor(other)->Sorted, all);
}

// For a missing product the rank comes from the binary search's last probe, not from lower_bound:
// 25 ranks 2 here, where lower_bound would give 3.
TEST(EuroBetAllOutcomes, RankOfAMissingProductIsOneMoreThanTheLastProbe) {
    const TArrCurrency list{10, 20, 30, 40, 50};
    struct TCase {
        TCurrency product;
        int32_t rank;
    };
    // 25: probes 30, 10, 20 → index 1; 5: probes 30, 10 → index 0; 55: 30, 40, 50 → 4.
    for (const TCase& c : {TCase{25, 2}, TCase{5, 1}, TCase{55, 5}, TCase{35, 4}, TCase{40, 4}})
        EXPECT_EQ(TEuroBet::ProductRank(list, c.product), c.rank) << c.product;
    // Among equal products the first one decides, so 20 ranks 2.
    EXPECT_EQ(TEuroBet::ProductRank({10, 20, 20, 20, 30}, 20), 2);
}

TEST(EuroBetPrize, ImpliedProbabilitiesAndExpectation) {
    TOddsRecord odds{};
    for (auto& m : odds) m = {20000, 20000, 20000};
    odds[0] = {19000, 32000, 40000};
    const TProbabilities p = TEuroBet::ImpliedProbabilities(odds);
    // 1 / (1/1.9 + 1/3.2 + 1/4) = 0.918429… → 0.9184 before dividing.
    EXPECT_DOUBLE_EQ(p[0][0], 0.9184 / 1.9);
    EXPECT_DOUBLE_EQ(p[0][2], 0.9184 / 4.0);
    // 1 / (3 × 0.5) = 0.6667 → 0.6667 / 2.
    EXPECT_DOUBLE_EQ(p[1][1], 0.6667 / 2.0);

    TProbabilities half{};
    // Every code at 0.5 gives the 14-match bet a probability of 2^-14.
    for (auto& m : half) m = {0.5, 0.5, 0.5};
    // Defaults: sales 25,000,000, pool 0.448: 2 × 11,200,000 / (25,000,000 × 2^-14).
    EXPECT_EQ(TEuroBet::BonusExpectation(Codes("31031031031031"), half, 0, 0, 0), 14680);
    EXPECT_EQ(
        TEuroBet::BonusExpectation(Codes("31031031031031"), half, 1'000'000, 10'000'000, 5000),
        // 2 × (1,000,000 + 5,000,000) / (10,000,000 × 2^-14) = 19660.8
        19661);
    TProbabilities missing = half;
    missing[3] = {0, 0, 0};
    // A match with zero probabilities makes the expectation 0.
    EXPECT_EQ(TEuroBet::BonusExpectation(Codes("31031031031031"), missing, 0, 0, 0), 0);
    TProbabilities tiny{};
    for (auto& m : tiny) m = {1e-3, 1e-3, 1e-3};
    // The value that would result is past the int32 range, so it saturates at 2147483647.
    EXPECT_EQ(TEuroBet::BonusExpectation(Codes("31031031031031"), tiny, 0, 0, 0), 2147483647);
    // Missing odds leave the match's probabilities at 0.
    EXPECT_EQ(TEuroBet::ImpliedProbabilities(TOddsRecord{})[0][0], 0.0);
}

TEST(EuroBetPrize, BonusZones) {
    struct TCase {
        int64_t value;
        int zone;
    };
    // Zone is ceil(value / 100000) for values from 1 to 5,000,000, and any other value, 0
    // included, falls in zone 51.
    for (const TCase& c : {TCase{1, 1}, TCase{100'000, 1}, TCase{100'001, 2}, TCase{5'000'000, 50},
                           TCase{5'000'001, 51}, TCase{0, 51}, TCase{2147483647, 51}})
        EXPECT_EQ(TEuroBet::BonusZone(c.value), c.zone) << c.value;
}

TEST(EuroBetFile, ReadsTheOneLineAndTheIniForm) {
    TTempDir dir;
    const std::string odds = OddsText();
    struct TCase {
        const char* name;
        std::vector<std::string> lines; // written as GBK with CR LF
        std::string expected;
    };
    // A text of one line is used as it is. Under the expected first section, the first entry's
    // value after "=" is used, trimmed, or the whole line when it has no "=". A different first
    // section, or two lines with no section, gives "".
    const std::vector<TCase> cases{
        {"one line", {odds}, odds},
        {"ini form", {"[欧洲赔率]", "威廉希尔= " + odds + " ", "立博=1#2#3#"}, odds},
        {"ini form without '='", {"[欧洲赔率]", odds}, odds},
        {"another first section", {"[澳门赔率]", "澳门=" + odds, "[欧洲赔率]", "x=" + odds}, ""},
        {"two lines without a section", {odds, odds}, ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        const auto file = dir.Path() / ("f" + std::to_string(n++) + ".pl");
        ASSERT_TRUE(WriteGbkLines(file, c.lines));
        EXPECT_EQ(TEuroBet::ReadOddsFile(file), c.expected) << c.name;
    }
    // A missing file, an empty file and a directory all read as "".
    EXPECT_EQ(TEuroBet::ReadOddsFile(dir.Path() / "missing.pl"), "");
    std::ofstream(dir.Path() / "empty.pl").close();
    EXPECT_EQ(TEuroBet::ReadOddsFile(dir.Path() / "empty.pl"), "");
    EXPECT_EQ(TEuroBet::ReadOddsFile(dir.Path()), "");

    // The written one-line form has no line end and reads back.
    const auto written = dir.Path() / "2026001赔率.pl";
    // WriteOddsFile writes the odds text alone, with no line end.
    ASSERT_TRUE(TEuroBet::WriteOddsFile(written, odds));
    EXPECT_EQ(testing::ReadAll(written), odds);
    EXPECT_EQ(TEuroBet::ReadOddsFile(written), odds);
}

// Each test binds a TEuroBet to its own database. AddOdds stores one bookmaker's odds text, and
// Stats reads one row's derived columns joined by "|".
class EuroBetDb : public ::testing::Test {
protected:
    TTestDb t;
    TEuroBet euro{t.db};

    void AddOdds(const std::string& issue, int company, const std::string& odds) {
        t.Exec("INSERT INTO FL_LossRatio(LotIssue, PubCompany, LossRatio) VALUES(?, ?, ?)",
               {issue, int64_t{company}, odds});
    }
    std::string Stats(const std::string& issue, int company) {
        return t.Rows("SELECT LossRatioAvg, FirstShot, SecondShot, ThirdShot, BetMult, ProbID, "
                      "ProbZone, BonusExp, BonusExpZone FROM FL_LossRatio "
                      "WHERE LotIssue = ? AND PubCompany = ?",
                      {issue, int64_t{company}});
    }
};

TEST_F(EuroBetDb, IssueOddsComeFromTheFirstBookmaker) {
    // Company 1 is used although company 3 was stored first.
    AddOdds("2026001", 3, "9#9#9#");
    AddOdds("2026001", 1, "1#2#3#");
    EXPECT_EQ(euro.GetIssueOdds("2026001"), "1#2#3#");
    TCodeTexts codes;
    // Only match 1 has odds in "1#2#3#". The other matches are missing and default to the order 3,
    // 1, 0, so the favourite text is all "3".
    EXPECT_TRUE(euro.GetIssueOddsOrder("2026001", codes));
    EXPECT_EQ(codes[0], std::string(14, '3'));
    // For an issue without odds the call returns false and clears the codes it was given.
    EXPECT_FALSE(euro.GetIssueOddsOrder("2026002", codes));
    EXPECT_EQ(codes[0], "");
}

TEST_F(EuroBetDb, AsksToEditMissingOddsOnlyWhenThereAreNone) {
    AddOdds("2026001", 1, "1#2#3#");
    int edited = 0;
    const auto editor = [&] {
        ++edited;
        return std::string("4#5#6#");
    };
    TScriptedPrompt prompt;
    // With odds stored, nothing is asked and the editor is not called.
    EXPECT_EQ(euro.GetIssueOddsOrAsk("2026001", prompt, editor), "1#2#3#");
    EXPECT_TRUE(prompt.shown.empty());

    prompt.answers = {TPromptAnswer::No, TPromptAnswer::Yes};
    // Answering No returns "" without opening the editor, and answering Yes returns the editor's
    // text.
    EXPECT_EQ(euro.GetIssueOddsOrAsk("2026002", prompt, editor), "");
    EXPECT_EQ(edited, 0);
    EXPECT_EQ(euro.GetIssueOddsOrAsk("2026002", prompt, editor), "4#5#6#");
    EXPECT_EQ(edited, 1);
    EXPECT_EQ(prompt.shown,
              std::vector<std::string>(2, "Q:" + std::string(TEuroBet::kAskEditOdds)));
}

TEST_F(EuroBetDb, UpdateOddsStatsFillsDrawnRowsOnce) {
    // Rows give issue, date and result. The result of 2026003 is too short to count, and 2026004
    // has none.
    t.Add({{"2026001", "2026-01-03", "3103103103103"}, // 13 matches drawn
           {"2026002", "2026-01-10", "31031031031031"},
           {"2026003", "2026-01-17", "3103"},
           {"2026004", "2026-01-24", ""}});
    const std::string odds = OddsText({{"1.50", "3.50", "6.00"}, {"3.00", "2.50", "2.50"}});
    for (const char* issue : {"2026001", "2026002", "2026003", "2026004"}) AddOdds(issue, 1, odds);
    AddOdds("2026002", 2, odds);

    testing::TRecordingProgress progress;
    ASSERT_TRUE(euro.UpdateOddsStats(&progress));
    EXPECT_EQ(progress.texts, std::vector<std::string>{std::string(TEuroBet::kStatsInfo)});
    EXPECT_EQ(progress.max, 4); // 2026004 has no result; 2026003 is counted and skipped

    // 13 matches: the sum of 13 odds and the fallback ranks. Favourites are
    // 3, then 1 (the tie 2.5/2.5 keeps 1 before 0), then 3 for matches 3 to 14.
    const TOddsRecord parsed = TEuroBet::ParseOdds(odds);
    // Only 13 matches are drawn, so the 14th is "#".
    const TBinChipD r13 = Codes("3103103103103#");
    const auto value = [&](const char* column, const char* issue, int company) {
        return t.db.QueryFloat(std::string("SELECT ") + column +
                                   " FROM FL_LossRatio WHERE LotIssue = ? AND PubCompany = ?",
                               -1, {std::string(issue), int64_t{company}});
    };
    // LossRatioAvg holds the odds sum, not an average, divided by 10000.
    EXPECT_DOUBLE_EQ(value("LossRatioAvg", "2026001", 1),
                     static_cast<double>(TEuroBet::OddsSum(parsed, r13)) / 10000);
    EXPECT_DOUBLE_EQ(value("BetMult", "2026001", 1),
                     static_cast<double>(TEuroBet::OddsProduct(parsed, r13)) / 10000);
    // The result hits the favourite at matches 1, 2, 4, 7, 10 and 13 (6), the middle at 5, 8 and
    // 11 (3) and the highest at 3, 6, 9 and 12 (4). Without 14 drawn matches, ProbID, ProbZone,
    // BonusExp and BonusExpZone take the fallback 1, 1, 0, 0.
    EXPECT_TRUE(
        Stats("2026001", 1)
            .ends_with("|6|3|4|" +
                       t.Rows("SELECT BetMult FROM FL_LossRatio WHERE LotIssue = '2026001'") +
                       "|1|1|0|0"))
        << Stats("2026001", 1);
    // Another bookmaker gets the fallback too, bookmaker 1 the rank.
    EXPECT_TRUE(Stats("2026002", 2)
                    .ends_with("|6|4|4|" +
                               t.Rows("SELECT BetMult FROM FL_LossRatio WHERE LotIssue = '2026002' "
                                      "AND PubCompany = 2") +
                               "|1|1|0|0"));
    const TBinChipD r14 = Codes("31031031031031");
    // Bookmaker 1 of a fully drawn issue gets the rank and zone of its product in the sorted list,
    // and the bonus expectation with the default sales and pool.
    const auto products = TEuroBet::ProductsFor(parsed);
    const TCurrency product = TEuroBet::OddsProduct(parsed, r14);
    const int32_t bonus =
        TEuroBet::BonusExpectation(r14, TEuroBet::ImpliedProbabilities(parsed), 0, 0, 0);
    EXPECT_GT(bonus, 0);
    EXPECT_TRUE(
        Stats("2026002", 1)
            .ends_with("|" + std::to_string(TEuroBet::ProductRank(products->Sorted, product)) +
                       "|" + std::to_string(TEuroBet::ProductZone(products->Bounds, product)) +
                       "|" + std::to_string(bonus) + "|" +
                       std::to_string(TEuroBet::BonusZone(bonus))))
        << Stats("2026002", 1);
    EXPECT_EQ(euro.GetProbID("2026002"), TEuroBet::ProductRank(products->Sorted, product));
    EXPECT_EQ(euro.GetBonusExpZone("2026002"), TEuroBet::BonusZone(bonus));
    // The row of 2026003 is left as it was, with null figures, BetMult 0.0 and zero ranks.
    EXPECT_EQ(Stats("2026003", 1), "null|null|null|null|0.0|0|0|null|null");

    // Nothing left but the undrawn short result, which stays unfilled.
    ASSERT_TRUE(euro.UpdateOddsStats());
    EXPECT_EQ(Stats("2026003", 1), "null|null|null|null|0.0|0|0|null|null");
    t.Exec("DELETE FROM FL_Issue WHERE LotIssue = '2026003'");
    EXPECT_FALSE(euro.UpdateOddsStats());

    // Odds beyond the bound stored by a script are no odds: the sum stays sane.
    AddOdds("2026002", 3,
            OddsText(std::vector<std::array<std::string, 3>>(
                kMatches, {"99999999999999", "99999999999999", "99999999999999"})));
    ASSERT_TRUE(euro.UpdateOddsStats());
    EXPECT_EQ(t.db.QueryFloat("SELECT LossRatioAvg FROM FL_LossRatio WHERE LotIssue = '2026002' "
                              "AND PubCompany = 3",
                              -1),
              0);

    // A reset computes every row again.
    t.Exec("UPDATE FL_LossRatio SET FirstShot = 99 WHERE LotIssue <= '2026002'");
    // The reset refills every row, so the planted 99 goes back to 6.
    euro.ResetOddsStats();
    EXPECT_EQ(t.db.QueryInt("SELECT MAX(FirstShot) FROM FL_LossRatio", -1), 6);
}

} // namespace
} // namespace velquor
