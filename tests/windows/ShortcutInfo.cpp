// Prints what a Windows shortcut (.lnk) holds, read through the shell's own
// IShellLink as Explorer reads it: its target, its arguments and its working
// folder, one a line, in UTF-8. tests/windows/installer.sh checks the
// installer's shortcuts with it.
// Usage: shortcut-info.exe FILE.lnk
#include "Utf8.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <shlobj.h>

#include <cstdio>

namespace {

int Fail(const char* what, HRESULT result)
{
    std::fprintf(stderr, "shortcut-info: %s failed (0x%08lx)\n", what, static_cast<unsigned long>(result));
    return 1;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: shortcut-info FILE.lnk\n");
        return 2;
    }
    // Lines end in "\n" alone, as the shell script reads them.
    _setmode(_fileno(stdout), _O_BINARY);
    HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (FAILED(result)) {
        return Fail("CoInitializeEx", result);
    }
    IShellLinkW* link = nullptr;
    result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
        reinterpret_cast<void**>(&link));
    if (FAILED(result)) {
        return Fail("creating a ShellLink", result);
    }
    IPersistFile* file = nullptr;
    result = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
    if (FAILED(result)) {
        return Fail("IPersistFile", result);
    }
    result = file->Load(argv[1], STGM_READ);
    if (FAILED(result)) {
        return Fail("loading the shortcut", result);
    }
    // As stored: no search for a moved target, no variables expanded.
    wchar_t target[MAX_PATH] = {};
    wchar_t arguments[INFOTIPSIZE] = {};
    wchar_t folder[MAX_PATH] = {};
    result = link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH);
    if (FAILED(result)) {
        return Fail("GetPath", result);
    }
    result = link->GetArguments(arguments, INFOTIPSIZE);
    if (FAILED(result)) {
        return Fail("GetArguments", result);
    }
    result = link->GetWorkingDirectory(folder, MAX_PATH);
    if (FAILED(result)) {
        return Fail("GetWorkingDirectory", result);
    }
    std::printf("%s\n%s\n%s\n", Utf8(target).c_str(), Utf8(arguments).c_str(), Utf8(folder).c_str());
    file->Release();
    link->Release();
    CoUninitialize();
    return 0;
}
