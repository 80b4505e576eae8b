/*
 * Drives the winning-query window end to end against a scratch database. Each test fills the
 * fixture's issue table and current bet store, then opens the window and picks a prize range. It
 * presses the query button and checks the message-box script, the status label, the result rows
 * and the exported files. The fixture holds one issue with a draw and both stored prizes, one with
 * a draw but no prizes, and one without a draw; a test picks among them by setting the current
 * issue before Open. A TMessageBox::TScript made before Open records every message the window
 * shows and supplies prompt answers.
 */
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>
#include <QTest>

#include "analysis/windows/shot_query_window.h"
#include "bets/chip_stream.h"
#include "core/settings.h"
#include "core/text_codec.h"
#include "data/windows/data_window_fixture.h"
#include "ui/message_box.h"

using velquor::TfrmShotQuery;
using velquor::TMessageBox;
using velquor::TMessageKind;
using velquor::TPromptAnswer;
using velquor::test::Find;
using velquor::test::Press;

namespace {

// Draw result of the first issue; a bet equal to it hits all 14 matches.
constexpr char kDraw[] = "31031031031031";

struct Fixture : velquor::test::TDataHome {
    Fixture() {
        workbench.CreateStores();
        AddIssue("2099001", "2099-01-05 00:00:00", kDraw); // prizes 500000 and 8000
        // Issue with a draw but no prize columns, so its prizes are reported as unknown.
        Exec("INSERT INTO FL_Issue(LotIssue, EndTime, Result) VALUES('2099002', "
             "'2099-01-09 00:00:00', '11111111111111')");
        // Issue without a result; the window then takes the last saved code without prompting.
        Exec("INSERT INTO FL_Issue(LotIssue, EndTime) VALUES('2099003', '2099-01-12 00:00:00')");
        // The window reads its issue from the workbench when it opens, so tests that want another
        // issue change this before calling Open.
        workbench.CurrentIssue = "2099001";
    }
    void Open() {
        // Each Open builds a fresh window, replacing any earlier one, so it reads the workbench,
        // settings and store as they are at that moment.
        window = std::make_unique<TfrmShotQuery>(workbench);
        window->show();
        // Lets pending events run so the window finishes its startup work before the test reads
        // it.
        QTest::qWait(10);
    }
    QString Text(const char* name) const { return Find<QLabel>(*window, name)->text(); }
    QString Code() const { return Find<QLineEdit>(*window, "edtAChip")->text(); }
    // Selects the low and high hit counts by their text; a text not in the list makes findText
    // return -1, which clears that selection.
    void Range(const char* low, const char* high) const {
        auto* fw1 = Find<QComboBox>(*window, "cbxFW1");
        auto* fw2 = Find<QComboBox>(*window, "cbxFW2");
        fw1->setCurrentIndex(fw1->findText(QString::fromLatin1(low)));
        fw2->setCurrentIndex(fw2->findText(QString::fromLatin1(high)));
    }
    // Flattens the result table into one string per row, cells joined by "|" in the model's column
    // order: record number, bet, entered text, level, prize.
    QStringList Rows() const {
        auto* model = Find<QTableView>(*window, "lvwQuery")->model();
        QStringList rows;
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                cells << model->index(r, c).data().toString();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    std::unique_ptr<TfrmShotQuery> window;
};

// Saves a picture of the window only when VELQUOR_SCREENSHOTS names a folder; the short wait lets
// pending painting finish before the grab.
void Shoot(QWidget& window, const char* name) {
    const QString dir = qEnvironmentVariable("VELQUOR_SCREENSHOTS");
    if (dir.isEmpty()) return;
    QTest::qWait(50);
    window.grab().save(QDir(dir).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
}

} // namespace

class TShotQueryWindowTest : public QObject {
    Q_OBJECT
private slots:
    void drawOfTheIssueWinsAndExports();
    void prizesTheDatabaseLacksAreSaid();
    void twelveHitsPayNothing();
    void refusals();
    void codeEntryAndLastChip();
    void listColumnsHoldTheirTexts();
};

// Trace: kDraw gives 14 hits and the first prize of 500000. "(01)1031031031031" expands to
// 01031031031031 and 11031031031031, each differing from the draw only in the first match, so each
// has 13 hits and pays 8000. 00000000000000 matches only where the draw has 0, 4 of 14, and is
// left out. The total is 500000 + 2 × 8000 = 516000.
void TShotQueryWindowTest::drawOfTheIssueWinsAndExports() {
    Fixture f;
    for (const char* bet : {kDraw, "(01)1031031031031", "00000000000000"})
        f.workbench.CurrentStore->AddText(bet);
    TMessageBox::TScript script;
    f.Open();
    QCOMPARE(f.window->windowTitle(), QStringLiteral("中奖查询"));
    QCOMPARE(Find<QComboBox>(*f.window, "cbxIssue")->currentText(), QStringLiteral("2099001"));
    // With a drawn issue and no saved last code, the code box starts with the draw.
    QCOMPARE(f.Code(), QString::fromLatin1(kDraw));
    QCOMPARE(f.Text("lblHisBonus"), QStringLiteral("500000 元\r\n8000 元"));
    // The default range 13..14 covers both paid levels.
    QCOMPARE(Find<QComboBox>(*f.window, "cbxFW1")->currentText(), QStringLiteral("13"));
    QCOMPARE(Find<QComboBox>(*f.window, "cbxFW2")->currentText(), QStringLiteral("14"));
    Press(*f.window, "btnQuery");
    const QString summary =
        QStringLiteral("本次查询结果如下：\r\n\r\n一等奖  1 个，共 500000 元 \r\n"
                       "二等奖  2 个，共 16000 元 \r\n\r\n奖金合计：516000 元 ");
    // The message box gets the same summary as the status label, but with "\n" line ends instead
    // of "\r\n".
    QCOMPARE(script.LastText(),
             QString(summary).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QCOMPARE(f.Text("stpInfo"), summary);
    // Both rows of the expanded bet keep record number 2 and its entered text.
    QCOMPARE(f.Rows(), (QStringList{
                           QStringLiteral("1|31031031031031|31031031031031|一等奖|500000"),
                           QStringLiteral("2|01031031031031|(01)1031031031031|二等奖|8000"),
                           QStringLiteral("2|11031031031031|(01)1031031031031|二等奖|8000"),
                       }));
    Shoot(*f.window, "shot_query");

    const QString csv = f.Path(QStringLiteral("q.csv")), bets = f.Path(QStringLiteral("b.txt"));
    QVERIFY(f.window->ExportQueryTo(csv));
    QCOMPARE(script.LastText(), QStringLiteral("恭喜，中奖查询结果文件保存成功！\n") + csv);
    // The CSV is written in GBK with a header and "\r\n" line ends, so it is converted back to
    // UTF-8 before comparing; value_or("") makes a failed conversion fail the comparison.
    QCOMPARE(velquor::GbkToUtf8(velquor::test::ReadBytes(csv)).value_or(""),
             std::string("注号,投注结果,中奖等级,中奖金额\r\n1,31031031031031,一等奖,500000\r\n"
                         "2,01031031031031,二等奖,8000\r\n2,11031031031031,二等奖,8000\r\n"));
    QVERIFY(f.window->ExportBetsTo(bets));
    velquor::TChipStream back;
    // The bet export must be a result file the store can load again; it yields three records.
    QCOMPARE(back.LoadFromResultFile(bets.toStdString()), int64_t{3});
}

void TShotQueryWindowTest::prizesTheDatabaseLacksAreSaid() {
    Fixture f;
    f.workbench.CurrentIssue = "2099002";
    f.workbench.CurrentStore->AddText("11111111111111");
    TMessageBox::TScript script;
    f.Open();
    // Both prize lines read as unknown because the issue has no prize in the database.
    QCOMPARE(f.Text("lblHisBonus"), QStringLiteral("未知\r\n未知"));
    QCOMPARE(f.Code(), QStringLiteral("11111111111111"));
    Press(*f.window, "btnQuery");
    // With an unknown prize, the summary gives the count without an amount, and no zero total is
    // made up.
    QVERIFY2(script.LastText().contains(QStringLiteral("一等奖  1 个，奖金未知")),
             qPrintable(script.LastText()));
    QVERIFY(!script.LastText().contains(QStringLiteral("共 0 元")));
    QCOMPARE(f.Rows(), QStringList{QStringLiteral("1|11111111111111|11111111111111|一等奖|未知")});
}

// The pool pays two levels: with both prizes stored, the range 11..14 has a
// known total.
void TShotQueryWindowTest::twelveHitsPayNothing() {
    Fixture f;
    // 11031031031030 differs from the draw in the first and last matches, so it has 12 hits.
    for (const char* bet : {kDraw, "11031031031030"}) f.workbench.CurrentStore->AddText(bet);
    TMessageBox::TScript script;
    f.Open();
    // Widening the range down to 11 adds levels below the second prize; they are listed but pay 0.
    f.Range("11", "14");
    Press(*f.window, "btnQuery");
    const QString summary = f.Text("stpInfo");
    QVERIFY2(summary.contains(QStringLiteral("中 12 场  1 个，共 0 元 ")), qPrintable(summary));
    // The total is only the first prize: 500000 + 0.
    QVERIFY2(summary.endsWith(QStringLiteral("奖金合计：500000 元 ")), qPrintable(summary));
    QVERIFY(!summary.contains(QStringLiteral("未知")));
    QVERIFY(f.Rows().contains(QStringLiteral("2|11031031031030|11031031031030|中 12 场|0")));
}

void TShotQueryWindowTest::refusals() {
    Fixture f;
    TMessageBox::TScript script;
    f.Open();
    // With an empty store the query is refused before any range or code check.
    Press(*f.window, "btnQuery");
    QCOMPARE(script.Shown().last().Kind, TMessageKind::Information);
    QCOMPARE(script.LastText(), QStringLiteral("对不起，请先进行投注操作！"));
    // An export with no result rows is refused and writes no file.
    QVERIFY(!f.window->ExportQueryTo(f.Path(QStringLiteral("q.csv"))));
    QCOMPARE(script.LastText(), QStringLiteral("对不起，查询结果集为空，无法保存！"));
    QVERIFY(!f.window->ExportBetsTo(f.Path(QStringLiteral("b.txt"))));
    QVERIFY(!QFile::exists(f.Path(QStringLiteral("q.csv"))) &&
            !QFile::exists(f.Path(QStringLiteral("b.txt"))));

    f.workbench.CurrentStore->AddText(kDraw);
    f.Range("14", "13"); // in reverse: no level
    Press(*f.window, "btnQuery");
    QCOMPARE(script.LastText(), QStringLiteral("本次查询没有找到符合您的查询条件的投注！"));
    QVERIFY(f.Rows().isEmpty());

    f.Range("13", "14");
    auto* edit = Find<QLineEdit>(*f.window, "edtAChip");
    edit->clear();
    // A code shorter than 14 characters is refused with a warning rather than run.
    QTest::keyClicks(edit, QStringLiteral("3103"));
    Press(*f.window, "btnQuery");
    QCOMPARE(script.Shown().last().Kind, TMessageKind::Warning);
    QCOMPARE(script.LastText(),
             QStringLiteral("对不起，查询号码必须是 14 个 3、1、0、* 或 # 组成！"));
}

void TShotQueryWindowTest::codeEntryAndLastChip() {
    Fixture f;
    // A saved last code that differs from the draw makes the window ask on opening whether to use
    // it; the script answers Yes.
    f.workbench.Config->WriteString("frmShotQuery", "LastChip", "3333333333333#");
    f.workbench.CurrentStore->AddText(kDraw);
    {
        TMessageBox::TScript script;
        script.Answer(TPromptAnswer::Yes);
        f.Open();
        QCOMPARE(script.Shown().size(), 1);
        QCOMPARE(script.Shown().first().Kind, TMessageKind::YesNo);
        // The prompt ends with the current issue number in brackets.
        QVERIFY(script.LastText().endsWith(QStringLiteral("（第2099001期）")));
        QCOMPARE(f.Code(), QStringLiteral("3333333333333#"));
        // "#" never hits: no first prize even for a store of all codes.
        Press(*f.window, "btnQuery");
        QVERIFY(script.LastText().contains(QStringLiteral("一等奖  0 个")));
    }
    auto* edit = Find<QLineEdit>(*f.window, "edtAChip");
    edit->clear();
    // The code box drops characters other than 3, 1, 0, * and #, and stops at 14: "3a1 0*x" keeps
    // 310*, then the next ten characters fill it to 14.
    QTest::keyClicks(edit, QStringLiteral("3a1 0*x31031031031031"));
    QCOMPARE(edit->text(), QStringLiteral("310*3103103103"));
    // Closing the window saves the code box under frmShotQuery/LastChip.
    f.window->reject();
    QCOMPARE(f.workbench.Config->ReadString("frmShotQuery", "LastChip", ""),
             std::string("310*3103103103"));

    // An issue without a draw takes the last code without asking.
    f.workbench.CurrentIssue = "2099003";
    TMessageBox::TScript quiet;
    f.Open();
    QVERIFY(quiet.Shown().isEmpty());
    QCOMPARE(f.Code(), QStringLiteral("310*3103103103"));
}

VELQUOR_WINDOW_TEST(TShotQueryWindowTest);
// Column widths are checked against the list's own font and icon size, so the checks hold for any
// style or font.
void TShotQueryWindowTest::listColumnsHoldTheirTexts() {
    Fixture f;
    f.workbench.CurrentStore->AddText(kDraw);
    TMessageBox::TScript script;
    f.Open();
    Press(*f.window, "btnQuery");
    auto* list = Find<QTableView>(*f.window, "lvwQuery");
    QCOMPARE(list->model()->rowCount(), 1);
    const QFontMetrics fm = list->fontMetrics();
    // a record number of seven digits beside the prize icon, bets in full
    const int icon = list->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, list);
    // Column 0 must fit the icon plus a seven-digit record number, with 8 pixels to spare.
    QVERIFY2(list->columnWidth(0) > icon + fm.horizontalAdvance(QStringLiteral("8888888")) + 8,
             qPrintable(QString::number(list->columnWidth(0))));
    // Columns 1 and 2 must fit the bet and the entered text of the one row.
    for (int c = 1; c <= 2; ++c)
        QVERIFY2(list->columnWidth(c) >
                     fm.horizontalAdvance(list->model()->index(0, c).data().toString()) + 8,
                 qPrintable(QString::number(list->columnWidth(c))));
    // Column 3 must fit the level text for 12 hits.
    QVERIFY(list->columnWidth(3) > fm.horizontalAdvance(QStringLiteral("中 12 场")) + 8);
}

#include "shot_query_window_wtest.moc"
