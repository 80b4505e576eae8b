#include "bets/matrix_shrink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <random>
#include <set>

#include "bets/chip.h"
#include "bets/chip_stream.h"
#include "bets/shrink_kinds.h"
#include "core/a_chip_func.h"
#include "core/lot_func.h"
#include "core/str_util.h"
#include "support/test_support.h"

namespace velquor {
namespace {

namespace fs = std::filesystem;
using testing::TextsOf;

// ---- library files written here, independently of the reader ---------------

void Put32(std::string& out, int64_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out += static_cast<char>((u >> (8 * i)) & 0xFF);
}

// A directory entry as it will stand in the file, rows appended after the
// directory unless the entry says otherwise.
struct TEntry {
    int64_t key;
    std::vector<uint32_t> rows;
    std::optional<int64_t> rowCount = std::nullopt; // written instead of rows.size()
    std::optional<int64_t> position = std::nullopt; // written instead of the real position
};

std::string LibraryBytes(const std::vector<TEntry>& entries) {
    std::string head(32, 'H'), directory, body;
    const int64_t bodyAt = 32 + 119 * 16;
    for (int e = 0; e < 119; ++e) {
        if (e < static_cast<int>(entries.size())) {
            const TEntry& x = entries[e];
            Put32(directory, x.key);
            Put32(directory, x.rowCount.value_or(static_cast<int64_t>(x.rows.size())));
            Put32(directory, x.position.value_or(bodyAt + static_cast<int64_t>(body.size()) + 1));
            Put32(directory, 0);
            for (uint32_t r : x.rows) Put32(body, r);
        } else {
            directory.append(16, '\0'); // key 0 matches no shape
        }
    }
    return head + directory + body;
}

void WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

int64_t Key(int twos, int threes) {
    int64_t k = 1;
    for (int i = 0; i < twos; ++i) k *= 2;
    for (int i = 0; i < threes; ++i) k *= 3;
    return k;
}

// A row from the values of indices 1, 2, ...; later indices hold 1.
uint32_t Row(const std::vector<int>& values) {
    uint32_t row = 0;
    for (int j = 1; j <= 14; ++j) {
        const uint32_t v = j <= static_cast<int>(values.size()) ? values[j - 1] : 1;
        row |= v << (2 * j - 2);
    }
    return row;
}

// Every assignment of the shape: indices 1..threes take 1..3, the next twos
// indices 1..2.
std::vector<std::vector<int>> Assignments(int twos, int threes) {
    std::vector<std::vector<int>> all{{}};
    for (int j = 0; j < threes + twos; ++j) {
        std::vector<std::vector<int>> next;
        for (const auto& a : all)
            for (int v = 1; v <= (j < threes ? 3 : 2); ++v) {
                next.push_back(a);
                next.back().push_back(v);
            }
        all = std::move(next);
    }
    return all;
}

int Distance(const std::vector<int>& a, const std::vector<int>& b) {
    int d = 0;
    for (size_t i = 0; i < a.size(); ++i) d += a[i] != b[i];
    return d;
}

// A covering of the shape at radius k, greedy: every assignment not yet
// covered becomes a row.
std::vector<uint32_t> Covering(int twos, int threes, int k) {
    std::vector<std::vector<int>> rows;
    for (const auto& a : Assignments(twos, threes))
        if (std::none_of(rows.begin(), rows.end(),
                         [&](const auto& r) { return Distance(a, r) <= k; }))
            rows.push_back(a);
    std::vector<uint32_t> out;
    for (const auto& r : rows) out.push_back(Row(r));
    return out;
}

// A library of the level holding greedy coverings of the shapes.
void WriteCoverings(const fs::path& folder, int level,
                    const std::vector<std::pair<int, int>>& shapes) {
    std::vector<TEntry> entries;
    for (auto [twos, threes] : shapes)
        entries.push_back({Key(twos, threes), Covering(twos, threes, level)});
    fs::create_directories(folder);
    WriteFile(MatrixFile(folder, level), LibraryBytes(entries));
}

// The compound with the given items at the first positions, "3" elsewhere.
std::string CompoundOf(const std::vector<std::string>& head) {
    std::vector<std::string> items(head);
    while (items.size() < 14) items.push_back("3");
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) text += (i ? "," : "") + items[i];
    return text;
}

std::vector<TBinChipF> SinglesOf(std::string_view compound) {
    TArrBinChipF out;
    TAChipFunc::ExpandBin(TAChipFunc::CommaToBin(compound), out);
    return out;
}

// Every bet of the compound within level misses of some record of the store.
bool Guarantees(std::string_view compound, const TChipStream& store, int level) {
    const TArrBinChipF kept = store.GetAll();
    for (const auto& bet : SinglesOf(compound))
        if (std::none_of(kept.begin(), kept.end(), [&](const TBinChipF& r) {
                return TLotFunc::MissesUpTo(bet, r, level) <= level;
            }))
            return false;
    return true;
}

struct MatrixShrinkTest : ::testing::Test {
    testing::TTempDir dir;
    fs::path Folder() const { return dir.Path() / "Matrix"; }
};

// ---- MatrixShrink ------------------------------------------------------------------

TEST_F(MatrixShrinkTest, RefusalsSayWhyAndWriteNothing) {
    WriteCoverings(Folder(), 1, {{1, 0}, {0, 2}, {1, 1}});
    std::vector<TEntry> emptyEntry{{Key(1, 1), {}}};
    WriteFile(MatrixFile(Folder(), 2), LibraryBytes(emptyEntry));
    const std::string c11 = CompoundOf({"31", "310"});
    struct Case {
        std::string compound;
        int level;
        std::string mask;
        std::string_view message;
    } cases[] = {
        {CompoundOf({}), 1, "nnnnnnnnnnnnnn", kMsgShrinkNoMatrix},    // key 1
        {c11, 1, "YYnnnnnnnnnnnn", kMsgShrinkNoMatrix},               // all kept: key 1
        {CompoundOf({"31", "310", "10"}), 1, "", kMsgShrinkNoMatrix}, // no entry for 2*2*3
        {c11, 2, "", kMsgShrinkNoMatrix},                             // entry with 0 rows
        {c11, 3, "", kMsgShrinkLibraryMissing},
        {"31,310,3,3,3,3,3,3,3,3,3,3,3", 1, "", kMsgShrinkCompoundWrong}, // 13 items
        {"31,,3,3,3,3,3,3,3,3,3,3,3,3", 1, "", kMsgShrinkCompoundWrong},  // an empty item
        {CompoundOf({"31", "2"}), 1, "", kMsgShrinkCompoundWrong},        // no such code
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.compound + " " + c.mask + " " + std::to_string(c.level));
        TChipStream store = testing::StoreOf({"33333333333333"});
        std::string message;
        EXPECT_EQ(MatrixShrink(c.compound, store, c.level, c.mask, Folder(), message), -1);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(TextsOf(store), std::vector<std::string>{"33333333333333"});
    }
}

// Three-code positions take the first indices, then two-code ones; a row's
// value picks the code written at that rank.
TEST_F(MatrixShrinkTest, RowsPickCodesByShapeIndex) {
    fs::create_directories(Folder());
    // pos 2 (three codes) is index 1, pos 1 and 3 (two codes) are 2 and 3.
    WriteFile(MatrixFile(Folder(), 1),
              LibraryBytes({{Key(2, 1), {Row({3, 2, 1}), Row({1, 1, 2})}}}));
    TChipStream store;
    std::string message;
    EXPECT_EQ(MatrixShrink(CompoundOf({"31", "310", "10"}), store, 1, "", Folder(), message), 2);
    EXPECT_EQ(TextsOf(store), (std::vector<std::string>{"10133333333333", "33033333333333"}));
}

// An item of four codes is cut in three parts of round(4 / 3) = 1 character,
// the third taking the rest; a part repeating another is no further choice.
TEST_F(MatrixShrinkTest, LongItemsAreCutInThree) {
    fs::create_directories(Folder());
    WriteFile(MatrixFile(Folder(), 1),
              LibraryBytes(
                  {{Key(1, 1), {Row({1, 1}), Row({2, 2}), Row({3, 1})}}, {Key(0, 1), {Row({1})}}}));
    const auto shrink = [&](const std::vector<std::string>& items, std::string& message) {
        TChipStream store;
        const int64_t n = MatrixShrink(CompoundOf(items), store, 1, "", Folder(), message);
        if (n >= 0) {
            EXPECT_EQ(n, store.TotalBets());
        }
        return std::make_pair(n, TextsOf(store));
    };
    // Shrunk as the items of their parts.
    const std::pair<std::vector<std::string>, std::vector<std::string>> same[] = {
        {{"31", "3100"}, {"31", "310"}},
        {{"31", "0133"}, {"31", "013"}},
        {{"33", "310"}, {"3", "310"}},
        {{"11", "0000"}, {"1", "0"}}, // no compound position left
    };
    for (const auto& [items, parts] : same) {
        SCOPED_TRACE(items[0] + "," + items[1]);
        std::string message, expectedMessage;
        EXPECT_EQ(shrink(items, message), shrink(parts, expectedMessage));
        EXPECT_EQ(message, expectedMessage);
    }
    // Parts of different sizes: the bets counted are those written.
    std::string message;
    EXPECT_EQ(
        shrink({"31", "0313"}, message),
        std::make_pair(int64_t{4}, std::vector<std::string>{"30333333333333", "13333333333333",
                                                            "3(13)333333333333"}));
}

TEST_F(MatrixShrinkTest, KeptPositionsStayCompoundInEveryRow) {
    fs::create_directories(Folder());
    WriteFile(MatrixFile(Folder(), 1), LibraryBytes({{Key(1, 0), {Row({1}), Row({2})}}}));
    TChipStream store;
    std::string message;
    // Two three-code positions kept: every row counts 9 bets.
    const std::string compound = CompoundOf({"310", "013", "10"});
    EXPECT_EQ(MatrixShrink(compound, store, 1, "YYn", Folder(), message), 2 * 9);
    EXPECT_EQ(TextsOf(store),
              (std::vector<std::string>{"(013)(013)133333333333", "(013)(013)033333333333"}));

    // Through generation: one record per row, each a compound.
    TChip chip(store);
    chip.SetMatrixFolder(Folder());
    chip.Compound = compound;
    chip.Mode = std::string(kModeBankerShrink);
    chip.Setting = "中14保13:YYnnnnnnnnnnnn";
    EXPECT_EQ(chip.Execute(), 18);
    EXPECT_EQ(store.RecordCount(), 2);
    EXPECT_EQ(store.CompoundCount(), 2);
}

// Each level text reads its own file, and the bets kept cover the compound.
TEST_F(MatrixShrinkTest, EveryLevelCoversTheCompound) {
    const std::vector<std::pair<int, int>> shapes{{1, 0}, {0, 1}, {2, 1}, {1, 3}, {3, 2}, {0, 4}};
    for (int level = 1; level <= 3; ++level) WriteCoverings(Folder(), level, shapes);
    const std::vector<std::string> compounds{
        CompoundOf({"1", "03"}),
        CompoundOf({"1", "031"}),
        CompoundOf({"31", "310", "0", "10"}),
        CompoundOf({"31", "310", "0", "013", "1", "130"}),
        CompoundOf({"31", "310", "0", "01", "3", "13", "031"}),
        "3,3,3,3,3,3,3,3,3,310,3,031,103,310",
    };
    const std::map<std::string, int> levels{
        {"中14保13", 1}, {"中14保12", 2}, {"中14保11", 3}, {"其他", 1}};
    for (const auto& compound : compounds)
        for (const auto& [text, level] : levels) {
            SCOPED_TRACE(compound + " " + text);
            TChipStream store;
            TChip chip(store);
            chip.SetMatrixFolder(Folder());
            chip.Compound = compound;
            chip.Mode = std::string(kModeShrink);
            chip.Setting = text;
            const int64_t n = chip.Execute();
            ASSERT_GT(n, 0) << chip.Message;
            EXPECT_EQ(n, store.RecordCount());
            EXPECT_TRUE(Guarantees(compound, store, level));
            // A file of a lower level would not do: the count is that of its own level.
            int twos = 0, threes = 0;
            for (const auto& item : SplitAt(compound, ',')) {
                twos += item.size() == 2;
                threes += item.size() == 3;
            }
            EXPECT_EQ(n, static_cast<int64_t>(Covering(twos, threes, level).size()));
        }
}

TEST_F(MatrixShrinkTest, HostileFilesAreRefused) {
    fs::create_directories(Folder());
    const int64_t k = Key(1, 1);
    const uint32_t good = Row({1, 1});
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"header only", std::string(32, 'H')},
        {"directory cut", LibraryBytes({{k, {good}}}).substr(0, 32 + 16 * 50)},
        {"rows past the end", LibraryBytes({{k, {good}, 1000}})},
        {"rows negative", LibraryBytes({{k, {good}, -1}})},
        {"rows huge", LibraryBytes({{k, {good}, 0x7FFFFFFF}})},
        {"position past the end", LibraryBytes({{k, {good}, std::nullopt, 1 << 30}})},
        {"position 0", LibraryBytes({{k, {good}, std::nullopt, 0}})},
        {"position negative", LibraryBytes({{k, {good}, std::nullopt, -5}})},
        {"file cut in the rows",
         [&] {
             std::string b = LibraryBytes({{k, {good, good}}});
             return b.substr(0, b.size() - 2);
         }()},
        {"more rows than assignments", LibraryBytes({{k, std::vector<uint32_t>(7, good)}})},
        {"value 0", LibraryBytes({{k, {good, Row({1, 0})}}})},
        {"value 3 at two codes", LibraryBytes({{k, {good, Row({1, 3})}}})},
    };
    const std::string compound = CompoundOf({"31", "310"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(MatrixFile(Folder(), 1), c.bytes);
        TChipStream store = testing::StoreOf({"33333333333333"});
        std::string message;
        EXPECT_EQ(MatrixShrink(compound, store, 1, "", Folder(), message), -1);
        EXPECT_FALSE(message.empty());
        EXPECT_EQ(TextsOf(store), std::vector<std::string>{"33333333333333"});
    }
}

// Generation refuses a shrink it cannot run before it empties the result.
TEST_F(MatrixShrinkTest, GenerationKeepsTheResultWhenTheShrinkCannotRun) {
    TChipStream store = testing::StoreOf({"33333333333333"});
    TChip chip(store);
    chip.SetMatrixFolder(Folder());
    chip.Compound = CompoundOf({"31", "310"});
    chip.Mode = std::string(kModeShrink);
    chip.Setting = "中14保13";
    EXPECT_EQ(chip.Execute(), -1);
    EXPECT_EQ(chip.Message, kMsgShrinkLibraryMissing);
    EXPECT_EQ(TextsOf(store), std::vector<std::string>{"33333333333333"});
}

// ---- ShrinkResult -------------------------------------------------------------

TChipStream StoreOfBets(const std::vector<TBinChipF>& bets) {
    TChipStream store;
    for (const auto& b : bets) store.AddBin(b);
    return store;
}

TEST_F(MatrixShrinkTest, GreedyCoveringKeepsCentresCoveringEveryBet) {
    const std::string compound = CompoundOf({"31", "310", "0", "013", "10", "130"});
    // Every second bet, so that kept bets are not only the compound's centres.
    std::vector<TBinChipF> bets;
    for (const auto& b : SinglesOf(compound))
        if (TextIndex(TAChipFunc::BinToGroupText(b)) % 2 == 0) bets.push_back(b);
    // Above 14 the first round runs all the same: the first bet takes every other.
    for (int kind : {1, 2, 3, 5, 14, 15, 16, 17, 18, 19, 20}) {
        SCOPED_TRACE(kind);
        TChipStream store = StoreOfBets(bets);
        TChip chip(store);
        const int64_t n = chip.ShrinkResult(kind);
        EXPECT_EQ(n, store.RecordCount());
        EXPECT_LT(n, static_cast<int64_t>(bets.size()));
        EXPECT_EQ(store.TotalBets(), store.RecordCount());
        EXPECT_EQ(store.CompoundCount(), 0);
        const TArrBinChipF kept = store.GetAll();
        for (const auto& b : bets)
            EXPECT_TRUE(std::any_of(kept.begin(), kept.end(), [&](const TBinChipF& r) {
                return TLotFunc::Misses(b, r) <= kind;
            }));
        // Kept bets keep their former order.
        std::vector<size_t> at;
        for (const auto& r : kept)
            at.push_back(
                static_cast<size_t>(std::find(bets.begin(), bets.end(), r) - bets.begin()));
        EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
        if (kind >= 14) {
            EXPECT_EQ(kept, TArrBinChipF{bets[0]});
        }
    }
    // No shrink of these kinds: the result stays.
    for (int kind : {0, 21, 100, 201, -1}) {
        TChipStream store = StoreOfBets(bets);
        TChip chip(store);
        EXPECT_EQ(chip.ShrinkResult(kind), 0);
        EXPECT_EQ(store.GetAll(), bets);
    }
}

TEST_F(MatrixShrinkTest, GreedyCoveringToleranceZeroKeepsEveryDistinctBet) {
    std::vector<TBinChipF> bets = SinglesOf(CompoundOf({"31", "310", "0", "013"}));
    const TArrBinChipF distinct = bets;
    bets.insert(bets.begin() + 3, bets.begin(), bets.begin() + 4);
    TChipStream store = StoreOfBets(bets);
    TChip chip(store);
    EXPECT_EQ(chip.GreedyShrink(0), static_cast<int64_t>(distinct.size()));
    TArrBinChipF kept = store.GetAll();
    std::set<std::string> texts, expected;
    for (const auto& r : kept) texts.insert(TAChipFunc::BinToGroupText(r));
    for (const auto& r : distinct) expected.insert(TAChipFunc::BinToGroupText(r));
    EXPECT_EQ(texts, expected);
}

TEST_F(MatrixShrinkTest, GreedyCoveringCancelledLeavesTheResult) {
    const std::vector<TBinChipF> bets =
        SinglesOf(CompoundOf({"310", "310", "310", "310", "310", "310", "310", "31"}));
    TChipStream store = StoreOfBets(bets);
    testing::TRecordingProgress progress;
    progress.cancelAt = 200;
    TChip chip(store, nullptr, &progress);
    EXPECT_EQ(chip.ShrinkResult(1), -1);
    EXPECT_EQ(store.GetAll(), bets);
    EXPECT_EQ(progress.max, std::llround(static_cast<double>(bets.size()) / 3));
    EXPECT_EQ(progress.positions, std::vector<int64_t>{200});
    EXPECT_EQ(progress.texts, (std::vector<std::string>{"正在进行缩水处理，请稍等...",
                                                        "正在处理投注结果，请稍等 ..."}));
}

// A cancelled matrix shrink of a result reports -1; what was written stays,
// which at the first poll is nothing.
TEST_F(MatrixShrinkTest, MatrixShrinksOfAResultCancelled) {
    WriteCoverings(Folder(), 1, {{0, 3}});
    WriteCoverings(Folder(), 2, {{0, 3}});
    const std::vector<TBinChipF> bets = SinglesOf(CompoundOf({"310", "310", "310"}));
    for (int kind : {101, 102}) {
        SCOPED_TRACE(kind);
        TChipStream store = StoreOfBets(bets);
        testing::TRecordingProgress progress;
        progress.cancelAt = 0;
        TChip chip(store, nullptr, &progress);
        chip.SetMatrixFolder(Folder());
        EXPECT_EQ(chip.ShrinkResult(kind), -1);
        EXPECT_EQ(store.RecordCount(), 0);
        EXPECT_EQ(store.TotalBets(), 0);
        EXPECT_EQ(progress.texts,
                  (std::vector<std::string>{"正在进行缩水处理，请稍等...", "正在准备缩水处理 ...",
                                            "正在进行缩水处理 ..."}));
    }
}

TEST_F(MatrixShrinkTest, CoveringShrinkKeepsMatrixBetsCoveringTheResult) {
    for (int level = 1; level <= 3; ++level) WriteCoverings(Folder(), level, {{2, 3}});
    // A result of the bets of a compound, less a few.
    std::vector<TBinChipF> bets = SinglesOf(CompoundOf({"31", "310", "0", "013", "10", "103"}));
    bets.erase(bets.begin() + 3, bets.begin() + 9);
    for (int kind : {101, 102, 103}) {
        SCOPED_TRACE(kind);
        TChipStream store = StoreOfBets(bets);
        testing::TRecordingProgress progress;
        TChip chip(store, nullptr, &progress);
        chip.SetMatrixFolder(Folder());
        const int64_t n = chip.ShrinkResult(kind);
        EXPECT_EQ(chip.Message, "");
        EXPECT_EQ(n, store.RecordCount());
        EXPECT_GT(n, 0);
        EXPECT_LT(n, static_cast<int64_t>(bets.size()));
        EXPECT_EQ(store.TotalBets(), store.RecordCount());
        const TArrBinChipF kept = store.GetAll();
        const int level = kind == 101 ? 1 : kind % 100;
        for (const auto& b : bets)
            EXPECT_TRUE(std::any_of(kept.begin(), kept.end(), [&](const TBinChipF& r) {
                return TLotFunc::MissesUpTo(b, r, level) <= level;
            }));
    }
}

// The rows kept are exactly those the row-by-row claim keeps: each row, in the matrix's order,
// takes the bets within the level that no earlier row took, and stays when it took any.
TEST_F(MatrixShrinkTest, CoveringShrinkKeepsTheFirstClaimingRowOfEveryBet) {
    for (int level = 1; level <= 3; ++level) WriteCoverings(Folder(), level, {{3, 3}});
    std::vector<TBinChipF> bets =
        SinglesOf(CompoundOf({"31", "310", "0", "013", "10", "103", "3", "30"}));
    for (size_t i = bets.size(); i-- > 0;)
        if (i % 7 == 2 || i % 5 == 1) bets.erase(bets.begin() + static_cast<long>(i));
    for (int kind : {102, 103}) {
        SCOPED_TRACE(kind);
        const int level = kind % 100;
        TChipStream store = StoreOfBets(bets);
        TChip chip(store);
        chip.SetMatrixFolder(Folder());
        TChipStream matrix;
        ASSERT_GT(chip.ShrinkUnion(store.UnionAll(), level, matrix), 0);
        std::vector<uint8_t> taken(bets.size(), 0);
        TArrBinChipF expected;
        for (const auto& row : matrix.GetAll()) {
            bool used = false;
            for (size_t j = 0; j < bets.size(); ++j)
                if (!taken[j] && TLotFunc::MissesUpTo(bets[j], row, level) <= level)
                    taken[j] = 1, used = true;
            if (used) expected.push_back(row);
        }
        ASSERT_GT(chip.ShrinkResult(kind), 0);
        EXPECT_EQ(store.GetAll(), expected);
    }
}

// The greedy covering as a plain scan over flag arrays, every round over every bet.
TArrBinChipF GreedyByFlags(const TArrBinChipF& bets, int tolerance) {
    const size_t n = bets.size();
    std::vector<uint8_t> removed(n, 0), centre(n, 0);
    int threshold = 14;
    size_t c = 0;
    do {
        centre[c] = 1;
        bool found = false;
        size_t next = c;
        for (size_t i = 0; i < n; ++i) {
            if (removed[i] || centre[i]) continue;
            const int d = TLotFunc::Misses(bets[c], bets[i]);
            if (d <= tolerance)
                removed[i] = 1;
            else if (d > threshold)
                next = i, found = true;
        }
        if (found)
            c = next;
        else
            --threshold;
    } while (threshold >= tolerance);
    TArrBinChipF kept;
    for (size_t i = 0; i < n; ++i)
        if (!removed[i]) kept.push_back(bets[i]);
    return kept;
}

// Random bets of the compound, fixed by the seed, repeats and neighbours included.
TArrBinChipF RandomBetsOf(std::string_view compound, size_t count, uint32_t seed) {
    const TArrBinChipF all = SinglesOf(compound);
    std::mt19937 rng(seed);
    std::uniform_int_distribution<size_t> pick(0, all.size() - 1);
    TArrBinChipF out;
    for (size_t i = 0; i < count; ++i) out.push_back(all[pick(rng)]);
    return out;
}

TEST_F(MatrixShrinkTest, GreedyCoveringKeepsTheBetsOfTheFlagScan) {
    const std::string everything("310,310,310,310,310,310,310,310,310,310,310,310,310,310");
    const struct {
        std::string compound;
        size_t count;
        size_t blankEvery; // records with an empty last position, compared byte by byte
    } stores[] = {
        {everything, 1, 0},
        {everything, 2, 0},
        {everything, 200, 0},
        {everything, 600, 0},
        {CompoundOf({"310", "310", "310", "31", "10", "310", "03"}), 900, 0},
        {CompoundOf({"31", "10", "30"}), 40, 0},
        {everything, 150, 4},
    };
    uint32_t seed = 11;
    for (const auto& s : stores) {
        TArrBinChipF bets = RandomBetsOf(s.compound, s.count, seed++);
        for (size_t i = 0; s.blankEvery && i < bets.size(); i += s.blankEvery) bets[i][13] = 0;
        for (int tolerance : {0, 1, 2, 3, 4, 6, 9, 13, 14, 15, 20}) {
            SCOPED_TRACE(::testing::Message() << s.count << " bets, tolerance " << tolerance);
            TChipStream store = StoreOfBets(bets);
            TChip chip(store);
            const TArrBinChipF expected = GreedyByFlags(bets, tolerance);
            EXPECT_EQ(tolerance == 0 ? chip.GreedyShrink(0) : chip.ShrinkResult(tolerance),
                      static_cast<int64_t>(expected.size()));
            EXPECT_EQ(store.GetAll(), expected);
        }
    }
}

// Small matrices are compared with the bets row by row, large ones looked up around each bet:
// either way the rows kept are those of the row-by-row claim.
TEST_F(MatrixShrinkTest, CoveringShrinkOfRandomResultsKeepsTheClaimingRows) {
    const struct {
        int twos, threes;
        int kind;
        size_t count;
        bool compoundFirst; // kind 101 covers at level 1 when the result holds a compound
        bool blank = false; // a record with an empty last position: no bet index
    } cases[] = {
        {3, 3, 102, 150, false},      {3, 3, 103, 150, false},      {2, 4, 101, 120, true},
        {0, 7, 102, 700, false},      {0, 7, 101, 700, true},       {0, 7, 103, 50, false},
        {0, 7, 101, 300, true, true}, {3, 3, 103, 80, false, true},
    };
    uint32_t seed = 5;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.twos << "x2 " << c.threes << "x3 kind " << c.kind);
        const int level = c.kind == 101 ? 1 : c.kind % 100;
        const fs::path folder = dir.Path() / ("M" + std::to_string(seed));
        WriteCoverings(folder, level, {{c.twos, c.threes}});
        std::vector<std::string> head(static_cast<size_t>(c.threes), "310");
        for (int i = 0; i < c.twos; ++i) head.push_back(i % 2 ? "10" : "31");
        const std::string compound = CompoundOf(head);
        // Every code of the compound in the result, so that its union is the compound.
        TArrBinChipF bets = RandomBetsOf(compound, c.count, seed++);
        const TArrBinChipF singles = SinglesOf(compound);
        bets.push_back(singles.front());
        bets.push_back(singles.back());
        if (c.blank) bets[bets.size() / 2][13] = 0;
        // Two bets of the compound in one record.
        TBinChipF pair = singles[0];
        for (int i = 0; i < 14; ++i) pair[i] |= singles[1][i];
        TChipStream store;
        if (c.compoundFirst) store.AddBin(pair);
        for (const auto& b : bets) store.AddBin(b);
        TChip chip(store);
        chip.SetMatrixFolder(folder);
        TChipStream matrix;
        ASSERT_GT(chip.ShrinkUnion(store.UnionAll(), level, matrix), 0);
        TArrBinChipF all;
        if (c.compoundFirst) TAChipFunc::ExpandBin(pair, all);
        all.insert(all.end(), bets.begin(), bets.end());
        std::vector<uint8_t> taken(all.size(), 0);
        TArrBinChipF expected;
        for (const auto& row : matrix.GetAll()) {
            bool used = false;
            for (size_t j = 0; j < all.size(); ++j)
                if (!taken[j] && TLotFunc::MissesUpTo(all[j], row, level) <= level)
                    taken[j] = 1, used = true;
            if (used) expected.push_back(row);
        }
        const bool allTaken = std::all_of(taken.begin(), taken.end(), [](uint8_t t) { return t; });
        ASSERT_GT(chip.ShrinkResult(c.kind), 0);
        EXPECT_EQ(chip.Message, allTaken ? "" : kMsgShrinkFailed);
        EXPECT_EQ(store.GetAll(), expected);
    }
}

// A matrix that does not cover the result is said; the bets kept stay.
TEST_F(MatrixShrinkTest, CoveringShrinkSaysWhenTheMatrixFails) {
    fs::create_directories(Folder());
    WriteFile(MatrixFile(Folder(), 2), LibraryBytes({{Key(0, 3), {Row({1, 1, 1})}}}));
    const std::vector<TBinChipF> bets = SinglesOf(CompoundOf({"310", "310", "310"}));
    TChipStream store = StoreOfBets(bets);
    TChip chip(store);
    chip.SetMatrixFolder(Folder());
    EXPECT_EQ(chip.ShrinkResult(102), 1);
    EXPECT_EQ(chip.Message, kMsgShrinkFailed);

    // Without the library the result is left as it was.
    TChipStream other = StoreOfBets(bets);
    TChip missing(other);
    missing.SetMatrixFolder(dir.Path() / "none");
    EXPECT_EQ(missing.ShrinkResult(103), -1);
    EXPECT_EQ(missing.Message, kMsgShrinkLibraryMissing);
    EXPECT_EQ(other.GetAll(), bets);
}

TEST_F(MatrixShrinkTest, NearestShrinkOfItsOwnMatrixReturnsThatMatrix) {
    WriteCoverings(Folder(), 1, {{1, 2}, {2, 2}});
    const std::string compound = CompoundOf({"3", "310", "01", "013"});
    TChipStream matrix;
    std::string message;
    ASSERT_GT(MatrixShrink(compound, matrix, 1, "", Folder(), message), 0) << message;
    // The matrix of the result's own union.
    const std::string all = matrix.UnionAll();
    TChipStream store;
    ASSERT_GT(MatrixShrink(all, store, 1, "", Folder(), message), 0) << message;
    ASSERT_EQ(store.UnionAll(), all);
    TArrBinChipF expected = store.GetAll();
    std::sort(expected.begin(), expected.end(), [](const TBinChipF& a, const TBinChipF& b) {
        return TextIndex(TAChipFunc::BinToGroupText(a)) < TextIndex(TAChipFunc::BinToGroupText(b));
    });
    TChip chip(store);
    chip.SetMatrixFolder(Folder());
    EXPECT_EQ(chip.ShrinkResult(101), static_cast<int64_t>(expected.size()));
    EXPECT_EQ(chip.Message, "");
    EXPECT_EQ(store.GetAll(), expected);
}

// On the shipped library, whose matrices hold rows one position apart, every
// bet goes to a matrix bet at the least distance: itself when it is one.
TEST_F(MatrixShrinkTest, NearestShrinkOnTheShippedLibraryTakesANearestMatrixBet) {
    const fs::path shipped = fs::path(VELQUOR_SOURCE_SHARE_DIR) / "Matrix";
    if (!fs::exists(MatrixFile(shipped, 1))) GTEST_SKIP() << "no library shipped";
    // Five three-code positions: the shipped matrix takes every code of the
    // first with each word of a code of length 4, so rows stand one apart there.
    const auto all = SinglesOf(CompoundOf({"310", "013", "130", "103", "031"}));
    std::vector<TBinChipF> bets;
    for (size_t i = 0; i < all.size(); i += 7) bets.push_back(all[i]);
    TChipStream store = StoreOfBets(bets);
    TChip chip(store);
    chip.SetMatrixFolder(shipped);
    TChipStream matrix;
    ASSERT_GT(chip.ShrinkUnion(store.UnionAll(), 1, matrix), 0) << chip.Message;
    const TArrBinChipF rows = matrix.GetAll();
    ASSERT_GT(chip.ShrinkResult(kShrinkNearest), 0);
    EXPECT_EQ(chip.Message, "");
    const TArrBinChipF kept = store.GetAll();
    for (const auto& k : kept) EXPECT_NE(std::find(rows.begin(), rows.end(), k), rows.end());
    for (const auto& b : bets) {
        int nearest = kMatches;
        for (const auto& m : rows) nearest = std::min(nearest, TLotFunc::Misses(b, m));
        EXPECT_TRUE(
            std::any_of(kept.begin(), kept.end(),
                        [&](const TBinChipF& k) { return TLotFunc::Misses(b, k) == nearest; }))
            << TAChipFunc::BinToGroupText(b) << " nearest " << nearest;
    }
}

TEST_F(MatrixShrinkTest, NearestShrinkFailureLeavesNoBets) {
    fs::create_directories(Folder());
    // A lone row: bets two positions away find no matrix bet.
    WriteFile(MatrixFile(Folder(), 1), LibraryBytes({{Key(0, 3), {Row({1, 1, 1})}}}));
    TChipStream store = StoreOfBets(SinglesOf(CompoundOf({"310", "310", "310"})));
    TChip chip(store);
    chip.SetMatrixFolder(Folder());
    EXPECT_EQ(chip.ShrinkResult(101), 0);
    EXPECT_EQ(chip.Message, kMsgShrinkFailed);
    EXPECT_EQ(store.RecordCount(), 0);
}

} // namespace
} // namespace velquor

namespace velquor {
namespace {

// The banker-drag bets first, then the matrix bets not among them.
TEST_F(MatrixShrinkTest, SmartBankerDragAddsTheMatrixBets) {
    WriteCoverings(Folder(), 1, {{1, 1}});
    TChipStream store = testing::StoreOf({"(01)1111111111111"});
    TChip chip(store);
    chip.SetMatrixFolder(Folder());
    chip.Compound = CompoundOf({"31", "310"});
    chip.Mode = std::string(kModeSmartBankerDrag);
    chip.Setting = "13";
    EXPECT_EQ(chip.Execute(), 5);
    EXPECT_EQ(TextsOf(store),
              (std::vector<std::string>{"30333333333333", "31333333333333", "13333333333333",
                                        "33333333333333", "11333333333333"}));
    EXPECT_EQ(store.CompoundCount(), 0);
    chip.Setting = "x";
    EXPECT_EQ(chip.Execute(), -1);
    EXPECT_EQ(chip.Message, kMsgChipSettingIncomplete);
    EXPECT_EQ(store.TotalBets(), 5);
}

} // namespace
} // namespace velquor
