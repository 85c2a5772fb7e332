// What a screen reader is told beyond what Qt tells it by itself: each
// window's role (the program's frame or a dialog), and text fields whose
// text a screen reader can query at every offset.
#pragma once

namespace platform {

// Installs the program's accessible interfaces; every window calls it as it
// is made, and only the first call does anything. It must come after the
// application object, whose own factory it then goes before.
void InstallAccessibility();

} // namespace platform
