#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Sample banks in the layout SampleBank_Open reads, for tests, tools and
// fuzz seeds: the index and the data file side by side.
struct SampleBankSample {
    // Up to 15 characters, any case.
    std::string Name;
    // SAMPLE_* flags (sample_bank.h).
    uint32_t Flags = 0;
    int32_t Rate = 22050;
    // Of IMA ADPCM data; the short layout cannot carry it.
    int32_t BlockSize = 0;
    std::vector<uint8_t> Data;
};

// The entries in the order given (the reader sorts), their data one after
// another. Layout SAMPLE_BANK_SHORT_LAYOUT writes 32-byte entries, any other
// 36-byte ones. False (both outputs empty) for a name that is empty or
// longer than 15 characters, an IMA ADPCM sample in the short layout, or
// data past 2 GB.
bool Write_Sample_Bank(const std::vector<SampleBankSample>& samples, int32_t layout, std::vector<uint8_t>& index,
                       std::vector<uint8_t>& data);
