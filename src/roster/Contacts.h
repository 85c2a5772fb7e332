// What an address book gives the roster: its names, and why a file is no
// address book at all. The readers (AddressBook.h, VCard.h, CsvContacts.h)
// and the import plan (Import.h) share it.
#pragma once

#include "roster/Errors.h"

#include <cstddef>
#include <string>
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

} // namespace roster
