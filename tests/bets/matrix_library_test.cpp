#include "bets/matrix_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <tuple>

#include "bets/covering_bounds.h"
#include "bets/matrix_shrink.h"

namespace velquor {
namespace {

// A row from per-index values 1..3.
uint32_t Row(std::initializer_list<int> values) {
    uint32_t row = 0;
    int j = 1;
    for (int v : values) row |= static_cast<uint32_t>(v) << (2 * j++ - 2);
    return row;
}

// The ternary Hamming code of length 4: x3 = x1 + x2, x4 = x1 + 2·x2 (mod 3).
std::vector<uint32_t> TernaryHamming4() {
    std::vector<uint32_t> rows;
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            rows.push_back(Row({a + 1, b + 1, (a + b) % 3 + 1, (a + 2 * b) % 3 + 1}));
    return rows;
}

TEST(MatrixLibrary, CoverageOfKnownCodes) {
    auto hamming = TernaryHamming4();
    EXPECT_TRUE(TMatrixLibrary::Covers(hamming, 0, 4, 1));
    // A perfect code: without one word, that word and its eight neighbours go
    // uncovered; at radius 2 only the word itself (3 from every other word).
    hamming.pop_back();
    EXPECT_EQ(TMatrixLibrary::Uncovered(hamming, 0, 4, 1), 9);
    EXPECT_EQ(TMatrixLibrary::Uncovered(hamming, 0, 4, 2), 1);
    // One ternary position, then two binary ones: {000, 111} leaves 201 and
    // 210 two away from both words.
    const std::vector<uint32_t> mixed{Row({1, 1, 1}), Row({2, 2, 2})};
    EXPECT_EQ(TMatrixLibrary::Uncovered(mixed, 2, 1, 1), 2);
    EXPECT_TRUE(TMatrixLibrary::Covers(mixed, 2, 1, 2));
    // A value beyond the position's codes is no point of the space.
    EXPECT_FALSE(TMatrixLibrary::Covers({Row({3})}, 1, 0, 0));
}

TEST(MatrixLibrary, ShapesAndBounds) {
    const auto shapes = TMatrixLibrary::Shapes();
    EXPECT_EQ(shapes.size(), 119u);
    EXPECT_EQ(shapes.front().Key, 2);
    EXPECT_EQ(CoveringBound(3, 13, 1)->Upper, 59049);
    EXPECT_EQ(CoveringBound(3, 11, 2)->Upper, 729);
    EXPECT_FALSE(CoveringBound(3, 15, 1));
    // Any shape: listed for pure ones; one row up to the radius; two rows one
    // position longer with a binary position; unknown otherwise.
    struct Case {
        int twos, threes, r;
        std::optional<std::pair<int64_t, int64_t>> bound;
    } cases[] = {
        {0, 11, 2, {{729, 729}}}, {10, 0, 1, {{107, 120}}}, {2, 0, 3, {{1, 1}}},
        {1, 2, 3, {{1, 1}}},      {2, 1, 2, {{2, 2}}},      {3, 1, 3, {{2, 2}}},
        {0, 3, 2, {{3, 3}}},      {2, 2, 2, std::nullopt},  {1, 1, 1, {{2, 2}}},
        {0, 0, 1, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto b = ShapeBound(c.twos, c.threes, c.r);
        EXPECT_EQ(b ? std::optional(std::make_pair(b->Lower, b->Upper)) : std::nullopt, c.bound)
            << c.twos << " " << c.threes << " " << c.r;
    }
}

// Every matrix the program ships covers its shape at its level, and the
// perfect codes stand at their exact sizes.
TEST(MatrixLibrary, ShippedLibraryCoversEveryShape) {
    const std::filesystem::path folder = std::filesystem::path(VELQUOR_SOURCE_SHARE_DIR) / "Matrix";
    if (!std::filesystem::exists(MatrixFile(folder, 1))) GTEST_SKIP() << "no library shipped";
    for (int level = 1; level <= 3; ++level) {
        std::string message;
        const auto shapes = TMatrixLibrary::ReadShapes(folder, level, message);
        ASSERT_TRUE(shapes) << message;
        for (const TMatrixShape& s : *shapes) {
            ASSERT_GT(s.Rows, 0) << level << " " << s.Twos << " " << s.Threes;
            const auto rows = ReadMatrixRows(MatrixFile(folder, level), s.Twos, s.Threes, message);
            ASSERT_TRUE(rows) << message;
            EXPECT_EQ(TMatrixLibrary::Uncovered(*rows, s.Twos, s.Threes, level), 0)
                << level << " " << s.Twos << " " << s.Threes;
            const auto b = s.Twos == 0 ? CoveringBound(3, s.Threes, level) : std::nullopt;
            if (b && b->Lower == b->Upper) {
                EXPECT_EQ(s.Rows, b->Upper) << "optimal ternary " << s.Threes << " " << level;
            }
        }
    }
}

// Rows of every shipped entry by level, two-code and three-code count.
std::map<std::tuple<int, int, int>, int64_t> ShippedSizes() {
    std::map<std::tuple<int, int, int>, int64_t> sizes;
    const std::filesystem::path folder = std::filesystem::path(VELQUOR_SOURCE_SHARE_DIR) / "Matrix";
    for (int level = 1; level <= 3; ++level) {
        std::string message;
        const auto shapes = TMatrixLibrary::ReadShapes(folder, level, message);
        if (!shapes) return {};
        for (const TMatrixShape& s : *shapes) sizes[{level, s.Twos, s.Threes}] = s.Rows;
    }
    return sizes;
}

// Pure shapes: no larger than the best code published up to length 8, within
// 10% of it beyond.
TEST(MatrixLibrary, PureShapesNearTheBestKnownCodes) {
    const auto sizes = ShippedSizes();
    if (sizes.empty()) GTEST_SKIP() << "no library shipped";
    for (const auto& [shape, rows] : sizes) {
        const auto [level, twos, threes] = shape;
        if (twos != 0 && threes != 0) continue;
        const int q = twos ? 2 : 3, n = twos + threes;
        const auto bound = CoveringBound(q, n, level);
        if (!bound) continue;
        const int64_t limit = n <= 8 ? bound->Upper : bound->Upper * 11 / 10;
        EXPECT_LE(rows, limit) << "q=" << q << " n=" << n << " level " << level;
    }
}

// Every entry is no larger than the direct sum of the library's own entries
// for any split of its positions and of its level (level 0 being the whole
// space, and a shape no longer than its level one row).
TEST(MatrixLibrary, NoEntryLargerThanADirectSumOfOthers) {
    const auto sizes = ShippedSizes();
    if (sizes.empty()) GTEST_SKIP() << "no library shipped";
    const auto size = [&](int level, int twos, int threes) -> int64_t {
        if (twos + threes <= level) return 1;
        if (level == 0) {
            int64_t all = 1;
            for (int i = 0; i < twos; ++i) all *= 2;
            for (int i = 0; i < threes; ++i) all *= 3;
            return all;
        }
        return sizes.at({level, twos, threes});
    };
    for (const auto& [shape, rows] : sizes) {
        const auto [level, twos, threes] = shape;
        for (int d1 = 0; d1 <= twos; ++d1)
            for (int t1 = 0; t1 <= threes; ++t1) {
                if (d1 + t1 == 0 || d1 + t1 == twos + threes) continue;
                for (int l1 = 0; l1 <= level; ++l1)
                    EXPECT_LE(rows, size(l1, d1, t1) * size(level - l1, twos - d1, threes - t1))
                        << "level " << level << " d=" << twos << " t=" << threes << " split d1="
                        << d1 << " t1=" << t1 << " level " << l1;
            }
    }
}

} // namespace
} // namespace velquor
