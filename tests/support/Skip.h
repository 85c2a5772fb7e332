// A test that cannot set itself up here (no privileges to drop, no tmpfs to
// mount, no strace) is skipped when run by hand, with its reason. Under CI
// (PELNOR_CI set, as .ci/run sets it) it fails instead, so that a machine
// that cannot run it does not pass as green.
#pragma once

#include "support/UnderCi.h"

#include <gtest/gtest.h>

#include <string>

// PELNOR_SKIP(reason): instead of GTEST_SKIP() in a test body.
#define PELNOR_SKIP(reason) \
    do { \
        const std::string pelnorSkipReason = (reason); \
        if (::test::UnderCi()) \
            FAIL() << "cannot be set up (PELNOR_CI is set, so this is no skip): " << pelnorSkipReason; \
        GTEST_SKIP() << pelnorSkipReason; \
    } while (false)
