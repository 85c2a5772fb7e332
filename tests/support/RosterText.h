// A roster-like data file of an exact size for the save tests. Every block
// carries `version`, so two versions differ all through the file and a
// mixture of them would be seen.
#pragma once

#include <cstddef>
#include <string>

inline std::string RosterText(std::size_t bytes, unsigned version)
{
    std::string text;
    text.reserve(bytes + 96);
    for (unsigned person = 1; text.size() < bytes; ++person) {
        text += "Name Person " + std::to_string(person) + " v" + std::to_string(version) + "\r\n";
        text += "ContactInterval " + std::to_string(1 + (person * 7 + version) % 365) + "\r\n";
        text += "LastContact 4" + std::to_string(5000 + person % 1000) + "." + std::to_string(version)
            + "2384259259\r\n\r\n";
    }
    text.resize(bytes);
    return text;
}
