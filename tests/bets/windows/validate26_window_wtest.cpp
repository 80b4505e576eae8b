/*
 * Drives the 28-bet validation window through its three pages against a store of 29 bets: one
 * centre bet plus every bet that differs from it at exactly one match. Each test builds a fresh
 * Fixture, which fills the store and opens the window. The test then clicks named controls,
 * captures message boxes with a TMessageBox::TScript and counts resultChanged signals with a
 * QSignalSpy. The store's record count shows whether a run kept, removed or left the bets alone.
 * Closing the window saves its settings to the workbench config, which a later Open reads back.
 */
#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include "app/workbench.h"
#include "bets/windows/validate26_window.h"
#include "ui/message_box.h"
#include "ui/window_test_support.h"

using velquor::TfrmValidate26;
using velquor::TMessageBox;
using velquor::TMessageKind;
using velquor::TWorkbench;

namespace {

using velquor::test::ReadBytes;

// Fourteen codes, one per match; the fixture derives every other stored bet from it.
constexpr char kCentre[] = "31031031031031";

struct Fixture {
    Fixture() {
        workbench.CreateStores();
        workbench.CurrentStore->AddText(kCentre);
        // Each of the 14 matches takes the two codes the centre lacks, giving 14 × 2 = 28
        // neighbours and 29 bets in all. Every neighbour differs from the centre at one match. So
        // the centre hits 13 of 14 against all 28 neighbours, while a neighbour does so only
        // against the centre and its one sibling at the same match, 2 bets.
        for (int p = 0; p < 14; ++p)
            for (char code : {'0', '1', '3'})
                if (code != kCentre[p]) {
                    std::string t = kCentre;
                    t[p] = code;
                    workbench.CurrentStore->AddText(t);
                }
        Open();
    }
    void Open() {
        // Assigning replaces any earlier window, destroying it; the new window reads the saved
        // settings and sees the current store.
        window = std::make_unique<TfrmValidate26>(workbench);
        window->show();
    }
    template <class T> T* Find(const QString& name) const {
        auto* w = window->findChild<T*>(name);
        // A missing control aborts the whole run rather than failing one check, since every later
        // step would use it.
        if (!w) qFatal("no control %s", qPrintable(name));
        return w;
    }
    void Click(const QString& name) const {
        QTest::mouseClick(Find<QAbstractButton>(name), Qt::LeftButton);
    }
    void Page(int page) const { Find<QTabWidget>("pgcValidate")->setCurrentIndex(page); }
    int Records() const { return workbench.CurrentStore->RecordCount(); }

    // Declared before window, so the window is destroyed first while the workbench it was built on
    // still exists.
    TWorkbench workbench;
    std::unique_ptr<TfrmValidate26> window;
};

} // namespace

class TValidate26WindowTest : public QObject {
    Q_OBJECT
private slots:
    void standardDefaultsKeepTheCentre();
    void standardSettingsAreRemembered();
    void groupConditions();
    void fastPageAndStatistics();
    void refusals_data();
    void refusals();
    void cancelledValidationChangesNothing();
};

void TValidate26WindowTest::standardDefaultsKeepTheCentre() {
    Fixture f;
    TMessageBox::TScript script;
    QSignalSpy changed(f.window.get(), &TfrmValidate26::resultChanged);
    QCOMPARE(f.window->windowTitle(), QStringLiteral("28注校验选注"));
    QCOMPARE(f.Find<QCheckBox>("chkShot1")->text(), QStringLiteral("匹配  1 场的投注结果个数："));
    QVERIFY(f.Find<QCheckBox>("chkShot13")->isChecked());
    QVERIFY(!f.Find<QCheckBox>("chkShot12")->isChecked());
    // By default only the 13-hit condition is ticked, with the range 20~28.
    QCOMPARE(f.Find<QSpinBox>("edtShot13a")->value(), 20);
    QCOMPARE(f.Find<QSpinBox>("edtShot13b")->value(), 28);
    // With the default range the centre, hit 13 times by 28 bets, is kept, and each neighbour, hit
    // by only 2, is removed, so one bet remains and resultChanged fires once.
    f.Click("btnStart");
    QCOMPARE(f.Records(), 1);
    QCOMPARE(script.LastText(), QStringLiteral("处理后总投注数为：1注"));
    QCOMPARE(script.Shown().front().Kind, TMessageKind::Information);
    QCOMPARE(changed.count(), 1);
}

void TValidate26WindowTest::standardSettingsAreRemembered() {
    Fixture f;
    // Clicking toggles the box on; closing stores the ticked state as the text "1 " and each spin
    // box value as a number.
    f.Click("chkShot12");
    f.Find<QSpinBox>("edtShot12a")->setValue(3);
    f.Find<QSpinBox>("edtShot13b")->setValue(27);
    f.Click("btnClose");
    QCOMPARE(f.workbench.Config->ReadString("frmValidate26", "chkShot12", ""), std::string("1 "));
    QCOMPARE(f.workbench.Config->ReadString("frmValidate26", "edtShot12a", ""), std::string("3"));
    f.Open();
    QVERIFY(f.Find<QCheckBox>("chkShot12")->isChecked());
    QCOMPARE(f.Find<QSpinBox>("edtShot12a")->value(), 3);
    QCOMPARE(f.Find<QSpinBox>("edtShot13b")->value(), 27);
    // Shots is indexed from zero, so the 12-hit condition sits at index 11.
    QCOMPARE(f.window->StandardSettings().Shots[11].Min, 3);
}

void TValidate26WindowTest::groupConditions() {
    Fixture f;
    TMessageBox::TScript script;
    f.Page(1);
    // Ticking all 14 matches and adding gives a condition with every match marked Y and the
    // default range 20~28; unticking match 14 marks it n in the second condition.
    for (int m = 1; m <= 14; ++m) f.Click(QStringLiteral("chkMatch%1").arg(m));
    f.Click("btnCondAdd");
    f.Click("chkMatch14");
    f.Find<QSpinBox>("edtGroupMin")->setValue(0);
    f.Find<QSpinBox>("edtGroupMax")->setValue(5);
    f.Click("btnCondAdd");
    QCOMPARE(f.window->Conditions(), QStringList({"YYYYYYYYYYYYYY:20~28", "YYYYYYYYYYYYYn:0~5"}));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("c.txt"));
    // The list survives a save, clear and reload round trip through a temporary file, keeping both
    // entries.
    QVERIFY(f.window->SaveConditionsTo(file));
    f.Click("btnCondClear");
    QVERIFY(f.window->Conditions().isEmpty());
    QVERIFY(f.window->LoadConditionsFrom(file));
    QCOMPARE(f.window->Conditions().size(), 2);
    auto* list = f.Find<QListWidget>("lstCondition");
    // Deleting row 1 removes the second condition, leaving only the all-match one, which then
    // keeps a single bet.
    list->setCurrentRow(1);
    f.Click("btnCondDelete");
    QCOMPARE(f.window->Conditions(), QStringList({"YYYYYYYYYYYYYY:20~28"}));

    f.Click("btnStart");
    QCOMPARE(f.Records(), 1);
    QCOMPARE(script.LastText(), QStringLiteral("处理后总投注数为：1注"));
}

void TValidate26WindowTest::fastPageAndStatistics() {
    Fixture f;
    TMessageBox::TScript script;
    f.Page(2);
    // The fast range 2~2 keeps bets hit 13 times by exactly two others: every neighbour qualifies
    // and the centre, with 28, does not, so 28 of 29 bets, 96.55 %.
    f.Find<QSpinBox>("edtFastMin")->setValue(2);
    f.Find<QSpinBox>("edtFastMax")->setValue(2);
    QCOMPARE(f.Find<QSpinBox>("edtFastMax")->maximum(), 28);
    // Statistics only build a report in the browser; the store keeps all 29 bets until Start is
    // clicked.
    f.Click("btnStat");
    const QString html = f.window->StatisticsHtml();
    QVERIFY(html.contains(QStringLiteral("charset=gb2312")));
    QVERIFY(html.contains(QStringLiteral("<td><b>合计</b></td><td>29</td><td>100.00%</td>")));
    QVERIFY(html.contains(QStringLiteral("<td><b>符合条件注</b></td><td>28</td><td>96.55%</td>")));
    QVERIFY(f.Find<QTextBrowser>("webStat")->toPlainText().contains(QStringLiteral("符合条件注")));
    QCOMPARE(f.Records(), 29); // statistics change nothing
    f.Click("btnStart");
    QCOMPARE(f.Records(), 28);
    QCOMPARE(script.LastText(), QStringLiteral("处理后总投注数为：28注"));
}

void TValidate26WindowTest::refusals_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    // Each row names the page, the button to click and the warning it must raise.
    QTest::newRow("no condition ticked") << 0 << "btnStart"
                                         << "对不起，请至少选择一个校验条件！";
    QTest::newRow("no group condition") << 1 << "btnStart"
                                        << "校验条件为空，请先设置校验条件！";
    QTest::newRow("a condition without matches") << 1 << "btnCondAdd"
                                                 << "对不起，请选择场次！";
}

void TValidate26WindowTest::refusals() {
    QFETCH(int, page);
    QFETCH(QString, button);
    QFETCH(QString, message);
    Fixture f;
    TMessageBox::TScript script;
    QSignalSpy changed(f.window.get(), &TfrmValidate26::resultChanged);
    // Unticking the only default condition leaves the standard page with nothing selected.
    f.Click("chkShot13");
    f.Page(page);
    f.Click(button);
    // Each refusal shows exactly one warning, leaves all 29 bets and emits no resultChanged.
    QCOMPARE(script.Shown().size(), 1);
    QCOMPARE(script.Shown().front().Kind, TMessageKind::Warning);
    QCOMPARE(script.LastText(), message);
    QCOMPARE(f.Records(), 29);
    QCOMPARE(changed.count(), 0);
}

// The user presses "取消" as soon as the operation starts.
class TCancelAtOnce : public velquor::TProgress {
public:
    // Collects every status and info text, so the test can see how far each run got.
    QStringList texts;
    void SetMax(int64_t) override {}
    void SetPosition(int64_t) override {}
    void ShowStatus(std::string_view t) override {
        texts << QString::fromUtf8(t.data(), qsizetype(t.size()));
    }
    void SetInfo(std::string_view t) override {
        texts << QString::fromUtf8(t.data(), qsizetype(t.size()));
    }
    // Reports cancellation from the first check, so a run stops before it changes the store.
    bool Cancelled() const override { return true; }
};

void TValidate26WindowTest::cancelledValidationChangesNothing() {
    Fixture f;
    TMessageBox::TScript script;
    QSignalSpy changed(f.window.get(), &TfrmValidate26::resultChanged);
    TCancelAtOnce progress;
    f.window->SetProgress(&progress);
    // The standard page and the fast page each begin once, and each shows its status text a single
    // time before noticing the cancel.
    for (int page : {0, 2}) {
        f.Page(page);
        f.Click("btnStart");
    }
    QCOMPARE(progress.texts,
             QStringList({"正在进行28注校验处理，请稍等 ...", "正在进行28注校验处理，请稍等 ..."}));
    QCOMPARE(f.Records(), 29);
    // A cancelled run shows no message box, keeps all 29 bets and emits no resultChanged.
    QVERIFY(script.Shown().isEmpty());
    QCOMPARE(changed.count(), 0);
}

VELQUOR_WINDOW_TEST(TValidate26WindowTest);
#include "validate26_window_wtest.moc"
