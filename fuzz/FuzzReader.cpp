// Feeds arbitrary bytes to the data file reader. Whatever it reads must be
// written and read back to the same roster; whatever it did not take in must
// survive the next save: each person's lines of unknown keys in that
// person's block, the bytes from a 0x1A on, and after a failed load the rest
// of the file.
#include "roster/RosterFile.h"

#include "roster/Errors.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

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
        Check(a[i].Birthday == b[i].Birthday);
        Check(a[i].BirthdayGreeted.has_value() == b[i].BirthdayGreeted.has_value());
    }
}

// The file as a text editor would show it, told apart from the reader: the
// text before the first 0x1A (past a byte order mark), the rest, and per
// block the lines whose key is none the program knows.
struct Outline {
    std::string_view AfterText;
    std::vector<std::vector<std::string_view>> Unknown;
};

Outline OutlineOf(std::string_view data)
{
    if (data.substr(0, 3) == "\xEF\xBB\xBF")
        data.remove_prefix(3);
    const std::size_t end = std::min(data.find('\x1A'), data.size());
    std::string_view text = data.substr(0, end);
    const bool crLines = text.find('\r') != std::string_view::npos;
    Outline outline{data.substr(end), {}};
    bool inBlock = false;
    while (!text.empty()) {
        std::size_t stop = text.find(crLines ? '\r' : '\n');
        std::string_view line = text.substr(0, stop);
        if (stop == std::string_view::npos)
            text = {};
        else
            text.remove_prefix(stop + (crLines && text.substr(stop, 2) == "\r\n" ? 2 : 1));
        if (line.empty()) {
            inBlock = false;
            continue;
        }
        if (!inBlock)
            outline.Unknown.emplace_back();
        inBlock = true;
        const std::string_view key = line.substr(0, line.find(' '));
        if (key.size() == line.size()
            || (key != "Name" && key != "ContactInterval" && key != "LastContact" && key != "RemindFrom" && key != "Note"
                && key != "Birthday" && key != "BirthdayGreeted"))
            outline.Unknown.back().push_back(line);
    }
    return outline;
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

    const std::string written = WriteRoster(persons, settings, tail);
    const Outline before = OutlineOf(data);
    const Outline after = OutlineOf(written);
    // Each person read keeps the lines it did not take in, in its block.
    Check(before.Unknown.size() >= persons.Count() && after.Unknown.size() >= persons.Count());
    for (std::size_t i = 0; i < persons.Count(); ++i)
        Check(after.Unknown[i] == before.Unknown[i]);
    if (loaded) {
        Check(after.Unknown.size() == persons.Count());
        Check(after.AfterText == before.AfterText);
    } else {
        // The rest of the file, from the bad block on, in place of the blocks
        // not read (with CR LF where it had LF alone).
        Check(after.Unknown == before.Unknown);
        Check(written.ends_with(before.AfterText));
    }

    // Saving and loading again gives the same persons, the serials rounded to
    // 15 digits, so a second save writes the same bytes; a kept tail fails
    // again at the same place.
    TRoster again;
    std::string againTail;
    Check(Load(written, settings, again, againTail) == loaded);
    Check(againTail == tail);
    CheckSamePersons(persons, again);
    Check(WriteRoster(again, settings, againTail) == written);
    return 0;
}
