/*
 * Checks TfrmInput, the dialog for typing a bet. It covers which keys edtVal accepts or turns into
 * commas, when a separator confirms the dialog given the separator limit, how Value turns the
 * typed text into the bracketed compound form, the results of the two buttons, and the modal
 * InputCompound call with a preset value. Modal runs are driven by WhenModal handlers set up
 * before InputCompound is called.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ui/input_window.h"
#include "ui/modal_helper.h"

using velquor::TfrmInput;

namespace {

// A key of the typing script: a character, or "\n" for Enter.
void Type(QLineEdit* edit, const QString& keys) {
    // Enter is sent as Key_Return and every other character as a typed key. Typing stops once the
    // edit is hidden, because the dialog has confirmed and the rest of the script would go
    // nowhere.
    for (const QChar c : keys) {
        if (c == u'\n')
            QTest::keyClick(edit, Qt::Key_Return);
        else
            QTest::keyClicks(edit, QString(c));
        if (!edit->isVisible()) return;
    }
}

} // namespace

class TInputWindowTest : public QObject {
    Q_OBJECT
private slots:
    void keys_data();
    void keys();
    void value_data();
    void value();
    void buttons_data();
    void buttons();
    void compoundInputShowsHelpAndPreset();
    void compoundInputCancelled();
};

// limit is the separator count passed to SetSeparatorLimit. text is what the edit holds
// afterwards, and accepted is whether typing alone confirmed the dialog.
void TInputWindowTest::keys_data() {
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("codes and brackets pass") << 13 << "0(103)3*#"
                                             << "0(103)3*#" << false;
    // Blank, '-', '_', ',' and Enter all become commas.
    QTest::newRow("separator keys become commas") << 13 << "3 1-0_3,1\n0"
                                                  << "3,1,0,3,1,0" << false;
    // Only the codes 3, 1 and 0 pass, together with brackets, '*' and '#'; the digits 2 and 9 are
    // dropped like letters.
    QTest::newRow("letters and other digits swallowed") << 13 << "3a2b1x9"
                                                        << "31" << false;
    QTest::newRow("other punctuation swallowed") << 13 << "3.1;0/"
                                                 << "310" << false;
    // With limit 2, the first two Enters make commas. The third Enter, arriving with two commas
    // already typed, confirms, leaving "3,1,0".
    QTest::newRow("Enter at the limit confirms") << 2 << "3\n1\n0\n"
                                                 << "3,1,0" << true;
    QTest::newRow("blank at the limit confirms") << 2 << "3 1 0 "
                                                 << "3,1,0" << true;
    // With limit 0, the very first separator confirms and adds no comma.
    QTest::newRow("limit zero: first separator confirms") << 0 << "31 "
                                                          << "31" << true;
    QTest::newRow("default limit: thirteen commas then Enter confirms")
        << 13 << "3 1 0 3 1 0 3 1 0 3 1 0 3 1\n"
        << "3,1,0,3,1,0,3,1,0,3,1,0,3,1" << true;
}

void TInputWindowTest::keys() {
    QFETCH(int, limit);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    TfrmInput dialog;
    dialog.SetSeparatorLimit(limit);
    dialog.show();
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("edtVal"));
    QVERIFY(edit);
    Type(edit, keys);
    QCOMPARE(dialog.Text(), text);
    // A confirmed dialog has closed itself, so visibility is the reverse of acceptance.
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    QCOMPARE(dialog.isVisible(), !accepted);
}

// Value brackets a piece of two or three codes and keeps a single code as it is. An empty piece
// becomes "#", and a five-code piece is kept without brackets. Text holding no separators passes
// unchanged.
void TInputWindowTest::value_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");
    QTest::newRow("comma form of the help") << "310,30,0,31,01,13,3,1,0,3,301,3,01,3"
                                            << "(310)(30)0(31)(01)(13)3103(301)3(01)3";
    QTest::newRow("bracket form unchanged") << "0(103)3(01)31(03)10(013)1(03)33"
                                            << "0(103)3(01)31(03)10(013)1(03)33";
    QTest::newRow("empty pieces become #") << "3,,1"
                                           << "3#1";
    QTest::newRow("surrounding blanks trimmed") << "  31 0  "
                                                << "(31)0";
    QTest::newRow("mixed separators") << "3-10_013 1"
                                      << "3(10)(013)1";
    QTest::newRow("long piece kept") << "31031,3"
                                     << "310313";
    QTest::newRow("blank text") << "   "
                                << "#";
}

void TInputWindowTest::value() {
    QFETCH(QString, text);
    QFETCH(QString, value);
    TfrmInput dialog;
    dialog.SetText(text);
    // Value works on text set through SetText, without the dialog being shown.
    QCOMPARE(dialog.Value(), value);
}

void TInputWindowTest::buttons_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::newRow("确定") << "btnOk" << int(QDialog::Accepted);
    QTest::newRow("取消") << "btnCancel" << int(QDialog::Rejected);
}

void TInputWindowTest::buttons() {
    QFETCH(QString, button);
    QFETCH(int, result);
    TfrmInput dialog;
    dialog.show();
    auto* pushButton = dialog.findChild<QPushButton*>(button);
    QVERIFY(pushButton);
    QTest::mouseClick(pushButton, Qt::LeftButton);
    QCOMPARE(dialog.result(), result);
    QVERIFY(!dialog.isVisible());
}

void TInputWindowTest::compoundInputShowsHelpAndPreset() {
    QString title, prompt, preset;
    // The handler notes the title, prompt and preset, then replaces the text with "3 10". The
    // blank turns into a comma, so OK yields "3(10)".
    velquor::test::WhenModal<TfrmInput>([&](TfrmInput* dialog) {
        title = dialog->windowTitle();
        prompt = dialog->findChild<QLabel*>(QStringLiteral("lblPrompt"))->text();
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("edtVal"));
        preset = edit->text();
        edit->clear();
        QTest::keyClicks(edit, "3 10");
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
    });
    QString value;
    QVERIFY(TfrmInput::InputCompound(nullptr, QStringLiteral("3(10)"), value));
    QCOMPARE(title, QStringLiteral("输入投注"));
    QCOMPARE(preset, QStringLiteral("3(10)"));
    QVERIFY(prompt.startsWith(
        QStringLiteral("请按标准格式输入投注复式，复式场次以括号包含，例如：\n")));
    QVERIFY(prompt.endsWith(QStringLiteral("\n\n提示：按回车键将生成一个逗号分隔符(,)")));
    // The prompt uses bare newlines only, six in all.
    QVERIFY(!prompt.contains(u'\r'));
    QCOMPARE(prompt.count(u'\n'), 6);
    QCOMPARE(value, QStringLiteral("3(10)"));
}

void TInputWindowTest::compoundInputCancelled() {
    velquor::test::WhenModal<TfrmInput>([](TfrmInput* dialog) {
        // Escape closes the dialog as rejected.
        QTest::keyClick(dialog->findChild<QLineEdit*>(QStringLiteral("edtVal")), Qt::Key_Escape);
    });
    QString value = QStringLiteral("untouched");
    // On rejection InputCompound returns false and leaves the caller's value untouched.
    QVERIFY(!TfrmInput::InputCompound(nullptr, QStringLiteral("3"), value));
    QCOMPARE(value, QStringLiteral("untouched"));
}

VELQUOR_WINDOW_TEST(TInputWindowTest);
#include "input_window_wtest.moc"
