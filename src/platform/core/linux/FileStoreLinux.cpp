// Reading and replacing the data file with the POSIX calls, and renameat2
// (Linux) for a rename that never replaces.
#include "platform/core/FileStore.h"

#include "platform/core/FileStoreFaults.h"
#include "platform/core/FileStoreTempName.h"
#include "roster/Errors.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {
namespace {

using faults::Step;

[[noreturn]] void Fail(int errnoValue)
{
    throw roster::EInOutError(IoErrorCode(errnoValue));
}

// Closes the descriptor it holds when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int Get() const { return fd_; }
    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// The errno a test asked for in place of this step's call, or 0.
int Injected(Step step, std::size_t& bytes)
{
    return faults::hook ? faults::hook(step, bytes) : 0;
}

int Injected(Step step)
{
    std::size_t none = 0;
    return Injected(step, none);
}

// Runs one call of a save, again when interrupted; its errno (or the one a
// test injected), 0 on success.
template <class Call>
int ErrnoOf(Step step, Call call)
{
    if (const int injected = Injected(step))
        return injected;
    while (call() != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

template <class Call>
void Checked(Step step, Call call)
{
    if (const int error = ErrnoOf(step, call))
        Fail(error);
}

// Anything but a regular file is refused: a pipe would block a read, a device
// might never end one, and renaming over either would replace it.
void RequireRegularFile(const struct stat& st)
{
    if (S_ISDIR(st.st_mode))
        Fail(EISDIR);
    if (!S_ISREG(st.st_mode))
        Fail(EACCES);
}

std::string ReadLink(const std::string& path)
{
    std::string target(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0)
            Fail(errno);
        if (static_cast<std::size_t>(n) < target.size()) {
            target.resize(static_cast<std::size_t>(n));
            return target;
        }
        target.resize(target.size() * 2);
    }
}

// The directory part of a path with its trailing separator ("" when none).
std::string DirectoryOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Where a chain of symbolic links at `path` ends. A dangling link gives the
// path it names, so that saving creates its target and the link stays as is.
std::string ResolveLinks(std::string path)
{
    constexpr int maxLinks = 40; // as the kernel allows
    for (int links = 0;; ++links) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno == ENOENT)
                return path;
            Fail(errno);
        }
        if (!S_ISLNK(st.st_mode))
            return path;
        if (links == maxLinks)
            Fail(ELOOP);
        std::string target = ReadLink(path);
        path = !target.empty() && target.front() == '/' ? std::move(target)
                                                        : DirectoryOf(path) + target;
    }
}

// Random bits for a temporary name, which need be no secret: the create
// refuses a name that is taken, and the next attempt picks another.
unsigned long long RandomBits(unsigned attempt)
{
    unsigned long long bits = 0;
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        bits = static_cast<unsigned long long>(now.tv_nsec) * 2654435761u
            ^ static_cast<unsigned long long>(::getpid()) << 32 ^ attempt;
    }
    return bits;
}

// Whether `name` in the directory still is the regular file open as `fd`.
bool StillNamed(int dirFd, const char* name, int fd)
{
    struct stat open, named;
    return ::fstat(fd, &open) == 0 && S_ISREG(open.st_mode)
        && ::fstatat(dirFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == open.st_dev
        && named.st_ino == open.st_ino;
}

// A new file beside the one being replaced, removed again unless it was
// renamed over that one. It is locked until then, so that no other save takes
// it for the leftover of a killed one (see ForEachLeftover).
class TempFile {
public:
    TempFile(int dirFd, const std::string& base, mode_t mode) : dirFd_(dirFd)
    {
        constexpr unsigned attempts = 100;
        for (unsigned attempt = 0; attempt < attempts; ++attempt) {
            std::string name = TempName(base, RandomBits(attempt));
            if (const int injected = Injected(Step::CreateTemp))
                Fail(injected);
            class Fd fd(::openat(dirFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode));
            if (fd.Get() < 0) {
                if (errno != EEXIST && errno != EINTR)
                    Fail(errno);
                continue;
            }
            // The lock lives on a read-only open file of its own, so that it
            // outlasts the written descriptor, closed before the rename, and
            // the data file is not reported as written once more when it goes.
            // Where the file cannot be opened for reading (an odd umask) or
            // the file system has no locks, a clean-up cannot lock the file
            // either, and it removes only what it locked.
            class Fd lock(::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
            if (lock.Get() >= 0)
                ErrnoOf(Step::LockTemp, [&] { return ::flock(lock.Get(), LOCK_EX); });
            // Another save's clean-up may have removed the file between its
            // creation and the lock; its name is then free, or another's.
            if (StillNamed(dirFd, name.c_str(), fd.Get())
                && (lock.Get() < 0 || StillNamed(dirFd, name.c_str(), lock.Get()))) {
                fd_ = fd.Release();
                lockFd_ = lock.Release();
                name_ = std::move(name);
                return;
            }
        }
        Fail(EEXIST);
    }

    ~TempFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!name_.empty())
            ::unlinkat(dirFd_, name_.c_str(), 0);
        if (lockFd_ >= 0)
            ::close(lockFd_);
    }

    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    int Fd() const { return fd_; }

    void WriteAll(std::string_view bytes)
    {
        while (!bytes.empty()) {
            std::size_t count = bytes.size();
            ssize_t written = -1;
            if (const int injected = Injected(Step::Write, count))
                errno = injected;
            else
                written = ::write(fd_, bytes.data(), count);
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                Fail(errno);
            }
            if (written == 0) // a regular file takes no bytes only when it has no room
                Fail(ENOSPC);
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
    }

    // Close's own error counts: some file systems report a failed write only
    // there. The descriptor is gone either way, so it is never closed twice.
    void Close()
    {
        const int rc = ::close(std::exchange(fd_, -1));
        const int closeErrno = errno;
        if (const int injected = Injected(Step::CloseTemp))
            Fail(injected);
        if (rc != 0)
            Fail(closeErrno);
    }

    void RenameOver(const std::string& base)
    {
        Checked(Step::Rename, [&] { return ::renameat(dirFd_, name_.c_str(), dirFd_, base.c_str()); });
        name_.clear();
    }

private:
    int dirFd_;
    int fd_ = -1;
    int lockFd_ = -1;
    std::string name_;
};

// Calls `visit(name)` for each file that saves killed or cut off by a power
// loss left: named as TempName names them for `base`, a regular file, and
// held by no running save. The visit runs while this holds the file's lock,
// so that no save can take it meanwhile. Whatever cannot be looked at is
// passed over.
template <class Visit>
void ForEachLeftover(int dirFd, const std::string& base, Visit visit) noexcept
{
    const int listFd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0)
        return;
    DIR* const dir = ::fdopendir(listFd);
    if (dir == nullptr) {
        ::close(listFd);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        struct stat st;
        // Nothing but a regular file is opened: opening a device may act on it.
        if (!IsTempName(std::string_view(name), std::string_view(base))
            || ::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        Fd fd(::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        if (fd.Get() < 0 || ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        if (StillNamed(dirFd, name, fd.Get()))
            visit(name);
    }
    ::closedir(dir);
}

// The data file's directory, open, and its name there, after symbolic links.
struct Place {
    Fd dirFd;
    std::string directory;  // with its trailing separator, or ""
    std::string base;
};

Place PlaceOf(const std::string& path)
{
    const std::string target = ResolveLinks(path);
    std::string directory = DirectoryOf(target);
    std::string base = target.substr(directory.size());
    if (base.empty() || base == "." || base == "..")
        Fail(EISDIR);
    Fd dirFd(::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.Get() < 0)
        Fail(errno);
    return Place{Fd(dirFd.Release()), std::move(directory), std::move(base)};
}

} // namespace

std::string ReadWholeFile(const std::string& path)
{
    // Non-blocking so that a pipe at `path` cannot stall the open.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.Get() < 0)
        Fail(errno);
    struct stat st;
    if (::fstat(fd.Get(), &st) != 0)
        Fail(errno);
    RequireRegularFile(st);

    // One byte more than the size, so a file that did not grow is read to its
    // end by a single call and the next one returns 0.
    std::size_t want = static_cast<std::size_t>(st.st_size) + 1;
    if (const int injected = Injected(Step::Read, want))
        Fail(injected);
    std::string bytes(want, '\0');
    std::size_t have = 0;
    for (;;) {
        if (have == bytes.size())
            bytes.resize(bytes.size() * 2);
        const ssize_t n = ::read(fd.Get(), bytes.data() + have, bytes.size() - have);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno);
        }
        if (n == 0)
            break;
        have += static_cast<std::size_t>(n);
    }
    bytes.resize(have);
    if (::close(fd.Release()) != 0 && errno != EINTR)
        Fail(errno);
    return bytes;
}

TPathState PathStateOf(const std::string& path) noexcept
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            return {TPathKind::Unknown, {}};
        const std::string::size_type slash = path.find_last_of('/');
        const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
        if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return {TPathKind::NoFolder, folder};
        return {TPathKind::Nothing, {}};
    }
    if (S_ISLNK(st.st_mode) && ::stat(path.c_str(), &st) != 0) {
        if (errno == ELOOP)
            return {TPathKind::LinkLoop, {}};
        if (errno != ENOENT)
            return {TPathKind::Unknown, {}};
        try {
            return {TPathKind::BrokenLink, ResolveLinks(path)};
        } catch (const std::exception&) {
            return {TPathKind::BrokenLink, {}};
        }
    }
    if (S_ISREG(st.st_mode))
        return {TPathKind::File, {}};
    return {S_ISDIR(st.st_mode) ? TPathKind::Folder : TPathKind::Special, {}};
}

bool SameFile(const std::string& a, const std::string& b) noexcept
{
    struct stat first, second;
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev
        && first.st_ino == second.st_ino;
}

bool HeldByAnotherProgram(int) noexcept
{
    // POSIX has no open that shuts others out.
    return false;
}

bool ReplaceFile(const std::string& path, std::string_view bytes, const std::function<bool()>& beforeRename)
{
    const Place place = PlaceOf(path);
    const Fd& dirFd = place.dirFd;
    const std::string& base = place.base;

    struct stat old;
    const bool hadOld = ::fstatat(dirFd.Get(), base.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (!hadOld && errno != ENOENT)
        Fail(errno);
    if (hadOld) {
        RequireRegularFile(old);
        // A file its owner made read-only stays unwritten, as it would if it
        // were overwritten in place, although the directory would allow the
        // rename.
        if (::faccessat(dirFd.Get(), base.c_str(), W_OK, AT_EACCESS) != 0)
            Fail(errno);
    }

    // A new file gets the usual 0666 less the umask from the kernel; over an
    // old one, the temporary starts private and takes the old bits at the end.
    TempFile temp(dirFd.Get(), base, hadOld ? 0600 : 0666);
    temp.WriteAll(bytes);
    Checked(Step::SyncFile, [&] { return ::fsync(temp.Fd()); });
    if (hadOld)
        Checked(Step::SetMode, [&] { return ::fchmod(temp.Fd(), old.st_mode & 07777); });
    temp.Close();
    if (beforeRename && !beforeRename())
        return false;
    temp.RenameOver(base);

    // Makes the rename itself durable. Past this point the new bytes are in
    // place; a failure is still reported, since they may not be on disk. A
    // file system that cannot sync a directory says EINVAL, which is no fault.
    const int syncError = ErrnoOf(Step::SyncDirectory, [&] { return ::fsync(dirFd.Get()); });
    if (syncError != 0 && syncError != EINVAL)
        Fail(syncError);
    return true;
}

std::vector<std::string> FindLeftovers(const std::string& path)
{
    const Place place = PlaceOf(path);
    std::vector<std::string> found;
    ForEachLeftover(place.dirFd.Get(), place.base, [&](const char* name) { found.push_back(place.directory + name); });
    return found;
}

void RemoveLeftovers(const std::string& path) noexcept
{
    try {
        const Place place = PlaceOf(path);
        ForEachLeftover(place.dirFd.Get(), place.base,
                        [&](const char* name) { ::unlinkat(place.dirFd.Get(), name, 0); });
    } catch (const roster::EInOutError&) {
        // Nothing to remove where the folder cannot be opened.
    }
}

void RenameToNew(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return;
    // A file system without that flag: a hard link is made only where the
    // name is free, and the old name then goes.
    if (errno != EINVAL && errno != ENOSYS)
        Fail(errno);
    if (::link(from.c_str(), to.c_str()) != 0)
        Fail(errno);
    ::unlink(from.c_str());
}

} // namespace platform
