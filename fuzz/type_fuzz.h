#pragma once
// What the type fuzz targets share: reading a type from text twice, and
// loading a type from a record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "app/globals.h"
#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "objects/core/swizzle.h"
#include "platform/com/memory_stream.h"
#include "rules/rules.h"
#include "rules/type_registry.h"

namespace type_fuzz {

inline void Load(GameINIClass& ini, std::string_view text)
{
    BufferStraw straw(text.data(), static_cast<int32_t>(text.size()));
    ini.Load_Straw(straw, false, false);
}

inline std::vector<uint8_t> Saved(AbstractClass& type)
{
    SwizzleManager.Start_Save();
    MemoryStream* stream = MemoryStream::Create();
    type.Save(stream, 1);
    std::vector<uint8_t> bytes = stream->Bytes();
    stream->Release();
    return bytes;
}

// The text as the rules and as the art, read into type `id` twice: the
// second reading must make no type and leave the saved record as it was.
template <class T>
void Read_Twice(std::string_view text, const char* id)
{
    GameINIClass ini;
    Load(ini, text);
    Load(ArtINI, text);
    T* const type = T::Find_Or_Make(id);
    type->Read_INI(ini);
    const int32_t made = AbstractTypes.Count();
    const std::vector<uint8_t> once = Saved(*type);
    type->Read_INI(ini);
    if (AbstractTypes.Count() != made || Saved(*type) != once) {
        std::abort();
    }
    ArtINI.Clear();
}

// A fresh type loaded from the bytes and resolved: the load succeeds or
// fails, nothing in between; `check` then looks at the type.
template <class T, class Check>
void Load_Record(const uint8_t* data, std::size_t size, Check check)
{
    T type;
    MemoryStream* stream = MemoryStream::Create(std::vector<uint8_t>(data, data + size));
    const HRESULT result = type.Load(stream);
    stream->Release();
    SwizzleManager.Resolve();
    if (result != S_OK && !FAILED(result)) {
        std::abort();
    }
    check(type);
}

// Takes every type and pending fix-up away, so that each input starts empty.
inline void Forget_Types()
{
    Empty_Type_Registries();
    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
}

// The input of a target over one kind of type: bit 0 of the first byte
// chooses a saved record (loaded, then `check_record`ed) or INI text (read
// into "FUZZ" twice, then `check_read`).
template <class T, class CheckRecord, class CheckRead>
int Record_Or_Text(const uint8_t* data, std::size_t size, CheckRecord check_record, CheckRead check_read)
{
    if (size == 0) {
        return 0;
    }
    const bool record = (data[0] & 1) != 0;
    ++data;
    --size;
    if (record) {
        Load_Record<T>(data, size, check_record);
    } else {
        Read_Twice<T>(std::string_view(reinterpret_cast<const char*>(data), size), "FUZZ");
        check_read();
    }
    Forget_Types();
    return 0;
}

}  // namespace type_fuzz
