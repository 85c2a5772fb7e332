#include "roster/RosterFile.h"

#include "roster/Convert.h"
#include "roster/Errors.h"

#include <algorithm>
#include <cmath>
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
constexpr std::string_view BirthdayKey = "Birthday";
constexpr std::string_view BirthdayGreetedKey = "BirthdayGreeted";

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

// The text a file holds for the reader, and what follows it.
struct Parts {
    std::string_view Text;       // after a UTF-8 byte order mark, up to the first 0x1A
    std::string_view AfterText;  // from that 0x1A to the physical end, written back as it is
    char LineEnd;                // CR; LF where a tool left no CR at all
};

Parts PartsOf(std::string_view data)
{
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (data.starts_with(byteOrderMark))
        data.remove_prefix(byteOrderMark.size());
    const std::size_t end = std::min(data.find(EndOfText), data.size());
    const std::string_view text = data.substr(0, end);
    return {text, data.substr(end), text.find('\r') == std::string_view::npos ? '\n' : '\r'};
}

// Splits text into lines: a line ends at `lineEnd`; after a CR, an LF right
// after it goes with it, and a lone LF is part of the line.
class LineReader {
public:
    LineReader(std::string_view text, char lineEnd) : data_(text), lineEnd_(lineEnd) {}

    bool AtEnd() const noexcept { return at_ >= data_.size(); }
    std::size_t Position() const noexcept { return at_; }

    std::string_view Next() noexcept
    {
        const std::size_t start = at_;
        std::size_t end = data_.find(lineEnd_, start);
        if (end == std::string_view::npos)
            end = data_.size();
        at_ = end;
        if (at_ < data_.size()) {
            ++at_;
            if (lineEnd_ == '\r' && at_ < data_.size() && data_[at_] == '\n')
                ++at_;
        }
        return data_.substr(start, end - start);
    }

private:
    std::string_view data_;
    char lineEnd_;
    std::size_t at_ = 0;
};

// A day serial under the user's decimal separator or, where that fails, under
// the other one: a serial has no digit grouping, so a file written under
// other regional settings reads the same. What neither reads fails with the
// message of the user's.
DaySerial SerialOf(std::string_view value, char decimalSeparator)
{
    try {
        return StrToFloat(value, decimalSeparator);
    } catch (const EConvertError&) {
        for (const char other : {'.', ','}) {
            if (other == decimalSeparator)
                continue;
            try {
                return StrToFloat(value, other);
            } catch (const Exception&) {
            }
        }
        throw;
    }
}

// A birthday line's value, as the data file writes it; a value that is no
// day fails as a date typed wrong does, with the value.
TBirthday BirthdayOf(std::string_view value)
{
    if (const std::optional<TBirthday> birthday = BirthdayOfFileText(value))
        return *birthday;
    throw EConvertError(TMessage{TMessageKind::NotADate, std::string(value)});
}

// The greeted day: a whole date, its year given.
DaySerial GreetedOf(std::string_view value)
{
    const TBirthday day = BirthdayOf(value);
    if (day.Year == 0)
        throw EConvertError(TMessage{TMessageKind::NotADate, std::string(value)});
    return static_cast<DaySerial>(DaysFromCivil(day.Year, day.Month, day.Day));
}

// The greeted day's text, or nothing for a serial outside the calendar
// (which no file and no "Done" gives).
std::optional<std::string> GreetedText(DaySerial greeted)
{
    if (!(greeted >= static_cast<double>(MinDateDays) && greeted < static_cast<double>(MaxDateDays + 1)))
        return std::nullopt;
    const CivilDate date = CivilFromDays(static_cast<std::int64_t>(std::floor(greeted)));
    return BirthdayFileText(TBirthday{date.Year, date.Month, date.Day});
}

// Applies one "key value" line to the pending person; a line with any other
// key, or none, is kept as it is for the next save.
void ApplyLine(std::string_view line, const FormatSettings& settings, TPerson& person)
{
    const std::size_t space = line.find(' ');
    const std::string_view key = space == std::string_view::npos ? std::string_view() : line.substr(0, space);
    const std::string_view value = key.empty() ? std::string_view() : line.substr(space + 1);
    if (key == NameKey)
        person.Name.assign(value);
    else if (key == IntervalKey)
        person.Interval = StrToInt(value);
    else if (key == LastContactKey)
        person.LastContact = SerialOf(value, settings.DecimalSeparator);
    else if (key == RemindFromKey)
        person.RemindFrom = SerialOf(value, settings.DecimalSeparator);
    else if (key == NoteKey)
        person.Note = Unescaped(value);
    else if (key == BirthdayKey)
        person.Birthday = BirthdayOf(value);
    else if (key == BirthdayGreetedKey)
        person.BirthdayGreeted = GreetedOf(value);
    else
        person.OtherLines.emplace_back(line);
}

// The text of a failed load from its bad block on, as the next save writes it:
// an LF-only text gets the CR LF line ends the rest of the file is written with.
std::string UnreadText(std::string_view text, char lineEnd)
{
    if (lineEnd == '\r')
        return std::string(text);
    std::string converted;
    converted.reserve(text.size() + text.size() / 8);
    for (const char c : text) {
        if (c == '\n')
            converted += '\r';
        converted += c;
    }
    return converted;
}

} // namespace

void ReadRoster(std::string_view data, const FormatSettings& settings, TRoster& persons,
                std::string& unreadTail)
{
    unreadTail.clear();
    const Parts parts = PartsOf(data);
    LineReader reader(parts.Text, parts.LineEnd);
    std::unique_ptr<TPerson> pending;
    std::size_t blockStart = 0;
    bool appended = false;
    while (!reader.AtEnd()) {
        const std::size_t lineStart = reader.Position();
        const std::string_view line = reader.Next();
        if (line.empty()) {
            if (pending) {
                persons.Add(std::move(pending));
                appended = true;
            }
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
            // the next save to write back unchanged. Where no block came
            // before, the whole text: the empty lines before it may hold the
            // only CR, which tells how its lines end.
            unreadTail = UnreadText(parts.Text.substr(appended ? blockStart : 0), parts.LineEnd);
            unreadTail += parts.AfterText;
            throw;
        }
    }
    // A block the end of the text cuts off still counts.
    if (pending)
        persons.Add(std::move(pending));
    unreadTail.assign(parts.AfterText);
}

std::string WriteRoster(const TRoster& persons, const FormatSettings& settings,
                        std::string_view unreadTail)
{
    constexpr std::string_view nameLine = "Name ";
    constexpr std::string_view intervalLine = "\r\nContactInterval ";
    constexpr std::string_view lastContactLine = "\r\nLastContact ";
    constexpr std::string_view remindFromLine = "\r\nRemindFrom ";
    constexpr std::string_view noteLine = "\r\nNote ";
    constexpr std::string_view birthdayLine = "\r\nBirthday ";
    constexpr std::string_view greetedLine = "\r\nBirthdayGreeted ";
    constexpr std::size_t dateText = 10;  // "1986-12-20"
    constexpr std::string_view blockEnd = "\r\n\r\n";
    // Fixed part of a block plus the longest interval and number texts.
    constexpr std::size_t blockOverhead = nameLine.size() + intervalLine.size() +
        lastContactLine.size() + remindFromLine.size() + birthdayLine.size() + greetedLine.size() + blockEnd.size()
        + 3 * NumberTextCapacity + 2 * dateText;

    std::size_t size = unreadTail.size();
    for (std::size_t i = 0; i < persons.Count(); ++i) {
        size += persons[i].Name.size() + blockOverhead
            + (persons[i].Note.empty() ? 0 : noteLine.size() + 4 * persons[i].Note.size());
        for (const std::string& line : persons[i].OtherLines)
            size += line.size() + 2;
    }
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
        if (person.Birthday) {
            out += birthdayLine;
            out += BirthdayFileText(*person.Birthday);
        }
        if (person.BirthdayGreeted) {
            if (const std::optional<std::string> greeted = GreetedText(*person.BirthdayGreeted)) {
                out += greetedLine;
                out += *greeted;
            }
        }
        for (const std::string& line : person.OtherLines) {
            out += "\r\n";
            out += line;
        }
        out += blockEnd;
    }
    out += unreadTail;
    return out;
}

} // namespace roster
