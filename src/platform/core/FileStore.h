// Reading and replacing the data file with the operating system's calls.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The whole file. Throws roster::EInOutError with the program's error code,
// also for anything that is not a regular file (a directory, pipe or device).
std::string ReadWholeFile(const std::string& path);

// Replaces the file's contents so that a crash, a full disk or any failing
// step leaves either the old or the new bytes, never a mixture: the bytes go
// to a temporary file beside it, which is synced and renamed over the old one.
// A symbolic link at `path` keeps pointing where it did and the file keeps its
// permission bits. Throws roster::EInOutError; no temporary file is left.
// A file the caller may not write, or one that is not a regular file, is
// refused before anything is written. Should only the final sync of the
// directory fail, the new bytes are already in place and the error is still
// thrown, as they may not have reached the disk. On POSIX systems a save that
// succeeds also removes the temporary files killed saves of the file left.
void ReplaceFile(const std::string& path, std::string_view bytes);

// The program's error code for an errno value (see roster::EInOutError).
int IoErrorCode(int errnoValue) noexcept;

} // namespace platform
