#pragma once
#include <cstdint>

#include "platform/win32/win_types.h"

// GetVersionExA's record (148 bytes with its size field).
struct OSVERSIONINFOA {
    uint32_t dwOSVersionInfoSize = 0;
    uint32_t dwMajorVersion = 0;
    uint32_t dwMinorVersion = 0;
    uint32_t dwBuildNumber = 0;
    uint32_t dwPlatformId = 0;
    char szCSDVersion[128] = {};
};
static_assert(sizeof(OSVERSIONINFOA) == 148);

constexpr uint32_t VER_PLATFORM_WIN32_WINDOWS = 1;
constexpr uint32_t VER_PLATFORM_WIN32_NT = 2;

// Platform 2 with the kernel's release numbers (major.minor.build from
// uname) and an empty service-pack text. False when the size field is not
// the record's.
bool GetVersionExA(OSVERSIONINFOA* info);

constexpr uint32_t HELP_CONTEXTMENU = 0x000A;
constexpr uint32_t HELP_CONTEXTPOPUP = 0x0008;
// There is no help viewer: nothing is shown. Always true.
bool WinHelpA(HWND window, const char* file, uint32_t command, uintptr_t data);
