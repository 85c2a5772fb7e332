// The keys of a find-as-you-type field: Ctrl+F reaches it from anywhere in
// its window, Esc empties it, and Enter or Down go on to what it narrows.
#pragma once

class QLineEdit;
class QWidget;

namespace platform {

// Esc on an empty field is left to the window, as are all other keys.
void UseAsFindField(QLineEdit* field, QWidget* results);

} // namespace platform
