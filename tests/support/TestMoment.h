// The fixed moment every test runs at, so that who is due never depends on
// the day the tests run: 15 December 2026, 12:00 local time. The e2e
// harness keeps its own copy (tests/e2e/harness.sh).
#pragma once

namespace test {

inline constexpr double TestMoment = 46371.5;
// The moment and its day's midnight as the data file writes them.
inline constexpr const char* TestMomentText = "46371.5";
inline constexpr const char* TestMidnightText = "46371";

} // namespace test
