/*
 * Tests TChipStream, a store of bet records kept as one block: a 32-byte header, then 14-byte
 * records with one byte per match holding a set of codes. The header holds little-endian 32-bit
 * fields: bet total at byte 0, record count at 4, record size at 8 and compound count at 12. Bytes
 * 16 to 31 are reserved, and every rebuild keeps them. The tests cover editing, expansion,
 * merging, sorting and paging, and loading and saving binary, text, media and report files. A
 * malformed load leaves the store as it was, and a failed save leaves the old file and no
 * temporary file.
 */
#include "bets/chip_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "core/a_chip_func.h"
#include "core/text_codec.h"
#include "support/test_support.h"

namespace velquor {
namespace {

using testing::TTempDir;

// Record texts in store order, compounds in bracket notation.
std::vector<std::string> Texts(const TChipStream& s) {
    return testing::TextsOf(s);
}

// Bet total, record count and compound count, compared together so that a failure prints all
// three.
struct Totals {
    int32_t total, records, compounds;
    bool operator==(const Totals&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Totals& t) {
    return os << "{" << t.total << "," << t.records << "," << t.compounds << "}";
}
Totals Of(const TChipStream& s) {
    return {s.TotalBets(), s.RecordCount(), s.CompoundCount()};
}

void WriteBytes(const std::filesystem::path& p, std::string_view bytes) {
    // Writes raw bytes in binary mode, so a test sets every byte of a file, line endings included.
    std::ofstream(p, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(ChipStream, AppendExpandAndHeader) {
    TChipStream s;
    EXPECT_EQ(s.Block().size(), 32u);
    // AddText returns the bets in the added record: 3 × 2 for the two compound positions.
    EXPECT_EQ(s.AddText("(013)(01)333333333333"), 6);
    EXPECT_EQ(Of(s), (Totals{6, 1, 1}));
    ASSERT_TRUE(s.ExpandCompounds());
    EXPECT_EQ(Of(s), (Totals{6, 6, 0}));
    // Expansion runs the codes in 0, 1, 3 order, so the first single takes 0 at both compound
    // positions, and the sixth takes 3 and then 1.
    EXPECT_EQ(Texts(s)[0], "00333333333333");
    EXPECT_EQ(Texts(s)[5], "31333333333333");
    // the block's header follows every change
    const auto& b = s.Block();
    EXPECT_EQ(b.size(), 32u + 6 * 14);
    // Header fields: bet total 6 at byte 0, record count 6 at 4, record size 14 at 8, and compound
    // count 0 at 12.
    EXPECT_EQ(b[0], 6);
    EXPECT_EQ(b[4], 6);
    EXPECT_EQ(b[8], 14);
    EXPECT_EQ(b[12], 0);
}

TEST(ChipStream, DeleteRangeLimits) {
    TChipStream s;
    for (const char* t :
         {"33333333333333", "(01)3333333333333", "11111111111111", "00000000000000"})
        s.AddText(t);
    const Totals before = Of(s);
    // DeleteRange takes an inclusive index range and returns the bets removed; a start above the
    // end removes nothing.
    EXPECT_EQ(s.DeleteRange(2, 1), 0);
    EXPECT_EQ(Of(s), before);
    // Record 1 is the two-bet compound, so 2 comes back and the totals fall from 5 bets, 4 records
    // and 1 compound.
    EXPECT_EQ(s.DeleteRange(1, 1), 2);
    EXPECT_EQ(Of(s), (Totals{3, 3, 0}));
    EXPECT_EQ(s.DeleteRange(-5, 0), 1); // clamped to the records there are
    // After record 0 went, 11111111111111 and 00000000000000 remain; the end 99 is clamped to the
    // last index.
    EXPECT_EQ(s.DeleteRange(1, 99), 1);
    EXPECT_EQ(Texts(s), std::vector<std::string>{"11111111111111"});
    EXPECT_EQ(s.DeleteRange(0, s.RecordCount() - 1), 1);
    EXPECT_EQ(Of(s), (Totals{0, 0, 0}));
    // With no records the block shrinks to the bare header.
    EXPECT_EQ(s.Block().size(), 32u);
}

TEST(ChipStream, SetTotalsRecountsAndRewritesTheHeader) {
    TChipStream s;
    s.AddText("(01)3333333333333");
    s.AddText("11111111111111");
    // The bet total and compound count are stored as given: the header reads 7 and 2 though only
    // the first record is a compound, and the record count stays 2.
    s.SetTotals(7, 2);
    EXPECT_EQ(Of(s), (Totals{7, 2, 2}));
    const auto& b = s.Block();
    EXPECT_EQ(b[0], 7);
    EXPECT_EQ(b[4], 2);
    EXPECT_EQ(b[12], 2);
}

TEST(ChipStream, SeekRecordBounds) {
    TChipStream s;
    s.AddText("33333333333333");
    // Seeking to RecordCount, one past the last record, is allowed, so appends can follow; Record
    // and ReplaceText accept only existing indexes.
    EXPECT_NO_THROW(s.SeekRecord(1));
    EXPECT_NO_THROW(s.SeekRecord(0));
    try {
        s.SeekRecord(-1);
        FAIL();
    } catch (const TRangeError& e) {
        EXPECT_STREQ(e.what(), "投注结果序号超过上限或下限！");
    }
    EXPECT_THROW(s.SeekRecord(2), TRangeError);
    EXPECT_THROW(s.Record(1), TRangeError);
    EXPECT_THROW(s.ReplaceText(1, "3"), TRangeError);
}

TEST(ChipStream, PagesOfAThousand) {
    TChipStream s;
    EXPECT_EQ(s.PageCount(), 0);
    TArrBinChipF records(1000, TAChipFunc::TextToBin("31031031031031"));
    // SetAll takes the records and the bet total; a page holds 1000 records, so 1000 records make
    // one page and 1001 make two.
    s.SetAll(records, 1000);
    EXPECT_EQ(s.PageCount(), 1);
    records.push_back(TAChipFunc::TextToBin("00000000000000"));
    s.SetAll(records, 1001);
    EXPECT_EQ(s.PageCount(), 2);
    std::vector<std::string> page;
    s.GetPage(page, 2);
    // Page lines are numbered from 1 across pages, with a leading blank, as number=text.
    EXPECT_EQ(page, std::vector<std::string>{" 1001=00000000000000"});
    s.GetPage(page, 1);
    ASSERT_EQ(page.size(), 1000u);
    EXPECT_EQ(page[0], " 1=31031031031031");
    // Pages are 1-based; page 0 or one past the last gives an empty vector, cleared of what it
    // held.
    s.GetPage(page, 3);
    EXPECT_TRUE(page.empty());
    s.GetPage(page, 0);
    EXPECT_TRUE(page.empty());
}

TEST(ChipStream, ListsTextsAndUnion) {
    TChipStream s;
    s.SetFromText("33333333333333|(01)0000000000000", -1, "|");
    EXPECT_EQ(Of(s), (Totals{0, 2, 2})); // a negative total keeps the old one
    // SetFromList sets the bet total from its second argument, here 3 for one single and a two-bet
    // compound.
    s.SetFromList({"33333333333333", "(01)0000000000000"}, 3);
    EXPECT_EQ(Of(s), (Totals{3, 2, 1}));
    EXPECT_EQ(s.GetText(";"), "33333333333333;(01)0000000000000");
    std::vector<std::string> numbered;
    // With numbering on, list lines read number=text without the leading blank that page lines
    // carry.
    s.GetTextList(numbered, true);
    EXPECT_EQ(numbered[1], "2=(01)0000000000000");
    std::vector<std::string> singles, compounds;
    s.SplitLists(singles, compounds);
    EXPECT_EQ(singles, std::vector<std::string>{"33333333333333"});
    EXPECT_EQ(compounds, std::vector<std::string>{"(01)0000000000000"});
    // Per match, the union of codes over all records in 0, 1, 3 order: match 1 sees 3 and {0,1},
    // and the other matches see 3 and 0.
    EXPECT_EQ(s.UnionAll(), "013,03,03,03,03,03,03,03,03,03,03,03,03,03");
    s.ReplaceText(0, "11111111111111");
    EXPECT_EQ(Texts(s)[0], "11111111111111");
    EXPECT_EQ(Of(s), (Totals{3, 2, 1})); // totals are the caller's to correct
}

TEST(ChipStream, MergeFoldsSinglesIntoCompounds) {
    TChipStream s;
    s.AddText("(013)(01)3(13)3333333333");
    ASSERT_TRUE(s.ExpandCompounds());
    s.Shuffle(5);
    ASSERT_TRUE(s.MergeToCompounds());
    // The 3 × 2 × 2 shuffled singles fold back into the one compound they came from, and the total
    // stays 12.
    EXPECT_EQ(Texts(s), std::vector<std::string>{"(013)(01)3(13)3333333333"});
    EXPECT_EQ(s.TotalBets(), 12);

    // two singles that differ at two positions stay apart
    TChipStream t;
    t.AddText("33333333333333");
    t.AddText("11333333333331");
    t.AddText("13333333333333");
    ASSERT_TRUE(t.MergeToCompounds());
    // 33333333333333 and 13333333333333 differ only at match 1 and fold together, while
    // 11333333333331 differs from each at two or more positions.
    EXPECT_EQ(Texts(t), (std::vector<std::string>{"11333333333331", "(13)3333333333333"}));
}

TEST(ChipStream, CancelledMergeLeavesTheStore) {
    TChipStream s;
    s.AddText("(013)(013)(013)(013)(013)(013)(013)3333333");
    ASSERT_TRUE(s.ExpandCompounds());
    const auto before = s.Block();
    testing::TRecordingProgress progress;
    progress.cancelAt = 1000;
    // Seven positions of three codes expand to 3^7 = 2187 singles. Progress counts 14 steps per
    // single, so its maximum is 14 × 2187. Cancelling at step 1000 makes the merge return false
    // and leaves the block byte for byte as before.
    EXPECT_FALSE(s.MergeToCompounds(&progress));
    EXPECT_EQ(s.Block(), before);
    EXPECT_EQ(progress.texts.front(), "正在将投注结果合成复式，请稍等 ...");
    EXPECT_EQ(progress.max, 14 * 2187);
}

TEST(ChipStream, SortModes) {
    TChipStream s;
    for (const char* t :
         {"3333333333333(01)", "00000000000000", "(013)(013)111111111111", "11111111111111"})
        s.AddText(t);
    ASSERT_TRUE(s.SortBy(1));
    // bytes compare as bit sets: 3 (8) sorts before {0,1,3} (11)
    EXPECT_EQ(Texts(s), (std::vector<std::string>{"00000000000000", "11111111111111",
                                                  "3333333333333(01)", "(013)(013)111111111111"}));
    // Mode 22 puts the nine-bet compound first and the two-bet one second; mode 21 puts them last
    // and second last.
    ASSERT_TRUE(s.SortBy(22));
    EXPECT_EQ(Texts(s)[0], "(013)(013)111111111111");
    EXPECT_EQ(Texts(s)[1], "3333333333333(01)");
    ASSERT_TRUE(s.SortBy(21));
    EXPECT_EQ(Texts(s)[3], "(013)(013)111111111111");
    EXPECT_EQ(Texts(s)[2], "3333333333333(01)");
    // Mode 7 is refused with false, and no sort changes the bet total of 1 + 1 + 9 + 2.
    EXPECT_FALSE(s.SortBy(7));
    EXPECT_EQ(s.TotalBets(), 1 + 1 + 9 + 2);
}

TEST(ChipStream, SortByOddsSumAndProduct) {
    // Match 1: 1.5 3.0 5.0; match 2: 1.2 2.9 6.0; the other matches 1.0 each.
    std::string odds = "1.5#3.0#5.0#1.2#2.9#6.0#";
    for (int m = 2; m < kMatches; ++m) odds += "1#1#1#";
    // First two matches, sum (less 12) and product:
    // 13: 4.2 3.6 · 11: 5.9 8.7 · 03: 6.2 6.0 · 30: 7.5 9.0 · 01: 7.9 14.5
    const std::string tail(12, '3');
    const std::vector<std::string> bySum{"13" + tail, "11" + tail, "03" + tail, "30" + tail,
                                         "01" + tail};
    const std::vector<std::string> byProduct{"13" + tail, "03" + tail, "11" + tail, "30" + tail,
                                             "01" + tail};
    struct TCase {
        int mode;
        std::vector<std::string> order;
    };
    const std::vector<TCase> cases{{23, bySum},
                                   {24, {bySum.rbegin(), bySum.rend()}},
                                   {25, byProduct},
                                   {26, {byProduct.rbegin(), byProduct.rend()}}};
    for (const auto& c : cases) {
        // The compound is expanded before the sort.
        TChipStream s = testing::StoreOf({"(01)(31)" + tail, "30" + tail});
        // (01)(31) expands to 03, 01, 13 and 11, which with 30 make the five singles; modes 23 and
        // 25 sort ascending by sum and product, and 24 and 26 descending.
        ASSERT_TRUE(s.SortBy(c.mode, nullptr, odds)) << c.mode;
        EXPECT_EQ(Texts(s), c.order) << c.mode;
        EXPECT_EQ(s.CompoundCount(), 0);
        EXPECT_EQ(s.TotalBets(), 5);
    }
    // Without odds nothing changes, not even the compound.
    TChipStream s = testing::StoreOf({"(01)(31)" + tail, "30" + tail});
    const auto before = s.Block();
    // Mode 23 without odds and mode 26 with empty odds both return false.
    EXPECT_FALSE(s.SortBy(23));
    EXPECT_FALSE(s.SortBy(26, nullptr, ""));
    EXPECT_EQ(s.Block(), before);
}

// Copies the reserved header bytes out of a block as a string.
std::string Reserved(const TBlock& block) {
    return std::string(reinterpret_cast<const char*>(block.data()) + kReservedAt, kReservedSize);
}

// Every operation that rebuilds the block leaves header bytes 16..31 as they
// were: zeros in a new store, the file's bytes in a loaded one.
TEST(ChipStream, ReservedHeaderBytesSurviveEveryRebuild) {
    TTempDir dir;
    TChipStream source;
    source.AddText("(013)(01)3(13)3333333333");
    source.AddText("11111111111111");
    ASSERT_TRUE(source.SaveToResultFile(dir.Path() / "plain.zsf"));
    std::string bytes = testing::ReadAll(dir.Path() / "plain.zsf");
    ASSERT_EQ(Reserved(source.Block()), std::string(kReservedSize, '\0'));
    const std::string marks = "reserved-bytes!!";
    // The marked file carries nonzero reserved bytes, so a rebuild that resets them to zero fails
    // the check.
    bytes.replace(kReservedAt, kReservedSize, marks);
    WriteBytes(dir.Path() / "marked.zsf", bytes);

    TBlock raw(kHeaderSize + 2 * kRecordSize, 0xAB); // a filter run's block: raw header space
    // Records of code 3 at every match under a header of 0xAB; adopting this block must still
    // leave the store's own reserved bytes, not 0xAB.
    std::fill(raw.begin() + kHeaderSize, raw.end(), 8);
    struct Case {
        const char* name;
        std::function<void(TChipStream&)> apply;
    } cases[] = {
        {"expand", [](TChipStream& s) { ASSERT_TRUE(s.ExpandCompounds()); }},
        {"merge", [](TChipStream& s) { ASSERT_TRUE(s.MergeToCompounds()); }},
        {"sort", [](TChipStream& s) { s.SortBy(1); }},
        {"shuffle", [](TChipStream& s) { s.Shuffle(3); }},
        {"delete", [](TChipStream& s) { s.DeleteRange(0, 0); }},
        {"add", [](TChipStream& s) { s.AddText("00000000000000"); }},
        {"set all", [](TChipStream& s) { s.SetFromList({"33333333333333"}, 1); }},
        {"clear", [](TChipStream& s) { s.ClearAll(); }},
        {"adopt", [&raw](TChipStream& s) { s.AdoptSingles(TBlock(raw)); }},
        {"expand at end",
         [](TChipStream& s) {
             // Seeking to the end makes ExpandBin append the expansion after the last record.
             s.SeekRecord(s.RecordCount());
             s.ExpandBin(TAChipFunc::TextToBin("(01)(01)333333333333"));
         }},
    };
    for (const auto& c : cases) {
        for (const bool loaded : {false, true}) {
            TChipStream s;
            if (loaded)
                ASSERT_EQ(s.LoadFromResultFile(dir.Path() / "marked.zsf"), 0);
            else
                s = testing::StoreOf({"(013)(01)3(13)3333333333", "11111111111111"});
            c.apply(s);
            const std::string want = loaded ? marks : std::string(kReservedSize, '\0');
            EXPECT_EQ(Reserved(s.Block()), want) << c.name << (loaded ? " loaded" : " new");
            ASSERT_TRUE(s.SaveToResultFile(dir.Path() / "out.zsf"));
            // The saved file carries the same reserved bytes as the block.
            EXPECT_EQ(testing::ReadAll(dir.Path() / "out.zsf").substr(kReservedAt, kReservedSize),
                      want)
                << c.name;
        }
    }
}

TEST(ResultFiles, TextAndBinaryRoundTrip) {
    TTempDir dir;
    TChipStream s;
    s.AddText("(01)3333333333333");
    s.AddText("31031031031031");
    ASSERT_TRUE(s.SaveToResultFile(dir.Path() / "r.txt"));
    ASSERT_TRUE(s.SaveToResultFile(dir.Path() / "r.zsf"));
    // The extension is matched whatever its case: .ZC writes the same text as .txt.
    ASSERT_TRUE(s.SaveToResultFile(dir.Path() / "r.ZC"));
    EXPECT_EQ(testing::ReadAll(dir.Path() / "r.txt"), "(01)3333333333333\r\n31031031031031\r\n");
    EXPECT_EQ(testing::ReadAll(dir.Path() / "r.ZC"), testing::ReadAll(dir.Path() / "r.txt"));
    // a store never becomes a super media file: it would not load back
    EXPECT_FALSE(s.SaveToResultFile(dir.Path() / "r.zsm"));
    EXPECT_NE(s.LastError().find(".zsm"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "r.zsm"));
    // Two 14-byte records after the 32-byte header.
    EXPECT_EQ(testing::ReadAll(dir.Path() / "r.zsf").size(), 32u + 28);

    TChipStream fromText, fromBinary;
    // Text loads return the bet total and put singles before compounds; binary loads return 0 and
    // keep the record order.
    EXPECT_EQ(fromText.LoadFromResultFile(dir.Path() / "r.txt"), 3);
    EXPECT_EQ(fromBinary.LoadFromResultFile(dir.Path() / "r.zsf"), 0);
    EXPECT_EQ(Texts(fromText), (std::vector<std::string>{"31031031031031", "(01)3333333333333"}));
    EXPECT_EQ(Texts(fromBinary), (std::vector<std::string>{"(01)3333333333333", "31031031031031"}));
    EXPECT_EQ(Of(fromText), (Totals{3, 2, 1}));
    EXPECT_EQ(Of(fromBinary), (Totals{3, 2, 1}));

    TChipStream opened(dir.Path() / "r.zsf"); // a store created on an existing file loads it
    EXPECT_EQ(Of(opened), (Totals{3, 2, 1}));
    // A missing file loads nothing and returns 0, not the error value -1.
    EXPECT_EQ(TChipStream().LoadFromResultFile(dir.Path() / "absent.txt"), 0);
}

// The streamed expansion writes the bytes of expanding the store and saving
// it, in both formats, and leaves the store as it was.
TEST(ResultFiles, SaveExpandedWritesWhatExpandAndSaveWrite) {
    TTempDir dir;
    // a binary file whose reserved header bytes are not zero
    std::string kept;
    {
        TChipStream s = testing::StoreOf({"3(01)(013)3333333333", "11111111111111"});
        ASSERT_TRUE(s.SaveToResultFile(dir.Path() / "reserved.zsf"));
        kept = testing::ReadAll(dir.Path() / "reserved.zsf");
        // Sets bytes 16 to 31 to i × 7, so the reserved bytes are not zero.
        for (size_t i = 16; i < 32; ++i) kept[i] = static_cast<char>(i * 7);
        WriteBytes(dir.Path() / "reserved.zsf", kept);
    }
    const std::vector<std::vector<std::string>> inputs{
        {"(013)(01)3(13)3333333333", "11111111111111", "3(31)(103)10310310310"},
        {"31031031031031", "00000000000000"}, // no compound: saved as it is
        {},
        {"(013)(013)(013)(013)(013)(013)(013)(013)3333333333"},
    };
    int n = 0;
    auto check = [&](const TChipStream& store, const std::string& what) {
        for (const char* ext : {".txt", ".zsf"}) {
            const auto expected = dir.Path() / ("expected" + std::to_string(n) + ext);
            const auto streamed = dir.Path() / ("streamed" + std::to_string(n) + ext);
            // The expected bytes come from a copy expanded and saved the ordinary way; the
            // streamed save overwrites a file of old content and must leave the store's block
            // unchanged.
            TChipStream copy = store;
            ASSERT_TRUE(copy.ExpandCompounds());
            ASSERT_TRUE(copy.SaveToResultFile(expected));
            WriteBytes(streamed, "old content");
            TChipStream s = store;
            ASSERT_TRUE(s.SaveExpanded(streamed)) << what << ext << s.LastError();
            EXPECT_TRUE(testing::ReadAll(streamed) == testing::ReadAll(expected)) << what << ext;
            EXPECT_EQ(s.Block(), store.Block()) << what << ext;
            ++n;
        }
    };
    for (const auto& texts : inputs) check(testing::StoreOf(texts), texts.empty() ? "" : texts[0]);
    TChipStream reserved;
    ASSERT_EQ(reserved.LoadFromResultFile(dir.Path() / "reserved.zsf"), 0);
    check(reserved, "reserved");
    // The streamed binary file keeps the loaded file's reserved bytes.
    EXPECT_EQ(
        testing::ReadAll(dir.Path() / ("streamed" + std::to_string(n - 1) + ".zsf")).substr(16, 16),
        kept.substr(16, 16));

    TChipStream s = testing::StoreOf({"(01)3333333333333"});
    EXPECT_FALSE(s.SaveExpanded(dir.Path() / "r.zsm"));
    EXPECT_NE(s.LastError().find(".zsm"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "r.zsm"));
}

// A save that fails part-way, here on a file size limit as on a full disk,
// leaves the old file as it was and nothing beside it.
TEST(ResultFiles, SaveExpandedFailingPartWayKeepsTheOldFile) {
    TTempDir dir;
    // 3^12 bets: some megabytes in either format
    const TChipStream store =
        testing::StoreOf({"(013)(013)(013)(013)(013)(013)(013)(013)(013)(013)(013)(013)33"});
    for (const char* name : {"out.txt", "out.zsf"}) {
        const auto file = dir.Path() / name;
        WriteBytes(file, "old content");
        TChipStream s = store;
        bool saved;
        {
            // The 1 MiB limit stops the save part way, since 3^12 = 531441 singles need far more
            // in either format.
            testing::TFileSizeLimit limit(1 << 20);
            saved = s.SaveExpanded(file);
        }
        EXPECT_FALSE(saved) << name;
        EXPECT_EQ(testing::ReadAll(file), "old content") << name;
        // Only the old file is in the folder, so no temporary file was left.
        EXPECT_EQ(testing::FolderNames(dir.Path()), std::vector<std::string>{name}) << name;
        std::filesystem::remove(file);
    }
    // a folder that does not exist
    TChipStream s = store;
    // Nothing is created when the target folder does not exist.
    EXPECT_FALSE(s.SaveExpanded(dir.Path() / "absent" / "out.txt"));
    EXPECT_TRUE(testing::FolderNames(dir.Path()).empty());
}

TEST(ResultFiles, TextReadingRules) {
    TTempDir dir;
    struct Case {
        std::string content;
        std::vector<std::string> texts;
    } cases[] = {
        {"310310310310\r\n31031031031031\r\n", {}}, // a short first line ends the reading
        {"(01)3333333333333\n\n  31031031031031  \n", {"31031031031031", "(01)3333333333333"}},
        {"3103103103103\r\n", {"3103103103103#"}}, // 13 characters: the 14th is empty
        {"31x31031031031\r\n", {"31#31031031031"}},
        {"31031031031031\r\n1\r\n33333333333333\r\n", {"31031031031031"}},
        {"", {}},
        // only the lines read as bets are judged; 0x1A ends the text
        {"31031031031031\r\n11111111111111\r\n\x1A", {"31031031031031", "11111111111111"}},
        {"31031031031031\r\n11111111111111\r\n备注：\r\n", {"31031031031031", "11111111111111"}},
        {"31031031031031\x1A\r\n11111111111111\x81\x00\r\n", {"31031031031031"}},
        {"31031031031031\r11111111111111\r\n\r\n\x81\r\n", {"31031031031031", "11111111111111"}},
        {std::string(5000, '3') + "\r\n", {"33333333333333"}}, // no line is too long
    };
    // A non-empty line shorter than 13 characters ends the reading wherever it comes, as the line
    // holding only 1 after the first bet shows. Blanks around a line are trimmed, and empty lines
    // are skipped. A character other than a code reads as an empty position.
    for (const auto& c : cases) {
        WriteBytes(dir.Path() / "t.zc", c.content);
        TChipStream s;
        // The store starts with one record so that each case shows the load replacing it.
        s.AddText("00000000000000");
        ASSERT_GE(s.LoadFromResultFile(dir.Path() / "t.zc"), 0) << c.content;
        EXPECT_EQ(Texts(s), c.texts) << c.content;
    }
}

// Lines longer than any read buffer and lines across buffer ends.
TEST(ResultFiles, LongTextFilesReadWhole) {
    TTempDir dir;
    std::string content;
    for (int i = 0; i < 70000; ++i) content += IndexText(i) + "\r\n";
    // One compound line of over 3 MiB shows that a line is read whole across buffer ends.
    content += "(" + std::string(3 << 20, '0') + ")3333333333333\r\n";
    content += "11111111111111\r\n\x1A\x81";
    WriteBytes(dir.Path() / "long.txt", content);
    TChipStream s;
    // 70000 singles, 11111111111111 and one record whose first position is a long run of 0 make
    // 70002 bets; the singles keep file order and come before the compound.
    EXPECT_EQ(s.LoadFromResultFile(dir.Path() / "long.txt"), 70002);
    EXPECT_EQ(Of(s), (Totals{70002, 70002, 1}));
    EXPECT_EQ(TAChipFunc::BinToGroupText(s.Record(69999)), IndexText(69999));
    EXPECT_EQ(TAChipFunc::BinToGroupText(s.Record(70000)), "11111111111111");
    EXPECT_EQ(TAChipFunc::BinToGroupText(s.Record(70001)), "03333333333333");
}

// A double-byte character whose second byte is the code of "|" is no
// separator: 東 is 0x96 0x7C in GBK.
TEST(ResultFiles, MediaFieldsSplitOnCharacters) {
    TTempDir dir;
    const std::string tip = "0(103)3(01)31(03)10(013)1(03)33";
    for (const std::string name : {"東方體育日報", "東方體育日報周刊"}) {
        const std::string row = "Y|" + name + "|" + tip + "|8-12|6-14|保留\r\n";
        WriteBytes(dir.Path() / "m.zsm", *Utf8ToGbk("E|0-1\r\n" + row));
        WriteBytes(dir.Path() / "m.mdc", *Utf8ToGbk(name + "|" + tip + "\r\n"));
        TChipStream s;
        // The tip has positions of 3, 2, 2, 3 and 2 codes, so 3 × 2 × 2 × 3 × 2 = 72 bets, and it
        // loads with each position's codes in 0, 1, 3 order.
        EXPECT_EQ(s.LoadFromResultFile(dir.Path() / "m.zsm"), 72) << name;
        EXPECT_EQ(Texts(s), std::vector<std::string>{"0(013)3(01)31(03)10(013)1(03)33"}) << name;
        for (const char* file : {"m.zsm", "m.mdc"}) {
            TArrMediaChip tips;
            // Both file forms give the name whole; the 0x7C byte inside 東 does not split it.
            ASSERT_TRUE(TChipStream::LoadMedia(dir.Path() / file, tips)) << file;
            ASSERT_EQ(tips.size(), 1u) << file;
            EXPECT_EQ(tips[0].Name, name) << file;
            EXPECT_EQ(tips[0].Tip, tip) << file;
        }
    }
}

// Text that is not read as a bet (a note in UTF-8, bytes after the old
// end-of-file mark) does not make a media file or a report unreadable.
TEST(ResultFiles, OnlyTheTextReadAsBetsIsJudged) {
    TTempDir dir;
    const std::string note = "备注：\r\n"; // UTF-8, no GBK
    const std::string row = *Utf8ToGbk("Y|体坛周报|31031031031031|8-12|6-14|保留\r\n");
    const std::string report =
        *Utf8ToGbk("足彩Velquor\r\n[投注处理结果]\r\n1: 3103-1031-031031  \r\n"
                   "\r\n<打印结束>\r\n");
    struct Case {
        const char* name;
        std::string content;
    } cases[] = {
        {"a.zsm", row + note},
        {"b.zsm", row + "\x1A\x81\x00"},
        {"c.zsm", note + "n|" + note + "|3|x\r\n" + row},
        {"d.txt", report + note},
        {"e.txt", report + "\x1A\x81"},
    };
    for (const auto& c : cases) {
        WriteBytes(dir.Path() / c.name, c.content);
        TChipStream s;
        // Each file yields its one bet; in a report the entry 3103-1031-031031 reads back without
        // its separators.
        EXPECT_EQ(s.LoadFromResultFile(dir.Path() / c.name), 1) << c.name;
        EXPECT_EQ(Texts(s), std::vector<std::string>{"31031031031031"}) << c.name;
    }
    WriteBytes(dir.Path() / "f.mdc", *Utf8ToGbk("体坛周报|31031031031031\r\n") + note + "\x1A\xff");
    for (const char* file : {"a.zsm", "b.zsm", "c.zsm", "f.mdc"}) {
        TArrMediaChip tips;
        ASSERT_TRUE(TChipStream::LoadMedia(dir.Path() / file, tips)) << file;
        ASSERT_EQ(tips.size(), 1u) << file;
        EXPECT_EQ(tips[0].Name, "体坛周报") << file;
    }
}

TEST(ResultFiles, SuperMediaFileReadsBackwards) {
    TTempDir dir;
    const std::string content = *Utf8ToGbk("体坛|1|31031031031031|x\r\n"
                                           "足彩|2|3,1,0,3,1,0,3,1,0,3,1,0,3,01|y\r\n"
                                           "short|3|3103103103|z\r\n"
                                           "no bet|here\r\n");
    WriteBytes(dir.Path() / "m.zsm", content);
    TChipStream s;
    // Lines are read from the last upward, with the tip in the third field. The comma form gives
    // the compound, while the ten-character tip and the two-field line give nothing, so 1 + 2 = 3
    // bets.
    EXPECT_EQ(s.LoadFromResultFile(dir.Path() / "m.zsm"), 3);
    EXPECT_EQ(Texts(s), (std::vector<std::string>{"3103103103103(01)", "31031031031031"}));
    EXPECT_EQ(Of(s), (Totals{3, 2, 1}));
}

TEST(ResultFiles, MalformedFilesLeaveTheStore) {
    TTempDir dir;
    // A valid header for one bet in one 14-byte record, each match holding code 3 (bit 8).
    std::string header(32, '\0');
    header[4] = 1;
    header[8] = 14;
    std::string good = header + std::string(14, '\x08');
    good[0] = 1;
    std::string badCount = good;
    badCount[4] = 2;
    std::string badSize = good;
    badSize[8] = 13;
    std::string negative = good;
    // Byte 3 is the high byte of the little-endian total, so 0x80 makes the total negative.
    negative[3] = '\x80';
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"short.zsf", std::string(31, '\0')},
        {"ragged.zsf", good + "x"},
        {"count.zsf", badCount},
        {"size.zsf", badSize},
        {"negative.zsf", negative},
        // a line read as a bet must be GBK text without control characters
        {"gbk.txt", "31031031031031\r\n3103103103103\x81\r\n"},
        {"nul.txt", std::string("3103103\0"
                                "3103103\r\n",
                                17)},
        {"gbk.zsm", "a|b|31031031031031\xff|\r\n"},
        {"report.txt", "足彩Velquor\r\n 1: 3333-3333-33333\x81  \r\n"},
    };
    for (const auto& c : cases) {
        WriteBytes(dir.Path() / c.name, c.bytes);
        TChipStream s;
        s.AddText("(01)3333333333333");
        const auto before = s.Block();
        // Every malformed file returns -1 with the format message and leaves the block byte for
        // byte as before.
        EXPECT_EQ(s.LoadFromResultFile(dir.Path() / c.name), -1) << c.name;
        EXPECT_EQ(s.LastError(), "对不起，投注结果文件格式错误！") << c.name;
        EXPECT_EQ(s.Block(), before) << c.name;
    }
    WriteBytes(dir.Path() / "good.zsf", good);
    WriteBytes(dir.Path() / "empty.zsf", "");
    TChipStream s;
    EXPECT_EQ(s.LoadFromResultFile(dir.Path() / "good.zsf"), 0);
    EXPECT_EQ(Texts(s), std::vector<std::string>{"33333333333333"});
    // An empty binary file is no error and loads as an empty store, unlike the 31-byte one.
    EXPECT_EQ(s.LoadFromResultFile(dir.Path() / "empty.zsf"), 0);
    EXPECT_EQ(Of(s), (Totals{0, 0, 0}));
}

// A position holds a set of the codes 0, 1, 3 (bits 1, 2, 8): a record with
// any other bit is refused by its number, whatever the extension.
TEST(ResultFiles, BinaryRecordsOfOtherBitsAreRefused) {
    TTempDir dir;
    std::string header(32, '\0');
    header[0] = 2;
    header[4] = 2;
    header[8] = 14;
    const std::string good(14, '\x08');
    // Each value sets a bit other than 1, 2 and 8 in the last byte of the second record, and the
    // message names that record by its 1-based number.
    for (const char bits : {'\x04', '\x05', '\x0c', '\x0f', '\x10', '\x20', '\x80'}) {
        SCOPED_TRACE(static_cast<int>(static_cast<uint8_t>(bits)));
        std::string bad = good;
        bad[13] = bits;
        WriteBytes(dir.Path() / "bad.tmp", header + good + bad);
        TChipStream s;
        s.AddText("(01)3333333333333");
        const auto before = s.Block();
        EXPECT_EQ(s.LoadFromResultFile(dir.Path() / "bad.tmp"), -1);
        EXPECT_EQ(s.LastError(), "对不起，投注结果文件第 2 注含有 0、1、3 以外的号码！");
        EXPECT_EQ(s.Block(), before);
    }
    // Every set of the three codes loads, the empty one too.
    std::string sets = good;
    const char allowed[] = {0, 1, 2, 3, 8, 9, 10, 11};
    // The eight allowed sets cycle over the second record's positions; 0, the empty set, reads as
    // #.
    for (size_t i = 0; i < sets.size(); ++i) sets[i] = allowed[i % 8];
    WriteBytes(dir.Path() / "sets.zsf", header + good + sets);
    TChipStream s;
    EXPECT_EQ(s.LoadFromResultFile(dir.Path() / "sets.zsf"), 0);
    EXPECT_EQ(s.LastError(), "");
    EXPECT_EQ(Texts(s),
              (std::vector<std::string>{"33333333333333", "#01(01)3(03)(13)(013)#01(01)3(03)"}));
}

// Report options with fixed text for the header lines, shared by the report tests.
TReportOptions FixedReport() {
    TReportOptions o;
    o.Issue = "26029";
    o.Compound = "3333333333(01)(01)33";
    o.DateTime = "2026-12-13 09:00:00";
    o.Info = "说明一行";
    o.Separator = "-";
    return o;
}

// Text files are written through a temporary file: a symbolic link is
// written through to its target, which keeps its mode; a failed save leaves
// the old file and no temporary file.
TEST(ResultFiles, TextSavesKeepLinksAndModes) {
    namespace fs = std::filesystem;
    TTempDir dir;
    TChipStream s = testing::StoreOf({"31031031031031"});
    const fs::path target = dir.Path() / "target.txt", link = dir.Path() / "link.txt";
    WriteBytes(target, "old");
    // A mode other than the usual one, to show that the save keeps it.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // A relative link, resolved inside the temporary folder.
    fs::create_symlink("target.txt", link);
    struct Case {
        const char* name;
        std::function<bool()> save;
    } cases[] = {
        {"text", [&] { return s.SaveToResultFile(link); }},
        {"report", [&] { return s.SaveReport(link, FixedReport()); }},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.save()) << c.name;
        EXPECT_TRUE(fs::is_symlink(link)) << c.name;
        EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
            << c.name;
        TChipStream back;
        EXPECT_EQ(back.LoadFromResultFile(link), 1) << c.name;
        EXPECT_EQ(Texts(back), Texts(s)) << c.name;
    }
    const std::string before = testing::ReadAll(target);
    TReportOptions bad = FixedReport();
    bad.Separator = "3";
    // A code as separator is refused before anything is written.
    EXPECT_FALSE(s.SaveReport(link, bad));
    EXPECT_FALSE(s.SaveToResultFile(dir.Path() / "none" / "r.txt"));
    EXPECT_EQ(testing::ReadAll(target), before);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.Path()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    // Only the link and its target remain: no save, good or failed, left a temporary file.
    EXPECT_EQ(names, (std::vector<std::string>{"link.txt", "target.txt"}));
}

TEST(ResultReport, WritesTheGoldenLayout) {
    TTempDir dir;
    TChipStream s;
    s.AddText("3333333333(01)(01)33");
    for (const char* t : {"33333333330033", "33333333330133", "33333333331033"}) s.AddText(t);
    TReportOptions o = FixedReport();
    // Two singles per line with a blank line after each line. The compound counts 4 bets, so with
    // 3 singles there are 7, the money is twice that, and the ratio is 7 bets over 4 records,
    // 175%. Singles take the separator after their 4th and 8th characters and are labelled by
    // index range, 2-3 then 4-4.
    o.SinglesPerLine = 2;
    o.BlankEvery = 1;
    ASSERT_TRUE(s.SaveReport(dir.Path() / "r.txt", o));
    const auto lines = ReadGbkLines(dir.Path() / "r.txt");
    ASSERT_TRUE(lines);
    const std::vector<std::string> expected{"足彩Velquor",
                                            "",
                                            "Morvath",
                                            "",
                                            "",
                                            "",
                                            "[投注结果信息]",
                                            "彩票名称：中国足球胜负彩票  第26029期",
                                            "投注复式：3333333333(01)(01)33",
                                            "处 理 前：4 注",
                                            "处理后注数: 7 注",
                                            "处理后资金: 14 元",
                                            "投注时间: 2026-12-13 09:00:00",
                                            "投注优化比: 175.00%",
                                            "说明一行",
                                            "[投注处理结果]",
                                            "1: 3333333333(01)(01)33  ",
                                            "",
                                            "",
                                            "2-3: 3333-3333-330033  3333-3333-330133  ",
                                            "",
                                            "4-4: 3333-3333-331033  ",
                                            "",
                                            "",
                                            "<打印结束>"};
    EXPECT_EQ(*lines, expected);
}

TEST(ResultReport, ReadsBackEveryEntryOfALine) {
    TTempDir dir;
    TChipStream s;
    s.AddText("(01)3333333333333");
    s.AddText("(13)(13)333333333333");
    for (int i = 0; i < 11; ++i) s.AddText(IndexText(i * 1000));
    for (int per : {1, 3, 9}) {
        TReportOptions o = FixedReport();
        o.SinglesPerLine = per;
        o.CompoundsPerLine = per;
        o.BlankEvery = 2;
        ASSERT_TRUE(s.SaveReport(dir.Path() / "r.txt", o));
        TChipStream back;
        // 11 singles and compounds of 2 and 4 bets give 17; whatever the entries per line, singles
        // come back first and compounds after.
        EXPECT_EQ(back.LoadFromResultFile(dir.Path() / "r.txt"), 11 + 2 + 4) << per;
        std::vector<std::string> expected;
        for (int i = 0; i < 11; ++i) expected.push_back(IndexText(i * 1000));
        expected.push_back("(01)3333333333333");
        expected.push_back("(13)(13)333333333333");
        EXPECT_EQ(Texts(back), expected) << per;
    }
}

// Whatever separator the writer takes, the reader takes it out again; with a
// blank, groups are joined by one blank and entries followed by two.
TEST(ResultReport, EverySeparatorReadsBack) {
    TTempDir dir;
    TChipStream s;
    s.AddText("(01)3333333333333");
    for (int i = 0; i < 5; ++i) s.AddText(IndexText(i * 977));
    s.AddText("(13)(13)333333333333");
    s.AddText("31#3103103103#");
    std::vector<std::string> expected;
    for (int i = 0; i < 5; ++i) expected.push_back(IndexText(i * 977));
    expected.push_back("31#3103103103#");
    expected.push_back("(01)3333333333333");
    expected.push_back("(13)(13)333333333333");
    for (const std::string separator : {"", "-", ",", " ", "/", "|", "*", ")", ".", "、"}) {
        for (int per : {1, 2, 9}) {
            TReportOptions o = FixedReport();
            o.Separator = separator;
            o.SinglesPerLine = per;
            o.CompoundsPerLine = per;
            ASSERT_TRUE(s.SaveReport(dir.Path() / "r.txt", o)) << separator << s.LastError();
            TChipStream back;
            EXPECT_EQ(back.LoadFromResultFile(dir.Path() / "r.txt"), 6 + 2 + 4)
                << "'" << separator << "' " << per;
            EXPECT_EQ(Texts(back), expected) << "'" << separator << "' " << per;
            std::vector<std::string> compounds{"kept"}, singles;
            // ReadReport appends to both vectors and returns the 8 entries read, 6 singles and 2
            // compounds; the single with # positions still counts as a single.
            EXPECT_EQ(TChipStream::ReadReport(dir.Path() / "r.txt", compounds, singles), 8);
            EXPECT_EQ(compounds, (std::vector<std::string>{"kept", "(01)3333333333333",
                                                           "(13)(13)333333333333"}));
            EXPECT_EQ(singles, std::vector<std::string>(expected.begin(), expected.begin() + 6))
                << "'" << separator << "' " << per;
        }
    }
}

// A separator the reader could not tell from the bets is refused, and no
// file is written.
TEST(ResultReport, RefusesSeparatorsThatCannotBeReadBack) {
    TTempDir dir;
    TChipStream s;
    s.AddText("31031031031031");
    for (const std::string& separator :
         std::vector<std::string>{"0", "1", "3", "#", ":", "(", "\t", "\r"}) {
        TReportOptions o = FixedReport();
        o.Separator = separator;
        EXPECT_FALSE(s.SaveReport(dir.Path() / "r.txt", o)) << separator;
        // a control character is shown as "?"
        const std::string shown = separator[0] < ' ' ? "?" : separator;
        EXPECT_EQ(s.LastError(), "对不起，报告的分隔符不能用“" + shown + "”！");
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "r.txt"));
    }
    // Not even a temporary file was left in the folder.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

} // namespace
} // namespace velquor

namespace velquor {
namespace {

TEST(MediaTips, BothFileKindsReadBackwards) {
    testing::TTempDir dir;
    std::ofstream(dir.Path() / "m.mdc", std::ios::binary) << *Utf8ToGbk(
        "体坛周报|3103103103103(01)\r\n无竖线的行\r\n足彩310|E|0-2\r\n南方体育|31031031031031\r\n");
    std::ofstream(dir.Path() / "m.zsm", std::ios::binary) << *Utf8ToGbk(
        "1|体坛周报|31031031031031|x\r\n2|足彩310|3103|y\r\n3|南方体育|0(13)000000000000|z\r\n");
    TArrMediaChip tips;
    ASSERT_TRUE(TChipStream::LoadMedia(dir.Path() / "m.mdc", tips));
    // Of the four lines two are read, the last line first.
    ASSERT_EQ(tips.size(), 2u);
    EXPECT_EQ(tips[0].Name, "南方体育");
    EXPECT_EQ(tips[1].Tip, "3103103103103(01)");
    tips.clear();
    ASSERT_TRUE(TChipStream::LoadMedia(dir.Path() / "m.zsm", tips));
    // The four-character tip is skipped, and the others come back last line first.
    ASSERT_EQ(tips.size(), 2u);
    EXPECT_EQ(tips[0].Name, "南方体育");
    EXPECT_EQ(tips[0].Tip, "0(13)000000000000");
    EXPECT_EQ(tips[1].Tip, "31031031031031");
    std::ofstream(dir.Path() / "bad.mdc", std::ios::binary) << "a|31031031031031\x81\r\n";
    std::string error;
    // An invalid GBK byte in a tip fails the load, and the message is written to error.
    EXPECT_FALSE(TChipStream::LoadMedia(dir.Path() / "bad.mdc", tips, &error));
    EXPECT_EQ(error, "对不起，投注结果文件格式错误！");
    EXPECT_FALSE(TChipStream::LoadMedia(dir.Path() / "none.mdc", tips));
    // The failed loads leave tips as the earlier load left it.
    EXPECT_EQ(tips.size(), 2u);
}

} // namespace
} // namespace velquor
