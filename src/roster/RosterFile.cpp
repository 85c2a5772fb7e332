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
constexpr std::string_view NoteKey = "Note";

// A note on one line: a backslash as \\, CR as \r, LF as \n, every other
// byte below 0x20 (0x1A, which ends the text, among them) as \xHH; all
// other bytes as they are.
void AppendEscaped(std::string& out, std::string_view note)
{
    constexpr char hex[] = "0123456789ABCDEF";
    for (const char c : note) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\')
            out += "\\\\";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (byte < 0x20)
            out += {'\\', 'x', hex[byte >> 4], hex[byte & 0xF]};
        else
            out += c;
    }
}

// The note a line holds. A backslash that starts no escape (one an editor
// left, say) stands for itself.
std::string Unescaped(std::string_view text)
{
    std::string note;
    note.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (c != '\\' || i + 1 == text.size()) {
            note += c;
        } else if (next == '\\') {
            note += '\\';
            ++i;
        } else if (next == 'r') {
            note += '\r';
            ++i;
        } else if (next == 'n') {
            note += '\n';
            ++i;
        } else if (next == 'x' && i + 3 < text.size() && HexValue(text[i + 2]) >= 0 && HexValue(text[i + 3]) >= 0) {
            note += static_cast<char>(HexValue(text[i + 2]) * 16 + HexValue(text[i + 3]));
            i += 3;
        } else {
            note += c;
        }
    }
    return note;
}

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
    else if (key == NoteKey)
        person.Note = Unescaped(value);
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
    constexpr std::string_view noteLine = "\r\nNote ";
    constexpr std::string_view blockEnd = "\r\n\r\n";
    // Fixed part of a block plus the longest interval and number texts.
    constexpr std::size_t blockOverhead = nameLine.size() + intervalLine.size() +
        lastContactLine.size() + remindFromLine.size() + blockEnd.size() + 3 * NumberTextCapacity;

    std::size_t size = unreadTail.size();
    for (std::size_t i = 0; i < persons.Count(); ++i)
        size += persons[i].Name.size() + blockOverhead
            + (persons[i].Note.empty() ? 0 : noteLine.size() + 4 * persons[i].Note.size());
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
        if (!person.Note.empty()) {
            out += noteLine;
            AppendEscaped(out, person.Note);
        }
        out += blockEnd;
    }
    out += unreadTail;
    return out;
}

} // namespace roster
