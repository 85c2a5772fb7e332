#include "roster/VCard.h"

#include "roster/ContactText.h"
#include "roster/Convert.h"
#include "roster/TextEncoding.h"

#include <array>
#include <initializer_list>
#include <optional>
#include <string>

namespace roster {
namespace {
// Splits text into lines. A line ends at an LF together with any CRs before
// it (mail programs turn CR LF into CR CR LF), or at a CR no LF follows.
class TLineReader {
public:
    explicit TLineReader(std::string_view text) noexcept : text_(text) {}

    bool Next(std::string_view& line) noexcept
    {
        if (at_ >= text_.size())
            return false;
        const std::size_t start = at_;
        std::size_t end = start;
        while (end < text_.size() && text_[end] != '\n' && text_[end] != '\r')
            ++end;
        line = text_.substr(start, end - start);
        at_ = end + 1;
        if (end >= text_.size() || text_[end] == '\n' || end < loneCrsEnd_)
            return true;
        std::size_t after = end;
        while (after < text_.size() && text_[after] == '\r')
            ++after;
        if (after < text_.size() && text_[after] == '\n')
            at_ = after + 1;
        else
            loneCrsEnd_ = after;  // each of these CRs ends a line, found without looking again
        return true;
    }

    // Whether the next line begins with a space or a tab: the rest of the
    // line before, folded.
    bool NextIsFolded() const noexcept { return at_ < text_.size() && IsBlank(text_[at_]); }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t loneCrsEnd_ = 0;
};

enum class TProperty { Other, Begin, End, FullName, Name, Birthday };

struct THead {
    TProperty Property = TProperty::Other;
    bool QuotedPrintable = false;
    std::string_view Charset;  // as the CHARSET parameter names it; empty where none does
    bool Text = false;         // VALUE=text: words ("circa 1800"), no date
    std::string_view OmitYear; // Apple's X-APPLE-OMIT-YEAR: the year that stands for none
};

// The colon after a content line's name and parameters, or npos. vCard 4.0
// may quote a parameter's value, colons and all; an unbalanced quote falls
// back to the first colon.
std::size_t HeadEnd(std::string_view line) noexcept
{
    bool parameters = false;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == ':' && !quoted)
            return i;
        if (c == ';' && !quoted)
            parameters = true;
        else if (c == '"' && parameters)
            quoted = !quoted;
    }
    return line.find(':');
}

bool NamesOneOf(std::string_view charset, std::initializer_list<std::string_view> names) noexcept
{
    for (const std::string_view name : names)
        if (EqualNoCase(charset, name))
            return true;
    return false;
}

bool NamesUtf8(std::string_view charset) noexcept
{
    return NamesOneOf(charset, {"utf-8", "utf8"});
}

bool NamesWindows1252(std::string_view charset) noexcept
{
    return NamesOneOf(charset, {"windows-1252", "cp1252", "iso-8859-1", "iso8859-1", "iso_8859-1", "latin1", "latin-1"});
}

// Bytes that read the same in any character set a card may name: ASCII
// without the escape that starts ISO-2022's shifts.
bool IsPlainAscii(std::string_view bytes) noexcept
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\x1B')
            return false;
    return true;
}

void ApplyParameter(std::string_view parameter, THead& head)
{
    const std::size_t equals = parameter.find('=');
    const std::string_view key = equals == std::string_view::npos ? std::string_view{} : Trimmed(parameter.substr(0, equals));
    std::string_view value = equals == std::string_view::npos ? parameter : Trimmed(parameter.substr(equals + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    // vCard 2.1 allows the value alone: ";QUOTED-PRINTABLE".
    if ((key.empty() || EqualNoCase(key, "ENCODING")) && EqualNoCase(value, "QUOTED-PRINTABLE"))
        head.QuotedPrintable = true;
    else if (EqualNoCase(key, "CHARSET"))
        head.Charset = value;
    else if (EqualNoCase(key, "VALUE"))
        head.Text = EqualNoCase(value, "text");
    else if (EqualNoCase(key, "X-APPLE-OMIT-YEAR"))
        head.OmitYear = value;
}

// "item1.FN;CHARSET=windows-1252;ENCODING=QUOTED-PRINTABLE": the group
// before the dot says nothing about the name.
THead ParseHead(std::string_view head)
{
    THead result;
    bool quoted = false;
    bool first = true;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= head.size(); ++i) {
        if (i < head.size()) {
            if (head[i] == '"' && !first)
                quoted = !quoted;
            if (head[i] != ';' || quoted)
                continue;
        }
        const std::string_view part = Trimmed(head.substr(start, i - start));
        start = i + 1;
        if (!first) {
            ApplyParameter(part, result);
            continue;
        }
        first = false;
        const std::size_t dot = part.rfind('.');
        const std::string_view name = dot == std::string_view::npos ? part : part.substr(dot + 1);
        if (EqualNoCase(name, "BEGIN"))
            result.Property = TProperty::Begin;
        else if (EqualNoCase(name, "END"))
            result.Property = TProperty::End;
        else if (EqualNoCase(name, "FN"))
            result.Property = TProperty::FullName;
        else if (EqualNoCase(name, "N"))
            result.Property = TProperty::Name;
        else if (EqualNoCase(name, "BDAY"))
            result.Property = TProperty::Birthday;
    }
    return result;
}

// A quoted-printable line ends in "=" (trailing blanks allowed) where its
// value goes on at the start of the next line.
bool EndsWithSoftBreak(std::string_view line) noexcept
{
    const std::size_t last = line.find_last_not_of(" \t");
    return last != std::string_view::npos && line[last] == '=';
}

void DropSoftBreak(std::string& value)
{
    while (!value.empty() && IsBlank(value.back()))
        value.pop_back();
    if (!value.empty() && value.back() == '=')
        value.pop_back();
}

std::string DecodeQuotedPrintable(std::string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '=' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            bytes += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            bytes += text[i];
        }
    }
    return bytes;
}

// A value's text in UTF-8; nothing where it is in a character set that
// cannot be read here. Its bytes are in the CHARSET named (UTF-8 and
// Windows-1252 read here, the others through `decode`), else UTF-8 where
// they are valid UTF-8 and Windows-1252 where not (what phones and Outlook
// write without saying). In a text decoded whole only quoted-printable
// bytes can be in another character set.
std::optional<std::string> DecodeText(std::string_view value, const THead& head, bool decoded,
                                      const TCharsetDecoder& decode)
{
    std::string bytes = head.QuotedPrintable ? DecodeQuotedPrintable(value) : std::string(value);
    if (decoded && !head.QuotedPrintable)
        return bytes;
    const bool windows1252 = NamesWindows1252(head.Charset);
    if (!windows1252 && !head.Charset.empty() && !NamesUtf8(head.Charset)) {
        if (decode)
            if (std::optional<std::string> text = decode(head.Charset, bytes))
                return text;
        if (IsPlainAscii(bytes))
            return bytes;
        return std::nullopt;
    }
    if (!windows1252 && IsValidUtf8(bytes))
        return bytes;
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 2);
    AppendWindows1252AsUtf8(text, bytes);
    return text;
}

// Appends what the backslash at text[at] stands for and returns how many
// characters that took: \n and \N a line break, a backslash before any
// other punctuation (\, \; \\, and \: \" as some writers put them) that
// character. Before anything else the backslash is kept as it is.
std::size_t AppendEscape(std::string_view text, std::size_t at, std::string& out)
{
    const char next = at + 1 < text.size() ? text[at + 1] : '\0';
    const bool letterOrDigit = (next >= '0' && next <= '9') || (AsciiUpper(next) >= 'A' && AsciiUpper(next) <= 'Z');
    if (next == 'n' || next == 'N') {
        out += '\n';
    } else if (next > ' ' && next < '\x7F' && !letterOrDigit) {
        out += next;
    } else {
        out += '\\';
        return 1;
    }
    return 2;
}

std::string NameOfFullName(std::string_view text)
{
    std::string name;
    name.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '\\') {
            i += AppendEscape(text, i, name);
        } else {
            name += text[i];
            ++i;
        }
    }
    return CleanName(name);
}

// N is "family;given;additional;prefix;suffix", each a list split by commas
// (vCard 3.0: "Okafor;Chidi;Emeka,Obi;;"); the name is given, additional and
// family, without the titles.
std::string NameOfParts(std::string_view text)
{
    enum { Family, Given, Additional, Count };
    std::array<std::string, Count> parts;
    std::size_t part = Family;
    std::string item;
    for (std::size_t i = 0; i < text.size() && part < Count;) {
        const char c = text[i];
        if (c == '\\') {
            i += AppendEscape(text, i, item);
            continue;
        }
        if (c == ';' || c == ',') {
            AppendNamePart(parts[part], item);
            item.clear();
            if (c == ';')
                ++part;
        } else {
            item += c;
        }
        ++i;
    }
    if (part < Count)
        AppendNamePart(parts[part], item);
    std::string name;
    for (const std::size_t index : {Given, Additional, Family})
        AppendNamePart(name, parts[index]);
    return name;
}

// BDAY in any of its date forms (BirthdayOfIsoText), with or without a time;
// Apple writes a birthday without a year in the year X-APPLE-OMIT-YEAR names.
// Text (VALUE=text) and anything that is no day give none.
std::optional<TBirthday> BirthdayOfValue(std::string_view value, const THead& head)
{
    if (head.Text)
        return std::nullopt;
    std::optional<TBirthday> birthday = BirthdayOfIsoText(Trimmed(value));
    if (birthday && !head.OmitYear.empty() && head.OmitYear == std::to_string(birthday->Year))
        birthday->Year = 0;
    return birthday;
}

} // namespace

TAddressBook ReadVCards(std::string_view text, bool decoded, const TCharsetDecoder& decode)
{
    TAddressBook book;
    book.Format = TAddressBookFormat::VCard;
    bool inCard = false;
    std::string fullName;
    std::string partsName;
    bool unreadable = false;  // a name in the card is in a character set that cannot be read
    std::optional<TBirthday> birthday;  // the card's first BDAY that is a day
    const auto endCard = [&] {
        if (!inCard)
            return;
        std::string& name = fullName.empty() ? partsName : fullName;
        if (!name.empty()) {
            book.Names.push_back(std::move(name));
            book.Birthdays.push_back(birthday);
        } else if (unreadable)
            ++book.Unreadable;
        else
            ++book.Nameless;
        fullName.clear();
        partsName.clear();
        unreadable = false;
        birthday.reset();
        inCard = false;
    };
    // Sets `name` from a value once, its first readable one.
    const auto take = [&](std::string& name, std::string_view value, const THead& head, auto nameOf) {
        if (!inCard || !name.empty())
            return;
        if (const std::optional<std::string> text = DecodeText(value, head, decoded, decode))
            name = nameOf(*text);
        else
            unreadable = true;
    };

    TLineReader lines(text);
    std::string_view line;
    std::string folded;
    std::string value;
    while (lines.Next(line)) {
        // Blank lines, and folds with no line before them, say nothing.
        if (line.empty() || IsBlank(line.front()))
            continue;
        std::string_view logical = line;
        std::size_t colon = HeadEnd(line);
        if (colon == std::string_view::npos) {
            // The name or a parameter folded: join the whole line first.
            folded.assign(line);
            std::string_view next;
            while (lines.NextIsFolded() && lines.Next(next))
                folded.append(next.substr(1));
            colon = HeadEnd(folded);
            if (colon == std::string_view::npos)
                continue;
            logical = folded;
        }
        const THead head = ParseHead(logical.substr(0, colon));
        // Only these values are gathered; the rest (photos of many kilobytes
        // among them) are passed over line by line.
        const bool wanted = head.Property == TProperty::Begin || (inCard && head.Property != TProperty::Other);
        value.clear();
        if (wanted)
            value.assign(logical.substr(colon + 1));
        std::string_view last = logical;
        for (;;) {
            std::string_view next;
            if (head.QuotedPrintable && EndsWithSoftBreak(last)) {
                // vCard 2.1: the next line goes on the value whole, even empty.
                if (!lines.Next(next))
                    break;
                if (wanted) {
                    DropSoftBreak(value);
                    value.append(next);
                }
            } else if (lines.NextIsFolded() && lines.Next(next)) {
                if (wanted)
                    value.append(next.substr(1));
            } else {
                break;
            }
            last = next;
        }

        switch (head.Property) {
        case TProperty::Begin:
            // A card left open ends where the next one begins.
            if (EqualNoCase(Trimmed(value), "VCARD")) {
                endCard();
                inCard = true;
            }
            break;
        case TProperty::End:
            if (inCard && EqualNoCase(Trimmed(value), "VCARD"))
                endCard();
            break;
        case TProperty::FullName:
            take(fullName, value, head, NameOfFullName);
            break;
        case TProperty::Name:
            take(partsName, value, head, NameOfParts);
            break;
        case TProperty::Birthday:
            if (inCard && !birthday)
                birthday = BirthdayOfValue(value, head);
            break;
        case TProperty::Other:
            break;
        }
    }
    // A file cut off inside a card still gives that card.
    endCard();
    return book;
}

} // namespace roster
