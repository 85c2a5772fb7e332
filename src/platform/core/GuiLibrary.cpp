#include "platform/core/GuiLibrary.h"

#include <QtGlobal>

#include <filesystem>
#include <system_error>

#if defined(Q_OS_UNIX)
#include <dlfcn.h>
#endif

namespace platform {

namespace {

// The folder of the running program, links followed, with a trailing
// separator; read before any Qt application object exists.
std::string ProgramDir()
{
#if defined(Q_OS_LINUX)
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        return program.parent_path().string() + "/";
#endif
    return {};
}

} // namespace

GuiMain LoadGuiMain(const char* file, const char* entry, std::string& error)
{
#if defined(Q_OS_UNIX)
    const std::string dir = ProgramDir();
    if (dir.empty()) {
        error = "the program's folder is unknown";
        return nullptr;
    }
    // Kept loaded for the rest of the run: the windows' code runs until exit.
    void* library = ::dlopen((dir + file).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        error = ::dlerror();
        return nullptr;
    }
    if (void* symbol = ::dlsym(library, entry))
        return reinterpret_cast<GuiMain>(symbol);
    error = ::dlerror();
    return nullptr;
#else
    (void)file;
    (void)entry;
    error = "no loadable window library on this system";
    return nullptr;
#endif
}

} // namespace platform
