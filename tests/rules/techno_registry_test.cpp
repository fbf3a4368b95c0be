/*
 * Checks how the four techno kinds (buildings, vehicles, infantry and aircraft) enter and leave
 * their registries and how names are turned back into types. Making a type puts it both in the
 * registry of its kind and in the shared TechnoTypeRegistry, so the tests compare the two as types
 * come and go. Those registries are global state: a test starts from index 0 because the fixture
 * empties them when the test before it ends. The later tests go through the INI getters, which
 * resolve names from a parsed text against the same registries and, for building lists, add to
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "rules/aircraft_type.h"
#include "rules/building_type.h"
#include "rules/infantry_type.h"
#include "rules/ini_getters.h"
#include "rules/rules_types.h"
#include "rules/unit_type.h"

namespace {

class TechnoRegistryTest : public CoreTest {
protected:
    // Types made with a bare new or with Find_Or_Make stay in the global registries after the test
    // body ends. Without this, the counts and heap IDs that the next test expects to start from 0
    // would be off.
    ~TechnoRegistryTest() override { Empty_Type_Registries(); }
};

std::vector<std::string> IDs(const DynamicVectorClass<TechnoTypeClass*>& list)
{
    // The names are copied in list order, so comparing the result with an expected vector checks
    // order and length as well as membership.
    std::vector<std::string> ids;
    for (int32_t i = 0; i < list.Count(); ++i) {
        ids.push_back(list[i]->IniName);
    }
    return ids;
}

// What each kind is made as, before any reading.
struct KindCase {
    const char* Name;
    TechnoTypeClass* (*Make)(const char* name);
    // A function and not a number, because the count has to be read again after each creation.
    int32_t (*Count)();
    RTTIType Kind;
    ::SpeedType Speed;
    bool ImmuneToPsionics;
    bool Parasiteable;
    bool ConsideredAircraft;
    bool Organic;
};

// Registry is a template argument, so the Count lambda can use it without capturing anything. A
// lambda with a capture would not convert to the plain function pointer that KindCase stores.
template <class T, auto* Registry>
KindCase Kind(const char* name, RTTIType kind, ::SpeedType speed, bool psionics, bool parasite, bool aircraft,
              bool organic)
{
    // The written return type is needed: Find_Or_Make is called on the concrete class, while the
    // Make pointer has to return TechnoTypeClass*.
    return {name,       [](const char* id) -> TechnoTypeClass* { return T::Find_Or_Make(id); },
            [] { return Registry->Count(); },
            kind,       speed,
            psionics,   parasite,
            aircraft,   organic};
}

// The order of the rows is also the order of creation within a round, and so the order expected in
// the techno registry.
const KindCase KindCases[] = {
    Kind<BuildingTypeClass, &BuildingTypeRegistry>("building", RTTI_BUILDINGTYPE, SPEED_FOOT, true, false, false,
                                                   false),
    Kind<UnitTypeClass, &UnitTypeHeap>("vehicle", RTTI_UNITTYPE, SPEED_NONE, false, true, false, false),
    Kind<InfantryTypeClass, &InfantryTypeRegistry>("infantry", RTTI_INFANTRYTYPE, SPEED_FOOT, false, true, false,
                                                   true),
    Kind<AircraftTypeClass, &AircraftTypeRegistry>("aircraft", RTTI_AIRCRAFTTYPE, SPEED_WINGED, false, true, true,
                                                   false),
};

TEST_F(TechnoRegistryTest, EachKindEntersItsRegistryAfterTheTechnoTypesAndKeepsItsIndex)
{
    // Two rounds over the four kinds: the techno registry holds all eight in
    // creation order, each kind's registry its two.
    std::vector<std::string> order;
    // Round 0 makes building0, vehicle0, infantry0 and aircraft0, then round 1 makes building1 to
    // aircraft1.
    for (int round = 0; round < 2; ++round) {
        for (const KindCase& test : KindCases) {
            SCOPED_TRACE(test.Name);
            const std::string id = std::string(test.Name) + std::to_string(round);
            TechnoTypeClass* const type = test.Make(id.c_str());
            ASSERT_NE(type, nullptr);
            order.push_back(id);
            EXPECT_EQ(type->Get_RTTI(), test.Kind);
            // The heap ID counts within the kind. vehicle1 gets 1 although it is the sixth type
            // made and sits at index 5 of the techno registry.
            EXPECT_EQ(type->Get_Heap_ID(), round);
            EXPECT_EQ(test.Count(), round + 1);
            // Asking again for the same ID hands back the existing type, and the two spellings of
            // none give null. The repeated count below shows that none of these calls added an
            // entry.
            EXPECT_EQ(test.Make(id.c_str()), type);
            EXPECT_EQ(test.Make("<None>"), nullptr);
            EXPECT_EQ(test.Make("none"), nullptr);
            EXPECT_EQ(test.Count(), round + 1);

            EXPECT_EQ(type->SpeedType, test.Speed);
            EXPECT_EQ(type->ImmuneToPsionics, test.ImmuneToPsionics);
            EXPECT_EQ(type->Parasiteable, test.Parasiteable);
            EXPECT_EQ(type->ConsideredAircraft, test.ConsideredAircraft);
            EXPECT_EQ(type->Organic, test.Organic);
        }
    }
    EXPECT_EQ(IDs(TechnoTypeRegistry), order);
}

TEST_F(TechnoRegistryTest, ATypeLeavesBothRegistriesAndTheLaterOnesKeepTheirHeapID)
{
    for (const char* id : {"A", "B", "C", "D", "E"}) {
        InfantryTypeClass::Find_Or_Make(id);
    }
    UnitTypeClass* const tank = UnitTypeClass::Find_Or_Make("Tank");
    // Index 2 is "C". Its destructor takes it out of both registries and the entries behind it
    // move down one place.
    delete InfantryTypeRegistry[2];
    ASSERT_EQ(InfantryTypeRegistry.Count(), 4);
    // From_Name gives the current position, not the heap ID: "D" has moved to index 2 but still
    // carries heap ID 3. The lower-case "d" shows that the lookup ignores case.
    EXPECT_EQ(InfantryTypeClass::From_Name("d"), 2);
    EXPECT_EQ(InfantryTypeRegistry[2]->HeapID, 3);
    EXPECT_EQ(InfantryTypeRegistry[3]->HeapID, 4);
    EXPECT_EQ(IDs(TechnoTypeRegistry), (std::vector<std::string>{"A", "B", "D", "E", "Tank"}));
    // Vehicles count from 0 on their own, whatever number of infantry types came before.
    EXPECT_EQ(tank->HeapID, 0);
}

TEST_F(TechnoRegistryTest, FromNameTakesNoneAsANameButForInfantry)
{
    // Only the constructor can give a type the name "None".
    new BuildingTypeClass("None");
    new UnitTypeClass("None");
    new InfantryTypeClass("None");
    new AircraftTypeClass("None");
    // Each "None" type is the first of its kind, so finding it gives index 0.
    EXPECT_EQ(BuildingTypeClass::From_Name("NONE"), 0);
    EXPECT_EQ(UnitTypeClass::From_Name("none"), 0);
    EXPECT_EQ(AircraftTypeClass::From_Name("None"), 0);
    // Infantry reads the name as "no type" and gives -1, even though a type of that name sits at
    // index 0.
    EXPECT_EQ(InfantryTypeClass::From_Name("None"), -1);

    new InfantryTypeClass("<none>");
    EXPECT_EQ(InfantryTypeClass::From_Name("<NONE>"), -1);
    // The four static functions share one signature, so a single loop can check that null and an
    // unknown name give -1 for each kind.
    for (auto* from_name : {&BuildingTypeClass::From_Name, &UnitTypeClass::From_Name,
                            &InfantryTypeClass::From_Name, &AircraftTypeClass::From_Name}) {
        EXPECT_EQ(from_name(nullptr), -1);
        EXPECT_EQ(from_name("Unmade"), -1);
    }
    EXPECT_EQ(TechnoTypeRegistry.Count(), 5);
}

TEST_F(TechnoRegistryTest, TechnoTypeGetterLooksForInfantryVehiclesAircraftThenBuildings)
{
    // The twins are made in exactly the reverse of the search order, so neither the first nor an
    // earlier entry of the techno registry could pass for the right answer.
    new BuildingTypeClass("Twin");
    new AircraftTypeClass("Twin");
    new UnitTypeClass("Twin");
    InfantryTypeClass* const twin = new InfantryTypeClass("Twin");
    UnitTypeClass* const tank = new UnitTypeClass("Tank");
    AircraftTypeClass* const jet = new AircraftTypeClass("Jet");
    BuildingTypeClass* const yard = new BuildingTypeClass("Yard");
    AircraftTypeClass* const none = new AircraftTypeClass("<none>");

    GameINIClass ini;
    Load_Text(ini, "[S]\nA=twin\nB=Tank\nC=Jet\nD=Yard\nE=Unmade\nF=\n");
    const struct {
        const char* Entry;
        TechnoTypeClass* Found;
    } cases[] = {
        {"A", twin}, {"B", tank}, {"C", jet}, {"D", yard}, {"E", nullptr}, {"F", nullptr}, {"Absent", none},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(Get_Techno_Type(ini, "S", test.Entry), test.Found) << test.Entry;
    }
    EXPECT_EQ(TechnoTypeRegistry.Count(), 8);
}

TEST_F(TechnoRegistryTest, BuildingListsMakeTheirTypesInOrderOrKeepTheDefault)
{
    BuildingTypeClass* const yard = new BuildingTypeClass("Yard");
    TypeList<BuildingTypeClass*> fallback;
    fallback.Add(yard);

    GameINIClass ini;
    Load_Text(ini, "[AI]\nBuild=Wall,,none,yard,Wall\nSpaced=Gate, Gate\nEmpty=\n");
    const TypeList<BuildingTypeClass*> built = Get_BuildingType_List(ini, "AI", "Build", fallback);
    // Of the five pieces the empty one and "none" are dropped. "Wall" is made, "yard" finds the
    // existing Yard and the second "Wall" is kept as a repeat, which leaves three.
    ASSERT_EQ(built.Count(), 3);
    EXPECT_STREQ(built[0]->IniName, "Wall");
    EXPECT_EQ(built[1], yard);
    EXPECT_EQ(built[2], built[0]);
    // Pieces are IDs as written, blanks and all.
    const TypeList<BuildingTypeClass*> spaced = Get_BuildingType_List(ini, "AI", "Spaced", fallback);
    ASSERT_EQ(spaced.Count(), 2);
    EXPECT_STREQ(spaced[1]->IniName, " Gate");
    for (const char* kept : {"Empty", "Absent"}) {
        const TypeList<BuildingTypeClass*> list = Get_BuildingType_List(ini, "AI", kept, fallback);
        ASSERT_EQ(list.Count(), 1) << kept;
        EXPECT_EQ(list[0], yard);
    }
    // Yard, Wall, "Gate" and " Gate": the leading blank makes the last a type of its own.
    EXPECT_EQ(BuildingTypeRegistry.Count(), 4);
}

}  // namespace
