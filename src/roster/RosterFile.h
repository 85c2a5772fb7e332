// The data file's bytes: four-line blocks of "Name", "ContactInterval" and
// "LastContact", every line ending in CR LF.
#pragma once

#include "roster/FormatSettings.h"
#include "roster/Roster.h"

#include <string>
#include <string_view>

namespace roster {

// Appends one person per block of `data` to `persons`, in file order. A block
// cut off by the end of the data is appended too. When a value does not
// convert, the persons before its block stay appended, `unreadTail` receives
// the bytes from the start of that block to the physical end of the data, and
// the conversion error is rethrown. On success `unreadTail` is emptied.
void ReadRoster(std::string_view data, const FormatSettings& settings, TRoster& persons,
                std::string& unreadTail);

// The bytes of the whole roster in roster order, followed by `unreadTail`
// unchanged (what a failed load could not read, kept for the user to mend).
std::string WriteRoster(const TRoster& persons, const FormatSettings& settings,
                        std::string_view unreadTail = {});

} // namespace roster
