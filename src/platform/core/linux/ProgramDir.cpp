#include "platform/core/ProgramDir.h"

#include <filesystem>
#include <system_error>

namespace platform {

std::string ProgramDirFromSystem()
{
    // Linux's link to the running program, links to it followed.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string() + "/";
}

} // namespace platform
