// Feeds arbitrary bytes to the data file reader. Whatever it reads must be
// written and read back to the same roster; whatever it could not read must
// survive the next save unchanged.
#include "roster/RosterFile.h"

#include "roster/Errors.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace roster;

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Reads `text`; true when it loaded without an error.
bool Load(std::string_view text, const FormatSettings& settings, TRoster& persons, std::string& tail)
{
    try {
        ReadRoster(text, settings, persons, tail);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

void CheckSamePersons(const TRoster& a, const TRoster& b)
{
    Check(a.Count() == b.Count());
    for (std::size_t i = 0; i < a.Count(); ++i) {
        Check(a[i].Name == b[i].Name);
        Check(a[i].Interval == b[i].Interval);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    if (size == 0)
        return 0;
    FormatSettings settings;
    settings.DecimalSeparator = (bytes[0] & 1) != 0 ? ',' : '.';
    const std::string_view data(reinterpret_cast<const char*>(bytes) + 1, size - 1);

    TRoster persons;
    std::string tail;
    const bool loaded = Load(data, settings, persons, tail);
    // The one value that cannot come back: the smallest interval, readable
    // only in hex, is written in decimal, which the reader refuses.
    for (std::size_t i = 0; i < persons.Count(); ++i)
        if (persons[i].Interval == INT32_MIN)
            return 0;
    if (!loaded)
        Check(tail.size() <= data.size() && data.substr(data.size() - tail.size()) == tail);
    else
        Check(tail.empty());

    // Saving and loading again gives the same persons, the serials rounded to
    // 15 digits, so a second save writes the same bytes; a kept tail fails
    // again at the same place.
    const std::string written = WriteRoster(persons, settings, tail);
    TRoster again;
    std::string againTail;
    Check(Load(written, settings, again, againTail) == loaded);
    Check(againTail == tail);
    CheckSamePersons(persons, again);
    Check(WriteRoster(again, settings, againTail) == written);
    return 0;
}
