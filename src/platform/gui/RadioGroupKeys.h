// Arrow keys in a group of radio buttons as Windows has them: Up and Left go
// to the previous button, Down and Right to the next, round from the last to
// the first, each button checked as it gets the focus. Qt moves only to a button that lies in the key's direction on
// screen, so buttons side by side ignore Up and Down.
#pragma once

#include <QList>

class QAbstractButton;

namespace platform {

// `buttons` in their tab order; the keys work while any of them has the
// focus, and for as long as the first one lives.
void MoveWithArrowKeys(const QList<QAbstractButton*>& buttons);

} // namespace platform
