/*
 * Defines the vehicle type: its defaults, how rules and art text fill it, and how it is
 * registered, saved and loaded. The constructor enters the type in UnitTypeHeap; Read_INI then has
 * the base class read first, followed by this class's rules keys, the values derived from them,
 * and the art keys. Saving and loading run through one field list, so both sides agree on the
 * record's order. The alternate shape is owned by the type but not saved; it is fetched again by
 * name after a reading or a load.
 */
#include "rules/unit_type.h"
#include "rules/techno_type_rows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "app/globals.h"
#include "foundation/crc.h"
#include "foundation/saturate.h"
#include "graphics/shape/shape.h"
#include "graphics/blit/convert.h"
#include "graphics/surface/bsurface.h"
#include "io/file/mix_file.h"
#include "io/text/game_ini.h"
#include "objects/core/save_stream.h"
#include "rules/ini_getters.h"
#include "rules/rules.h"
#include "rules/speed_type.h"
#include "rules/techno_subtype.h"
#include "rules/type_fields.h"
#include "rules/type_key.h"
#include "rules/type_registry.h"

// With this heap rule Enter writes the type's list position into HeapID. The other rules are the
// defaults: Find_Or_Make refuses both "none" spellings, and Leave makes holders let go first.
template <>
struct RegistryTraits<UnitTypeClass> : DefaultRegistryTraits {
    static constexpr DynamicVectorClass<UnitTypeClass*>* Registry = &UnitTypeHeap;
    static constexpr HeapIDRule HeapRule = HeapIDRule::INDEX_AFTER_APPEND;
    static constexpr int32_t UnitTypeClass::*HeapField = &UnitTypeClass::HeapID;
};

namespace {

using Registry = TypeRegistry<UnitTypeClass>;
using U = UnitTypeClass;
using type_key::Field_Of;

// A type that names no speed type yet tracks on a crusher, else rolls.
void Read_Speed_Type(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    U& unit = static_cast<U&>(type);
    // Crusher must have its value by now; no row of UnitKeys sets it. Once a speed type is set, a
    // later change of Crusher no longer alters it.
    if (unit.SpeedType == SPEED_NONE) {
        unit.SpeedType = unit.Crusher ? SPEED_TRACK : SPEED_WHEEL;
    }
    unit.SpeedType = Get_SpeedType(ini, section, key, unit.SpeedType);
}

void Read_Land(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    U& unit = static_cast<U&>(type);
    unit.MovementRestrictedTo = Get_LandType(ini, section, key, unit.MovementRestrictedTo);
}

// Index is fixed at compile time, so each array element gets its own plain function that a key row
// can point to. The element's present value serves as the default.
template <auto Array, int Index>
void Read_Entry(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    int32_t& field = (static_cast<U&>(type).*Array)[Index];
    field = ini.Get_Int(section, key, field);
}

template <auto Array, int Index>
constexpr TypeKey Entry_Key(const char* key)
{
    return {key, TypeKeyForm::INTEGER, RTTI_NONE, &Read_Entry<Array, Index>};
}

void Read_Alt_Image(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    U& unit = static_cast<U&>(type);
    // AltImage is both the default and the destination, with its size as the bound, so a section
    // without the key keeps the earlier name.
    ini.Get_String(section, key, unit.AltImage, unit.AltImage, sizeof(unit.AltImage));
}

// A vehicle that fires shows a standing pose of one frame unless told.
void Read_Standing(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    U& unit = static_cast<U&>(type);
    // FiringFrames must already be read. With 4 firing frames and no key the result is 1; with
    // none, the present value stays.
    unit.StandingFrames = ini.Get_Int(section, key, unit.FiringFrames > 0 ? 1 : unit.StandingFrames);
}

void Read_Death_Rate(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    U& unit = static_cast<U&>(type);
    // Zero and negative rates from the text become 1.
    unit.DeathFrameRate = std::max(1, ini.Get_Int(section, key, unit.DeathFrameRate));
}

// Frames per facing times the facings; art values past int saturate.
int32_t Frames_Of(int64_t frames, int32_t facings)
{
    // The inner saturation brings frames back to 32 bits, so the product with a 32-bit facing
    // count fits in 64 bits before the outer one cuts it to range.
    return Saturate_32(Saturate_32(frames) * int64_t(facings));
}

// Facings, then the first frame of each pose still unset, laid out as walk,
// stand, fire, death; an earlier reading's values stay.
void Read_Facings(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    U& unit = static_cast<U&>(type);
    // A vehicle with neither firing frames nor a turret defaults to a single facing; others
    // default to the present value, 8 from the constructor.
    unit.Facings = ini.Get_Int(section, key, unit.FiringFrames == 0 && !unit.Turret ? 1 : unit.Facings);
    const int32_t f = unit.Facings;
    // Held in 64 bits so that sums such as w + s cannot overflow before Frames_Of limits them.
    const int64_t w = unit.WalkFrames;
    const int64_t s = unit.StandingFrames;
    const int64_t r = unit.FiringFrames;
    const int64_t d = unit.DeathFrames;
    if (unit.StartWalkFrame == -1) {
        unit.StartWalkFrame = 0;
    }
    // A pose without frames borrows the start of the one before it. With 12 walk, 1 standing and 4
    // firing frames at 8 facings, standing starts at 96 and firing at (12 + 1) * 8 = 104.
    if (unit.StartStandFrame == -1) {
        unit.StartStandFrame = s == 0 ? unit.StartWalkFrame : Frames_Of(w, f);
    }
    if (unit.StartFiringFrame == -1) {
        unit.StartFiringFrame = r == 0 ? unit.StartStandFrame : Frames_Of(w + s, f);
    }
    // Continuing those numbers with 5 death frames, death starts at (4 + 12 + 1) * 8 = 136 and
    // MaxDeathCounter becomes 141. Without death frames both end up at -1. A start frame set
    // earlier leaves the counter alone too.
    if (unit.StartDeathFrame == -1) {
        unit.StartDeathFrame = d == 0 ? -1 : Frames_Of(r + w + 1, f);
        unit.MaxDeathCounter = Saturate_32(d + unit.StartDeathFrame);
    }
}

constexpr TypeKey UnitKeys[] = {
    Plain_Key<&U::CrateGoodie>("CrateGoodie"),
    Plain_Key<&U::DeployToFire>("DeployToFire"),
    Plain_Key<&U::IsSimpleDeployer>("IsSimpleDeployer"),
    Plain_Key<&U::Harvester>("Harvester"),
    Plain_Key<&U::Weeder>("Weeder"),
    {"SpeedType", TypeKeyForm::CHOICE, RTTI_NONE, &Read_Speed_Type},
    Plain_Key<&U::IsTilter>("IsTilter"),
    Plain_Key<&U::CarriesCrate>("CarriesCrate"),
    Plain_Key<&U::TooBigToFitUnderBridge>("TooBigToFitUnderBridge"),
    Plain_Key<&U::HalfDamageSmokeLocation>("HalfDamageSmokeLocation"),
    Plain_Key<&U::Passive>("Passive"),
    {"MovementRestrictedTo", TypeKeyForm::CHOICE, RTTI_NONE, &Read_Land},
    Plain_Key<&U::CanBeach>("CanBeach"),
    Plain_Key<&U::SmallVisceroid>("SmallVisceroid"),
    Plain_Key<&U::LargeVisceroid>("LargeVisceroid"),
    Plain_Key<&U::NonVehicle>("NonVehicle"),
    Entry_Key<&U::BurstDelay, 0>("BurstDelay0"),
    Entry_Key<&U::BurstDelay, 1>("BurstDelay1"),
    Entry_Key<&U::BurstDelay, 2>("BurstDelay2"),
    Entry_Key<&U::BurstDelay, 3>("BurstDelay3"),
    {"AltImage", TypeKeyForm::NAME, RTTI_NONE, &Read_Alt_Image},
};

// Row order matters. StandingFrames uses FiringFrames, and Facings uses all four frame counts, so
// they stand below those rows. The start frames and MaxDeathCounter follow Facings so that an
// explicit key replaces the computed value.
constexpr TypeKey UnitArtKeys[] = {
    Plain_Key<&U::UseTurretShadow>("UseTurretShadow"),
    Plain_Key<&U::WalkFrames>("WalkFrames"),
    Plain_Key<&U::FiringFrames>("FiringFrames"),
    {"StandingFrames", TypeKeyForm::INTEGER, RTTI_NONE, &Read_Standing},
    Plain_Key<&U::DeathFrames>("DeathFrames"),
    {"DeathFrameRate", TypeKeyForm::INTEGER, RTTI_NONE, &Read_Death_Rate},
    {"Facings", TypeKeyForm::INTEGER, RTTI_NONE, &Read_Facings},
    Plain_Key<&U::StartStandFrame>("StartStandFrame"),
    Plain_Key<&U::StartWalkFrame>("StartWalkFrame"),
    Plain_Key<&U::StartFiringFrame>("StartFiringFrame"),
    Plain_Key<&U::StartDeathFrame>("StartDeathFrame"),
    Plain_Key<&U::MaxDeathCounter>("MaxDeathCounter"),
    Entry_Key<&U::FiringSyncFrame, 0>("FiringSyncFrame0"),
    Entry_Key<&U::FiringSyncFrame, 1>("FiringSyncFrame1"),
};

// The "FV" rows: key prefix and the turret index it defaults to.
struct TurretPair {
    const char* Prefix;
    int32_t Index;
};

constexpr TurretPair TurretPairs[] = {
    {"Normal", 0}, {"Repair", 1}, {"MachineGun", 2}, {"Flak", 3}, {"Pistol", 0},
    {"Sniper", 0}, {"Shock", 0}, {"Explode", 0}, {"BrainBlast", 0}, {"RadCannon", 0},
    {"Chrono", 0}, {"TerroristExplode", 0}, {"Cow", 0},
};

// The own fields in declaration order, for saving and loading alike.
template <class Stream, class Unit>
void Transfer_Fields(Stream& stream, Unit& u)
{
    // The comma fold runs left to right, so the argument order is the order in the stream. Moving,
    // adding or removing a field changes the record, and saves written before would be read out of
    // step.
    const auto all = [&stream](auto&... fields) { (Transfer(stream, fields), ...); };
    all(u.HeapID, u.MovementRestrictedTo, u.HalfDamageSmokeLocation.X, u.HalfDamageSmokeLocation.Y,
        u.HalfDamageSmokeLocation.Z, u.Passive, u.CrateGoodie, u.Harvester, u.Weeder, u.HoldsFiringState,
        u.IsTurretLocked, u.DeployToFire, u.IsSimpleDeployer, u.IsTilter, u.UseTurretShadow,
        u.TooBigToFitUnderBridge, u.CanBeach, u.SmallVisceroid, u.LargeVisceroid, u.CarriesCrate, u.NonVehicle,
        u.StandingFrames, u.DeathFrames, u.DeathFrameRate, u.StartStandFrame, u.StartWalkFrame,
        u.StartFiringFrame, u.StartDeathFrame, u.MaxDeathCounter, u.Facings);
    for (auto& frame : u.FiringSyncFrame) {
        Transfer(stream, frame);
    }
    for (auto& delay : u.BurstDelay) {
        Transfer(stream, delay);
    }
    // AltImageShape is left out because a pointer means nothing in a later run; Load rebuilds it
    // from AltImage.
    all(u.WalkFrames, u.FiringFrames, u.AltImage, u.DefaultMission);
}

}  // namespace

// Several defaults are markers for later steps: a start frame of -1 tells Read_Facings to compute
// it, and SPEED_NONE lets Read_Speed_Type choose from Crusher.
UnitTypeClass::UnitTypeClass(const char* name)
    : TechnoTypeClass(name, SPEED_NONE)
    , HeapID(-1)
    , MovementRestrictedTo(-1)
    , HalfDamageSmokeLocation(0, 0, 0)
    , Passive(false)
    , CrateGoodie(false)
    , Harvester(false)
    , Weeder(false)
    , HoldsFiringState(false)
    , IsTurretLocked(false)
    , DeployToFire(false)
    , IsSimpleDeployer(false)
    , IsTilter(true)
    , UseTurretShadow(false)
    , TooBigToFitUnderBridge(false)
    , CanBeach(false)
    , SmallVisceroid(false)
    , LargeVisceroid(false)
    , CarriesCrate(false)
    , NonVehicle(false)
    , StandingFrames(0)
    , DeathFrames(0)
    , DeathFrameRate(1)
    , StartStandFrame(-1)
    , StartWalkFrame(-1)
    , StartFiringFrame(-1)
    , StartDeathFrame(-1)
    , MaxDeathCounter(-1)
    , Facings(8)
    , FiringSyncFrame{-1, -1}
    , BurstDelay{-1, -1, -1, -1}
    , AltImageShape(nullptr)
    , WalkFrames(12)
    , FiringFrames(0)
    , AltImage{}
    , DefaultMission(MISSION_NONE)
{
    // These members belong to the base classes, so they can only be set here, after the base
    // constructor has run.
    RotCount = 32;
    ImmuneToPsionics = false;
    Parasiteable = true;
    ConsideredAircraft = false;
    Organic = false;
    Create_ID();
    // Comes last so that the type is listed only once its fields are set; the index reads its ID
    // here, and HeapID gets its real value.
    Registry::Enter(this);
}

UnitTypeClass::~UnitTypeClass()
{
    // Must come first: holders drop their pointers and the list drops its entry while the object
    // is still whole.
    Registry::Leave(this);
    delete AltImageShape;
}

UnitTypeClass* UnitTypeClass::Find_Or_Make(const char* name)
{
    // A newly made type needs no further registration, since its constructor has entered it.
    return Registry::Find_Or_Make(name);
}

int32_t UnitTypeClass::From_Name(const char* name)
{
    return Registry::From_Name(name);
}

BSurface* UnitTypeClass::ShapeBuffer = nullptr;
ConvertClass* UnitTypeClass::ShapeBufferConvert = nullptr;
const void* UnitTypeClass::SmallVisceroidShape = nullptr;
const void* UnitTypeClass::LargeVisceroidShape = nullptr;

// May be called again: the surface and converter are made only while missing, so a failed
// allocation is retried, while the two shapes are looked up on each call.
void UnitTypeClass::One_Time()
{
    static constexpr int SIZE = 256;
    if (ShapeBuffer == nullptr) {
        ShapeBuffer = new (std::nothrow) BSurface(SIZE, SIZE, 1);
        if (ShapeBuffer != nullptr) {
            ShapeBuffer->Fill(0);
        }
    }
    // The converter takes the surface by reference, so it is skipped when the surface could not be
    // allocated.
    if (ShapeBufferConvert == nullptr && ShapeBuffer != nullptr) {
        ShapeBufferConvert = new (std::nothrow) ConvertClass(GamePalette, GamePalette, *ShapeBuffer, 1, false);
    }
    SmallVisceroidShape = MixFileClass::Retrieve("VISC_SML.SHP");
    LargeVisceroidShape = MixFileClass::Retrieve("VISC_LRG.SHP");
}

std::span<const TypeKey> UnitTypeClass::Keys()
{
    return UnitKeys;
}

std::span<const TypeKey> UnitTypeClass::Art_Keys()
{
    return UnitArtKeys;
}

bool UnitTypeClass::Read_INI(GameINIClass& ini)
{
    // When the base reading fails, none of the fields below are touched.
    if (!TechnoTypeClass::Read_INI(ini)) {
        return false;
    }
    Read_Type_Keys(*this, ini, IniName, UnitKeys);
    // Neither key table has a row for this; it follows Turret at each reading.
    IsTurretLocked = !Turret;
    // Has to follow the rules keys, which set Harvester and Weeder; either one is enough for the
    // harvest mission.
    DefaultMission = Harvester || Weeder ? MISSION_HARVEST : MISSION_HUNT;
    // Art values come from ArtINI under the image name, not the type's ID, so types sharing an
    // image share these settings.
    Read_Type_Keys(*this, ArtINI, ImageName, UnitArtKeys);
    Fetch_Alt_Image();
    static constexpr const char* TURRET_PAIR_TYPE = "FV";
    // The table has a single entry, so index 0 means this type is the one that carries the turret
    // pairs.
    if (Name_Table_Index(IniName, &TURRET_PAIR_TYPE, 1) == 0) {
        Read_Turret_Pairs(ini);
    }
    return true;
}

void UnitTypeClass::Read_Turret_Pairs(const GameINIClass& ini)
{
    for (const TurretPair& pair : TurretPairs) {
        // The longest key, "TerroristExplodeTurretWeapon", has 28 characters, so 48 leaves room; a
        // longer prefix must still fit or snprintf cuts the key short.
        char key[48];
        std::snprintf(key, sizeof(key), "%sTurretIndex", pair.Prefix);
        // For "Repair" this reads RepairTurretIndex with 1 as the default. The weapon number below
        // defaults to -1, so a pair without a weapon key assigns nothing.
        const int32_t turret = ini.Get_Int(IniName, key, pair.Index);
        std::snprintf(key, sizeof(key), "%sTurretWeapon", pair.Prefix);
        // Weapon numbers outside the table change nothing.
        Set_Weapon_Turret(turret, ini.Get_Int(IniName, key, -1));
    }
}

// Called after each reading and each successful load, so the earlier shape is released first;
// deleting null is harmless. An empty name leaves the type without an alternate shape.
void UnitTypeClass::Fetch_Alt_Image()
{
    delete AltImageShape;
    AltImageShape = AltImage[0] != '\0' ? Fetch_Cached_Picture(AltImage) : nullptr;
}

HRESULT UnitTypeClass::Save(IStream* stream, int32_t clear_dirty)
{
    return Save_After_Techno(*this, stream, clear_dirty,
                             [](SaveStream& out, TechnoTypeClass& type) { Transfer_Fields(out, static_cast<U&>(type)); });
}

HRESULT UnitTypeClass::Load(IStream* stream)
{
    // The fields are read before the mission is checked, so a refused record has already
    // overwritten them. MISSION_NONE is accepted because it is the constructor's default.
    const HRESULT result = Load_After_Techno(*this, stream, [](LoadStream& in, TechnoTypeClass& type, IStream*) {
        U& unit = static_cast<U&>(type);
        Transfer_Fields(in, unit);
        // The mission picks an entry of the mission tables.
        return unit.DefaultMission >= MISSION_NONE && unit.DefaultMission < MISSION_COUNT;
    });
    // After a failed load the shape is left as it was, and no picture is fetched for a name that
    // may be incomplete.
    if (SUCCEEDED(result)) {
        Fetch_Alt_Image();
    }
    return result;
}

void UnitTypeClass::Compute_CRC(CRCAccumulator& crc) const
{
    TechnoTypeClass::Compute_CRC(crc);
    // Only some of the fields count here; the frame numbers, for instance, do not. Adding or
    // removing one changes the checksum of an otherwise equal type.
    type_fields::Fold_Fields(crc, MovementRestrictedTo, Passive, CrateGoodie, Harvester, Weeder, HoldsFiringState,
                             IsTurretLocked, IsTilter, IsSimpleDeployer, UseTurretShadow);
}

Coordinate& UnitTypeClass::Coord_Fixup(Coordinate& out, const Coordinate& coord) const
{
    return Raise_To_Ground(out, coord);
}

void UnitTypeClass::Get_Dimensions(int32_t& x, int32_t& y, int32_t& z) const
{
    // Three quarters of MaxDimension, at most 60, on all three axes: 40 gives 30, while 100 would
    // give 75 and is held to 60. The division drops fractions, so 10 gives 8.
    const int32_t v = std::min(60, MaxDimension - MaxDimension / 4);
    x = v;
    y = v;
    z = v;
}

HRESULT UnitTypeClass::GetSizeMax(uint64_t* size)
{
    return Saved_Record_Size(*this, size);
}

ObjectClass* UnitTypeClass::Create_One_Of(HouseClass* house)
{
    // The function in TechnoRows takes precedence; while none is set, the base class answers.
    // Create_And_Place chooses the same way.
    return TechnoRows.Create_Unit != nullptr ? TechnoRows.Create_Unit(*this, house)
                                              : TechnoTypeClass::Create_One_Of(house);
}

bool UnitTypeClass::Create_And_Place(Cell cell, HouseClass* house)
{
    return TechnoRows.Place_Unit != nullptr ? TechnoRows.Place_Unit(*this, cell, house)
                                             : TechnoTypeClass::Create_And_Place(cell, house);
}
