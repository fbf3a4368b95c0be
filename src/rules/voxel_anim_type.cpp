/*
 * Reads, saves, loads and checksums the kinds of voxel debris, and manages the model each one is
 * drawn with. A model is either built from the type's own file or borrowed from a techno type, and
 * OwnsModel decides whether letting go of it frees it. A reading fills the fields through the key
 * table, logs doubtful values and picks the model last. A load rebuilds an owned model at once,
 * but a borrowed one only comes back when Share_After_Load runs, after the pointers are fixed up.
 */
#include "rules/voxel_anim_type.h"

#include <new>

#include "app/globals.h"
#include "foundation/debug.h"
#include "graphics/voxel/mot_lib.h"
#include "graphics/voxel/vox_lib.h"
#include "io/file/game_file.h"
#include "io/text/game_ini.h"
#include "objects/core/save_stream.h"
#include "objects/core/techno_type.h"
#include "rules/anim_type.h"
#include "rules/ini_getters.h"
#include "rules/particle_system_type.h"
#include "rules/type_fields.h"
#include "rules/type_key.h"
#include "rules/type_registry.h"
#include "rules/warhead_type.h"

// Must stand before the first use of TypeRegistry for this class, since a specialisation has to be
// declared before anything instantiates the template.
template <>
struct RegistryTraits<VoxelAnimTypeClass> : DefaultRegistryTraits {
    static constexpr DynamicVectorClass<VoxelAnimTypeClass*>* Registry = &VoxelAnimTypeHeap;
    static constexpr HolderMoment Holders = HolderMoment::AFTER_APPEND;
};

namespace {

using Registry = TypeRegistry<VoxelAnimTypeClass>;
using V = VoxelAnimTypeClass;

// Degrees to radians as the rules have always converted them (pi cut to
// 3.1415), so that spin ranges stay what the data were tuned with.
constexpr double DEGREES_TO_RADIANS = 3.1415 / 180.0;

// The default of -1 marks an absent key, so the field keeps its value; a written -1 is ignored in
// the same way. A written 90 is stored as 90 * 3.1415 / 180 = 1.57075 radians.
template <double VoxelAnimTypeClass::*Field>
void Read_Angle(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    const double degrees = ini.Get_Double(section, key, -1.0);
    if (degrees != -1.0) {
        static_cast<V&>(type).*Field = degrees * DEGREES_TO_RADIANS;
    }
}

// The three share flags are read in a row; the first one set picks the
// piece (body before turret before barrel).
template <VoxelSharePiece Piece>
void Read_Share_Flag(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    V& anim = static_cast<V&>(type);
    const bool set = ini.Get_Bool(section, key, false);
    // The body row assigns in either case and so wipes the outcome of an earlier reading; the
    // other two can only add. It must therefore stay the first of the three rows. With turret and
    // barrel both set, body clears IsSharing, turret sets it and picks its piece, and barrel finds
    // it set and changes nothing.
    if (Piece == VOXEL_SHARE_BODY) {
        anim.IsSharing = set;
        anim.SharePiece = VOXEL_SHARE_BODY;
    } else if (set && !anim.IsSharing) {
        anim.IsSharing = true;
        anim.SharePiece = Piece;
    }
}

// An infantry, vehicle, aircraft or building type; none unless sharing.
void Read_Share_Source(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    V& anim = static_cast<V&>(type);
    // Needs IsSharing settled, so its row follows the three flags. A type that does not share
    // loses any earlier source, and the key is not looked up.
    anim.ShareSource = anim.IsSharing ? Get_Techno_Type(ini, section, key) : nullptr;
}

constexpr TypeKey VoxelAnimKeys[] = {
    Plain_Key<&V::Normalized>("Normalized"),
    Plain_Key<&V::Translucent>("Translucent"),
    Plain_Key<&V::IsXelorite>("IsXelorite"),
    Plain_Key<&V::IsMeteor>("IsMeteor"),
    Plain_Key<&V::Elasticity>("Elasticity"),
    {"MinAngularVelocity", TypeKeyForm::ANGLE, RTTI_NONE, &Read_Angle<&V::MinAngularVelocity>},
    {"MaxAngularVelocity", TypeKeyForm::ANGLE, RTTI_NONE, &Read_Angle<&V::MaxAngularVelocity>},
    Plain_Key<&V::Duration>("Duration"),
    Plain_Key<&V::MinZVel>("MinZVel"),
    Plain_Key<&V::MaxZVel>("MaxZVel"),
    Plain_Key<&V::MaxXYVel>("MaxXYVel"),
    Plain_Key<&V::Spawns>("Spawns", RTTI_VOXELANIMTYPE),
    Plain_Key<&V::SpawnCount>("SpawnCount"),
    {"ShareBodyData", TypeKeyForm::TRUTH, RTTI_NONE, &Read_Share_Flag<VOXEL_SHARE_BODY>},
    {"ShareTurretData", TypeKeyForm::TRUTH, RTTI_NONE, &Read_Share_Flag<VOXEL_SHARE_TURRET>},
    {"ShareBarrelData", TypeKeyForm::TRUTH, RTTI_NONE, &Read_Share_Flag<VOXEL_SHARE_BARREL>},
    {"ShareSource", TypeKeyForm::NAME, RTTI_NONE, &Read_Share_Source},
    Plain_Key<&V::VoxelIndex>("VoxelIndex"),
    Sound_Key<&V::StartSound>("StartSound"),
    Sound_Key<&V::StopSound>("StopSound"),
    Plain_Key<&V::BounceAnim>("BounceAnim", RTTI_ANIMTYPE),
    Plain_Key<&V::ExpireAnim>("ExpireAnim", RTTI_ANIMTYPE),
    Plain_Key<&V::TrailerAnim>("TrailerAnim", RTTI_ANIMTYPE),
    Plain_Key<&V::Damage>("Damage"),
    Plain_Key<&V::DamageRadius>("DamageRadius"),
    Plain_Key<&V::Warhead>("Warhead", RTTI_WARHEADTYPE),
    Plain_Key<&V::AttachedSystem>("AttachedSystem", RTTI_PARTICLESYSTEMTYPE),
};

// The own fields in declaration order, then the share source and piece.
template <class Stream, class Anim>
void Transfer_Fields(Stream& stream, Anim& a)
{
    // The comma fold runs from left to right, so the argument order below is the byte order of the
    // record. Saving and loading both pass through here and cannot drift apart, but moving, adding
    // or removing a field changes the format.
    const auto all = [&stream](auto&... fields) { (Transfer(stream, fields), ...); };
    all(a.Normalized, a.Translucent, a.IsSharing, a.VoxelIndex, a.Duration, a.Elasticity, a.MinAngularVelocity,
        a.MaxAngularVelocity, a.MinZVel, a.MaxZVel, a.MaxXYVel, a.IsMeteor, a.Spawns, a.SpawnCount, a.StartSound,
        a.StopSound, a.BounceAnim, a.ExpireAnim, a.TrailerAnim, a.Damage, a.DamageRadius, a.Warhead,
        a.AttachedSystem, a.IsXelorite, a.ShareSource, a.SharePiece);
}

void Save_Fields(SaveStream& out, ObjectTypeClass& type)
{
    Transfer_Fields(out, static_cast<const V&>(type));
}

void Load_Fields(LoadStream& in, ObjectTypeClass& type)
{
    Transfer_Fields(in, static_cast<V&>(type));
}

bool Is_Empty(const char* name)
{
    return name == nullptr || name[0] == '\0';
}

}  // namespace

VoxelAnimTypeClass::VoxelAnimTypeClass(const char* name)
    : ObjectTypeClass(name)
    , Normalized(false)
    , Translucent(false)
    , IsSharing(false)
    , VoxelIndex(0)
    , Duration(30)
    , Elasticity(static_cast<double>(0.8f))
    , MinAngularVelocity(0.0)
    , MaxAngularVelocity(10.0 * DEGREES_TO_RADIANS)
    , MinZVel(3.5)
    , MaxZVel(5.0)
    , MaxXYVel(15.0)
    , IsMeteor(false)
    , Spawns(nullptr)
    , SpawnCount(0)
    , StartSound(-1)
    , StopSound(-1)
    , BounceAnim(nullptr)
    , ExpireAnim(nullptr)
    , TrailerAnim(nullptr)
    , Damage(0)
    , DamageRadius(0)
    , Warhead(nullptr)
    , AttachedSystem(nullptr)
    , IsXelorite(false)
    , ShareSource(nullptr)
    , SharePiece(VOXEL_SHARE_BODY)
    , OwnsModel(false)
{
    LegalTarget = false;
    RadarInvisible = true;
    Insignificant = true;
    Immune = true;
    IsLogicObject = true;
    CellMarkingFlag = false;
    // Entered last, when every field has its value, because others can find the type from here on.
    Registry::Enter(this);
}

VoxelAnimTypeClass::~VoxelAnimTypeClass()
{
    Registry::Leave(this);
    // Has to happen in this destructor: the base destructors run after it, and MainVoxel must not
    // reach them still holding a borrowed model.
    Release_Model();
}

VoxelAnimTypeClass* VoxelAnimTypeClass::Find_Or_Make(const char* name)
{
    // The empty text is turned away here; "none" is left for the registry to recognise.
    return Is_Empty(name) ? nullptr : Registry::Find_Or_Make(name);
}

int32_t VoxelAnimTypeClass::From_Name(const char* name)
{
    return Registry::From_Name(name);
}

std::span<const TypeKey> VoxelAnimTypeClass::Keys()
{
    return VoxelAnimKeys;
}

void VoxelAnimTypeClass::Share_After_Load()
{
    for (int32_t i = 0; i < VoxelAnimTypeHeap.Count(); ++i) {
        // Types with their own model already have it from Load. The others read through
        // ShareSource, which is why the pointers must be fixed up before this runs.
        if (VoxelAnimTypeHeap[i]->IsSharing) {
            VoxelAnimTypeHeap[i]->Share_Model();
        }
    }
}

void VoxelAnimTypeClass::Release_Model()
{
    // Deleting a null pointer does nothing, so an owned but empty model needs no test. The caches
    // are emptied in every case, so that nothing kept from the old model outlives it.
    if (OwnsModel) {
        delete MainVoxel.Voxel;
        delete MainVoxel.Motion;
    }
    MainVoxel = VoxelModel();
    OwnsModel = false;
    Empty_Voxel_Caches();
}

void VoxelAnimTypeClass::Share_Model()
{
    Release_Model();
    // Release_Model has left OwnsModel false and it stays so, which makes the next release drop
    // the borrowed pointers without deleting them. Without a source the type is left with no
    // model.
    if (!IsSharing || ShareSource == nullptr) {
        return;
    }
    switch (SharePiece) {
    case VOXEL_SHARE_BODY:
        MainVoxel = ShareSource->MainVoxel;
        break;
    case VOXEL_SHARE_TURRET:
        MainVoxel = ShareSource->TurretVoxel;
        break;
    default:
        MainVoxel = ShareSource->BarrelVoxel;
        break;
    }
}

void VoxelAnimTypeClass::Load_Own_Model()
{
    Release_Model();
    // Set before anything can fail: on an early return the type owns an empty model, which
    // Release_Model handles. A missing file or a failed allocation likewise leaves Voxel null and
    // is not reported as an error.
    OwnsModel = true;
    char file_name[IMAGE_NAME_LENGTH + 8];
    if (!Art_File_Name(file_name, sizeof(file_name), ImageName, "", "VXL")) {
        return;
    }
    GameFileClass file(file_name);
    if (!file.Is_Available()) {
        return;
    }
    // A file that does not read leaves the library marked failed.
    MainVoxel.Voxel = new (std::nothrow) VoxLibClass(file);
}

bool VoxelAnimTypeClass::Read_INI(GameINIClass& ini)
{
    if (!Read_Object_INI(ini, true)) {
        return false;
    }
    Read_Type_Keys(*this, ini, IniName, VoxelAnimKeys);
    // Problems are only logged; the values stay as read and the reading still succeeds.
    for (const std::string& problem : Problems()) {
        Mono_Printf("Voxel animation %s: %s\n", IniName, problem.c_str());
    }
    // Comes after the keys, since they decide IsSharing, SharePiece and ShareSource.
    if (IsSharing) {
        Share_Model();
    } else {
        Load_Own_Model();
    }
    return true;
}

std::vector<std::string> VoxelAnimTypeClass::Problems() const
{
    std::vector<std::string> problems;
    const auto range = [&problems](const char* what, double value) {
        // Written as a negated comparison so that a NaN is reported too. The constructor's values
        // pass with 30, 2.5 and about 1.17; a MinZVel of 6 with a MaxZVel of 5 gives 0 and is
        // reported.
        if (!(value >= 1.0)) {
            problems.push_back(std::string(what) + " " + std::to_string(value) + " is below 1 and counts as 1");
        }
    };
    range("2 x MaxXYVel", 2.0 * MaxXYVel);
    range("MaxZVel - MinZVel + 1", MaxZVel - MinZVel + 1.0);
    range("MaxAngularVelocity - MinAngularVelocity + 1", MaxAngularVelocity - MinAngularVelocity + 1.0);
    // No chain is longer than the registry without a cycle.
    const VoxelAnimTypeClass* next = Spawns;
    // The step limit ends the walk when the chain runs into a cycle that leaves this type out,
    // such as A to B to C to B seen from A. A type naming itself is met at step 0; A to B to A is
    // met at step 1.
    for (int32_t step = 0; next != nullptr && step <= VoxelAnimTypeHeap.Count(); ++step) {
        if (next == this) {
            problems.push_back(step == 0 ? "spawns itself" : "spawns itself through its \"Spawns\" chain");
            break;
        }
        next = next->Spawns;
    }
    return problems;
}

ObjectClass* VoxelAnimTypeClass::Create_One_Of(HouseClass*)
{
    return nullptr;
}

bool VoxelAnimTypeClass::Create_And_Place(Cell, HouseClass*)
{
    return false;
}

void VoxelAnimTypeClass::Detach(AbstractClass* target, bool all)
{
    ObjectTypeClass::Detach(target, all);
    type_fields::Drop(Warhead, target);
    type_fields::Drop(BounceAnim, target);
    type_fields::Drop(ExpireAnim, target);
    type_fields::Drop(TrailerAnim, target);
    type_fields::Drop(Spawns, target);
    type_fields::Drop(AttachedSystem, target);
    if (ShareSource != nullptr && static_cast<AbstractClass*>(ShareSource) == target) {
        // The source's models go with it.
        ShareSource = nullptr;
        // IsSharing stays set, so a later Share_Model finds no source and leaves the model empty.
        Release_Model();
    }
}

void VoxelAnimTypeClass::Compute_CRC(CRCAccumulator& crc) const
{
    ObjectTypeClass::Compute_CRC(crc);
    // The type pointers are left out, as addresses differ from one run to the next.
    type_fields::Fold_Fields(crc, Normalized, Translucent, IsSharing, VoxelIndex, Duration, Elasticity,
                             MinAngularVelocity, MaxAngularVelocity, MinZVel, MaxZVel, MaxXYVel, IsMeteor, SpawnCount,
                             StartSound, StopSound, Damage, DamageRadius, IsXelorite);
}

HRESULT VoxelAnimTypeClass::Save(IStream* stream, int32_t clear_dirty)
{
    return Save_Record(stream, clear_dirty, &Save_Fields);
}

HRESULT VoxelAnimTypeClass::Load(IStream* stream)
{
    // The record's load frees every model slot: a borrowed one must not be
    // among them.
    Release_Model();
    const HRESULT result = Load_Record(stream, &Load_Fields);
    if (FAILED(result)) {
        return result;
    }
    // Share_Model takes any number it does not know for the barrel, so a value out of range is
    // refused here, before it can be used.
    if (SharePiece < VOXEL_SHARE_BODY || SharePiece > VOXEL_SHARE_BARREL) {
        return E_FAIL;
    }
    // A borrowed model waits for the source's pointer (Share_After_Load).
    if (!IsSharing) {
        // Needs only the image name and no type pointer, so it need not wait for the fix-up.
        Load_Own_Model();
    }
    return S_OK;
}
