// What a screen reader is told beyond what Qt tells it by itself: a
// widget's own role (a window as the program's frame or a dialog, a
// notice), labels read with the control they belong to, and text fields
// whose text a screen reader can query at every offset.
#pragma once

#include <QAccessible>

class QLabel;
class QWidget;

namespace platform {

// Installs the program's accessible interfaces; every window calls it as it
// is made, and only the first call does anything. It must come after the
// application object, whose own factory it then goes before.
void InstallAccessibility();

// `widget` is told to a screen reader as `role`, not as what Qt makes of its
// class (every top-level widget a plain pane, "filler", so that a dialog is
// not announced as one). Call it before the widget is first shown.
void TellAs(QWidget* widget, QAccessible::Role role);

// `label` shows what `owner`'s accessible name already says: it is told to
// a screen reader as labelled by `owner`, so that it is not read a second
// time, as one of the window's loose labels, when the window opens. Call it
// before the label is shown.
void ReadWith(QLabel* label, QWidget* owner);

} // namespace platform
