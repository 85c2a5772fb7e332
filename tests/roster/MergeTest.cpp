#include "roster/Merge.h"

#include "roster/Reminder.h"
#include "roster/RosterFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace roster;
using namespace std::string_literals;

namespace {

FormatSettings WithSeparator(char separator)
{
    FormatSettings settings;
    settings.DecimalSeparator = separator;
    return settings;
}

// Data-file text written short, one roster on one line: "; " ends a line,
// " | " a block. "Name Ann; LastContact 100 | Name Bob" is two persons; a
// missing line reads as its default (interval 0, no note).
std::string FileText(std::string_view text)
{
    std::string data;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.substr(i).starts_with(" | ")) {
            data += "\r\n\r\n";
            i += 2;
        } else if (text.substr(i).starts_with("; ")) {
            data += "\r\n";
            i += 1;
        } else {
            data += text[i];
        }
    }
    return data.empty() ? data : data + "\r\n\r\n";
}

TRoster RosterOf(std::string_view text, char separator = '.')
{
    TRoster roster;
    std::string tail;
    ReadRoster(FileText(text), WithSeparator(separator), roster, tail);
    EXPECT_EQ(tail, "");
    return roster;
}

// A roster as the data file writes it, in the short form above.
std::string Short(const TRoster& roster)
{
    std::string text = WriteRoster(roster, WithSeparator('.'));
    std::string shortText;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.substr(i).starts_with("\r\n\r\n")) {
            if (i + 4 < text.size())
                shortText += " | ";
            i += 3;
        } else if (text.substr(i).starts_with("\r\n")) {
            shortText += "; ";
            i += 1;
        } else {
            shortText += text[i];
        }
    }
    return shortText;
}

const char* KindName(TMergeKind kind)
{
    switch (kind) {
    case TMergeKind::Added: return "Added";
    case TMergeKind::Restored: return "Restored";
    case TMergeKind::Deleted: return "Deleted";
    case TMergeKind::NotDeleted: return "NotDeleted";
    case TMergeKind::Contact: return "Contact";
    case TMergeKind::LastContact: return "LastContact";
    case TMergeKind::Postponed: return "Postponed";
    case TMergeKind::PostponementEnded: return "PostponementEnded";
    case TMergeKind::Interval: return "Interval";
    case TMergeKind::IntervalKept: return "IntervalKept";
    case TMergeKind::Note: return "Note";
    case TMergeKind::NoteJoined: return "NoteJoined";
    case TMergeKind::Birthday: return "Birthday";
    case TMergeKind::BirthdayKept: return "BirthdayKept";
    case TMergeKind::OtherLines: return "OtherLines";
    case TMergeKind::OtherLinesKept: return "OtherLinesKept";
    case TMergeKind::Emptied: return "Emptied";
    }
    return "?";
}

// "Kind Name@index", with what the item carries besides: "IntervalKept
// Ann@0 40", "OtherLines Ann@0 Phone", "OtherLinesKept Ann@0 Phone [Phone 2]",
// "BirthdayKept Ann@0 --12-20";
// a Deleted item has no index. Items joined by ", ".
std::string ReportText(const std::vector<TMergeNews>& report)
{
    std::string text;
    for (const TMergeNews& news : report) {
        if (!text.empty())
            text += ", ";
        text += KindName(news.Kind);
        text += ' ' + news.Name;
        if (news.Index >= 0)
            text += '@' + std::to_string(news.Index);
        if (news.Kind == TMergeKind::IntervalKept)
            text += ' ' + std::to_string(news.TheirInterval);
        if (news.Kind == TMergeKind::OtherLines || news.Kind == TMergeKind::OtherLinesKept)
            text += ' ' + news.Key;
        if (news.Kind == TMergeKind::BirthdayKept)
            text += ' ' + (news.TheirBirthday ? BirthdayFileText(*news.TheirBirthday) : "none");
        if (news.Kind == TMergeKind::OtherLinesKept) {
            text += " [";
            for (std::size_t i = 0; i < news.TheirLines.size(); ++i)
                text += (i ? "; " : "") + news.TheirLines[i];
            text += ']';
        }
    }
    return text;
}

std::string MappingText(const std::vector<int>& fromMine)
{
    std::string text;
    for (const int index : fromMine)
        text += (text.empty() ? "" : " ") + std::to_string(index);
    return text;
}

// What every merge must hold, whatever the rows: each mine index leads to a
// person of that name, each item's index to the person it names, and no two
// mine persons to one.
void ExpectConsistent(const TRoster& mine, const TMergeResult& result)
{
    ASSERT_EQ(result.FromMine.size(), mine.Count());
    std::vector<bool> seen(result.Roster.Count());
    for (std::size_t m = 0; m < mine.Count(); ++m) {
        const int index = result.FromMine[m];
        if (index < 0)
            continue;
        ASSERT_LT(static_cast<std::size_t>(index), result.Roster.Count());
        EXPECT_EQ(result.Roster[static_cast<std::size_t>(index)].Name, mine[m].Name);
        EXPECT_FALSE(seen[static_cast<std::size_t>(index)]);
        seen[static_cast<std::size_t>(index)] = true;
    }
    for (const TMergeNews& news : result.Report) {
        if (news.Kind == TMergeKind::Deleted || news.Kind == TMergeKind::Emptied) {
            EXPECT_EQ(news.Index, -1);
            continue;
        }
        ASSERT_GE(news.Index, 0);
        ASSERT_LT(static_cast<std::size_t>(news.Index), result.Roster.Count());
        EXPECT_EQ(result.Roster[static_cast<std::size_t>(news.Index)].Name, news.Name);
    }
}

struct MergeRow {
    const char* what;
    std::string base;
    std::string mine;
    std::string theirs;
    std::string result;
    std::string fromMine;  // each mine index's index in the result
    std::string report;
};

// The base most rows start from: two persons never postponed.
const std::string Ann = "Name Ann; ContactInterval 30; LastContact 100";
const std::string Bob = "Name Bob; ContactInterval 20; LastContact 100";
const std::string AnnBob = Ann + " | " + Bob;

void ExpectMerge(const MergeRow& row)
{
    SCOPED_TRACE(row.what);
    const TRoster base = RosterOf(row.base);
    const TRoster mine = RosterOf(row.mine);
    const TRoster theirs = RosterOf(row.theirs);
    const TMergeResult result = MergeRosters(base, mine, theirs);
    EXPECT_EQ(Short(result.Roster), Short(RosterOf(row.result)));
    EXPECT_EQ(MappingText(result.FromMine), row.fromMine);
    EXPECT_EQ(ReportText(result.Report), row.report);
    ExpectConsistent(mine, result);
}

} // namespace

// One row per rule: each field changed on one side or on both, additions
// and deletions on either side, and what a rename becomes.
TEST(MergeRosters, FollowsOneRulePerRow)
{
    const MergeRow rows[] = {
        // Nothing changed, or one side only.
        {"nothing changed anywhere", AnnBob, AnnBob, AnnBob, AnnBob, "0 1", ""},
        {"theirs unchanged: mine as it is",
         AnnBob, "Name Ann; ContactInterval 5; LastContact 110 | Name Cid", AnnBob,
         "Name Ann; ContactInterval 5; LastContact 110 | Name Cid", "0 1", ""},
        {"mine unchanged: theirs as it is",
         AnnBob, AnnBob, "Name Ann; ContactInterval 5; LastContact 110 | Name Cid",
         "Name Ann; ContactInterval 5; LastContact 110 | Name Cid", "0 -1",
         "Contact Ann@0, Interval Ann@0, Added Cid@1, Deleted Bob"},

        // LastContact.
        {"a contact recorded in theirs",
         AnnBob, AnnBob, "Name Ann; ContactInterval 30; LastContact 110.25 | " + Bob,
         "Name Ann; ContactInterval 30; LastContact 110.25 | " + Bob, "0 1", "Contact Ann@0"},
        {"contacts on both sides: the later, mine's",
         AnnBob, "Name Ann; ContactInterval 30; LastContact 120 | " + Bob,
         "Name Ann; ContactInterval 30; LastContact 110 | " + Bob,
         "Name Ann; ContactInterval 30; LastContact 120 | " + Bob, "0 1", ""},
        {"contacts on both sides: the later, theirs'",
         AnnBob, "Name Ann; ContactInterval 30; LastContact 110 | " + Bob,
         "Name Ann; ContactInterval 30; LastContact 120 | " + Bob,
         "Name Ann; ContactInterval 30; LastContact 120 | " + Bob, "0 1", "Contact Ann@0"},
        {"theirs moved the last contact back, mine left it: theirs'",
         AnnBob, AnnBob, "Name Ann; ContactInterval 30; LastContact 90 | " + Bob,
         "Name Ann; ContactInterval 30; LastContact 90 | " + Bob, "0 1", "LastContact Ann@0"},
        {"mine moved it back, theirs recorded a contact: the later",
         AnnBob, "Name Ann; ContactInterval 30; LastContact 90 | " + Bob,
         "Name Ann; ContactInterval 30; LastContact 110 | " + Bob,
         "Name Ann; ContactInterval 30; LastContact 110 | " + Bob, "0 1", "Contact Ann@0"},

        // ContactInterval.
        {"interval changed in theirs",
         AnnBob, AnnBob, Ann + " | Name Bob; ContactInterval 7; LastContact 100",
         Ann + " | Name Bob; ContactInterval 7; LastContact 100", "0 1", "Interval Bob@1"},
        {"interval changed on both: mine's, theirs' reported",
         AnnBob, Ann + " | Name Bob; ContactInterval 14; LastContact 100",
         Ann + " | Name Bob; ContactInterval 7; LastContact 100",
         Ann + " | Name Bob; ContactInterval 14; LastContact 100", "0 1", "IntervalKept Bob@1 7"},
        {"interval changed on both to the same",
         AnnBob, Ann + " | Name Bob; ContactInterval 7; LastContact 100",
         Ann + " | Name Bob; ContactInterval 7; LastContact 100",
         Ann + " | Name Bob; ContactInterval 7; LastContact 100", "0 1", ""},

        // Note.
        {"note written in theirs",
         AnnBob, AnnBob, Ann + "; Note call back | " + Bob, Ann + "; Note call back | " + Bob, "0 1",
         "Note Ann@0"},
        {"note changed on both: mine's, an empty line, theirs'",
         Ann + "; Note old", Ann + "; Note mine", Ann + "; Note theirs",
         Ann + "; Note mine\\n\\ntheirs", "0", "NoteJoined Ann@0"},
        {"note added on both, mine's ending in a line break",
         Ann, Ann + "; Note mine\\n", Ann + "; Note theirs", Ann + "; Note mine\\n\\ntheirs", "0",
         "NoteJoined Ann@0"},
        {"theirs' note holds mine's: theirs' alone",
         Ann + "; Note old", Ann + "; Note old, new", Ann + "; Note before: old, new",
         Ann + "; Note before: old, new", "0", "Note Ann@0"},
        {"mine's note holds theirs': mine's alone",
         Ann + "; Note old", Ann + "; Note before: old, new", Ann + "; Note old, new",
         Ann + "; Note before: old, new", "0", ""},
        {"note emptied in mine, changed in theirs: theirs'",
         Ann + "; Note old", Ann, Ann + "; Note new", Ann + "; Note new", "0", "Note Ann@0"},
        {"note emptied in theirs, changed in mine: mine's",
         Ann + "; Note old", Ann + "; Note new", Ann, Ann + "; Note new", "0", ""},
        {"note emptied in theirs alone: emptied",
         Ann + "; Note old", Ann + "; Note old", Ann, Ann, "0", "Note Ann@0"},

        // Birthday, merged as the note is; theirs' kept out reported.
        {"birthday added in theirs",
         AnnBob, AnnBob, Ann + "; Birthday 1986-12-20 | " + Bob, Ann + "; Birthday 1986-12-20 | " + Bob, "0 1",
         "Birthday Ann@0"},
        {"birthday changed in mine alone: mine's",
         Ann + "; Birthday --12-20", Ann + "; Birthday 1986-12-20", Ann + "; Birthday --12-20",
         Ann + "; Birthday 1986-12-20", "0", ""},
        {"birthday removed in theirs alone: removed",
         Ann + "; Birthday --12-20", Ann + "; Birthday --12-20", Ann, Ann, "0", "Birthday Ann@0"},
        {"birthday changed on both: mine's, theirs' reported",
         Ann + "; Birthday --12-20", Ann + "; Birthday 1986-12-20", Ann + "; Birthday 1987-12-20",
         Ann + "; Birthday 1986-12-20", "0", "BirthdayKept Ann@0 1987-12-20"},
        {"birthday removed in mine, changed in theirs: theirs'",
         Ann + "; Birthday --12-20", Ann, Ann + "; Birthday 1986-12-20", Ann + "; Birthday 1986-12-20", "0",
         "Birthday Ann@0"},
        {"birthday removed in theirs, changed in mine: mine's",
         Ann + "; Birthday --12-20", Ann + "; Birthday 1986-12-20", Ann, Ann + "; Birthday 1986-12-20", "0", ""},
        {"birthday changed on both to the same", Ann, Ann + "; Birthday --12-20", Ann + "; Birthday --12-20",
         Ann + "; Birthday --12-20", "0", ""},

        // BirthdayGreeted: the later day, silently, whoever changed it.
        {"greeted later in theirs: taken, nothing said",
         Ann + "; Birthday --12-20; BirthdayGreeted 2025-12-20", Ann + "; Birthday --12-20; BirthdayGreeted 2025-12-20",
         Ann + "; Birthday --12-20; BirthdayGreeted 2026-12-13", Ann + "; Birthday --12-20; BirthdayGreeted 2026-12-13",
         "0", ""},
        {"greeted on both: the later, mine's",
         Ann + "; Birthday --12-20", Ann + "; Birthday --12-20; BirthdayGreeted 2026-12-20",
         Ann + "; Birthday --12-20; BirthdayGreeted 2026-12-13", Ann + "; Birthday --12-20; BirthdayGreeted 2026-12-20",
         "0", ""},
        {"greeted in theirs, a contact in mine: both",
         Ann + "; Birthday --12-20", "Name Ann; ContactInterval 30; LastContact 120; Birthday --12-20",
         Ann + "; Birthday --12-20; BirthdayGreeted 2026-12-13",
         "Name Ann; ContactInterval 30; LastContact 120; Birthday --12-20; BirthdayGreeted 2026-12-13", "0", ""},

        // RemindFrom: a postponement runs to the start of the day after it
        // was made (Postpone on day 100 gives 101).
        {"postponed in theirs",
         AnnBob, AnnBob, Ann + "; RemindFrom 101 | " + Bob, Ann + "; RemindFrom 101 | " + Bob, "0 1",
         "Postponed Ann@0"},
        {"postponed on both: the later, theirs'",
         Ann, Ann + "; RemindFrom 101", Ann + "; RemindFrom 103", Ann + "; RemindFrom 103", "0",
         "Postponed Ann@0"},
        {"postponed on both: the later, mine's",
         Ann, Ann + "; RemindFrom 103", Ann + "; RemindFrom 101", Ann + "; RemindFrom 103", "0", ""},
        {"theirs' contact on the day mine postponed ends it",
         Ann, Ann + "; RemindFrom 101", "Name Ann; ContactInterval 30; LastContact 100.75",
         "Name Ann; ContactInterval 30; LastContact 100.75", "0", "Contact Ann@0, PostponementEnded Ann@0"},
        {"theirs' contact before the day mine postponed leaves it",
         Ann, "Name Ann; ContactInterval 30; LastContact 100; RemindFrom 106",
         "Name Ann; ContactInterval 30; LastContact 102",
         "Name Ann; ContactInterval 30; LastContact 102; RemindFrom 106", "0", "Contact Ann@0"},
        {"mine's contact after theirs postponed ends it: nothing comes in",
         Ann, "Name Ann; ContactInterval 30; LastContact 104", Ann + "; RemindFrom 103",
         "Name Ann; ContactInterval 30; LastContact 104", "0", ""},
        {"theirs' Done ends the postponement both had",
         Ann + "; RemindFrom 101", Ann + "; RemindFrom 101", "Name Ann; ContactInterval 30; LastContact 100.5",
         "Name Ann; ContactInterval 30; LastContact 100.5", "0", "Contact Ann@0, PostponementEnded Ann@0"},
        {"mine's Done ends it, theirs postponed again before it",
         Ann + "; RemindFrom 101", "Name Ann; ContactInterval 30; LastContact 102.5",
         Ann + "; RemindFrom 103", "Name Ann; ContactInterval 30; LastContact 102.5", "0", ""},
        {"theirs postponed again after mine's Done: theirs' stands",
         Ann + "; RemindFrom 101", "Name Ann; ContactInterval 30; LastContact 100.5",
         Ann + "; RemindFrom 103", "Name Ann; ContactInterval 30; LastContact 100.5; RemindFrom 103", "0",
         "Postponed Ann@0"},
        {"a contact and a postponement made on one side stand together",
         Ann, "Name Ann; ContactInterval 0; LastContact 102.25; RemindFrom 103", Ann,
         "Name Ann; ContactInterval 0; LastContact 102.25; RemindFrom 103", "0", ""},

        // Lines of unknown keys, per key.
        {"a key added in theirs",
         Ann + "; Phone 1", Ann + "; Phone 1", Ann + "; Phone 1; Mail a@b", Ann + "; Phone 1; Mail a@b", "0",
         "OtherLines Ann@0 Mail"},
        {"one key changed on each side: both",
         Ann + "; Phone 1; Mail a@b", Ann + "; Phone 2; Mail a@b", Ann + "; Phone 1; Mail c@d",
         Ann + "; Phone 2; Mail c@d", "0", "OtherLines Ann@0 Mail"},
        {"one key changed on both: mine's, theirs' reported",
         Ann + "; Phone 1", Ann + "; Phone 2", Ann + "; Phone 3; Phone 4", Ann + "; Phone 2", "0",
         "OtherLinesKept Ann@0 Phone [Phone 3; Phone 4]"},
        {"a key removed in theirs",
         Ann + "; Phone 1; Mail a@b", Ann + "; Phone 1; Mail a@b", Ann + "; Mail a@b", Ann + "; Mail a@b",
         "0", "OtherLines Ann@0 Phone"},
        {"a key taken from theirs stays where mine had it, mine's lines in their order",
         Ann + "; Phone 1; Mail a@b; Phone 2", Ann + "; Phone 1; Mail x@y; Phone 2",
         Ann + "; Phone 1; Phone 3; Mail a@b", Ann + "; Phone 1; Phone 3; Mail x@y", "0",
         "OtherLines Ann@0 Phone"},
        {"lines without a key are one key",
         Ann + "; x", Ann + "; x", Ann + "; x; y", Ann + "; x; y", "0", "OtherLines Ann@0 "},

        // Persons added and deleted.
        {"added in theirs", AnnBob, AnnBob, AnnBob + " | Name Cid", AnnBob + " | Name Cid", "0 1",
         "Added Cid@2"},
        {"added in mine", AnnBob, AnnBob + " | Name Cid", AnnBob, AnnBob + " | Name Cid", "0 1 2", ""},
        {"added on both under one name: one person, merged with no base",
         AnnBob, AnnBob + " | Name Cid; ContactInterval 5; LastContact 200; Note a",
         AnnBob + " | Name Cid; ContactInterval 9; LastContact 201; Note b",
         AnnBob + " | Name Cid; ContactInterval 5; LastContact 201; Note a\\n\\nb", "0 1 2",
         "Contact Cid@2, IntervalKept Cid@2 9, NoteJoined Cid@2"},
        {"added on both with other birthdays: mine's, theirs' reported",
         AnnBob, AnnBob + " | Name Cid; Birthday --01-02", AnnBob + " | Name Cid; Birthday 1990-01-03",
         AnnBob + " | Name Cid; Birthday --01-02", "0 1 2", "BirthdayKept Cid@2 1990-01-03"},
        {"added on both, a birthday on theirs alone: theirs'",
         AnnBob, AnnBob + " | Name Cid", AnnBob + " | Name Cid; Birthday --01-03",
         AnnBob + " | Name Cid; Birthday --01-03", "0 1 2", "Birthday Cid@2"},
        {"deleted in theirs, unchanged in mine: deleted",
         AnnBob, AnnBob, Bob, Bob, "-1 0", "Deleted Ann"},
        {"deleted in theirs, a contact in mine: kept, mine's",
         AnnBob, "Name Ann; ContactInterval 30; LastContact 110 | " + Bob, Bob,
         Bob + " | Name Ann; ContactInterval 30; LastContact 110", "1 0", "NotDeleted Ann@1"},
        {"deleted in mine, unchanged in theirs: deleted", AnnBob, Bob, AnnBob, Bob, "0", ""},
        {"deleted in mine, a contact in theirs: kept, theirs'",
         AnnBob, Bob, "Name Ann; ContactInterval 30; LastContact 110 | " + Bob,
         "Name Ann; ContactInterval 30; LastContact 110 | " + Bob, "1", "Restored Ann@0"},
        {"deleted on both", AnnBob, Bob, Bob, Bob, "0", ""},

        // Order: theirs' order, then mine's others in mine's order.
        {"theirs' order, then mine's new persons and those theirs deleted",
         AnnBob + " | Name Cid", "Name Ann; ContactInterval 30; LastContact 101 | " + Bob + " | Name Cid | Name Eve",
         Bob + " | Name Cid | Name Dan",
         Bob + " | Name Cid | Name Dan | Name Ann; ContactInterval 30; LastContact 101 | Name Eve", "3 0 1 4",
         "Added Dan@2, NotDeleted Ann@3"},

        // A rename is a deletion of the old name and an addition of the new.
        {"renamed in mine, theirs unchanged: renamed",
         AnnBob, "Name Ann Lee; ContactInterval 30; LastContact 100 | " + Bob, AnnBob,
         Bob + " | Name Ann Lee; ContactInterval 30; LastContact 100", "1 0", ""},
        {"renamed in mine, a contact in theirs: both survive",
         AnnBob, "Name Ann Lee; ContactInterval 30; LastContact 100 | " + Bob,
         "Name Ann; ContactInterval 30; LastContact 110 | " + Bob,
         "Name Ann; ContactInterval 30; LastContact 110 | " + Bob +
             " | Name Ann Lee; ContactInterval 30; LastContact 100",
         "2 1", "Restored Ann@0"},
        {"renamed in theirs, a contact in mine: both survive",
         AnnBob, "Name Ann; ContactInterval 30; LastContact 110 | " + Bob,
         "Name Ann Lee; ContactInterval 30; LastContact 100 | " + Bob,
         "Name Ann Lee; ContactInterval 30; LastContact 100 | " + Bob +
             " | Name Ann; ContactInterval 30; LastContact 110",
         "2 1", "Added Ann Lee@0, NotDeleted Ann@2"},
        {"renamed on both to the same name",
         AnnBob, "Name Ann Lee; ContactInterval 30; LastContact 100 | " + Bob,
         Bob + " | Name Ann Lee; ContactInterval 30; LastContact 100",
         Bob + " | Name Ann Lee; ContactInterval 30; LastContact 100", "1 0", ""},

        // Repeats of a name, matched by their order among the repeats.
        {"a contact with the second of two Anns",
         "Name Ann; LastContact 1 | " + Bob + " | Name Ann; LastContact 2",
         "Name Ann; LastContact 1 | " + Bob + " | Name Ann; LastContact 2",
         "Name Ann; LastContact 1 | " + Bob + " | Name Ann; LastContact 9",
         "Name Ann; LastContact 1 | " + Bob + " | Name Ann; LastContact 9", "0 1 2", "Contact Ann@2"},
        {"a third Ann added on each side: one person, both notes",
         "Name Ann; LastContact 1 | Name Ann; LastContact 2",
         "Name Ann; LastContact 1 | Name Ann; LastContact 2 | Name Ann; LastContact 5; Note mine",
         "Name Ann; LastContact 1 | Name Ann; LastContact 2 | Name Ann; LastContact 7; Note theirs",
         "Name Ann; LastContact 1 | Name Ann; LastContact 2 | Name Ann; LastContact 7; Note mine\\n\\ntheirs",
         "0 1 2", "Contact Ann@2, NoteJoined Ann@2"},
        {"the first of two Anns deleted in mine: matched by order, the result is mine",
         "Name Ann; ContactInterval 30 | Name Ann; ContactInterval 40", "Name Ann; ContactInterval 40",
         "Name Ann; ContactInterval 30 | Name Ann; ContactInterval 40", "Name Ann; ContactInterval 40", "0", ""},

        // An empty side.
        {"empty base: the first start while the other computer made the file",
         "", "Name Ann; ContactInterval 30; LastContact 100 | Name Cid",
         "Name Ann; ContactInterval 30; LastContact 105 | " + Bob,
         "Name Ann; ContactInterval 30; LastContact 105 | " + Bob + " | Name Cid", "0 2",
         "Contact Ann@0, Added Bob@1"},
        // Taken for a file that lost its contents, not for everyone deleted there.
        {"empty theirs: the file emptied; mine kept whole",
         AnnBob, "Name Ann; ContactInterval 30; LastContact 110 | " + Bob, "",
         "Name Ann; ContactInterval 30; LastContact 110 | " + Bob, "0 1", "Emptied "},
        {"empty theirs after a first start here: nothing to keep from", "", "", "", "", "", ""},
        {"empty mine: everyone deleted here; what theirs changed stays",
         AnnBob, "", Ann + "; Note new | " + Bob, Ann + "; Note new", "", "Restored Ann@0"},
        {"all empty", "", "", "", "", "", ""},
    };
    for (const MergeRow& row : rows)
        ExpectMerge(row);
}

// Where mine and theirs hold the same, the merge is mine exactly, whatever
// the base, and says nothing.
TEST(MergeRosters, IdenticalMineAndTheirsGiveMineAndNoReport)
{
    const std::string both = "Name Ann; ContactInterval 3; LastContact 110.5; RemindFrom 111; Note a\\nb; Phone 1; x"
                             " | Name Ann; LastContact -0 | Name ; LastContact 1e-300 | Name Cid; Mail c";
    for (const std::string& base : {std::string(), AnnBob, both, "Name Ann; RemindFrom 1 | Name Cid; Mail d"s}) {
        SCOPED_TRACE(base);
        const TRoster mine = RosterOf(both);
        const TMergeResult result = MergeRosters(RosterOf(base), mine, RosterOf(both));
        EXPECT_EQ(Short(result.Roster), Short(mine));
        EXPECT_EQ(MappingText(result.FromMine), "0 1 2 3");
        EXPECT_EQ(ReportText(result.Report), "");
        EXPECT_TRUE(std::signbit(result.Roster[1].LastContact));
    }
}

// Doubles are equal when their bits are: a last contact differing from the
// base in its last bit is a change, and is taken bit for bit.
TEST(MergeRosters, ComparesDoublesBitForBit)
{
    const TRoster base = RosterOf(Ann + "; RemindFrom 101");
    TRoster theirs = RosterOf(Ann + "; RemindFrom 101");
    const DaySerial nextUp = std::nextafter(100.0, 200.0);
    theirs[0].LastContact = nextUp;
    const TMergeResult result = MergeRosters(base, RosterOf(Ann + "; RemindFrom 101"), theirs);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(result.Roster[0].LastContact), std::bit_cast<std::uint64_t>(nextUp));
    EXPECT_EQ(ReportText(result.Report), "Contact Ann@0");

    // -0 and 0 differ as read: theirs' -0 is theirs' change.
    TRoster negative = RosterOf("Name Z; LastContact -0");
    const TMergeResult zero = MergeRosters(RosterOf("Name Z; LastContact 0"), RosterOf("Name Z; LastContact 0"), negative);
    EXPECT_TRUE(std::signbit(zero.Roster[0].LastContact));
    EXPECT_EQ(ReportText(zero.Report), "LastContact Z@0");
}

// The other computer writes its own decimal separator: its file reads all the
// same, and only what it changed comes in.
TEST(MergeRosters, TheirsWrittenUnderTheOtherDecimalSeparatorMerges)
{
    const std::string text = "Name Ann; ContactInterval 30; LastContact 46300.375; RemindFrom 46301"
                             " | Name Bob; ContactInterval 20; LastContact 46290.123456789";
    for (const char mineSeparator : {'.', ','}) {
        SCOPED_TRACE(mineSeparator);
        const char theirSeparator = mineSeparator == '.' ? ',' : '.';
        // What this computer loaded, as its own last save wrote it.
        const std::string myFile = WriteRoster(RosterOf(text), WithSeparator(mineSeparator));
        TRoster base;
        TRoster mine;
        std::string tail;
        ReadRoster(myFile, WithSeparator(mineSeparator), base, tail);
        ReadRoster(myFile, WithSeparator(mineSeparator), mine, tail);
        RecordContact(mine[1], 46301.5);
        // The other computer recorded a contact with Ann and saved.
        TRoster other = RosterOf(text);
        RecordContact(other[0], 46300.75);
        const std::string theirFile = WriteRoster(other, WithSeparator(theirSeparator));
        ASSERT_NE(theirFile.find(std::string("46300") + theirSeparator + "75"), std::string::npos);
        TRoster theirs;
        ReadRoster(theirFile, WithSeparator(mineSeparator), theirs, tail);
        ASSERT_EQ(theirs.Count(), 2u);

        const TMergeResult result = MergeRosters(base, mine, theirs);
        EXPECT_EQ(ReportText(result.Report), "Contact Ann@0, PostponementEnded Ann@0");
        EXPECT_EQ(Short(result.Roster), "Name Ann; ContactInterval 30; LastContact 46300.75"
                                        " | Name Bob; ContactInterval 20; LastContact 46301.5");
    }
}

struct CopyRow {
    const char* what;
    std::string roster;
    std::string copy;
    std::string result;
    std::string report;
};

// A sync tool's conflict copy: every person of either, the later contact,
// the rest from the roster.
TEST(MergeCopy, TakesEveryPersonAndTheLaterContact)
{
    const CopyRow rows[] = {
        {"the same", AnnBob, AnnBob, AnnBob, ""},
        {"a later contact in the copy, the rest from the roster",
         AnnBob, "Name Ann; ContactInterval 9; LastContact 110; Note copy; Phone 2 | " + Bob,
         "Name Ann; ContactInterval 30; LastContact 110 | " + Bob, "Contact Ann@0"},
        {"an earlier contact in the copy", "Name Ann; ContactInterval 30; LastContact 110", Ann,
         "Name Ann; ContactInterval 30; LastContact 110", ""},
        {"persons of either, the roster's order first",
         Bob + " | Name Cid", "Name Dan | " + Ann + " | " + Bob,
         Bob + " | Name Cid | Name Dan | " + Ann, "Added Dan@2, Added Ann@3"},
        {"the copy's later contact ends a postponement made that day or before",
         Ann + "; RemindFrom 101", "Name Ann; ContactInterval 30; LastContact 100.5",
         "Name Ann; ContactInterval 30; LastContact 100.5", "Contact Ann@0, PostponementEnded Ann@0"},
        {"a postponement made after the copy's contact stays",
         "Name Ann; ContactInterval 30; LastContact 100; RemindFrom 106", "Name Ann; ContactInterval 30; LastContact 102",
         "Name Ann; ContactInterval 30; LastContact 102; RemindFrom 106", "Contact Ann@0"},
        {"repeats matched by order",
         "Name A; LastContact 1 | Name A; LastContact 5", "Name A; LastContact 3 | Name A; LastContact 4 | Name A; LastContact 6",
         "Name A; LastContact 3 | Name A; LastContact 5 | Name A; LastContact 6", "Contact A@0, Added A@2"},
        {"the later greeting from the copy, the birthday from the roster",
         Ann + "; Birthday --12-20; BirthdayGreeted 2026-12-13", Ann + "; Birthday --12-21; BirthdayGreeted 2026-12-20",
         Ann + "; Birthday --12-20; BirthdayGreeted 2026-12-20", ""},
        {"a birthday known only in the copy is taken",
         AnnBob, Ann + "; Birthday 1986-12-20 | " + Bob, Ann + "; Birthday 1986-12-20 | " + Bob, "Birthday Ann@0"},
        {"the roster's later greeting stays",
         Ann + "; Birthday --12-20; BirthdayGreeted 2026-12-20", Ann + "; Birthday --12-20; BirthdayGreeted 2026-12-13",
         Ann + "; Birthday --12-20; BirthdayGreeted 2026-12-20", ""},
        {"empty roster", "", AnnBob, AnnBob, "Added Ann@0, Added Bob@1"},
        {"empty copy", AnnBob, "", AnnBob, ""},
    };
    for (const CopyRow& row : rows) {
        SCOPED_TRACE(row.what);
        const TRoster roster = RosterOf(row.roster);
        const TMergeResult result = MergeCopy(roster, RosterOf(row.copy));
        EXPECT_EQ(Short(result.Roster), Short(RosterOf(row.result)));
        EXPECT_EQ(ReportText(result.Report), row.report);
        ExpectConsistent(roster, result);
        for (std::size_t i = 0; i < roster.Count(); ++i)
            EXPECT_EQ(result.FromMine[i], static_cast<int>(i));
    }
}

namespace {

// Generated rosters: a base of a few names (some repeated), and two sides
// edited from it as the program edits a roster: Done, Later, the person
// dialog's changes, deletions, additions.
class Editor {
public:
    explicit Editor(std::uint64_t seed) : random_(seed) {}

    std::uint64_t Next(std::uint64_t bound) { return random_() % bound; }

    std::string Name() { return std::string(1, static_cast<char>('A' + Next(6))); }

    TRoster Base()
    {
        TRoster roster;
        for (std::uint64_t i = Next(8); i > 0; --i) {
            auto person = std::make_unique<TPerson>();
            person->Name = Name();
            person->Interval = static_cast<std::int32_t>(Next(3));
            person->LastContact = static_cast<double>(100 + Next(5));
            if (Next(4) == 0)
                person->RemindFrom = person->LastContact + 1.0;
            if (Next(3) == 0)
                person->Note = "n" + std::to_string(Next(3));
            if (Next(3) == 0)
                person->OtherLines.push_back("K" + std::to_string(Next(2)) + " v" + std::to_string(Next(3)));
            roster.Add(std::move(person));
        }
        return roster;
    }

    TRoster Edited(const TRoster& base)
    {
        TRoster roster;
        for (std::size_t i = 0; i < base.Count(); ++i)
            roster.Add(std::make_unique<TPerson>(base[i]));
        for (std::uint64_t edits = Next(5); edits > 0; --edits) {
            const std::uint64_t what = Next(8);
            if (what == 0 || roster.Count() == 0) {
                roster.Add(NewPerson(Name(), static_cast<double>(100 + Next(10))));
                continue;
            }
            const std::size_t at = static_cast<std::size_t>(Next(roster.Count()));
            TPerson& person = roster[at];
            const DaySerial now = static_cast<double>(105 + Next(5)) + static_cast<double>(Next(4)) / 4.0;
            switch (what) {
            case 1: roster.Extract(at); break;
            case 2: RecordContact(person, now); break;
            case 3: Postpone(person, now); break;
            case 4: person.Interval = static_cast<std::int32_t>(Next(5)); break;
            case 5: person.Note += "m" + std::to_string(Next(3)); break;
            case 6: person.OtherLines.push_back("K" + std::to_string(Next(2)) + " w" + std::to_string(Next(3))); break;
            default: person.LastContact = static_cast<double>(95 + Next(5)); break;
            }
        }
        return roster;
    }

private:
    std::mt19937_64 random_;
};

// The k-th person of each name, as a key.
std::map<std::pair<std::string, int>, const TPerson*> ByName(const TRoster& roster)
{
    std::map<std::pair<std::string, int>, const TPerson*> persons;
    std::map<std::string, int> seen;
    for (std::size_t i = 0; i < roster.Count(); ++i)
        persons[{roster[i].Name, seen[roster[i].Name]++}] = &roster[i];
    return persons;
}

// A roster's persons in the short form, sorted: the same persons in any order.
std::vector<std::string> Sorted(const TRoster& roster)
{
    std::vector<std::string> persons;
    for (std::size_t i = 0; i < roster.Count(); ++i) {
        TRoster one;
        one.Add(std::make_unique<TPerson>(roster[i]));
        persons.push_back(Short(one));
    }
    std::sort(persons.begin(), persons.end());
    return persons;
}

} // namespace

// The rules' promises on generated rosters: no contact recorded on either
// side is lost; a side left as it was gives the other side's roster (but an
// emptied theirs); mine
// and theirs alike give mine, and nothing is reported.
TEST(MergeRosters, GeneratedEditsKeepEveryContact)
{
    Editor editor(11);
    for (int round = 0; round < 3000; ++round) {
        const TRoster base = editor.Base();
        const TRoster mine = editor.Edited(base);
        const TRoster theirs = editor.Edited(base);
        SCOPED_TRACE("base " + Short(base) + "\nmine " + Short(mine) + "\ntheirs " + Short(theirs));

        const TMergeResult result = MergeRosters(base, mine, theirs);
        ExpectConsistent(mine, result);
        // Every contact recorded on either side (a last contact that is new
        // or later than the base's) is held by a person of that name.
        std::map<std::string, std::vector<DaySerial>> merged;
        for (std::size_t i = 0; i < result.Roster.Count(); ++i)
            merged[result.Roster[i].Name].push_back(result.Roster[i].LastContact);
        const auto before = ByName(base);
        for (const TRoster* side : {&mine, &theirs}) {
            for (const auto& [key, person] : ByName(*side)) {
                const auto was = before.find(key);
                if (was != before.end() && !(person->LastContact > was->second->LastContact))
                    continue;
                bool kept = false;
                for (const DaySerial contact : merged[key.first])
                    kept = kept || contact >= person->LastContact;
                EXPECT_TRUE(kept) << "lost a contact with " << key.first << " #" << key.second;
            }
        }

        const TMergeResult same = MergeRosters(base, mine, mine);
        ASSERT_EQ(Short(same.Roster), Short(mine));
        ASSERT_EQ(ReportText(same.Report), "");
        // Theirs left as it was: mine's persons, in base order where a
        // deletion among repeats of a name moved a repeat forward.
        const TMergeResult theirsUnchanged = MergeRosters(base, mine, base);
        ASSERT_EQ(Sorted(theirsUnchanged.Roster), Sorted(mine));
        // Where theirs emptied the file, mine is kept instead.
        const TMergeResult mineUnchanged = MergeRosters(base, base, theirs);
        ASSERT_EQ(Short(mineUnchanged.Roster), Short(theirs.Count() == 0 ? base : theirs));
    }
}
