#pragma once
#include <cstdint>

#include "foundation/coordinate.h"
#include "foundation/countdown.h"
#include "foundation/wide_char.h"
#include "objects/core/abstract.h"
#include "objects/core/com_identity.h"

// A house's super weapon: its charge and readiness. Every house holds one
// for each super weapon type, in the types' order.
class SuperClass : public AbstractClass {
public:
    static constexpr CLSID ClassID = Make_GUID("D7F754C6-391C-11D2-9B64-00104B972FE8");

    // DrainState of a type that drains its charge while in use.
    static constexpr int32_t DRAIN_CHARGING = 0;
    static constexpr int32_t DRAIN_READY = 1;
    static constexpr int32_t DRAIN_ACTIVE = 2;

    // Absent and charging nothing; listed in SuperHeap, HouseTrackers and
    // TypeTrackers, with an ID of its own.
    SuperClass(SuperWeaponTypeClass* type, HouseClass* house);
    // For a class factory: the same defaults, listed in SuperHeap only.
    SuperClass();
    // Leaves every list it joined.
    ~SuperClass() override;

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    // The record: the common part, the type, the house, the countdown,
    // whether the super has taken its type's display name, the flags, the
    // ChronoSphere cell, the animation, the stage and the drain state. A
    // load refuses a stage or drain state out of range and takes back what
    // it queued; a loaded one joins the tracker lists of a super made for a
    // house (the animation holders' too when it holds one), its name follows
    // its type, and FlashTime is 0.
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    RTTIType Get_RTTI() const override { return RTTI_SUPERWEAPON; }
    int32_t Size_Of() const override { return sizeof(*this); }
    // Forgets the house or type that goes; a dying animation leaves the
    // super tracked until it is released.
    void Detach(AbstractClass* target, bool all) override;
    // The common part, then IsPresent, IsOneTime, IsReady, LastStage,
    // DrainState, IsBuildingBound, IsAnimTracked and, with an animation, its
    // loop count and ID.
    void Compute_CRC(CRCAccumulator& crc) const override;

    // Grants the super; nothing when it is present already.
    void Enable(bool one_time, bool announce, bool hold);
    // True when it was present.
    bool Remove();
    // Holds (true) or resumes the charge; true when something changed.
    bool Suspend(bool on);
    void Set_Ready(bool ready) { IsReady = ready; }
    bool Is_Ready() const { return IsReady; }
    void Recharge();
    void Reset_Charge();
    void Force_Charged(bool announce);
    // Once per frame for a present super; true when its sidebar button must
    // be drawn again.
    bool AI(bool is_player);
    // The sidebar clock stage, 0..54.
    int32_t Anim_Stage() const;
    // The sidebar caption, or null for the clock alone.
    const WideChar* Status_Text() const;
    bool Can_Fire() const;
    bool Shows_Progress() const;
    bool Is_Powered() const;
    // Fires the super at the cell when it may.
    void Activate(bool is_player, Cell cell);
    // The effect of the super's kind at the cell.
    void Place(Cell cell, bool is_player);
    void Create_Placement_Anim(const Coordinate& where);
    void Release_Anim();

    // Sets DrainState; the house's IsFirestormActive follows (set while one
    // of its present charge-drain supers is active).
    void Set_Drain_State(int32_t state);
    // The type's full charge in frames; 0 without a type.
    int32_t Recharge_Time() const;
    bool Uses_Charge_Drain() const;
    // The announcer's line for a ready super of the kind; null for none.
    static const char* Ready_Speech(int32_t kind);

    // The 3 x 3 block walked by the iron curtain and the chrono warp.
    static const Cell ChronoOffsets[9];

    SuperWeaponTypeClass* Type = nullptr;
    HouseClass* House = nullptr;
    // Started at construction with nothing to count.
    FrameCountdown RechargeTimer;
    // The type's display name once enabled; the empty text before.
    const WideChar* UIName = u"";
    bool IsFlashing = false;
    // Milliseconds of the high-resolution clock; 0 at creation.
    uint64_t FlashTime = 0;
    bool IsBuildingBound = true;
    Cell ChronoMapCell;
    AnimClass* Anim = nullptr;
    bool IsAnimTracked = false;
    bool IsPresent = false;
    bool IsOneTime = false;
    bool IsReady = false;
    bool IsSuspended = false;
    int32_t LastStage = -1;
    int32_t DrainState = -1;
};
