/*
 * Tests six chip setting dialogs: group banker, group overlay, keep mask, cold water, probability
 * zones and prize zones. Each is built on a workbench whose current issue names the teams of match
 * 1. Helpers read the filter list, tick check boxes by name prefix and number, choose combo texts
 * and list ticked zones as "01,02" text. Each dialog's text round-trips through SetSetting and
 * Setting, and refused input leaves a fixed message. Each free Edit function returns the new text
 * on OK, an empty but non-null string when an empty list is confirmed, and a null string on cancel
 * or close.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "bets/windows/chip_settings_dialogs.h"
#include "bets/windows/cool_immit_window.h"
#include "bets/windows/fs_keep_set_window.h"
#include "bets/windows/fzdj_set_window.h"
#include "bets/windows/fzdt_set_window.h"
#include "bets/windows/glqj_set_window.h"
#include "bets/windows/lljj_set_window.h"
#include "data/windows/data_window_fixture.h"
#include "ui/lot_code_chip_panel.h"
#include "ui/message_box.h"
#include "ui/modal_helper.h"
#include "ui/window_test_support.h"

using velquor::TfrmCoolImmit;
using velquor::TfrmFsKeepSet;
using velquor::TfrmFZDJSet;
using velquor::TfrmFZDTSet;
using velquor::TfrmGLQJSet;
using velquor::TfrmLLJJSet;
using velquor::TMessageBox;
using velquor::test::ChooseFile;
using velquor::test::Click;
using velquor::test::FindChild;
using velquor::test::WhenModal;

namespace {

// These refusal texts are shared by several tests and compared with the last message the script
// recorded.
const QString kNoMatch = QStringLiteral("对不起，请至少选择一场以上比赛！");
const QString kNoRank = QStringLiteral("对不起，请至少选择一个以上号码！");
const QString kRangeOrder = QStringLiteral("对不起，最小值不能大于最大值，请重新设置！");
const QString kNotInteger = QStringLiteral("对不起，请输入一个整数数字！");

// An open issue with the teams of its first match.
struct Home : velquor::test::TDataHome {
    Home() {
        AddIssue("2024004", "2099-01-19 20:00:00");
        AddMatch("2024004", 1, "曼联", "利物浦");
        // The current issue is set last, after its issue and match rows exist, so dialogs built
        // afterwards can show the team names.
        workbench.CurrentIssue = "2024004";
    }
};

QStringList Lines(const QWidget& window) {
    // Reads column 0 of each row of the filter list, top to bottom, as the setting lines.
    auto* view = FindChild<QListView>(window, "lstFilter");
    QStringList lines;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        lines << view->model()->index(r, 0).data().toString();
    return lines;
}

void ChooseLine(const QWidget& window, int row) {
    auto* view = FindChild<QListView>(window, "lstFilter");
    // The selection is cleared and the current index moved with ClearAndSelect, so exactly one row
    // is chosen. Changing the current row is what makes the dialogs show that line, as the tests
    // check.
    view->selectionModel()->clearSelection();
    view->selectionModel()->setCurrentIndex(view->model()->index(row, 0),
                                            QItemSelectionModel::ClearAndSelect);
}

QCheckBox* Box(const QWidget& window, const QString& name) {
    return FindChild<QCheckBox>(window, name.toLatin1().constData());
}

void Check(const QWidget& window, const char* prefix, std::initializer_list<int> numbers,
           bool on = true) {
    // Names are built as prefix plus number, for example "chkMatch" and 3 give "chkMatch3"; with
    // on false the boxes are unticked instead.
    for (int n : numbers)
        Box(window, QString::fromLatin1(prefix) + QString::number(n))->setChecked(on);
}

void SelectText(const QWidget& window, const char* name, const QString& text) {
    auto* box = FindChild<QComboBox>(window, name);
    // findText gives -1 for text the combo lacks, which clears the choice; the QCOMPARE then fails
    // and returns from this helper only, so the calling test goes on.
    box->setCurrentIndex(box->findText(text));
    QCOMPARE(box->currentText(), text);
}

QStringList Items(const QComboBox& box) {
    QStringList items;
    for (int i = 0; i < box.count(); ++i) items << box.itemText(i);
    return items;
}

QStringList ListItems(const QWidget& window, const char* name) {
    auto* list = FindChild<QListWidget>(window, name);
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
}

QString Zones(const QWidget& window, int count) {
    QStringList on;
    for (int z = 1; z <= count; ++z) {
        // Zone numbers are padded to two digits, so the boxes are "chkZone01" and up; ticked zones
        // 3 and 12 give "03,12".
        const QString name = QStringLiteral("%1").arg(z, 2, 10, QLatin1Char('0'));
        if (Box(window, QStringLiteral("chkZone") + name)->isChecked()) on << name;
    }
    return on.join(QLatin1Char(','));
}

} // namespace

class TChipSettingsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void groupBankerLinesAreAddedReplacedAndDeleted();
    void groupBankerMinimumFollowsTheMatches();
    void groupBankerShowsNoFilterControls();
    void groupListsAreSavedAndLoaded();
    void groupEditorsReturnTheLinesJoined();
    void overlayColumnsToggleAndLinesAreBuilt();
    void keepMaskIsPresetAndReturned();
    void coldPanelDisablesTheCompoundsCodes();
    void coldWaterTextAndBounds();
    void probabilityZonesToggle();
    void probabilityRanksAreAddedAndRefused();
    void probabilityEditorReturnsTheText();
    void prizeZonesToggleAndReturn();
    void sizeIsRemembered();
};

void TChipSettingsWindowTest::groupBankerLinesAreAddedReplacedAndDeleted() {
    Home home;
    TMessageBox::TScript script;
    TfrmFZDTSet window(home.workbench);
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("分组胆拖设置"));
    QVERIFY(Box(window, QStringLiteral("chkMatch1"))->text().contains(QStringLiteral("曼联")));

    // Lines that are no group are left out of the preset.
    window.SetSetting(QStringLiteral("YYnnnnnnnnnnnn:1-2;junk;yyNnnnnnnnnnnn:9-1\r\n"
                                     "nnYnnnnnnnnnnn:0-1"));
    QCOMPARE(Lines(window), QStringList({QStringLiteral("YYnnnnnnnnnnnn:1-2"),
                                         QStringLiteral("nnYnnnnnnnnnnn:0-1")}));

    // No match: refused.
    Check(window, "chkMatch", {1, 2}, false);
    Check(window, "chkMatch", {3}, false);
    const int before = static_cast<int>(Lines(window).size());
    Click(window, QStringLiteral("btnAdd"));
    QCOMPARE(script.LastText(), kNoMatch);
    QCOMPARE(Lines(window).size(), before);

    // Minimum above maximum: refused.
    Check(window, "chkMatch", {4, 5, 6});
    SelectText(window, "cbxMin", QStringLiteral("3"));
    SelectText(window, "cbxMax", QStringLiteral("2"));
    Click(window, QStringLiteral("btnAdd"));
    QCOMPARE(script.LastText(), kRangeOrder);
    QCOMPARE(Lines(window).size(), before);

    SelectText(window, "cbxMin", QStringLiteral("2"));
    SelectText(window, "cbxMax", QStringLiteral("3"));
    Click(window, QStringLiteral("btnAdd"));
    // Each line marks ticked matches with Y by position, followed by ":minimum-maximum"; matches
    // 4, 5 and 6 with 2 to 3 give this line.
    QCOMPARE(Lines(window).last(), QStringLiteral("nnnYYYnnnnnnnn:2-3"));

    // Choosing a line shows it.
    ChooseLine(window, 0);
    QVERIFY(Box(window, QStringLiteral("chkMatch1"))->isChecked());
    QVERIFY(Box(window, QStringLiteral("chkMatch2"))->isChecked());
    QVERIFY(!Box(window, QStringLiteral("chkMatch4"))->isChecked());
    QCOMPARE(FindChild<QComboBox>(window, "cbxMin")->currentText(), QStringLiteral("1"));
    QCOMPARE(FindChild<QComboBox>(window, "cbxMax")->currentText(), QStringLiteral("2"));

    // A changed line replaces the chosen one.
    Check(window, "chkMatch", {14});
    SelectText(window, "cbxMax", QStringLiteral("3"));
    Click(window, QStringLiteral("btnReplace"));
    QCOMPARE(Lines(window), QStringList({QStringLiteral("YYnnnnnnnnnnnY:1-3"),
                                         QStringLiteral("nnYnnnnnnnnnnn:0-1"),
                                         QStringLiteral("nnnYYYnnnnnnnn:2-3")}));
    QCOMPARE(window.Setting(),
             QStringLiteral("YYnnnnnnnnnnnY:1-3;nnYnnnnnnnnnnn:0-1;nnnYYYnnnnnnnn:2-3"));

    ChooseLine(window, 1);
    // Deleting row 1 removes only the middle line; Delete All leaves an empty setting.
    Click(window, QStringLiteral("btnDelete"));
    QCOMPARE(window.Setting(), QStringLiteral("YYnnnnnnnnnnnY:1-3;nnnYYYnnnnnnnn:2-3"));
    Click(window, QStringLiteral("btnDeleteAll"));
    QCOMPARE(window.Setting(), QString());
}

void TChipSettingsWindowTest::groupBankerMinimumFollowsTheMatches() {
    Home home;
    TfrmFZDTSet window(home.workbench);
    auto* min = FindChild<QComboBox>(window, "cbxMin");
    auto* max = FindChild<QComboBox>(window, "cbxMax");
    // With no match ticked the minimum offers only 0, while the maximum always lists 0 to 14 and
    // starts on 14.
    QCOMPARE(Items(*min), QStringList({QStringLiteral("0")}));
    QCOMPARE(max->count(), 15);
    QCOMPARE(max->currentText(), QStringLiteral("14"));

    Check(window, "chkMatch", {2, 7, 9});
    // The minimum offers 0 up to the number of ticked matches, here three.
    QCOMPARE(Items(*min), QStringList({QStringLiteral("0"), QStringLiteral("1"),
                                       QStringLiteral("2"), QStringLiteral("3")}));
    SelectText(window, "cbxMin", QStringLiteral("3"));
    // Fewer matches: the list shrinks and the choice stays within it.
    Check(window, "chkMatch", {9}, false);
    // With two matches left the list is 0 to 2, and the chosen 3 drops to the highest entry left,
    // 2.
    QCOMPARE(min->count(), 3);
    QCOMPARE(min->currentText(), QStringLiteral("2"));
    Check(window, "chkMatch", {1, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14});
    // All fourteen ticked give 15 entries, and the earlier choice of 2 stays.
    QCOMPARE(min->count(), 15);
    QCOMPARE(min->currentText(), QStringLiteral("2"));
    QCOMPARE(max->count(), 15);

    // A shown line brings its matches, then its minimum.
    window.SetSetting(QStringLiteral("YYYYYnnnnnnnnn:4-5"));
    ChooseLine(window, 0);
    // The line ticks five matches, so the minimum offers 0 to 5. The matches are applied before
    // the minimum, so 4 is already in the list when it is chosen.
    QCOMPARE(min->count(), 6);
    QCOMPARE(min->currentText(), QStringLiteral("4"));
    QCOMPARE(max->currentText(), QStringLiteral("5"));
}

void TChipSettingsWindowTest::groupBankerShowsNoFilterControls() {
    Home home;
    TfrmFZDTSet window(home.workbench);
    window.show();
    auto* pages = FindChild<QTabWidget>(window, "pageFlt");
    // The second filter page is hidden, along with every named filter control, while Load, Save
    // and Add stay available.
    QVERIFY(!pages->isTabVisible(1));
    for (const char* name : {"chkCanErr", "edtCanErr1", "btnHisErr", "btnMinInc",
                             "btnDeleteLastIssueAll", "btnBatFltAide", "lblInfo"})
        QVERIFY2(!FindChild<QWidget>(window, name)->isVisible(), name);
    QCOMPARE(FindChild<QPushButton>(window, "btnLoad")->text(), QStringLiteral("调 出"));
    QCOMPARE(FindChild<QPushButton>(window, "btnSave")->text(), QStringLiteral("保 存"));
    QVERIFY(FindChild<QPushButton>(window, "btnAdd")->isVisible());
}

void TChipSettingsWindowTest::groupListsAreSavedAndLoaded() {
    Home home;
    TMessageBox::TScript script;
    const QString setting = QStringLiteral("YYnnnnnnnnnnnn:1-2;nnYnnnnnnnnnnn:0-1");
    const QString file = home.Path(QStringLiteral("分组.flt"));
    TfrmFZDTSet window(home.workbench);
    window.SetSetting(setting);
    // ChooseFile is called before each click that asks for a file, here the file under the home
    // path.
    ChooseFile(file);
    Click(window, QStringLiteral("btnSave"));
    QCOMPARE(script.LastText(), QStringLiteral("用户定义过滤条件保存成功!"));

    TfrmFZDTSet other(home.workbench);
    ChooseFile(file);
    // A second dialog of the same kind loads the saved lines back unchanged.
    Click(other, QStringLiteral("btnLoad"));
    QCOMPARE(other.Setting(), setting);

    // The other group dialog keeps its lines under its own caption.
    TfrmFZDJSet overlay(home.workbench);
    ChooseFile(file);
    Click(overlay, QStringLiteral("btnLoad"));
    // The overlay dialog reads the same file but finds no lines under its own caption, so its
    // setting stays empty.
    QCOMPARE(overlay.Setting(), QString());
}

void TChipSettingsWindowTest::groupEditorsReturnTheLinesJoined() {
    Home home;
    TMessageBox::TScript script;
    // The callback unticks matches 1 to 3, ticks 13 and 14 and adds a line; OK returns the preset
    // line and the new one joined with ";".
    WhenModal<TfrmFZDTSet>([](TfrmFZDTSet* dialog) {
        Check(*dialog, "chkMatch", {1, 2, 3}, false);
        Check(*dialog, "chkMatch", {13, 14});
        SelectText(*dialog, "cbxMin", QStringLiteral("1"));
        Click(*dialog, QStringLiteral("btnAdd"));
        Click(*dialog, QStringLiteral("btnOK"));
    });
    QCOMPARE(velquor::EditGroupBankerSetting(home.workbench, QStringLiteral("YYYnnnnnnnnnnn:1-2"),
                                             nullptr),
             QStringLiteral("YYYnnnnnnnnnnn:1-2;nnnnnnnnnnnnYY:1-2"));

    // Close acts as a cancel: the function returns a null string even though the list was emptied.
    WhenModal<TfrmFZDTSet>([](TfrmFZDTSet* dialog) {
        Click(*dialog, QStringLiteral("btnDeleteAll"));
        Click(*dialog, QStringLiteral("btnClose"));
    });
    QVERIFY(velquor::EditGroupBankerSetting(home.workbench, QStringLiteral("YYYnnnnnnnnnnn:1-2"),
                                            nullptr)
                .isNull());

    // Confirming an empty list is no cancel.
    WhenModal<TfrmFZDJSet>([](TfrmFZDJSet* dialog) {
        Click(*dialog, QStringLiteral("btnDeleteAll"));
        Click(*dialog, QStringLiteral("btnOK"));
    });
    const QString empty = velquor::EditOverlaySetting(
        home.workbench, QString(42, QLatin1Char('Y')) + QStringLiteral(":0-14"), nullptr);
    QVERIFY(!empty.isNull());
    QVERIFY(empty.isEmpty());

    const QString overlay = QString(42, QLatin1Char('Y')) + QStringLiteral(":0-14;") +
                            QString(42, QLatin1Char('n')) + QStringLiteral(":0-0");
    WhenModal<TfrmFZDJSet>([](TfrmFZDJSet* dialog) { Click(*dialog, QStringLiteral("btnOK")); });
    // Confirming without changes returns the preset text unchanged, while Close returns null.
    QCOMPARE(velquor::EditOverlaySetting(home.workbench, overlay, nullptr), overlay);
    WhenModal<TfrmFZDJSet>([](TfrmFZDJSet* dialog) { Click(*dialog, QStringLiteral("btnClose")); });
    QVERIFY(velquor::EditOverlaySetting(home.workbench, overlay, nullptr).isNull());
}

void TChipSettingsWindowTest::overlayColumnsToggleAndLinesAreBuilt() {
    Home home;
    TMessageBox::TScript script;
    TfrmFZDJSet window(home.workbench);
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("分组叠加设置"));
    // Reads one rank column as 14 marks, one per match, from the boxes "chkRank{match}_{rank}".
    auto column = [&window](int rank) {
        QString marks;
        for (int m = 1; m <= velquor::kMatches; ++m)
            marks += Box(window, QStringLiteral("chkRank%1_%2").arg(m).arg(rank))->isChecked()
                         ? QLatin1Char('Y')
                         : QLatin1Char('n');
        return marks;
    };
    const QString all(14, QLatin1Char('Y')), none(14, QLatin1Char('n'));

    // With no rank ticked, Add is refused and no line is added.
    Click(window, QStringLiteral("btnAdd"));
    QCOMPARE(script.LastText(), kNoRank);
    QVERIFY(Lines(window).isEmpty());

    QCOMPARE(FindChild<QPushButton>(window, "btnRank1")->text(), QStringLiteral("首"));
    QCOMPARE(FindChild<QPushButton>(window, "btnRank2")->text(), QStringLiteral("次"));
    QCOMPARE(FindChild<QPushButton>(window, "btnRank3")->text(), QStringLiteral("末"));
    // A rank button ticks its whole column when any box in it is unticked and unticks it when all
    // are ticked; it leaves the other columns alone.
    Click(window, QStringLiteral("btnRank1"));
    QCOMPARE(column(1), all);
    QCOMPARE(column(2), none);
    Click(window, QStringLiteral("btnRank1"));
    QCOMPARE(column(1), none);
    // A partly ticked column is ticked whole.
    Box(window, QStringLiteral("chkRank5_3"))->setChecked(true);
    Click(window, QStringLiteral("btnRank3"));
    QCOMPARE(column(3), all);
    // Now rank 3 is ticked everywhere but match 3, and rank 1 is ticked at match 2.
    Box(window, QStringLiteral("chkRank3_3"))->setChecked(false);
    Box(window, QStringLiteral("chkRank2_1"))->setChecked(true);

    SelectText(window, "cbxMin", QStringLiteral("11"));
    SelectText(window, "cbxMax", QStringLiteral("13"));
    Click(window, QStringLiteral("btnAdd"));
    // Each match contributes three marks in rank order: match 1 only rank 3 "nnY", match 2 ranks 1
    // and 3 "YnY", match 3 none "nnn", and matches 4 to 14 "nnY".
    const QString pattern = QStringLiteral("nnY") + QStringLiteral("YnY") + QStringLiteral("nnn") +
                            QStringLiteral("nnY").repeated(11);
    QCOMPARE(Lines(window), QStringList({pattern + QStringLiteral(":11-13")}));

    // Shown back box by box.
    Click(window, QStringLiteral("btnRank3"));
    Click(window, QStringLiteral("btnRank3"));
    QCOMPARE(column(3), none);
    // Choosing the line restores each box from its marks and sets the combo back to 11.
    ChooseLine(window, 0);
    QCOMPARE(column(3), QStringLiteral("YYnYYYYYYYYYYY"));
    QCOMPARE(column(1), QStringLiteral("nYnnnnnnnnnnnn"));
    QCOMPARE(FindChild<QComboBox>(window, "cbxMin")->currentText(), QStringLiteral("11"));
}

void TChipSettingsWindowTest::keepMaskIsPresetAndReturned() {
    Home home;
    {
        TfrmFsKeepSet window(home.workbench);
        QCOMPARE(window.windowTitle(), QStringLiteral("复式胆注选择"));
        QCOMPARE(FindChild<QGroupBox>(window, "fraMatch")->title(), QStringLiteral("[胆注选择]"));
        QVERIFY(Box(window, QStringLiteral("chkMatch1"))->text().contains(QStringLiteral("曼联")));
        QCOMPARE(Box(window, QStringLiteral("chkMatch1"))->toolTip(),
                 QStringLiteral("曼联 VS 利物浦"));
    }
    QStringList preset;
    // The callback records the preset ticks, unticks match 3, ticks 14 and confirms. The preset
    // "YnYnnnnnnYnnnn" ticks matches 1, 3 and 10, so the result is "YnnnnnnnnYnnnY".
    WhenModal<TfrmFsKeepSet>([&preset](TfrmFsKeepSet* dialog) {
        for (int m = 1; m <= velquor::kMatches; ++m)
            if (Box(*dialog, QStringLiteral("chkMatch%1").arg(m))->isChecked())
                preset << QString::number(m);
        Check(*dialog, "chkMatch", {3}, false);
        Check(*dialog, "chkMatch", {14});
        Click(*dialog, QStringLiteral("btnOK"));
    });
    QCOMPARE(velquor::EditKeepMask(home.workbench, QStringLiteral("YnYnnnnnnYnnnn"), nullptr),
             QStringLiteral("YnnnnnnnnYnnnY"));
    QCOMPARE(preset, QStringList({QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("10")}));

    WhenModal<TfrmFsKeepSet>([](TfrmFsKeepSet* dialog) {
        // A change followed by Cancel returns a null string.
        Check(*dialog, "chkMatch", {5});
        Click(*dialog, QStringLiteral("btnCancel"));
    });
    QVERIFY(
        velquor::EditKeepMask(home.workbench, QStringLiteral("nnnnnnnnnnnnnn"), nullptr).isNull());
}

void TChipSettingsWindowTest::coldPanelDisablesTheCompoundsCodes() {
    Home home;
    TfrmCoolImmit window(home.workbench);
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("冷号注水"));
    QCOMPARE(window.Panel()->MatchNames().TeamLine(0), QStringLiteral("曼联 VS 利物浦"));
    // Match 1 holds 3, match 2 holds 1 and 0, match 3 everything, match 4
    // nothing (all disabled), the rest 1.
    window.SetCompound(QStringLiteral("3(10)(013)#1111111111"));
    auto enabled = [&window](int match, char code) {
        return FindChild<QWidget>(window, QStringLiteral("celCode%1_%2")
                                              .arg(match)
                                              .arg(QLatin1Char(code))
                                              .toLatin1()
                                              .constData())
            ->isEnabled();
    };
    const struct {
        int match;
        const char* on;
    } rows[] = {{1, "10"}, {2, "3"}, {3, ""}, {4, ""}, {5, "30"}, {14, "30"}};
    for (const auto& row : rows)
        for (char code : {'3', '1', '0'}) {
            const bool expected = std::string_view(row.on).find(code) != std::string_view::npos;
            QVERIFY2(enabled(row.match, code) == expected,
                     qPrintable(QStringLiteral("%1 %2").arg(row.match).arg(QLatin1Char(code))));
        }

    // A disabled cell takes no click.
    Click(window, QStringLiteral("celCode1_3"));
    QCOMPARE(window.Text(), QStringLiteral("##############"));

    Click(window, QStringLiteral("btnSelectAll"));
    // Select All ticks every enabled code: 1 and 0 at match 1, 3 at match 2, none at matches 3 and
    // 4, and 3 and 0 at the rest.
    QCOMPARE(window.Text(), QStringLiteral("(10)3##") + QStringLiteral("(30)").repeated(10));
    // The panel's own buttons cannot bring a disabled code in.
    Click(window, QStringLiteral("btnInvert"));
    // Inverting a full selection of enabled codes leaves nothing; disabled codes are not brought
    // in.
    QCOMPARE(window.Text(), QStringLiteral("##############"));
    Click(window, QStringLiteral("btnAll1"));
    // Only match 1 has code 1 enabled, so All 1 sets it there alone.
    QCOMPARE(window.Text(), QStringLiteral("1#############"));
    Click(window, QStringLiteral("btnSelectAll"));
    Click(window, QStringLiteral("btnClearAll"));
    QCOMPARE(window.Text(), QStringLiteral("##############"));

    // A preset cold compound loses the codes of the compound.
    window.SetSetting(QStringLiteral("(31)(31)(31)(31)3333333333:1-3"));
    QCOMPARE(window.Text(), QStringLiteral("13##3333333333"));
    QCOMPARE(window.Setting(), QStringLiteral("13##3333333333:1-3"));
}

void TChipSettingsWindowTest::coldWaterTextAndBounds() {
    Home home;
    TMessageBox::TScript script;
    {
        TfrmCoolImmit window(home.workbench);
        window.SetCompound(QStringLiteral("33333333333333"));
        // A fresh dialog ranges 0 to 2.
        QCOMPARE(FindChild<QComboBox>(window, "cbxMin")->currentText(), QStringLiteral("0"));
        QCOMPARE(FindChild<QComboBox>(window, "cbxMax")->currentText(), QStringLiteral("2"));
        // Read back only with the colon after the 13th character.
        window.SetSetting(QStringLiteral("111111111111:5-6"));
        QCOMPARE(window.Setting(), QStringLiteral("##############:0-2"));
        window.SetSetting(QStringLiteral("11111111111111:5-6"));
        QCOMPARE(window.Setting(), QStringLiteral("11111111111111:5-6"));

        // Minimum above maximum: refused, the dialog stays.
        window.show();
        // The maximum is 6 from the last setting, so a minimum of 7 is refused.
        SelectText(window, "cbxMin", QStringLiteral("7"));
        Click(window, QStringLiteral("btnOk"));
        QCOMPARE(script.LastText(), kRangeOrder);
        QVERIFY(window.isVisible());
    }

    WhenModal<TfrmCoolImmit>([](TfrmCoolImmit* dialog) {
        // Code 0 at match 14 is enabled because the compound holds only 3 there; the preset match
        // 1 value stays, and the maximum becomes 3.
        Click(*dialog, QStringLiteral("celCode14_0"));
        SelectText(*dialog, "cbxMax", QStringLiteral("3"));
        Click(*dialog, QStringLiteral("btnOk"));
    });
    QCOMPARE(velquor::EditColdWater(home.workbench, QStringLiteral("1#############:0-2"),
                                    QStringLiteral("3(013)333333333333"), nullptr),
             QStringLiteral("1############0:0-3"));

    WhenModal<TfrmCoolImmit>(
        [](TfrmCoolImmit* dialog) { Click(*dialog, QStringLiteral("btnCancel")); });
    // Cancel returns null, here with a null preset.
    QVERIFY(
        velquor::EditColdWater(home.workbench, QString(), QStringLiteral("33333333333333"), nullptr)
            .isNull());
}

void TChipSettingsWindowTest::probabilityZonesToggle() {
    Home home;
    TfrmGLQJSet window(home.workbench);
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("概率排名区间设置"));
    QCOMPARE(FindChild<QRadioButton>(window, "rdbZone")->text(), QStringLiteral("按概率区间投注"));
    QCOMPARE(FindChild<QRadioButton>(window, "rdbRank")->text(), QStringLiteral("按概率排名投注"));
    // 27 boxes in 9 rows of 3.
    QVERIFY(window.findChild<QCheckBox*>(QStringLiteral("chkZone27")));
    QVERIFY(!window.findChild<QCheckBox*>(QStringLiteral("chkZone28")));
    QVERIFY(window.findChild<QWidget*>(QStringLiteral("btnRow9")));
    QVERIFY(!window.findChild<QWidget*>(QStringLiteral("btnRow10")));
    QVERIFY(window.findChild<QWidget*>(QStringLiteral("btnCol3")));
    QVERIFY(!window.findChild<QWidget*>(QStringLiteral("btnCol4")));
    // With no zone ticked the setting is empty.
    QCOMPARE(window.Setting(), QString());

    // Each step clicks a button and checks the full list of ticked zones. Row and column buttons
    // fill a partly ticked line and clear a full one: after row 1, column 2 only adds 05 to 26,
    // and the next row 1 click clears 01 to 03.
    struct Step {
        const char* button;
        QString zones;
    } steps[] = {
        {"btnRow1", QStringLiteral("01,02,03")},
        {"btnCol2", QStringLiteral("01,02,03,05,08,11,14,17,20,23,26")},
        {"btnRow1", QStringLiteral("05,08,11,14,17,20,23,26")},
        {"btnCol2", QStringLiteral("02,05,08,11,14,17,20,23,26")},
        {"btnCol2", QString()},
        {"btnRow9", QStringLiteral("25,26,27")},
        {"btnZoneInvert", QStringLiteral("01,02,03,04,05,06,07,08,09,10,11,12,13,14,15,16,17,18,"
                                         "19,20,21,22,23,24")},
        {"btnZoneClear", QString()},
        {"btnZoneAll", QStringLiteral("01,02,03,04,05,06,07,08,09,10,11,12,13,14,15,16,17,18,"
                                      "19,20,21,22,23,24,25,26,27")},
    };
    for (const auto& step : steps) {
        Click(window, QString::fromLatin1(step.button));
        QVERIFY2(Zones(window, 27) == step.zones, step.button);
    }
    Click(window, QStringLiteral("btnZoneClear"));
    Box(window, QStringLiteral("chkZone03"))->setChecked(true);
    Box(window, QStringLiteral("chkZone12"))->setChecked(true);
    // The setting is a zone prefix, "|", and the ticked zones joined by commas.
    QCOMPARE(window.Setting(), QStringLiteral("区间|03,12"));
}

void TChipSettingsWindowTest::probabilityRanksAreAddedAndRefused() {
    Home home;
    TMessageBox::TScript script;
    TfrmGLQJSet window(home.workbench);
    window.show();
    auto* zones = FindChild<QWidget>(window, "fraZones");
    auto* minRank = FindChild<QLineEdit>(window, "edtMinRank");
    auto* maxRank = FindChild<QLineEdit>(window, "edtMaxRank");
    // Zone mode is the default; choosing rank mode disables the zone frame and enables the rank
    // edits.
    QVERIFY(zones->isEnabled());
    QVERIFY(!minRank->isEnabled());
    FindChild<QRadioButton>(window, "rdbRank")->setChecked(true);
    QVERIFY(!zones->isEnabled());
    QVERIFY(minRank->isEnabled());

    const struct {
        const char* low;
        const char* high;
        QString refusal;
    } refused[] = {
        {"abc", "100", kNotInteger},
        {"1", "", kNotInteger},
        {"1.5", "100", kNotInteger},
        {"100", "1", QStringLiteral("对不起，最小排名不能大于最大排名！")},
    };
    for (const auto& r : refused) {
        minRank->setText(QString::fromLatin1(r.low));
        maxRank->setText(QString::fromLatin1(r.high));
        Click(window, QStringLiteral("btnAddRank"));
        QCOMPARE(script.LastText(), r.refusal);
        QVERIFY(ListItems(window, "lstRank").isEmpty());
    }
    // Ranges are kept in the order added, not sorted, and joined with ";" after the rank prefix.
    for (auto [low, high] : {std::pair{"1", "100"}, {"200", "300"}, {"5", "9"}}) {
        minRank->setText(QString::fromLatin1(low));
        maxRank->setText(QString::fromLatin1(high));
        Click(window, QStringLiteral("btnAddRank"));
    }
    QCOMPARE(window.Setting(), QStringLiteral("排名|1~100;200~300;5~9"));
    auto* list = FindChild<QListWidget>(window, "lstRank");
    // Just added, the last line is chosen.
    QCOMPARE(list->selectedItems().size(), 1);
    // Choosing row 1 and deleting removes "200~300" alone.
    list->setCurrentRow(1, QItemSelectionModel::ClearAndSelect);
    Click(window, QStringLiteral("btnDeleteRank"));
    QCOMPARE(window.Setting(), QStringLiteral("排名|1~100;5~9"));
    Click(window, QStringLiteral("btnDeleteAllRank"));
    QCOMPARE(window.Setting(), QString());

    // A rank text comes back in rank mode.
    window.SetSetting(QStringLiteral("排名|5~9;10~20"));
    QVERIFY(FindChild<QRadioButton>(window, "rdbRank")->isChecked());
    QCOMPARE(ListItems(window, "lstRank"),
             QStringList({QStringLiteral("5~9"), QStringLiteral("10~20")}));
    window.SetSetting(QStringLiteral("区间|02,27"));
    QVERIFY(FindChild<QRadioButton>(window, "rdbZone")->isChecked());
    QCOMPARE(Zones(window, 27), QStringLiteral("02,27"));
    QCOMPARE(window.Setting(), QStringLiteral("区间|02,27"));
}

void TChipSettingsWindowTest::probabilityEditorReturnsTheText() {
    Home home;
    WhenModal<TfrmGLQJSet>([](TfrmGLQJSet* dialog) {
        // Row 2 adds zones 04 to 06 to the preset 01, and the result lists the zones in ascending
        // order.
        Click(*dialog, QStringLiteral("btnRow2"));
        Click(*dialog, QStringLiteral("btnOK"));
    });
    QCOMPARE(velquor::EditProbZones(home.workbench, QStringLiteral("区间|01"), nullptr),
             QStringLiteral("区间|01,04,05,06"));

    // Nothing chosen: confirmed, empty.
    WhenModal<TfrmGLQJSet>([](TfrmGLQJSet* dialog) {
        Click(*dialog, QStringLiteral("btnZoneClear"));
        Click(*dialog, QStringLiteral("btnOK"));
    });
    const QString empty =
        velquor::EditProbZones(home.workbench, QStringLiteral("区间|01"), nullptr);
    QVERIFY(!empty.isNull());
    QVERIFY(empty.isEmpty());

    // Cancel returns null even after every zone was ticked.
    WhenModal<TfrmGLQJSet>([](TfrmGLQJSet* dialog) {
        Click(*dialog, QStringLiteral("btnZoneAll"));
        Click(*dialog, QStringLiteral("btnCancel"));
    });
    QVERIFY(velquor::EditProbZones(home.workbench, QStringLiteral("区间|01"), nullptr).isNull());
}

void TChipSettingsWindowTest::prizeZonesToggleAndReturn() {
    Home home;
    {
        TfrmLLJJSet window(home.workbench);
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("理论奖金区间设置"));
        QCOMPARE(FindChild<QLabel>(window, "lblHead")->text(),
                 QStringLiteral("请选择要保留的理论奖金区间："));
        // There are 51 zones, 6 to a row, so eight full rows hold 01 to 48 and row 9 holds only 49
        // to 51.
        QVERIFY(window.findChild<QCheckBox*>(QStringLiteral("chkZone51")));
        QVERIFY(!window.findChild<QCheckBox*>(QStringLiteral("chkZone52")));
        QCOMPARE(Box(window, QStringLiteral("chkZone51"))->toolTip(),
                 QStringLiteral("500万元以上"));
        // The last row is short; its toggle and the columns' reach only real boxes.
        Click(window, QStringLiteral("btnRow9"));
        QCOMPARE(Zones(window, 51), QStringLiteral("49,50,51"));
        // Column 6 adds one box per full row, 06 to 48, to the three of row 9, making 11 zones.
        Click(window, QStringLiteral("btnCol6"));
        QCOMPARE(Zones(window, 51), QStringLiteral("06,12,18,24,30,36,42,48,49,50,51"));
        // Inverting 11 of 51 zones leaves 40 ticked, and since 01 to 03 were off they now open the
        // setting.
        Click(window, QStringLiteral("btnZoneInvert"));
        QCOMPARE(Zones(window, 51).split(QLatin1Char(',')).size(), 40);
        QCOMPARE(window.Setting().left(8), QStringLiteral("01,02,03"));
    }

    WhenModal<TfrmLLJJSet>([](TfrmLLJJSet* dialog) {
        Box(*dialog, QStringLiteral("chkZone02"))->setChecked(true);
        Click(*dialog, QStringLiteral("btnOK"));
    });
    // The preset "51,01" comes back sorted, with the ticked 02 added: "01,02,51".
    QCOMPARE(velquor::EditPrizeZones(home.workbench, QStringLiteral("51,01"), nullptr),
             QStringLiteral("01,02,51"));
    WhenModal<TfrmLLJJSet>(
        [](TfrmLLJJSet* dialog) { Click(*dialog, QStringLiteral("btnCancel")); });
    // Cancel returns null.
    QVERIFY(velquor::EditPrizeZones(home.workbench, QStringLiteral("01"), nullptr).isNull());
}

void TChipSettingsWindowTest::sizeIsRemembered() {
    Home home;
    QSize size;
    {
        TfrmFZDTSet window(home.workbench);
        window.show();
        // The dialog grows by 37 by 23 pixels, so the size a new dialog opens at must come from
        // this one rather than the default.
        size = window.size() + QSize(37, 23);
        window.resize(size);
        // reject closes the dialog, and the next group banker dialog opens at the size it was
        // closed at.
        window.reject();
    }
    TfrmFZDTSet again(home.workbench);
    QCOMPARE(again.size(), size);
}

VELQUOR_WINDOW_TEST(TChipSettingsWindowTest);
#include "chip_settings_wtest.moc"
