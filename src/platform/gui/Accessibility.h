// What a screen reader is told beyond what Qt tells it by itself: each
// window's role (the program's frame or a dialog), and text fields whose
// text a screen reader can query at every offset.
#pragma once

class QLabel;
class QWidget;

namespace platform {

// Installs the program's accessible interfaces; every window calls it as it
// is made, and only the first call does anything. It must come after the
// application object, whose own factory it then goes before.
void InstallAccessibility();

// `label` shows what `owner`'s accessible name already says: it is told to
// a screen reader as labelled by `owner`, so that it is not read a second
// time, as one of the window's loose labels, when the window opens. Call it
// before the label is shown.
void ReadWith(QLabel* label, QWidget* owner);

} // namespace platform
