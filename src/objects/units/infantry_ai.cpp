// How an infantry moves: the move verdict for a cell, its sub-cell spot,
// placement on and removal from the map, the driver between spots and
// stepping aside.
#include <algorithm>
#include <cstdlib>

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/dir_struct.h"
#include "foundation/coord_distance.h"
#include "foundation/fast_math.h"
#include "foundation/map_constants.h"
#include "map/cell_step.h"
#include "objects/effects/anim.h"
#include "rules/rules.h"
#include "ai/team.h"
#include "locomotion/tube.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "objects/core/game_flags.h"
#include "objects/core/move_type.h"
#include "objects/core/rtti.h"
#include "objects/units/building.h"
#include "objects/units/infantry.h"
#include "objects/units/infantry_shared.h"
#include "objects/units/infantry_step_rows.h"
#include "objects/units/move_queries.h"
#include "rules/building_type.h"
#include "rules/infantry_type.h"
#include "rules/overlay_type.h"
#include "rules/rules_land.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"
#include "scenario/scenario.h"

namespace {

// The spots at the cell's corners a crowd fills.
constexpr uint8_t CORNER_SPOTS = 0x04 | 0x08 | 0x10;

// The house of the first infantry standing on the level; -1 for none.
int32_t Infantry_House_Of(const CellClass& cell, bool alt)
{
    const ObjectClass* const man = cell.Cell_Infantry(alt);
    return man != nullptr ? man->Owner_House_Index() : -1;
}

// Entering, capturing, eating and sabotage count for any infantry, while guard, area guard and
// patrol count just for an engineer. Can_Enter_Cell uses the answer to let the infantry step onto
// its own destination or target.
bool Is_Navigation_Mission(const InfantryClass& infantry)
{
    switch (infantry.Mission) {
    case MISSION_ENTER:
    case MISSION_CAPTURE:
    case MISSION_EATEN:
    case MISSION_SABOTAGE:
        return true;
    case MISSION_GUARD:
    case MISSION_AREA_GUARD:
    case MISSION_PATROL:
        return infantry.Type != nullptr && infantry.Type->Engineer;
    default:
        return false;
    }
}

constexpr int32_t CELL_LEPTONS = 256;
// Between two warp sparkles.
constexpr int32_t SPARKLE_PERIOD = 24;
// Tube steps in leptons, straight and diagonal.
constexpr double TUBE_STEP = 256.0;
// This is 256 times the square root of two, the length of a step across a cell's corner.
constexpr double TUBE_DIAGONAL_STEP = 362.04;
// How far before its destination a walker looks for a spot.
constexpr int32_t SPOT_LEAD = 124;

// The direction's angle as the tube travel converts it.
double Direction_Radians(DirStruct dir)
{
    // A full turn is 65536 raw units, and the angle runs against them from a quarter turn. Raw 0
    // gives about pi/2, so cosine 0 and sine 1; raw 16384 gives about 0. Map Y grows downwards,
    // which is why callers subtract the sine from Y when they go forwards.
    return (double(dir.Get_Raw()) - 16383.0) * (-2.0 * 3.141592653589793 / 65536.0);
}

Coordinate Cell_Centre_Of(const Cell& cell)
{
    return Coordinate(cell.X * CELL_LEPTONS + CELL_LEPTONS / 2, cell.Y * CELL_LEPTONS + CELL_LEPTONS / 2, 0);
}

// The nearest of the eight ways.
int32_t Facing8(DirStruct dir)
{
    // Adding half of an eighth turn rounds to the nearest way, and the mask wraps the top of the
    // circle: raw 0xF000 becomes 0x10000, shifts to 8 and ends as way 0.
    return ((dir.Get_Raw() + 0x1000) >> 13) & 7;
}

// Whether a building in the cell makes a guard step aside.
bool Building_Moves_Guard(const BuildingClass& building)
{
    const BuildingTypeClass* const type = building.Type;
    // The kinds are tested in order and the first match decides. A lowered fence, an idle
    // firestorm wall, one without an owner and an open gate let the guard stay; a building of no
    // special kind moves it.
    if (type == nullptr || type->InvisibleInGame) {
        return false;
    }
    if (type->LaserFence) {
        return building.Is_Fence_Down() == false;
    }
    if (type->FirestormWall) {
        return building.Owner != nullptr && building.Owner->IsFirestormActive;
    }
    if (type->Gate) {
        return !building.Is_Gate_Open();
    }
    return true;
}

} // namespace

// ---- The move verdict ----

int32_t InfantryClass::Can_Enter_Cell(CellClass* cell, int32_t facing, int32_t level, int32_t ignore_moving,
                                      int32_t locomotor_check)
{
    if (cell == nullptr || Type == nullptr) {
        return FootClass::Can_Enter_Cell(cell, facing, level, ignore_moving, locomotor_check);
    }
    // Facing 8 stands for going through the cell's tube instead of to a neighbour. A tube whose
    // two ends are the same cell leads nowhere and is refused.
    if (facing == 8) {
        const TubeClass* const tube = cell->TubeIndex != -1 ? cell->Get_Tube() : nullptr;
        return tube != nullptr && tube->ExitCell != tube->EnterCell ? MOVE_OK : MOVE_NO;
    }
    // A tube can bar the border from either side, so both the cell and the neighbour behind it are
    // asked, the latter with the way reversed: for facing 1 that is (1 + 4) & 7 = 5.
    if (facing >= 0 && facing < 8 &&
        (Tube_Against(cell, facing) || Tube_Against(cell->Adjacent_Cell((facing + 4) & 7), (facing + 4) & 7))) {
        return MOVE_NO;
    }
    if (level > cell->Level + 4) {
        // High above the cell: nothing in it is in the way.
        return MOVE_OK;
    }

    // The base verdict is the starting point. at_least takes the larger value, so it relies on the
    // MOVE_ constants being ordered by gravity: a mild find later in the list cannot hide a graver
    // one before it.
    int32_t result = FootClass::Can_Enter_Cell(cell, facing, level, ignore_moving, locomotor_check);
    if (result == MOVE_NO) {
        return MOVE_NO;
    }
    const auto at_least = [&result](int32_t value) { result = std::max(result, value); };
    // With the ground at level 2, level 6 means the bridge deck: upper selects the deck's object
    // list and deck its occupation flags. Level -1 stands for no given level and reads the ground
    // for both.
    const bool upper = level != -1 && Is_Bridge_Cell(*cell) && std::abs(level - cell->Level) > 1;
    const bool deck = level == cell->Level + 4;
    const uint8_t occupied = deck ? cell->AltOccupyFlags : cell->OccupyFlags;
    const int32_t infantry_house = Infantry_House_Of(*cell, deck);

    // An infantry that is leaving may not step outside the local area unless it is allowed to
    // exit. While PlacementCounter is set the test is skipped.
    if (PlacementCounter == 0 && IsLeaving && !TheMap.Cell_In_Local_Area(*cell, true) && !Can_Exit_Map()) {
        return MOVE_NO;
    }

    const bool armed = Has_Weapon();
    if (const OverlayTypeClass* const overlay = Overlay_Of(*cell); overlay != nullptr && overlay->Wall) {
        // The high four bits of the overlay data hold the damage stage. With three damage levels,
        // stages 0 and 1 still block, while stage 2 is the last one and the wall no longer counts.
        const bool intact = (cell->OverlayData >> 4) != overlay->DamageLevels - 1;
        if (intact) {
            // An intact wall can be passed only by bringing it down, so an infantry without a
            // weapon, or whose first warhead does not affect walls, is refused outright. An allied
            // wall gets its own verdict so that callers can tell it from a hostile one.
            const WarheadTypeClass* const warhead = First_Warhead(*this);
            if (!armed || warhead == nullptr || !warhead->Wall) {
                return MOVE_NO;
            }
            const bool allied = Owner != nullptr && Owner->Is_Ally(cell->OverlayOwnerIndex);
            at_least(allied ? MOVE_ALLIED_WALL : MOVE_DESTROYABLE);
        }
    }

    const bool navigating = Is_Navigation_Mission(*this);
    // Zero or negative damage counts as harmless even when the infantry has a weapon. Such an
    // infantry cannot clear an enemy out of its way, so further down enemies block it.
    const bool hurts = Combat_Damage(-1) > 0;
    int32_t standing_allies = 0;
    // A return inside this walk settles the verdict at once and drops what at_least has gathered,
    // so the order of the tests matters: special goals come before the general ally and enemy
    // rules.
    for (ObjectClass* object = upper ? cell->AltObject : cell->FirstObject; object != nullptr; object = object->Next) {
        if (object == this) {
            continue;
        }
        if (Parasite != nullptr && InfantryStepRows.Parasite_Victim != nullptr &&
            InfantryStepRows.Parasite_Victim(*Parasite) == object) {
            return MOVE_OK;
        }
        AbstractClass* const abstract = object;
        TechnoClass* const techno = object->IsTechno ? static_cast<TechnoClass*>(object) : nullptr;
        const RTTIType kind = object->Get_RTTI();
        if (navigating) {
            // The goal itself must not block the way to it. Comparing Destination with the cell
            // also matches when the order was given for the cell, whichever object is met there.
            // Ground this infantry cannot walk still refuses it, unless it is on the deck or FlagE
            // is set.
            if (abstract == Destination || Destination == cell || abstract == Target) {
                if (!upper && !FlagE && Land_Speed(cell->LandType, Type->SpeedType) == 0.0f) {
                    return MOVE_NO;
                }
                return MOVE_OK;
            }
        }
        // An infantry guarding a unit stays out of that unit's cell.
        if (Mission == MISSION_AREA_GUARD && abstract == ArchiveTarget && kind == RTTI_UNIT) {
            return MOVE_NO;
        }
        // A vehicle thief has to reach the very cell of the vehicle it is after, which the rules
        // for occupied cells below could refuse.
        if (Type->VehicleThief && abstract == Destination && object->Is_Grounded() && !Is_Train(*object)) {
            return MOVE_OK;
        }
        if (kind == RTTI_BUILDING) {
            const BuildingClass* const building = As_Building(object);
            const BuildingTypeClass* const type = building != nullptr ? building->Type : nullptr;
            if (type != nullptr) {
                // These are passed over as if absent, so they add nothing to the verdict and the
                // walk goes on to the next object.
                if (type->InvisibleInGame || (type->LaserFence && building->Is_Fence_Down())) {
                    continue;
                }
                if (type->FirestormWall) {
                    if (building->Owner != nullptr && building->Owner->IsFirestormActive) {
                        return MOVE_NO;
                    }
                    continue;
                }
                // An open gate is no obstacle. A closed one of an ally yields a verdict of its
                // own, since it can open, while any other has to be shot down and so stops an
                // unarmed infantry.
                if (type->Gate) {
                    if (building->Is_Gate_Open()) {
                        continue;
                    }
                    if (Owner != nullptr && Owner->Is_Ally(building->Owner)) {
                        at_least(MOVE_CLOSED_GATE);
                    } else if (!armed) {
                        return MOVE_NO;
                    } else {
                        at_least(MOVE_DESTROYABLE);
                    }
                    continue;
                }
            }
        }
        if (Mission == MISSION_ENTER && abstract == Destination && FlagE) {
            return MOVE_OK;
        }

        // While PlacementCounter is set, or without an owner, everything met is judged by the
        // friendly rules.
        const bool allied = PlacementCounter != 0 || Owner == nullptr || Owner->Is_Ally(object);
        if (!allied) {
            // This comes before the damage test, so even a harmless infantry gets the cloaked
            // verdict here and not a flat refusal.
            if (techno != nullptr && techno->CloakState == 2) {
                at_least(MOVE_CLOAKED_ENEMY);
                continue;
            }
            if (!hurts && kind != RTTI_TERRAIN) {
                return MOVE_NO;
            }
            if (kind == RTTI_BUILDING) {
                const BuildingClass* const building = As_Building(object);
                if (building != nullptr && building->Type != nullptr && building->Type->BridgeRepairHut) {
                    return MOVE_NO;
                }
                at_least(MOVE_DESTROYABLE);
            } else if (kind == RTTI_INFANTRY) {
                // An enemy disguised to this owner is treated like a friend standing there. An
                // undisguised one adds nothing here; the test of the standing infantry's house
                // after the loop deals with it.
                if (static_cast<InfantryClass*>(object)->Is_Disguised_To(Owner)) {
                    at_least(MOVE_STANDING_FRIEND);
                }
            } else if (kind != RTTI_TERRAIN) {
                at_least(MOVE_DESTROYABLE);
            }
            continue;
        }
        if (kind == RTTI_AIRCRAFT || kind == RTTI_BUILDING) {
            return MOVE_NO;
        }
        if (kind == RTTI_UNIT) {
            const FootClass& foot = *static_cast<FootClass*>(object);
            const bool moving = Is_Moving(foot);
            // A parked friend with nowhere to go is a standing one. A friend that moves or has a
            // destination raises the verdict only under the locomotor conditions below, and
            // otherwise leaves it as it is.
            if (!moving && foot.Destination == nullptr) {
                at_least(MOVE_STANDING_FRIEND);
            } else if (foot.LocomotorFlagA || (foot.Locomotor && foot.Locomotor->Will_Jump_Track())) {
                at_least(MOVE_MOVING_FRIEND);
            }
        } else if (kind == RTTI_INFANTRY && !Is_Moving(*static_cast<FootClass*>(object))) {
            ++standing_allies;
        }
    }

    if (!FlagE && !upper && Land_Speed(cell->LandType, Type->SpeedType) == 0.0f) {
        return MOVE_NO;
    }
    // No object raised the verdict, yet a vehicle has claimed the cell in the flags. It is treated
    // as a friend on the move, so the cell reads as taken for now and not as closed.
    if (result == MOVE_OK && (occupied & OCCUPY_VEHICLE) != 0) {
        result = MOVE_MOVING_FRIEND;
    }
    // All three corner bits must be set: 0x0C is not crowded, 0x1C is.
    const bool crowded = (occupied & CORNER_SPOTS) == CORNER_SPOTS;
    if (infantry_house != -1) {
        if (Owner != nullptr && Owner->Is_Ally(infantry_house)) {
            if (crowded && result < MOVE_MOVING_FRIEND) {
                // Three standing allies fill the corners for good. With only two of them standing,
                // the third corner belongs to someone on the move and may come free, so the milder
                // verdict about moving friends is given.
                return standing_allies == 3 ? MOVE_STANDING_FRIEND : MOVE_MOVING_FRIEND;
            }
        } else if (!hurts) {
            result = MOVE_NO;
        } else {
            at_least(MOVE_DESTROYABLE);
        }
    }
    // The corners are taken although no infantry was found on the level, so there is no friend or
    // enemy to judge and no spot to offer.
    if (result == MOVE_OK && crowded) {
        return MOVE_NO;
    }
    return result;
}

// ---- Spots ----

void InfantryClass::Set_Occupy_Bit(const Coordinate& coord)
{
    CellClass* const cell = TheMap[Cell_Of(coord)];
    if (cell == nullptr) {
        return;
    }
    // Each spot owns one bit: spot 2 gives 0x04. A coordinate more than BridgeHeight above the
    // ground on a bridge cell belongs to the deck's flags, any other to the ground's.
    const uint8_t bit = uint8_t(1u << CellClass::Spot_Index(coord));
    const bool deck = coord.Z > TheMap.Get_Height_At(coord) + BridgeHeight && Is_Bridge_Cell(*cell);
    (deck ? cell->AltOccupyFlags : cell->OccupyFlags) |= bit;
}

void InfantryClass::Clear_Occupy_Bit(const Coordinate& coord)
{
    CellClass* const cell = TheMap[Cell_Of(coord)];
    if (cell == nullptr) {
        return;
    }
    // Bit and level are worked out just as in Set_Occupy_Bit, so a claim is released only by a
    // coordinate with the same spot and level. Claims are not counted: one clear frees the spot.
    const uint8_t bit = uint8_t(1u << CellClass::Spot_Index(coord));
    const bool deck = coord.Z > TheMap.Get_Height_At(coord) + BridgeHeight && Is_Bridge_Cell(*cell);
    (deck ? cell->AltOccupyFlags : cell->OccupyFlags) &= uint8_t(~bit);
}

// ---- The per-frame step ----

void InfantryClass::AI()
{
    // Tube travel replaces the whole frame: no mission, firing or movement logic runs until
    // Tube_AI sets the index back to -1.
    if (TubeIndex >= 0) {
        Tube_AI();
        return;
    }
    if (Is_Being_Warped() || Is_Warping_In()) {
        if (GameFrame % SPARKLE_PERIOD == 0 && Rules != nullptr && Rules->ChronoSparkle1 != nullptr) {
            new AnimClass(Rules->ChronoSparkle1, Coordinate(Coord.X + 120, Coord.Y + 120, Coord.Z), 0, 1, 0x600,
                          0);
        }
    }
    // The chain erasing the infantry takes its step in the infantry's frame.
    if (TemporalTargetingMe != nullptr && InfantryStepRows.Temporal_AI != nullptr) {
        InfantryStepRows.Temporal_AI(*TemporalTargetingMe);
        // The step may have finished the erasing, after which nothing below may act on this
        // object. The same test follows the other calls in this method that can end the infantry.
        if (!IsActive) {
            return;
        }
    }
    // An infantry warping in has its locomotor run here. One being warped gets this only if the
    // Warp_Moves row is set and agrees.
    const bool warp_moves =
        Is_Being_Warped() && InfantryStepRows.Warp_Moves != nullptr && InfantryStepRows.Warp_Moves(*this);
    if ((Is_Warping_In() || warp_moves) && Locomotor) {
        Locomotor->Process_Movement();
    }
    // Target and destination are dropped so that no old order is resumed after the warp, and the
    // rest of the frame is skipped.
    if (Is_Being_Warped()) {
        if (Target != nullptr) {
            Assign_Target(nullptr);
        }
        if (Destination != nullptr) {
            Assign_Destination(nullptr, true);
        }
        return;
    }
    // This runs before the base step and again after it, so a mission queued in between can start
    // in the same frame. With neither a current nor a queued mission, idle mode picks one first.
    const auto commence = [this]() {
        if (Ready_To_Commence()) {
            if (Mission == MISSION_NONE && MissionQueue == MISSION_NONE) {
                Enter_Idle_Mode(false, true);
            }
            Commence();
        }
    };
    commence();
    if (Strength <= 0 && !Is_Death_Sequence()) {
        // It goes through its death sequence first.
        Strength = 1;
    }
    FootClass::AI();
    if (!IsActive) {
        return;
    }
    if (Mission == MISSION_GUARD || Mission == MISSION_AREA_GUARD) {
        CellClass* const cell = Get_Cell_Ptr();
        // A guard found in a building's cell, say after a gate has closed on it, is forced aside.
        // The empty threat makes Scatter look for a nearby place by itself.
        const BuildingClass* const building = cell != nullptr ? As_Building(cell->Cell_Building()) : nullptr;
        if (building != nullptr && Building_Moves_Guard(*building)) {
            Scatter(Coordinate(), true, true);
        }
    }
    if (Get_Layer() != LAYER_GROUND) {
        Mark(MARK_CHANGE);
    }
    if (VehicleFlagC && StageRate == 0) {
        // The firing sequence never started.
        VehicleFlagC = false;
        Do_Action(In_Deploy_Set() ? SEQUENCE_DEPLOYED : SEQUENCE_READY, false);
    }
    if (Team != nullptr && InfantryStepRows.Team_Attention != nullptr) {
        InfantryStepRows.Team_Attention(*this);
    }
    // A guard outside the local area that belongs to no team is taken out of the game. The return
    // is needed because the object is finished after Un_Init.
    if (Team == nullptr && Mission == MISSION_GUARD && !TheMap.In_Local_Area(Get_Cell(), true)) {
        Un_Init();
        return;
    }
    if (Thief_AI()) {
        return;
    }
    commence();
    Fear_AI();
    if (Destination == nullptr && !IsProne && CountdownFlag && Countdown.Expired()) {
        CountdownFlag = false;
    }
    Fire_AI();
    if (IsActive) {
        Doing_AI();
    }
    if (IsActive) {
        Movement_AI();
    }
}

void InfantryClass::Tube_AI()
{
    // A bad index ends the tube travel, so the next frame runs the normal step.
    if (TubeIndex >= Tubes.Count() || Tubes[TubeIndex] == nullptr || Type == nullptr) {
        TubeIndex = -1;
        return;
    }
    const TubeClass& tube = *Tubes[TubeIndex];
    // A record may lack its end mark: no step past its count is read.
    const int32_t count = std::clamp(tube.DirCount, 0, TubeClass::MAX_DIRECTIONS);
    // A step out of range and a stored value outside 0 to 7 both give -1, which the code below
    // reads as the end of the path.
    const auto direction_at = [&](int32_t step) {
        if (step < 0 || step >= count) {
            return -1;
        }
        const int32_t dir = tube.Directions[step];
        return dir >= 0 && dir < 8 ? dir : -1;
    };
    const int32_t speed = Type->Speed;

    if (count > 0 && direction_at(TubeStep) != -1) {
        Coordinate apart;
        Coord_Difference(apart, AuxCoord, Center_Coord());
        const int32_t distance = Coord_Length_2D(apart);
        // AuxCoord is the point being walked to. While it is further than one frame's travel the
        // infantry moves by its speed; from there on it is put exactly on the point, so it cannot
        // overshoot.
        if (distance > speed) {
            DirStruct dir;
            Coord_Direction(dir, Center_Coord(), AuxCoord);
            const double radians = Direction_Radians(dir);
            const int32_t step_dir = direction_at(TubeStep);
            const double step = (step_dir & 1) != 0 ? TUBE_DIAGONAL_STEP : TUBE_STEP;
            const int32_t rise = (TheMap.Get_Height_At(Cell_Centre_Of(tube.ExitCell)) -
                                  TheMap.Get_Height_At(Cell_Centre_Of(tube.EnterCell))) /
                                 count;
            Coordinate to = Coord;
            to.X += int32_t(Fast_Cos(radians) * speed);
            to.Y -= int32_t(Fast_Sin(radians) * speed);
            to.Z = AuxCoord.Z + int32_t((distance / step) * rise);
            Set_Coord(to);
            return;
        }
        ++TubeStep;
        Set_Coord(AuxCoord);
        const int32_t next = direction_at(TubeStep);
        if (next != -1) {
            const int32_t rise = (TheMap.Get_Height_At(Cell_Centre_Of(tube.ExitCell)) -
                                  TheMap.Get_Height_At(Cell_Centre_Of(tube.EnterCell))) /
                                 count;
            // The next point is one cell on in the stored direction, at the same offset within the
            // cell. From X 1344 (cell 5, offset 64) to cell 6 the new X is 6 * 256 + 64 = 1600.
            const Cell head = Adjacent_Cell(Cell_Of(AuxCoord), next);
            const Coordinate offset(AuxCoord.X & 0xFF, AuxCoord.Y & 0xFF, 0);
            AuxCoord = Coordinate(head.X * CELL_LEPTONS + offset.X, head.Y * CELL_LEPTONS + offset.Y,
                                  AuxCoord.Z + rise);
            return;
        }
    }

    // The exit; a tube without steps lets it out at once.
    CellClass* const exit = TheMap[tube.ExitCell];
    if (exit == nullptr) {
        return;
    }
    // With the exit blocked, idle units and infantry there are told to step aside. TubeIndex stays
    // set, so the exit is tried again on the next frame.
    if (Can_Enter_Cell(exit, -1, -1, 0, 0) != MOVE_OK) {
        for (ObjectClass* object = exit->FirstObject; object != nullptr; object = object->Next) {
            const RTTIType kind = object->Get_RTTI();
            if ((kind == RTTI_UNIT || kind == RTTI_INFANTRY) && !Is_Moving(*static_cast<FootClass*>(object))) {
                object->Scatter(Coordinate(), true, true);
            }
        }
        Set_Speed(0.0);
        return;
    }
    Coordinate spot = exit->Free_Spot_Coord(Cell_Centre_Of(tube.ExitCell), false, false);
    if (spot == Coordinate()) {
        Set_Speed(0.0);
        return;
    }
    spot.Z = TheMap.Get_Height_At(spot);
    // The position must be set before the map mark and the occupation bit, because both are to
    // apply to the exit spot. The locomotor is stopped first so that it keeps no step from before
    // the tube.
    Set_Coord(spot);
    if (Locomotor) {
        Locomotor->Set_Immediate_Destination(Coordinate());
        Locomotor->Stop_Stepping();
    }
    Mark(MARK_DOWN);
    Set_Occupy_Bit(Coord);
    // Without an order to go on, the infantry steps off the exit, which would otherwise stay taken
    // for whoever follows.
    if (Destination == nullptr) {
        Scatter(Coordinate(), true, true);
    } else {
        Set_Speed(1.0);
    }
    TubeIndex = -1;
    Per_Cell_Process(2);
}

void InfantryClass::Movement_AI()
{
    // A move order whose movement has stopped is started again by assigning the same destination.
    // If there is no destination left, the order is over and the infantry goes idle.
    if (Mission == MISSION_MOVE && !Is_Moving(*this)) {
        if (Destination != nullptr) {
            Assign_Destination(Destination, true);
            Set_Speed(1.0);
        } else {
            Enter_Idle_Mode(false, true);
        }
    }
    if (Destination != nullptr && Type != nullptr) {
        CellClass* const here = Get_Cell_Ptr();
        // IsBlocked was set by Stop_Driver. The cell is asked again here, and only a flat refusal
        // holds the infantry; the return then skips the movement animation as well.
        if (IsBlocked && here != nullptr &&
            Can_Enter_Cell(here, Facing8(BodyFacing.Current()), -1, 0, 0) == MOVE_NO) {
            return;
        }
        if (Type->JumpJet && InfantryStepRows.Jump_Jet_Recheck != nullptr &&
            Coord_Distance_3D(Coord, Destination->Center_Coord()) < JUMP_JET_RECHECK) {
            InfantryStepRows.Jump_Jet_Recheck(*this);
        }
    }
    Movement_Animation();
}

int32_t InfantryClass::Get_Speed() const
{
    const int32_t speed = FootClass::Get_Speed();
    if (!IsProne || Type == nullptr) {
        return speed;
    }
    // Types that crawl slow down when prone and the others speed up: 30 becomes 20 or 45.
    // Multiplying first keeps precision in whole numbers, as 5 gives 10 / 3 = 3 and not 0.
    return Type->Crawls ? speed * 2 / 3 : speed * 3 / 2;
}

// ---- On and off the map ----

bool InfantryClass::Remove_From_Map()
{
    if (Locomotor) {
        Locomotor->Stop_Stepping();
    }
    WaterState = WATER_UNKNOWN;
    IsProne = false;
    Sequence = SEQUENCE_READY;
    return FootClass::Remove_From_Map();
}

bool InfantryClass::Place_On_Map(const Coordinate& coord, int32_t facing)
{
    Coordinate at = coord;
    // Only a coordinate exactly at ground height is moved to a free spot of its cell, and
    // placement fails when there is none. Any other height, such as a drop from the air, is used
    // as given.
    if (coord.Z == TheMap.Get_Height_At(coord)) {
        CellClass* const cell = TheMap[Cell_Of(coord)];
        if (cell == nullptr) {
            return false;
        }
        const bool outside = ScenarioInit == 0 && !TheMap.Cell_In_Local_Area(*cell, true);
        at = cell->Free_Spot_Coord(coord, outside, false);
        if (at == Coordinate()) {
            return false;
        }
    }
    if (!FootClass::Place_On_Map(at, facing)) {
        return false;
    }
    if (Type != nullptr && Type->Sight == 0) {
        IsSightEnabled = false;
    }
    // Above this height no spot is claimed, so an infantry placed high in the air does not take up
    // the cell below it.
    if (Coord.Z <= TheMap.Get_Height_At(Coord) + BridgeHeight) {
        Set_Occupy_Bit(Coord);
    }
    WaterState = WATER_UNKNOWN;
    return true;
}

bool InfantryClass::Drop_Into_Cell(const Coordinate& coord)
{
    if (!ObjectClass::Drop_Into_Cell(coord)) {
        return false;
    }
    const bool human = Owner != nullptr && Owner->Is_Human_Control();
    Assign_Mission(human ? MISSION_GUARD : MISSION_HUNT, false);
    Do_Action(SEQUENCE_PARADROP, true);
    return true;
}

// ---- The driver ----

bool InfantryClass::Start_Driver(const Coordinate& coord)
{
    DirStruct dir;
    Coord_Direction(dir, Center_Coord(), coord);
    const double radians = Direction_Radians(dir);
    // The search point lies 124 leptons before the goal on the line of approach. Walking along
    // growing X to 1000, it is at X 876, so a spot on the near side is looked for first.
    const Coordinate lead(coord.X - int32_t(Fast_Cos(radians) * SPOT_LEAD),
                          coord.Y + int32_t(Fast_Sin(radians) * SPOT_LEAD), coord.Z);
    CellClass* const cell = TheMap[Cell_Of(lead)];
    if (cell == nullptr) {
        return false;
    }
    Coordinate spot = cell->Free_Spot_Coord(lead, false, Is_Bridge_Cell(*cell) && OnBridge);
    if (spot == Coordinate()) {
        // The lead point's cell had no spot, so the goal's own cell is tried, but only if the
        // infantry may enter it.
        CellClass* const target = TheMap[Cell_Of(coord)];
        if (target != nullptr && Can_Enter_Cell(target, -1, -1, 0, 0) == MOVE_OK) {
            spot = target->Free_Spot_Coord(coord, true, Is_Bridge_Cell(*target) && OnBridge);
        }
    }
    if (spot == Coordinate()) {
        return false;
    }
    // The old position is kept because the claim moves only after the base driver has accepted the
    // spot. The new spot is claimed before arrival, so others see it as taken during the walk.
    const Coordinate from = Coord;
    if (!FootClass::Start_Driver(spot)) {
        return false;
    }
    if (IsActive) {
        Clear_Occupy_Bit(from);
        Set_Occupy_Bit(spot);
    }
    return true;
}

bool InfantryClass::Stop_Driver()
{
    Do_Action(Stance_Sequence(), false);
    CellClass* const here = Get_Cell_Ptr();
    // Any verdict but MOVE_OK sets the flag, and Movement_AI reads it later to decide whether to
    // ask the cell again.
    IsBlocked = here != nullptr && Can_Enter_Cell(here, Facing8(BodyFacing.Current()), -1, 0, 0) != MOVE_OK;
    return FootClass::Stop_Driver();
}

// ---- Stepping aside ----

void InfantryClass::Scatter(const Coordinate& threat, bool forced, bool nokidding)
{
    if (Type == nullptr) {
        return;
    }
    const bool human = Owner != nullptr && Owner->Is_Human_Control();
    if (Is_Deployed()) {
        // A forced and insistent call gets a deployed infantry up and goes on. Otherwise a human
        // player's deployed infantry stays put, and a computer's falls through to the tests below.
        if (forced && nokidding) {
            Do_Action(SEQUENCE_UNDEPLOY, true);
        } else if (human) {
            return;
        }
    }
    // An infantry already on its way loses the force of the call and has to pass the unforced
    // tests.
    if (Is_Moving(*this)) {
        forced = false;
    }
    if (!forced) {
        if (!Get_Mission_Control().Scatter || (Target != nullptr && !Type->Fraidycat) || !InfantryClass::Can_Interrupt(Sequence)) {
            return;
        }
        // Unforced, only a Fraidycat type goes on. A human player's infantry outside a team also
        // needs the rule, the ability or an insistent call.
        const bool free = (Rules != nullptr && Rules->PlayerScatter) || Has_Ability(ABILITY_SCATTER) || nokidding ||
                          !human;
        if (!Type->Fraidycat || (!free && human && Team == nullptr)) {
            return;
        }
    }

    const Cell here = Get_Cell();
    int32_t first = 0;
    // With a threat, the search starts in the direction leading away from it. Without one, a
    // nearby location is taken if found, and the search around the cell is only the fallback.
    if (threat != Coordinate()) {
        DirStruct dir;
        Coord_Direction(dir, threat, Coord);
        first = Facing8(dir);
    } else {
        first = Facing8(BodyFacing.Current());
        Cell near;
        Nearby_Location(near, nullptr);
        if (near != Cell(0, 0)) {
            Assign_Destination(TheMap[near], true);
            return;
        }
    }
    // The random turn keeps a group from all going the same way. Adding 8 brings a negative
    // remainder back into range: way 0 with a roll of -2 gives 6.
    first = ((first + Scen->RandomNumber(-2, 2)) % 8 + 8) % 8;

    CellClass* chosen = nullptr;
    CellClass* remembered = nullptr;
    // The eight neighbours are tried in turn. The first open one that is no bridge cell ends the
    // search; the first open one of any kind is kept in case only bridge cells are open.
    for (int32_t k = 0; k < 8 && chosen == nullptr; ++k) {
        const int32_t direction = (first + k) % 8;
        const Cell next = Adjacent_Cell(here, direction);
        CellClass* const cell = TheMap[next];
        if (cell == nullptr || !TheMap.In_Local_Area(next, true)) {
            continue;
        }
        if (Can_Enter_Cell(cell, direction, -1, 0, 0) != MOVE_OK) {
            continue;
        }
        if (remembered == nullptr) {
            remembered = cell;
        }
        if (!Is_Bridge_Cell(*cell)) {
            chosen = cell;
        }
    }
    CellClass* const step = chosen != nullptr ? chosen : remembered;
    if (step == nullptr) {
        return;
    }
    Assign_Mission(MISSION_MOVE, false);
    Assign_Destination(step, true);
}
