/*
 * Builds the index and data of a sample bank in memory. Each sample is checked first, then its
 * entry goes into index and its bytes onto the end of data, so the size of data at that moment is
 * the sample's offset.
 */
#include "audio/sample_bank_writer.h"

#include "audio/sample_bank.h"

namespace {

void Put_Word(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(uint8_t(value >> shift));
    }
}

}  // namespace

bool Write_Sample_Bank(const std::vector<SampleBankSample>& samples, int32_t layout, std::vector<uint8_t>& index,
                       std::vector<uint8_t>& data)
{
    index.clear();
    data.clear();
    const bool short_layout = layout == SAMPLE_BANK_SHORT_LAYOUT;
    Put_Word(index, 0);
    Put_Word(index, uint32_t(layout));
    Put_Word(index, uint32_t(samples.size()));
    for (const SampleBankSample& sample : samples) {
        // The size test keeps offsets and lengths within a signed 32-bit value. One bad sample
        // voids the whole bank, including entries already written.
        if (sample.Name.empty() || sample.Name.size() >= size_t(SAMPLE_NAME_LENGTH) ||
            (short_layout && (sample.Flags & SAMPLE_IMA_ADPCM) != 0) ||
            data.size() + sample.Data.size() > size_t(INT32_MAX)) {
            index.clear();
            data.clear();
            return false;
        }
        std::string name = sample.Name;
        // Zeros fill the name field to its fixed width, which keeps the entries equal in size.
        name.resize(SAMPLE_NAME_LENGTH, '\0');
        index.insert(index.end(), name.begin(), name.end());
        // Taken before the bytes are appended: samples of 100 and 50 bytes get offsets 0 and 100.
        Put_Word(index, uint32_t(data.size()));
        Put_Word(index, uint32_t(sample.Data.size()));
        Put_Word(index, uint32_t(sample.Rate));
        Put_Word(index, sample.Flags);
        if (!short_layout) {
            Put_Word(index, uint32_t(sample.BlockSize));
        }
        data.insert(data.end(), sample.Data.begin(), sample.Data.end());
    }
    return true;
}
