#include "platform/core/GuiLibrary.h"

#include "platform/core/Environment.h"

#include <QtGlobal>

#if defined(Q_OS_UNIX)
#include <dlfcn.h>
#endif

namespace platform {

void* LoadGuiMain(const char* file, const char* entry, std::string& error)
{
#if defined(Q_OS_UNIX)
    const std::string dir = ExecutableDir();
    // Kept loaded for the rest of the run: the windows' code runs until exit.
    void* library = ::dlopen((dir + file).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        error = ::dlerror();
        return nullptr;
    }
    if (void* symbol = ::dlsym(library, entry))
        return symbol;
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
