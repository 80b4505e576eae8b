#include "filters/filter_factory.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/ext_ini_file.h"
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
    SchemeTest() : scheme(dir.Path(), &config) { MakeLive(scheme); }
    static void MakeLive(TFilterFactory& f) {
        for (const char* name : {"冷门过滤", "定位过滤", "常用过滤"})
            f.SetCreator(name, [name] { return std::make_unique<TPositionFilter>(name); });
    }
    TPositionFilter* Add(const char* name, const char* text, bool inTotal) {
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
    ASSERT_NE(unknown, nullptr);
    unknown->Text = "1=3";
    EXPECT_FALSE(unknown->Init());
    EXPECT_EQ(scheme.Count(), 2);
    // plug-in registrations
    config.WriteString("过滤插件", "短登记", "a&_&b");
    EXPECT_EQ(scheme.FilterByName("短登记"), nullptr);
    EXPECT_EQ(scheme.LastError(), "对不起，过滤插件“短登记”的登记信息不完整！");
    config.WriteString("过滤插件", "插件", "名称&_&说明&_& flt/x.so ");
    EXPECT_EQ(scheme.FilterByName("插件"), nullptr);
    EXPECT_EQ(scheme.Count(), 2);
}

TEST_F(SchemeTest, CatalogueAndRows) {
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
    EXPECT_EQ(testing::ReadAll(again), testing::ReadAll(file));
}

TEST_F(SchemeTest, CommonFilterKeysOnlyWhenPresent) {
    const auto file = dir.Path() / "a.zcp";
    Add("冷门过滤", "1=3", true);
    scheme.SetTotalErr(false, 0, 4);
    ASSERT_TRUE(scheme.SaveToFile(file));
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
        {"later.zcp", "[过滤]\r\n交集保留=1\r\n[容错]\r\n总容错=N|0-0\r\n", false,
         "对不起，“交集保留”暂时无法使用！"},
        {"nosection.zcp", "[投注]\r\n软件=足彩Velquor\r\n", false,
         "对不起，投注方案文件中没有过滤设置（缺少[容错]部分）！"},
        {"noeq.zcp", "[过滤]\r\n冷门过滤\r\n[容错]\r\n总容错=N|0-0\r\n", false,
         "对不起，投注方案文件的[过滤]部分有无法识别的行！"},
        {"bytes.zcp", "[过滤]\r\n\x81\x20\r\n", true,
         "对不起，投注方案文件格式错误（文件不是 GBK 编码的文本）！"},
        {"ctrl.zcp", std::string("[过滤]\r\n\x01\r\n"), true,
         "对不起，投注方案文件格式错误（文件含有非文本字符）！"},
        {"long.zcp", "[过滤]\r\nx=" + std::string(1 << 21, '1') + "\r\n", true,
         "对不起，投注方案文件格式错误（文件中有过长的行）！"},
    };
    for (const auto& c : cases) {
        const auto path = dir.Path() / c.name;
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

TEST_F(SchemeTest, LongTextsLiveInSideFiles) {
    const std::string at2000(2000, '3'), at2001(2001, '3');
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
