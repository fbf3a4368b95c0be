#pragma once
#include <cstdint>

// The operating system the program runs on, read once at start-up. The
// system counts as the NT family; its kernel release gives the version
// numbers (major.minor.build) and the text that stands for the service pack.
class OSVersionRecord {
public:
    static constexpr int32_t TEXT_SIZE = 128;

    // Reads the running system.
    OSVersionRecord();
    // From a kernel release text such as "6.1.0-18-amd64".
    explicit OSVersionRecord(const char* release);

    uint32_t Major = 0;
    uint32_t Minor = 0;
    uint32_t Build = 0;
    // At most TEXT_SIZE - 1 characters and a zero.
    char ServicePack[TEXT_SIZE] = {};
    bool IsWin9x = false;
    bool IsWinNT = false;
};
