#pragma once
#include <cstdint>

#include "foundation/no_init.h"
#include "objects/core/com_identity.h"
#include "objects/core/object.h"
#include "objects/core/save_stream.h"

// A map object whose saved record is the object part alone, for the object
// benchmark, fuzz target and corpus maker.
class RecordObject : public ObjectClass {
public:
    RecordObject() = default;
    explicit RecordObject(const NoInitClass& marker)
        : ObjectClass(marker)
    {
    }

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(CLSID{}, id); }
    HRESULT Save(IStream* stream, int32_t clear_dirty) override
    {
        SaveStream out(stream);
        Save_Object(out, clear_dirty != 0);
        return out.Result();
    }
    RTTIType Get_RTTI() const override { return RTTI_SMUDGE; }
    int32_t Size_Of() const override { return sizeof(*this); }
};
