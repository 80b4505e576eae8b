/*
 * Checks TfraLotFsChip, a grid of fourteen matches with three TChipCell cells each (celChipM_N)
 * and an edit per match (edtChipM) that shows the match's item, the codes chosen in order. Helpers
 * find widgets by object name, replay click scripts and trigger row-menu items built by
 * CreateMatchMenu. Tests follow an item from clicks or keys into Item, the edit and CompoundText,
 * where a blank item reads #, one code stands bare and several go in brackets. They also cover
 * SetFromText parsing, the size line, bulk and per-match actions, team labels, seeded random fill
 * and the input dialog behind btnInput.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

#include "ui/input_window.h"
#include "ui/lot_fs_chip_panel.h"
#include "ui/message_box.h"
#include "ui/modal_helper.h"

using velquor::TChipCell;
using velquor::TfraLotFsChip;
using velquor::TfrmInput;
using velquor::TMessageBox;

namespace {

// Fourteen items in bracket form: 0, (103), 3, (01), 3, 1, (03), 1, 0, (013), 1, (03), 3, 3.
// kHelpComma holds fourteen items in comma form, where the codes of one item are written side by
// side.
const QString kHelpBracket = QStringLiteral("0(103)3(01)31(03)10(013)1(03)33");
const QString kHelpComma = QStringLiteral("310,30,0,31,01,13,3,1,0,3,301,3,01,3");

TChipCell* Cell(TfraLotFsChip& panel, int match, int cell) {
    return panel.findChild<TChipCell*>(QStringLiteral("celChip%1_%2").arg(match).arg(cell));
}

QLineEdit* Edit(TfraLotFsChip& panel, int match) {
    return panel.findChild<QLineEdit*>(QStringLiteral("edtChip%1").arg(match));
}

// "L2" is a left click on cell 2, "R3" a right click on cell 3 (1-based).
void Click(TfraLotFsChip& panel, int match, const QString& clicks) {
    // SkipEmptyParts makes an empty script click nothing; the text after the first letter is the
    // 1-based cell number, and any first letter other than R gives a left click.
    for (const QString& click : clicks.split(u' ', Qt::SkipEmptyParts)) {
        TChipCell* cell = Cell(panel, match, click.mid(1).toInt());
        QVERIFY(cell);
        QTest::mouseClick(cell, click.at(0) == u'R' ? Qt::RightButton : Qt::LeftButton);
    }
}

void ClickButton(TfraLotFsChip& panel, const QString& name) {
    auto* button = panel.findChild<QPushButton*>(name);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// "menu:3:补全" triggers that item of match 3's row menu; anything else is a button.
void Operate(TfraLotFsChip& panel, const QString& operation) {
    const QStringList parts = operation.split(u':');
    if (parts.size() != 3) return ClickButton(panel, operation);
    // CreateMatchMenu takes a 0-based match, so the 1-based number in the operation is lowered by
    // one; the unique_ptr deletes the menu when Operate returns.
    std::unique_ptr<QMenu> menu(panel.CreateMatchMenu(parts[1].toInt() - 1, nullptr));
    QVERIFY(menu);
    for (QAction* action : menu->actions()) {
        if (action->text() != parts[2]) continue;
        // The first action whose text matches is used, and it must be enabled before it is
        // triggered.
        QVERIFY(action->isEnabled());
        action->trigger();
        return;
    }
    QFAIL("no such menu item");
}

QString Repeat(const QString& item, int n) {
    QString text;
    for (int i = 0; i < n; ++i) text += item;
    return text;
}

} // namespace

class TLotFsChipPanelTest : public QObject {
    Q_OBJECT
private slots:
    void clickCycle_data();
    void clickCycle();
    void cellsByKeyboard();
    void cellGridIsOneTabStop();
    void changedOnlyOnChange();
    void sizeLine_data();
    void sizeLine();
    void setFromText_data();
    void setFromText();
    void bankerText();
    void keepBankerAndComplete_data();
    void keepBankerAndComplete();
    void teamLines();
    void randomFill();
    void numberButtonSetsThePanel();
    void numberButtonRefusesAnIncompleteText();
};

void TLotFsChipPanelTest::clickCycle_data() {
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<QString>("item");
    const auto row = [](const char* clicks, const char* item) {
        QTest::newRow(clicks) << QString::fromLatin1(clicks) << QString::fromLatin1(item);
    };
    // The banker, cell 1, cycles 0, 1, 3 and back to 0. A later cell accepts clicks only when the
    // cell before it holds a code, and it steps through the codes not used by earlier cells, in
    // the order 0, 1, 3, then blank.
    row("", "");
    row("L1", "0");
    row("L1 L1", "1");
    row("L1 L1 L1", "3");
    row("L1 L1 L1 L1", "0"); // the banker never becomes blank
    row("L2", "");           // ignored while the banker is blank
    row("L3", "");
    row("L1 L3", "0"); // ignored while cell 2 is blank
    row("L1 L2", "01");
    row("L1 L2 L2", "03");
    row("L1 L2 L2 L2", "0"); // cell 2 cycles back to blank
    row("L1 L2 L2 L2 L2", "01");
    // With banker 1 the free codes are 0 and 3, so one click on cell 2 gives 0; with banker 3 they
    // are 0 and 1, so two clicks give 1.
    row("L1 L1 L2", "10");
    row("L1 L1 L1 L2 L2", "31");
    row("L1 L2 L3", "013");
    row("L1 L2 L2 L3", "031");
    row("L1 L2 L3 L3", "01"); // the last free code, then blank
    row("L1 L2 L3 L1", "1");  // a click clears the cells after it
    row("L1 L2 L3 L2", "03");
    // A right click takes a code out and the item closes up, so R2 on 013 leaves 03.
    row("L1 L2 R2", "0");
    row("L1 L2 L3 R3", "01");
    row("L1 L2 L3 R2", "03");
    row("L1 L2 L2 L3 R2", "01"); // the cell after the cleared one keeps its code
    row("L1 R1", "0");           // the banker is not cleared by a right click
}

void TLotFsChipPanelTest::clickCycle() {
    QFETCH(QString, clicks);
    QFETCH(QString, item);
    TfraLotFsChip panel;
    panel.show();
    Click(panel, 5, clicks);
    QCOMPARE(Edit(panel, 5)->text(), item);
    QCOMPARE(panel.Item(4), item);
    // An empty item prints as #, one code bare and several in brackets; match 5 is index 4, so
    // four # come before it and nine after, e.g. L1 L2 gives ####(01)#########.
    const QString bracketed = item.isEmpty()    ? QStringLiteral("#")
                              : item.size() > 1 ? "(" + item + ")"
                                                : item;
    QCOMPARE(panel.CompoundText(), Repeat("#", 4) + bracketed + Repeat("#", 9));
    for (int m = 1; m <= 14; ++m)
        if (m != 5) QVERIFY(Edit(panel, m)->text().isEmpty());
}

void TLotFsChipPanelTest::cellsByKeyboard() {
    TfraLotFsChip panel;
    panel.show();
    Cell(panel, 2, 1)->setFocus();
    // Space on a focused cell acts as a left click and Delete as a right click; Item is 0-based,
    // so Item(1) is match 2.
    QTest::keyClick(Cell(panel, 2, 1), Qt::Key_Space);
    Cell(panel, 2, 2)->setFocus();
    QTest::keyClick(Cell(panel, 2, 2), Qt::Key_Space);
    QTest::keyClick(Cell(panel, 2, 2), Qt::Key_Space);
    QCOMPARE(panel.Item(1), QStringLiteral("03"));
    QTest::keyClick(Cell(panel, 2, 2), Qt::Key_Delete);
    QCOMPARE(panel.Item(1), QStringLiteral("0"));
}

// Tab enters the 42 cells once and leaves them for the buttons under them;
// the arrow keys move inside, and Tab comes back to the cell last used.
void TLotFsChipPanelTest::cellGridIsOneTabStop() {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QPushButton(QStringLiteral("before"), &window);
    before->setObjectName(QStringLiteral("before"));
    layout->addWidget(before);
    auto* panel = new TfraLotFsChip(&window);
    layout->addWidget(panel);
    window.show();
    // QApplication::focusWidget reports focus only for the active window, so the test waits for
    // activation before pressing keys.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const auto focused = [] {
        QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QString();
    };
    // press sends each key to whichever widget holds focus at that moment, so every step follows
    // the focus the previous one left.
    const auto press = [](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
    };

    before->setFocus();
    press(Qt::Key_Tab);
    QCOMPARE(focused(), QStringLiteral("celChip1_1"));
    press(Qt::Key_Tab);
    QCOMPARE(focused(), QStringLiteral("btnInput"));
    press(Qt::Key_Backtab);
    QCOMPARE(focused(), QStringLiteral("celChip1_1"));

    // Arrows stop at the edges instead of wrapping: Right on the third cell and Left on the first
    // stay put, and Up from row 1 stays on row 1; Home and End jump to the first and third cell of
    // the row.
    const struct {
        int key;
        const char* cell;
    } moves[] = {
        {Qt::Key_Right, "celChip1_2"}, {Qt::Key_Down, "celChip2_2"}, {Qt::Key_End, "celChip2_3"},
        {Qt::Key_Right, "celChip2_3"}, {Qt::Key_Home, "celChip2_1"}, {Qt::Key_Left, "celChip2_1"},
        {Qt::Key_Up, "celChip1_1"},    {Qt::Key_Up, "celChip1_1"},   {Qt::Key_Down, "celChip2_1"}};
    for (const auto& move : moves) {
        press(move.key);
        QCOMPARE(focused(), QString::fromLatin1(move.cell));
    }
    // Codes are still entered with Space and taken back with Delete.
    press(Qt::Key_Space);
    press(Qt::Key_Right);
    press(Qt::Key_Space);
    // Space on celChip2_1 sets banker 0, Right moves to celChip2_2, and Space there adds 1.
    QCOMPARE(panel->Item(1), QStringLiteral("01"));
    press(Qt::Key_Delete);
    QCOMPARE(panel->Item(1), QStringLiteral("0"));

    press(Qt::Key_Tab);
    QCOMPARE(focused(), QStringLiteral("btnInput"));
    press(Qt::Key_Backtab);
    // Backtab returns to celChip2_2, the cell last used, not to celChip1_1 where Tab first
    // entered.
    QCOMPARE(focused(), QStringLiteral("celChip2_2"));
    press(Qt::Key_Backtab);
    QCOMPARE(focused(), QStringLiteral("before"));
    // A click makes its cell the one Tab comes back to.
    QTest::mouseClick(Cell(*panel, 9, 3), Qt::LeftButton);
    before->setFocus();
    press(Qt::Key_Tab);
    QCOMPARE(focused(), QStringLiteral("celChip9_3"));
}

void TLotFsChipPanelTest::changedOnlyOnChange() {
    TfraLotFsChip panel;
    panel.show();
    QSignalSpy changed(&panel, &TfraLotFsChip::changed);
    // With a blank banker, L2 and R2 are both ignored, so no changed signal is sent.
    Click(panel, 1, "L2 R2");
    QCOMPARE(changed.count(), 0);
    Click(panel, 1, "L1");
    QCOMPARE(changed.count(), 1);
    panel.SetFromText(panel.CompoundText());
    QCOMPARE(changed.count(), 1);
    ClickButton(panel, QStringLiteral("btnClearAll"));
    QCOMPARE(changed.count(), 2);
}

void TLotFsChipPanelTest::sizeLine_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<QString>("line");
    QTest::newRow("nothing chosen") << ""
                                    << ""
                                    << "您选择了 0 个号码，共 0 注";
    // A blank match does not multiply the count, so one banker alone makes 1 bet, a double 2 and a
    // triple 3.
    QTest::newRow("one banker") << ""
                                << "L1"
                                << "0 个三选，0 个双选，共 1 注";
    QTest::newRow("one double") << ""
                                << "L1 L2"
                                << "0 个三选，1 个双选，共 2 注";
    QTest::newRow("one triple") << ""
                                << "L1 L2 L3"
                                << "1 个三选，0 个双选，共 3 注";
    // The help example holds two triples and three doubles: 3 × 3 × 2 × 2 × 2 = 72 bets.
    QTest::newRow("help example") << kHelpBracket << ""
                                  << "2 个三选，3 个双选，共 72 注";
    // Fourteen * items each become all three codes, giving 3 to the 14th power, 4782969 bets.
    QTest::newRow("everything") << Repeat("*", 14) << ""
                                << "14 个三选，0 个双选，共 4782969 注";
}

void TLotFsChipPanelTest::sizeLine() {
    QFETCH(QString, text);
    QFETCH(QString, clicks);
    QFETCH(QString, line);
    TfraLotFsChip panel;
    panel.show();
    // The text is applied only when given; the clicks then go to match 1 on top of it.
    if (!text.isEmpty()) panel.SetFromText(text);
    Click(panel, 1, clicks);
    QCOMPARE(panel.findChild<QLabel*>(QStringLiteral("lblSize"))->text(), line);
    QCOMPARE(panel.SizeLine(), line);
}

void TLotFsChipPanelTest::setFromText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<QString>("compound");
    QTest::addColumn<QString>("secondItem");
    QTest::newRow("bracket form") << kHelpBracket << true << kHelpBracket << "103";
    QTest::newRow("comma form") << kHelpComma << true << "(310)(30)0(31)(01)(13)3103(301)3(01)3"
                                << "30";
    // Blanks around codes are trimmed, an empty item and # both mean blank, * means all three
    // codes, and single-code items stay unbracketed.
    QTest::newRow("comma form with blanks and empties")
        << " 3 , ,10,#,*,3,3,3,3,3,3,3,3,3" << true << "3#(10)#(013)333333333"
        << "";
    // Repeated codes are kept once, in order of first appearance: (33) becomes 3 and (1010)
    // becomes (10).
    QTest::newRow("repeated codes kept once")
        << "(33)(1010)333333333333" << true << "3(10)333333333333"
        << "10";
    // Fewer than fourteen items returns false, but the items read are still applied and the rest
    // are left blank.
    QTest::newRow("fewer than 14 items") << "3,1,0" << false << "310###########"
                                         << "1";
    QTest::newRow("empty text") << "" << false << Repeat("#", 14) << "";
}

void TLotFsChipPanelTest::setFromText() {
    QFETCH(QString, text);
    QFETCH(bool, complete);
    QFETCH(QString, compound);
    QFETCH(QString, secondItem);
    TfraLotFsChip panel;
    // Every match is first filled with all three codes, so any place the new text leaves blank
    // shows that the old content was replaced, not kept.
    panel.SetFromText(QStringLiteral("(013)(013)(013)(013)(013)(013)(013)(013)(013)(013)(013)"
                                     "(013)(013)(013)"));
    QCOMPARE(panel.SetFromText(text), complete);
    QCOMPARE(panel.CompoundText(), compound);
    QCOMPARE(Edit(panel, 2)->text(), secondItem);
}

void TLotFsChipPanelTest::bankerText() {
    TfraLotFsChip panel;
    QVERIFY(panel.SetFromText(QStringLiteral("(31)#(013)01111111111")));
    // BankerText takes the first code of each item and # for a blank one: (31) gives 3 and (013)
    // gives 0.
    QCOMPARE(panel.BankerText(), QStringLiteral("3#001111111111"));
}

void TLotFsChipPanelTest::keepBankerAndComplete_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("compound");
    // Every row starts from the help's bracket example.
    QTest::newRow("keep all bankers") << "btnKeepBanker"
                                      << "01303101001033";
    // Completing keeps each item's codes in their order and appends the missing ones in the order
    // 0, 1, 3: 3 becomes (301) and (03) becomes (031).
    QTest::newRow("complete all") << "btnComplete"
                                  << "(013)(103)(301)(013)(301)(103)(031)(103)(013)(013)(103)(031)"
                                     "(301)(301)";
    QTest::newRow("keep banker of match 2") << "menu:2:保留胆码"
                                            << "013(01)31(03)10(013)1(03)33";
    QTest::newRow("complete match 4") << "menu:4:补全"
                                      << "0(103)3(013)31(03)10(013)1(03)33";
    QTest::newRow("complete a full match") << "menu:10:补全" << kHelpBracket;
    QTest::newRow("clear match 1") << "menu:1:清除"
                                   << "#(103)3(01)31(03)10(013)1(03)33";
    QTest::newRow("select all") << "btnSelectAll" << Repeat("(013)", 14);
    QTest::newRow("clear all") << "btnClearAll" << Repeat("#", 14);
}

void TLotFsChipPanelTest::keepBankerAndComplete() {
    QFETCH(QString, operation);
    QFETCH(QString, compound);
    TfraLotFsChip panel;
    panel.show();
    QVERIFY(panel.SetFromText(kHelpBracket));
    Operate(panel, operation);
    QCOMPARE(panel.CompoundText(), compound);
}

void TLotFsChipPanelTest::teamLines() {
    TfraLotFsChip panel;
    panel.show();
    auto* team3 = panel.findChild<QLabel*>(QStringLiteral("lblTeam3"));
    QVERIFY(team3);
    QCOMPARE(team3->text(), QStringLiteral("主队 VS 客队"));

    QSignalSpy clicked(&panel, &TfraLotFsChip::teamClicked);
    QTest::mouseClick(team3, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toInt(), 3);

    auto names = std::make_shared<velquor::TListMatchNames>();
    // SetTeams takes a 0-based index, so index 2 names match 3, while match 4 keeps the
    // placeholder.
    names->SetTeams(2, QStringLiteral("北京国安"), QStringLiteral("上海申花"));
    panel.SetMatchNames(names);
    QCOMPARE(team3->text(), QStringLiteral("北京国安 VS 上海申花"));
    QCOMPARE(panel.findChild<QLabel*>(QStringLiteral("lblTeam4"))->text(),
             QStringLiteral("主队 VS 客队"));
    // After the shared list changes, RefreshTeams is called, and an empty away name shows the
    // placeholder on that side.
    names->SetTeams(2, QStringLiteral("山东泰山"), QString());
    panel.RefreshTeams();
    QCOMPARE(team3->text(), QStringLiteral("山东泰山 VS 客队"));
}

void TLotFsChipPanelTest::randomFill() {
    TfraLotFsChip first, second;
    first.RandomFill(20240601u);
    second.RandomFill(20240601u);
    QCOMPARE(first.CompoundText(), second.CompoundText());
    for (int m = 0; m < 14; ++m) {
        const QString item = first.Item(m);
        QVERIFY2(item.size() >= 1 && item.size() <= 3, qPrintable(item));
        for (int i = 0; i < item.size(); ++i) {
            QVERIFY(QStringLiteral("013").contains(item.at(i)));
            // indexOf matching the position means the code does not appear earlier, so every item
            // holds one to three distinct codes from 013.
            QCOMPARE(item.indexOf(item.at(i)), i);
        }
    }
    QVERIFY(first.SizeLine().endsWith(QStringLiteral(" 注")));
}

void TLotFsChipPanelTest::numberButtonSetsThePanel() {
    TfraLotFsChip panel;
    panel.show();
    Click(panel, 1, "L1 L2");
    QString preset;
    QString title;
    // The handler is set up before btnInput is clicked; it records the dialog's title and preset
    // text, types the comma form and presses OK.
    velquor::test::WhenModal<TfrmInput>([&](TfrmInput* dialog) {
        title = dialog->windowTitle();
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("edtVal"));
        preset = edit->text();
        edit->clear();
        QTest::keyClicks(edit, kHelpComma);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
    });
    ClickButton(panel, QStringLiteral("btnInput"));
    QCOMPARE(title, QStringLiteral("输入投注"));
    // The dialog opens with the panel's current compound: (01) for match 1 after L1 L2, and # for
    // the other thirteen.
    QCOMPARE(preset, QStringLiteral("(01)") + Repeat("#", 13));
    QCOMPARE(panel.CompoundText(), QStringLiteral("(310)(30)0(31)(01)(13)3103(301)3(01)3"));
    QCOMPARE(Edit(panel, 1)->text(), QStringLiteral("310"));
}

void TLotFsChipPanelTest::numberButtonRefusesAnIncompleteText() {
    TfraLotFsChip panel;
    panel.show();
    panel.SetFromText(kHelpBracket);
    TMessageBox::TScript script;
    QString secondText;
    velquor::test::WhenModal<TfrmInput>([&](TfrmInput* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("edtVal"));
        edit->clear();
        QTest::keyClicks(edit, "3 10 1");
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
        // The same dialog comes back with what was typed.
        velquor::test::WhenModal<TfrmInput>([&](TfrmInput* again) {
            secondText = again->Text();
            QTest::mouseClick(again->findChild<QPushButton*>(QStringLiteral("btnCancel")),
                              Qt::LeftButton);
        });
    });
    // Blanks separate items like commas, so 3 10 1 is three items. The warning gives that count
    // and the bracket form, and the dialog reopens with the comma form. Cancel there makes
    // InputNumbers return false with the panel unchanged.
    QVERIFY(!panel.InputNumbers());
    QCOMPARE(script.Shown().size(), 1);
    QCOMPARE(script.Shown().at(0).Kind, velquor::TMessageKind::Warning);
    QCOMPARE(script.LastText(), QStringLiteral("3(10)1 包含 3 场比赛结果！"));
    QCOMPARE(secondText, QStringLiteral("3,10,1"));
    QCOMPARE(panel.CompoundText(), kHelpBracket);
}

VELQUOR_WINDOW_TEST(TLotFsChipPanelTest);
#include "lot_fs_chip_panel_wtest.moc"
