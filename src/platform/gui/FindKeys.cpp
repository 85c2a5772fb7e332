#include "platform/gui/FindKeys.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QShortcut>

namespace platform {

namespace {

class FindKeys final : public QObject {
public:
    FindKeys(QLineEdit* field, QWidget* results) : QObject(field), field_(field), results_(results)
    {
        field->installEventFilter(this);
        auto* find = new QShortcut(QKeySequence::Find, field->window());
        find->setContext(Qt::WindowShortcut);
        connect(find, &QShortcut::activated, field, [field] {
            field->setFocus(Qt::ShortcutFocusReason);
            field->selectAll();
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != field_ || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        switch (key->key()) {
        case Qt::Key_Escape:
            if (field_->text().isEmpty())
                return false;
            field_->clear();
            return true;
        // Enter would otherwise press the window's default button, which
        // belongs to another field.
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Down:
            if (results_)
                results_->setFocus(Qt::TabFocusReason);
            return true;
        default:
            return false;
        }
    }

private:
    QLineEdit* field_;
    QPointer<QWidget> results_;
};

} // namespace

void UseAsFindField(QLineEdit* field, QWidget* results)
{
    new FindKeys(field, results);
}

} // namespace platform
