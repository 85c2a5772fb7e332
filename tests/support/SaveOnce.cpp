// Saves a generated roster-like text with ReplaceFile, for the tests that
// fail a save's system calls from outside (strace) or kill it half-way.
// Usage: save_once PATH BYTES [VERSION]. Exits 0 when saved; otherwise prints
// the error message and exits 1.
#include "platform/core/FileStore.h"
#include "roster/Errors.h"
#include "support/RosterText.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::fputs("usage: save_once PATH BYTES [VERSION]\n", stderr);
        return 2;
    }
    const auto bytes = static_cast<std::size_t>(std::strtoull(argv[2], nullptr, 10));
    const auto version = argc == 4 ? static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)) : 1u;
    const std::string text = RosterText(bytes, version);
    try {
        platform::ReplaceFile(argv[1], text);
    } catch (const roster::EInOutError& e) {
        std::printf("%s\n", e.what());
        return 1;
    }
    return 0;
}
