// Reading and replacing the data file with the operating system's calls.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The whole file. Throws roster::EInOutError with the program's error code.
std::string ReadWholeFile(const std::string& path);

// Replaces the file's contents so that a crash, a full disk or any failing
// step leaves either the old or the new bytes, never a mixture: the bytes go
// to a temporary file beside it, which is synced and renamed over the old one.
// A symbolic link at `path` keeps pointing where it did and the file keeps its
// permission bits. Throws roster::EInOutError; no temporary file is left.
void ReplaceFile(const std::string& path, std::string_view bytes);

// The program's error code for an errno value (see roster::EInOutError).
int IoErrorCode(int errnoValue) noexcept;

} // namespace platform
