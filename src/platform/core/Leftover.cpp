#include "platform/core/Leftover.h"

#include "platform/core/Environment.h"
#include "platform/core/FileStore.h"
#include "platform/core/PathBytes.h"
#include "roster/Errors.h"
#include "roster/RosterFile.h"

#include <QFileInfo>

namespace platform {

std::optional<TLeftover> LeftoverOfMissingFile(const std::string& dataPath)
{
    if (QFileInfo::exists(PathText(dataPath)))
        return std::nullopt;
    std::optional<TLeftover> newest;
    std::size_t holding = 0;
    for (std::string& path : FindLeftovers(dataPath)) {
        const QFileInfo info(PathText(path));
        if (info.size() == 0)
            continue; // killed before it wrote anything: no roster in it
        ++holding;
        if (!newest || info.lastModified() > newest->Saved)
            newest = TLeftover{std::move(path), info.lastModified()};
    }
    if (!newest)
        return std::nullopt;
    newest->Others = holding - 1;
    roster::TRoster persons;
    std::string unread;
    try {
        roster::ReadRoster(ReadWholeFile(newest->Path), CurrentFormats(), persons, unread);
    } catch (const roster::Exception&) {
        // A value that does not convert, or a file unreadable now: the
        // persons read before count, and it is offered all the same.
    }
    newest->Persons = persons.Count();
    return newest;
}

} // namespace platform
