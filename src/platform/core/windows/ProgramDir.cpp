#include "platform/core/ProgramDir.h"

#include "platform/core/PathBytes.h"
#include "platform/core/windows/WindowsApi.h"

#include <QString>

namespace platform {

std::string ProgramDirFromSystem()
{
    std::wstring path(MAX_PATH, L'\0');
    while (path.size() <= 32768) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            break;
        if (length < path.size()) {
            QString program = QString::fromWCharArray(path.data(), static_cast<qsizetype>(length));
            program.truncate(program.lastIndexOf(u'\\') + 1);
            return PathBytes(program);
        }
        path.resize(path.size() * 2);
    }
    return {};
}

} // namespace platform
