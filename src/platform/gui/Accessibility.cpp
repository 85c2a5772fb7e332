#include "platform/gui/Accessibility.h"

#include "platform/gui/FocusFirst.h"
#include "platform/gui/LineEditAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace platform {

namespace {

// The role a widget is told as (TellAs).
const char* const RoleProperty = "pelnorAccessibleRole";

QAccessibleInterface* RoleInterface(const QString& /*className*/, QObject* object)
{
    if (!object->isWidgetType())
        return nullptr;
    const QVariant role = object->property(RoleProperty);
    return role.isValid() ? new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Role(role.toInt()))
                          : nullptr;
}

QAccessibleInterface* LineEditInterface(const QString& className, QObject* object)
{
    // Asked with each class name from the object's own up; the line edit
    // inside a spin box stays Qt's, as Qt's own factory leaves it.
    if (className != QLatin1String("QLineEdit") || object->objectName() == QLatin1String("qt_spinbox_lineedit"))
        return nullptr;
    auto* edit = qobject_cast<QLineEdit*>(object);
    return edit ? new LineEditAccessible(edit) : nullptr;
}

// The owner a label is read with (ReadWith).
const char* const ReadWithProperty = "pelnorReadWith";

// A label read with another control: Qt's own label as far as it goes, plus
// the relation to that control.
class ReadWithInterface : public QAccessibleWidget {
public:
    ReadWithInterface(QLabel* label, QWidget* owner)
        : QAccessibleWidget(label, QAccessible::StaticText), owner_(owner)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        const auto* label = static_cast<const QLabel*>(widget());
        if (t == QAccessible::Name && label->accessibleName().isEmpty())
            return label->text();
        return QAccessibleWidget::text(t);
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        auto result = QAccessibleWidget::relations(match);
        if ((match & QAccessible::Label) && owner_) {
            if (QAccessibleInterface* owner = QAccessible::queryAccessibleInterface(owner_))
                result.append({owner, QAccessible::Label});
        }
        return result;
    }

private:
    QPointer<QWidget> owner_;
};

QAccessibleInterface* ReadWithInterfaceFactory(const QString& className, QObject* object)
{
    if (className != QLatin1String("QLabel"))
        return nullptr;
    auto* label = qobject_cast<QLabel*>(object);
    auto* owner = label ? qobject_cast<QWidget*>(label->property(ReadWithProperty).value<QObject*>()) : nullptr;
    return owner ? new ReadWithInterface(label, owner) : nullptr;
}

} // namespace

void ReadWith(QLabel* label, QWidget* owner)
{
    InstallAccessibility();
    label->setProperty(ReadWithProperty, QVariant::fromValue(static_cast<QObject*>(owner)));
    // Never a pointer to a control that is gone.
    QObject::connect(owner, &QObject::destroyed, label, [label] { label->setProperty(ReadWithProperty, {}); });
}

void TellAs(QWidget* widget, QAccessible::Role role)
{
    InstallAccessibility();
    widget->setProperty(RoleProperty, int(role));
}

void InstallAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(RoleInterface);
        // Asked before Qt's own, which the application object installed.
        QAccessible::installFactory(LineEditInterface);
        QAccessible::installFactory(ReadWithInterfaceFactory);
        return true;
    }();
    (void)installed;
    TellFieldFocusFirst();
}

} // namespace platform
