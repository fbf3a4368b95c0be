// A unit taking the crate of the cell it enters: the content decided by
// the synchronised draws (the same crate on every peer), then its effect.
#include "map/cell_crate.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/globals.h"
#include "display/display.h"
#include "foundation/coord_distance.h"
#include "foundation/debug.h"
#include "foundation/saturate.h"
#include "game/layer.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/objects/xelorite.h"
#include "net/session/session.h"
#include "game/audio/voc.h"
#include "game/logic.h"
#include "objects/effects/anim.h"
#include "objects/core/foot.h"
#include "objects/core/object_type.h"
#include "objects/effects/combat.h"
#include "rules/warhead_type.h"
#include "objects/core/rtti.h"
#include "objects/core/techno.h"
#include "objects/core/techno_type.h"
#include "rules/house_type.h"
#include "rules/overlay_type.h"
#include "rules/rules.h"
#include "rules/building_type.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"
#include "scenario/tag.h"
#include "ai/house.h"
#include "ai/super.h"
#include "rules/super_weapon_type.h"
#include "ai/house_rows.h"

namespace {

constexpr int32_t CRATE_TAKEN_EVENT = 49;
// Upper bound on the ranks one crate gives, however large the table's number is.
constexpr int32_t CRATE_MAX_PROMOTIONS = 2;

}  // namespace

// Walks the running sum of the weights and stops at the first kind whose sum reaches the draw.
// With weights 50, 0, 20 a draw of 50 gives kind 0 and a draw of 51 gives kind 2. The weight test
// keeps a draw of 0 from choosing a leading kind of weight 0, and a draw above the total ends as
// money.
PowerupType Crate_Kind_For_Draw(const PowerupTableRecord& table, int32_t draw)
{
    int32_t running = 0;
    for (int32_t kind = 0; kind < POWERUP_COUNT; ++kind) {
        running += table.Weight[kind];
        if (draw <= running && table.Weight[kind] > 0) {
            return PowerupType(kind);
        }
    }
    return POWERUP_MONEY;
}

PowerupType Crate_Random_Kind(const PowerupTableRecord& table, R250RandomClass& random)
{
    int32_t total = 0;
    for (int32_t weight : table.Weight) {
        total += weight;
    }
    // A table without weights gives money and takes no number from the generator. Draws start at 1
    // so that each kind gets exactly as many values as its weight.
    if (total <= 0) {
        return POWERUP_MONEY;
    }
    return Crate_Kind_For_Draw(table, random(1, total));
}

// Each step lifts the value to the next whole rank: below 0 to 0, below 1 to 1, everything else to
// 2. A fractional count rounds up, as k is compared as a double: data 1.5 gives two steps, taking
// 0.3 to 1 and then 2. Zero or negative data changes nothing.
double Crate_Promote(double veterancy, double data)
{
    for (int32_t k = 0; k < CRATE_MAX_PROMOTIONS && double(k) < data; ++k) {
        if (veterancy >= 2.0) {
            veterancy = 2.0;
        } else if (veterancy >= 1.0) {
            veterancy = 2.0;
        } else if (veterancy >= 0.0) {
            veterancy = 1.0;
        } else {
            veterancy = 0.0;
        }
    }
    return veterancy;
}

namespace {

FootClass* As_Foot(AbstractClass* object)
{
    return object != nullptr && object->IsFoot ? static_cast<FootClass*>(object) : nullptr;
}

// The middle of the cell at ground height, a cell being 256 units wide: cell 10,20 gives X 2688
// and Y 5248. The height is asked for that same point, so the flat coordinate has to be built
// first.
Coordinate Crate_Centre(const CellClass& cell)
{
    const Coordinate flat{cell.MapCoords.X * 256 + 128, cell.MapCoords.Y * 256 + 128, 0};
    return Coordinate{flat.X, flat.Y, cell.Height_At(flat)};
}

// Measures in three dimensions, so height counts too, and an object exactly at the radius is
// outside.
bool Within_Radius(const Coordinate& centre, ObjectClass& object)
{
    return Coord_Distance_3D(centre, object.Center_Coord()) < Rules->CrateRadius;
}

// A house with no building, money to build with and no base vehicle of
// its own gets one when bases are on.
bool Needs_Free_Base_Vehicle(const HouseClass& house)
{
    const UnitTypeClass* base = house.First_Owned_Type(Rules->BaseUnit);
    return base != nullptr && house.CurBuildings == 0 && house.Available_Money() > 1500 &&
           house.UnitsOwned.Value(base->Get_Heap_ID()) == 0 && Session.Options.Bases;
}

// Multiplayer turns kinds that would be wasted on this picker or this
// cell into money.
PowerupType Multiplayer_Kind(PowerupType kind, const CellClass& cell, ObjectClass& picker, HouseClass& house)
{
    TechnoClass* techno = As_Techno(&picker);
    if (kind == POWERUP_UNIT && house.CurUnits > 50) {
        kind = POWERUP_MONEY;
    }
    if (kind == POWERUP_SQUAD && house.CurInfantry > 100) {
        kind = POWERUP_MONEY;
    }
    if ((kind == POWERUP_UNIT || kind == POWERUP_SQUAD) &&
        (cell.LandType == LAND_WATER || cell.LandType == LAND_BEACH)) {
        kind = POWERUP_MONEY;
    }
    // These tests read the picker's own upgrades; a picker that is no techno skips them and keeps
    // the kind.
    if (techno != nullptr) {
        if (kind == POWERUP_ARMOR && techno->ArmorMultiplier != 1.0) {
            kind = POWERUP_MONEY;
        }
        const FootClass* foot = As_Foot(&picker);
        if (kind == POWERUP_SPEED &&
            ((foot != nullptr && foot->SpeedFactor != 1.0) || picker.Get_RTTI() == RTTI_AIRCRAFT)) {
            kind = POWERUP_MONEY;
        }
        if (kind == POWERUP_FIREPOWER && (techno->FirepowerMultiplier != 1.0 || !techno->Has_Weapon())) {
            kind = POWERUP_MONEY;
        }
        if (kind == POWERUP_CLOAK && techno->CanCloak) {
            kind = POWERUP_MONEY;
        }
        if (kind == POWERUP_VETERAN &&
            (!techno->Techno_Type_Class()->Trainable || techno->Veterancy.Is_Elite())) {
            kind = POWERUP_MONEY;
        }
    }
    // Comes last so that it judges the kind left by the tests above.
    if (cell.LandType == LAND_WATER && !PowerupTable.WaterOK[kind]) {
        kind = POWERUP_MONEY;
    }
    return kind;
}

void Pay_Money(HouseClass& house, int32_t amount, double data)
{
    // Zero means that no fixed sum was set, so one is drawn from a span of 900 above the table's
    // number: data 2000 pays 2000 to 2900. A nonzero amount is paid as it is and takes no draw.
    if (amount == 0) {
        // The rules' number is outside input: the range must stay in 32 bits.
        const int32_t base = std::min(Truncate_Saturated(data), std::numeric_limits<int32_t>::max() - 900);
        amount = Scen->RandomNumber(base, base + 900);
    }
    HouseClass* payee = &house;
    // Outside multiplayer, money for any house under the player's control goes to the player's own
    // house.
    if (house.Is_Player_Control() && Session.Type == GAME_NORMAL && PlayerPtr != nullptr) {
        payee = PlayerPtr;
    }
    payee->Add_Money(amount);
}

// Armour or firepower of every techno near the crate still at its
// standard factor; true when one of them belongs to a player.
bool Multiply_Near(const Coordinate& centre, double data, double TechnoClass::*factor)
{
    bool announced = false;
    LayerClass& ground = DisplayClass::Layer[LAYER_GROUND];
    for (int32_t i = 0; i < ground.Count(); ++i) {
        TechnoClass* techno = As_Techno(ground[i]);
        if (techno == nullptr || !Within_Radius(centre, *techno) || techno->*factor != 1.0) {
            continue;
        }
        techno->*factor *= data;
        if (techno->Owner_House() != nullptr && techno->Owner_House()->Is_Player_Control()) {
            announced = true;
        }
    }
    return announced;
}

// Speed of every mover near the crate still at its standard factor
// (aircraft left out); true when one of them has a house under a
// player's control.
bool Speed_Up_Near(const Coordinate& centre, double data)
{
    bool announced = false;
    LayerClass& ground = DisplayClass::Layer[LAYER_GROUND];
    // The same rule as in Multiply_Near, but on FootClass, where SpeedFactor is read; objects that
    // do not move are dropped by As_Foot.
    for (int32_t i = 0; i < ground.Count(); ++i) {
        FootClass* foot = As_Foot(ground[i]);
        if (foot == nullptr || foot->Get_RTTI() == RTTI_AIRCRAFT || !Within_Radius(centre, *foot) ||
            foot->SpeedFactor != 1.0) {
            continue;
        }
        foot->SpeedFactor *= data;
        if (foot->Owner_House() != nullptr && foot->Owner_House()->IsPlayerControl) {
            announced = true;
        }
    }
    return announced;
}

// The house's one-time missile, when it has a missile super at all.
void Enable_Missile(HouseClass& house, const TechnoClass* picker)
{
    SuperWeaponTypeClass* nuke = SuperWeaponTypeClass::From_Action(ActionType::Nuke);
    if (nuke == nullptr || HouseRows.Super_Enable == nullptr) {
        return;
    }
    bool has_missile = false;
    for (int32_t i = 0; i < house.Supers.Count(); ++i) {
        const SuperClass* super = house.Supers[i];
        has_missile |= super != nullptr && super->Type != nullptr && super->Type->Type == SUPER_MULTI_MISSILE;
    }
    // The type's heap index doubles as the position in the house's list of supers, so it is
    // checked against that list before use.
    const int32_t index = nuke->Get_Heap_ID();
    if (!has_missile || index < 0 || index >= house.Supers.Count() || house.Supers[index] == nullptr) {
        return;
    }
    // The sidebar entry is added only when the enabling call reports success and the picker
    // belongs to the player; a null picker still gets the super enabled for its house.
    if (HouseRows.Super_Enable(*house.Supers[index], true, false, false) && picker != nullptr &&
        picker->IsOwnedByPlayer && HouseRows.Sidebar_Add_Super != nullptr) {
        HouseRows.Sidebar_Add_Super(index);
    }
}

// The announcer's line about an upgrade, once however many were upgraded.
void Announce(bool upgraded, const char* line)
{
    if (upgraded && HouseRows.Speak_Name != nullptr) {
        HouseRows.Speak_Name(line, -1, -1);
    }
}

void Sound(int32_t sound, const Coordinate& where)
{
    AudioHandle handle;
    VocClass::Play_At(sound, where, handle);
}

// The crate's content animation above the crate; none for -1 or an index
// outside the registry.
void Crate_Anim(int32_t index, const Coordinate& centre)
{
    if (index >= 0 && index < AnimTypeRegistry.Count()) {
        new AnimClass(AnimTypeRegistry[index], Coordinate{centre.X, centre.Y, centre.Z + 200}, 0, 1, 0x600, 0);
    }
}

bool Is_Base_Unit(const UnitTypeClass* type)
{
    for (int32_t i = 0; i < Rules->BaseUnit.Count(); ++i) {
        if (Rules->BaseUnit[i] == type) {
            return true;
        }
    }
    return false;
}

// The first two entries of a list, only those present.
template <class T>
bool Among_First_Two(const TypeList<T*>& list, int32_t (*count)(const HouseClass&, const T*), const HouseClass& house)
{
    for (int32_t i = 0; i < 2 && i < list.Count(); ++i) {
        if (list[i] != nullptr && count(house, list[i]) > 0) {
            return true;
        }
    }
    return false;
}

// This and Vehicles_Of are passed to Among_First_Two as the counting function. Neither checks the
// type for null, because Among_First_Two skips null entries before it calls them.
int32_t Buildings_Of(const HouseClass& house, const BuildingTypeClass* type)
{
    return house.BuildingsOwned.Value(type->Get_Heap_ID());
}

int32_t Vehicles_Of(const HouseClass& house, const UnitTypeClass* type)
{
    return house.UnitsOwned.Value(type->Get_Heap_ID());
}

// The vehicle of a "Unit" crate: a base vehicle when the crate was made
// one, else a harvester for a refinery that has none, the rules' crate
// vehicle over either, else a drawn crate goodie (no base vehicle while
// bases are off, and only for a human or a free base vehicle while they
// are on); null for none.
UnitTypeClass* Crate_Vehicle_Type(HouseClass& house, bool free_base)
{
    UnitTypeClass* chosen = free_base ? house.First_Owned_Type(Rules->BaseUnit) : nullptr;
    if (chosen == nullptr && Among_First_Two(Rules->BuildRefinery, Buildings_Of, house) &&
        !Among_First_Two(Rules->HarvesterUnit, Vehicles_Of, house)) {
        chosen = house.First_Owned_Type(Rules->HarvesterUnit);
    }
    if (Rules->UnitCrateType != nullptr) {
        chosen = Rules->UnitCrateType;
    }
    // A type settled by now takes no random number. The draw below uses the synchronised
    // generator, so whatever decides between the two paths must be equal on every peer.
    if (chosen != nullptr) {
        return chosen;
    }
    // The lambda only says whether an entry may be chosen. It must reject null entries, since the
    // heap is indexed directly, and a negative result means that nothing was picked.
    const int32_t index = Crate_Unit_Draw(UnitTypeHeap.Count(), Scen->RandomNumber, [&](int32_t i) {
        const UnitTypeClass* type = UnitTypeHeap[i];
        if (type == nullptr || !type->CrateGoodie) {
            return false;
        }
        return !Is_Base_Unit(type) || (Session.Options.Bases && (house.Is_Human_Control() || free_base));
    });
    return index < 0 ? nullptr : UnitTypeHeap[index];
}

// What the pickup does next depends on this: PLACED ends it at once, MONEY turns the crate into a
// money crate, and NONE, when no vehicle could be created, leaves just the animation.
enum class CrateVehicle { NONE, PLACED, MONEY };

// The crate's vehicle on the map, at the crate or near it; one that finds
// no room is deleted. No type at all (the draw gave up) pays money too.
CrateVehicle Place_Crate_Vehicle(const CellClass& cell, const Coordinate& centre, HouseClass& house, bool free_base)
{
    UnitTypeClass* type = Crate_Vehicle_Type(house, free_base);
    if (type == nullptr) {
        return CrateVehicle::MONEY;
    }
    ObjectClass* vehicle = type->Create_One_Of(&house);
    if (vehicle == nullptr) {
        return CrateVehicle::NONE;
    }
    if (vehicle->Place_On_Map(centre, 0)) {
        return CrateVehicle::PLACED;
    }
    // Second try, in a cell near the crate that suits the vehicle's speed type. Cell 0,0 stands
    // for no cell found, so it is never used as a place.
    const Cell near = TheMap.Find_Nearby_Cell(cell.MapCoords, type->SpeedType, 0xFFFF, MZONE_NORMAL, false, 1, 1,
                                              false, false, false, true, Cell(0, 0), false);
    if (near != Cell(0, 0) &&
        vehicle->Place_On_Map(Coordinate{near.X * 256 + 128, near.Y * 256 + 128, 0}, 0)) {
        return CrateVehicle::PLACED;
    }
    // The vehicle is still owned here, as both placements failed; without the delete it would stay
    // behind off the map.
    delete vehicle;
    return CrateVehicle::MONEY;
}

}  // namespace

// Works in a fixed order: checks, trigger, choice of kind, removal of the crate, vehicle attempt,
// effect, animation. False comes back in two cases, when the trigger left the picker inactive and
// when a vehicle was placed. Everything else returns true, including a cell without a crate or a
// picker without a house.
bool CellClass::Crate_Pickup(ObjectClass* picker)
{
    if (picker == nullptr || OverlayTypeIndex < 0 || OverlayTypeIndex >= OverlayTypeRegistry.Count()) {
        return true;
    }
    OverlayTypeClass* overlay = OverlayTypeRegistry[OverlayTypeIndex];
    if (!overlay->Crate) {
        return true;
    }
    HouseClass* house = picker->Owner_House();
    if (house == nullptr) {
        return true;
    }
    const bool multiplayer = Session.Type != GAME_NORMAL;
    int32_t money = 0;
    bool free_base = false;
    // Leaves before anything is changed, so a passive house does not use up the crate.
    if (multiplayer && house->Type != nullptr && house->Type->MultiplayPassive) {
        return true;
    }
    if (overlay->CrateTrigger) {
        if (picker->AttachedTag != nullptr) {
            Mono_Printf("Springing trigger on crate at %d,%d\n", MapCoords.X, MapCoords.Y);
            picker->AttachedTag->Spring(CRATE_TAKEN_EVENT, picker, Cell{0, 0}, false, nullptr);
            // Springing the tag can run actions that end the picker, so its state is checked
            // before the pickup goes on using it.
            if (!picker->IsActive) {
                return false;
            }
        }
        Scen->CellEventPending = true;
    }

    // The cell's overlay data names the kind directly when it is below POWERUP_COUNT; any other
    // value asks for a weighted draw.
    PowerupType kind = OverlayData >= POWERUP_COUNT ? Crate_Random_Kind(PowerupTable, Scen->RandomNumber)
                                                    : PowerupType(OverlayData);
    if (!multiplayer) {
        // In a solo game data 0 means that the crate's image decides. A setting outside the range
        // of kinds leaves the kind as it was, and if two images share one overlay type the later
        // call wins. The fixed sum matters only if the kind ends up as money.
        if (OverlayData == 0) {
            money = Rules->SoloCrateMoney;
            auto solo = [&](OverlayTypeClass* image, int32_t setting) {
                if (overlay == image && setting >= 0 && setting < POWERUP_COUNT) {
                    kind = PowerupType(setting);
                }
            };
            solo(Rules->CrateImg, Rules->SilverCrate);
            solo(Rules->WoodCrateImg, Rules->WoodCrate);
            solo(Rules->WaterCrateImg, Rules->WaterCrate);
        }
    } else {
        // Set before Multiplayer_Kind runs, so the free base vehicle can still become money, for
        // example on a beach cell.
        if (Needs_Free_Base_Vehicle(*house)) {
            kind = POWERUP_UNIT;
            free_base = true;
        }
        kind = Multiplayer_Kind(kind, *this, *picker, *house);
    }

    const Coordinate centre = Crate_Centre(*this);
    // The crate goes before its effect runs, and in multiplayer with goodies on a new one is
    // placed at this point.
    TheMap.Remove_Crate(MapCoords);
    if (multiplayer && Session.Options.Goodies) {
        TheMap.Place_Random_Crate();
    }
    // A squad crate always pays out as money. The change comes before the table is read, so both
    // the data and the animation are those of money.
    if (kind == POWERUP_SQUAD) {
        kind = POWERUP_MONEY;
    }
    const double data = PowerupTable.Data[kind];
    // Gates the sounds, the shroud and the reveal below; no random draw in this method hangs on
    // it.
    const bool player = house->Is_Player_Control();

    // Handled ahead of the switch because a vehicle that cannot be placed must still be able to go
    // through the money case.
    if (kind == POWERUP_UNIT) {
        Mono_Printf("Crate at %d,%d contains a unit\n", MapCoords.X, MapCoords.Y);
        const CrateVehicle vehicle = Place_Crate_Vehicle(*this, centre, *house, free_base);
        if (vehicle == CrateVehicle::PLACED) {
            if (player) {
                Sound(Rules->CrateUnitSound, centre);
            }
            return false;
        }
        if (vehicle == CrateVehicle::MONEY) {
            kind = POWERUP_MONEY;
        }
    }

    switch (kind) {
    case POWERUP_MONEY:
        Mono_Printf("Crate at %d,%d contains money\n", MapCoords.X, MapCoords.Y);
        Pay_Money(*house, money, data);
        if (player) {
            Sound(Rules->CrateMoneySound, centre);
        }
        break;
    case POWERUP_HEAL_BASE:
        Mono_Printf("Crate at %d,%d contains base healing\n", MapCoords.X, MapCoords.Y);
        if (player) {
            Sound(Rules->HealCrateSound, centre);
        }
        // The healing needs a techno as picker, although the sound has played by now.
        if (As_Techno(picker) == nullptr) {
            break;
        }
        for (int32_t i = 0; i < Logic.Count(); ++i) {
            ObjectClass* object = Logic[i];
            if (object == nullptr || object->Owner_House() != house || object->Get_Type() == nullptr) {
                continue;
            }
            // A negative damage heals it to full strength.
            int32_t damage = object->Strength - object->Get_Type()->Strength;
            // An object with 150 of 400 strength takes -250; one at full strength takes 0.
            object->Take_Damage(damage, 0, Rules->C4Warhead, nullptr, true, true);
        }
        break;
    case POWERUP_EXPLOSION: {
        Mono_Printf("Crate at %d,%d contains explosives\n", MapCoords.X, MapCoords.Y);
        int32_t damage = Truncate_Saturated(data);
        picker->Take_Damage(damage, 0, Rules->C4Warhead, nullptr, true, false);
        // Five blasts, each up to 512 units, or two cells, from the crate's centre. The distance
        // is drawn before the scatter draws from the same generator, and that order is part of the
        // synchronised sequence.
        for (int32_t i = 0; i < 5; ++i) {
            const int32_t distance = Scen->RandomNumber(0, 512);
            Coordinate spot;
            Coord_Scatter(spot, centre, distance, false, Scen->RandomNumber);
            Combat_Damage_Area(spot, damage, nullptr, Rules->C4Warhead, true);
            if (AnimTypeClass* blast = Combat_Anim_For_Damage(damage, Rules->C4Warhead, LAND_CLEAR, spot)) {
                new AnimClass(blast, spot, 0, 1, 0x2600, -15);
            }
            Combat_Light(damage, Rules->C4Warhead, spot, false, 0);
        }
        break;
    }
    case POWERUP_NAPALM: {
        Mono_Printf("Crate at %d,%d contains napalm\n", MapCoords.X, MapCoords.Y);
        // The picker's position is read before the damage is dealt, so the fire lands where it
        // stood. The blast sits midway between crate and picker: X 2688 and 2624 give 2656.
        const Coordinate at = picker->Center_Coord();
        const Coordinate halfway{(centre.X + at.X) / 2, (centre.Y + at.Y) / 2, (centre.Z + at.Z) / 2};
        if (AnimTypeRegistry.Count() > 0) {
            new AnimClass(AnimTypeRegistry[0], halfway, 0, 1, 0x600, 0);
        }
        int32_t damage = Truncate_Saturated(data);
        picker->Take_Damage(damage, 0, Rules->FlameDamage, nullptr, true, false);
        Combat_Damage_Area(halfway, Truncate_Saturated(data), nullptr, Rules->FlameDamage, true);
        break;
    }
    case POWERUP_GAS: {
        Mono_Printf("Crate at %d,%d contains poison gas\n", MapCoords.X, MapCoords.Y);
        WarheadTypeClass* gas = WarheadTypeClass::Find("GAS");
        Combat_Damage_Area(Center_Coord(), Truncate_Saturated(data), nullptr, gas, false);
        // The same damage again in each adjoining cell, so a target whose position lies between
        // cells can be reached by more than one of these calls. A null neighbour is skipped.
        for (int32_t direction = 0; direction < 8; ++direction) {
            if (CellClass* next = Adjacent_Cell(direction)) {
                Combat_Damage_Area(next->Center_Coord(), Truncate_Saturated(data), nullptr, gas, false);
            }
        }
        break;
    }
    case POWERUP_DARKNESS:
        Mono_Printf("Crate at %d,%d contains 'shroud'\n", MapCoords.X, MapCoords.Y);
        if (player) {
            TheMap.Shroud_Whole_Map();
        }
        break;
    case POWERUP_REVEAL:
        Mono_Printf("Crate at %d,%d contains 'reveal'\n", MapCoords.X, MapCoords.Y);
        if (player) {
            TheMap.Reveal_Map_Quick();
            Sound(Rules->CrateRevealSound, centre);
        }
        break;
    case POWERUP_SPEED:
        Mono_Printf("Crate at %d,%d contains speed\n", MapCoords.X, MapCoords.Y);
        // The spoken line and the sound have separate conditions. The line needs an upgraded unit
        // under a player's control, the sound needs the picking house to be the player's, so a
        // rival's pickup near the player's units can give the line alone.
        Announce(Speed_Up_Near(centre, data), "EVA_UnitSpeedUpgraded");
        if (player) {
            Sound(Rules->CrateSpeedSound, centre);
        }
        break;
    case POWERUP_ICBM:
        Mono_Printf("Crate at %d,%d contains ICBM\n", MapCoords.X, MapCoords.Y);
        Enable_Missile(*house, As_Techno(picker));
        break;
    case POWERUP_ARMOR:
        Mono_Printf("Crate at %d,%d contains armor\n", MapCoords.X, MapCoords.Y);
        Announce(Multiply_Near(centre, data, &TechnoClass::ArmorMultiplier), "EVA_UnitArmorUpgraded");
        if (player) {
            Sound(Rules->CrateArmourSound, centre);
        }
        break;
    case POWERUP_FIREPOWER:
        Mono_Printf("Crate at %d,%d contains firepower\n", MapCoords.X, MapCoords.Y);
        Announce(Multiply_Near(centre, data, &TechnoClass::FirepowerMultiplier), "EVA_UnitFirePowerUpgraded");
        if (player) {
            Sound(Rules->CrateFireSound, centre);
        }
        break;
    case POWERUP_CLOAK: {
        Mono_Printf("Crate at %d,%d contains cloaking device\n", MapCoords.X, MapCoords.Y);
        LayerClass& ground = DisplayClass::Layer[LAYER_GROUND];
        // Every techno that passes the tests gets the ability, whatever its house.
        for (int32_t i = 0; i < ground.Count(); ++i) {
            TechnoClass* techno = As_Techno(ground[i]);
            if (techno != nullptr && techno->IsDown && Within_Radius(centre, *techno)) {
                techno->CanCloak = true;
            }
        }
        break;
    }
    case POWERUP_VETERAN: {
        Mono_Printf("Crate at %d,%d contains veterancy(TM)\n", MapCoords.X, MapCoords.Y);
        LayerClass& ground = DisplayClass::Layer[LAYER_GROUND];
        for (int32_t i = 0; i < ground.Count(); ++i) {
            TechnoClass* techno = As_Techno(ground[i]);
            if (techno != nullptr && techno->IsDown && Within_Radius(centre, *techno) &&
                techno->Techno_Type_Class()->Trainable) {
                // Data 1 takes a fresh unit from 0 to 1, and data 2 takes it on to 2. Elite units
                // stay at 2.
                techno->Veterancy.Value = Crate_Promote(techno->Veterancy.Value, data);
            }
        }
        if (player) {
            Sound(Rules->CratePromoteSound, centre);
        }
        break;
    }
    case POWERUP_XELORITE: {
        Mono_Printf("Crate at %d,%d contains xelorite\n", MapCoords.X, MapCoords.Y);
        if (Xelorites.Count() <= 0) {
            break;
        }
        int32_t type = Scen->RandomNumber(0, Xelorites.Count() - 1);
        // Type 1 is never placed and its share falls to type 0: with four types, type 0 comes up
        // for two of the four draws.
        if (type == 1) {
            type = 0;
        }
        Place_Xelorite(type, 1);
        const int32_t count = Scen->RandomNumber(10, 20);
        // Between 10 and 20 tries, each up to 768 units, or three cells, from the centre. Spots
        // can fall in the same cell or outside the map, so fewer cells than tries may receive any.
        for (int32_t i = 0; i < count; ++i) {
            const int32_t distance = Scen->RandomNumber(0, 768);
            Coordinate spot;
            Coord_Scatter(spot, Center_Coord(), distance, true, Scen->RandomNumber);
            if (CellClass* cell = TheMap.Cell_At_Coord(spot)) {
                cell->Place_Xelorite(type, 1);
            }
        }
        break;
    }
    // Reached by a vehicle crate whose vehicle could not be created; nothing happens beyond the
    // animation.
    default:
        break;
    }
    // Uses the final kind, so a vehicle crate that became money shows the money animation. Cases
    // that broke off early, such as healing without a techno, still show theirs.
    Crate_Anim(PowerupTable.Anim[kind], centre);
    return true;
}
