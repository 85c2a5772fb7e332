#include "roster/AddressBook.h"

#include "roster/ContactText.h"
#include "roster/CsvContacts.h"
#include "roster/TextEncoding.h"
#include "roster/VCard.h"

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

} // namespace

TAddressBook ReadAddressBook(std::string_view bytes)
{
    std::string fromUtf16;
    if (StartsWith(bytes, "\xFF\xFE") || StartsWith(bytes, "\xFE\xFF")) {
        fromUtf16 = Utf8FromUtf16(bytes.substr(2), bytes[0] == '\xFE');
        bytes = fromUtf16;
    } else if (StartsWith(bytes, Utf8ByteOrderMark)) {
        bytes.remove_prefix(Utf8ByteOrderMark.size());
    }
    if (LooksBinary(bytes))
        throw EImportError(TImportRefusal::Binary);
    const std::size_t start = bytes.find_first_not_of(" \t\r\n\f\v");
    if (start == std::string_view::npos)
        throw EImportError(TImportRefusal::Empty);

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
        throw EImportError(TImportRefusal::NoContacts);
    return book;
}

} // namespace roster
