/*
 * Keeps the catalogue of projectile types: making them by name, filling them from the rules and
 * art settings, and carrying them through saved games and checksums. Two key tables drive the
 * reading; the art table is used only after the rules table has supplied a picture name, because
 * that name is the art section. One field list serves both saving and loading, so the two cannot
 * drift apart. Pictures and voxel models are not part of that list, so both reading and loading
 * end in Load_Pictures, which needs the final flags.
 */
#include "rules/bullet_type.h"

#include "app/globals.h"
#include "foundation/text_ops.h"
#include "graphics/shape/color_scheme.h"
#include "io/text/game_ini.h"
#include "map/map.h"
#include "objects/core/save_stream.h"
#include "rules/anim_type.h"
#include "rules/rules.h"
#include "rules/type_fields.h"
#include "rules/type_key.h"
#include "rules/type_registry.h"
#include "rules/weapon_type.h"

template <>
struct RegistryTraits<BulletTypeClass> : DefaultRegistryTraits {
    static constexpr DynamicVectorClass<BulletTypeClass*>* Registry = &BulletTypeRegistry;
    static constexpr NoneNames IndexRefuses = NoneNames::BRACKETED;
    static constexpr HolderMoment Holders = HolderMoment::AFTER_APPEND;
};

namespace {

using Registry = TypeRegistry<BulletTypeClass>;
using B = BulletTypeClass;

constexpr int32_t SCHEME_NAME_SIZE = 32;

// The first scheme of that name (case ignored) that is not a one-shade
// interface scheme; an unknown name keeps the colour.
void Read_Color(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    char name[SCHEME_NAME_SIZE];
    // A missing or empty key leaves Color as it was, so a later settings file can omit it without
    // resetting the scheme.
    if (ini.Get_String(section, key, "", name, sizeof(name)) == 0) {
        return;
    }
    for (int32_t i = 0; i < ColorSchemes.Count(); ++i) {
        const ColorScheme* scheme = ColorSchemes[i];
        // Skipped schemes still count towards the index. If entries 0 and 1 share a name and entry
        // 0 has one shade, Color becomes 1, a direct index into ColorSchemes.
        if (scheme->ShadeCount != 1 && scheme->Name != nullptr && text_ops::Equal(scheme->Name, name, true)) {
            static_cast<B&>(type).Color = i;
            return;
        }
    }
}

// The picture's name: none without the key, which also leaves the art keys
// unread.
void Read_Image(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    auto& name = static_cast<B&>(type).ImageName;
    // Unlike Color, this has no fallback to the current value: reading a section without the key
    // empties a name set by an earlier read.
    ini.Get_String(section, key, "", name, sizeof(name));
}

void Read_Rotates(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    bool& no_rotation = static_cast<B&>(type).NoRotation;
    // The field holds the opposite of the key, so it is inverted on the way in as the default and
    // again on the way out. With NoRotation true and no key, the default is false, the answer is
    // false and NoRotation stays true; "Rotates=yes" makes it false.
    no_rotation = !ini.Get_Bool(section, key, !no_rotation);
}

// Color and Image have their own readers because a scheme must be looked up by name and the
// picture name has to replace the old one. Image must stay in this table, not the art table, since
// its value chooses the art section.
constexpr TypeKey BulletKeys[] = {
    Plain_Key<&B::Arm>("Arm"),
    Plain_Key<&B::ROT>("ROT"),
    Plain_Key<&B::CourseLockDuration>("CourseLockDuration"),
    Plain_Key<&B::Elasticity>("Elasticity"),
    Plain_Key<&B::Acceleration>("Acceleration"),
    {"Color", TypeKeyForm::COLOR_SCHEME, RTTI_NONE, &Read_Color},
    Plain_Key<&B::Arcing>("Arcing"),
    Plain_Key<&B::Floater>("Floater"),
    Plain_Key<&B::SubjectToCliffs>("SubjectToCliffs"),
    Plain_Key<&B::SubjectToElevation>("SubjectToElevation"),
    Plain_Key<&B::SubjectToWalls>("SubjectToWalls"),
    Plain_Key<&B::VeryHigh>("VeryHigh"),
    Plain_Key<&B::Shadow>("Shadow"),
    Plain_Key<&B::Dropping>("Dropping"),
    Plain_Key<&B::Level>("Level"),
    Plain_Key<&B::Inviso>("Inviso"),
    Plain_Key<&B::Proximity>("Proximity"),
    Plain_Key<&B::Ranged>("Ranged"),
    Plain_Key<&B::Inaccurate>("Inaccurate"),
    Plain_Key<&B::FlakScatter>("FlakScatter"),
    Plain_Key<&B::AA>("AA"),
    Plain_Key<&B::AG>("AG"),
    Plain_Key<&B::Degenerates>("Degenerates"),
    Plain_Key<&B::Bouncy>("Bouncy"),
    Plain_Key<&B::Airburst>("Airburst"),
    Plain_Key<&B::Cluster>("Cluster"),
    Plain_Key<&B::Scalable>("Scalable"),
    {"Image", TypeKeyForm::NAME, RTTI_NONE, &Read_Image},
    Plain_Key<&B::AirburstWeapon>("AirburstWeapon", RTTI_WEAPONTYPE),
    Plain_Key<&B::ShrapnelWeapon>("ShrapnelWeapon", RTTI_WEAPONTYPE),
    Plain_Key<&B::ShrapnelCount>("ShrapnelCount"),
    Plain_Key<&B::DetonationAltitude>("DetonationAltitude"),
    Plain_Key<&B::Vertical>("Vertical"),
    Plain_Key<&B::FirersPalette>("FirersPalette"),
};

constexpr TypeKey BulletArtKeys[] = {
    Plain_Key<&B::Trailer>("Trailer", RTTI_ANIMTYPE),
    Plain_Key<&B::SpawnDelay>("SpawnDelay"),
    {"Rotates", TypeKeyForm::TRUTH, RTTI_NONE, &Read_Rotates},
    Plain_Key<&B::Flat>("Flat"),
    Plain_Key<&B::AnimLow>("AnimLow"),
    Plain_Key<&B::AnimHigh>("AnimHigh"),
    Plain_Key<&B::AnimRate>("AnimRate"),
    Plain_Key<&B::AnimPalette>("AnimPalette"),
};

// The own fields in declaration order, for saving and loading alike.
template <class Stream, class Bullet>
void Transfer_Fields(Stream& stream, Bullet& b)
{
    // The fold over the comma operator runs strictly left to right, so fields pass through the
    // stream in the order listed below. Loading relies on the same order: moving, adding or
    // removing a field changes the record's layout.
    const auto all = [&stream](auto&... fields) { (Transfer(stream, fields), ...); };
    all(b.Arm, b.ROT, b.CourseLockDuration, b.Elasticity, b.Acceleration, b.Color, b.Arcing, b.Floater,
        b.SubjectToCliffs, b.SubjectToElevation, b.SubjectToWalls, b.VeryHigh, b.Shadow, b.Dropping, b.Level,
        b.Inviso, b.Proximity, b.Ranged, b.Inaccurate, b.FlakScatter, b.AA, b.AG, b.Degenerates, b.Bouncy,
        b.Airburst, b.Cluster, b.Scalable, b.Trailer, b.SpawnDelay, b.NoRotation, b.Flat, b.AirburstWeapon,
        b.ShrapnelWeapon, b.ShrapnelCount, b.DetonationAltitude, b.Vertical, b.FirersPalette, b.AnimLow, b.AnimHigh,
        b.AnimRate, b.AnimPalette);
}

}  // namespace

BulletTypeClass::BulletTypeClass(const char* name)
    : ObjectTypeClass(name)
    , Arm(0)
    , ROT(0)
    , CourseLockDuration(0)
    , Elasticity(0.75)
    , Acceleration(3)
    , Color(0)
    , Arcing(false)
    , Floater(false)
    , SubjectToCliffs(false)
    , SubjectToElevation(false)
    , SubjectToWalls(false)
    , VeryHigh(false)
    , Shadow(true)
    , Dropping(false)
    , Level(false)
    , Inviso(false)
    , Proximity(false)
    , Ranged(false)
    , Inaccurate(false)
    , FlakScatter(false)
    , AA(false)
    , AG(true)
    , Degenerates(false)
    , Bouncy(false)
    , Airburst(false)
    , Cluster(1)
    , Scalable(false)
    , Trailer(nullptr)
    , SpawnDelay(3)
    , NoRotation(true)
    , Flat(false)
    , AirburstWeapon(nullptr)
    , ShrapnelWeapon(nullptr)
    , ShrapnelCount(0)
    , DetonationAltitude(0)
    , Vertical(false)
    , FirersPalette(false)
    , AnimLow(0)
    , AnimHigh(0)
    , AnimRate(0)
    , AnimPalette(false)
{
    Effect_Defaults();
    // Bullets fly in the logic pass.
    IsLogicObject = true;
    Create_ID();
    // Entering comes last, when every field has a value, so whoever finds the type through the
    // registry sees it fully set up.
    Registry::Enter(this);
}

BulletTypeClass::~BulletTypeClass()
{
    // Leaving happens in the destructor body, while the fields still exist and virtual calls still
    // reach this class's overrides.
    Registry::Leave(this);
}

BulletTypeClass* BulletTypeClass::Find_Or_Make(const char* name)
{
    return Registry::Find_Or_Make(name);
}

int32_t BulletTypeClass::Find_Or_Make_Index(const char* name)
{
    return Registry::Find_Or_Make_Index(name);
}

const char* BulletTypeClass::Name_From_Index(int32_t index)
{
    return Registry::Name_From_Index(index);
}

std::span<const TypeKey> BulletTypeClass::Keys()
{
    return BulletKeys;
}

std::span<const TypeKey> BulletTypeClass::Art_Keys()
{
    return BulletArtKeys;
}

bool BulletTypeClass::Read_INI(GameINIClass& ini)
{
    // Without the type's section, its own keys, the art keys and the pictures are all left alone.
    if (!Read_Object_INI(ini, false)) {
        return false;
    }
    Read_Type_Keys(*this, ini, IniName, BulletKeys);
    // ImageName was filled by the Image row just read, so this test has to follow the rules keys.
    if (ImageName[0] != '\0') {
        Read_Type_Keys(*this, ArtINI, ImageName, BulletArtKeys);
    }
    Load_Pictures();
    return true;
}

void BulletTypeClass::Load_Pictures()
{
    // Reading can run again on a type that already has a picture, so turning Inviso on must
    // release it rather than merely skip loading.
    if (Inviso) {
        Free_Image_Data();
    } else {
        Load_Image();
    }
    // Tested separately from Inviso: an invisible type marked Voxel still loads its model.
    if (Voxel) {
        Load_Voxel();
    }
}

Coordinate& BulletTypeClass::Coord_Fixup(Coordinate& out, const Coordinate& coord) const
{
    out = coord;
    const int32_t ground = TheMap.Get_Height_At(coord);
    // Ground level itself counts as too low. With ground at 208, a Z of 208 or 150 becomes 209,
    // while 300 is kept; X and Y never change.
    if (out.Z <= ground) {
        out.Z = ground + 1;
    }
    return out;
}

void BulletTypeClass::Detach(AbstractClass* target, bool all)
{
    // The flag matters only to the base class; the three pointers below are compared with the
    // target whatever its value. Any new pointer to another type needs a line here, or it would
    // dangle once that type is deleted.
    ObjectTypeClass::Detach(target, all);
    type_fields::Drop(Trailer, target);
    type_fields::Drop(AirburstWeapon, target);
    type_fields::Drop(ShrapnelWeapon, target);
}

void BulletTypeClass::Compute_CRC(CRCAccumulator& crc) const
{
    ObjectTypeClass::Compute_CRC(crc);
    // The sum depends on the order of the fields, so a reordering changes it even when all values
    // are equal. ScaledSpawnDelay is absent here, as it is from the saved fields.
    type_fields::Fold_Fields(crc, Arm, ROT, CourseLockDuration, Elasticity, Acceleration, Color, Arcing, Floater,
                          SubjectToCliffs, SubjectToElevation, SubjectToWalls, VeryHigh, Shadow, Dropping, Level,
                          Inviso, Proximity, Ranged, Inaccurate, FlakScatter, AA, AG, Degenerates, Bouncy, Airburst,
                          Cluster, Scalable, Trailer, SpawnDelay, NoRotation, Flat, AirburstWeapon, ShrapnelWeapon,
                          ShrapnelCount, DetonationAltitude, Vertical, FirersPalette, AnimLow, AnimHigh, AnimRate,
                          AnimPalette);
}

HRESULT BulletTypeClass::Save(IStream* stream, int32_t clear_dirty)
{
    return Save_Record(stream, clear_dirty,
                       [](SaveStream& out, ObjectTypeClass& type) { Transfer_Fields(out, static_cast<B&>(type)); });
}

HRESULT BulletTypeClass::Load(IStream* stream)
{
    const HRESULT result =
        Load_Record(stream, [](LoadStream& in, ObjectTypeClass& type) { Transfer_Fields(in, static_cast<B&>(type)); });
    // Pictures are not loaded after a failed read, when the flags that choose them may not have
    // been restored.
    if (FAILED(result)) {
        return result;
    }
    // Runs after the fields are back because Inviso decides between loading and freeing. Any
    // success code from the record is then reported as plain S_OK.
    Load_Pictures();
    return S_OK;
}
