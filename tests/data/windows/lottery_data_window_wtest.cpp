/*
 * Exercises the lottery data window page by page against a private database. It covers the issue
 * grid and its fields, and adding, saving, deleting, clearing, exporting and importing draw
 * records. It also covers the match table, odds from the grid and from files, media tips, the
 * picker functions that open the window modally, and the settings the window remembers. Most tests
 * build a Home, open TfrmLotteryData on a page, act through widgets found by object name, and
 * check the database with SQL through the fixture. A TMessageBox::TScript records every message
 * shown and supplies the answers given with Answer. File dialogs are answered through ChooseFile
 * or WhenModal before the button that opens them is pressed.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include "bets/windows/chip_edit_window.h"
#include "core/text_codec.h"
#include "data/windows/data_window_fixture.h"
#include "data/windows/lottery_data_window.h"
#include "data/windows/match_query_window.h"
#include "ui/message_box.h"
#include "ui/modal_helper.h"
#include "ui/window_test_support.h"

using velquor::TfrmLotteryData;
using velquor::TfrmMatchQuery;
using velquor::TfrmMtChipEdit;
using velquor::TMessageBox;
using velquor::TMessageKind;
using velquor::TPromptAnswer;
using velquor::TWorkbench;
using velquor::test::ChooseFile;
using velquor::test::Find;
using velquor::test::Press;
using velquor::test::TDataHome;

namespace {

// Clears the line edit first, so the typed text replaces what was there.
void Type(const QWidget& window, const char* name, const QString& text) {
    auto* edit = Find<QLineEdit>(window, name);
    edit->clear();
    // Keys can be sent for ASCII only; other text is put in as a paste would.
    bool ascii = true;
    // Any character at or above 0x80 sends the whole text through insert() instead of key clicks.
    for (const QChar c : text) ascii &= c.unicode() < 0x80;
    if (ascii)
        QTest::keyClicks(edit, text);
    else
        edit->insert(text);
}

// Reads one column top to bottom; every cell of that column must have an item.
QStringList Column(const QTableWidget& grid, int column) {
    QStringList texts;
    for (int r = 0; r < grid.rowCount(); ++r) texts << grid.item(r, column)->text();
    return texts;
}

// Each row comes back as "name|tip", the first two columns joined, the same form as a .mdc line.
QStringList MediaRows(const QWidget& window) {
    auto* list = Find<QTreeWidget>(window, "lstMedia");
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->text(0) + QLatin1Char('|') + list->topLevelItem(i)->text(1);
    return rows;
}

// 42 odds, match by match: home, draw, away.
std::string OddsOf(double base) {
    // The values run from base in steps of 0.25 with two decimals, each followed by '#'.
    // OddsOf(1.0) starts "1.00#1.25#", and its 42nd value is 1.0 + 41 × 0.25 = 11.25.
    std::string text;
    for (int i = 0; i < 42; ++i)
        text += QString::number(base + i * 0.25, 'f', 2).toStdString() + "#";
    return text;
}

// Two issues: one drawn in January 2024, one still open; the open one has
// two matches, odds and a tip.
struct Home : TDataHome {
    // 2024001 carries a result and a sale; 2024002 has neither. Match 1 has MatchID 11 and match 2
    // has zero. CurrentIssue is set so that the pages open on 2024002.
    Home() {
        AddIssue("2024001", "2024-01-05 20:00:00", "31031031031031", 1500000);
        AddIssue("2024002", "2024-01-12 20:00:00");
        AddMatch("2024002", 1, "曼联", "利物浦", 11);
        AddMatch("2024002", 2, "拜仁", "多特", 0);
        AddOdds("2024002", OddsOf(1.0));
        AddTip("2024002", "彩民周刊", "3333333333333(31)");
        workbench.CurrentIssue = "2024002";
    }
};

} // namespace

class TLotteryDataWindowTest : public QObject {
    Q_OBJECT
private slots:
    void layoutAndPages();
    void withoutDatabaseOnlyCloses();
    void issueGridAndFields();
    void addAndSaveKeepTheRow();
    void unknownFiguresStayUnknown();
    void issueRefusals_data();
    void issueRefusals();
    void deleteAndClearIssues();
    void exportAndImportRecords();
    void matchTable();
    void matchTableRefusals();
    void pickMatchFillsTheRow();
    void odds();
    void oddsFiles();
    void media();
    void mediaRefusals();
    void mediaExport();
    void pickers();
    void sizeAndMediaOptionAreRemembered();
};

void TLotteryDataWindowTest::layoutAndPages() {
    Home home;
    TfrmLotteryData window(home.workbench);
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("彩票数据维护"));
    QCOMPARE(Find<QLabel>(window, "lblLotteryName")->text(), QStringLiteral("中国足球胜负彩票"));
    auto* pages = Find<QTabWidget>(window, "pcData");
    QStringList captions;
    for (int i = 0; i < pages->count(); ++i) captions << pages->tabText(i);
    QCOMPARE(captions,
             QStringList({QStringLiteral(" 彩票期号与开奖 "), QStringLiteral(" 对阵表编辑 "),
                          QStringLiteral(" 胜负赔率数据 "), QStringLiteral(" 媒体推荐投注 ")}));
    // Opened directly rather than as a picker, the window keeps its OK button hidden.
    QVERIFY(!Find<QPushButton>(window, "btnOk")->isVisible());
    for (int page = 0; page < 4; ++page) {
        // SetPage takes a page number and selects the tab with the same index.
        window.SetPage(page);
        QCOMPARE(pages->currentIndex(), page);
    }
}

void TLotteryDataWindowTest::withoutDatabaseOnlyCloses() {
    // A workbench whose database was never opened.
    TWorkbench workbench;
    TMessageBox::TScript script;
    TfrmLotteryData window(workbench);
    window.show();
    // QTRY polls because the warning appears after show.
    QTRY_COMPARE(script.Shown().size(), 1);
    QCOMPARE(script.Shown().front().Kind, TMessageKind::Warning);
    QCOMPARE(script.LastText(), QStringLiteral("对不起，彩票数据库没有打开，无法维护彩票数据！"));
    // The tabs are disabled, so only Close stays usable.
    QVERIFY(!Find<QTabWidget>(window, "pcData")->isEnabled());
    Press(window, "btnClose");
    QVERIFY(!window.isVisible());
    // Closing does not warn a second time.
    QCOMPARE(script.Shown().size(), 1);
}

void TLotteryDataWindowTest::issueGridAndFields() {
    Home home;
    TfrmLotteryData window(home.workbench);
    window.show();
    auto* grid = Find<QTableWidget>(window, "grdIssue");
    // Rows run newest issue first, and the end-time column shows the date only.
    QCOMPARE(Column(*grid, 0), QStringList({"2024002", "2024001"}));
    QCOMPARE(Column(*grid, 1), QStringList({"2024-01-12", "2024-01-05"}));
    QCOMPARE(grid->item(1, 2)->text(), QStringLiteral("31031031031031"));
    QCOMPARE(grid->item(1, 3)->text(), QStringLiteral("1500000"));

    // Selecting a row loads its fields. The issue splits into a year and a three-digit serial, and
    // the date edit takes the end date.
    grid->setCurrentCell(1, 2);
    QCOMPARE(Find<QComboBox>(window, "cbxYear")->currentText(), QStringLiteral("2024"));
    QCOMPARE(Find<QComboBox>(window, "cbxSerial")->currentText(), QStringLiteral("001"));
    QCOMPARE(Find<QDateEdit>(window, "dtpEndTime")->date(), QDate(2024, 1, 5));
    QCOMPARE(Find<QLineEdit>(window, "edtResult")->text(), QStringLiteral("31031031031031"));
    QCOMPARE(Find<QLineEdit>(window, "edtSale")->text(), QStringLiteral("1500000"));
    QCOMPARE(Find<QLineEdit>(window, "edtBonus1")->text(), QStringLiteral("500000"));
    QCOMPARE(Find<QLineEdit>(window, "edtCount2")->text(), QStringLiteral("20"));

    // The result box keeps 3, 1, 0, * and # only, at most 14, caret at the end.
    auto* result = Find<QLineEdit>(window, "edtResult");
    Type(window, "edtResult", QStringLiteral("3a1 0*#x2-33333333333333"));
    // From "3a1 0*#x2-33333333333333" the letters, the space, the 2 and the '-' are dropped. That
    // leaves "310*#" followed by fourteen 3s, of which only nine fit under the 14-character limit.
    QCOMPARE(result->text(), QStringLiteral("310*#333333333"));
    QCOMPARE(result->cursorPosition(), 14);
}

void TLotteryDataWindowTest::addAndSaveKeepTheRow() {
    Home home;
    TMessageBox::TScript script;
    TfrmLotteryData window(home.workbench);
    window.show();
    auto* grid = Find<QTableWidget>(window, "grdIssue");
    // Row 1 holds 2024001, so the year combo reads 2024 when the new issue is added.
    grid->setCurrentCell(1, 0);

    // Serial "3" with year 2024 is stored as issue 2024003.
    Find<QComboBox>(window, "cbxSerial")->setEditText(QStringLiteral("3"));
    Find<QDateEdit>(window, "dtpEndTime")->setDate(QDate(2024, 1, 19));
    Type(window, "edtResult", QStringLiteral("1"));
    Type(window, "edtSale", QStringLiteral("2500000"));
    Press(window, "btnAddIssue");
    QVERIFY(script.Shown().isEmpty());
    // The date edit supplies no time, so the stored end time is midnight of that day.
    QCOMPARE(home.Text("SELECT EndTime || '/' || Result || '/' || Sale FROM FL_Issue WHERE "
                       "LotIssue='2024003'"),
             std::string("2024-01-19 00:00:00/1/2500000"));
    QCOMPARE(Column(*grid, 0), QStringList({"2024003", "2024002", "2024001"}));
    // The grid stays on the same row number, which now holds the next issue.
    QCOMPARE(grid->currentRow(), 1);
    // Row 1 now holds 2024002, so its serial 002 shows.
    QCOMPARE(Find<QComboBox>(window, "cbxSerial")->currentText(), QStringLiteral("002"));
    // The other pages offer the new issue.
    QCOMPARE(Find<QComboBox>(window, "cbxMatchIssue")->findText(QStringLiteral("2024003")), 0);

    // Save writes the fields to the issue of the current row, 2024002, without moving the row.
    Type(window, "edtResult", QStringLiteral("33333333333333"));
    Type(window, "edtCount1", QStringLiteral("7"));
    Press(window, "btnSaveIssue");
    QVERIFY(script.Shown().isEmpty());
    QCOMPARE(home.Text("SELECT Result || '/' || Count1 FROM FL_Issue WHERE LotIssue='2024002'"),
             std::string("33333333333333/7"));
    QCOMPARE(grid->currentRow(), 1);
    // Column 4 holds Count1.
    QCOMPARE(grid->item(1, 4)->text(), QStringLiteral("7"));
}

void TLotteryDataWindowTest::unknownFiguresStayUnknown() {
    Home home;
    // NULL marks an unknown figure, while Count2 = 0 is a known zero; the window must keep the two
    // apart.
    home.Exec("UPDATE FL_Issue SET Sale = NULL, Bonus1 = NULL, Count2 = 0 WHERE "
              "LotIssue = '2024001'");
    TMessageBox::TScript script;
    TfrmLotteryData window(home.workbench);
    window.show();
    auto* grid = Find<QTableWidget>(window, "grdIssue");
    grid->setCurrentCell(1, 0);
    // Columns 3, 5 and 6 are Sale, Bonus1 and Count2: NULL shows as an empty cell and zero as "0".
    QCOMPARE(grid->item(1, 3)->text(), QString());
    QCOMPARE(grid->item(1, 5)->text(), QString());
    QCOMPARE(grid->item(1, 6)->text(), QStringLiteral("0"));
    QCOMPARE(Find<QLineEdit>(window, "edtSale")->text(), QString());
    QCOMPARE(Find<QLineEdit>(window, "edtBonus1")->text(), QString());
    QCOMPARE(Find<QLineEdit>(window, "edtCount2")->text(), QStringLiteral("0"));

    // Correcting the result leaves the figures as they were stored.
    Type(window, "edtResult", QStringLiteral("33333333333333"));
    Press(window, "btnSaveIssue");
    QVERIFY(script.Shown().isEmpty());
    const std::string figures =
        "SELECT Result || '/' || IFNULL(Sale, 'null') || '/' || Count1 || '/' || "
        "IFNULL(Bonus1, 'null') || '/' || Count2 || '/' || Bonus2 FROM FL_Issue WHERE "
        "LotIssue = '2024001'";
    // Only the result changed. The NULLs stay NULL and Count2 stays 0, rather than the unknowns
    // being written back as zero or empty text.
    QCOMPARE(home.Text(figures), std::string("33333333333333/null/1/null/0/8000"));
    // A typed 0 is 0; a cleared box is unknown again.
    Type(window, "edtSale", QStringLiteral("0"));
    Type(window, "edtBonus2", QString());
    Press(window, "btnSaveIssue");
    QVERIFY(script.Shown().isEmpty());
    QCOMPARE(home.Text("SELECT Sale || '/' || IFNULL(Bonus2, 'null') FROM FL_Issue WHERE "
                       "LotIssue = '2024001'"),
             std::string("0/null"));
    // Column 3 is Sale, now a stored 0; column 7 is Bonus2, now unknown again.
    QCOMPARE(grid->item(1, 3)->text(), QStringLiteral("0"));
    QCOMPARE(grid->item(1, 7)->text(), QString());
}

// Each row gives the button to press, the serial, the sale text, the expected warning, and the
// widget that should then have focus. An empty focus skips the focus check.
void TLotteryDataWindowTest::issueRefusals_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("sale");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("sale not an integer") << "btnAddIssue"
                                         << "003"
                                         << "12a"
                                         << "对不起，销售金额必须为一整数！"
                                         << "edtSale";
    QTest::newRow("sale not an integer on save") << "btnSaveIssue"
                                                 << "001"
                                                 << "1.5"
                                                 << "对不起，销售金额必须为一整数！"
                                                 << "edtSale";
    // Adding an issue that is already stored fails at the insert; no focus widget is named for
    // this case.
    QTest::newRow("issue already there")
        << "btnAddIssue"
        << "001"
        << "100"
        << "对不起，彩票期号信息添加失败！\n请检查是否该期数据已经存在，或者数据输入错误。"
        << "";
    // Serial "0" is refused as an issue number, and focus goes to the year box.
    QTest::newRow("no serial") << "btnAddIssue"
                               << "0"
                               << "100"
                               << "对不起，彩票期号必须由四位年份和一至三位序号组成！"
                               << "cbxYear";
}

void TLotteryDataWindowTest::issueRefusals() {
    QFETCH(QString, button);
    QFETCH(QString, serial);
    QFETCH(QString, sale);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Home home;
    TMessageBox::TScript script;
    TfrmLotteryData window(home.workbench);
    window.show();
    // The focus check below needs an active window.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    Find<QComboBox>(window, "cbxSerial")->setEditText(serial);
    // No stored issue has this result, so the last check can tell whether anything was written.
    Type(window, "edtResult", QStringLiteral("00000000000000"));
    Type(window, "edtSale", sale);
    Press(window, button.toLatin1().constData());
    QCOMPARE(script.Shown().size(), 1);
    QCOMPARE(script.Shown().front().Kind, TMessageKind::Warning);
    QCOMPARE(script.LastText(), message);
    if (!focus.isEmpty()) {
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused);
        // An editable combo box passes focus to its inner line edit, so the focused widget's
        // parent is accepted as well.
        const bool inside =
            focused->objectName() == focus ||
            (focused->parentWidget() && focused->parentWidget()->objectName() == focus);
        QVERIFY2(inside, qPrintable(focused->objectName()));
    }
    // Neither the row count nor any result changed, so each refusal wrote nothing.
    QCOMPARE(home.Count("SELECT COUNT(*) FROM FL_Issue"), 2);
    QCOMPARE(home.Count("SELECT COUNT(*) FROM FL_Issue WHERE Result='00000000000000'"), 0);
}

void TLotteryDataWindowTest::deleteAndClearIssues() {
    Home home;
    // A tip under the other issue shows that deleting 2024002 leaves other issues' data alone
    // until the clear.
    home.AddTip("2024001", "足彩310", "31031031031031");
    TMessageBox::TScript script;
    TfrmLotteryData window(home.workbench);
    window.show();
    auto* grid = Find<QTableWidget>(window, "grdIssue");
    grid->setCurrentCell(0, 0);

    // The No answer leaves the database untouched. The prompt names the issue and warns that its
    // related rows go with it.
    script.Answer(TPromptAnswer::No);
    Press(window, "btnDeleteIssue");
    QCOMPARE(script.LastText(),
             QStringLiteral("确实要删除 [2024002] 期彩票记录吗？\n"
                            "注意：删除彩票期号时，其相关对阵、赔率及媒体数据将被一并删除！"));
    QCOMPARE(home.Count("SELECT COUNT(*) FROM FL_Issue"), 2);

    script.Answer(TPromptAnswer::Yes);
    Press(window, "btnDeleteIssue");
    // Deleting the issue removes its rows from all four tables.
    for (const char* table : {"FL_Issue", "FL_Player", "FL_LossRatio", "FL_MediaCommend"})
        QCOMPARE(
            home.Count(std::string("SELECT COUNT(*) FROM ") + table + " WHERE LotIssue='2024002'"),
            0);
    QCOMPARE(home.Count("SELECT COUNT(*) FROM FL_MediaCommend WHERE LotIssue='2024001'"), 1);
    QCOMPARE(Column(*grid, 0), QStringList({"2024001"}));
    // The media page's issue list is refreshed as well.
    QCOMPARE(Find<QComboBox>(window, "cbxMediaIssue")->count(), 1);

    script.Answer(TPromptAnswer::No);
    Press(window, "btnClearIssues");
    QVERIFY(script.LastText().startsWith(
        QStringLiteral("确实要删除 [中国足球胜负彩票] 全部彩票期号和开奖数据吗？\n\n")));
    // Answering No to the clear leaves the one remaining row.
    QCOMPARE(grid->rowCount(), 1);
    script.Answer(TPromptAnswer::Yes);
    Press(window, "btnClearIssues");
    QCOMPARE(home.Count("SELECT COUNT(*) FROM FL_Issue"), 0);
    QCOMPARE(home.Count("SELECT COUNT(*) FROM FL_MediaCommend"), 0);
    QCOMPARE(grid->rowCount(), 0);
    // Every scripted answer was used, so each press asked exactly once, and every message shown
    // was a yes/no prompt.
    QCOMPARE(script.UnusedAnswers(), 0);
    for (const auto& shown : script.Shown()) QCOMPARE(shown.Kind, TMessageKind::YesNo);
}

void TLotteryDataWindowTest::exportAndImportRecords() {
    Home home;
    TMessageBox::TScript script;
    TfrmLotteryData window(home.workbench);
    window.show();

    const QString records = home.Path(QStringLiteral("records.txt"));
    // ChooseFile answers the next save dialog with this path.
    ChooseFile(records);
    Press(window, "btnExportRecords");
    QCOMPARE(script.LastText(), QStringLiteral("开奖记录导出完毕，本次共成功保存 2 条记录！"));
    QCOMPARE(script.Shown().back().Kind, TMessageKind::Information);
    const std::string bytes = velquor::test::ReadBytes(records);
    // The file starts with a bracketed header line. Each issue then follows on its own line, with
    // fields separated by two spaces and CRLF line ends.
    QVERIFY(
        bytes.starts_with("[\xd6\xd0\xb9\xfa\xd7\xe3\xc7\xf2\xca\xa4\xb8\xba\xb2\xca\xc6\xb1]\r\n"
                          "2024001  2024-01-05  31031031031031  1500000  1  500000  20  8000\r\n"));

    const QString codes = home.Path(QStringLiteral("codes.txt"));
    ChooseFile(codes);
    Press(window, "btnExportCodes");
    // Only 2024001 has a result, so one code line is written.
    QCOMPARE(script.LastText(), QStringLiteral("开奖号码导出完毕，本次共成功保存 1 条记录！"));
    QCOMPARE(velquor::test::ReadBytes(codes), std::string("31031031031031\r\n"));

    // An existing file is replaced only after a Yes.
    script.Clear();
    // The No refuses the overwrite. The dialog is then offered again, and rejecting it ends the
    // export.
    script.Answer(TPromptAnswer::No);
    velquor::test::WhenModal<QFileDialog>([codes](QFileDialog* dialog) {
        dialog->selectFile(codes);
        // Asked again after the No.
        velquor::test::WhenModal<QFileDialog>([](QFileDialog* again) { again->reject(); });
        static_cast<QDialog*>(dialog)->accept(); // the file dialog's own check runs
    });
    // The result changes first, so an overwrite would show up in the file.
    home.Exec("UPDATE FL_Issue SET Result='11111111111111' WHERE LotIssue='2024001'");
    Press(window, "btnExportCodes");
    QCOMPARE(script.Shown().size(), 1);
    QCOMPARE(script.Shown().front().Kind, TMessageKind::YesNo);
    // The file still holds the old code, so nothing was written.
    QCOMPARE(velquor::test::ReadBytes(codes), std::string("31031031031031\r\n"));

    script.Clear();
    // With 2024001 removed, import adds it back from records.txt. 2024002 is already stored and is
    // not counted, so 1 is reported.
    home.Exec("DELETE FROM FL_Issue WHERE LotIssue='2024001'");
    ChooseFile(records);
    Press(window, "btnImportRecords");
    QCOMPARE(script.LastText(), QStringLiteral("开奖记录导入完毕，本次共成功导入 1 条记录！"));
    QCOMPARE(Column(*Find<QTableWidget>(window, "grdIssue"), 0),
             QStringList({"2024002", "2024001"}));
    QCOMPARE(home.Text("SELECT Result FROM FL_Issue WHERE LotIssue='2024001'"),
             std::string("31031031031031"));

    // An issue a line cannot hold is left out, and the message says so.
    home.Exec("INSERT INTO FL_Issue(LotIssue) VALUES('[2024009]')");
    // Exported to a new file: the saved count stays 2, the bracketed issue is named, and the
    // message turns into a Warning instead of Information.
    ChooseFile(home.Path(QStringLiteral("records2.txt")));
    Press(window, "btnExportRecords");
    QVERIFY2(
        script.LastText().startsWith(QStringLiteral("开奖记录导出完毕，本次共成功保存 2 条记录！\n"
                                                    "注意：有 1 期的期号或开奖结果")),
        qPrintable(script.LastText()));
    QVERIFY(script.LastText().endsWith(QStringLiteral("没有导出（期号“[2024009]”）！")));
    QCOMPARE(script.Shown().back().Kind, TMessageKind::Warning);
}

void TLotteryDataWindowTest::matchTable() {
    Home home;
    TMessageBox::TScript script;
    TfrmLotteryData window(home.workbench);
    // SetPage runs before show, so the window comes up on the match page.
    window.SetPage(TfrmLotteryData::pgMatch);
    window.show();
    QCOMPARE(Find<QComboBox>(window, "cbxMatchIssue")->currentText(), QStringLiteral("2024002"));
    QCOMPARE(Find<QLabel>(window, "lblMatchEndTime")->text(), QStringLiteral("2024-01-12 截止"));
    QCOMPARE(Find<QLineEdit>(window, "edtHost1")->text(), QStringLiteral("曼联"));
    QCOMPARE(Find<QLineEdit>(window, "edtVisit1")->text(), QStringLiteral("利物浦"));
    QCOMPARE(Find<QLineEdit>(window, "edtMatchId1")->text(), QStringLiteral("11"));
    QCOMPARE(Find<QLineEdit>(window, "edtHost3")->text(), QString());
    // Rows without a stored match show an empty name and match ID 0.
    QCOMPARE(Find<QLineEdit>(window, "edtMatchId3")->text(), QStringLiteral("0"));

    // Spaces around the name and a non-digit in the ID are entered; the stored row ends up with
    // the trimmed name and ID 42.
    Type(window, "edtHost3", QStringLiteral(" 阿森纳 "));
    Type(window, "edtMatchId3", QStringLiteral("x42"));
    Press(window, "btnMatchSave");
    QCOMPARE(script.Shown().size(), 1);
    QCOMPARE(script.Shown().front().Kind, TMessageKind::Information);
    QCOMPARE(script.LastText(), QStringLiteral("2024002 期足彩对阵表更新成功！"));
    // Saving writes all 14 rows, filling empty names with the default host and visitor names.
    QCOMPARE(home.Count("SELECT COUNT(*) FROM FL_Player WHERE LotIssue='2024002'"), 14);
    QCOMPARE(home.Text("SELECT HostTeam || '/' || VisitTeam || '/' || MatchID FROM FL_Player "
                       "WHERE LotIssue='2024002' AND ItemID=3"),
             std::string("阿森纳/客队/42"));
    QCOMPARE(home.Text("SELECT HostTeam || '/' || VisitTeam FROM FL_Player WHERE "
                       "LotIssue='2024002' AND ItemID=14"),
             std::string("主队/客队"));

    // Choosing the other issue clears the rows it has none for.
    auto* issues = Find<QComboBox>(window, "cbxMatchIssue");
    // 2024001 has no matches, so every row is cleared, and the end-time label follows the chosen
    // issue.
    issues->setCurrentIndex(issues->findText(QStringLiteral("2024001")));
    QCOMPARE(Find<QLineEdit>(window, "edtHost1")->text(), QString());
    QCOMPARE(Find<QLabel>(window, "lblMatchEndTime")->text(), QStringLiteral("2024-01-05 截止"));
    issues->setCurrentIndex(issues->findText(QStringLiteral("2024002")));
    // Switching back reloads the saved row from the database, already trimmed.
    QCOMPARE(Find<QLineEdit>(window, "edtHost3")->text(), QStringLiteral("阿森纳"));

    script.Clear();
    script.Answer(TPromptAnswer::Yes);
    Press(window, "btnMatchDelete");
    // Deleting asks first, then empties both the table and the edit rows.
    QCOMPARE(script.LastText(), QStringLiteral("确认要删除本期对阵吗？"));
    QCOMPARE(home.Count("SELECT COUNT(*) FROM FL_Player WHERE LotIssue='2024002'"), 0);
    QCOMPARE(Find<QLineEdit>(window, "edtHost1")->text(), QString());
}

void TLotteryDataWindowTest::matchTableRefusals() {
    {
        Home home;
        TMessageBox::TScript script;
        TfrmLotteryData window(home.workbench);
        window.SetPage(TfrmLotteryData::pgMatch);
        window.show();
        // The issue went away while the window was open.
        home.Exec("DELETE FROM FL_Issue WHERE LotIssue='2024002'");
        Type(window, "edtHost2", QStringLiteral("拜仁慕尼黑"));
        Press(window, "btnMatchSave");
        QCOMPARE(script.Shown().size(), 1);
        QCOMPARE(script.Shown().front().Kind, TMessageKind::Warning);
        QCOMPARE(script.LastText(), QStringLiteral("对不起，该期数据不存在！"));
        // The save is refused before anything is written: the stored host names are unchanged.
        QCOMPARE(home.Text("SELECT GROUP_CONCAT(HostTeam) FROM FL_Player WHERE "
                           "LotIssue='2024002'"),
                 std::string("曼联,拜仁"));
    }
    {
        TDataHome empty;
        TMessageBox::TScript script;
        // The Yes is scripted but must stay unused.
        script.Answer(TPromptAnswer::Yes);
        TfrmLotteryData window(empty.workbench);
        window.SetPage(TfrmLotteryData::pgMatch);
        window.show();
        Press(window, "btnMatchDelete");
        QCOMPARE(script.Shown().size(), 1);
        QCOMPARE(script.Shown().front().Kind, TMessageKind::Warning);
        QCOMPARE(script.LastText(), QStringLiteral("对不起，请选择要删除的彩票期号！"));
        // With no issue to select, the warning comes before any prompt, so the scripted answer is
        // still unused.
        QCOMPARE(script.UnusedAnswers(), 1);
    }
}

void TLotteryDataWindowTest::pickMatchFillsTheRow() {
    Home home;
    // One selected league, two teams with full and short names, and match 77 between them, so the
    // picker has one row to offer.
    home.Exec("INSERT INTO FT_MatchType(TypeID, TypeName, ShortName, Selected) "
              "VALUES(1, '英格兰超级联赛', '英超', 1)");
    home.Exec("INSERT INTO FT_Teams(TeamID, TeamName, TeamSimpName) VALUES(1, '阿森纳足球俱乐部', "
              "'阿森纳'), (2, '切尔西足球俱乐部', '切尔西')");
    home.Exec("INSERT INTO FT_MatchInfo(MatchID, MatchType, LeagueSeason, LeagueRound, MatchDate, "
              "HostTeam, VisitTeam, Winning, Losing) VALUES(77, 1, 2024, 5, '2024-01-13 "
              "20:00:00', 1, 2, -1, -1)");
    TfrmLotteryData window(home.workbench);
    window.SetPage(TfrmLotteryData::pgMatch);
    window.show();

    velquor::test::WhenModal<TfrmMatchQuery>(
        [](TfrmMatchQuery* picker) { Press(*picker, "btnCancel"); });
    // Cancel leaves row 4 as it was, its ID still 0.
    Press(window, "btnPick4");
    QCOMPARE(Find<QLineEdit>(window, "edtMatchId4")->text(), QStringLiteral("0"));

    velquor::test::WhenModal<TfrmMatchQuery>(
        [](TfrmMatchQuery* picker) { Press(*picker, "btnOk"); });
    Press(window, "btnPick4");
    // OK fills the row with the teams' short names and the match ID.
    QCOMPARE(Find<QLineEdit>(window, "edtHost4")->text(), QStringLiteral("阿森纳"));
    QCOMPARE(Find<QLineEdit>(window, "edtVisit4")->text(), QStringLiteral("切尔西"));
    QCOMPARE(Find<QLineEdit>(window, "edtMatchId4")->text(), QStringLiteral("77"));
}

void TLotteryDataWindowTest::odds() {
    Home home;
    // A second bookmaker's odds under company 2, with three values only.
    home.AddOdds("2024002", "9#9#9#", 2);
    TMessageBox::TScript script;
    TfrmLotteryData window(home.workbench);
    window.SetPage(TfrmLotteryData::pgOdds);
    window.show();
    auto* grid = Find<QTableWidget>(window, "grdOdds");
    QCOMPARE(grid->rowCount(), 14);
    QCOMPARE(grid->horizontalHeaderItem(0)->text(), QStringLiteral("主胜"));
    QCOMPARE(grid->horizontalHeaderItem(2)->text(), QStringLiteral("客胜"));
    // Row headers give the match number and teams, with the default names where no match is
    // stored.
    QCOMPARE(grid->verticalHeaderItem(0)->text(), QStringLiteral("1 曼联 VS 利物浦"));
    QCOMPARE(grid->verticalHeaderItem(2)->text(), QStringLiteral("3 主队 VS 客队"));
    QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("1.00"));
    // Row 13, column 2 is value 13 × 3 + 2 = 41, that is 1.0 + 41 × 0.25 = 11.25.
    QCOMPARE(grid->item(13, 2)->text(), QStringLiteral("11.25"));
    QCOMPARE(Find<QLabel>(window, "lblOddsEndTime")->text(), QStringLiteral("2024-01-12 截止"));
    // OddsText joins the grid back into the stored '#'-separated form.
    QCOMPARE(window.OddsText().toStdString(), OddsOf(1.0));

    // A cell takes digits and one point.
    grid->setCurrentCell(2, 1);
    grid->editItem(grid->item(2, 1));
    auto* editor = grid->findChild<QLineEdit*>(QStringLiteral("edtOddsCell"));
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("3a.2-.5"));
    // The cell editor drops "a", the '-' and the second point, so "3a.2-.5" becomes "3.25".
    QCOMPARE(editor->text(), QStringLiteral("3.25"));
    QTest::keyClick(editor, Qt::Key_Backspace);
    Press(window, "btnOddsSave");
    QCOMPARE(script.LastText(), QStringLiteral("恭喜，本期赔率数据保存成功！"));
    QCOMPARE(script.Shown().back().Kind, TMessageKind::Information);
    std::string expected = OddsOf(1.0);
    // Cell (2,1) is value 7, which is 1.0 + 7 × 0.25 = 2.75. After the backspace it reads 3.2 and
    // is stored without a trailing zero.
    expected.replace(expected.find("#2.75#"), 6, "#3.2#");
    QCOMPARE(home.Text("SELECT LossRatio FROM FL_LossRatio WHERE LotIssue='2024002' AND "
                       "PubCompany=1"),
             expected);
    // Saving replaced company 1's row and left company 2's, so two rows remain.
    QCOMPARE(home.Count("SELECT COUNT(*) FROM FL_LossRatio WHERE LotIssue='2024002'"), 2);

    script.Answer(TPromptAnswer::Yes);
    Press(window, "btnOddsDelete");
    QCOMPARE(script.LastText(), QStringLiteral("确认要删除本期赔率数据吗？"));
    QCOMPARE(home.Count("SELECT COUNT(*) FROM FL_LossRatio WHERE LotIssue='2024002'"), 1);
    // The other bookmaker's odds are what is stored now.
    QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("9"));
    // Company 2 has three values, which fill only row 0; row 1 stays empty.
    QCOMPARE(grid->item(1, 0)->text(), QString());
}

void TLotteryDataWindowTest::oddsFiles() {
    Home home;
    TMessageBox::TScript script;
    TfrmLotteryData window(home.workbench);
    window.SetPage(TfrmLotteryData::pgOdds);
    window.show();
    auto* grid = Find<QTableWidget>(window, "grdOdds");

    // Saved as one line without line end, then read back over a changed grid.
    const QString saved = home.Path(QStringLiteral("2024002赔率.pl"));
    ChooseFile(saved);
    Press(window, "btnOddsExport");
    QVERIFY(script.Shown().isEmpty());
    // The exported file is exactly the stored form, with no line end.
    QCOMPARE(velquor::test::ReadBytes(saved), OddsOf(1.0));
    // The changed cell must be overwritten by the import that follows.
    grid->item(0, 0)->setText(QStringLiteral("7"));
    ChooseFile(saved);
    Press(window, "btnOddsImport");
    QCOMPARE(window.OddsText().toStdString(), OddsOf(1.0));

    // The form written by the bookmakers' downloads.
    const QString ini = home.Path(QStringLiteral("2024002.pl"));
    // A file with a section header and a name=odds line; the import takes the odds after '='.
    QVERIFY(velquor::WriteGbkLines(ini.toStdString(), {"[欧洲赔率]", "威廉希尔=" + OddsOf(2.0)}));
    ChooseFile(ini);
    Press(window, "btnOddsImport");
    QCOMPARE(window.OddsText().toStdString(), OddsOf(2.0));

    // Another form leaves the grid as it was.
    const QString other = home.Path(QStringLiteral("other.pl"));
    QVERIFY(velquor::WriteGbkLines(other.toStdString(), {"[澳门赔率]", "澳门=" + OddsOf(3.0)}));
    ChooseFile(other);
    Press(window, "btnOddsImport");
    // A file under a different section gives the import no odds, so it warns and keeps the grid.
    QCOMPARE(script.LastText(), QStringLiteral("对不起，该文件中没有赔率数据！"));
    QCOMPARE(window.OddsText().toStdString(), OddsOf(2.0));
}

void TLotteryDataWindowTest::media() {
    Home home;
    TMessageBox::TScript script;
    TfrmLotteryData window(home.workbench);
    window.SetPage(TfrmLotteryData::pgMedia);
    window.show();
    QCOMPARE(Find<QComboBox>(window, "cbxMediaIssue")->currentText(), QStringLiteral("2024002"));
    QCOMPARE(MediaRows(window), QStringList({"彩民周刊|3333333333333(31)"}));

    QStringList offered;
    bool countOffered = false;
    // The handler records which names the editor offers and whether the count option is enabled,
    // then adds a tip with the automatic count on.
    velquor::test::WhenModal<TfrmMtChipEdit>([&](TfrmMtChipEdit* editor) {
        auto* names = Find<QComboBox>(*editor, "cbxMediaName");
        for (int i = 0; i < names->count(); ++i) offered << names->itemText(i);
        countOffered = Find<QCheckBox>(*editor, "chkAutoCount")->isEnabled();
        names->setEditText(QStringLiteral("足彩310"));
        Find<QCheckBox>(*editor, "chkAutoCount")->setChecked(true);
        editor->SetText(QStringLiteral("(31)(10)333333333333"));
        Press(*editor, "btnOk");
    });
    Press(window, "btnMediaAdd");
    QCOMPARE(offered, QStringList({"彩民周刊", "足彩310", "足彩金手指", "北京晚报", "球报球经",
                                   "体坛导报", "中国体彩网", "体育时报", "羊城体育"}));
    QVERIFY(countOffered);
    QVERIFY(script.Shown().isEmpty());
    QCOMPARE(MediaRows(window),
             QStringList({"彩民周刊|3333333333333(31)", "足彩310_4|(31)(10)333333333333"}));
    QCOMPARE(home.Count("SELECT FsCount FROM FL_MediaCommend WHERE MediaName='足彩310_4'"), 4);

    // Editing keeps the name; the hit count is to be computed again.
    home.Exec("UPDATE FL_MediaCommend SET MatchNum=9");
    auto* list = Find<QTreeWidget>(window, "lstMedia");
    list->setCurrentItem(list->topLevelItem(0));
    QString shownName;
    bool nameFixed = false;
    velquor::test::WhenModal<TfrmMtChipEdit>([&](TfrmMtChipEdit* editor) {
        shownName = editor->MediaName();
        // While editing, the name box is disabled, so the name cannot change.
        nameFixed = !Find<QComboBox>(*editor, "cbxMediaName")->isEnabled();
        QCOMPARE(editor->Text(), QStringLiteral("3333333333333(31)"));
        editor->SetText(QStringLiteral("0000000000000(310)"));
        Press(*editor, "btnOk");
    });
    Press(window, "btnMediaEdit");
    QCOMPARE(shownName, QStringLiteral("彩民周刊"));
    QVERIFY(nameFixed);
    // "0000000000000(310)" holds 3 bets, so FsCount becomes 3 and MatchNum goes back to 0.
    QCOMPARE(home.Text("SELECT Commend || '/' || FsCount || '/' || MatchNum FROM FL_MediaCommend "
                       "WHERE MediaName='彩民周刊'"),
             std::string("0000000000000(310)/3/0"));

    list->setCurrentItem(list->topLevelItem(1));
    // Deletes the second row, the tip added earlier in this test.
    Press(window, "btnMediaDelete");
    QCOMPARE(MediaRows(window), QStringList({"彩民周刊|0000000000000(310)"}));

    // A double click edits as well.
    shownName.clear();
    velquor::test::WhenModal<TfrmMtChipEdit>([&](TfrmMtChipEdit* editor) {
        shownName = editor->MediaName();
        Press(*editor, "btnCancel");
    });
    const QPoint row = list->visualItemRect(list->topLevelItem(0)).center();
    // The click first selects the row, so the double click opens the editor on that tip.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
    QCOMPARE(shownName, QStringLiteral("彩民周刊"));

    script.Answer(TPromptAnswer::Yes);
    Press(window, "btnMediaClear");
    // Clearing asks a yes/no question and then removes every tip of the issue.
    QCOMPARE(script.LastText(), QStringLiteral("确实要删除本期所有媒体数据吗？"));
    QCOMPARE(script.Shown().back().Kind, TMessageKind::YesNo);
    QCOMPARE(home.Count("SELECT COUNT(*) FROM FL_MediaCommend"), 0);
    QVERIFY(MediaRows(window).isEmpty());
}

void TLotteryDataWindowTest::mediaRefusals() {
    Home home;
    TMessageBox::TScript script;
    TfrmLotteryData window(home.workbench);
    window.SetPage(TfrmLotteryData::pgMedia);
    window.show();

    velquor::test::WhenModal<TfrmMtChipEdit>([](TfrmMtChipEdit* editor) {
        // The same name as the tip already stored for 2024002, so the insert fails.
        Find<QComboBox>(*editor, "cbxMediaName")->setEditText(QStringLiteral("彩民周刊"));
        editor->SetText(QStringLiteral("31031031031031"));
        Press(*editor, "btnOk");
    });
    Press(window, "btnMediaAdd");
    QCOMPARE(script.Shown().size(), 1);
    QCOMPARE(script.Shown().front().Kind, TMessageKind::Warning);
    QCOMPARE(script.LastText(), QStringLiteral("添加失败，可能本期已经有同名媒体数据存在！"));
    // The list is unchanged after the refused add.
    QCOMPARE(MediaRows(window), QStringList({"彩民周刊|3333333333333(31)"}));

    // A name the media bet file could not keep is refused in the editor.
    script.Clear();
    bool stillOpen = false;
    velquor::test::WhenModal<TfrmMtChipEdit>([&](TfrmMtChipEdit* editor) {
        // A '|' in the name would split the name|bets line of the media file.
        Find<QComboBox>(*editor, "cbxMediaName")->setEditText(QStringLiteral("a|b"));
        editor->SetText(QStringLiteral("31031031031031"));
        Press(*editor, "btnOk");
        // The editor stays open after refusing; Cancel then closes it, so the window's button
        // returns.
        stillOpen = editor->isVisible();
        Press(*editor, "btnCancel");
    });
    Press(window, "btnMediaAdd");
    QVERIFY(stillOpen);
    QCOMPARE(script.Shown().size(), 1);
    QCOMPARE(script.LastText(), QStringLiteral("对不起，媒体名称中不能含有“|”或换行！"));
    // Nothing was added by the refused name.
    QCOMPARE(home.Count("SELECT COUNT(*) FROM FL_MediaCommend"), 1);
}

void TLotteryDataWindowTest::mediaExport() {
    Home home;
    // A name padded with spaces, to show that the export trims it.
    home.AddTip("2024002", " 足彩310 ", "(31)(10)333333333333");
    TMessageBox::TScript script;
    TfrmLotteryData window(home.workbench);
    window.SetPage(TfrmLotteryData::pgMedia);
    window.show();

    const QString mdc = home.Path(QStringLiteral("tips.mdc"));
    ChooseFile(mdc);
    Press(window, "btnMediaExport");
    QVERIFY(script.Shown().isEmpty());
    // Each .mdc line is name|bets with a CRLF end, and the padded name is written without its
    // spaces.
    QCOMPARE(velquor::test::ReadBytes(mdc),
             std::string("\xd7\xe3\xb2\xca"
                         "310|(31)(10)333333333333\r\n"
                         "\xb2\xca\xc3\xf1\xd6\xdc\xbf\xaf|3333333333333(31)\r\n"));
    const QString txt = home.Path(QStringLiteral("tips.txt"));
    ChooseFile(txt);
    Press(window, "btnMediaExport");
    // A .txt file gets the bets only, one per line.
    QCOMPARE(velquor::test::ReadBytes(txt),
             std::string("(31)(10)333333333333\r\n3333333333333(31)\r\n"));

    auto* issues = Find<QComboBox>(window, "cbxMediaIssue");
    issues->setCurrentIndex(issues->findText(QStringLiteral("2024001")));
    QVERIFY(MediaRows(window).isEmpty());
    Press(window, "btnMediaExport");
    // An issue without tips refuses to export.
    QCOMPARE(script.Shown().size(), 1);
    QCOMPARE(script.LastText(), QStringLiteral("对不起，媒体推荐投注为空！"));
}

void TLotteryDataWindowTest::pickers() {
    Home home;
    // A tip padded with spaces, to show that the picker returns it trimmed.
    home.AddTip("2024001", "足彩310", " 31031031031031 ");
    home.AddTip("2024001", "北京晚报", "(31)3103103103103");

    bool okShown = false;
    int page = -1;
    // PickOdds opens the data window modally. The handler records the OK button's visibility and
    // the page, then presses OK.
    velquor::test::WhenModal<TfrmLotteryData>([&](TfrmLotteryData* window) {
        okShown = Find<QPushButton>(*window, "btnOk")->isVisible();
        page = window->Page();
        Press(*window, "btnOk");
    });
    // The result is the odds text of the current issue, 2024002.
    QCOMPARE(velquor::PickOdds(home.workbench).toStdString(), OddsOf(1.0));
    QVERIFY(okShown);
    QCOMPARE(page, int(TfrmLotteryData::pgOdds));

    QString issue;
    velquor::test::WhenModal<TfrmLotteryData>([&](TfrmLotteryData* window) {
        page = window->Page();
        issue = Find<QComboBox>(*window, "cbxMediaIssue")->currentText();
        Press(*window, "btnOk");
    });
    // The given issue's tips come back trimmed and joined with CRLF, in the order the list shows
    // them.
    QCOMPARE(velquor::PickMediaTips(home.workbench, QStringLiteral("2024001")),
             QStringLiteral("(31)3103103103103\r\n31031031031031"));
    QCOMPARE(page, int(TfrmLotteryData::pgMedia));
    // The media page opens on the issue passed in, not on the workbench's current issue.
    QCOMPARE(issue, QStringLiteral("2024001"));

    velquor::test::WhenModal<TfrmLotteryData>(
        [](TfrmLotteryData* window) { Press(*window, "btnClose"); });
    // Closing instead of pressing OK returns an empty string.
    QVERIFY(velquor::PickMediaTips(home.workbench, QStringLiteral("2024001")).isEmpty());
}

void TLotteryDataWindowTest::sizeAndMediaOptionAreRemembered() {
    Home home;
    {
        TfrmLotteryData window(home.workbench);
        window.show();
        // An odd offset from the minimum size, so a matching size cannot simply be the default.
        window.resize(window.minimumSizeHint() + QSize(17, 13));
        const QSize size = window.size();
        window.SetPage(TfrmLotteryData::pgMedia);
        velquor::test::WhenModal<TfrmMtChipEdit>([](TfrmMtChipEdit* editor) {
            // The automatic count starts off.
            QVERIFY(!editor->AutoCount());
            Find<QComboBox>(*editor, "cbxMediaName")->setEditText(QStringLiteral("体坛导报"));
            Find<QCheckBox>(*editor, "chkAutoCount")->setChecked(true);
            editor->SetText(QStringLiteral("31031031031031"));
            Press(*editor, "btnOk");
        });
        Press(window, "btnMediaAdd");
        Press(window, "btnClose");
        // A second window, never shown, already has the size saved when the first one closed.
        TfrmLotteryData again(home.workbench);
        QCOMPARE(again.size(), size);
    }
    bool autoCount = false;
    velquor::test::WhenModal<TfrmMtChipEdit>([&](TfrmMtChipEdit* editor) {
        autoCount = editor->AutoCount();
        Press(*editor, "btnCancel");
    });
    TfrmLotteryData window(home.workbench);
    window.SetPage(TfrmLotteryData::pgMedia);
    window.show();
    Press(window, "btnMediaAdd");
    // The check box state chosen in the first editor is offered again by the editor of a new
    // window.
    QVERIFY(autoCount);
}

VELQUOR_WINDOW_TEST(TLotteryDataWindowTest);
#include "lottery_data_window_wtest.moc"
