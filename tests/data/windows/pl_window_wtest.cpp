/*
 * Tests the odds backfill dialog TfrmPLTZ and the odds editor TfrmPLEdit. The backfill grid turns
 * per-match odds and a percentage threshold into a compound bet string and a bet count. It saves
 * and loads odds files per bookmaker and keeps its grid and threshold in the config. Results are
 * checked as they reach callers: PickOddsChip, the compound-bet window, the main window's bet
 * action and the maintenance odds page. Odds() supplies the 14-match odds text most tests share,
 * and Home seeds one current issue with match 1's teams.
 */
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTableWidget>
#include <QTest>

#include <fstream>

#include "app/windows/main_window.h"
#include "bets/windows/chip_fs_window.h"
#include "data/odds_file.h"
#include "data/windows/data_window_fixture.h"
#include "data/windows/lottery_data_window.h"
#include "data/windows/odds_grid.h"
#include "data/windows/pl_edit_window.h"
#include "data/windows/pl_tz_window.h"
#include "ui/lot_fs_chip_panel.h"
#include "ui/message_box.h"
#include "ui/modal_helper.h"

using velquor::TfrmPLEdit;
using velquor::TfrmPLTZ;
using velquor::TMessageBox;
using velquor::TOddsFile;
using velquor::TOddsFileEntry;
using velquor::test::ChooseFile;
using velquor::test::Click;
using velquor::test::FindChild;
using velquor::test::TDataHome;

namespace {

// Match 1: 1.50 3.60 6.00 (60 %, 25 %, 15 %); the others 1.30 4.50 9.00 (69 %, 20 %, 10 %).
std::string Odds() {
    // Odds are "#"-separated, three per match, so 14 matches give 42 values. The percentages above
    // are the inverse odds normalised to 100: 1/1.50 ÷ (1/1.50 + 1/3.60 + 1/6.00) ≈ 0.667 ÷ 1.111
    // = 60 %.
    std::string text = "1.50#3.60#6.00#";
    for (int m = 1; m < 14; ++m) text += "1.30#4.50#9.00#";
    return text;
}

QString Text(const QWidget& window, const char* name) {
    return FindChild<QLineEdit>(window, name)->text();
}

// Only match 1 is added, so only row 0 gets team names in its header.
struct Home : TDataHome {
    Home() {
        AddIssue("2024004", "2099-01-19 20:00:00");
        AddMatch("2024004", 1, "曼联", "利物浦");
        workbench.CurrentIssue = "2024004";
    }
};

} // namespace

class TOddsWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void backfillMakesACompoundFromTheOdds();
    void backfillFilesAndRefusals();
    void backfillKeepsItsGridAndThreshold();
    void editorLoadsAndSaves();
    void betEditorsAndMaintenanceReachTheWindows();
};

void TOddsWindowsTest::backfillMakesACompoundFromTheOdds() {
    Home home;
    TMessageBox::TScript script;
    TfrmPLTZ window(home.workbench);
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("赔率回填"));
    QCOMPARE(window.Grid()->verticalHeaderItem(0)->text(), QStringLiteral("1 曼联 VS 利物浦"));
    QCOMPARE(FindChild<QSlider>(window, "trbRange")->value(), 100);
    QCOMPARE(FindChild<QLabel>(window, "lblRange")->text(), QStringLiteral("100 %"));
    // With no odds and the threshold at 100 %, each of the 14 matches shows the single code 3,
    // which is one bet.
    QCOMPARE(window.Compound(), QStringLiteral("33333333333333"));
    QCOMPARE(FindChild<QLabel>(window, "lblCount")->text(), QStringLiteral("1 注"));

    window.Grid()->SetOddsText(Odds());
    window.SetRange(25);
    QCOMPARE(FindChild<QLabel>(window, "lblRange")->text(), QStringLiteral("25 %"));
    // At 25 %, match 1's 60 % home and 25 % draw both reach the threshold, so it becomes (31).
    // Every other match keeps only its 69 % home. That gives 2 × 1 × … = 2 bets.
    QCOMPARE(window.Compound(), QStringLiteral("(31)3333333333333"));
    QCOMPARE(FindChild<QLabel>(window, "lblCount")->text(), QStringLiteral("2 注"));
    // editing a cell counts at once: the away side of match 2 at 1.10 is 82 %
    window.Grid()->item(1, 2)->setText(QStringLiteral("1.10"));
    QCOMPARE(window.Compound(), QStringLiteral("(31)(03)333333333333"));
    // Two matches with two codes each give 2 × 2 = 4 bets.
    QCOMPARE(FindChild<QLabel>(window, "lblCount")->text(), QStringLiteral("4 注"));
    window.SetRange(0);
    // At 0 % every code of every match is kept: 3^14 = 4782969 bets.
    QCOMPARE(FindChild<QLabel>(window, "lblCount")->text(),
             QString::number(4782969) + QStringLiteral(" 注"));

    // "确 定" hands the compound to the caller, "取 消" nothing
    velquor::test::WhenModal<TfrmPLTZ>([](TfrmPLTZ* dialog) {
        // Runs while PickOddsChip shows its own dialog modally, so the dialog and grid here are
        // not `window`'s.
        dialog->SetRange(60);
        Click(*dialog, QStringLiteral("btnOK"));
    });
    // an empty grid: every code at 75 %
    QCOMPARE(velquor::PickOddsChip(home.workbench), QString(QStringLiteral("(310)")).repeated(14));
    velquor::test::WhenModal<TfrmPLTZ>(
        [](TfrmPLTZ* dialog) { Click(*dialog, QStringLiteral("btnCancel")); });
    // Cancelling returns an empty string, and neither path raises a message.
    QVERIFY(velquor::PickOddsChip(home.workbench).isEmpty());
    QVERIFY(script.Shown().isEmpty());
}

void TOddsWindowsTest::backfillFilesAndRefusals() {
    Home home;
    TMessageBox::TScript script;
    TfrmPLTZ window(home.workbench);
    window.show();
    auto* company = FindChild<QComboBox>(window, "cbxCompany");

    // saving needs a bookmaker and odds
    company->setEditText(QString());
    Click(window, QStringLiteral("btnSaveFile"));
    QCOMPARE(script.LastText(), QStringLiteral("请输入赔率公司的名称！"));
    company->setEditText(QStringLiteral("立博"));
    Click(window, QStringLiteral("btnSaveFile"));
    QCOMPARE(script.LastText(), QStringLiteral("请填入赔率后再保存！"));
    window.Grid()->SetOddsText(Odds());
    window.Grid()->item(0, 0)->setText(QStringLiteral("0"));
    Click(window, QStringLiteral("btnSaveFile"));
    // The message numbers matches from 1, so row 0 is reported as match 1.
    QCOMPARE(script.LastText(), QStringLiteral("对不起，第 1 场的主胜赔率必须大于 0！"));
    window.Grid()->item(0, 0)->setText(QStringLiteral("1.50"));
    script.Clear();
    const QString file = home.Path(QStringLiteral("2024004"));
    // Queues the answer for the next file dialog the window opens.
    ChooseFile(file);
    Click(window, QStringLiteral("btnSaveFile"));
    QVERIFY(script.Shown().isEmpty());
    // The saved file gets ".pl" appended to the chosen name, and the window title shows that path.
    const QString saved = file + QStringLiteral(".pl");
    QCOMPARE(window.windowTitle(), QStringLiteral("赔率回填(") + saved + QLatin1Char(')'));
    TOddsFileEntry entry;
    std::string error;
    QVERIFY(TOddsFile::Load(saved.toStdString(), TOddsFile::kEuropean, "立博", entry, error));
    QCOMPARE(entry.Odds, Odds());

    // a second bookmaker in the same file, then loading chooses between them
    std::string other = Odds();
    // Overwrites match 1's home odd "1.50" with "2.50" so the second bookmaker's odds can be told
    // apart.
    other.replace(0, 4, "2.50");
    QVERIFY(TOddsFile::Save(saved.toStdString(), TOddsFile::kEuropean, "威廉希尔", other, error));
    TfrmPLTZ reader(home.workbench);
    QVERIFY(reader.LoadFile(saved));
    auto* readerCompany = FindChild<QComboBox>(reader, "cbxCompany");
    QCOMPARE(readerCompany->count(), 2);
    // Loading lists both bookmakers and shows the first one's odds.
    QCOMPARE(readerCompany->currentText(), QStringLiteral("立博"));
    QCOMPARE(reader.Grid()->OddsText(), Odds());
    readerCompany->setCurrentIndex(1);
    // Reloads the grid for whichever bookmaker the combo now shows.
    reader.LoadBookmaker();
    QCOMPARE(reader.Grid()->OddsText(), other);

    // a damaged file changes nothing and says why
    std::ofstream(home.Path(QStringLiteral("bad.pl")).toStdString(), std::ios::binary)
        << "1.5#3.6#6#";
    QVERIFY(!reader.LoadFile(home.Path(QStringLiteral("bad.pl"))));
    QVERIFY(script.LastText().contains(QStringLiteral("这里有 3 个")));
    QCOMPARE(reader.Grid()->OddsText(), other);
    QCOMPARE(reader.windowTitle(), QStringLiteral("赔率回填(") + saved + QLatin1Char(')'));

    // "赔率编辑" edits the same odds; its confirmed odds come back
    velquor::test::WhenModal<TfrmPLEdit>([](TfrmPLEdit* editor) {
        QCOMPARE(FindChild<QLineEdit>(*editor, "edtCompany")->text(), QStringLiteral("威廉希尔"));
        editor->Grid()->item(13, 2)->setText(QStringLiteral("7.5"));
        Click(*editor, QStringLiteral("btnOK"));
    });
    Click(reader, QStringLiteral("btnEdit"));
    QCOMPARE(reader.Grid()->item(13, 2)->text(), QStringLiteral("7.5"));
}

void TOddsWindowsTest::backfillKeepsItsGridAndThreshold() {
    Home home;
    TMessageBox::TScript script;
    {
        TfrmPLTZ window(home.workbench);
        window.Grid()->SetOddsText(Odds());
        window.SetRange(25);
        window.reject();
    }
    QCOMPARE(home.workbench.Config->ReadString("frmPLTZ", "PL", ""), Odds());
    QCOMPARE(home.workbench.Config->ReadString("frmPLTZ", "Range", ""), std::string("25"));
    TfrmPLTZ again(home.workbench);
    QCOMPARE(again.Grid()->OddsText(), Odds());
    QCOMPARE(FindChild<QSlider>(again, "trbRange")->value(), 25);
    // The restored odds and 25 % give the same compound as before they were stored.
    QCOMPARE(again.Compound(), QStringLiteral("(31)3333333333333"));
}

void TOddsWindowsTest::editorLoadsAndSaves() {
    Home home;
    TMessageBox::TScript script;
    TfrmPLEdit window(home.workbench);
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("赔率编辑"));
    // A new editor defaults to European odds and the bookmaker 无名.
    QCOMPARE(FindChild<QComboBox>(window, "cbxType")->currentText(), QStringLiteral("欧洲赔率"));
    QCOMPARE(Text(window, "edtCompany"), QStringLiteral("无名"));
    Click(window, QStringLiteral("btnSave"));
    QCOMPARE(script.LastText(), QStringLiteral("请填入赔率后再保存！"));

    // "保存" without a file asks for one; the next "保存" writes there again
    window.SetOdds(QStringLiteral("澳客"), Odds());
    // Index 1 selects the format the later loads read as kMacau.
    FindChild<QComboBox>(window, "cbxType")->setCurrentIndex(1);
    const QString file = home.Path(QStringLiteral("e.pl"));
    ChooseFile(file);
    Click(window, QStringLiteral("btnSave"));
    QCOMPARE(window.windowTitle(), QStringLiteral("赔率编辑(") + file + QLatin1Char(')'));
    window.Grid()->item(0, 1)->setText(QStringLiteral("3.70"));
    // No file answer is queued, so this save reuses the file chosen before instead of asking.
    Click(window, QStringLiteral("btnSave"));
    TOddsFileEntry entry;
    std::string error;
    // Loading with no bookmaker named still returns 澳客, the only one in the file.
    QVERIFY(TOddsFile::Load(file.toStdString(), TOddsFile::kMacau, "", entry, error));
    QCOMPARE(entry.Bookmaker, std::string("澳客"));
    QCOMPARE(entry.Odds.substr(0, 10), std::string("1.50#3.70#"));

    // "另存为" writes a new file; "调出" of it in a new editor
    const QString copy = home.Path(QStringLiteral("copy.pl"));
    ChooseFile(copy);
    Click(window, QStringLiteral("btnSaveAs"));
    QCOMPARE(window.windowTitle(), QStringLiteral("赔率编辑(") + copy + QLatin1Char(')'));
    TfrmPLEdit reader(home.workbench);
    FindChild<QComboBox>(reader, "cbxType")->setCurrentIndex(1);
    ChooseFile(copy);
    Click(reader, QStringLiteral("btnLoad"));
    QCOMPARE(reader.Odds(), window.Odds());
    QCOMPARE(reader.Bookmaker(), QStringLiteral("澳客"));
    QCOMPARE(reader.windowTitle(), QStringLiteral("赔率编辑(") + copy + QLatin1Char(')'));
    // a bookmaker name that would break the file is refused
    FindChild<QLineEdit>(reader, "edtCompany")->setText(QStringLiteral("a=b"));
    Click(reader, QStringLiteral("btnSave"));
    QVERIFY(script.LastText().contains(QStringLiteral("不能含有")));
    QVERIFY(TOddsFile::Load(copy.toStdString(), TOddsFile::kMacau, "", entry, error));
    QCOMPARE(entry.Bookmakers, std::vector<std::string>{"澳客"});
}

void TOddsWindowsTest::betEditorsAndMaintenanceReachTheWindows() {
    Home home;
    TMessageBox::TScript script;
    // Presetting the config makes each backfill dialog open with Odds() at 25 %. Confirming
    // straight away therefore yields (31)3333333333333.
    home.workbench.Config->WriteString("frmPLTZ", "PL", Odds());
    home.workbench.Config->WriteString("frmPLTZ", "Range", "25");
    // the compound-bet window's "赔率回填"
    velquor::TfrmChipFs chipFs(home.workbench);
    velquor::test::WhenModal<TfrmPLTZ>(
        [](TfrmPLTZ* dialog) { Click(*dialog, QStringLiteral("btnOK")); });
    Click(chipFs, QStringLiteral("btnOddsFill"));
    QCOMPARE(chipFs.Panel()->CompoundText(), QStringLiteral("(31)3333333333333"));

    // the main window's bet menu: "赔率回填" fills the bet editor
    velquor::TfrmMain main(home.workbench);
    main.show();
    velquor::test::WhenModal<TfrmPLTZ>([](TfrmPLTZ* dialog) { Click(*dialog, QStringLiteral("btnOK")); });
    // The bet action opens the backfill dialog, puts its compound into the main window's chip
    // panel and marks the scheme modified.
    main.findChild<QAction*>(QStringLiteral("actBetChip"))->trigger();
    QCOMPARE(main.ChipPanel()->CompoundText(), QStringLiteral("(31)3333333333333"));
    QVERIFY(main.SchemeModified());
    main.close();

    // the maintenance window's odds page: "赔率编辑" on the page's odds
    velquor::TfrmLotteryData data(home.workbench);
    data.SetPage(velquor::TfrmLotteryData::pgOdds);
    data.show();
    auto* grid = FindChild<QTableWidget>(data, "grdOdds");
    // The page's current cell value must reach the editor, and the editor's confirmed odds must
    // replace the page's odds text.
    grid->item(0, 0)->setText(QStringLiteral("1.95"));
    velquor::test::WhenModal<TfrmPLEdit>([](TfrmPLEdit* editor) {
        QCOMPARE(editor->Grid()->item(0, 0)->text(), QStringLiteral("1.95"));
        editor->Grid()->SetOddsText(Odds());
        Click(*editor, QStringLiteral("btnOK"));
    });
    Click(data, QStringLiteral("btnOddsEdit"));
    QCOMPARE(data.OddsText().toStdString(), Odds());
}

VELQUOR_WINDOW_TEST(TOddsWindowsTest);
#include "pl_window_wtest.moc"
