#include "platform/gui/RadioGroupKeys.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPointer>

namespace platform {

namespace {

class ArrowKeys final : public QObject {
public:
    ArrowKeys(const QList<QAbstractButton*>& buttons, QObject* parent) : QObject(parent)
    {
        for (QAbstractButton* button : buttons) {
            buttons_ << button;
            button->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::ShiftModifier))
            return false;
        int step = 0;
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left: step = -1; break;
        case Qt::Key_Down:
        case Qt::Key_Right: step = 1; break;
        default: return false;
        }
        const auto count = buttons_.size();
        qsizetype from = 0;
        while (from < count && buttons_[from] != watched)
            ++from;
        // The next button that can take the focus; a disabled or hidden one
        // is passed over, as Tab passes it over.
        for (qsizetype i = 1; i < count; ++i) {
            QAbstractButton* to = buttons_[(from + step * i + count * count) % count];
            if (!to || !to->isEnabled() || !to->isVisible())
                continue;
            // Checked first, so that the button says "checked" as the focus
            // reaches it.
            to->click();
            to->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            return true;
        }
        return true;
    }

private:
    QList<QPointer<QAbstractButton>> buttons_;
};

} // namespace

void MoveWithArrowKeys(const QList<QAbstractButton*>& buttons)
{
    if (!buttons.isEmpty())
        new ArrowKeys(buttons, buttons.front());
}

} // namespace platform
