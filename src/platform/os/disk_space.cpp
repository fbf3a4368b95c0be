/*
 * Multiplies the blocks statvfs reports available to unprivileged users by the fragment size,
 * their unit.
 */
#include "platform/os/disk_space.h"

#include <sys/statvfs.h>

bool Free_Disk_Bytes(const char* path, uint64_t& bytes)
{
    struct statvfs info {};
    if (path == nullptr || statvfs(path, &info) != 0) {
        return false;
    }
    bytes = uint64_t(info.f_bavail) * uint64_t(info.f_frsize);
    return true;
}
