#pragma once
#include <cstdint>
#include <string>
#include <vector>

class PKey;

// One member file of an archive to be written.
struct MixMember {
    std::string Name;
    std::vector<uint8_t> Data;
};

struct MixWriteOptions {
    bool Digest = false;     // a SHA-1 digest of the data area follows it
    bool OldForm = false;    // the old form: no flags, no digest, no cipher
    const PKey* Key = nullptr;  // enciphers the index (the private key whose public twin reads it)
};

// Writes archives in the layout MixFileClass reads: the index sorted by the
// signed name CRC (MixFileClass::Name_CRC), the members' data in index order.
// An enciphered index is padded with zeros to whole 8-byte groups.
//
// False (out empty) when the members cannot be described: more than 32,767,
// two names with one CRC, the old form without members or with a digest or a
// key, a key that enciphers nothing, or data past 2 GB.
bool Build_Mix_Image(const std::vector<MixMember>& members, const MixWriteOptions& options,
                     std::vector<uint8_t>& out);
// Build_Mix_Image into a disk file; false when it cannot be built or written.
bool Write_Mix_File(const char* path, const std::vector<MixMember>& members, const MixWriteOptions& options);
