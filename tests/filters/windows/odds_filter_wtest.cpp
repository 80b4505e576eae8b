/*
 * Tests the odds filter windows TfrmFltEuroBet and TfrmFltOddFz, and the main window's
 * super-filter rows 18 and 23 that open them. Home supplies one current issue with one named
 * match. The odds for all 14 matches come from Odds(), given as '#'-separated text (home, draw,
 * away per match). They reach a window through a file chosen with ChooseFile before an import or
 * save button is clicked, or through Grid()->SetOddsText. Checks cover the condition text each
 * window builds, refusals and their messages recorded by TMessageBox::TScript, SetText/GetText
 * round trips, and the error counts of filters built from the windows' text.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <fstream>

#include "app/windows/main_window.h"
#include "data/euro_bet.h"
#include "data/windows/data_window_fixture.h"
#include "data/windows/odds_grid.h"
#include "filters/windows/flt_euro_bet_window.h"
#include "filters/windows/flt_odd_fz_window.h"
#include "filters/windows/sup_flt_rows.h"
#include "ui/message_box.h"
#include "ui/modal_helper.h"
#include "ui/window_test_support.h"

using velquor::TfrmFltEuroBet;
using velquor::TfrmFltOddFz;
using velquor::TfrmMain;
using velquor::TMessageBox;
using velquor::test::ChooseFile;
using velquor::test::Click;
using velquor::test::FindChild;
using velquor::test::TDataHome;

namespace {

// The message both windows show when any odds value is missing.
const QString kIncomplete = QStringLiteral("对不起，请输入完整的胜负赔率数据！");

// Match 1 favours the home side, match 2 the away side, the rest the home side.
std::string Odds() {
    // 42 values, three per match, each followed by '#'. Match 1 is 1.50/3.60/6.00 and match 2 is
    // 5.00/3.40/1.60. The loop runs for m from 2 to 13, adding twelve matches of 2.10/3.20/3.50.
    std::string text = "1.50#3.60#6.00#5.00#3.40#1.60#";
    for (int m = 2; m < 14; ++m) text += "2.10#3.20#3.50#";
    return text;
}

QStringList Lines(const QWidget& window) {
    auto* view = FindChild<QListView>(window, "lstFilter");
    QStringList lines;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        lines << view->model()->index(r, 0).data().toString();
    return lines;
}

// Sets the current index with ClearAndSelect, as choosing a line does, so the controls show that
// line.
void ChooseLine(const QWidget& window, int row) {
    auto* view = FindChild<QListView>(window, "lstFilter");
    view->selectionModel()->setCurrentIndex(view->model()->index(row, 0),
                                            QItemSelectionModel::ClearAndSelect);
}

void SetText(const QWidget& window, const char* name, const QString& text) {
    FindChild<QLineEdit>(window, name)->setText(text);
}

// Issue 2024004 is current and has only match 1 named.
struct Home : TDataHome {
    Home() {
        AddIssue("2024004", "2099-01-19 20:00:00");
        AddMatch("2024004", 1, "曼联", "利物浦");
        workbench.CurrentIssue = "2024004";
    }
    // Writes the bytes in binary mode so line endings reach the file unchanged.
    void WriteFile(const QString& name, const std::string& bytes) const {
        std::ofstream(Path(name).toStdString(), std::ios::binary) << bytes;
    }
};

} // namespace

class TOddsFilterWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void euroBetWindowBuildsAndShowsItsText();
    void euroBetWindowRefusals();
    void euroBetGridShowsAllColumns();
    void oddFzWindowLines();
    void oddFzWindowRefusals();
    void mainWindowRowsRunTheOddsFilters();
};

void TOddsFilterWindowsTest::euroBetWindowBuildsAndShowsItsText() {
    Home home;
    TMessageBox::TScript script;
    TfrmFltEuroBet window(home.workbench);
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("胜负赔率过滤"));
    QCOMPARE(window.Grid()->verticalHeaderItem(0)->text(), QStringLiteral("1 曼联 VS 利物浦"));
    // The sum range starts at 25.0 and stays disabled until chkSum is ticked.
    QCOMPARE(FindChild<QLineEdit>(window, "edtSumMin")->text(), QStringLiteral("25.0"));
    QVERIFY(!FindChild<QLineEdit>(window, "edtSumMin")->isEnabled());
    QVERIFY(!FindChild<QGroupBox>(window, "grpCount1")->isEnabled());

    // The odds come from a file; the choice boxes follow them.
    home.WriteFile(QStringLiteral("a.pl"), Odds());
    ChooseFile(home.Path(QStringLiteral("a.pl")));
    Click(window, QStringLiteral("btnImportFile"));
    // A valid file imports without any message.
    QVERIFY(script.Shown().isEmpty());
    QCOMPARE(window.Grid()->OddsText(), Odds());
    // edtFirst shows the lowest-odds outcome per match: home (3) in match 1, away (0) in match 2
    // and home in the rest. edtThird shows the highest: away in match 1 with 6.00, home in match 2
    // with 5.00 and away in the rest with 3.50.
    QCOMPARE(FindChild<QLineEdit>(window, "edtFirst")->text(), QStringLiteral("30333333333333"));
    QCOMPARE(FindChild<QLineEdit>(window, "edtThird")->text(), QStringLiteral("03000000000000"));

    FindChild<QCheckBox>(window, "chkSum")->setChecked(true);
    QVERIFY(FindChild<QLineEdit>(window, "edtSumMin")->isEnabled());
    SetText(window, "edtSumMax", QStringLiteral("36.5"));
    FindChild<QCheckBox>(window, "chkCount2")->setChecked(true);
    // chkCount2_k flags run for k from 0 to 14, so PL2 carries 15 flags, with Y at positions 0, 1
    // and 14.
    for (int k : {0, 1, 14})
        FindChild<QCheckBox>(window, QStringLiteral("chkCount2_%1").arg(k).toLatin1())
            ->setChecked(true);
    const QString text =
        QString::fromStdString(Odds()) + QStringLiteral(",PLH:25.0~36.5,PL2:YYnnnnnnnnnnnnY");
    QCOMPARE(window.GetConditionText(), text);

    // The whole text with its tolerance shows again in a new window.
    auto* tolerance = FindChild<QCheckBox>(window, "chkCanErr");
    tolerance->setChecked(true);
    const QString whole = window.GetText();
    // Ticking the tolerance adds an E| line before the condition text.
    QVERIFY(whole.startsWith(QStringLiteral("E|0-0\r\n")));
    TfrmFltEuroBet again(home.workbench);
    again.SetText(whole);
    QCOMPARE(again.GetText(), whole);
    QVERIFY(FindChild<QCheckBox>(again, "chkCount2_14")->isChecked());
    // SetText restores the ticked count boxes and leaves the unticked groups off.
    QVERIFY(!FindChild<QCheckBox>(again, "chkCount1")->isChecked());

    auto filter = window.CreateFilter();
    filter->Text = whole.toStdString();
    // The window's whole text initialises a filter without showing any message.
    QVERIFY(filter->Init());
    QVERIFY(script.Shown().isEmpty());

    // "保存文件" writes the grid's odds as a one-line file that loads back.
    ChooseFile(home.Path(QStringLiteral("saved.pl")));
    Click(window, QStringLiteral("btnSaveFile"));
    QCOMPARE(velquor::TEuroBet::ReadOddsFile(home.Path(QStringLiteral("saved.pl")).toStdString()),
             Odds());
}

void TOddsFilterWindowsTest::euroBetGridShowsAllColumns() {
    Home home;
    // long team names make the widest row titles
    home.AddMatch("2024004", 2, "布莱克本流浪者", "门兴格拉德巴赫");
    TfrmFltEuroBet window(home.workbench);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* grid = window.Grid();
    QVERIFY(!grid->horizontalScrollBar()->isVisible());
    QVERIFY(!grid->verticalScrollBar()->isVisible());
    // the away odds ("客胜") lie inside the grid
    QVERIFY2(grid->columnViewportPosition(2) + grid->columnWidth(2) <= grid->viewport()->width(),
             qPrintable(QStringLiteral("%1 + %2 > %3")
                            .arg(grid->columnViewportPosition(2))
                            .arg(grid->columnWidth(2))
                            .arg(grid->viewport()->width())));
    for (int c = 0; c < 3; ++c)
        QVERIFY(grid->columnWidth(c) >=
                grid->fontMetrics().horizontalAdvance(QStringLiteral("00.00")));
}

void TOddsFilterWindowsTest::euroBetWindowRefusals() {
    Home home;
    TMessageBox::TScript script;
    TfrmFltEuroBet window(home.workbench);
    window.show();
    FindChild<QCheckBox>(window, "chkSum")->setChecked(true);
    // an empty grid
    QVERIFY(window.GetConditionText().isEmpty());
    QCOMPARE(script.LastText(), kIncomplete);
    Click(window, QStringLiteral("btnOK"));
    // A refused condition keeps OK from confirming and leaves the window open.
    QVERIFY(!window.Confirmed());
    QVERIFY(window.isVisible());

    // damaged files change nothing and say why
    home.WriteFile(QStringLiteral("zero.pl"), "0#" + Odds().substr(5));
    ChooseFile(home.Path(QStringLiteral("zero.pl")));
    Click(window, QStringLiteral("btnImportFile"));
    QCOMPARE(script.LastText(), QStringLiteral("对不起，第 1 场的主胜赔率必须大于 0！"));
    // The refused import leaves the grid empty: 42 separators with no values.
    QCOMPARE(window.Grid()->OddsText(), std::string(42, '#'));
    // The first 30 characters hold exactly six values, as the message reports.
    home.WriteFile(QStringLiteral("short.pl"), Odds().substr(0, 30));
    ChooseFile(home.Path(QStringLiteral("short.pl")));
    Click(window, QStringLiteral("btnImportFile"));
    QVERIFY(script.LastText().contains(QStringLiteral("这里有 6 个")));

    window.Grid()->SetOddsText(Odds());
    // Row 3 is match 4 and column 1 its draw odds.
    window.Grid()->item(3, 1)->setText(QStringLiteral("0"));
    QVERIFY(window.GetConditionText().isEmpty());
    QCOMPARE(script.LastText(), QStringLiteral("对不起，第 4 场的平赔率必须大于 0！"));
    window.Grid()->item(3, 1)->setText(QStringLiteral("3.1"));
    SetText(window, "edtSumMin", QString());
    QVERIFY(window.GetConditionText().isEmpty());
    QCOMPARE(script.LastText(), QStringLiteral("对不起，请正确设置赔率和范围！"));
    FindChild<QCheckBox>(window, "chkSum")->setChecked(false);
    QVERIFY(window.GetConditionText().isEmpty());
    // With chkSum unticked and no count group ticked, no condition is left.
    QCOMPARE(script.LastText(), QStringLiteral("对不起，请至少选择一个过滤条件！"));
    FindChild<QCheckBox>(window, "chkCount3")->setChecked(true);
    QCOMPARE(window.GetConditionText(), QString::fromStdString(window.Grid()->OddsText()) +
                                            QStringLiteral(",PL3:nnnnnnnnnnnnnnn"));
    Click(window, QStringLiteral("btnOK"));
    QVERIFY(window.Confirmed());
}

void TOddsFilterWindowsTest::oddFzWindowLines() {
    Home home;
    TMessageBox::TScript script;
    TfrmFltOddFz window(home.workbench);
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("分组赔率过滤"));
    auto* kinds = FindChild<QComboBox>(window, "cbxKind");
    // Index 3 is 首赔均值 and index 1 is 赔率积, as the lines added below show.
    QCOMPARE(kinds->count(), 9);
    QCOMPARE(kinds->currentText(), QStringLiteral("赔率和"));
    QCOMPARE(kinds->itemText(8), QStringLiteral("客赔均值"));
    QVERIFY(FindChild<QCheckBox>(window, "chkMatch14")->isChecked());
    QVERIFY(FindChild<QRadioButton>(window, "rdbKeep")->isChecked());
    QCOMPARE(FindChild<QLabel>(window, "lblInfo")->text(),
             QStringLiteral("注：符合以上条件的投注将被滤除"));

    window.Grid()->SetOddsText(Odds());
    // the lowest odds of the ticked matches: 1.50, 1.60 and twelve 2.10
    QCOMPARE(FindChild<QLabel>(window, "lblMinAvg")->text(), QStringLiteral("一赔均值：2.02"));
    for (int m = 3; m <= 14; ++m)
        FindChild<QCheckBox>(window, QStringLiteral("chkMatch%1").arg(m).toLatin1())
            ->setChecked(false);
    QCOMPARE(FindChild<QLabel>(window, "lblMinAvg")->text(), QStringLiteral("一赔均值：1.55"));

    SetText(window, "edtMin", QStringLiteral("1.5"));
    SetText(window, "edtMax", QStringLiteral("1.6"));
    kinds->setCurrentIndex(3);
    Click(window, QStringLiteral("btnAdd"));
    FindChild<QRadioButton>(window, "rdbDelete")->setChecked(true);
    kinds->setCurrentIndex(1);
    FindChild<QCheckBox>(window, "chkMatch3")->setChecked(true);
    SetText(window, "edtMin", QStringLiteral("10"));
    SetText(window, "edtMax", QStringLiteral("20.25"));
    Click(window, QStringLiteral("btnAdd"));
    // Line format: K for keep or D for delete, then the kind, 14 match flags and min~max, with
    // bounds kept as typed.
    QCOMPARE(Lines(window), QStringList({QStringLiteral("K|首赔均值:YYnnnnnnnnnnnn:1.5~1.6"),
                                         QStringLiteral("D|赔率积:YYYnnnnnnnnnnn:10~20.25")}));
    QVERIFY(script.Shown().isEmpty());

    // Choosing a line shows it again.
    ChooseLine(window, 0);
    QCOMPARE(kinds->currentText(), QStringLiteral("首赔均值"));
    QVERIFY(FindChild<QRadioButton>(window, "rdbKeep")->isChecked());
    QVERIFY(!FindChild<QCheckBox>(window, "chkMatch3")->isChecked());
    QCOMPARE(FindChild<QLineEdit>(window, "edtMax")->text(), QStringLiteral("1.6"));
    // HistoryKey is the kind and match flags, without the range.
    QCOMPARE(window.HistoryKey(), QStringLiteral("首赔均值:YYnnnnnnnnnnnn"));

    const QString text = window.GetConditionText();
    // The odds, a semicolon, then every line, each followed by CRLF.
    QCOMPARE(text, QString::fromStdString(Odds()) +
                       QStringLiteral(";K|首赔均值:YYnnnnnnnnnnnn:1.5~1.6\r\n"
                                      "D|赔率积:YYYnnnnnnnnnnn:10~20.25\r\n"));
    // The window's text makes a filter that judges: home wins in the first
    // three matches pick 1.5 × 5.0 × 2.1 = 15.75, inside the range removed.
    auto filter = window.CreateFilter();
    // The condition text is encoded with EncodeText before Init.
    filter->Text = velquor::TFilter::EncodeText(text.toStdString());
    QVERIFY(filter->Init());
    QCOMPARE(filter->GetErrCount(velquor::TCurrentBet::FromText("33333333333333")), 1);
    // An away win in match 2 makes the product 1.5 × 1.6 × 2.1 = 5.04, outside 10~20.25, so
    // nothing is counted.
    QCOMPARE(filter->GetErrCount(velquor::TCurrentBet::FromText("30333333333333")), 0);

    TfrmFltOddFz again(home.workbench);
    again.SetText(window.GetText());
    QCOMPARE(again.GetText(), window.GetText());
    // SetText restores both lines and the grid's odds.
    QCOMPARE(Lines(again).size(), 2);
    QCOMPARE(again.Grid()->OddsText(), Odds());
}

void TOddsFilterWindowsTest::oddFzWindowRefusals() {
    Home home;
    TMessageBox::TScript script;
    TfrmFltOddFz window(home.workbench);
    window.show();
    for (int m = 1; m <= 14; ++m)
        FindChild<QCheckBox>(window, QStringLiteral("chkMatch%1").arg(m).toLatin1())
            ->setChecked(false);
    Click(window, QStringLiteral("btnAdd"));
    QCOMPARE(script.LastText(), QStringLiteral("对不起，请至少选择一个以上场次！"));
    FindChild<QCheckBox>(window, "chkMatch2")->setChecked(true);
    SetText(window, "edtMax", QString());
    Click(window, QStringLiteral("btnAdd"));
    QCOMPARE(script.LastText(), QStringLiteral("对不起，请正确设置赔率和范围！"));
    SetText(window, "edtMin", QStringLiteral("3"));
    SetText(window, "edtMax", QStringLiteral("2.99"));
    Click(window, QStringLiteral("btnAdd"));
    // Each refused add leaves the list empty.
    QCOMPARE(script.LastText(), QStringLiteral("对不起，最小值不能大于最大值！"));
    QVERIFY(Lines(window).isEmpty());
    SetText(window, "edtMax", QStringLiteral("3"));
    Click(window, QStringLiteral("btnAdd"));
    // Equal bounds are accepted, and only match 2 is flagged.
    QCOMPARE(Lines(window), QStringList{QStringLiteral("K|赔率和:nYnnnnnnnnnnnn:3~3")});
    // no odds: no text and the window stays
    script.Clear();
    QVERIFY(window.GetConditionText().isEmpty());
    QCOMPARE(script.LastText(), kIncomplete);
    Click(window, QStringLiteral("btnOK"));
    QVERIFY(!window.Confirmed());
    // a damaged text leaves the lines it cannot show out of nothing else
    window.SetConditionText(QStringLiteral("1#2#3;K|赔率和:YYYYYYYYYYYYYY:1~2"));
    // The line still appears, yet the condition text is refused for the incomplete odds.
    QCOMPARE(Lines(window).size(), 1);
    QVERIFY(window.GetConditionText().isEmpty());
    QCOMPARE(script.LastText(), kIncomplete);
}

void TOddsFilterWindowsTest::mainWindowRowsRunTheOddsFilters() {
    Home home;
    TMessageBox::TScript script;
    TfrmMain window(home.workbench);
    window.show();
    for (const char* row : {"chkSupFlt18", "chkSupFlt23"})
        QVERIFY2(FindChild<QCheckBox>(window, row)->isEnabled(), row);
    const std::string odds = Odds();
    // The odds are captured by value so the callback keeps its own copy.
    velquor::test::WhenModal<TfrmFltOddFz>([odds](TfrmFltOddFz* dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("分组赔率过滤"));
        dialog->SetConditionText(QString::fromStdString(odds) +
                                 QStringLiteral(";K|主赔均值:YYnnnnnnnnnnnn:1.5~1.5"));
        Click(*dialog, QStringLiteral("btnOK"));
    });
    Click(window, QStringLiteral("btnSupFlt23"));
    // Confirming row 23's dialog marks the scheme as modified.
    QVERIFY(window.SchemeModified());
    velquor::test::WhenModal<TfrmFltEuroBet>([odds](TfrmFltEuroBet* dialog) {
        dialog->SetConditionText(QString::fromStdString(odds) + QStringLiteral(",PLH:0~100"));
        Click(*dialog, QStringLiteral("btnOK"));
    });
    Click(window, QStringLiteral("btnSupFlt18"));
    // Row 18 stores the euro-bet dialog's condition text unchanged.
    QCOMPARE(window.SupFltRows()->RowText(18), odds + ",PLH:0~100");
    FindChild<QCheckBox>(window, "chkSupFlt18")->setChecked(true);
    FindChild<QCheckBox>(window, "chkSupFlt23")->setChecked(true);
    // home win in match 1 only with its odds 1.50, or no home win in matches 1 and 2
    home.workbench.CurrentStore->AddText("(310)(310)333333333333");
    window.ShowResultPage(1, true);
    window.RunFilter();
    QCOMPARE(home.workbench.CurrentStore->TotalBets(), 6);
}

VELQUOR_WINDOW_TEST(TOddsFilterWindowsTest);
#include "odds_filter_wtest.moc"
