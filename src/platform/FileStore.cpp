#include "FileStore.h"

#include "Errors.h"

namespace platform {

} // namespace platform
