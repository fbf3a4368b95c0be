#pragma once
// The shape shared by the fuzz targets over one saved game object: bytes are
// loaded into an object of the class factory's form while two types are
// known under save keys 1 and 2. Refused, the object queued nothing for
// fix-up and is out of the index. Loaded, it is under its saved ID in the
// index and passes the target's own checks; when every reference found its
// object it saves again to a record that loads back to the same digest (a
// record whose references dangle, a cargo head naming nothing say, is no
// saved game's). Either way it leaves its list and the index when it goes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/crc.h"
#include "foundation/sorted_index.h"
#include "fuzz_check.h"
#include "objects/core/swizzle.h"
#include "objects/core/target.h"
#include "platform/com/memory_stream.h"

template <class Object, class Type>
class ObjectRoundTrip {
public:
    // `count` tells how many objects the object's list holds; `check` is
    // the target's promise about a loaded object.
    ObjectRoundTrip(Type* first, Type* second, int32_t (*count)(), void (*check)(const Object&))
        : First(first), Second(second), Count(count), Check_Loaded(check)
    {
    }

    void Run(const uint8_t* data, std::size_t size)
    {
        const int32_t before = Count();
        bool resolved = true;
        Object* const object = Load(1, 2, std::vector<uint8_t>(data, data + size), &resolved);
        if (object != nullptr && !resolved) {
            delete object;
        } else if (object != nullptr) {
            Check(Count() == before + 1);
            // The save numbers its keys anew: the copy's types are
            // announced under those.
            const int32_t digest = Digest(*object);
            const std::vector<uint8_t> saved = Saved(*object);
            const int32_t first = SwizzleManager.Save_Key(First);
            const int32_t second = SwizzleManager.Save_Key(Second);
            SwizzleManager.Requests.Clear();
            SwizzleManager.Registrations.Clear();
            const int32_t id = object->ID;
            // Two objects may not share an ID: the original steps aside.
            TargetIndex.Remove_Index(id);
            object->ID = id == -1 ? -2 : -1;
            TargetIndex.Add_Index(object->ID, object);
            Object* const copy = Load(first, second, saved, nullptr);
            Check(copy != nullptr && copy->ID == id && Digest(*copy) == digest);
            delete copy;
            delete object;
        }
        SwizzleManager.Requests.Clear();
        SwizzleManager.Registrations.Clear();
        Check(Count() == before);
    }

private:
    static int32_t Digest(const Object& object)
    {
        CRCAccumulator crc;
        object.Compute_CRC(crc);
        return crc.Value();
    }

    static std::vector<uint8_t> Saved(Object& object)
    {
        SwizzleManager.Start_Save();
        MemoryStream* stream = MemoryStream::Create();
        Check(object.Save(stream, false) == S_OK);
        std::vector<uint8_t> bytes = stream->Bytes();
        stream->Release();
        return bytes;
    }

    // Null when refused; `resolved` learns whether every reference found
    // its object.
    Object* Load(int32_t first, int32_t second, const std::vector<uint8_t>& bytes, bool* resolved)
    {
        auto* object = new Object();
        const int32_t blank = object->ID;
        MemoryStream* stream = MemoryStream::Create(bytes);
        const HRESULT result = object->Load(stream);
        stream->Release();
        if (FAILED(result)) {
            Check(SwizzleManager.Requests.Count() == 0);
            Check(TargetIndex.Fetch_Index(blank) == nullptr);
            // Out of the index already: back in under its own ID to go.
            TargetIndex.Add_Index(object->ID, object);
            delete object;
            return nullptr;
        }
        SwizzleManager.Here_I_Am(first, static_cast<AbstractClass*>(First));
        SwizzleManager.Here_I_Am(second, static_cast<AbstractClass*>(Second));
        const int32_t unresolved = SwizzleManager.Resolve().Total();
        Check_Loaded(*object);
        Check(TargetIndex.Fetch_Index(object->ID) == object);
        if (unresolved != 0 && resolved != nullptr) {
            *resolved = false;
        }
        return object;
    }

    Type* First;
    Type* Second;
    int32_t (*Count)();
    void (*Check_Loaded)(const Object&);
};
