#pragma once
#include <cstdint>

// The CD-ROM drives of the machine. The program reads its data from the
// installed folders, as the disc service does, so the list is empty.
class GetCDClass {
public:
    int32_t Count() const { return DriveCount; }

    int32_t DriveCount = 0;
};
