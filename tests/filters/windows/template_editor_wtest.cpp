/*
 * Drives the template editor window for media filter and media comparison templates through its
 * widgets and public calls, and checks what it shows, the messages it raises and the bytes it
 * writes. Each test gets a fresh temporary folder from Folder, writes a GBK file there with
 * WriteUtf8AsGbk, opens a TfrmModTemplateEdit on it, and reads results back with ReadUtf8, Names
 * and Rows. TMessageBox::TScript records the message boxes and supplies scripted answers.
 * WhenModal and AnswerInput are called before the action that opens a dialog, so the handler is
 * ready when the dialog appears. Each template in the file is a [name] line followed by entry
 * lines, and every line ends in CRLF.
 */
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>

#include "core/text_codec.h"
#include "filters/families/media_filter_view.h"
#include "filters/windows/flt_sup_media_window.h"
#include "filters/windows/template_editor_window.h"
#include "ui/message_box.h"
#include "ui/modal_helper.h"
#include "ui/window_test_support.h"

using velquor::kCompTemplateEditor;
using velquor::kMediaTemplateEditor;
using velquor::TfrmModTemplateEdit;
using velquor::TMessageBox;
using velquor::TModTemplateKind;
using velquor::TPromptAnswer;
using velquor::TShotBound;
using velquor::test::Click;
using velquor::test::FindChild;
using velquor::test::WhenModal;

namespace {

namespace fs = std::filesystem;

std::string ReadUtf8(const fs::path& file) {
    const auto bytes = velquor::ReadFileBytes(file);
    return bytes ? velquor::GbkToUtf8(*bytes).value_or("?") : std::string("<none>");
}

// Encodes the text to GBK and writes it unchanged in binary mode, so CRLF line ends stay as given.
// value() throws if the text has no GBK form.
void WriteUtf8AsGbk(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << velquor::Utf8ToGbk(text).value();
}

// Gives the template names in the order lstTemplates shows them.
QStringList Names(const TfrmModTemplateEdit& w) {
    QStringList names;
    auto* list = FindChild<QListWidget>(w, "lstTemplates");
    for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
    return names;
}

// Joins the cells of each tblEntries row with single spaces. For example, the name, 8-12 and 6-14
// give "体坛周报 8-12 6-14". Every cell must hold an item, because a missing one makes item() return
// null.
QStringList Rows(const TfrmModTemplateEdit& w) {
    QStringList rows;
    auto* table = FindChild<QTableWidget>(w, "tblEntries");
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c) cells << table->item(r, c)->text();
        rows << cells.join(QLatin1Char(' '));
    }
    return rows;
}

// Fills the name box and the four range spin boxes. A spin box clamps any value outside its range,
// so the editor sees the clamped value.
void SetFields(TfrmModTemplateEdit& w, const QString& name, int min, int max, int tolMin,
               int tolMax) {
    FindChild<QLineEdit>(w, "edtName")->setText(name);
    FindChild<QSpinBox>(w, "spnMin")->setValue(min);
    FindChild<QSpinBox>(w, "spnMax")->setValue(max);
    FindChild<QSpinBox>(w, "spnTolMin")->setValue(tolMin);
    FindChild<QSpinBox>(w, "spnTolMax")->setValue(tolMax);
}

// Makes the next modal QInputDialog receive the text and be accepted. It must be called before the
// click that opens the dialog.
void AnswerInput(const QString& text) {
    WhenModal<QInputDialog>([text](QInputDialog* d) {
        d->setTextValue(text);
        d->accept();
    });
}

// Each instance owns a new temporary folder that is removed with it. The data subfolder is not
// created here, so tests that write a file create it first.
struct Folder {
    QTemporaryDir dir;
    fs::path Media() const { return fs::path(dir.path().toStdString()) / "data" / "ZCMTSet.mtm"; }
    fs::path Comp() const { return fs::path(dir.path().toStdString()) / "data" / "ZCCompSet.mtm"; }
};

TShotBound MediaBound() {
    return TShotBound::Default(TModTemplateKind::Media);
}

} // namespace

class TTemplateEditorTest : public QObject {
    Q_OBJECT
private slots:
    void missingFileIsCreatedEmpty();
    void createRenameDeleteEditSaveReload();
    void badInputIsRefusedWithAMessage();
    void closingAsksAboutChanges();
    void comparisonEditorAndBounds();
    void damagedFileIsLeftAlone();
};

// With no media file present, the template chooser reports that there are no templates, returns an
// empty name and leaves an empty file behind. Editing the comparison file creates it empty in the
// same way.
void TTemplateEditorTest::missingFileIsCreatedEmpty() {
    Folder f;
    TMessageBox::TScript script;
    QCOMPARE(velquor::SelectMod(kMediaTemplateEditor, nullptr, f.Media()), QString());
    QCOMPARE(script.LastText(), QStringLiteral("对不起，还没有媒体过滤模板！"));
    QVERIFY(fs::is_regular_file(f.Media()));
    QCOMPARE(fs::file_size(f.Media()), uintmax_t{0});

    // This handler is set before ModeFileEdit opens the editor modally. With no template present,
    // adding entries stays disabled.
    WhenModal<TfrmModTemplateEdit>([](TfrmModTemplateEdit* d) {
        QCOMPARE(Names(*d), QStringList());
        QVERIFY(!FindChild<QPushButton>(*d, "btnAddEntry")->isEnabled());
        Click(*d, QStringLiteral("btnClose"));
    });
    velquor::ModeFileEdit(kCompTemplateEditor, nullptr, f.Comp());
    QVERIFY(fs::is_regular_file(f.Comp()));
    QCOMPARE(fs::file_size(f.Comp()), uintmax_t{0});
}

void TTemplateEditorTest::createRenameDeleteEditSaveReload() {
    Folder f;
    fs::create_directories(f.Media().parent_path());
    // Two templates with one entry each, written as name=hit range@_@tolerance range, for example
    // hit 8-12 with tolerance 6-14.
    WriteUtf8AsGbk(f.Media(), "[周末]\r\n体坛周报=8-12@_@6-14\r\n[旧]\r\na=1-2@_@0-3\r\n");
    TMessageBox::TScript script;
    {
        TfrmModTemplateEdit w(TModTemplateKind::Media, MediaBound(), f.Media());
        QVERIFY(w.Loaded());
        QCOMPARE(Names(w), QStringList({QStringLiteral("周末"), QStringLiteral("旧")}));
        QCOMPARE(Rows(w), QStringList({QStringLiteral("体坛周报 8-12 6-14")}));
        // Choosing a row fills the fields from it.
        FindChild<QTableWidget>(w, "tblEntries")->setCurrentCell(0, 0);
        QCOMPARE(FindChild<QLineEdit>(w, "edtName")->text(), QStringLiteral("体坛周报"));
        QCOMPARE(FindChild<QSpinBox>(w, "spnMax")->value(), 12);

        // New template through its button and the name box.
        AnswerInput(QStringLiteral("新模板"));
        Click(w, QStringLiteral("btnAddTemplate"));
        QCOMPARE(Names(w).last(), QStringLiteral("新模板"));
        // The new template is appended at index 2 and becomes current, so the entries added next
        // go into it.
        QCOMPARE(w.CurrentTemplate(), 2);
        SetFields(w, QStringLiteral("南方体育"), 9, 13, 7, 14);
        Click(w, QStringLiteral("btnAddEntry"));
        SetFields(w, QStringLiteral("足彩310"), 1, 2, 0, 3);
        Click(w, QStringLiteral("btnAddEntry"));
        QCOMPARE(Rows(w), QStringList({QStringLiteral("南方体育 9-13 7-14"),
                                       QStringLiteral("足彩310 1-2 0-3")}));
        // Edit the first row.
        FindChild<QTableWidget>(w, "tblEntries")->setCurrentCell(0, 0);
        FindChild<QSpinBox>(w, "spnMin")->setValue(10);
        // btnSetEntry writes the fields back into the chosen row. Only the minimum changes here,
        // from 9 to 10.
        Click(w, QStringLiteral("btnSetEntry"));
        QCOMPARE(Rows(w).first(), QStringLiteral("南方体育 10-13 7-14"));
        // Delete the second row.
        FindChild<QTableWidget>(w, "tblEntries")->setCurrentCell(1, 0);
        Click(w, QStringLiteral("btnDeleteEntry"));
        QCOMPARE(Rows(w).size(), 1);

        // Rename "旧", then delete "周末" (asked first; "No" keeps it).
        w.SelectTemplate(1);
        AnswerInput(QStringLiteral("旧的"));
        Click(w, QStringLiteral("btnRenameTemplate"));
        w.SelectTemplate(0);
        // With no answer scripted yet, the question is declined and the template stays. The
        // question text is still recorded.
        QVERIFY(!w.DeleteTemplate());
        QCOMPARE(script.LastText(), QStringLiteral("确实要删除模板“周末”吗？"));
        script.Answer(TPromptAnswer::Yes);
        QVERIFY(w.DeleteTemplate());
        QCOMPARE(Names(w), QStringList({QStringLiteral("旧的"), QStringLiteral("新模板")}));
        // Nothing is written before "保存".
        QCOMPARE(ReadUtf8(f.Media()),
                 std::string("[周末]\r\n体坛周报=8-12@_@6-14\r\n[旧]\r\na=1-2@_@0-3\r\n"));
        Click(w, QStringLiteral("btnSave"));
        // The two delete questions are the only messages shown, so the edits and the save raised
        // none.
        QCOMPARE(script.Shown().size(), 2);
    }
    // Once the window is gone, the file holds the templates in list order. The deleted template
    // and the deleted row are absent, and each entry is written as name=min-max@_@tolMin-tolMax.
    QCOMPARE(ReadUtf8(f.Media()),
             std::string("[旧的]\r\na=1-2@_@0-3\r\n[新模板]\r\n南方体育=10-13@_@7-14\r\n"));
    // Reloaded, in the window and in the filter window's reader.
    TfrmModTemplateEdit again(TModTemplateKind::Media, MediaBound(), f.Media());
    QCOMPARE(Names(again), QStringList({QStringLiteral("旧的"), QStringLiteral("新模板")}));
    again.SelectTemplate(1);
    QCOMPARE(Rows(again), QStringList({QStringLiteral("南方体育 10-13 7-14")}));
    std::vector<velquor::TTemplateEntry> entries;
    std::string error;
    // The filter window's own reader finds the single entry of 新模板, so it parses the format the
    // editor writes.
    QVERIFY(velquor::TSupMedia::ReadTemplate(f.Media(), "新模板", entries, error));
    QCOMPARE(entries.size(), size_t{1});
    // The filter window's chooser is this one.
    WhenModal<QInputDialog>([](QInputDialog* d) {
        QCOMPARE(d->labelText(), QStringLiteral("请选择媒体过滤模板："));
        QCOMPARE(d->comboBoxItems(),
                 QStringList({QStringLiteral("旧的"), QStringLiteral("新模板")}));
        d->setTextValue(QStringLiteral("新模板"));
        d->accept();
    });
    // This overload takes no editor kind and offers the media templates, as the label checked
    // above shows.
    QCOMPARE(velquor::SelectMod(nullptr, f.Media()), QStringLiteral("新模板"));
}

// Each refused input raises its own message and leaves the model unchanged, so a save afterwards
// writes back the same bytes.
void TTemplateEditorTest::badInputIsRefusedWithAMessage() {
    Folder f;
    fs::create_directories(f.Media().parent_path());
    const std::string text = "[周末]\r\n体坛周报=8-12@_@6-14\r\n";
    WriteUtf8AsGbk(f.Media(), text);
    TMessageBox::TScript script;
    TfrmModTemplateEdit w(TModTemplateKind::Media, MediaBound(), f.Media());
    QVERIFY(!w.AddTemplate(QStringLiteral("周末")));
    QCOMPARE(script.LastText(), QStringLiteral("对不起，模板“周末”已经存在！"));
    // A name in square brackets is refused for a rename.
    QVERIFY(!w.RenameTemplate(QStringLiteral("[x]")));
    QCOMPARE(script.LastText(), QStringLiteral("对不起，模板名称“[x]”不能使用！"));
    // A minimum of 12 above a maximum of 8 is refused.
    SetFields(w, QStringLiteral("南方体育"), 12, 8, 6, 14);
    Click(w, QStringLiteral("btnAddEntry"));
    QCOMPARE(script.LastText(), QStringLiteral("对不起，命中范围的最小值不能大于最大值！"));
    // A name already in the template is refused even when its ranges are valid.
    SetFields(w, QStringLiteral("体坛周报"), 8, 12, 6, 14);
    Click(w, QStringLiteral("btnAddEntry"));
    QCOMPARE(script.LastText(), QStringLiteral("对不起，模板中已经有“体坛周报”了！"));
    // A media name containing a colon is refused.
    SetFields(w, QStringLiteral("a:b"), 8, 12, 6, 14);
    Click(w, QStringLiteral("btnAddEntry"));
    QCOMPARE(script.LastText(), QStringLiteral("对不起，媒体名称“a:b”不能保存到模板中！"));
    // No row chosen for "修改".
    FindChild<QTableWidget>(w, "tblEntries")->setCurrentCell(-1, -1);
    // With no current row, applying the fields as an edit is refused.
    QVERIFY(!w.ApplyEntry(false));
    QCOMPARE(script.LastText(), QStringLiteral("对不起，请先选择要修改的媒体！"));
    // The spin boxes keep to the bounds.
    FindChild<QSpinBox>(w, "spnMax")->setValue(20);
    QCOMPARE(FindChild<QSpinBox>(w, "spnMax")->value(), 14);
    QCOMPARE(Rows(w), QStringList({QStringLiteral("体坛周报 8-12 6-14")}));
    // None of the refused calls marked the model as modified.
    QVERIFY(!w.Model().Modified());
    QVERIFY(w.Save());
    // Saving an unmodified model still succeeds and reproduces the input bytes exactly.
    QCOMPARE(ReadUtf8(f.Media()), text);
}

// Closing with unsaved changes asks whether to save. Cancel keeps the window open, Yes saves and
// closes, and No closes without writing.
void TTemplateEditorTest::closingAsksAboutChanges() {
    Folder f;
    TMessageBox::TScript script;
    // No file exists yet, and the save after Yes writes one that holds only the new, empty
    // template.
    TfrmModTemplateEdit w(TModTemplateKind::Media, MediaBound(), f.Media());
    w.show();
    QVERIFY(w.AddTemplate(QStringLiteral("t")));
    script.Answer(TPromptAnswer::Cancel);
    Click(w, QStringLiteral("btnClose"));
    QVERIFY(w.isVisible());
    QVERIFY(script.LastText().startsWith(QStringLiteral("模板已经修改，是否保存？")));
    script.Answer(TPromptAnswer::Yes);
    Click(w, QStringLiteral("btnClose"));
    QVERIFY(!w.isVisible());
    QCOMPARE(ReadUtf8(f.Media()), std::string("[t]\r\n"));

    // "No" closes without writing.
    TfrmModTemplateEdit other(TModTemplateKind::Media, MediaBound(), f.Media());
    other.show();
    QVERIFY(other.AddTemplate(QStringLiteral("u")));
    script.Answer(TPromptAnswer::No);
    // reject() asks the same question as btnClose.
    other.reject();
    QVERIFY(!other.isVisible());
    QCOMPARE(ReadUtf8(f.Media()), std::string("[t]\r\n"));
}

// Comparison entries hold two media names and signed ranges. Bounds set for an editor kind become
// that kind's ShotBound, which the editor is opened with here.
void TTemplateEditorTest::comparisonEditorAndBounds() {
    Folder f;
    TMessageBox::TScript script;
    // Sets a range of -14..14, a default hit range of -3..3 and a default tolerance of -5..5,
    // which the new template's fields then show.
    velquor::SetShotBound(kCompTemplateEditor, -14, 14, -3, 3, -5, 5);
    // Bounds that the file's format cannot hold are ignored.
    velquor::SetShotBound(kMediaTemplateEditor, -14, 14, -2, 2, -4, 4);
    QCOMPARE(velquor::ShotBound(kMediaTemplateEditor).Low, 0);
    TfrmModTemplateEdit w(TModTemplateKind::Comparison, velquor::ShotBound(kCompTemplateEditor),
                          f.Comp());
    QVERIFY(w.AddTemplate(QStringLiteral("对比")));
    QCOMPARE(FindChild<QSpinBox>(w, "spnMin")->minimum(), -14);
    QCOMPARE(FindChild<QSpinBox>(w, "spnMin")->value(), -3);
    QCOMPARE(FindChild<QSpinBox>(w, "spnTolMax")->value(), 5);
    FindChild<QLineEdit>(w, "edtName")->setText(QStringLiteral("体坛周报"));
    Click(w, QStringLiteral("btnAddEntry"));
    // A comparison entry needs both names, so with edtNameB empty it is refused.
    QCOMPARE(script.LastText(), QStringLiteral("对不起，请输入两个媒体名称！"));
    FindChild<QLineEdit>(w, "edtNameB")->setText(QStringLiteral("足彩310"));
    Click(w, QStringLiteral("btnAddEntry"));
    // Signed ranges are shown as min~max.
    QCOMPARE(Rows(w), QStringList({QStringLiteral("体坛周报 足彩310 -3~3 -5~5")}));
    QVERIFY(w.Save());
    // The two names are joined by | before the =.
    QCOMPARE(ReadUtf8(f.Comp()), std::string("[对比]\r\n体坛周报|足彩310=-3~3@_@-5~5\r\n"));
    WhenModal<QInputDialog>([](QInputDialog* d) {
        QCOMPARE(d->labelText(), QStringLiteral("请选择媒体对比模板："));
        d->reject();
    });
    // Cancelling the chooser returns an empty name.
    QCOMPARE(velquor::SelectMod(kCompTemplateEditor, nullptr, f.Comp()), QString());
    // Sets the comparison bounds again, so later tests do not see the -3..3 and -5..5 set above.
    velquor::SetShotBound(kCompTemplateEditor, -14, 14, -2, 2, -4, 4);
}

// A file that cannot be parsed is reported and never rewritten. The editor refuses edits and
// saving, the bytes stay as written, and neither ModeFileEdit nor SelectMod opens on the file.
void TTemplateEditorTest::damagedFileIsLeftAlone() {
    Folder f;
    fs::create_directories(f.Media().parent_path());
    // The bytes are written raw, not through GBK encoding, so the test controls them exactly.
    const std::string bytes = "[a]\r\n\x01\x02\r\n";
    std::ofstream(f.Media(), std::ios::binary) << bytes;
    TMessageBox::TScript script;
    TfrmModTemplateEdit w(TModTemplateKind::Media, MediaBound(), f.Media());
    QVERIFY(!w.Loaded());
    QCOMPARE(script.LastText(), QStringLiteral("对不起，媒体过滤模板文件已损坏，无法读取！"));
    QVERIFY(!FindChild<QPushButton>(w, "btnSave")->isEnabled());
    QVERIFY(!w.AddTemplate(QStringLiteral("x")));
    QVERIFY(!w.Save());
    QCOMPARE(velquor::ReadFileBytes(f.Media()).value(), bytes);
    // The editor does not open on it.
    velquor::ModeFileEdit(kMediaTemplateEditor, nullptr, f.Media());
    QCOMPARE(velquor::SelectMod(kMediaTemplateEditor, nullptr, f.Media()), QString());
}

// Registers the class with the window test program, which runs one test class per invocation.
VELQUOR_WINDOW_TEST(TTemplateEditorTest);
#include "template_editor_wtest.moc"
