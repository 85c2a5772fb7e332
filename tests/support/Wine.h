// Whether a test runs under Wine, for the few things Wine shows otherwise
// than Windows (each use says which).
#pragma once

#if defined(_WIN32)
#include "platform/core/windows/WindowsApi.h"
#endif

namespace test {

inline bool UnderWine()
{
#if defined(_WIN32)
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
#else
    return false;
#endif
}

} // namespace test
