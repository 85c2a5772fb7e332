// What every message box does with its text: shows it as typed, never as
// markup (it quotes file names and values from the data file), and has a
// screen reader hear it whole.
#pragma once

class QMessageBox;
class QString;

namespace platform {

void SetBoxText(QMessageBox& box, const QString& text, const QString& title);

} // namespace platform
