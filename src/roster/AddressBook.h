// Address books another program exported: the names of a vCard or CSV
// file, the format told by the content (VCard.h and CsvContacts.h read each).
#pragma once

#include "roster/Contacts.h"

#include <string_view>

namespace roster {

// The names in a vCard (2.1, 3.0, 4.0) or CSV file's bytes, the format told
// by the content: BEGIN:VCARD first (any letter case, after an optional byte
// order mark and blank lines) is vCard, anything else CSV. A name never holds
// a control character: line breaks and tabs in it become spaces. Throws
// EImportError, its message "This file is not an address book Pelnor can
// read: " and the reason, when the bytes are binary, hold no entry, or are
// CSV without a name column. Linear in the size of the bytes.
TAddressBook ReadAddressBook(std::string_view bytes);

} // namespace roster
