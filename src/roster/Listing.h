// The roster as the rows of the roster window's table.
#pragma once

#include "roster/Clock.h"
#include "roster/Collation.h"
#include "roster/FormatSettings.h"
#include "roster/Roster.h"

#include <string>
#include <string_view>
#include <vector>

namespace roster {

// How the roster window orders the table; the values are those the roster
// window's sort buttons stand for.
enum class TSortMode : int { ByName = 0, ByNextContact = 1 };

struct ListingRow {
    TPerson* Person;
    std::string NameText;
    std::string IntervalText;
    std::string LastContactText;
    std::string NextContactText;  // with " ***" when due as the row was made
};

inline constexpr const char* DueMarker = " ***";
// After the overdue mark, for a person put off with "Later" whom the
// reminder leaves out until the day in their person dialog.
inline constexpr const char* PostponedMarker = " later";

// The text a person is ordered by in `sortMode`.
std::string SortKey(const TPerson& person, TSortMode sortMode, const FormatSettings& settings);

// One row per person whose name contains `find` (all when it is empty), as
// the collation's FindKey compares them; ordered by SortKey under
// `collation`, persons whose keys compare equal keeping roster order. The due
// markers are as of one reading of `clock`.
std::vector<ListingRow> Listing(TRoster& persons, TSortMode sortMode, const FormatSettings& settings,
                                const Collation& collation, const Clock& clock,
                                std::string_view find = {});

} // namespace roster
