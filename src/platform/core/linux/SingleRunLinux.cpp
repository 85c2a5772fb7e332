// The hand-over on Linux: a Unix socket in the user's own runtime folder,
// every peer's user checked as it connects (SO_PEERCRED).
#include "platform/core/SingleRun.h"

#include <QByteArray>
#include <QDir>
#include <QDeadlineTimer>
#include <QFile>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <utility>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

// How long a request or an answer may take on the user's own machine.
constexpr int AnswerMs = 1000;

// The socket address for `path`; false where the path is too long for one.
bool AddressOf(const QString& path, sockaddr_un& address)
{
    const QByteArray bytes = QFile::encodeName(path);
    if (bytes.size() >= static_cast<qsizetype>(sizeof address.sun_path))
        return false;
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return true;
}

// Whether the process at the other end is this user's.
bool PeerIsThisUser(int fd)
{
    ucred peer{};
    socklen_t length = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == ::geteuid();
}

// One connection to the running program: its bytes are taken as they come,
// only for as long as they can still be the one request.
class Peer final : public QObject {
public:
    Peer(int fd, QObject* parent) : QObject(parent), fd_(fd), notifier_(fd, QSocketNotifier::Read, this) {}
    ~Peer() override { ::close(fd_); }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    int Fd() const noexcept { return fd_; }
    QSocketNotifier& Notifier() noexcept { return notifier_; }
    QByteArray received;

    void Finish()
    {
        notifier_.setEnabled(false);
        deleteLater();
    }

private:
    int fd_;
    QSocketNotifier notifier_;
};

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

QString SingleRun::LockPath(const QString& key)
{
    return RuntimeDir() + u'/' + key + QStringLiteral(".lock");
}

QString SingleRun::SocketPath(const QString& key)
{
    return RuntimeDir() + u'/' + key + QStringLiteral(".socket");
}

// The listening socket; each peer that is this user's is served as its
// bytes come.
class SingleRun::Listener final : public QObject {
public:
    Listener(int fd, QString path, std::function<bool()> bringToFront)
        : fd_(fd), path_(std::move(path)), bringToFront_(std::move(bringToFront)), notifier_(fd, QSocketNotifier::Read)
    {
        connect(&notifier_, &QSocketNotifier::activated, this, [this] { Accept(); });
    }
    ~Listener() override
    {
        ::close(fd_);
        ::unlink(QFile::encodeName(path_).constData());
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

private:
    void Accept();
    void Serve(int connection);

    int fd_;
    QString path_;
    std::function<bool()> bringToFront_;
    QSocketNotifier notifier_;
};

void SingleRun::ListenerEnd::operator()(Listener* listener) const noexcept
{
    delete listener;
}

SingleRun::~SingleRun() = default;

void SingleRun::Listen()
{
    sockaddr_un address;
    if (!AddressOf(socketPath_, address))
        return;
    // A socket left by a run that was killed: this run holds the lock, so
    // nobody else's can be there.
    ::unlink(address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return;
    // The folder is the user's alone; the socket is too, and every peer's
    // user is checked as it connects.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        return;
    }
    listener_.reset(new Listener(fd, socketPath_, bringToFront_));
}

void SingleRun::Listener::Accept()
{
    for (;;) {
        const int connection = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection < 0)
            return;
        if (PeerIsThisUser(connection))
            Serve(connection);
        else
            ::close(connection);
    }
}

void SingleRun::Listener::Serve(int connection)
{
    auto* peer = new Peer(connection, this);
    // A peer that does not say its request at once is dropped.
    QTimer::singleShot(AnswerMs, peer, [peer] { peer->Finish(); });
    connect(&peer->Notifier(), &QSocketNotifier::activated, peer, [this, peer] {
        char bytes[32];
        const ssize_t count = ::read(peer->Fd(), bytes, sizeof bytes);
        if (count < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (count <= 0) {
            peer->Finish();
            return;
        }
        peer->received.append(bytes, count);
        const QByteArray request(Request);
        // One fixed request and nothing more; anything else is not read further.
        if (peer->received.size() < request.size() && request.startsWith(peer->received))
            return;
        if (peer->received == request) {
            const char* answer = bringToFront_ && bringToFront_() ? Shown : NoWindow;
            // The asker may be gone already; that must not end this program.
            [[maybe_unused]] const ssize_t sent = ::send(peer->Fd(), answer, std::strlen(answer), MSG_NOSIGNAL);
        }
        peer->Finish();
    });
}

bool SingleRun::AskToShow(const QString& socketPath)
{
    sockaddr_un address;
    if (!AddressOf(socketPath, address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const auto closing = qScopeGuard([fd] { ::close(fd); });
    const std::size_t length = std::strlen(Request);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || !PeerIsThisUser(fd) || ::send(fd, Request, length, MSG_NOSIGNAL) != static_cast<ssize_t>(length))
        return false;
    QByteArray reply;
    const QDeadlineTimer deadline(AnswerMs);
    while (!reply.contains('\n') && reply.size() < 16 && !deadline.hasExpired()) {
        pollfd readable{fd, POLLIN, 0};
        if (::poll(&readable, 1, static_cast<int>(deadline.remainingTime())) <= 0)
            break;
        char bytes[16];
        const ssize_t count = ::read(fd, bytes, sizeof bytes);
        if (count <= 0)
            break;
        reply.append(bytes, count);
    }
    return reply == Shown;
}

} // namespace platform
