// The data file's bytes: four-line blocks of "Name", "ContactInterval" and
// "LastContact", every line ending in CR LF. What a load does not take in,
// the next save writes back: lines of unknown keys, with their person, and
// the bytes from a 0x1A on, after the last block.
#pragma once

#include "roster/FormatSettings.h"
#include "roster/Roster.h"

#include <string>
#include <string_view>

namespace roster {

// Appends one person per block of `data` to `persons`, in file order. A block
// cut off by the end of the data is appended too. A UTF-8 byte order mark at
// the start is passed over; where the text has no CR at all, LF ends its
// lines. On success `unreadTail` receives the bytes from the first 0x1A to
// the physical end (empty where there is none). When a value does not
// convert, the persons before its block stay appended, `unreadTail` receives
// the bytes from the start of that block (of the text, where it is the
// first) to the physical end of the data, with CR LF line ends where the
// text had LF alone, and the conversion error is rethrown.
void ReadRoster(std::string_view data, const FormatSettings& settings, TRoster& persons,
                std::string& unreadTail);

// The bytes of the whole roster in roster order, followed by `unreadTail`
// unchanged (what the load did not read: after a failed load, kept for the
// user to mend).
std::string WriteRoster(const TRoster& persons, const FormatSettings& settings,
                        std::string_view unreadTail = {});

} // namespace roster
