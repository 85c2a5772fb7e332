/*
 * Splits delimited text into records of fields, and quotes single fields for writing. Next hands
 * each field to ReadQuoted or ReadPlain, which move the shared position at_ to the separator, line
 * end or end of text after it; Next alone consumes that. line_ advances along with at_, through
 * quoted line breaks too, so an unclosed quote is reported where it opened. SeparatorOf and
 * HasSeparatorHint examine text before a reader exists, as its separator is fixed at construction.
 */
#include "roster/Csv.h"

#include "roster/ContactText.h"
#include "roster/Contacts.h"

namespace roster {

bool TCsvReader::Next(std::vector<std::string>& fields)
{
    if (at_ >= text_.size())
        return false;
    fields.clear();
    for (;;) {
        std::string& field = fields.emplace_back();
        if (at_ < text_.size() && text_[at_] == '"')
            ReadQuoted(field);
        else
            ReadPlain(field);
        // A separator promises another field, even at the end of the text: "a," gives "a" and an
        // empty field.
        if (at_ < text_.size() && text_[at_] == separator_) {
            ++at_;
            continue;
        }
        const std::size_t end = at_;
        if (at_ < text_.size() && text_[at_] == '\r')
            ++at_;
        if (at_ < text_.size() && text_[at_] == '\n')
            ++at_;
        line_ += at_ > end ? 1 : 0;
        return true;
    }
}

std::size_t LineEnds(std::string_view text) noexcept
{
    std::size_t ends = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
            ++ends;
    return ends;
}

void TCsvReader::ReadQuoted(std::string& field)
{
    // Kept because line_ moves on with each part that holds line breaks.
    const std::size_t opened = line_;
    ++at_;
    for (;;) {
        const std::size_t quote = text_.find('"', at_);
        if (quote == std::string_view::npos)
            throw EImportError(TImportRefusal::UnclosedQuote, opened);
        const std::string_view part = text_.substr(at_, quote - at_);
        field.append(part);
        line_ += LineEnds(part);
        at_ = quote + 1;
        // A doubled quote stands for one and the field goes on: "a""b" reads as a"b.
        if (at_ >= text_.size() || text_[at_] != '"')
            break;
        field += '"';
        ++at_;
    }
    ReadPlain(field);
}

void TCsvReader::ReadPlain(std::string& field)
{
    const std::size_t start = at_;
    while (at_ < text_.size() && text_[at_] != separator_ && text_[at_] != '\r' && text_[at_] != '\n')
        ++at_;
    field.append(text_.substr(start, at_ - start));
}

char SeparatorOf(std::string_view header) noexcept
{
    bool quoted = false;
    bool semicolon = false;
    bool tab = false;
    for (const char c : header) {
        if (c == '"') {
            // A doubled quote flips this twice, leaving the state as it was.
            quoted = !quoted;
        } else if (!quoted) {
            if (c == ',')
                return ',';
            if (c == '\r' || c == '\n')
                break;
            semicolon = semicolon || c == ';';
            tab = tab || c == '\t';
        }
    }
    return semicolon ? ';' : tab ? '\t' : ',';
}

bool HasSeparatorHint(std::string_view text) noexcept
{
    // The length test comes first, since text[4] and text[5] are read unchecked.
    return text.size() >= 5 && EqualNoCase(text.substr(0, 4), "sep=") && text[4] != '"' && text[4] != '\r'
        && text[4] != '\n' && (text.size() == 5 || text[5] == '\r' || text[5] == '\n');
}

bool NeedsFormulaGuard(std::string_view field) noexcept
{
    return !field.empty() && std::string_view("=+-@\t\r'").find(field.front()) != std::string_view::npos;
}

void AppendCsvField(std::string& out, std::string_view field)
{
    // A guarded field is always quoted: =1 becomes "'=1".
    const bool guard = NeedsFormulaGuard(field);
    if (!guard && field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    if (guard)
        out += FormulaGuard;
    for (const char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

} // namespace roster
