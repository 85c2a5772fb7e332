#include "platform/core/LocaleFormats.h"

#include "platform/core/NameText.h"

#include <algorithm>
#include <vector>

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

std::string LongDateFromPattern(const QString& pattern)
{
    // Fields and the literal text between them, quotes resolved.
    struct Token {
        QChar Field;  // 'd', 'M', 'y', or none for text
        qsizetype Width;
        QString Text;
    };
    std::vector<Token> tokens;
    const auto addText = [&tokens](QChar c) {
        if (tokens.empty() || !tokens.back().Field.isNull())
            tokens.push_back({QChar(), 0, QString()});
        tokens.back().Text += c;
    };
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = pattern[i];
        if (c == u'\'') {
            if (i + 1 < n && pattern[i + 1] == u'\'') {
                addText(c);
                i += 2;
                continue;
            }
            for (++i; i < n; ++i) {
                if (pattern[i] == u'\'') {
                    if (i + 1 < n && pattern[i + 1] == u'\'') {
                        addText(pattern[i++]);
                        continue;
                    }
                    ++i;
                    break;
                }
                addText(pattern[i]);
            }
            continue;
        }
        if (c == u'd' || c == u'M' || c == u'y') {
            qsizetype end = i;
            while (end < n && pattern[end] == c)
                ++end;
            tokens.push_back({c, end - i, QString()});
            i = end;
            continue;
        }
        addText(c);
        ++i;
    }

    // The weekday goes with the text that joins it to the date: the text
    // after it where it comes first, else the text before it.
    std::vector<bool> dropped(tokens.size(), false);
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        if (tokens[t].Field != u'd' || tokens[t].Width < 3)
            continue;
        dropped[t] = true;
        if (t == 0 && t + 1 < tokens.size() && tokens[t + 1].Field.isNull())
            dropped[t + 1] = true;
        else if (t > 0 && tokens[t - 1].Field.isNull())
            dropped[t - 1] = true;
    }

    std::string format;
    int fields[3] = {0, 0, 0};
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        const Token& token = tokens[t];
        if (dropped[t])
            continue;
        if (token.Field.isNull()) {
            if (token.Text.contains(u'"') && token.Text.contains(u'\''))
                continue;  // cannot be quoted for the core
            const char quote = token.Text.contains(u'"') ? '\'' : '"';
            format += quote + EncodeName(token.Text) + quote;
        } else if (token.Field == u'd') {
            ++fields[0];
            format += std::string(static_cast<std::size_t>(std::min<qsizetype>(token.Width, 2)), 'd');
        } else if (token.Field == u'M') {
            ++fields[1];
            format += std::string(static_cast<std::size_t>(std::min<qsizetype>(token.Width, 4)), 'm');
        } else {
            ++fields[2];
            format += token.Width <= 2 ? "yy" : "yyyy";
        }
    }
    if (fields[0] != 1 || fields[1] != 1 || fields[2] != 1)
        return roster::FormatSettings().LongDateFormat;
    return format;
}

roster::FormatSettings FormatSettingsFromLocale(const QLocale& locale)
{
    roster::FormatSettings settings;
    if (IsCLocale(locale))
        return settings;

    const ShortDate shortDate = ShortDateFromPattern(locale.dateFormat(QLocale::ShortFormat));
    settings.ShortDateFormat = shortDate.Format;
    settings.DateSeparator = shortDate.Separator;
    settings.LongDateFormat = LongDateFromPattern(locale.dateFormat(QLocale::LongFormat));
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
