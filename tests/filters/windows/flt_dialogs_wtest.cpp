/*
 * Exercises the filter-condition dialogs and how they feed the main window: adding, replacing,
 * stepping and deleting lines, duplicate prompts, and text and file round trips. It also covers
 * the verdict on a typed bet, lines built from the previous draw, assistant ranges written back,
 * the difference and rank windows, and main-window rows running a filter. Home provides three
 * drawn issues before an open one. The helpers read the list view lstFilter, tick check boxes
 * named by prefix and number, and pick combo entries by text. Messages and prompt answers go
 * through a TMessageBox::TScript, created before the action that raises them.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "app/windows/main_window.h"
#include "data/windows/data_window_fixture.h"
#include "filters/windows/filter_dialogs.h"
#include "filters/windows/flt_assistant_window.h"
#include "filters/windows/flt_comm_fz_window.h"
#include "filters/windows/flt_fz_diff_val_window.h"
#include "filters/windows/flt_rank_window.h"
#include "filters/windows/sup_flt_rows.h"
#include "ui/message_box.h"
#include "ui/modal_helper.h"
#include "ui/window_test_support.h"

using velquor::TfrmFltAssistant;
using velquor::TfrmFltCommFz;
using velquor::TfrmFltErrAssistant;
using velquor::TfrmFltFzDiffVal;
using velquor::TfrmFltRank;
using velquor::TfrmMain;
using velquor::TMessageBox;
using velquor::TMessageKind;
using velquor::TPromptAnswer;
using velquor::test::ChooseFile;
using velquor::test::Click;
using velquor::test::FindChild;
using velquor::test::TDataHome;

namespace {

// The warning the match-group windows give when Add is pressed with no match checked.
const QString kNoMatch = QStringLiteral("对不起，请至少选择一场以上比赛！");

QStringList Lines(const QWidget& window) {
    // Reads the model behind lstFilter, so it sees the lines as stored and in order.
    auto* view = FindChild<QListView>(window, "lstFilter");
    QStringList lines;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        lines << view->model()->index(r, 0).data().toString();
    return lines;
}

void ChooseLine(const QWidget& window, int row) {
    auto* view = FindChild<QListView>(window, "lstFilter");
    // Clearing first and then setting the current index with ClearAndSelect leaves exactly one row
    // both selected and current. The window then shows that line's settings, as the tests go on to
    // check.
    view->selectionModel()->clearSelection();
    view->selectionModel()->setCurrentIndex(view->model()->index(row, 0),
                                            QItemSelectionModel::ClearAndSelect);
}

// Builds names such as chkMatch3 from the prefix and the number.
void CheckMatches(const QWidget& window, const char* prefix, std::initializer_list<int> matches) {
    for (int m : matches)
        FindChild<QCheckBox>(window,
                             QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(m).toLatin1())
            ->setChecked(true);
}

void SelectText(const QWidget& window, const char* name, const QString& text) {
    auto* box = FindChild<QComboBox>(window, name);
    // findText gives -1 for a missing text, and setCurrentIndex(-1) leaves the box unselected, so
    // a mistyped text shows up later as a wrong value.
    box->setCurrentIndex(box->findText(text));
}

QStringList Items(const QWidget& window, const char* name) {
    auto* list = FindChild<QListWidget>(window, name);
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
}

// Three drawn issues before an open one; the one before the current issue
// drew 31031031031031.
struct Home : TDataHome {
    // 2024004 has no result and one match, so it is the open current issue and 2024003 is the draw
    // before it.
    Home() {
        AddIssue("2024001", "2024-01-05 20:00:00", "33333333333333");
        AddIssue("2024002", "2024-01-12 20:00:00", "11111111111111");
        AddIssue("2024003", "2024-01-19 20:00:00", "31031031031031");
        AddIssue("2024004", "2099-01-19 20:00:00");
        AddMatch("2024004", 1, "曼联", "利物浦");
        workbench.CurrentIssue = "2024004";
    }
};

// A list-view window whose family always builds the same line.
class TSameLine final : public velquor::TfrmSupFltBase2 {
public:
    using TfrmSupFltBase2::TfrmSupFltBase2;
    // Fixed output makes two Adds produce identical lines, which this window accepts without
    // asking.
    QString BuildLine() override { return QStringLiteral("媒体A:6~10"); }
};

} // namespace

class TFltDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void addReplaceDeleteAndStep();
    void duplicateLineAsksFirst();
    void textRoundTripsThroughTheWindowAndAConditionFile();
    void simulationVerdicts_data();
    void simulationVerdicts();
    void lastDrawIsExcluded();
    void assistantsProposeRanges();
    void differenceWindowNeedsBothGroups();
    void rankWindowRanksAndLines();
    void mainWindowRowsEditAndGather();
    void listViewWindow();
};

void TFltDialogsTest::listViewWindow() {
    Home home;
    TMessageBox::TScript script;
    TSameLine window(home.workbench);
    window.show();
    auto* view = FindChild<QAbstractItemView>(window, "lvwFilter");
    Click(window, QStringLiteral("btnAdd"));
    Click(window, QStringLiteral("btnAdd"));
    // No duplicate question here, and no range stepping.
    QVERIFY(script.Shown().isEmpty());
    QCOMPARE(view->model()->rowCount(), 2);
    QCOMPARE(window.GetConditionText(), QStringLiteral("媒体A:6~10\r\n媒体A:6~10"));
    // The step buttons exist in this window but stay hidden.
    QVERIFY(!FindChild<QPushButton>(window, "btnMinInc")->isVisible());
    QCOMPARE(FindChild<QLabel>(window, "lblFltCountInfo")->text(),
             QStringLiteral("当前序号/条件个数：2/2"));
}

void TFltDialogsTest::addReplaceDeleteAndStep() {
    Home home;
    TMessageBox::TScript script;
    TfrmFltCommFz window(home.workbench, QStringLiteral("分组场次过滤"));
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("分组场次过滤"));
    auto* indicators = FindChild<QComboBox>(window, "cbxFZType");
    // Six indicators: the second is 平场数 and, as the add-all check shows, the last is 平负场数.
    QCOMPARE(indicators->count(), 6);
    QCOMPARE(indicators->itemText(1), QStringLiteral("平场数"));

    // No match chosen: a warning and nothing added.
    Click(window, QStringLiteral("btnAdd"));
    QCOMPARE(script.LastText(), kNoMatch);
    QVERIFY(Lines(window).isEmpty());

    CheckMatches(window, "chkMatch", {1, 2, 3});
    SelectText(window, "cbxFZType", QStringLiteral("平场数"));
    SelectText(window, "cbxMin", QStringLiteral("1"));
    SelectText(window, "cbxMax", QStringLiteral("2"));
    Click(window, QStringLiteral("btnAdd"));
    FindChild<QRadioButton>(window, "rdbDelete")->setChecked(true);
    SelectText(window, "cbxFZType", QStringLiteral("胜场数"));
    // Switching the indicator to 胜场数 sets the bounds to its whole range, so the delete line reads
    // 0~14 and not 1~2.
    Click(window, QStringLiteral("btnAdd"));
    // Matches 1–3 are marked Y among fourteen; K or D follows the keep or delete radio button.
    QCOMPARE(Lines(window), QStringList({QStringLiteral("K|平场数:YYYnnnnnnnnnnn:1~2"),
                                         QStringLiteral("D|胜场数:YYYnnnnnnnnnnn:0~14")}));
    QCOMPARE(FindChild<QLabel>(window, "lblFltCountInfo")->text(),
             QStringLiteral("当前序号/总数：2/2"));

    // Choosing a line shows it; a changed bound replaces it.
    ChooseLine(window, 0);
    QCOMPARE(indicators->currentText(), QStringLiteral("平场数"));
    QVERIFY(FindChild<QRadioButton>(window, "rdbKeep")->isChecked());
    SelectText(window, "cbxMax", QStringLiteral("3"));
    Click(window, QStringLiteral("btnReplace"));
    QCOMPARE(Lines(window).first(), QStringLiteral("K|平场数:YYYnnnnnnnnnnn:1~3"));

    // Steps stay within the indicator's range.
    ChooseLine(window, 1);
    // Max is already 14, the top of the range, so the step leaves it alone; afterwards min goes
    // 0→1 and max 14→13.
    Click(window, QStringLiteral("btnMaxInc"));
    QCOMPARE(Lines(window)[1], QStringLiteral("D|胜场数:YYYnnnnnnnnnnn:0~14"));
    Click(window, QStringLiteral("btnMinInc"));
    Click(window, QStringLiteral("btnMaxDec"));
    QCOMPARE(Lines(window)[1], QStringLiteral("D|胜场数:YYYnnnnnnnnnnn:1~13"));

    // "全部 =>" adds one line per indicator with its whole range.
    Click(window, QStringLiteral("btnAddAll"));
    QCOMPARE(Lines(window).size(), 8);
    QCOMPARE(Lines(window).last(), QStringLiteral("D|平负场数:YYYnnnnnnnnnnn:0~14"));

    ChooseLine(window, 7);
    Click(window, QStringLiteral("btnDelete"));
    QCOMPARE(Lines(window).size(), 7);
    // The choice moves to the new last line.
    QCOMPARE(FindChild<QLabel>(window, "lblFltCountInfo")->text(),
             QStringLiteral("当前序号/总数：7/7"));
    // Emptying the list disables Replace, and a step with no line chosen warns instead of acting.
    Click(window, QStringLiteral("btnDeleteAll"));
    QVERIFY(Lines(window).isEmpty());
    QVERIFY(!FindChild<QPushButton>(window, "btnReplace")->isEnabled());
    script.Clear();
    Click(window, QStringLiteral("btnMinInc"));
    QCOMPARE(script.LastText(), QStringLiteral("对不起，请选择要修改的过滤条件！"));
}

void TFltDialogsTest::duplicateLineAsksFirst() {
    Home home;
    TMessageBox::TScript script;
    TfrmFltCommFz window(home.workbench, QStringLiteral("断点过滤"));
    window.show();
    QCOMPARE(FindChild<QComboBox>(window, "cbxFZType")->itemText(0), QStringLiteral("断点数"));
    // Match 4 alone with the first indicator 断点数 produces the same line on each Add.
    CheckMatches(window, "chkMatch", {4});
    Click(window, QStringLiteral("btnAdd"));
    // The answer is queued before the click that prompts: No keeps a single line and Yes adds the
    // duplicate.
    script.Answer(TPromptAnswer::No);
    Click(window, QStringLiteral("btnAdd"));
    QCOMPARE(script.LastText(), QStringLiteral("当前过滤条件已经存在，确实需要再次添加吗？"));
    QCOMPARE(Lines(window).size(), 1);
    script.Answer(TPromptAnswer::Yes);
    Click(window, QStringLiteral("btnAdd"));
    QCOMPARE(Lines(window).size(), 2);
}

void TFltDialogsTest::textRoundTripsThroughTheWindowAndAConditionFile() {
    Home home;
    TMessageBox::TScript script;
    // E|1-2 is the tolerance line. It is not listed; instead it ticks the check box and sets the
    // two spin boxes, and GetText rebuilds the exact text with CRLF separators.
    const QString text =
        QStringLiteral("E|1-2\r\nK|平场数:YYYnnnnnnnnnnn:1~2\r\nD|胜场数:YnYnYnYnYnYnYn:0~3");
    TfrmFltCommFz window(home.workbench, QStringLiteral("分组场次过滤"));
    window.SetText(text);
    QVERIFY(FindChild<QCheckBox>(window, "chkCanErr")->isChecked());
    QCOMPARE(FindChild<QSpinBox>(window, "edtCanErr1")->value(), 1);
    QCOMPARE(FindChild<QSpinBox>(window, "edtCanErr2")->value(), 2);
    QCOMPARE(Lines(window).size(), 2);
    QCOMPARE(window.GetText(), text);

    const QString file = home.Path(QStringLiteral("分组.flt"));
    // ChooseFile answers the next file dialog, so it comes before each Save or Load.
    ChooseFile(file);
    Click(window, QStringLiteral("btnSave"));
    QCOMPARE(script.LastText(), QStringLiteral("用户定义过滤条件保存成功!"));
    // Stored as one line under the window's caption.
    QVERIFY(velquor::test::ReadBytes(file).find("E|1-2;K|") != std::string::npos);

    TfrmFltCommFz other(home.workbench, QStringLiteral("分组场次过滤"));
    ChooseFile(file);
    Click(other, QStringLiteral("btnLoad"));
    QCOMPARE(other.GetText(), text);

    // Another filter's key is not in the file: the window keeps its content.
    TfrmFltCommFz third(home.workbench, QStringLiteral("号码和值过滤"));
    ChooseFile(file);
    Click(third, QStringLiteral("btnLoad"));
    QCOMPARE(script.LastText(),
             QStringLiteral("对不起，打开文件失败！\n文件格式错误或文件已损坏！"));
    QCOMPARE(third.GetText(), QString());

    // Closing does not confirm; OK does.
    other.show();
    Click(other, QStringLiteral("btnClose"));
    QVERIFY(!other.Confirmed());
    other.show();
    Click(other, QStringLiteral("btnOK"));
    QVERIFY(other.Confirmed());
}

// For 31131031031031, matches 1–3 are 3,1,1, giving two draws, and the odd matches are
// 3,1,1,3,0,1,3, giving three wins, so 0 conditions fail. For 30011031031031 there is no draw in
// matches 1–3, so 1 fails. Without tolerance 0 keeps and 1 removes; with tolerance 1–2 the
// failures must fall in 1..2, so the verdicts flip.
void TFltDialogsTest::simulationVerdicts_data() {
    QTest::addColumn<QString>("bet");
    QTest::addColumn<bool>("tolerance");
    QTest::addColumn<QString>("times");
    QTest::addColumn<QString>("canErr");
    QTest::addColumn<QString>("verdict");
    // Draws among matches 1–3 must be 1 or 2; wins in the odd matches 0 to 3.
    QTest::newRow("both met") << "31131031031031" << false << "0"
                              << "无容错"
                              << "保留";
    QTest::newRow("one failed") << "30011031031031" << false << "1"
                                << "无容错"
                                << "滤除";
    QTest::newRow("none failed, tolerance 1-2") << "31131031031031" << true << "0"
                                                << "1 - 2"
                                                << "滤除";
    QTest::newRow("one failed, tolerance 1-2") << "30011031031031" << true << "1"
                                               << "1 - 2"
                                               << "保留";
}

void TFltDialogsTest::simulationVerdicts() {
    QFETCH(QString, bet);
    QFETCH(bool, tolerance);
    Home home;
    TMessageBox::TScript script;
    TfrmFltCommFz window(home.workbench, QStringLiteral("分组场次过滤"));
    // When tolerance is wanted it is prepended as its own E line.
    window.SetText((tolerance ? QStringLiteral("E|1-2\r\n") : QString()) +
                   QStringLiteral("K|平场数:YYYnnnnnnnnnnn:1~2\r\nK|胜场数:YnYnYnYnYnYnYn:0~3"));
    window.show();
    FindChild<QLineEdit>(window, "edtAChip")->setText(bet);
    Click(window, QStringLiteral("btnFltValidate"));
    QVERIFY(script.Shown().isEmpty());
    QCOMPARE(Items(window, "lstFltValidate"),
             QStringList({QStringLiteral("K|平场数:YYYnnnnnnnnnnn:1~2"),
                          QStringLiteral("K|胜场数:YnYnYnYnYnYnYn:0~3")}));
    // One result entry per condition.
    QCOMPARE(Items(window, "lstResult").size(), 2);
    // QTEST compares against the named column of the current data row.
    QTEST(FindChild<QLabel>(window, "lblFltTimes")->text(), "times");
    QTEST(FindChild<QLabel>(window, "lblCanErr")->text(), "canErr");
    QTEST(FindChild<QLabel>(window, "lblFltResult")->text(), "verdict");

    // The bet typed is kept for the next window.
    window.reject();
    QCOMPARE(
        QString::fromStdString(home.workbench.Config->ReadString("frmFltValidate", "edtAChip", "")),
        bet);
    // A short bet is refused.
    TfrmFltCommFz next(home.workbench, QStringLiteral("分组场次过滤"));
    QCOMPARE(FindChild<QLineEdit>(next, "edtAChip")->text(), bet);
    // Four characters fall short of a fourteen-match bet, and the window refuses them with a
    // warning.
    FindChild<QLineEdit>(next, "edtAChip")->setText(QStringLiteral("3103"));
    Click(next, QStringLiteral("btnFltValidate"));
    QVERIFY(script.LastText().startsWith(QStringLiteral("对不起，所设置的投注结果错误")));
}

void TFltDialogsTest::lastDrawIsExcluded() {
    Home home;
    TMessageBox::TScript script;
    TfrmFltCommFz window(home.workbench, QStringLiteral("连续场次过滤"));
    window.show();
    CheckMatches(window, "chkMatch", {1, 2, 3, 4, 5, 6});
    // Builds delete lines for matches 1–6 from 2024003's draw 31031031031031, the issue before the
    // current one.
    Click(window, QStringLiteral("btnDeleteLastIssueAll"));
    // One line per indicator of the list, each removing exactly the draw's value.
    const QStringList lines = Lines(window);
    const QStringList names{QStringLiteral("主场连负"), QStringLiteral("主场连平"),
                            QStringLiteral("主场连胜"), QStringLiteral("连号个数")};
    QCOMPARE(lines.size(), names.size());
    const QRegularExpression form(QStringLiteral("^D\\|(.+):YYYYYYnnnnnnnn:(\\d+)~(\\d+)$"));
    for (int i = 0; i < lines.size(); ++i) {
        const auto match = form.match(lines[i]);
        QVERIFY2(match.hasMatch(), qPrintable(lines[i]));
        QCOMPARE(match.captured(1), names[i]);
        // Min equals max, so each line removes only the exact value seen in that draw.
        QCOMPARE(match.captured(2), match.captured(3));
    }
    // Without an earlier draw: the warning.
    home.workbench.CurrentIssue = "2024001";
    Click(window, QStringLiteral("btnDeleteLastIssueAll"));
    QCOMPARE(script.LastText(), QStringLiteral("上期开奖号码为空，请录入上期开奖号码后再试！"));
    QCOMPARE(Lines(window).size(), 4);
    // The lines remove the draw they were made from.
    auto filter = window.CreateFilter();
    filter->Text = window.GetConditionText().toStdString();
    QVERIFY(filter->Init());
    // Evaluated on that same draw, all four delete lines hit, so failed counts all four.
    const auto bet = velquor::TCurrentBet::FromText("31031031031031");
    int32_t failed = 0, over = 0;
    filter->Evaluate(bet, failed, over);
    QCOMPARE(failed, 4);
}

void TFltDialogsTest::assistantsProposeRanges() {
    Home home;
    TMessageBox::TScript script;
    TfrmFltCommFz window(home.workbench, QStringLiteral("分组场次过滤"));
    window.SetText(QStringLiteral("K|平场数:YYYnnnnnnnnnnn:1~2\r\nK|胜场数:YYYnnnnnnnnnnn:1~3"));
    window.show();
    // Over the three draws the conditions fail 1, 2 and 0 times.
    QString shown;
    velquor::test::WhenModal<TfrmFltErrAssistant>([&shown](TfrmFltErrAssistant* assistant) {
        shown = FindChild<QLineEdit>(*assistant, "edtFltCon")->text();
        Click(*assistant, QStringLiteral("btnOk"));
    });
    // The tolerance assistant works over the current conditions; OK writes its 0~2 into the
    // tolerance check box and spin boxes.
    Click(window, QStringLiteral("btnHisErr"));
    QCOMPARE(shown, QStringLiteral("0~2"));
    QVERIFY(FindChild<QCheckBox>(window, "chkCanErr")->isChecked());
    QCOMPARE(FindChild<QSpinBox>(window, "edtCanErr1")->value(), 0);
    QCOMPARE(FindChild<QSpinBox>(window, "edtCanErr2")->value(), 2);

    // The filter assistant: draws in matches 1–3 were 0, 3 and 1.
    CheckMatches(window, "chkMatch", {1, 2, 3});
    SelectText(window, "cbxFZType", QStringLiteral("平场数"));
    velquor::test::WhenModal<TfrmFltAssistant>([&shown](TfrmFltAssistant* assistant) {
        shown = FindChild<QLineEdit>(*assistant, "edtFltSet")->text();
        Click(*assistant, QStringLiteral("btnOk"));
    });
    // The filter assistant's item names the window and the indicator with its mask, and OK writes
    // the 0~3 range into the bound boxes.
    Click(window, QStringLiteral("btnHisFlt"));
    QCOMPARE(shown, QStringLiteral("分组场次过滤(平场数:YYYnnnnnnnnnnn)"));
    QCOMPARE(FindChild<QComboBox>(window, "cbxMin")->currentText(), QStringLiteral("0"));
    QCOMPARE(FindChild<QComboBox>(window, "cbxMax")->currentText(), QStringLiteral("3"));

    // Conditions that cannot be made ready: no assistant.
    window.SetConditionText(QStringLiteral("K|无此指标:YYYnnnnnnnnnnn:1~2"));
    Click(window, QStringLiteral("btnHisErr"));
    QCOMPARE(script.LastText(), QStringLiteral("过滤条件为空或设置错误，请检查后重试！"));
}

void TFltDialogsTest::differenceWindowNeedsBothGroups() {
    Home home;
    TMessageBox::TScript script;
    TfrmFltFzDiffVal window(home.workbench);
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("分组场次差值过滤"));
    SelectText(window, "cbxFZType", QStringLiteral("胜场数"));
    // A difference between two groups runs from -14 to 14, and choosing the indicator sets the
    // bounds to that range.
    QCOMPARE(FindChild<QComboBox>(window, "cbxMin")->currentText(), QStringLiteral("-14"));
    QCOMPARE(FindChild<QComboBox>(window, "cbxMax")->currentText(), QStringLiteral("14"));
    CheckMatches(window, "chkMatch", {1, 2});
    // Only group A is checked, and Add needs both groups.
    Click(window, QStringLiteral("btnAdd"));
    QCOMPARE(script.LastText(), QStringLiteral("对不起，每个分组至少选择一场以上比赛！"));
    QVERIFY(Lines(window).isEmpty());
    CheckMatches(window, "chkTeam", {13, 14});
    SelectText(window, "cbxMin", QStringLiteral("-1"));
    SelectText(window, "cbxMax", QStringLiteral("1"));
    Click(window, QStringLiteral("btnAdd"));
    // Group B is chkTeam13 and chkTeam14, so its mask after the '-' marks the last two matches.
    QCOMPARE(Lines(window),
             QStringList({QStringLiteral("K|胜场数:YYnnnnnnnnnnnn-nnnnnnnnnnnnYY:-1~1")}));
    // Shown again from the line, group B included.
    FindChild<QCheckBox>(window, "chkTeam13")->setChecked(false);
    ChooseLine(window, 0);
    QVERIFY(FindChild<QCheckBox>(window, "chkTeam13")->isChecked());
    // An empty condition text does not stop OK from confirming.
    window.SetConditionText(QString());
    FindChild<QPushButton>(window, "btnOK")->click();
    QVERIFY(window.Confirmed());
}

void TFltDialogsTest::rankWindowRanksAndLines() {
    Home home;
    // Match 1 allows 3 and 1, match 2 allows 1 and 0, match 3 only 0, and the rest only 3.
    home.workbench.CurrentCompound = "(31)(10)033333333333";
    TMessageBox::TScript script;
    TfrmFltRank window(home.workbench);
    window.show();
    // From the compound: each match's codes first, the missing ones after.
    QCOMPARE(window.Ranks()[0].substr(0, 3), std::string("310"));
    QCOMPARE(window.Ranks()[1].substr(0, 3), std::string("103"));
    QCOMPARE(window.Ranks()[2].substr(0, 3), std::string("031"));
    // Each chkTeam<match><rank> box shows that code, so chkTeam22, the second code of match 2,
    // reads 0.
    QCOMPARE(FindChild<QCheckBox>(window, "chkTeam22")->text(), QStringLiteral("0"));
    // Thirteen matches change nothing.
    QVERIFY(!window.SetRanksFromCompound(QStringLiteral("3333333333333")));
    QCOMPARE(window.Ranks()[0].substr(0, 3), std::string("310"));

    Click(window, QStringLiteral("btnAdd"));
    QCOMPARE(script.LastText(), QStringLiteral("对不起，请至少选择一个以上号码！"));
    // Ticks the first rank of every match.
    for (int m = 1; m <= 14; ++m)
        FindChild<QCheckBox>(window,
                             (QStringLiteral("chkTeam%1").arg(m) + QLatin1Char('1')).toLatin1())
            ->setChecked(true);
    SelectText(window, "cbxMin", QStringLiteral("8"));
    Click(window, QStringLiteral("btnAdd"));
    const QString line = Lines(window).value(0);
    // Each comma-separated group joins one rank across the matches. Matches 4–14 rank 3,1,0 from
    // their single 3, so the groups are 310 then 3s, 103 then 1s, and 031 then 0s.
    QVERIFY2(line.startsWith(QStringLiteral("K|31033333333333,10311111111111,03100000000000:")),
             qPrintable(line));
    // Only the first ranks are masked Y, and cbxMin 8 with the max left at 14 gives 8~14.
    QVERIFY(line.endsWith(QStringLiteral(":YYYYYYYYYYYYYY,nnnnnnnnnnnnnn,nnnnnnnnnnnnnn:8~14")));

    // No odds for the issue: the warning, the ranks stay.
    window.FromOdds();
    QCOMPARE(script.LastText(), QStringLiteral("对不起，本期赔率数据为空或数据错误，请检查！"));
    home.AddOdds("2024004", "1.5#3#6#3#2.5#2.5#");
    window.FromOdds();
    QCOMPARE(window.Ranks()[0].substr(0, 2), std::string("31"));
    QCOMPARE(window.Ranks()[2].substr(0, 2), std::string("03"));
    // The line shows the ranks it was made with again.
    ChooseLine(window, 0);
    QCOMPARE(window.Ranks()[1].substr(0, 3), std::string("103"));
}

void TFltDialogsTest::mainWindowRowsEditAndGather() {
    Home home;
    TMessageBox::TScript script;
    TfrmMain window(home.workbench);
    window.show();
    // Rows of families not built yet are disabled and say why.
    auto* later = FindChild<QCheckBox>(window, "chkSupFlt4");
    QVERIFY(!later->isEnabled());
    QVERIFY(later->toolTip().contains(QStringLiteral("单注组合特征过滤")));
    QVERIFY(FindChild<QCheckBox>(window, "chkSupFlt22")->isEnabled());
    QVERIFY(FindChild<QPushButton>(window, "btnSupFlt27")->isEnabled());

    // The edit button opens the family's dialog; its confirmed text fills the row.
    velquor::test::WhenModal<TfrmFltCommFz>([](TfrmFltCommFz* dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("分组场次过滤"));
        dialog->SetConditionText(QStringLiteral("K|平场数:YYYnnnnnnnnnnn:1~2"));
        Click(*dialog, QStringLiteral("btnOK"));
    });
    // The edit button opens the dialog modally. The row text and the scheme's modified flag change
    // only after the handler sets text and presses OK.
    Click(window, QStringLiteral("btnSupFlt1"));
    QCOMPARE(window.SupFltRows()->RowText(1), std::string("K|平场数:YYYnnnnnnnnnnn:1~2"));
    QVERIFY(window.SchemeModified());
    // A cancelled dialog leaves the row as it was.
    velquor::test::WhenModal<TfrmFltCommFz>([](TfrmFltCommFz* dialog) {
        dialog->SetConditionText(QString());
        Click(*dialog, QStringLiteral("btnClose"));
    });
    Click(window, QStringLiteral("btnSupFlt1"));
    QCOMPARE(window.SupFltRows()->RowText(1), std::string("K|平场数:YYYnnnnnnnnnnn:1~2"));

    // Checked rows filter the result: two draws among the first three matches.
    auto* enable = FindChild<QCheckBox>(window, "chkSupFlt1");
    // A row's edit box is enabled only while its check box is ticked.
    QVERIFY(!FindChild<QLineEdit>(window, "edtSupFlt1")->isEnabled());
    enable->setChecked(true);
    QVERIFY(FindChild<QLineEdit>(window, "edtSupFlt1")->isEnabled());
    // (31)(31)(31) followed by eleven single codes expands to 2×2×2 = 8 bets.
    home.workbench.CurrentStore->AddText("(31)(31)(31)33333333333");
    window.ShowResultPage(1, true);
    window.RunFilter();
    // The row keeps 1–2 draws among matches 1–3, which removes 333 (no draws) and 111 (three), so
    // 8 − 2 = 6 bets remain.
    QCOMPARE(home.workbench.CurrentStore->TotalBets(), 6);
}

// Registers the class with the window test runner; the moc include supplies the Q_OBJECT code for
// a class declared in this .cpp.
VELQUOR_WINDOW_TEST(TFltDialogsTest);
#include "flt_dialogs_wtest.moc"
