// The parts of FileStore that the POSIX and the Windows saves share.
#include "platform/core/FileStore.h"

#include "roster/Errors.h"

#include <cerrno>

namespace platform {

int IoErrorCode(int errnoValue) noexcept
{
    switch (errnoValue) {
    case ENOENT:
        return roster::IoCode::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL:
        return roster::IoCode::InvalidFileName;
    case EMFILE:
    case ENFILE:
        return roster::IoCode::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return roster::IoCode::AccessDenied;
    case EIO:
        return roster::IoCode::DeviceFailure;
    default:
        return errnoValue;
    }
}

} // namespace platform
