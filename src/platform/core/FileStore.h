// Reading and replacing the data file with the operating system's calls.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The whole file. Throws roster::EInOutError with the program's error code,
// also for anything that is not a regular file (a directory, pipe or device).
// On Windows a file another program holds for a moment is waited for, about
// five seconds at most, before its refusal is thrown.
std::string ReadWholeFile(const std::string& path);

// Replaces the file's contents so that a crash, a full disk or any failing
// step leaves either the old or the new bytes, never a mixture and never no
// file: the bytes go to a temporary file beside it, which is synced and then
// renamed over the old one in one step. A symbolic link at `path` keeps
// pointing where it did and the file keeps its permission bits (on Windows
// its hidden, system and not-indexed attributes, its creation time and an
// access list of its own). Throws roster::EInOutError; no temporary file is
// left. A file the caller may not write, or one that is not a regular file,
// is refused before anything is written. Should only the final sync of the
// directory fail, the new bytes are already in place and the error is still
// thrown, as they may not have reached the disk. On Windows, where another
// program (a sync client, an antivirus) may hold the file for a moment, a
// step it refuses is tried again for about five seconds before the error
// goes up; the temporary file is written once and removed as before.
// `beforeRename`, where given, is asked once the new bytes are on disk and
// just before the rename: where it says no, nothing is replaced, the
// temporary file goes and the result is false.
bool ReplaceFile(const std::string& path, std::string_view bytes,
                 const std::function<bool()>& beforeRename = {});

// The temporary files that saves of `path` killed before their rename left
// beside it, as paths in the form `path` has. Only regular files with the
// names a save gives them; on POSIX, none that a running save holds. On
// Windows a link at `path` is not followed: this is for a missing file.
std::vector<std::string> FindLeftovers(const std::string& path);

// Removes those leftovers; best effort, whatever fails stays. On Windows a
// running save's temporary file cannot be told from a leftover, so this may
// be called only by the one program that saves `path` (its one-run lock
// held) and never during one of its saves.
void RemoveLeftovers(const std::string& path) noexcept;

// Gives the file at `from` the name `to` in one step, where nothing is
// named `to` yet; throws roster::EInOutError and changes nothing otherwise.
void RenameToNew(const std::string& from, const std::string& to);

// What is at a path that could not be read as a file: enough to tell the
// user why, and to tell a first start (nothing there at all) from a file
// that is there but out of reach.
enum class TPathKind {
    Nothing,     // no file, folder or link of that name
    NoFolder,    // nor the folder it would be in (a folder not synced yet, a drive not connected)
    File,
    Folder,
    Special,     // a device, pipe or socket
    BrokenLink,  // a symbolic link whose target is missing
    LinkLoop,    // symbolic links that lead back to themselves
    Unknown,     // cannot be looked at (a folder on the way that may not be read)
};
struct TPathState {
    TPathKind Kind = TPathKind::Nothing;
    std::string Target;  // for a broken link, the missing path it leads to, where known; for
                         // NoFolder, the folder that is not there
};
TPathState PathStateOf(const std::string& path) noexcept;

// Whether the two paths name the same file, links followed: the same device
// and inode on POSIX, the same volume and file index on Windows. False where
// either is missing or cannot be looked at.
bool SameFile(const std::string& a, const std::string& b) noexcept;

// Whether an error code says another program holds the file open without
// letting others in (Windows' sharing and lock violations).
bool HeldByAnotherProgram(int errorCode) noexcept;

// The program's error code for an errno value (see roster::EInOutError).
int IoErrorCode(int errnoValue) noexcept;

} // namespace platform
