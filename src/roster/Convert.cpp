#include "Convert.h"

#include "Errors.h"

namespace roster {

} // namespace roster
