// Reading and replacing the data file with the Windows calls. Windows error
// codes are the program's own (2 not found, 3 invalid name, 4 too many open
// files, 5 access denied), so they are thrown as they come.
//
// Temporary files that a killed save left stay here: ReplaceFileW and
// MoveFileExW need the temporary file closed, so a save holds nothing on it
// during its last step, and a clean-up could not tell it from a leftover.
#include "platform/core/FileStore.h"

#include "platform/core/FileStoreTempName.h"
#include "roster/Errors.h"

#include "platform/core/windows/WindowsApi.h"
// <windows.h> makes ReplaceFile stand for ReplaceFileW; ours is defined here.
#undef ReplaceFile

#include <algorithm>
#include <climits>
#include <string>
#include <utility>

namespace platform {
namespace {

[[noreturn]] void Fail(DWORD error)
{
    throw roster::EInOutError(static_cast<int>(error));
}

[[noreturn]] void FailLast()
{
    Fail(::GetLastError());
}

// Closes the handle it holds when it goes out of scope.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle()
    {
        if (Valid())
            ::CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    HANDLE Get() const { return handle_; }
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }

private:
    HANDLE handle_;
};

// The program's paths are UTF-8; bytes that are no UTF-8 name no file.
std::wstring Widen(const std::string& text)
{
    if (text.empty())
        return {};
    if (text.size() > INT_MAX)
        Fail(ERROR_FILENAME_EXCED_RANGE);
    const int size = static_cast<int>(text.size());
    const int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (length == 0)
        FailLast();
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), length);
    return wide;
}

// ReadFile and WriteFile take at most a DWORD of bytes per call.
DWORD Chunk(std::size_t bytes)
{
    return static_cast<DWORD>(std::min<std::size_t>(bytes, 1u << 30));
}

// Anything but a file on a disk is refused: a pipe would block a read, a
// device might never end one, and replacing either would not do.
void RequireDiskFile(HANDLE file)
{
    if (::GetFileType(file) != FILE_TYPE_DISK)
        Fail(ERROR_ACCESS_DENIED);
}

// A read-only file is refused as Windows itself refuses to open one for
// writing, also where that open was let through (Wine run as root).
void RequireWritable(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file, &info))
        FailLast();
    if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
        Fail(ERROR_ACCESS_DENIED);
}

// Where `path`, open as `file`, ends after symbolic links, so that a link
// keeps pointing where it did. A volume without a drive letter has no such
// path; the path as given is used there.
std::wstring FinalPath(HANDLE file, std::wstring path)
{
    std::wstring resolved(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetFinalPathNameByHandleW(file, resolved.data(), static_cast<DWORD>(resolved.size()),
                                                         FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0)
            return path;
        if (length < resolved.size()) {
            resolved.resize(length);
            return resolved;
        }
        resolved.resize(length); // too small: the length needed, its null included
    }
}

// Random bits for a temporary name, which need be no secret: the create
// refuses a name that is taken, and the next attempt picks another.
unsigned long long RandomBits(unsigned attempt)
{
    LARGE_INTEGER now{};
    ::QueryPerformanceCounter(&now);
    return static_cast<unsigned long long>(now.QuadPart) * 2654435761u
        ^ static_cast<unsigned long long>(::GetCurrentProcessId()) << 32 ^ attempt;
}

// A new file beside the one being replaced, removed again unless it was
// moved over that one. Nobody else may open it while it is written.
class TempFile {
public:
    TempFile(const std::wstring& directory, const std::wstring& base)
    {
        constexpr unsigned attempts = 100;
        for (unsigned attempt = 0; attempt < attempts; ++attempt) {
            std::wstring name = directory + TempName(base, RandomBits(attempt));
            // Not hidden: a move would pass that attribute on to the data file.
            const HANDLE handle = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                                FILE_ATTRIBUTE_NORMAL, nullptr);
            if (handle != INVALID_HANDLE_VALUE) {
                handle_ = handle;
                name_ = std::move(name);
                return;
            }
            const DWORD error = ::GetLastError();
            if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
                Fail(error);
        }
        Fail(ERROR_FILE_EXISTS);
    }

    ~TempFile()
    {
        if (handle_ != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle_);
        if (!name_.empty())
            ::DeleteFileW(name_.c_str());
    }

    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    void WriteAll(std::string_view bytes)
    {
        while (!bytes.empty()) {
            DWORD written = 0;
            if (!::WriteFile(handle_, bytes.data(), Chunk(bytes.size()), &written, nullptr))
                FailLast();
            if (written == 0) // a file on a disk takes no bytes only when it has no room
                Fail(ERROR_DISK_FULL);
            bytes.remove_prefix(written);
        }
    }

    void Sync()
    {
        if (!::FlushFileBuffers(handle_))
            FailLast();
    }

    // The replace needs the file closed. A failing close counts, as on POSIX;
    // the handle is gone either way.
    void Close()
    {
        if (!::CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)))
            FailLast();
    }

    // ReplaceFileW keeps the old file's attributes and access list. Where it
    // fails (not every file system or share has it), a move still puts the new
    // bytes in place, also after the failure in which ReplaceFileW has removed
    // the old file but not yet renamed the new one.
    void MoveOver(const std::wstring& target, bool hadOld)
    {
        if (hadOld && ::ReplaceFileW(target.c_str(), name_.c_str(), nullptr,
                                     REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr, nullptr)) {
            name_.clear();
            return;
        }
        const DWORD replaceError = hadOld ? ::GetLastError() : ERROR_SUCCESS;
        if (!::MoveFileExW(name_.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            const DWORD error = ::GetLastError();
            // The old file is gone then: the temporary file holds the only copy.
            if (replaceError == ERROR_UNABLE_TO_MOVE_REPLACEMENT)
                name_.clear();
            Fail(error);
        }
        name_.clear();
    }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    std::wstring name_;
};

} // namespace

std::string ReadWholeFile(const std::string& path)
{
    // Others may read, write or replace the file meanwhile, as on POSIX. A
    // directory cannot be opened so and is refused with access denied.
    Handle file(::CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid())
        FailLast();
    RequireDiskFile(file.Get());
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.Get(), &size))
        FailLast();

    // One byte more than the size, so a file that did not grow is read to its
    // end by a single call and the next one returns 0.
    std::string bytes(static_cast<std::size_t>(size.QuadPart) + 1, '\0');
    std::size_t have = 0;
    for (;;) {
        if (have == bytes.size())
            bytes.resize(bytes.size() * 2);
        DWORD read = 0;
        if (!::ReadFile(file.Get(), bytes.data() + have, Chunk(bytes.size() - have), &read, nullptr))
            FailLast();
        if (read == 0)
            break;
        have += read;
    }
    bytes.resize(have);
    if (!::CloseHandle(file.Release()))
        FailLast();
    return bytes;
}

void ReplaceFile(const std::string& path, std::string_view bytes)
{
    std::wstring target = Widen(path);
    bool hadOld = false;
    {
        // Opened for writing, which a read-only file or its access list
        // refuses before anything is written; nothing is written through it.
        Handle old(::CreateFileW(target.c_str(), FILE_WRITE_DATA | FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
        if (old.Valid()) {
            RequireDiskFile(old.Get());
            RequireWritable(old.Get());
            target = FinalPath(old.Get(), std::move(target));
            hadOld = true;
        } else if (::GetLastError() != ERROR_FILE_NOT_FOUND) {
            FailLast();
        }
    }
    const std::size_t separator = target.find_last_of(L"\\/:");
    const std::size_t baseAt = separator == std::wstring::npos ? 0 : separator + 1;
    if (baseAt == target.size())
        Fail(ERROR_ACCESS_DENIED); // a folder's path
    TempFile temp(target.substr(0, baseAt), target.substr(baseAt));
    temp.WriteAll(bytes);
    temp.Sync();
    temp.Close();
    temp.MoveOver(target, hadOld);
}

} // namespace platform
