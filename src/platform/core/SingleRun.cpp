#include "platform/core/SingleRun.h"

#include "platform/core/PathBytes.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

#include <algorithm>

namespace platform {

namespace {

// How long a start waits, at most, for the run already there.
constexpr int WaitMs = 5000;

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
    const std::string canonical = PathBytes(dir + u'/' + resolved.fileName());
    const QByteArrayView bytes(canonical.data(), static_cast<qsizetype>(canonical.size()));
    return QStringLiteral("pelnor-")
        + QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(16));
}

std::shared_ptr<QLockFile> SingleRun::TryLock(const QString& dataPath)
{
    auto lock = std::make_shared<QLockFile>(LockPath(KeyOf(dataPath)));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        lock.reset();
    return lock;
}

SingleRun::SingleRun(const QString& dataPath, std::shared_ptr<QLockFile> held, std::function<bool()> bringToFront)
    : bringToFront_(std::move(bringToFront))
{
    const QString key = KeyOf(dataPath);
    socketPath_ = SocketPath(key);
    if (held && held->isLocked()) {
        lock_ = std::move(held);
        outcome_ = Outcome::First;
        Listen();
        return;
    }
    lock_ = std::make_shared<QLockFile>(LockPath(key));
    // A run may last for weeks: only a lock whose process is gone is stale.
    lock_->setStaleLockTime(0);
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

} // namespace platform
