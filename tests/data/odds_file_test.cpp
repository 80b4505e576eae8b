/*
 * Tests odds files in their two forms: a bare line of '#'-ended values, three per match, and an
 * INI file with a section per odds type and one line per bookmaker. TEuroBet reads and checks the
 * European odds, and TOddsFile loads and saves entries by type and bookmaker. TOddsBackfill turns
 * a grid of odds into per-match probabilities and a compound bet. Each tested refusal gives a
 * message starting with 对不起， and clears the output passed in. A refused save leaves the existing
 * file byte for byte as it was.
 */
#include "data/odds_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/text_codec.h"
#include "data/euro_bet.h"
#include "data/odds_backfill.h"
#include "support/test_support.h"

namespace velquor {
namespace {

using testing::ReadAll;
using testing::TTempDir;

// 14 matches of odds, the first match's three values given.
std::string Odds(const std::string& first = "1.50#3.60#6.00#") {
    std::string text = first;
    // Every match after the first is 2.05 3.10 3.75, fifteen characters each, so substr offsets of
    // 15 step by whole matches.
    for (int m = 1; m < kMatches; ++m) text += "2.05#3.10#3.75#";
    return text;
}

// Text goes to disk in GBK, as the program's files are; other bytes as they are.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    // When the text cannot be converted, as in the binary case, the raw bytes are written.
    const auto gbk = Utf8ToGbk(bytes);
    std::ofstream(file, std::ios::binary) << (gbk ? *gbk : bytes);
}

TEST(OddsFile, BothFormsRoundTrip) {
    TTempDir dir;
    const auto oneLine = dir.Path() / "2024001赔率.pl";
    ASSERT_TRUE(TEuroBet::WriteOddsFile(oneLine, Odds()));
    std::string odds, error;
    ASSERT_TRUE(TEuroBet::ReadCheckedOddsFile(oneLine, odds, error)) << error;
    EXPECT_EQ(odds, Odds());
    TOddsFileEntry entry;
    // A one-line file loads as a European entry without bookmaker names.
    ASSERT_TRUE(TOddsFile::Load(oneLine, TOddsFile::kEuropean, "", entry, error)) << error;
    EXPECT_EQ(entry.Odds, Odds());
    EXPECT_TRUE(entry.Bookmakers.empty());

    // the INI form: two bookmakers of one type, one of another; a second
    // save of a bookmaker replaces its entry only
    const auto ini = dir.Path() / "2024002.pl";
    const std::string other = Odds("1.90#3.20#4.10#");
    ASSERT_TRUE(TOddsFile::Save(ini, TOddsFile::kEuropean, "威廉希尔", Odds(), error)) << error;
    ASSERT_TRUE(TOddsFile::Save(ini, TOddsFile::kEuropean, "立博", Odds(), error)) << error;
    ASSERT_TRUE(TOddsFile::Save(ini, TOddsFile::kMacau, "澳门", other, error)) << error;
    // Saving 立博 a second time overwrites its line; 威廉希尔 and the Macau entry stay as they were.
    ASSERT_TRUE(TOddsFile::Save(ini, TOddsFile::kEuropean, "立博", other, error)) << error;
    ASSERT_TRUE(TOddsFile::Load(ini, TOddsFile::kEuropean, "立博", entry, error)) << error;
    // Bookmakers lists only the European section, in the order of the first saves.
    EXPECT_EQ(entry.Bookmakers, (std::vector<std::string>{"威廉希尔", "立博"}));
    EXPECT_EQ(entry.Bookmaker, "立博");
    EXPECT_EQ(entry.Odds, other);
    // An empty bookmaker name loads the first bookmaker of the section.
    ASSERT_TRUE(TOddsFile::Load(ini, TOddsFile::kEuropean, "", entry, error));
    EXPECT_EQ(entry.Bookmaker, "威廉希尔");
    EXPECT_EQ(entry.Odds, Odds());
    ASSERT_TRUE(TOddsFile::Load(ini, TOddsFile::kMacau, "", entry, error));
    EXPECT_EQ(entry.Odds, other);
    // the reader of the downloads finds the first European entry
    EXPECT_EQ(TEuroBet::ReadOddsFile(ini), Odds());
    const std::string head = *Utf8ToGbk("[欧洲赔率]\r\n");
    // The file opens with the European section header, written in GBK.
    EXPECT_EQ(ReadAll(ini).substr(0, head.size()), head);

    // saving into a one-line file makes it an INI file that loads back
    ASSERT_TRUE(TOddsFile::Save(oneLine, TOddsFile::kEuropean, "无名", other, error)) << error;
    ASSERT_TRUE(TOddsFile::Load(oneLine, TOddsFile::kEuropean, "", entry, error)) << error;
    EXPECT_EQ(entry.Bookmakers, std::vector<std::string>{"无名"});
    EXPECT_EQ(entry.Odds, other);
}

TEST(OddsFile, DamagedFilesAreRefusedWithAReason) {
    TTempDir dir;
    // Two matches fewer, which leaves 36 values.
    const std::string twelve = Odds().substr(0, Odds().size() - 30);
    const struct {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"empty", "", "没有赔率数据"},
        {"13 matches", Odds().substr(0, Odds().size() - 15), "这里有 39 个"},
        {"15 matches", Odds() + "2#3#4#", "这里有 45 个"},
        {"missing field", "1.50##6.00#" + Odds().substr(15), "第 1 场的平赔率为空"},
        {"not a number", Odds("1.50#x#6.00#"), "第 1 场的平赔率“x”不是数字"},
        {"zero odds", Odds("0#3.60#6.00#"), "第 1 场的主胜赔率必须大于 0"},
        {"negative odds", Odds("1.50#3.60#-6#"), "第 1 场的客胜赔率必须大于 0"},
        {"other INI", "[澳门赔率]\r\n澳门=" + Odds() + "\r\n", ""},
        {"INI of too few", "[欧洲赔率]\r\nA=" + twelve + "\r\n", "这里有 36 个"},
        {"binary", std::string("\x00\x01\xff\xfe", 4), ""},
    };
    // An empty says string is found in any message, so the other-INI and binary cases check only
    // the refusal and the 对不起， prefix. An INI file with only a Macau section has no European odds
    // to read.
    for (const auto& c : cases) {
        const auto file = dir.Path() / "bad.pl";
        WriteBytes(file, c.bytes);
        // The outputs start filled, so the test can see that a refusal clears them.
        std::string odds = "kept", error;
        EXPECT_FALSE(TEuroBet::ReadCheckedOddsFile(file, odds, error)) << c.name;
        EXPECT_TRUE(odds.empty()) << c.name;
        EXPECT_TRUE(error.starts_with("对不起，")) << c.name << ": " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
        TOddsFileEntry entry;
        entry.Odds = "kept";
        EXPECT_FALSE(TOddsFile::Load(file, TOddsFile::kEuropean, "", entry, error)) << c.name;
        EXPECT_TRUE(entry.Odds.empty()) << c.name;
        EXPECT_TRUE(error.starts_with("对不起，")) << c.name << ": " << error;
    }
    std::string odds, error;
    // A file that does not exist gets its own reason.
    EXPECT_FALSE(TEuroBet::ReadCheckedOddsFile(dir.Path() / "none.pl", odds, error));
    EXPECT_NE(error.find("不存在"), std::string::npos);
}

TEST(OddsFile, RefusedSavesLeaveTheFileAsItWas) {
    TTempDir dir;
    const auto file = dir.Path() / "a.pl";
    std::string error;
    ASSERT_TRUE(TOddsFile::Save(file, TOddsFile::kEuropean, "立博", Odds(), error));
    // The bytes after the first save are the reference that every refused save is compared with.
    const std::string before = ReadAll(file);
    const struct {
        std::string type, bookmaker, odds, says;
    } cases[] = {
        {"欧洲赔率", " ", Odds(), "请输入赔率公司的名称！"},
        {"欧洲赔率", "立博", "1.5#3.6#6#", "请填入赔率后再保存！"},
        {"欧洲赔率", "立博", Odds("0#3.60#6.00#"), "必须大于 0"},
        {"欧洲赔率", "a=b", Odds(), "不能含有"},
        {"亚洲盘口", "立博", Odds(), "赔率类型"},
    };
    // A name of only a space counts as missing, and odds for a single match ask to be filled in. A
    // zero odds fails the range check, a name containing '=' is refused, and 亚洲盘口 is not a known
    // odds type.
    for (const auto& c : cases) {
        EXPECT_FALSE(TOddsFile::Save(file, c.type, c.bookmaker, c.odds, error)) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(ReadAll(file), before);
    }
}

TEST(OddsBackfill, ProbabilitiesChooseTheCodesOfEachMatch) {
    TOddsCells cells{};
    // an empty grid: every match 1.2 1.2 1.2, 75 % each
    EXPECT_EQ(TOddsBackfill::Compound(cells, 100).Compound, "33333333333333");
    EXPECT_EQ(TOddsBackfill::Compound(cells, 100).Bets, 1);
    std::string everyCode;
    for (int m = 0; m < kMatches; ++m) everyCode += "(310)";
    // At 75 % every code of every match reaches the threshold, so all 3^14 outcomes are covered.
    EXPECT_EQ(TOddsBackfill::Compound(cells, 75).Compound, everyCode);
    EXPECT_EQ(TOddsBackfill::Compound(cells, 75).Bets, kSpaceSize);
    // A missing odds counts as 1.2 and gives 75 %. Every percentage quoted in this test equals 0.9
    // divided by the odds, rounded: for example, 0.9 / 1.50 = 60 %.
    EXPECT_EQ(TOddsBackfill::Probability(TOddsBackfill::kMissingOdds), 75);
    // The bar width is 235 per 100 %, cut to a whole number: 235 × 0.75 = 176.25 gives 176.
    EXPECT_EQ(TOddsBackfill::BarWidth(75), 176);
    EXPECT_EQ(TOddsBackfill::BarWidth(100), 235);

    // 1.50 3.60 6.00: 60 %, 25 %, 15 %
    const std::string odds[3] = {"1.50", "3.60", "6.00"};
    for (int k = 0; k < 3; ++k) cells[k] = odds[k];
    // the away side favoured in match 2, a zero odds in match 3 counts as missing
    cells[3] = "5.00", cells[4] = "3.40", cells[5] = "1.60";
    cells[6] = "0", cells[7] = "3.00", cells[8] = "2.00";
    // the others 69 %, 20 %, 10 %
    for (int m = 3; m < kMatches; ++m)
        cells[3 * m] = "1.30", cells[3 * m + 1] = "4.50", cells[3 * m + 2] = "9.00";
    const struct {
        int threshold;
        std::string compound;
        int64_t bets;
    } cases[] = {
        {100, "30333333333333", 1},
        {70, "30(310)33333333333", 3},
        {56, "30(310)33333333333", 3},
        {25, "(31)(01)(310)33333333333", 12},
        {15, "(310)(013)(310)(31)(31)(31)(31)(31)(31)(31)(31)(31)(31)(31)", 55296},
    };
    // At 25 %, match 1 keeps 3 and 1 (60, 25), match 2 keeps 0 and 1 (56, 26), and the later
    // matches keep only 3 (69): 2 × 2 × 3 = 12 bets. At 15 % the codes are listed by falling
    // probability, as (013) in match 2, and 3 × 3 × 3 × 2^11 = 55296.
    for (const auto& c : cases) {
        const auto r = TOddsBackfill::Compound(cells, c.threshold);
        EXPECT_EQ(r.Compound, c.compound) << c.threshold;
        EXPECT_EQ(r.Bets, c.bets) << c.threshold;
    }
}

} // namespace
} // namespace velquor
