// Stands in for schtasks.exe in a throwaway Wine prefix: Wine's own keeps a
// task's settings but drops its triggers and actions, so the task an
// installer registers can only be checked as it was handed over. Appends
// each call's arguments (one line, tab between them) to schtasks-calls.txt
// beside itself, keeps a copy of the file after /XML as schtasks-task.xml
// there, and succeeds.
#include "Utf8.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>

int main()
{
    wchar_t self[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring folder(self, length);
    folder.erase(folder.find_last_of(L'\\') + 1);

    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr) {
        return 1;
    }
    std::wstring line;
    for (int i = 1; i < argc; ++i) {
        line += (i > 1 ? L"\t" : L"") + std::wstring(argv[i]);
        if (_wcsicmp(argv[i], L"/XML") == 0 && i + 1 < argc
            && !CopyFileW(argv[i + 1], (folder + L"schtasks-task.xml").c_str(), FALSE)) {
            std::fprintf(stderr, "schtasks stand-in: cannot copy %s\n", Utf8(argv[i + 1]).c_str());
            return 1;
        }
    }
    FILE* calls = _wfopen((folder + L"schtasks-calls.txt").c_str(), L"ab");
    if (calls == nullptr) {
        return 1;
    }
    std::fprintf(calls, "%s\n", Utf8(line).c_str());
    std::fclose(calls);
    return 0;
}
