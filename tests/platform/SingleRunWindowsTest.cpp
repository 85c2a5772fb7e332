// The one-run lock and hand-over on Windows: the running program's named
// pipe, asked by a later start in this process or by a bare pipe client on
// a thread of its own, while the event loop here serves.
#include "platform/core/SingleRun.h"

#include "platform/core/windows/WindowsApi.h"

#include <aclapi.h>
#include <sddl.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <future>
#include <string>

using platform::SingleRun;

namespace {

// Waits up to 5 s for overlapped I/O on `file`; false where it did not finish
// (then cancelled) or failed.
bool Finish(HANDLE file, OVERLAPPED& overlapped, DWORD& count)
{
    if (::WaitForSingleObject(overlapped.hEvent, 5000) != WAIT_OBJECT_0)
        ::CancelIoEx(file, &overlapped);
    return ::GetOverlappedResult(file, &overlapped, &count, TRUE) != FALSE;
}

// A bare client of the pipe: connects, writes `bytes`, and returns what it
// reads before the running program hangs up (empty when it answers nothing),
// or says what went wrong.
std::string Ask(const QString& pipe, const std::string& bytes)
{
    const auto* name = reinterpret_cast<const wchar_t*>(pipe.utf16());
    HANDLE handle = INVALID_HANDLE_VALUE;
    for (int tries = 0; tries < 50 && handle == INVALID_HANDLE_VALUE; ++tries) {
        handle = ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED,
                               nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            ::WaitNamedPipeW(name, 200);
    }
    if (handle == INVALID_HANDLE_VALUE)
        return "(no connection)";
    const HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    OVERLAPPED overlapped{};
    overlapped.hEvent = event;
    DWORD count = 0;
    std::string reply;
    if (!bytes.empty()
        && ((!::WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), nullptr, &overlapped)
             && ::GetLastError() != ERROR_IO_PENDING)
            || !Finish(handle, overlapped, count)))
        reply = "(not written)";
    while (reply.find('\n') == std::string::npos) {
        char buffer[16];
        overlapped = {};
        overlapped.hEvent = event;
        ::ResetEvent(event);
        if (!::ReadFile(handle, buffer, sizeof buffer, nullptr, &overlapped) && ::GetLastError() != ERROR_IO_PENDING)
            break;
        if (!Finish(handle, overlapped, count)) {
            if (::GetLastError() == ERROR_OPERATION_ABORTED)
                reply += "(no hang-up)";
            break;
        }
        reply.append(buffer, count);
    }
    ::CloseHandle(event);
    ::CloseHandle(handle);
    return reply;
}

} // namespace

class SingleRunWindowsTest : public QObject {
    Q_OBJECT

    QTemporaryDir data_;
    int shows_ = 0;

    QString DataPath() const { return data_.filePath(QStringLiteral("pelnor.txt")); }
    QString Pipe() const { return SingleRun::SocketPath(SingleRun::KeyOf(DataPath())); }

    std::function<bool()> CountShows()
    {
        return [this] {
            ++shows_;
            return true;
        };
    }

    // Runs `work` on a thread of its own while the event loop here serves;
    // every wait in it has a deadline.
    template <class Work>
    static auto Meanwhile(Work work)
    {
        auto result = std::async(std::launch::async, std::move(work));
        while (result.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
            QCoreApplication::processEvents();
        return result.get();
    }

private slots:
    void init() { shows_ = 0; }

    // A later start for the same data file hands over; one for another file
    // is first in its own right.
    void aLaterStartHandsOver()
    {
        const SingleRun first(DataPath(), nullptr, CountShows());
        QCOMPARE(first.Result(), SingleRun::Outcome::First);
        QVERIFY(!SingleRun::TryLock(DataPath()));
        const auto second = Meanwhile([this] { return SingleRun(DataPath(), nullptr, [] { return true; }).Result(); });
        QCOMPARE(second, SingleRun::Outcome::HandedOver);
        QCOMPARE(shows_, 1);
        QVERIFY(SingleRun::TryLock(data_.filePath(QStringLiteral("other.txt"))));
    }

    // Anything but the one request, or nothing at all, gets no answer, and
    // the pipe then serves the next asker as before.
    void anythingElseIsDropped_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("another request") << QByteArray("pelnor-quit\n");
        QTest::newRow("the request and more") << QByteArray(SingleRun::Request) + "x";
        QTest::newRow("half the request, then hanging up") << QByteArray("pelnor-");
        QTest::newRow("nothing, until the wait runs out") << QByteArray();
    }

    void anythingElseIsDropped()
    {
        QFETCH(QByteArray, bytes);
        const SingleRun first(DataPath(), nullptr, CountShows());
        QCOMPARE(Meanwhile([&] { return Ask(Pipe(), bytes.toStdString()); }), std::string());
        QCOMPARE(shows_, 0);
        QCOMPARE(Meanwhile([&] { return Ask(Pipe(), SingleRun::Request); }), std::string(SingleRun::Shown));
        QCOMPARE(shows_, 1);
    }

    // The pipe is this user's alone: its access list names the user and
    // nobody else.
    void onlyThisUserMayAsk()
    {
        const SingleRun first(DataPath(), nullptr, CountShows());
        const HANDLE pipe = ::CreateFileW(reinterpret_cast<const wchar_t*>(Pipe().utf16()), READ_CONTROL, 0, nullptr,
                                          OPEN_EXISTING, 0, nullptr);
        QVERIFY(pipe != INVALID_HANDLE_VALUE);
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        PACL dacl = nullptr;
        const DWORD status = ::GetSecurityInfo(pipe, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                               &dacl, nullptr, &descriptor);
        ::CloseHandle(pipe);
        QCOMPARE(status, static_cast<DWORD>(ERROR_SUCCESS));
        LPWSTR text = nullptr;
        QVERIFY(::ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1,
                                                                        DACL_SECURITY_INFORMATION, &text, nullptr));
        const QString dump = QString::fromWCharArray(text);
        ::LocalFree(text);
        ::LocalFree(descriptor);
        const QString user = Pipe().section(u'-', 2);
        QVERIFY2(user.startsWith(u"S-1-"), qPrintable(Pipe()));
        // Full access, as asked, or as Windows maps it for a pipe.
        QVERIFY2(dump == QStringLiteral("D:P(A;;GA;;;%1)").arg(user) || dump == QStringLiteral("D:P(A;;FA;;;%1)").arg(user),
                 qPrintable(dump));
    }
};

QTEST_GUILESS_MAIN(SingleRunWindowsTest)
#include "SingleRunWindowsTest.moc"
