/*
 * Checks TfraLotCodeChip, a grid of cells named celCode<match>_<code> for 14 matches and the codes
 * 3, 1 and 0. It covers what clicking cells and the header buttons btnAll3, btnAll1, btnAll0 and
 * btnInvert does to the first match's text field and to CompoundText. It also covers how
 * SetFromText parses text, that the changed and teamClicked signals fire, and how keyboard focus
 * moves among the cells. Operate turns a short step script into clicks, so each table row
 * describes a sequence of user actions.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "ui/lot_code_chip_panel.h"

using velquor::TChipCell;
using velquor::TfraLotCodeChip;

namespace {

QString Repeat(const QString& item, int n) {
    QString text;
    for (int i = 0; i < n; ++i) text += item;
    return text;
}

// Clicks given as "match:code" pairs, e.g. "1:3 1:0"; "all3" and "invert" are
// the header buttons.
void Operate(TfraLotCodeChip& panel, const QString& steps) {
    // Steps are split on blanks. "invert" clicks btnInvert and "allN" clicks btnAllN; anything
    // else is read as match:code. A step naming no widget fails through QVERIFY2, which returns
    // from Operate only.
    for (const QString& step : steps.split(u' ', Qt::SkipEmptyParts)) {
        QWidget* target = nullptr;
        if (step == u"invert") {
            target = panel.findChild<QAbstractButton*>(QStringLiteral("btnInvert"));
        } else if (step.startsWith(u"all")) {
            target = panel.findChild<QAbstractButton*>(QStringLiteral("btnAll") + step.mid(3));
        } else {
            const QStringList parts = step.split(u':');
            target = panel.findChild<TChipCell*>(
                QStringLiteral("celCode%1_%2").arg(parts.value(0), parts.value(1)));
        }
        QVERIFY2(target, qPrintable(step));
        QTest::mouseClick(target, Qt::LeftButton);
    }
}

} // namespace

class TLotCodeChipPanelTest : public QObject {
    Q_OBJECT
private slots:
    void operations_data();
    void operations();
    void setFromText_data();
    void setFromText();
    void cellsShowTheirState();
    void teamLineClicks();
    void cellsAreOneTabStop();
};

// preset is text given to SetFromText before the steps. firstItem is what edtChip1 shows
// afterwards. compound is the full 14-item text, with several codes in brackets and "#" for none.
void TLotCodeChipPanelTest::operations_data() {
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("firstItem");
    QTest::addColumn<QString>("compound");
    const QString empty = Repeat("#", 14);
    // Codes appear in the order they were clicked, so 3 then 0 gives "30".
    QTest::newRow("codes in click order") << ""
                                          << "1:3 1:0"
                                          << "30"
                                          << "(30)" + Repeat("#", 13);
    QTest::newRow("second click switches off") << ""
                                               << "1:3 1:0 1:3"
                                               << "0"
                                               << "0" + Repeat("#", 13);
    QTest::newRow("全 switches a column on") << ""
                                             << "all1"
                                             << "1" << Repeat("1", 14);
    QTest::newRow("全 twice switches it off") << ""
                                              << "all1 all1"
                                              << "" << empty;
    // Because the first match already has 3, the button removes 3 from every match: "3" becomes
    // "#" and each "(31)" becomes "1".
    QTest::newRow("全 with the first match on switches off") << "3" + Repeat("(31)", 13) << "all3"
                                                             << ""
                                                             << "#" + Repeat("1", 13);
    // A column button appends its code after codes already chosen, giving "03" in match 1 and "3"
    // in all the others.
    QTest::newRow("全 adds after earlier codes") << ""
                                                 << "1:0 all3"
                                                 << "03"
                                                 << "(03)" + Repeat("3", 13);
    QTest::newRow("反 of nothing is everything") << ""
                                                 << "invert"
                                                 << "013" << Repeat("(013)", 14);
    // Inversion takes each match's complement: "3" gives "01", "(10)" gives "3", and "*" gives
    // "#".
    QTest::newRow("反 inverts each match") << "3(10)*" + Repeat("#", 11) << "invert"
                                           << "01"
                                           << "(01)3#" + Repeat("(013)", 11);
    // Inverting twice restores the choice but reorders it: clicks of 3 then 1 come back as "13".
    QTest::newRow("反 twice restores the codes in 0, 1, 3 order") << ""
                                                                  << "1:3 1:1 invert invert"
                                                                  << "13"
                                                                  << "(13)" + Repeat("#", 13);
}

void TLotCodeChipPanelTest::operations() {
    QFETCH(QString, preset);
    QFETCH(QString, steps);
    QFETCH(QString, firstItem);
    QFETCH(QString, compound);
    TfraLotCodeChip panel;
    panel.show();
    // The preset is applied after the panel is shown.
    if (!preset.isEmpty()) QVERIFY(panel.SetFromText(preset));
    Operate(panel, steps);
    QCOMPARE(panel.findChild<QLineEdit*>(QStringLiteral("edtChip1"))->text(), firstItem);
    QCOMPARE(panel.CompoundText(), compound);
}

void TLotCodeChipPanelTest::setFromText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<QString>("compound");
    QTest::newRow("bracket form") << "0(103)3(01)31(03)10(013)1(03)33" << true
                                  << "0(103)3(01)31(03)10(013)1(03)33";
    QTest::newRow("# clears and * selects all")
        << "#,*,3,1,0,3,1,0,3,1,0,3,1,0" << true << "#(013)310310310310";
    // Fewer than 14 items makes SetFromText return false, and the remaining matches are cleared to
    // "#".
    QTest::newRow("fewer than 14 items") << "3,1" << false << "31" + Repeat("#", 12);
}

void TLotCodeChipPanelTest::setFromText() {
    QFETCH(QString, text);
    QFETCH(bool, complete);
    QFETCH(QString, compound);
    TfraLotCodeChip panel;
    // Every test starts from all codes chosen, so each row's text is a real change. The spy is
    // created afterwards, so it counts only the call under test.
    panel.SetFromText(Repeat("*", 14));
    QSignalSpy changed(&panel, &TfraLotCodeChip::changed);
    QCOMPARE(panel.SetFromText(text), complete);
    QCOMPARE(panel.CompoundText(), compound);
    // One call emits changed exactly once, however many matches it sets.
    QCOMPARE(changed.count(), 1);
}

void TLotCodeChipPanelTest::cellsShowTheirState() {
    TfraLotCodeChip panel;
    panel.show();
    Operate(panel, "2:1");
    auto look = [&](const char* name) { return panel.findChild<TChipCell*>(name)->Look(); };
    QCOMPARE(look("celCode2_1"), TChipCell::TLook::Chosen);
    QCOMPARE(look("celCode2_3"), TChipCell::TLook::Plain);
    QCOMPARE(look("celCode1_1"), TChipCell::TLook::Plain);
    // Clicking celCode2_1 selects code 1 at Selected index 1, so Selected counts matches from 0
    // while cell names count from 1.
    QVERIFY(panel.Selected(1, '1'));
    QVERIFY(!panel.Selected(1, '3'));
}

void TLotCodeChipPanelTest::teamLineClicks() {
    TfraLotCodeChip panel;
    panel.show();
    QSignalSpy clicked(&panel, &TfraLotCodeChip::teamClicked);
    auto* team = panel.findChild<QLabel*>(QStringLiteral("lblTeam14"));
    QCOMPARE(team->text(), QStringLiteral("主队 VS 客队"));
    QTest::mouseClick(team, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    // Clicking the team label of match 14 emits teamClicked with 14.
    QCOMPARE(clicked.at(0).at(0).toInt(), 14);
}

// The 42 cells take one Tab stop; the arrow keys move between them, and Space
// still toggles the code under the focus.
void TLotCodeChipPanelTest::cellsAreOneTabStop() {
    TfraLotCodeChip panel;
    panel.show();
    // Waits for activation so focus and key events reach the cells.
    QVERIFY(QTest::qWaitForWindowActive(&panel));
    int stops = 0;
    for (const TChipCell* cell : panel.findChildren<TChipCell*>())
        if (cell->focusPolicy() & Qt::TabFocus) ++stops;
    QCOMPARE(stops, 1);
    auto* first = panel.findChild<TChipCell*>(QStringLiteral("celCode1_3"));
    first->setFocus();
    // Down moves to the same code in the next match (celCode2_3). Right then moves to the next
    // code in that match, celCode2_1, so the codes run 3, 1, 0 from left to right.
    QTest::keyClick(first, Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("celCode2_1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // Space selects the focused code, so the second match's item, at index 1, reads "1".
    QCOMPARE(panel.Item(1), QStringLiteral("1"));
}

VELQUOR_WINDOW_TEST(TLotCodeChipPanelTest);
#include "lot_code_chip_panel_wtest.moc"
