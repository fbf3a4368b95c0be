/*
 * Answers version queries from the kernel's uname data and accepts help requests without acting on
 * them.
 */
#include "platform/win32/os_version.h"

#include <sys/utsname.h>

#include <cstdio>

bool GetVersionExA(OSVERSIONINFOA* info)
{
    if (info == nullptr || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) {
        return false;
    }
    *info = OSVERSIONINFOA{};
    info->dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    utsname name{};
    if (uname(&name) == 0) {
        unsigned major = 0, minor = 0, build = 0;
        // Numbers that cannot be read stay 0, and text after the third is ignored: "5.15.0-91"
        // gives 5, 15 and 0.
        std::sscanf(name.release, "%u.%u.%u", &major, &minor, &build);
        info->dwMajorVersion = major;
        info->dwMinorVersion = minor;
        info->dwBuildNumber = build;
    }
    return true;
}

bool WinHelpA(HWND, const char*, uint32_t, uintptr_t)
{
    return true;
}
