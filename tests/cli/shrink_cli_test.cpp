#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "bets/chip_stream.h"
#include "bets/matrix_shrink.h"
#include "core/lot_func.h"
#include "core/text_codec.h"
#include "support/test_support.h"

namespace velquor {
namespace {

namespace fs = std::filesystem;
using testing::Cli;

// Rows of index 1 (three codes) and index 2 (two codes).
uint32_t Row(uint32_t a, uint32_t b) {
    uint32_t row = a | b << 2;
    for (int j = 3; j <= 14; ++j) row |= 1u << (2 * j - 2);
    return row;
}

class ShrinkCommand : public ::testing::Test {
protected:
    testing::TCliRun Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--home", Home().string()});
        return Cli(args);
    }
    fs::path Home() const { return dir.Path() / "home"; }
    std::string File(const char* name) const { return (dir.Path() / name).string(); }
    // A level-1 library with one covering of the shape of one two-code and
    // one three-code position: every bet within one miss of a row.
    void WriteLibrary() {
        fs::create_directories(Home() / "Matrix");
        const std::string bytes =
            EncodeMatrixLibrary({{MatrixKey(1, 1), {Row(1, 1), Row(2, 2), Row(3, 1)}}});
        std::ofstream(MatrixFile(Home() / "Matrix", 1), std::ios::binary) << bytes;
        // Levels 2 and 3 stand for a library never received: a folder where the
        // file would be, which the program folder's set-up leaves alone.
        for (int level : {2, 3}) fs::create_directories(MatrixFile(Home() / "Matrix", level));
    }
    TArrBinChipF Bets(const char* name) {
        TChipStream s;
        s.LoadFromResultFile(File(name));
        return s.GetAll();
    }
    testing::TTempDir dir;
};

TEST_F(ShrinkCommand, ShrinksACompoundByTheLibrary) {
    WriteLibrary();
    const std::string compound = "31,310,3,3,3,3,3,3,3,3,3,3,3,3";
    auto r = Run({"shrink", "--compound", compound, "--level", "1", File("out.txt")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "3\n");
    EXPECT_EQ(testing::TextsOf([&] {
                  TChipStream s;
                  s.LoadFromResultFile(File("out.txt"));
                  return s;
              }()),
              (std::vector<std::string>{"33333333333333", "11333333333333", "30333333333333"}));
    // Keeping the three-code position leaves the two-code shape, which has no matrix.
    r = Run({"shrink", "--compound", compound, "--level", "1", "--keep", "nY", File("k.zsf")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, std::string(kMsgShrinkNoMatrix) + "\n");
    EXPECT_FALSE(fs::exists(File("k.zsf")));
    r = Run({"shrink", "--compound", compound, "--level", "2", File("two.zsf")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, std::string(kMsgShrinkLibraryMissing) + "\n");
    EXPECT_FALSE(fs::exists(File("two.zsf")));
    EXPECT_EQ(Run({"shrink", "--compound", compound, "--level", "4", File("x.zsf")}).status, 2);
}

TEST_F(ShrinkCommand, ShrinksAResult) {
    WriteLibrary();
    ASSERT_EQ(Run({"generate", "--compound", "31,310,3,3,3,3,3,3,3,3,3,3,3,3", "--mode", "全排列",
                   File("all.zsf")})
                  .status,
              0);
    auto r = Run({"shrink-result", File("all.zsf"), File("g.zsf"), "--kind", "14"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "6 1\n");
    r = Run({"shrink-result", File("all.zsf"), File("m.zsf"), "--kind", "101"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "6 3\n");
    const TArrBinChipF all = Bets("all.zsf"), kept = Bets("m.zsf");
    for (const auto& b : all)
        EXPECT_TRUE(std::any_of(kept.begin(), kept.end(),
                                [&](const TBinChipF& k) { return TLotFunc::Misses(b, k) <= 1; }));
    r = Run({"shrink-result", File("all.zsf"), File("n.zsf"), "--kind", "103"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, std::string(kMsgShrinkLibraryMissing) + "\n");
    EXPECT_FALSE(fs::exists(File("n.zsf")));
}

// An item of four codes (a code written twice) is read as its codes: the
// shrink cuts it in three parts, generation takes its set.
TEST_F(ShrinkCommand, ItemsOfFourCodesAreTaken) {
    WriteLibrary();
    struct Case {
        std::vector<std::string> command;
        const char* compound;
        const char* codes; // what it stands for
    } cases[] = {
        {{"shrink", "--level", "1"}, "(31)(3100)333333333333", "(31)(310)333333333333"},
        {{"generate", "--mode", "全排列"}, "(31)(3100)333333333333", "(31)(310)333333333333"},
        {{"generate", "--mode", "普通胆拖", "--setting", "0-14"},
         "(3311)(0313)333333333333",
         "(31)(031)333333333333"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command[0] + " " + c.compound);
        std::vector<std::string> args = c.command, same = c.command;
        args.insert(args.end(), {"--compound", c.compound, File("long.zsf")});
        same.insert(same.end(), {"--compound", c.codes, File("same.zsf")});
        const auto r = Run(args), expected = Run(same);
        ASSERT_EQ(expected.status, 0) << expected.err;
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, expected.out);
        EXPECT_EQ(Bets("long.zsf"), Bets("same.zsf"));
    }
}

// Shapes no longer than the level, or one longer with a two-code position,
// show their bounds too.
TEST_F(ShrinkCommand, MatrixInfoShowsTheKnownBounds) {
    // The program folder starts with the shipped library.
    const auto r = Run({"matrix", "info", "--level", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = SplitLines(r.out);
    // level, two-code and three-code positions, key, rows, bounds
    for (const char* line :
         {"2 1 0 2 1 1-1", "2 1 1 6 1 1-1", "2 0 2 9 1 1-1", "2 3 0 8 2 2-2", "2 2 1 12 2 2-2",
          "2 1 2 18 2 2-2", "2 0 3 27 3 3-3", "2 0 11 177147 729 729-729",
          "2 2 2 36 3"}) // mixed and longer: no bound known
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
}

} // namespace
} // namespace velquor
