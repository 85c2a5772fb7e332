#include "platform/gui/WindowActivation.h"

#include <QGuiApplication>
#include <QWidget>

#if defined(PELNOR_HAVE_XCB)
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace platform {

namespace {

#if defined(PELNOR_HAVE_XCB)
// Sends _NET_ACTIVE_WINDOW for `window` with the source of a taskbar (2).
bool RequestActiveWindow(QWidget* window)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    static constexpr char name[] = "_NET_ACTIVE_WINDOW";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr);
    if (!atom)
        return false;
    const xcb_atom_t activeWindow = atom->atom;
    std::free(atom);
    if (activeWindow == XCB_ATOM_NONE)
        return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return false;

    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(window->winId());
    event.type = activeWindow;
    event.data.data32[0] = 2;               // source: a taskbar, on the user's behalf
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
    return true;
}
#else
bool RequestActiveWindow(QWidget*)
{
    return false;
}
#endif

} // namespace

void ActivateOnRequest(QWidget* window)
{
    window->raise();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !RequestActiveWindow(window))
        window->activateWindow();
}

} // namespace platform
