// The names in a CSV address book, by its header's name columns.
#pragma once

#include "roster/Contacts.h"

#include <string_view>

namespace roster {

// `text` is UTF-8. Blank rows (a last empty line, a row of separators) are
// no entries; a row with nothing in its name columns is a nameless one.
TAddressBook ReadCsv(std::string_view text);

} // namespace roster
