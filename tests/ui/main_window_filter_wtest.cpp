/*
 * Drives the main window's filter run end to end. TSession gives each test its own program folder,
 * set up by TLotteryInit::Run in a temporary directory; it applies the ShowFltInfo setting and
 * opens TfrmMain. Load writes a result file and loads it through LoadResultFile. Each test sets
 * condition text and tolerant rows on the common filter page and the total-error controls, then
 * starts the run by button or F6. It compares the kept rows with counts derived from the codes by
 * Keeps, along with the message boxes a TMessageBox::TScript collects, the progress window, undo
 * and paging.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <string>

#include "app/lottery_init.h"
#include "app/windows/main_window.h"
#include "app/workbench.h"
#include "core/interaction.h"
#include "filters/windows/comm_flt_page.h"
#include "ui/message_box.h"
#include "ui/progress_window.h"
#include "ui/window_test_support.h"

using velquor::TfrmMain;
using velquor::TfrmProgress;
using velquor::TMessageBox;
using velquor::TMessageKind;
using velquor::TPromptAnswer;
using velquor::TWorkbench;

namespace {

// A program folder of its own, and the main window on it.
struct TSession {
    // dir is declared first, so it exists before the workbench and window use its path and is
    // destroyed after them.
    QTemporaryDir dir;
    TWorkbench workbench;
    std::unique_ptr<TfrmMain> window;

    explicit TSession(bool showFltInfo = true) {
        std::string error;
        // If the folder cannot be set up, qFatal ends the whole run.
        if (!velquor::TLotteryInit::Run(workbench, dir.path().toStdString(), error))
            qFatal("program folder: %s", error.c_str());
        // ShowFltInfo is written and applied before TfrmMain is built; when false, the filter runs
        // below show no closing message.
        workbench.Config->WriteBool("SYSTEM", "ShowFltInfo", showFltInfo);
        workbench.ApplyConfig();
        window = std::make_unique<TfrmMain>(workbench);
        window->show();
    }

    // A result text file of the given lines, loaded with "调出投注结果".
    bool Load(const QStringList& lines) {
        const QString path = dir.filePath(QStringLiteral("result.txt"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
        // Lines are joined with CRLF and end with one, written as Latin-1; a file that cannot be
        // opened makes Load return false before anything is loaded.
        file.write(lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
        file.close();
        return window->LoadResultFile(path);
    }

    template <class T> T* Find(const char* name) const {
        return velquor::test::FindChild<T>(*window, name);
    }
    QString Count() const { return Find<QLabel>("lblResultCount")->text(); }
    QString TotalPages() const { return Find<QLabel>("lblTotalPage")->text(); }
    QString Page() const { return Find<QLineEdit>("edtCurPage")->text(); }
    QTreeWidget* List() const { return Find<QTreeWidget>("lstResult"); }

    void SetTotalErr(bool on, int min, int max) {
        Find<QCheckBox>("chkTotalErr")->setChecked(on);
        Find<QComboBox>("cbxTotalErr1")->setCurrentIndex(min);
        Find<QComboBox>("cbxTotalErr2")->setCurrentIndex(max);
    }
    void Filter() { QTest::mouseClick(Find<QPushButton>("btnFilter"), Qt::LeftButton); }
};

int Codes(const QString& bet, QChar code) {
    return static_cast<int>(bet.count(code));
}

// Bets of "(310)(310)(310)(310)1111111111": 3 to the power 4, each with ten
// draws after the four free matches.
const char* const kSmallCompound = "(310)(310)(310)(310)1111111111";
// Which bets of the small compound a case keeps, counted straight from the codes.
enum TRule { kWins1To2, kDraws12To13, kBoth, kNone, kLosses0To1 };

// Of the 81 bets, 56 have one or two wins among the four free matches, and 32 have two or three
// draws there, 12 or 13 in all. 22 meet both, and 48 have at most one loss; the ten fixed 1s only
// add draws.
bool Keeps(TRule rule, const QString& bet) {
    const int wins = Codes(bet, u'3'), draws = Codes(bet, u'1'), losses = Codes(bet, u'0');
    const bool winsOk = wins >= 1 && wins <= 2, drawsOk = draws >= 12 && draws <= 13;
    switch (rule) {
    case kWins1To2:
        return winsOk;
    case kDraws12To13:
        return drawsOk; // a wrong win count is one forgiven failure
    case kBoth:
        return winsOk && drawsOk;
    case kNone:
        return false;
    case kLosses0To1:
        return losses <= 1;
    }
    return false;
}

// Seven free matches give 3 to the 7th power, 2187 bets.
const char* const kLargeCompound = "(310)(310)(310)(310)(310)(310)(310)1111111";

} // namespace

class TMainWindowFilterTest : public QObject {
    Q_OBJECT
private slots:
    void filterColumn();
    void runKeepsWhatTheConditionsAllow_data();
    void runKeepsWhatTheConditionsAllow();
    void cancelledRun_data();
    void cancelledRun();
    void refusals_data();
    void refusals();
    void paging();
    void unreadableResultFile();
};

void TMainWindowFilterTest::filterColumn() {
    TSession s;
    auto* total = s.Find<QCheckBox>("chkTotalErr");
    auto* low = s.Find<QComboBox>("cbxTotalErr1");
    auto* high = s.Find<QComboBox>("cbxTotalErr2");
    QVERIFY(!total->isChecked());
    // The total-error boxes offer 0 to 42, start at 0 and 4, and stay disabled until chkTotalErr
    // is checked.
    QCOMPARE(low->count(), 43);
    QCOMPARE(high->itemText(42), QStringLiteral("42"));
    QCOMPARE(low->currentText(), QStringLiteral("0"));
    QCOMPARE(high->currentText(), QStringLiteral("4"));
    QVERIFY(!low->isEnabled());
    QVERIFY(!high->isEnabled());
    auto* page = s.window->CommFltPage();
    page->SetFilterText("胜场数:3~9;");
    page->SetErrText("胜场数|");
    // While the total box is unchecked, GetErrText returns nothing even though tolerant rows were
    // set; checking the box brings them back.
    QCOMPARE(page->GetErrText(), std::string());

    QTest::mouseClick(total, Qt::LeftButton, {}, QPoint(6, 6));
    QVERIFY(low->isEnabled());
    QVERIFY(high->isEnabled());
    QCOMPARE(page->GetErrText(), std::string("胜场数|"));
    // Toggling the total box does not mark the scheme modified, while checking chkComm2 does.
    QVERIFY(!s.window->SchemeModified());
    QTest::mouseClick(s.window->findChild<QCheckBox*>(QStringLiteral("chkComm2")), Qt::LeftButton,
                      {}, QPoint(6, 6));
    QVERIFY(s.window->SchemeModified());

    auto* filter = s.Find<QAction>("actFilter");
    QCOMPARE(filter->shortcut(), QKeySequence(Qt::Key_F6));
    QCOMPARE(s.Find<QPushButton>("btnFilter")->text(), QStringLiteral("过滤 >>"));
}

void TMainWindowFilterTest::runKeepsWhatTheConditionsAllow_data() {
    QTest::addColumn<QString>("conditions");
    QTest::addColumn<QString>("tolerant");
    QTest::addColumn<bool>("totalOn");
    QTest::addColumn<int>("totalMin");
    QTest::addColumn<int>("totalMax");
    QTest::addColumn<bool>("showInfo");
    QTest::addColumn<int>("rule");
    QTest::newRow("one range") << "胜场数:1~2;"
                               << "" << false << 0 << 0 << true << int(kWins1To2);
    QTest::newRow("tolerant row within the total")
        << "胜场数:1~2;平场数:12~13;"
        << "胜场数|" << true << 0 << 1 << true << int(kDraws12To13);
    QTest::newRow("tolerant row beyond the total")
        << "胜场数:1~2;平场数:12~13;"
        << "胜场数|" << true << 0 << 0 << true << int(kBoth);
    QTest::newRow("tolerance marks ignored without the total")
        << "胜场数:1~2;"
        << "胜场数|" << false << 0 << 4 << true << int(kWins1To2);
    QTest::newRow("nothing kept") << "胜场数:5~9;"
                                  << "" << false << 0 << 0 << true << int(kNone);
    QTest::newRow("no closing message") << "负场数:0~1;"
                                        << "" << false << 0 << 0 << false << int(kLosses0To1);
}

void TMainWindowFilterTest::runKeepsWhatTheConditionsAllow() {
    QFETCH(QString, conditions);
    QFETCH(QString, tolerant);
    QFETCH(bool, totalOn);
    QFETCH(int, totalMin);
    QFETCH(int, totalMax);
    QFETCH(bool, showInfo);
    QFETCH(int, rule);
    const auto keeps = [rule](const QString& bet) { return Keeps(TRule(rule), bet); };

    TSession s(showInfo);
    QVERIFY(s.Load({QString::fromLatin1(kSmallCompound)}));
    // The one loaded line holds 3 to the 4th power, 81 bets, but shows as a single list row before
    // the run.
    QCOMPARE(s.Count(), QStringLiteral("81"));
    QCOMPARE(s.List()->topLevelItemCount(), 1);

    // The bets as the run will see them, split from the compound.
    QStringList bets;
    for (const QChar a : QStringLiteral("310"))
        for (const QChar b : QStringLiteral("310"))
            for (const QChar c : QStringLiteral("310"))
                for (const QChar d : QStringLiteral("310"))
                    bets << QString(a) + b + c + d + QStringLiteral("1111111111");
    int expected = 0;
    // bool adds as 0 or 1, so expected counts the bets the rule keeps.
    for (const QString& bet : bets) expected += keeps(bet);

    s.window->CommFltPage()->SetFilterText(conditions.toStdString());
    s.SetTotalErr(totalOn, totalMin, totalMax);
    s.window->CommFltPage()->SetErrText(tolerant.toStdString());
    TMessageBox::TScript script;
    s.Filter();

    QVERIFY(!TfrmProgress::Existing());
    QCOMPARE(s.Count(), QString::number(expected));
    QCOMPARE(s.List()->topLevelItemCount(), expected);
    // After the run each kept bet is its own row, numbered from 1 in column 0 with the bet in
    // column 1.
    for (int i = 0; i < s.List()->topLevelItemCount(); ++i) {
        const QString bet = s.List()->topLevelItem(i)->text(1);
        QVERIFY2(keeps(bet), qPrintable(bet));
        QCOMPARE(s.List()->topLevelItem(i)->text(0), QString::number(i + 1));
    }
    // TotalBets equals 81 minus the kept count, the number of bets the run removed.
    QCOMPARE(s.workbench.FilterStore->TotalBets(), 81 - expected);
    QVERIFY(s.Find<QAction>("actUnDo")->isEnabled());

    if (!showInfo) {
        QVERIFY(script.Shown().isEmpty());
        return;
    }
    QCOMPARE(script.Shown().size(), 1);
    QCOMPARE(script.Shown()[0].Kind, TMessageKind::Information);
    const QString message = script.LastText();
    // The message opens with the counts before and after, separated by \n, with a \r before the
    // timing part.
    QVERIFY2(message.startsWith(
                 QStringLiteral("过滤前为：81 注。\n过滤后为：%1 注。\r过滤耗时：").arg(expected)),
             qPrintable(message));
    // The text checked for depends on whether any bet was kept.
    QVERIFY(message.contains(expected == 0
                                 ? QStringLiteral("特别提醒：请检查您的过滤条件设置是否正确！")
                                 : QStringLiteral("使用过滤功能后将不能保证您中奖,")));
}

void TMainWindowFilterTest::cancelledRun_data() {
    QTest::addColumn<bool>("byButton");
    QTest::newRow("取消 pressed") << true;
    QTest::newRow("cancel flag set") << false;
}

void TMainWindowFilterTest::cancelledRun() {
    QFETCH(bool, byButton);
    TSession s;
    QVERIFY(s.Load({QString::fromLatin1(kLargeCompound)}));
    QCOMPARE(s.Count(), QStringLiteral("2187"));
    s.window->CommFltPage()->SetFilterText("胜场数:0~14;");

    // Cancel as soon as the loop reports its first bet; the run's window is
    // the one that exists when it starts.
    TfrmProgress* progress = TfrmProgress::Instance(s.window.get());
    auto* bar = progress->findChild<QProgressBar*>(QStringLiteral("pb"));
    auto* cancel = progress->findChild<QPushButton*>(QStringLiteral("btnCancel"));
    int cancelledAt = -1;
    // The slot acts once: cancelledAt stops a second cancel, and a value below 1 or a hidden
    // cancel button is passed over.
    connect(bar, &QProgressBar::valueChanged, progress, [&](int value) {
        if (value < 1 || cancelledAt >= 0 || cancel->isHidden()) return;
        cancelledAt = value;
        if (byButton)
            cancel->click();
        else
            velquor::CancelFlag() = true;
    });
    TMessageBox::TScript script;
    s.Filter();

    // The cancel lands on the first reported bet; the run then shows one warning and leaves no
    // results.
    QCOMPARE(cancelledAt, 1);
    QCOMPARE(script.Shown().size(), 1);
    QCOMPARE(script.Shown()[0].Kind, TMessageKind::Warning);
    QCOMPARE(script.LastText(), QStringLiteral("过滤操作被取消！"));
    QCOMPARE(s.Count(), QStringLiteral("0"));
    QCOMPARE(s.List()->topLevelItemCount(), 0);
    QCOMPARE(s.workbench.FilterStore->TotalBets(), 0);
    QVERIFY(!TfrmProgress::Existing());

    auto* undo = s.Find<QAction>("actUnDo");
    QVERIFY(undo->isEnabled());
    // Undo brings back all 2187 bets and enables redo.
    undo->trigger();
    QCOMPARE(s.Count(), QStringLiteral("2187"));
    QVERIFY(s.Find<QAction>("actReDo")->isEnabled());
}

void TMainWindowFilterTest::refusals_data() {
    QTest::addColumn<bool>("withBets");
    QTest::addColumn<QString>("conditions");
    QTest::addColumn<bool>("showInfo");
    QTest::addColumn<QStringList>("shown");
    // Each refusal shows only the messages listed; the no-condition case is silent when the
    // closing message is off.
    QTest::newRow("no bets") << false << "胜场数:3~9;" << true
                             << QStringList{QStringLiteral("对不起，请先进行投注操作！")};
    QTest::newRow("no row checked")
        << true << "" << true << QStringList{QStringLiteral("对不起，请先设置过滤条件！")};
    QTest::newRow("no row checked, no closing message") << true << "" << false << QStringList{};
    // 3~99 is a range the page does not offer. The run asks whether to ignore it, and the scripted
    // No cancels the run with a second message.
    QTest::newRow("range not offered, question answered No")
        << true << "胜场数:3~99;" << true
        << QStringList{QStringLiteral("常用过滤 过滤条件设置错误，忽略并继续吗？"),
                       QStringLiteral("过滤条件设置错误，过滤操作被取消！")};
}

void TMainWindowFilterTest::refusals() {
    QFETCH(bool, withBets);
    QFETCH(QString, conditions);
    QFETCH(bool, showInfo);
    QFETCH(QStringList, shown);
    TSession s(showInfo);
    if (withBets) QVERIFY(s.Load({QString::fromLatin1(kSmallCompound)}));
    const QString before = s.Count();
    const bool undoBefore = s.Find<QAction>("actUnDo")->isEnabled();
    s.window->CommFltPage()->SetFilterText(conditions.toStdString());
    TMessageBox::TScript script;
    script.Answer(TPromptAnswer::No);
    // F6 is the filter action's shortcut, so the window is activated and awaited before the key is
    // sent.
    s.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.window.get()));
    QTest::keyClick(s.window.get(), Qt::Key_F6);

    QStringList texts;
    for (const auto& m : script.Shown()) texts << m.Text;
    QCOMPARE(texts, shown);
    // A refused run leaves the count, the undo state and the progress window as they were.
    QCOMPARE(s.Count(), before);
    QCOMPARE(s.Find<QAction>("actUnDo")->isEnabled(), undoBefore);
    QVERIFY(!TfrmProgress::Existing());
}

void TMainWindowFilterTest::paging() {
    TSession s;
    QStringList singles;
    // Seven free matches followed by seven 3s give 2187 single bets; at 1000 rows a page that is
    // three pages, the last with 187.
    for (const QChar a : QStringLiteral("310"))
        for (const QChar b : QStringLiteral("310"))
            for (const QChar c : QStringLiteral("310"))
                for (const QChar d : QStringLiteral("310"))
                    for (const QChar e : QStringLiteral("310"))
                        for (const QChar f : QStringLiteral("310"))
                            for (const QChar g : QStringLiteral("310"))
                                singles << QString(a) + b + c + d + e + f + g +
                                               QStringLiteral("3333333");
    QVERIFY(s.Load(singles));
    QCOMPARE(s.Count(), QStringLiteral("2187"));
    QCOMPARE(s.TotalPages(), QStringLiteral("3"));
    QCOMPARE(s.Page(), QStringLiteral("1"));
    QCOMPARE(s.List()->topLevelItemCount(), 1000);

    auto click = [&](const char* button) {
        QTest::mouseClick(s.Find<QPushButton>(button), Qt::LeftButton);
    };
    click("btnNextPage");
    QCOMPARE(s.Page(), QStringLiteral("2"));
    QCOMPARE(s.List()->topLevelItem(0)->text(0), QStringLiteral("1001"));
    click("btnNextPage");
    // Next on the last page stays on page 3.
    click("btnNextPage");
    QCOMPARE(s.Page(), QStringLiteral("3"));
    QCOMPARE(s.List()->topLevelItemCount(), 187);
    click("btnPrevPage");
    QCOMPARE(s.Page(), QStringLiteral("2"));

    auto* box = s.Find<QLineEdit>("edtCurPage");
    box->clear();
    // The page box accepts digits only, and 0 followed by Return goes to page 1.
    QTest::keyClicks(box, QStringLiteral("0a"));
    QCOMPARE(box->text(), QStringLiteral("0")); // digits only
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(s.Page(), QStringLiteral("1"));

    TMessageBox::TScript script;
    box->clear();
    // An empty page box with Go gives a warning and leaves the list on page 1.
    click("btnGoPage");
    QCOMPARE(script.Shown().size(), 1);
    QCOMPARE(script.Shown()[0].Kind, TMessageKind::Warning);
    QCOMPARE(script.LastText(), QStringLiteral("对不起，请输入正确的页码！"));
    QCOMPARE(s.List()->topLevelItem(0)->text(0), QStringLiteral("1"));
}

void TMainWindowFilterTest::unreadableResultFile() {
    TSession s;
    QVERIFY(s.Load({QString::fromLatin1(kSmallCompound)}));
    const QString path = s.dir.filePath(QStringLiteral("broken.zsf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a result file");
    file.close();
    TMessageBox::TScript script;
    // A file that is not a result file is refused with one warning, and the 81 bets loaded before
    // it stay.
    QVERIFY(!s.window->LoadResultFile(path));
    QCOMPARE(script.Shown().size(), 1);
    QCOMPARE(script.Shown()[0].Kind, TMessageKind::Warning);
    QCOMPARE(script.LastText(),
             QStringLiteral("对不起，打开文件失败！\n文件格式错误或文件已损坏！"));
    QCOMPARE(s.Count(), QStringLiteral("81"));
    // A missing file also returns false but adds no further message.
    QVERIFY(!s.window->LoadResultFile(s.dir.filePath(QStringLiteral("missing.txt"))));
    QCOMPARE(script.Shown().size(), 1);
}

VELQUOR_WINDOW_TEST(TMainWindowFilterTest);
#include "main_window_filter_wtest.moc"
