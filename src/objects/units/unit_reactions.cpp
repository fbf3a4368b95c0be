// How a vehicle answers the rest of the game: damage and destruction,
// radio messages, arriving in a cell, the move verdict, cursor actions and
// clicks, the fire delay on the move and the mission of an idle vehicle.
#include <algorithm>
#include <cstdlib>

#include "ai/house.h"
#include "app/globals.h"
#include "game/audio/voc.h"
#include "map/cell.h"
#include "locomotion/tube.h"
#include "net/session/session.h"
#include "map/map.h"
#include "objects/core/capture_manager.h"
#include "objects/core/game_flags.h"
#include "objects/core/move_type.h"
#include "objects/core/radio_message_type.h"
#include "objects/core/rtti.h"
#include "objects/core/target.h"
#include "objects/core/techno_target_rows.h"
#include "objects/effects/anim.h"
#include "objects/effects/combat.h"
#include "objects/units/building.h"
#include "objects/units/unit.h"
#include "objects/units/unit_reaction_rows.h"
#include "objects/units/unit_shared.h"
#include "rules/building_type.h"
#include "rules/infantry_type.h"
#include "rules/overlay_type.h"
#include "rules/rules.h"
#include "rules/rules_land.h"
#include "rules/unit_type.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"
#include "scenario/scenario.h"

// Default member initialisers in the struct fill the table at start-up. The calls in the code
// below test their entry for null first, so setting an entry to null switches that step off
// instead of crashing.
UnitReactionRowTable UnitReactionRows;

std::vector<RowOwner> Unit_Reaction_Missing_Rows()
{
    constexpr const char* PARTICLES = "Particles, particle systems, bouncing and voxel debris";

    const UnitReactionRowTable& rows = UnitReactionRows;
    std::vector<RowOwner> list;
    LIST_MISSING_ROW(list, rows, Join_Team, "Teams and team script actions 0–29");
    LIST_MISSING_ROW(list, rows, Firestorm_Death, PARTICLES);
    return list;
}

// Integer halving sets the upper end. A strength of 125 gives a half of 62 and a draw from 5 to
// 62; a strength of 8 gives a half of 4, so both ends are 4 and the result is 4.
int32_t Survivor_Strength(int32_t strength)
{
    const int32_t half = strength / 2;
    // A weak type's range would run backwards: it gets exactly half.
    return Scen->RandomNumber(std::min(5, half), half);
}

namespace {

// Per_Cell_Process kinds.
constexpr int32_t CELL_ENTERED = 0;
// Docking and boarding run for this kind alone. CELL_ENTERED shares only the repeated deploy
// attempt with it; the rest of Per_Cell_Process runs for both.
constexpr int32_t CELL_SETTLED = 2;
// An allied mover this close ahead in the same direction blocks the way.
constexpr int32_t FOLLOW_DISTANCE = 512;
// Overlays of the tunnel entrances that a restricted mover may cross.
constexpr int32_t TUNNEL_OVERLAY_A = 237;
// Can_Enter_Cell lets a restricted mover onto these two overlays only when the level it comes in
// at differs from the cell's own level.
constexpr int32_t TUNNEL_OVERLAY_B = 238;
// A falling vehicle this low over water splashes instead of exploding.
constexpr int32_t SPLASH_HEIGHT = 10;
// The crate a crate-carrying vehicle leaves.
constexpr int32_t CRATE_KIND = 20;
// The drawing flags of the death animations.
constexpr uint32_t ANIM_FLAGS = 0x600;

bool Harvests(const UnitTypeClass& type)
{
    return type.Harvester || type.Weeder;
}

// The type flag or the ability is enough, so two vehicles of one type can get different move
// verdicts.
bool Crushes(const UnitClass& unit)
{
    return unit.Type->Crusher || unit.Has_Ability(ABILITY_CRUSHER);
}

// Null when slot 0 has no record or no weapon; callers must test for it. The move verdict uses it
// to judge whether walls and infantry could be shot out of the way.
WarheadTypeClass* First_Warhead(const UnitClass& unit)
{
    const WeaponStruct* const record = unit.Get_Weapon(0);
    return record != nullptr && record->Weapon != nullptr ? record->Weapon->Warhead : nullptr;
}

// A foot object without a locomotor counts as standing still.
bool Is_Moving(const FootClass& foot)
{
    return foot.Locomotor && foot.Locomotor->Is_Moving();
}

// A null type is skipped, so callers can pass a rules entry that was not set.
void Make_Anim(AnimTypeClass* type, const Coordinate& coord)
{
    if (type != nullptr) {
        new AnimClass(type, coord, 0, 1, ANIM_FLAGS, 0);
    }
}

// An armor value outside the table is read as ARMOR_NONE, which keeps the index into Verses in
// bounds. A missing type is treated the same way.
double Armor_Share(const WarheadTypeClass& warhead, const ObjectTypeClass* type)
{
    const ArmorType armor = type != nullptr ? type->Armor : ARMOR_NONE;
    return warhead.Verses[armor >= 0 && armor < ARMOR_COUNT ? armor : ARMOR_NONE];
}

int32_t Direction8(DirStruct facing)
{
    // Rounds a 16-bit facing to the nearest of eight sectors of 0x2000 each by adding half a
    // sector first. 0x2FFF becomes 1 and 0x3000 becomes 2; 0xF000 reaches 8, which the mask wraps
    // back to 0.
    return ((facing.Get_Raw() + 0x1000) >> 13) & 7;
}

// The object in the cell is an allied foot object on the move in the
// direction the vehicle drives, close enough to follow into. Without a
// direction of entry (the vehicle's own cell, a placement) nothing drives
// ahead of it.
bool Drives_Ahead(const UnitClass& unit, const FootClass& other, int32_t facing)
{
    if (facing < 0 || facing >= 8) {
        return false;
    }
    // Compares the way the other body points, not its path. The distance limit is inclusive; with
    // cells 256 units wide it reaches two cells.
    return Direction8(other.BodyFacing.Current()) == facing && unit.Distance_To(&other) <= FOLLOW_DISTANCE;
}

// Whether the passenger fits the hold: its Size within SizeLimit and the
// room left.
bool Has_Room_For(const UnitClass& unit, const TechnoClass& passenger)
{
    const TechnoTypeClass* const type = passenger.Techno_Type_Class();
    if (unit.Type == nullptr || type == nullptr) {
        return false;
    }
    // Both limits must hold. With Passengers at 5 and cargo of size 4 aboard, a passenger of size
    // 2 is refused because 6 exceeds 5, even if SizeLimit would allow it.
    return unit.Cargo.Total_Size() + type->Size <= unit.Type->Passengers && type->Size <= unit.Type->SizeLimit;
}

}  // namespace

// ---- Damage ----

DamageResultType UnitClass::Take_Damage(int32_t& damage, int32_t distance, WarheadTypeClass* warhead,
                                        TechnoClass* source, bool forced, bool flag)
{
    // Already destroyed, playing its death or sinking: a second blow would
    // book the kill and run the death effects again.
    if (Strength <= 0 || DeathCounter != -1 || IsSinking) {
        // The damage is the caller's own variable, so zeroing it reports that this blow did
        // nothing.
        damage = 0;
        return RESULT_NONE;
    }
    // Read before the base call and the teardown that follows, because passengers and crew that
    // get out inherit the player's selection from it.
    const bool selected = IsSelected && Owner != nullptr && Owner == PlayerPtr;
    const DamageResultType result = FootClass::Take_Damage(damage, distance, warhead, source, forced, flag);
    // After a removal nothing more of the vehicle may be handled here, so the result goes straight
    // back.
    if (result == RESULT_REMOVED || Type == nullptr) {
        return result;
    }
    if (result != RESULT_DESTROYED) {
        // A surviving vehicle reacts by itself only if it is computer-run, in no team, not docked,
        // and hit by a known source that is no ally. Ramming the source comes before a harvester's
        // retreat; a human player's vehicle keeps its orders.
        if (Team == nullptr && source != nullptr && !IsDockedA && Owner != nullptr && !Owner->Is_Ally(source) &&
            !Owner->Is_Human_Control()) {
            if (Should_Crush(source)) {
                Assign_Destination(source, true);
                Assign_Mission(MISSION_MOVE, false);
            } else if (Harvests(*Type) && UnitReactionRows.Harvester_Hit != nullptr) {
                UnitReactionRows.Harvester_Hit(*this);
            }
        }
        return result;
    }

    CellClass* const cell = Get_Cell_Ptr();
    bool dying = false;
    bool sinking = false;
    // Destruction takes one of three courses: a type with death frames stays to play them, a heavy
    // surface ship on water sinks, and the rest show their effects now. The first two keep the
    // object alive past this call, and so must skip Un_Init at the end.
    if (Type->DeathFrames >= 1) {
        if (DeathCounter == -1) {
            DeathCounter = 0;
        }
        Record_Kill(source);
        // The object has to last until its death frames have run, so it is given one hit point and
        // kept active. DeathCounter, no longer -1, is what makes the test at the top turn away
        // later hits.
        Strength = 1;
        IsActive = true;
        dying = true;
    } else if (Type->Naval && !Type->Underwater && !Type->Organic && Type->Weight >= Rules->ShipSinkingWeight &&
               cell != nullptr && cell->Is_Water_Or_Shore_Tile() && !IsWarpingIn) {
        Record_Kill(source);
        Strength = 1;
        IsActive = true;
        // With one hit point left, this flag is what stops further damage from booking the kill a
        // second time.
        IsSinking = true;
        Stop();
        sinking = true;
    } else {
        Record_Kill(source);
        if (warhead != nullptr && warhead == Rules->FirestormWarhead) {
            if (UnitReactionRows.Firestorm_Death != nullptr) {
                UnitReactionRows.Firestorm_Death(*this);
            }
        } else if (IsFalling && Get_Height() <= SPLASH_HEIGHT && cell != nullptr && cell->LandType == LAND_WATER) {
            Make_Anim(Rules->Wake, Coord);
            if (Rules->SplashList.Count() > 0) {
                // Takes the last entry of the list, for instance index 2 of 3, and raises it 5
                // units so that it sits above the wake.
                Make_Anim(Rules->SplashList[Rules->SplashList.Count() - 1], Coordinate(Coord.X, Coord.Y, Coord.Z + 5));
            }
        } else {
            Destruction_Effects();
        }
    }

    // The vehicle's marks are lifted before passengers and crew are tried in the same cell, so
    // that the wreck does not take up their place.
    Mark(MARK_UP);
    // A crashable type does not unload here; its passengers stay in the cargo when Crash is called
    // below.
    if (!Type->Crashable) {
        // Reduces the 16-bit facing to the range 0 to 255, so 0x4000 becomes 64.
        const int32_t facing = BodyFacing.Current().Get_Raw() >> 8;
        while (FootClass* const passenger = Cargo.Detach_Object()) {
            bool placed = false;
            // Passengers get a chance to step out only if the damage was not forced and the
            // vehicle was not falling; otherwise each one dies in the loop.
            if (!forced && !IsFalling && cell != nullptr) {
                const int32_t verdict = passenger->Can_Enter_Cell(cell, -1, -1, 0, 1);
                if (verdict == MOVE_OK || verdict == MOVE_MOVING_FRIEND) {
                    // The counter must go up and down in pair around the placement.
                    // UnitClass::Can_Enter_Cell makes its check on leaving the map only while it
                    // is 0, so a passenger vehicle is not refused on that ground here.
                    ++LogicCounter;
                    placed = passenger->Place_On_Map(Coord, facing);
                    --LogicCounter;
                }
            }
            if (!placed) {
                // The passenger is already detached from the cargo, so this loop has to dispose of
                // it. The death is recorded first, while the object still exists.
                passenger->Record_Death(source);
                delete passenger;
                continue;
            }
            passenger->Scatter(Coordinate(), true, false);
            if (Owner != nullptr && !Owner->Is_Human_Control()) {
                // Only a computer house gives orders here: passengers of a teamless vehicle hunt,
                // those of a team's vehicle join that team. A human player's passengers just
                // scatter.
                if (Team == nullptr) {
                    passenger->Assign_Mission(MISSION_HUNT, false);
                } else if (UnitReactionRows.Join_Team != nullptr) {
                    UnitReactionRows.Join_Team(*Team, *passenger);
                }
            }
            if (selected) {
                passenger->Select();
            }
        }
    }

    InfantryTypeClass* survivor = nullptr;
    // Crew gets out only of types that carry no passengers, and not at all when the caller sets
    // flag.
    if (!flag && Type->Crewed && Type->Passengers <= 0) {
        // Scales the draw to at least 0 and strictly below 1. A CrewEscape of 0 therefore never
        // yields a survivor, and a value of 1 passes every time.
        const double chance = Scen->RandomNumber(0, 2147483646) * (1.0 / 2147483648.0);
        if (chance < Rules->CrewEscape) {
            survivor = Crew_Type();
        }
    }
    if (survivor != nullptr && UnitReactionRows.Make_Infantry != nullptr) {
        if (TechnoClass* const man = UnitReactionRows.Make_Infantry(*survivor, Owner)) {
            // The man is made in limbo, so if he cannot be placed nothing else holds him and he is
            // deleted on the spot.
            if (!man->Place_On_Map(Coord, BodyFacing.Current().Get_Raw() >> 8)) {
                delete man;
            } else {
                // Replaces the strength he was made with by a reduced draw; this is done only once
                // he stands on the map.
                man->Strength = Survivor_Strength(survivor->Strength);
                man->Scatter(Coordinate(), true, false);
                const bool human = man->Owner != nullptr && man->Owner->Is_Human_Control();
                man->Assign_Mission(human ? MISSION_GUARD : MISSION_HUNT, false);
                if (selected) {
                    man->Select();
                }
                // Has to come before the Un_Init below, while the vehicle still holds its tag.
                if (AttachedTag != nullptr && UnitReactionRows.Hand_Over_Tag != nullptr) {
                    UnitReactionRows.Hand_Over_Tag(*this, *man);
                }
            }
        }
    }

    // IsTrain chooses which of the two scenario flags counts: a train ignores TruckCrate, and
    // other carriers ignore TrainCrate. The session's crate option must be on as well.
    if (Type->CarriesCrate && (Type->IsTrain ? Scen->TrainCrate : Scen->TruckCrate) && Session.Options.Goodies) {
        TheMap.Place_Crate(Get_Cell(), CRATE_KIND);
    }

    if (Type->Crashable) {
        // When Crash returns false no crash is under way, so the vehicle is removed at once.
        // Otherwise the crash keeps the object.
        if (!Crash(nullptr)) {
            Un_Init();
        }
    } else if (!sinking && !dying) {
        // A sinking or dying vehicle was left active with one hit point and must not be removed
        // yet.
        Un_Init();
    }
    return result;
}

// Plays at most one explosion and one debris animation, each drawn separately. An empty list makes
// no draw and shows nothing.
void UnitClass::Destruction_Effects()
{
    if (Type == nullptr) {
        return;
    }
    const int32_t explosions = Type->Explosion.Count();
    if (explosions > 0) {
        int32_t pick = Scen->RandomNumber(0, explosions - 1);
        // A vehicle that explodes with ammunition aboard shows the last, fixed entry: with 4
        // explosions the pick becomes 3 whatever was drawn. A type whose Ammo is -1 passes without
        // any count; others need at least one round left.
        if ((Type->Explodes || Has_Ability(ABILITY_EXPLODES)) && (Type->Ammo == -1 || Ammo > 0)) {
            pick = explosions - 1;
        }
        Make_Anim(Type->Explosion[pick], Coord);
    }
    const int32_t debris = Type->DestroyAnim.Count();
    if (debris > 0) {
        Make_Anim(Type->DestroyAnim[Scen->RandomNumber(0, debris - 1)], Coord);
    }
}

// ---- Radio ----

int32_t UnitClass::Receive_Message(RadioClass* from, int32_t message, int32_t& parameter)
{
    // Null when there is no sender or it is not a TechnoClass object, so the cases that use it
    // test it first.
    TechnoClass* const sender = dynamic_cast<TechnoClass*>(from);
    if (sender != nullptr && sender->Get_RTTI() == RTTI_BUILDING && UnitReactionRows.Building_Message != nullptr) {
        int32_t reply = RADIO_STATIC;
        // A building's message goes to the row first. If the row returns true its reply is final;
        // if false, the message runs through the switch like any other sender's.
        if (UnitReactionRows.Building_Message(*this, from, message, parameter, reply)) {
            return reply;
        }
    }
    switch (message) {
    case RADIO_GOODBYE:
        // Ends a return mission only. The message still goes on to the base class, as it does
        // after every break in this switch.
        if (Mission == MISSION_RETURN) {
            Assign_Mission(MISSION_GUARD, false);
        }
        break;

    case RADIO_BOARDING_REQUEST: {
        if (sender == nullptr || Type == nullptr) {
            break;
        }
        // A transport that is driving, or has orders to, refuses rather than have the passenger
        // chase it.
        if (Is_Moving(*this) || (Destination != nullptr && Mission == MISSION_MOVE)) {
            return RADIO_NEGATIVE;
        }
        // Room is checked before contact is opened with a hello. A passenger already in contact
        // skips this step, and its room is checked again further down.
        if (!Is_Contact(sender)) {
            if (!Has_Room_For(*this, *sender)) {
                return RADIO_NEGATIVE;
            }
            Transmit_To(RADIO_HELLO, sender);
        }
        CellClass* const here = Get_Cell_Ptr();
        const TechnoTypeClass* const their_type = sender->Techno_Type_Class();
        const int32_t zone = their_type != nullptr ? their_type->MovementZone : 0;
        // An idle transport drives to a passenger whose movement zone does not connect to its own
        // cell, since the passenger could not get there. A transport on water does so regardless
        // of zone. The reply repeats the request instead of agreeing to it.
        if ((Destination == nullptr && TheMap.Zone_At(Get_Cell(), zone, OnBridge) !=
                                           TheMap.Zone_At(sender->Get_Cell(), zone, sender->OnBridge)) ||
            (here != nullptr && here->LandType == LAND_WATER)) {
            Assign_Destination(sender, true);
            return RADIO_BOARDING_REQUEST;
        }
        // The passenger is called in only while the transport stands still with its turret at rest
        // and has room.
        if (Has_Room_For(*this, *sender) && !Is_Moving(*this) && IsTurretTurning == 0 && !IsDockedA) {
            int32_t ignored = 0;
            if (Transmit_Message(RADIO_NEED_TO_MOVE, ignored, sender) == RADIO_ROGER) {
                // The transport sends itself as the target to move to. A passenger that says it
                // needs to move but then does not accept the target is dropped from contact.
                int32_t self = int32_t(TargetClass(this).Value);
                if (Transmit_Message(RADIO_MOVE_TO, self, sender) != RADIO_ROGER) {
                    Transmit_To(RADIO_GOODBYE, sender);
                }
            }
        }
        // Also the answer when the call-in above was skipped, so a turning turret does not end the
        // boarding attempt.
        return RADIO_ROGER;
    }

    case RADIO_ROOM_QUERY: {
        if (IsBeingWarped) {
            return RADIO_STATIC;
        }
        // The cast to FootClass is made only after IsFoot is confirmed. A sender with a parasite
        // on it, under mind control or controlling others gets RADIO_STATIC, which callers can
        // tell apart from the RADIO_NEGATIVE of a full hold.
        const FootClass* const foot = sender != nullptr && sender->IsFoot ? static_cast<FootClass*>(sender) : nullptr;
        const bool parasite = foot != nullptr && foot->ParasiteAttacker != nullptr;
        const bool controls = sender != nullptr && sender->CaptureManager != nullptr &&
                              sender->CaptureManager->Controlled != nullptr;
        if (sender != nullptr && !parasite && sender->MindControlledBy == nullptr && !controls) {
            return Has_Room_For(*this, *sender) ? RADIO_ROGER : RADIO_NEGATIVE;
        }
        return RADIO_STATIC;
    }

    case RADIO_ARRIVED:
        // Starts the transition only when the last place is filled, by exact match: with
        // Passengers at 5 it starts at a total size of 5, not at 4.
        if (Type != nullptr && Cargo.Total_Size() == Type->Passengers) {
            TransitionA.Start(Type->DeployTime);
        }
        return RADIO_TAKEN_IN;

    case RADIO_LEAVE:
        if (Type != nullptr && Harvests(*Type) && IsDumping && UnitReactionRows.Harvester_Leave != nullptr) {
            UnitReactionRows.Harvester_Leave(*this);
        }
        break;

    case RADIO_WANT_RIDE: {
        if (IsBeingWarped) {
            return RADIO_STATIC;
        }
        const CellClass* const cell = TheMap.Cell_At_Coord(Target_Coord());
        // Refuses while the transport stands beneath a bridge, is unloading or is docked, and
        // below also while it is in a tube.
        if ((cell != nullptr && Is_Bridge_Cell(*cell) && !OnBridge) || Mission == MISSION_UNLOAD || IsDockedA) {
            return RADIO_NEGATIVE;
        }
        return TubeIndex != -1 ? RADIO_NEGATIVE : RADIO_ROGER;
    }

    default:
        break;
    }
    return FootClass::Receive_Message(from, message, parameter);
}

// ---- Arrival in a cell ----

void UnitClass::Per_Cell_Process(int32_t kind)
{
    if (Type == nullptr) {
        FootClass::Per_Cell_Process(kind);
        return;
    }
    if ((kind == CELL_ENTERED || kind == CELL_SETTLED) && UnitReactionRows.Try_To_Deploy != nullptr) {
        UnitReactionRows.Try_To_Deploy(*this);
        // Deploying can use the vehicle up, so it must not be touched any further once it is
        // inactive.
        if (!IsActive) {
            return;
        }
    }
    if (kind == CELL_SETTLED) {
        if (UnitReactionRows.Building_Arrival != nullptr) {
            UnitReactionRows.Building_Arrival(*this, kind);
            // Docking can remove the vehicle or put it in limbo; in either case the rest of the
            // arrival must not run on it.
            if (!IsActive || InLimbo) {
                return;
            }
        }
        // Boarding a transport it drove up to.
        TechnoClass* const contact = Contact_With(0);
        // Only contact slot 0 is considered, and the transport must be in this very cell. The
        // IsFoot test keeps buildings out and makes the cast below valid.
        if (Mission == MISSION_ENTER && contact != nullptr && contact->IsFoot && contact->Get_Cell() == Get_Cell()) {
            if (Transmit_To(RADIO_ROOM_QUERY, contact) == RADIO_ROGER) {
                // The vehicle drops its archived target and bridge state and leaves the map before
                // it becomes cargo. The return matters: the steps below are for a vehicle standing
                // in a cell.
                ArchiveTarget = nullptr;
                OnBridge = false;
                Remove_From_Map();
                static_cast<FootClass*>(contact)->Attach_Passenger(this);
                return;
            }
            // Refused at the door, it gives up entering and moves off, since it shares the
            // transport's cell.
            Assign_Destination(nullptr, true);
            Assign_Mission(MISSION_GUARD, false);
            Scatter(Coordinate(), true, false);
        }
    }

    // A vehicle under orders to leave is removed once its coordinate is off the map; until then it
    // passes through here unchanged.
    if (Mission == MISSION_GUARD && IsLeaving && !TheMap.In_Map_Coord(Coord)) {
        Stop();
        Un_Init();
        return;
    }

    // Recalculates a ring three cells either side of the sight range; a range of 6 covers 3 to 9.
    TheMap.Recalc_Shroud_Ring(Center_Coord(), LastSightRange - 3, LastSightRange + 3, false);
    // A queued mission starts on arrival, but a dumping harvester holds it back until it has
    // finished.
    if (!IsDumping && MissionQueue != MISSION_NONE && Ready_To_Commence()) {
        Commence();
    }
    if (Harvests(*Type) && UnitReactionRows.Harvester_Cell != nullptr) {
        UnitReactionRows.Harvester_Cell(*this);
    }
    if (Destination == nullptr && !Type->MobileFire) {
        // A type that cannot fire on the move waits a quarter of its rearm delay after stopping: a
        // delay of 80 starts the countdown at 20.
        CountdownB.Start(Rearm_Delay(1) / 4);
    }

    CellClass* const cell = Get_Cell_Ptr();
    // Asks about the vehicle's own cell with no facing and no level. A vehicle on a bridge is
    // exempt, because that verdict concerns the ground below, and so is one already sinking.
    if (cell != nullptr && Is_Moving(*this) == false && Can_Enter_Cell(cell, -1, -1, 0, 1) == MOVE_NO &&
        !(OnBridge && Is_Bridge_Cell(*cell)) && !IsSinking) {
        if (Mission != MISSION_ENTER) {
            // Stranded where it may not stand: it blows itself up.
            WarheadTypeClass* const warhead = Rules->C4Warhead;
            int32_t damage = Strength;
            Combat_Warhead_Explosion(damage, warhead, Coord);
            // Damage starts at the full remaining strength and is forced, so Take_Damage lets no
            // passenger out.
            Take_Damage(damage, 0, warhead, nullptr, true, false);
            if (!IsActive) {
                return;
            }
        } else {
            Scatter(Coordinate(), true, false);
        }
    }

    if (cell != nullptr && Crushes(*this)) {
        OverlayTypeClass* const overlay = Overlay_Of(*cell);
        if (overlay != nullptr && overlay->Crushable) {
            AudioHandle none;
            VocClass::Play_At(overlay->CrushSound, Center_Coord(), none);
            cell->Reduce_Overlay(-1);
            TiltPitch += 0.02f;
        }
    }

    // Runs before the base class and may end the vehicle, hence the test before the last call.
    Crush_Cell(Get_Cell(), false);
    if (IsActive) {
        FootClass::Per_Cell_Process(kind);
    }
}

// ---- The move verdict ----

int32_t UnitClass::Can_Enter_Cell(CellClass* cell, int32_t facing, int32_t level, int32_t ignore_moving,
                                  int32_t locomotor_check)
{
    if (cell == nullptr || Type == nullptr) {
        return FootClass::Can_Enter_Cell(cell, facing, level, ignore_moving, locomotor_check);
    }
    // -1 means no restriction. Otherwise only the named land type, tunnels and the two tunnel
    // overlays are open, and later checks can still refuse those.
    if (Type->MovementRestrictedTo != -1) {
        const int32_t overlay = cell->OverlayTypeIndex;
        const bool allowed = cell->LandType == Type->MovementRestrictedTo || cell->LandType == LAND_TUNNEL ||
                             ((overlay == TUNNEL_OVERLAY_A || overlay == TUNNEL_OVERLAY_B) && level != cell->Level);
        if (!allowed) {
            return MOVE_NO;
        }
    }
    // Direction 8 stands for going into a tube. The tube alone decides: it needs a set exit that
    // differs from its entrance, and none of the object checks below apply.
    if (facing == 8) {
        const TubeClass* const tube = cell->TubeIndex != -1 ? cell->Get_Tube() : nullptr;
        return tube != nullptr && tube->ExitCell != Cell() && tube->ExitCell != tube->EnterCell ? MOVE_OK : MOVE_NO;
    }
    // Checks the border from both sides: the cell being entered, and the cell the vehicle comes
    // from seen in the opposite direction. For facing 2 the opposite is (2 + 4) & 7 = 6, and for 6
    // it wraps to 2.
    if (facing >= 0 && facing < 8 &&
        (Tube_Against(cell, facing) || Tube_Against(cell->Adjacent_Cell((facing + 4) & 7), (facing + 4) & 7))) {
        return MOVE_NO;
    }
    int32_t result = FootClass::Can_Enter_Cell(cell, facing, level, ignore_moving, locomotor_check);
    if (result == MOVE_NO) {
        return MOVE_NO;
    }
    if (LogicCounter == 0 && IsLeaving && !TheMap.Cell_In_Local_Area(*cell, true) && !Can_Exit_Map()) {
        return MOVE_NO;
    }
    // Verdicts can only get worse from the base result: each obstacle raises it and none lowers
    // it. MOVE_NO is final, so the code returns as soon as it is reached.
    const auto at_least = [&result](int32_t value) { result = std::max(result, value); };

    const bool crushes = Crushes(*this);
    WarheadTypeClass* const warhead = First_Warhead(*this);
    if (const OverlayTypeClass* const overlay = Overlay_Of(*cell); overlay != nullptr && overlay->Wall) {
        const bool allied = Owner != nullptr && Owner->Is_Ally(cell->OverlayOwnerIndex);
        // A crusher drives over a crushable enemy wall with no penalty. Otherwise the vehicle
        // needs a weapon whose warhead breaks walls, where a Wood warhead counts against wooden
        // ones only.
        if (!(crushes && overlay->Crushable)) {
            const bool breaks = warhead != nullptr && (warhead->Wall || (warhead->Wood && overlay->Armor == ARMOR_WOOD));
            if (!Has_Weapon() || !breaks) {
                return MOVE_NO;
            }
            at_least(allied ? MOVE_ALLIED_WALL : MOVE_DESTROYABLE);
        } else if (allied) {
            at_least(MOVE_ALLIED_WALL);
        }
    }

    // Picks the bridge deck when the entry level is more than one step from the ground. Over a
    // cell at level 0, level 4 means the deck and level 1 the ground; an unspecified level of -1
    // means the ground as well.
    const bool upper = level != -1 && Is_Bridge_Cell(*cell) && std::abs(level - cell->Level) > 1;
    const bool armed = Has_Weapon();
    bool to_crush = false;
    for (ObjectClass* object = upper ? cell->AltObject : cell->FirstObject; object != nullptr; object = object->Next) {
        if (object == this) {
            continue;
        }
        TechnoClass* const techno = object->IsTechno ? static_cast<TechnoClass*>(object) : nullptr;
        const RTTIType kind = object->Get_RTTI();
        if (kind == RTTI_BUILDING && techno != nullptr && UnitReactionRows.Building_Entry != nullptr) {
            const int32_t verdict = UnitReactionRows.Building_Entry(*this, *techno);
            // Zero or more settles this building and moves on to the next object; -1 lets it fall
            // through to the general rules.
            if (verdict >= 0) {
                at_least(verdict);
                if (result == MOVE_NO) {
                    return MOVE_NO;
                }
                continue;
            }
        }
        if (kind == RTTI_UNIT && Type->SmallVisceroid && static_cast<UnitClass*>(object)->Type != nullptr &&
            static_cast<UnitClass*>(object)->Type->SmallVisceroid) {
            continue;
        }
        // The object it is about to enter must not block its own entrance.
        if (Mission == MISSION_ENTER && static_cast<AbstractClass*>(object) == Destination) {
            continue;
        }
        // Keeps a guarding vehicle from driving onto the very object it guards.
        if (Mission == MISSION_AREA_GUARD && static_cast<AbstractClass*>(object) == ArchiveTarget) {
            return MOVE_NO;
        }
        // Without an owner every object counts as allied, so the vehicle neither crushes nor
        // attacks its way through.
        const bool allied = Owner == nullptr || Owner->Is_Ally(object);
        if (!allied) {
            // Tested before crushing and shooting, so a cloaked enemy yields its own verdict
            // whatever the vehicle could do to it.
            if (techno != nullptr && techno->CloakState == 2) {
                at_least(MOVE_CLOAKED_ENEMY);
                continue;
            }
            const ObjectTypeClass* const type = object->Get_Type();
            if (crushes && type != nullptr && type->Crushable) {
                // Crushing does not raise the verdict, but it is remembered so that the infantry
                // check at the end does not object.
                to_crush = true;
                continue;
            }
            // An armed vehicle can shoot its way in and an unarmed one is stopped. An unarmed
            // train is not held up at all.
            if (armed) {
                at_least(MOVE_DESTROYABLE);
            } else if (!Type->IsTrain) {
                return MOVE_NO;
            }
            continue;
        }
        if (object->IsFoot) {
            const FootClass& foot = *static_cast<FootClass*>(object);
            // Turning or merely having a destination counts as moving, since such a friend is
            // expected to clear the cell. One driving ahead in the same direction blocks outright
            // instead.
            if (Is_Moving(foot) || foot.BodyFacing.Is_Turning() || foot.Destination != nullptr) {
                if (Drives_Ahead(*this, foot, facing)) {
                    return MOVE_NO;
                }
                at_least(MOVE_MOVING_FRIEND);
                continue;
            }
        }
        if (kind == RTTI_BUILDING) {
            return MOVE_NO;
        }
        at_least(MOVE_STANDING_FRIEND);
    }

    // On the bridge deck the land type below does not matter, so the check applies to the ground
    // only.
    if (!upper && Land_Speed(cell->LandType, Type->SpeedType) == 0.0f) {
        return MOVE_NO;
    }
    // Covers infantry in the cell that the object loop left without effect on the verdict. A
    // vehicle that cannot crush needs a warhead that does more than zero against the man's armor,
    // or the cell is closed to it.
    if (result == MOVE_OK && !to_crush && cell->Cell_Infantry(upper) != nullptr) {
        if (!crushes) {
            const ObjectClass* const man = cell->Cell_Infantry(upper);
            const bool hurts = armed && warhead != nullptr && Armor_Share(*warhead, man->Get_Type()) > 0.0;
            result = hurts ? MOVE_DESTROYABLE : MOVE_NO;
        } else if (upper) {
            result = MOVE_MOVING_FRIEND;
        }
    }
    return result;
}

// ---- Cursor actions and clicks ----

ActionType UnitClass::What_Action_Object(ObjectClass* object, bool ignore_keys)
{
    ActionType action = FootClass::What_Action_Object(object, ignore_keys);
    if (action == ActionType::ToggleSelect || Type == nullptr) {
        return action;
    }
    const bool player = Owner != nullptr && Owner == PlayerPtr;
    TechnoClass* const techno = object != nullptr && object->IsTechno ? static_cast<TechnoClass*>(object) : nullptr;
    const RTTIType kind = object != nullptr ? object->Get_RTTI() : RTTI_NONE;

    // Negative combat damage marks a weapon that repairs. It never targets enemies, and offers
    // repair only on a damaged friend that is grounded and surfaced.
    if (object != nullptr && player && action != ActionType::Self && Combat_Damage(-1) < 0) {
        if (!Owner->Is_Ally(object)) {
            action = ActionType::None;
        } else if (object != this && object->Is_Grounded() && object->Is_Surfaced() && object->Health_Ratio() < 1.0) {
            const CellClass* const there = object->Get_Cell_Ptr();
            // An aircraft standing on a building is not offered repair.
            const bool parked = kind == RTTI_AIRCRAFT && there != nullptr && there->Cell_Building() != nullptr;
            if (!parked) {
                action = ActionType::GRepair;
            }
        } else if (kind != RTTI_BUILDING) {
            action = ActionType::Select;
        }
    }

    // Clicking the vehicle itself means deploying. The order matters: a type that becomes a
    // building is judged by that alone, and its passengers are looked at only if it is neither
    // that nor a simple deployer.
    if (action == ActionType::Self) {
        bool may = false;
        if (Type->DeploysInto != nullptr) {
            may = UnitReactionRows.Deploy_Fits != nullptr && UnitReactionRows.Deploy_Fits(*this);
        } else if (Type->IsSimpleDeployer) {
            may = true;
        } else if (Type->Passengers > 0) {
            const FootClass* const first = Cargo.Attached_Object();
            const CellClass* const here = Get_Cell_Ptr();
            if (first != nullptr && here != nullptr) {
                const TechnoTypeClass* const their_type = first->Techno_Type_Class();
                const bool lands = their_type != nullptr && Land_Speed(here->LandType, their_type->SpeedType) >= 0.01f;
                // Unloading is judged by the first passenger only: off a bridge, its land speed
                // here must be at least 0.01, or the cell must be water. The transport must also
                // hover or be at height 0.
                may = OnBridge || ((lands || here->LandType == LAND_WATER) &&
                                   (Type->SpeedType == SPEED_HOVER || Get_Height() == 0));
            }
        } else {
            return ActionType::None;
        }
        return may && Can_Deploy_Here() ? ActionType::Self : ActionType::NoDeploy;
    }

    if (player && kind == RTTI_BUILDING && techno != nullptr && Owner->Is_Ally(object)) {
        // The cursor asks the building by radio, so the action shown matches the answer the
        // vehicle would get.
        if (Transmit_To(RADIO_ROOM_QUERY, techno) == RADIO_ROGER) {
            action = ActionType::Enter;
        }
    }
    if (player && action == ActionType::Select && kind == RTTI_BUILDING && techno != nullptr) {
        const auto* const depot = dynamic_cast<const BuildingTypeClass*>(techno->Techno_Type_Class());
        // A repair depot must be out of radio contact and empty before it is asked.
        if (depot != nullptr && depot->UnitRepair && !techno->In_Radio_Contact() && techno->Cargo.Count == 0 &&
            Transmit_To(RADIO_ROOM_QUERY, techno) == RADIO_ROGER) {
            action = ActionType::Move;
        }
    }
    if (action == ActionType::Attack && !Has_Weapon()) {
        action = ActionType::AttackSupport;
    }

    if (action != ActionType::NoEnter && action != ActionType::Attack && action != ActionType::GRepair &&
        action != ActionType::GuardArea && techno != nullptr && object != this && player &&
        techno->Techno_Type_Class() != nullptr && techno->Techno_Type_Class()->Passengers > 0 &&
        Owner->Is_Ally(object)) {
        if (techno->IsFoot && Is_Moving(*static_cast<FootClass*>(techno))) {
            return ActionType::NoEnter;
        }
        // A full allied transport shows NoEnter. RADIO_STATIC matches neither test, so the action
        // found so far is kept.
        const int32_t reply = Transmit_To(RADIO_ROOM_QUERY, techno);
        if (reply == RADIO_ROGER) {
            return ActionType::Enter;
        }
        if (reply == RADIO_NEGATIVE) {
            return ActionType::NoEnter;
        }
    }

    if (action == ActionType::None) {
        if (!player) {
            return action;
        }
        action = ActionType::NoMove;
    }
    if (action == ActionType::Attack) {
        const ObjectTypeClass* const type = object != nullptr ? object->Get_Type() : nullptr;
        if (!Is_Undeployed()) {
            return ActionType::None;
        }
        if (type != nullptr && type->Immune) {
            return ActionType::NoMove;
        }
    }
    // An object posing as an overlay with no disguise house gets the cursor for open ground, which
    // keeps the disguise from showing.
    if (action == ActionType::NoMove && object != nullptr && object->Is_Disguised() &&
        object->Get_Disguise_House(true) == nullptr && object->Get_Disguise(true) != nullptr &&
        object->Get_Disguise(true)->Get_RTTI() == RTTI_OVERLAYTYPE) {
        return ActionType::Move;
    }
    return action;
}

bool UnitClass::Active_Click_With_Object(ActionType action, ObjectClass* object, int32_t x, int32_t y)
{
    // The action is worked out afresh at the click, as things may have changed since the cursor
    // was drawn. If it differs, entering is softened to a move, and capture or sabotage to an
    // attack.
    const ActionType mine = What_Action_Object(object, x != 0);
    if (mine != action) {
        action = mine;
        if (action == ActionType::Enter) {
            action = ActionType::Move;
        } else if (action == ActionType::Capture || action == ActionType::Sabotage) {
            action = ActionType::Attack;
        }
    }
    // Repair is done by firing a weapon with negative damage, so it is ordered as an attack.
    if (action == ActionType::Heal || action == ActionType::GRepair) {
        action = ActionType::Attack;
    }
    if (object == this && (action == ActionType::NoMove || action == ActionType::Attack)) {
        return false;
    }
    return FootClass::Active_Click_With_Object(action, object, x, y);
}

bool UnitClass::Active_Click_With_Cell(ActionType action, Cell cell, bool ignore_keys)
{
    return FootClass::Active_Click_With_Cell(action, cell, ignore_keys);
}

// ---- Firing on the move ----

void UnitClass::Fire_Delay_AI()
{
    if (Type != nullptr && !Type->MobileFire && Is_Moving(*this)) {
        // Adds one to what remains, for instance 10 becomes 11. Called once per frame, it cancels
        // that frame's countdown, so the weapon does not reload while driving.
        RearmTimer.Start(RearmTimer.Remaining() + 1);
    }
}

bool UnitClass::Should_Deploy_To_Fire() const
{
    if (Type == nullptr) {
        return false;
    }
    if (Type->DeployToFire) {
        return true;
    }
    const BuildingTypeClass* const building = Type->DeploysInto;
    const CellClass* const cell = TheMap[Get_Cell()];
    // Apart from DeployToFire types, only computer-run vehicles that turn into a TickTank building
    // qualify, and only against a vehicle target where that building can be placed.
    return building != nullptr && building->TickTank && Owner != nullptr && !Owner->Is_Human_Control() &&
           Target != nullptr && Target->Get_RTTI() == RTTI_UNIT && cell != nullptr &&
           cell->Can_Place_Building(SPEED_NONE, building, Owner);
}

// ---- Idling ----

bool UnitClass::Enter_Idle_Mode(bool initial, bool delayed)
{
    if (IsInIdleMode) {
        return false;
    }
    // When this is false the base class still goes idle, but the mission is left alone.
    const bool choose = !Is_Queued_Attack_Move() && Mission != MISSION_WAIT;
    if (choose && Mission == MISSION_MOVE && Destination == nullptr) {
        const Cell here = Get_Cell();
        // Contact is ended only when the vehicle has come to rest exactly at the cell's centre at
        // height 0. For cell 10 the centre is 10 * 256 + 128 = 2688.
        if (Coord.X == here.X * 256 + 128 && Coord.Y == here.Y * 256 + 128 && Coord.Z == 0) {
            Transmit_To_Contact(RADIO_GOODBYE);
        }
    }
    const bool result = FootClass::Enter_Idle_Mode(initial, delayed);
    if (!choose || Type == nullptr) {
        return result;
    }

    MissionType mission = Mission;
    if (Destination != nullptr) {
        mission = MISSION_MOVE;
    } else if (!Harvests(*Type)) {
        const MissionControlClass& control = Get_Mission_Control();
        if (Has_Weapon()) {
            if (Mission != MISSION_GUARD && Mission != MISSION_AREA_GUARD && !control.Paralyzed && !control.Zombie) {
                // Area guard needs an owner of sufficient IQ, the ability or the type's default.
                // Any one is enough, but membership of a team overrides them all and gives plain
                // guard.
                const bool plain = Owner != nullptr && Owner->IQ < Rules->GuardArea &&
                                   !Has_Ability(ABILITY_GUARD_AREA) && !Type->DefaultToGuardArea;
                mission = plain || Team != nullptr ? MISSION_GUARD : MISSION_AREA_GUARD;
            }
        } else if (!IsDeploying && !(Type->DeploysInto != nullptr && Mission == MISSION_UNLOAD) &&
                   Mission != MISSION_AREA_GUARD) {
            // An unarmed vehicle drops target and destination before guarding, unless it is
            // deploying, unloading to deploy or on area guard.
            Assign_Target(nullptr);
            Assign_Destination(nullptr, true);
            mission = MISSION_GUARD;
        }
    } else if (UnitReactionRows.Harvester_Idle != nullptr) {
        const MissionType wanted = UnitReactionRows.Harvester_Idle(*this, initial);
        if (wanted != MISSION_NONE) {
            mission = wanted;
        }
    }
    // These three missions outlast going idle; the choice made above is dropped for them.
    if (Mission != MISSION_PATROL && Mission != MISSION_AREA_GUARD && Mission != MISSION_UNLOAD) {
        Assign_Mission(mission, false);
    }
    return result;
}
