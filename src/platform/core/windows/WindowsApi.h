// <windows.h> as every Windows file of ours wants it: without the rarely
// used parts, and without the min and max macros that break std::min.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
