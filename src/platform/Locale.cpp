#include "Locale.h"

#include <QDateTime>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <iterator>
#include <numeric>

namespace platform {

namespace {

bool IsCLocale(const QLocale& locale)
{
    return locale.language() == QLocale::C;
}

// The separators must be one byte in the core's 8-bit texts, and neither a
// letter, a digit nor a space, or dates and numbers could not be read back.
char SingleAsciiPunct(QChar c, char fallback)
{
    const char16_t u = c.unicode();
    if (u > 0x20 && u < 0x7F && !c.isLetterOrNumber())
        return static_cast<char>(u);
    return fallback;
}

bool IsCoreSpace(QChar c)
{
    return c == u' ';
}

struct DateField {
    char Kind;  // 'd', 'm' or 'y'
    qsizetype Width;
};

std::string FieldLetters(const DateField& field)
{
    switch (field.Kind) {
    case 'd':
        return std::string(static_cast<std::size_t>(field.Width), 'd');
    case 'm':
        return std::string(static_cast<std::size_t>(std::min<qsizetype>(field.Width, 4)), 'm');
    default:
        return field.Width <= 2 ? "yy" : "yyyy";
    }
}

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

ShortDate ShortDateFromPattern(const QString& pattern)
{
    // literals[i] is the text before fields[i]; the last one follows the last
    // field. Quotes only keep letters from being fields, so they are resolved.
    std::vector<DateField> fields;
    std::vector<QString> literals(1);
    const qsizetype n = pattern.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = pattern[i];
        if (c == u'\'') {
            if (i + 1 < n && pattern[i + 1] == u'\'') {
                literals.back() += c;
                i += 2;
                continue;
            }
            for (++i; i < n; ++i) {
                if (pattern[i] == u'\'') {
                    if (i + 1 < n && pattern[i + 1] == u'\'') {
                        literals.back() += pattern[i++];
                        continue;
                    }
                    ++i;
                    break;
                }
                literals.back() += pattern[i];
            }
            continue;
        }
        if (c == u'd' || c == u'M' || c == u'y') {
            qsizetype end = i;
            while (end < n && pattern[end] == c)
                ++end;
            const qsizetype width = end - i;
            i = end;
            // A weekday name can't be typed back and, in front, would make the
            // reader take the day for the first field.
            if (c == u'd' && width >= 3)
                continue;
            fields.push_back({c == u'd' ? 'd' : c == u'M' ? 'm' : 'y', width});
            literals.emplace_back();
            continue;
        }
        literals.back() += c;
        ++i;
    }

    const ShortDate fallback{"m/d/yy", '/'};
    for (const char kind : {'d', 'm', 'y'}) {
        if (std::count_if(fields.begin(), fields.end(), [&](const DateField& f) { return f.Kind == kind; }) != 1)
            return fallback;
    }

    char separator = '/';
    for (std::size_t f = 1; f < fields.size(); ++f) {
        const QString& between = literals[f];
        const auto first = std::find_if_not(between.begin(), between.end(), IsCoreSpace);
        if (first != between.end()) {
            separator = SingleAsciiPunct(*first, '/');
            break;
        }
    }

    // The reader skips spaces before each number and takes one separator after
    // the last, so only these survive around the fields.
    std::string format = FieldLetters(fields[0]);
    for (std::size_t f = 1; f < fields.size(); ++f) {
        const QString& between = literals[f];
        format += '/';
        const bool hasMark = std::any_of(between.begin(), between.end(), [](QChar c) { return !IsCoreSpace(c); });
        if (hasMark && IsCoreSpace(between.back()))
            format += ' ';
        format += FieldLetters(fields[f]);
    }
    const QString& trailing = literals.back();
    if (!trailing.isEmpty() && trailing.front() == QChar(separator))
        format += '/';
    return {format, separator};
}

roster::FormatSettings FormatSettingsFromLocale(const QLocale& locale)
{
    roster::FormatSettings settings;
    if (IsCLocale(locale))
        return settings;

    const ShortDate shortDate = ShortDateFromPattern(locale.dateFormat(QLocale::ShortFormat));
    settings.ShortDateFormat = shortDate.Format;
    settings.DateSeparator = shortDate.Separator;
    const QString decimalPoint = locale.decimalPoint();
    settings.DecimalSeparator = decimalPoint.size() == 1 ? SingleAsciiPunct(decimalPoint[0], '.') : '.';

    for (int month = 1; month <= 12; ++month) {
        settings.ShortMonthNames[month - 1] = EncodeName(locale.monthName(month, QLocale::ShortFormat));
        settings.LongMonthNames[month - 1] = EncodeName(locale.monthName(month, QLocale::LongFormat));
    }
    // Qt counts Monday as 1 and Sunday as 7; the core starts with Sunday.
    for (int day = 1; day <= 7; ++day) {
        settings.ShortDayNames[day % 7] = EncodeName(locale.dayName(day, QLocale::ShortFormat));
        settings.LongDayNames[day % 7] = EncodeName(locale.dayName(day, QLocale::LongFormat));
    }
    return settings;
}

LocaleCollation::LocaleCollation(const QLocale& locale) : locale_(locale), collator_(locale)
{
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
}

std::string LocaleCollation::Lower(std::string_view text) const
{
    return EncodeName(locale_.toLower(DecodeName(text)));
}

int LocaleCollation::CompareText(std::string_view a, std::string_view b) const
{
    const int result = collator_.compare(DecodeName(a), DecodeName(b));
    return (result > 0) - (result < 0);
}

std::vector<std::size_t> LocaleCollation::Ranks(const std::vector<std::string>& texts) const
{
    std::vector<std::size_t> order(texts.size());
    std::iota(order.begin(), order.end(), std::size_t{0});

    // Under the C locale Qt's sort keys are the plain UTF-8 bytes, which
    // would put "Bob" before "alice"; its comparison folds case, so use that.
    if (IsCLocale(collator_.locale())) {
        std::vector<QString> decoded;
        decoded.reserve(texts.size());
        for (const std::string& text : texts)
            decoded.push_back(DecodeName(text));
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return collator_.compare(decoded[a], decoded[b]) < 0;
        });
        return roster::RanksOfSorted(std::move(order), [&](std::size_t a, std::size_t b) {
            return collator_.compare(decoded[a], decoded[b]) == 0;
        });
    }

    std::vector<QCollatorSortKey> keys;
    keys.reserve(texts.size());
    for (const std::string& text : texts)
        keys.push_back(collator_.sortKey(DecodeName(text)));
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return keys[a].compare(keys[b]) < 0; });
    return roster::RanksOfSorted(std::move(order), [&](std::size_t a, std::size_t b) {
        return keys[a].compare(keys[b]) == 0;
    });
}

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

roster::DaySerial SystemClock::Now() const
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    return roster::EncodeDaySerial(date.year(), date.month(), date.day(), time.hour(), time.minute(),
                                   time.second(), time.msec());
}

} // namespace platform
