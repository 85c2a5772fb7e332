// How the system tells a running program that the user changed the regional
// settings, turned into Qt's LocaleChange event for the application.
#pragma once

class QCoreApplication;

namespace platform {

// From now on, a change of the user's regional settings refreshes Qt's view
// of the system locale and posts QEvent::LocaleChange to `application`.
void ForwardSystemLocaleChanges(QCoreApplication* application);

} // namespace platform
