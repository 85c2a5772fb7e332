#include "roster/RosterFile.h"

#include "roster/Convert.h"
#include "roster/Errors.h"

#include <cstdint>
#include <memory>

namespace roster {

namespace {

constexpr char EndOfText = '\x1A';

constexpr std::string_view NameKey = "Name";
constexpr std::string_view IntervalKey = "ContactInterval";
constexpr std::string_view LastContactKey = "LastContact";
constexpr std::string_view RemindFromKey = "RemindFrom";

// Splits `data` into lines: a line ends at CR (an LF right after it goes with
// it), a lone LF is part of the line, and the first 0x1A ends the text.
class LineReader {
public:
    explicit LineReader(std::string_view data)
        : data_(data.substr(0, data.find(EndOfText)))
    {
    }

    bool AtEnd() const noexcept { return at_ >= data_.size(); }
    std::size_t Position() const noexcept { return at_; }

    std::string_view Next() noexcept
    {
        const std::size_t start = at_;
        std::size_t end = data_.find('\r', start);
        if (end == std::string_view::npos)
            end = data_.size();
        at_ = end;
        if (at_ < data_.size()) {
            ++at_;
            if (at_ < data_.size() && data_[at_] == '\n')
                ++at_;
        }
        return data_.substr(start, end - start);
    }

private:
    std::string_view data_;
    std::size_t at_ = 0;
};

// Applies one "key value" line to the pending person; unknown keys are ignored.
void ApplyLine(std::string_view line, const FormatSettings& settings, TPerson& person)
{
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos || space == 0)
        return;
    const std::string_view key = line.substr(0, space);
    const std::string_view value = line.substr(space + 1);
    if (key == NameKey)
        person.Name.assign(value);
    else if (key == IntervalKey)
        person.Interval = StrToInt(value);
    else if (key == LastContactKey)
        person.LastContact = StrToFloat(value, settings.DecimalSeparator);
    else if (key == RemindFromKey)
        person.RemindFrom = StrToFloat(value, settings.DecimalSeparator);
}

} // namespace

void ReadRoster(std::string_view data, const FormatSettings& settings, TRoster& persons,
                std::string& unreadTail)
{
    unreadTail.clear();
    LineReader reader(data);
    std::unique_ptr<TPerson> pending;
    std::size_t blockStart = 0;
    while (!reader.AtEnd()) {
        const std::size_t lineStart = reader.Position();
        const std::string_view line = reader.Next();
        if (line.empty()) {
            if (pending)
                persons.Add(std::move(pending));
            continue;
        }
        if (!pending) {
            pending = std::make_unique<TPerson>();
            blockStart = lineStart;
        }
        try {
            ApplyLine(line, settings, *pending);
        } catch (const Exception&) {
            // Keep the rest of the file, from the start of this block on, for
            // the next save to write back unchanged.
            unreadTail.assign(data.substr(blockStart));
            throw;
        }
    }
    // A block the end of the text cuts off still counts.
    if (pending)
        persons.Add(std::move(pending));
}

std::string WriteRoster(const TRoster& persons, const FormatSettings& settings,
                        std::string_view unreadTail)
{
    constexpr std::string_view nameLine = "Name ";
    constexpr std::string_view intervalLine = "\r\nContactInterval ";
    constexpr std::string_view lastContactLine = "\r\nLastContact ";
    constexpr std::string_view remindFromLine = "\r\nRemindFrom ";
    constexpr std::string_view blockEnd = "\r\n\r\n";
    // Fixed part of a block plus the longest interval and number texts.
    constexpr std::size_t blockOverhead = nameLine.size() + intervalLine.size() +
        lastContactLine.size() + remindFromLine.size() + blockEnd.size() + 3 * NumberTextCapacity;

    std::size_t size = unreadTail.size();
    for (std::size_t i = 0; i < persons.Count(); ++i)
        size += persons[i].Name.size() + blockOverhead;
    std::string out;
    out.reserve(size);

    char number[NumberTextCapacity];
    for (std::size_t i = 0; i < persons.Count(); ++i) {
        const TPerson& person = persons[i];
        out += nameLine;
        out += person.Name;
        out += intervalLine;
        out.append(number, IntToChars(number, person.Interval));
        out += lastContactLine;
        out.append(number, FloatToChars(number, person.LastContact, settings.DecimalSeparator));
        // Only where set: a roster never postponed is written as it always was.
        if (person.RemindFrom) {
            out += remindFromLine;
            out.append(number, FloatToChars(number, *person.RemindFrom, settings.DecimalSeparator));
        }
        out += blockEnd;
    }
    out += unreadTail;
    return out;
}

} // namespace roster
