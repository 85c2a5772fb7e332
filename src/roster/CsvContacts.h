// The names in a CSV address book, by its header's name columns, and their
// birthdays.
#pragma once

#include "roster/Contacts.h"
#include "roster/FormatSettings.h"

#include <string_view>

namespace roster {

// `text` is UTF-8. Blank rows (a last empty line, a row of separators) are
// no entries; a row with nothing in its name columns is a nameless one. A
// birthday is read from a whole date's column, else from the columns of its
// year, month and day; a short date's day and month in the order of
// `settings` where both could be either.
TAddressBook ReadCsv(std::string_view text, const FormatSettings& settings = {});

} // namespace roster
