#include "platform/core/LocaleFormats.h"

#include "platform/core/NameText.h"

#include <algorithm>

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

} // namespace platform
