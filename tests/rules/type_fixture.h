#pragma once
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/byte_order.h"
#include "foundation/crc.h"
#include "objects/core/abstract.h"
#include "objects/core/swizzle.h"
#include "platform/memory_stream_ref.h"
#include "rules/rules.h"
#include "rules/rules_types.h"
#include "rules/type_registry.h"

// The rules object in Rules while a test reads types from inline texts;
// every registry the types fill is emptied afterwards.
class RulesTypeTest : public CoreTest {
protected:
    RulesTypeTest() { Rules = &Object; }
    ~RulesTypeTest() override
    {
        Empty_Type_Registries();
        Rules = nullptr;
    }

    static bool Read(AbstractTypeClass& type, const std::string& text)
    {
        GameINIClass ini;
        Load_Text(ini, text);
        return type.Read_INI(ini);
    }

    // The text through RulesClass::Process.
    void Process(const std::string& text)
    {
        GameINIClass ini;
        Load_Text(ini, text);
        Object.Process(ini);
    }

    RulesClass Object;
};

inline int32_t CRC_Of(const AbstractClass& object)
{
    CRCAccumulator crc;
    object.Compute_CRC(crc);
    return crc.Value();
}

// Saved type records: laid out by hand, or written and read back through a
// memory stream.

using Bytes = std::vector<uint8_t>;

inline void Append_Float(Bytes& out, float value)
{
    Append_LE32(out, std::bit_cast<uint32_t>(value));
}

inline void Append_Double(Bytes& out, double value)
{
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    Append_LE32(out, static_cast<uint32_t>(bits));
    Append_LE32(out, static_cast<uint32_t>(bits >> 32));
}

inline void Append_Bools(Bytes& out, std::initializer_list<bool> flags)
{
    for (const bool flag : flags) {
        out.push_back(flag ? 1 : 0);
    }
}

// The type record: save key, ID, kind flags, Reserved1, Reserved2, Dirty,
// then the ID, UI name and name fields (25, 32 and 49 bytes).
inline void Append_Type_Body(Bytes& out, uint32_t key, const char* id, int32_t unique_id = 9)
{
    Append_LE32(out, key);
    Append_LE32(out, static_cast<uint32_t>(unique_id));
    out.push_back(0);
    Append_LE32(out, 0);
    Append_LE32(out, 0);
    out.push_back(1);
    const auto text = [&out](const char* value, size_t size) {
        const std::string s(value);
        for (size_t i = 0; i < size; ++i) {
            out.push_back(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
        }
    };
    text(id, 25);
    text("", 32);
    text(id, 49);
}

inline HRESULT Load_Bytes(AbstractClass& object, const Bytes& bytes)
{
    StreamRef stream(bytes);
    return object.Load(stream);
}

// A saved list: its count, then that many values from `first` up.
inline void Append_List(Bytes& out, uint32_t count, uint32_t first)
{
    Append_LE32(out, count);
    for (uint32_t i = 0; i < count; ++i) {
        Append_LE32(out, first + i);
    }
}

// record(n) lays out a record whose list holds n entries: one with a list
// past the bound, and one cut short by a byte, fail to load.
template <class T, class Record>
void Expect_Refused(Record record, uint32_t too_many)
{
    T refused;
    EXPECT_TRUE(FAILED(Load_Bytes(refused, record(too_many))));
    Bytes cut = record(1);
    cut.pop_back();
    EXPECT_TRUE(FAILED(Load_Bytes(refused, cut)));
}

// The object's record, with fresh save keys.
inline Bytes Saved(AbstractClass& object)
{
    SwizzleManager.Start_Save();
    StreamRef stream;
    const HRESULT result = object.Save(stream, 1);
    return SUCCEEDED(result) ? stream->Bytes() : Bytes();
}

// The object a loaded pointer should take in place of the saved one.
inline void Announce(const void* saved, AbstractClass* loaded)
{
    SwizzleManager.Here_I_Am(SwizzleManager.Save_Key(saved), loaded);
}
