// What importing an address book adds to the roster, planned before it is done.
#pragma once

#include "roster/Contacts.h"
#include "roster/Roster.h"

#include <cstddef>
#include <string>
#include <vector>

namespace roster {

struct TImportPlan {
    std::vector<std::string> New;   // names to add, in file order, each once
    std::size_t Existing = 0;       // entries skipped: a person of that exact name is in the roster, or the name came earlier in the same file
    std::size_t Nameless = 0;
    std::size_t Unreadable = 0;     // entries whose name is in a character set that cannot be read here
    std::size_t TooLong = 0;        // entries whose name is longer than MaxNameLength
};

// What importing `book` into `roster` would do. Names are the same when
// their text is: a roster name's bytes read as the program shows them
// (TextAsUtf8), no letter case folded and nothing trimmed.
TImportPlan PlanImport(const TRoster& roster, const TAddressBook& book);

// Adds the plan's new persons to the end of `roster`, in file order, each as
// a person added by name at `now` (NewPerson).
void ApplyImport(const TImportPlan& plan, TRoster& roster, DaySerial now);

} // namespace roster
