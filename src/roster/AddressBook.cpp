#include "roster/AddressBook.h"

#include "roster/ContactText.h"
#include "roster/CsvContacts.h"
#include "roster/TextEncoding.h"
#include "roster/VCard.h"

#include <optional>
#include <string>

namespace roster {
namespace {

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

bool StartsWith(std::string_view text, std::string_view prefix) noexcept
{
    return text.substr(0, prefix.size()) == prefix;
}

// The byte order marks that name a character set the platform decodes;
// UTF-32's come before UTF-16's, which they begin with.
struct TMarkedCharset {
    std::string_view Mark;
    std::string_view Charset;
};
constexpr TMarkedCharset PlatformMarks[] = {
    {std::string_view("\xFF\xFE\0\0", 4), "UTF-32LE"},
    {std::string_view("\0\0\xFE\xFF", 4), "UTF-32BE"},
    {"\x84\x31\x95\x33", "GB18030"},
};

// Names longer than MaxNameLength out of the book, counted; their
// birthdays with them.
void DropOverlongNames(TAddressBook& book)
{
    book.Birthdays.resize(book.Names.size());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < book.Names.size(); ++i) {
        if (Utf8Length(book.Names[i]) > MaxNameLength)
            continue;
        if (kept != i) {
            book.Names[kept] = std::move(book.Names[i]);
            book.Birthdays[kept] = book.Birthdays[i];
        }
        ++kept;
    }
    book.TooLong += book.Names.size() - kept;
    book.Names.resize(kept);
    book.Birthdays.resize(kept);
}

// The whole text as UTF-8 where a byte order mark or the zero bytes of
// UTF-16 tell its character set; nothing where the bytes are to be read as
// they are (a UTF-8 byte order mark is passed over).
std::optional<std::string> DecodedWhole(std::string_view& bytes, const TCharsetDecoder& decode)
{
    for (const TMarkedCharset& marked : PlatformMarks) {
        if (!StartsWith(bytes, marked.Mark))
            continue;
        std::optional<std::string> text = decode ? decode(marked.Charset, bytes.substr(marked.Mark.size())) : std::nullopt;
        if (!text)
            throw EImportError(TImportRefusal::Charset);
        return text;
    }
    if (StartsWith(bytes, "\xFF\xFE") || StartsWith(bytes, "\xFE\xFF"))
        return Utf8FromUtf16(bytes.substr(2), bytes[0] == '\xFE');
    if (StartsWith(bytes, Utf8ByteOrderMark)) {
        bytes.remove_prefix(Utf8ByteOrderMark.size());
        return std::nullopt;
    }
    if (const std::optional<bool> bigEndian = Utf16WithoutMarkIsBigEndian(bytes))
        return Utf8FromUtf16(bytes, *bigEndian);
    return std::nullopt;
}

} // namespace

TAddressBook ReadAddressBook(std::string_view bytes, const TCharsetDecoder& decode, const FormatSettings& settings)
{
    // Text decoded here is UTF-8 whole; only quoted-printable values in a
    // card can still be in another character set.
    const std::optional<std::string> decodedText = DecodedWhole(bytes, decode);
    const bool decoded = decodedText.has_value();
    if (decoded)
        bytes = *decodedText;
    if (LooksBinary(bytes))
        throw EImportError(TImportRefusal::Binary);
    const std::size_t start = bytes.find_first_not_of(" \t\r\n\f\v");
    if (start == std::string_view::npos)
        throw EImportError(TImportRefusal::Empty);

    TAddressBook book;
    if (EqualNoCase(bytes.substr(start, 11), "BEGIN:VCARD")) {
        book = ReadVCards(bytes.substr(start), decoded, decode);
    } else if (decoded || IsValidUtf8(bytes)) {
        book = ReadCsv(bytes, settings);
    } else {
        // Not UTF-8: the whole file is in the Windows code page, as Outlook
        // exports it.
        std::string text;
        text.reserve(bytes.size() + bytes.size() / 2);
        AppendWindows1252AsUtf8(text, bytes);
        book = ReadCsv(text, settings);
    }
    DropOverlongNames(book);
    if (book.Names.empty() && book.Nameless == 0 && book.Unreadable == 0 && book.TooLong == 0)
        throw EImportError(TImportRefusal::NoContacts);
    return book;
}

} // namespace roster
