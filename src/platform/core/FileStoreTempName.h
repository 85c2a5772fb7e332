// The names of the temporary files a save writes beside the data file, shared
// by the POSIX and the Windows saves: ".<name>.XXXXXX", the data file's name
// cut to leave room for the affixes within a file name's length limit, and
// six characters of this alphabet.
#pragma once

#include <cstddef>
#include <string_view>
#include <type_traits>

namespace platform {

inline constexpr std::string_view tempDigits = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
inline constexpr std::size_t tempKeep = 200;
inline constexpr std::size_t tempRandom = 6;

// The temporary name for `base` that `bits` pick; String is std::string on
// POSIX and std::wstring on Windows.
template <class String>
String TempName(const String& base, unsigned long long bits)
{
    using Char = typename String::value_type;
    String name;
    name.reserve(tempKeep + tempRandom + 2);
    name += Char('.');
    name.append(base, 0, tempKeep);
    name += Char('.');
    for (std::size_t i = 0; i < tempRandom; ++i, bits /= tempDigits.size())
        name += static_cast<Char>(tempDigits[bits % tempDigits.size()]);
    return name;
}

// Whether TempName could have made `name` for `base`: a save's temporary file
// or what a killed save left of one, and nothing else.
template <class Char>
bool IsTempName(std::basic_string_view<Char> name, std::basic_string_view<Char> base)
{
    const auto kept = base.substr(0, tempKeep);
    if (name.size() != kept.size() + tempRandom + 2 || name[0] != Char('.') || name.substr(1, kept.size()) != kept
        || name[kept.size() + 1] != Char('.'))
        return false;
    for (const Char c : name.substr(kept.size() + 2)) {
        if (static_cast<std::make_unsigned_t<Char>>(c) > 0x7f || tempDigits.find(static_cast<char>(c)) == std::string_view::npos)
            return false;
    }
    return true;
}

} // namespace platform
