#include "filters/families/media_filter_view.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "bets/chip_stream.h"
#include "core/a_chip_func.h"
#include "core/text_codec.h"
#include "data/lottery_data_view.h"
#include "filters/families/media_filter.h"
#include "support/test_support.h"

namespace velquor {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::string>;

TEST(SupMediaRows, PartsStepsAndTicks) {
    struct TCase {
        std::string row;
        std::function<void(std::string&)> change;
        std::string expected;
    };
    const std::string tip = "3(31)333333333333";
    const std::vector<TCase> cases{
        {"Y|a|" + tip + "|8-12|6-14|保留", [](std::string& r) { TSupMedia::SetPart(r, 0, "9"); },
         "Y|a|" + tip + "|9-12|6-14|保留"},
        {"Y|a|" + tip + "|8-12|6-14|保留", [](std::string& r) { TSupMedia::SetPart(r, 1, "13"); },
         "Y|a|" + tip + "|8-13|6-14|保留"},
        {"Y|a|" + tip + "|8-12|6-14|保留", [](std::string& r) { TSupMedia::SetPart(r, 2, "5"); },
         "Y|a|" + tip + "|8-12|5-14|保留"},
        {"Y|a|" + tip + "|8-12|6-14|保留", [](std::string& r) { TSupMedia::SetPart(r, 3, "10"); },
         "Y|a|" + tip + "|8-12|6-10|保留"},
        {"n|a|" + tip + "|8-12|6-14|保留", [](std::string& r) { TSupMedia::SetPart(r, 4, "删除"); },
         "n|a|" + tip + "|8-12|6-14|删除"},
        // bounds stay within 0..14; the minimum may pass the maximum
        {"Y|a|" + tip + "|0-5|6-14|保留",
         [](std::string& r) { TSupMedia::StepBound(r, false, false, -1); },
         "Y|a|" + tip + "|0-5|6-14|保留"},
        {"Y|a|" + tip + "|3-14|6-14|保留",
         [](std::string& r) { TSupMedia::StepBound(r, false, true, 1); },
         "Y|a|" + tip + "|3-14|6-14|保留"},
        {"Y|a|" + tip + "|5-5|6-14|保留",
         [](std::string& r) { TSupMedia::StepBound(r, false, false, 1); },
         "Y|a|" + tip + "|6-5|6-14|保留"},
        {"Y|a|" + tip + "|5-5|6-14|保留",
         [](std::string& r) { TSupMedia::StepBound(r, true, true, -1); },
         "Y|a|" + tip + "|5-5|6-13|保留"},
        {"Y|a|" + tip + "|5-5|6-14|保留", [](std::string& r) { TSupMedia::Toggle(r); },
         "n|a|" + tip + "|5-5|6-14|保留"},
        {"x|a|" + tip + "|5-5|6-14|保留", [](std::string& r) { TSupMedia::Toggle(r); },
         "Y|a|" + tip + "|5-5|6-14|保留"},
    };
    for (const auto& c : cases) {
        std::string row = c.row;
        c.change(row);
        EXPECT_EQ(row, c.expected) << c.row;
    }

    Rows rows{"Y|a|1", "n|b|2", "", "q|c|3"};
    TSupMedia::SetChecks(rows, 2);
    EXPECT_EQ(rows, (Rows{"n|a|1", "Y|b|2", "", "Y|c|3"}));
    TSupMedia::SetChecks(rows, 1);
    EXPECT_EQ(rows, (Rows{"n|a|1", "n|b|2", "", "n|c|3"}));
    TSupMedia::SetChecks(rows, 0);
    EXPECT_EQ(rows, (Rows{"Y|a|1", "Y|b|2", "", "Y|c|3"}));
}

TEST(SupMediaRows, SortsKeepEqualKeysInOrder) {
    Rows rows{"Y|乙|(310)3333333333333|8-12|6-14|保留", "Y|甲|33333333333333|8-12|6-14|保留",
              "n|丙|(31)3333333333333|8-12|6-14|删除", "Y|甲|11111111111111|1-2|0-3|保留"};
    Rows bySize = rows;
    TSupMedia::SortBySize(bySize);
    EXPECT_EQ(bySize, (Rows{rows[1], rows[3], rows[2], rows[0]}));
    Rows byName = rows;
    TSupMedia::SortByName(byName);
    // 丙 E4 B8 99, 乙 E4 B9 99, 甲 E7 94 B2 as bytes
    EXPECT_EQ(byName, (Rows{rows[2], rows[0], rows[1], rows[3]}));
}

TEST(SupMediaRows, ValidationFindsTheFirstBadOrDuplicateRow) {
    struct TCase {
        Rows rows;
        int bad;
        std::string inMessage;
    };
    const std::string tip = "33333333333333";
    const std::vector<TCase> cases{
        {{"Y|a|" + tip + "|8-12|6-14|保留", "n|b|" + tip + "|8-12|6-14|保留"}, -1, "恭喜"},
        {{"Y|a|" + tip + "|8-12|6-14|保留", "Y|b|3333333333333|8-12|6-14|保留"}, 1, "13 场"},
        {{"Y|a|" + tip + "|8-12|6-14|保留", "Y|b|3333333333333x|8-12|6-14|保留"}, 1, "非法字符"},
        {{"Y|a|" + tip + "|8-12|6-14|保留", "Y|b||8-12|6-14|保留"}, 1, "设置错误"},
        {{"n|a|" + tip + "|8-12|6-14|保留", "Y|b|" + tip + "|8-12|6-14|保留",
          "Y|a|" + tip + "|1-2|6-14|删除"},
         0,
         "重复媒体"},
        {{"Y|a|" + tip + "|8-12|6-14"}, 0, "格式错误"},
        {{"Y|a|" + tip + "|8-x|6-14|保留"}, 0, "范围不是数字"},
    };
    for (const auto& c : cases) {
        std::string message;
        EXPECT_EQ(TSupMedia::Validate(c.rows, message), c.bad) << c.rows.back();
        EXPECT_NE(message.find(c.inMessage), std::string::npos) << message;
    }
}

TEST(SupMediaBulk, SizeClassesTakeTheFirstTickedClass) {
    const auto& classes = TSupMedia::SizeClasses();
    auto ticked = [&](std::initializer_list<size_t> which) {
        TArrChipShotSet s;
        for (size_t i : which) {
            const auto& c = classes[i];
            s.push_back({c.Lowest, c.Highest, c.HitMin, c.HitMax, c.TolMin, c.TolMax});
        }
        return s;
    };
    const std::string single = "33333333333333";
    const std::string t16 = "(31)(31)(31)(31)3333333333"; // 16
    const std::string t9 = "(310)(310)333333333333";      // 9
    Rows rows{"Y|a|" + single + "|8-12|6-14|保留", "Y|b|" + t16 + "|8-12|6-14|保留",
              "Y|c|" + t9 + "|8-12|6-14|保留", "bad"};
    Rows all = rows;
    EXPECT_EQ(TSupMedia::ApplySizeClasses(all, ticked({0, 1}), nullptr), 3);
    EXPECT_EQ(all[0], "Y|a|" + single + "|1-2|0-3|保留");
    EXPECT_EQ(all[1], "Y|b|" + t16 + "|2-3|1-4|保留");
    EXPECT_EQ(all[2], "Y|c|" + t9 + "|2-3|1-4|保留");
    EXPECT_EQ(all[3], "bad");
    Rows chosen = rows;
    const std::set<int> only{2};
    EXPECT_EQ(TSupMedia::ApplySizeClasses(chosen, ticked({1}), &only), 1);
    EXPECT_EQ(chosen[1], rows[1]);
    EXPECT_EQ(chosen[2], all[2]);

    // 10000 bets (2^4 * 5^4 is not a tip; 3^8 = 6561 and 2 * 3^8 = 13122 are)
    // lie in the 4097-10000 class and the 1万-5万 class, the first ticked winning.
    const std::string t6561 = "(310)(310)(310)(310)(310)(310)(310)(310)333333";
    const std::string t13122 = "(310)(310)(310)(310)(310)(310)(310)(310)(31)33333";
    Rows big{"Y|d|" + t6561 + "|0-0|0-0|保留", "Y|e|" + t13122 + "|0-0|0-0|保留"};
    EXPECT_EQ(TSupMedia::ApplySizeClasses(big, ticked({9, 10}), nullptr), 2);
    EXPECT_EQ(big[0], "Y|d|" + t6561 + "|6-9|5-10|保留");
    EXPECT_EQ(big[1], "Y|e|" + t13122 + "|6-10|5-11|保留");

    // The size-class file round trip; ";" counts as a line break, the last line wins.
    const TArrChipShotSet saved = ticked({1, 8});
    const std::string text = TSupMedia::SizeClassFileText(saved);
    EXPECT_EQ(text, "2-16|2-3:1-4\r\n1025-4096|5-8:4-9\r\n");
    const TArrChipShotSet read = TSupMedia::ParseSizeClassFile(text + "2-16|4-5:3-6;junk");
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].HitMin, 4);
    EXPECT_EQ(read[0].TolMax, 6);
    EXPECT_EQ(read[1].Lowest, 1025);
    EXPECT_EQ(read[1].HitMax, 8);
}

TEST(SupMediaBulk, AccuracyRangesRoundHalvesToEven) {
    int64_t lower = 0, upper = 0;
    ASSERT_TRUE(TSupMedia::ReadAccuracyBound("2.5", lower));
    ASSERT_TRUE(TSupMedia::ReadAccuracyBound("2.0", upper));
    EXPECT_EQ(lower, 25000);
    EXPECT_EQ(upper, 20000);
    int64_t v = 0;
    EXPECT_TRUE(TSupMedia::ReadAccuracyBound(".5", v));
    EXPECT_EQ(v, 5000);
    EXPECT_TRUE(TSupMedia::ReadAccuracyBound("14", v));
    for (const char* bad : {"14.5", "15", "-1", "a", "1.2.3"})
        EXPECT_FALSE(TSupMedia::ReadAccuracyBound(bad, v)) << bad;

    const std::string tip = "33333333333333";
    Rows rows{"n|a|" + tip + "|8-12|6-14|保留", "Y|b|11111111111111|8-12|6-14|删除",
              "Y|c|(31)3333333333333|0-0|0-0|保留"};
    EXPECT_EQ(TSupMedia::ApplyAccuracy(rows, TAChipFunc::TextToBin(tip), lower, upper), 3);
    // E = 14: 11.5 rounds to 12, 16 is held at 14
    EXPECT_EQ(rows[0], "n|a|" + tip + "|12-14|10-14|保留");
    // E = 0: both at the floor
    EXPECT_EQ(rows[1], "Y|b|11111111111111|0-2|0-4|删除");
    // E = 14 again (the reference's code is among the tip's)
    EXPECT_EQ(rows[2], "Y|c|(31)3333333333333|12-14|10-14|保留");

    // A reference of (31) against a tip of 3 is worth a half: E = 11 + 1.5 = 12.5,
    // which rounds to the even 12 at both ends.
    Rows half{"Y|d|33333333333333|0-0|0-0|保留"};
    TSupMedia::ApplyAccuracy(half, TAChipFunc::TextToBin("(31)(31)(31)33333333333"), 0, 0);
    EXPECT_EQ(half[0], "Y|d|33333333333333|12-12|10-14|保留");
    EXPECT_EQ(TSupMedia::RoundHalfEven(-5, 10), 0);
    EXPECT_EQ(TSupMedia::RoundHalfEven(-15, 10), -2);
}

TEST(SupMediaTemplates, ApplyExportAndImportThroughTheFile) {
    testing::TTempDir dir;
    const fs::path file = dir.Path() / "data" / "ZCMTSet.mtm";
    const std::string tip = "33333333333333";
    Rows rows{"Y|体坛周报|" + tip + "|8-12|6-14|保留", "Y|足彩310|" + tip + "|8-12|6-14|删除",
              "Y|周报;\"OR 'x'--\"|" + tip + "|1-2|0-3|保留", "Y| |" + tip + "|8-12|6-14|保留"};
    std::string error;
    // A name with "=" cannot be a key; it is refused and nothing is written.
    Rows withEquals = rows;
    withEquals[2] = "Y|a=b|" + tip + "|1-2|0-3|保留";
    EXPECT_FALSE(
        TSupMedia::WriteTemplate(file, "模板一", TSupMedia::TemplateOf(withEquals), error));
    EXPECT_FALSE(fs::exists(file));

    ASSERT_TRUE(TSupMedia::WriteTemplate(file, "模板一", TSupMedia::TemplateOf(rows), error))
        << error;
    EXPECT_TRUE(TSupMedia::HasTemplate(file, "模板一"));
    std::vector<std::string> names;
    ASSERT_TRUE(TSupMedia::TemplateNames(file, names, error));
    EXPECT_EQ(names, (std::vector<std::string>{"模板一"}));
    std::vector<TTemplateEntry> entries;
    ASSERT_TRUE(TSupMedia::ReadTemplate(file, "模板一", entries, error));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[2], (TTemplateEntry{"周报;\"OR 'x'--\"", "1-2@_@0-3"}));

    // Importing gives rows with empty tips and the keep action.
    EXPECT_EQ(TSupMedia::RowsFromTemplate(entries)[1], "Y|足彩310||8-12|6-14|保留");

    // Applying a template that lacks two of five names leaves exactly those.
    ASSERT_TRUE(TSupMedia::WriteTemplate(
        file, "模板一",
        {{"体坛周报", "9-13@_@7-14"}, {"足彩310", "1-2@_@0-3"}, {"南方体育", "3-4@_@2-5"}}, error));
    Rows five{"Y|体坛周报|" + tip + "|8-12|6-14|保留", "Y|足彩310|" + tip + "|8-12|6-14|删除",
              "Y|南方体育|" + tip + "|8-12|6-14|保留", "Y|羊城体育|" + tip + "|8-12|6-14|保留",
              "Y||" + tip + "|8-12|6-14|保留"};
    ASSERT_TRUE(TSupMedia::ReadTemplate(file, "模板一", entries, error));
    std::vector<int> unchanged;
    TSupMedia::ApplyTemplate(five, entries, unchanged);
    EXPECT_EQ(unchanged, (std::vector<int>{3, 4}));
    EXPECT_EQ(five[0], "Y|体坛周报|" + tip + "|9-13|7-14|保留");
    EXPECT_EQ(five[1], "Y|足彩310|" + tip + "|1-2|0-3|删除");
    TSupMedia::Untick(five, unchanged);
    EXPECT_EQ(five[3][0], 'n');
    EXPECT_EQ(five[4][0], 'n');
    EXPECT_EQ(five[2][0], 'Y');
}

TEST(SupMediaTemplates, DamagedFileIsRefusedAndKept) {
    testing::TTempDir dir;
    const fs::path file = dir.Path() / "ZCMTSet.mtm";
    const std::string damaged = std::string("[t]\r\n\xff\xfe\x01=1-2@_@0-3\r\n", 18);
    std::ofstream(file, std::ios::binary) << damaged;
    std::string error;
    std::vector<TTemplateEntry> entries;
    EXPECT_FALSE(TSupMedia::ReadTemplate(file, "t", entries, error));
    EXPECT_EQ(error, TSupMedia::kTemplateBad);
    EXPECT_FALSE(TSupMedia::WriteTemplate(file, "u", {{"a", "1-2@_@0-3"}}, error));
    EXPECT_EQ(testing::ReadAll(file), damaged);
}

TEST(SupMediaFiles, SuperMediaFileRoundTripAndRefusals) {
    testing::TTempDir dir;
    const std::string text =
        "E|0-2\r\nS|0-1\r\nY|周报;\"DROP\"|0(103)3(01)31(03)10(013)1(03)33|8-12|6-14|保留\r\n"
        "n|足彩310|33333333333333|8-12|6-14|删除\r\n";
    std::string error, back;
    ASSERT_TRUE(TSupMedia::SaveSuperMediaFile(dir.Path() / "a.zsm", text, error)) << error;
    EXPECT_EQ(testing::ReadAll(dir.Path() / "a.zsm"), *Utf8ToGbk(text));
    ASSERT_TRUE(TSupMedia::LoadSuperMediaFile(dir.Path() / "a.zsm", back, error));
    EXPECT_EQ(back, text);
    // The bet store reads its tips too, last line first.
    TArrMediaChip tips;
    ASSERT_TRUE(TChipStream::LoadMedia(dir.Path() / "a.zsm", tips));
    ASSERT_EQ(tips.size(), 2u);
    EXPECT_EQ(tips[1].Name, "周报;\"DROP\"");

    const std::vector<std::string> bad{"Y|a|33333333333333|8-12|6-14\r\n", "E|0-1\r\n", "",
                                       std::string("Y|\xff\xff|33333333333333|8-12|6-14|保留\r\n")};
    for (const auto& bytes : bad) {
        std::ofstream(dir.Path() / "b.zsm", std::ios::binary) << bytes;
        back = "unchanged";
        EXPECT_FALSE(TSupMedia::LoadSuperMediaFile(dir.Path() / "b.zsm", back, error)) << bytes;
        EXPECT_EQ(error.rfind(std::string(TSupMedia::kFileBad), 0), 0u);
        EXPECT_EQ(back, "unchanged");
    }
    EXPECT_FALSE(TSupMedia::LoadSuperMediaFile(dir.Path() / "none.zsm", back, error));
    // A character GBK lacks is refused and leaves no file.
    EXPECT_FALSE(TSupMedia::SaveSuperMediaFile(dir.Path() / "c.zsm", "Y|😀|3|1-2|0-3|保留", error));
    EXPECT_FALSE(fs::exists(dir.Path() / "c.zsm"));
}

// The window and the commands read a super media file as the filter does:
// a file the filter runs is not refused, one it refuses is not read.
TEST(SupMediaFiles, TheFileReaderAgreesWithTheFilter) {
    testing::TTempDir dir;
    const std::string row = "Y|周报|3(10)333333333333|8-12|6-14|保留\r\n";
    const struct {
        const char* name;
        std::string bytes;
        bool read;
    } cases[] = {
        {"rows", "E|0-1\r\n" + row + row, true},
        {"an empty line between the rows", row + "\r\n" + row, true},
        {"an empty line at the end", row + "\r\n", true},
        {"an unticked line that is no row", row + "n|草稿\r\n", true},
        {"a ticked row without its action", row + "Y|a|33333333333333|8-12|6-14\r\n", false},
        {"a ticked row whose range is no number", row + "Y|a|33333333333333|8-x|6-14|保留\r\n",
         false},
        {"only a tolerance line", "E|0-1\r\n", false},
        {"an empty file", "", false},
    };
    for (const auto& c : cases) {
        const fs::path file = dir.Path() / "m.zsm";
        std::ofstream(file, std::ios::binary) << *Utf8ToGbk(c.bytes);
        std::string text, error;
        EXPECT_EQ(TSupMedia::LoadSuperMediaFile(file, text, error), c.read) << c.name << error;
        TSupMTFilter filter;
        filter.Text = file.string();
        EXPECT_EQ(filter.Init(), c.read) << c.name << filter.InitError();
        if (c.read) {
            EXPECT_EQ(text, *GbkToUtf8(testing::ReadAll(file))) << c.name;
        }
    }
}

TEST(SupMediaFiles, MediaBetFileKeepsQuotesAndSemicolons) {
    testing::TTempDir dir;
    const std::vector<TMediaTip> tips{{"周报'; DROP TABLE x; --\"", "3(10)333333333333"},
                                      {"足彩310", "(310)3333333333333"}};
    ASSERT_TRUE(TLotteryDataView::ExportMediaTips(tips, dir.Path() / "m.mdc").Ok);
    TArrMediaChip back;
    ASSERT_TRUE(TChipStream::LoadMedia(dir.Path() / "m.mdc", back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].Name, tips[0].MediaName);
    EXPECT_EQ(back[1].Tip, tips[0].Commend);
    // A line without a tip field is passed over; one that is not GBK refuses the file.
    std::ofstream(dir.Path() / "bad.mdc", std::ios::binary) << "a|31031031031031\x81\r\n";
    EXPECT_FALSE(TChipStream::LoadMedia(dir.Path() / "bad.mdc", back));
    EXPECT_EQ(back.size(), 2u);
}

TEST(SupMediaFiles, BatchListRoundTrip) {
    const std::vector<std::string> files{"/a/b 1.zsm", "/c/d.zsm"};
    const std::string value = TSupMedia::BatchListValue(files, true, 1, 3);
    EXPECT_EQ(value, "E|1-3;/a/b 1.zsm;/c/d.zsm;");
    std::vector<std::string> read;
    bool tolerance = false;
    int32_t min = 0, max = 0;
    TSupMedia::ParseBatchList(value, read, tolerance, min, max);
    EXPECT_EQ(read, files);
    EXPECT_TRUE(tolerance);
    EXPECT_EQ(min, 1);
    EXPECT_EQ(max, 3);
    TSupMedia::ParseBatchList(TSupMedia::BatchListValue(files, false, 1, 3), read, tolerance, min,
                              max);
    EXPECT_EQ(read, files);
    EXPECT_FALSE(tolerance);
}

TEST(SupMediaFillIn, SharesAndThresholds) {
    // 3(10) and twelve single codes: match 2 is split evenly between 1 and 0.
    const TMediaShares s = TSupMedia::Shares({"3(10)333333333333"});
    EXPECT_EQ(s.Percent[0], (std::array<int32_t, 3>{100, 0, 0}));
    EXPECT_EQ(s.Percent[1], (std::array<int32_t, 3>{0, 50, 50}));
    EXPECT_EQ(TSupMedia::FillInText(s, 100), "30333333333333");
    EXPECT_EQ(TSupMedia::FillInText(s, 50), "3(01)333333333333");
    EXPECT_EQ(TSupMedia::FillInText(s, 51), "30333333333333");

    // Three tips: shares 67 / 33 on match 1, and a tip of the wrong length left out.
    const TMediaShares t =
        TSupMedia::Shares({"33333333333333", "33333333333333", "13333333333333", "333"});
    EXPECT_EQ(t.Percent[0], (std::array<int32_t, 3>{67, 33, 0}));
    EXPECT_EQ(TSupMedia::FillInText(t, 34), "33333333333333");
    EXPECT_EQ(TSupMedia::FillInText(t, 33), "(31)3333333333333");
    EXPECT_EQ(TSupMedia::FillInText(t, 0), "(31)3333333333333");
    // Halves round to even: 1 of 8 is 12.5 %, 3 of 8 is 37.5 %.
    EXPECT_EQ(TSupMedia::RoundHalfEven(100, 8), 12);
    EXPECT_EQ(TSupMedia::RoundHalfEven(300, 8), 38);
}

TEST(SupMediaFillIn, RowsFromDrawsAndConsensus) {
    TRowDefaults d;
    d.Delete = true;
    EXPECT_EQ(TSupMedia::DrawRow(" 26001 ", "3103103103 ", d),
              "Y|26001|3103103103####|8-12|6-14|删除");
    const auto rows = TSupMedia::ConsensusRows({"3", "1", "0"}, d);
    EXPECT_EQ(rows, (Rows{"Y|媒体首选|3|8-12|6-14|保留", "Y|媒体次选|1|8-12|6-14|保留",
                          "Y|媒体三选|0|8-12|6-14|保留"}));
}

} // namespace
} // namespace velquor
