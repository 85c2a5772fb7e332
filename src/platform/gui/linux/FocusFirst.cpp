#include "platform/gui/FocusFirst.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>

#include <utility>

namespace platform {

namespace {

// What is held back from the screen reader while the focus moves, until Qt
// tells the new focus (it does so right after the focus events).
struct Hold {
    QPointer<QObject> toldAhead; // its focus event was sent already
    QPointer<QObject> leaving;   // the text it deselects as it loses the focus
};
Hold hold;
bool holding = false;
QAccessible::UpdateHandler otherHandler = nullptr;

void Release()
{
    if (!holding)
        return;
    holding = false;
    hold = {};
    QAccessible::installUpdateHandler(otherHandler);
}

// On to the screen reader as if this handler were not installed: Qt passes
// an event to the platform only then.
void PassOn(QAccessibleEvent* event)
{
    if (otherHandler) {
        otherHandler(event);
        return;
    }
    // Qt has applied a table's change to its interface already, and would
    // again; the AT-SPI bridge does nothing with it.
    if (event->type() == QAccessible::TableModelChanged)
        return;
    const QAccessible::UpdateHandler current = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(current);
}

void HoldBack(QAccessibleEvent* event)
{
    if (event->type() == QAccessible::Focus) {
        // A second focus event would make Orca skip the first as a
        // duplicate, and the caret between them would silence the field.
        const bool told = hold.toldAhead && event->object() == hold.toldAhead;
        Release();
        if (!told)
            PassOn(event);
        return;
    }
    // Orca would say "Text unselected" for the field the user leaves.
    if (event->type() == QAccessible::TextSelectionChanged && hold.leaving && event->object() == hold.leaving)
        return;
    PassOn(event);
}

void Start(Hold what, QObject* context)
{
    Release();
    hold = std::move(what);
    holding = true;
    otherHandler = QAccessible::installUpdateHandler(HoldBack);
    // Should Qt not tell a focus, the hold ends with this round of the loop.
    QMetaObject::invokeMethod(context, [started = hold] {
        if (holding && hold.toldAhead == started.toldAhead && hold.leaving == started.leaving)
            Release();
    }, Qt::QueuedConnection);
}

class FocusFirst final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool in = event->type() == QEvent::FocusIn;
        if ((!in && event->type() != QEvent::FocusOut) || !QAccessible::isActive())
            return false;
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (!edit)
            return false;
        if (!in) {
            Start({.toldAhead = nullptr, .leaving = edit}, this);
        } else if (edit->hasFocus()) {
            Release();
            QAccessibleEvent focus(edit, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
            Start({.toldAhead = edit, .leaving = nullptr}, this);
        }
        return false;
    }
};

} // namespace

void TellFieldFocusFirst()
{
    // One per application object (tests make one after another).
    static QPointer<FocusFirst> filter;
    if (!filter && QCoreApplication::instance()) {
        filter = new FocusFirst(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filter);
    }
}

} // namespace platform
