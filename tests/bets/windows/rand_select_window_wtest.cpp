/*
 * Exercises the random-selection dialog, which reduces the current store either by a spending
 * amount or by a numbered range of records. Each Fixture fills the current store with records
 * built from indexes 1 to N and opens the dialog with seed 42 so that random picks repeat. It
 * types into line edits key by key so their input filters apply. Tests check the resulting record
 * count, the single message box captured by TMessageBox::TScript and the resultChanged emissions.
 * They also check that inputs survive closing and reopening through the workbench config.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include "app/workbench.h"
#include "bets/rand_select.h"
#include "bets/windows/rand_select_window.h"
#include "core/lottery.h"
#include "ui/message_box.h"
#include "ui/window_test_support.h"

using velquor::TfrmRandSelect;
using velquor::TMessageBox;
using velquor::TMessageKind;
using velquor::TWorkbench;

namespace {

struct Fixture {
    // Records are built from 1-based indexes, so the record numbered k is the k-th one added.
    explicit Fixture(int records) {
        workbench.CreateStores();
        for (int k = 1; k <= records; ++k) workbench.CurrentStore->AddText(velquor::IndexText(k));
        Open();
    }
    // Can be called again to replace the dialog with a new one on the same workbench; reassigning
    // the unique_ptr destroys the old dialog, and lastInputIsRemembered uses this to check what a
    // new dialog restores.
    void Open() {
        window = std::make_unique<TfrmRandSelect>(workbench);
        // A fixed seed makes the random pick reproducible, so exact counts such as 4 of 10 can be
        // asserted.
        window->SetSeed(42);
        window->show();
    }
    template <class T> T* Find(const char* name) const {
        return velquor::test::FindChild<T>(*window, name);
    }
    void Click(const char* name) const {
        QTest::mouseClick(Find<QAbstractButton>(name), Qt::LeftButton);
    }
    // Clears the box first, then sends key clicks, so the edit's filtering applies to each typed
    // character.
    void Type(const char* name, const QString& text) const {
        auto* edit = Find<QLineEdit>(name);
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    TWorkbench workbench;
    std::unique_ptr<TfrmRandSelect> window;
};

} // namespace

class TRandSelectWindowTest : public QObject {
    Q_OBJECT
private slots:
    void randomWithinTheAmount();
    void customByNumber();
    void selectionOfNothingEmptiesTheResult();
    void refusals_data();
    void refusals();
    void numberBoxesTakeDigitsOnly();
    void lastInputIsRemembered();
};

void TRandSelectWindowTest::randomWithinTheAmount() {
    Fixture f(10);
    TMessageBox::TScript script;
    QSignalSpy changed(f.window.get(), &TfrmRandSelect::resultChanged);
    QCOMPARE(f.window->windowTitle(), QStringLiteral("自由选注"));
    // The amount box starts at 2000 before any input.
    QCOMPARE(f.Find<QLineEdit>("edtAmount")->text(), QStringLiteral("2000"));
    f.Click("rdoLimit");
    f.Type("edtAmount", QStringLiteral("8"));
    f.Click("rdoRangeUniform");
    f.Click("btnOk");
    // An amount of 8 leaves 4 of the 10 records.
    QCOMPARE(f.workbench.CurrentStore->RecordCount(), 4);
    QCOMPARE(script.Shown().size(), 1);
    QCOMPARE(script.Shown().front().Kind, TMessageKind::Information);
    QCOMPARE(script.LastText(),
             QStringLiteral("自由选注处理完成！\n\n处理前注数：10 注\n处理后注数：4 注\n\n"
                            "自由选注后的投注结果将无法保证中奖，请谨慎使用！"));
    QCOMPARE(changed.count(), 1);
    // A successful run closes the dialog as accepted.
    QCOMPARE(f.window->result(), int(QDialog::Accepted));
}

void TRandSelectWindowTest::customByNumber() {
    Fixture f(10);
    TMessageBox::TScript script;
    f.Find<QTabWidget>("pgcSelect")->setCurrentIndex(1);
    // The range on the by-number page is inclusive: 3 to 5 keeps three records, the first being
    // the one built from index 3.
    f.Type("edtFrom", QStringLiteral("3"));
    f.Type("edtTo", QStringLiteral("5"));
    f.Click("btnOk");
    QCOMPARE(f.workbench.CurrentStore->RecordCount(), 3);
    QCOMPARE(f.workbench.CurrentStore->Record(0), velquor::IndexBin(3));
    QVERIFY(script.LastText().contains(QStringLiteral("处理后注数：3 注")));
}

void TRandSelectWindowTest::selectionOfNothingEmptiesTheResult() {
    Fixture f(40);
    TMessageBox::TScript script;
    QSignalSpy changed(f.window.get(), &TfrmRandSelect::resultChanged);
    f.Find<QTabWidget>("pgcSelect")->setCurrentIndex(1);
    // A range beyond the 40 records keeps nothing, and this is not refused: the store is emptied,
    // one message reports 0 bets and resultChanged fires once.
    f.Type("edtFrom", QStringLiteral("100"));
    f.Type("edtTo", QStringLiteral("200"));
    f.Click("btnOk");
    QCOMPARE(f.workbench.CurrentStore->RecordCount(), 0);
    QCOMPARE(script.Shown().size(), 1);
    QVERIFY(script.LastText().contains(QStringLiteral("处理后注数：0 注")));
    QCOMPARE(changed.count(), 1);
}

// Each row gives the tab page, the radio to click, the box to type into, its value, and the
// expected message kind and text.
void TRandSelectWindowTest::refusals_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty amount") << 0 << "rdoLimit"
                                  << "edtAmount"
                                  << "" << int(TMessageKind::Warning)
                                  << "对不起，请正确设置投注金额！";
    QTest::newRow("amount below one bet")
        << 0 << "rdoLimit"
        << "edtAmount"
        << "1" << int(TMessageKind::Warning) << "对不起，请正确设置投注金额！";
    QTest::newRow("from after to")
        << 1 << "rdoByNumber"
        << "edtFrom"
        << "9" << int(TMessageKind::Warning) << "对不起，请正确设置选注参数！";
}

void TRandSelectWindowTest::refusals() {
    QFETCH(int, page);
    QFETCH(QString, radio);
    QFETCH(QString, box);
    QFETCH(QString, value);
    QFETCH(int, kind);
    QFETCH(QString, message);
    Fixture f(10);
    TMessageBox::TScript script;
    QSignalSpy changed(f.window.get(), &TfrmRandSelect::resultChanged);
    f.Find<QTabWidget>("pgcSelect")->setCurrentIndex(page);
    // edtTo is set to 2 first, so typing 9 into edtFrom in the last row puts from after to.
    f.Type("edtTo", QStringLiteral("2"));
    // Object names are ASCII, so Latin-1 bytes give the const char* the fixture expects; the
    // temporary QByteArray lives until the call returns.
    f.Click(radio.toLatin1().constData());
    f.Type(box.toLatin1().constData(), value);
    f.Click("btnOk");
    QCOMPARE(script.Shown().size(), 1);
    QCOMPARE(int(script.Shown().front().Kind), kind);
    QCOMPARE(script.LastText(), message);
    // A refusal keeps all 10 records, emits nothing and leaves the dialog open.
    QCOMPARE(f.workbench.CurrentStore->RecordCount(), 10);
    QCOMPARE(changed.count(), 0);
    QVERIFY(f.window->isVisible());
}

void TRandSelectWindowTest::numberBoxesTakeDigitsOnly() {
    Fixture f(1);
    for (const char* name : {"edtAmount", "edtFrom", "edtTo", "edtMin", "edtMax"}) {
        // Letters, the minus sign, the space and the dot are all dropped, leaving only the digits
        // in order.
        f.Type(name, QStringLiteral("1a-2 .3"));
        QCOMPARE(f.Find<QLineEdit>(name)->text(), QStringLiteral("123"));
    }
}

void TRandSelectWindowTest::lastInputIsRemembered() {
    Fixture f(10);
    TMessageBox::TScript script;
    f.Find<QTabWidget>("pgcSelect")->setCurrentIndex(1);
    f.Click("rdoLimit");
    f.Type("edtAmount", QStringLiteral("500"));
    f.Click("rdoRangeOdd");
    f.Click("rdoByCount");
    f.Type("edtMax", QStringLiteral("36"));
    // Inputs are written to the config under section frmRandSelect even when the dialog is
    // cancelled.
    f.Click("btnCancel");
    QCOMPARE(f.workbench.Config->ReadString("frmRandSelect", "edtAmount", ""), std::string("500"));

    // The new dialog restores the tab, each radio choice and the typed values; edtMin was never
    // typed and shows 1.
    f.Open();
    QCOMPARE(f.Find<QTabWidget>("pgcSelect")->currentIndex(), 1);
    QVERIFY(f.Find<QRadioButton>("rdoLimit")->isChecked());
    QCOMPARE(f.Find<QLineEdit>("edtAmount")->text(), QStringLiteral("500"));
    QVERIFY(f.Find<QRadioButton>("rdoRangeOdd")->isChecked());
    QVERIFY(!f.Find<QRadioButton>("rdoRangeAll")->isChecked());
    QVERIFY(f.Find<QRadioButton>("rdoByCount")->isChecked());
    QCOMPARE(f.Find<QLineEdit>("edtMin")->text(), QStringLiteral("1"));
    QCOMPARE(f.Find<QLineEdit>("edtMax")->text(), QStringLiteral("36"));
}

VELQUOR_WINDOW_TEST(TRandSelectWindowTest);
#include "rand_select_window_wtest.moc"
