// Choosing a file to read or to write, in the system's own file dialog.
#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace platform {

// The file the user chose, or none when they cancelled. `filter` as Qt's
// file dialogs take it ("Address books (*.vcf *.csv)"). The dialog opens in
// the user's documents folder, or in the folder of the last file chosen.
std::optional<QString> AskFileToOpen(QWidget* parent, const QString& title, const QString& filter);
// As above; `suggested` is the file name offered, and choosing a file that
// exists is confirmed first.
std::optional<QString> AskFileToSave(QWidget* parent, const QString& title, const QString& suggested,
                                     const QString& filter);

// Tests can choose in place of the user. An empty hook restores the dialog.
using FileDialogHook = std::function<std::optional<QString>(const QString& title)>;
void SetFileDialogHook(FileDialogHook hook);

} // namespace platform
