#pragma once
#include <cstdint>

#include "display/action_type.h"
#include "foundation/coordinate.h"
#include "objects/core/abstract_type.h"
#include "objects/core/com_identity.h"

class ShapeFile;

// The kinds of super weapon; -1 is none.
enum SuperWeaponKind : int32_t {
    SUPER_NONE = -1,
    SUPER_MULTI_MISSILE = 0,
    SUPER_IRON_CURTAIN = 1,
    SUPER_LIGHTNING_STORM = 2,
    SUPER_CHRONO_SPHERE = 3,
    SUPER_CHRONO_WARP = 4,
    SUPER_PARA_DROP = 5,
    SUPER_AMER_PARA_DROP = 6,
    SUPER_KIND_COUNT = 7,
};

// A kind of special weapon a house charges and fires: its kind, charge
// time, aiming action, weapon, building and sidebar picture. Leaving the
// registry lets no holder go: a house's super weapon objects are deleted
// before the rules are read again.
class SuperWeaponTypeClass : public AbstractTypeClass {
public:
    static constexpr CLSID ClassID = Make_GUID("0CF2BCE7-36E4-11D2-B8D8-006008C809ED");
    // Frames of charge per minute of "RechargeTime".
    static constexpr double FRAMES_PER_MINUTE = 900.0;

    // Joins SuperWeaponTypeHeap; HeapID is the count before the append.
    // A null name is a nameless type, as the class factory makes it.
    explicit SuperWeaponTypeClass(const char* name = nullptr);
    ~SuperWeaponTypeClass() override;

    // The type with that ID, made when there is none; null for "none" and
    // "<none>" (any case).
    static SuperWeaponTypeClass* Find_Or_Make(const char* name);
    // The heap index of that ID; -1 for none or a null name.
    static int32_t From_Name(const char* name);
    static const char* Name_From_Index(int32_t index);
    // The first type in registry order aiming with that action; null when
    // none does.
    static SuperWeaponTypeClass* From_Action(ActionType action);
    // The kind of that name (case ignored); SUPER_NONE for any other.
    static SuperWeaponKind Kind_From_Name(const char* name);

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    RTTIType Get_RTTI() const override { return RTTI_SUPERWEAPONTYPE; }
    int32_t Size_Of() const override { return sizeof(*this); }
    void Compute_CRC(CRCAccumulator& crc) const override;
    int32_t Get_Heap_ID() const override { return HeapID; }
    // False, reading nothing, without the type's section.
    bool Read_INI(GameINIClass& ini) override;
    // The action that aims the weapon, wherever the cursor is.
    virtual ActionType What_Action(const Cell& cell, ObjectClass* object) const;

    // The picture the sidebar shows, null when neither it nor the fallback
    // exists.
    const ShapeFile* Cameo() const { return CameoShape; }

    int32_t HeapID;
    WeaponTypeClass* WeaponType;
    // No key sets these; the checksum folds them in.
    int32_t Reserved[4];
    int32_t RechargeTime;
    SuperWeaponKind Type;
    ActionType Action;
    BuildingTypeClass* AuxBuilding;
    char SidebarImage[INI_NAME_LENGTH + 1];
    bool UseChargeDrain;
    bool IsPowered;
    bool DisableableFromShell;
    bool PreClick;
    bool PostClick;
    SuperWeaponKind PreDependent;
    bool ShowTimer;
    bool ManualControl;

private:
    // The picture named by SidebarImage, else the fallback.
    void Fetch_Cameo();

    ShapeFile* CameoShape;
};
