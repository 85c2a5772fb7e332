// Lets a test make one system call of ReplaceFile fail, or write less than it
// was asked, and ReadWholeFile's buffer fail to allocate (by throwing from
// the hook), without faking the rest of the operating system. Never set by
// the program itself.
#pragma once

#include <cstddef>

namespace platform::faults {

enum class Step { Read, CreateTemp, LockTemp, Write, SyncFile, SetMode, CloseTemp, Rename, SyncDirectory };

// Called before each of those calls (Read: before the buffer of `bytes`
// bytes is made). A non-zero result is taken as the errno
// of that call, which is then not made (a close is still made, so that no
// descriptor leaks, and its result replaced). For Write, lowering `bytes`
// makes the call write only that many.
using Hook = int (*)(Step step, std::size_t& bytes);

inline Hook hook = nullptr;

} // namespace platform::faults
