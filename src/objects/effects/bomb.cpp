/*
 * Carries one bomb from joining Bombs to being spent by Detonate or Disarm. Both let go of the
 * carrier through Release_Target, set IsDone and null Planter, House and Target; the bomb list
 * takes the null Target as its sign to delete the object, so neither method deletes it.
 * Update_Ticking drives the sound from the list's pass. Save and Load must keep the same field
 * order.
 */
#include "objects/effects/bomb.h"

#include <algorithm>

#include "ai/house.h"

#include "app/globals.h"
#include "foundation/countdown.h"
#include "foundation/crc.h"
#include "game/audio/voc.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/object.h"
#include "objects/core/save_stream.h"
#include "objects/core/swizzle.h"
#include "objects/core/techno.h"
#include "objects/effects/anim.h"
#include "objects/effects/combat.h"
#include "objects/units/building.h"
#include "rules/building_type.h"
#include "rules/rules.h"

DynamicVectorClass<BombClass*> Bombs;

namespace {

int32_t Rules_Ticking_Sound()
{
    return Rules != nullptr ? Rules->BombTickingSound : -1;
}

}  // namespace

BombClass::BombClass()
    : TickingSound(Rules_Ticking_Sound())
{
    AudioHandle_Init(TickingHandle);
    Bombs.Add(this);
}

BombClass::~BombClass()
{
    AudioHandle_Stop(TickingHandle);
    Bombs.Delete(this);
}

void BombClass::Stop_Ticking()
{
    AudioHandle_Stop(TickingHandle);
    IsTicking = false;
}

void BombClass::Update_Ticking()
{
    if (TickingSound == -1 || Target == nullptr) {
        return;
    }
    if (Target->InLimbo) {
        Stop_Ticking();
    } else if (!IsTicking) {
        // Play_At starts the sound once on the handle; IsTicking then sends later passes to
        // Play_Attached, which gets the carrier's current position.
        VocClass::Play_At(TickingSound, Target->Center_Coord(), TickingHandle);
        IsTicking = true;
    } else {
        VocClass::Play_Attached(Target->Center_Coord(), TickingHandle);
    }
}

void BombClass::Compute_CRC(CRCAccumulator& crc) const
{
    AbstractClass::Compute_CRC(crc);
    // IDs are added, not addresses, which differ between machines. A null pointer adds nothing.
    const AbstractClass* const held[] = {House, Planter, Target};
    for (const AbstractClass* object : held) {
        if (object != nullptr) {
            crc.Add_Long(object->ID);
        }
    }
    crc.Add_Bool(IsDone);
}

bool BombClass::Is_Ready() const
{
    // The comparison is strict: a bomb planted at frame 1000 with a delay of 450 is first ready at
    // frame 1451.
    return Kind == TIMED && GameFrame > DetonationFrame && !IsDone;
}

void BombClass::Release_Target()
{
    if (Target == nullptr) {
        return;
    }
    Target->AttachedBomb = nullptr;
    Target->IsBombed = false;
    // Only a techno draws the icon.
    if (auto* const techno = dynamic_cast<TechnoClass*>(Target)) {
        techno->FlagK = false;
    }
}

void BombClass::Detonate()
{
    if (Target == nullptr || IsDone) {
        return;
    }
    ObjectClass* const target = Target;
    // The carrier is released and the bomb marked spent before any damage, so a second Detonate
    // arising from that damage stops at the check above.
    Release_Target();
    IsDone = true;
    if (!target->InLimbo && Rules != nullptr) {
        // Taken before the damage, which may destroy the hut.
        const auto* const building = target->Get_RTTI() == RTTI_BUILDING ? dynamic_cast<BuildingClass*>(target) : nullptr;
        const bool hut = building != nullptr && building->Type != nullptr && building->Type->BridgeRepairHut;
        const Cell hut_cell = target->Get_Cell();
        const Coordinate at = target->Center_Coord();
        // Planter may be null here: BombList_Detach clears it when the planter leaves the game,
        // and the bomb stays live.
        Combat_Damage_Area(at, Rules->TavoDamage, Planter, Rules->TavoWarhead, true);
        const CellClass* const cell = TheMap.Cell_At_Coord(at);
        const LandType land = cell != nullptr ? cell->LandType : LAND_CLEAR;
        if (AnimTypeClass* const type = Combat_Anim_For_Damage(Rules->TavoDamage, Rules->TavoWarhead, land, at)) {
            new AnimClass(type, at, 0, 1, 0x2600, Combat_Anim_Z_Adjust());
        }
        // A hut's bridge comes down with it, wooden or not as the bridge
        // near it is.
        if (hut) {
            TheMap.Destroy_Bridge_At(MapClass::Bridge_Family_Near(hut_cell), hut_cell);
        }
    }
    Planter = nullptr;
    House = nullptr;
    Target = nullptr;
    Stop_Ticking();
}

void BombClass::Disarm()
{
    // Must come before Target is nulled, since it reaches the carrier through Target.
    Release_Target();
    IsDone = true;
    Planter = nullptr;
    Target = nullptr;
    House = nullptr;
    Stop_Ticking();
}

// Six stages of two frames as the delay runs down; a delay too short for
// six stages shows the last frame.
int32_t BombClass::Get_Icon_Frame() const
{
    if (Kind == DEATH) {
        return DEATH_FRAME;
    }
    const int32_t delay = Rules != nullptr ? Rules->TavoTimedDelay : 0;
    const int32_t rate = Rules != nullptr ? Rules->TavoIconFlickerRate : 0;
    const int32_t stage_length = delay / 6;
    if (stage_length <= 0) {
        return DEATH_FRAME - 1;
    }
    // With a delay of 450 a stage lasts 75 frames, so 200 frames after planting the stage is 2 and
    // the frame 4, or 5 in the second half of the flicker period.
    int32_t frame = 2 * ((GameFrame - StartFrame) / stage_length);
    if (rate > 0 && GameFrame % (2 * rate) >= rate) {
        ++frame;
    }
    // At 450 of 450 frames the sum gives 12, the death icon, so it is held to 11.
    return frame >= DEATH_FRAME ? DEATH_FRAME - 1 : std::max(frame, 0);
}

HRESULT BombClass::Save(IStream* stream, int32_t clear_dirty)
{
    SaveStream out(stream);
    Save_Common(out, clear_dirty != 0);
    out.Write_Pointer(Planter);
    out.Write_Pointer(House);
    out.Write_Pointer(Target);
    out.Write(Kind);
    out.Write(StartFrame);
    out.Write(DetonationFrame);
    out.Write(IsDone);
    return out.Result();
}

HRESULT BombClass::Load(IStream* stream)
{
    LoadStream in(stream);
    const FixupMark mark;
    if (const HRESULT result = Load_Common(in); FAILED(result)) {
        mark.Undo();
        return result;
    }
    // The keys wait in locals until the whole record has been read and checked, so a failed load
    // queues no fix-up for these three pointers.
    int32_t keys[3] = {};
    for (int32_t& key : keys) {
        in.Read(key);
    }
    in.Read(Kind);
    in.Read(StartFrame);
    in.Read(DetonationFrame);
    in.Read(IsDone);
    if (FAILED(in.Result()) || (Kind != TIMED && Kind != DEATH)) {
        mark.Undo();
        return FAILED(in.Result()) ? in.Result() : E_FAIL;
    }
    TickingSound = Rules_Ticking_Sound();
    IsTicking = false;
    AudioHandle_Init(TickingHandle);
    Queue_Techno_Fixup(keys[0], Planter);
    // The pointer is written through a void**, so the cast must yield the exact HouseClass
    // address; an object of another class gives null.
    SwizzleManager.Swizzle(keys[1], reinterpret_cast<void**>(&House),
                           [](AbstractClass* object) -> void* { return dynamic_cast<HouseClass*>(object); });
    SwizzleManager.Swizzle(keys[2], reinterpret_cast<void**>(&Target),
                           [](AbstractClass* object) -> void* { return dynamic_cast<ObjectClass*>(object); });
    return S_OK;
}
