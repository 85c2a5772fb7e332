#include "SingleRun.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <cstring>

namespace platform {

namespace {

// How long a start waits, at most, for the run already there.
constexpr int WaitMs = 5000;
// How long a request or an answer may take on the user's own machine.
constexpr int AnswerMs = 1000;

// The user's own folder, which only they may enter, cleared at every boot so
// that nothing from before a power cut is left in it. Qt makes a private one
// in the temporary folder where the session has none.
QString RuntimeDir()
{
    static const QString dir = [] {
        QString path = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        return path.isEmpty() ? QDir::tempPath() : path;
    }();
    return dir;
}

} // namespace

QString SingleRun::KeyOf(const QString& dataPath)
{
    QString path = QFileInfo(dataPath).absoluteFilePath();
    for (int links = 0; links < 40 && QFileInfo(path).isSymLink(); ++links)
        path = QFileInfo(path).symLinkTarget();
    const QFileInfo resolved(path);
    QString dir = QFileInfo(resolved.absolutePath()).canonicalFilePath();
    if (dir.isEmpty())
        dir = resolved.absolutePath();
    const QByteArray canonical = QFile::encodeName(dir + u'/' + resolved.fileName());
    return QStringLiteral("pelnor-")
        + QString::fromLatin1(QCryptographicHash::hash(canonical, QCryptographicHash::Sha256).toHex().left(16));
}

QString SingleRun::LockPath(const QString& key)
{
    return RuntimeDir() + u'/' + key + QStringLiteral(".lock");
}

QString SingleRun::SocketPath(const QString& key)
{
    return RuntimeDir() + u'/' + key + QStringLiteral(".socket");
}

SingleRun::SingleRun(const QString& dataPath, std::function<bool()> bringToFront)
    : bringToFront_(std::move(bringToFront))
{
    const QString key = KeyOf(dataPath);
    lock_ = std::make_unique<QLockFile>(LockPath(key));
    // A run may last for weeks: only a lock whose process is gone is stale.
    lock_->setStaleLockTime(0);
    socketPath_ = SocketPath(key);
    const QDeadlineTimer deadline(WaitMs);
    for (int pause = 20;; pause = std::min(pause * 2, 200)) {
        if (lock_->tryLock(0)) {
            outcome_ = Outcome::First;
            Listen();
            return;
        }
        if (lock_->error() != QLockFile::LockFailedError) {
            // No lock can be made here (a full or read-only folder): go on as
            // the program always did rather than not start at all.
            outcome_ = Outcome::First;
            return;
        }
        if (AskToShow(socketPath_)) {
            outcome_ = Outcome::HandedOver;
            return;
        }
        if (deadline.hasExpired())
            return;
        QThread::msleep(static_cast<unsigned long>(pause));
    }
}

SingleRun::~SingleRun()
{
    server_.close();
}

bool SingleRun::Listen()
{
    // Only this user's processes may connect.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a run that was killed: this run holds the lock, so
    // nobody else's can be there.
    QLocalServer::removeServer(socketPath_);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection())
            Serve(socket);
    });
    return server_.listen(socketPath_);
}

void SingleRun::Serve(QLocalSocket* socket)
{
    const qint64 length = static_cast<qint64>(std::strlen(Request));
    socket->setReadBufferSize(64);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // A peer that does not say its request at once is dropped.
    QTimer::singleShot(AnswerMs, socket, [socket] { socket->abort(); });
    connect(socket, &QLocalSocket::readyRead, socket, [this, socket, length] {
        if (socket->bytesAvailable() < length)
            return;
        // One fixed request and nothing more; anything else is not read further.
        if (socket->bytesAvailable() != length || socket->read(length) != Request) {
            socket->abort();
            return;
        }
        const bool shown = bringToFront_ && bringToFront_();
        socket->write(shown ? Shown : NoWindow);
        socket->disconnectFromServer();
    });
}

bool SingleRun::AskToShow(const QString& socketPath)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(AnswerMs))
        return false;
    socket.write(Request, static_cast<qint64>(std::strlen(Request)));
    if (!socket.waitForBytesWritten(AnswerMs))
        return false;
    QByteArray reply;
    const QDeadlineTimer deadline(AnswerMs);
    while (!reply.contains('\n') && reply.size() < 16 && !deadline.hasExpired()) {
        if (!socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            break;
        reply += socket.read(16 - reply.size());
    }
    return reply == Shown;
}

} // namespace platform
