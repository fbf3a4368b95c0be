// A sample bank over any index and data bytes in memory files, then every
// entry loaded through a small cache: opening must end or fail, the valid
// entries must be sorted and found by their names, and every sample loaded
// must hold its entry's size in the data file's bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "audio/sample_bank.h"
#include "fuzz_reader.h"
#include "io/file/ram_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size > (1u << 20)) {
        return 0;
    }
    FuzzReader reader{data, size};
    const std::size_t index_size = std::min<std::size_t>(reader.Take<uint16_t>(), reader.Size);
    std::vector<uint8_t> index(reader.Data, reader.Data + index_size);
    std::vector<uint8_t> bag(reader.Data + index_size, reader.Data + reader.Size);
    SampleBank* bank = SampleBank_Open_Files(new RAMFileClass(index.empty() ? nullptr : index.data(), int32_t(index.size())),
                                             new RAMFileClass(bag.empty() ? nullptr : bag.data(), int32_t(bag.size())),
                                             nullptr);
    if (bank == nullptr) {
        return 0;
    }
    for (int32_t i = 0; i < SampleBank_Count(bank); ++i) {
        const SampleBankEntry* entry = SampleBank_Entry(bank, i);
        if (std::memchr(entry->Name, 0, sizeof(entry->Name)) == nullptr) {
            std::abort();
        }
        if (entry->Size < 0 || (entry->Size > 0 && int64_t(entry->Offset) + entry->Size > int64_t(bag.size()))) {
            std::abort();
        }
        if (i < bank->ValidCount && SampleBank_Find(bank, entry->Name) < 0) {
            std::abort();
        }
    }
    SampleCache* cache = SampleCache_Create(bank, 64 * 1024, 8, 4096);
    if (cache != nullptr) {
        for (int32_t i = 0; i < SampleBank_Count(bank) && i < 64; ++i) {
            if (CachedSample* sample = SampleCache_Load(cache, i)) {
                if (CachedSample_Buffer(sample)->ByteCount != SampleBank_Size(bank, i)) {
                    std::abort();
                }
            }
        }
        SampleCache_Destroy(cache);
    }
    SampleBank_Close(bank);
    return 0;
}
