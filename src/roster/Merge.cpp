#include "roster/Merge.h"

#include <bit>
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace roster {

namespace {

using TLines = std::vector<std::string>;

// Doubles are the same when their bits are: as read, NaN and -0 included.
bool Same(double a, double b) noexcept
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool Same(const std::optional<double>& a, const std::optional<double>& b) noexcept
{
    return a.has_value() == b.has_value() && (!a || Same(*a, *b));
}

bool SamePerson(const TPerson& a, const TPerson& b)
{
    return a.Name == b.Name && a.Interval == b.Interval && Same(a.LastContact, b.LastContact)
        && Same(a.RemindFrom, b.RemindFrom) && a.Note == b.Note && a.Birthday == b.Birthday
        && Same(a.BirthdayGreeted, b.BirthdayGreeted) && a.OtherLines == b.OtherLines;
}

std::unique_ptr<TPerson> CopyOf(const TPerson& person)
{
    return std::make_unique<TPerson>(person);
}

// A roster's persons by name: the position of the k-th person of a name, and
// which of its name's repeats each person is, both in constant time.
class TNameIndex {
public:
    explicit TNameIndex(const TRoster& roster)
    {
        const std::size_t count = roster.Count();
        groups_.reserve(count);
        ordinal_.resize(count);
        std::vector<std::uint32_t> groupOf(count);
        std::vector<std::uint32_t> sizes;
        for (std::size_t i = 0; i < count; ++i) {
            const auto [at, added] = groups_.try_emplace(roster[i].Name, static_cast<std::uint32_t>(sizes.size()));
            if (added)
                sizes.push_back(0);
            groupOf[i] = at->second;
            ordinal_[i] = sizes[at->second]++;
        }
        start_.resize(sizes.size() + 1);
        for (std::size_t g = 0; g < sizes.size(); ++g)
            start_[g + 1] = start_[g] + sizes[g];
        members_.resize(count);
        for (std::size_t i = 0; i < count; ++i)
            members_[start_[groupOf[i]] + ordinal_[i]] = static_cast<std::uint32_t>(i);
    }

    // Which repeat of its name the person at `index` is: 0 for the first.
    std::uint32_t Ordinal(std::size_t index) const { return ordinal_[index]; }

    // The position of the `ordinal`-th person named `name`, or -1.
    int Find(std::string_view name, std::uint32_t ordinal) const
    {
        const auto at = groups_.find(name);
        if (at == groups_.end())
            return -1;
        const std::uint32_t g = at->second;
        if (ordinal >= start_[g + 1] - start_[g])
            return -1;
        return static_cast<int>(members_[start_[g] + ordinal]);
    }

private:
    std::unordered_map<std::string_view, std::uint32_t> groups_;  // name → its group
    std::vector<std::uint32_t> start_;    // group → its first entry in members_
    std::vector<std::uint32_t> members_;  // positions, grouped by name, in roster order
    std::vector<std::uint32_t> ordinal_;  // position → repeat of its name
};

// The key of a line of OtherLines: the text before its first space; a line
// without a space has none ("").
std::string_view KeyOf(std::string_view line)
{
    const std::size_t space = line.find(' ');
    return space == std::string_view::npos ? std::string_view() : line.substr(0, space);
}

TLines LinesOf(const TLines& lines, std::string_view key)
{
    TLines of;
    for (const std::string& line : lines)
        if (KeyOf(line) == key)
            of.push_back(line);
    return of;
}

// Two notes in one, each readable: `first`, an empty line, `second`.
std::string JoinedNotes(const std::string& first, const std::string& second)
{
    std::string joined = first;
    const std::size_t breaks = joined.ends_with("\n\n") ? 2 : joined.ends_with('\n') ? 1 : 0;
    joined.append(2 - breaks, '\n');
    joined += second;
    return joined;
}

// A birthday greeted on either side was greeted: the later day counts,
// and there is nothing to tell.
void TakeLaterGreeting(TPerson& merged, const TPerson& other)
{
    if (other.BirthdayGreeted && (!merged.BirthdayGreeted || *other.BirthdayGreeted > *merged.BirthdayGreeted))
        merged.BirthdayGreeted = other.BirthdayGreeted;
}

// The merge of one person held by mine and by theirs, with the base's
// version where there is one (none: added on both sides).
class TPersonMerge {
public:
    TPersonMerge(const TPerson* base, const TPerson& mine, const TPerson& theirs, int index,
                 std::vector<TMergeNews>& report)
        : base_(base), mine_(mine), theirs_(theirs), index_(index), report_(report)
    {
    }

    std::unique_ptr<TPerson> Merged()
    {
        auto merged = CopyOf(mine_);
        if (SamePerson(mine_, theirs_))
            return merged;
        MergeLastContact(*merged);
        MergeRemindFrom(*merged);
        MergeInterval(*merged);
        MergeNote(*merged);
        MergeBirthday(*merged);
        TakeLaterGreeting(*merged, theirs_);
        MergeOtherLines(*merged);
        return merged;
    }

private:
    TMergeNews& News(TMergeKind kind)
    {
        report_.push_back({kind, mine_.Name, index_});
        return report_.back();
    }

    // Whether a side's last contact differs from the base's: a contact
    // recorded there (or a date typed). Without a base, every side's has.
    bool Moved(const TPerson& side) const
    {
        return !base_ || !Same(base_->LastContact, side.LastContact);
    }

    void MergeLastContact(TPerson& merged)
    {
        const DaySerial mine = mine_.LastContact;
        const DaySerial theirs = theirs_.LastContact;
        if (Same(mine, theirs) || !Moved(theirs_))
            return;
        if (!Moved(mine_)) {
            merged.LastContact = theirs;
            News(theirs > mine ? TMergeKind::Contact : TMergeKind::LastContact);
        } else if (theirs > mine) {
            merged.LastContact = theirs;
            News(TMergeKind::Contact);
        }
    }

    // Whether `holder`'s postponement `from` ends by `other`'s contact: one
    // recorded there (moved from the base), later than the holder's own, on
    // or after the day the postponement was made (a postponement runs to the
    // start of the day after it was made). Where `other` holds the same
    // postponement, it saw its own contact and kept it.
    bool Ended(DaySerial from, const TPerson& holder, const TPerson& other) const
    {
        return Moved(other) && other.LastContact > holder.LastContact && other.LastContact >= from - 1.0
            && !Same(other.RemindFrom, from);
    }

    void MergeRemindFrom(TPerson& merged)
    {
        const std::optional<DaySerial> base = base_ ? base_->RemindFrom : std::nullopt;
        const bool mineChanged = !Same(base, mine_.RemindFrom);
        const bool theirsChanged = !Same(base, theirs_.RemindFrom);
        // A side's postponement counts unless that side left the base's and
        // the other changed it; it survives unless the other side's contact
        // ends it; the later of those that survive.
        std::optional<DaySerial> from;
        const auto candidate = [&](const TPerson& holder, const TPerson& other, bool counts) {
            if (counts && holder.RemindFrom && !Ended(*holder.RemindFrom, holder, other)
                && (!from || *holder.RemindFrom > *from))
                from = holder.RemindFrom;
        };
        candidate(mine_, theirs_, mineChanged || !theirsChanged);
        candidate(theirs_, mine_, theirsChanged || !mineChanged);
        if (Same(from, mine_.RemindFrom))
            return;
        merged.RemindFrom = from;
        News(from ? TMergeKind::Postponed : TMergeKind::PostponementEnded);
    }

    void MergeInterval(TPerson& merged)
    {
        if (mine_.Interval == theirs_.Interval || (base_ && theirs_.Interval == base_->Interval))
            return;
        if (base_ && mine_.Interval == base_->Interval) {
            merged.Interval = theirs_.Interval;
            News(TMergeKind::Interval);
        } else {
            News(TMergeKind::IntervalKept).TheirInterval = theirs_.Interval;
        }
    }

    // Without a base, a side's note counts as changed from none.
    void MergeNote(TPerson& merged)
    {
        const std::string none;
        const std::string& base = base_ ? base_->Note : none;
        const std::string& mine = mine_.Note;
        const std::string& theirs = theirs_.Note;
        if (mine == theirs || theirs == base || (mine != base && mine.find(theirs) != std::string::npos))
            return;
        if (mine == base || theirs.find(mine) != std::string::npos) {
            merged.Note = theirs;
            News(TMergeKind::Note);
        } else {
            merged.Note = JoinedNotes(mine, theirs);
            News(TMergeKind::NoteJoined);
        }
    }

    // As a note: one side's change taken; a birthday removed on one side
    // and changed on the other, the change; changed on both, mine's, theirs'
    // reported. Without a base, a side's birthday counts as added there.
    void MergeBirthday(TPerson& merged)
    {
        const std::optional<TBirthday> none;
        const std::optional<TBirthday>& base = base_ ? base_->Birthday : none;
        const std::optional<TBirthday>& mine = mine_.Birthday;
        const std::optional<TBirthday>& theirs = theirs_.Birthday;
        if (mine == theirs || theirs == base || (mine != base && !theirs))
            return;
        if (mine == base || !mine) {
            merged.Birthday = theirs;
            News(TMergeKind::Birthday);
        } else {
            News(TMergeKind::BirthdayKept).TheirBirthday = theirs;
        }
    }

    // Per key, as a field whose value is all the lines of that key in their
    // order. Without a base, a side's key counts as added there.
    void MergeOtherLines(TPerson& merged)
    {
        const TLines none;
        const TLines& base = base_ ? base_->OtherLines : none;
        const TLines& mine = mine_.OtherLines;
        const TLines& theirs = theirs_.OtherLines;
        if (mine == theirs || theirs == base)
            return;

        struct TChoice {
            std::string_view Key;
            TLines Lines;
            bool Mine;  // mine's lines of the key, left where they stand
            bool Written = false;
        };
        std::vector<TChoice> choices;
        bool allTheirs = true;  // every key's lines are theirs'
        const auto choose = [&](std::string_view key) {
            for (const TChoice& choice : choices)
                if (choice.Key == key)
                    return;
            TLines mineLines = LinesOf(mine, key);
            TLines theirLines = LinesOf(theirs, key);
            if (mineLines == theirLines) {
                choices.push_back({key, std::move(mineLines), true});
            } else if (theirLines == LinesOf(base, key)) {
                allTheirs = false;
                choices.push_back({key, std::move(mineLines), true});
            } else if (mineLines == LinesOf(base, key)) {
                News(TMergeKind::OtherLines).Key = key;
                choices.push_back({key, std::move(theirLines), false});
            } else {
                allTheirs = false;
                TMergeNews& news = News(TMergeKind::OtherLinesKept);
                news.Key = key;
                news.TheirLines = std::move(theirLines);
                choices.push_back({key, std::move(mineLines), true});
            }
        };
        for (const std::string& line : mine)
            choose(KeyOf(line));
        for (const std::string& line : theirs)
            choose(KeyOf(line));
        if (allTheirs) {
            merged.OtherLines = theirs;
            return;
        }

        // Mine's lines where they stand; a key taken from theirs where its
        // first line stood in mine, or after them where mine had none.
        TLines lines;
        const auto find = [&](std::string_view key) -> TChoice& {
            for (TChoice& choice : choices)
                if (choice.Key == key)
                    return choice;
            return choices.front();  // not reached: every key was chosen
        };
        for (const std::string& line : mine) {
            TChoice& choice = find(KeyOf(line));
            if (choice.Mine) {
                lines.push_back(line);
            } else if (!choice.Written) {
                lines.insert(lines.end(), choice.Lines.begin(), choice.Lines.end());
                choice.Written = true;
            }
        }
        for (TChoice& choice : choices) {
            if (!choice.Mine && !choice.Written)
                lines.insert(lines.end(), choice.Lines.begin(), choice.Lines.end());
        }
        merged.OtherLines = std::move(lines);
    }

    const TPerson* base_;
    const TPerson& mine_;
    const TPerson& theirs_;
    int index_;
    std::vector<TMergeNews>& report_;
};

TMergeNews NewsOf(TMergeKind kind, const TPerson& person, int index)
{
    return {kind, person.Name, index};
}

} // namespace

TMergeResult MergeRosters(const TRoster& base, const TRoster& mine, const TRoster& theirs)
{
    const TNameIndex baseIndex(base);
    const TNameIndex mineIndex(mine);
    const TNameIndex theirsIndex(theirs);
    TMergeResult result;
    // A sync tool's or a disk's accident empties a file far more often than
    // a user deletes every person one by one; this side has them all.
    if (theirs.Count() == 0 && base.Count() > 0 && mine.Count() > 0) {
        for (std::size_t m = 0; m < mine.Count(); ++m) {
            result.FromMine.push_back(static_cast<int>(m));
            result.Roster.Add(CopyOf(mine[m]));
        }
        result.Report.push_back({TMergeKind::Emptied, {}, -1});
        return result;
    }
    result.FromMine.assign(mine.Count(), -1);
    std::vector<bool> mineTaken(mine.Count());

    // Theirs' persons in theirs' order, merged with mine's where mine has them.
    for (std::size_t t = 0; t < theirs.Count(); ++t) {
        const TPerson& person = theirs[t];
        const std::uint32_t ordinal = theirsIndex.Ordinal(t);
        const int b = baseIndex.Find(person.Name, ordinal);
        const int m = mineIndex.Find(person.Name, ordinal);
        const int index = static_cast<int>(result.Roster.Count());
        if (m >= 0) {
            mineTaken[static_cast<std::size_t>(m)] = true;
            result.FromMine[static_cast<std::size_t>(m)] = index;
            const TPerson* was = b >= 0 ? &base[static_cast<std::size_t>(b)] : nullptr;
            result.Roster.Add(TPersonMerge(was, mine[static_cast<std::size_t>(m)], person, index, result.Report).Merged());
        } else if (b < 0) {
            result.Report.push_back(NewsOf(TMergeKind::Added, person, index));
            result.Roster.Add(CopyOf(person));
        } else if (!SamePerson(base[static_cast<std::size_t>(b)], person)) {
            result.Report.push_back(NewsOf(TMergeKind::Restored, person, index));
            result.Roster.Add(CopyOf(person));
        }
        // Else deleted in mine and left as it was in theirs: gone.
    }

    // Mine's others in mine's order: added in mine, or deleted in theirs.
    for (std::size_t m = 0; m < mine.Count(); ++m) {
        if (mineTaken[m])
            continue;
        const TPerson& person = mine[m];
        const int b = baseIndex.Find(person.Name, mineIndex.Ordinal(m));
        if (b >= 0 && SamePerson(base[static_cast<std::size_t>(b)], person)) {
            result.Report.push_back(NewsOf(TMergeKind::Deleted, person, -1));
            continue;
        }
        const int index = static_cast<int>(result.Roster.Count());
        result.FromMine[m] = index;
        if (b >= 0)
            result.Report.push_back(NewsOf(TMergeKind::NotDeleted, person, index));
        result.Roster.Add(CopyOf(person));
    }
    return result;
}

TMergeResult MergeCopy(const TRoster& roster, const TRoster& copy)
{
    const TNameIndex rosterIndex(roster);
    const TNameIndex copyIndex(copy);
    TMergeResult result;
    result.FromMine.resize(roster.Count());
    std::vector<bool> copyTaken(copy.Count());

    for (std::size_t r = 0; r < roster.Count(); ++r) {
        const int index = static_cast<int>(r);
        auto person = CopyOf(roster[r]);
        const int c = copyIndex.Find(person->Name, rosterIndex.Ordinal(r));
        if (c >= 0) {
            const TPerson& other = copy[static_cast<std::size_t>(c)];
            copyTaken[static_cast<std::size_t>(c)] = true;
            TakeLaterGreeting(*person, other);
            // What the copy holds that the roster lacks: a birthday known
            // only there, as a re-import gives one; a birthday set here stays.
            if (!person->Birthday && other.Birthday) {
                person->Birthday = other.Birthday;
                result.Report.push_back(NewsOf(TMergeKind::Birthday, *person, index));
            }
            if (other.LastContact > person->LastContact) {
                person->LastContact = other.LastContact;
                result.Report.push_back(NewsOf(TMergeKind::Contact, *person, index));
                if (person->RemindFrom && other.LastContact >= *person->RemindFrom - 1.0
                    && !Same(other.RemindFrom, person->RemindFrom)) {
                    person->RemindFrom.reset();
                    result.Report.push_back(NewsOf(TMergeKind::PostponementEnded, *person, index));
                }
            }
        }
        result.FromMine[r] = index;
        result.Roster.Add(std::move(person));
    }
    for (std::size_t c = 0; c < copy.Count(); ++c) {
        if (copyTaken[c])
            continue;
        result.Report.push_back(NewsOf(TMergeKind::Added, copy[c], static_cast<int>(result.Roster.Count())));
        result.Roster.Add(CopyOf(copy[c]));
    }
    return result;
}

} // namespace roster
