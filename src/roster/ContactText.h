// Text helpers the address book readers share: ASCII case, blanks, and a
// name cleaned as the roster keeps it.
#pragma once

#include <string>
#include <string_view>

namespace roster {

inline constexpr std::string_view BlankCharacters = " \t\r\n";

char AsciiUpper(char c) noexcept;
bool EqualNoCase(std::string_view a, std::string_view b) noexcept;
bool IsBlank(char c) noexcept;  // a space or a tab
std::string_view Trimmed(std::string_view text, std::string_view blanks = " \t") noexcept;

// A name as the roster keeps it: control characters as spaces (a CR LF as
// one), outer spaces trimmed. The data file ends a line at CR and its text
// at 0x1A, and the windows show a name on one line.
std::string CleanName(std::string_view text);

// Appends a part of a name, cleaned, after a space where `name` holds one.
void AppendNamePart(std::string& name, std::string_view part);

} // namespace roster
