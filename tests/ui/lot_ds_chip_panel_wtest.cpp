/*
 * Checks TfraLotDsChip, whose Pattern holds one code per match for fourteen matches, with *
 * meaning any code. Codes are set per match through the combo boxes cbxChip1 to cbxChip14, or all
 * at once through cbxAll, all reached by object name through Box. The tests cover the all-*
 * default, cbxAll writing one code into every match, and a single box changing only its own place
 * with one changed signal each. They also cover how SetPattern reads text of the wrong length or
 * with other characters.
 */
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "ui/lot_ds_chip_panel.h"

using velquor::TfraLotDsChip;

namespace {

// Returns null when the panel has no combo box of that name.
QComboBox* Box(TfraLotDsChip& panel, const QString& name) {
    return panel.findChild<QComboBox*>(name);
}

} // namespace

class TLotDsChipPanelTest : public QObject {
    Q_OBJECT
private slots:
    void defaultIsAnyCode();
    void allListSetsEveryMatch_data();
    void allListSetsEveryMatch();
    void singleMatchChoice();
    void setPattern_data();
    void setPattern();
};

void TLotDsChipPanelTest::defaultIsAnyCode() {
    TfraLotDsChip panel;
    QCOMPARE(panel.Pattern(), QString(14, u'*'));
    QStringList choices;
    for (int i = 0; i < Box(panel, "cbxChip1")->count(); ++i)
        choices << Box(panel, "cbxChip1")->itemText(i);
    QCOMPARE(choices, QStringList({"*", "0", "1", "3"}));
    QCOMPARE(panel.findChild<QLabel*>(QStringLiteral("lblTeam1"))->text(),
             QStringLiteral("主队 VS 客队"));
}

void TLotDsChipPanelTest::allListSetsEveryMatch_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("pattern");
    // The rows step cbxAll through the order *, 0, 1, 3 starting from *: one Down gives 0, three
    // give 3, and Down, Down, Up ends back on 0.
    QTest::newRow("one down: 0") << "D" << QString(14, u'0');
    QTest::newRow("three down: 3") << "DDD" << QString(14, u'3');
    QTest::newRow("down twice and back up: 0") << "DDU" << QString(14, u'0');
    QTest::newRow("typed 1") << "1" << QString(14, u'1');
}

void TLotDsChipPanelTest::allListSetsEveryMatch() {
    QFETCH(QString, keys);
    QFETCH(QString, pattern);
    TfraLotDsChip panel;
    panel.show();
    // Starting from mixed codes makes a uniform result show that cbxAll overwrote every match; the
    // spy is made afterwards so this setup is not counted.
    panel.SetPattern(QStringLiteral("3103103103103*"));
    QSignalSpy changed(&panel, &TfraLotDsChip::changed);
    QComboBox* all = Box(panel, "cbxAll");
    QVERIFY(all);
    for (const QChar key : keys) {
        if (key == u'D')
            QTest::keyClick(all, Qt::Key_Down);
        else if (key == u'U')
            QTest::keyClick(all, Qt::Key_Up);
        else
            QTest::keyClicks(all, QString(key));
    }
    QCOMPARE(panel.Pattern(), pattern);
    QVERIFY(changed.count() >= 1);
}

void TLotDsChipPanelTest::singleMatchChoice() {
    TfraLotDsChip panel;
    panel.show();
    QSignalSpy changed(&panel, &TfraLotDsChip::changed);
    QTest::keyClicks(Box(panel, "cbxChip3"), "3");
    QTest::keyClick(Box(panel, "cbxChip14"), Qt::Key_Down);
    QCOMPARE(panel.Pattern(), QStringLiteral("**3**********0"));
    QCOMPARE(changed.count(), 2);
}

void TLotDsChipPanelTest::setPattern_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("full pattern") << "31031031031031"
                                  << "31031031031031";
    // Characters are read place by place: #, 2, x and ( each become * where they stand, and the
    // digits around them keep their places.
    QTest::newRow("foreign characters read as *") << "3#2x103103103("
                                                  << "3***103103103*";
    QTest::newRow("short text") << "31"
                                << "31************";
    QTest::newRow("long text cut") << "0000000000000011"
                                   << "00000000000000";
}

void TLotDsChipPanelTest::setPattern() {
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    TfraLotDsChip panel;
    panel.SetPattern(text);
    QCOMPARE(panel.Pattern(), pattern);
}

VELQUOR_WINDOW_TEST(TLotDsChipPanelTest);
#include "lot_ds_chip_panel_wtest.moc"
