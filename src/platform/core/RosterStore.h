// The roster's one data file: read whole at start, written whole at each
// save. What a load could not read is kept and written back after the
// roster, and a file that is there but could not be read (or a link to one
// that is missing) is never replaced by the little a run then holds. Used
// only while the program holds its one-run lock on the file: a save removes
// what killed saves left beside it.
// The file may lie in a folder a sync tool keeps in step with another
// computer's Pelnor: what the file holds when it is no longer what this run
// last read or wrote is merged into the roster (three ways, from what was
// last read), before every save and whenever the windows ask, so that no
// change made there is written over unseen.
#pragma once

#include "roster/Merge.h"
#include "roster/Roster.h"

#include <QCoreApplication>

#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// What a merge brought into the roster from the file as another computer
// left it.
struct TFileMerge {
    // Each person's position before the merge → after it; -1 where the other
    // computer deleted them.
    std::vector<int> FromMine;
    std::vector<roster::TMergeNews> Report;
};

class TRosterStore {
    Q_DECLARE_TR_FUNCTIONS(platform::TRosterStore)

public:
    explicit TRosterStore(std::string path) : path_(std::move(path)) {}

    const std::string& Path() const noexcept { return path_; }

    // Reads the file into `persons` (the user's formats); throws what failed,
    // the persons read before it staying in `persons`. Where nothing at all
    // is at the path (a first start) it throws "File not found"; where
    // something is there that cannot be read, the error says what and why.
    void Load(roster::TRoster& persons);
    // Merges into `persons` what the file holds where that is no longer what
    // this run last read or wrote; nothing otherwise (nor where the file is
    // gone or could not be read at the load). Throws, `persons` unchanged,
    // where the file cannot be read now or holds a value that does not
    // convert.
    std::optional<TFileMerge> Refresh(roster::TRoster& persons);
    // Refreshes, then replaces the file with `persons` and the unread rest;
    // where the file changes again while the new bytes are written, merges
    // that too, a few times at most. Throws the load's error instead where
    // the file could not be read. Leftovers of killed saves go only where the
    // load found the file: beside a missing one, a leftover may hold the
    // user's last roster.
    std::optional<TFileMerge> Save(roster::TRoster& persons);

    // Where the load stopped at a value that does not convert: how many
    // lines of the file, from that value's block on, are kept unread (and
    // so are in no export of the roster held); 0 where nothing was left
    // unread, or a merge has read the file whole since.
    std::size_t UnreadLines() const noexcept { return unreadLines_; }

    // Whether writing `path` would write over the data file (by any path or
    // link to it) or over one of its saves' temporary files.
    bool Holds(const std::string& path) const noexcept;

private:
    // The file's bytes now; nothing where nothing is there.
    std::optional<std::string> ReadNow() const;
    // Merges `now` (the file's bytes, or nothing there) into `persons` where
    // it is not the base, and makes it the base.
    std::optional<TFileMerge> MergeIn(roster::TRoster& persons, std::optional<std::string> now);

    std::string path_;
    // What this run last read or wrote: the base of a merge. Nothing where
    // the file was not there.
    std::optional<std::string> baseBytes_;
    std::string unreadTail_;
    std::size_t unreadLines_ = 0;
    std::exception_ptr unreadable_;  // why a file that is there could not be read
    bool foundFile_ = false;
};

} // namespace platform
