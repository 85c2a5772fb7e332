#include "Locale.h"

namespace platform {

} // namespace platform
