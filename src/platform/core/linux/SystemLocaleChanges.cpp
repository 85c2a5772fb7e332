// Linux has no such message: a program's locale is its environment's, fixed
// at its start. A LocaleChange sent in the program (QLocale::setDefault)
// still reaches the watch.
#include "platform/core/SystemLocaleChanges.h"

namespace platform {

void ForwardSystemLocaleChanges(QCoreApplication*) {}

} // namespace platform
