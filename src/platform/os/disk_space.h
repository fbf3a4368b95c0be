#pragma once
#include <cstdint>

// The bytes free to this user on the file system that holds `path`, in 64
// bits; false when the system cannot tell.
bool Free_Disk_Bytes(const char* path, uint64_t& bytes);
