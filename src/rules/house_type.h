#pragma once
#include <cstdint>

#include "foundation/type_list.h"
#include "objects/core/abstract_type.h"
#include "objects/core/com_identity.h"

// A country: what the houses of its players build and how they fare. Its
// keys are read from the rules section named by its ID.
class HouseTypeClass : public AbstractTypeClass {
public:
    static constexpr CLSID ClassID = Make_GUID("1DD43928-046B-11D2-ACA4-006008055BB5");
    static constexpr int32_t PARENT_LENGTH = 24;
    static constexpr int32_t SUFFIX_LENGTH = 3;
    // From_Name of "<random>": the caller draws a country.
    static constexpr int32_t RANDOM_COUNTRY = -2;
    // A veteran list is read from one 127-character value: never more names.
    static constexpr int32_t MAX_VETERAN_TYPES = 64;

    // Joins HouseTypeRegistry; HeapIndex and CountryIndex are its place there
    // (-1 when the registry could not take it). A null name is a nameless
    // type, as the class factory makes it.
    explicit HouseTypeClass(const char* name = nullptr);
    // Every holder lets go, and it leaves the registry (later countries move
    // down; their indices stay).
    ~HouseTypeClass() override;

    // The country with that ID, made when there is none; null for "none" and
    // "<none>".
    static HouseTypeClass* Find_Or_Make(const char* name);
    // The CountryIndex of the first country whose name or ID is the text
    // (case ignored); RANDOM_COUNTRY for "<random>"; -1 for none or null.
    static int32_t From_Name(const char* name);
    // The country whose CountryIndex that is; null for none. Positions in
    // the registry move when a country leaves, indices do not.
    static HouseTypeClass* From_Index(int32_t country);

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    // A country is always saved.
    HRESULT IsDirty() override { return S_OK; }
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    RTTIType Get_RTTI() const override { return RTTI_HOUSETYPE; }
    int32_t Size_Of() const override { return sizeof(*this); }
    // The type part, CountryIndex, Side, Color, the seven handicap
    // multipliers, Suffix, Prefix and Multiplay.
    void Compute_CRC(CRCAccumulator& crc) const override;
    int32_t Get_Heap_ID() const override { return HeapIndex; }
    // False, and nothing read, without the section. A new "Side" moves the
    // country from its old side's list (every entry of its index) to the end
    // of the new side's.
    bool Read_INI(GameINIClass& ini) override;

    // The country this one counts as; its own ID unless the rules say.
    char ParentCountry[PARENT_LENGTH + 1];
    int32_t HeapIndex;
    int32_t CountryIndex;
    // Index in SideHeap; -1 for none.
    int32_t Side;
    // A one-shade colour scheme, as an index of ColorSchemes.
    int32_t Color;
    // Handicap multipliers, with the difficulty's.
    double Firepower;
    double Groundspeed;
    double Airspeed;
    double Armor;
    double ROF;
    double Cost;
    double BuildTime;
    // Multipliers by kind of object.
    float ArmorInfantryMult;
    float ArmorUnitsMult;
    float ArmorAircraftMult;
    float ArmorBuildingsMult;
    float ArmorDefensesMult;
    float CostInfantryMult;
    float CostUnitsMult;
    float CostAircraftMult;
    float CostBuildingsMult;
    float CostDefensesMult;
    float SpeedInfantryMult;
    float SpeedUnitsMult;
    float SpeedAircraftMult;
    float BuildTimeInfantryMult;
    float BuildTimeUnitsMult;
    float BuildTimeAircraftMult;
    float BuildTimeBuildingsMult;
    float BuildTimeDefensesMult;
    // Money from harvested resource.
    float IncomeMult;
    // The types this country builds as veterans.
    TypeList<InfantryTypeClass*> VeteranInfantry;
    TypeList<UnitTypeClass*> VeteranUnits;
    TypeList<AircraftTypeClass*> VeteranAircraft;
    char Suffix[SUFFIX_LENGTH + 1];
    char Prefix;
    // Chosen for players in multiplayer games.
    bool Multiplay;
    // A multiplayer country the random choice for a player never gives.
    bool MultiplayPassive;
    bool WallOwner;
    bool SmartAI;
};
