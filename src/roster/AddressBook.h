// Address books another program exported: the names of a vCard or CSV
// file, the format told by the content (VCard.h and CsvContacts.h read each).
#pragma once

#include "roster/Errors.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace roster {

// Why a file is no address book Pelnor can read.
enum class TImportRefusal {
    Binary,        // it holds binary data, not text
    Empty,         // nothing but blanks
    NoContacts,    // text, but no entry
    NoNameColumn,  // neither vCard nor CSV with a column of names
};

// A file that is no address book Pelnor can read. The windows word the
// reason; the message is the English one, for logs and tests.
class EImportError : public Exception {
public:
    explicit EImportError(TImportRefusal reason);
    const char* ClassName() const noexcept override { return "EImportError"; }
    TImportRefusal Reason() const noexcept { return reason_; }

private:
    TImportRefusal reason_;
};

enum class TAddressBookFormat { VCard, Csv };

struct TAddressBook {
    TAddressBookFormat Format = TAddressBookFormat::VCard;
    std::vector<std::string> Names;  // UTF-8, outer spaces trimmed, in file order; may repeat
    std::size_t Nameless = 0;        // entries with no usable name
};

// The names in a vCard (2.1, 3.0, 4.0) or CSV file's bytes, the format told
// by the content: BEGIN:VCARD first (any letter case, after an optional byte
// order mark and blank lines) is vCard, anything else CSV. A name never holds
// a control character: line breaks and tabs in it become spaces. Throws
// EImportError, its message "This file is not an address book Pelnor can
// read: " and the reason, when the bytes are binary, hold no entry, or are
// CSV without a name column. Linear in the size of the bytes.
TAddressBook ReadAddressBook(std::string_view bytes);

} // namespace roster
