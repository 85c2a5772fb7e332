// Reading and replacing the data file with the Windows calls. Windows error
// codes are the program's own (2 not found, 3 invalid name, 4 too many open
// files, 5 access denied), so they are thrown as they come.
//
// The new bytes take the old file's place by one rename (MoveFileExW), which
// either happens or does not: never ReplaceFileW, which moves the old file
// away before it moves the new one in and so leaves a moment, and after a
// failure or a kill a state, with no data file at all.
#include "platform/core/FileStore.h"

#include "platform/core/FileStoreTempName.h"
#include "roster/Errors.h"

#include "platform/core/windows/WindowsApi.h"
// <windows.h> makes ReplaceFile stand for ReplaceFileW; ours is defined here.
#undef ReplaceFile
#include <aclapi.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

std::string Narrow(const std::wstring& wide)
{
    if (wide.empty())
        return {};
    const int size = static_cast<int>(wide.size());
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
    return text;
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

// The file at `path` open for reading its attributes, links followed; what
// a folder needs (backup semantics) included.
Handle OpenForAttributes(const std::wstring& path)
{
    return Handle(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

// Tries a step on a file again while another program may be holding it for
// a moment: a sync client uploading it, an antivirus or the indexer reading
// it. Windows then refuses an open that the holder does not share with a
// sharing violation, a read of a range it locked with a lock violation, and
// a rename over a file open elsewhere with access denied. Such holds last
// milliseconds, seldom more than a second: the first pause is 50 ms, each
// next one twice as long up to half a second, so that a short hold costs
// little and the end of a longer one is seen within half a second. After
// five seconds from the first refusal, all steps of one read or save
// together, the refusal goes up as it came: a file held that long is held
// for good, and five seconds is as long as a user closing a window, or
// Windows ending the session, should wait for a save. Access denied for a
// folder or a read-only file is no hold and goes up at once.
class RetryWhileHeld {
public:
    explicit RetryWhileHeld(std::wstring path) : path_(std::move(path)) {}

    // step(), again while it throws what a hold throws and time is left.
    template <class Step>
    auto operator()(Step step) -> decltype(step())
    {
        for (;;) {
            try {
                return step();
            } catch (const roster::EInOutError& error) {
                if (!MayBeHeld(static_cast<DWORD>(error.ErrorCode())) || !Paused())
                    throw;
            }
        }
    }

private:
    static constexpr DWORD firstPause = 50;
    static constexpr DWORD longestPause = 500;
    static constexpr ULONGLONG window = 5000; // ms

    bool MayBeHeld(DWORD error) const
    {
        if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
            return true;
        if (error != ERROR_ACCESS_DENIED)
            return false;
        const Handle file = OpenForAttributes(path_);
        BY_HANDLE_FILE_INFORMATION info{};
        return !(file.Valid() && ::GetFileInformationByHandle(file.Get(), &info)
                 && (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)));
    }

    // Sleeps the next pause; false, without sleeping, once the window is over.
    bool Paused()
    {
        const ULONGLONG now = ::GetTickCount64();
        if (deadline_ == 0)
            deadline_ = now + window;
        if (now >= deadline_)
            return false;
        ::Sleep(static_cast<DWORD>(std::min<ULONGLONG>(pause_, deadline_ - now)));
        pause_ = std::min(pause_ * 2, longestPause);
        return true;
    }

    std::wstring path_;
    ULONGLONG deadline_ = 0;
    DWORD pause_ = firstPause;
};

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

// What the old data file has that its user or their system may rely on,
// given to the new file before it takes the old one's place: the hidden,
// system and not-indexed attributes, the creation time, and an access list
// of its own (one set on the file itself rather than only inherited from its
// folder, which the new file inherits anyway). The archive attribute is set,
// as any write sets it, so that a backup sees the change.
class OldFileTraits {
public:
    explicit OldFileTraits(HANDLE old)
    {
        FILE_BASIC_INFO basic{};
        if (!::GetFileInformationByHandleEx(old, FileBasicInfo, &basic, sizeof basic))
            FailLast();
        creationTime_ = basic.CreationTime;
        attributes_ = (basic.FileAttributes & keptAttributes) | FILE_ATTRIBUTE_ARCHIVE;

        PACL dacl = nullptr;
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        const DWORD error = ::GetSecurityInfo(old, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                              &dacl, nullptr, &descriptor);
        if (error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION)
            return; // a file system without access lists (FAT)
        if (error != ERROR_SUCCESS)
            Fail(error);
        descriptor_.reset(descriptor);
        SECURITY_DESCRIPTOR_CONTROL control = 0;
        DWORD revision = 0;
        if (!::GetSecurityDescriptorControl(descriptor, &control, &revision))
            FailLast();
        protected_ = (control & SE_DACL_PROTECTED) != 0;
        if (OwnEntries(dacl))
            dacl_ = dacl;
    }

    void GiveTo(HANDLE file) const
    {
        if (dacl_) {
            const SECURITY_INFORMATION what = DACL_SECURITY_INFORMATION
                | (protected_ ? PROTECTED_DACL_SECURITY_INFORMATION : UNPROTECTED_DACL_SECURITY_INFORMATION);
            const DWORD error = ::SetSecurityInfo(file, SE_FILE_OBJECT, what, nullptr, nullptr, dacl_, nullptr);
            if (error != ERROR_SUCCESS)
                Fail(error);
        }
        FILE_BASIC_INFO basic{}; // times left 0 stay as they are
        basic.CreationTime = creationTime_;
        basic.FileAttributes = attributes_;
        if (!::SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic))
            FailLast();
    }

private:
    static constexpr DWORD keptAttributes =
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

    // Whether the list was set on the file itself: protected from its
    // folder's, or holding an entry that was not inherited. A null list
    // (everyone may do anything) is what a file system without lists shows.
    bool OwnEntries(PACL dacl) const
    {
        if (dacl == nullptr)
            return false;
        if (protected_)
            return true;
        for (DWORD i = 0; i < dacl->AceCount; ++i) {
            void* ace = nullptr;
            if (::GetAce(dacl, i, &ace) && !(static_cast<const ACE_HEADER*>(ace)->AceFlags & INHERITED_ACE))
                return true;
        }
        return false;
    }

    struct LocalFreer {
        void operator()(void* memory) const { ::LocalFree(memory); }
    };

    LARGE_INTEGER creationTime_{};
    DWORD attributes_ = FILE_ATTRIBUTE_NORMAL;
    std::unique_ptr<void, LocalFreer> descriptor_;
    PACL dacl_ = nullptr; // within descriptor_
    bool protected_ = false;
};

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
            // Not hidden: a move passes the attributes on to the data file.
            // WRITE_DAC, to give it the old file's access list.
            const HANDLE handle = ::CreateFileW(name.c_str(), GENERIC_WRITE | WRITE_DAC, 0, nullptr, CREATE_NEW,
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

    void Take(const OldFileTraits& traits) { traits.GiveTo(handle_); }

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

    // One rename, which after any failure has happened or has not. A file
    // that others hold open (sharing its deletion, as a reader that shares
    // everything does) refuses it with access denied; Windows 10 1607 and
    // later, on NTFS, can still replace it with POSIX semantics, where the
    // open handles keep the old bytes. Where that is not to be had, the
    // access denied stands.
    void MoveOver(const std::wstring& target)
    {
        if (::MoveFileExW(name_.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            name_.clear();
            return;
        }
        const DWORD error = ::GetLastError();
        if (error != ERROR_ACCESS_DENIED || !PosixRename(target))
            Fail(error);
        name_.clear();
    }

private:
    // FileRenameInfoEx as Windows 10 1607's headers number it; MinGW's name
    // it only for a newer target than ours, which must also run before it.
    static constexpr auto renameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);

    bool PosixRename(const std::wstring& target)
    {
        Handle file(::CreateFileW(name_.c_str(), DELETE | SYNCHRONIZE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.Valid())
            return false;
        const std::size_t nameBytes = target.size() * sizeof(wchar_t);
        // A buffer aligned as the structure wants, with room for the name.
        std::vector<std::uint64_t> buffer((sizeof(FILE_RENAME_INFO) + nameBytes) / sizeof(std::uint64_t) + 1);
        auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
        info->Flags = FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS;
        info->RootDirectory = nullptr;
        info->FileNameLength = static_cast<DWORD>(nameBytes);
        std::memcpy(reinterpret_cast<char*>(buffer.data()) + offsetof(FILE_RENAME_INFO, FileName), target.data(),
                    nameBytes);
        if (::SetFileInformationByHandle(file.Get(), renameInfoEx, info,
                                         static_cast<DWORD>(buffer.size() * sizeof(std::uint64_t))))
            return true;
        const DWORD error = ::GetLastError();
        // Not known to this system (before Windows 10 1607, Wine) or file system (FAT).
        if (error == ERROR_INVALID_PARAMETER || error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION)
            return false;
        Fail(error);
    }

    HANDLE handle_ = INVALID_HANDLE_VALUE;
    std::wstring name_;
};

} // namespace

std::string ReadWholeFile(const std::string& path)
{
    const std::wstring wide = Widen(path);
    RetryWhileHeld retry(wide);
    // Others may read, write or replace the file meanwhile, as on POSIX. A
    // directory cannot be opened so and is refused with access denied.
    Handle file(retry([&] {
        const HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            FailLast();
        return handle;
    }));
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
        retry([&] {
            if (!::ReadFile(file.Get(), bytes.data() + have, Chunk(bytes.size() - have), &read, nullptr))
                FailLast();
        });
        if (read == 0)
            break;
        have += read;
    }
    bytes.resize(have);
    if (!::CloseHandle(file.Release()))
        FailLast();
    return bytes;
}

namespace {

// `target` split after its last separator: the folder with that separator,
// and the file's name.
std::pair<std::wstring, std::wstring> SplitPath(const std::wstring& target)
{
    const std::size_t separator = target.find_last_of(L"\\/:");
    const std::size_t baseAt = separator == std::wstring::npos ? 0 : separator + 1;
    return {target.substr(0, baseAt), target.substr(baseAt)};
}

// The data file's path after links where it exists, else as given.
std::wstring Resolved(const std::string& path)
{
    std::wstring target = Widen(path);
    Handle file(::CreateFileW(target.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return file.Valid() ? FinalPath(file.Get(), std::move(target)) : target;
}

// Calls `visit(name)` with the folder's files named as a save's temporary
// files for `base`: plain files only, no folders, links or devices.
template <class Visit>
void ForEachTempName(const std::wstring& directory, const std::wstring& base, Visit visit)
{
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileExW((directory + L"*").c_str(), FindExInfoBasic, &found,
                                             FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        constexpr DWORD notPlain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
        if (!(found.dwFileAttributes & notPlain) && IsTempName(std::wstring_view(found.cFileName), std::wstring_view(base)))
            visit(std::wstring(found.cFileName));
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

} // namespace

bool ReplaceFile(const std::string& path, std::string_view bytes, const std::function<bool()>& beforeRename)
{
    std::wstring target = Widen(path);
    RetryWhileHeld retry(target);
    std::unique_ptr<OldFileTraits> traits;
    {
        // Opened for writing, which a read-only file or its access list
        // refuses before anything is written; nothing is written through it.
        Handle old(retry([&] {
            const HANDLE handle = ::CreateFileW(target.c_str(), FILE_WRITE_DATA | FILE_READ_ATTRIBUTES | READ_CONTROL,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (handle == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_NOT_FOUND)
                FailLast();
            return handle;
        }));
        if (old.Valid()) {
            RequireDiskFile(old.Get());
            RequireWritable(old.Get());
            target = FinalPath(old.Get(), std::move(target));
            traits = std::make_unique<OldFileTraits>(old.Get());
        }
    }
    const auto [directory, base] = SplitPath(target);
    if (base.empty())
        Fail(ERROR_ACCESS_DENIED); // a folder's path
    TempFile temp(directory, base);
    temp.WriteAll(bytes);
    if (traits)
        temp.Take(*traits);
    temp.Sync();
    temp.Close();
    if (beforeRename && !beforeRename())
        return false;
    // Failing, the temporary file goes with `temp`.
    retry([&] { temp.MoveOver(target); });
    return true;
}

std::vector<std::string> FindLeftovers(const std::string& path)
{
    // Beside the path as given, so that the paths found have its form: a
    // resolved one begins with \\?\.
    const auto [directory, base] = SplitPath(Widen(path));
    std::vector<std::string> found;
    ForEachTempName(directory, base, [&](const std::wstring& name) { found.push_back(Narrow(directory + name)); });
    return found;
}

void RemoveLeftovers(const std::string& path) noexcept
{
    try {
        const auto [directory, base] = SplitPath(Resolved(path));
        // A file another program holds open, or a read-only one, stays.
        ForEachTempName(directory, base, [&](const std::wstring& name) { ::DeleteFileW((directory + name).c_str()); });
    } catch (const std::exception&) {
        // A path that names no file has no leftovers to remove.
    }
}

void RenameToNew(const std::string& from, const std::string& to)
{
    if (!::MoveFileExW(Widen(from).c_str(), Widen(to).c_str(), MOVEFILE_WRITE_THROUGH))
        FailLast();
}

TPathState PathStateOf(const std::string& path) noexcept
{
    try {
        const std::wstring wide = Widen(path);
        const DWORD attributes = ::GetFileAttributesW(wide.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_PATH_NOT_FOUND) {
                const std::string::size_type slash = path.find_last_of("\\/");
                return {TPathKind::NoFolder, slash == std::string::npos ? std::string(".") : path.substr(0, slash)};
            }
            return {error == ERROR_FILE_NOT_FOUND ? TPathKind::Nothing : TPathKind::Unknown, {}};
        }
        // A link's own attributes: whether its target is there tells a broken one.
        if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            const Handle target = OpenForAttributes(wide);
            if (!target.Valid()) {
                const DWORD error = ::GetLastError();
                if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
                    return {TPathKind::BrokenLink, {}};
                if (error == ERROR_CANT_RESOLVE_FILENAME)
                    return {TPathKind::LinkLoop, {}};
            }
        }
        return {attributes & FILE_ATTRIBUTE_DIRECTORY ? TPathKind::Folder : TPathKind::File, {}};
    } catch (const std::exception&) {
        return {TPathKind::Unknown, {}};
    }
}

bool SameFile(const std::string& a, const std::string& b) noexcept
{
    try {
        const Handle first = OpenForAttributes(Widen(a));
        const Handle second = OpenForAttributes(Widen(b));
        BY_HANDLE_FILE_INFORMATION one{}, other{};
        return first.Valid() && second.Valid() && ::GetFileInformationByHandle(first.Get(), &one)
            && ::GetFileInformationByHandle(second.Get(), &other)
            && one.dwVolumeSerialNumber == other.dwVolumeSerialNumber && one.nFileIndexHigh == other.nFileIndexHigh
            && one.nFileIndexLow == other.nFileIndexLow;
    } catch (const std::exception&) {
        return false;
    }
}

bool HeldByAnotherProgram(int errorCode) noexcept
{
    return errorCode == ERROR_SHARING_VIOLATION || errorCode == ERROR_LOCK_VIOLATION;
}

} // namespace platform
