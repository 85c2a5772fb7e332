#include "platform/core/DataFolder.h"

#include "platform/core/PathBytes.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringList>

namespace platform {
namespace {

const QString IniName = QStringLiteral("pelnor.ini");
// A folder's name and a few comments fit many times over; more is not a
// setting, and is not read whole at every start.
constexpr qint64 IniReadLimit = 64 * 1024;

QString IniText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    // Notepad of old wrote the ANSI code page.
    return utf8.hasError() ? QString::fromLocal8Bit(bytes) : text;
}

} // namespace

QString DataFolderIn(const QByteArray& ini)
{
    QString text = IniText(ini);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    for (const QString& line : text.split(u'\n')) {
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
