#include "analysis/shot_query.h"

#include <gtest/gtest.h>

#include <fstream>

#include "bets/chip_stream.h"
#include "core/a_chip_func.h"
#include "core/text_codec.h"
#include "data/draw_records.h"
#include "data/issue_db.h"
#include "data/lot_issue.h"
#include "support/test_support.h"

namespace velquor {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;
using testing::StoreOf;
using testing::TextsOf;

const fs::path kDrawFile = fs::path(VELQUOR_FIXTURE_DIR) / "draws" / "draw_records.txt";

int64_t Binomial(int n, int k) {
    if (k < 0 || k > n) return 0;
    int64_t r = 1;
    for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
    return r;
}

int64_t Power3(int n) {
    int64_t r = 1;
    while (n-- > 0) r *= 3;
    return r;
}

// Every single bet of the pool, one record each.
const TChipStream& WholeSpace() {
    static const TChipStream store = [] {
        TArrBinChipF all;
        TAChipFunc::ExpandBin(TAChipFunc::FullBin(), all);
        TChipStream s;
        s.SetAll(all, kSpaceSize);
        return s;
    }();
    return store;
}

TShotQuery Checked(const TChipStream& store, std::string_view code, int minHits, int maxHits,
                   TShotBonuses bonuses = {}) {
    TShotQuery q;
    q.Prepare(minHits, maxHits, bonuses);
    const auto bin = QueryCodeBin(code);
    EXPECT_TRUE(bin) << code;
    if (bin) {
        EXPECT_TRUE(q.Run(store, *bin));
    }
    return q;
}

int Voids(std::string_view code) {
    return static_cast<int>(std::count(code.begin(), code.end(), '*'));
}

// With v void matches, 3^v * C(14-v, k-v) * 2^(14-k) bets of the space have
// k right: every code of a void match is right.
void ExpectClosedForm(std::string_view code) {
    const TShotQuery q = Checked(WholeSpace(), code, 0, kMatches);
    const int v = Voids(code);
    ASSERT_EQ(q.Results.size(), static_cast<size_t>(kSpaceSize));
    for (const TWinMod& m : q.Table)
        EXPECT_EQ(m.WinCount, Power3(v) * Binomial(kMatches - v, m.Hits - v) << (kMatches - m.Hits))
            << code << " hits " << m.Hits;
    // Listed by level, record order within a level.
    for (size_t i = 1; i < q.Results.size(); ++i) {
        const auto &a = q.Results[i - 1], &b = q.Results[i];
        ASSERT_TRUE(a.LevelIndex < b.LevelIndex ||
                    (a.LevelIndex == b.LevelIndex && a.RowNo < b.RowNo))
            << i;
    }
}

TEST(ShotQuery, WholeSpaceMeetsTheClosedForm) {
    ExpectClosedForm("31013101310131");
}

TEST(ShotQuery, CodeEntryKeepsOnlyCodesAndWildcards) {
    EXPECT_EQ(CleanQueryCode("3a1 0*#2x31013101310131"), "310*#310131013");
    EXPECT_EQ(CleanQueryCode(""), "");
    EXPECT_FALSE(QueryCodeBin("3101310131013"));
    EXPECT_FALSE(QueryCodeBin("31013101310132"));
    EXPECT_TRUE(QueryCodeBin("#*013#*013#*01"));
}

TEST(ShotQuery, WildcardsAndTheVoidCode) {
    const TChipStream store = StoreOf({"31013101310131", "(310)1013101310131"});
    // "*" gives 14 hits to every bet, "#" none at its match.
    const TShotQuery all = Checked(store, "**************", 14, 14);
    EXPECT_EQ(all.Table[0].WinCount, 4);
    const TShotQuery hash = Checked(store, "#1013101310131", 13, 14);
    EXPECT_EQ(hash.Table[0].WinCount, 0);
    EXPECT_EQ(hash.Table[1].WinCount, 4);
}

TEST(ShotQuery, DefaultRangeWithStoredPrizes) {
    // The draw, a bet one match away, and a compound with both inside it.
    const TChipStream store =
        StoreOf({"31013101310131", "01013101310131", "33333333333333", "(30)1013101310131"});
    const TShotQuery q = Checked(store, "31013101310131", 13, 14, {5000000, 80000, 0});
    ASSERT_EQ(q.Results.size(), 4u);
    std::vector<std::pair<int32_t, int32_t>> rows;
    for (const auto& r : q.Results) rows.emplace_back(r.LevelIndex, r.RowNo);
    EXPECT_EQ(rows, (std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {0, 4}, {1, 2}, {1, 4}}));
    EXPECT_EQ(TAChipFunc::BinToText(q.Results[3].SourceRecord), "(03)1013101310131");
    EXPECT_EQ(q.Summary(), "本次查询结果如下：\r\n\r\n一等奖  2 个，共 10000000 元 \r\n"
                           "二等奖  2 个，共 160000 元 \r\n\r\n奖金合计：10160000 元 ");
}

TEST(ShotQuery, PrizesTheDatabaseLacksAreNotShownAsZero) {
    const TChipStream store = StoreOf({"31013101310131", "31013101310130"});
    const TShotQuery q = Checked(store, "31013101310131", 12, 14);
    EXPECT_EQ(q.Summary(), "本次查询结果如下：\r\n\r\n一等奖  1 个，奖金未知 \r\n"
                           "二等奖  1 个，奖金未知 \r\n中 12 场  0 个，奖金未知 \r\n\r\n"
                           "奖金合计：未知（数据库中没有该期的奖金数据）");
    EXPECT_EQ(q.BonusText(q.Results[0]), "未知");
    // Levels below the third pay nothing, which is known.
    const TShotQuery low = Checked(store, "31013101310131", 0, 11);
    EXPECT_EQ(low.Summary().find("未知"), std::string::npos);
}

// A stored amount is paid as stored, 0 included; only a missing one is
// unknown. The pool pays two levels, so 12 hits pay 0 once the two are known.
TEST(ShotQuery, StoredPrizesAndTheTwelveHitLevel) {
    const TChipStream store = StoreOf({"31013101310131", "31013101310130", "31013101310100"});
    const struct {
        TShotBonuses bonuses;
        const char* lines;
        const char* total;
        const char* queryFile;
    } cases[] = {
        {{500, 20, std::nullopt},
         "一等奖  1 个，共 500 元 \r\n二等奖  1 个，共 20 元 \r\n中 12 场  1 个，共 0 元 ",
         "520 元 ",
         "1,31013101310131,一等奖,500\r\n2,31013101310130,二等奖,20\r\n"
         "3,31013101310100,中 12 场,0\r\n"},
        {{0, 0, std::nullopt},
         "一等奖  1 个，共 0 元 \r\n二等奖  1 个，共 0 元 \r\n中 12 场  1 个，共 0 元 ",
         "0 元 ",
         "1,31013101310131,一等奖,0\r\n2,31013101310130,二等奖,0\r\n"
         "3,31013101310100,中 12 场,0\r\n"},
        {{500, 20, 7},
         "一等奖  1 个，共 500 元 \r\n二等奖  1 个，共 20 元 \r\n中 12 场  1 个，共 7 元 ",
         "527 元 ",
         "1,31013101310131,一等奖,500\r\n2,31013101310130,二等奖,20\r\n"
         "3,31013101310100,中 12 场,7\r\n"},
        // the query file holds a number or nothing, never a word
        {{500, std::nullopt, std::nullopt},
         "一等奖  1 个，共 500 元 \r\n二等奖  1 个，奖金未知 \r\n中 12 场  1 个，奖金未知 ",
         "未知（数据库中没有该期的奖金数据）",
         "1,31013101310131,一等奖,500\r\n2,31013101310130,二等奖,\r\n"
         "3,31013101310100,中 12 场,\r\n"},
    };
    for (const auto& c : cases) {
        const TShotQuery q = Checked(store, "31013101310131", 12, 14, c.bonuses);
        EXPECT_EQ(q.Summary(), "本次查询结果如下：\r\n\r\n" + std::string(c.lines) +
                                   "\r\n\r\n奖金合计：" + c.total)
            << c.lines;
        EXPECT_EQ(q.QueryText(), std::string("注号,投注结果,中奖等级,中奖金额\r\n") + c.queryFile);
    }
}

TEST(ShotQuery, RefusalsAndRangesThatFindNothing) {
    EXPECT_EQ(TShotQuery::StoreRefusal(TChipStream()), kMsgShotEmptyStore);
    EXPECT_EQ(TShotQuery::StoreRefusal(StoreOf({"31013101310131"})), "");
    const TChipStream store = StoreOf({"31013101310131"});
    struct Case {
        int min, max;
    } cases[] = {{14, 13}, {0, 12}};
    for (const auto& c : cases) {
        // A range in reverse includes no level; one below the bet's hits counts zero.
        const TShotQuery q = Checked(store, "31013101310131", c.min, c.max);
        EXPECT_TRUE(q.Results.empty());
        if (c.min > c.max) {
            EXPECT_EQ(q.Summary(), kMsgShotNothingFound);
        } else {
            EXPECT_NE(q.Summary().find("奖金合计：0 元 "), std::string::npos);
        }
    }
    const TShotQuery empty = Checked(TChipStream(), "31013101310131", 0, 14);
    EXPECT_TRUE(empty.Results.empty());
}

TEST(ShotQuery, ACancelledQueryKeepsWhatItFound) {
    testing::TRecordingProgress progress;
    progress.cancelAt = 300;
    TShotQuery q;
    q.Prepare(0, 14, {});
    ASSERT_FALSE(q.Run(WholeSpace(), *QueryCodeBin("31013101310131"), &progress, 1));
    EXPECT_EQ(q.Results.size(), 300u);
    int64_t counted = 0;
    for (const auto& m : q.Table) counted += m.WinCount;
    EXPECT_EQ(counted, 300);
    EXPECT_EQ(progress.max, kSpaceSize);
    EXPECT_EQ(progress.texts.front(), kMsgShotStatus);
}

TEST(ShotQuery, BothExportsWithEmptyAndFullLists) {
    testing::TTempDir dir;
    TShotQuery empty;
    std::string message;
    EXPECT_FALSE(empty.ExportQuery(dir.Path() / "q.csv", message));
    EXPECT_EQ(message, kMsgShotEmptyList);
    EXPECT_FALSE(empty.ExportBets(dir.Path() / "b.txt", message));
    EXPECT_EQ(message, kMsgShotEmptyList);
    EXPECT_FALSE(fs::exists(dir.Path() / "q.csv") || fs::exists(dir.Path() / "b.txt"));

    const TChipStream store = StoreOf({"(30)1013101310131", "31013101310131"});
    const TShotQuery q = Checked(store, "31013101310131", 13, 14, {100, 20, 0});
    ASSERT_TRUE(q.ExportQuery(dir.Path() / "q.csv", message)) << message;
    EXPECT_EQ(GbkToUtf8(ReadAll(dir.Path() / "q.csv")),
              "注号,投注结果,中奖等级,中奖金额\r\n1,31013101310131,一等奖,100\r\n"
              "2,31013101310131,一等奖,100\r\n1,01013101310131,二等奖,20\r\n");
    ASSERT_TRUE(q.ExportBets(dir.Path() / "b.txt", message)) << message;
    TChipStream back;
    EXPECT_EQ(back.LoadFromResultFile(dir.Path() / "b.txt"), 3);
    EXPECT_EQ(TextsOf(back),
              (std::vector<std::string>{"31013101310131", "31013101310131", "01013101310131"}));
}

// The query file is written as it goes: the bytes of the whole text made at
// once, for every level, known and unknown prizes, and more rows than one
// write takes.
TEST(ShotQuery, QueryFileOfEveryLevelHasTheTextsBytes) {
    testing::TTempDir dir;
    // some megabytes of rows
    const TChipStream large = StoreOf({"31013101310131",
                                       "(013)(013)(013)(013)(013)(013)(013)"
                                       "(013)(013)(013)3(01)(01)1",
                                       "(30)1013101310131"});
    const TChipStream small = StoreOf({"31013101310131", "(013)(013)(013)1013101310131"});
    const struct {
        const TChipStream& store;
        int minHits, maxHits;
        TShotBonuses bonuses;
    } cases[] = {
        {large, 0, 14, {100, 20, 0}}, {small, 0, 14, {}}, {large, 13, 14, {5000000, 12000, {}}}};
    const TBinChipF code = *QueryCodeBin("31013101310131");
    for (const auto& c : cases) {
        const TShotQuery q = Checked(c.store, "31013101310131", c.minHits, c.maxHits, c.bonuses);
        std::string message;
        ASSERT_TRUE(q.ExportQuery(dir.Path() / "q.csv", message)) << message;
        const std::string bytes = ReadAll(dir.Path() / "q.csv");
        EXPECT_TRUE(bytes == *Utf8ToGbk(q.QueryText())) << c.minHits << ' ' << bytes.size();

        // counted only, the file made from the store again
        TShotQuery counted;
        counted.KeepAtMost = 1000;
        counted.Prepare(c.minHits, c.maxHits, c.bonuses);
        ASSERT_TRUE(counted.Run(c.store, code));
        EXPECT_EQ(counted.ResultsDropped, q.Results.size() > 1000);
        EXPECT_TRUE(counted.Results.empty() == counted.ResultsDropped);
        EXPECT_EQ(counted.Summary(), q.Summary());
        ASSERT_TRUE(counted.ExportQueryOf(c.store, code, dir.Path() / "r.csv", message)) << message;
        EXPECT_TRUE(ReadAll(dir.Path() / "r.csv") == bytes) << c.minHits;
    }
    TShotQuery none;
    none.KeepAtMost = 0;
    none.Prepare(14, 14, {});
    ASSERT_TRUE(none.Run(testing::StoreOf({"00000000000000"}), code));
    std::string message;
    EXPECT_FALSE(none.ExportQueryOf(testing::StoreOf({"00000000000000"}), code,
                                    dir.Path() / "n.csv", message));
    EXPECT_EQ(message, kMsgShotEmptyList);
    EXPECT_FALSE(fs::exists(dir.Path() / "n.csv"));
}

TEST(ShotQuery, QueryFileFailingPartWayKeepsTheOldFile) {
    testing::TTempDir dir;
    const TChipStream store = StoreOf({"(013)(013)(013)(013)(013)(013)(013)(013)(013)(013)(013)"
                                       "(013)31"});
    const TShotQuery q = Checked(store, "31013101310131", 0, 14, {100, 20, 0});
    const auto file = dir.Path() / "q.csv";
    { std::ofstream(file, std::ios::binary) << "old content"; }
    for (const bool fromStore : {false, true}) {
        std::string message;
        bool saved;
        {
            testing::TFileSizeLimit limit(1 << 20);
            saved = fromStore
                        ? q.ExportQueryOf(store, *QueryCodeBin("31013101310131"), file, message)
                        : q.ExportQuery(file, message);
        }
        EXPECT_FALSE(saved) << fromStore;
        EXPECT_EQ(message, kMsgShotSaveFailed);
        EXPECT_EQ(ReadAll(file), "old content");
        EXPECT_EQ(testing::FolderNames(dir.Path()), std::vector<std::string>{"q.csv"});
    }
}

// The real draws: each draw's own result wins a first prize, the 28 bets one
// match away second prizes, and the whole space meets the closed form.
TEST(ShotQuery, RealDraws) {
    testing::TTestDb t;
    ASSERT_TRUE(TDrawRecords::Import(t.db, kDrawFile).Ok);
    TLotIssue issues(t.db);
    for (std::string_view issue : {"2005014", "2012100", "2019050", "2026029"}) {
        TLotIssueInfo info;
        ASSERT_TRUE(issues.GetIssueInfo(issue, info, false)) << issue;
        const std::string draw = info.Result;
        ASSERT_EQ(draw.size(), 14u) << issue;
        std::vector<std::string> bets{draw};
        for (size_t i = 0; i < draw.size(); ++i)
            for (char code : {'3', '1', '0'})
                if (code != draw[i]) {
                    std::string b = draw;
                    b[i] = code;
                    bets.push_back(b);
                }
        ASSERT_EQ(bets.size(), 29u);
        const TShotQuery q = Checked(StoreOf(bets), draw, 13, 14, ShotBonusesOf(info));
        EXPECT_EQ(q.Table[0].WinCount, 1) << issue;
        EXPECT_EQ(q.Table[1].WinCount, 28) << issue;
        EXPECT_EQ(q.Results.front().RowNo, 1) << issue;
    }
    TLotIssueInfo voided;
    ASSERT_TRUE(issues.GetIssueInfo("2026005", voided, false));
    EXPECT_EQ(Voids(voided.Result), 6);
    ExpectClosedForm(voided.Result);
}

} // namespace
} // namespace velquor
