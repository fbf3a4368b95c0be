// A building's animations, fires and damage smoke, and what its psychic
// detectors see.
#include <cstdint>
#include <cstring>

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/coord_distance.h"
#include "objects/core/foot.h"
#include "objects/core/techno_damage.h"
#include "objects/effects/anim.h"
#include "objects/units/building.h"
#include "rules/anim_type.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "scenario/scenario.h"

BuildingAnimStepRows BuildingAnimRows;

namespace {

constexpr int32_t ALL_SLOTS = -2;
constexpr int32_t SLOT_IDLE = 17;
constexpr int32_t SLOT_ACTIVE_FIRST = 3;
constexpr int32_t SLOT_ACTIVE_LAST = 6;
// Building animations play until the building ends them.
constexpr int32_t LOOP_FOREVER = 255;
constexpr int32_t CELL_LEPTONS = 256;
constexpr int32_t HALF_CELL = 128;
// A fire of the second placement rule strays this far from the cell's
// centre.
constexpr int32_t FIRE_STRAY = 64;

bool Is_Set(const char* name)
{
    return name != nullptr && name[0] != '\0';
}

AnimTypeClass* Anim_Type_Named(const char* name)
{
    const int32_t index = AnimTypeClass::From_Name(name);
    return index >= 0 && index < AnimTypeRegistry.Count() ? AnimTypeRegistry[index] : nullptr;
}

// A screen offset from the building's point, back on the ground plane in
// leptons: the inverse of the view's 30/15 pixels per cell.
Coordinate Pixel_Offset_Coord(const Coordinate& from, int32_t x, int32_t y)
{
    return Coordinate(from.X + x * HALF_CELL / 30 + y * HALF_CELL / 15, from.Y + y * HALF_CELL / 15 - x * HALF_CELL / 30,
                      from.Z);
}

int32_t Free_Fire_Entry(const BuildingClass& building)
{
    for (int32_t i = 0; i < BuildingClass::FIRE_ANIM_COUNT; ++i) {
        if (building.FireAnims[i] == nullptr) {
            return i;
        }
    }
    return -1;
}

AnimClass* Make_Glued(AnimTypeClass* type, const Coordinate& coord, BuildingClass& building, int32_t z_adjust)
{
    auto* anim = new AnimClass(type, coord, 0, LOOP_FOREVER, AnimClass::DEFAULT_FLAGS, z_adjust);
    anim->Attach_To(&building);
    return anim;
}

// The place the object is going to: its last queued navigation point, else
// its navigation target.
const AbstractClass* Heading_For(const ObjectClass& object)
{
    const auto* foot = dynamic_cast<const FootClass*>(&object);
    if (foot == nullptr) {
        return nullptr;
    }
    if (foot->DestinationQueue.Count() > 0) {
        return foot->DestinationQueue[foot->DestinationQueue.Count() - 1];
    }
    return foot->Destination;
}

Coordinate Cell_Centre_Of(const ObjectClass& object)
{
    const Cell cell = Cell_Of(object.Coord);
    return Coordinate(cell.X * CELL_LEPTONS + HALF_CELL, cell.Y * CELL_LEPTONS + HALF_CELL, object.Coord.Z);
}

// Each live, powered detector of the local player in range of one of the
// points; none for a friend of the player.
template <class Reaches>
bool Any_Detector(const ObjectClass& object, Reaches reaches)
{
    if (PlayerPtr == nullptr || PlayerPtr->Is_Ally(&object)) {
        return false;
    }
    const TypeList<BuildingClass*>& detectors = PlayerPtr->BuildingLists[HouseClass::PsychicDetectors];
    for (int32_t i = 0; i < detectors.Count(); ++i) {
        const BuildingClass* detector = detectors[i];
        // A detector off line sees nothing.
        if (detector == nullptr || detector->Type == nullptr || detector->InLimbo || detector->Strength <= 0 ||
            !detector->IsPowered) {
            continue;
        }
        const int32_t range = detector->Type->PsychicDetectionRadius * CELL_LEPTONS;
        if (reaches(detector->Center_Coord(), range)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool BuildingClass::Anim_Damaged() const
{
    return Rules != nullptr && Health_Ratio() <= Rules->ConditionYellow;
}

const char* BuildingClass::Anim_Name(int32_t slot, bool damaged) const
{
    if (Type == nullptr || slot < 0 || slot >= ANIM_SLOT_COUNT) {
        return "";
    }
    const BuildingAnimRecord& record = Type->Anims[slot];
    if (damaged) {
        return record.Damaged;
    }
    if (Occupants.Count() > 0) {
        return record.Garrisoned;
    }
    return record.Anim;
}

void BuildingClass::Play_Anim(const char* name, int32_t slot, bool damaged)
{
    if (Type == nullptr || slot < 0 || slot >= ANIM_SLOT_COUNT) {
        return;
    }
    if (damaged != AnimStateDamaged) {
        AnimStateDamaged = damaged;
        for (int32_t i = 0; i < ANIM_SLOT_COUNT; ++i) {
            if (AnimSlots[i] != nullptr) {
                Play_Anim(Anim_Name(i, damaged), i, damaged);
            }
        }
    }
    AnimTypeClass* type = Is_Set(name) ? Anim_Type_Named(name) : nullptr;
    if (type == nullptr) {
        return;
    }
    const BuildingAnimRecord& record = Type->Anims[slot];
    auto* anim =
        new AnimClass(type, Pixel_Offset_Coord(Coord, record.X, record.Y), 0, LOOP_FOREVER, AnimClass::DEFAULT_FLAGS,
                      record.ZAdjust);
    anim->YSortAdjust = record.YSort;
    anim->Sort_Key_Changed();
    if (AnimsActive) {
        anim->Attach_To(this);
    }
    if (AnimClass* old = AnimSlots[slot]) {
        // A running production or idle animation goes on where it was.
        anim->Stage = old->Stage;
        AnimSlots[slot] = nullptr;
        delete old;
    }
    AnimSlots[slot] = anim;
    if (!AnimsActive && record.Powered) {
        anim->Pause();
    }
}

void BuildingClass::Play_Slot(int32_t slot)
{
    const bool damaged = Anim_Damaged();
    const char* name = Anim_Name(slot, damaged);
    if (Is_Set(name)) {
        Play_Anim(name, slot, damaged);
    }
}

void BuildingClass::Replay_Anims()
{
    bool shown[ANIM_SLOT_COUNT] = {};
    for (int32_t i = 0; i < ANIM_SLOT_COUNT; ++i) {
        shown[i] = AnimSlots[i] != nullptr;
    }
    shown[SLOT_IDLE] = true;
    for (int32_t i = SLOT_ACTIVE_FIRST; i <= SLOT_ACTIVE_LAST; ++i) {
        shown[i] = true;
    }
    for (int32_t i = 0; i < ANIM_SLOT_COUNT; ++i) {
        if (shown[i]) {
            Play_Slot(i);
        }
    }
}

void BuildingClass::Remove_Anim(int32_t slot)
{
    if (slot == ALL_SLOTS) {
        for (int32_t i = 0; i < ANIM_SLOT_COUNT; ++i) {
            Remove_Anim(i);
        }
        return;
    }
    if (slot < 0 || slot >= ANIM_SLOT_COUNT || AnimSlots[slot] == nullptr) {
        return;
    }
    AnimClass* anim = AnimSlots[slot];
    AnimSlots[slot] = nullptr;
    delete anim;
}

void BuildingClass::Spawn_Fire_Anims()
{
    for (AnimClass*& fire : FireAnims) {
        AnimClass* gone = fire;
        fire = nullptr;
        delete gone;
    }
    if (ShowsDamage) {
        Make_Damage_Smoke();
    }
}

void BuildingClass::Update_Damage_Look()
{
    // A garrisonable house shows its damage only at red.
    const bool damaged = Type != nullptr && Rules != nullptr &&
                         Health_Ratio() <= (Type->CanBeOccupied ? Rules->ConditionRed : Rules->ConditionYellow);
    if (damaged == ShowsDamage) {
        return;
    }
    ShowsDamage = damaged;
    if (damaged) {
        Make_Damage_Smoke();
    } else {
        Spawn_Fire_Anims();
    }
}

void BuildingClass::Make_Damage_Smoke()
{
    if (Type == nullptr || Rules == nullptr || Scen == nullptr || Rules->DamageFireTypes.Count() == 0) {
        return;
    }
    for (int32_t i = 0; i < FIRE_ANIM_COUNT && i < BuildingTypeClass::DAMAGE_FIRE_COUNT; ++i) {
        const Point2D& offset = Type->DamageFireOffset[i];
        if (FireAnims[i] != nullptr || (offset.X == 0 && offset.Y == 0)) {
            continue;
        }
        AnimTypeClass* type = Rules->DamageFireTypes[Scen->RandomNumber(0, Rules->DamageFireTypes.Count() - 1)];
        if (type != nullptr) {
            FireAnims[i] = Make_Glued(type, Pixel_Offset_Coord(Coord, offset.X, offset.Y), *this, 0);
        }
    }
}

// Up to `fires` FIRE3 animations, each in a free fire entry, over a
// foundation at least two cells high (a lower one burns nowhere). Each fire
// takes a random cell of the foundation, kept off the outer ring: X from 1
// to width - 2 and Y from 1 to height - 2, or 0 on a side under three cells
// (where that range would run backwards). A draw from 0 to 99 then picks
// the spot: below 50 the cell's centre, else the centre moved by up to 64
// leptons each way on X and Y (two more draws). The FIRE3 animations are
// the flames: no particle system joins them (a fire system is a stream
// from a firer at a target, and one per call would pile up on a building
// that burns again). The survivors are another part's work;
// SurvivorsReleased is set either way.
void BuildingClass::Make_Fires(int32_t fires, bool survivors)
{
    if (Type != nullptr && Scen != nullptr && Type->Height() >= 2) {
        AnimTypeClass* fire = Anim_Type_Named("FIRE3");
        const int32_t width = Type->Width();
        const int32_t height = Type->Height();
        const Cell corner = Top_Left_Cell();
        for (int32_t n = 0; fire != nullptr && n < fires; ++n) {
            const int32_t entry = Free_Fire_Entry(*this);
            if (entry == -1) {
                break;
            }
            const int32_t x = width >= 3 ? Scen->RandomNumber(1, width - 2) : 0;
            const int32_t y = height >= 3 ? Scen->RandomNumber(1, height - 2) : 0;
            Coordinate at((corner.X + x) * CELL_LEPTONS + HALF_CELL, (corner.Y + y) * CELL_LEPTONS + HALF_CELL,
                          Coord.Z);
            if (Scen->RandomNumber(0, 99) >= 50) {
                at.X += Scen->RandomNumber(-FIRE_STRAY, FIRE_STRAY);
                at.Y += Scen->RandomNumber(-FIRE_STRAY, FIRE_STRAY);
            }
            FireAnims[entry] = Make_Glued(fire, at, *this, 0);
        }
    }
    SurvivorsReleased = true;
    if (survivors && BuildingAnimRows.Create_Survivors != nullptr) {
        BuildingAnimRows.Create_Survivors(*this);
    }
}

const ShapeFile* BuildingClass::Get_Image() const
{
    if (Type != nullptr && CurrentMode == 0 && Type->BuildupShape != nullptr) {
        return Type->BuildupShape;
    }
    return TechnoClass::Get_Image();
}

bool BuildingClass::Psychic_Detects(const ObjectClass& object)
{
    const AbstractClass* heading = Heading_For(object);
    const Coordinate cell = Cell_Centre_Of(object);
    return Any_Detector(object, [&](const Coordinate& centre, int32_t range) {
        return Coord_Distance_3D(centre, object.Coord) <= range || Coord_Distance_3D(centre, cell) <= range ||
               (heading != nullptr && Coord_Distance_3D(centre, heading->Center_Coord()) <= range);
    });
}

bool BuildingClass::Psychic_Detects_Cell(const ObjectClass& object)
{
    const Coordinate cell = Cell_Centre_Of(object);
    return Any_Detector(
        object, [&](const Coordinate& centre, int32_t range) { return Coord_Distance_3D(centre, cell) <= range; });
}

// Restore_Full_Strength: the damage look follows, the slots show their
// names for the new state, and the repaired sound plays.
void Building_Repaired(TechnoClass& techno)
{
    auto* building = dynamic_cast<BuildingClass*>(&techno);
    if (building == nullptr) {
        return;
    }
    building->Update_Damage_Look();
    building->Replay_Anims();
    if (Rules != nullptr && TechnoDamageRows.Sound_At != nullptr) {
        TechnoDamageRows.Sound_At(Rules->BuildingRepairedSound, building->Center_Coord());
    }
}

std::vector<RowOwner> Building_Anim_Missing_Rows()
{
    // Every step is filled.
    return {};
}
