/*
 * Window tests for TMessageBox in its two modes. While a TMessageBox::TScript is alive, every
 * notice and question is recorded as a kind and a text with "\r\n" turned into "\n", and questions
 * take queued answers in order, falling back to No or Cancel when none fit. Scripts nest, with the
 * innermost one receiving, and a question asked from a worker thread still reaches the script.
 * Without a script, a real QMessageBox is shown and a WhenModal action reads its title, text and
 * buttons and then clicks a button or presses Escape or Enter.
 */
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include "ui/message_box.h"
#include "ui/modal_helper.h"

using velquor::TMessageBox;
using velquor::TMessageKind;
using velquor::TPromptAnswer;

// Lets TPromptAnswer serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(TPromptAnswer)

class TMessageBoxTest : public QObject {
    Q_OBJECT
private slots:
    void scriptRecordsAndAnswers();
    void scriptFallsBackToTheSafeAnswer();
    void scriptsNest();
    void workerQuestionIsAskedOnTheGuiThread();
    void realBox_data();
    void realBox();
    void defaultButton_data();
    void defaultButton();
};

void TMessageBoxTest::scriptRecordsAndAnswers() {
    TMessageBox::TScript script;
    // Answer returns the script, so calls chain; the three answers are used in order by the three
    // questions below, not by the notices.
    script.Answer(TPromptAnswer::Yes).Answer(TPromptAnswer::No).Answer(TPromptAnswer::Cancel);
    TMessageBox prompt;
    prompt.Information("恭喜，操作完毕！");
    prompt.Warning("对不起，\r\n请先投注！");
    prompt.Error("错误");
    QVERIFY(prompt.AskYesNo("继续吗？"));
    QCOMPARE(prompt.AskYesNoCancel("保存吗？"), TPromptAnswer::No);
    // A static call with no parent goes to the same script as the instance calls.
    QCOMPARE(TMessageBox::YesNoCancel(nullptr, QStringLiteral("再问")), TPromptAnswer::Cancel);

    const QList<velquor::TShownMessage> expected{
        {TMessageKind::Information, QStringLiteral("恭喜，操作完毕！")},
        {TMessageKind::Warning, QStringLiteral("对不起，\n请先投注！")},
        {TMessageKind::Error, QStringLiteral("错误")},
        {TMessageKind::YesNo, QStringLiteral("继续吗？")},
        {TMessageKind::YesNoCancel, QStringLiteral("保存吗？")},
        {TMessageKind::YesNoCancel, QStringLiteral("再问")},
    };
    QCOMPARE(script.Shown().size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QCOMPARE(script.Shown().at(i).Kind, expected.at(i).Kind);
        QCOMPARE(script.Shown().at(i).Text, expected.at(i).Text);
    }
    // All three answers were used, which shows the Information, Warning and Error notices took
    // none.
    QCOMPARE(script.UnusedAnswers(), 0);
}

void TMessageBoxTest::scriptFallsBackToTheSafeAnswer() {
    TMessageBox::TScript script;
    // With an empty queue, YesNo falls back to false and YesNoCancel to Cancel.
    QVERIFY(!TMessageBox::YesNo(nullptr, QStringLiteral("删除吗？")));
    QCOMPARE(TMessageBox::YesNoCancel(nullptr, QStringLiteral("保存吗？")), TPromptAnswer::Cancel);
    // Cancel is no answer to a yes/no question.
    script.Answer(TPromptAnswer::Cancel);
    QVERIFY(!TMessageBox::YesNo(nullptr, QStringLiteral("删除吗？")));
}

void TMessageBoxTest::scriptsNest() {
    TMessageBox::TScript outer;
    {
        // While inner is alive it receives the question; when it is destroyed, outer becomes the
        // receiver again.
        TMessageBox::TScript inner;
        inner.Answer(TPromptAnswer::Yes);
        QVERIFY(TMessageBox::YesNo(nullptr, QStringLiteral("内")));
        QCOMPARE(inner.Shown().size(), 1);
    }
    TMessageBox::ShowInformation(nullptr, QStringLiteral("外"));
    // Outer holds only "外", so the inner question never reached it.
    QCOMPARE(outer.Shown().size(), 1);
    QCOMPARE(outer.LastText(), QStringLiteral("外"));
}

void TMessageBoxTest::workerQuestionIsAskedOnTheGuiThread() {
    TMessageBox::TScript script;
    script.Answer(TPromptAnswer::Yes);
    bool answer = false;
    // The lambda runs on a new thread; answer is written there and read only after the thread has
    // finished.
    QThread* worker = QThread::create([&] {
        TMessageBox prompt;
        answer = prompt.AskYesNo("从工作线程提问");
    });
    worker->start();
    // QTRY_VERIFY processes GUI events while polling, which the GUI thread needs in order to take
    // the worker's question.
    QTRY_VERIFY(worker->isFinished());
    // The thread has no parent, so the test deletes it once it is finished.
    delete worker;
    QVERIFY(answer);
    QCOMPARE(script.LastText(), QStringLiteral("从工作线程提问"));
}

void TMessageBoxTest::realBox_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("button");
    QTest::addColumn<TPromptAnswer>("answer");
    QTest::addColumn<QStringList>("buttons");
    const QStringList yesNo{"是(&Y)", "否(&N)"};
    const QStringList yesNoCancel{"是(&Y)", "否(&N)", "取消"};
    QTest::newRow("yes") << int(TMessageKind::YesNo) << "是(&Y)" << TPromptAnswer::Yes << yesNo;
    QTest::newRow("no") << int(TMessageKind::YesNo) << "否(&N)" << TPromptAnswer::No << yesNo;
    // An empty button name matches no button, so the action presses Escape: No on a yes/no box,
    // Cancel on a yes/no/cancel box.
    QTest::newRow("escape on yes/no")
        << int(TMessageKind::YesNo) << "" << TPromptAnswer::No << yesNo;
    QTest::newRow("cancel") << int(TMessageKind::YesNoCancel) << "取消" << TPromptAnswer::Cancel
                            << yesNoCancel;
    QTest::newRow("escape on yes/no/cancel")
        << int(TMessageKind::YesNoCancel) << "" << TPromptAnswer::Cancel << yesNoCancel;
    // A warning returns nothing, so got keeps its initial Yes and the row expects Yes.
    QTest::newRow("warning") << int(TMessageKind::Warning) << "确定" << TPromptAnswer::Yes
                             << QStringList{"确定"};
}

void TMessageBoxTest::realBox() {
    QFETCH(int, kind);
    QFETCH(QString, button);
    QFETCH(TPromptAnswer, answer);
    QFETCH(QStringList, buttons);
    QString title, text;
    QStringList shownButtons;
    // Set up before the prompt call because the box blocks in exec() until the action answers it.
    velquor::test::WhenModal<QMessageBox>([&](QMessageBox* box) {
        title = box->windowTitle();
        text = box->text();
        QPushButton* target = nullptr;
        for (QAbstractButton* b : box->buttons()) {
            shownButtons << b->text();
            // Every caption is recorded, and the button whose caption equals the row's button
            // becomes the click target.
            if (b->text() == button) target = qobject_cast<QPushButton*>(b);
        }
        if (target)
            QTest::mouseClick(target, Qt::LeftButton);
        else
            QTest::keyClick(box, Qt::Key_Escape);
    });
    TMessageBox prompt;
    TPromptAnswer got = TPromptAnswer::Yes;
    switch (TMessageKind(kind)) {
    case TMessageKind::YesNo:
        got = prompt.AskYesNo("第一行\r\n第二行") ? TPromptAnswer::Yes : TPromptAnswer::No;
        break;
    case TMessageKind::YesNoCancel:
        got = prompt.AskYesNoCancel("第一行\r\n第二行");
        break;
    default:
        prompt.Warning("第一行\r\n第二行");
        break;
    }
    QCOMPARE(got, answer);
    QCOMPARE(title, QStringLiteral("系统提示"));
    QCOMPARE(text, QStringLiteral("第一行\n第二行"));
    // Both lists are sorted, so only the set of captions is compared, not their order.
    shownButtons.sort();
    buttons.sort();
    QCOMPARE(shownButtons, buttons);
}

void TMessageBoxTest::defaultButton_data() {
    QTest::addColumn<bool>("defaultNo");
    QTest::newRow("yes first") << false;
    QTest::newRow("no first, before a file is replaced") << true;
}

// Enter takes the default button.
void TMessageBoxTest::defaultButton() {
    QFETCH(bool, defaultNo);
    // Enter presses the default button: Yes for YesNo, giving true, and No for YesNoDefaultNo,
    // giving false, hence yes equals !defaultNo.
    velquor::test::WhenModal<QMessageBox>(
        [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
    const bool yes = defaultNo ? TMessageBox::YesNoDefaultNo(nullptr, QStringLiteral("覆盖？"))
                               : TMessageBox::YesNo(nullptr, QStringLiteral("覆盖？"));
    QCOMPARE(yes, !defaultNo);
}

VELQUOR_WINDOW_TEST(TMessageBoxTest);
#include "message_box_wtest.moc"
