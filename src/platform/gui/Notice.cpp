#include "platform/gui/Notice.h"

#include "platform/gui/Accessibility.h"

namespace platform {

TNotice::TNotice(QWidget* parent) : QWidget(parent)
{
    TellAs(this, QAccessible::Notification);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 0, 0);
    hide();
}

void TNotice::Announce(const QString& text)
{
    // A screen reader speaks a notification as it becomes showing, so each
    // message hides the last one first.
    hide();
    setAccessibleName(text);
    show();
}

} // namespace platform
