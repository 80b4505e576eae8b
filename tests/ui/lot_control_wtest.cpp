/*
 * Checks the input rules that TLotControl::AttachChipEdit puts on a QLineEdit, once through typed
 * keys and once through setText. Each row attaches a fresh edit and compares the text that is
 * left. Only 3, 1, 0, * and # are kept, everything else is dropped, and no more than fourteen
 * characters remain, counted from the front. A last case checks that the caret lands at the end
 * after an accepted or a refused key.
 */
#include <QLineEdit>
#include <QTest>

#include "ui/lot_control.h"

using velquor::TLotControl;

class TLotControlTest : public QObject {
    Q_OBJECT
private slots:
    void typingKeepsOnlyBetCharacters_data();
    void typingKeepsOnlyBetCharacters();
    void settingTextIsCleanedToo_data();
    void settingTextIsCleanedToo();
    void caretEndsAtTheEnd();
};

void TLotControlTest::typingKeepsOnlyBetCharacters_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("valid codes") << "3101"
                                 << "3101";
    QTest::newRow("letter removed") << "31a0"
                                    << "310";
    QTest::newRow("blank removed") << "3 1 0"
                                   << "310";
    QTest::newRow("brackets removed") << "3(10)"
                                      << "310";
    QTest::newRow("comma and 2 removed") << "2,3,1"
                                         << "31";
    QTest::newRow("wildcard and empty kept") << "*#3"
                                             << "*#3";
    // Fifteen valid keys give fourteen characters: the last key is refused, so the first fourteen
    // stay.
    QTest::newRow("fifteenth character dropped") << "310310310310310"
                                                 << "31031031031031";
}

void TLotControlTest::typingKeepsOnlyBetCharacters() {
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QLineEdit edit;
    TLotControl::AttachChipEdit(&edit);
    edit.show();
    QTest::keyClicks(&edit, typed);
    QCOMPARE(edit.text(), expected);
}

void TLotControlTest::settingTextIsCleanedToo_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("expected");
    QTest::newRow("20 valid characters keep 14") << "31031031031031031031"
                                                 << "31031031031031";
    QTest::newRow("surrounding blanks trimmed") << "  3100  "
                                                << "3100";
    QTest::newRow("mixed junk") << "3-1-0 x 3\t1"
                                << "31031";
    QTest::newRow("nothing valid") << "abc"
                                   << "";
    // The 1 inside the leading junk is a valid code, so it takes the first place; with the
    // fourteen 3s that makes fifteen, and the last 3 is cut.
    QTest::newRow("junk before 14 codes") << "第1期:33333333333333"
                                          << "13333333333333";
}

void TLotControlTest::settingTextIsCleanedToo() {
    QFETCH(QString, pasted);
    QFETCH(QString, expected);
    QLineEdit edit;
    TLotControl::AttachChipEdit(&edit);
    edit.setText(pasted);
    QCOMPARE(edit.text(), expected);
}

void TLotControlTest::caretEndsAtTheEnd() {
    QLineEdit edit;
    TLotControl::AttachChipEdit(&edit);
    edit.show();
    QTest::keyClicks(&edit, "3333");
    // Inserting 0 at position 1 of 3333 gives 30333, yet the caret goes to 5, the end, not to 2;
    // the refused x at position 0 moves it there too.
    edit.setCursorPosition(1);
    QTest::keyClicks(&edit, "0");
    QCOMPARE(edit.text(), QStringLiteral("30333"));
    QCOMPARE(edit.cursorPosition(), 5);
    edit.setCursorPosition(0);
    QTest::keyClicks(&edit, "x");
    QCOMPARE(edit.text(), QStringLiteral("30333"));
    QCOMPARE(edit.cursorPosition(), 5);
}

VELQUOR_WINDOW_TEST(TLotControlTest);
#include "lot_control_wtest.moc"
