/*
 * Tests TChip, which turns a compound (one set of codes per position) plus a mode and a setting
 * into bets stored in a TChipStream. Each mode's expected bets come from a separate model: Bets
 * walks every bet of per-position choices through a keep predicate, with an optional bound on
 * positions outside a set, and CoreOrder re-sorts them the way the banker-drag core lists them.
 * Each case compares Execute's count, the stream totals and the stored texts with that model.
 * Later tests cover validation messages, refused runs that must leave an existing store untouched,
 * setting preparation and Reset, and settings kept in scheme files beside filter sections.
 */
#include "bets/chip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <functional>
#include <map>
#include <set>

#include "bets/chip_stream.h"
#include "bets/matrix_shrink.h"
#include "core/ext_ini_file.h"
#include "core/str_util.h"
#include "core/text_codec.h"
#include "data/euro_bet.h"
#include "filters/filter_factory.h"
#include "support/test_support.h"

namespace velquor {
namespace {

using testing::TextsOf;

// ---- a model of the modes, written from their rules ---------------------------

using TChoices = std::vector<std::string>; // per position, codes in the order to visit

// Splits on commas and trims each item. An empty item between two commas stays an empty string, so
// "0,1,,0" gives four positions with the third empty; the cold settings below depend on this.
TChoices ItemsOf(std::string_view compound) {
    TChoices items;
    for (const auto& item : SplitAt(compound, ',')) items.push_back(Trim(item));
    return items;
}

// An empty codes string never matches, so a position left empty in a cold or group set counts for
// nothing.
bool Has(std::string_view codes, char c) {
    return codes.find(c) != std::string_view::npos;
}

// Every bet taking one code of each position, the first position slowest;
// with within, only those with at most maxOutside positions outside it.
struct TEnumeration {
    // Held by reference, so an enumeration must not outlive the choices and predicate passed to
    // Bets.
    const TChoices& choices;
    const std::function<bool(const std::string&)>& keep;
    // Null means no outside bound; otherwise it holds one code set per position, indexed like
    // choices.
    const TChoices* within;
    int maxOutside;
    std::vector<std::string> out;
    // Sized from choices, which is declared first and so already initialised. Each slot is
    // overwritten before keep sees the bet.
    std::string bet = std::string(choices.size(), ' ');

    // Depth-first over positions: k is the position being filled and outside counts earlier
    // positions whose code is not in within. For choices {"31","0"} with no within, it visits "30"
    // then "10", so the first position changes slowest.
    void Walk(size_t k, int outside) {
        if (k == choices.size()) {
            if (keep(bet)) out.push_back(bet);
            return;
        }
        for (char c : choices[k]) {
            // Without within, the outside count stays at zero, so maxOutside never prunes.
            const int o = outside + (within && !Has((*within)[k], c) ? 1 : 0);
            // Continue rather than return: a later code of the same position may still lie inside
            // within.
            if (o > maxOutside) continue;
            bet[k] = c;
            Walk(k + 1, o);
        }
    }
};
// The default maxOutside of kMatches can never be exceeded, so by default the walk is unbounded.
std::vector<std::string> Bets(const TChoices& choices,
                              const std::function<bool(const std::string&)>& keep,
                              const TChoices* within = nullptr, int maxOutside = kMatches) {
    // Aggregate initialisation leaves out empty and lets bet take its default member initialiser.
    TEnumeration e{choices, keep, within, maxOutside, {}};
    e.Walk(0, 0);
    return std::move(e.out);
}

// The order in which the banker-drag core lists bets: by the mask of the
// positions taking a code of p (position 1 = bit 0), then codes ascending
// with the first position slowest.
std::vector<std::string> CoreOrder(std::vector<std::string> bets, const TChoices& p) {
    // Bit k is set when position k's code belongs to p[k]. With p = Bankers(kC1), a bet starting
    // "30" sets bits 0 and 1, because 3 and 0 are the first two bankers.
    const auto mask = [&](const std::string& b) {
        uint32_t m = 0;
        for (size_t k = 0; k < b.size(); ++k)
            if (Has(p[k], b[k])) m |= 1u << k;
        return m;
    };
    const auto codeKey = [](const std::string& b) {
        std::string key = b;
        for (char& c : key) c = c == '3' ? '9' : c; // 0 < 1 < 3
        return key;
    };
    // The mask is compared as an integer first, so position 1 is the least significant bit. Bets
    // with equal masks fall back to the code key, and the stable sort keeps input order for any
    // full tie.
    std::stable_sort(bets.begin(), bets.end(), [&](const std::string& x, const std::string& y) {
        const uint32_t mx = mask(x), my = mask(y);
        return mx != my ? mx < my : codeKey(x) < codeKey(y);
    });
    return bets;
}

// Counts the positions whose code lies in that position's set. For example, Count("31...",
// Bankers(kC1)) counts 1 for each position holding its banker.
int Count(const std::string& bet, const TChoices& sets) {
    int n = 0;
    for (size_t k = 0; k < bet.size(); ++k) n += Has(sets[k], bet[k]);
    return n;
}

// Sorts the codes within each item, so "310" becomes "013". This turns the written visit order
// into ascending code order.
TChoices Sorted(TChoices items) {
    for (auto& s : items) std::sort(s.begin(), s.end());
    return items;
}
// The first-written code of each item is its banker, kept as a one-code set per position.
TChoices Bankers(const TChoices& items) {
    TChoices b;
    for (const auto& s : items) b.push_back(s.substr(0, 1));
    return b;
}
// Each position may take any of the three codes, so the walk covers the whole bet space.
TChoices AllCodes() {
    return TChoices(kMatches, "013");
}

// Compared field by field against the stream's TotalBets, RecordCount and CompoundCount.
struct Totals {
    int32_t total, records, compounds;
    bool operator==(const Totals&) const = default;
};
// Lets gtest print both sides when a Totals comparison fails.
std::ostream& operator<<(std::ostream& os, const Totals& t) {
    return os << "{" << t.total << "," << t.records << "," << t.compounds << "}";
}
Totals Of(const TChipStream& s) {
    return {s.TotalBets(), s.RecordCount(), s.CompoundCount()};
}
// What a result of single bets says of itself.
Totals SinglesTotals(size_t n) {
    return {static_cast<int32_t>(n), static_cast<int32_t>(n), 0};
}

// Compounds with one-code items among the others, bankers written first.
constexpr const char* kC1 = "31,0,13,3,1,10,3,0,1,3,0,31,1,3";     // 16 bets
// 3*2*3*2 from the items "310", "13", "103" and "31"; the other items have one code each.
constexpr const char* kC3 = "310,0,13,3,103,1,3,0,1,3,0,31,1,3";   // 36 bets
constexpr const char* kC5 = "31,30,13,3,10,10,3,30,3,3,03,31,3,3"; // 256 bets
// Every item is "310", and items are three characters plus a comma. So position k+1 starts at
// character 4k, which is why position 3 is replaced at offset 8 below.
const std::string kTriples = [] {
    std::string t = "310";
    for (int k = 1; k < kMatches; ++k) t += ",310";
    return t;
}();

// Odds text separated by '#'. The same text is parsed directly by the zone test and handed to the
// chip, so the model and the chip work from the same figures.
const std::string kOdds = "1.32#5.6#8.43#2.69#3.28#2.64#1.24#6.64#10.15#2.98#3.37#2.38#2.09#3.54#"
                          "3.41#1.78#3.9#4.18#2.16#3.2#3.57#4.92#3.45#1.78#1.79#3.69#4.45#3.39#"
                          "2.97#2.35#4.32#3.34#1.91#3.92#3.72#1.88#2.35#3.24#3.1#1.31#5.7#8.27#";

// Runs one Execute at construction on a fresh, empty stream. The chip is built from store, so
// store must stay declared before chip.
struct TGenerated {
    TChipStream store;
    TChip chip{store};
    int64_t result = 0;
    TGenerated(std::string_view compound, std::string_view mode, std::string_view setting,
               std::optional<std::string> odds = std::nullopt) {
        chip.Compound = compound;
        chip.Mode = mode;
        chip.Setting = setting;
        // Odds text is set only when given; without it, the zone modes have no odds.
        if (odds) chip.SetOddsText(*odds);
        result = chip.Execute();
    }
};

// ---- the banker-drag core modes ------------------------------------------------

TEST(Chip, CoreModesListTheirBetsInMaskOrder) {
    const TChoices c1 = ItemsOf(kC1), c3 = ItemsOf(kC3), c5 = ItemsOf(kC5);
    // One cold code or nothing per position, the same text as the cold-water setting before its
    // ":".
    const TChoices cold = ItemsOf("0,1,,0,,3,,1,,,1,,,1");
    // The part of the compound banker-drag setting before ":", one banker code per position.
    const TChoices bankerPart = ItemsOf("3,0,1,3,0,1,3,0,1,3,0,3,1,3");
    // s0 allows 0 at every position; s31 allows 1 or 3 at every position.
    const TChoices s0 = TChoices(kMatches, "0"), s31 = TChoices(kMatches, "13");
    // Sorted items with the given codes removed, e.g. "310" without "0" gives "13". For the
    // banker-code modes, these positions form the mask side.
    const auto without = [](const TChoices& items, std::string_view codes) {
        TChoices out;
        for (const auto& item : Sorted(items)) {
            std::string rest;
            for (char c : item)
                if (!Has(codes, c)) rest += c;
            out.push_back(rest);
        }
        return out;
    };
    // True when the bet holds each listed code somewhere, so "310" needs at least one 3, one 1 and
    // one 0.
    const auto unionHas = [](const std::string& b, std::string_view codes) {
        return std::all_of(codes.begin(), codes.end(), [&](char c) { return Has(b, c); });
    };
    struct Case {
        const char* name;
        const char* compound;
        const char* mode;
        const char* setting;
        TChoices universe; // codes each position may take
        std::function<bool(const std::string&)> keep;
        TChoices p;                 // the side of the core whose positions make the mask
        // For the water cases, keep already demands at least 12 (or 13) of 14 positions inside c1,
        // so at most 2 (or 1) positions lie outside. The bound prunes the walk without changing
        // what is kept.
        int maxOutsideP = kMatches; // bounds the model's walk, no more than the rule does
    } cases[] = {
        {"full expansion", kC3, "全排列", "", c3, [](const std::string&) { return true; },
         Bankers(c3)},
        {"compound banker-drag", kC3, "复式胆拖", "3,0,1,3,0,1,3,0,1,3,0,3,1,3:11-12", c3,
         [&](const std::string& b) {
             // Positions holding the setting's banker code; the setting's range 11-12 decides what
             // is kept.
             const int n = Count(b, bankerPart);
             return n >= 11 && n <= 12;
         },
         bankerPart},
        {"water 12-14", kC1, "标准注水", "12-14", AllCodes(),
         [&](const std::string& b) { return Count(b, c1) >= 12; }, Sorted(c1), 2},
        {"water 13-13", kC1, "标准注水", "13-13", AllCodes(),
         [&](const std::string& b) { return Count(b, c1) == 13; }, Sorted(c1), 1},
        {"cold water 1-2", kC1, "冷号注水", "0,1,,0,,3,,1,,,1,,,1:1-2",
         [&] {
             // Each position may take its compound codes plus its cold code; an empty cold item
             // adds nothing.
             TChoices u = Sorted(c1);
             for (size_t k = 0; k < u.size(); ++k) u[k] += cold[k];
             return u;
         }(),
         [&](const std::string& b) {
             // Between one and two cold codes, the range after ":" in the setting.
             const int n = Count(b, cold);
             return n >= 1 && n <= 2;
         },
         Sorted(c1)},
        {"banker codes", kC5, "设胆全排", "0", c5,
         [&](const std::string& b) { return Count(b, s0) >= 1; }, without(c5, "0")},
        {"banker codes with required codes", kC5, "设胆全排", "310", c5,
         [&](const std::string& b) { return Count(b, s31) >= 1 && unionHas(b, "310"); },
         without(c5, "13")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The model's universe is cut to what the rule can keep before ordering.
        const auto expected = CoreOrder(Bets(Sorted(c.universe), c.keep, &c.p, c.maxOutsideP), c.p);
        // Stops the case from passing vacuously when both the model and the chip produce nothing.
        ASSERT_FALSE(expected.empty());
        TGenerated run(c.compound, c.mode, c.setting);
        EXPECT_EQ(run.result, static_cast<int64_t>(expected.size())) << run.chip.Message;
        // The core modes store single bets only, so the totals follow from the count alone.
        EXPECT_EQ(Of(run.store), SinglesTotals(expected.size()));
        EXPECT_EQ(TextsOf(run.store), expected);
    }
}

// "普通胆拖" and "分组胆拖" store a record per mask: expanded, they are the
// compound's bets whose banker positions satisfy the setting.
TEST(Chip, BankerDragRecordsCoverTheBetsWithTheirBankerCounts) {
    const TChoices c3 = ItemsOf(kC3);
    const TChoices bankers = Bankers(c3);
    // Bit k is set when position k holds its banker. Positions with a one-code item always set
    // their bit.
    const auto bankerMask = [&](const std::string& b) {
        uint32_t m = 0;
        for (size_t k = 0; k < b.size(); ++k)
            if (b[k] == bankers[k][0]) m |= 1u << k;
        return m;
    };
    // group masks: positions 1, 3, 5 and positions 12, 14
    const uint32_t g1 = 0b10101, g2 = (1u << 11) | (1u << 13);
    struct Case {
        const char* mode;
        const char* setting;
        std::function<bool(uint32_t)> keep;
    } cases[] = {
        {"普通胆拖", "12-13",
         [](uint32_t m) { return std::popcount(m) >= 12 && std::popcount(m) <= 13; }},
        {"普通胆拖", "0-14", [](uint32_t) { return true; }},
        {"普通胆拖", "14-14", [](uint32_t m) { return std::popcount(m) == 14; }},
        {"分组胆拖", "YnYnYnnnnnnnnn:1-2;nnnnnnnnnnnYnY:2-2",
         [&](uint32_t m) {
             // a counts bankers taken in the first group and b in the second, matching ranges 1-2
             // and 2-2 of the setting.
             const int a = std::popcount(m & g1), b = std::popcount(m & g2);
             return a >= 1 && a <= 2 && b == 2;
         }},
        {"分组胆拖", "YnYnYnnnnnnnnn:0-0;", [&](uint32_t m) { return (m & g1) == 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.setting);
        // The model: all compound bets whose banker mask passes, in core order, with the bankers
        // as the mask side.
        const auto expected = CoreOrder(
            Bets(Sorted(c3), [&](const std::string& b) { return c.keep(bankerMask(b)); }), bankers);
        // These modes store one record per mask, so the number of distinct masks is the expected
        // record count.
        std::set<uint32_t> masks;
        for (const auto& b : expected) masks.insert(bankerMask(b));
        TGenerated run(kC3, c.mode, c.setting);
        const auto records = static_cast<int32_t>(masks.size());
        const auto total = static_cast<int32_t>(expected.size());
        EXPECT_EQ(run.result, total) << run.chip.Message;
        // Expects no compound records when every record holds a single bet; otherwise every record
        // is counted as compound.
        EXPECT_EQ(Of(run.store), (Totals{total, records, records == total ? 0 : records}));
        // Expands the stored records into single bets so their texts can be compared with the
        // model's list.
        ASSERT_TRUE(run.store.ExpandCompounds());
        EXPECT_EQ(TextsOf(run.store), expected);
    }
}

TEST(Chip, BankerDragEdges) {
    {
        // 14-14 admits only the mask with every banker set, which is the single bet of banker
        // codes.
        TGenerated run(kC3, "普通胆拖", "14-14");
        std::string banker;
        for (const auto& b : Bankers(ItemsOf(kC3))) banker += b;
        EXPECT_EQ(TextsOf(run.store), std::vector<std::string>{banker});
        EXPECT_EQ(Of(run.store), (Totals{1, 1, 0}));
    }
    {
        // every item three codes: each mask gives one record of 2^(clear bits) bets
        TGenerated run(kTriples, "普通胆拖", "0-14");
        // Every bet of the space is generated: 2^14 = 16384 masks, each stored as one compound
        // record.
        EXPECT_EQ(run.result, kSpaceSize);
        EXPECT_EQ(Of(run.store), (Totals{kSpaceSize, 16384, 16384}));
        // Mask 0 comes first: no position takes its banker 3, leaving codes 0 and 1 at each
        // position.
        EXPECT_EQ(TextsOf(run.store).front(),
                  "(01)(01)(01)(01)(01)(01)(01)(01)(01)(01)(01)(01)(01)(01)");
    }
    {
        // a one-code item at position 3 can only take its banker
        std::string compound = kTriples;
        // Position 3's "310" becomes "1". Its bit is then always set, which leaves 2^13 = 8192
        // masks and a third of the space.
        compound.replace(8, 3, "1");
        TGenerated run(compound, "普通胆拖", "0-14");
        EXPECT_EQ(Of(run.store), (Totals{kSpaceSize / 3, 8192, 8192}));
        for (int32_t i = 0; i < run.store.RecordCount(); ++i)
            ASSERT_EQ(run.store.Record(i)[2], 2) << i;
    }
    {
        // a group list without a group gives nothing
        TGenerated run(kC3, "分组胆拖", ";");
        // An empty group list generates no bets: Execute returns 0, not -1, and reports the
        // execute-failed message.
        EXPECT_EQ(run.result, 0);
        EXPECT_EQ(run.chip.Message, kMsgChipExecuteFailed);
    }
}

TEST(Chip, WaterEdges) {
    {
        // With 14-14, only the compound's own bets qualify. Every one of them has the full mask,
        // so core order reduces to ascending codes.
        TGenerated run(kC3, "标准注水", "14-14");
        const auto own =
            CoreOrder(Bets(Sorted(ItemsOf(kC3)), [](const std::string&) { return true; }),
                      Sorted(ItemsOf(kC3)));
        EXPECT_EQ(TextsOf(run.store), own);
    }
    {
        // A range of 0-14 admits every bet of the space, stored as singles.
        TGenerated run(kC1, "标准注水", "0-14");
        EXPECT_EQ(Of(run.store), (Totals{kSpaceSize, kSpaceSize, 0}));
        // every bet of the space once
        std::vector<bool> seen(kSpaceSize);
        // Reads the raw block: a header, then fixed-size records whose first kMatches bytes hold
        // one byte per position. Byte 1 stands for 0, 2 for 1 and 8 for 3; any other byte maps to
        // 9.
        const uint8_t* p = run.store.Block().data() + kHeaderSize;
        for (int32_t i = 0; i < kSpaceSize; ++i, p += kRecordSize) {
            TBinChipD codes;
            for (int k = 0; k < kMatches; ++k)
                codes[k] = p[k] == 1 ? 0 : p[k] == 2 ? 1 : p[k] == 8 ? 3 : 9;
            const int32_t index = BinIndex(codes);
            // kSpaceSize records, each with a distinct index in range, prove that every bet of the
            // space appears exactly once.
            ASSERT_TRUE(index >= 0 && index < kSpaceSize && !seen[index]) << i;
            seen[index] = true;
        }
    }
}

// ---- overlay and the odds zones ---------------------------------------------

TEST(Chip, OverlayKeepsTheBetsWithinEveryGroup) {
    const TChoices c3 = ItemsOf(kC3);
    // first codes of positions 1-7 / second and third codes anywhere
    std::string firsts(42, 'n'), others(42, 'n');
    for (int k = 0; k < 7; ++k) firsts[3 * k] = 'Y';
    for (int k = 0; k < kMatches; ++k) others[3 * k + 1] = others[3 * k + 2] = 'Y';
    // For "310" at position 1, firsts selects "3". Letters beyond a shorter item's codes are
    // ignored.
    const auto setOf = [&](const std::string& pattern) {
        TChoices sets;
        for (int k = 0; k < kMatches; ++k) {
            std::string s;
            for (size_t r = 0; r < c3[k].size(); ++r)
                if (pattern[3 * k + r] == 'Y') s += c3[k][r];
            sets.push_back(s);
        }
        return sets;
    };
    struct Case {
        const char* mode;
        std::string setting;
        std::function<bool(const std::string&)> keep;
    } cases[] = {
        {"分组叠加", firsts + ":6-7;" + others + ":1-2",
         [&](const std::string& b) {
             // At least 6 of the 7 first codes, and one or two second or third codes.
             const int a = Count(b, setOf(firsts)), o = Count(b, setOf(others));
             return a >= 6 && o >= 1 && o <= 2;
         }},
        {"标准叠加", others + ":0-0",
         [&](const std::string& b) { return Count(b, setOf(others)) == 0; }},
        {"尾号叠加", "", [](const std::string&) { return true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // Bets walks c3 unsorted: the overlay modes list bets in written code order, not in core
        // order.
        const auto expected = Bets(c3, c.keep); // text order: choice order kept
        TGenerated run(kC3, c.mode, c.setting);
        EXPECT_EQ(run.result, static_cast<int64_t>(expected.size())) << run.chip.Message;
        EXPECT_EQ(Of(run.store), SinglesTotals(expected.size()));
        EXPECT_EQ(TextsOf(run.store), expected);
    }
}

// Settings built from the figures of a few of the compound's bets, so that
// each keeps some bets and drops others.
TEST(Chip, ZoneModesAgreeWithTheOddsComputations) {
    // Parsed from the same text the chip receives, so ranks and zones match what the chip
    // computes.
    const TOddsRecord odds = TEuroBet::ParseOdds(kOdds);
    const auto products = TEuroBet::ProductsFor(odds);
    const TProbabilities probabilities = TEuroBet::ImpliedProbabilities(odds);
    // All 36 bets of kC3, in written order, the order the zone modes are expected to keep.
    const auto all = Bets(ItemsOf(kC3), [](const std::string&) { return true; });
    std::map<std::string, int32_t> rank, zone, prize;
    for (const auto& b : all) {
        const TCurrency p = TEuroBet::OddsProduct(odds, b);
        rank[b] = TEuroBet::ProductRank(products->Sorted, p);
        zone[b] = TEuroBet::ProductZone(products->Bounds, p);
        TBinChipD codes;
        // b[k] - '0' gives 0, 1 or 3 directly as the code value.
        for (int k = 0; k < kMatches; ++k) codes[k] = static_cast<uint8_t>(b[k] - '0');
        prize[b] = TEuroBet::BonusZone(TEuroBet::BonusExpectation(codes, probabilities, 0, 0, 0));
    }
    std::vector<int32_t> ranks;
    for (const auto& [b, r] : rank) ranks.push_back(r);
    std::sort(ranks.begin(), ranks.end());
    // Two windows over the sorted ranks, taken from indexes 3-9 and 20-22. Ranks can repeat, so a
    // window may hold more bets than its index span.
    const int32_t lo1 = ranks[3], hi1 = ranks[9], lo2 = ranks[20], hi2 = ranks[22];
    const std::string rankSetting = "排名|" + std::to_string(lo1) + "~" + std::to_string(hi1) +
                                    ";" + std::to_string(lo2) + "~" + std::to_string(hi2);
    // Pads to two digits: 5 gives "05", 12 gives "12".
    const auto zoneText = [](int32_t z) { return (z < 10 ? "0" : "") + std::to_string(z); };
    // Zones of two chosen bets; the set drops a duplicate when both bets share a zone.
    const std::set<int32_t> zones{zone[all[0]], zone[all[17]]},
        prizes{prize[all[1]], prize[all[30]]};
    std::string zoneSetting = "区间|", prizeSetting;
    for (int32_t z : zones) zoneSetting += zoneText(z) + ",";
    // Drops the trailing comma left by the loop.
    zoneSetting.pop_back();
    for (int32_t z : prizes) prizeSetting += zoneText(z) + ",";
    prizeSetting.pop_back();
    struct Case {
        const char* mode;
        std::string setting;
        std::function<bool(const std::string&)> keep;
    } cases[] = {
        {"概率区间", rankSetting,
         [&](const std::string& b) {
             const int32_t r = rank[b];
             return (r >= lo1 && r <= hi1) || (r >= lo2 && r <= hi2);
         }},
        {"概率区间", zoneSetting, [&](const std::string& b) { return zones.count(zone[b]) > 0; }},
        {"理论奖金", prizeSetting,
         [&](const std::string& b) { return prizes.count(prize[b]) > 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode + (" " + c.setting));
        std::vector<std::string> expected;
        for (const auto& b : all)
            if (c.keep(b)) expected.push_back(b);
        // A case only means something if its setting keeps some bets and drops others.
        ASSERT_LT(expected.size(), all.size());
        ASSERT_FALSE(expected.empty());
        TGenerated run(kC3, c.mode, c.setting, kOdds);
        EXPECT_EQ(run.result, static_cast<int64_t>(expected.size())) << run.chip.Message;
        EXPECT_EQ(Of(run.store), SinglesTotals(expected.size()));
        EXPECT_EQ(TextsOf(run.store), expected);
    }
}

// ---- checks and refusals -------------------------------------------------------

TEST(Chip, ValidateMessages) {
    const std::string incomplete(kMsgChipIncomplete), setting(kMsgChipSettingIncomplete),
        odds(kMsgChipOddsIncomplete);
    const std::string cold = "0,1,,0,,3,,1,,,3,,,1"; // position 11: 3 is no code of the compound
    // Position 11's cold code 0 is also the compound's code there, which the cold-water check
    // refuses.
    const std::string coldClash = "0,1,,0,,3,,1,,,0,,,1";
    struct Case {
        const char* compound;
        const char* mode;
        std::string setting;
        std::optional<std::string> odds;
        std::string message; // empty: passes
    } cases[] = {
        {"31,#,13,3,1,10,3,0,1,3,0,31,1,3", "全排列", "", {}, incomplete},
        {"31,#,13,3,1,10,3,0,1,3,0,31,1,3", "普通胆拖", "6-10", {}, incomplete},
        {kC1, "全排列", "", {}, ""},
        {kC1, "普通胆拖", "", {}, ""}, // not among the checked modes
        {kC1, "标准叠加", "", {}, ""},
        {kC1, "智能胆拖", "", {}, ""},
        {kC1, "不存在", "", {}, ""},
        {kC1, "分组叠加", "", {}, setting},
        {kC1, "分组胆拖", "", {}, setting},
        {kC1, "标准注水", "", {}, setting},
        {kC1, "冷号注水", "", {}, setting},
        {kC1, "设胆全排", "", {}, setting},
        {kC1, "加胆缩水", "", {}, setting},
        {kC1, "概率区间", "", kOdds, setting},
        {kC1, "理论奖金", "", kOdds, setting},
        {kC1, "冷号注水", cold + ":0-2", {}, ""},
        {kC1,
         "冷号注水",
         coldClash + ":0-2",
         {},
         "对不起，所选冷号不能包含投注复式中的投注结果！\r\n\r\n投注复式: " + std::string(kC1) +
             "\r\n冷号复式: " + coldClash},
        {kC1, "概率区间", "区间|01", kOdds, ""},
        {kC1, "理论奖金", "01", kOdds, ""},
        {kC1, "概率区间", "区间|01", std::nullopt, odds}, // no database, no odds text
        {kC1, "概率区间", "区间|01", "", odds},
        {kC1, "理论奖金", "01", "#" + kOdds, odds},
        {kC1, "理论奖金", "01", "1.5##2#" + kOdds, odds},
        {kC1, "理论奖金", "01", "1.5# #2#" + kOdds, odds},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.setting);
        TChipStream store;
        TChip chip(store);
        chip.Compound = c.compound;
        chip.Mode = c.mode;
        chip.Setting = c.setting;
        if (c.odds) chip.SetOddsText(*c.odds);
        // Validate returns true exactly when no message is expected; the message is only compared
        // on refusal.
        EXPECT_EQ(chip.Validate(), c.message.empty());
        if (!c.message.empty()) {
            EXPECT_EQ(chip.Message, c.message);
        }
    }
}

// What cannot run is refused with its reason and leaves the current result
// as it was.
TEST(Chip, RefusedRunsLeaveTheResult) {
    const std::string shrink(kMsgShrinkLibraryMissing), setting(kMsgChipSettingIncomplete),
        wrong(kMsgChipCompoundWrong), failed(kMsgChipExecuteFailed);
    struct Case {
        std::string compound;
        const char* mode;
        const char* setting;
        std::string message;
    } cases[] = {
        {"", "全排列", "", wrong},
        {"31,#,13,3,1,10,3,0,1,3,0,31,1,3", "全排列", "", std::string(kMsgChipIncomplete)},
        {"31,0,13,3,1,10,3,0,1,3,0,31,1", "全排列", "", wrong},      // 13 items
        {"31,0,13,3,1,10,3,0,1,3,0,31,1,2", "全排列", "", wrong},    // no such code
        {"31013,0,13,3,1,10,3,0,1,3,0,31,1,3", "全排列", "", wrong}, // five codes
        {"31,0,13,3,1,10,3,0,1,3,0,31,1,*", "全排列", "", wrong},
        {kC1, "不存在", "", "对不起，没有投注方式“不存在”！"},
        {kC1, "加胆缩水", "中14保13", failed}, // no ":" before the mask
        {kC1, "加胆缩水", "中14保13:YYnnnnnnnnnnnn", shrink},
        {kC1, "标准缩水", "中14保13", shrink},
        {kC1, "复式缩水", "中14保12", shrink},
        {kC1, "智能胆拖", "10", shrink},
        {kC1, "普通胆拖", "", setting},
        {kC1, "普通胆拖", "6", setting},
        {kC1, "普通胆拖", "a-10", setting},
        {kC1, "分组胆拖", "YYnnnnnnnnnnnn:1", setting},
        {kC1, "复式胆拖", "3,0,1,3,1,1,3,0,1,3,0,3,1,3", setting},
        {kC1, "复式胆拖", ":1-2", setting},
        {kC1, "冷号注水", "0,1,,0,,3,,1,,,1,,,1:x-2", setting},
        {kC1, "分组叠加", "YYY:1-2;nnn", setting},
        {kC1, "概率区间", "排名|1-10", setting},
        {kC1, "概率区间", "区间|01,a", setting},
        {kC1, "理论奖金", "", setting},
        {kC1, "概率区间", "区间|01", std::string(kMsgChipOddsIncomplete)}, // no odds
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.compound + " " + c.mode + " " + c.setting);
        // Preloaded with one single and one compound "(01)" record, giving totals {3,2,1} that a
        // refused run must keep.
        TChipStream store = testing::StoreOf({"33333333333333", "(01)1111111111111"});
        TChip chip(store);
        // Odds are given in every case except the no-odds one, so each case fails for its own
        // reason.
        if (c.message != kMsgChipOddsIncomplete) chip.SetOddsText(kOdds);
        chip.Compound = c.compound;
        chip.Mode = c.mode;
        chip.Setting = c.setting;
        // A refusal returns -1, unlike a run that generates nothing, which returns 0.
        EXPECT_EQ(chip.Execute(), -1);
        EXPECT_EQ(chip.Message, c.message);
        EXPECT_EQ(Of(store), (Totals{3, 2, 1}));
    }
}

// An item is a set of codes, the first written its banker: one of four codes,
// or with a code written twice, generates what the item of its codes in
// first-written order does.
TEST(Chip, ItemsWithACodeTwiceActAsTheirCodes) {
    // "3100", "11" and "1031" repeat a code; codes holds the same items with repeats dropped, in
    // first-written order.
    const char* const compound = "3100,0,11,3,1,1031,3,0,1,3,0,31,1,3";
    const char* const codes = "310,0,1,3,1,103,3,0,1,3,0,31,1,3";
    // Index 1 is the second code of position 1; index 17 = 3*5+2 is the third code of position 6.
    std::string overlay(42, 'n'); // the second code of match 1, the third of match 6
    overlay[1] = overlay[17] = 'Y';
    overlay += ":1-1";
    const std::pair<const char*, std::string> modes[] = {
        {"全排列", ""}, {"普通胆拖", "11-13"}, {"标准注水", "13-14"}, {"分组叠加", overlay}};
    for (const auto& [mode, setting] : modes) {
        SCOPED_TRACE(mode);
        // The items with repeated codes must generate exactly what the deduplicated items do.
        TGenerated run(compound, mode, setting), expected(codes, mode, setting);
        // Guards against both runs failing in the same way and comparing equal.
        ASSERT_GT(expected.result, 0) << expected.chip.Message;
        EXPECT_EQ(run.result, expected.result) << run.chip.Message;
        EXPECT_EQ(TextsOf(run.store), TextsOf(expected.store));
        EXPECT_EQ(Of(run.store), Of(expected.store));
    }
}

TEST(Chip, ExecuteStepsAndSettings) {
    TChipStream store = testing::StoreOf({"33333333333333"});
    testing::TRecordingProgress progress;
    TChip chip(store, nullptr, &progress);
    chip.Compound = kC1;
    chip.Mode = "全排转换";
    // Execute empties the store before running, so the preloaded bet is gone even though the mode
    // generates nothing.
    EXPECT_EQ(chip.Execute(), 0); // no bets, and the result emptied
    EXPECT_EQ(chip.Message, kMsgChipExecuteFailed);
    EXPECT_EQ(Of(store), (Totals{0, 0, 0}));
    // Progress received exactly one status text, for the betting step.
    EXPECT_EQ(progress.texts, std::vector<std::string>{StatusText("进行投注操作")});
    // Execute parsed the compound into Items and PosCount even though no bets followed.
    EXPECT_EQ(chip.Items, ItemsOf(kC1));
    EXPECT_EQ(chip.PosCount, kMatches);
    // "加胆缩水" splits level and mask
    chip.Mode = "加胆缩水";
    chip.Setting = "中14保12:YYnnnnnnnnnnnn";
    // Splits the setting at ":" into Setting and KeepMask. A second call fails because Setting no
    // longer holds ":".
    EXPECT_TRUE(chip.PrepareSetting());
    EXPECT_EQ(chip.Setting, "中14保12");
    EXPECT_EQ(chip.KeepMask, "YYnnnnnnnnnnnn");
    EXPECT_FALSE(chip.PrepareSetting());
    chip.ResultFile = "x";
    chip.Message = "m";
    // Reset clears mode, setting and message, restores the default mask and result file name, and
    // keeps the compound.
    chip.Reset();
    EXPECT_EQ(chip.KeepMask, kDefaultKeepMask);
    EXPECT_EQ(chip.Mode, "");
    EXPECT_EQ(chip.Setting, "");
    EXPECT_EQ(chip.Message, "");
    EXPECT_EQ(chip.ResultFile, "~CurTZ.tmp");
    EXPECT_EQ(chip.Compound, kC1);
    // a run called on a result that is not empty appends to it
    store.AddText("11111111111111");
    TChip direct(store);
    direct.Compound = kC1;
    // Calling Prepare and RunFullExpand directly skips the emptying done by Execute, so the 16
    // bets go after the existing one.
    direct.Prepare();
    EXPECT_EQ(direct.RunFullExpand(), 16);
    EXPECT_EQ(Of(store), (Totals{17, 17, 0}));
    EXPECT_EQ(TextsOf(store).front(), "11111111111111");
}

// ---- scheme files --------------------------------------------------------------

TEST(Chip, SettingsRoundTripBesideTheFilterSections) {
    testing::TTempDir dir;
    const auto file = dir.Path() / "方案.zcp";
    TFilterFactory scheme(dir.Path());
    // A filter section in a format of its own, which saving the chip settings must leave intact.
    scheme.FilterByName("别家插件")->Text = "自有格式";
    scheme.SetTotalErr(true, 1, 4);
    ASSERT_TRUE(scheme.SaveToFile(file)) << scheme.LastError();

    TChipStream store;
    TChip chip(store);
    chip.Issue = "2024001";
    chip.Compound = kC1;
    chip.Mode = "加胆缩水";
    chip.Setting = "中14保13";
    chip.KeepMask = "YYnnnnnnnnnnnn";
    ASSERT_TRUE(chip.SaveSettings(file)) << chip.Message;
    // The file is read back as GBK lines; the section must hold these nine lines in this order.
    const auto lines = ReadGbkLines(file);
    ASSERT_TRUE(lines);
    const auto at = std::find(lines->begin(), lines->end(), "[投注]");
    ASSERT_LE(at + 9, lines->end());
    const std::vector<std::string> section(at, at + 9);
    EXPECT_EQ(section, (std::vector<std::string>{
                           "[投注]", "彩票期号=2024001", "选号方式=0",
                           std::string("投注复式=") + kC1, "投注方式=加胆缩水", "投注设置=中14保13",
                           "软件=足彩Velquor", "复式保留=YYnnnnnnnnnnnn", "场次选择="}));

    TChip loaded(store);
    // Cleared so the loaded mask can only have come from the file.
    loaded.KeepMask.clear();
    ASSERT_TRUE(loaded.LoadSettings(file)) << loaded.Message;
    EXPECT_EQ(loaded.Issue, "2024001");
    EXPECT_EQ(loaded.Compound, kC1);
    EXPECT_EQ(loaded.Mode, "加胆缩水");
    EXPECT_EQ(loaded.Setting, "中14保13");
    EXPECT_EQ(loaded.KeepMask, "YYnnnnnnnnnnnn");
    TFilterFactory again(dir.Path());
    // The filter section still loads with its one filter and its text unchanged.
    ASSERT_TRUE(again.LoadFromFile(file)) << again.LastError();
    ASSERT_EQ(again.Count(), 1);
    EXPECT_EQ(again.Items(0)->Text, "自有格式");

    // saved again: the section is rewritten in place, an empty mask left out
    loaded.Mode = "全排列";
    // An empty mask is not written, so the mask line from the previous save stays in the file.
    loaded.KeepMask.clear();
    ASSERT_TRUE(loaded.SaveSettings(file));
    TChip third(store);
    ASSERT_TRUE(third.LoadSettings(file));
    EXPECT_EQ(third.Mode, "全排列");
    EXPECT_EQ(third.KeepMask, "YYnnnnnnnnnnnn"); // the line already there is kept
    ASSERT_TRUE(again.LoadFromFile(file));
    EXPECT_EQ(again.Count(), 1);
}

TEST(Chip, SettingsOfOlderFilesAndRefusals) {
    testing::TTempDir dir;
    const auto file = dir.Path() / "old.zcp";
    {
        // The inner block ends the TExtIniFile before the chip reads the file. It writes the issue
        // under the older key name "足彩期号".
        TExtIniFile ini(file);
        ini.WriteString("投注", "足彩期号", "2009050");
        ini.WriteString("投注", "投注方式", "全排列");
    }
    TChipStream store;
    TChip chip(store);
    chip.Setting = "x";
    chip.SelectMode = 5;
    // Keys missing from the file reset Setting, SelectMode and KeepMask instead of keeping their
    // earlier values.
    ASSERT_TRUE(chip.LoadSettings(file));
    EXPECT_EQ(chip.Issue, "2009050");
    EXPECT_EQ(chip.Mode, "全排列");
    EXPECT_EQ(chip.Setting, "");
    EXPECT_EQ(chip.SelectMode, 0);
    EXPECT_EQ(chip.KeepMask, "");

    // A missing file fails, with a message that names the path.
    EXPECT_FALSE(chip.LoadSettings(dir.Path() / "none.zcp"));
    EXPECT_EQ(chip.Message, "对不起，文件不存在：" + (dir.Path() / "none.zcp").string());
    // a line break in a value would make another key
    chip.Setting = "1-2\r\n投注方式=全排列";
    const std::string before = testing::ReadAll(file);
    // A value containing CR LF is refused, and the file stays byte for byte as it was.
    EXPECT_FALSE(chip.SaveSettings(file));
    EXPECT_EQ(chip.Message, "对不起，投注设置“投注设置”含有换行符，无法保存！");
    EXPECT_EQ(testing::ReadAll(file), before);
}

} // namespace
} // namespace velquor
