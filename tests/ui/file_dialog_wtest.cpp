/*
 * Checks the program's file dialog. Its list must show Chinese headers, byte sizes and the
 * program's own type names for its extensions, with columns wide enough for their contents. Each
 * kind of dialog, opened from main window actions or the odds window button, must start in its own
 * folder and propose its own name. The dialogs are modal, so every test arms a WhenModal handler
 * before the call that opens one. The handler reads the dialog, stores what it saw in a TListing
 * or TProposal owned by the test, and rejects the dialog so the blocking call returns. The test
 * checks those results only after that call returns.
 */
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <memory>

#include "app/windows/main_window.h"
#include "data/windows/data_window_fixture.h"
#include "filters/windows/flt_euro_bet_window.h"
#include "ui/file_dialog.h"
#include "ui/modal_helper.h"
#include "ui/qt_translations.h"
#include "ui/window_test_support.h"

using velquor::TFileDialog;
using velquor::TfrmFltEuroBet;
using velquor::TfrmMain;
using velquor::test::Click;
using velquor::test::TDataHome;
using velquor::test::WhenModal;

namespace {

// Rows maps each file name to its size, type and date cells. Widths holds the actual column widths
// and Needed the width each column's contents ask for, compared index by index. Filled tells
// whether every awaited row was complete before the wait ran out.
struct TListing {
    QStringList Headers;
    QHash<QString, QStringList> Rows; // file name -> size, type, date
    QList<int> Widths, Needed;
    QString LocaleName;
    bool Filled = false;
};

// Waits for the next file dialog to list every file of names with its type
// and date, notes what its list shows and cancels it.
void NoteListing(TListing& listing, const QStringList& names) {
    // listing is captured by reference and names by copy. The handler runs inside the test's own
    // Open call, so listing outlives it.
    WhenModal<QFileDialog>([&listing, names](QFileDialog* dialog) {
        auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        // Re-reads the view's model on every call. If the tree view is not found, it returns
        // nothing, so the wait below times out and Filled stays false.
        const auto rows = [&] {
            QHash<QString, QStringList> found;
            if (!view) return found;
            const QAbstractItemModel* model = view->model();
            const QModelIndex root = view->rootIndex();
            for (int r = 0; r < model->rowCount(root); ++r) {
                QStringList cells;
                // Takes columns 1 to 3 (size, type, date) as cells; column 0, the name, becomes
                // the key.
                for (int c = 1; c < 4; ++c) cells << model->index(r, c, root).data().toString();
                found.insert(model->index(r, 0, root).data().toString(), cells);
            }
            return found;
        };
        // The list fills from a thread of its own.
        listing.Filled = QTest::qWaitFor(
            [&] {
                const auto found = rows();
                for (const QString& name : names)
                    if (found.value(name).value(1).isEmpty() ||
                        found.value(name).value(2).isEmpty())
                        return false;
                return true;
            },
            10000);
        QTest::qWait(50); // columns take their widths from the filled list
        listing.Rows = rows();
        listing.LocaleName = dialog->locale().name();
        if (view) {
            const QHeaderView* header = view->header();
            for (int c = 0; c < header->count(); ++c) {
                listing.Headers << view->model()->headerData(c, Qt::Horizontal).toString();
                listing.Widths << header->sectionSize(c);
                // sizeHintForColumn is reached through QAbstractItemView, where it is public,
                // since QTreeView redeclares it as protected.
                listing.Needed << static_cast<QAbstractItemView*>(view)->sizeHintForColumn(c);
            }
        }
        // A screenshot is saved only when this environment variable names a folder; otherwise
        // nothing is written.
        const QString shots = qEnvironmentVariable("VELQUOR_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            dialog->grab().save(QDir(shots).filePath(QStringLiteral("file_dialog.png")), "PNG");
        // Rejecting lets the test's blocking Open call return.
        dialog->reject();
    });
}

struct TProposal {
    QString Folder;
    QString Name;
};

// Cancels the next file dialog, noting the folder it starts in and the name
// it proposes.
void NoteProposal(TProposal& proposal) {
    // The folder is taken as an absolute path. The name stays empty if the dialog has no
    // fileNameEdit field.
    WhenModal<QFileDialog>([&proposal](QFileDialog* dialog) {
        proposal.Folder = dialog->directory().absolutePath();
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            proposal.Name = name->text();
        dialog->reject();
    });
}

} // namespace

class TFileDialogTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void listReadsInChineseWithTheProgramsTypes();
    void eachKindStartsInItsFolder_data();
    void eachKindStartsInItsFolder();
};

void TFileDialogTest::initTestCase() {
    // As at the program's start; the list's own texts do not depend on it.
    velquor::InstallQtTranslations(*qApp);
}

void TFileDialogTest::listReadsInChineseWithTheProgramsTypes() {
    QTemporaryDir dir;
    // Each pair is a file name and the type text its row must show; the last two check a plain
    // text file and an extension the program does not know.
    const QList<std::pair<QString, QString>> files = {
        {QStringLiteral("2026029赔率.pl"), QStringLiteral("赔率文件")},
        {QStringLiteral("2026029足彩投注方案.zcp"), QStringLiteral("投注方案文件")},
        {QStringLiteral("足彩2026029投注结果.zsf"), QStringLiteral("投注结果文件")},
        {QStringLiteral("任九.flt"), QStringLiteral("过滤设置文件")},
        {QStringLiteral("2026029.zsm"), QStringLiteral("超级媒体文件")},
        {QStringLiteral("2026029媒体.mdc"), QStringLiteral("媒体投注文件")},
        {QStringLiteral("批量.zcb"), QStringLiteral("批量方案过滤文件")},
        {QStringLiteral("批量批量.zbb"), QStringLiteral("批量批量方案过滤文件")},
        {QStringLiteral("说明.txt"), QStringLiteral("文本文件")},
        {QStringLiteral("other.abc"), QStringLiteral("ABC 文件")},
    };
    QStringList names;
    for (const auto& [name, type] : files) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Every file holds 301 bytes, so each size cell can be compared with one fixed text.
        file.write(QByteArray(301, 'x'));
        names << name;
    }
    // A folder is listed too, to check that its type reads as a folder and its size cell is empty.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("历史")));
    names << QStringLiteral("历史");

    TListing listing;
    NoteListing(listing, names);
    // Blocks until the handler armed above rejects the dialog.
    TFileDialog::Open(nullptr, QStringLiteral("调出赔率文件"), dir.path(),
                      {QStringLiteral("所有文件 (*)"), QStringLiteral("赔率文件 (*.pl)")});

    QVERIFY(listing.Filled);
    // Only the date's shape is checked, since modification times vary: year-month-day, then an
    // hour of one or two digits.
    const QRegularExpression date(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{1,2}:\\d{2}$"));
    for (const auto& [name, type] : files) {
        const QStringList cells = listing.Rows.value(name);
        QVERIFY2(cells.size() == 3, qPrintable(name));
        QCOMPARE(cells[1], type);
        QCOMPARE(cells[0], QStringLiteral("301 字节"));
        QVERIFY2(date.match(cells[2]).hasMatch(), qPrintable(cells[2]));
    }
    QCOMPARE(listing.LocaleName, QStringLiteral("zh_CN"));
    QCOMPARE(listing.Headers, QStringList({QStringLiteral("名称"), QStringLiteral("大小"),
                                           QStringLiteral("类型"), QStringLiteral("修改日期")}));
    const QStringList folder = listing.Rows.value(QStringLiteral("历史"));
    QCOMPARE(folder.value(0), QString());
    QCOMPARE(folder.value(1), QStringLiteral("文件夹"));
    // Every column is as wide as its longest text.
    QCOMPARE(listing.Widths.size(), 4);
    // No column may be narrower than its contents' size hint, so no text is cut off.
    for (int c = 0; c < 4; ++c)
        QVERIFY2(listing.Widths[c] >= listing.Needed[c],
                 qPrintable(QStringLiteral("column %1: %2 < %3")
                                .arg(c)
                                .arg(listing.Widths[c])
                                .arg(listing.Needed[c])));
}

// Each row names the window, the action or button that opens a dialog, the folder the dialog must
// start in, and the name it must propose. Save actions propose the current issue followed by a
// suffix, while load actions and the odds import propose no name.
void TFileDialogTest::eachKindStartsInItsFolder_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("folder"); // below the program folder; empty: the user folder
    QTest::addColumn<QString>("name");
    QTest::newRow("保存过滤设置") << "main"
                                  << "actFileSaveFltSet"
                                  << ""
                                  << "2024004过滤方案";
    QTest::newRow("保存投注设置") << "main"
                                  << "actFileSaveChipSet"
                                  << ""
                                  << "2024004投注方案";
    QTest::newRow("调出过滤设置") << "main"
                                  << "actFileLoadFltSet"
                                  << ""
                                  << "";
    QTest::newRow("调出投注设置") << "main"
                                  << "actFileLoadChipSet"
                                  << ""
                                  << "";
    QTest::newRow("导入赔率文件") << "odds"
                                  << "btnImportFile"
                                  << "Data/PL"
                                  << "";
}

void TFileDialogTest::eachKindStartsInItsFolder() {
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, folder);
    QFETCH(QString, name);
    TDataHome home;
    const QString user = home.Path(QStringLiteral("User"));
    QVERIFY(QDir(home.dir.path()).mkdir(QStringLiteral("User")));
    // The User folder is created first, and the option keeps a trailing slash as the settings
    // dialog stores it.
    home.workbench.Options.DefaultChipDir = (user + QLatin1Char('/')).toStdString();
    // A dialog of another kind was used last.
    TProposal other;
    NoteProposal(other);
    // If dialogs simply reused the last folder, the check below would see the program folder and
    // fail.
    TFileDialog::Open(nullptr, QString(), home.dir.path(), {});

    TProposal proposal;
    NoteProposal(proposal);
    if (window == QStringLiteral("main")) {
        TfrmMain main(home.workbench);
        main.show();
        // Set after the window is shown and before the trigger; the proposed save names begin with
        // this issue.
        home.workbench.CurrentIssue = "2024004";
        auto* action = main.findChild<QAction*>(control);
        QVERIFY(action);
        action->trigger();
    } else {
        TfrmFltEuroBet odds(home.workbench);
        odds.show();
        Click(odds, control);
    }
    // An empty folder column means the user folder set above; otherwise the folder lies below the
    // program folder.
    QCOMPARE(proposal.Folder, folder.isEmpty() ? user : home.Path(folder));
    QCOMPARE(proposal.Name, name);
}

VELQUOR_WINDOW_TEST(TFileDialogTest);
#include "file_dialog_wtest.moc"
