#include "Accessibility.h"

#include "Form.h"
#include "Notice.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace platform {

namespace {

// A window as what it is: Qt gives every top-level widget the role of a
// plain pane ("filler"), so that a dialog is not announced as one and the
// roster window and the reminder window sound alike.
QAccessibleInterface* FormInterface(const QString& /*className*/, QObject* object)
{
    auto* form = qobject_cast<TForm*>(object);
    if (!form || !form->isWindow())
        return nullptr;
    return new QAccessibleWidget(form, form->WindowRole() == TWindowRole::Dialog ? QAccessible::Dialog
                                                                                 : QAccessible::Window);
}

QAccessibleInterface* NoticeInterface(const QString& /*className*/, QObject* object)
{
    auto* notice = qobject_cast<TNotice*>(object);
    return notice ? new QAccessibleWidget(notice, QAccessible::Notification) : nullptr;
}

} // namespace

void InstallAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(FormInterface);
        QAccessible::installFactory(NoticeInterface);
        return true;
    }();
    (void)installed;
}

} // namespace platform
