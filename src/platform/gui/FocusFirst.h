// A text field reached by Tab selects its text and moves its caret before
// Qt tells a screen reader of its focus. Orca takes a caret moving in a
// focused field for the focus already arriving, silently, and then has
// nothing to say when the focus event comes: the field is never announced.
// And as the focus leaves a field, Qt deselects its text, and Orca says
// "Text unselected" while the user is already on the next control.
#pragma once

namespace platform {

// From now on a text field's focus is told first, as the field gets it, and
// once, and the text it deselects as the focus leaves it is not told. Only
// the first call does anything; it needs the application object.
void TellFieldFocusFirst();

} // namespace platform
