// Judging bets in blocks against judging them one at a time: the same
// counts from each filter and the same verdicts from the scheme.
#include <gtest/gtest.h>

#include <random>

#include "bets/chip_stream.h"
#include "core/a_chip_func.h"
#include "filters/comm_filter.h"
#include "filters/filter_execution.h"
#include "filters/filter_factory.h"
#include "filters/filter_test_family.h"

namespace velquor {
namespace {

// Mostly plain single bets from a fixed seed, with some that are not plain
// (an empty match, a code 2, two codes at a match) for the per-bet way.
std::vector<uint8_t> RandomRecords(int count, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> records;
    records.reserve(static_cast<size_t>(count) * kRecordSize);
    for (int i = 0; i < count; ++i) {
        TBinChipF bits = IndexBin(static_cast<int32_t>(rng() % kSpaceSize));
        if (i % 97 == 5) bits[rng() % kMatches] = 0;
        if (i % 89 == 7) bits[rng() % kMatches] = 4;
        if (i % 83 == 11) bits[rng() % kMatches] = 3;
        records.insert(records.end(), bits.begin(), bits.end());
    }
    return records;
}

std::vector<uint8_t> PerBetVerdicts(TFilterFactoryBase& scheme, const std::vector<uint8_t>& recs) {
    std::vector<uint8_t> removed;
    std::string text;
    for (size_t at = 0; at < recs.size(); at += kRecordSize) {
        TBinChipF bits;
        std::copy_n(recs.begin() + static_cast<ptrdiff_t>(at), kRecordSize, bits.begin());
        removed.push_back(scheme.IsFilteredOut(TCurrentBet::FromBits(bits, text)) ? 1 : 0);
    }
    return removed;
}

// A position filter that takes the block way bet by bet, to mix with the
// common filter in one scheme.
class TBlockPositionFilter : public testing::TPositionFilter {
public:
    using TPositionFilter::TPositionFilter;
    bool HasBlockPath() const override { return true; }
};

std::string AllRows() {
    TCommFltPageModel page;
    for (auto& row : page.Rows) row.Checked = true;
    return page.GetFilterText();
}

std::string AllNames() {
    std::string names;
    for (const auto& row : CommFilterRows()) names += std::string(row.Indicator) + "|";
    return names;
}

struct TCommCase {
    std::string text;
    std::string errNames;
    bool total;
    int32_t min, max;
};

std::vector<TCommCase> CommCases() {
    std::vector<TCommCase> cases;
    // each row alone with its usual range, tolerant or not
    for (const auto& row : CommFilterRows()) {
        const std::string line = std::string(row.Indicator) + ":" + std::to_string(row.DefMin) +
                                 "~" + std::to_string(row.DefMax) + ";";
        cases.push_back({line, "", false, 0, 0});
        cases.push_back({line, std::string(row.Indicator) + "|", true, 0, 0});
    }
    const std::string all = AllRows();
    cases.push_back({all, "", false, 0, 0});
    cases.push_back({all, "", true, 0, 15});
    cases.push_back({all, AllNames(), true, 0, 2});
    cases.push_back({all, AllNames(), true, 2, 5}); // too few failures removes too
    cases.push_back({all, "胜场数|积分和|断点数|胜平连号|平负连号|", true, 1, 3});
    cases.push_back({all, AllNames(), false, 0, 0});
    // narrow ranges and a reversed one
    cases.push_back(
        {"胜场数:5~5;平场数:4~3;邻号乘积和:30~40;号码位积和:100~150;", "胜场数|", true, 0, 1});
    cases.push_back(
        {"胜平连号:4~6;胜负连号:4~6;平负连号:3~5;主场连胜:2~3;", AllNames(), true, 1, 2});
    cases.push_back({"", "", false, 0, 0});
    return cases;
}

TEST(FilterBlocks, CommonFilterCountsAndVerdictsMatchPerBet) {
    const auto records = RandomRecords(5000, 20261215);
    const int64_t n = static_cast<int64_t>(records.size() / kRecordSize);
    for (const auto& c : CommCases()) {
        TFilterFactory scheme;
        TFilter* f = scheme.FilterByName(kCommonFilterName);
        f->Text = c.text;
        f->SetOwnToleranceText(c.errNames);
        scheme.SetTotalErr(c.total, c.min, c.max);
        ASSERT_TRUE(f->Init()) << c.text;
        ASSERT_TRUE(scheme.JudgesInBlocks()) << c.text;

        // the filter's own counts, block by block
        TBetBlock block;
        std::vector<int32_t> e(TBetBlock::kCapacity), s(TBetBlock::kCapacity);
        std::string text;
        for (int64_t first = 0; first < n; first += TBetBlock::kCapacity) {
            const int64_t count = std::min(TBetBlock::kCapacity, n - first);
            block.Load(records.data() + first * kRecordSize, count);
            f->EvaluateBlock(block, e.data(), s.data());
            for (int64_t i = 0; i < count; ++i) {
                int32_t pe = -1, ps = -1;
                f->Evaluate(TCurrentBet::FromBits(block.BitsOf(i), text), pe, ps);
                ASSERT_EQ(e[i], pe) << c.text << " " << c.errNames << " bet " << first + i;
                ASSERT_EQ(s[i], ps) << c.text << " bet " << first + i;
            }
        }
        std::vector<uint8_t> removed(static_cast<size_t>(n), 7);
        scheme.JudgeBlock(records.data(), n, removed.data());
        EXPECT_EQ(removed, PerBetVerdicts(scheme, records))
            << c.text << " " << c.errNames << " " << c.min << "-" << c.max;
    }
}

// The scheme's rules across filters: this-level and over-tolerance, the cap
// of one error, a filter outside the total tolerance deciding at once, the
// total bounds.
TEST(FilterBlocks, SchemeRulesAcrossFiltersMatchPerBet) {
    const auto records = RandomRecords(3000, 7);
    const int64_t n = static_cast<int64_t>(records.size() / kRecordSize);
    struct {
        const char* position;
        bool positionInTotal;
        const char* comm;
        const char* errNames;
        bool total;
        int32_t min, max;
    } cases[] = {
        {"1=3\r\n2=1", true, "胜场数:3~9;积分和:9~32;", "", true, 0, 1},
        {"1=3\r\n2=1", false, "胜场数:3~9;积分和:9~32;", "胜场数|积分和|", true, 0, 3},
        {"E|1-2\r\n1=3\r\n2=1\r\n3=0", true, "断点数:6~11;", "断点数|", true, 1, 2},
        {"S|0-1\r\nG1=3\r\nG2=3\r\n5=0", true, "胜平连号:2~10;平场数:2~6;", "平场数|", true, 0, 2},
        {"E|0-1\r\n4=1\r\n5=1", false, "连号个数:2~6;", "连号个数|", false, 0, 0},
        {"G1=3\r\nG2=0", true, "积分和:12~30;", "积分和|", true, 2, 4},
    };
    for (const auto& c : cases) {
        TFilterFactory scheme;
        TFilter* comm = scheme.FilterByName(kCommonFilterName);
        comm->Text = c.comm;
        comm->SetOwnToleranceText(c.errNames);
        TFilter* pos = scheme.Add(std::make_unique<TBlockPositionFilter>("定位过滤"));
        pos->Text = c.position;
        pos->InTotalErr = c.positionInTotal;
        scheme.SetTotalErr(c.total, c.min, c.max);
        ASSERT_TRUE(comm->Init());
        ASSERT_TRUE(pos->Init()) << c.position;
        ASSERT_TRUE(scheme.JudgesInBlocks());
        std::vector<uint8_t> removed(static_cast<size_t>(n), 7);
        scheme.JudgeBlock(records.data(), n, removed.data());
        EXPECT_EQ(removed, PerBetVerdicts(scheme, records)) << c.position << " " << c.comm;
    }
}

// One worker or two: the same stores, byte for byte, whether the scheme is
// judged in blocks or bet by bet.
TEST(FilterBlocks, OneAndTwoWorkersGiveTheSameStores) {
    const auto records = RandomRecords(150000, 99);
    TArrBinChipF bets(records.size() / kRecordSize);
    for (size_t i = 0; i < bets.size(); ++i)
        std::copy_n(records.begin() + static_cast<ptrdiff_t>(i * kRecordSize), kRecordSize,
                    bets[i].begin());
    for (bool blocks : {true, false}) {
        TFilterFactory scheme;
        TFilter* comm = scheme.FilterByName(kCommonFilterName);
        // an indicator without a mask form keeps the filter bet by bet
        comm->Text = AllRows() + (blocks ? "" : "数字AC值:0~3;");
        comm->SetOwnToleranceText("胜场数|积分和|断点数|数字AC值|");
        scheme.SetTotalErr(true, 0, 1);
        ASSERT_TRUE(comm->Init());
        ASSERT_EQ(scheme.JudgesInBlocks(), blocks);
        TChipStream one, oneRemoved, two, twoRemoved;
        one.SetAll(bets, static_cast<int32_t>(bets.size()));
        two.SetAll(bets, static_cast<int32_t>(bets.size()));
        ASSERT_TRUE(TFilterExecution::FilterLoop(one, oneRemoved, scheme, nullptr, 1));
        ASSERT_TRUE(TFilterExecution::FilterLoop(two, twoRemoved, scheme, nullptr, 2));
        EXPECT_EQ(one.Block(), two.Block()) << blocks;
        EXPECT_EQ(oneRemoved.Block(), twoRemoved.Block()) << blocks;
        EXPECT_EQ(one.RecordCount() + oneRemoved.RecordCount(), 150000);
        EXPECT_GT(one.RecordCount(), 0);
        EXPECT_GT(oneRemoved.RecordCount(), 0);
    }
}

} // namespace
} // namespace velquor
