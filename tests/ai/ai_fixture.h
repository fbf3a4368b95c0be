/*
 * Turns a GameINIClass and an AbstractClass into plain strings, bytes and numbers that a test can
 * compare: a text is loaded through a straw, and an object is saved to a memory stream or folded
 * into a checksum.
 */
#pragma once
// Helpers of the AI template tests: INI text, saved records, checksums.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/crc.h"
#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "objects/core/abstract.h"
#include "objects/core/swizzle.h"
#include "platform/memory_stream_ref.h"

// The INI of the text.
inline void Read_Text(GameINIClass& ini, const std::string& text)
{
    ini.Clear();
    BufferStraw straw(text.data(), static_cast<int32_t>(text.size()));
    ini.Load_Straw(straw, false, false);
}

inline std::string Value_Of(GameINIClass& ini, const char* section, const char* key)
{
    char text[128];
    ini.Get_String(section, key, "", text, sizeof(text));
    return text;
}

inline std::vector<uint8_t> Saved_Record(AbstractClass& object)
{
    StreamRef stream;
    // A failed save is reported with the object's RTTI value but does not stop the test; whatever
    // bytes were written are still returned.
    EXPECT_EQ(object.Save(stream, true), S_OK) << object.Get_RTTI();
    return stream->Bytes();
}

inline int32_t Crc_Of(const AbstractClass& object)
{
    CRCAccumulator crc;
    object.Compute_CRC(crc);
    return crc.Value();
}
