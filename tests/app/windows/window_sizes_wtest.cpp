// Every window the main window opens fits a 1024×768 screen with its frame,
// and none is squeezed below what its own layout needs. With
// VELQUOR_SCREENSHOT_DIR set, each window is also saved there as
// <objectName>.png.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSet>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>
#include <string>

#include "app/lottery_init.h"
#include "app/windows/main_window.h"
#include "app/workbench.h"
#include "ui/message_box.h"

using velquor::TfrmMain;
using velquor::TMessageBox;
using velquor::TWorkbench;

namespace {

// The screen a user has, and the frame a window manager adds (the offscreen
// platform draws none).
const QSize kScreen(1024, 768);
const QSize kFrame(8, 38);

// Long team names, so that the windows listing matches show the widths a
// real issue asks for.
const char* const kTeams[][2] = {
    {"曼彻斯特联", "托特纳姆热刺"},
    {"布莱克本流浪者", "西布罗姆维奇"},
    {"门兴格拉德巴赫", "沃尔夫斯堡"},
    {"皇家马德里", "巴塞罗那"},
    {"国际米兰", "AC米兰"},
    {"拜仁慕尼黑", "多特蒙德"},
    {"巴黎圣日耳曼", "马赛"},
    {"阿贾克斯", "埃因霍温"},
    {"本菲卡", "波尔图"},
    {"凯尔特人", "格拉斯哥流浪者"},
    {"尤文图斯", "那不勒斯"},
    {"利物浦", "切尔西"},
    {"阿森纳", "曼彻斯特城"},
    {"马德里竞技", "塞维利亚"},
};

// Odds of one match per row, a heavy favourite among them, so that the
// back-fill window draws bars of several lengths.
const char* const kOdds[][3] = {
    {"1.05", "8.50", "21.00"}, {"1.50", "3.60", "6.00"}, {"2.10", "3.20", "3.50"},
    {"3.40", "3.30", "2.05"},  {"1.85", "3.40", "4.20"}, {"2.60", "3.10", "2.70"},
    {"1.30", "5.00", "9.50"},  {"4.50", "3.60", "1.75"}, {"2.20", "3.00", "3.40"},
    {"1.95", "3.30", "3.90"},  {"2.90", "3.20", "2.40"}, {"1.60", "3.80", "5.50"},
    {"2.35", "3.10", "3.00"},  {"6.50", "4.20", "1.45"},
};

// Content for the windows whose lists start empty, so that what they show
// is measured (and seen on the screenshots).
void Fill(QWidget* w) {
    if (w->objectName() == QLatin1String("frmAllInOne")) {
        for (const char* button : {"btnAddResult", "btnAddResult", "btnMerge"})
            w->findChild<QAbstractButton*>(QString::fromLatin1(button))->click();
    } else if (w->objectName() == QLatin1String("frmPLTZ")) {
        auto* grid = w->findChild<QTableWidget*>(QStringLiteral("grdOdds"));
        for (int r = 0; r < 14; ++r)
            for (int c = 0; c < 3; ++c) grid->item(r, c)->setText(QString::fromLatin1(kOdds[r][c]));
    }
    QTest::qWait(20);
}

struct TMeasured {
    bool Found = false;
    QSize Size;
    QSize Needed;
    QStringList Others; // windows and messages that came instead
};

} // namespace

class TWindowSizesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void fitsTheScreen_data();
    void fitsTheScreen();

private:
    void Trigger(const QString& step);
    TMeasured Open(const QString& trigger, const QString& expected);

    QTemporaryDir dir_;
    std::unique_ptr<TWorkbench> workbench_;
    std::unique_ptr<TfrmMain> window_;
};

void TWindowSizesTest::initTestCase() {
    workbench_ = std::make_unique<TWorkbench>();
    std::string error;
    QVERIFY2(velquor::TLotteryInit::Run(*workbench_, dir_.path().toStdString(), error),
             error.c_str());
    window_ = std::make_unique<TfrmMain>(*workbench_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    // The current issue gets its matches; the windows read them when they open.
    QVERIFY(!workbench_->CurrentIssue.empty());
    for (int m = 0; m < 14; ++m)
        QVERIFY(workbench_->Db->ExecSql(
            "INSERT OR REPLACE INTO FL_Player(LotIssue, ItemID, HostTeam, VisitTeam, MatchID) "
            "VALUES(?, ?, ?, ?, 0)",
            {workbench_->CurrentIssue, int64_t{m + 1}, std::string(kTeams[m][0]),
             std::string(kTeams[m][1])}));
    // A result of single bets, one of them the current row of the list.
    const QString result = dir_.filePath(QStringLiteral("result.txt"));
    QFile file(result);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("33333333333333\r\n31031031031031\r\n01301301301301\r\n");
    file.close();
    QVERIFY(window_->LoadResultFile(result));
    auto* list = window_->findChild<QTreeWidget*>(QStringLiteral("lstResult"));
    QVERIFY(list && list->topLevelItemCount() == 3);
    list->setCurrentItem(list->topLevelItem(1));
}

void TWindowSizesTest::cleanupTestCase() {
    window_.reset();
    workbench_.reset();
}

void TWindowSizesTest::fitsTheScreen_data() {
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("window");
    // trigger: an action, a button or a label of the main window; "a>b"
    // clicks a first (a mode's radio button before its settings button).
    const char* const rows[][2] = {
        // menus, tool bar and the result list's context menu
        {"actFileLoadProj", "dlgOpenFile"},
        {"actFileSaveProj", "dlgSaveFile"},
        {"actLoadResult", "dlgOpenFile"},
        {"actSaveResult", "dlgSaveFile"},
        {"actFileLoadChipSet", "dlgOpenFile"},
        {"actFileSaveChipSet", "dlgSaveFile"},
        {"actFileLoadFltSet", "dlgOpenFile"},
        {"actFileSaveFltSet", "dlgSaveFile"},
        {"actCodeInput", "frmInput"},
        {"actBetChip", "frmPLTZ"},
        {"actMediaChip", "frmMTTZ"},
        {"actTotalErrAide", "frmFltErrAssistant"},
        {"lblTotalErr", "frmFltErrAssistant"},
        {"actFltCallback", "frmFltCallback"},
        {"actResultUnite", "frmAllInOne"},
        {"actQueryWinResult", "frmShotQuery"},
        {"tbtQueryWin", "frmShotQuery"},
        {"actResultSpecShotFlt", "frmValidate26"},
        {"actResultAdjust", "frmResultAdjust"},
        {"actRandSelect", "frmRandSelect"},
        {"actChipEdit", "frmChipEdit"},
        {"lstResult", "frmChipEdit"},
        {"actChipAdd", "frmChipEdit"},
        {"actSysConfig", "frmConfig"},
        {"actDataBouns0", "frmLotteryData"},
        {"actDataBouns1", "frmLotteryData"},
        {"actDataBouns2", "frmLotteryData"},
        {"actDataBouns3", "frmLotteryData"},
        {"tbtDataBouns", "frmLotteryData"},
        {"actMediaModal", "frmModTemplateEdit"},
        {"actMCompModal", "frmModTemplateEdit"},
        // the bet column's mode settings
        {"rdbFZDT>btnFZDT", "frmFZDTSet"},
        {"rdbFZDJ>btnFZDJ", "frmFZDJSet"},
        {"rdbJDSS>btnJDSS", "frmFsKeepSet"},
        {"rdbCoolImmit>btnCoolImmit", "frmCoolImmit"},
        {"rdbGLQJ>btnGLQJ", "frmGLQJSet"},
        {"rdbLLJJ>btnLLJJ", "frmLLJJSet"},
        // the common filter's assistant and the advanced rows' filter windows
        {"lblCommFlt1", "frmFltAssistant"},
        {"btnSupFlt1", "frmFltCommFz"},
        {"btnSupFlt2", "frmFltCommFz"},
        {"btnSupFlt3", "frmFltCommFz"},
        {"btnSupFlt7", "frmFltCommFz"},
        {"btnSupFlt13", "frmFltSupMedia"},
        {"btnSupFlt14", "frmFltCommFz"},
        {"btnSupFlt18", "frmFltEuroBet"},
        {"btnSupFlt22", "frmFltRank"},
        {"btnSupFlt23", "frmFltOddFz"},
        {"btnSupFlt26", "frmFltCommFz"},
        {"btnSupFlt27", "frmFltFzDiffVal"},
    };
    for (const auto& [trigger, window] : rows)
        QTest::newRow(trigger) << QString::fromLatin1(trigger) << QString::fromLatin1(window);
}

void TWindowSizesTest::Trigger(const QString& step) {
    // Row operations work on the list's current row; other operations reload the list.
    auto* rows = window_->findChild<QTreeWidget*>(QStringLiteral("lstResult"));
    if (!rows->currentItem() && rows->topLevelItemCount() > 1)
        rows->setCurrentItem(rows->topLevelItem(1));
    if (auto* action = window_->findChild<QAction*>(step)) {
        action->trigger();
    } else if (auto* button = window_->findChild<QAbstractButton*>(step)) {
        QVERIFY2(button->isEnabled(), qPrintable(step + QStringLiteral(" is disabled")));
        button->click();
    } else if (auto* label = window_->findChild<QLabel*>(step)) {
        QTest::mouseClick(label, Qt::LeftButton);
    } else if (auto* list = window_->findChild<QTreeWidget*>(step)) {
        emit list->itemDoubleClicked(list->currentItem(), 1);
    } else {
        QFAIL(qPrintable(QStringLiteral("no action, button or label ") + step));
    }
}

TMeasured TWindowSizesTest::Open(const QString& trigger, const QString& expected) {
    TMeasured m;
    const QString shots = qEnvironmentVariable("VELQUOR_SCREENSHOT_DIR");
    const auto measure = [&](QWidget* w) {
        m.Found = true;
        Fill(w);
        m.Size = w->size();
        m.Needed = w->minimumSizeHint();
        qInfo("%s: %d×%d, its layout needs %d×%d", qPrintable(w->objectName()), m.Size.width(),
              m.Size.height(), m.Needed.width(), m.Needed.height());
        if (!shots.isEmpty())
            w->grab().save(QDir(shots).filePath(w->objectName() + QStringLiteral(".png")));
    };
    const auto close = [](QWidget* w) {
        if (auto* dialog = qobject_cast<QDialog*>(w))
            dialog->reject();
        else
            w->close();
    };
    QSet<QWidget*> handled;
    QTimer poll;
    poll.setInterval(5);
    connect(&poll, &QTimer::timeout, this, [&] {
        QWidget* w = QApplication::activeModalWidget();
        // a progress window ends with its task
        if (!w || !w->isVisible() || handled.contains(w) ||
            w->objectName() == QLatin1String("frmProgress"))
            return;
        handled.insert(w);
        if (w->objectName() == expected && !m.Found)
            measure(w);
        else
            m.Others << w->objectName();
        close(w);
    });
    TMessageBox::TScript messages;
    poll.start();
    const QStringList steps = trigger.split(QLatin1Char('>'));
    for (const QString& step : steps) Trigger(step);
    poll.stop();
    // A window that is not modal stays open after its action.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w == window_.get() || handled.contains(w)) continue;
        if (w->objectName() == expected && !m.Found) measure(w);
        close(w);
    }
    for (const auto& shown : messages.Shown()) m.Others << QStringLiteral("message: ") + shown.Text;
    return m;
}

void TWindowSizesTest::fitsTheScreen() {
    QFETCH(QString, trigger);
    QFETCH(QString, window);
    const TMeasured m = Open(trigger, window);
    QVERIFY2(m.Found, qPrintable(QStringLiteral("%1 opened no %2 but: %3")
                                     .arg(trigger, window, m.Others.join(QStringLiteral(", ")))));
    const QSize outer = m.Size + kFrame;
    QVERIFY2(
        outer.width() <= kScreen.width() && outer.height() <= kScreen.height(),
        qPrintable(
            QStringLiteral("%1 is %2×%3").arg(window).arg(m.Size.width()).arg(m.Size.height())));
    QVERIFY2(m.Size.width() >= m.Needed.width() && m.Size.height() >= m.Needed.height(),
             qPrintable(QStringLiteral("%1 is %2×%3, its layout needs %4×%5")
                            .arg(window)
                            .arg(m.Size.width())
                            .arg(m.Size.height())
                            .arg(m.Needed.width())
                            .arg(m.Needed.height())));
}

VELQUOR_WINDOW_TEST(TWindowSizesTest);
#include "window_sizes_wtest.moc"
