// Address books another program exported: the names of a vCard or CSV
// file, the format told by the content (VCard.h and CsvContacts.h read each).
#pragma once

#include "roster/Contacts.h"
#include "roster/FormatSettings.h"
#include "roster/TextEncoding.h"

#include <string_view>

namespace roster {

// The names in a vCard (2.1, 3.0, 4.0) or CSV file's bytes, the format told
// by the content: BEGIN:VCARD first (any letter case, after an optional byte
// order mark and blank lines) is vCard, anything else CSV. A name never holds
// a control character: line breaks and tabs in it become spaces. Throws
// EImportError, its message "This file is not an address book Pelnor can
// read: " and the reason, when the bytes are binary, hold no entry, or are
// CSV without a name column, or a quoted CSV field never closes. Linear in
// the size of the bytes.
// The character sets a card's CHARSET names, and those a byte order mark
// names beyond UTF-8 and UTF-16, are read through `decode`; without it, or
// where it cannot, a name in them is counted as unreadable (and a file so
// marked refused), never shown as the wrong letters. UTF-16 without a byte
// order mark is told by its zero bytes. Names longer than MaxNameLength are
// counted, not given.
// A birthday comes along where the entry has one: a vCard's BDAY, a CSV
// file's birthday columns (a short date's day and month read in the order
// of `settings` where both could be either).
TAddressBook ReadAddressBook(std::string_view bytes, const TCharsetDecoder& decode = {},
                             const FormatSettings& settings = {});

} // namespace roster
