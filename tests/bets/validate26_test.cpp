/*
 * Checks how TValidate26 filters and measures bets by comparing each bet with every other bet in
 * the store, match by match. Fast keeps bets whose count of one-miss neighbours lies in a range.
 * Standard and Group apply ticked per-closeness or masked conditions, with an optional tolerance
 * on how many conditions fail. Statistics tabulates neighbour counts into GBK HTML. Expectations
 * come from the hand-built centre with its 28 neighbours, whose counts are known, or from
 * brute-force counts over seeded random bets. Refusals and cancellations must leave the store,
 * compound records included, as it was.
 */
#include "bets/validate26.h"

#include <gtest/gtest.h>

#include <random>

#include "bets/chip_stream.h"
#include "core/a_chip_func.h"
#include "core/lot_func.h"
#include "core/text_codec.h"
#include "support/test_support.h"

namespace velquor {
namespace {

using Texts = std::vector<std::string>;

// The centre cycles 3, 1, 0, so every match has two other codes to change to.
constexpr const char* kCentre = "31031031031031";

// The centre bet followed by its 28 neighbours: match by match, the two other codes.
Texts CentreAndNeighbours() {
    // kMatches positions times two other codes gives 28 neighbours, each differing from the centre
    // at exactly one match.
    Texts texts{kCentre};
    for (int p = 0; p < kMatches; ++p)
        for (char code : {'0', '1', '3'})
            if (code != kCentre[p]) {
                std::string t = kCentre;
                t[p] = code;
                texts.push_back(t);
            }
    return texts;
}

// Converts texts into the binary records that the counting functions take.
TArrBinChipF Records(const Texts& texts) {
    TArrBinChipF records;
    for (const auto& t : texts) records.push_back(TAChipFunc::TextToBin(t));
    return records;
}

using testing::StoreOf;
using testing::TextsOf;

// Bets that agree with the centre at most matches, so that pairs of every
// closeness occur.
TArrBinChipF NearbyBets(int n, uint32_t seed) {
    // A fixed seed keeps the bets, and so the expected counts, repeatable. Each position is
    // redrawn with chance 1 in 4, and the drawn code may equal the old one.
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> change(0, 3), code(0, 2);
    TArrBinChipF records;
    for (int i = 0; i < n; ++i) {
        std::string t = kCentre;
        for (char& c : t)
            if (change(rng) == 0) c = "013"[code(rng)];
        records.push_back(TAChipFunc::TextToBin(t));
    }
    return records;
}

TEST(Validate26, NeighbourCountsOfACentreWithAllItsNeighbours) {
    const auto counts = TValidate26::NeighbourCounts(Records(CentreAndNeighbours()));
    ASSERT_TRUE(counts);
    // The centre differs by one match from all 28 of its neighbours.
    EXPECT_EQ(counts->front(), 28);
    // a neighbour sees the centre and the other neighbour at its own match
    for (size_t i = 1; i < counts->size(); ++i) EXPECT_EQ((*counts)[i], 2) << i;

    // The centre and its duplicate count as one, so "0103..." sees 1, not 2. The bet with '#' at
    // the last match is nobody's neighbour and sees none.
    const auto partial = TValidate26::NeighbourCounts(
        Records({kCentre, "01031031031031", "3103103103103#", "31031031031031"}));
    EXPECT_EQ(*partial, (std::vector<int32_t>{1, 1, 0, 1})); // a duplicate is one neighbour
}

TEST(Validate26, FastKeepsTheBetsInTheRange) {
    struct Case {
        int32_t min, max;
        size_t kept;
    } cases[] = {{28, 28, 1}, {0, 2, 28}, {0, 28, 29}, {3, 27, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        TChipStream s = StoreOf(CentreAndNeighbours());
        // The centre has 28 neighbours and each neighbour 2. So 28..28 keeps only the centre, 0..2
        // the 28 neighbours, 0..28 all 29, and 3..27 none.
        const auto r = TValidate26::Fast(s, c.min, c.max, nullptr);
        ASSERT_TRUE(r.Ok());
        EXPECT_EQ(s.RecordCount(), static_cast<int32_t>(c.kept));
        EXPECT_EQ(s.TotalBets(), static_cast<int32_t>(c.kept));
        EXPECT_EQ(r.Message, "处理后总投注数为：" + std::to_string(c.kept) + "注");
    }
    TChipStream s = StoreOf(CentreAndNeighbours());
    TValidate26::Fast(s, 28, 28, nullptr);
    EXPECT_EQ(TextsOf(s), Texts{kCentre});
}

TEST(Validate26, CompoundRecordsAreSplitFirst) {
    TChipStream s = StoreOf({"(013)3333333333333"});
    // "(013)" splits into three bets differing only at match 0. Each is a neighbour of the other
    // two, so all pass 2..2 and none stays compound.
    ASSERT_TRUE(TValidate26::Fast(s, 2, 2, nullptr).Ok());
    EXPECT_EQ(TextsOf(s), (Texts{"03333333333333", "13333333333333", "33333333333333"}));
    EXPECT_EQ(s.CompoundCount(), 0);
}

// Every ordered pair counted the plain way: the other bets matching in exactly k positions.
std::vector<std::array<int32_t, kMatches>> PlainShotCounts(const TArrBinChipF& records) {
    std::vector<std::array<int32_t, kMatches>> counts(records.size());
    for (size_t i = 0; i < records.size(); ++i)
        for (size_t j = 0; j < records.size(); ++j) {
            const int k = kMatches - TLotFunc::Misses(records[i], records[j]);
            // k counts agreeing matches. Identical bets (k equal to kMatches) and pairs agreeing
            // nowhere are left out, so index 0 stays zero.
            if (i != j && k >= 1 && k < kMatches) ++counts[i][k];
        }
    return counts;
}

TEST(Validate26, ShotCountsCountEachPairForBothBets) {
    const TArrBinChipF records = NearbyBets(300, 11);
    const auto plain = PlainShotCounts(records);
    struct Case {
        const char* name;
        std::vector<int> ticked;
    } cases[] = {{"13 only", {13}},
                 {"12 and 13", {12, 13}},
                 {"10 and 11", {10, 11}},
                 {"every k", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<bool, kMatches> ticked{};
        for (int k : c.ticked) ticked[k] = true;
        // For every bet, unticked closeness values must read zero and ticked ones must equal the
        // brute-force count. "every k" covers 1..13.
        const auto counts = TValidate26::ShotCounts(records, ticked);
        ASSERT_TRUE(counts);
        for (size_t i = 0; i < records.size(); ++i)
            for (int k = 1; k < kMatches; ++k)
                ASSERT_EQ((*counts)[i][k], ticked[k] ? plain[i][k] : 0) << i << " k=" << k;
    }
}

TEST(Validate26, StandardBoundsAndTolerance) {
    struct Case {
        const char* name;
        TStandardValidation v;
        Texts kept;
    };
    TStandardValidation tolerant = TStandardValidation::Defaults();
    // Tolerance {true, 1, 1} keeps bets that fail between 1 and 1 conditions. The centre passes
    // the default condition and is dropped, while each neighbour fails it once and is kept.
    tolerant.Tolerance = {true, 1, 1};
    TStandardValidation twoShots = TStandardValidation::Defaults();
    twoShots.Shots[11] = {true, 1, 100}; // the centre has no bet 12 matches away
    const Texts all = CentreAndNeighbours();
    const Case cases[] = {
        {"the defaults keep the centre", TStandardValidation::Defaults(), {kCentre}},
        {"one failure tolerated keeps the neighbours", tolerant, Texts(all.begin() + 1, all.end())},
        // the neighbours have 26 bets 12 matches away, but only 2 at 13
        {"both conditions", twoShots, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TChipStream s = StoreOf(all);
        // With Shots[11] added, the centre fails that condition and every neighbour fails the
        // default one. No tolerance is set, so nothing is kept.
        ASSERT_TRUE(TValidate26::Standard(s, c.v, nullptr).Ok());
        EXPECT_EQ(TextsOf(s), c.kept);
    }
}

TEST(Validate26, GroupConditionsFollowTheMask) {
    const TArrBinChipF records = NearbyBets(120, 5);
    const std::string masks[] = {"YYYYYYYYYYYYYY", "YYnnnnnnnnnnnn", "nYnYnYnYnYnYnY",
                                 "Ynnnnnnnnnnnnn"};
    for (const auto& mask : masks) {
        SCOPED_TRACE(mask);
        TSelection selection{};
        // PosMaskFlags marks the 'Y' positions in selection and returns how many there are. A pair
        // counts when it agrees on all selected positions but one.
        const int selected = PosMaskFlags(mask, selection);
        std::vector<int32_t> plain(records.size(), 0);
        for (size_t i = 0; i < records.size(); ++i)
            for (size_t j = 0; j < records.size(); ++j)
                if (i != j &&
                    TLotFunc::HitsMasked(records[i], records[j], selection) == selected - 1)
                    ++plain[i];
        // keep the bets whose count is exactly that of the first bet
        TGroupValidation v;
        // Setting both bounds to the first bet's count keeps exactly the bets with that count, in
        // their original order.
        v.Conditions.push_back({mask, plain[0], plain[0]});
        TChipStream s;
        s.SetAll(records, static_cast<int32_t>(records.size()));
        ASSERT_TRUE(TValidate26::Group(s, v, nullptr).Ok());
        Texts expected;
        for (size_t i = 0; i < records.size(); ++i)
            if (plain[i] == plain[0]) expected.push_back(TAChipFunc::BinToGroupText(records[i]));
        EXPECT_EQ(TextsOf(s), expected);
    }
}

TEST(Validate26, GroupFailuresAndTolerance) {
    TGroupValidation v;
    // The first condition (20..28 neighbours) holds only for the centre's 28, and the second
    // (exactly 2) only for the neighbours. So each bet fails exactly one.
    v.Conditions = {{"YYYYYYYYYYYYYY", 20, 28}, {"YYYYYYYYYYYYYY", 2, 2}};
    TChipStream strict = StoreOf(CentreAndNeighbours());
    ASSERT_TRUE(TValidate26::Group(strict, v, nullptr).Ok());
    EXPECT_EQ(strict.RecordCount(), 0); // everyone fails one of the two

    // Allowing exactly one failed condition then keeps all 29.
    v.Tolerance = {true, 1, 1};
    TChipStream tolerant = StoreOf(CentreAndNeighbours());
    ASSERT_TRUE(TValidate26::Group(tolerant, v, nullptr).Ok());
    EXPECT_EQ(tolerant.RecordCount(), 29);
}

TEST(Validate26, RefusalsAndCancelLeaveTheStore) {
    TStandardValidation none = TStandardValidation::Defaults();
    // Unticking the last shot condition leaves nothing ticked in Defaults.
    none.Shots.back().On = false;
    testing::TRecordingProgress cancelAtOnce;
    // cancelAt 0 cancels at the first progress report. The three cancelled cases share this
    // recorder.
    cancelAtOnce.cancelAt = 0;
    struct Case {
        const char* name;
        std::function<TOpResult(TChipStream&)> run;
        TOpResult::TKind kind;
        std::string_view message;
    } cases[] = {
        {"no k ticked", [&](TChipStream& s) { return TValidate26::Standard(s, none, nullptr); },
         TOpResult::TKind::Refused, kMsgNoShotTicked},
        {"no group condition", [&](TChipStream& s) { return TValidate26::Group(s, {}, nullptr); },
         TOpResult::TKind::Refused, kMsgNoGroupConditions},
        {"standard cancelled",
         [&](TChipStream& s) {
             return TValidate26::Standard(s, TStandardValidation::Defaults(), &cancelAtOnce);
         },
         TOpResult::TKind::Cancelled, ""},
        {"group cancelled",
         [&](TChipStream& s) {
             TGroupValidation v;
             v.Conditions.push_back({"YYYYYYYYYYYYYY", 0, 28});
             return TValidate26::Group(s, v, &cancelAtOnce);
         },
         TOpResult::TKind::Cancelled, ""},
        {"fast cancelled",
         [&](TChipStream& s) { return TValidate26::Fast(s, 0, 0, &cancelAtOnce); },
         TOpResult::TKind::Cancelled, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TChipStream s = StoreOf({"(01)3333333333333", "11111111111111"});
        const auto r = c.run(s);
        EXPECT_EQ(r.Kind, c.kind);
        EXPECT_EQ(r.Message, c.message);
        // The compound record is still unsplit afterwards, even for operations that split before
        // filtering.
        EXPECT_EQ(TextsOf(s), (Texts{"(01)3333333333333", "11111111111111"}));
    }
    // The first progress text recorded is the 28-bet check message.
    EXPECT_EQ(cancelAtOnce.texts.front(), "正在进行28注校验处理，请稍等 ...");
}

TEST(Validate26, ConditionTexts) {
    const std::pair<const char*, bool> cases[] = {
        {"YYYYYYYYYYYYYY:20~28", true}, {" YYYYYYYnnnnnnn: 0 ~ 5 ", true},
        {"YYYY:20~28", false},          {"YYYYYYYYYYYYYY:20-28", false},
        {"YYYYYYYYYYYYYY:a~28", false}, {"YYYYYYYYYYYYYY:-1~28", false},
        {"YYYYYYYYYYYYYY:20~", false},  {"", false},
    };
    for (const auto& [text, ok] : cases) {
        SCOPED_TRACE(text);
        // A condition reads mask:min~max with a 14-character mask and non-negative whole bounds.
        // Spaces around the parts are allowed. A short mask, another separator, a letter, a
        // negative number or a missing bound fails.
        const auto c = TGroupCondition::Parse(text);
        ASSERT_EQ(c.has_value(), ok);
        if (ok) {
            // Text() writes the normalised form, which must parse back to itself.
            EXPECT_EQ(TGroupCondition::Parse(c->Text())->Text(), c->Text());
        }
    }
    EXPECT_EQ(TGroupCondition::Parse(" YYYYYYYnnnnnnn: 0 ~ 5 ")->Text(), "YYYYYYYnnnnnnn:0~5");
}

TEST(Validate26, ConditionFiles) {
    testing::TTempDir dir;
    const std::vector<TGroupCondition> saved{{"YYYYYYYYYYYYYY", 20, 28}, {"YYnnnnnnnnnnnn", 0, 3}};
    // Saving writes one condition per line, each ending in CRLF.
    ASSERT_TRUE(TValidate26::SaveConditions(dir.Path() / "c.txt", saved));
    EXPECT_EQ(testing::ReadAll(dir.Path() / "c.txt"),
              "YYYYYYYYYYYYYY:20~28\r\nYYnnnnnnnnnnnn:0~3\r\n");
    std::vector<TGroupCondition> loaded;
    std::string message;
    ASSERT_TRUE(TValidate26::LoadConditions(dir.Path() / "c.txt", loaded, message));
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[1].Text(), "YYnnnnnnnnnnnn:0~3");

    ASSERT_TRUE(SaveFileAtomic(dir.Path() / "bad.txt", "YYYYYYYYYYYYYY:20~28\r\nrubbish\r\n"));
    // One bad line fails the whole file with kMsgBadConditionFile and leaves the previously loaded
    // list as it was.
    EXPECT_FALSE(TValidate26::LoadConditions(dir.Path() / "bad.txt", loaded, message));
    EXPECT_EQ(message, kMsgBadConditionFile);
    EXPECT_EQ(loaded.size(), 2u);
    EXPECT_FALSE(TValidate26::LoadConditions(dir.Path() / "missing.txt", loaded, message));
}

TEST(Validate26, StatisticsTable) {
    // Bets is indexed by neighbour count: the centre is the single bet with 28, and the 28
    // neighbours each have 2.
    const auto stats = TValidate26::Statistics(StoreOf(CentreAndNeighbours()), nullptr);
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->Total, 29);
    EXPECT_EQ(stats->Bets[28], 1);
    EXPECT_EQ(stats->Bets[2], 28);

    // Rows whose neighbour count lies in 2..3 are drawn in red and summed into the matching-bets
    // row: 28 of 29, or 96.55%. The centre's row is 1/29 = 3.45%.
    const std::string html = TValidate26::StatisticsHtml(*stats, 2, 3);
    for (const char* part : {
             "charset=gb2312",
             "错一场注数",
             "对应的投注结果数",
             "<th>注数</th><th>百分比</th>",
             "<tr align=\"center\"><td><b>0</b></td><td>0</td><td>0.00%</td></tr>",
             "<tr align=\"center\"><td><b>28</b></td><td>1</td><td>3.45%</td></tr>",
             "<td><b><font color=\"red\">2</font></b></td><td><font color=\"red\">28</font></td>"
             "<td><font color=\"red\">96.55%</font></td>",
             "<td><b>合计</b></td><td>29</td><td>100.00%</td>",
             "<td><b>符合条件注</b></td><td>28</td><td>96.55%</td>",
         })
        EXPECT_NE(html.find(part), std::string::npos) << part;

    // With no bets, percentages print as 0.00% instead of dividing by zero.
    const std::string empty = TValidate26::StatisticsHtml(TNeighbourStats{}, 0, 28);
    EXPECT_NE(empty.find("<td><b>合计</b></td><td>0</td><td>0.00%</td>"), std::string::npos);

    testing::TTempDir dir;
    // The file is written in GBK with CRLF line ends, so it is read back through GbkToUtf8.
    ASSERT_TRUE(TValidate26::WriteHtml(dir.Path() / "~temp.htm", html));
    const auto back = GbkToUtf8(testing::ReadAll(dir.Path() / "~temp.htm"));
    ASSERT_TRUE(back);
    EXPECT_NE(back->find("<td><b>合计</b></td>"), std::string::npos);
    EXPECT_NE(back->find("\r\n"), std::string::npos);
}

} // namespace
} // namespace velquor
