#pragma once
#include <cstdint>

#include "foundation/no_init.h"
#include "ai/house.h"
#include "map/cell.h"
#include "objects/core/com_identity.h"
#include "objects/core/object.h"
#include "objects/core/object_type.h"
#include "objects/core/save_stream.h"
#include "objects/core/techno_type.h"

// A placed object of the tests: a real type and a real owner of a loaded
// world, of a kind no object branch asks about (a smudge unless told
// otherwise). As a techno (IsTechno) it answers its type as a techno type.
// With MarksCell it covers its cell as the kinds on the map do: marked down
// it joins the cell's chain (the deck's while OnBridge), marked up it leaves.
class TestObject : public ObjectClass {
public:
    static constexpr CLSID ClassID = Make_GUID("7E570B1E-C7A5-4E11-9A2B-5D0C1A7E0B01");

    TestObject(ObjectTypeClass* type, HouseClass* owner, RTTIType kind = RTTI_SMUDGE)
        : Type(type)
        , Owner(owner)
        , Kind(kind)
    {
        if (type != nullptr && type->Strength > 0) {
            Strength = type->Strength;
        }
    }
    explicit TestObject(const NoInitClass& marker)
        : ObjectClass(marker)
    {
    }

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    HRESULT Save(IStream* stream, int32_t clear_dirty) override
    {
        SaveStream out(stream);
        Save_Object(out, clear_dirty != 0);
        out.Write_Pointer(Type);
        out.Write_Pointer(Owner);
        out.Write(static_cast<int32_t>(Kind));
        return out.Result();
    }
    HRESULT Load(IStream* stream) override
    {
        LoadStream in(stream);
        if (const HRESULT result = Load_Object(in); FAILED(result)) {
            return result;
        }
        int32_t kind = 0;
        in.Read_Pointer(Type);
        in.Read_Pointer(Owner);
        in.Read(kind);
        Kind = static_cast<RTTIType>(kind);
        return in.Result();
    }
    RTTIType Get_RTTI() const override { return Kind; }
    int32_t Size_Of() const override { return sizeof(*this); }
    ObjectTypeClass* Get_Type() const override { return Type; }
    HouseClass* Owner_House() const override { return Owner; }
    TechnoTypeClass* Techno_Type_Class() const override
    {
        return IsTechno ? dynamic_cast<TechnoTypeClass*>(Type) : nullptr;
    }
    bool Mark(MarkType kind) override
    {
        if (!ObjectClass::Mark(kind)) {
            return false;
        }
        CellClass* const cell = MarksCell && kind != MARK_CHANGE ? Get_Cell_Ptr() : nullptr;
        if (cell != nullptr) {
            if (kind == MARK_UP) {
                cell->Remove_Object(this, OnBridge);
            } else {
                cell->Add_Object(this, OnBridge);
            }
        }
        return true;
    }

    ObjectTypeClass* Type = nullptr;
    HouseClass* Owner = nullptr;
    RTTIType Kind = RTTI_SMUDGE;
    bool MarksCell = false;
};
