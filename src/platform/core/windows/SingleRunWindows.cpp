// The hand-over on Windows: a named pipe that only this user may open, named
// after the data file and the user, served one asker at a time through
// overlapped I/O that the event loop waits on. The lock lives in the user's
// own temporary folder (Qt's runtime folder on Windows is the home folder).
#include "platform/core/SingleRun.h"

#include "platform/core/windows/WindowsApi.h"

#include <sddl.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QScopeGuard>
#include <QTimer>
#include <QWinEventNotifier>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace platform {

namespace {

// How long a request or an answer may take on the user's own machine.
constexpr int AnswerMs = 1000;

struct HandleClose {
    void operator()(HANDLE handle) const noexcept
    {
        if (handle && handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle);
    }
};
using Handle = std::unique_ptr<void, HandleClose>;

// The user a process runs as, as a SID string; empty where it cannot be told.
std::wstring UserOf(HANDLE process)
{
    HANDLE token = nullptr;
    if (!::OpenProcessToken(process, TOKEN_QUERY, &token))
        return {};
    const Handle tokenHandle(token);
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    if (size == 0)
        return {};
    auto buffer = std::make_unique<unsigned char[]>(size);
    LPWSTR text = nullptr;
    if (!::GetTokenInformation(token, TokenUser, buffer.get(), size, &size)
        || !::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.get())->User.Sid, &text))
        return {};
    std::wstring sid(text);
    ::LocalFree(text);
    return sid;
}

const std::wstring& ThisUser()
{
    static const std::wstring sid = UserOf(::GetCurrentProcess());
    return sid;
}

// Whether the process `pid` runs as this user.
bool ProcessIsThisUser(ULONG pid)
{
    const Handle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    return process && !ThisUser().empty() && UserOf(process.get()) == ThisUser();
}

// Waits up to `deadline` for overlapped I/O on `file`; false (the I/O
// cancelled) where it did not finish or failed.
bool Finish(HANDLE file, OVERLAPPED& overlapped, const QDeadlineTimer& deadline, DWORD& count)
{
    const DWORD remaining = static_cast<DWORD>(std::max<qint64>(0, deadline.remainingTime()));
    if (::WaitForSingleObject(overlapped.hEvent, remaining) != WAIT_OBJECT_0)
        ::CancelIoEx(file, &overlapped);
    return ::GetOverlappedResult(file, &overlapped, &count, TRUE) != FALSE;
}

} // namespace

QString SingleRun::LockPath(const QString& key)
{
    return QDir::tempPath() + u'/' + key + QStringLiteral(".lock");
}

// Pipe names are one namespace for the whole machine: the user's SID keeps
// two users of one program folder apart.
QString SingleRun::SocketPath(const QString& key)
{
    return QStringLiteral("\\\\.\\pipe\\") + key + u'-' + QString::fromStdWString(ThisUser());
}

// One pipe instance: it waits for an asker, reads the one request, answers,
// waits for the asker to hang up and then waits for the next. Each step is
// overlapped I/O whose event the event loop watches; an asker that takes
// longer than AnswerMs is dropped.
class SingleRun::Listener final : public QObject {
public:
    Listener(Handle pipe, Handle event, std::function<bool()> bringToFront)
        : pipe_(std::move(pipe)), event_(std::move(event)), bringToFront_(std::move(bringToFront)),
          notifier_(event_.get())
    {
        connect(&notifier_, &QWinEventNotifier::activated, this, [this] { Step(); });
        slow_.setSingleShot(true);
        connect(&slow_, &QTimer::timeout, this, [this] { Drop(); });
        Wait();
    }
    ~Listener() override
    {
        notifier_.setEnabled(false);
        Cancel();
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

private:
    enum class Stage { Waiting, Reading, HangingUp, Stopped };

    void Begin(Stage stage)
    {
        stage_ = stage;
        pending_ = false;
        overlapped_ = {};
        overlapped_.hEvent = event_.get();
        ::ResetEvent(event_.get());
    }

    // Whether the I/O just begun will say through the event that it ended;
    // one that failed at once never does.
    void Started(BOOL done)
    {
        pending_ = done || ::GetLastError() == ERROR_IO_PENDING;
    }

    // Waits for the next asker.
    void Wait()
    {
        slow_.stop();
        received_.clear();
        Begin(Stage::Waiting);
        const BOOL done = ::ConnectNamedPipe(pipe_.get(), &overlapped_);
        if (!done && ::GetLastError() == ERROR_PIPE_CONNECTED) {
            // It came before the wait began; taken up from the event loop.
            QMetaObject::invokeMethod(this, [this] { Connected(); }, Qt::QueuedConnection);
            return;
        }
        Started(done);
        if (!pending_)
            stage_ = Stage::Stopped;  // the pipe is broken: later starts get no answer
    }

    void Connected()
    {
        if (stage_ != Stage::Waiting)
            return;
        slow_.start(AnswerMs);
        Read(Stage::Reading);
    }

    void Read(Stage stage)
    {
        Begin(stage);
        Started(::ReadFile(pipe_.get(), buffer_, sizeof buffer_, nullptr, &overlapped_));
        if (!pending_)
            Drop();
    }

    // What the finished I/O means for the asker.
    void Step()
    {
        if (!pending_)
            return;
        DWORD count = 0;
        if (!::GetOverlappedResult(pipe_.get(), &overlapped_, &count, FALSE)) {
            if (::GetLastError() == ERROR_IO_INCOMPLETE)  // the event of an earlier step
                return;
            pending_ = false;
            Drop();
            return;
        }
        pending_ = false;
        switch (stage_) {
        case Stage::Waiting:
            Connected();
            return;
        case Stage::Reading:
            break;
        case Stage::HangingUp:
        case Stage::Stopped:
            Drop();
            return;
        }
        if (count == 0) {
            Drop();
            return;
        }
        received_.append(buffer_, static_cast<qsizetype>(count));
        const QByteArray request(Request);
        // One fixed request and nothing more; anything else is not read further.
        if (received_.size() < request.size() && request.startsWith(received_)) {
            Read(Stage::Reading);
            return;
        }
        if (received_ != request) {
            Drop();
            return;
        }
        Answer(bringToFront_ && bringToFront_() ? Shown : NoWindow);
        // Hanging up now would throw the answer away unread.
        Read(Stage::HangingUp);
    }

    void Answer(const char* answer)
    {
        const Handle written(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
        if (!written)
            return;
        OVERLAPPED overlapped{};
        overlapped.hEvent = written.get();
        DWORD count = 0;
        // A few bytes into an empty pipe buffer: done at once, or the asker is stuck.
        if (::WriteFile(pipe_.get(), answer, static_cast<DWORD>(std::strlen(answer)), nullptr, &overlapped)
            || ::GetLastError() == ERROR_IO_PENDING)
            Finish(pipe_.get(), overlapped, QDeadlineTimer(AnswerMs), count);
    }

    void Cancel()
    {
        if (!std::exchange(pending_, false))
            return;
        ::CancelIoEx(pipe_.get(), &overlapped_);
        DWORD count = 0;
        ::GetOverlappedResult(pipe_.get(), &overlapped_, &count, TRUE);
    }

    // Ends this asker's connection and waits for the next.
    void Drop()
    {
        Cancel();
        ::DisconnectNamedPipe(pipe_.get());
        Wait();
    }

    Handle pipe_;
    Handle event_;
    std::function<bool()> bringToFront_;
    QWinEventNotifier notifier_;
    QTimer slow_;
    OVERLAPPED overlapped_{};
    Stage stage_ = Stage::Stopped;
    bool pending_ = false;  // overlapped_ is in use until its event says otherwise
    char buffer_[32];
    QByteArray received_;
};

void SingleRun::ListenerEnd::operator()(Listener* listener) const noexcept
{
    delete listener;
}

SingleRun::~SingleRun() = default;

void SingleRun::Listen()
{
    if (ThisUser().empty())
        return;
    // Full access for this user alone; nobody else may even open it.
    const std::wstring descriptor = L"D:P(A;;GA;;;" + ThisUser() + L")";
    PSECURITY_DESCRIPTOR security = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(descriptor.c_str(), SDDL_REVISION_1, &security,
                                                                nullptr))
        return;
    const auto freeing = qScopeGuard([security] { ::LocalFree(security); });
    SECURITY_ATTRIBUTES attributes{sizeof attributes, security, FALSE};
    // The first instance only: a pipe of this name that is already there is
    // someone else's, and this run does not answer through it.
    Handle pipe(::CreateNamedPipeW(reinterpret_cast<const wchar_t*>(socketPath_.utf16()),
                                   PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                   PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1,
                                   64, 64, 0, &attributes));
    Handle event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (pipe.get() == INVALID_HANDLE_VALUE || !event)
        return;
    listener_.reset(new Listener(std::move(pipe), std::move(event), bringToFront_));
}

bool SingleRun::AskToShow(const QString& socketPath)
{
    const auto* name = reinterpret_cast<const wchar_t*>(socketPath.utf16());
    const QDeadlineTimer deadline(AnswerMs);
    Handle pipe;
    for (;;) {
        // Identification only: the running program may learn who asks, not act as them.
        pipe.reset(::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr));
        if (pipe.get() != INVALID_HANDLE_VALUE)
            break;
        // Another asker is being served: wait for the pipe's turn.
        if (::GetLastError() != ERROR_PIPE_BUSY || deadline.hasExpired()
            || !::WaitNamedPipeW(name, static_cast<DWORD>(std::max<qint64>(1, deadline.remainingTime()))))
            return false;
    }
    ULONG server = 0;
    if (!::GetNamedPipeServerProcessId(pipe.get(), &server) || !ProcessIsThisUser(server))
        return false;
    // Windows lets only the program the user just started take the
    // foreground; this start passes that on to the one that shows its window.
    ::AllowSetForegroundWindow(server);

    const Handle event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!event)
        return false;
    OVERLAPPED overlapped{};
    overlapped.hEvent = event.get();
    DWORD count = 0;
    const DWORD length = static_cast<DWORD>(std::strlen(Request));
    if ((!::WriteFile(pipe.get(), Request, length, nullptr, &overlapped) && ::GetLastError() != ERROR_IO_PENDING)
        || !Finish(pipe.get(), overlapped, deadline, count) || count != length)
        return false;
    QByteArray reply;
    while (!reply.contains('\n') && reply.size() < 16) {
        char bytes[16];
        overlapped = {};
        overlapped.hEvent = event.get();
        ::ResetEvent(event.get());
        if ((!::ReadFile(pipe.get(), bytes, sizeof bytes, nullptr, &overlapped) && ::GetLastError() != ERROR_IO_PENDING)
            || !Finish(pipe.get(), overlapped, deadline, count) || count == 0)
            break;
        reply.append(bytes, static_cast<qsizetype>(count));
    }
    return reply == Shown;
}

} // namespace platform
