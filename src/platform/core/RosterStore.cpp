#include "platform/core/RosterStore.h"

#include "platform/core/Environment.h"
#include "platform/core/FileStore.h"
#include "platform/core/FileStoreTempName.h"
#include "platform/core/MessageText.h"
#include "platform/core/PathBytes.h"
#include "roster/Errors.h"
#include "roster/RosterFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <new>
#include <string_view>
#include <optional>

namespace platform {
namespace {

QString Shown(const std::string& path)
{
    return QDir::toNativeSeparators(PathText(path));
}

// Why the data file could not be read, for the second paragraph of the box.
QString Reason(const std::string& path, int errorCode)
{
    const TPathState state = PathStateOf(path);
    switch (state.Kind) {
    case TPathKind::BrokenLink:
        return state.Target.empty()
            ? TRosterStore::tr("%1 is a link to a file that is not there (a folder not synced yet, or a drive not "
                 "connected?).").arg(Shown(path))
            : TRosterStore::tr("%1 is a link to %2, which is not there (a folder not synced yet, or a drive not "
                 "connected?).").arg(Shown(path), Shown(state.Target));
    case TPathKind::NoFolder:
        return TRosterStore::tr("%1 would be in the folder %2, which is not there (a folder not synced yet, or a "
                                "drive not connected?).").arg(Shown(path), Shown(state.Target));
    case TPathKind::LinkLoop:
        return TRosterStore::tr("%1 is a link that leads back to itself.").arg(Shown(path));
    case TPathKind::Folder:
        return TRosterStore::tr("%1 is a folder, not a file.").arg(Shown(path));
    case TPathKind::Special:
        return TRosterStore::tr("%1 is a device or a pipe, not a file.").arg(Shown(path));
    default:
        return HeldByAnotherProgram(errorCode)
            ? TRosterStore::tr("Another program holds %1 open and lets no other program read it.").arg(Shown(path))
            : TRosterStore::tr("%1 cannot be read.").arg(Shown(path));
    }
}

QString Consequence()
{
    return TRosterStore::tr("Pelnor leaves it as it is and saves nothing in this run.");
}

// The lines of what a stopped load kept unread, up to the end of the text
// (the bytes from a 0x1A on are no lines of it).
std::size_t LinesOf(std::string_view unread)
{
    unread = unread.substr(0, unread.find('\x1A'));
    const std::size_t ends = static_cast<std::size_t>(std::count(unread.begin(), unread.end(), '\n'));
    return ends + (!unread.empty() && unread.back() != '\n' ? 1 : 0);
}

} // namespace

void TRosterStore::Load(roster::TRoster& persons)
{
    try {
        std::string data;
        try {
            data = ReadWholeFile(path_);
        } catch (const roster::EInOutError& error) {
            // Nothing at all at the path is a first start; anything else that
            // is there (a link to a missing file among them) keeps the run
            // from saving over it.
            const TPathKind kind = PathStateOf(path_).Kind;
            if (error.ErrorCode() == roster::IoCode::FileNotFound && kind == TPathKind::Nothing)
                throw;
            // Windows names a missing folder on the way an invalid file name.
            const roster::EInOutError said =
                kind == TPathKind::NoFolder ? roster::EInOutError(roster::IoCode::FileNotFound) : error;
            const QString message = QStringLiteral("%1.\n\n%2 %3")
                                        .arg(ErrorText(said), Reason(path_, said.ErrorCode()),
                                             Consequence());
            unreadable_ = std::make_exception_ptr(roster::EInOutError(said.ErrorCode(), message.toStdString()));
            std::rethrow_exception(unreadable_);
        }
        foundFile_ = true;
        baseBytes_ = data;
        try {
            roster::ReadRoster(data, CurrentFormats(), persons, unreadTail_);
        } catch (const roster::Exception&) {
            unreadLines_ = LinesOf(unreadTail_);
            throw;
        }
    } catch (const std::bad_alloc&) {
        // Whatever part of the roster is held, a save would lose the rest.
        const QString message = tr("Out of memory.\n\nThere is not enough memory to read %1.")
                                    .arg(Shown(path_))
            + u' ' + Consequence();
        unreadable_ = std::make_exception_ptr(roster::EOutOfMemory(message.toStdString()));
        std::rethrow_exception(unreadable_);
    }
}

std::optional<std::string> TRosterStore::ReadNow() const
{
    try {
        return ReadWholeFile(path_);
    } catch (const roster::EInOutError& error) {
        if (error.ErrorCode() == roster::IoCode::FileNotFound && PathStateOf(path_).Kind == TPathKind::Nothing)
            return std::nullopt;
        throw;
    }
}

std::optional<TFileMerge> TRosterStore::Refresh(roster::TRoster& persons)
{
    if (unreadable_)
        return std::nullopt;
    return MergeIn(persons, ReadNow());
}

std::optional<TFileMerge> TRosterStore::MergeIn(roster::TRoster& persons, std::optional<std::string> now)
{
    // Gone: a sync tool between its steps, or a file deleted by hand; the
    // next save writes it again, with every person.
    if (!now || now == baseBytes_)
        return std::nullopt;
    roster::TRoster theirs;
    std::string theirTail;
    try {
        roster::ReadRoster(*now, CurrentFormats(), theirs, theirTail);
    } catch (const roster::Exception& error) {
        throw roster::EConvertError(
            tr("%1 was changed by another program or on another computer, and Pelnor cannot read it now:\n%2\n\n"
               "Your changes are not saved over it. Mend the file (or put it back), then close again.")
                .arg(Shown(path_), ErrorText(error))
                .toStdString());
    }
    // The base's persons are read again only now that a merge needs them: a
    // copy kept from each load and save would cost every run, for the rare
    // one that merges. Where the load stopped at a bad value, the base is
    // what it read before it, as then.
    roster::TRoster base;
    if (baseBytes_) {
        std::string unread;
        try {
            roster::ReadRoster(*baseBytes_, CurrentFormats(), base, unread);
        } catch (const roster::Exception&) {
        }
    }
    roster::TMergeResult merged = roster::MergeRosters(base, persons, theirs);
    persons = std::move(merged.Roster);
    // The file as it is now is what the next change is measured against;
    // what a stopped load left unread is in it, read or not, as it is now.
    baseBytes_ = std::move(now);
    unreadTail_ = std::move(theirTail);
    unreadLines_ = 0;
    return TFileMerge{std::move(merged.FromMine), std::move(merged.Report)};
}

namespace {

// One merge after another: positions carried through both, reports joined.
void Follow(std::optional<TFileMerge>& first, std::optional<TFileMerge> second)
{
    if (!second)
        return;
    if (first) {
        for (int& position : first->FromMine)
            if (position >= 0)
                position = second->FromMine.at(static_cast<std::size_t>(position));
        first->Report.insert(first->Report.end(), second->Report.begin(), second->Report.end());
    } else {
        first = std::move(second);
    }
}

// How often a save merges again where the file changes while it writes,
// before it gives up: a sync tool writes once per change, so more means
// something rewrites the file over and over.
constexpr int SaveAttempts = 4;

} // namespace

std::optional<TFileMerge> TRosterStore::Save(roster::TRoster& persons)
{
    if (unreadable_)
        std::rethrow_exception(unreadable_);
    std::optional<std::string> seen = ReadNow();
    std::optional<TFileMerge> merged = MergeIn(persons, seen);
    for (int attempt = 0; attempt < SaveAttempts; ++attempt) {
        std::string bytes = roster::WriteRoster(persons, CurrentFormats(), unreadTail_);
        const auto unchanged = [this, &seen] {
            try {
                return ReadNow() == seen;
            } catch (const roster::EInOutError&) {
                // Held or out of reach for a moment: the rename finds out.
                return true;
            }
        };
        if (ReplaceFile(path_, bytes, unchanged)) {
            if (foundFile_)
                RemoveLeftovers(path_);
            baseBytes_ = std::move(bytes);
            return merged;
        }
        seen = ReadNow();
        Follow(merged, MergeIn(persons, seen));
    }
    throw roster::Exception(
        tr("%1 keeps being changed by another program; nothing was saved.").arg(Shown(path_)).toStdString());
}

bool TRosterStore::Holds(const std::string& path) const noexcept
{
    if (SameFile(path, path_))
        return true;
    // A save's temporary file, or the leftover of a killed one: a name a save
    // of the data file gives, in the data file's folder, links followed.
    const auto resolved = [](const std::string& bytes) {
        const QFileInfo info(PathText(bytes));
        const QString canonical = info.canonicalFilePath();
        return QFileInfo(canonical.isEmpty() ? info.absoluteFilePath() : canonical);
    };
    const QFileInfo target = resolved(path);
    const QFileInfo data = resolved(path_);
    if (!SameFile(PathBytes(target.absolutePath()), PathBytes(data.absolutePath())))
        return false;
#if defined(Q_OS_WIN)
    const std::wstring name = target.fileName().toStdWString();
    const std::wstring base = data.fileName().toStdWString();
#else
    const std::string name = PathBytes(target.fileName());
    const std::string base = PathBytes(data.fileName());
#endif
    using View = std::basic_string_view<decltype(name)::value_type>;
    return IsTempName(View(name), View(base));
}

} // namespace platform
