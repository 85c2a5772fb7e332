// Windows broadcasts WM_SETTINGCHANGE with "intl" to every top-level window
// when the user changes the regional settings. Qt 6.4 passes it on to
// nobody; QLocale::system() itself asks the system afresh.
#include "platform/core/SystemLocaleChanges.h"

#include "platform/core/windows/WindowsApi.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <cwchar>

namespace platform {
namespace {

class IntlSettingFilter final : public QAbstractNativeEventFilter {
public:
    explicit IntlSettingFilter(QCoreApplication* application)
    {
        // Every top-level window gets the broadcast, hidden ones too: one
        // event for all of them.
        post_.setSingleShot(true);
        post_.setInterval(0);
        QObject::connect(&post_, &QTimer::timeout, application, [application] {
            QCoreApplication::postEvent(application, new QEvent(QEvent::LocaleChange));
        });
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        const MSG* msg = static_cast<const MSG*>(message);
        if (type == "windows_generic_MSG" && msg->message == WM_SETTINGCHANGE && msg->lParam != 0
            && std::wcscmp(reinterpret_cast<const wchar_t*>(msg->lParam), L"intl") == 0) {
            post_.start();
        }
        return false;
    }

private:
    QTimer post_;
};

} // namespace

void ForwardSystemLocaleChanges(QCoreApplication* application)
{
    auto* filter = new IntlSettingFilter(application);
    application->installNativeEventFilter(filter);
    // The filter goes with the application object; a later one (as in
    // tests) gets its own.
    QObject::connect(application, &QObject::destroyed, [filter] { delete filter; });
}

} // namespace platform
