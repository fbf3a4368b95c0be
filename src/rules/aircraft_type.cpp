/*
 * Registers, reads, saves and creates the kinds of aircraft on top of what TechnoTypeClass does.
 * The constructor enters a type in AircraftTypeRegistry and the destructor takes it out, both
 * through the shared TypeRegistry template, which also answers the lookups by name. Read_INI fills
 * the fields from two places, the rules section and the art section, once the base has accepted
 * the type. Save and Load run one common field list, so both sides agree on the layout. Making an
 * aircraft goes through function pointers in TechnoRows.
 */
#include "rules/aircraft_type.h"
#include "rules/techno_type_rows.h"

#include "app/globals.h"
#include "foundation/crc.h"
#include "io/file/mix_file.h"
#include "io/text/game_ini.h"
#include "objects/core/save_stream.h"
#include "rules/anim_type.h"
#include "rules/rules.h"
#include "rules/speed_type.h"
#include "rules/techno_subtype.h"
#include "rules/type_fields.h"
#include "rules/type_key.h"
#include "rules/type_registry.h"

// This specialization has to stand before the first use of TypeRegistry<AircraftTypeClass>, or the
// default traits would be picked.
template <>
struct RegistryTraits<AircraftTypeClass> : DefaultRegistryTraits {
    static constexpr DynamicVectorClass<AircraftTypeClass*>* Registry = &AircraftTypeRegistry;
    static constexpr HeapIDRule HeapRule = HeapIDRule::INDEX_AFTER_APPEND;
    static constexpr int32_t AircraftTypeClass::*HeapField = &AircraftTypeClass::HeapID;
};

namespace {

using Registry = TypeRegistry<AircraftTypeClass>;
using A = AircraftTypeClass;

constexpr TypeKey AircraftKeys[] = {
    Plain_Key<&A::Landable>("Landable"),
    Plain_Key<&A::AirportBound>("AirportBound"),
    Plain_Key<&A::Fighter>("Fighter"),
    Plain_Key<&A::Carryall>("Carryall"),
};

// Rotors are art: the rules section's "Rotors" is not read.
constexpr TypeKey AircraftArtKeys[] = {
    Plain_Key<&A::Rotors>("Rotors"),
    Plain_Key<&A::CustomRotor>("CustomRotor"),
    Plain_Key<&A::Trailer>("Trailer", RTTI_ANIMTYPE),
    Plain_Key<&A::SpawnDelay>("SpawnDelay"),
};

// The own fields in declaration order, for saving and loading alike.
template <class Stream, class Aircraft>
void Transfer_Fields(Stream& stream, Aircraft& a)
{
    // The fold over the comma operator runs strictly left to right, so the argument order is the
    // order in the stream.
    const auto all = [&stream](auto&... fields) { (Transfer(stream, fields), ...); };
    // Adding, dropping or moving a name here changes the record, and saves written before no
    // longer line up. HeapID is part of it, so loading replaces the index the constructor gave.
    all(a.HeapID, a.Carryall, a.Trailer, a.SpawnDelay, a.Rotors, a.CustomRotor, a.Landable, a.AirportBound,
        a.Fighter);
}

}  // namespace

AircraftTypeClass::AircraftTypeClass(const char* name)
    : TechnoTypeClass(name, SPEED_WINGED)
    , HeapID(-1)
    , Carryall(false)
    , Trailer(nullptr)
    , SpawnDelay(3)
    , Rotors(false)
    , CustomRotor(false)
    , Landable(false)
    , AirportBound(false)
    , Fighter(false)
{
    // These belong to base classes, so they can't stand in the initializer list; set here, they
    // override what the base constructors chose.
    MoveToShroud = false;
    RotCount = 32;
    ImmuneToPsionics = false;
    Parasiteable = true;
    ConsideredAircraft = true;
    Organic = false;
    Create_ID();
    // Comes last so that the registry receives a type whose fields are all set.
    Registry::Enter(this);
}

AircraftTypeClass::~AircraftTypeClass()
{
    Registry::Leave(this);
}

AircraftTypeClass* AircraftTypeClass::Find_Or_Make(const char* name)
{
    return Registry::Find_Or_Make(name);
}

int32_t AircraftTypeClass::From_Name(const char* name)
{
    return Registry::From_Name(name);
}

const void* AircraftTypeClass::LeftRotor = nullptr;
const void* AircraftTypeClass::RightRotor = nullptr;

void AircraftTypeClass::One_Time()
{
    LeftRotor = MixFileClass::Retrieve("LROTOR.SHP");
    RightRotor = MixFileClass::Retrieve("RROTOR.SHP");
}

std::span<const TypeKey> AircraftTypeClass::Keys()
{
    return AircraftKeys;
}

std::span<const TypeKey> AircraftTypeClass::Art_Keys()
{
    return AircraftArtKeys;
}

bool AircraftTypeClass::Read_INI(GameINIClass& ini)
{
    // When the base refuses, no key of either table is read and the own fields keep their values.
    if (!TechnoTypeClass::Read_INI(ini)) {
        return false;
    }
    Read_Type_Keys(*this, ini, IniName, AircraftKeys);
    Read_Type_Keys(*this, ArtINI, ImageName, AircraftArtKeys);
    return true;
}

HRESULT AircraftTypeClass::Save(IStream* stream, int32_t clear_dirty)
{
    return Save_After_Techno(*this, stream, clear_dirty,
                             [](SaveStream& out, TechnoTypeClass& type) { Transfer_Fields(out, static_cast<A&>(type)); });
}

HRESULT AircraftTypeClass::Load(IStream* stream)
{
    return Load_After_Techno(*this, stream, [](LoadStream& in, TechnoTypeClass& type, IStream*) {
        Transfer_Fields(in, static_cast<A&>(type));
        return true;
    });
}

void AircraftTypeClass::Detach(AbstractClass* target, bool all)
{
    TechnoTypeClass::Detach(target, all);
    type_fields::Drop(Trailer, target);
}

void AircraftTypeClass::Compute_CRC(CRCAccumulator& crc) const
{
    TechnoTypeClass::Compute_CRC(crc);
    // Carryall, Trailer and SpawnDelay do not enter the sum.
    type_fields::Fold_Fields(crc, Rotors, CustomRotor, Landable, AirportBound, Fighter, HeapID);
}

HRESULT AircraftTypeClass::GetSizeMax(uint64_t* size)
{
    return Saved_Record_Size(*this, size);
}

ObjectClass* AircraftTypeClass::Create_One_Of(HouseClass* house)
{
    // A null row means no creator has been hooked in, and the base class answers instead.
    return TechnoRows.Create_Aircraft != nullptr ? TechnoRows.Create_Aircraft(*this, house)
                                              : TechnoTypeClass::Create_One_Of(house);
}

bool AircraftTypeClass::Create_And_Place(Cell cell, HouseClass* house)
{
    return TechnoRows.Place_Aircraft != nullptr ? TechnoRows.Place_Aircraft(*this, cell, house)
                                             : TechnoTypeClass::Create_And_Place(cell, house);
}
