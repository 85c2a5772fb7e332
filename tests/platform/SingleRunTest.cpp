// One run per data file: which start goes on, the one request the running
// program answers (and everything else it drops unread), and locks left by
// runs that are gone or ending.

#include "platform/core/SingleRun.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

using namespace platform;

class SingleRunTest : public QObject {
    Q_OBJECT

    QTemporaryDir runtime_;
    QTemporaryDir data_;
    int shows_ = 0;

    QString DataPath(const QString& folder = QStringLiteral("a")) const
    {
        QDir(data_.path()).mkpath(folder);
        return data_.filePath(folder + QStringLiteral("/pelnor.txt"));
    }

    std::function<bool()> CountShows()
    {
        return [this] {
            ++shows_;
            return true;
        };
    }

private slots:
    void initTestCase()
    {
        // The user's runtime folder, private as a session's is.
        QVERIFY(QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
    }

    void init() { shows_ = 0; }

    // The same data file, however it is reached, has one key; another folder
    // has its own.
    void keyFollowsLinks()
    {
        const QString real = DataPath(QStringLiteral("real"));
        QVERIFY(QFile::link(data_.filePath(QStringLiteral("real")), data_.filePath(QStringLiteral("dirlink"))));
        QDir(data_.path()).mkpath(QStringLiteral("other"));
        QVERIFY(QFile::link(real, data_.filePath(QStringLiteral("other/pelnor.txt"))));
        const QString key = SingleRun::KeyOf(real);
        QCOMPARE(SingleRun::KeyOf(data_.filePath(QStringLiteral("dirlink/pelnor.txt"))), key);
        QCOMPARE(SingleRun::KeyOf(data_.filePath(QStringLiteral("other/pelnor.txt"))), key);
        QVERIFY(SingleRun::KeyOf(DataPath(QStringLiteral("second"))) != key);
    }

    // The lock is taken here, or was taken before by the start's own check
    // for anybody due and goes on to the run.
    void theRunningProgramAnswersTheOneRequest_data()
    {
        QTest::addColumn<bool>("lockedBefore");
        QTest::newRow("locked here") << false;
        QTest::newRow("locked before") << true;
    }

    void theRunningProgramAnswersTheOneRequest()
    {
        QFETCH(bool, lockedBefore);
        const auto held = lockedBefore ? SingleRun::TryLock(DataPath()) : nullptr;
        QVERIFY(!lockedBefore || held);
        const SingleRun first(DataPath(), held, CountShows());
        QCOMPARE(first.Result(), SingleRun::Outcome::First);
        QVERIFY(!SingleRun::TryLock(DataPath()));
        QLocalSocket socket;
        socket.connectToServer(SingleRun::SocketPath(SingleRun::KeyOf(DataPath())));
        QTRY_COMPARE(socket.state(), QLocalSocket::ConnectedState);
        socket.write(SingleRun::Request);
        QByteArray reply;
        QTRY_VERIFY((reply += socket.readAll()).contains('\n'));
        QCOMPARE(reply, QByteArray(SingleRun::Shown));
        QCOMPARE(shows_, 1);
    }

    // A start that asks and is gone before the answer (killed, or its wait
    // ran out) must not take the running program down with it. The asker is
    // a bare socket, and SIGPIPE is as a process starts with: Qt's own
    // sockets (the other cases use them) make it ignored, which the program,
    // using none of them, does not get for free.
    void anAskerThatIsGoneEndsNothing()
    {
        const auto previous = std::signal(SIGPIPE, SIG_DFL);
        const auto restore = qScopeGuard([previous] { std::signal(SIGPIPE, previous); });
        const SingleRun first(DataPath(), nullptr, CountShows());
        const QByteArray path = QFile::encodeName(SingleRun::SocketPath(SingleRun::KeyOf(DataPath())));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        QVERIFY(std::size_t(path.size()) < sizeof address.sun_path);
        std::memcpy(address.sun_path, path.constData(), path.size());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QVERIFY(fd >= 0);
        QCOMPARE(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        const auto length = static_cast<ssize_t>(std::strlen(SingleRun::Request));
        QCOMPARE(::write(fd, SingleRun::Request, length), length);
        ::close(fd);
        QTRY_COMPARE(shows_, 1);
    }

    // Whatever else arrives is dropped without an answer and shows nothing.
    void anythingElseIsDropped_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("more after the request") << QByteArray("pelnor-show\nand more");
        QTest::newRow("other letter case") << QByteArray("PELNOR-SHOW\n");
        QTest::newRow("a flood") << QByteArray(100000, 'x');
        QTest::newRow("half a request, then silence") << QByteArray("pelnor-sh");
        QTest::newRow("nothing") << QByteArray();
    }

    void anythingElseIsDropped()
    {
        QFETCH(QByteArray, sent);
        const SingleRun first(DataPath(), nullptr, CountShows());
        QLocalSocket socket;
        socket.connectToServer(SingleRun::SocketPath(SingleRun::KeyOf(DataPath())));
        QTRY_COMPARE(socket.state(), QLocalSocket::ConnectedState);
        socket.write(sent);
        QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QLocalSocket::UnconnectedState, 5000);
        QCOMPARE(socket.readAll(), QByteArray());
        QCOMPARE(shows_, 0);
    }

    // A run that crashed or was killed leaves its lock file and socket; the
    // next start takes them over.
    void whatADeadRunLeftBlocksNothing()
    {
        QProcess gone;
        gone.start(QStringLiteral("true"), {});
        QVERIFY(gone.waitForStarted());
        const qint64 deadPid = gone.processId();
        QVERIFY(gone.waitForFinished());
        const QString key = SingleRun::KeyOf(DataPath());
        QFile lock(SingleRun::LockPath(key));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(QByteArray::number(deadPid) + "\npelnor\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        lock.close();
        QFile socket(SingleRun::SocketPath(key));
        QVERIFY(socket.open(QIODevice::WriteOnly));
        socket.close();

        const SingleRun next(DataPath(), nullptr, CountShows());
        QCOMPARE(next.Result(), SingleRun::Outcome::First);
        QLocalSocket asking;
        asking.connectToServer(SingleRun::SocketPath(key));
        QTRY_COMPARE(asking.state(), QLocalSocket::ConnectedState);
    }

    // A run that holds the data file but shows no window (an alert start
    // that is ending) is waited for; the start then goes on as the first.
    void aRunThatIsEndingIsWaitedFor()
    {
        QLockFile ending(SingleRun::LockPath(SingleRun::KeyOf(DataPath())));
        QVERIFY(ending.tryLock(0));
        std::thread ends([&ending] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            ending.unlock();
        });
        const SingleRun next(DataPath(), nullptr, CountShows());
        ends.join();
        QCOMPARE(next.Result(), SingleRun::Outcome::First);
    }
};

QTEST_MAIN(SingleRunTest)
#include "SingleRunTest.moc"
