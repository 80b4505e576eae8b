/*
 * Checks the grouped filter families against a count worked out by hand. GroupValueByHand computes
 * each indicator from its definition over the selected matches. CheckAgainstHandCount builds
 * random keep and delete conditions and compares Evaluate, GetErrCount and Debug with that count
 * over random and compound bets. The remaining tests fix concrete cases: keep and delete lines,
 * bets with an empty match, compound records expanded through FilterLoop, the rank filter's masks
 * and early stop, RunAutoRange, and a scheme saved to a file and loaded back.
 */
#include "filters/families/group_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "bets/chip_stream.h"
#include "core/a_chip_func.h"
#include "filters/filter_execution.h"
#include "filters/filter_factory.h"
#include "support/test_support.h"

namespace velquor {
namespace {

// The indicator by its definition over the matches of the group, taken in
// match order.
int GroupValueByHand(std::string_view name, const TBinChipD& codes, const TPositionSet& group) {
    // pos holds the 1-based match numbers of the selected matches and c their codes, both in match
    // order. Unselected matches are skipped entirely.
    std::vector<int> pos, c;
    for (int i = 0; i < kMatches; ++i)
        if (group[i]) {
            pos.push_back(i + 1);
            c.push_back(codes[i]);
        }
    const int n = static_cast<int>(c.size());
    // Counts how many selected codes belong to the given set.
    auto count = [&](std::initializer_list<int> set) {
        int k = 0;
        for (int x : c) k += std::find(set.begin(), set.end(), x) != set.end();
        return k;
    };
    // Sums pred over neighbours within the group. For example, a group of matches 1 and 3 with
    // codes 3 and 0 gives |3-0| = 3 for the spacing sum, even though the matches are not next to
    // each other in the bet.
    auto adjacent = [&](auto pred) {
        int k = 0;
        for (int i = 1; i < n; ++i) k += pred(c[i - 1], c[i]);
        return k;
    };
    auto longestRun = [&](int code) {
        int best = 0, run = 0;
        // A different code resets the run to zero, and best keeps the longest run seen so far.
        for (int x : c) best = std::max(best, run = x == code ? run + 1 : 0);
        return best;
    };
    // gap stays -1 until the code first appears and then counts the other codes until its next
    // appearance. Codes before the first appearance and after the last one are not counted. For
    // example, codes 1,3,3,1 give 2 for code 1, and a code that appears once or never gives 0.
    auto largestGap = [&](int code) {
        int best = 0, gap = -1;
        for (int x : c) {
            if (x != code) {
                if (gap >= 0) ++gap;
            } else {
                if (gap >= 0) best = std::max(best, gap);
                gap = 0;
            }
        }
        return best;
    };
    if (name == "负场数") return count({0});
    if (name == "平场数") return count({1});
    if (name == "胜场数") return count({3});
    if (name == "胜平场数") return count({3, 1});
    if (name == "胜负场数") return count({3, 0});
    if (name == "平负场数") return count({1, 0});
    if (name == "胜平场数差") return count({3}) - count({1});
    if (name == "胜负场数差") return count({3}) - count({0});
    if (name == "平负场数差") return count({1}) - count({0});
    // Three points per code 3 and one per code 1.
    if (name == "积分和") return 3 * count({3}) + count({1});
    if (name == "邻号间距和") return adjacent([](int a, int b) { return std::abs(a - b); });
    if (name == "邻号乘积和") return adjacent([](int a, int b) { return a * b; });
    // Each code is weighted by its 1-based match number. For example, codes 3 and 1 on matches 2
    // and 5 give 6 + 5 = 11.
    if (name == "号码位积和") {
        int s = 0;
        for (int i = 0; i < n; ++i) s += pos[i] * c[i];
        return s;
    }
    if (name == "主场连负") return longestRun(0);
    if (name == "主场连平") return longestRun(1);
    if (name == "主场连胜") return longestRun(3);
    if (name == "连号个数") return adjacent([](int a, int b) { return a == b; });
    if (name == "断点数") return adjacent([](int a, int b) { return a != b; });
    if (name == "奇偶断点") return adjacent([](int a, int b) { return a % 2 != b % 2; });
    // Code 3 counts as large, and codes 0 and 1 as small.
    if (name == "大小断点") return adjacent([](int a, int b) { return (a > 1) != (b > 1); });
    if (name == "最大负间隔") return largestGap(0);
    if (name == "最大平间隔") return largestGap(1);
    if (name == "最大胜间隔") return largestGap(3);
    // A name with no hand count fails the test and yields 0, so the comparison goes on without
    // stopping.
    ADD_FAILURE() << "no hand count for " << name;
    return 0;
}

// A catalogue filter name with the indicators its lines may use.
struct TFamily {
    const char* filterName;
    std::vector<std::string> indicators;
};

// The order matters: NamesKindsAndThreadSafety expects each filter's Kind to equal its index here.
const std::vector<TFamily>& GroupFamilies() {
    static const std::vector<TFamily> families{
        {"分组场次过滤", {"负场数", "平场数", "胜场数", "胜平场数", "胜负场数", "平负场数"}},
        {"号码和值过滤", {"积分和", "邻号间距和", "号码位积和", "邻号乘积和"}},
        {"连续场次过滤", {"主场连负", "主场连平", "主场连胜", "连号个数"}},
        {"断点过滤", {"断点数", "奇偶断点", "大小断点"}},
        {"号码间隔过滤", {"最大负间隔", "最大平间隔", "最大胜间隔"}},
        {"胜平负场数差过滤", {"胜平场数差", "胜负场数差", "平负场数差"}},
    };
    return families;
}

// Each call builds a fresh filter from the catalogue, with no scheme around it.
std::unique_ptr<TFilter> Make(std::string_view name) {
    return TFilterFactory::CreateCatalogueFilter(name);
}

// A random group text: "Y" in, "n" or "y" out, sometimes longer than 14.
std::string RandomPositions(std::mt19937& rng, TPositionSet& group) {
    std::string text;
    for (int i = 0; i < kMatches; ++i) {
        const int r = std::uniform_int_distribution<int>(0, 5)(rng);
        group[i] = r < 3;
        text += group[i] ? 'Y' : (r == 5 ? 'y' : 'n');
    }
    // One text in four gets two extra "Y" past the fourteenth match, and Init is still expected to
    // succeed with them.
    if (rng() % 4 == 0) text += "YY";
    return text;
}

// Mode prefixes and whether they delete; no prefix keeps.
struct TMode {
    const char* prefix;
    bool isDelete;
};
// An unknown "X|" prefix is expected to act like keep, and so is the lowercase "k|".
constexpr TMode kModes[] = {{"", false},  {"K|", false}, {"D|", true},
                            {"d|", true}, {"k|", false}, {"X|", false}};

// Bets of the store plus a few compound ones, whose codes are the highest
// of each match.
std::vector<std::string> SomeBets(std::mt19937& rng, int n) {
    // The random bets are single bets drawn by index. The two fixed ones add compound matches, and
    // "#" adds an empty match.
    std::vector<std::string> bets;
    for (int i = 0; i < n; ++i)
        bets.push_back(IndexText(std::uniform_int_distribution<int32_t>(0, kMaxIndex)(rng)));
    // "#" leaves match 7 empty.
    bets.push_back("(31)0(10)31#03113300");
    bets.push_back("(310)(310)1111111111(03)0");
    return bets;
}

// a is the group of the line, and b is the subtracted group, used only by the difference filter.
struct TCondition {
    std::string line;
    std::string indicator;
    TPositionSet a{}, b{};
    bool isDelete = false;
    int min = 0, max = 0;
};

// For the difference filter the value is group a minus group b.
int Value(const TCondition& c, const TBinChipD& codes, bool diff) {
    const int va = GroupValueByHand(c.indicator, codes, c.a);
    return diff ? va - GroupValueByHand(c.indicator, codes, c.b) : va;
}

// Bounds are inclusive. A delete line fails when the value lies inside them, and a keep line when
// it lies outside.
bool Fails(const TCondition& c, int v) {
    const bool in = v >= c.min && v <= c.max;
    return c.isDelete ? in : !in;
}

std::vector<TCondition> RandomConditions(std::mt19937& rng, const std::vector<std::string>& names,
                                         bool diff) {
    // One to six conditions, each with a random indicator and mode.
    std::vector<TCondition> out(std::uniform_int_distribution<int>(1, 6)(rng));
    for (auto& c : out) {
        c.indicator = names[rng() % names.size()];
        const TMode& mode = kModes[rng() % std::size(kModes)];
        c.isDelete = mode.isDelete;
        int lo = 0, hi = 0;
        // The difference filter widens the range to -hi..hi. min may start one below the range,
        // and max reaches up to half the span plus one beyond min, so ranges that are empty or run
        // past the indicator's range occur too. For example, lo 0 and hi 14 give min in -1..14 and
        // a width of 0..8.
        TLotFunc::IndicatorRange(TLotFunc::NameToId(c.indicator), lo, false, hi);
        if (diff) lo = -hi;
        c.min = std::uniform_int_distribution<int>(lo - 1, hi)(rng);
        c.max = c.min + std::uniform_int_distribution<int>(0, (hi - lo) / 2 + 1)(rng);
        std::string positions = RandomPositions(rng, c.a);
        if (diff) positions += "-" + RandomPositions(rng, c.b);
        // Line form: optional prefix, indicator, group text (two joined by "-" for the difference
        // filter), then min~max.
        c.line = std::string(mode.prefix) + c.indicator + ":" + positions + ":" +
                 std::to_string(c.min) + "~" + std::to_string(c.max);
    }
    return out;
}

std::string JoinLines(const std::vector<TCondition>& conditions) {
    std::string text;
    for (const auto& c : conditions) text += (text.empty() ? "" : "\r\n") + c.line;
    return text;
}

// Every failed condition counts, whatever the tolerance; the tolerance line
// then turns the count into the filter's contribution.
void CheckAgainstHandCount(const char* filterName, const std::vector<std::string>& indicators,
                           bool diff, uint32_t seed) {
    // A fixed seed makes every failure repeatable with the same bets and conditions.
    std::mt19937 rng(seed);
    const auto bets = SomeBets(rng, 40);
    for (int round = 0; round < 60; ++round) {
        const auto conditions = RandomConditions(rng, indicators, diff);
        auto plain = Make(filterName);
        plain->Text = JoinLines(conditions);
        ASSERT_TRUE(plain->Init()) << plain->Text;
        auto tolerant = Make(filterName);
        // The same conditions, with one or two failed conditions allowed.
        tolerant->Text = "E|1-2\r\n" + plain->Text;
        ASSERT_TRUE(tolerant->Init());
        for (const auto& text : bets) {
            const TBinChipD codes = BinToCodes(TAChipFunc::TextToBin(text));
            int failed = 0;
            std::vector<std::string> values;
            for (const auto& c : conditions) {
                const int v = Value(c, codes, diff);
                failed += Fails(c, v);
                values.push_back(std::to_string(v));
            }
            const auto bet = TCurrentBet::FromText(text);
            int32_t e = -1, s = -1;
            // With no tolerance line, Evaluate still counts every failed condition rather than
            // stopping at the first, and these filters never report failed groups.
            plain->Evaluate(bet, e, s);
            ASSERT_EQ(e, failed) << filterName << " " << text << "\n" << plain->Text;
            ASSERT_EQ(s, 0);
            // Without a tolerance any failure contributes exactly 1.
            ASSERT_EQ(plain->GetErrCount(bet), failed > 0 ? 1 : 0);
            // Zero failures also contribute 1 here, because they fall below the minimum of 1.
            ASSERT_EQ(tolerant->GetErrCount(bet), failed >= 1 && failed <= 2 ? 0 : 1)
                << text << "\n"
                << tolerant->Text;

            TDebugResult all, failedOnly;
            // Both modes count every failure, but showAll off lists only the failed items, in
            // condition order.
            plain->Debug(bet, true, all);
            plain->Debug(bet, false, failedOnly);
            ASSERT_EQ(all.ErrCount, failed);
            ASSERT_EQ(failedOnly.ErrCount, failed);
            ASSERT_EQ(all.Items.size(), conditions.size());
            ASSERT_EQ(failedOnly.Items.size(), static_cast<size_t>(failed));
            for (size_t i = 0; i < conditions.size(); ++i) {
                EXPECT_EQ(all.Items[i].Condition, conditions[i].line);
                EXPECT_EQ(all.Items[i].Value, values[i]) << conditions[i].line << " " << text;
                // The bool from Fails compares as 1 for a failed item and 0 for a passed one.
                EXPECT_EQ(all.Items[i].Verdict, Fails(conditions[i], std::stoi(values[i])));
            }
        }
    }
}

// Each family gets its own seed, 12 onwards.
TEST(GroupFilters, EachClassCountsEveryFailedConditionByHand) {
    uint32_t seed = 11;
    for (const auto& family : GroupFamilies()) {
        SCOPED_TRACE(family.filterName);
        CheckAgainstHandCount(family.filterName, family.indicators, false, ++seed);
    }
}

// The difference filter is checked with its own indicator list, all values taken as group a minus
// group b.
TEST(GroupFilters, DifferenceOfTwoGroupsByHand) {
    CheckAgainstHandCount(
        "分组场次差值过滤",
        {"积分和", "负场数", "平场数", "胜场数", "胜平场数", "胜负场数", "平负场数"}, true, 7);
}

// A fresh factory per family. Kind follows the order of GroupFamilies, and only the
// difference-count family is expected to have a ValueOffset of 14.
TEST(GroupFilters, NamesKindsAndThreadSafety) {
    int kind = 0;
    for (const auto& family : GroupFamilies()) {
        TFilterFactory scheme;
        auto* f = dynamic_cast<TCommGroupFilter*>(scheme.FilterByName(family.filterName));
        ASSERT_NE(f, nullptr) << family.filterName;
        EXPECT_EQ(f->Name, family.filterName);
        EXPECT_EQ(f->Kind, kind++);
        EXPECT_EQ(f->ValueOffset,
                  std::string_view(family.filterName) == "胜平负场数差过滤" ? 14 : 0);
        EXPECT_TRUE(f->ThreadSafe());
    }
    TFilterFactory scheme;
    // The two remaining catalogue filters are checked only for their types.
    EXPECT_NE(dynamic_cast<TFzDiffValFilter*>(scheme.FilterByName("分组场次差值过滤")), nullptr);
    EXPECT_NE(dynamic_cast<TRankFilter*>(scheme.FilterByName("首次末选过滤")), nullptr);
}

// Two draws among the first three matches: the keep line passes the bet, the
// delete line removes it, whatever other matches hold.
TEST(GroupFilters, KeepAndDeleteOfOneDrawGroup) {
    // The first bet has draws on matches 2 and 3 (two, inside 1~2), the second none, and the third
    // three. The last case has 3 wins and 5 draws over all matches, giving a difference of -2.
    struct Case {
        const char* line;
        const char* bet;
        bool removed;
    } cases[] = {
        {"K|平场数:YYYnnnnnnnnnnn:1~2", "31133333333333", false},
        {"K|平场数:YYYnnnnnnnnnnn:1~2", "33311111111111", true},
        {"K|平场数:YYYnnnnnnnnnnn:1~2", "11133333333333", true},
        {"D|平场数:YYYnnnnnnnnnnn:1~2", "31133333333333", true},
        {"D|平场数:YYYnnnnnnnnnnn:1~2", "33311111111111", false},
        {"平场数:YYYnnnnnnnnnnn:1~2", "31133333333333", false},
        {"平场数:YYYnnnnnnnnnnn:1~2", "33311111111111", true},
        {"d|平场数:YYYnnnnnnnnnnn:1~2", "31133333333333", true},
        {"平场数:yyynnnnnnnnnnn:1~2", "31133333333333", true}, // only "Y" selects
        {"胜平场数差:YYYYYYYYYYYYYY:-2~-2", "33311111000000", false},
    };
    for (const auto& c : cases) {
        TFilterFactory scheme;
        // A line whose indicator contains the substring "场数差" picks the difference-count filter,
        // and any other line picks the draw-count filter.
        const bool diff = std::string_view(c.line).find("场数差") != std::string_view::npos;
        TFilter* f = scheme.FilterByName(diff ? "胜平负场数差过滤" : "分组场次过滤");
        f->Text = c.line;
        ASSERT_TRUE(f->Init()) << c.line;
        EXPECT_EQ(scheme.IsFilteredOut(TCurrentBet::FromText(c.bet)), c.removed)
            << c.line << " " << c.bet;
    }
}

// A bet with an empty match ("#") is no plain single: its group values come
// from its code record, and the bounds hold as for the singles.
TEST(GroupFilters, BetsWithAnEmptyMatchAreJudgedWithinInclusiveBounds) {
    // four wins in a run, no draw; two draws and nine wins in a run
    const std::string four = "3333#000000000", nine = "#1#1#333333333";
    // For nine, the draws are on matches 2 and 4, and the wins run over matches 6-14. That gives
    // 27 points and a run of 9 over matches 6-14, and 2 - 7 = -5 for the two halves.
    const struct {
        const char* filter;
        const char* line;
        std::string bet;
        bool removed;
    } cases[] = {
        {"分组场次过滤", "K|胜场数:YYYYYnnnnnnnnn:4~4", four, false},
        {"分组场次过滤", "K|胜场数:YYYYYnnnnnnnnn:0~3", four, true},
        {"分组场次过滤", "K|胜场数:YYYYYnnnnnnnnn:5~14", four, true},
        {"分组场次过滤", "D|胜场数:YYYYYnnnnnnnnn:4~4", four, true},
        {"分组场次过滤", "K|平场数:YYYYYYnnnnnnnn:2~2", nine, false},
        {"分组场次过滤", "K|平场数:YYYYYYnnnnnnnn:0~1", nine, true},
        {"号码和值过滤", "K|积分和:nnnnnYYYYYYYYY:27~27", nine, false},
        {"号码和值过滤", "K|积分和:nnnnnYYYYYYYYY:0~26", nine, true},
        {"连续场次过滤", "K|主场连胜:nnnnnYYYYYYYYY:9~9", nine, false},
        {"连续场次过滤", "K|主场连胜:nnnnnYYYYYYYYY:0~8", nine, true},
        // wins among matches 1-7 minus wins among 8-14: 2 - 7
        {"分组场次差值过滤", "K|胜场数:YYYYYYYnnnnnnn-nnnnnnnYYYYYYY:-5~-5", nine, false},
        {"分组场次差值过滤", "K|胜场数:YYYYYYYnnnnnnn-nnnnnnnYYYYYYY:-4~5", nine, true},
        {"分组场次差值过滤", "D|胜场数:YYYYYYYnnnnnnn-nnnnnnnYYYYYYY:-9~-5", nine, true},
    };
    // Each bet must be non-plain, so the code-record path is the one judged.
    for (const auto& c : cases) {
        const TCurrentBet bet = TCurrentBet::FromText(c.bet);
        ASSERT_FALSE(bet.Masks.Plain);
        auto f = Make(c.filter);
        f->Text = c.line;
        ASSERT_TRUE(f->Init()) << c.line;
        EXPECT_EQ(f->GetErrCount(bet) != 0, c.removed) << c.line << " " << c.bet;
    }
}

// A compound record is split into its singles, which the filter judges as
// a count by hand says: (310) on matches 1-6, wins on the rest.
TEST(GroupFilters, CompoundRecordsKeepWhatACountByHandKeeps) {
    // Six compound matches of three codes each give 3^6 = 729 singles.
    const std::string record = "(310)(310)(310)(310)(310)(310)33333333";
    // Runs the whole scheme over the record's stream. Kept and removed bets together must account
    // for every single.
    auto keptOf = [&](const char* filter, const char* line) {
        TFilterFactory scheme;
        TFilter* f = scheme.FilterByName(filter);
        f->Text = line;
        EXPECT_TRUE(f->Init()) << line;
        TChipStream current, removed;
        current.AddText(record);
        EXPECT_TRUE(TFilterExecution::FilterLoop(current, removed, scheme, nullptr));
        EXPECT_EQ(current.TotalBets() + removed.TotalBets(), 729);
        return current.TotalBets();
    };
    // one or two draws among matches 1-3: 3 * 2^2 + 3 * 2 ways, matches 4-6 free
    EXPECT_EQ(keptOf("分组场次过滤", "K|平场数:YYYnnnnnnnnnnn:1~2"), 18 * 27);
    // Delete keeps the other 27 - 18 = 9 ways on matches 1-3.
    EXPECT_EQ(keptOf("分组场次过滤", "D|平场数:YYYnnnnnnnnnnn:1~2"), 9 * 27);
    // as many wins among matches 1-3 as among 4-6: the sum of (C(3,k) 2^(3-k))^2
    EXPECT_EQ(keptOf("分组场次差值过滤", "K|胜场数:YYYnnnnnnnnnnn-nnnYYYnnnnnnnn:0~0"),
              8 * 8 + 12 * 12 + 6 * 6 + 1 * 1);
    // the point sum of matches 1-6 and 7-8 (6 points) is at most 8
    int64_t low = 0;
    // i's six base-3 digits stand for matches 1-6, and digit 2 is worth 3 points. Matches 7 and 8
    // always hold wins, adding 6 points.
    for (int i = 0; i < 729; ++i) {
        int sum = 0;
        for (int m = 0, k = i; m < 6; ++m, k /= 3) sum += (k % 3 == 2) ? 3 : k % 3;
        low += sum + 6 <= 8;
    }
    EXPECT_EQ(keptOf("号码和值过滤", "K|积分和:YYYYYYYYnnnnnn:0~8"), low);
}

// Codes 3, 1 and 0 equal their points, so summing the digits of the text gives the point sum. For
// example, "33333330000000" gives 21 - 0 = 21, outside -3~3, so one error.
TEST(GroupFilters, PointSumOfTheFirstSevenMinusTheLastSeven) {
    TFzDiffValFilter f;
    f.Text = "K|积分和:YYYYYYYnnnnnnn-nnnnnnnYYYYYYY:-3~3";
    ASSERT_TRUE(f.Init());
    for (const char* bet : {"33333330000000", "00000003333333", "31031031031031", "11100001110000",
                            "33100001111111", "10000000000000", "13000000000003"}) {
        TDebugResult r;
        f.Debug(TCurrentBet::FromText(bet), true, r);
        ASSERT_EQ(r.Items.size(), 1u);
        int a = 0, b = 0;
        for (int i = 0; i < 7; ++i) a += bet[i] - '0';
        for (int i = 7; i < 14; ++i) b += bet[i] - '0';
        EXPECT_EQ(r.Items[0].Value, std::to_string(a - b)) << bet;
        EXPECT_EQ(r.ErrCount, (a - b < -3 || a - b > 3) ? 1 : 0);
    }
}

TEST(GroupFilters, MalformedLinesFailPrepare) {
    struct Case {
        const char* filter;
        const char* text;
    } cases[] = {
        {"分组场次过滤", ""},
        {"分组场次过滤", "E|0-1"},
        {"分组场次过滤", "K|平场数YYYnnnnnnnnnnn1~2"},
        {"分组场次过滤", "K|平场数:YYYnnnnnnnnnnn1~2"},
        {"分组场次过滤", "K|平场数:YYYnnnnnnnnnnn:1-2"},
        {"分组场次过滤", "K|未知指标:YYYnnnnnnnnnnn:1~2"},
        {"分组场次过滤", "K|:YYYnnnnnnnnnnn:1~2"},
        {"分组场次过滤", "K|平场数:YYYnnnnnnnnnnn:a~2"},
        {"分组场次过滤", "K|平场数:YYYnnnnnnnnnnn:1~"},
        {"号码和值过滤", "积分和:YYYYYYYYYYYYYY:1~2\r\n积分和:YYYYYYYYYYYYYY:x~2"},
        {"分组场次差值过滤", "积分和:YYYYYYYnnnnnnn:1~2"}, // one group only
        {"分组场次差值过滤", "积分和:YYYYYYYnnnnnnn-nnnnnnnYYYYYYY:1~b"},
        {"分组场次差值过滤", "无此指标:YYYYYYYnnnnnnn-nnnnnnnYYYYYYY:1~2"},
        {"首次末选过滤", "K|310:Y:1~2"}, // first ":" before the fourteenth character
        {"首次末选过滤", "K|31031031031031:YYYYYYYYYYYYYY:1-2"},
        {"首次末选过滤", "K|31031031031031:YYYYYYYYYYYYYY"},
        {"首次末选过滤", "K|31031031031031:YYYYYYYYYYYYYY:1~z"},
    };
    // Every case must fail Init: a missing ":" or "~", a "-" instead of "~", an unknown or empty
    // indicator, non-numeric bounds, a single group for the difference filter, or a rank line
    // without three parts.
    for (const auto& c : cases) {
        auto f = Make(c.filter);
        f->Text = c.text;
        EXPECT_FALSE(f->Init()) << c.filter << " " << c.text;
    }
    // the conditions before a bad line still judge the bets
    TCodeSumFilter sum;
    sum.Text = "积分和:YYYYYYYYYYYYYY:1~2\r\n积分和:YYYYYYYYYYYYYY:x~2";
    EXPECT_FALSE(sum.Init());
    EXPECT_NE(sum.InitError().find("积分和:YYYYYYYYYYYYYY:x~2"), std::string::npos);
    ASSERT_EQ(sum.Items.size(), 1u);
    int32_t e = 0, s = 0;
    sum.Evaluate(TCurrentBet::FromText("33333333333333"), e, s);
    EXPECT_EQ(e, 1);
}

// Only condition groups have an over-tolerance; these filters have none, so
// an "S" line does not turn a clean bet into an error.
TEST(GroupFilters, OverToleranceLineIsIgnored) {
    // Init succeeds despite the S line. 14 wins lie inside 0~14, so the contribution stays 0.
    TCommGroupFilter f;
    f.Text = "S|1-3\r\n胜场数:YYYYYYYYYYYYYY:0~14";
    ASSERT_TRUE(f.Init());
    EXPECT_EQ(f.GetErrCount(TCurrentBet::FromText("33333333333333")), 0);
}

// Three ranks per match; a condition counts the matches whose code is one of
// the selected ranks.
TEST(RankFilter, MasksFromRanksAndSelection) {
    // Masks are expected to use 8 for code 3, 2 for code 1 and 1 for code 0. At match 1 the second
    // selection's lowercase "y" contributes, so the third case gives 8|2|1 there. Selections of
    // different lengths give all-zero masks.
    const std::string first = "31031031031031", second = "13113113113113", last = "00300300300300";
    const std::string ranks = first + "," + second + "," + last;
    struct Case {
        std::string selection;
        std::array<uint8_t, 3> expectedFirstThree; // masks of matches 1..3
    } cases[] = {
        {"YYYYYYYYYYYYYY,nnnnnnnnnnnnnn,nnnnnnnnnnnnnn", {8, 2, 1}},
        {"nnnnnnnnnnnnnn,YYYYYYYYYYYYYY,nnnnnnnnnnnnnn", {2, 8, 2}},
        {"Ynnnnnnnnnnnnn,yYnnnnnnnnnnnn,YnYnnnnnnnnnnn", {8 | 2 | 1, 8, 8}},
        {"YYYYYYYYYYYYYY,YYYYYYYYYYYYYY,YYYYYYYYYYYYYY", {11, 11, 11}},
        {"YYYYYYYYYYYYYY,nnnnnnnnnnnnnn", {0, 0, 0}}, // lengths differ
    };
    for (const auto& c : cases) {
        const TBinChipF mask = TRankFilter::MaskOf(ranks, c.selection);
        EXPECT_EQ((std::array<uint8_t, 3>{mask[0], mask[1], mask[2]}), c.expectedFirstThree)
            << c.selection;
    }
    // the same through a line
    TRankFilter f;
    // The same selection read from a line: matches past 3 have no selected rank, so their mask is
    // 0.
    f.Text = "K|" + ranks + ":Ynnnnnnnnnnnnn,yYnnnnnnnnnnnn,YnYnnnnnnnnnnn:0~14";
    ASSERT_TRUE(f.Init());
    ASSERT_EQ(f.Items.size(), 1u);
    EXPECT_EQ(f.Items[0].CodeMask[0], 8 | 2 | 1);
    EXPECT_EQ(f.Items[0].CodeMask[2], 8);
    EXPECT_EQ(f.Items[0].CodeMask[3], 0);
    EXPECT_FALSE(f.Items[0].IsDelete);
}

// The keep line needs the first-choice code on at least 8 matches.
TEST(RankFilter, FirstChoiceInAtLeastEightMatches) {
    const std::string first = "31031031031031", second = "13113113113113", last = "00300300300300";
    const std::string sel = ":YYYYYYYYYYYYYY,nnnnnnnnnnnnnn,nnnnnnnnnnnnnn:8~14";
    TFilterFactory scheme;
    TFilter* keep = scheme.FilterByName("首次末选过滤");
    keep->Text = "K|" + first + "," + second + "," + last + sel;
    ASSERT_TRUE(keep->Init());
    TRankFilter drop;
    drop.Text = "D|" + first + "," + second + "," + last + sel;
    ASSERT_TRUE(drop.Init());
    std::mt19937 rng(3);
    int kept = 0;
    for (int round = 0; round < 3000; ++round) {
        // lean towards the first choice so that both outcomes occur
        std::string bet;
        // Half the matches copy the first choice. The other half draw a code at random, which can
        // match it too, so plays is counted from the bet itself.
        for (int i = 0; i < kMatches; ++i) bet += rng() % 2 ? first[i] : "310"[rng() % 3];
        int plays = 0;
        for (int i = 0; i < kMatches; ++i) plays += bet[i] == first[i];
        const auto current = TCurrentBet::FromText(bet);
        ASSERT_EQ(scheme.IsFilteredOut(current), plays < 8) << bet;
        ASSERT_EQ(drop.GetErrCount(current), plays >= 8 ? 1 : 0) << bet;
        kept += plays >= 8;
    }
    // A sanity check that the sample holds both outcomes in fair numbers.
    EXPECT_GT(kept, 100);
    EXPECT_LT(kept, 2900);
}

// The rank filter stops counting as soon as its tolerance is exceeded; its
// Debug still looks at every condition.
TEST(RankFilter, StopsAsSoonAsTheToleranceIsExceeded) {
    // Each line needs the first-choice code 3 on all 14 matches. An all-1s bet fails all five
    // lines.
    const std::string ranks = "33333333333333,11111111111111,00000000000000";
    const std::string line = "K|" + ranks + ":YYYYYYYYYYYYYY,nnnnnnnnnnnnnn,nnnnnnnnnnnnnn:14~14";
    std::string five;
    for (int i = 0; i < 5; ++i) five += line + "\r\n";
    struct Case {
        const char* tolerance;
        int32_t raw; // what Evaluate reports for five failed conditions
        int32_t contribution;
    } cases[] = {
        {"", 1, 1},          {"E|0-2\r\n", 3, 1}, {"E|0-9\r\n", 5, 0},
        {"E|5-5\r\n", 5, 0}, {"E|0-4\r\n", 5, 1},
    };
    const auto bet = TCurrentBet::FromText("11111111111111");
    for (const auto& c : cases) {
        TRankFilter f;
        f.Text = c.tolerance + five;
        ASSERT_TRUE(f.Init());
        int32_t e = 0, s = 0;
        f.Evaluate(bet, e, s);
        EXPECT_EQ(e, c.raw) << c.tolerance;
        EXPECT_EQ(f.GetErrCount(bet), c.contribution) << c.tolerance;
        TDebugResult r;
        f.Debug(bet, false, r);
        EXPECT_EQ(r.ErrCount, 5);
        EXPECT_EQ(r.Items.size(), 5u);
        EXPECT_EQ(r.Items[0].Value, "0");
    }
    // the grouped filters do not stop
    TCommGroupFilter g;
    g.Text =
        "胜场数:YYYYYYYYYYYYYY:14~14\r\n胜场数:YYYYYYYYYYYYYY:14~14\r\n胜场数:YYYYYYYYYYYYYY:14~14";
    ASSERT_TRUE(g.Init());
    int32_t e = 0, s = 0;
    g.Evaluate(bet, e, s);
    EXPECT_EQ(e, 3);
}

// The default coverage of 10000 keeps every sample value, as the difference test below expects its
// range to equal the sample's extremes.
TFilterSample SampleOf(const std::vector<std::string>& bets, int64_t coverage = 10000) {
    TFilterSample sample;
    for (const auto& b : bets) sample.Bets.push_back(TAChipFunc::TextToBin(b));
    sample.Coverage = coverage;
    return sample;
}

// Over matches 1-8 the base holds three 3s and five 1s, giving a difference of -2, and matches
// 9-14 are all 0, giving 0 - 6 = -6. RunAutoRange returns how many lines it rewrote, keeping each
// prefix and group text.
TEST(GroupFilters, AutoRangeKeepsModeAndPositions) {
    // 胜平场数差 is -2 on every sample bet, over all matches and over the first six
    std::vector<std::string> bets;
    std::mt19937 rng(9);
    std::string base = "33311111000000";
    for (int i = 0; i < 50; ++i) {
        std::shuffle(base.begin(), base.begin() + 6, rng); // the first eight keep three 3s
        bets.push_back(base);
    }
    TCodeDiffFilter diff;
    std::vector<std::string> lines{"D|胜平场数差:YYYYYYYYYYYYYY:-14~14",
                                   "胜平场数差:YYYYYYYYnnnnnn:0~0",
                                   "K|胜负场数差:nnnnnnnnYYYYYY:1~1"};
    EXPECT_EQ(diff.RunAutoRange(lines, SampleOf(bets)), 3);
    EXPECT_EQ(lines, (std::vector<std::string>{"D|胜平场数差:YYYYYYYYYYYYYY:-2~-2",
                                               "胜平场数差:YYYYYYYYnnnnnn:-2~-2",
                                               "K|胜负场数差:nnnnnnnnYYYYYY:-6~-6"}));

    // a spread of values, trimmed by the coverage rule
    TCommGroupFilter draws;
    std::vector<std::string> one{"K|平场数:YYYnnnnnnnnnnn:0~3"};
    // draws among the first three: 0 once, 2 eight times, 3 once
    const auto sample = SampleOf(
        {"33333333333333", "11333333333333", "11333333333333", "11333333333333", "11333333333333",
         "11333333333333", "11333333333333", "11333333333333", "11333333333333", "11133333333333"},
        8000);
    // With coverage 8000 the expected range 1~2 holds eight of the ten values, leaving out the
    // single 0 and the single 3.
    EXPECT_EQ(draws.RunAutoRange(one, sample), 1);
    EXPECT_EQ(one[0], "K|平场数:YYYnnnnnnnnnnn:1~2");
    // An empty sample rewrites no line.
    EXPECT_EQ(draws.RunAutoRange(one, {}), 0);
    std::vector<std::string> bad{"K|平场数:YYY:0~x"};
    // A line that fails to parse is counted out and left as it was.
    EXPECT_EQ(draws.RunAutoRange(bad, sample), 0);
    EXPECT_EQ(bad[0], "K|平场数:YYY:0~x");
}

// Point sums of matches 1-7 minus 8-14 over 200 random bets. The sample must reach both signs for
// the test to mean anything.
TEST(GroupFilters, DifferenceAutoRangeSpansNegativeValues) {
    std::mt19937 rng(21);
    std::vector<std::string> bets;
    int lo = 99, hi = -99;
    for (int i = 0; i < 200; ++i) {
        const std::string bet =
            IndexText(std::uniform_int_distribution<int32_t>(0, kMaxIndex)(rng));
        bets.push_back(bet);
        const auto codes = BinToCodes(TAChipFunc::TextToBin(bet));
        int a = 0, b = 0;
        for (int k = 0; k < 7; ++k) a += codes[k];
        for (int k = 7; k < 14; ++k) b += codes[k];
        lo = std::min(lo, a - b);
        hi = std::max(hi, a - b);
    }
    ASSERT_LT(lo, 0);
    ASSERT_GT(hi, 0);
    TFzDiffValFilter f;
    std::vector<std::string> lines{"D|积分和:YYYYYYYnnnnnnn-nnnnnnnYYYYYYY:-42~42"};
    EXPECT_EQ(f.RunAutoRange(lines, SampleOf(bets)), 1);
    EXPECT_EQ(lines[0], "D|积分和:YYYYYYYnnnnnnn-nnnnnnnYYYYYYY:" + std::to_string(lo) + "~" +
                            std::to_string(hi));
    // extremes of -42 and 42 have their own counters
    std::vector<std::string> ends{"积分和:YYYYYYYYYYYYYY-nnnnnnnnnnnnnn:0~0",
                                  "积分和:nnnnnnnnnnnnnn-YYYYYYYYYYYYYY:0~0"};
    // One all-wins bet: all matches against none gives 42, and the reverse gives -42.
    EXPECT_EQ(f.RunAutoRange(ends, SampleOf({"33333333333333"})), 2);
    EXPECT_EQ(ends[0], "积分和:YYYYYYYYYYYYYY-nnnnnnnnnnnnnn:42~42");
    EXPECT_EQ(ends[1], "积分和:nnnnnnnnnnnnnn-YYYYYYYYYYYYYY:-42~-42");
}

// A scheme holding every live filter: saved, loaded and judged the same.
TEST(GroupFilters, SchemeFileRoundTripJudgesTheSame) {
    // Each catalogue filter gets text, several with tolerance lines, and the scheme gets a
    // total-error range of 0 to 2.
    const std::string ranks = "31031031031031,13113113113113,00300300300300";
    const std::vector<std::pair<std::string, std::string>> texts{
        {"常用过滤", "胜场数:2~10;积分和:8~34;"},
        {"分组场次过滤", "E|0-1\r\nK|平场数:YYYYYnnnnnnnnn:0~3\r\nD|胜场数:nnnnnYYYYYnnnn:5~5"},
        {"号码和值过滤", "积分和:YYYYYYYnnnnnnn:3~18"},
        {"连续场次过滤", "K|主场连胜:YYYYYYYYYYYYYY:0~4\r\nD|连号个数:nnnnnnnYYYYYYY:6~6"},
        {"断点过滤", "K|断点数:YYYYYYYYYYYYYY:5~13"},
        {"号码间隔过滤", "K|最大平间隔:YYYYYYYYYYYYYY:0~8"},
        {"胜平负场数差过滤", "K|胜负场数差:YYYYYYYYYYYYYY:-6~8"},
        {"分组场次差值过滤", "K|积分和:YYYYYYYnnnnnnn-nnnnnnnYYYYYYY:-12~12"},
        {"首次末选过滤", "E|0-1\r\nK|" + ranks +
                             ":YYYYYYYYYYYYYY,nnnnnnnnnnnnnn,nnnnnnnnnnnnnn:2~12\r\nD|" + ranks +
                             ":nnnnnnnnnnnnnn,nnnnnnnnnnnnnn,YYYYYYYYYYYYYY:9~14"},
    };
    TFilterFactory scheme;
    bool alternate = false;
    for (const auto& [name, text] : texts) {
        TFilter* f = scheme.FilterByName(name);
        ASSERT_NE(f, nullptr) << name;
        f->Text = text;
        // The || short-circuits, so alternate toggles only for filters that are not already in the
        // total error. Those filters are put in on every other toggle.
        f->InTotalErr = f->InTotalErr || (alternate = !alternate);
    }
    scheme.SetTotalErr(true, 0, 2);
    testing::TTempDir dir;
    const auto file = dir.Path() / "方案.zcp";
    ASSERT_TRUE(scheme.SaveToFile(file));
    TFilterFactory loaded;
    ASSERT_TRUE(loaded.LoadFromFile(file)) << loaded.LastError();
    ASSERT_EQ(loaded.Count(), static_cast<int>(texts.size()));
    // Init runs on both sides before comparing, and a failed Init on either side ends the test.
    for (int i = 0; i < scheme.Count(); ++i) {
        ASSERT_TRUE(scheme.Items(i)->Init()) << scheme.Items(i)->Name;
        ASSERT_TRUE(loaded.Items(i)->Init()) << loaded.Items(i)->Name;
        EXPECT_EQ(loaded.Items(i)->Name, scheme.Items(i)->Name);
        // the common filter's ";" come back as line breaks, which it reads alike
        if (i > 0) {
            EXPECT_EQ(loaded.Items(i)->Text, scheme.Items(i)->Text);
        }
        EXPECT_EQ(loaded.Items(i)->InTotalErr, scheme.Items(i)->InTotalErr);
    }
    std::mt19937 rng(17);
    int removed = 0;
    const int n = 4000;
    // Both schemes must remove exactly the same bets out of 4000 random ones. The 5% to 95% bounds
    // show the scheme actually removes some bets and keeps others.
    for (int i = 0; i < n; ++i) {
        const auto bet = TCurrentBet::FromText(
            IndexText(std::uniform_int_distribution<int32_t>(0, kMaxIndex)(rng)));
        const bool out = scheme.IsFilteredOut(bet);
        ASSERT_EQ(loaded.IsFilteredOut(bet), out);
        removed += out;
    }
    EXPECT_GT(removed, n / 20);
    EXPECT_LT(removed, n - n / 20);
}

} // namespace
} // namespace velquor
