#include "RosterFile.h"

#include "Errors.h"

namespace roster {

} // namespace roster
