/*
 * Checks how TResultAdjust rewrites bet stores held in a TChipStream. It covers building a
 * replacement item from ticked codes, replacing one match's code or a substring across a record
 * range, reading and forcing per-match code frequencies, and coupling the percentage inputs. Each
 * case builds a store from bet texts with StoreOf, runs one operation, and compares the texts read
 * back with TextsOf and the store's counters. Refused operations must leave the store untouched,
 * and a cancelled one must keep what it already rewrote, with totals that still fit. Ranges pick
 * records by 1-based number, are clamped to the store, and an empty range means every record.
 */
#include "bets/result_adjust.h"

#include <gtest/gtest.h>

#include "bets/chip_stream.h"
#include "support/test_support.h"

namespace velquor {
namespace {

using Texts = std::vector<std::string>;

using testing::StoreOf;
using testing::TextsOf;

// The three store counters compared in each case: total bets, stored records, and how many records
// are compound.
struct Totals {
    int32_t total, records, compounds;
    bool operator==(const Totals&) const = default;
};
// gtest's printing hook, so a mismatching Totals shows as {total,records,compounds}.
void PrintTo(const Totals& t, std::ostream* os) {
    *os << "{" << t.total << "," << t.records << "," << t.compounds << "}";
}
Totals Of(const TChipStream& s) {
    return {s.TotalBets(), s.RecordCount(), s.CompoundCount()};
}

TEST(ResultAdjust, ReplaceItemOrdersTheTickedSymbols) {
    // One ticked symbol is used as it stands. Two or more are wrapped in parentheses and ordered
    // 0, 1, 2, 3, #, so "#3210" gives "(0123#)". Nothing ticked gives an empty item, which
    // ReplaceMatch refuses.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"3", "3"}, {"#", "#"}, {"30", "(03)"}, {"#0", "(0#)"}, {"#3210", "(0123#)"},
    };
    for (const auto& [ticked, item] : cases) EXPECT_EQ(TResultAdjust::ReplaceItem(ticked), item);
}

TEST(ResultAdjust, ReplaceMatch) {
    const Texts two{"33333333333333", "11111111111111"};
    // match is the 0-based position in the bet text. condition, when set, limits the change to
    // records whose current code there equals it, so '1' at match 13 touches only the all-1s
    // record. range picks records by 1-based number, and {2, 99} is cut to record 2.
    struct Case {
        const char* name;
        Texts before;
        int match;
        const char* ticked;
        std::optional<char> condition;
        TRecordRange range;
        Texts after;
        Totals totals;
    } cases[] = {
        {"an empty position keeps the total",
         two,
         4,
         "#",
         {},
         {},
         {"3333#333333333", "1111#111111111"},
         {2, 2, 0}},
        {"two codes double the total after the split",
         two,
         0,
         "30",
         {},
         {},
         {"03333333333333", "33333333333333", "01111111111111", "31111111111111"},
         {4, 4, 0}},
        {"only records holding the condition",
         two,
         13,
         "0",
         '1',
         {},
         {"33333333333333", "11111111111110"},
         {2, 2, 0}},
        {"condition held by none", two, 13, "0", '0', {}, two, {2, 2, 0}},
        {"only the selected records",
         {"33333333333333", "33333333333333", "33333333333333"},
         1,
         "1",
         {},
         {2, 2},
         {"33333333333333", "31333333333333", "33333333333333"},
         {3, 3, 0}},
        {"a range past the end is clamped",
         two,
         0,
         "0",
         {},
         {2, 99},
         {"33333333333333", "01111111111111"},
         {2, 2, 0}},
        {"an empty position in a compound item adds no code",
         two,
         0,
         "0#",
         {},
         {1, 1},
         {"03333333333333", "11111111111111"},
         {2, 2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TChipStream s = StoreOf(c.before);
        // Cases list ticked symbols and ReplaceItem turns them into the item. With "(03)" each
        // record splits into one record per code, 0 first, so two records become four. A '#'
        // inside a compound item adds no record, so "(0#)" on record 1 leaves only its 0 version.
        const auto r = TResultAdjust::ReplaceMatch(s, c.match, TResultAdjust::ReplaceItem(c.ticked),
                                                   c.condition, c.range, nullptr);
        EXPECT_TRUE(r.Ok()) << r.Message;
        EXPECT_EQ(TextsOf(s), c.after);
        // Every case ends with no compound records, and the totals must match the texts read back.
        EXPECT_EQ(Of(s), c.totals);
    }
}

TEST(ResultAdjust, ReplaceMatchOfACompoundRecordCorrectsTheTotal) {
    // Giving the compound position of a lone "(01)..." record a single code leaves one plain bet,
    // so the total must fall back to one and the compound count to zero.
    TChipStream s = StoreOf({"(01)3333333333333"});
    ASSERT_TRUE(TResultAdjust::ReplaceMatch(s, 0, "3", {}, {}, nullptr).Ok());
    EXPECT_EQ(TextsOf(s), Texts{"33333333333333"});
    EXPECT_EQ(Of(s), (Totals{1, 1, 0}));
}

// Each refusal is checked against its exact message constant and against the texts afterwards, so
// a refused call must not partly apply.
TEST(ResultAdjust, RefusalsChangeNothing) {
    const Texts before{"33333333333333", "11111111111111"};
    struct Case {
        const char* name;
        std::function<TOpResult(TChipStream&)> run;
        std::string_view message;
    } cases[] = {
        {"nothing ticked",
         [](TChipStream& s) { return TResultAdjust::ReplaceMatch(s, 0, "", {}, {}, nullptr); },
         kMsgNoReplaceItem},
        // no result file could hold a 2, so the result could not be saved and loaded back
        {"code 2, which the lottery has not",
         [](TChipStream& s) { return TResultAdjust::ReplaceMatch(s, 2, "2", {}, {}, nullptr); },
         kMsgNoCode2},
        {"code 2 among others",
         [](TChipStream& s) {
             // Code 2 is refused even when mixed with allowed codes in a compound item.
             return TResultAdjust::ReplaceMatch(s, 2, TResultAdjust::ReplaceItem("12"), {}, {},
                                                nullptr);
         },
         kMsgNoCode2},
        {"empty search text",
         [](TChipStream& s) { return TResultAdjust::ReplaceSubstring(s, "  ", "", {}, nullptr); },
         kMsgSearchEmpty},
        {"texts of different lengths",
         [](TChipStream& s) { return TResultAdjust::ReplaceSubstring(s, "33", "0", {}, nullptr); },
         kMsgLengthDiffers},
        {"a character no result has",
         [](TChipStream& s) { return TResultAdjust::ReplaceSubstring(s, "3(", "00", {}, nullptr); },
         kMsgBadReplaceChars},
        {"a percentage over 100",
         [](TChipStream& s) {
             // 101 in the first quota slot is over 100, and the call is refused before any record
             // changes.
             return TResultAdjust::AdjustFrequency(s, 0, {101, 0, 0, 0}, {}, nullptr);
         },
         kMsgBadPercent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TChipStream s = StoreOf(before);
        // For ReplaceSubstring, spaces in the search text are dropped, so "  " counts as empty.
        // The search and replacement must then be the same length, and a search holding '(' is
        // refused for its characters.
        const auto r = c.run(s);
        EXPECT_EQ(r.Kind, TOpResult::TKind::Refused);
        EXPECT_EQ(r.Message, c.message);
        EXPECT_EQ(TextsOf(s), before);
    }
}

TEST(ResultAdjust, ReplaceSubstring) {
    struct Case {
        const char* search;
        const char* replacement;
        TRecordRange range;
        Texts before, after;
    } cases[] = {
        {"33", "##", {}, {"33333333333333"}, {"##############"}},
        // scanning on after each occurrence: no overlaps
        {"11", "33", {}, {"11100000000000"}, {"33100000000000"}},
        {" 310 ", "###", {}, {"31031031031031"}, {"############31"}},
        {"0",
         "1",
         {2, 2},
         {"00000000000000", "00000000000000"},
         {"00000000000000", "11111111111111"}},
        {"#", "3", {}, {"3333#333333333"}, {"33333333333333"}},
        {"1", "1", {}, {"31031031031031"}, {"31031031031031"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.search) + " -> " + c.replacement);
        TChipStream s = StoreOf(c.before);
        // For " 310 " the search is "310". "31031031031031" holds it at 0, 3, 6 and 9, so twelve
        // characters become '#' and the trailing "31" stays.
        ASSERT_TRUE(
            TResultAdjust::ReplaceSubstring(s, c.search, c.replacement, c.range, nullptr).Ok());
        EXPECT_EQ(TextsOf(s), c.after);
        // No replacement in these cases creates a compound record, so the total equals the record
        // count.
        EXPECT_EQ(s.TotalBets(), static_cast<int32_t>(c.after.size()));
    }
}

TEST(ResultAdjust, CancellingKeepsTheRecordsAlreadyRewritten) {
    Texts texts(250, "33333333333333");
    for (const char* ticked : {"0", "01"}) {
        SCOPED_TRACE(ticked);
        TChipStream s = StoreOf(texts);
        testing::TRecordingProgress progress;
        // With cancelAt at 100, exactly 100 source records are handled before the cancel. One
        // ticked code rewrites 100 records in place. Two codes split each of those 100 into two,
        // so 200 texts no longer start with 3.
        progress.cancelAt = 100;
        const auto r = TResultAdjust::ReplaceMatch(s, 0, TResultAdjust::ReplaceItem(ticked), {}, {},
                                                   &progress);
        EXPECT_EQ(r.Kind, TOpResult::TKind::Cancelled);
        // The first progress text announced is the match-replacement message.
        EXPECT_EQ(progress.texts.front(), "正在进行场次替换，请稍等...");
        const Texts after = TextsOf(s);
        const auto replaced =
            std::count_if(after.begin(), after.end(), [](const auto& t) { return t[0] != '3'; });
        EXPECT_EQ(replaced, 100 * static_cast<long>(std::string(ticked).size()));
        // the totals still describe the records
        EXPECT_EQ(Of(s), (Totals{s.RecordCount(), s.RecordCount(), 0}));
    }
}

TEST(ResultAdjust, FrequencyCountsEachCodeOverTheRange) {
    TChipStream s = StoreOf(
        {"03333333333333", "03333333333333", "13333333333333", "33333333333333", "0#333333333333"});
    // Counts[m] holds how many records carry 0, 1 and 3 at match m, in that order. Over records
    // 1..4, position 0 reads 0,0,1,3, giving {2,1,1}. Percent(0,0) is 2/4 = 50 and
    // WholePercent(0,2) is 1/4 = 25.
    const auto f = TResultAdjust::Frequency(s, {1, 4}, nullptr);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Records, 4);
    EXPECT_EQ(f->Counts[0], (std::array<int32_t, 3>{2, 1, 1}));
    EXPECT_DOUBLE_EQ(f->Percent(0, 0), 50.0);
    EXPECT_EQ(f->WholePercent(0, 2), 25);
    EXPECT_EQ(f->Counts[1], (std::array<int32_t, 3>{0, 0, 4}));

    const auto all = TResultAdjust::Frequency(s, {}, nullptr);
    EXPECT_EQ(all->Counts[1], (std::array<int32_t, 3>{0, 0, 4})); // the empty position counts none
    // Over all five records, position 0 has three 0s, so WholePercent(0,0) is 3/5 = 60.
    EXPECT_EQ(all->WholePercent(0, 0), 60);

    // A range starting past the last record selects nothing and reports zero records.
    const auto none = TResultAdjust::Frequency(s, {9, 20}, nullptr);
    EXPECT_EQ(none->Records, 0);
    EXPECT_EQ(none->Percent(0, 0), 0.0); // no division by zero
}

TEST(ResultAdjust, AdjustFrequency) {
    // Reads each record's code at match 3, the position the cases adjust.
    auto column = [](const TChipStream& s) {
        std::string codes;
        for (const auto& t : TextsOf(s)) codes += t[3];
        return codes;
    };
    // One plain record per character, with that character at match 3 among 3s.
    auto storeWith = [](std::string_view codes) {
        TChipStream s;
        for (char c : codes) s.AddText(std::string("333") + c + "3333333333");
        return s;
    };
    struct Case {
        const char* before;
        std::array<int, 4> percent;
        const char* after;
    } cases[] = {
        {"3103", {100, 0, 0, 0}, "0000"},
        {"3330", {50, 0, 0, 50}, "3300"},
        {"1111111111", {30, 30, 0, 40}, "1113333000"},
        {"3103", {0, 0, 0, 0}, "3103"},   // no quota: nothing changes
        {"3103", {0, 0, 100, 0}, "3103"}, // code 2 never gets a quota
        {"#3", {0, 0, 0, 100}, "33"},     // an empty position takes a code
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        TChipStream s = storeWith(c.before);
        // The percent slots are quotas for codes 0, 1, 2 and 3 at match 3. "3330" at 50/0/0/50
        // needs two 0s and two 3s, so one 3 becomes 0, giving "3300". Ten 1s at 30/30/0/40 end as
        // three 1s, four 3s and three 0s, and the records already holding 1 are kept.
        ASSERT_TRUE(TResultAdjust::AdjustFrequency(s, 3, c.percent, {}, nullptr).Ok());
        EXPECT_EQ(column(s), c.after);
        // Adjusting never leaves a compound record, so the total equals the record count.
        EXPECT_EQ(s.TotalBets(), s.RecordCount());
    }
    // the quota is counted over the range only
    TChipStream s = storeWith("3333");
    // Over records 3 and 4, a 50/50 quota asks for one 0 and one 3, so only record 4 changes.
    ASSERT_TRUE(TResultAdjust::AdjustFrequency(s, 3, {50, 0, 0, 50}, {3, 4}, nullptr).Ok());
    EXPECT_EQ(column(s), "3330");
}

TEST(ResultAdjust, CoupledPercentages) {
    struct Case {
        std::array<int, 4> before;
        bool lossChanged;
        std::array<int, 4> after;
    } cases[] = {
        {{30, 0, 0, 0}, true, {30, 70, 0, 0}},
        {{100, 5, 0, 9}, true, {100, 0, 0, 9}},
        {{30, 50, 0, 0}, false, {30, 50, 0, 20}},
        {{80, 50, 0, 7}, false, {80, 50, 0, 0}},
    };
    for (auto c : cases) {
        // LossPercentChanged sets slot 1 to what remains of 100 after slots 0 and 3.
        // DrawPercentChanged sets slot 3 to what remains after slots 0 and 1. Both clamp at zero,
        // as 100 + 9 and 80 + 50 show.
        if (c.lossChanged)
            TResultAdjust::LossPercentChanged(c.before);
        else
            TResultAdjust::DrawPercentChanged(c.before);
        EXPECT_EQ(c.before, c.after);
    }
}

} // namespace
} // namespace velquor
