#include "platform/core/NameText.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <iterator>

namespace platform {

namespace {

// Windows-1252 in the range where it differs from Latin-1. The five bytes it
// leaves undefined show as the C1 controls of the same number.
constexpr std::array<char16_t, 32> Cp1252High{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool IsValidUtf8(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // Lead byte patterns of 2-, 3- and 4-byte sequences and the least code
        // point each may carry, so that overlong forms are refused.
        struct Sequence {
            unsigned char Mask, Pattern;
            std::size_t Length;
            char32_t Least;
        };
        static constexpr Sequence Sequences[] = {{0xE0, 0xC0, 2, 0x80}, {0xF0, 0xE0, 3, 0x800}, {0xF8, 0xF0, 4, 0x10000}};
        const auto sequence = std::find_if(std::begin(Sequences), std::end(Sequences),
                                           [&](const Sequence& s) { return (lead & s.Mask) == s.Pattern; });
        if (sequence == std::end(Sequences))
            return false;
        const std::size_t length = sequence->Length;
        char32_t code = lead & static_cast<unsigned char>(~sequence->Mask);
        if (bytes.size() - i < length)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        if (code < sequence->Least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

} // namespace

QString DecodeName(std::string_view bytes)
{
    if (IsValidUtf8(bytes)) {
        // QString::fromUtf8 would drop a leading byte order mark, and with it
        // the bytes the name is written back with.
        QStringDecoder decoder(QStringConverter::Utf8,
                               QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        return decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    }
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        text[static_cast<qsizetype>(i)] = QChar(byte >= 0x80 && byte < 0xA0 ? Cp1252High[byte - 0x80] : char16_t{byte});
    }
    return text;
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
