#include "platform/core/DataFolder.h"

#include "platform/core/PathBytes.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringList>

#include <optional>

namespace platform {
namespace {

const QString IniName = QStringLiteral("pelnor.ini");
// A folder's name and a few comments fit many times over; more is not a
// setting, and is not read whole at every start.
constexpr qint64 IniReadLimit = 64 * 1024;

QString IniText(const QByteArray& bytes)
{
    // A byte order mark names UTF-16 (what Windows' own INI calls write) or
    // UTF-8, and the decoder passes over it.
    const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes);
    QStringDecoder decoder(marked.value_or(QStringConverter::Utf8), QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    // Notepad of old wrote the ANSI code page.
    return !marked && decoder.hasError() ? QString::fromLocal8Bit(bytes) : text;
}

} // namespace

QString DataFolderIn(const QByteArray& ini)
{
    for (const QString& line : IniText(ini).split(u'\n')) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0 || line.trimmed().startsWith(u';') || line.trimmed().startsWith(u'#'))
            continue;
        if (line.left(equals).trimmed().compare(QStringLiteral("DataFolder"), Qt::CaseInsensitive) != 0)
            continue;
        QString folder = line.mid(equals + 1).trimmed();
        // A path copied from Explorer's "Copy as path" comes in quotes.
        if (folder.size() >= 2 && folder.startsWith(u'"') && folder.endsWith(u'"'))
            folder = folder.mid(1, folder.size() - 2).trimmed();
        return folder;
    }
    return {};
}

std::string DataFileOfProgram(const std::string& programDir)
{
    const QString dir = PathText(programDir);
    QString folder;
    QFile ini(dir + IniName);
    if (ini.open(QIODevice::ReadOnly))
        folder = DataFolderIn(ini.read(IniReadLimit));
    if (folder.isEmpty())
        return programDir + "pelnor.txt";
    const QString file = QDir::cleanPath(QDir(dir).absoluteFilePath(folder) + QStringLiteral("/pelnor.txt"));
    return PathBytes(QDir::toNativeSeparators(file));
}

} // namespace platform
