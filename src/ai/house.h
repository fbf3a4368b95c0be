#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "ai/base.h"
#include "ai/house_interface.h"
#include "app/connection_point.h"
#include "foundation/coordinate.h"
#include "foundation/countdown.h"
#include "foundation/counter.h"
#include "foundation/rect.h"
#include "foundation/type_list.h"
#include "foundation/vector.h"
#include "foundation/wide_char.h"
#include "graphics/color/rgb.h"
#include "graphics/text/type_count_table.h"
#include "objects/core/abstract.h"
#include "objects/core/com_identity.h"
#include "objects/core/storage.h"

// How angry a house is with another.
struct AngerStruct {
    HouseClass* House = nullptr;
    int32_t Anger = 0;
};

// Whether a house's teams have found another house.
struct ScoutStruct {
    HouseClass* House = nullptr;
    bool IsScouted = false;
};

// Three combat sums of a base zone.
struct ZoneTallyStruct {
    int32_t Sums[3] = {};
};

// Houses whose kills a score table tells apart, by house number.
constexpr int32_t SCORE_TABLE_HOUSES = 20;

// A house's kills of one kind, per victim house number, and its own losses
// of that kind.
struct ScoreTableStruct {
    int32_t Kills[SCORE_TABLE_HOUSES] = {};
    int32_t Lost = 0;
};

// A player, human or computer: money, power, production, alliances and the
// computer player's mind. Its events go out through its connection point.
//
// ID is the house number, its bit in house masks: fixed at creation, and
// the index in Houses only until an earlier house leaves, so look a house
// up by ID (Find_By_ID) rather than indexing Houses with it. Masks have 32
// bits: a house numbered 32 or more is nobody's ally by mask and has no
// vision bit of its own.
//
// Saved record: the common part; every field in declaration order (the
// containers, Base and the tallies apart; pointers as save keys, timers as
// their three words, texts as fixed fields); Base; the twelve counters;
// Supers, Tags, Angers, Scouts and the five BuildingLists, each a 32-bit
// count and its entries; the tallies, each its size and that many counters;
// and a 32-bit 0 where an external controller would follow, which no house
// has: a record naming one is refused. A loaded house keeps the connection
// point it was made with.
class HouseClass : public AbstractClass, public IHouse, public IPublicHouse, public IConnectionPointContainer {
public:
    static constexpr CLSID ClassID = Make_GUID("D9D4A910-87C6-11D1-B707-00A024DDAFD1");
    static constexpr int32_t INI_NAME_LENGTH = 20;
    static constexpr int32_t UI_NAME_LENGTH = 31;
    static constexpr int32_t WIDE_NAME_LENGTH = 20;
    // Masks have a bit for each of the first 32 houses: no scenario holds more.
    static constexpr int32_t MAX_HOUSES = 32;
    static constexpr int32_t REGION_COUNT = 130 * 130;
    static constexpr int32_t WAYPOINT_PATH_COUNT = 12;
    static constexpr int32_t FACTORY_SLOTS = 9;
    static constexpr int32_t BUILDING_LIST_COUNT = 5;
    // The BuildingLists, in their saved order.
    enum BuildingListType : int32_t {
        ConstructionYards = 0,
        // Every building the house owns on the map ("building list 1").
        OwnedBuildings = 1,
        RepairFacilities = 2,
        CloningBuildings = 3,
        PsychicDetectors = 4,
    };
    static constexpr int32_t TALLY_COUNT = 10;
    // The size of the last statistics tally.
    static constexpr int32_t STATISTICS_KINDS = 19;
    // Bounds of the lists a load accepts.
    static constexpr int32_t MAX_SAVED_ENTRIES = 65536;

    // The factory slots by production kind; ProductionFlags and the
    // factory pointers follow this order.
    enum FactorySlot : int32_t {
        SLOT_AIRCRAFT = 0,
        SLOT_INFANTRY = 1,
        SLOT_UNIT = 2,
        SLOT_NAVAL = 3,
        SLOT_BUILDING = 4,
        SLOT_DEFENSE = 8,
        SLOT_NONE = -1,
    };
    // The build category of defences, made in SLOT_DEFENSE.
    static constexpr int32_t DEFENSE_BUILD_CATEGORY = 5;

    // A house of the country, numbered after the houses there are; a null
    // country (as the class factory makes before a load) gives no records of
    // the other houses, no names, no side and no colour. Draws the attack
    // delay from the scenario's generator.
    explicit HouseClass(HouseTypeClass* country = nullptr);
    // Every holder lets go; the house's paths, supers, tags and connection
    // points go with it, and it leaves Houses (later houses keep their IDs).
    ~HouseClass() override;

    // IUnknown, IPersist and IPersistStream: the house; the IHouse,
    // IPublicHouse and container faces; IRTTITypeInfo as every game object.
    // Not counted: AddRef and Release answer 1.
    HRESULT QueryInterface(const IID& iid, void** object) override;
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    // A failed load takes back what it asked of the fix-up manager.
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    // Drops the target from LastAttacker, FlagHolder, Tags, the building
    // lists (all only), the waypoint paths and the factory slots.
    void Detach(AbstractClass* target, bool all) override;
    RTTIType Get_RTTI() const override { return RTTI_HOUSE; }
    int32_t Size_Of() const override { return sizeof(*this); }
    void Compute_CRC(CRCAccumulator& crc) const override;
    int32_t Get_Heap_ID() const override { return ID; }

    // What FindConnectionPoint answers when no point has the interface.
    static constexpr HRESULT NO_CONNECTION_POINT = static_cast<HRESULT>(0x80040202u);
    // IConnectionPointContainer: an enumerator over ConnectionPoints; the
    // first point of the interface, counted (NO_CONNECTION_POINT when
    // none).
    HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override;
    HRESULT FindConnectionPoint(const IID& iid, IConnectionPoint** point) override;

    // ---- Creation, lookups and handicap ----

    // The first house of that country index; null when none.
    static HouseClass* As_Pointer(int32_t country);
    // The house of that number; null when none.
    static HouseClass* Find_By_ID(int32_t id);
    // The ID of the first house whose IniName is exactly the name, letter
    // case included; -1 when none.
    static int32_t Find_By_Name(const char* name);
    // Difficulty (kept to 0..2) and its biases, with the country's
    // multipliers outside single-player games; restarts the team delay.
    // Answers the difficulty before.
    int32_t Assign_Handicap(int32_t difficulty);
    // Money (also the starting credits) and colour scheme of a multiplayer
    // house; the second value is ignored.
    void Init_Credits_And_Color(int32_t color, int32_t ignored, int32_t credits);
    // The team delay: the rules' "TeamDelays" entry of the difficulty (0
    // past the list's end) plus 175 frames per house number.
    void Start_Team_Delay();

    // ---- Scenario files ----

    // Makes the houses of the "Houses" list (one per country without it;
    // never more than 32) and reads every house's section.
    static void Read_Scenario_INI(GameINIClass& ini);
    // The house's own section, named by IniName.
    void Read_INI(GameINIClass& ini);
    // Rewrites "Houses" and every house's section, in Houses order.
    static void Write_Scenario_INI(GameINIClass& ini);
    void Write_INI(GameINIClass& ini) const;
    // HouseColor and BrightColor from the colour scheme; left alone for a
    // scheme outside ColorSchemes or one without a 16-bit converter.
    void Update_Colors();

    // ---- Control and production slots ----

    // Single player: IsHuman or IsPlayerControl; otherwise the local
    // player's house (only for what the local player sees and hears).
    bool Is_Player_Control() const;
    // Single player: IsHuman or IsPlayerControl; otherwise IsHuman.
    bool Is_Human_Control() const;
    // The slot of a kind: units and their types (naval ones when asked),
    // aircraft, buildings (defences for build category 5), infantry.
    static FactorySlot Production_Slot(RTTIType kind, bool naval, int32_t build_category);
    // Null for a kind with no slot.
    FactoryClass* Fetch_Factory(RTTIType kind, bool naval, int32_t build_category) const;
    // The factory pointer of a slot; null for SLOT_NONE.
    FactoryClass** Factory_Of(FactorySlot slot);
    void Set_Production_Flag(RTTIType kind, bool naval, int32_t build_category);
    void Clear_Production_Flag(RTTIType kind, bool naval, int32_t build_category);
    void Put_Production_Flag(RTTIType kind, bool naval, int32_t build_category, bool value);
    bool Get_Production_Flag(RTTIType kind, bool naval, int32_t build_category) const;
    // The factory count of the kind (buildings and defences share one);
    // null for a kind with no slot.
    int32_t* Production_Counter(RTTIType kind, bool naval, int32_t build_category);
    // Another object of the type may not be built or queued: its
    // "BuildLimit" against the owned (or, for a limit of 0 or below, ever
    // built) objects plus those queued in the house's factory of its kind.
    bool Build_Limit_Reached(const TechnoTypeClass* type) const;
    // The objects of the type that the house's factory of their kind is
    // making, holds finished or has queued.
    int32_t Under_Way(const TechnoTypeClass* type) const;

    // ---- Production requests (house_production.cpp) ----

    // Results of the production requests.
    static constexpr int32_t PRODUCTION_ACCEPTED = 0;
    static constexpr int32_t PRODUCTION_REFUSED = 3;
    // Begins (or queues, or resumes) the type of (kind, index) in the
    // house's factory of its kind, made when there is none.
    int32_t Begin_Production(RTTIType kind, int32_t index, bool naval, bool start_now);
    // Takes a queued entry of the type out, or gives up the production
    // (refunded) and lets the factory take its next entry or go.
    int32_t Abandon_Production(RTTIType kind, int32_t index, bool naval);
    // Holds the production of the kind at its owner's request.
    int32_t Suspend_Production(RTTIType kind, int32_t index, bool naval);
    // Puts the finished building of the kind down at the cell's centre; a
    // finished vehicle, infantry or aircraft leaves by its producer's exit
    // (one that cannot leave at all is refunded).
    bool Place_Object(RTTIType kind, int32_t index, Cell cell, bool naval);
    // The finished object left its factory: the production ends without a
    // refund and the house records the object. Nothing for an object no
    // factory of the house holds.
    void Product_Released(TechnoClass* object);
    // The finished object cannot leave: the production is given up and
    // refunded.
    void Product_Refused(TechnoClass* object);
    // The local player's placement of an object its builder let out.
    void Manual_Place(BuildingClass* builder, TechnoClass* object);
    // Records a finished object: the just-built index, the built tally and
    // its creation sound.
    void Just_Built(TechnoClass* object);
    // The type the computer player chose for the kind; null when none.
    TechnoTypeClass* Suggest_New_Object(RTTIType kind, bool naval) const;
    // Fires the super at the index at the cell; a "PostClick" one takes the
    // target cell of the house's first super of its "PreDependent" kind,
    // which then recharges. False for an index outside Supers.
    bool Fire_Super_Weapon(int32_t index, Cell cell);
    // The SPECIAL_PLACE order: the super at the index fires at the cell when
    // it is one of this house's, present and fireable; else nothing.
    void Place_Special(int32_t index, Cell cell);
    // The house's nuclear missile went off at the cell; nothing is kept.
    void Nuke_Detonated(const Cell& cell);
    // The house's first super whose type is of the kind; null for none.
    SuperClass* Super_Of_Kind(int32_t kind) const;
    // The house's live teams of the type in Teams.
    int32_t Team_Count(const TeamTypeClass* type) const;
    // Every member type of the type's task force can be built by one of the
    // house's buildings (or, in single player, recruited from what it has);
    // false without a type or force.
    bool Can_Form_Team(const TeamTypeClass* type);
    // Sets the scouted flag of the house's entry in Scouts.
    void Mark_Scouted(const HouseClass* house);
    // Another house, not an ally, has an active building of the type.
    bool Does_Enemy_Have(int32_t building_type) const;
    // The house's per-frame factory check: restarts a held factory whose
    // hold was not its owner's, deletes one without object and queue, and
    // lets the rest follow their production times.
    void Factory_Upkeep();
    // The country's "IncomeMult"; 1.0 without a country.
    double Income_Multiplier() const;
    // The country's cost multiplier for the type's kind (infantry, vehicles,
    // aircraft, buildings, defences for build category 5); 1.0 for a null
    // type, another kind or no country.
    float Cost_Multiplier(const TechnoTypeClass* type) const;
    // The same choice among the armour and build-time multipliers.
    float Armor_Multiplier(const TechnoTypeClass* type) const;
    float Build_Time_Multiplier(const TechnoTypeClass* type) const;
    // Infantry, vehicles and aircraft only; 1.0 for buildings too.
    double Speed_Multiplier(const TechnoTypeClass* type) const;
    // The BuildCat of a building type (kind Building or BuildingType) by
    // index; 0 for other kinds and indices outside the registry.
    static int32_t Get_Build_Category(RTTIType kind, int32_t index);

    // ---- Money, stores and power ----

    // Credits stay within 0 .. 2,147,483,647.
    void Add_Money(int32_t amount);
    // Pays from Credits and then from stored ore; what was paid joins
    // CreditsSpent. A negative amount pays nothing.
    void Spend_Money(int32_t amount);
    // An unloaded load credited: the ore's Value times the income
    // multiplier times the amount (an ore naming no resource type is worth
    // nothing); the harvest tally rises by five per unit. Answers the
    // amount.
    float Add_Harvested_Ore(float amount, int32_t ore);
    // Fills the weed store one unit at a time while it is below the rules'
    // "WeedCapacity".
    void Add_Weed(int32_t count, int32_t kind);
    // Store over capacity: 0.0 for an empty store, 1.0 for a store that
    // holds something without any capacity.
    double Weed_Fraction() const;
    double Ore_Fraction() const;
    // 1.0 while Power covers Drain (or nothing drains), else Power / Drain.
    double Power_Fraction() const;

    // ---- What the automation faces report (house_faces.cpp) ----

    int32_t ID_Number() const override { return ID; }
    // The country's name, at most 32 characters; empty without a country.
    BSTR Name() const override;
    IApplication* Get_Application() override;
    // Credits and the stored ore's worth times the income multiplier.
    int32_t Available_Money() const override;
    int32_t Available_Storage() const override;
    int32_t Power_Output() const override { return Power; }
    int32_t Power_Drain() const override { return Drain; }
    // The house's technos whose type has the "Category" number.
    int32_t Count_Objects_Of_Type(int32_t category) const override;
    // The sum of two counters of the matching technos, which keep none: 0.
    int32_t Find_Object_Of_Type(int32_t category) const override;
    Cell Base_Center() const override;
    bool Has_Enough_Power() const override { return Power >= Drain; }
    // Every building of list 1 out of limbo and alive is sold.
    int32_t Sell_All_Buildings() override;
    // The house behind a face: only a face of a house in Houses (compared
    // by identity) answers; null for any other pointer.
    static HouseClass* From_Face(IHouse* face);
    HRESULT Make_Ally(IHouse* house) override;
    HRESULT Make_Enemy(IHouse* house) override;

    // ---- Alliances and threat ----

    // Its own ID is an ally; -1 and numbers without a mask bit are not.
    bool Is_Ally(int32_t house) const;
    bool Is_Ally(const HouseClass* house) const;
    // By the object's owner.
    bool Is_Ally(const ObjectClass* object) const;
    // Only objects that are game objects (IsObject) have owners to ask.
    bool Is_Ally(const AbstractClass* object) const;
    // Allies with the house (one way) when Can_Ally allows, forgiving its
    // anger; announces it to the local player when asked.
    void Make_Ally(HouseClass* house, bool announce = true);
    void Make_Ally(int32_t house, bool announce = true);
    // Ends an alliance on both sides and raises anger.
    void Make_Enemy(HouseClass* house, bool announce = true);
    void Make_Enemy(int32_t house, bool announce = true);
    // The threat map anew from every placed techno's Threat_Posed: enemy
    // movers (not an ally's for a human house) and every building.
    void Recalc_Threat();
    // Spreads the amount over the 3 x 3 regions around the region: the
    // centre gets it all, the sides half, the corners a quarter. Regions
    // off the table are passed over; values never go below 0 or past
    // 2,147,483,647.
    void Adjust_Threat(int32_t region, int32_t amount);
    // One of the house's objects was attacked: unless it stands on the
    // ground, the alert to the local player (at most one per 600 frames of
    // quiet) and the event of every tag of the house.
    void Attacked(ObjectClass* object);

    // ---- Ownership tracking (house_build.cpp) ----

    // Counts the techno in or out of the owned totals by kind and type; an
    // Insignificant type is not counted. The ever-owned tallies only grow.
    void Tracking_Add(TechnoClass* techno);
    void Tracking_Remove(TechnoClass* techno);

    // ---- Buildability and base geometry (house_build.cpp) ----

    // 1 may build, 0 may not, -1 its build limit is reached. Skipping the
    // requirements leaves only the limit; a house no person controls skips
    // the prerequisites and the limit. A country numbered 32 or more has no
    // bit in house masks.
    int32_t Can_Build(const TechnoTypeClass* type, bool skip_requirements, bool allow_if_in_production) const;
    // The first vehicle type of the list whose owners hold the house's
    // country; null for none.
    UnitTypeClass* First_Owned_Type(const TypeList<UnitTypeClass*>& list) const;
    // BaseCenter, BaseRadius (at least 512) and the zone tallies from the
    // living buildings of list 1, weighted by cost.
    void Recalc_Center();
    // 0 within BaseRadius of BaseCenter, 1..4 the quarter of the ring out to
    // four times it (1 for directions 0x20-0x5F, 2 0x60-0x9F, 3 0xA0-0xDF,
    // 4 the rest), -1 beyond or for no coordinate.
    int32_t Which_Zone(const Coordinate& coord) const;
    // Of the object's centre; -1 for null.
    int32_t Which_Zone(const ObjectClass* object) const;
    // Of the cell's centre.
    int32_t Which_Zone(const Cell& cell) const;
    // The base sector of a cell: its zone.
    int32_t Base_Sector(const Cell& cell) const { return Which_Zone(cell); }
    // The first building of list 1 out of limbo, of the type and in the
    // zone (-1: any); null when none.
    BuildingClass* Find_Building(int32_t type, int32_t zone) const;
    // Takes an owned wall off the cell, refunding nothing.
    void Sell_Wall(const Cell& cell, bool quiet);

    // ---- Power, radar, spy satellite and supers (house_upkeep.cpp) ----

    // Power below a non-zero Drain.
    bool Is_Low_Power() const;
    // Power and Drain anew from the counted buildings (Power 0 during a
    // blackout); the supers follow a change of low power.
    void Update_Power();
    // The local player's radar availability (RadarAvailable).
    void Update_Radar();
    // The local player's map revealed while a spy satellite stands.
    void Update_Spy_Sat();
    // Holds, resumes or removes the building-bound supers.
    void Update_Super_Weapons();
    // Enables the supers a building of the house grants.
    void Grant_Super_Weapons();

    // ---- Object bookkeeping (house_helpers.cpp) ----

    // The present count of the object's type, and for a building the power
    // request and the storage capacity; a building joining takes its share
    // of the stores. Leaving with `sell` turns its stored ore into money,
    // without it the ore goes back to the house's stores.
    void Object_Added(TechnoClass* object, bool flag);
    void Object_Removed(TechnoClass* object, bool sell);
    // The base plan forgets the building's cell.
    void Release_Base_Node(BuildingClass* building);
    void Flag_Radar_Building() { RadarBuildingFlag = true; }
    // The factory count of the kind the building produces.
    void Factory_Count_Add(BuildingClass* building);
    void Factory_Count_Remove(BuildingClass* building);
    // A factory building of the kind left: the house's factory of the kind
    // drops the queued types nobody can build any more, gives up (or holds,
    // or restarts) what it makes, and goes when it has nothing left.
    void Factory_Lost(RTTIType kind, bool naval, int32_t build_category);
    // Power or Drain changes by the amount while a scenario runs; the
    // buildings show their power anew.
    void Adjust_Power(int32_t amount);
    void Adjust_Drain(int32_t amount);

    // ---- Helpers of trigger actions, teams and objects (house_helpers.cpp) ----

    // BaseCenter and the plan's first node at the last construction yard
    // out of limbo; nothing without one.
    void Restart_Base();
    // The house's vehicles and infantry (not a vehicle that deploys into a
    // construction yard) move to a free 4 x 4 place by the base centre.
    void Recall_Units();
    // Every techno of the house cheers, then "CheerSound".
    void Special_For_All();
    // The blackout countdowns, from now; power and radar are counted anew.
    void Start_Power_Blackout(int32_t frames);
    void Start_Radar_Blackout(int32_t frames);
    // A cell marked for the house lies within "AIBaseSpacing" of the type's
    // footprint at the corner (s + 1 cells left and up, 2s + 1 right and
    // down). Always true in a campaign; false for a house numbered 32 or
    // more, which has no mark bit.
    bool Near_Own_Building(const BuildingTypeClass* type, const Cell& corner) const;
    // 0: the base centre's cell; 1 to 4: three base radii north, east,
    // south and west of it. Another side is 0.
    Cell Base_Side_Cell(int32_t side) const;
    // A random cell around the base from the scenario's generator: mode 0
    // within the radius (768..2048), 1 to 4 the ring out to twice it in that
    // quarter. Kept inside the local area.
    Cell Point_Around_Base(int32_t mode) const;
    // A free cell around the base in the techno's movement zone; a techno
    // with any combat value takes a random quarter's ring.
    Cell Guard_Position(TechnoClass* techno) const;
    // The nearest enemy vehicle on the 369 cells around the coordinate: not
    // in limbo, an ally's, in its owner's base, deep below ground or
    // cloaked. An anti-aircraft vehicle counts twice as far; the first of
    // equals wins. Null when none.
    UnitClass* Find_Nearest_Target(const Coordinate& coord) const;
    Cell Empty_Cell() const { return Cell(0, 0); }
    // The other house's country joins RevealMask; for the local player the
    // house's objects show their surroundings.
    void Reveal_Objects_To(HouseClass* house);
    // The centre cell of the building of the house the upgrade fits best:
    // the fewest upgrades for an upgrade of any level, else the last one
    // without any. (0, 0) for none.
    Cell Find_Upgradable_Building(const BuildingTypeClass* upgrade) const;

    // ---- Stores (house_money.cpp) ----

    // The storage building on the map with the most free room; null when
    // none.
    BuildingClass* Emptiest_Storage_Building() const;
    // Redraws the storage buildings when the fill level (quarters, rounded)
    // differs from the one before.
    void Silo_Redraw_Check(int32_t old_total, int32_t old_capacity);

    // ---- Base plan (base.cpp) ----

    // Replaces the plan by a new one: the house's candidate buildings in an
    // order their prerequisites allow, extra refineries by difficulty and
    // base defence placeholders, drawn from the scenario's generator.
    void AI_Base_Planning();
    // Every prerequisite of the type is met by the first `count` entries of
    // the list (a group by any member of its rules list, an empty group
    // never); true for a type without any, false for none.
    bool Prerequisites_Met_By(const BuildingTypeClass* type, const DynamicVectorClass<BuildingTypeClass*>& list,
                              int32_t count) const;
    // The first type of the list the house's planner may take: owner set,
    // required and forbidden countries, planning side, and no super weapon
    // the shell switched off. Null when none.
    BuildingTypeClass* First_Buildable_Type(const TypeList<BuildingTypeClass*>& list) const;
    // The first type whose owner set holds the house's country bit; null
    // when none.
    BuildingTypeClass* First_Owned_Type(const TypeList<BuildingTypeClass*>& list) const;
    // 1 << the index of the country's "ParentCountry" (its own when it names
    // none); no bit for an index outside 0..31.
    uint32_t Parent_Country_Bit() const;

    // ---- Computer player's services ----

    // Whether an alliance with the house may be made: not with itself or an
    // ally; always during scenario set-up; never while defeated, with the
    // neutral side outside single player, or when it would leave no
    // opponent.
    bool Can_Ally(const HouseClass* house) const;
    // Changes the anger with the house, then takes the angriest house
    // that is neither defeated, this house nor an ally as Enemy.
    void Adjust_Anger(int32_t amount, const HouseClass* house);
    void Forget_Anger(const HouseClass* house);
    // Every computer house allies with the others and turns against the
    // houses people control, without announcement.
    static void Ally_Computer_Houses();

    // ---- Base layout (base_layout.cpp) ----

    // Ranks a candidate cell of the base (index: its place in the list;
    // extra: the caller's value); lower is better.
    using CellScorer = int32_t (*)(HouseClass* house, const Cell& cell, int32_t index, int32_t extra);
    // Where a building of the type goes: the best scored candidate cell that
    // leaves room to a free spot beside it; the invalid cell when none does.
    Cell Find_Build_Location(BuildingTypeClass* type, CellScorer scorer, int32_t extra);
    // 1000 x the larger axis distance from the base centre cell + index.
    static int32_t Score_Cell_By_Distance(HouseClass* house, const Cell& cell, int32_t index, int32_t extra);
    // 1000 x (threat grid value x 128 + the turn from direction extra x 32)
    // + index; extra -1 weighs no direction, a cell off the grid counts 0.
    static int32_t Score_Cell_By_Threat(HouseClass* house, const Cell& cell, int32_t index, int32_t extra);
    // The object's weight spread over the grid of the rectangle, falling
    // off with distance, nothing from 6 cells on.
    void Add_Influence(const ObjectClass* object, int32_t weight, int32_t* grid, const TRect<int32_t>& rect);
    // A defence for node k on the weakest quarter of the base, placed by the
    // threat scorer or taken from the cells given; false when none fits.
    bool Choose_Base_Defense(int32_t node, DynamicVectorClass<Cell>* cells);
    // Wall and gate nodes along ExpandedBaseRect.
    void Plan_Base_Walls();
    // Keeps the naval yard of node k where a harvester can reach the shore,
    // else removes the node and clears IsNavalAllowed.
    void Plan_Naval_Yard(int32_t node);

    // Not saved: rewritten by the layout each time.
    TRect<int32_t> BaseRect;
    TRect<int32_t> ExpandedBaseRect;
    // One value per cell of BaseRect while a defence is being chosen.
    int32_t* ThreatGrid = nullptr;

    // ---- Computer house services: super weapon use, anger and production mode ----

    // A computer house uses each of its present, ready supers by its kind:
    // missiles and storms (while none rages) at a chosen target, paradrops
    // at the enemy's most valued building. Curtains and the two chrono
    // halves are left to their callers.
    void Fire_Ready_Supers();
    // Fires the super at the index as its kind wants, once there is an
    // enemy: a chosen target, `cell` for an iron curtain, a free 5 x 5 place
    // by the enemy's base for a chrono sphere (targeting mode 1), the
    // enemy's most valued building for a paradrop. False when nothing fired.
    bool Fire_Super_By_Kind(int32_t index, Cell cell);
    // The enemy's object of the highest value for the difficulty (ties drawn
    // at random; a cloaked one scores at random); (0, 0) for none.
    Cell Pick_Super_Target_By_Value() const;
    // The best target of the quarry kind the leader of the house's first team
    // sees among enemies; (0, 0) without a team, a leader or a target.
    Cell Pick_Super_Target(int32_t quarry) const;
    // The target of the targeting mode: by value for mode 1.
    Cell Super_Target() const;
    // The value of the enemy's object for the difficulty, by the rules'
    // super weapon target table.
    static int32_t Super_Target_Value(const TechnoClass& object, int32_t difficulty);
    // A multiplayer computer house's production mode after it produced an
    // object of the kind: 1 or 2 (2 after a building) while its money is
    // short of "AIAlternateProductionCreditCutoff", 0 once it is not.
    void Update_AI_Mode(RTTIType kind);
    // Whether the plan's node is still worth building: always in a
    // campaign; weapons, walls by the house's buildings and power plants
    // are; anything else only once "AIRestrictReplaceTime" has passed since
    // ReplaceFrame.
    bool Node_Worth_Building(const BaseNodeClass& node) const;
    // Plans a ring of wall nodes around the building of the latest node
    // before the index whose type has "ProtectWithWall" and whose ring is
    // not planned yet; each wall goes right after that node. False when no
    // such building stands or no wall type fits the side.
    bool Plan_Wall_Ring(int32_t index);
    void Reset_Target_Shares();

    // ---- Strategy and production choices (house_choices.cpp) ----

    // The computer house's review: the nearest house as its enemy in
    // multiplayer, super weapons, AIState, and in multiplayer the fire sale
    // and money urgencies. Answers the frames until the next review,
    // 106..112.
    int32_t Strategy_AI();
    // The production choices: a chooser leaves a choice already made alone.
    // The next building comes from the plan (placeholders, walls, defences
    // and power first resolved there); vehicles, infantry and aircraft from
    // what the house's recruiting teams lack and free objects do not
    // cover, the harvester rule first for vehicles. Answer 15.
    int32_t AI_Building();
    int32_t AI_Unit();
    int32_t AI_Infantry();
    int32_t AI_Aircraft();
    // 1 when the economy cannot be afforded and no refinery or harvester is
    // on its way (nor affordable); 0 otherwise and for a person's house.
    int32_t Money_Urgency();
    // Money enough for a refinery, or a harvester for the refineries there
    // are. False without a buildable refinery or a harvester type.
    bool Can_Afford_Economy();
    // Raises money from the plan's end (upgrades, sales, walls) for a
    // harvester or a refinery, puts it first in production and hunts when
    // the base is spent. Nothing without a buildable refinery or a harvester
    // type. Answers false.
    bool Act_On_Money_Urgency(int32_t urgency);
    // 4 when no standing building of the house makes anything (not under
    // attack, with buildings), else 0.
    int32_t Fire_Sale_Urgency() const;
    // Urgency 4 with buildings: everything is sold and hunts.
    bool AI_Fire_Sale(int32_t urgency);
    // The building type of BuildStructure; null for none.
    BuildingTypeClass* Suggested_Building() const;

    // ---- Computer take-over (house_takeover.cpp) ----

    // A house a person controls goes to the computer: its name, IQ and
    // difficulty (2 - Difficulty), no production; with a construction yard
    // also a base plan around its buildings and a started computer player.
    // Nothing for a computer house.
    void Make_Computer_Player();
    // A computer house getting a base: outside single player the computer
    // houses ally, and an empty plan is made; its construction yard's cell
    // becomes the base centre cell, and that of the first unplaced node of
    // its type.
    void Begin_Computer_Base();
    // The last construction yard of building list 1 out of limbo; null when
    // none.
    BuildingClass* Construction_Yard() const;
    // A plan made as in play when the house has none.
    void Plan_Base_If_Empty();
    // Each node of a type the house has active takes the cell of its
    // earliest building of the type (or fitted with it as an upgrade).
    void Place_Nodes_On_Buildings();
    // Every wall overlay the house owns goes to its wall bookkeeping.
    void Track_Owned_Walls();
    // The house's defences, first to last, fill the placeholders in plan
    // order; a wall tower with an upgrade also gets a node for the upgrade
    // right after its own. Defences left over stay out of the plan.
    void Fill_Defence_Placeholders();
    // The house's power plants (but the one on node 1) go in before the
    // nodes whose drain the plan's power would not cover.
    void Fit_Power_Plants();
    // Puts the node into the plan at the index, the later nodes moving up.
    static void Insert_Node(DynamicVectorClass<BaseNodeClass>& nodes, int32_t index, const BaseNodeClass& node);

    // ---- Ends of the house (house_victory.cpp) ----

    // A pending end waits BorrowedTime and takes effect in the house's AI.
    // At most one is pending: a pending loss or self-destruction blocks a
    // win, a loss replaces a pending win, self-destruction is refused once
    // either is pending. A repeated call neither restarts the delay nor
    // repeats the announcement. Each answers its flag afterwards; at_once
    // leaves BorrowedTime as it is.
    bool Flag_To_Win(bool at_once);
    bool Flag_To_Lose(bool at_once);
    // Takes effect on the next AI pass.
    bool Flag_To_Die();
    // A win when nothing is pending; else a stopped BorrowedTime resumes.
    void Win_If_Undecided();
    // Every techno of the house (a taken-over one by the house it was
    // taken from) is destroyed with the C4 warhead.
    void Blowup_All();
    // Records the defeat in a multiplayer game and flags the local
    // player's win or loss when the houses left say the game is over.
    // Without a local house no end is flagged.
    void MPlayer_Defeated();
    // Takes the flag from the holder (a vehicle, or the cell under any
    // other object); with clear_home the home cell is forgotten too.
    bool Flag_Remove(AbstractClass* holder, bool clear_home);
    // Plants the flag in the cell, or the nearest one that takes it;
    // false off the map.
    bool Flag_Attach(const Cell& cell, bool clear_home);
    // Hands the flag to the vehicle; false for none or one in limbo.
    bool Flag_Attach(UnitClass* vehicle, bool clear_home);
    // Every techno of the house on the map hunts: its foot objects leave
    // their teams, its occupied buildings let their occupants out.
    // Answers 0.
    int32_t All_To_Hunt() override;

    // ---- Waypoint paths (house_paths.cpp) ----

    // Visited in path order 0 to 11, points in order; an empty slot gets
    // its path on the way. The first point in the cell; null for none.
    WaypointClass* Find_Path_Waypoint(const Cell& cell);
    // The path and position of the point (by identity); -1 and 0 when no
    // path holds it.
    bool Find_Waypoint_Location(const WaypointClass* point, int32_t& path, uint8_t& position);
    // The first path without points; -1 when all have some.
    int32_t Waypoint_Path_Free_Slot();
    // Nothing while no path 0 to 11 is current.
    void Add_To_Current_Path(const Coordinate& coord);
    // Closes the current path at the first point in the coordinate's cell
    // when that point is the current path's own.
    void Close_Current_Path(const Coordinate& coord);
    // No point of another path than the current one lies in the cell.
    bool Cell_Free_Of_Other_Paths(const Cell& cell);
    // The current path is 0 to 11, open and shorter than the rules'
    // "MaxWaypointPathLength".
    bool Can_Extend_Waypoint_Path();

    // ---- Fields ----

    int32_t ID;
    HouseTypeClass* Type;
    TypeList<TagClass*> Tags;
    // 0 construction yards, 1 all owned buildings, 2 repair facilities,
    // 3 cloning buildings, 4 psychic detectors.
    TypeList<BuildingClass*> BuildingLists[BUILDING_LIST_COUNT];
    int32_t Difficulty;
    double FirepowerBias = 1.0;
    double GroundspeedBias = 1.0;
    double AirspeedBias = 1.0;
    double ArmorBias = 1.0;
    double ROFBias = 1.0;
    double CostBias = 1.0;
    double BuildTimeBias = 1.0;
    double RepairDelay = 0.0;
    double BuildDelay = 0.0;
    int32_t IQ = 0;
    int32_t TechLevel = 1;
    uint32_t VisionShare = 0;
    int32_t InitialCredits = 0;
    int32_t Edge = 0;
    int32_t AIMode = 0;
    int32_t SideIndex = -1;
    bool IsHuman = false;
    bool IsPlayerControl = false;
    bool IsStarted = false;
    bool IsAlerted = false;
    bool IsNavalAllowed = true;
    // The computer player wants a new base: its construction vehicles deploy.
    bool IsBaseNeeded = false;
    bool AITriggersActive = false;
    bool IsAIActive = false;
    // Set when Ally_Computer_Houses made this computer house's alliances.
    bool IsComputerAllied = false;
    bool IsDefeated = false;
    bool IsToDie = false;
    bool IsToWin = false;
    bool IsToLose = false;
    // The third is set for a house of a country.
    bool ReservedFlags2[3] = {};
    // A network player's departure: gone from the game (or lost before it
    // began), dropped by the others' votes or a time-out, quit while the
    // others played on.
    bool HasLeft = false;
    bool IsDisconnected = false;
    bool HasQuit = false;
    bool RecalcNeeded = true;
    int32_t ReservedWord1 = 0;
    int32_t ReservedWord2 = 0;
    // While set, the house's FirestormWall posts stop enemy shots; the
    // super weapon that raises the walls sets it.
    bool IsFirestormActive = false;
    // The waypoint path being drawn, 0 to 11; -1 for none.
    int32_t CurrentWaypointPath = -1;
    WaypointPathClass* WaypointPaths[WAYPOINT_PATH_COUNT] = {};
    bool IsMapRevealed = false;
    bool HarvesterBlock = false;
    // Both set when the player discovers an object of the house; the
    // trigger event on a house's discovery reads the first.
    bool DiscoveryFlags[2] = {};
    // The player has discovered an object of the house that it does not own.
    bool IsSeenByPlayer = false;
    bool IsBuiltSomething = false;
    // An infantry of the house has entered a building (the infantry sets it).
    bool InfantryEnteredBuilding = false;
    bool ReservedFlags5[3] = {};
    bool IsRefreshObjects = true;
    int32_t CurrentIQ = 0;
    int32_t AIState = 0;
    TypeList<SuperClass*> Supers;
    int32_t JustBuiltStructure = -1;
    int32_t JustBuiltInfantry = -1;
    int32_t JustBuiltUnit = -1;
    int32_t JustBuiltAircraft = -1;
    int32_t WinBlockCount = 0;
    FrameCountdown AlertTimer;
    // A computer player's wait before its first construction vehicle deploys.
    FrameCountdown AutoDeployTimer;
    FrameCountdown BorrowedTime;
    FrameCountdown PowerBlackoutTimer;
    FrameCountdown RadarBlackoutTimer;
    bool HasStolenSovietTech = false;
    bool HasStolenAlliedTech = false;
    // New infantry, and new vehicles, of the house start as veterans.
    bool InfantryStartVeteran = false;
    bool VehiclesStartVeteran = false;
    uint32_t ExtraInfantryOwners = 0;
    uint32_t ExtraUnitOwners = 0;
    uint32_t ExtraAircraftOwners = 0;
    uint32_t ExtraBuildingOwners = 0;
    // The worth of what the house destroyed or took from others.
    int32_t DestroyedValue = 0;
    int32_t CreditsSpent = 0;
    int32_t ReservedWords5[2] = {};
    int32_t CurUnits = 0;
    int32_t CurNavalUnits = 0;
    int32_t CurBuildings = 0;
    int32_t CurInfantry = 0;
    int32_t CurAircraft = 0;
    StorageClass OreStorage;
    int32_t Credits = 0;
    int32_t Capacity = 0;
    StorageClass SecondaryStorage;
    TypeCountTable AircraftEverOwned;
    TypeCountTable InfantryEverOwned;
    TypeCountTable UnitsEverOwned;
    TypeCountTable BuildingsEverOwned;
    // Per type, for the end-of-game statistics report: what the house
    // killed of each kind; the building code fills the fifth.
    TypeCountTable AircraftKilled;
    TypeCountTable InfantryKilled;
    TypeCountTable UnitsKilled;
    TypeCountTable BuildingsKilled;
    TypeCountTable BuildingTypeStatistics;
    TypeCountTable KindStatistics;
    int32_t AircraftFactories = 0;
    int32_t InfantryFactories = 0;
    int32_t UnitFactories = 0;
    int32_t BuildingFactories = 0;
    int32_t NavalFactories = 0;
    // Power a computer house keeps planned beyond its drain.
    int32_t PowerReserve = 0;
    int32_t Power = 0;
    int32_t Drain = 0;
    // The factory serving each kind, in FactorySlot order.
    FactoryClass* AircraftFactory = nullptr;
    FactoryClass* InfantryFactory = nullptr;
    FactoryClass* UnitFactory = nullptr;
    FactoryClass* NavalFactory = nullptr;
    FactoryClass* BuildingFactory = nullptr;
    FactoryClass* UnusedFactories[3] = {};
    FactoryClass* DefenseFactory = nullptr;
    bool ProductionFlags[FACTORY_SLOTS] = {};
    // What holds the house's flag: a vehicle or the map cell it stands in.
    AbstractClass* FlagHolder = nullptr;
    // The flag's home cell; (0, 0) for none.
    Cell FlagLocation;
    // Kills and losses of vehicles, aircraft and infantry; of buildings.
    ScoreTableStruct UnitScore;
    ScoreTableStruct BuildingScore;
    int32_t ReservedWord7 = -1;
    Coordinate BaseCenter;
    int32_t BaseRadius = 0;
    ZoneTallyStruct ZoneTallies[5];
    int32_t LastAttackFrame = 0;
    // The country of the house that last killed or took an object of this
    // house; -1 for none.
    int32_t LastAttackerHouse = -1;
    ObjectClass* LastAttacker = nullptr;
    uint32_t RevealMask = 0;
    int32_t HarvestedTally = 0;
    // The super weapon targeting mode; trigger actions set it.
    int32_t SuperTargetingMode = 1;
    CounterClass BuildingsOwned;
    CounterClass UnitsOwned;
    CounterClass InfantryOwned;
    CounterClass AircraftOwned;
    CounterClass BuildingsActive;
    CounterClass UnitsActive;
    CounterClass InfantryActive;
    CounterClass AircraftActive;
    CounterClass BuildingsBuilt;
    CounterClass UnitsBuilt;
    CounterClass InfantryBuilt;
    CounterClass AircraftBuilt;
    FrameCountdown AttackDelayTimer;
    // The duration AttackDelayTimer was started with.
    int32_t AttackDelay = 0;
    int32_t Enemy = -1;
    DynamicVectorClass<AngerStruct> Angers;
    DynamicVectorClass<ScoutStruct> Scouts;
    FrameCountdown ChooserTimer;
    FrameCountdown EnemyTimer;
    int32_t BuildStructure = -1;
    int32_t BuildUnit = -1;
    int32_t BuildInfantry = -1;
    int32_t BuildAircraft = -1;
    int32_t RatioAITriggerTeam = 100;
    int32_t RatioTeamAircraft = 75;
    int32_t RatioTeamInfantry = 75;
    int32_t RatioTeamUnits = 75;
    // Base-defence teams of the house.
    int32_t TeamCount = 0;
    FrameCountdown ReservedTimers2[3];
    // The frame a building of the plan last left the map; a plan node that
    // is neither armed nor power waits "AIRestrictReplaceTime" after it.
    int32_t ReplaceFrame = 0;
    // Set by a radar building.
    bool RadarBuildingFlag = false;
    RGBClass HouseColor;
    RGBClass BrightColor{255, 255, 255};
    BaseClass Base;
    bool PowerRecalcNeeded = true;
    bool RadarRecalcNeeded = true;
    // The spy satellite has revealed the map.
    bool IsSpySatActive = false;
    // The SpiedBy bits of all the house's radar buildings on the map.
    uint32_t RadarSpiedBy = 0;
    int16_t ReservedShorts[4] = {};
    uint32_t Allies = 0;
    FrameCountdown DamageTimer;
    FrameCountdown TeamDelayTimer;
    FrameCountdown ChooseTimer;
    FrameCountdown AttackTimer;
    FrameCountdown LowPowerSpeakTimer;
    FrameCountdown ReservedTimer3;
    FrameCountdown InsufficientFundsSpeakTimer;
    // An external controller; none exists, so it stays null.
    IUnknown* AIPlugin = nullptr;
    // One value per 4 x 4 cells (MapClass::Region_Index).
    int32_t RegionValues[REGION_COUNT];
    char IniName[INI_NAME_LENGTH + 1] = {};
    char UIName[UI_NAME_LENGTH + 1] = {};
    WideChar WideUIName[WIDE_NAME_LENGTH + 1] = {};
    int32_t ColorSchemeIndex = 0;
    // Network games: the player's clan, IPv4 address (most significant byte
    // first) and whether that address was reported to the others.
    int32_t Clan = 0;
    uint32_t NetAddress = 0;
    bool IsAddressReported = false;
    // The house's own number, recorded as the game set-up finishes it.
    int32_t SetupID = 0;
    DynamicVectorClass<IConnectionPoint*> ConnectionPoints;
    ConnectionPointClass* EventPoint = nullptr;
    int32_t ReservedWords11[2] = {};
    double ReservedDoubles[2] = {1.0, 1.0};
    // What the computer player aims at, in shares.
    float TargetShares[3] = {0.33f, 0.33f, 0.34f};
    int32_t ReservedWord12 = 0;

    // ---- Placement of the computer's buildings (house_placement.cpp) ----

    // The yard's finished building goes down on its plan node's cell, else
    // on the spot Find_Build_Location gives by distance from the base
    // centre, and the node keeps the cell: 2. When nothing fits or the cell
    // is taken: 1, the yard tries again later. 0 for a building without a
    // type.
    int32_t Place_Computer_Building(BuildingClass& building);
    // The first node of the type not built; -1 when none.
    int32_t Plan_Node_For(const BuildingTypeClass* type) const;
    // The house's mark on the map covers the foundations of its buildings
    // on the map, and the candidate cells become the unmarked cells around
    // them, in building order. A house numbered 32 or more has no mark and
    // no candidates.
    void Refresh_Base_Cells();

    // ---- Per-frame AI (house_ai.cpp) ----

    // Once a frame for every house, human or computer: power and radar
    // upkeep, anger decay, the computer player's start, pending ends, the
    // flag cell, team creation, the local player's warnings, the supers'
    // charge, the multiplayer defeat test, the house's tags and the
    // computer player's choices, in that order.
    void AI() override;
    // The supers' charge step alone: every present super of the house runs
    // its frame; the local player's strip is redrawn when one changes.
    void Super_Weapon_AI();
    // The longest an end waits for the announcer, in 16-ms ticks.
    static constexpr uint32_t END_SPEECH_WAIT = 120;

private:
    // Load's reading; Load takes back the fix-up requests of a failed one.
    HRESULT Load_Record(IStream* stream);
    // The nine factory pointers in FactorySlot order.
    std::array<FactoryClass**, FACTORY_SLOTS> Factory_Fields();
};

// The bright form of a house colour: scaled to length 240 (255 each for
// black), channels below 96 dropped, scaled once more.
RGBClass Bright_House_Color(const RGBClass& color);

// The interface of a house's events.
inline constexpr IID IID_IHouseEvents = Make_GUID("56272740-89BB-11D1-B707-00A024DDAFD1");

// The local player's house; differs from machine to machine.
extern HouseClass* PlayerPtr;
// The credits one unit of the ore is worth before the income multiplier;
// 0 for an index naming no resource type.
double Ore_Value(int32_t ore);
// The radar's availability, kept by Update_Radar for the radar.
extern bool RadarAvailable;
// The local player was defeated and watches on.
extern bool ObserverMode;
// A defeat left only houses allied with one another.
extern bool GameOverByDefeat;
// The local player's low-power message is up; cleared once the power
// suffices again.
extern bool LowPowerShown;
