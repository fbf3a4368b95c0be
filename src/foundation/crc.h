#pragma once
#include <cstdint>

// Running CRC-32 (reflected, polynomial 0xEDB88320, initial and final value
// all ones: the IEEE 802.3 / zlib CRC) fed in groups of four bytes.
//
// Bytes are staged until four are held; a full group goes through the CRC.
// Value() reports the CRC of everything fed so far: a staged tail of one to
// three bytes is padded with zero bytes to a full group and folded into a copy
// of the running state, so the tail stays open for more bytes.  A stream whose
// length is a multiple of four therefore has exactly the zlib crc32 value;
// "AB" reads as the CRC of the bytes 'A' 'B' 0 0.  An empty accumulator is 0.
class CRCAccumulator {
public:
    CRCAccumulator() = default;

    void Add_Char(uint8_t c);
    void Add_Bool(bool b) { Add_Char(b ? 1 : 0); }
    void Add_Short(uint16_t v);
    void Add_Long(int32_t v);
    void Add_Float(float v);
    void Add_Eight_Bytes(const void* eight_bytes);
    void Add_Double(double v) { Add_Eight_Bytes(&v); }
    void Add_String(const char* text);
    int32_t Add_Buffer(const void* data, int32_t length);

    int32_t Value() const;
    operator int32_t() const { return Value(); }

    // Add_Buffer folds long stretches of whole groups with the processor's
    // carry-less multiply where it has one, else through tables; both give
    // the same values. Use_Instructions(false) forces the tables (to compare
    // the two); asking for the instructions where the processor lacks them
    // changes nothing and returns false. The choice holds for every
    // accumulator.
    static bool Has_Instructions();
    static bool Use_Instructions(bool use);
    static bool Uses_Instructions();

    // Fields kept in this order: the running CRC (before the final inversion),
    // the count of staged bytes and the staging group.
    uint32_t CRC = 0xFFFFFFFFu;
    int32_t StagedCount = 0;
    uint8_t Staged[4] = {};
};
