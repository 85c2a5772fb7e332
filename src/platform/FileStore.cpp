// The parts of FileStore that the POSIX and the Windows saves share.
#include "FileStore.h"

#include <cerrno>

namespace platform {

int IoErrorCode(int errnoValue) noexcept
{
    switch (errnoValue) {
    case ENOENT:
        return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return 5;
    case EIO:
        // Its number is the code of "File access denied"; a failing device
        // gets the code Windows gives it, so the two are told apart.
        return 1117;
    default:
        return errnoValue;
    }
}

} // namespace platform
