#include "DateText.h"

#include "Errors.h"

namespace roster {

} // namespace roster
