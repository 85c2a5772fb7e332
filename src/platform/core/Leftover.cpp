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
    // Only where nothing at all is there: a link to a missing file is no
    // missing data file (the load says what it is).
    if (PathStateOf(dataPath).Kind != TPathKind::Nothing)
        return std::nullopt;
    std::vector<std::string> leftovers;
    try {
        leftovers = FindLeftovers(dataPath);
    } catch (const roster::EInOutError&) {
        return std::nullopt; // a folder that cannot be looked into: the load will say so
    }
    std::optional<TLeftover> newest;
    std::size_t holding = 0;
    for (std::string& path : leftovers) {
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
    } catch (const std::exception&) {
        // A value that does not convert, or a file unreadable now: the
        // persons read before count, and it is offered all the same.
    }
    newest->Persons = persons.Count();
    return newest;
}

} // namespace platform
