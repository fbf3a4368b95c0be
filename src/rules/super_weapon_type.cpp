/*
 * Defines the super weapon types: their rules keys, sidebar picture, saved record and checksum.
 * Read_INI and Load both fill the fields and then call Fetch_Cameo, because the picture depends on
 * SidebarImage and is not saved itself. Kinds are stored as indexes into KindNames, and Load
 * forces kinds and action back into range before anything can use them. The object owns its cameo
 * and deletes it when it is replaced or when the type goes.
 */
#include "rules/super_weapon_type.h"

#include <cstring>

#include "app/globals.h"
#include "foundation/saturate.h"
#include "graphics/shape/shape.h"
#include "io/text/game_ini.h"
#include "objects/core/save_stream.h"
#include "objects/core/techno_type.h"
#include "rules/building_type.h"
#include "rules/ini_getters.h"
#include "rules/type_fields.h"
#include "rules/type_registry.h"
#include "rules/weapon_type.h"

template <>
struct RegistryTraits<SuperWeaponTypeClass> : DefaultRegistryTraits {
    static constexpr DynamicVectorClass<SuperWeaponTypeClass*>* Registry = &SuperWeaponTypeHeap;
    static constexpr HeapIDRule HeapRule = HeapIDRule::COUNT_BEFORE_APPEND;
    static constexpr int32_t SuperWeaponTypeClass::*HeapField = &SuperWeaponTypeClass::HeapID;
    static constexpr bool DetachOnLeave = false;
};

namespace {

using Registry = TypeRegistry<SuperWeaponTypeClass>;
using S = SuperWeaponTypeClass;

// The order must match SuperWeaponKind, since Kind_From_Name casts the position found here to that
// enum: "ParaDrop" is at 5, which is SUPER_PARA_DROP.
constexpr const char* KindNames[SUPER_KIND_COUNT] = {
    "MultiMissile", "IronCurtain", "LightningStorm", "ChronoSphere", "ChronoWarp", "ParaDrop", "AmerParaDrop",
};

constexpr const char* CAMEO_FALLBACK = "XXICON";

// Longest type ID and kind name the keys give.
constexpr int32_t TYPE_TEXT_SIZE = 128;
constexpr int32_t KIND_TEXT_SIZE = 40;

// Save and Load share this list, so its order is the layout of the saved record. CameoShape is
// left out and fetched anew after loading.
template <class Stream, class Super>
void Transfer_Fields(Stream& stream, Super& s)
{
    const auto all = [&stream](auto&... fields) { (Transfer(stream, fields), ...); };
    all(s.HeapID, s.WeaponType, s.Reserved[0], s.Reserved[1], s.Reserved[2], s.Reserved[3], s.RechargeTime, s.Type,
        s.Action, s.AuxBuilding, s.SidebarImage, s.UseChargeDrain, s.IsPowered, s.DisableableFromShell, s.PreClick,
        s.PostClick, s.PreDependent, s.ShowTimer, s.ManualControl);
}

// A non-empty kind name sets the field; any other value keeps it.
void Read_Kind(const GameINIClass& ini, const char* section, const char* key, SuperWeaponKind& field)
{
    char text[KIND_TEXT_SIZE];
    if (ini.Get_String(section, key, "", text, sizeof(text)) > 0) {
        const SuperWeaponKind kind = S::Kind_From_Name(text);
        if (kind != SUPER_NONE) {
            field = kind;
        }
    }
}

// A non-empty name gives the type of that ID ("none" none); an empty or
// absent value keeps the field.
template <class T>
void Read_Named_Type(const GameINIClass& ini, const char* section, const char* key, T*& field)
{
    char text[TYPE_TEXT_SIZE];
    if (ini.Get_String(section, key, "", text, sizeof(text)) > 0) {
        field = T::Find_Or_Make(text);
    }
}

}  // namespace

SuperWeaponTypeClass::SuperWeaponTypeClass(const char* name)
    : AbstractTypeClass(name)
    , HeapID(-1)
    , WeaponType(nullptr)
    , Reserved{-1, -1, -1, -1}
    , RechargeTime(4500)
    , Type(SUPER_NONE)
    , Action(ActionType::None)
    , AuxBuilding(nullptr)
    , SidebarImage()
    , UseChargeDrain(false)
    , IsPowered(true)
    , DisableableFromShell(false)
    , PreClick(false)
    , PostClick(false)
    , PreDependent(SUPER_NONE)
    , ShowTimer(false)
    , ManualControl(false)
    , CameoShape(nullptr)
{
    Create_ID();
    Registry::Enter(this);
    // Until a "SidebarImage" key is read, the picture name is the type's own ID.
    std::memcpy(SidebarImage, IniName, sizeof(SidebarImage));
}

SuperWeaponTypeClass::~SuperWeaponTypeClass()
{
    Registry::Leave(this);
    delete CameoShape;
}

SuperWeaponTypeClass* SuperWeaponTypeClass::Find_Or_Make(const char* name)
{
    return Registry::Find_Or_Make(name);
}

int32_t SuperWeaponTypeClass::From_Name(const char* name)
{
    return Registry::From_Name(name);
}

const char* SuperWeaponTypeClass::Name_From_Index(int32_t index)
{
    return Registry::Name_From_Index(index);
}

SuperWeaponTypeClass* SuperWeaponTypeClass::From_Action(ActionType action)
{
    for (int32_t i = 0; i < SuperWeaponTypeHeap.Count(); ++i) {
        if (SuperWeaponTypeHeap[i]->Action == action) {
            return SuperWeaponTypeHeap[i];
        }
    }
    return nullptr;
}

SuperWeaponKind SuperWeaponTypeClass::Kind_From_Name(const char* name)
{
    return SuperWeaponKind(Name_Table_Index(name, KindNames, SUPER_KIND_COUNT));
}

ActionType SuperWeaponTypeClass::What_Action(const Cell&, ObjectClass*) const
{
    return Action;
}

void SuperWeaponTypeClass::Fetch_Cameo()
{
    // Deleting is harmless the first time, when the pointer is still null. The next statement
    // replaces the pointer, so the old picture is not deleted twice.
    delete CameoShape;
    // Fetch_Cached_Picture takes bare file names only, so a rules text
    // naming a path or a long name gets the fallback.
    CameoShape = Fetch_Cached_Picture(SidebarImage);
    if (CameoShape == nullptr) {
        CameoShape = Fetch_Cached_Picture(CAMEO_FALLBACK);
    }
}

bool SuperWeaponTypeClass::Read_INI(GameINIClass& ini)
{
    if (!AbstractTypeClass::Read_INI(ini)) {
        return false;
    }
    const char* const section = IniName;
    // A weapon named here for the first time is made on the spot. Read_Type_Data walks super
    // weapons before buildings and weapons, so types made by this key and by "AuxBuilding" still
    // get their own sections read in the same pass.
    Read_Named_Type(ini, section, "WeaponType", WeaponType);
    // The current value goes in as the default, here and for the flags below, so a later INI
    // without the key changes nothing.
    Action = Get_Action(ini, section, "Action", Action);
    IsPowered = ini.Get_Bool(section, "IsPowered", IsPowered);
    DisableableFromShell = ini.Get_Bool(section, "DisableableFromShell", DisableableFromShell);
    PreClick = ini.Get_Bool(section, "PreClick", PreClick);
    PostClick = ini.Get_Bool(section, "PostClick", PostClick);
    ShowTimer = ini.Get_Bool(section, "ShowTimer", ShowTimer);
    Read_Kind(ini, section, "Type", Type);
    Read_Kind(ini, section, "PreDependent", PreDependent);
    Read_Named_Type(ini, section, "AuxBuilding", AuxBuilding);
    UseChargeDrain = ini.Get_Bool(section, "UseChargeDrain", UseChargeDrain);
    ManualControl = ini.Get_Bool(section, "ManualControl", ManualControl);
    const double minutes = ini.Get_Double(section, "RechargeTime", 0.0);
    // Zero stands for an absent key, so an explicit 0 also keeps the old time. A value of 1.5
    // gives 1350 frames; the constructor's 4500 equals 5 minutes.
    if (minutes != 0.0) {
        // A huge value stays at the end of the range instead of wrapping.
        RechargeTime = Truncate_Saturated(minutes * FRAMES_PER_MINUTE);
    }
    // Read into a separate buffer because SidebarImage itself is the default passed in. A name
    // longer than INI_NAME_LENGTH is cut to that length.
    char image[TYPE_TEXT_SIZE];
    ini.Get_String(section, "SidebarImage", SidebarImage, image, sizeof(image));
    std::memcpy(SidebarImage, image, INI_NAME_LENGTH);
    SidebarImage[INI_NAME_LENGTH] = '\0';
    Fetch_Cameo();
    return true;
}

void SuperWeaponTypeClass::Compute_CRC(CRCAccumulator& crc) const
{
    AbstractTypeClass::Compute_CRC(crc);
    // WeaponType, AuxBuilding and SidebarImage are not folded in, so a difference in those alone
    // leaves the checksum unchanged.
    type_fields::Fold_Fields(crc, HeapID, Action, Reserved[0], Reserved[1], Reserved[2], Reserved[3], IsPowered,
                             DisableableFromShell, PreClick, PostClick, PreDependent, ShowTimer, RechargeTime, Type,
                             UseChargeDrain, ManualControl);
}

HRESULT SuperWeaponTypeClass::Save(IStream* stream, int32_t clear_dirty)
{
    SaveStream out(stream);
    Save_Type(out, clear_dirty != 0);
    Transfer_Fields(out, *this);
    return out.Result();
}

HRESULT SuperWeaponTypeClass::Load(IStream* stream)
{
    LoadStream in(stream);
    const HRESULT result = Load_Type(in);
    if (FAILED(result)) {
        return result;
    }
    Transfer_Fields(in, *this);
    // Even a record cut short leaves every field inside its table.
    SidebarImage[INI_NAME_LENGTH] = '\0';
    // SUPER_NONE (-1) is a valid value and passes; 7 or more, or anything below -1, becomes
    // SUPER_NONE.
    if (Type < SUPER_NONE || Type >= SUPER_KIND_COUNT) {
        Type = SUPER_NONE;
    }
    if (PreDependent < SUPER_NONE || PreDependent >= SUPER_KIND_COUNT) {
        PreDependent = SUPER_NONE;
    }
    if (int32_t(Action) < 0 || Action >= ActionType::Count) {
        Action = ActionType::None;
    }
    // Checked only after the corrections above, so a failed load still leaves kinds and action in
    // range. It returns before Fetch_Cameo, which leaves the earlier picture in place.
    if (FAILED(in.Result())) {
        return in.Result();
    }
    Fetch_Cameo();
    return S_OK;
}
