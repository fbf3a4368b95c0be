#include "foundation/crc.h"

#include <array>
#include <cstring>

#include "foundation/byte_order.h"

namespace {

// Table k holds the CRC of a byte followed by k zero bytes, so eight bytes can
// be folded with eight independent lookups.
using Tables = std::array<std::array<uint32_t, 256>, 8>;

constexpr Tables Make_Tables()
{
    Tables t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[0][i] = c;
    }
    for (int k = 1; k < 8; ++k)
        for (uint32_t i = 0; i < 256; ++i) t[k][i] = t[0][t[k - 1][i] & 0xFF] ^ (t[k - 1][i] >> 8);
    return t;
}

constexpr Tables Table = Make_Tables();

uint32_t Fold(uint32_t crc, const uint8_t* bytes, int32_t count)
{
    for (; count >= 8; count -= 8, bytes += 8) {
        uint32_t lo = crc ^ Read_LE32(bytes);
        uint32_t hi = Read_LE32(bytes + 4);
        crc = Table[7][lo & 0xFF] ^ Table[6][(lo >> 8) & 0xFF] ^ Table[5][(lo >> 16) & 0xFF] ^
              Table[4][lo >> 24] ^ Table[3][hi & 0xFF] ^ Table[2][(hi >> 8) & 0xFF] ^
              Table[1][(hi >> 16) & 0xFF] ^ Table[0][hi >> 24];
    }
    for (int32_t i = 0; i < count; ++i) crc = Table[0][(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

}  // namespace

void CRCAccumulator::Add_Char(uint8_t c)
{
    Staged[StagedCount++] = c;
    if (StagedCount == 4) {
        CRC = Fold(CRC, Staged, 4);
        StagedCount = 0;
    }
}

void CRCAccumulator::Add_Short(uint16_t v)
{
    uint8_t bytes[2];
    Write_LE16(bytes, v);
    for (uint8_t b : bytes) Add_Char(b);
}

void CRCAccumulator::Add_Long(int32_t v)
{
    uint8_t bytes[4];
    Write_LE32(bytes, uint32_t(v));
    for (uint8_t b : bytes) Add_Char(b);
}

void CRCAccumulator::Add_Float(float v)
{
    uint32_t u;
    std::memcpy(&u, &v, 4);
    Add_Long(int32_t(u));
}

void CRCAccumulator::Add_Eight_Bytes(const void* eight_bytes)
{
    Add_Buffer(eight_bytes, 8);
}

void CRCAccumulator::Add_String(const char* text)
{
    if (text == nullptr) return;
    Add_Buffer(text, int32_t(std::strlen(text)));
}

int32_t CRCAccumulator::Add_Buffer(const void* data, int32_t length)
{
    if (data == nullptr || length <= 0) return Value();
    auto p = static_cast<const uint8_t*>(data);
    while (length > 0 && StagedCount != 0) {
        Add_Char(*p++);
        --length;
    }
    int32_t whole = length & ~3;
    CRC = Fold(CRC, p, whole);
    for (int32_t i = whole; i < length; ++i) Add_Char(p[i]);
    return Value();
}

int32_t CRCAccumulator::Value() const
{
    uint32_t crc = CRC;
    if (StagedCount != 0) {
        uint8_t group[4] = {};
        std::memcpy(group, Staged, size_t(StagedCount));
        crc = Fold(crc, group, 4);
    }
    return int32_t(~crc);
}

