/*
 * Drives the super media filter window and its helper windows through public methods and named
 * widgets, then checks the rows, control states and message texts that result. Each test builds a
 * fresh Home data directory. Most tests install a TMessageBox::TScript that records every message
 * box and supplies queued answers to prompts. Rows() gives one pipe-separated string per row, in
 * the order check flag, name, tip, two ranges and action, and tests compare it with strings built
 * by Row. Modal windows are handled by callbacks registered with WhenModal before the action that
 * opens them.
 */
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <fstream>

#include "bets/chip_stream.h"
#include "bets/windows/chip_fs_window.h"
#include "core/text_codec.h"
#include "data/windows/data_window_fixture.h"
#include "filters/families/media_filter.h"
#include "filters/windows/filter_dialogs.h"
#include "filters/windows/flt_sup_media_window.h"
#include "filters/windows/media_fill_window.h"
#include "filters/windows/media_shot_set_windows.h"
#include "ui/lot_fs_chip_panel.h"
#include "ui/message_box.h"
#include "ui/modal_helper.h"

using velquor::TfrmFltSupMedia;
using velquor::TfrmMTTZ;
using velquor::TfrmSupFltShotSet;
using velquor::TfrmUserShotSet;
using velquor::TMessageBox;
using velquor::TMessageKind;
using velquor::TPromptAnswer;
using velquor::test::FindChild;
using velquor::test::TDataHome;
using velquor::test::WhenModal;

namespace {

// The tip used by most rows: fourteen '3' characters with no bracketed group.
const std::string kTip = "33333333333333";

// Builds a row string in the same field order that Rows() returns. For example, Row("a", kTip)
// gives "Y|a|33333333333333|8-12|6-14|保留". Pass "n" as check for an unticked row.
QString Row(const std::string& name, const std::string& tip, const char* ranges = "8-12|6-14",
            const char* action = "保留", const char* check = "Y") {
    return QString::fromStdString(std::string(check) + "|" + name + "|" + tip + "|" + ranges + "|" +
                                  action);
}

// Converts the window's std::string rows so they compare directly with QStringLists built from
// Row.
QStringList Rows(const TfrmFltSupMedia& w) {
    QStringList rows;
    for (const auto& r : w.Rows()) rows << QString::fromStdString(r);
    return rows;
}

// Reads display text from the lvwFilter model. As the tests use them, column 1 is the name, column
// 5 the action and column 6 the bet count.
QString Cell(const TfrmFltSupMedia& w, int row, int column) {
    auto* view = FindChild<QAbstractItemView>(w, "lvwFilter");
    return view->model()->index(row, column).data().toString();
}

// Returns an empty string when the file cannot be read and "?" when the GBK conversion fails, so
// either case fails the comparison that follows.
QString ReadGbk(const QString& file) {
    const auto bytes = velquor::ReadFileBytes(file.toStdString());
    return bytes ? QString::fromStdString(velquor::GbkToUtf8(*bytes).value_or("?")) : QString();
}

// Two issues. Only 26001 gets the draw "31031031031031", and the later issue 26002 is current.
// ImportDraws therefore yields a single row for 26001.
struct Home : TDataHome {
    Home() {
        workbench.CreateStores();
        AddIssue("26001", "2026-01-05 20:00:00", "31031031031031");
        AddIssue("26002", "2026-01-12 20:00:00");
        workbench.CurrentIssue = "26002";
    }
};

} // namespace

class TFltSupMediaTest : public QObject {
    Q_OBJECT
private slots:
    void pagesColumnsAndText();
    void addAndBulkEditRows();
    void ticksStepsSortsAndValidates();
    void databaseRowsKeepQuotesAndSemicolons();
    void filesDrawsAndResults();
    void importClearsOrKeepsAsTheSettingSays_data();
    void importClearsOrKeepsAsTheSettingSays();
    void templatesApplyImportExport();
    void statisticsAndBulkWindows();
    void batchPageRunsSeveralFiles();
    void fillInWindowFromTheCompoundWindow();
};

// Text round trip: tolerance lines (E|, S|) come first, then rows joined by CRLF with no trailing
// CRLF. GetText must return the input unchanged, semicolons and quotes in a name included.
void TFltSupMediaTest::pagesColumnsAndText() {
    Home home;
    QVERIFY(velquor::TFilterDialogs::HasDialog(velquor::kSupMediaName));
    auto dialog =
        velquor::TFilterDialogs::CreateDialog(home.workbench, velquor::kSupMediaName, nullptr);
    // The dialog registry builds this window class under kSupMediaName.
    QVERIFY(dynamic_cast<TfrmFltSupMedia*>(dialog.get()));
    TfrmFltSupMedia w(home.workbench);
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("超级媒体过滤"));
    auto* pages = FindChild<QTabWidget>(w, "pageFlt");
    QCOMPARE(pages->count(), 3);
    QCOMPARE(pages->tabText(2), QStringLiteral(" 批量媒体过滤 "));
    QVERIFY(FindChild<QCheckBox>(w, "chkCanSupErr")->isVisible());

    const QString text = QStringLiteral("E|0-2\r\nS|0-1\r\n") + Row("周报;\"x\"", kTip) +
                         QStringLiteral("\r\n") +
                         Row("足彩310", "(31)3333333333333", "1-2|0-3", "删除", "n");
    w.SetText(text);
    QCOMPARE(w.GetText(), text);
    auto* view = FindChild<QAbstractItemView>(w, "lvwFilter");
    QCOMPARE(view->model()->columnCount(), 7);
    QCOMPARE(view->model()->headerData(6, Qt::Horizontal).toString(), QStringLiteral("注数"));
    QCOMPARE(Cell(w, 0, 1), QStringLiteral("周报;\"x\""));
    QCOMPARE(Cell(w, 1, 5), QStringLiteral("删除"));
    // The tip "(31)3333333333333" offers two choices in its first match, so the bet count column
    // reads 2.
    QCOMPARE(Cell(w, 1, 6), QStringLiteral("2"));
    // A check flag of Y shows as Checked and n as Unchecked.
    QCOMPARE(view->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(view->model()->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    // Showing a row fills the controls.
    QCOMPARE(FindChild<QComboBox>(w, "cbxMTName")->currentText(), QStringLiteral("周报;\"x\""));
}

void TFltSupMediaTest::addAndBulkEditRows() {
    Home home;
    TMessageBox::TScript script;
    TfrmFltSupMedia w(home.workbench);
    w.show();
    FindChild<QComboBox>(w, "cbxMTName")->setEditText(QStringLiteral("体坛周报"));
    FindChild<QRadioButton>(w, "rdbEditMod")->setChecked(true);
    // Index 9 sets the first range's lower bound to 9, so the added rows read 9-12. The empty tip
    // is stored as fourteen '#'.
    FindChild<QComboBox>(w, "cbxZJNumMin")->setCurrentIndex(9);
    QTest::mouseClick(FindChild<QPushButton>(w, "btnAdd"), Qt::LeftButton);
    // A second click adds an identical row, so adding does not reject duplicates.
    QTest::mouseClick(FindChild<QPushButton>(w, "btnAdd"), Qt::LeftButton);
    QCOMPARE(Rows(w), QStringList({QStringLiteral("Y|体坛周报|##############|9-12|6-14|保留"),
                                   QStringLiteral("Y|体坛周报|##############|9-12|6-14|保留")}));
    // In the normal mode a range box changes no row.
    w.SetRows(
        {Row("a", kTip).toStdString(), Row("b", kTip).toStdString(), Row("c", kTip).toStdString()},
        {0, 2});
    // The second argument of SetRows lists the selected rows, here 0 and 2. Changing a range box
    // in edit mode leaves those rows as they were.
    FindChild<QComboBox>(w, "cbxZJErrorMax")->setCurrentIndex(13);
    QCOMPARE(Rows(w)[0], Row("a", kTip));
    // In the bulk mode it rewrites that part of every chosen row.
    FindChild<QRadioButton>(w, "rdbModifyMod")->setChecked(true);
    // Index 11 turns the second range's upper bound into 11 (6-14 becomes 6-11). Clicking
    // rdbDelete sets the action to 删除. Both changes reach only the selected rows 0 and 2, never
    // row b.
    FindChild<QComboBox>(w, "cbxZJErrorMax")->setCurrentIndex(11);
    QTest::mouseClick(FindChild<QRadioButton>(w, "rdbDelete"), Qt::LeftButton);
    QCOMPARE(Rows(w), QStringList({Row("a", kTip, "8-12|6-11", "删除"), Row("b", kTip),
                                   Row("c", kTip, "8-12|6-11", "删除")}));
    // Bulk edits show no message box.
    QVERIFY(script.Shown().isEmpty());
}

void TFltSupMediaTest::ticksStepsSortsAndValidates() {
    Home home;
    TMessageBox::TScript script;
    TfrmFltSupMedia w(home.workbench);
    w.show();
    w.SetRows(
        {Row("乙", "(310)3333333333333").toStdString(), Row("甲", kTip, "0-5|6-14").toStdString()});
    w.ToggleRow(0);
    // ToggleRow flips only the check flag, here from Y to n.
    QCOMPARE(Rows(w)[0], Row("乙", "(310)3333333333333", "8-12|6-14", "保留", "n"));
    w.SetChecks(2);
    // After SetChecks(2), row 0 reads Y and row 1 reads n.
    QCOMPARE(Rows(w)[0].left(1), QStringLiteral("Y"));
    QCOMPARE(Rows(w)[1].left(1), QStringLiteral("n"));
    // Reloads the same rows so that only row 1 is selected for Step.
    w.SetRows(w.Rows(), {1});
    w.Step(false, false, -1); // 0-5 stays
    w.Step(true, true, -1);
    // Only the second Step call changes the row: its second range goes from 6-14 to 6-13.
    QCOMPARE(Rows(w)[1], Row("甲", kTip, "0-5|6-13", "保留", "n"));
    w.SortRows(true);
    // After sorting, 甲 comes first. mid(2, 1) reads the first name character after the flag and
    // the bar.
    QCOMPARE(Rows(w)[0].mid(2, 1), QStringLiteral("甲"));

    w.Validate();
    QCOMPARE(script.LastText(),
             QStringLiteral("恭喜，您的超级媒体过滤条件设置有效（条件合法、无重复媒体）！"));
    // A tip of only four characters makes row 1 invalid.
    w.SetRows({Row("a", kTip).toStdString(), Row("b", "3333").toStdString()});
    w.Validate();
    QVERIFY(script.LastText().startsWith(QStringLiteral("超级媒体过滤条件设置错误！\n")));
    auto* view = FindChild<QAbstractItemView>(w, "lvwFilter");
    // A failed validation also moves the current row to the invalid one.
    QCOMPARE(view->selectionModel()->currentIndex().row(), 1);
}

void TFltSupMediaTest::databaseRowsKeepQuotesAndSemicolons() {
    Home home;
    TMessageBox::TScript script;
    TfrmFltSupMedia w(home.workbench);
    // With no media rows for the current issue, import only reports and adds no row.
    w.ImportDatabase();
    QCOMPARE(script.LastText(), QStringLiteral("对不起，您的数据库中本期媒体推荐数据为空！"));
    QVERIFY(w.Rows().empty());

    // The name contains a single quote, a parenthesis, a semicolon, SQL keywords and a double
    // quote. It must be stored and read back as plain text.
    const std::string hostile = "周报'); DELETE FROM FL_Issue; --\"";
    w.SetRows(
        {Row(hostile, kTip).toStdString(), Row("足彩310", "(31)3333333333333").toStdString()});
    w.SaveDatabase();
    QCOMPARE(script.LastText(),
             QStringLiteral("媒体推荐数据保存完毕，本次共计保存成功：2 个媒体推荐数据！"));
    // the same names again: refused by the database, not counted
    w.SaveDatabase();
    QCOMPARE(script.LastText(),
             QStringLiteral("媒体推荐数据保存完毕，本次共计保存成功：0 个媒体推荐数据！"));
    // The table still holds exactly the two saved rows: the name's text was kept as data.
    QCOMPARE(home.Count("SELECT COUNT(*) FROM FL_Issue"), 2);
    w.SetRows({});
    w.ImportDatabase();
    // by name as the database orders bytes: 周 (E5 91 A8) before 足 (E8 B6 B3)
    QCOMPARE(Rows(w), QStringList({Row(hostile, kTip), Row("足彩310", "(31)3333333333333")}));
}

void TFltSupMediaTest::filesDrawsAndResults() {
    Home home;
    TMessageBox::TScript script;
    TfrmFltSupMedia w(home.workbench);
    // Draw import makes one row per issue that has a draw, named by the issue.
    w.ImportDraws();
    QCOMPARE(Rows(w), QStringList({Row("26001", "31031031031031")}));

    const QString zsm = home.Path(QStringLiteral("26002.zsm"));
    w.SetText(QStringLiteral("E|1-2\r\n") + Row("体坛周报", kTip));
    w.SaveFile(zsm);
    QCOMPARE(script.LastText(), QStringLiteral("用户定义过滤条件已经保存!"));
    QCOMPARE(w.windowTitle(), QStringLiteral("超级媒体过滤(26002.zsm)"));
    // The saved file is GBK with a trailing CRLF, unlike GetText. SaveFile also puts the file name
    // into the title.
    QCOMPARE(ReadGbk(zsm),
             QStringLiteral("E|1-2\r\n") + Row("体坛周报", kTip) + QStringLiteral("\r\n"));

    TfrmFltSupMedia other(home.workbench);
    other.ImportFile(zsm);
    // Reading the file back into another window drops the trailing CRLF again.
    QCOMPARE(other.GetText(), QStringLiteral("E|1-2\r\n") + Row("体坛周报", kTip));
    // A damaged file is refused and changes nothing.
    std::ofstream(home.Path(QStringLiteral("bad.zsm")).toStdString(), std::ios::binary)
        << "Y|a|33333333333333|8-12\r\n";
    other.ImportFile(home.Path(QStringLiteral("bad.zsm")));
    QVERIFY(script.LastText().startsWith(QStringLiteral("打开文件失败！")));
    QCOMPARE(other.Rows().size(), size_t{1});
    // A result file gives one row per bet.
    std::ofstream(home.Path(QStringLiteral("r.txt")).toStdString(), std::ios::binary)
        << "31031031031031\r\n(31)3333333333333\r\n";
    // The queued Yes answers the clear prompt, which appears because other already holds a row.
    script.Answer(TPromptAnswer::Yes); // clear the row there is first
    other.ImportFile(home.Path(QStringLiteral("r.txt")));
    // Each bet line becomes a row named 投注结果. The group (31) in the file comes back as (13).
    QCOMPARE(Rows(other), QStringList({Row("投注结果", "31031031031031"),
                                       Row("投注结果", "(13)3333333333333")}));
    QCOMPARE(other.windowTitle(), QStringLiteral("超级媒体过滤(r.txt)"));
}

void TFltSupMediaTest::importClearsOrKeepsAsTheSettingSays_data() {
    // ClearFlt4Load: 0 asks, 1 clears silently, 2 keeps silently, and any other value asks like 0.
    QTest::addColumn<int>("setting");
    QTest::addColumn<int>("answer"); // 0 none, 1 "Yes", 2 "No"
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("ask, yes") << 0 << 1 << true << true;
    QTest::newRow("ask, no") << 0 << 2 << true << false;
    QTest::newRow("clear") << 1 << 0 << false << true;
    QTest::newRow("keep") << 2 << 0 << false << false;
    QTest::newRow("another value asks") << 7 << 1 << true << true;
}

void TFltSupMediaTest::importClearsOrKeepsAsTheSettingSays() {
    QFETCH(int, setting);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, cleared);
    Home home;
    home.workbench.Config->WriteInteger("SYSTEM", "ClearFlt4Load", setting);
    // The setting is written and applied before any window is built in the loop below.
    home.workbench.ApplyConfig();
    const QString zsm = home.Path(QStringLiteral("m.zsm"));
    // The .zsm file is written as GBK, the same form that SaveFile produces.
    std::ofstream(zsm.toStdString(), std::ios::binary)
        << *velquor::Utf8ToGbk("E|1-2\r\n" + Row("体坛周报", kTip).toStdString() + "\r\n");
    const QString txt = home.Path(QStringLiteral("r.txt"));
    std::ofstream(txt.toStdString(), std::ios::binary) << "31031031031031\r\n";
    const QString old = Row("南方体育", kTip);
    // Both file kinds, a condition file and a plain bet list, must follow the setting the same
    // way.
    for (const QString& file : {zsm, txt}) {
        // A fresh script for each file, so Shown counts only that file's prompts.
        TMessageBox::TScript script;
        if (answer) script.Answer(answer == 1 ? TPromptAnswer::Yes : TPromptAnswer::No);
        TfrmFltSupMedia w(home.workbench);
        w.SetRows({old.toStdString()});
        w.ImportFile(file);
        const QString imported =
            file == zsm ? Row("体坛周报", kTip) : Row("投注结果", "31031031031031");
        // When rows are kept, the imported row is appended after the old one.
        QCOMPARE(Rows(w), cleared ? QStringList({imported}) : QStringList({old, imported}));
        QCOMPARE(script.Shown().size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(script.Shown()[0].Kind, TMessageKind::YesNo);
            QCOMPARE(script.LastText(), QStringLiteral("导入文件前需要先清空原有数据吗？"));
        }
        // The file's tolerance line reaches the controls whatever happens to the rows.
        if (file == zsm) QVERIFY(w.GetText().startsWith(QStringLiteral("E|1-2\r\n")));

        // With no row there is nothing to clear and nothing to ask.
        TfrmFltSupMedia empty(home.workbench);
        // Clears the prompts recorded for w so the empty window starts with none.
        script.Clear();
        empty.ImportFile(file);
        QCOMPARE(Rows(empty), QStringList({imported}));
        QVERIFY(script.Shown().isEmpty());
    }
}

void TFltSupMediaTest::templatesApplyImportExport() {
    Home home;
    TMessageBox::TScript script;
    TfrmFltSupMedia w(home.workbench);
    w.SetRows({Row("体坛周报", kTip, "9-13|7-14").toStdString(),
               Row("足彩310", kTip, "1-2|0-3").toStdString()});
    // Stores the current rows' names and ranges under the name 周末 in TemplateFile().
    w.ExportTemplate(QStringLiteral("周末"));
    QVERIFY(std::filesystem::exists(w.TemplateFile()));
    w.SetRows({Row("体坛周报", kTip).toStdString(), Row("南方体育", kTip).toStdString(),
               Row("", kTip).toStdString()});
    script.Answer(TPromptAnswer::Yes);
    // 体坛周报 is in the template and takes its ranges 9-13|7-14. The other two rows, one of them
    // nameless, are not in it. That gives the count 2 in the prompt, and Yes unticks both.
    w.ApplyTemplate(QStringLiteral("周末"));
    QCOMPARE(script.LastText(),
             QStringLiteral("有 2 个媒体推荐未包含在模板中！\n要取消对该部分媒体的选择吗？"));
    QCOMPARE(Rows(w), QStringList({Row("体坛周报", kTip, "9-13|7-14"),
                                   Row("南方体育", kTip, "8-12|6-14", "保留", "n"),
                                   Row("", kTip, "8-12|6-14", "保留", "n")}));
    w.ImportTemplate(QStringLiteral("周末"));
    // Importing replaces all rows with the template's rows. Their tips are empty.
    QCOMPARE(Rows(w),
             QStringList({Row("体坛周报", "", "9-13|7-14"), Row("足彩310", "", "1-2|0-3")}));
    // Replacing a template asks first; "No" keeps it.
    w.SetRows({Row("羊城体育", kTip).toStdString()});
    w.ExportTemplate(QStringLiteral("周末"));
    QCOMPARE(script.LastText(), QStringLiteral("该模板已经存在，要替换它吗？"));
    w.ImportTemplate(QStringLiteral("周末"));
    // Re-importing still yields the two original rows, so the template was not replaced.
    QCOMPARE(w.Rows().size(), size_t{2});
    // The chooser lists the templates of the file.
    WhenModal<QInputDialog>([](QInputDialog* d) {
        QCOMPARE(d->comboBoxItems(), QStringList({QStringLiteral("周末")}));
        d->accept();
    });
    // SelectMod lists the template names found in the given file and returns the one chosen.
    QCOMPARE(velquor::SelectMod(&w, w.TemplateFile()), QStringLiteral("周末"));
}

void TFltSupMediaTest::statisticsAndBulkWindows() {
    Home home;
    TMessageBox::TScript script;
    TfrmFltSupMedia w(home.workbench);
    w.MediaStatistics();
    // Statistics need at least one row and refuse on an empty list.
    QCOMPARE(script.LastText(), QStringLiteral("对不起，请先设置媒体推荐复式！"));
    w.SetRows({Row("a", "3(10)333333333333").toStdString()});
    script.Answer(TPromptAnswer::Yes);
    w.MediaStatistics();
    // After the prompt is answered Yes, three rows are appended after the existing one. mid(1)
    // skips that original row.
    QCOMPARE(Rows(w).mid(1),
             QStringList({Row("媒体首选", "30333333333333"), Row("媒体次选", "01000000000000"),
                          Row("媒体三选", "13111111111111")}));

    // Ranges by size: the single-bet class ticked.
    w.SetRows({Row("a", kTip).toStdString(), Row("b", "(31)3333333333333").toStdString()});
    WhenModal<TfrmSupFltShotSet>([](TfrmSupFltShotSet* d) {
        FindChild<QCheckBox>(*d, "chkClass1")->setChecked(true);
        // Ticking a class enables only that class's combo boxes.
        QVERIFY(FindChild<QComboBox>(*d, "cbxClass1_1")->isEnabled());
        QVERIFY(!FindChild<QComboBox>(*d, "cbxClass2_1")->isEnabled());
        d->accept();
    });
    w.BulkBySize();
    // Only row a, a single bet, falls in class 1, so one media row is set.
    QCOMPARE(script.LastText(), QStringLiteral("本次共应用设置了 1 个媒体！"));
    {
        // The size-class file: ticked classes only, read back into a fresh window.
        TfrmSupFltShotSet shots(home.workbench);
        FindChild<QCheckBox>(shots, "chkClass2")->setChecked(true);
        FindChild<QComboBox>(shots, "cbxClass2_2")->setCurrentIndex(5);
        // Only the ticked class 2 is written, as one line.
        QVERIFY(shots.SaveFile(home.Path(QStringLiteral("classes.txt"))));
        QCOMPARE(ReadGbk(home.Path(QStringLiteral("classes.txt"))),
                 QStringLiteral("2-16|2-5:1-4\r\n"));
        TfrmSupFltShotSet back(home.workbench);
        QVERIFY(back.LoadFile(home.Path(QStringLiteral("classes.txt"))));
        QCOMPARE(back.Ticked().size(), size_t{1});
        // Loading restores one ticked class, with the HitMax that index 5 chose.
        QCOMPARE(back.Ticked()[0].HitMax, 5);
    }
    QCOMPARE(Rows(w)[0], Row("a", kTip, "1-2|0-3"));
    // Row b offers two bets, so it kept its ranges.
    QCOMPARE(Rows(w)[1], Row("b", "(31)3333333333333"));

    // Ranges by accuracy: a bound out of 0..14 keeps the window open.
    home.workbench.CurrentCompound = kTip;
    WhenModal<TfrmUserShotSet>([&script](TfrmUserShotSet* d) {
        FindChild<QLineEdit>(*d, "edtMinVal")->setText(QStringLiteral("15"));
        d->Confirm();
        // Confirm rejects a lower bound above 14 and leaves the window open for correction.
        QCOMPARE(script.LastText(), QStringLiteral("对不起，命中下限必须为 0～14 ！"));
        QVERIFY(d->isVisible());
        FindChild<QLineEdit>(*d, "edtMinVal")->setText(QStringLiteral("2.5"));
        d->Confirm();
    });
    w.BulkByAccuracy();
    // Both rows are updated. The accepted bound is written to the config under FltSet/zqd_min.
    QCOMPARE(script.LastText(),
             QStringLiteral("批量设置完成，本次成功更新 2 条过滤条件的参数值！"));
    QCOMPARE(Rows(w)[0], Row("a", kTip, "12-14|10-14"));
    QCOMPARE(home.workbench.Config->ReadString("FltSet", "zqd_min", ""), std::string("2.5"));
}

void TFltSupMediaTest::batchPageRunsSeveralFiles() {
    Home home;
    TMessageBox::TScript script;
    // File a keeps at most 10 threes, file b at least 5 ones.
    const QString a = home.Path(QStringLiteral("a.zsm")), b = home.Path(QStringLiteral("b.zsm"));
    std::ofstream(a.toStdString(), std::ios::binary) << "Y|a|33333333333333|0-10|0-14|保留\r\n";
    std::ofstream(b.toStdString(), std::ios::binary) << "Y|b|11111111111111|5-14|0-14|保留\r\n";
    // Worked case for a tolerance of 1 to 1, which keeps a bet only when it fails exactly one
    // file. The first bet (8 threes, 6 ones) fails none, and the third (12 threes, 2 ones) fails
    // both. The second (10 threes, 4 ones) fails only b.
    const std::vector<std::string> bets{"33333333111111", "33333333331111", "33333333333311"};
    *home.workbench.CurrentStore = velquor::TChipStream();
    for (const auto& bet : bets) home.workbench.CurrentStore->AddText(bet);
    TfrmFltSupMedia w(home.workbench);
    w.AddBatchFiles({a, b});
    // The label shows files run over files listed, and none has run yet.
    QCOMPARE(FindChild<QLabel>(w, "lblFileCount")->text(), QStringLiteral("0/2"));
    w.SetBatchTolerance(true, 1, 1);
    // Ticking the tolerance through SetBatchTolerance enables its spin boxes.
    QVERIFY(FindChild<QSpinBox>(w, "edtPLMTMin")->isEnabled());
    w.RunBatch();
    std::vector<std::string> kept;
    home.workbench.CurrentStore->GetTextList(kept, false);
    QCOMPARE(kept, std::vector<std::string>{"33333333331111"}); // fails b only

    // The list round trip through a condition file.
    const QString flt = home.Path(QStringLiteral("批量媒体过滤.flt"));
    // Saving writes both the file list and the tolerance settings, which LoadBatchList restores.
    w.SaveBatchList(flt);
    TfrmFltSupMedia other(home.workbench);
    other.LoadBatchList(flt);
    QCOMPARE(other.BatchFiles(), QStringList({a, b}));
    QVERIFY(FindChild<QCheckBox>(other, "chkPLMT")->isChecked());
    QCOMPARE(FindChild<QSpinBox>(other, "edtPLMTMax")->value(), 1);

    // A missing file: the validation is refused.
    other.AddBatchFiles({home.Path(QStringLiteral("none.zsm"))});
    // A listed file that does not exist makes validation cancel with a message.
    other.ValidateBatch();
    QCOMPARE(script.LastText(), QStringLiteral("对不起，过滤条件设置错误，批量校验取消！"));
}

void TFltSupMediaTest::fillInWindowFromTheCompoundWindow() {
    Home home;
    TMessageBox::TScript script;
    // Gives the current issue one media tip. TfrmMTTZ lists it below.
    home.AddTip("26002", "体坛周报", "3(10)333333333333");
    {
        TfrmMTTZ w(home.workbench);
        QCOMPARE(w.Tips(), std::vector<std::string>{"3(10)333333333333"});
        w.SetThreshold(100);
        // At threshold 100 the tip collapses to one single bet. At 50, match 2 keeps a two-way
        // group, giving 2 bets.
        QCOMPARE(w.ResultText(), QStringLiteral("30333333333333"));
        QCOMPARE(w.CountText(), QStringLiteral("1 注"));
        w.SetThreshold(50);
        QCOMPARE(w.ResultText(), QStringLiteral("3(01)333333333333"));
        QCOMPARE(w.CountText(), QStringLiteral("2 注"));
        QCOMPARE(FindChild<QLabel>(w, "lblPL")->text(), QStringLiteral("50 %"));
        // A damaged file is refused and the tips stay.
        std::ofstream(home.Path(QStringLiteral("bad.zsf")).toStdString(), std::ios::binary)
            << "12345";
        // ImportFile returns false for a damaged file and leaves the tip list unchanged.
        QVERIFY(!w.ImportFile(home.Path(QStringLiteral("bad.zsf"))));
        QVERIFY(script.LastText().startsWith(QStringLiteral("打开文件失败！")));
        QCOMPARE(w.Tips().size(), size_t{1});
    }
    // The threshold is remembered.
    QCOMPARE(home.workbench.Config->ReadInteger("frmMTTZ", "Range", 0), 50);

    velquor::TfrmChipFs chipFs(home.workbench);
    WhenModal<TfrmMTTZ>([](TfrmMTTZ* d) {
        QTest::mouseClick(FindChild<QPushButton>(*d, "btnOK"), Qt::LeftButton);
    });
    QTest::mouseClick(FindChild<QPushButton>(chipFs, "btnMediaFill"), Qt::LeftButton);
    // The fill-in window opened by btnMediaFill is confirmed with OK. The panel then receives the
    // result at the remembered threshold of 50.
    QCOMPARE(chipFs.Panel()->CompoundText(), QStringLiteral("3(01)333333333333"));
}

VELQUOR_WINDOW_TEST(TFltSupMediaTest);
#include "flt_sup_media_wtest.moc"
