#include "roster/ContactText.h"

namespace roster {

char AsciiUpper(char c) noexcept
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b) noexcept
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i]))
            return false;
    return true;
}

bool IsBlank(char c) noexcept
{
    return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text, std::string_view blanks) noexcept
{
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string CleanName(std::string_view text)
{
    std::string name;
    name.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte != 0x7F) {
            name += text[i];
            continue;
        }
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        name += ' ';
    }
    return std::string(Trimmed(name, " "));
}

void AppendNamePart(std::string& name, std::string_view part)
{
    const std::string cleaned = CleanName(part);
    if (cleaned.empty())
        return;
    if (!name.empty())
        name += ' ';
    name += cleaned;
}

} // namespace roster
