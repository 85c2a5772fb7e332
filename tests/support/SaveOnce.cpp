// Saves a generated roster-like text as the program's store does (ReplaceFile,
// then RemoveLeftovers), for the tests that fail a save's system calls from
// outside (strace) or kill it half-way.
// Usage: save_once PATH BYTES [VERSION [COUNT]]. With COUNT, saves versions
// VERSION to VERSION + COUNT - 1 one after the other. Exits 0 when saved;
// otherwise prints the error message and exits 1.
#include "platform/core/FileStore.h"
#include "roster/Errors.h"
#include "support/RosterText.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 5) {
        std::fputs("usage: save_once PATH BYTES [VERSION [COUNT]]\n", stderr);
        return 2;
    }
    const auto bytes = static_cast<std::size_t>(std::strtoull(argv[2], nullptr, 10));
    const auto version = argc >= 4 ? static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)) : 1u;
    const auto count = argc == 5 ? static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10)) : 1u;
    for (unsigned i = 0; i < count; ++i) {
        const std::string text = RosterText(bytes, version + i);
        try {
            platform::ReplaceFile(argv[1], text);
        } catch (const roster::EInOutError& e) {
            std::printf("%s\n", e.what());
            return 1;
        }
        platform::RemoveLeftovers(argv[1]);
    }
    return 0;
}
