#include "roster/Csv.h"

#include "roster/ContactText.h"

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
        if (at_ < text_.size() && text_[at_] == separator_) {
            ++at_;
            continue;
        }
        if (at_ < text_.size() && text_[at_] == '\r')
            ++at_;
        if (at_ < text_.size() && text_[at_] == '\n')
            ++at_;
        return true;
    }
}

void TCsvReader::ReadQuoted(std::string& field)
{
    ++at_;
    for (;;) {
        const std::size_t quote = text_.find('"', at_);
        if (quote == std::string_view::npos) {
            field.append(text_.substr(at_));
            at_ = text_.size();
            return;
        }
        field.append(text_.substr(at_, quote - at_));
        at_ = quote + 1;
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
    return text.size() >= 5 && EqualNoCase(text.substr(0, 4), "sep=") && text[4] != '"' && text[4] != '\r'
        && text[4] != '\n' && (text.size() == 5 || text[5] == '\r' || text[5] == '\n');
}

void AppendCsvField(std::string& out, std::string_view field)
{
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

} // namespace roster
