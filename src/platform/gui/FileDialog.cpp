#include "platform/gui/FileDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

namespace {
FileDialogHook& Hook()
{
    static FileDialogHook hook;
    return hook;
}

// Where the next dialog opens: the folder of the last file chosen.
QString& LastFolder()
{
    static QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder;
}

std::optional<QString> Chosen(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    LastFolder() = QFileInfo(path).absolutePath();
    return path;
}
} // namespace

std::optional<QString> AskFileToOpen(QWidget* parent, const QString& title, const QString& filter)
{
    if (Hook())
        return Hook()(title);
    return Chosen(QFileDialog::getOpenFileName(parent, title, LastFolder(), filter));
}

std::optional<QString> AskFileToSave(QWidget* parent, const QString& title, const QString& suggested,
                                     const QString& filter)
{
    if (Hook())
        return Hook()(title);
    return Chosen(QFileDialog::getSaveFileName(parent, title, LastFolder() + QLatin1Char('/') + suggested, filter));
}

void SetFileDialogHook(FileDialogHook hook)
{
    Hook() = std::move(hook);
}

} // namespace platform
