/*
 * Creates, destroys, saves and reloads a house, and keeps its links to other game objects
 * consistent. The constructor enters the new house in the global lists, gives it mutual anger and
 * scout records with the houses already there, and builds its supers, tallies and event connection
 * point; the destructor undoes this. Save and Load_Record walk the same helpers (House_Fields,
 * House_Counters, House_Tallies) in the same order, because the record carries no field names to
 * resynchronise on. Pointers read from a record are only save keys until SwizzleManager resolves
 * them. Load therefore wraps Load_Record and withdraws the queued requests when reading fails.
 */
#include "ai/house.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "ai/factory.h"
#include "ai/super.h"
#include "ai/team_type.h"
#include "app/globals.h"
#include "foundation/crc.h"
#include "foundation/debug.h"
#include "foundation/float_to_long.h"
#include "net/session/session.h"
#include "objects/core/detach.h"
#include "objects/core/object.h"
#include "objects/core/save_stream.h"
#include "objects/core/swizzle.h"
#include "objects/units/building.h"
#include "objects/units/unit.h"
#include "rules/house_type.h"
#include "rules/rules.h"
#include "scenario/scenario.h"
#include "scenario/tag.h"
#include "scenario/waypoint_path.h"

bool ObserverMode = false;
bool GameOverByDefeat = false;

namespace {

using ::Transfer;

// The tracker lists a house joins: it points at objects, types, factories,
// tags and waypoint paths.
DynamicVectorClass<AbstractClass*>* const TRACKER_LISTS[] = {
    &ObjectTrackers, &TypeTrackers, &FactoryTrackers, &TagTrackers, &WaypointTrackers,
};

// The order in which a dying building leaves the building lists.
constexpr int32_t BUILDING_LIST_DETACH_ORDER[HouseClass::BUILDING_LIST_COUNT] = {0, 2, 3, 4, 1};

// Converts rule values given in minutes into frames: a DamageDelay of 2.0 becomes a countdown of
// 1800 frames.
constexpr int32_t FRAMES_PER_MINUTE = 900;
// Spreads the houses' team creation over different frames: house 0 adds nothing, house 4 adds 700
// frames.
constexpr int32_t TEAM_DELAY_PER_HOUSE = 175;
// The largest 32-bit duration, 2,147,483,647 frames, for countdowns that are not meant to run out
// during a game.
constexpr int32_t NEVER = 0x7FFFFFFF;

// The array size is deduced, so the limit always matches the destination. The text is cut to N - 1
// characters to leave room for the terminator: a 24-character name copied into the 21 bytes of
// IniName keeps its first 20.
template <std::size_t N>
void Copy_Text(char (&destination)[N], const char* source)
{
    const std::size_t length = source != nullptr ? strnlen(source, N - 1) : 0;
    std::memcpy(destination, source, length);
    destination[length] = '\0';
}

// Takes the sum in 64 bits so that it cannot wrap first. For example 2,147,483,000 + 10 * 175 is
// 2,147,484,750, which becomes 2,147,483,647 instead of a negative duration.
int32_t Clamp_To_Int(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// ---- Field transfers of the saved record ----

// The small records of the house, saved as their members in order.
template <class T>
constexpr std::nullptr_t Members = nullptr;
// The order of the members in each of these tuples is their order in the saved record, so
// reordering one changes the format.
template <>
constexpr auto Members<FrameCountdown> =
    std::tuple{&FrameCountdown::Started, &FrameCountdown::Reserved, &FrameCountdown::Duration};
template <>
constexpr auto Members<Cell> = std::tuple{&Cell::X, &Cell::Y};
template <>
constexpr auto Members<Coordinate> = std::tuple{&Coordinate::X, &Coordinate::Y, &Coordinate::Z};
template <>
constexpr auto Members<RGBClass> = std::tuple{&RGBClass::Red, &RGBClass::Green, &RGBClass::Blue};
template <>
constexpr auto Members<StorageClass> = std::tuple{&StorageClass::Amounts};
template <>
constexpr auto Members<ScoreTableStruct> = std::tuple{&ScoreTableStruct::Kills, &ScoreTableStruct::Lost};
template <>
constexpr auto Members<ZoneTallyStruct> = std::tuple{&ZoneTallyStruct::Sums};

// A type counts as a small record once it has a Members specialisation; the primary template's
// null pointer marks every other type. The const is stripped first because saving passes const
// records, which must find the same tuple.
template <class R>
concept SmallRecord = !std::is_same_v<decltype(Members<std::remove_const_t<R>>), const std::nullptr_t>;

// Both directions: R is const when saving.
template <class Stream, class R>
    requires SmallRecord<R>
void Transfer(Stream& stream, R& record);

// Arrays are transferred element by element without a length, so both directions depend on the
// compiled size. It recurses through the record overload, which is why that one is declared first:
// ZoneTallies goes through 5 records, each handing its Sums back here, for 15 integers in all.
// Char arrays are excluded so that they travel as whole texts by another overload.
template <class Stream, class T, std::size_t N>
    requires(!std::is_same_v<std::remove_const_t<T>, char>)
void Transfer(Stream& stream, T (&values)[N])
{
    for (T& value : values) {
        Transfer(stream, value);
    }
}

// The fold over the comma operator runs strictly left to right, so the members are transferred in
// tuple order. A ScoreTableStruct gives its 20 Kills and then Lost, 21 integers.
template <class Stream, class R>
    requires SmallRecord<R>
void Transfer(Stream& stream, R& record)
{
    std::apply([&](auto... member) { (Transfer(stream, record.*member), ...); }, Members<std::remove_const_t<R>>);
}

// The plain fields of the record, in declaration order; the containers, the
// base plan, the counters, the tallies, the controller and the connection
// points are saved apart or rebuilt.
template <class Stream, class House>
void House_Fields(Stream& s, House& h)
{
    // One list serves both directions: House is const when saving and mutable when loading, so the
    // two cannot drift apart. Adding, removing or moving a line changes the record for both. The
    // loaded ID replaces the number the constructor gave.
    Transfer(s, h.ID);
    Transfer(s, h.Type);
    Transfer(s, h.Difficulty);
    Transfer(s, h.FirepowerBias);
    Transfer(s, h.GroundspeedBias);
    Transfer(s, h.AirspeedBias);
    Transfer(s, h.ArmorBias);
    Transfer(s, h.ROFBias);
    Transfer(s, h.CostBias);
    Transfer(s, h.BuildTimeBias);
    Transfer(s, h.RepairDelay);
    Transfer(s, h.BuildDelay);
    Transfer(s, h.IQ);
    Transfer(s, h.TechLevel);
    Transfer(s, h.VisionShare);
    Transfer(s, h.InitialCredits);
    Transfer(s, h.Edge);
    Transfer(s, h.AIMode);
    Transfer(s, h.SideIndex);
    Transfer(s, h.IsHuman);
    Transfer(s, h.IsPlayerControl);
    Transfer(s, h.IsStarted);
    Transfer(s, h.IsAlerted);
    Transfer(s, h.IsNavalAllowed);
    Transfer(s, h.IsBaseNeeded);
    Transfer(s, h.AITriggersActive);
    Transfer(s, h.IsAIActive);
    Transfer(s, h.IsComputerAllied);
    Transfer(s, h.IsDefeated);
    Transfer(s, h.IsToDie);
    Transfer(s, h.IsToWin);
    Transfer(s, h.IsToLose);
    Transfer(s, h.ReservedFlags2);
    Transfer(s, h.RecalcNeeded);
    Transfer(s, h.ReservedWord1);
    Transfer(s, h.ReservedWord2);
    Transfer(s, h.IsFirestormActive);
    // CurrentWaypointPath is a plain index, but the WaypointPaths entries are pointers, which hold
    // real addresses again only after the fix-up.
    Transfer(s, h.CurrentWaypointPath);
    Transfer(s, h.WaypointPaths);
    Transfer(s, h.IsMapRevealed);
    Transfer(s, h.HarvesterBlock);
    Transfer(s, h.DiscoveryFlags);
    Transfer(s, h.IsSeenByPlayer);
    Transfer(s, h.IsBuiltSomething);
    Transfer(s, h.InfantryEnteredBuilding);
    Transfer(s, h.ReservedFlags5);
    Transfer(s, h.IsRefreshObjects);
    Transfer(s, h.CurrentIQ);
    Transfer(s, h.AIState);
    Transfer(s, h.JustBuiltStructure);
    Transfer(s, h.JustBuiltInfantry);
    Transfer(s, h.JustBuiltUnit);
    Transfer(s, h.JustBuiltAircraft);
    Transfer(s, h.WinBlockCount);
    Transfer(s, h.AlertTimer);
    Transfer(s, h.AutoDeployTimer);
    Transfer(s, h.BorrowedTime);
    Transfer(s, h.PowerBlackoutTimer);
    Transfer(s, h.RadarBlackoutTimer);
    Transfer(s, h.HasStolenSovietTech);
    Transfer(s, h.HasStolenAlliedTech);
    Transfer(s, h.InfantryStartVeteran);
    Transfer(s, h.VehiclesStartVeteran);
    Transfer(s, h.ExtraInfantryOwners);
    Transfer(s, h.ExtraUnitOwners);
    Transfer(s, h.ExtraAircraftOwners);
    Transfer(s, h.ExtraBuildingOwners);
    Transfer(s, h.DestroyedValue);
    Transfer(s, h.CreditsSpent);
    Transfer(s, h.ReservedWords5);
    Transfer(s, h.CurUnits);
    Transfer(s, h.CurNavalUnits);
    Transfer(s, h.CurBuildings);
    Transfer(s, h.CurInfantry);
    Transfer(s, h.CurAircraft);
    Transfer(s, h.OreStorage);
    Transfer(s, h.Credits);
    Transfer(s, h.Capacity);
    Transfer(s, h.SecondaryStorage);
    Transfer(s, h.AircraftFactories);
    Transfer(s, h.InfantryFactories);
    Transfer(s, h.UnitFactories);
    Transfer(s, h.BuildingFactories);
    Transfer(s, h.NavalFactories);
    Transfer(s, h.PowerReserve);
    Transfer(s, h.Power);
    Transfer(s, h.Drain);
    // These nine pointers go out in FactorySlot order, while the factory counts above follow their
    // declaration order, with buildings before naval.
    Transfer(s, h.AircraftFactory);
    Transfer(s, h.InfantryFactory);
    Transfer(s, h.UnitFactory);
    Transfer(s, h.NavalFactory);
    Transfer(s, h.BuildingFactory);
    Transfer(s, h.UnusedFactories);
    Transfer(s, h.DefenseFactory);
    Transfer(s, h.ProductionFlags);
    Transfer(s, h.FlagHolder);
    Transfer(s, h.FlagLocation);
    Transfer(s, h.UnitScore);
    Transfer(s, h.BuildingScore);
    Transfer(s, h.ReservedWord7);
    Transfer(s, h.BaseCenter);
    Transfer(s, h.BaseRadius);
    Transfer(s, h.ZoneTallies);
    Transfer(s, h.LastAttackFrame);
    Transfer(s, h.LastAttackerHouse);
    Transfer(s, h.LastAttacker);
    Transfer(s, h.RevealMask);
    Transfer(s, h.HarvestedTally);
    Transfer(s, h.SuperTargetingMode);
    Transfer(s, h.AttackDelayTimer);
    Transfer(s, h.AttackDelay);
    Transfer(s, h.Enemy);
    Transfer(s, h.ChooserTimer);
    Transfer(s, h.EnemyTimer);
    Transfer(s, h.BuildStructure);
    Transfer(s, h.BuildUnit);
    Transfer(s, h.BuildInfantry);
    Transfer(s, h.BuildAircraft);
    Transfer(s, h.RatioAITriggerTeam);
    Transfer(s, h.RatioTeamAircraft);
    Transfer(s, h.RatioTeamInfantry);
    Transfer(s, h.RatioTeamUnits);
    Transfer(s, h.TeamCount);
    Transfer(s, h.ReservedTimers2);
    Transfer(s, h.ReplaceFrame);
    Transfer(s, h.RadarBuildingFlag);
    Transfer(s, h.HouseColor);
    Transfer(s, h.BrightColor);
    Transfer(s, h.PowerRecalcNeeded);
    Transfer(s, h.RadarRecalcNeeded);
    Transfer(s, h.IsSpySatActive);
    Transfer(s, h.RadarSpiedBy);
    Transfer(s, h.ReservedShorts);
    Transfer(s, h.Allies);
    Transfer(s, h.DamageTimer);
    Transfer(s, h.TeamDelayTimer);
    Transfer(s, h.ChooseTimer);
    Transfer(s, h.AttackTimer);
    Transfer(s, h.LowPowerSpeakTimer);
    Transfer(s, h.ReservedTimer3);
    Transfer(s, h.InsufficientFundsSpeakTimer);
    // By far the longest field: 130 * 130 gives 16,900 values.
    Transfer(s, h.RegionValues);
    Transfer(s, h.IniName);
    Transfer(s, h.UIName);
    Transfer(s, h.WideUIName);
    Transfer(s, h.ColorSchemeIndex);
    Transfer(s, h.SetupID);
    Transfer(s, h.ReservedWords11);
    Transfer(s, h.ReservedDoubles);
    Transfer(s, h.TargetShares);
    Transfer(s, h.ReservedWord12);
}

// The counters and the tallies, in field order.
template <class House>
auto House_Counters(House& h)
{
    // Returns pointers, so that Save can read the counters and Load_Record can fill them through
    // the same list; for a const house they are pointers to const. The order is the saved order.
    return std::array{&h.BuildingsOwned, &h.UnitsOwned,    &h.InfantryOwned, &h.AircraftOwned,
                      &h.BuildingsActive, &h.UnitsActive,  &h.InfantryActive, &h.AircraftActive,
                      &h.BuildingsBuilt, &h.UnitsBuilt,    &h.InfantryBuilt, &h.AircraftBuilt};
}
template <class House>
auto House_Tallies(House& h)
{
    // This order is shared by three users: the constructor's table of sizes, Save and Load_Record.
    // A change here must be matched in the constructor's table, or a tally gets the size of
    // another kind.
    return std::array{&h.AircraftEverOwned,  &h.InfantryEverOwned, &h.UnitsEverOwned,
                      &h.BuildingsEverOwned, &h.AircraftKilled,    &h.InfantryKilled,
                      &h.UnitsKilled,        &h.BuildingsKilled,   &h.BuildingTypeStatistics,
                      &h.KindStatistics};
}

// Queues a pointer field met inside a list record; only a house takes it.
void Queue_House(int32_t key, HouseClass*& field)
{
    // The cast runs when the key is resolved, so a key that leads to some other kind of object
    // leaves null in the field and not a mistyped pointer. The field's address is kept until then,
    // so the field must not move in the meantime.
    SwizzleManager.Swizzle(key, reinterpret_cast<void**>(&field),
                           [](AbstractClass* object) -> void* { return dynamic_cast<HouseClass*>(object); });
}

// Anger and scout records: the house's key and a 32-bit value.
template <class Record, class Value>
void Write_Records(SaveStream& out, const DynamicVectorClass<Record>& list, Value Record::*value)
{
    // Each entry is the house's save key followed by its value widened to 32 bits, so a scouted
    // flag takes a full word holding 0 or 1.
    out.Write(list.Count());
    for (int32_t i = 0; i < list.Count(); ++i) {
        out.Write_Pointer(list[i].House);
        out.Write(static_cast<int32_t>(list[i].*value));
    }
}

// Works in three stages so that no fix-up request points at storage that moves. The entries are
// first read into a plain vector, then built into a new list with null houses, and only after that
// list has been moved into place are the keys queued against its elements. A failure before the
// move leaves the old list as it was.
template <class Record, class Value>
HRESULT Read_Records(LoadStream& in, DynamicVectorClass<Record>& list, Value Record::*value)
{
    int32_t count = 0;
    if (FAILED(in.Read_Count(count, HouseClass::MAX_SAVED_ENTRIES))) {
        return in.Result();
    }
    std::vector<std::pair<int32_t, int32_t>> read;
    for (int32_t i = 0; i < count; ++i) {
        int32_t key = 0;
        int32_t word = 0;
        in.Read(key);
        if (FAILED(in.Read(word))) {
            return in.Result();
        }
        read.emplace_back(key, word);
    }
    DynamicVectorClass<Record> loaded;
    if (count > 0 && !loaded.Resize(count)) {
        return E_OUTOFMEMORY;
    }
    for (const auto& [key, word] : read) {
        Record record;
        record.*value = static_cast<Value>(word);
        loaded.Add(record);
    }
    list = std::move(loaded);
    // The requests hold addresses inside the final list, so nothing may add to, remove from or
    // resize it until the pointers are resolved.
    for (int32_t i = 0; i < count; ++i) {
        Queue_House(read[i].first, list[i].House);
    }
    return S_OK;
}

void Write_Tally(SaveStream& out, const TypeCountTable& tally)
{
    out.Write(tally.Size());
    for (int32_t i = 0; i < tally.Size(); ++i) {
        out.Write(tally.Counts()[i]);
    }
}

// Fills a temporary table and assigns it at the end, so a failed read leaves the tally unchanged.
// The table takes the size found in the record, replacing the size the constructor derived from
// the type registries.
HRESULT Read_Tally(LoadStream& in, TypeCountTable& tally)
{
    int32_t size = 0;
    if (FAILED(in.Read_Count(size, TypeCountTable::MAX_TYPES))) {
        return in.Result();
    }
    TypeCountTable loaded;
    loaded.Reset(size);
    for (int32_t i = 0; i < size; ++i) {
        int32_t count = 0;
        if (FAILED(in.Read(count))) {
            return in.Result();
        }
        loaded.Set(i, count);
    }
    tally = loaded;
    return S_OK;
}

// The controller flag: no house holds a controller, and a record that names
// one cannot be read on (its data has no length to skip).
constexpr uint32_t NO_CONTROLLER = 0;
constexpr uint32_t HAS_CONTROLLER = 1;

}  // namespace

// The order of steps matters: the house takes its number and exchanges records with the others
// before it joins Houses itself. Most pointers and rules are tested for null because a house may
// be made before the scenario, the rules or its country exist.
HouseClass::HouseClass(HouseTypeClass* country)
    : ID(-1)
    , Type(country)
    , Difficulty(Scen != nullptr ? Scen->Difficulty : 1)
{
    AlertTimer.Start(0);
    AutoDeployTimer.Start(0);
    BorrowedTime.Start(0);
    PowerBlackoutTimer.Start(0);
    RadarBlackoutTimer.Start(0);
    ChooserTimer.Start(0);
    EnemyTimer.Start(0);
    for (FrameCountdown& timer : ReservedTimers2) {
        timer.Start(NEVER);
    }
    DamageTimer.Start(
        Rules != nullptr ? static_cast<int32_t>(Float_To_Long(Rules->DamageDelay * FRAMES_PER_MINUTE)) : 0);
    TeamDelayTimer.Start(1);
    ChooseTimer.Start(0);
    AttackTimer.Start(1);
    LowPowerSpeakTimer.Start(1);
    ReservedTimer3.Start(1);
    InsufficientFundsSpeakTimer.Start(1);
    // Base is embedded in the house but needs this pointer back to its owner.
    Base.House = this;

    Create_ID();
    if (Type != nullptr) {
        ColorSchemeIndex = Type->Color;
    }
    // The destructor removes the house from these same five lists, so the two loops must keep
    // using the one table.
    for (DynamicVectorClass<AbstractClass*>* list : TRACKER_LISTS) {
        list->Add(this);
    }

    // Read before Houses.Add, so the number equals the house's index at this moment: with three
    // houses present the new one becomes 3.
    ID = Houses.Count();
    if (Type != nullptr) {
        // Each pair of houses gets records in both directions, starting with no anger and not
        // scouted. The third house to be made takes two records of each kind, and the two earlier
        // houses gain one each. No house gets a record of itself, because this one is not in
        // Houses yet.
        for (int32_t i = 0; i < Houses.Count(); ++i) {
            HouseClass* const other = Houses[i];
            other->Angers.Add(AngerStruct{this, 0});
            Angers.Add(AngerStruct{other, 0});
            other->Scouts.Add(ScoutStruct{this, false});
            Scouts.Add(ScoutStruct{other, false});
        }
    }
    Houses.Add(this);

    std::fill(std::begin(RegionValues), std::end(RegionValues), 0);
    // One super for each type, in heap order, so an index into Supers matches the index of its
    // type in SuperWeaponTypeHeap.
    for (int32_t i = 0; i < SuperWeaponTypeHeap.Count(); ++i) {
        Supers.Add(new (std::nothrow) SuperClass(SuperWeaponTypeHeap[i], this));
    }
    if (Type != nullptr) {
        Copy_Text(IniName, Type->IniName);
        Wide_Copy(WideUIName, Type->UIText, WIDE_NAME_LENGTH + 1);
    }
    // Shifting a 32-bit value by 32 or more is undefined, so higher numbers get no bit.
    if (ID < 32) {
        VisionShare |= 1u << ID;
    }

    if (Scen != nullptr) {
        // The number is drawn before Rules is tested, so the scenario's generator advances by one
        // draw with or without rules. Moving the draw would change every later random result. With
        // a rules AttackDelay of 2.0, a draw of 900 gives 1800 frames.
        const int32_t draw = Scen->RandomNumber(450, 1800);
        AttackDelay = Rules != nullptr ? static_cast<int32_t>(Float_To_Long(draw * Rules->AttackDelay)) : 0;
    }
    AttackDelayTimer.Start(AttackDelay);

    const int32_t aircraft = AircraftTypeRegistry.Count();
    const int32_t infantry = InfantryTypeRegistry.Count();
    const int32_t units = UnitTypeHeap.Count();
    const int32_t buildings = BuildingTypeRegistry.Count();
    // Must follow the order of House_Tallies. Buildings fill three places: ever owned, killed, and
    // the per-type statistics.
    const int32_t sizes[TALLY_COUNT] = {aircraft, infantry, units,     buildings, aircraft,
                                        infantry, units,    buildings, buildings, STATISTICS_KINDS};
    const auto tallies = House_Tallies(*this);
    for (int32_t i = 0; i < TALLY_COUNT; ++i) {
        tallies[i]->Reset(sizes[i]);
    }

    ReservedFlags2[2] = Type != nullptr;
    // Any side other than 0 or 1 leaves SideIndex at -1.
    if (Type != nullptr && (Type->Side == 0 || Type->Side == 1)) {
        SideIndex = Type->Side;
    }

    EventPoint = new ConnectionPointClass(IID_IHouseEvents, static_cast<IConnectionPointContainer*>(this));
    // The reference taken here belongs to ConnectionPoints; the destructor's Release gives it
    // back.
    EventPoint->AddRef();
    ConnectionPoints.Add(EventPoint);
}

HouseClass::~HouseClass()
{
    // Comes first, while the house still has its type, lists and place in Houses, so that holders
    // being told to let go can still ask it things.
    Detach_This_From_All(this, true);
    // Houses hold no tracker entry for each other, so the anger and scout
    // records of the others let go of this one here; the team types naming
    // it as their house are told by nobody else either.
    for (int32_t i = 0; i < TeamTypes.Count(); ++i) {
        if (TeamTypes[i]->Owner == this) {
            TeamTypes[i]->Owner = nullptr;
        }
    }
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        HouseClass* const other = Houses[i];
        // The records are kept with a null House and not removed, so code that walks Angers or
        // Scouts must expect null entries. The test against this skips the dying house's own
        // lists.
        for (int32_t n = 0; other != this && n < other->Angers.Count(); ++n) {
            if (other->Angers[n].House == this) {
                other->Angers[n].House = nullptr;
            }
        }
        for (int32_t n = 0; other != this && n < other->Scouts.Count(); ++n) {
            if (other->Scouts[n].House == this) {
                other->Scouts[n].House = nullptr;
            }
        }
    }
    Type = nullptr;
    // The house owns its paths, so they are deleted here; Detach only forgets a path that is going
    // by itself.
    for (WaypointPathClass*& path : WaypointPaths) {
        delete path;
        path = nullptr;
    }
    for (int32_t i = 0; i < Supers.Count(); ++i) {
        delete Supers[i];
    }
    Supers.Clear();
    // No controller is ever set (a load refuses one).
    AIPlugin = nullptr;
    // Each tag leaves the list before it goes, whatever its own destructor
    // does.
    while (Tags.Count() > 0) {
        TagClass* const tag = Tags[0];
        Tags.Delete(0);
        delete tag;
    }
    // Releases the constructor's reference. EventPoint names the same object as the list entry, so
    // it is only set to null; a second Release would be one too many.
    for (int32_t i = 0; i < ConnectionPoints.Count(); ++i) {
        ConnectionPoints[i]->Release();
    }
    ConnectionPoints.Clear();
    EventPoint = nullptr;
    for (DynamicVectorClass<AbstractClass*>* list : TRACKER_LISTS) {
        list->Delete(static_cast<AbstractClass*>(this));
    }
    Houses.Delete(this);
}

HRESULT HouseClass::QueryInterface(const IID& iid, void** object)
{
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    // HouseClass inherits IUnknown through several interfaces. Going through IPersistStream for
    // each such request picks one of them, so repeated queries for IUnknown return the same
    // pointer, as COM identity requires.
    if (iid == IID_IUnknown || iid == IID_IPersist || iid == IID_IPersistStream) {
        *object = static_cast<IPersistStream*>(this);
    } else if (iid == IID_IHouse) {
        *object = static_cast<IHouse*>(this);
    } else if (iid == IID_IPublicHouse) {
        *object = static_cast<IPublicHouse*>(this);
    } else if (iid == IID_IConnectionPointContainer) {
        *object = static_cast<IConnectionPointContainer*>(this);
    } else {
        return AbstractClass::QueryInterface(iid, object);
    }
    // Follows the COM convention for a returned interface, although AddRef here counts nothing:
    // holding an interface does not keep the house alive.
    AddRef();
    return S_OK;
}

HRESULT HouseClass::EnumConnectionPoints(IEnumConnectionPoints** points)
{
    return EnumConnectionPointsClass::Create(ConnectionPoints, points);
}

HRESULT HouseClass::FindConnectionPoint(const IID& iid, IConnectionPoint** point)
{
    if (point == nullptr) {
        return E_POINTER;
    }
    *point = nullptr;
    // The out pointer was set to null beforehand, so a search without a match leaves the caller
    // with null. A match carries its own reference, which the caller must release.
    for (int32_t i = 0; i < ConnectionPoints.Count(); ++i) {
        IID id;
        if (ConnectionPoints[i] != nullptr && SUCCEEDED(ConnectionPoints[i]->GetConnectionInterface(&id)) &&
            id == iid) {
            ConnectionPoints[i]->AddRef();
            *point = ConnectionPoints[i];
            return S_OK;
        }
    }
    return NO_CONNECTION_POINT;
}

void HouseClass::Detach(AbstractClass* target, bool all)
{
    if (target == nullptr) {
        return;
    }
    // Only the pointer is dropped; LastAttackerHouse is a number and stays valid after the
    // attacker has gone.
    if (LastAttacker == target) {
        LastAttacker = nullptr;
    }
    // A flag-carrying vehicle that leaves the game takes no pointer with it.
    if (FlagHolder == target) {
        FlagHolder = nullptr;
    }
    // Takes the tag out of the list without deleting it, since this call is only a notice that the
    // target is to be let go.
    if (auto* tag = dynamic_cast<TagClass*>(target)) {
        Tags.Delete(tag);
    }
    if (all && target->Get_RTTI() == RTTI_BUILDING) {
        auto* building = dynamic_cast<BuildingClass*>(target);
        for (const int32_t list : BUILDING_LIST_DETACH_ORDER) {
            BuildingLists[list].Delete(building);
        }
    }
    // Compares addresses only and does not look into the target, which may already be partly
    // destroyed.
    for (WaypointPathClass*& path : WaypointPaths) {
        if (path == target) {
            path = nullptr;
        }
    }
    // Works through pointers to the nine fields, so each matching slot can be cleared in place.
    for (FactoryClass** factory : Factory_Fields()) {
        if (*factory == target) {
            *factory = nullptr;
        }
    }
}

HouseClass* HouseClass::As_Pointer(int32_t country)
{
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        if (Houses[i]->Type != nullptr && Houses[i]->Type->CountryIndex == country) {
            return Houses[i];
        }
    }
    return nullptr;
}

HouseClass* HouseClass::Find_By_ID(int32_t id)
{
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        if (Houses[i] != nullptr && Houses[i]->ID == id) {
            return Houses[i];
        }
    }
    return nullptr;
}

// An out-of-range number is brought to the nearest record, so 7 becomes 2. The answer is the
// earlier Difficulty, exactly as it was stored. Without rules the new difficulty is kept, but the
// biases and the team countdown stay as they were.
int32_t HouseClass::Assign_Handicap(int32_t difficulty)
{
    const int32_t old = Difficulty;
    // Scenario data and saves give the number: only the three records exist.
    const int32_t d = std::clamp(difficulty, 0, RulesClass::DIFFICULTY_COUNT - 1);
    Difficulty = d;
    if (Rules == nullptr) {
        return old;
    }
    const RulesClass::DifficultyRecord& r = Rules->Difficulties[d];
    const double speed = Rules->GameSpeedBias;
    const bool country = Session.Type != GAME_NORMAL && Type != nullptr;
    // The record's factor times the country's: 1.2 and 1.5 give 1.8 outside single player, and
    // plain 1.2 within it. The game speed bias enters only movement and build time.
    FirepowerBias = r.FirePower * (country ? Type->Firepower : 1.0);
    GroundspeedBias = r.Groundspeed * speed * (country ? Type->Groundspeed : 1.0);
    AirspeedBias = r.Airspeed * speed * (country ? Type->Airspeed : 1.0);
    ArmorBias = r.Armor * (country ? Type->Armor : 1.0);
    ROFBias = r.ROF * (country ? Type->ROF : 1.0);
    CostBias = r.Cost * (country ? Type->Cost : 1.0);
    BuildTimeBias = r.BuildTime * speed * (country ? Type->BuildTime : 1.0);
    RepairDelay = r.RepairDelay;
    BuildDelay = r.BuildDelay;

    // Must come after Difficulty is stored, because the delay is looked up by it.
    Start_Team_Delay();
    return old;
}

void HouseClass::Start_Team_Delay()
{
    // The list is empty unless the rules give one: a missing entry is 0.
    const bool listed = Rules != nullptr && Difficulty >= 0 && Difficulty < Rules->TeamDelays.Count();
    const int32_t delay = listed ? Rules->TeamDelays[Difficulty] : 0;
    // A listed delay of 2000 for house 3 gives 2000 + 3 * 175 = 2525 frames.
    TeamDelayTimer.Start(Clamp_To_Int(int64_t(delay) + int64_t(TEAM_DELAY_PER_HOUSE) * ID));
}

void HouseClass::Init_Credits_And_Color(int32_t color, int32_t, int32_t credits)
{
    InitialCredits = credits;
    Credits = credits;
    // The country object itself is changed, so a house created later from the same country starts
    // with this colour too.
    if (Type != nullptr) {
        Type->Color = color;
    }
    ColorSchemeIndex = color;
}

void HouseClass::Compute_CRC(CRCAccumulator& crc) const
{
    // The checksum depends on the order of the values as well as on the values, so machines or
    // runs being compared must feed them identically. Timers enter by their remaining frames and
    // not by their stored words.
    AbstractClass::Compute_CRC(crc);
    crc.Add_Long(Difficulty);
    crc.Add_Long(Type != nullptr ? Type->CountryIndex : -1);
    for (const double bias : {FirepowerBias, GroundspeedBias, AirspeedBias, ArmorBias, ROFBias, CostBias,
                              BuildTimeBias, RepairDelay, BuildDelay}) {
        crc.Add_Double(bias);
    }
    for (const bool flag : {IsHuman, IsStarted, IsAlerted, AITriggersActive, IsDefeated}) {
        crc.Add_Bool(flag);
    }
    for (const int32_t value :
         {CurrentIQ, AIState, WinBlockCount, AlertTimer.Remaining(), AutoDeployTimer.Remaining(),
          BorrowedTime.Remaining(), CurUnits, CurBuildings, CurInfantry, CurAircraft, Credits, Capacity,
          AircraftFactories, InfantryFactories, UnitFactories, NavalFactories, BuildingFactories, PowerReserve,
          Power, Drain, ReservedWord7, Enemy}) {
        crc.Add_Long(value);
    }
    Base.Compute_CRC(crc);
}

// The steps are the exact counterpart of Load_Record's. The writes are not checked one by one; the
// stream's result at the end answers for all of them.
HRESULT HouseClass::Save(IStream* stream, int32_t clear_dirty)
{
    SaveStream out(stream);
    Save_Common(out, clear_dirty != 0);
    House_Fields(out, *this);
    Base.Save(out);
    for (const CounterClass* counter : House_Counters(*this)) {
        out.Write(*counter);
    }
    out.Write(Supers);
    out.Write(Tags);
    Write_Records(out, Angers, &AngerStruct::Anger);
    Write_Records(out, Scouts, &ScoutStruct::IsScouted);
    for (const TypeList<BuildingClass*>& list : BuildingLists) {
        out.Write(list);
    }
    for (const TypeCountTable* tally : House_Tallies(*this)) {
        Write_Tally(out, *tally);
    }
    out.Write(NO_CONTROLLER);
    return out.Result();
}

HRESULT HouseClass::Load(IStream* stream)
{
    // A failed load takes back what it asked of the fix-up manager, so no
    // request is left pointing into a house that may go.
    const int32_t requests = SwizzleManager.Requests.Count();
    const int32_t registrations = SwizzleManager.Registrations.Count();
    const HRESULT result = Load_Record(stream);
    if (FAILED(result)) {
        while (SwizzleManager.Requests.Count() > requests) {
            SwizzleManager.Requests.Delete(SwizzleManager.Requests.Count() - 1);
        }
        while (SwizzleManager.Registrations.Count() > registrations) {
            SwizzleManager.Registrations.Delete(SwizzleManager.Registrations.Count() - 1);
        }
    }
    return result;
}

HRESULT HouseClass::Load_Record(IStream* stream)
{
    // The constructor has already built a super for each type; they are deleted here because the
    // record supplies its own list, and keeping the old ones would leak them. A load that fails
    // later does not bring them back.
    for (TypeList<BuildingClass*>& list : BuildingLists) {
        list.Clear();
    }
    for (int32_t i = 0; i < Supers.Count(); ++i) {
        delete Supers[i];
    }
    Supers.Clear();

    LoadStream in(stream);
    const HRESULT result = Load_Common(in);
    if (FAILED(result)) {
        return result;
    }
    House_Fields(in, *this);
    if (FAILED(in.Result())) {
        return in.Result();
    }
    if (const HRESULT base = Base.Load(in); FAILED(base)) {
        return base;
    }
    for (CounterClass* counter : House_Counters(*this)) {
        in.Read(*counter, MAX_SAVED_ENTRIES);
    }
    in.Read(Supers, MAX_SAVED_ENTRIES);
    in.Read(Tags, MAX_SAVED_ENTRIES);
    // Stops before the record lists, so that no entry count is taken from a stream that has
    // already failed.
    if (FAILED(in.Result())) {
        return in.Result();
    }
    // The helper's own result is returned because it can be E_OUTOFMEMORY, which the stream's
    // result would not show.
    if (const HRESULT records = Read_Records(in, Angers, &AngerStruct::Anger); FAILED(records)) {
        return records;
    }
    if (const HRESULT records = Read_Records(in, Scouts, &ScoutStruct::IsScouted); FAILED(records)) {
        return records;
    }
    for (TypeList<BuildingClass*>& list : BuildingLists) {
        in.Read(list, MAX_SAVED_ENTRIES);
    }
    for (TypeCountTable* tally : House_Tallies(*this)) {
        // The stream is tested before each tally, so a failure in the building lists above ends
        // the load here before the first tally is touched.
        if (FAILED(in.Result()) || FAILED(Read_Tally(in, *tally))) {
            return in.Result();
        }
    }
    uint32_t controller = NO_CONTROLLER;
    if (FAILED(in.Read(controller))) {
        return in.Result();
    }
    // A value of 1 is answered with REGDB_E_CLASSNOTREG and a note in the debug output; any other
    // non-zero value means a damaged record and gives E_FAIL.
    if (controller == HAS_CONTROLLER) {
        Mono_Printf("House %s: the save names an external controller, which this game cannot run\n", IniName);
        return REGDB_E_CLASSNOTREG;
    }
    if (controller != NO_CONTROLLER) {
        return E_FAIL;
    }
    AIPlugin = nullptr;
    return S_OK;
}

std::array<FactoryClass**, HouseClass::FACTORY_SLOTS> HouseClass::Factory_Fields()
{
    // A position in this array equals its FactorySlot value: the three unused pointers fill 5 to
    // 7, so that DefenseFactory lands on 8, SLOT_DEFENSE.
    return {&AircraftFactory, &InfantryFactory,    &UnitFactory,        &NavalFactory,  &BuildingFactory,
            &UnusedFactories[0], &UnusedFactories[1], &UnusedFactories[2], &DefenseFactory};
}
