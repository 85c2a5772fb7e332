// Address books in and out: the names of a vCard or CSV file another program
// exported, what importing them would add to the roster, and the roster as a
// CSV file a spreadsheet opens.
#pragma once

#include "roster/Errors.h"
#include "roster/Roster.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace roster {

// A file that is no address book Pelnor can read: binary, empty of entries,
// or neither vCard nor CSV.
class EImportError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EImportError"; }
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

struct TImportPlan {
    std::vector<std::string> New;   // names to add, in file order, each once
    std::size_t Existing = 0;       // entries skipped: a person of that exact name is in the roster, or the name came earlier in the same file
    std::size_t Nameless = 0;
};

// What importing `book` into `roster` would do. Names are the same when
// their text is: a roster name's bytes read as the program shows them
// (TextAsUtf8), no letter case folded and nothing trimmed.
TImportPlan PlanImport(const TRoster& roster, const TAddressBook& book);

// The roster as CSV, one row per person in roster order: UTF-8 with a byte
// order mark, CR LF line ends, RFC 4180 quoting, the header
// "Name,Interval,Last contact,Next contact,Note". Dates are local
// "YYYY-MM-DDTHH:MM:SS" to the nearest second, or the plain number for a
// serial outside the years 1 to 9999; names and notes as TextAsUtf8, a
// note's line breaks kept. ReadAddressBook reads it back to the same names.
std::string ExportCsv(const TRoster& roster);

// The text ExportCsv writes for a date: "2026-12-15T12:00:00".
std::string IsoDateTimeText(DaySerial serial);

} // namespace roster
