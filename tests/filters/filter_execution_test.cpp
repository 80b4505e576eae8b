/*
 * Runs filtering end to end through a scripted main-window host. THost logs each callback that
 * TFilterExecution::Run makes. It prepares through PrepareRun, snapshots the store to the undo
 * list, and on cancel empties the store and warns. FilterRunTest builds the store, undo list,
 * scheme and host in member order and puts a single common filter into the scheme. The tests
 * compare Run's callback order and kept/removed split with direct indicator evaluation. They also
 * cover summary texts, PrepareRun refusals, cancel plus undo, progress check points, and worker
 * counts that give identical stores.
 */
#include "filters/filter_execution.h"

#include <gtest/gtest.h>

#include "bets/chip_stream.h"
#include "bets/un_do_list.h"
#include "core/a_chip_func.h"
#include "filters/comm_filter.h"
#include "filters/filter_factory.h"
#include "support/test_support.h"

namespace velquor {
namespace {

using testing::TRecordingProgress;
using testing::TScriptedPrompt;

// The main window's part, as the tests play it.
class THost : public TFilterRunHost {
public:
    // Holds references only, so the store, undo list and scheme must outlive the host; the fixture
    // declares them before it.
    THost(TChipStream& current, TUnDoList& undo, TFilterFactory& scheme)
        : current_(current), undo_(undo), scheme_(scheme) {}
    bool showFltInfo = true;
    std::vector<std::string> steps;
    TScriptedPrompt prompt;

    bool Prepare(std::string& message) override {
        steps.push_back("prepare");
        // On refusal PrepareRun fills message, which Run then passes to Finish.
        return TFilterExecution::PrepareRun(current_, &scheme_, prompt, nullptr, message);
    }
    void BackupForUndo() override {
        steps.push_back("backup");
        undo_.SaveSnapshot();
    }
    void ReloadResult() override { steps.push_back("reload"); }
    // Finish is called after a refused prepare as well as after a run. A cancel empties the store;
    // otherwise a message is shown only while showFltInfo is on and the message is non-empty.
    void Finish(const std::string& message, bool cancelled) override {
        steps.push_back("finish");
        if (cancelled) {
            current_.ClearAll();
            prompt.Warning(kMsgFilterCancelled);
        } else if (showFltInfo && !message.empty()) {
            prompt.Information(message);
        }
    }

private:
    TChipStream& current_;
    TUnDoList& undo_;
    TFilterFactory& scheme_;
};

class FilterRunTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so dir and current exist before undo is built
    // on them, and undo and scheme exist before host.
    FilterRunTest() : undo(dir.Path(), current), host(current, undo, scheme) {}
    void Fill(int bets) {
        current.ClearAll();
        for (int i = 0; i < bets; ++i) current.AddBin(IndexBin(i * 997 % kSpaceSize));
    }
    // FilterByName creates the common filter as the scheme's only item, Items(0), with the total
    // tolerance off. It is not initialised here: Run does that through PrepareRun, and tests that
    // call FilterLoop directly call Init first.
    void CommonFilter(const char* text) {
        scheme.Clear();
        scheme.FilterByName("常用过滤")->Text = text;
        scheme.SetTotalErr(false, 0, 0);
    }
    std::vector<std::string> Texts(const TChipStream& s) { return testing::TextsOf(s); }
    testing::TTempDir dir;
    TChipStream current, removed;
    TUnDoList undo;
    TFilterFactory scheme;
    THost host;
};

TEST_F(FilterRunTest, SmallStoreEndToEnd) {
    Fill(300);
    const auto before = Texts(current);
    CommonFilter("胜场数:3~9;积分和:9~32;");
    const auto r = TFilterExecution::Run(host, current, removed, scheme, nullptr);
    ASSERT_TRUE(r.Prepared);
    EXPECT_FALSE(r.Cancelled);
    // A completed run backs up before the loop and reloads before it finishes.
    EXPECT_EQ(host.steps, (std::vector<std::string>{"prepare", "backup", "reload", "finish"}));
    // kept and removed, each in store order, exactly as a direct evaluation says
    std::vector<std::string> kept, dropped;
    // The expected split comes from computing the two indicators directly from each bet's codes
    // with the filter's bounds. It keeps store order, so a reordering by the run would fail.
    for (const auto& t : before) {
        const int32_t wins = TLotFunc::Indicator(4, BinToCodes(TAChipFunc::TextToBin(t)));
        const int32_t sum = TLotFunc::Indicator(21, BinToCodes(TAChipFunc::TextToBin(t)));
        ((wins >= 3 && wins <= 9 && sum >= 9 && sum <= 32) ? kept : dropped).push_back(t);
    }
    EXPECT_EQ(Texts(current), kept);
    EXPECT_EQ(Texts(removed), dropped);
    EXPECT_EQ(current.TotalBets(), static_cast<int32_t>(kept.size()));
    ASSERT_EQ(host.prompt.shown.size(), 1u);
    // rfind with position 0 is a starts-with test; the "I:" prefix is how the scripted prompt
    // records an information message.
    EXPECT_EQ(host.prompt.shown[0].rfind("I:过滤前为：300 注。\r\n过滤后为：" +
                                             std::to_string(kept.size()) + " 注。\r过滤耗时：",
                                         0),
              0u);
    EXPECT_NE(host.prompt.shown[0].find("使用过滤功能后将不能保证您中奖,"), std::string::npos);
    EXPECT_TRUE(undo.CanUndo());
}

TEST_F(FilterRunTest, CompoundsAreSplitFirst) {
    // Two three-way positions expand to 9 single bets. Only the all-3 one passes, so 1 is kept and
    // 8 are removed.
    current.AddText("(013)(013)333333333333");
    CommonFilter("胜场数:14~14;");
    ASSERT_TRUE(TFilterExecution::Run(host, current, removed, scheme, nullptr).Prepared);
    EXPECT_EQ(Texts(current), std::vector<std::string>{"33333333333333"});
    EXPECT_EQ(removed.RecordCount(), 8);
    EXPECT_NE(host.prompt.shown.back().find("过滤后为：1 注。"), std::string::npos);
}

TEST_F(FilterRunTest, NothingKeptGetsTheCheckReminder) {
    Fill(10);
    CommonFilter("胜场数:14~14;");
    TFilterExecution::Run(host, current, removed, scheme, nullptr);
    EXPECT_EQ(current.RecordCount(), 0);
    EXPECT_NE(host.prompt.shown.back().find("特别提醒：请检查您的过滤条件设置是否正确！"),
              std::string::npos);
}

// Refusals are checked in order: an empty store, a null scheme, a scheme cleared of all filters,
// and a bad filter text whose ignore question is answered No.
TEST_F(FilterRunTest, PrepareRefusals) {
    TChipStream empty;
    std::string message;
    TScriptedPrompt prompt;
    EXPECT_FALSE(TFilterExecution::PrepareRun(empty, &scheme, prompt, nullptr, message));
    EXPECT_EQ(message, "对不起，请先进行投注操作！");
    Fill(5);
    EXPECT_FALSE(TFilterExecution::PrepareRun(current, nullptr, prompt, nullptr, message));
    EXPECT_EQ(message, "对不起，生成过滤对象时发生错误！");
    scheme.Clear();
    EXPECT_FALSE(TFilterExecution::PrepareRun(current, &scheme, prompt, nullptr, message));
    EXPECT_EQ(message, "对不起，请先设置过滤条件！");
    CommonFilter("胜场数:x~9;");
    prompt.answers = {TPromptAnswer::No};
    EXPECT_FALSE(TFilterExecution::PrepareRun(current, &scheme, prompt, nullptr, message));
    EXPECT_EQ(message, "过滤条件设置错误，过滤操作被取消！");
    EXPECT_EQ(prompt.shown.back(), "Q:常用过滤 过滤条件设置错误，忽略并继续吗？");

    // a refused run changes nothing and makes no backup
    const auto before = current.Block();
    // A refused Run makes no backup and no reload. Finish shows the refusal as information, and
    // nothing can be undone.
    host.prompt.answers = {TPromptAnswer::No};
    const auto r = TFilterExecution::Run(host, current, removed, scheme, nullptr);
    EXPECT_FALSE(r.Prepared);
    EXPECT_EQ(current.Block(), before);
    EXPECT_EQ(host.steps, (std::vector<std::string>{"prepare", "finish"}));
    EXPECT_EQ(host.prompt.shown.back(), "I:过滤条件设置错误，过滤操作被取消！");
    EXPECT_FALSE(undo.CanUndo());
}

TEST_F(FilterRunTest, ShowFltInfoOffShowsNothing) {
    host.showFltInfo = false;
    // This first run is refused, and even that refusal is not shown while showFltInfo is off.
    TFilterExecution::Run(host, current, removed, scheme, nullptr); // empty store: refused
    Fill(20);
    CommonFilter("胜场数:0~14;");
    TFilterExecution::Run(host, current, removed, scheme, nullptr);
    EXPECT_TRUE(host.prompt.shown.empty());
}

TEST_F(FilterRunTest, CancelMidRunEmptiesAndUndoRestores) {
    Fill(1000);
    const auto before = current.Block();
    CommonFilter("胜场数:0~14;");
    TRecordingProgress progress;
    progress.cancelAt = 300;
    // Progress is polled only at check points 0, 1, 1+step and so on. ProgressStep(1000) gives 11,
    // so cancelAt 300 stops at 1+11×28 = 309.
    const auto r = TFilterExecution::Run(host, current, removed, scheme, &progress);
    EXPECT_TRUE(r.Cancelled);
    EXPECT_EQ(current.RecordCount(), 0);
    EXPECT_EQ(removed.RecordCount(), 0);
    EXPECT_EQ(host.prompt.shown, std::vector<std::string>{"W:过滤操作被取消！"});
    // it stopped at the first check point past 300, not at the end
    EXPECT_EQ(progress.positions.back(), 309); // the first check point (1 + 11k) past 300
    ASSERT_TRUE(undo.CanUndo());
    // The snapshot taken before the loop restores the store that cancelling emptied.
    undo.Undo();
    EXPECT_EQ(current.Block(), before);
}

TEST_F(FilterRunTest, ProgressStepsAndStatus) {
    // The step grows with the bet count. For n = 100 the step is 2, giving positions 0, 1, 3, …,
    // 99.
    EXPECT_EQ(TFilterExecution::ProgressStep(99), 1);
    EXPECT_EQ(TFilterExecution::ProgressStep(100), 2);
    EXPECT_EQ(TFilterExecution::ProgressStep(250), 3);
    CommonFilter("胜场数:0~14;");
    for (int n : {99, 100, 250}) {
        Fill(n);
        TRecordingProgress progress;
        ASSERT_TRUE(scheme.Items(0)->Init());
        ASSERT_TRUE(TFilterExecution::FilterLoop(current, removed, scheme, &progress));
        const int64_t step = TFilterExecution::ProgressStep(n);
        std::vector<int64_t> expected{0};
        for (int64_t b = 1; b <= n; b += step) expected.push_back(b);
        EXPECT_EQ(progress.positions, expected) << n;
        EXPECT_EQ(progress.max, n);
        EXPECT_EQ(progress.texts.back(), "正在进行过滤处理，请稍等...");
    }
}

// Three workers must give the same kept and removed blocks, byte for byte and in the same order,
// as one worker.
TEST_F(FilterRunTest, ThreadsKeepOrderAndCounts) {
    Fill(60000);
    CommonFilter("胜场数:3~9;平场数:2~6;断点数:6~11;积分和:9~32;胜平连号:2~10;");
    ASSERT_TRUE(scheme.Items(0)->Init());
    TChipStream single = current, removedSingle;
    ASSERT_TRUE(TFilterExecution::FilterLoop(single, removedSingle, scheme, nullptr, 1));
    ASSERT_TRUE(TFilterExecution::FilterLoop(current, removed, scheme, nullptr, 3));
    EXPECT_EQ(current.Block(), single.Block());
    EXPECT_EQ(removed.Block(), removedSingle.Block());
    EXPECT_EQ(current.RecordCount() + removed.RecordCount(), 60000);
}

TEST(FilterSummary, SecondsInMilliseconds) {
    struct {
        double seconds;
        const char* shown;
    } cases[] = {{0.032777974, "过滤耗时：0.033 秒"},
                 {0.5474, "过滤耗时：0.547 秒"},
                 {12.0, "过滤耗时：12.000 秒"},
                 {0.0, "过滤耗时：0.000 秒"}};
    for (const auto& c : cases) {
        // Seconds are shown with three decimals, rounded: 0.032777974 appears as 0.033 and 0.5474
        // as 0.547.
        const std::string m = TFilterExecution::SummaryMessage(10, 4, c.seconds);
        EXPECT_NE(m.find(c.shown), std::string::npos) << m;
    }
}

} // namespace
} // namespace velquor
