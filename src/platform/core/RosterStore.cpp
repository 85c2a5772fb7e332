#include "platform/core/RosterStore.h"

#include "platform/core/Environment.h"
#include "platform/core/FileStore.h"
#include "roster/Errors.h"
#include "roster/RosterFile.h"

namespace platform {

void TRosterStore::Load(roster::TRoster& persons)
{
    std::string data;
    try {
        data = ReadWholeFile(path_);
    } catch (const roster::EInOutError& error) {
        // A missing file is a first start; any other failure keeps the file.
        if (error.ErrorCode() != roster::IoCode::FileNotFound)
            unreadableFileError_ = error.ErrorCode();
        throw;
    }
    foundFile_ = true;
    roster::ReadRoster(data, CurrentFormats(), persons, unreadTail_);
}

void TRosterStore::Save(const roster::TRoster& persons) const
{
    if (unreadableFileError_ != 0)
        throw roster::EInOutError(unreadableFileError_);
    ReplaceFile(path_, roster::WriteRoster(persons, CurrentFormats(), unreadTail_));
    if (foundFile_)
        RemoveLeftovers(path_);
}

} // namespace platform
