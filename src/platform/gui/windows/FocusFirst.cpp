#include "platform/gui/FocusFirst.h"

namespace platform {

// Qt's own order stays: the fault was heard with Orca over AT-SPI, and a
// second focus event for one field could make a Windows screen reader say
// it twice.
void TellFieldFocusFirst() {}

} // namespace platform
