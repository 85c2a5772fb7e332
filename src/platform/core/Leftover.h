// A save's temporary file beside a data file that is gone: a save cut off
// between moving the old file away and moving the new one in (as earlier
// versions saved on Windows), a crash, or a sync tool can leave the user's
// last roster there alone. Such a start is no first start.
#pragma once

#include <QDateTime>

#include <cstddef>
#include <optional>
#include <string>

namespace platform {

struct TLeftover {
    std::string Path;       // as bytes for the file calls
    QDateTime Saved;        // its last write
    std::size_t Persons = 0;  // as far as it reads as a roster
    std::size_t Others = 0;   // further leftovers beside it, which stay too
};

// Where nothing is at `dataPath`: the newest leftover of its saves that holds
// any bytes. None where the data file is there, or nothing holds a roster.
std::optional<TLeftover> LeftoverOfMissingFile(const std::string& dataPath);

} // namespace platform
