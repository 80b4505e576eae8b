/*
 * Tests the result-adjust dialog, whose three tabs rewrite the bets in the current store. One tab
 * replaces the code at a match position, one replaces a substring, and one forces the share of
 * each code at a match to chosen percentages. Each Fixture loads the given fourteen-character bets
 * and opens the dialog, and Texts() reads the store back in order. Bad input produces one warning
 * through TMessageBox::TScript and leaves the store untouched. Frequency adjustment needs the
 * statistics step first, which fills the chart, the match combo and the coupled percentage
 * spinners.
 */
#include <QBarSet>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTest>

#include "app/workbench.h"
#include "bets/windows/result_adjust_window.h"
#include "ui/message_box.h"
#include "ui/window_test_support.h"

using velquor::TfrmResultAdjust;
using velquor::TMessageBox;
using velquor::TMessageKind;
using velquor::TWorkbench;

namespace {

struct Fixture {
    explicit Fixture(const QStringList& texts) {
        workbench.CreateStores();
        for (const QString& t : texts) workbench.CurrentStore->AddText(t.toStdString());
        window = std::make_unique<TfrmResultAdjust>(workbench);
        window->show();
    }
    // Returns the store's bets as text in stored order.
    QStringList Texts() const {
        std::vector<std::string> list;
        workbench.CurrentStore->GetTextList(list, false);
        QStringList texts;
        for (const auto& t : list) texts << QString::fromStdString(t);
        return texts;
    }
    template <class T> T* Find(const char* name) const {
        return velquor::test::FindChild<T>(*window, name);
    }
    void Click(const char* name) const {
        QTest::mouseClick(Find<QAbstractButton>(name), Qt::LeftButton);
    }

    TWorkbench workbench;
    std::unique_ptr<TfrmResultAdjust> window;
};

// Two bets, one all code 3 and one all code 1, used where nothing else about the contents matters.
const QStringList kTwo{QStringLiteral("33333333333333"), QStringLiteral("11111111111111")};

} // namespace

class TResultAdjustWindowTest : public QObject {
    Q_OBJECT
private slots:
    void pages();
    void replaceMatch();
    void replaceOnlyTheSelection();
    void replaceText();
    void refusals_data();
    void refusals();
    void frequencyChartAndAdjustment();
    void coupledSpinners();
};

void TResultAdjustWindowTest::pages() {
    Fixture f(kTwo);
    QCOMPARE(f.window->windowTitle(), QStringLiteral("投注结果替换"));
    auto* pages = f.Find<QTabWidget>("pgcAdjust");
    QStringList titles;
    for (int i = 0; i < pages->count(); ++i) titles << pages->tabText(i);
    QCOMPARE(titles, QStringList({"场次替换", "子串替换", "号码频率调整"}));
    // Index 13 is the fourteenth and last match.
    QCOMPARE(f.Find<QComboBox>("cbxMatch")->itemText(13), QStringLiteral("第14场"));
    // Replacing only selected bets is unavailable until a selection is set.
    QVERIFY(!f.Find<QRadioButton>("rdoSelected")->isEnabled());
    // the lottery has no code 2: its box stays in the row but cannot be ticked
    auto* two = f.Find<QCheckBox>("chkItem2");
    QVERIFY(two->isVisible());
    QVERIFY(!two->isEnabled());
    QVERIFY(two->toolTip().contains(QStringLiteral("没有号码 2")));
    f.Click("chkItem2");
    QVERIFY(!two->isChecked());
}

void TResultAdjustWindowTest::replaceMatch() {
    Fixture f(kTwo);
    QSignalSpy changed(f.window.get(), &TfrmResultAdjust::resultChanged);
    // With the match combo untouched, the first position is replaced, and two ticked codes turn
    // each bet into two, so 2 bets become 4; although 3 is ticked before 0, each source bet yields
    // its code 0 copy first.
    f.Click("chkItem3");
    f.Click("chkItem0");
    f.Click("btnReplaceMatch");
    QCOMPARE(f.Texts(),
             QStringList({"03333333333333", "33333333333333", "01111111111111", "31111111111111"}));
    QCOMPARE(f.workbench.CurrentStore->TotalBets(), 4);
    QCOMPARE(changed.count(), 1);

    // only where match 14 is 1, now a "#"
    f.Click("chkItem0");
    f.Click("chkItem3");
    f.Click("chkItemSharp");
    // Index 13 picks the last match; with one ticked code, each qualifying bet is rewritten in
    // place and the count stays 4.
    f.Find<QComboBox>("cbxMatch")->setCurrentIndex(13);
    f.Click("rdoCondition");
    f.Find<QComboBox>("cbxCondition")->setCurrentIndex(1);
    f.Click("btnReplaceMatch");
    QCOMPARE(f.Texts(),
             QStringList({"03333333333333", "33333333333333", "0111111111111#", "3111111111111#"}));
    QCOMPARE(f.workbench.CurrentStore->TotalBets(), 4);
}

void TResultAdjustWindowTest::replaceOnlyTheSelection() {
    Fixture f({"33333333333333", "33333333333333", "33333333333333"});
    // With a selection set, only the second and third bets are rewritten, and the first keeps code
    // 3 at the first match.
    f.window->SetSelection(2, 3);
    QVERIFY(f.Find<QRadioButton>("rdoSelected")->isEnabled());
    f.Click("rdoSelected");
    f.Click("chkItem1");
    f.Click("btnReplaceMatch");
    QCOMPARE(f.Texts(), QStringList({"33333333333333", "13333333333333", "13333333333333"}));
}

void TResultAdjustWindowTest::replaceText() {
    Fixture f(kTwo);
    f.Find<QTabWidget>("pgcAdjust")->setCurrentIndex(1);
    auto* find = f.Find<QLineEdit>("edtFind");
    QTest::keyClicks(find, "3a3 2");
    QCOMPARE(find->text(), QStringLiteral("33")); // only #, 0, 1 and 3 are typed
    QTest::keyClicks(f.Find<QLineEdit>("edtReplace"), "#0");
    // Each non-overlapping "33" becomes "#0", so the 14 threes give 7 pairs; the all-1 bet
    // contains no "33" and stays as it is.
    f.Click("btnReplaceText");
    QCOMPARE(f.Texts(), QStringList({"#0#0#0#0#0#0#0", "11111111111111"}));
}

// Each row fills the two text boxes and names the button to press; the rows that test ticks or
// statistics leave both boxes empty.
void TResultAdjustWindowTest::refusals_data() {
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing ticked") << ""
                                    << ""
                                    << "btnReplaceMatch"
                                    << "对不起，请选择替换结果串！";
    QTest::newRow("empty search text") << ""
                                       << "1"
                                       << "btnReplaceText"
                                       << "对不起，替换结果串不能为空！";
    QTest::newRow("different lengths") << "33"
                                       << "1"
                                       << "btnReplaceText"
                                       << "对不起，替换结果串与被替换串必须等长！";
    QTest::newRow("adjusting before statistics") << ""
                                                 << ""
                                                 << "btnAdjust"
                                                 << "对不起，请先执行号码频率统计！";
}

void TResultAdjustWindowTest::refusals() {
    QFETCH(QString, find);
    QFETCH(QString, replacement);
    QFETCH(QString, button);
    QFETCH(QString, message);
    Fixture f(kTwo);
    TMessageBox::TScript script;
    QSignalSpy changed(f.window.get(), &TfrmResultAdjust::resultChanged);
    f.Find<QLineEdit>("edtFind")->setText(find);
    f.Find<QLineEdit>("edtReplace")->setText(replacement);
    f.Click(button.toLatin1().constData());
    QCOMPARE(script.Shown().size(), 1);
    QCOMPARE(script.Shown().front().Kind, TMessageKind::Warning);
    QCOMPARE(script.LastText(), message);
    // Every refusal leaves both bets unchanged and emits nothing.
    QCOMPARE(f.Texts(), kTwo);
    QCOMPARE(changed.count(), 0);
}

void TResultAdjustWindowTest::frequencyChartAndAdjustment() {
    Fixture f({"03333333333333", "13333333333333", "33333333333333", "33333333333333"});
    f.Find<QTabWidget>("pgcAdjust")->setCurrentIndex(2);
    TMessageBox::TScript script;
    auto* match = f.Find<QComboBox>("cbxFreqMatch");
    // Changing the match before the statistics exist warns and keeps the combo at no selection,
    // index -1.
    QTest::keyClick(match, Qt::Key_Down); // choosing a match before the statistics
    QCOMPARE(script.LastText(), QStringLiteral("对不起，请先执行号码频率统计！"));
    QCOMPARE(match->currentIndex(), -1);

    f.Click("btnFrequency");
    QVERIFY(f.window->Frequency());
    auto series = f.window->Chart()->series();
    QCOMPARE(series.size(), 1);
    auto* bars = qobject_cast<QAbstractBarSeries*>(series.front());
    // There is one bar set per code the lottery has, codes 0, 1 and 3, so index 2 holds code 3;
    // each set has one bar per match.
    QCOMPARE(bars->count(), 3);
    QCOMPARE(bars->barSets()[0]->label(), QStringLiteral("0"));
    QCOMPARE(bars->barSets()[0]->count(), 14);
    // Values are percent of bets: code 3 is at the first match in 2 of 4 bets, giving 50, and at
    // the second match in all 4, giving 100.
    QCOMPARE(bars->barSets()[2]->at(0), 50.0);
    QCOMPARE(bars->barSets()[2]->at(1), 100.0);
    QCOMPARE(f.window->Chart()->title(), QStringLiteral("号码出现频率(%)"));
    // Ticking chkStack swaps the series for a stacked one.
    f.Click("chkStack");
    QVERIFY(qobject_cast<QStackedBarSeries*>(f.window->Chart()->series().front()));

    // The statistics select the first match, and spnLoss, spnDraw and spnWin take 25, 25 and 50,
    // the shares of codes 0, 1 and 3 there (1, 1 and 2 of 4 bets).
    QCOMPARE(match->currentIndex(), 0);
    QCOMPARE(f.Find<QSpinBox>("spnLoss")->value(), 25);
    QCOMPARE(f.Find<QSpinBox>("spnDraw")->value(), 25);
    QCOMPARE(f.Find<QSpinBox>("spnWin")->value(), 50);
    QCOMPARE(f.Find<QSpinBox>("spnGoal2")->value(), 0);
    QVERIFY(!f.Find<QSpinBox>("spnGoal2")->isEnabled());

    // Loss at 100 drives the other two spinners to 0, so the adjustment rewrites the first match
    // of every bet to code 0.
    f.Find<QSpinBox>("spnLoss")->setValue(100);
    f.Click("btnAdjust");
    QCOMPARE(f.Texts(),
             QStringList({"03333333333333", "03333333333333", "03333333333333", "03333333333333"}));
    QCOMPARE(f.window->Frequency()->Counts[0][0], 4); // the statistics follow the result
    // The only message shown is the earlier warning, so the adjustment itself shows none.
    QCOMPARE(script.Shown().size(), 1);
}

void TResultAdjustWindowTest::coupledSpinners() {
    Fixture f(kTwo);
    auto* loss = f.Find<QSpinBox>("spnLoss");
    auto* draw = f.Find<QSpinBox>("spnDraw");
    auto* win = f.Find<QSpinBox>("spnWin");
    // Setting loss gives draw the remainder up to 100 and zeroes win, so 30 gives 70 and 0.
    loss->setValue(30);
    QCOMPARE(draw->value(), 70);
    QCOMPARE(win->value(), 0);
    // Setting draw leaves loss alone and gives win the rest, so 30 + 50 leaves 20.
    draw->setValue(50);
    QCOMPARE(win->value(), 20);
    QCOMPARE(loss->maximum(), 100);
}

VELQUOR_WINDOW_TEST(TResultAdjustWindowTest);
#include "result_adjust_window_wtest.moc"
