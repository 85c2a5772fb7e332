// Two copies of the roster made one: the data file changed by another
// computer (through a sync tool) since this program loaded it, or a sync
// tool's conflict copy found beside it. The rules are in docs/data-file.md,
// "Merging two copies"; the first of them: no contact recorded on either
// computer is ever lost.
#pragma once

#include "roster/Roster.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace roster {

// What one item of a merge's report says of one person. "Mine" is the
// roster in memory, "theirs" the file as it is now (or the conflict copy).
enum class TMergeKind {
    Added,              // only theirs holds the person (added there): taken
    Restored,           // mine deleted the person, theirs changed them: kept, theirs' version
    Deleted,            // theirs deleted the person, mine had not changed them: gone
    NotDeleted,         // theirs deleted the person, mine changed them: kept, mine's version
    Contact,            // a later last contact came from theirs: a contact recorded there
    LastContact,        // theirs moved the last contact back, mine had not changed it: taken
    Postponed,          // theirs' postponement ("Later") taken
    PostponementEnded,  // mine's postponement ended by theirs: a contact recorded there after it, or ended there
    Interval,           // theirs changed the interval, mine had not: taken
    IntervalKept,       // both changed the interval: mine's kept, TheirInterval holds theirs'
    Note,               // the note came from theirs (mine had not changed it, or theirs' holds mine's)
    NoteJoined,         // both changed the note: mine's text, an empty line, theirs'
    Birthday,           // the birthday came from theirs, or went there (mine had not changed it, or removed it)
    BirthdayKept,       // both changed the birthday: mine's kept, TheirBirthday holds theirs'
    OtherLines,         // theirs changed the lines of one unknown key (Key): taken
    OtherLinesKept,     // both changed the lines of one unknown key: mine's kept, TheirLines holds theirs'
    Emptied,            // theirs holds nobody where base held persons: mine kept whole (no Name, no Index)
};

// One item of the report: codes, names and values, no wording.
struct TMergeNews {
    TMergeKind Kind = TMergeKind::Added;
    std::string Name;                     // the person's name, bytes as held
    int Index = -1;                       // the person's position in the merged roster; -1 for Deleted
    std::int32_t TheirInterval = 0;       // IntervalKept: theirs' interval, not taken
    std::string Key{};                    // OtherLines, OtherLinesKept: the key ("" for lines without one)
    std::vector<std::string> TheirLines{};  // OtherLinesKept: theirs' lines of that key, not taken
    std::optional<TBirthday> TheirBirthday{};  // BirthdayKept: theirs' birthday, not taken

    bool operator==(const TMergeNews&) const = default;
};

struct TMergeResult {
    TRoster Roster;
    // For each index of mine, the index of that person in Roster, or -1 where
    // the merge deleted them (TMergeKind::Deleted).
    std::vector<int> FromMine;
    // The items of theirs' persons first, in theirs' order, then those of
    // mine's others and of the persons theirs deleted, in mine's order.
    // Within a person: Added, Restored or NotDeleted first, then the fields
    // in the order above. Empty where nothing came in.
    std::vector<TMergeNews> Report;
};

// The three-way merge before a save: `base` is what the load read, `mine`
// the roster in memory, `theirs` what the file holds now. Persons are
// matched by name (bytes exactly), repeats of a name by their order among
// the repeats. The merged roster holds theirs' persons in theirs' order,
// then mine's others (added in mine, or deleted in theirs but changed in
// mine) in mine's order. Where mine and theirs are equal, the result is
// mine exactly and the report empty. A file that holds nobody where the load
// found persons is taken for one that lost its contents, not for everyone
// deleted there: the result is mine, reported as one Emptied item.
TMergeResult MergeRosters(const TRoster& base, const TRoster& mine, const TRoster& theirs);

// The two-way merge of a sync tool's conflict copy into `roster`: every
// person of either; for a person in both, roster's fields with the later of
// the two last contacts (a postponement in roster ends where the copy's
// later contact was recorded on or after the day it was made), the later of
// the two greeted birthdays, and the copy's birthday where roster has none.
// Roster's persons in its order, then the copy's others in the copy's order.
// The report holds Added, Contact, PostponementEnded and Birthday items.
TMergeResult MergeCopy(const TRoster& roster, const TRoster& copy);

} // namespace roster
