/*
 * Saves and loads a techno type's record with a concrete type's own fields after it, measures a
 * record by saving it to memory, and raises a coordinate to the ground.
 */
#include "rules/techno_subtype.h"

#include "map/map.h"
#include "objects/core/save_stream.h"
#include "objects/core/swizzle.h"
#include "objects/core/techno_type.h"
#include "platform/com/memory_stream.h"

HRESULT Save_After_Techno(TechnoTypeClass& type, IStream* stream, int32_t clear_dirty,
                          void (*own)(SaveStream& out, TechnoTypeClass& type))
{
    // The qualified call skips virtual dispatch; a plain Save would go to the concrete type's
    // override, which may be what called this.
    const HRESULT result = type.TechnoTypeClass::Save(stream, clear_dirty);
    if (FAILED(result)) {
        return result;
    }
    SaveStream out(stream);
    own(out, type);
    return out.Result();
}

HRESULT Load_After_Techno(TechnoTypeClass& type, IStream* stream,
                          bool (*own)(LoadStream& in, TechnoTypeClass& type, IStream* stream))
{
    // Counted before the techno record is read, so requests already queued by earlier loads
    // survive the rollback below.
    const int32_t requests = SwizzleManager.Requests.Count();
    HRESULT result = type.TechnoTypeClass::Load(stream);
    if (SUCCEEDED(result)) {
        LoadStream in(stream);
        const bool valid = own(in, type, stream);
        result = in.Result();
        // A stream error keeps its own code; E_FAIL is only for values that were read but refused.
        if (SUCCEEDED(result) && !valid) {
            result = E_FAIL;
        }
    }
    if (FAILED(result)) {
        while (SwizzleManager.Requests.Count() > requests) {
            SwizzleManager.Requests.Delete(SwizzleManager.Requests.Count() - 1);
        }
        return result;
    }
    return S_OK;
}

Coordinate& Raise_To_Ground(Coordinate& out, const Coordinate& coord)
{
    out = coord;
    const int32_t ground = TheMap.Get_Height_At(coord);
    if (out.Z < ground) {
        out.Z = ground;
    }
    return out;
}

HRESULT Saved_Record_Size(TechnoTypeClass& type, uint64_t* size)
{
    if (size == nullptr) {
        return E_POINTER;
    }
    MemoryStream* stream = MemoryStream::Create();
    if (stream == nullptr) {
        return E_OUTOFMEMORY;
    }
    // Dispatched virtually, so the concrete type's fields count. The size is set even when the
    // save fails.
    const HRESULT result = type.Save(stream, 0);
    *size = stream->Bytes().size();
    stream->Release();
    return result;
}
