// Where the data file lives: pelnor.txt beside the program, or in the folder
// a pelnor.ini beside the program names ("DataFolder=D:\Sync\Pelnor"). The
// Windows installer writes that file when its user picks a folder a sync tool
// keeps in step; a zip's user may write it by hand.
#pragma once

#include <QByteArray>
#include <QString>

#include <string>

namespace platform {

// The folder the text of a pelnor.ini names, as written there; empty where
// it names none. Reads what Windows' own INI calls write (UTF-16 with its byte
// order mark) as well as UTF-8 from an editor.
QString DataFolderIn(const QByteArray& ini);

// The data file of the program in `programDir` (bytes for the file calls,
// with a trailing separator). A relative folder is taken from the program's.
std::string DataFileOfProgram(const std::string& programDir);

} // namespace platform
