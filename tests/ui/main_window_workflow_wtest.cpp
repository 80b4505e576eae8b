#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <filesystem>
#include <memory>
#include <string>

#include "app/lottery_init.h"
#include "app/scheme_argument.h"
#include "app/windows/main_window.h"
#include "app/workbench.h"
#include "bets/windows/chip_edit_window.h"
#include "core/interaction.h"
#include "filters/windows/comm_flt_page.h"
#include "ui/lot_chip_panel_base.h"
#include "ui/lot_fs_chip_panel.h"
#include "ui/message_box.h"
#include "ui/modal_helper.h"
#include "ui/progress_window.h"
#include "ui/window_test_support.h"

using velquor::TfrmMain;
using velquor::TfrmProgress;
using velquor::TMessageBox;
using velquor::TMessageKind;
using velquor::TPromptAnswer;
using velquor::TWorkbench;
using velquor::test::ChooseFile;

namespace {

// As the box shows it: each CR LF one line break.
const QString kSchemeQuestion = QStringLiteral(
    "当前投注方案被修改，是否需要将当前投注方案保存？\n\n[是] 保存当前投注方案，继续操作\n"
    "[否] 不保存当前投注方案，继续操作\n[取消] 取消当前操作\n");

// A program folder with three issues of its own; config lines go into
// "derud.ini" before the program starts on it.
struct TFolder {
    QTemporaryDir dir;

    explicit TFolder(const QByteArray& config = {}) {
        if (config.isEmpty()) return;
        QFile file(dir.filePath(QStringLiteral("derud.ini")));
        if (!file.open(QIODevice::WriteOnly)) qFatal("derud.ini");
        file.write(config);
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    bool Has(const QString& name) const { return QFile::exists(Path(name)); }
    QStringList TempFiles() const {
        return QDir(dir.path()).entryList({QStringLiteral("~*.*")}, QDir::Files);
    }
};

// The program started on a folder: its state and its main window.
struct TRun {
    TWorkbench workbench;
    std::unique_ptr<TfrmMain> window;

    // `scheme`: the scheme file given on the command line; `future`: whether
    // the database holds issues that have not closed yet.
    explicit TRun(const TFolder& folder, const QString& scheme = {}, bool future = true) {
        std::string error;
        if (!velquor::TLotteryInit::Run(workbench, folder.dir.path().toStdString(), error))
            qFatal("program folder: %s", error.c_str());
        if (!workbench.OpenDatabase(error)) qFatal("%s", error.c_str());
        for (const char* sql :
             {"DELETE FROM FL_Player", "DELETE FROM FL_Issue",
              "INSERT INTO FL_Issue(LotIssue, EndTime) VALUES('2024001', '2024-01-05 20:00:00')",
              "INSERT INTO FL_Issue(LotIssue, EndTime) VALUES('2099001', '2099-01-01 20:00:00')",
              "INSERT INTO FL_Issue(LotIssue, EndTime) VALUES('2099002', '2099-02-01 20:00:00')"})
            if (!workbench.Db->ExecSql(sql, {})) qFatal("%s", sql);
        if (!future && !workbench.Db->ExecSql("DELETE FROM FL_Issue WHERE LotIssue > '2098'", {}))
            qFatal("past issues only");
        window = std::make_unique<TfrmMain>(workbench);
        window->SetStartupScheme(scheme);
        window->show();
        if (!QTest::qWaitForWindowActive(window.get())) qFatal("the window did not come up");
    }

    template <class T> T* Find(const char* name) const {
        return velquor::test::FindChild<T>(*window, name);
    }
    QString Text(const char* label) const { return Find<QLabel>(label)->text(); }
    QAction* Action(const char* name) const { return Find<QAction>(name); }
    void Press(const char* button) const {
        QTest::mouseClick(Find<QAbstractButton>(button), Qt::LeftButton);
    }
    // A click on a cell of the bet editor: match from 1, cell 1 to 3; each
    // click on a cell moves it to the next code that its row does not have.
    void Code(int match, int cell) const {
        auto* c = window->findChild<velquor::TChipCell*>(
            QStringLiteral("celChip%1_%2").arg(match).arg(cell));
        QVERIFY(c);
        QTest::mouseClick(c, Qt::LeftButton);
    }
    // Seven free matches, seven home wins: 2187 bets, three pages.
    void PickCompound() const {
        for (int m = 1; m <= 7; ++m)
            for (int cell = 1; cell <= 3; ++cell) Code(m, cell);
        for (int m = 8; m <= 14; ++m) HomeWin(m);
    }
    // "3" alone: the first cell from "0" over "1" to "3".
    void HomeWin(int match) const {
        for (int i = 0; i < 3; ++i) Code(match, 1);
    }
    // "胜场数" between the bounds on the page "常用过滤".
    void WinsBetween(int low, int high) const {
        QTest::mouseClick(Find<QCheckBox>("chkComm1"), Qt::LeftButton, {}, QPoint(6, 6));
        Find<QComboBox>("cbxMin1")->setCurrentIndex(low);
        Find<QComboBox>("cbxMax1")->setCurrentIndex(high);
    }
};

// With VELQUOR_SCREENSHOTS set, the window as the user sees it goes into that
// folder, for looking at the workbench after each step.
void Shoot(QWidget& window, const char* name) {
    const QString dir = qEnvironmentVariable("VELQUOR_SCREENSHOTS");
    if (dir.isEmpty()) return;
    window.resize(1024, 740); // the smallest screen the workbench is made for, less a panel
    QTest::qWait(50);
    window.grab().save(QDir(dir).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
}

// The next modal dialog of that name is closed; the progress window before it is passed over.
void CloseWhenModal(const QString& name, QString& seen) {
    auto* poll = new QTimer(qApp);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, name, &seen] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || dialog->objectName() != name) return;
        poll->stop();
        poll->deleteLater();
        seen = dialog->objectName();
        dialog->reject();
    });
    poll->start();
}

QStringList Texts(const QList<velquor::TShownMessage>& shown) {
    QStringList texts;
    for (const auto& m : shown) texts << m.Text;
    return texts;
}

} // namespace

class TMainWindowWorkflowTest : public QObject {
    Q_OBJECT
private slots:
    void newUserWorkflow();
    void cancelledFilterRun();
    void operationsAfterACancel_data();
    void operationsAfterACancel();
    void unsavedChangesQuestion_data();
    void unsavedChangesQuestion();
    void closingKeepsTheWindowOnCancel();
    void refusedSchemeFile_data();
    void refusedSchemeFile();
    void schemeKeepsTheBoundsOfAnUncheckedTotal();
    void failedSchemeSaveKeepsTheOldFile();
    void pluginRows();
    void actionsAndShortcuts();
    void fitsA1024x768Screen();
    void emptyResultIsNotSaved();
    void savedResultAsksBeforeReplacingAFile();
    void commonRowsStayCompactWhenWide();
    void resultWindowsOpenFromTheMenus_data();
    void resultWindowsOpenFromTheMenus();
    void resultRowsAreEditedAndDeleted();
    void templateEditorsOpenFromTheSystemMenu();
    void noOpenIssueWithClosedIssuesHidden();
};

// Pick an issue and a compound, generate, filter, page, save, quit, start
// again and find the work back.
void TMainWindowWorkflowTest::newUserWorkflow() {
    TFolder folder;
    const QString schemePath = folder.Path(QStringLiteral("周末.zcp"));
    {
        TRun run(folder);
        TMessageBox::TScript script;
        QVERIFY(run.window->windowTitle().contains(
            QRegularExpression(QStringLiteral("^足彩Velquor 7\\.15 Build \\d{6}$"))));
        auto* issue = run.Find<QComboBox>("cbxIssue");
        QCOMPARE(issue->count(), 3);
        issue->setCurrentIndex(issue->findText(QStringLiteral("2099002")));
        QCOMPARE(run.workbench.CurrentIssue, std::string("2099002"));
        QVERIFY(run.Text("lblIssueTime").startsWith(QStringLiteral("2099-02-01")));

        run.PickCompound();
        QCOMPARE(run.Text("stpChip"), QStringLiteral("原式：7 个三选，0 个双选，共 2187 注"));
        QVERIFY(run.window->SchemeModified());
        run.Press("btnChip");
        QCOMPARE(run.Text("lblResultCount"), QStringLiteral("2187"));
        QCOMPARE(run.Text("lblTotalPage"), QStringLiteral("3"));
        QCOMPARE(script.Shown().size(), 1);
        QVERIFY2(script.LastText().startsWith(
                     QStringLiteral("投注原式：7 个三选，0 个双选，共 2187 注\n处理后为：2187 注")),
                 qPrintable(script.LastText()));
        QVERIFY(!folder.TempFiles().isEmpty()); // the undo history is on disk
        Shoot(*run.window, "after_generation");

        // Eight or nine home wins: one or two among the seven free matches.
        run.WinsBetween(8, 9);
        script.Clear();
        run.Press("btnFilter");
        const int kept = 7 * 64 + 21 * 32;
        QCOMPARE(run.Text("lblResultCount"), QString::number(kept));
        QCOMPARE(script.Shown().size(), 1);
        QVERIFY2(script.LastText().contains(QString::number(kept)), qPrintable(script.LastText()));
        Shoot(*run.window, "after_filtering");
        auto* list = run.Find<QTreeWidget>("lstResult");
        QCOMPARE(list->topLevelItemCount(), 1000);
        run.Press("btnNextPage");
        QCOMPARE(run.Find<QLineEdit>("edtCurPage")->text(), QStringLiteral("2"));
        QCOMPARE(list->topLevelItemCount(), kept - 1000);
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("1001"));
        run.Press("btnNextPage"); // the last page stays
        QCOMPARE(run.Find<QLineEdit>("edtCurPage")->text(), QStringLiteral("2"));

        // Undo brings the generated result back, redo the filtered one.
        run.Action("actUnDo")->trigger();
        QCOMPARE(run.Text("lblResultCount"), QStringLiteral("2187"));
        run.Action("actReDo")->trigger();
        QCOMPARE(run.Text("lblResultCount"), QString::number(kept));

        // "保存投注方案": the dialog, then the message; the scheme counts as saved.
        script.Clear();
        ChooseFile(schemePath);
        run.Action("actFileSaveProj")->trigger();
        QCOMPARE(Texts(script.Shown()), QStringList{QStringLiteral("保存投注方案成功！")});
        QVERIFY(folder.Has(QStringLiteral("周末.zcp")));
        QVERIFY(!run.window->SchemeModified());

        // One more match, then quit without saving it into the scheme file.
        run.Code(8, 2);
        QVERIFY(run.window->SchemeModified());
        script.Clear();
        script.Answer(TPromptAnswer::No);
        run.Action("actFileExit")->trigger();
        QCOMPARE(Texts(script.Shown()), QStringList{kSchemeQuestion});
        QVERIFY(!run.window->isVisible());
        QVERIFY(folder.Has(QStringLiteral("LastProj.tmp")));
        run.window.reset();
        QCOMPARE(folder.TempFiles(), QStringList());
    }

    // The next start finds the work of the last one.
    TRun again(folder);
    QCOMPARE(again.window->ChipPanel()->CompoundText(),
             QStringLiteral("(013)(013)(013)(013)(013)(013)(013)(30)333333"));
    QCOMPARE(again.Find<QComboBox>("cbxIssue")->currentText(), QStringLiteral("2099002"));
    QCOMPARE(again.window->CommFltPage()->GetFilterText(), std::string("胜场数:8~9;"));
    QVERIFY(!again.window->SchemeModified());

    // The saved scheme has the state of the save.
    TMessageBox::TScript script;
    QVERIFY(again.window->LoadSchemeFile(schemePath));
    QCOMPARE(again.window->ChipPanel()->CompoundText(),
             QStringLiteral("(013)(013)(013)(013)(013)(013)(013)3333333"));
    QCOMPARE(again.window->CommFltPage()->GetFilterText(), std::string("胜场数:8~9;"));
    QVERIFY(script.Shown().isEmpty());
    again.window->close();
    again.window.reset();

    // A start given the scheme file opens that scheme, not the last work.
    QVERIFY(velquor::CheckSchemeArgument(schemePath.toStdString()) == velquor::TSchemeOwner::Ours);
    TRun opened(folder, schemePath);
    QCOMPARE(opened.window->ChipPanel()->CompoundText(),
             QStringLiteral("(013)(013)(013)(013)(013)(013)(013)3333333"));
    QVERIFY(!opened.window->SchemeModified());
}

// The progress window's "取消" empties the result; undo brings it back.
void TMainWindowWorkflowTest::cancelledFilterRun() {
    TFolder folder;
    TRun run(folder);
    TMessageBox::TScript script;
    run.PickCompound();
    run.Press("btnChip");
    QCOMPARE(run.Text("lblResultCount"), QStringLiteral("2187"));
    run.WinsBetween(0, 14);
    TfrmProgress* progress = TfrmProgress::Instance(run.window.get());
    auto* bar = progress->findChild<QProgressBar*>(QStringLiteral("pb"));
    auto* cancel = progress->findChild<QPushButton*>(QStringLiteral("btnCancel"));
    bool cancelled = false;
    connect(bar, &QProgressBar::valueChanged, progress, [&](int value) {
        if (value < 1 || cancelled || cancel->isHidden()) return;
        cancelled = true;
        cancel->click();
    });
    script.Clear();
    run.Press("btnFilter");
    QVERIFY2(cancelled, qPrintable(Texts(script.Shown()).join(QLatin1Char('|'))));
    QCOMPARE(Texts(script.Shown()), QStringList{QStringLiteral("过滤操作被取消！")});
    QCOMPARE(run.Text("lblResultCount"), QStringLiteral("0"));
    run.Action("actUnDo")->trigger();
    QCOMPARE(run.Text("lblResultCount"), QStringLiteral("2187"));
}

void TMainWindowWorkflowTest::operationsAfterACancel_data() {
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("message");
    QTest::newRow("generation") << "btnChip"
                                << "投注原式：3 个三选，0 个双选，共 27 注";
    QTest::newRow("filter") << "btnFilter"
                            << "过滤前为：27 注。";
    QTest::newRow("result shrink") << "actShrink1"
                                   << "缩水处理前：";
    QTest::newRow("free shrink") << "actShrink101"
                                 << "缩水处理前：";
    QTest::newRow("sort, quietly") << "actResultSort21"
                                   << "";
}

// "取消" stops the run it was pressed in, not the operations after it.
void TMainWindowWorkflowTest::operationsAfterACancel() {
    QFETCH(QString, trigger);
    QFETCH(QString, message);
    TFolder folder;
    TRun run(folder);
    TMessageBox::TScript script;
    for (int m = 1; m <= 3; ++m)
        for (int cell = 1; cell <= 3; ++cell) run.Code(m, cell);
    for (int m = 4; m <= 14; ++m) run.HomeWin(m);
    run.Press("btnChip");
    QCOMPARE(run.Text("lblResultCount"), QStringLiteral("27"));
    run.WinsBetween(0, 14);

    TfrmProgress* progress = TfrmProgress::Instance(run.window.get());
    progress->Start();
    QTest::mouseClick(progress->findChild<QPushButton*>(QStringLiteral("btnCancel")),
                      Qt::LeftButton);
    TfrmProgress::Release();
    QVERIFY(velquor::CancelFlag());

    for (int time = 1; time <= 2; ++time) {
        script.Clear();
        if (trigger.startsWith(QLatin1String("btn")))
            run.Press(qPrintable(trigger));
        else
            run.Action(qPrintable(trigger))->trigger();
        const QStringList shown = Texts(script.Shown());
        QVERIFY2(
            message.isEmpty() ? shown.isEmpty() : shown.size() == 1 && shown[0].startsWith(message),
            qPrintable(QString::number(time) + QLatin1Char(' ') + shown.join(QLatin1Char('|'))));
        QVERIFY(run.Text("lblResultCount").toInt() > 0);
    }
}

void TMainWindowWorkflowTest::unsavedChangesQuestion_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saveDialog");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("yes: the save dialog, then the new scheme")
        << int(TPromptAnswer::Yes) << true << true;
    QTest::newRow("no: the new scheme") << int(TPromptAnswer::No) << false << true;
    QTest::newRow("cancel: nothing changes") << int(TPromptAnswer::Cancel) << false << false;
}

// "新建投注方案" after a change asks first.
void TMainWindowWorkflowTest::unsavedChangesQuestion() {
    QFETCH(int, answer);
    QFETCH(bool, saveDialog);
    QFETCH(bool, cleared);
    TFolder folder;
    TRun run(folder);
    TMessageBox::TScript script;
    run.HomeWin(1);
    run.WinsBetween(8, 9);
    QVERIFY(run.window->SchemeModified());
    // The dialog shown is cancelled.
    QString dialogTitle;
    if (saveDialog)
        velquor::test::WhenModal<QFileDialog>([&dialogTitle](QFileDialog* dialog) {
            dialogTitle = dialog->windowTitle();
            dialog->reject();
        });
    script.Answer(static_cast<TPromptAnswer>(answer));
    run.Action("actFileNewProj")->trigger();
    QCOMPARE(Texts(script.Shown()), QStringList{kSchemeQuestion});
    QCOMPARE(script.Shown()[0].Kind, TMessageKind::YesNoCancel);
    QCOMPARE(dialogTitle, saveDialog ? QStringLiteral("保存投注方案") : QString());
    QCOMPARE(run.window->ChipPanel()->CompoundText(),
             cleared ? QStringLiteral("##############") : QStringLiteral("3#############"));
    QCOMPARE(run.window->CommFltPage()->GetFilterText(),
             cleared ? std::string() : std::string("胜场数:8~9;"));
    QCOMPARE(run.window->SchemeModified(), !cleared);
}

// "退出" asks; Cancel keeps the window and writes nothing.
void TMainWindowWorkflowTest::closingKeepsTheWindowOnCancel() {
    TFolder folder;
    TRun run(folder);
    TMessageBox::TScript script;
    run.HomeWin(1);
    script.Answer(TPromptAnswer::Cancel);
    run.window->close();
    QCOMPARE(Texts(script.Shown()), QStringList{kSchemeQuestion});
    QVERIFY(run.window->isVisible());
    QVERIFY(!folder.Has(QStringLiteral("LastProj.tmp")));

    // Without changes no question; with "AutoLoadProj" off no "LastProj.tmp".
    run.workbench.Config->WriteBool("SYSTEM", "AutoLoadProj", false);
    script.Clear();
    script.Answer(TPromptAnswer::No);
    run.window->resize(1000, 700);
    run.window->close();
    QVERIFY(!run.window->isVisible());
    QVERIFY(!folder.Has(QStringLiteral("LastProj.tmp")));
    // The size is kept in "derud.ini" for the next start.
    QCOMPARE(run.workbench.Config->ReadInteger("frmMain", "Width", 0), 1000);
    QCOMPARE(run.workbench.Config->ReadInteger("frmMain", "Height", 0), 700);
}

void TMainWindowWorkflowTest::refusedSchemeFile_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("bytes that are not text") << QByteArray("[\xe6\x8a\x95\xe6\xb3\xa8]\0\0\0", 9);
    QTest::newRow("a tolerance that is no number")
        << QByteArray("[\xcd\xb6\xd7\xa2]\r\n\xb2\xca\xc6\xb1\xc6\xda\xba\xc5=2099001\r\n"
                      "[\xb9\xfd\xc2\xcb]\r\n\xb3\xa3\xd3\xc3\xb9\xfd\xc2\xcb=\xca\xa4\xb3\xa1"
                      "\xca\xfd:8~9;\r\n[\xc8\xdd\xb4\xed]\r\n\xd7\xdc\xc8\xdd\xb4\xed=Y|x-3\r\n");
}

// A file that cannot be read is told; the filter column stays as it was.
void TMainWindowWorkflowTest::refusedSchemeFile() {
    QFETCH(QByteArray, content);
    TFolder folder;
    TRun run(folder);
    TMessageBox::TScript script;
    run.WinsBetween(3, 4);
    const QString path = folder.Path(QStringLiteral("bad.zcp"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    ChooseFile(path);
    script.Answer(TPromptAnswer::No); // the changed filter is not saved
    run.Action("actFileLoadProj")->trigger();
    QCOMPARE(Texts(script.Shown()).last(),
             QStringLiteral("投注方案调出失败，请检查文件是否正确！"));
    QCOMPARE(run.window->CommFltPage()->GetFilterText(), std::string("胜场数:3~4;"));
    QVERIFY(!run.window->LoadSchemeFile(folder.Path(QStringLiteral("missing.zcp"))));
}

// The bounds shown are written while the total box is off; a run and a
// loaded scheme use none then. The same controls give the same bytes.
void TMainWindowWorkflowTest::schemeKeepsTheBoundsOfAnUncheckedTotal() {
    TFolder folder;
    TRun run(folder);
    TMessageBox::TScript script;
    run.Find<QCheckBox>("chkTotalErr")->setChecked(true);
    run.Find<QComboBox>("cbxTotalErr1")->setCurrentIndex(2);
    run.Find<QComboBox>("cbxTotalErr2")->setCurrentIndex(5);
    run.Find<QCheckBox>("chkTotalErr")->setChecked(false);
    const QString path = folder.Path(QStringLiteral("a.zcp"));
    const QString again = folder.Path(QStringLiteral("b.zcp"));
    QVERIFY(run.window->SaveSchemeFile(path));
    QVERIFY(run.window->SaveSchemeFile(again));
    const std::string saved = velquor::test::ReadBytes(path);
    QCOMPARE(velquor::test::ReadBytes(again), saved);
    // "总容错=N|2-5" in the file's code page
    QVERIFY2(saved.find("\xd7\xdc\xc8\xdd\xb4\xed=N|2-5\r\n") != std::string::npos, saved.c_str());
    QVERIFY(saved.find("\xb2\xca\xc6\xb1\xc6\xda\xba\xc5=2099001\r\n") != std::string::npos);
    run.Find<QCheckBox>("chkTotalErr")->setChecked(true);
    QVERIFY(run.window->LoadSchemeFile(path));
    QVERIFY(!run.Find<QCheckBox>("chkTotalErr")->isChecked());
    QVERIFY(!run.Find<QComboBox>("cbxTotalErr1")->isEnabled());
    QVERIFY(!run.window->SchemeModified());
}

// A scheme that cannot be written whole leaves the file it was to replace
// as it was, and nothing beside it.
void TMainWindowWorkflowTest::failedSchemeSaveKeepsTheOldFile() {
    TFolder folder("[\xb9\xfd\xc2\xcb\xb2\xe5\xbc\xfe]\r\nPlugA=a&_&b&_&Flt\\a.so\r\n");
    TRun run(folder);
    TMessageBox::TScript script;
    run.HomeWin(1);
    run.WinsBetween(8, 9);
    const QString path = folder.Path(QStringLiteral("a.zcp"));
    QVERIFY(run.window->SaveSchemeFile(path));
    const std::string saved = velquor::test::ReadBytes(path);
    // The bet part, then the filter part, in the file's code page.
    QCOMPARE(saved, std::string("[\xcd\xb6\xd7\xa2]\r\n"
                                "\xb2\xca\xc6\xb1\xc6\xda\xba\xc5=2099001\r\n"
                                "\xd1\xa1\xba\xc5\xb7\xbd\xca\xbd=0\r\n"
                                "\xcd\xb6\xd7\xa2\xb8\xb4\xca\xbd=3,#,#,#,#,#,#,#,#,#,#,#,#,#\r\n"
                                "\xcd\xb6\xd7\xa2\xb7\xbd\xca\xbd=\xc8\xab\xc5\xc5\xc1\xd0\r\n"
                                "\xcd\xb6\xd7\xa2\xc9\xe8\xd6\xc3=\r\n"
                                "\xc8\xed\xbc\xfe=\xd7\xe3\xb2\xcaVelquor\r\n"
                                "\xb8\xb4\xca\xbd\xb1\xa3\xc1\xf4=nnnnnnnnnnnnnn\r\n"
                                "\xb3\xa1\xb4\xce\xd1\xa1\xd4\xf1=\r\n"
                                "[\xb9\xfd\xc2\xcb]\r\n"
                                "\xb3\xa3\xd3\xc3\xb9\xfd\xc2\xcb=\xca\xa4\xb3\xa1\xca\xfd:8~9;\r\n"
                                "[\xc8\xdd\xb4\xed]\r\n"
                                "\xb3\xa3\xd3\xc3\xb9\xfd\xc2\xcb=\r\n"
                                "\xb8\xdf\xbc\xb6\xb9\xfd\xc2\xcb=\r\n"
                                "\xd7\xdc\xc8\xdd\xb4\xed=N|0-4\r\n"));
    const QStringList files = QDir(folder.dir.path()).entryList(QDir::Files);

    // A checked plug-in that is not installed: the filter part cannot be written.
    run.HomeWin(2);
    run.Find<QCheckBox>("chkDllFlt0")->setChecked(true);
    QVERIFY(!run.window->SaveSchemeFile(path));
    QCOMPARE(velquor::test::ReadBytes(path), saved);
    QCOMPARE(QDir(folder.dir.path()).entryList(QDir::Files), files);
}

// Two registered plug-ins: two rows, two more total-tolerance values, and
// an edit button that says why it cannot edit.
void TMainWindowWorkflowTest::pluginRows() {
    TFolder folder("[\xb9\xfd\xc2\xcb\xb2\xe5\xbc\xfe]\r\n"
                   "PlugA=a&_&b&_&Flt\\a.so\r\n"
                   "PlugB=a&_&b&_&Flt\\b.so\r\n"
                   "Broken=only one line\r\n"
                   "PlugC=a&_&b&_&Flt\\c.so\r\n");
    TRun run(folder);
    TMessageBox::TScript script;
    QCOMPARE(run.window->PluginRowCount(), 2);
    for (const char* name : {"cbxTotalErr1", "cbxTotalErr2"}) {
        auto* box = run.Find<QComboBox>(name);
        QCOMPARE(box->count(), 45);
        QCOMPARE(box->itemText(0), QStringLiteral("0"));
        QCOMPARE(box->itemText(44), QStringLiteral("44"));
    }
    QCOMPARE(run.Find<QComboBox>("cbxTotalErr2")->currentText(), QStringLiteral("4"));
    auto* enable = run.Find<QCheckBox>("chkDllFlt1");
    QCOMPARE(enable->text(), QStringLiteral("PlugB"));
    QVERIFY(run.Find<QPushButton>("btnDllFlt1")->toolTip().startsWith(QStringLiteral("PlugB&_&")));
    QVERIFY(run.Find<QPushButton>("btnDllFlt1")->toolTip().endsWith(QStringLiteral("Flt/b.so")));
    QVERIFY(!run.window->findChild<QCheckBox*>(QStringLiteral("chkDllFlt2")));

    // "选择" on the page checks both rows; the tolerance boxes follow the total box.
    run.Press("btnSelectDllFlt");
    QVERIFY(run.Find<QCheckBox>("chkDllFlt0")->isChecked() && enable->isChecked());
    QVERIFY(run.Find<QLineEdit>("edtDllFlt0")->isEnabled());
    QVERIFY(!run.Find<QCheckBox>("chkDllError0")->isEnabled());
    run.Find<QCheckBox>("chkTotalErr")->setChecked(true);
    QVERIFY(run.Find<QCheckBox>("chkDllError0")->isEnabled());
    run.Press("btnCanErrDllFlt");
    QVERIFY(run.Find<QCheckBox>("chkDllError1")->isChecked());

    run.Press("btnDllFlt0");
    QVERIFY2(script.LastText().startsWith(QStringLiteral("对不起，【PlugA】过滤插件还未安装")),
             qPrintable(script.LastText()));
    QDir(folder.dir.path()).mkpath(QStringLiteral("Flt"));
    QFile plug(folder.Path(QStringLiteral("Flt/a.so")));
    QVERIFY(plug.open(QIODevice::WriteOnly));
    plug.close();
    run.Press("btnDllFlt0");
    QCOMPARE(script.LastText(), QStringLiteral("对不起，过滤插件“PlugA”暂时无法使用！"));

    // "清空过滤条件" asks, then unchecks them.
    script.Clear();
    script.Answer(TPromptAnswer::Yes);
    run.Action("actFltClear")->trigger();
    QCOMPARE(Texts(script.Shown()), QStringList{QStringLiteral("确实要清空当前全部过滤条件吗？")});
    QVERIFY(!enable->isChecked());
    QVERIFY(!run.Find<QCheckBox>("chkTotalErr")->isChecked());
}

// Every menu of the window, the keys, and the items whose windows come later.
void TMainWindowWorkflowTest::actionsAndShortcuts() {
    TFolder folder;
    TRun run(folder);
    QStringList menus;
    for (QAction* a : run.window->menuBar()->actions()) menus << a->text();
    QCOMPARE(menus, (QStringList{"文件(&F)", "在线更新(&U)", "投注结果(&R)", "数据图表(&I)",
                                 "系统(&S)", "使用帮助(&H)"}));
    const struct {
        const char* action;
        QKeySequence key;
    } keys[] = {{"actChip", QKeySequence(Qt::Key_F5)},
                {"actFilter", QKeySequence(Qt::Key_F6)},
                {"actSaveResult", QKeySequence(Qt::Key_F12)},
                {"actFileLoadProj", QKeySequence(Qt::CTRL | Qt::Key_O)},
                {"actFileSaveProj", QKeySequence(Qt::CTRL | Qt::Key_S)},
                {"actUnDo", QKeySequence(Qt::CTRL | Qt::Key_Z)},
                {"actReDo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
                {"actCodeInput", QKeySequence(Qt::CTRL | Qt::Key_I)},
                {"actDataBouns0", QKeySequence(Qt::CTRL | Qt::Key_E)}};
    for (const auto& k : keys) {
        QAction* action = run.Action(k.action);
        QCOMPARE(action->shortcut(), k.key);
        QVERIFY2(run.window->actions().contains(action), k.action);
    }
    for (const char* later : {"actPrint", "mnuAbout", "actBatchFilter", "actResultCodeStat"})
        QVERIFY2(!run.Action(later)->isEnabled(), later);
    {
        // F1 without the help pages says so, as the windows' help buttons do.
        TMessageBox::TScript script;
        QCOMPARE(run.Action("actHelp")->shortcut(), QKeySequence(Qt::Key_F1));
        run.Action("actHelp")->trigger();
        QCOMPARE(script.LastText(), QStringLiteral("对不起，帮助文档还未安装！"));
    }
    // The result windows are on the column menu, the context menu and the menu bar.
    auto* columnMenu = run.Find<QMenu>("mnuResult");
    auto* barMenu = run.Find<QMenu>("mnuResultMain");
    for (const char* name : {"actResultAdjust", "actRandSelect", "actResultUnite", "actFltCallback",
                             "actResultSpecShotFlt"}) {
        QAction* action = run.Action(name);
        QVERIFY2(action->isEnabled(), name);
        QVERIFY2(columnMenu->actions().contains(action), name);
        QVERIFY2(barMenu->actions().contains(action), name);
    }
    QVERIFY(columnMenu->actions().contains(run.Action("actChipEdit")));
    QCOMPARE(run.Find<QToolButton>("btnResultMenu")->menu(), columnMenu);
    QCOMPARE(run.Find<QComboBox>("cbxTotalErr1")->maxVisibleItems(), 16);
}

// The whole window fits a 1024×768 screen.
void TMainWindowWorkflowTest::fitsA1024x768Screen() {
    TFolder folder;
    TRun run(folder);
    const QSize least = run.window->minimumSizeHint().expandedTo(run.window->minimumSize());
    QVERIFY2(least.width() <= 1024, qPrintable(QString::number(least.width())));
    QVERIFY2(least.height() <= 740, qPrintable(QString::number(least.height())));
    run.window->resize(1024, 740);
    QCOMPARE(run.window->size(), QSize(1024, 740));
}

// F12 with nothing to save says so and opens no dialog.
void TMainWindowWorkflowTest::emptyResultIsNotSaved() {
    TFolder folder;
    TRun run(folder);
    TMessageBox::TScript script;
    run.Action("actSaveResult")->trigger();
    QCOMPARE(Texts(script.Shown()),
             QStringList{QStringLiteral("对不起，投注结果为空，请先进行投注操作！")});
}

// F12 writes the result; an existing file is replaced only after a Yes.
void TMainWindowWorkflowTest::savedResultAsksBeforeReplacingAFile() {
    TFolder folder;
    TRun run(folder);
    TMessageBox::TScript script;
    run.workbench.CurrentStore->AddText("(310)3333333333333");
    run.window->ShowResultPage(1, true);
    const QString path = folder.Path(QStringLiteral("result.txt"));
    ChooseFile(path);
    run.Action("actSaveResult")->trigger();
    QCOMPARE(Texts(script.Shown()), QStringList{QStringLiteral("投注结果保存成功！")});
    const std::string saved = velquor::test::ReadBytes(path);
    QVERIFY(!saved.empty());

    const QString question =
        QStringLiteral("该文件已经存在,确实要覆盖吗？\n") + QDir::toNativeSeparators(path);
    run.workbench.CurrentStore->AddText("1111111111111(30)");
    for (const auto answer : {TPromptAnswer::No, TPromptAnswer::Yes}) {
        script.Clear();
        script.Answer(answer);
        ChooseFile(path);
        run.Action("actSaveResult")->trigger();
        QCOMPARE(script.Shown().value(0).Text, question);
        QCOMPARE(script.Shown().size(), answer == TPromptAnswer::Yes ? 2 : 1);
        QCOMPARE(velquor::test::ReadBytes(path) == saved, answer == TPromptAnswer::No);
    }
}

// A maximised window keeps each common-filter row's bounds together.
void TMainWindowWorkflowTest::commonRowsStayCompactWhenWide() {
    TFolder folder;
    TRun run(folder);
    run.window->resize(1920, 1000);
    QTest::qWait(20);
    QVERIFY(run.window->CommFltPage()->width() > 600);
    const int gap = run.Find<QComboBox>("cbxMax1")->x() - run.Find<QComboBox>("cbxMin1")->x();
    QVERIFY2(gap < 200, qPrintable(QString::number(gap)));
}

void TMainWindowWorkflowTest::resultWindowsOpenFromTheMenus_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("undoable"); // the result went into the history first
    QTest::newRow("replace") << "actResultAdjust"
                             << "frmResultAdjust" << true;
    QTest::newRow("free selection") << "actRandSelect"
                                    << "frmRandSelect" << false;
    QTest::newRow("merge") << "actResultUnite"
                           << "frmAllInOne" << false;
    QTest::newRow("recycle") << "actFltCallback"
                             << "frmFltCallback" << false;
    QTest::newRow("28 bets") << "actResultSpecShotFlt"
                             << "frmValidate26" << true;
    QTest::newRow("prize check") << "actQueryWinResult"
                                 << "frmShotQuery" << false;
}

// The result windows open over the current result; compound rows are split
// first where the window works on single bets.
void TMainWindowWorkflowTest::resultWindowsOpenFromTheMenus() {
    QFETCH(QString, action);
    QFETCH(QString, window);
    QFETCH(bool, undoable);
    TFolder folder;
    TRun run(folder);
    TMessageBox::TScript script;
    script.Answer(TPromptAnswer::Yes); // split the compound rows
    run.workbench.CurrentStore->AddText("(310)3333333333333");
    run.window->ShowResultPage(1, true);
    QString opened;
    CloseWhenModal(window, opened);
    run.window->findChild<QAction*>(action)->trigger();
    QCOMPARE(opened, window);
    QCOMPARE(run.Action("actUnDo")->isEnabled(), undoable);
    if (undoable) QCOMPARE(run.workbench.CurrentStore->RecordCount(), 3);
}

// "投注编辑(&E)" replaces a row and the counts; "删除选中注" removes the selection.
void TMainWindowWorkflowTest::resultRowsAreEditedAndDeleted() {
    TFolder folder;
    TRun run(folder);
    TMessageBox::TScript script;
    for (const char* bet : {"33333333333333", "(310)3333333333333", "11111111111111"})
        run.workbench.CurrentStore->AddText(bet);
    run.window->ShowResultPage(1, true);
    QCOMPARE(run.Text("lblResultCount"), QStringLiteral("5"));
    auto* list = run.Find<QTreeWidget>("lstResult");
    list->setCurrentItem(list->topLevelItem(0));
    QString preset;
    velquor::test::WhenModal<velquor::TfrmChipEdit>([&preset](velquor::TfrmChipEdit* dialog) {
        preset = dialog->Text();
        dialog->SetText(QStringLiteral("(31)3333333333333"));
        dialog->Confirm();
    });
    run.Action("actChipEdit")->trigger();
    QCOMPARE(preset, QStringLiteral("33333333333333"));
    QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("(31)3333333333333"));
    QCOMPARE(run.Text("lblResultCount"), QStringLiteral("6"));
    QCOMPARE(run.workbench.CurrentStore->CompoundCount(), 2);

    list->clearSelection();
    list->topLevelItem(0)->setSelected(true);
    list->topLevelItem(1)->setSelected(true);
    run.Action("actChipDeleteSelect")->trigger();
    QCOMPARE(run.Text("lblResultCount"), QStringLiteral("1"));
    QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("11111111111111"));
    run.Action("actUnDo")->trigger();
    QCOMPARE(run.Text("lblResultCount"), QStringLiteral("6"));
}

VELQUOR_WINDOW_TEST(TMainWindowWorkflowTest);
// "媒体过滤模板" and "媒体对比模板" open the template editor on their own files,
// creating a missing one empty.
void TMainWindowWorkflowTest::templateEditorsOpenFromTheSystemMenu() {
    TFolder folder;
    TRun run(folder);
    const struct {
        const char* action;
        std::filesystem::path file;
    } cases[] = {{"actMediaModal", run.workbench.Names.MediaTemplate},
                 {"actMCompModal", run.workbench.Names.CompTemplate}};
    for (const auto& c : cases) {
        std::filesystem::remove(c.file);
        QVERIFY2(run.Action(c.action)->isEnabled(), c.action);
        QVERIFY2(run.Find<QMenu>("mnuSystem")->actions().contains(run.Action(c.action)), c.action);
        QString opened;
        CloseWhenModal(QStringLiteral("frmModTemplateEdit"), opened);
        run.Action(c.action)->trigger();
        QCOMPARE(opened, QStringLiteral("frmModTemplateEdit"));
        QVERIFY2(std::filesystem::exists(c.file), c.action);
    }
}

// With "chkShowExceed" off and every issue closed, the issue box is empty and
// no issue becomes current.
void TMainWindowWorkflowTest::noOpenIssueWithClosedIssuesHidden() {
    TFolder hidden("[SYSTEM]\r\nchkShowExceed=0\r\n");
    TRun run(hidden, {}, false);
    auto* issues = run.Find<QComboBox>("cbxIssue");
    QCOMPARE(issues->count(), 0);
    QCOMPARE(issues->currentText(), QString());
    QCOMPARE(run.workbench.CurrentIssue, std::string());
    QCOMPARE(run.Text("lblIssueTime"), QString());

    // Shown again, the closed issues are offered.
    TFolder shown("[SYSTEM]\r\nchkShowExceed=1\r\n");
    TRun all(shown, {}, false);
    QCOMPARE(all.Find<QComboBox>("cbxIssue")->count(), 1);
    QCOMPARE(all.workbench.CurrentIssue, std::string("2024001"));
}

#include "main_window_workflow_wtest.moc"
