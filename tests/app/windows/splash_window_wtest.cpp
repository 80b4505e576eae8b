#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include "app/windows/splash_window.h"
#include "ui/window_test_support.h"

using velquor::TfrmSplash;
using velquor::test::FindChild;

namespace {

// Counts the paints of a label, to see that a status change paints before
// the event loop runs again.
class TPaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

} // namespace

class TSplashTest : public QObject {
    Q_OBJECT
private slots:
    void statusLineShowsEachStep();
    void pictureOrName_data();
    void pictureOrName();
};

void TSplashTest::statusLineShowsEachStep() {
    QTemporaryDir dir;
    TfrmSplash splash(dir.path());
    QCOMPARE(splash.Status(), QStringLiteral("启动中..."));
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    auto* status = FindChild<QLabel>(splash, "lblStatus");
    TPaintCounter counter;
    status->installEventFilter(&counter);
    splash.SetStatus(QStringLiteral("初始化..."));
    QCOMPARE(status->text(), QStringLiteral("初始化..."));
    QVERIFY(counter.paints > 0);
    splash.SetStatus(QStringLiteral("加载配置..."));
    QCOMPARE(splash.Status(), QStringLiteral("加载配置..."));
    // Hidden, it only keeps the text.
    splash.hide();
    splash.SetStatus(QStringLiteral("x"));
    QCOMPARE(splash.Status(), QStringLiteral("x"));
}

void TSplashTest::pictureOrName_data() {
    QTest::addColumn<QByteArray>("file"); // content of soft/splash.jpg; null: no file
    QTest::addColumn<bool>("picture");
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG");
    }
    QTest::newRow("picture") << jpeg << true;
    QTest::newRow("no file") << QByteArray() << false;
    QTest::newRow("damaged") << QByteArray("not a picture") << false;
}

void TSplashTest::pictureOrName() {
    QFETCH(QByteArray, file);
    QFETCH(bool, picture);
    QTemporaryDir dir;
    if (!file.isNull()) {
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("soft")));
        QFile f(dir.filePath(QStringLiteral("soft/splash.jpg")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
    }
    TfrmSplash splash(dir.path());
    splash.show();
    QCOMPARE(splash.ShowsPicture(), picture);
    auto* label = FindChild<QLabel>(splash, "imgSplash");
    QCOMPARE(label->pixmap().isNull(), !picture);
    QCOMPARE(label->text(), picture ? QString() : QStringLiteral("足彩Velquor"));
}

VELQUOR_WINDOW_TEST(TSplashTest);
#include "splash_window_wtest.moc"
