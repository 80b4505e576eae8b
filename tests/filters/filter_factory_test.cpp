/*
 * Exercises TFilterFactory, the scheme of named filters with a total tolerance. SchemeTest gives
 * it a temporary program folder and in-memory settings, and registers creators so that three
 * catalogue names build TPositionFilter test filters. Other catalogue names, unknown names and
 * plug-in registrations take other paths. The tests cover lookup and creation, whole-scheme
 * judging with early exits, InitAll questions, and saving and loading GBK scheme files, where a
 * bad file leaves the scheme unchanged. They also cover the total-tolerance name list, side files
 * for long texts, and condition files.
 */
#include "filters/filter_factory.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/ext_ini_file.h"
#include "core/lottery.h"
#include "core/settings.h"
#include "core/text_codec.h"
#include "filters/filter_test_family.h"
#include "support/test_support.h"

namespace velquor {
namespace {

using testing::TPositionFilter;

// A scheme in which two catalogue names are live through the test family.
class SchemeTest : public ::testing::Test {
protected:
    // dir and config are declared before scheme, so they exist when it is built from them.
    SchemeTest() : scheme(dir.Path(), &config) { MakeLive(scheme); }
    static void MakeLive(TFilterFactory& f) {
        for (const char* name : {"冷门过滤", "定位过滤", "常用过滤"})
            f.SetCreator(name, [name] { return std::make_unique<TPositionFilter>(name); });
    }
    TPositionFilter* Add(const char* name, const char* text, bool inTotal) {
        // The static_cast holds only for the names MakeLive registers; FilterByName creates the
        // filter on first use.
        auto* f = static_cast<TPositionFilter*>(scheme.FilterByName(name));
        f->Text = text;
        f->InTotalErr = inTotal;
        return f;
    }
    testing::TTempDir dir;
    TMemorySettings config;
    TFilterFactory scheme;
};

TEST_F(SchemeTest, FilterByNameFindsCreatesOrRefuses) {
    // Names are trimmed, so the padded and plain names return the same object and the count stays
    // 1.
    TFilter* a = scheme.FilterByName(" 冷门过滤 ");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(scheme.FilterByName("冷门过滤"), a);
    EXPECT_EQ(scheme.Count(), 1);
    // a catalogue family not built yet
    EXPECT_EQ(scheme.FilterByName("交集保留"), nullptr);
    EXPECT_EQ(scheme.LastError(), "对不起，“交集保留”暂时无法使用！");
    EXPECT_FALSE(scheme.IsLive("交集保留"));
    EXPECT_TRUE(scheme.IsLive("冷门过滤"));
    // an unknown name is kept as a placeholder that refuses to run
    TFilter* unknown = scheme.FilterByName("别家插件");
    // An unknown name still adds a placeholder item, raising the count to 2, but its Init fails
    // whatever its text.
    ASSERT_NE(unknown, nullptr);
    unknown->Text = "1=3";
    EXPECT_FALSE(unknown->Init());
    EXPECT_EQ(scheme.Count(), 2);
    // plug-in registrations
    config.WriteString("过滤插件", "短登记", "a&_&b");
    // The registration value is split on "&_&". Two fields are refused as incomplete, and the
    // three-field one still yields nullptr here and adds no item.
    EXPECT_EQ(scheme.FilterByName("短登记"), nullptr);
    EXPECT_EQ(scheme.LastError(), "对不起，过滤插件“短登记”的登记信息不完整！");
    config.WriteString("过滤插件", "插件", "名称&_&说明&_& flt/x.so ");
    EXPECT_EQ(scheme.FilterByName("插件"), nullptr);
    EXPECT_EQ(scheme.Count(), 2);
}

TEST_F(SchemeTest, CatalogueAndRows) {
    // The catalogue has 28 names and each advanced row names one of them; PluginRowControl appends
    // the index to the control name.
    EXPECT_EQ(TFilterFactory::Catalogue().size(), 28u);
    for (const auto& row : TFilterFactory::AdvancedRows())
        EXPECT_TRUE(TFilterFactory::IsCatalogueName(row.Name));
    EXPECT_EQ(TFilterFactory::AdvancedRows()[6].Caption, "310间隔");
    EXPECT_EQ(TFilterFactory::AdvancedRows()[12].Page, "高级B");
    EXPECT_EQ(TFilterFactory::PluginRowControl("chkDllError", 2), "chkDllError2");
}

TEST_F(SchemeTest, WholeSchemeTestAndEarlyExits) {
    auto* a = Add("冷门过滤", "1=3", true);
    auto* b = Add("定位过滤", "2=3", true);
    ASSERT_TRUE(a->Init() && b->Init());
    // With total tolerance on, the count of failing in-total filters is compared with min..max.
    // Below min or above max removes the bet, and a count already over max stops before b is
    // evaluated. With the total off, both pass and the bet is kept.
    struct Case {
        bool total;
        int min, max;
        const char* bet;
        bool removed;
        int evaluationsOfB;
    } cases[] = {
        {true, 1, 3, "33000000000000", true, 1},  // no error: below the minimum
        {true, 1, 3, "13000000000000", false, 1}, // one error
        {true, 1, 3, "11000000000000", false, 1}, // both fail: sum 2 is kept
        {true, 0, 0, "13000000000000", true, 0},  // over the maximum: b is not asked
        {false, 0, 0, "33000000000000", false, 1},
    };
    for (const auto& c : cases) {
        scheme.SetTotalErr(c.total, c.min, c.max);
        b->evaluations = 0;
        EXPECT_EQ(scheme.IsFilteredOut(TCurrentBet::FromText(c.bet)), c.removed)
            << c.bet << " " << c.max;
        EXPECT_EQ(b->evaluations, c.evaluationsOfB) << c.bet;
    }
    // a failing filter outside the total removes the bet at once
    a->InTotalErr = false;
    // A failing filter outside the total removes the bet at once even though 0..9 would accept it,
    // so b is never evaluated.
    scheme.SetTotalErr(true, 0, 9);
    b->evaluations = 0;
    EXPECT_TRUE(scheme.IsFilteredOut(TCurrentBet::FromText("13000000000000")));
    EXPECT_EQ(b->evaluations, 0);
}

TEST_F(SchemeTest, InitAllAsksAboutEachBadFilter) {
    Add("冷门过滤", "E|0-1", false); // only a tolerance line
    Add("定位过滤", "1=3", false);
    testing::TScriptedPrompt no;
    no.answers = {TPromptAnswer::No};
    // InitAll asks about each filter whose Init fails. No stops and returns false; Yes goes on and
    // keeps the failed filter in the scheme.
    EXPECT_FALSE(scheme.InitAll(no));
    EXPECT_EQ(no.shown, std::vector<std::string>{"Q:冷门过滤 过滤条件设置错误，忽略并继续吗？"});
    testing::TScriptedPrompt yes;
    yes.answers = {TPromptAnswer::Yes};
    EXPECT_TRUE(scheme.InitAll(yes));
    EXPECT_EQ(scheme.Count(), 2); // the failed filter stays
}

TEST_F(SchemeTest, SaveAndLoadRoundTrip) {
    const auto file = dir.Path() / "方案.zcp";
    {
        // The pre-written section survives SaveToFile, which appends the filter and tolerance
        // sections.
        TExtIniFile bet(file);
        bet.WriteString("投注", "软件", "足彩Velquor");
    }
    Add("定位过滤", "E|0-1\r\n1=3\r\n2=1", true);
    Add("冷门过滤", "3=0", false);
    scheme.FilterByName("别家插件")->Text = "自有;格式";
    scheme.SetTotalErr(true, 1, 4);
    ASSERT_TRUE(scheme.SaveToFile(file));
    const auto lines = ReadGbkLines(file);
    ASSERT_TRUE(lines);
    // Line breaks in a text are saved as ";" plus 0x07 and in-total names are joined with "|"; the
    // total is written as "Y|min-max".
    EXPECT_EQ(*lines, (std::vector<std::string>{"[投注]", "软件=足彩Velquor", "[过滤]",
                                                "定位过滤=E|0-1;\x07"
                                                "1=3;\x07"
                                                "2=1",
                                                "冷门过滤=3=0", "别家插件=自有;格式", "[容错]",
                                                "高级过滤=定位过滤|", "总容错=Y|1-4"}));
    TFilterFactory loaded(dir.Path(), &config);
    MakeLive(loaded);
    ASSERT_TRUE(loaded.LoadFromFile(file)) << loaded.LastError();
    ASSERT_EQ(loaded.Count(), 3);
    EXPECT_EQ(loaded.Items(0)->Name, "定位过滤");
    EXPECT_EQ(loaded.Items(0)->Text, "E|0-1\r\n1=3\r\n2=1");
    EXPECT_TRUE(loaded.Items(0)->InTotalErr);
    EXPECT_FALSE(loaded.Items(1)->InTotalErr);
    // A bare ";" in a saved text reads back as a carriage return, so "自有;格式" returns as "自有\r格式".
    EXPECT_EQ(loaded.Items(2)->Text, "自有\r格式");
    bool on;
    int32_t lo, hi;
    loaded.GetTotalErr(on, lo, hi);
    EXPECT_TRUE(on);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 4);
    // saved again, the file is the same
    const auto again = dir.Path() / "again.zcp";
    {
        TExtIniFile bet(again);
        bet.WriteString("投注", "软件", "足彩Velquor");
    }
    ASSERT_TRUE(loaded.SaveToFile(again));
    // Saving the loaded scheme reproduces the first file byte for byte, so loading loses nothing
    // that saving writes.
    EXPECT_EQ(testing::ReadAll(again), testing::ReadAll(file));
}

TEST_F(SchemeTest, CommonFilterKeysOnlyWhenPresent) {
    const auto file = dir.Path() / "a.zcp";
    Add("冷门过滤", "1=3", true);
    scheme.SetTotalErr(false, 0, 4);
    ASSERT_TRUE(scheme.SaveToFile(file));
    // The common filter's key appears only when it is in the scheme, and a total that is off is
    // still saved as "N|min-max".
    const std::string text = *GbkToUtf8(testing::ReadAll(file));
    EXPECT_EQ(text.find("常用过滤"), std::string::npos);
    EXPECT_NE(text.find("总容错=N|0-4"), std::string::npos);
}

TEST_F(SchemeTest, MalformedSchemesLeaveTheSchemeAsItWas) {
    Add("冷门过滤", "1=3", true);
    scheme.SetTotalErr(true, 0, 4);
    struct Case {
        const char* name;
        std::string content; // UTF-8, written as GBK unless raw
        bool raw;
        std::string message;
    } cases[] = {
        {"bound.zcp", "[过滤]\r\n冷门过滤=1=3\r\n[容错]\r\n总容错=Y|a-4\r\n", false,
         "对不起，总容错设置错误：Y|a-4"},
        {"bound2.zcp", "[过滤]\r\n[容错]\r\n总容错=Y|0-\r\n", false,
         "对不起，总容错设置错误：Y|0-"},
        // a long value is quoted only in part
        {"bound3.zcp", "[容错]\r\n总容错=Y|" + std::string(100000, 'x') + "-1\r\n", false,
         "对不起，总容错设置错误：Y|" + std::string(78, 'x') + "…"},
        {"later.zcp", "[过滤]\r\n交集保留=1\r\n[容错]\r\n总容错=N|0-0\r\n", false,
         "对不起，“交集保留”暂时无法使用！"},
        {"bytes.zcp", "[过滤]\r\n\x81\x20\r\n", true,
         "对不起，投注方案文件格式错误（第 2 行不是 GBK 编码的文本）！"},
        {"ctrl.zcp", std::string("[过滤]\r\n\x01\r\n"), true,
         "对不起，投注方案文件格式错误（第 2 行含有非文本字符）！"},
        {"feeds.zcp", "[过滤]\r\n" + std::string(TExtIniFile::kMaxLineCount, '\n'), true,
         "对不起，投注方案文件格式错误（文件超过 1000000 行）！"},
    };
    // Each bad file fails with its message, and the scheme keeps its one filter and its maximum of
    // 4, so a load either succeeds whole or changes nothing. A long bad value is quoted to 78
    // characters plus an ellipsis.
    for (const auto& c : cases) {
        const auto path = dir.Path() / c.name;
        // Content is converted to GBK unless raw, so the byte cases reach the reader unchanged.
        std::ofstream(path, std::ios::binary) << (c.raw ? c.content : *Utf8ToGbk(c.content));
        EXPECT_FALSE(scheme.LoadFromFile(path)) << c.name;
        EXPECT_EQ(scheme.LastError(), c.message) << c.name;
        ASSERT_EQ(scheme.Count(), 1) << c.name;
        EXPECT_EQ(scheme.Items(0)->Text, "1=3");
        EXPECT_EQ(scheme.TotalErrMax(), 4);
    }
    EXPECT_FALSE(scheme.LoadFromFile(dir.Path() / "missing.zcp"));
    EXPECT_EQ(scheme.Count(), 1);
}

// What INI readers pass over does not refuse a scheme: a file without the
// section "容错" has the total tolerance off, and a line of "过滤" without
// "=" (a comment) names no filter.
TEST_F(SchemeTest, SchemesWithoutToleranceOrWithComments) {
    struct Case {
        const char* name;
        const char* content;
        std::vector<std::pair<std::string, std::string>> filters; // name, text
        std::vector<bool> inTotal;
        bool total;
    } cases[] = {
        {"nosection.zcp", "[投注]\r\n软件=足彩Velquor\r\n", {}, {}, false},
        {"notolerance.zcp",
         "[过滤]\r\n冷门过滤=1=3\r\n定位过滤=2=1\r\n",
         {{"冷门过滤", "1=3"}, {"定位过滤", "2=1"}},
         {false, false},
         false},
        {"comment.zcp",
         "[过滤]\r\n;说明\r\n冷门过滤=1=3\r\n  "
         "=x\r\n[容错]\r\n高级过滤=冷门过滤|\r\n总容错=Y|1-2\r\n",
         {{"冷门过滤", "1=3"}},
         {true},
         true},
        // keys that differ in blanks or the case of ASCII letters name one
        // filter and give it their texts in turn; the last, "abc", reads the
        // value of the first "abc=" line
        {"names.zcp",
         "[过滤]\r\nabc=1\r\n冷门过滤=1=3\r\nABC=2\r\n abc =3\r\nabc=4\r\n[容错]\r\n"
         "高级过滤=Xabc|\r\n总容错=N|0-4\r\n",
         {{"abc", "1"}, {"冷门过滤", "1=3"}},
         {true, false},
         false},
    };
    for (const auto& c : cases) {
        const auto path = dir.Path() / c.name;
        std::ofstream(path, std::ios::binary) << *Utf8ToGbk(c.content);
        TFilterFactory loaded(dir.Path(), &config);
        MakeLive(loaded);
        // The total is set on 3–5 first, so a file without the tolerance section is shown to
        // switch it off rather than keep it.
        loaded.SetTotalErr(true, 3, 5);
        ASSERT_TRUE(loaded.LoadFromFile(path)) << c.name << ": " << loaded.LastError();
        ASSERT_EQ(loaded.Count(), static_cast<int>(c.filters.size())) << c.name;
        for (size_t i = 0; i < c.filters.size(); ++i) {
            EXPECT_EQ(loaded.Items(i)->Name, c.filters[i].first) << c.name;
            EXPECT_EQ(loaded.Items(i)->Text, c.filters[i].second) << c.name;
            EXPECT_EQ(loaded.Items(i)->InTotalErr, c.inTotal[i]) << c.name;
        }
        EXPECT_EQ(loaded.TotalErr(), c.total) << c.name;
    }
}

TEST_F(SchemeTest, LoadedSchemeFindsItsFiltersByName) {
    const auto file = dir.Path() / "a.zcp";
    Add("冷门过滤", "1=3", true);
    ASSERT_TRUE(scheme.SaveToFile(file));
    TFilterFactory loaded(dir.Path(), &config);
    MakeLive(loaded);
    ASSERT_TRUE(loaded.LoadFromFile(file));
    // Lookup after loading trims names and finds the loaded item. An absent name is created as a
    // new item, and after Clear a name is created afresh.
    EXPECT_EQ(loaded.FilterByName(" 冷门过滤"), loaded.Items(0));
    EXPECT_NE(loaded.FilterByName("定位过滤"), nullptr);
    EXPECT_EQ(loaded.Count(), 2);
    loaded.Clear();
    EXPECT_NE(loaded.FilterByName("冷门过滤"), nullptr);
    EXPECT_EQ(loaded.Count(), 1);
}

// A filter text far longer than any line limit goes to the file and comes
// back: 100,000 bets of an intersection filter, one line each.
TEST_F(SchemeTest, LongFilterTextsLoadBack) {
    std::string text;
    // 100,000 lines of CRLF-joined bet texts make a saved file over 1.6 MB.
    for (int32_t i = 0; i < 100000; ++i) {
        if (i) text += "\r\n";
        text += IndexText(i * 47);
    }
    scheme.FilterByName("别家过滤")->Text = text;
    const auto file = dir.Path() / "long.zcp";
    ASSERT_TRUE(scheme.SaveToFile(file));
    EXPECT_GT(std::filesystem::file_size(file), 1600000u);
    // No creators are registered here, so the unknown name loads as a placeholder that still keeps
    // its whole text.
    TFilterFactory loaded(dir.Path(), &config);
    ASSERT_TRUE(loaded.LoadFromFile(file)) << loaded.LastError();
    ASSERT_EQ(loaded.Count(), 1);
    EXPECT_EQ(loaded.Items(0)->Name, "别家过滤");
    EXPECT_EQ(loaded.Items(0)->Text, text);
}

TEST(TotalErrList, ANameTakesPartWhenItAndABarOccur) {
    struct Case {
        const char* list;
        const char* name;
        bool in;
    } cases[] = {
        {"定位过滤|冷门过滤|", "冷门过滤", true},
        {"定位过滤|冷门过滤|", "定位过滤", true},
        {"X定位过滤|", "定位过滤", true},
        {"定位过滤X|", "定位过滤", false},
        {"定位过滤", "定位过滤", false},
        {"", "定位过滤", false},
        {"a|b|", "a|b", true},
        {"a|bc|", "a|b", false},
        {"ab|", "b", true},
        {"ab|", "ab", true},
        {"ab|", "abc", false},
        {"b|ab|", "a", false},
    };
    // Contains is true exactly when the name followed by "|" occurs anywhere in the list, as the
    // second assertion checks with find. So "ab|" contains "b", while "b|ab|" has no "a|".
    for (const auto& c : cases) {
        const std::string list = c.list;
        EXPECT_EQ(TTotalErrList(list).Contains(c.name), c.in) << c.list << " " << c.name;
        EXPECT_EQ(list.find(std::string(c.name) + "|") != std::string::npos, c.in);
    }
}

TEST_F(SchemeTest, LongTextsLiveInSideFiles) {
    const std::string at2000(2000, '3'), at2001(2001, '3');
    // Texts of 2000 characters stay inline, and 2001 go to "~name.mod" in the program folder,
    // whose path is returned in their place. ExpandModText reads back only such files: other paths
    // come back unchanged and a missing one gives an empty text.
    EXPECT_EQ(scheme.StoreModText(at2000, "冷门过滤"), at2000);
    const std::string shown = scheme.StoreModText(at2001, "冷门过滤");
    EXPECT_EQ(shown, (dir.Path() / "~冷门过滤.mod").string());
    EXPECT_EQ(scheme.ExpandModText(shown), at2001);
    EXPECT_EQ(scheme.ExpandModText("1=3"), "1=3");
    // only side files of the program folder are read back
    const auto elsewhere = dir.Path() / "sub";
    std::filesystem::create_directories(elsewhere);
    std::ofstream(elsewhere / "~x.mod") << "secret";
    EXPECT_EQ(scheme.ExpandModText((elsewhere / "~x.mod").string()),
              (elsewhere / "~x.mod").string());
    EXPECT_EQ(scheme.ExpandModText((dir.Path() / "~gone.mod").string()), "");
    // a name with path separators stays a file of the program folder
    EXPECT_EQ(scheme.StoreModText(at2001, "../../x"), (dir.Path() / "~.._.._x.mod").string());
}

TEST(ConditionFile, SaveAndLoadByName) {
    testing::TTempDir dir;
    const auto file = dir.Path() / "c.flt";
    std::string error, text;
    // Save writes the name as a key under the filter section, replacing an earlier line of that
    // name. Load fails with a message for an absent name or a missing file.
    ASSERT_TRUE(TConditionFile::Save(file, "冷门过滤", "E|0-1\r\n1=3", error));
    ASSERT_TRUE(TConditionFile::Save(file, "定位过滤", "2=1", error));
    ASSERT_TRUE(TConditionFile::Save(file, "冷门过滤", "1=0", error)); // replaces its line
    EXPECT_EQ(*ReadGbkLines(file),
              (std::vector<std::string>{"[过滤]", "冷门过滤=1=0", "定位过滤=2=1"}));
    ASSERT_TRUE(TConditionFile::Load(file, "定位过滤", text, error));
    EXPECT_EQ(text, "2=1");
    ASSERT_TRUE(TConditionFile::Save(file, "冷门过滤", "E|0-1\r\n1=3", error));
    ASSERT_TRUE(TConditionFile::Load(file, "冷门过滤", text, error));
    EXPECT_EQ(text, "E|0-1\r\n1=3");
    EXPECT_FALSE(TConditionFile::Load(file, "无", text, error));
    EXPECT_EQ(error, "对不起，文件中没有“无”的过滤条件！");
    EXPECT_FALSE(TConditionFile::Load(dir.Path() / "none.flt", "无", text, error));
}

} // namespace
} // namespace velquor
