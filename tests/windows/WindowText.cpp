// Prints the texts inside a top-level window of another program, found by
// its title: each child window's text (a message box's message, its
// buttons), in UTF-8, line ends as "\n". Wine's message boxes copy nothing
// on Ctrl+C, so tests/windows/installer.sh reads them with this. With
// --foreground it prints the title of the window Windows has in the
// foreground, which on a bare X server need not have the X focus.
// Usage: window-text.exe TITLE | window-text.exe --foreground
#include "Utf8.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>

namespace {

BOOL CALLBACK PrintText(HWND child, LPARAM)
{
    // WM_GETTEXT, which reaches into the other process; a hung one is
    // given up after a few seconds.
    wchar_t buffer[4096] = {};
    DWORD_PTR length = 0;
    if (SendMessageTimeoutW(child, WM_GETTEXT, sizeof buffer / sizeof buffer[0], reinterpret_cast<LPARAM>(buffer),
            SMTO_ABORTIFHUNG, 5000, &length)
        && length > 0) {
        std::wstring text(buffer, length);
        for (std::size_t at = text.find(L"\r\n"); at != std::wstring::npos; at = text.find(L"\r\n", at)) {
            text.erase(at, 1);
        }
        std::printf("%s\n", Utf8(text).c_str());
    }
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: window-text TITLE | window-text --foreground\n");
        return 2;
    }
    _setmode(_fileno(stdout), _O_BINARY);
    if (std::wstring(argv[1]) == L"--foreground") {
        wchar_t title[512] = {};
        GetWindowTextW(GetForegroundWindow(), title, sizeof title / sizeof title[0]);
        std::printf("%s\n", Utf8(title).c_str());
        return 0;
    }
    const HWND window = FindWindowW(nullptr, argv[1]);
    if (window == nullptr) {
        std::fprintf(stderr, "window-text: no window titled %s\n", Utf8(argv[1]).c_str());
        return 1;
    }
    EnumChildWindows(window, PrintText, 0);
    return 0;
}
