// Holds a file open for reading and writing and shares it with no other
// program, as a sync client or an editor may, until a second file appears
// (or five minutes pass). Prints "held" once the file is open.
// Usage: hold-file.exe FILE RELEASE_FILE
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t* argv[])
{
    if (argc != 3)
        return 2;
    const HANDLE file = CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::printf("cannot open: error %lu\n", GetLastError());
        return 1;
    }
    std::printf("held\n");
    std::fflush(stdout);
    for (int tenths = 0; tenths < 3000 && GetFileAttributesW(argv[2]) == INVALID_FILE_ATTRIBUTES; ++tenths)
        Sleep(100);
    CloseHandle(file);
    return 0;
}
