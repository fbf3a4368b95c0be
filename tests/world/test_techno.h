#pragma once
#include <cstdint>

#include "ai/house.h"
#include "foundation/no_init.h"
#include "objects/core/com_identity.h"
#include "objects/core/foot.h"
#include "objects/core/save_stream.h"
#include "objects/core/techno.h"
#include "objects/core/techno_type.h"
#include "objects/units/building.h"
#include "world/test_locomotor.h"

// A combat object of the tests: a real techno type and a real house of the
// loaded world, of the kind given (a vehicle unless told otherwise). It adds
// to TechnoClass only what makes it a concrete class: its type (Get_Type)
// and its kind. TestWorld::Make gives one Init-ed and placed.
//
//   TestTechno tank(world.Type<UnitTypeClass>("TANK"), world.House("Azure"));
//   TestTechno apc(world.Type<UnitTypeClass>("APC"), world.House("Azure"));
//   tank.Transmit_To(RADIO_HELLO, &apc);  // RADIO_ROGER: allied
//
// Saved record: the radio's, then the type's and the house's keys and the
// kind.
template <class Base>
class TestTechnoOf : public Base {
public:
    static constexpr CLSID ClassID = Make_GUID("7E570B1E-C7A5-4E11-9A2B-5D0C1A7E0B02");

    TestTechnoOf(TechnoTypeClass* type, HouseClass* owner, RTTIType kind = RTTI_UNIT)
        : Base(owner)
        , Type(type)
        , Kind(kind)
    {
        if (type != nullptr && type->Strength > 0) {
            this->Strength = type->Strength;
        }
    }

    // Load form: the record is about to be read.
    explicit TestTechnoOf(const NoInitClass& marker)
        : Base(marker)
    {
    }

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    HRESULT Save(IStream* stream, int32_t clear_dirty) override
    {
        if (const HRESULT result = Base::Save(stream, clear_dirty); FAILED(result)) {
            return result;
        }
        SaveStream out(stream);
        out.Write_Pointer(Type);
        out.Write_Pointer(this->Owner);
        out.Write(static_cast<int32_t>(Kind));
        return out.Result();
    }
    HRESULT Load(IStream* stream) override
    {
        if (const HRESULT result = Base::Load(stream); FAILED(result)) {
            return result;
        }
        LoadStream in(stream);
        int32_t kind = 0;
        in.Read_Pointer(Type);
        in.Read_Pointer(this->Owner);
        in.Read(kind);
        Kind = static_cast<RTTIType>(kind);
        return in.Result();
    }
    RTTIType Get_RTTI() const override { return Kind; }
    int32_t Size_Of() const override { return sizeof(*this); }
    ObjectTypeClass* Get_Type() const override { return Type; }

    TechnoTypeClass* Type = nullptr;
    RTTIType Kind = RTTI_UNIT;
};

class TestTechno : public TestTechnoOf<TechnoClass> {
public:
    using TestTechnoOf<TechnoClass>::TestTechnoOf;
};

// A mobile combat object: a foot object of the given type and house that
// moves through a TestLocomotor of its own (Loco() reaches it). The load
// form takes its locomotor from the record.
class TestFoot : public TestTechnoOf<FootClass> {
public:
    TestFoot(TechnoTypeClass* type, HouseClass* owner, RTTIType kind = RTTI_UNIT)
        : TestTechnoOf<FootClass>(type, owner, kind)
    {
        Register_Test_Locomotor();
        Locomotor.CreateInstance(TestLocomotor::ClassID);
        Locomotor->Attach_To_Object(static_cast<IPersistStream*>(this));
    }
    explicit TestFoot(const NoInitClass& marker)
        : TestTechnoOf<FootClass>(marker)
    {
    }

    TestLocomotor& Loco() const { return TestLocomotor::Of(Locomotor.Get()); }
};

// A structure of the tests: the building head with a real building type
// and house, for targets whose foundation counts.
class TestBuilding : public TestTechnoOf<BuildingClass> {
public:
    TestBuilding(TechnoTypeClass* type, HouseClass* owner)
        : TestTechnoOf<BuildingClass>(type, owner, RTTI_BUILDING)
    {
    }
};
