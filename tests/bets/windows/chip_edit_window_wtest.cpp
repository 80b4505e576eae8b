/*
 * Tests the plain and media chip-edit dialogs, both built on a workbench: their captions and
 * buttons, and that only the plain one demands a complete bet. Set text is trimmed, and clicked
 * codes are added to a match in click order, with the size line updating each time. The static
 * Edit returns the new text only when the dialog is confirmed. OK with an incomplete bet is
 * refused with a single warning, except in the media dialog. Clicking help without a help file
 * shows a message, and the panel shows the team names of the current issue.
 */
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/workbench.h"
#include "bets/windows/chip_edit_window.h"
#include "data/windows/data_window_fixture.h"
#include "ui/lot_chip_panel_base.h"
#include "ui/lot_code_chip_panel.h"
#include "ui/message_box.h"
#include "ui/modal_helper.h"
#include "ui/window_test_support.h"

using velquor::TfrmChipEdit;
using velquor::TfrmChipEditBase;
using velquor::TfrmMtChipEdit;
using velquor::TMessageBox;
using velquor::TMessageKind;
using velquor::TWorkbench;

namespace {

using velquor::test::Click;

} // namespace

class TChipEditWindowTest : public QObject {
    Q_OBJECT
private slots:
    void captions();
    void sizeLineFollowsThePanel();
    void editReturnsTheNewText();
    void confirm_data();
    void confirm();
    void helpWithoutHelpFile();
    void teamNamesOfTheCurrentIssue_data();
    void teamNamesOfTheCurrentIssue();
};

void TChipEditWindowTest::captions() {
    TWorkbench workbench;
    TfrmChipEdit edit(workbench);
    TfrmMtChipEdit media(workbench);
    QCOMPARE(edit.windowTitle(), QStringLiteral("投注结果编辑"));
    QCOMPARE(media.windowTitle(), QStringLiteral("媒体投注编辑"));
    // The plain edit demands a complete bet and the media edit does not, which is what the confirm
    // rows below rely on.
    QVERIFY(edit.DemandComplete());
    QVERIFY(!media.DemandComplete());
    // Each caption has to appear on at least one push button of the plain edit; found ORs the
    // result over all the buttons.
    for (const char* caption : {"确定", "取消", "帮助"}) {
        bool found = false;
        for (auto* b : edit.findChildren<QPushButton*>()) found |= b->text() == caption;
        QVERIFY2(found, caption);
    }
}

void TChipEditWindowTest::sizeLineFollowsThePanel() {
    TWorkbench workbench;
    TfrmChipEdit dialog(workbench);
    // Before any text is set, the size line reports no codes and no bets.
    QCOMPARE(dialog.SizeLine(), QStringLiteral("您选择了 0 个号码，共 0 注"));
    // Surrounding spaces are trimmed. The text holds one double, "(01)" at match 2, and singles
    // elsewhere, so it makes 1 × 2 = 2 bets.
    dialog.SetText(QStringLiteral(" 3(01)333333333333 "));
    QCOMPARE(dialog.Text(), QStringLiteral("3(01)333333333333"));
    QCOMPARE(dialog.SizeLine(), QStringLiteral("0 个三选，1 个双选，共 2 注"));
    dialog.show();
    Click(dialog, QStringLiteral("celCode1_1"));                     // a second code at match 1
    QCOMPARE(dialog.Text(), QStringLiteral("(31)(01)333333333333")); // click order
    // Match 1 now holds 3 and 1, so two doubles give 2 × 2 = 4 bets.
    QCOMPARE(dialog.SizeLine(), QStringLiteral("0 个三选，2 个双选，共 4 注"));
}

void TChipEditWindowTest::editReturnsTheNewText() {
    TWorkbench workbench;
    QString preset;
    // The callback is registered before Edit opens the dialog. It records the preset text, adds
    // code 0 at match 14 and confirms.
    velquor::test::WhenModal<TfrmChipEdit>([&](TfrmChipEdit* dialog) {
        preset = dialog->Text();
        Click(*dialog, QStringLiteral("celCode14_0"));
        Click(*dialog, QStringLiteral("btnOk"));
    });
    QString text;
    // Match 14 held 1, so adding 0 turns it into "(10)". Edit returns true and fills text with the
    // result.
    QVERIFY(TfrmChipEdit::Edit(workbench, nullptr, QStringLiteral("31031031031031"), text));
    QCOMPARE(preset, QStringLiteral("31031031031031"));
    QCOMPARE(text, QStringLiteral("3103103103103(10)"));

    // On cancel, Edit returns false and leaves text as it was, which here is empty.
    velquor::test::WhenModal<TfrmChipEdit>(
        [](TfrmChipEdit* dialog) { Click(*dialog, QStringLiteral("btnCancel")); });
    text.clear();
    QVERIFY(!TfrmChipEdit::Edit(workbench, nullptr, QStringLiteral("31031031031031"), text));
    QVERIFY(text.isEmpty());
}

void TChipEditWindowTest::confirm_data() {
    QTest::addColumn<bool>("media");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    // Each row's text is set into either the media or the plain dialog before OK is clicked. The
    // rows ending in "#" leave the last match without a code.
    QTest::newRow("complete bet") << false << "(013)3333333333333" << true;
    QTest::newRow("empty match refused") << false << "3333333333333#" << false;
    QTest::newRow("nothing chosen refused") << false << "" << false;
    QTest::newRow("media tip may be partial") << true << "3333333333333#" << true;
}

void TChipEditWindowTest::confirm() {
    QFETCH(bool, media);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    TWorkbench workbench;
    TMessageBox::TScript script;
    // Holding either dialog through the base class lets one code path set the text, show the
    // dialog and click OK.
    std::unique_ptr<TfrmChipEditBase> dialog;
    if (media)
        dialog = std::make_unique<TfrmMtChipEdit>(workbench);
    else
        dialog = std::make_unique<TfrmChipEdit>(workbench);
    dialog->SetText(text);
    dialog->show();
    Click(*dialog, QStringLiteral("btnOk"));
    // An accepted dialog hides itself. A refused one stays visible and shows exactly one warning
    // with the fixed refusal text.
    QCOMPARE(dialog->result() == QDialog::Accepted, accepted);
    QCOMPARE(dialog->isVisible(), !accepted);
    if (accepted) {
        QVERIFY(script.Shown().isEmpty());
    } else {
        QCOMPARE(script.Shown().size(), 1);
        QCOMPARE(script.Shown().front().Kind, TMessageKind::Warning);
        QCOMPARE(script.LastText(), QStringLiteral("对不起，请输入一个完整的单式或复式投注！"));
    }
}

void TChipEditWindowTest::helpWithoutHelpFile() {
    TWorkbench workbench;
    TMessageBox::TScript script;
    TfrmChipEdit dialog(workbench);
    dialog.show();
    // Clicking help here only shows a message, and the dialog stays open.
    Click(dialog, QStringLiteral("btnHelp"));
    QCOMPARE(script.LastText(), QStringLiteral("对不起，帮助文档还未安装！"));
    QVERIFY(dialog.isVisible());
}

// The issue, match and line columns come from a shared helper, so this test checks the same rows
// as the other dialogs that use it.
void TChipEditWindowTest::teamNamesOfTheCurrentIssue_data() { velquor::test::AddTeamNameColumns(); }

void TChipEditWindowTest::teamNamesOfTheCurrentIssue() {
    QFETCH(QString, issue);
    QFETCH(int, match);
    QFETCH(QString, line);
    velquor::test::TDataHome home;
    home.AddTeamNameIssues();
    // The current issue is set before the dialog is built. The panel's team line for the row's
    // match must then equal the row's line.
    home.workbench.CurrentIssue = issue.toStdString();
    TfrmChipEdit dialog(home.workbench);
    QCOMPARE(velquor::test::TeamLine(*dialog.Panel(), match), line);
}

VELQUOR_WINDOW_TEST(TChipEditWindowTest);
#include "chip_edit_window_wtest.moc"
