/*
 * Tests the compound-pick dialog, both through the PickCompound function and directly. Picking
 * turns comma-separated codes per match into compound text, shows the team names that were passed
 * in, and returns the panel text with its size line after a click. Cancelling returns an empty
 * string. The two fill-in buttons replace the panel content with whatever the injected picker
 * returns, and leave it unchanged when the picker returns empty text.
 */
#include <QPushButton>
#include <QTest>

#include "app/workbench.h"
#include "bets/windows/chip_fs_window.h"
#include "ui/lot_chip_panel_base.h"
#include "ui/lot_fs_chip_panel.h"
#include "ui/match_names.h"
#include "ui/message_box.h"
#include "ui/modal_helper.h"
#include "ui/window_test_support.h"

using velquor::PickCompound;
using velquor::TfrmChipFs;
using velquor::TMessageBox;
using velquor::TMessageKind;
using velquor::TWorkbench;

namespace {

using velquor::test::Click;

} // namespace

class TChipFsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void pickReturnsThePanelText();
    void pickCancelledIsEmpty();
    void fillIns_data();
    void fillIns();
};

void TChipFsWindowTest::pickReturnsThePanelText() {
    TWorkbench workbench;
    auto names = std::make_shared<velquor::TListMatchNames>();
    // Teams are set for match index 0, which the dialog's panel then shows as its first team line.
    names->SetTeams(0, QStringLiteral("北京"), QStringLiteral("上海"));
    QString title, size, team;
    velquor::test::WhenModal<TfrmChipFs>([&](TfrmChipFs* dialog) {
        title = dialog->windowTitle();
        team = dialog->Panel()->MatchNames().TeamLine(0);
        Click(*dialog, QStringLiteral("celChip1_2")); // a drag for match 1
        size = dialog->Panel()->SizeLine();
        Click(*dialog, QStringLiteral("btnOk"));
    });
    // Fields with more than one code come back in parentheses, and the click turned match 1 into
    // "(01)". Matches 2 and 10 hold three codes and matches 1, 4, 7 and 12 hold two, so the size
    // is 3 × 3 × 2 × 2 × 2 × 2 = 144 bets.
    const QString text = PickCompound(
        workbench, QStringLiteral("0,103,3,01,3,1,03,1,0,013,1,03,3,3"), nullptr, names);
    QCOMPARE(title, QStringLiteral("投注复式"));
    QCOMPARE(team, QStringLiteral("北京 VS 上海"));
    QCOMPARE(text, QStringLiteral("(01)(103)3(01)31(03)10(013)1(03)33"));
    QCOMPARE(size, QStringLiteral("2 个三选，4 个双选，共 144 注"));
}

void TChipFsWindowTest::pickCancelledIsEmpty() {
    TWorkbench workbench;
    QString size;
    velquor::test::WhenModal<TfrmChipFs>([&](TfrmChipFs* dialog) {
        size = dialog->Panel()->SizeLine();
        Click(*dialog, QStringLiteral("btnCancel"));
    });
    // A null starting text opens an empty panel, and a cancelled pick returns an empty string.
    QVERIFY(PickCompound(workbench, QString()).isEmpty());
    QCOMPARE(size, QStringLiteral("您选择了 0 个号码，共 0 注"));
}

void TChipFsWindowTest::fillIns_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("赔率回填") << "btnOddsFill";
    QTest::newRow("媒体回填") << "btnMediaFill";
}

void TChipFsWindowTest::fillIns() {
    QFETCH(QString, button);
    TWorkbench workbench;
    TfrmChipFs dialog(workbench);
    dialog.show();
    dialog.Panel()->SetFromText(QStringLiteral("33333333333333"));

    // the picked text fills the panel; an empty text (cancelled) changes nothing
    QString answer;
    // The picker ignores the parent widget it is given and returns answer by reference, so the
    // second click sees the text assigned after the first. Both buttons get the same picker, so
    // each data row can check one of them.
    const auto picker = [&answer](QWidget*) { return answer; };
    dialog.SetOddsPicker(picker);
    dialog.SetMediaPicker(picker);
    Click(dialog, button);
    QCOMPARE(dialog.Panel()->CompoundText(), QStringLiteral("33333333333333"));
    answer = QStringLiteral("(31)1111111111111");
    Click(dialog, button);
    QCOMPARE(dialog.Panel()->CompoundText(), QStringLiteral("(31)1111111111111"));
}

VELQUOR_WINDOW_TEST(TChipFsWindowTest);
#include "chip_fs_window_wtest.moc"
