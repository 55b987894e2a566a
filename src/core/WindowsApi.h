#pragma once

// The Windows API, included the same way by every file that calls it (the
// *Windows.cpp files, which CMake builds for Windows only): without the
// seldom used parts, and without the min and max macros that would break
// std::min and std::max.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
