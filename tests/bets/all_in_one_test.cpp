/*
 * Tests for TAllInOne. It collects bet texts as sources from result files, from the current store
 * or one text at a time. Merge turns the sources into a list of single bets, each with a count of
 * how often it occurs. SortMerged orders that list, and ReturnTo hands the bets whose counts fall
 * within bounds back to a TChipStream. Merge must run before SortMerged or ReturnTo have anything
 * to work on, and a cancelled or refused merge keeps the list from the previous merge.
 */
#include "bets/all_in_one.h"

#include <gtest/gtest.h>

#include "bets/chip_stream.h"
#include "core/text_codec.h"
#include "support/test_support.h"

namespace velquor {
namespace {

using testing::TTempDir;
using Texts = std::vector<std::string>;

// One merged entry as text and occurrence count; the defaulted == lets EXPECT_EQ compare whole
// vectors of them.
struct Bet {
    std::string text;
    int32_t count;
    bool operator==(const Bet&) const = default;
};
// gtest calls PrintTo to show a Bet in a failure message, here as the text, an x and the count.
void PrintTo(const Bet& b, std::ostream* os) {
    *os << b.text << "x" << b.count;
}

// Reads the merged list in its current order, turning each entry's Index back into a bet text with
// IndexText.
std::vector<Bet> MergedOf(const TAllInOne& m) {
    std::vector<Bet> bets;
    for (const auto& b : m.Merged()) bets.push_back({IndexText(b.Index), b.Count});
    return bets;
}

using testing::TextsOf;

TEST(AllInOne, AFileMergedWithItselfCountsEveryBetTwice) {
    TTempDir dir;
    TChipStream s;
    // The compound holds two bets, so each file carries four bets in three records.
    for (const char* t : {"33333333333333", "00000000000000", "(01)1111111111111"}) s.AddText(t);
    for (const char* name : {"a.txt", "a.zsf"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(s.SaveToResultFile(dir.Path() / name));
        TAllInOne m;
        std::string message;
        ASSERT_TRUE(m.AddFile(dir.Path() / name, message)) << message;
        ASSERT_TRUE(m.AddFile(dir.Path() / name, message)) << message;
        // Sources are counted per record, not per bet: three records from each of the two loads
        // give six.
        EXPECT_EQ(m.Sources().size(), 6u);
        ASSERT_TRUE(m.Merge(nullptr).Ok());
        // The compound is expanded, so its two singles stand beside the plain ones, each seen once
        // per load; after Merge the list here is in ascending text order.
        EXPECT_EQ(MergedOf(m), (std::vector<Bet>{{"00000000000000", 2},
                                                 {"01111111111111", 2},
                                                 {"11111111111111", 2},
                                                 {"33333333333333", 2}}));
        TChipStream current;
        current.AddText("13131313131313");
        // Bounds 2 to 2 take every entry, since all counts are 2; ReturnTo replaces what current
        // held, so the earlier record is gone and no compound remains.
        ASSERT_TRUE(m.ReturnTo(current, 2, 2).Ok());
        EXPECT_EQ(TextsOf(current),
                  (Texts{"00000000000000", "01111111111111", "11111111111111", "33333333333333"}));
        EXPECT_EQ(current.TotalBets(), 4);
        EXPECT_EQ(current.CompoundCount(), 0);
    }
}

TEST(AllInOne, MergeExpandsCompoundsAndLeavesOutWhatIsNoBet) {
    TAllInOne m;
    for (const char* t :
         {"(01)3333333333333", "03333333333333", "3333#333333333", "2333333333333(03)"})
        m.AddText(t);
    // The first two texts both yield 03333333333333, hence its count 2; the text with # has an
    // empty position and the one with 2 holds a code outside 0, 1 and 3, so neither adds a bet.
    ASSERT_TRUE(m.Merge(nullptr).Ok());
    EXPECT_EQ(MergedOf(m), (std::vector<Bet>{{"03333333333333", 2}, {"13333333333333", 1}}));
}

TEST(AllInOne, SortingAndBounds) {
    TAllInOne m;
    for (const char* t : {"33333333333333", "11111111111111", "11111111111111", "00000000000000",
                          "00000000000000", "00000000000000"})
        m.AddText(t);
    ASSERT_TRUE(m.Merge(nullptr).Ok());
    // With true the list comes out descending by the key: counts 3, 2, 1 here, and for the bet key
    // 33333333333333 first.
    m.SortMerged(TAllInOne::TSortKey::Count, true);
    EXPECT_EQ(
        MergedOf(m),
        (std::vector<Bet>{{"00000000000000", 3}, {"11111111111111", 2}, {"33333333333333", 1}}));
    m.SortMerged(TAllInOne::TSortKey::Bet, true);
    EXPECT_EQ(MergedOf(m).front().text, "33333333333333");
    // With false the counts ascend, so 33333333333333 with its single occurrence leads.
    m.SortMerged(TAllInOne::TSortKey::Count, false);
    EXPECT_EQ(MergedOf(m).front().text, "33333333333333");

    // the bets go back in the list's order
    TChipStream current;
    // Only counts 2 through 3 pass, both bounds inclusive, in the ascending-count order just set.
    ASSERT_TRUE(m.ReturnTo(current, 2, 3).Ok());
    EXPECT_EQ(TextsOf(current), (Texts{"11111111111111", "00000000000000"}));

    // No entry has a count from 4 to 9; the refusal reuses the empty-list message and leaves
    // current with its two records.
    const auto refused = m.ReturnTo(current, 4, 9);
    EXPECT_EQ(refused.Kind, TOpResult::TKind::Refused);
    EXPECT_EQ(refused.Message, kMsgMergedEmpty);
    EXPECT_EQ(current.RecordCount(), 2);
}

TEST(AllInOne, Refusals) {
    TTempDir dir;
    TAllInOne m;
    TChipStream empty;
    const auto noCurrent = m.AddCurrent(empty);
    EXPECT_EQ(noCurrent.Kind, TOpResult::TKind::Refused);
    EXPECT_EQ(noCurrent.Message, kMsgCurrentEmpty);

    std::string message;
    // For a missing file the message is the fixed text followed by the path.
    EXPECT_FALSE(m.AddFile(dir.Path() / "missing.txt", message));
    EXPECT_EQ(message, std::string(kMsgFileMissing) + (dir.Path() / "missing.txt").string());
    ASSERT_TRUE(SaveFileAtomic(dir.Path() / "bad.zsf", "not a result"));
    EXPECT_FALSE(m.AddFile(dir.Path() / "bad.zsf", message));
    EXPECT_EQ(message, kMsgResultFileFormat);
    // Neither failed add leaves a source behind.
    EXPECT_TRUE(m.Sources().empty());

    m.AddText("33333333333333");
    // A merge needs more than one source; with a single one it gives a Notice rather than a
    // refusal.
    const auto tooFew = m.Merge(nullptr);
    EXPECT_EQ(tooFew.Kind, TOpResult::TKind::Notice);
    EXPECT_EQ(tooFew.Message, kMsgMergeTooFew);

    TChipStream current;
    // Nothing was merged yet, so any bounds give the empty-list message.
    EXPECT_EQ(m.ReturnTo(current, 0, 99).Message, kMsgMergedEmpty);
}

TEST(AllInOne, CancellingKeepsThePreviousMergedList) {
    TAllInOne m;
    m.AddText("33333333333333");
    m.AddText("33333333333333");
    ASSERT_TRUE(m.Merge(nullptr).Ok());
    // The 1000 new sources come after the first merge, and the progress object cancels the second
    // merge at step 500.
    for (int i = 0; i < 1000; ++i) m.AddText(IndexText(i));
    testing::TRecordingProgress progress;
    progress.cancelAt = 500;
    EXPECT_EQ(m.Merge(&progress).Kind, TOpResult::TKind::Cancelled);
    EXPECT_EQ(progress.texts.front(), "正在进行合并投注，请稍等 ...");
    EXPECT_EQ(MergedOf(m), (std::vector<Bet>{{"33333333333333", 2}}));
}

TEST(AllInOne, SourcesFromTheCurrentResultAndBackToAFile) {
    TTempDir dir;
    TChipStream current;
    current.AddText("(01)3333333333333");
    current.AddText("11111111111111");
    TAllInOne m;
    ASSERT_TRUE(m.AddCurrent(current).Ok());
    // Sources keep the record text as written, compound brackets included, not its expansion.
    EXPECT_EQ(m.SourceText(0), "(01)3333333333333");
    ASSERT_TRUE(m.SaveSources(dir.Path() / "lines.txt"));
    // One source per line with CRLF endings, the last line ended too.
    EXPECT_EQ(testing::ReadAll(dir.Path() / "lines.txt"),
              "(01)3333333333333\r\n11111111111111\r\n");
    m.ClearSources();
    EXPECT_TRUE(m.Sources().empty());
}

} // namespace
} // namespace velquor
