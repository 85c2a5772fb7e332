#include "roster/AddressBook.h"

#include "roster/Convert.h"
#include "roster/TextEncoding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_set>

namespace roster {

namespace {

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view BlankCharacters = " \t\r\n";

[[noreturn]] void Refuse(std::string_view reason)
{
    throw EImportError("This file is not an address book Pelnor can read: " + std::string(reason) + ".");
}

char AsciiUpper(char c) noexcept
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b) noexcept
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i]))
            return false;
    return true;
}

bool IsBlank(char c) noexcept
{
    return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text, std::string_view blanks = " \t") noexcept
{
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// A name as the roster keeps it: control characters as spaces (a CR LF as
// one), outer spaces trimmed. The data file ends a line at CR and its text
// at 0x1A, and the windows show a name on one line.
std::string CleanName(std::string_view text)
{
    std::string name;
    name.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte != 0x7F) {
            name += text[i];
            continue;
        }
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        name += ' ';
    }
    return std::string(Trimmed(name, " "));
}

// Appends a part of a name, cleaned, after a space where `name` holds one.
void AppendNamePart(std::string& name, std::string_view part)
{
    const std::string cleaned = CleanName(part);
    if (cleaned.empty())
        return;
    if (!name.empty())
        name += ' ';
    name += cleaned;
}

// NUL bytes, or more than one byte in ten a control character that no text
// file holds: an image, an archive, a database.
bool LooksBinary(std::string_view text) noexcept
{
    std::size_t controls = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0)
            return true;
        if ((byte < 0x20 && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r') || byte == 0x7F)
            ++controls;
    }
    return controls > text.size() / 10;
}

// Windows programs save "Unicode" text as UTF-16 after a byte order mark.
std::string Utf8FromUtf16(std::string_view bytes, bool bigEndian)
{
    const auto unit = [&](std::size_t at) {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        return static_cast<char32_t>(bigEndian ? first << 8 | second : second << 8 | first);
    };
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t code = unit(i);
        if (code >= 0xD800 && code <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(text, 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        if (code >= 0xD800 && code <= 0xDFFF)
            code = 0xFFFD;
        AppendUtf8(text, code);
    }
    return text;
}

// ---- vCard ----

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

enum class TProperty { Other, Begin, End, FullName, Name };

struct THead {
    TProperty Property = TProperty::Other;
    bool QuotedPrintable = false;
    bool Windows1252 = false;  // the CHARSET parameter names it or Latin-1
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

bool NamesWindows1252(std::string_view charset) noexcept
{
    for (const std::string_view name : {"windows-1252", "cp1252", "iso-8859-1", "iso8859-1", "iso_8859-1", "latin1", "latin-1"})
        if (EqualNoCase(charset, name))
            return true;
    return false;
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
        head.Windows1252 = NamesWindows1252(value);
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

// A value's text in UTF-8. Its bytes are in the CHARSET named, else UTF-8
// where they are valid UTF-8 and Windows-1252 where not (what phones and
// Outlook write without saying). In a file read from UTF-16 only
// quoted-printable bytes can be in another character set.
std::string DecodeText(std::string_view value, const THead& head, bool fromUtf16)
{
    std::string bytes = head.QuotedPrintable ? DecodeQuotedPrintable(value) : std::string(value);
    if (fromUtf16 && !head.QuotedPrintable)
        return bytes;
    if (!head.Windows1252 && IsValidUtf8(bytes))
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

TAddressBook ReadVCards(std::string_view text, bool fromUtf16)
{
    TAddressBook book;
    book.Format = TAddressBookFormat::VCard;
    bool inCard = false;
    std::string fullName;
    std::string partsName;
    const auto endCard = [&] {
        if (!inCard)
            return;
        std::string& name = fullName.empty() ? partsName : fullName;
        if (name.empty())
            ++book.Nameless;
        else
            book.Names.push_back(std::move(name));
        fullName.clear();
        partsName.clear();
        inCard = false;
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
            if (inCard && fullName.empty())
                fullName = NameOfFullName(DecodeText(value, head, fromUtf16));
            break;
        case TProperty::Name:
            if (inCard && partsName.empty())
                partsName = NameOfParts(DecodeText(value, head, fromUtf16));
            break;
        case TProperty::Other:
            break;
        }
    }
    // A file cut off inside a card still gives that card.
    endCard();
    return book;
}

// ---- CSV ----

// Records of RFC 4180 fields, leniently: a quoted field cut off by the end
// of the text ends there, text after a closing quote stays with the field,
// and a line may end in CR LF, LF or CR alone.
class TCsvReader {
public:
    TCsvReader(std::string_view text, char separator) noexcept : text_(text), separator_(separator) {}

    bool Next(std::vector<std::string>& fields)
    {
        if (at_ >= text_.size())
            return false;
        fields.clear();
        for (;;) {
            std::string& field = fields.emplace_back();
            if (at_ < text_.size() && text_[at_] == '"')
                ReadQuoted(field);
            else
                ReadPlain(field);
            if (at_ < text_.size() && text_[at_] == separator_) {
                ++at_;
                continue;
            }
            if (at_ < text_.size() && text_[at_] == '\r')
                ++at_;
            if (at_ < text_.size() && text_[at_] == '\n')
                ++at_;
            return true;
        }
    }

private:
    void ReadQuoted(std::string& field)
    {
        ++at_;
        for (;;) {
            const std::size_t quote = text_.find('"', at_);
            if (quote == std::string_view::npos) {
                field.append(text_.substr(at_));
                at_ = text_.size();
                return;
            }
            field.append(text_.substr(at_, quote - at_));
            at_ = quote + 1;
            if (at_ >= text_.size() || text_[at_] != '"')
                break;
            field += '"';
            ++at_;
        }
        ReadPlain(field);
    }

    void ReadPlain(std::string& field)
    {
        const std::size_t start = at_;
        while (at_ < text_.size() && text_[at_] != separator_ && text_[at_] != '\r' && text_[at_] != '\n')
            ++at_;
        field.append(text_.substr(start, at_ - start));
    }

    std::string_view text_;
    char separator_;
    std::size_t at_ = 0;
};

// A comma in the header line outside quotes makes it comma-separated; else
// semicolons (spreadsheets where the comma is the decimal separator), else
// tabs ("Unicode text").
char SeparatorOf(std::string_view header) noexcept
{
    bool quoted = false;
    bool semicolon = false;
    bool tab = false;
    for (const char c : header) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted) {
            if (c == ',')
                return ',';
            if (c == '\r' || c == '\n')
                break;
            semicolon = semicolon || c == ';';
            tab = tab || c == '\t';
        }
    }
    return semicolon ? ';' : tab ? '\t' : ',';
}

// Excel's line "sep=;" before the header names the separator.
bool HasSeparatorHint(std::string_view text) noexcept
{
    return text.size() >= 5 && EqualNoCase(text.substr(0, 4), "sep=") && text[4] != '"' && text[4] != '\r'
        && text[4] != '\n' && (text.size() == 5 || text[5] == '\r' || text[5] == '\n');
}

constexpr std::size_t NoColumn = SIZE_MAX;

// Where the parts of a name stand: Google's legacy export and ours have
// "Name", Google's also "Given Name", "Additional Name", "Family Name";
// Outlook and Google's newer export "First Name", "Middle Name", "Last Name".
struct TNameColumns {
    std::size_t Whole = NoColumn;
    std::array<std::size_t, 3> GivenAdditionalFamily{NoColumn, NoColumn, NoColumn};
    std::array<std::size_t, 3> FirstMiddleLast{NoColumn, NoColumn, NoColumn};

    bool Any() const noexcept
    {
        for (const std::size_t column : {Whole, GivenAdditionalFamily[0], GivenAdditionalFamily[1], GivenAdditionalFamily[2],
                                         FirstMiddleLast[0], FirstMiddleLast[1], FirstMiddleLast[2]})
            if (column != NoColumn)
                return true;
        return false;
    }
};

TNameColumns NameColumnsOf(const std::vector<std::string>& header)
{
    TNameColumns columns;
    const struct {
        std::string_view Label;
        std::size_t* Column;
    } labels[] = {
        {"Name", &columns.Whole},
        {"Given Name", &columns.GivenAdditionalFamily[0]},
        {"Additional Name", &columns.GivenAdditionalFamily[1]},
        {"Family Name", &columns.GivenAdditionalFamily[2]},
        {"First Name", &columns.FirstMiddleLast[0]},
        {"Middle Name", &columns.FirstMiddleLast[1]},
        {"Last Name", &columns.FirstMiddleLast[2]},
    };
    for (std::size_t i = 0; i < header.size(); ++i)
        for (const auto& label : labels)
            if (*label.Column == NoColumn && EqualNoCase(Trimmed(header[i], BlankCharacters), label.Label))
                *label.Column = i;
    return columns;
}

std::string NameOfRow(const std::vector<std::string>& fields, const TNameColumns& columns)
{
    const auto field = [&](std::size_t column) {
        return column < fields.size() ? std::string_view(fields[column]) : std::string_view{};
    };
    std::string name = CleanName(field(columns.Whole));
    for (const auto& parts : {columns.GivenAdditionalFamily, columns.FirstMiddleLast})
        if (name.empty())
            for (const std::size_t column : parts)
                AppendNamePart(name, field(column));
    return name;
}

bool IsBlankRecord(const std::vector<std::string>& fields) noexcept
{
    for (const std::string& field : fields)
        if (field.find_first_not_of(BlankCharacters) != std::string::npos)
            return false;
    return true;
}

// `text` is UTF-8. Blank rows (a last empty line, a row of separators) are
// no entries; a row with nothing in its name columns is a nameless one.
TAddressBook ReadCsv(std::string_view text)
{
    TAddressBook book;
    book.Format = TAddressBookFormat::Csv;
    text.remove_prefix(std::min(text.size(), text.find_first_not_of("\r\n")));
    const bool hint = HasSeparatorHint(text);
    const char separator = hint ? text[4] : SeparatorOf(text);
    if (hint)
        text.remove_prefix(5);
    TCsvReader reader(text, separator);
    std::vector<std::string> fields;
    bool header = true;
    TNameColumns columns;
    while (reader.Next(fields)) {
        if (IsBlankRecord(fields))
            continue;
        if (header) {
            columns = NameColumnsOf(fields);
            if (!columns.Any())
                Refuse("it is neither a vCard file nor a CSV file with a column of names "
                       "(\"Name\", or \"First Name\" and \"Last Name\")");
            header = false;
            continue;
        }
        std::string name = NameOfRow(fields, columns);
        if (name.empty())
            ++book.Nameless;
        else
            book.Names.push_back(std::move(name));
    }
    return book;
}

bool StartsWith(std::string_view text, std::string_view prefix) noexcept
{
    return text.substr(0, prefix.size()) == prefix;
}

void AppendCsvField(std::string& out, std::string_view field)
{
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

void AppendDigits(std::string& out, std::int64_t value, int width)
{
    char digits[20];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 && count < 20);
    for (int i = count; i < width; ++i)
        out += '0';
    while (count > 0)
        out += digits[--count];
}

} // namespace

TAddressBook ReadAddressBook(std::string_view bytes)
{
    std::string fromUtf16;
    if (StartsWith(bytes, "\xFF\xFE") || StartsWith(bytes, "\xFE\xFF")) {
        fromUtf16 = Utf8FromUtf16(bytes.substr(2), bytes[0] == '\xFE');
        bytes = fromUtf16;
    } else if (StartsWith(bytes, Utf8Bom)) {
        bytes.remove_prefix(Utf8Bom.size());
    }
    if (LooksBinary(bytes))
        Refuse("it holds binary data, not text");
    const std::size_t start = bytes.find_first_not_of(" \t\r\n\f\v");
    if (start == std::string_view::npos)
        Refuse("it is empty");

    TAddressBook book;
    if (EqualNoCase(bytes.substr(start, 11), "BEGIN:VCARD")) {
        book = ReadVCards(bytes.substr(start), !fromUtf16.empty());
    } else if (!fromUtf16.empty() || IsValidUtf8(bytes)) {
        book = ReadCsv(bytes);
    } else {
        // Not UTF-8: the whole file is in the Windows code page, as Outlook
        // exports it.
        std::string text;
        text.reserve(bytes.size() + bytes.size() / 2);
        AppendWindows1252AsUtf8(text, bytes);
        book = ReadCsv(text);
    }
    if (book.Names.empty() && book.Nameless == 0)
        Refuse("it holds no contacts");
    return book;
}

TImportPlan PlanImport(const TRoster& roster, const TAddressBook& book)
{
    std::vector<std::string> rosterNames;
    rosterNames.reserve(roster.Count());
    for (std::size_t i = 0; i < roster.Count(); ++i)
        rosterNames.push_back(TextAsUtf8(roster[i].Name));
    std::unordered_set<std::string_view> known;
    known.reserve(rosterNames.size() + book.Names.size());
    known.insert(rosterNames.begin(), rosterNames.end());

    TImportPlan plan;
    plan.Nameless = book.Nameless;
    for (const std::string& name : book.Names) {
        if (known.insert(name).second)
            plan.New.push_back(name);
        else
            ++plan.Existing;
    }
    return plan;
}

std::string IsoDateTimeText(DaySerial serial)
{
    // Checked before any conversion to an integer, which would be undefined
    // for NaN and values out of range.
    if (std::fabs(serial) < 3.0e6) {
        // The integer part is the date also before 1899 (-1.25 is 29 December
        // 1899, 06:00): the time counts forward from it.
        const long double whole = std::trunc(static_cast<long double>(serial));
        std::int64_t days = static_cast<std::int64_t>(whole);
        auto seconds = static_cast<std::int64_t>(std::round(std::fabs(serial - whole) * 86400.0L));
        if (seconds >= 86400) {
            // Rounded up to the next midnight, which the last day has not.
            if (days == MaxDateDays) {
                seconds = 86399;
            } else {
                seconds -= 86400;
                ++days;
            }
        }
        if (days >= MinDateDays && days <= MaxDateDays) {
            const CivilDate date = CivilFromDays(days);
            std::string text;
            text.reserve(19);
            AppendDigits(text, date.Year, 4);
            text += '-';
            AppendDigits(text, date.Month, 2);
            text += '-';
            AppendDigits(text, date.Day, 2);
            text += 'T';
            AppendDigits(text, seconds / 3600, 2);
            text += ':';
            AppendDigits(text, seconds / 60 % 60, 2);
            text += ':';
            AppendDigits(text, seconds % 60, 2);
            return text;
        }
    }
    return FloatToStr(serial, '.');
}

std::string ExportCsv(const TRoster& roster)
{
    std::string out(Utf8Bom);
    out += "Name,Interval,Last contact,Next contact,Note\r\n";
    for (std::size_t i = 0; i < roster.Count(); ++i) {
        const TPerson& person = roster[i];
        AppendCsvField(out, TextAsUtf8(person.Name));
        out += ',';
        out += IntToStr(person.Interval);
        out += ',';
        out += IsoDateTimeText(person.LastContact);
        out += ',';
        out += IsoDateTimeText(NextContact(person));
        out += ',';
        AppendCsvField(out, TextAsUtf8(person.Note));
        out += "\r\n";
    }
    return out;
}

} // namespace roster
