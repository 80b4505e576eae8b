/*
 * Qt tests for the common-filter page TfrmCommFlt, whose 15 rows each pair an on checkbox, a
 * tolerance checkbox, min and max combo boxes and a label, all found by object name plus row
 * number. They check the rows' defaults, the rule that enables a row's widgets, the round trip
 * between the widgets and the "indicator:min~max;" filter text and the "indicator|" tolerance
 * text, and that the modified signal follows user actions only. The batch assistant is driven
 * through a subclass that hands over a fixed sample, and the per-row assistant through a callback
 * reached by clicking a row's label. Messages are read from a TMessageBox::TScript alive during
 * each test.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "core/a_chip_func.h"
#include "filters/windows/comm_flt_page.h"
#include "ui/message_box.h"

using velquor::TfrmCommFlt;
using velquor::TfrmCommFltBase;
using velquor::TMessageBox;
using velquor::TMessageKind;

namespace {

// Object names are a kind prefix followed by the row number, 1 to 15; a name not found gives null,
// and the test then dereferences it.
template <class T> T* Row(QWidget& page, const char* kind, int row) {
    return page.findChild<T*>(QString::fromLatin1(kind) + QString::number(row));
}

QCheckBox* Enable(QWidget& page, int row) {
    return Row<QCheckBox>(page, "chkComm", row);
}
QCheckBox* CanErr(QWidget& page, int row) {
    return Row<QCheckBox>(page, "chkCanErr", row);
}
QComboBox* Min(QWidget& page, int row) {
    return Row<QComboBox>(page, "cbxMin", row);
}
QComboBox* Max(QWidget& page, int row) {
    return Row<QComboBox>(page, "cbxMax", row);
}

QPushButton* Button(QWidget& page, const char* name) {
    return page.findChild<QPushButton*>(QString::fromLatin1(name));
}

// A page whose sample window hands over a fixed sample.
class TSampledPage final : public TfrmCommFltBase {
public:
    velquor::TFilterSample Sample;
    bool Offered = true;

protected:
    // No-op, since these tests never open the assistant through this page.
    void OpenAssistant(int) override {}
    bool ChooseSample(velquor::TFilterSample& sample) override {
        sample = Sample;
        return Offered;
    }
};

} // namespace

class TCommFltPageTest : public QObject {
    Q_OBJECT
private slots:
    void rows();
    void rowRule_data();
    void rowRule();
    void selectAndTolerateFollowRowOne();
    void textsSetAndReadBack();
    void userChangesMarkTheSchemeModified();
    void batchAideRefusals();
    void batchAideUpdatesTheRanges();
    void labelSaysTheAssistantIsMissing();
    void labelOpensTheAssistant_data();
    void labelOpensTheAssistant();
};

void TCommFltPageTest::rows() {
    TfrmCommFlt page;
    const auto& kinds = velquor::CommFilterRows();
    // Row i shows CommFilterRows() entry i - 1.
    for (int i = 1; i <= 15; ++i) {
        const auto& kind = kinds[i - 1];
        const QString name = QString::fromUtf8(kind.Indicator.data(), kind.Indicator.size());
        QCOMPARE(Row<QLabel>(page, "lblCommFlt", i)->text(), QStringLiteral("≤%1≤").arg(name));
        QCOMPARE(Enable(page, i)->toolTip(), name);
        QVERIFY(!Enable(page, i)->isChecked());
        // The lists run from the row's Low to its High, and the default selection is DefMin and
        // DefMax.
        QCOMPARE(Min(page, i)->itemText(0), QString::number(kind.Low));
        QCOMPARE(Max(page, i)->itemText(Max(page, i)->count() - 1), QString::number(kind.High));
        QCOMPARE(Min(page, i)->currentText(), QString::number(kind.DefMin));
        QCOMPARE(Max(page, i)->currentText(), QString::number(kind.DefMax));
    }
    // Row 15's list ends at 315.
    QCOMPARE(Max(page, 15)->itemText(Max(page, 15)->count() - 1), QStringLiteral("315"));
    QCOMPARE(Button(page, "btnSelectFltA")->text(), QStringLiteral("选择"));
    QCOMPARE(Button(page, "btnCanErrA")->text(), QStringLiteral("容错"));
    QCOMPARE(Button(page, "btnBatFltAide")->text(), QStringLiteral("↓批量过滤助手"));
}

void TCommFltPageTest::rowRule_data() {
    // allowed is the total-tolerance flag passed to SetErrAllowed; checked is whether row 6 gets
    // clicked on.
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<bool>("checked");
    QTest::newRow("unchecked, no total tolerance") << false << false;
    QTest::newRow("checked, no total tolerance") << false << true;
    QTest::newRow("unchecked, total tolerance") << true << false;
    QTest::newRow("checked, total tolerance") << true << true;
}

void TCommFltPageTest::rowRule() {
    QFETCH(bool, allowed);
    QFETCH(bool, checked);
    TfrmCommFlt page;
    page.show();
    page.SetErrAllowed(allowed);
    // Clicking at (6, 6) hits the checkbox's indicator.
    if (checked) QTest::mouseClick(Enable(page, 6), Qt::LeftButton, {}, QPoint(6, 6));
    QCOMPARE(Enable(page, 6)->isChecked(), checked);
    QCOMPARE(Min(page, 6)->isEnabled(), checked);
    QCOMPARE(Max(page, 6)->isEnabled(), checked);
    // A row's tolerance box is enabled only when the row is on and tolerance is allowed.
    QCOMPARE(CanErr(page, 6)->isEnabled(), checked && allowed);
    // The other rows stay as they were.
    QVERIFY(!Min(page, 5)->isEnabled());
    QVERIFY(!CanErr(page, 5)->isEnabled());

    // The flag switched afterwards re-applies the rule to every row.
    page.SetErrAllowed(!allowed);
    QCOMPARE(CanErr(page, 6)->isEnabled(), checked && !allowed);
}

void TCommFltPageTest::selectAndTolerateFollowRowOne() {
    TfrmCommFlt page;
    page.SetErrAllowed(true);
    page.SetFilterText("平场数:2~6;"); // row 1 off, row 2 on
    // Row 1 is off, so the button turns every row on; the next click turns every row off again.
    QTest::mouseClick(Button(page, "btnSelectFltA"), Qt::LeftButton);
    for (int i = 1; i <= 15; ++i) QVERIFY(Enable(page, i)->isChecked());
    QTest::mouseClick(Button(page, "btnSelectFltA"), Qt::LeftButton);
    for (int i = 1; i <= 15; ++i) QVERIFY(!Enable(page, i)->isChecked());

    page.SetFilterText("胜场数:3~9;平场数:2~6;");
    page.SetErrText("平场数|");
    // Row 1's tolerance box is unticked, so the button ticks every row's.
    QTest::mouseClick(Button(page, "btnCanErrA"), Qt::LeftButton);
    for (int i = 1; i <= 15; ++i) QVERIFY(CanErr(page, i)->isChecked());
    // Only rows 1 and 2 are on, so only their names appear, in row order.
    QCOMPARE(page.GetErrText(), std::string("胜场数|平场数|"));
    QTest::mouseClick(Button(page, "btnCanErrA"), Qt::LeftButton);
    for (int i = 1; i <= 15; ++i) QVERIFY(!CanErr(page, i)->isChecked());
    QCOMPARE(page.GetErrText(), std::string());
}

void TCommFltPageTest::textsSetAndReadBack() {
    TfrmCommFlt page;
    page.SetErrAllowed(true);
    page.SetFilterText("胜场数:3~9;积分和:9~32;");
    QVERIFY(Enable(page, 1)->isChecked());
    QVERIFY(Enable(page, 6)->isChecked());
    QVERIFY(!Enable(page, 2)->isChecked());
    QCOMPARE(Min(page, 6)->currentText(), QStringLiteral("9"));
    QCOMPARE(Max(page, 6)->currentText(), QStringLiteral("32"));
    // The text lists the rows that are on, in row order, each ending with ';'.
    QCOMPARE(page.GetFilterText(), std::string("胜场数:3~9;积分和:9~32;"));

    // The user's choice in a list is what the text then says.
    Min(page, 1)->setCurrentIndex(Min(page, 1)->findText(QStringLiteral("4")));
    QCOMPARE(page.GetFilterText(), std::string("胜场数:4~9;积分和:9~32;"));

    page.SetErrText("积分和|胜场数|");
    QVERIFY(CanErr(page, 1)->isChecked());
    QVERIFY(CanErr(page, 6)->isChecked());
    // The names come back in row order, whatever order SetErrText received them in.
    QCOMPARE(page.GetErrText(), std::string("胜场数|积分和|"));
    page.SetErrAllowed(false); // marks kept, but no tolerance without the total
    QVERIFY(CanErr(page, 1)->isChecked());
    QCOMPARE(page.GetErrText(), std::string());

    // A value the list does not offer leaves it without a selection.
    page.SetFilterText("胜场数:3~99;");
    // 99 is not in row 1's list, so the max is left empty and the text shows "3~".
    QCOMPARE(Max(page, 1)->currentIndex(), -1);
    QCOMPARE(page.GetFilterText(), std::string("胜场数:3~;"));

    page.ClearRows();
    for (int i = 1; i <= 15; ++i) QVERIFY(!Enable(page, i)->isChecked());
    QCOMPARE(page.GetFilterText(), std::string());
}

void TCommFltPageTest::userChangesMarkTheSchemeModified() {
    TfrmCommFlt page;
    page.show();
    QSignalSpy modified(&page, &TfrmCommFltBase::modified);
    page.SetFilterText("胜场数:3~9;");
    page.SetErrText("胜场数|");
    page.SetErrAllowed(true);
    page.ClearRows();
    // Setting texts, the tolerance flag or clearing rows from code raises no modified signal.
    QCOMPARE(modified.count(), 0);

    QTest::mouseClick(Enable(page, 2), Qt::LeftButton, {}, QPoint(6, 6));
    QCOMPARE(modified.count(), 1);
    Max(page, 2)->setCurrentIndex(3);
    QCOMPARE(modified.count(), 2);
    QTest::mouseClick(CanErr(page, 2), Qt::LeftButton, {}, QPoint(6, 6));
    QCOMPARE(modified.count(), 3);
    // Switching all 15 rows at once still counts as one change.
    QTest::mouseClick(Button(page, "btnSelectFltA"), Qt::LeftButton);
    QCOMPARE(modified.count(), 4);
}

void TCommFltPageTest::batchAideRefusals() {
    TfrmCommFlt page;
    TMessageBox::TScript script;
    // With no row on, the first click warns; once a row is on, the plain page has no sample and
    // informs instead.
    QTest::mouseClick(Button(page, "btnBatFltAide"), Qt::LeftButton);
    page.SetFilterText("胜场数:3~9;");
    QTest::mouseClick(Button(page, "btnBatFltAide"), Qt::LeftButton);
    QCOMPARE(script.Shown().size(), 2);
    QCOMPARE(script.Shown()[0].Kind, TMessageKind::Warning);
    QCOMPARE(script.Shown()[0].Text, QStringLiteral("对不起，请选择要处理的常用过滤项目！"));
    QCOMPARE(script.Shown()[1].Kind, TMessageKind::Information);
    QCOMPARE(script.Shown()[1].Text, QString::fromUtf8(velquor::kMsgBatchSampleMissing));
    // Neither refusal touches the rows.
    QCOMPARE(page.GetFilterText(), std::string("胜场数:3~9;"));
}

void TCommFltPageTest::batchAideUpdatesTheRanges() {
    TSampledPage page;
    // Home wins per bet are 14, 10 and 13, and draws 0, 4 and 1, so the sample's ranges are 10~14
    // and 0~4.
    for (const char* bet : {"33333333333333", "33333333331111", "33333333333331"})
        page.Sample.Bets.push_back(velquor::TAChipFunc::TextToBin(bet));
    page.Sample.Coverage = 10000;
    page.SetFilterText("胜场数:3~9;平场数:2~6;");
    QSignalSpy modified(&page, &TfrmCommFltBase::modified);
    TMessageBox::TScript script;

    page.Offered = false; // the sample window was cancelled
    page.BatchAide();
    QCOMPARE(page.GetFilterText(), std::string("胜场数:3~9;平场数:2~6;"));
    // Cancelling the sample window shows nothing and changes nothing.
    QVERIFY(script.Shown().isEmpty());

    page.Offered = true;
    page.BatchAide();
    QCOMPARE(page.GetFilterText(), std::string("胜场数:10~14;平场数:0~4;"));
    QCOMPARE(Min(page, 1)->currentText(), QStringLiteral("10"));
    QCOMPARE(Max(page, 2)->currentText(), QStringLiteral("4"));
    // The update of both rows raises a single modified signal, and the message counts the two
    // updated conditions.
    QCOMPARE(modified.count(), 1);
    QCOMPARE(script.LastText(),
             QStringLiteral("批量过滤助手完成，本次成功更新 2 条过滤条件的参数值！"));
}

void TCommFltPageTest::labelSaysTheAssistantIsMissing() {
    TfrmCommFlt page;
    page.show();
    TMessageBox::TScript script;
    // Without an assistant set, a label click only shows kMsgAssistantMissing.
    QTest::mouseClick(Row<QLabel>(page, "lblCommFlt", 3), Qt::LeftButton);
    QCOMPARE(script.Shown().size(), 1);
    QCOMPARE(script.Shown()[0].Kind, TMessageKind::Information);
    QCOMPARE(script.LastText(), QString::fromUtf8(velquor::kMsgAssistantMissing));
}

void TCommFltPageTest::labelOpensTheAssistant_data() {
    QTest::addColumn<QString>("range");
    QTest::addColumn<QString>("min");
    QTest::addColumn<QString>("max");
    QTest::addColumn<int>("changes");
    // range is what the assistant returns; min and max are the texts row 1 then shows, and changes
    // is the number of modified signals.
    QTest::newRow("a range") << "4~7"
                             << "4"
                             << "7" << 1;
    QTest::newRow("a bound the list lacks") << "3~99"
                                            << "3"
                                            << "" << 1;
    // Both bounds lie outside the list, so both selections end empty.
    QTest::newRow("a range without draws") << "99999~-99999"
                                           << ""
                                           << "" << 1;
    // An empty answer counts as cancelled: row 1 keeps 3~9 and nothing is signalled.
    QTest::newRow("cancelled") << ""
                               << "3"
                               << "9" << 0;
}

void TCommFltPageTest::labelOpensTheAssistant() {
    QFETCH(QString, range);
    QFETCH(QString, min);
    QFETCH(QString, max);
    QFETCH(int, changes);
    TfrmCommFlt page;
    page.show();
    page.SetFilterText("平场数:2~6;胜场数:3~9;");
    QStringList asked;
    // Records the indicator each call asks about and answers with the row's range text.
    page.SetAssistant([&](const QString& indicator) {
        asked << indicator;
        return range;
    });
    QSignalSpy modified(&page, &TfrmCommFltBase::modified);
    TMessageBox::TScript script;
    QTest::mouseClick(Row<QLabel>(page, "lblCommFlt", 1), Qt::LeftButton);
    // Clicking row 1's label asks only about row 1's indicator.
    QCOMPARE(asked, QStringList({QStringLiteral("胜场数")}));
    QVERIFY(script.Shown().isEmpty());
    QCOMPARE(Min(page, 1)->currentText(), min);
    QCOMPARE(Max(page, 1)->currentText(), max);
    QCOMPARE(modified.count(), changes);
    // The other rows keep their bounds.
    QCOMPARE(Min(page, 2)->currentText(), QStringLiteral("2"));
    QCOMPARE(Max(page, 2)->currentText(), QStringLiteral("6"));
}

VELQUOR_WINDOW_TEST(TCommFltPageTest);
#include "comm_flt_page_wtest.moc"
