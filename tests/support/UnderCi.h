// Whether the tests run under CI (PELNOR_CI set, as .ci/run sets it), where
// a test that cannot set itself up fails instead of being skipped.
#pragma once

#include <cstdlib>

namespace test {

inline bool UnderCi()
{
    const char* ci = std::getenv("PELNOR_CI");
    return ci && *ci;
}

} // namespace test
