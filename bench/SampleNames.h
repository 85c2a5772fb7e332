// Names as a real address book has them: mixed case, some in UTF-8 and some
// in Windows-1252, many sharing a part.
#pragma once

#include <iterator>
#include <random>
#include <string>

class SampleNames {
public:
    std::string Next()
    {
        static const char* const First[] = {"anna", "Bob", "carol", "Dirk", "\xC3\x89mile", "fatma",
                                            "Gr\xE9goire", "hans", "Ines", "j\xC3\xBCrgen", "Kai", "lena"};
        static const char* const Last[] = {"Meier", "m\xFCller", "Novak", "o'Brien", "Petrov",
                                           "\xC3\x96zt\xC3\xBCrk", "Quist", "rossi", "Smith", "tanaka",
                                           "Ulrich", "Vogel", "weber"};
        std::uniform_int_distribution<std::size_t> first(0, std::size(First) - 1);
        std::uniform_int_distribution<std::size_t> last(0, std::size(Last) - 1);
        std::uniform_int_distribution<int> suffix(0, 999);
        return std::string(First[first(random_)]) + ' ' + Last[last(random_)] + ' ' + std::to_string(suffix(random_));
    }

    std::mt19937& Random() { return random_; }

private:
    std::mt19937 random_{4711};
};
