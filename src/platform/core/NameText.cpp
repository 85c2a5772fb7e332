#include "platform/core/NameText.h"

#include "roster/TextEncoding.h"

#include <QStringDecoder>

#include <algorithm>

namespace platform {

QString DecodeName(std::string_view bytes)
{
    // QString::fromUtf8 would drop a leading byte order mark, and with it
    // the bytes the name is written back with.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    if (roster::IsValidUtf8(bytes))
        return decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    // Windows-1252, by the core's one table.
    const std::string text = roster::TextAsUtf8(bytes);
    return decoder(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
}

std::string EncodeName(const QString& text)
{
    std::string bytes = text.toStdString();
    // In the data file a CR ends the line and 0x1A the whole file: a typed or
    // pasted one would cut the roster short at the next load.
    std::replace_if(bytes.begin(), bytes.end(), [](char c) { return c == '\r' || c == '\x1A'; }, ' ');
    return bytes;
}

} // namespace platform
