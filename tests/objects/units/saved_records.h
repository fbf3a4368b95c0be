#pragma once
// Checks of the saved records of the unit classes.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/crc.h"
#include "objects/core/abstract.h"
#include "objects/core/swizzle.h"
#include "objects/core/target.h"
#include "platform/memory_stream_ref.h"

namespace saved_records {

using Bytes = std::vector<uint8_t>;

inline int32_t Digest(const AbstractClass& object)
{
    CRCAccumulator crc;
    object.Compute_CRC(crc);
    return crc.Value();
}

// The object answers to its save key when the load resolves.
inline void Announce(AbstractClass* object)
{
    SwizzleManager.Here_I_Am(SwizzleManager.Save_Key(object), object);
}

// The saved record of `original` with its Type key, `type_from_end` bytes
// before the end, replaced by the key of `wrong` (an object of another
// kind): the fix-up refuses it and Type stays null. The same record cut
// short fails the load and leaves the loading object out of TargetIndex
// and the fix-up manager. T is made by its class factory's form.
template <class T>
void Expect_Bad_Records_Refused(T& original, size_t type_from_end, AbstractClass* wrong)
{
    SwizzleManager.Start_Save();
    StreamRef stream;
    ASSERT_EQ(original.Save(stream, 1), S_OK);
    Bytes bytes = stream->Bytes();
    const size_t type_at = bytes.size() - type_from_end;
    const uint32_t type_key = static_cast<uint32_t>(SwizzleManager.Save_Key(original.Type));
    const uint32_t wrong_key = static_cast<uint32_t>(SwizzleManager.Save_Key(wrong));
    for (size_t b = 0; b < 4; ++b) {
        ASSERT_EQ(bytes[type_at + b], static_cast<uint8_t>(type_key >> (8 * b))) << "Type is not where expected";
        bytes[type_at + b] = static_cast<uint8_t>(wrong_key >> (8 * b));
    }
    Announce(wrong);
    // The original steps aside while its copy loads.
    TargetIndex.Remove_Index(original.ID);
    {
        T loaded;
        StreamRef in(bytes);
        ASSERT_EQ(loaded.Load(in), S_OK);
        EXPECT_EQ(SwizzleManager.Resolve().WrongClass, 1);
        EXPECT_EQ(loaded.Type, nullptr);
        TargetIndex.Remove_Index(loaded.ID);
        loaded.ID = -77;
        TargetIndex.Add_Index(loaded.ID, &loaded);
    }
    TargetIndex.Add_Index(original.ID, &original);
    SwizzleManager.Requests.Clear();
    T cut;
    const int32_t id = cut.ID;
    StreamRef in(Bytes(bytes.begin(), bytes.end() - 2));
    EXPECT_TRUE(FAILED(cut.Load(in)));
    EXPECT_EQ(SwizzleManager.Requests.Count(), 0);
    EXPECT_EQ(TargetIndex.Fetch_Index(id), nullptr);
    TargetIndex.Add_Index(cut.ID, &cut);
}

}  // namespace saved_records
