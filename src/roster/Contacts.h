// What an address book gives the roster: its names and birthdays, and why a file is no
// address book at all. The readers (AddressBook.h, VCard.h, CsvContacts.h)
// and the import plan (Import.h) share it.
#pragma once

#include "roster/Birthday.h"
#include "roster/Errors.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace roster {

// Why a file is no address book Pelnor can read.
enum class TImportRefusal {
    Binary,        // it holds binary data, not text
    Empty,         // nothing but blanks
    NoContacts,    // text, but no entry
    NoNameColumn,  // neither vCard nor CSV with a column of names
    UnclosedQuote, // a CSV quoted field that never closes
    Charset,       // its byte order mark names a character set that cannot be read here
};

// A file that is no address book Pelnor can read. The windows word the
// reason; the message is the English one, for logs and tests.
class EImportError : public Exception {
public:
    // `line`: where the fault begins, counted from 1; 0 where no line is meant.
    explicit EImportError(TImportRefusal reason, std::size_t line = 0);
    const char* ClassName() const noexcept override { return "EImportError"; }
    TImportRefusal Reason() const noexcept { return reason_; }
    std::size_t Line() const noexcept { return line_; }

private:
    TImportRefusal reason_;
    std::size_t line_;
};

enum class TAddressBookFormat { VCard, Csv };

struct TAddressBook {
    TAddressBookFormat Format = TAddressBookFormat::VCard;
    std::vector<std::string> Names;  // UTF-8, outer spaces trimmed, in file order; may repeat
    // Each name's entry's birthday, in step with Names (shorter where a
    // book was made by hand: the names past its end have none).
    std::vector<std::optional<TBirthday>> Birthdays{};
    std::size_t Nameless = 0;        // entries with no usable name
    std::size_t Unreadable = 0;      // entries whose name is in a character set that cannot be read here
    std::size_t TooLong = 0;         // entries whose name is longer than MaxNameLength
};

// A name longer than this many characters is no one's name: a field that
// swallowed an address, a note or the rows after a stray quote. Real names
// with every given name, particle and title stay well below it; the grid
// and the boxes show a name on one line.
inline constexpr std::size_t MaxNameLength = 300;

} // namespace roster
