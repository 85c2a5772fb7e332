#include "Listing.h"

#include "Errors.h"

namespace roster {

} // namespace roster
