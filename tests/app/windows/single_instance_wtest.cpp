#include <QLocalServer>
#include <QSignalSpy>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <memory>

#include "app/windows/single_instance.h"

using velquor::TSingleInstance;

namespace {

// The answer of a second start made on its own thread, as a second process
// would, while this thread's event loop lets the first one answer.
bool SecondStart(const QString& folder) {
    std::atomic<bool> done = false;
    bool primary = true;
    std::unique_ptr<QThread> second(QThread::create([&] {
        TSingleInstance other(folder);
        primary = other.TryBecomePrimary();
        done = true;
    }));
    second->start();
    while (!done) QTest::qWait(5);
    second->wait();
    return primary;
}

// A socket file as a crashed start leaves it: bound, never listened on.
bool LeaveStaleSocket(const QString& name) {
    QLocalServer probe;
    if (!probe.listen(name)) return false;
    const QByteArray file = probe.fullServerName().toLocal8Bit();
    probe.close();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (static_cast<size_t>(file.size()) >= sizeof(addr.sun_path)) return false;
    std::memcpy(addr.sun_path, file.constData(), static_cast<size_t>(file.size()));
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return bound && QFile::exists(QString::fromLocal8Bit(file));
}

} // namespace

class TSingleInstanceTest : public QObject {
    Q_OBJECT
private slots:
    void nameFromTheFolderPath();
    void secondStartOfAFolderActivatesTheFirst();
    void otherFolderRunsBeside();
    void staleNameIsTakenOver();
};

void TSingleInstanceTest::nameFromTheFolderPath() {
    // "/a": 47 + 97 = 144, two bytes.
    QCOMPARE(TSingleInstance::ServerName(QStringLiteral("/a")),
             QStringLiteral("足彩Velquor.14402"));
    QCOMPARE(TSingleInstance::ServerName(QStringLiteral("/a/")),
             QStringLiteral("足彩Velquor.14402"));
    QCOMPARE(TSingleInstance::ServerName(QStringLiteral("/a/./b/..")),
             QStringLiteral("足彩Velquor.14402"));
    // Bytes of the UTF-8 form: "/" 47, "彩" E5 BD A9 = 229 + 189 + 169.
    QCOMPARE(TSingleInstance::ServerName(QStringLiteral("/彩")),
             QStringLiteral("足彩Velquor.") + QString::number(100 * (47 + 229 + 189 + 169) + 4));
}

void TSingleInstanceTest::secondStartOfAFolderActivatesTheFirst() {
    QTemporaryDir dir;
    TSingleInstance first(dir.path());
    QSignalSpy activated(&first, &TSingleInstance::activateRequested);
    QVERIFY(first.TryBecomePrimary());
    QVERIFY(first.IsPrimary());
    QVERIFY(!SecondStart(dir.path()));
    QTRY_COMPARE(activated.count(), 1);
    // The folder written another way is the same folder.
    QVERIFY(!SecondStart(dir.path() + QStringLiteral("/")));
    QTRY_COMPARE(activated.count(), 2);
}

void TSingleInstanceTest::otherFolderRunsBeside() {
    // Sibling folders of different name lengths: random folders may share a
    // byte sum, and with it a name.
    QTemporaryDir base;
    QDir(base.path()).mkpath(QStringLiteral("a/bb/ccc"));
    const QString one = base.path() + QStringLiteral("/a"), two = one + QStringLiteral("/bb"),
                  three = two + QStringLiteral("/ccc");
    TSingleInstance first(one), second(two);
    QVERIFY(first.Name() != second.Name());
    QVERIFY(first.TryBecomePrimary());
    QVERIFY(second.TryBecomePrimary());
    QVERIFY(second.IsPrimary());
    // Once the first has ended, its folder can be started again.
    {
        TSingleInstance gone(three);
        QVERIFY(gone.TryBecomePrimary());
    }
    QVERIFY(SecondStart(three));
}

void TSingleInstanceTest::staleNameIsTakenOver() {
    QTemporaryDir dir;
    TSingleInstance first(dir.path());
    QVERIFY(LeaveStaleSocket(first.Name()));
    QVERIFY(first.TryBecomePrimary());
    QSignalSpy activated(&first, &TSingleInstance::activateRequested);
    QVERIFY(!SecondStart(dir.path()));
    QTRY_COMPARE(activated.count(), 1);
}

VELQUOR_WINDOW_TEST(TSingleInstanceTest);
#include "single_instance_wtest.moc"
