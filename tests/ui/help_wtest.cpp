/*
 * Checks the help buttons. Each window in kWindows must have an enabled btnHelp. With no page in
 * the help folder, both the button and F1 raise the same information box. With a page named after
 * the window's objectName plus ".html", that page opens instead. Between init and cleanup the file
 * URL scheme is routed to a TUrlRecorder, so no real viewer starts and the opened URLs can be
 * compared. ShowHelp is also called directly with topics that must not reach a page outside the
 * help folder.
 */
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <functional>
#include <memory>

#include "analysis/windows/shot_query_window.h"
#include "app/windows/config_window.h"
#include "bets/windows/chip_edit_window.h"
#include "bets/windows/cool_immit_window.h"
#include "data/windows/data_window_fixture.h"
#include "filters/windows/flt_comm_fz_window.h"
#include "filters/windows/flt_rank_window.h"
#include "ui/help.h"
#include "ui/message_box.h"
#include "ui/window_test_support.h"

using velquor::TMessageBox;
using velquor::TMessageKind;
using velquor::TWorkbench;

namespace {

// The exact text of the box shown when a window's help page is absent.
const QString kNotInstalled = QStringLiteral("对不起，帮助文档还未安装！");

using TMaker = std::function<std::unique_ptr<QDialog>(TWorkbench&)>;

// Fits windows built from the workbench alone; TfrmFltCommFz also needs a title, so it has its own
// lambda in the list.
template <class Window> TMaker Make() {
    return [](TWorkbench& w) { return std::make_unique<Window>(w); };
}

// The windows that have a help button.
const std::pair<const char*, TMaker> kWindows[] = {
    {"系统设置", Make<velquor::TfrmConfig>()},
    {"投注结果编辑", Make<velquor::TfrmChipEdit>()},
    {"媒体投注编辑", Make<velquor::TfrmMtChipEdit>()},
    {"冷号注水", Make<velquor::TfrmCoolImmit>()},
    {"过滤窗口", Make<velquor::TfrmFltRank>()},
    {"分组过滤窗口",
     [](TWorkbench& w) {
         return std::make_unique<velquor::TfrmFltCommFz>(w, QStringLiteral("分组场次过滤"));
     }},
    {"中奖查询", Make<velquor::TfrmShotQuery>()},
};

} // namespace

// Stands in for the desktop's viewer: records the pages asked for.
class TUrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Opened;
public slots:
    // Registered by the name "Open", so it must stay a slot taking a const QUrl&.
    void Open(const QUrl& url) { Opened << url; }
};

class THelpTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyHelpButtonOpensTheWindowsTopic_data();
    void everyHelpButtonOpensTheWindowsTopic();
    void topicNamesStayInTheHelpFolder();

private:
    TUrlRecorder viewer_;
};

void THelpTest::init() {
    viewer_.Opened.clear();
    // While this handler is set, every file URL handed to QDesktopServices lands in viewer_
    // instead of a desktop program.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &viewer_, "Open");
}

void THelpTest::cleanup() {
    // Removes the handler so no later test sends file URLs to this object.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

void THelpTest::everyHelpButtonOpensTheWindowsTopic_data() {
    QTest::addColumn<int>("window");
    // Each row carries an index into kWindows and takes that window's name as its row name.
    for (int i = 0; i < static_cast<int>(std::size(kWindows)); ++i)
        QTest::newRow(kWindows[i].first) << i;
}

void THelpTest::everyHelpButtonOpensTheWindowsTopic() {
    QFETCH(int, window);
    velquor::test::TDataHome home;
    QTemporaryDir help;
    // The stores are created before any window is built. The help folder is an empty temporary
    // folder, so at first no topic has a page.
    home.workbench.CreateStores();
    home.workbench.Names.HelpFolder = help.path().toStdString();
    std::unique_ptr<QDialog> dialog = kWindows[window].second(home.workbench);
    dialog->show();
    auto* button = velquor::test::FindChild<QPushButton>(*dialog, "btnHelp");
    QVERIFY(button->isEnabled());

    // Without the page: the one box, from the button and from F1.
    TMessageBox::TScript script;
    QTest::mouseClick(button, Qt::LeftButton);
    // The dialog is activated and the test waits for it, so the F1 key reaches it rather than
    // another window.
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    QTest::keyClick(dialog.get(), Qt::Key_F1);
    // One box for the button and one for F1.
    QCOMPARE(script.Shown().size(), 2);
    for (const auto& shown : script.Shown()) {
        QCOMPARE(shown.Kind, TMessageKind::Information);
        QCOMPARE(shown.Text, kNotInstalled);
    }
    QVERIFY(viewer_.Opened.isEmpty());

    // With the page of the window's topic: the page opens, no box.
    script.Clear();
    // The page name is the dialog's objectName with ".html", inside the help folder.
    const QString page = help.filePath(dialog->objectName() + QStringLiteral(".html"));
    QFile file(page);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(script.Shown().isEmpty());
    QCOMPARE(viewer_.Opened, QList<QUrl>({QUrl::fromLocalFile(page)}));
    // Opening the page leaves the dialog open.
    QVERIFY(dialog->isVisible());
}

void THelpTest::topicNamesStayInTheHelpFolder() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Help")));
    for (const char* name : {"outside.html", "Help/frmX.html"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const auto folder = std::filesystem::path(dir.filePath(QStringLiteral("Help")).toStdString());
    TMessageBox::TScript script;
    // The first topic resolves to outside.html, which exists but lies above the folder. The empty
    // topic and "sub/frmX" also raise a box. Then an empty folder raises a fourth, and no URL
    // opens for any of them.
    for (const char* topic : {"../outside", "", "sub/frmX"})
        velquor::ShowHelp(nullptr, folder, QString::fromLatin1(topic));
    velquor::ShowHelp(nullptr, {}, QStringLiteral("frmX"));
    QCOMPARE(script.Shown().size(), 4);
    QVERIFY(viewer_.Opened.isEmpty());
    // The same topic inside the proper folder opens its page without a further box.
    velquor::ShowHelp(nullptr, folder, QStringLiteral("frmX"));
    QCOMPARE(script.Shown().size(), 4);
    QCOMPARE(viewer_.Opened.size(), 1);
}

VELQUOR_WINDOW_TEST(THelpTest);
#include "help_wtest.moc"
