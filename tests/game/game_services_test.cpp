// The small game services: the INI name tables, the techno type by kind and
// index, the free disk space, direction keys and cell lists.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/globals.h"
#include "game/game_services.h"
#include "game/keyboard.h"
#include "graphics/movie/movie_play.h"
#include "map/theater/theater.h"
#include "platform/win32/input.h"
#include "rules/aircraft_type.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "rules/infantry_type.h"
#include "rules/ini_getters.h"
#include "rules/unit_type.h"
#include "world/test_world.h"

namespace {

constexpr int32_t SHIFT = KeyboardClass::SHIFT_BIT;
constexpr int32_t CTRL = KeyboardClass::CTRL_BIT;
constexpr int32_t ALT = KeyboardClass::ALT_BIT;
// Unlike the three modifiers above, which leave a direction key's answer unchanged, this bit turns
// it into -1.
constexpr int32_t RELEASE = KeyboardClass::RELEASE_BIT;
// The bits of -1 as an unsigned index, used below to show that a "none" value gets the table's
// none name.
constexpr uint32_t NEGATIVE_ONE = 0xFFFFFFFF;

// Checks the name tables in both directions, then the techno types by kind and index. The world is
// loaded first because the country row and the type lists read registries that it fills.
TEST(GameServices, NameTablesAndLookups)
{
    TestWorld world("tiny");
    ASSERT_TRUE(world.Loaded()) << world.Error();
    ASSERT_GT(HouseTypeRegistry.Count(), 1);
    // The country row below takes both its name and its expected bit from this one entry, so it
    // doesn't depend on what the world calls its countries. The count check above keeps index 1 in
    // range.
    const HouseTypeClass* const second = HouseTypeRegistry[1];

    struct Lookup {
        const char* What;
        int64_t Got;
        // 64 bits hold both the -1 of a failed lookup and a country's bit, which at index 31 would
        // be negative in a signed 32-bit value.
        int64_t Expected;
    };
    // The spellings differ in case from the tables on purpose: "floatbeach" finds the entry that
    // Name_From_Speed gives back as "FloatBeach".
    const Lookup lookups[] = {
        {"edge air", Edge_From_Name("air"), 4},
        {"edge null", Edge_From_Name(nullptr), -1},
        {"edge unknown", Edge_From_Name("Up"), -1},
        {"theater snow", Theater_From_Name("snow"), THEATER_SNOW},
        {"theater unknown", Theater_From_Name("DESERT"), THEATER_NONE},
        // An unknown crate is money, not -1.
        {"crate pod", Powerup_From_Name("POD"), POWERUP_POD},
        {"crate unknown", Powerup_From_Name("Gold"), POWERUP_MONEY},
        {"crate null", Powerup_From_Name(nullptr), POWERUP_MONEY},
        {"country", Owner_From_Name(second->IniName), int64_t(1) << second->CountryIndex},
        {"country unknown", Owner_From_Name("Nowhere"), 0},
        {"country null", Owner_From_Name(nullptr), 0},
        // "<random>" names no one country: no bit (not bit 30).
        {"country random", Owner_From_Name("<random>"), 0},
        {"land water", Land_From_Name("WATER"), 2},
        {"land none", Land_From_Name("<none>"), -1},
        {"speed float beach", Speed_From_Name("floatbeach"), SPEED_FLOAT_BEACH},
        {"speed none", Speed_From_Name("<none>"), SPEED_NONE},
        {"speed null", Speed_From_Name(nullptr), SPEED_NONE},
        {"layer ground", Layer_From_Name("ground"), 2},
        {"layer none", Layer_From_Name("<none>"), -1},
        {"movie none", Movie_From_Name("<none>"), -1},
        {"movie null", Movie_From_Name(nullptr), -1},
        {"direction up", Direction_From_Key(VK_UP), 0},
        {"direction page down", Direction_From_Key(VK_NEXT), 3},
        {"direction home, modifiers held", Direction_From_Key(VK_HOME | SHIFT | CTRL | ALT), 7},
        {"direction released", Direction_From_Key(VK_LEFT | RELEASE), -1},
        {"direction other key", Direction_From_Key('A'), -1},
    };
    for (const Lookup& l : lookups) {
        EXPECT_EQ(l.Got, l.Expected) << l.What;
    }

    struct Name {
        const char* What;
        // A std::string, so that EXPECT_EQ compares the characters; two const char* would be
        // compared by address.
        std::string Got;
        const char* Expected;
    };
    const Name names[] = {
        {"edge 4", Name_From_Edge(4), "Air"},
        {"edge 5", Name_From_Edge(5), "None"},
        {"edge -1", Name_From_Edge(NEGATIVE_ONE), "None"},
        {"land 11", Name_From_Land(11), "Weeds"},
        {"land 12", Name_From_Land(12), "<none>"},
        {"land -1", Name_From_Land(NEGATIVE_ONE), "<none>"},
        {"speed 7", Name_From_Speed(7), "FloatBeach"},
        {"speed 8", Name_From_Speed(8), "<none>"},
        {"layer 0", Name_From_Layer(0), "Underground"},
        {"layer 5", Name_From_Layer(5), "<none>"},
    };
    for (const Name& n : names) {
        EXPECT_EQ(n.Got, n.Expected) << n.What;
    }

    // The tiny world has no aircraft.
    AircraftTypeClass jet("TESTJET");
    struct Fetch {
        RTTIType Object;
        RTTIType Type;
        int32_t Count;
        TechnoTypeClass* Last;
    };
    // Generic because each list holds its own type class; the result is converted to the common
    // base. An empty list gives null instead of reading index -1.
    const auto last = [](const auto& heap) -> TechnoTypeClass* {
        return heap.Count() > 0 ? heap[heap.Count() - 1] : nullptr;
    };
    // Counts and pointers are captured here, so jet has to be constructed before this table.
    const Fetch fetches[] = {
        {RTTI_UNIT, RTTI_UNITTYPE, UnitTypeHeap.Count(), last(UnitTypeHeap)},
        {RTTI_AIRCRAFT, RTTI_AIRCRAFTTYPE, AircraftTypeRegistry.Count(), last(AircraftTypeRegistry)},
        {RTTI_BUILDING, RTTI_BUILDINGTYPE, BuildingTypeRegistry.Count(), last(BuildingTypeRegistry)},
        {RTTI_INFANTRY, RTTI_INFANTRYTYPE, InfantryTypeRegistry.Count(), last(InfantryTypeRegistry)},
    };
    for (const Fetch& f : fetches) {
        // With a count of 0 the next checks would ask for index -1 and compare null with null,
        // proving nothing.
        ASSERT_GT(f.Count, 0) << f.Type;
        // The object kind and its type kind lead to the same entry.
        EXPECT_EQ(Fetch_Techno_Type(f.Object, f.Count - 1), f.Last) << f.Object;
        EXPECT_EQ(Fetch_Techno_Type(f.Type, f.Count - 1), f.Last) << f.Type;
        EXPECT_EQ(Fetch_Techno_Type(f.Type, f.Count), nullptr) << f.Type;
        EXPECT_EQ(Fetch_Techno_Type(f.Type, -1), nullptr) << f.Type;
    }
    // Index 0 is in range for a filled list, and the house types do have one, so null here comes
    // from the kind and not from the index.
    for (const RTTIType other : {RTTI_HOUSE, RTTI_BULLET, RTTI_CELL}) {
        EXPECT_EQ(Fetch_Techno_Type(other, 0), nullptr) << other;
    }
}

// Kilobytes in 64 bits, clamped: 2^32 KB or more free does not wrap to a
// small number that start-up would refuse.
TEST(GameServices, DiskSpaceClampsInsteadOfWrapping)
{
    constexpr uint64_t KB = 1024;
    // Part of a kilobyte is dropped, not rounded up.
    EXPECT_EQ(Disk_Space_Kilobytes(1023), 0u);
    EXPECT_EQ(Disk_Space_Kilobytes(8192 * KB + 1023), 8192u);
    // One byte below 2^32 KB is still 2^32 - 1 whole kilobytes, the largest result that fits
    // without clamping.
    EXPECT_EQ(Disk_Space_Kilobytes((uint64_t(1) << 32) * KB - 1), 0xFFFFFFFFu);
    // This is 2^32 + 5 KB; cut to 32 bits it would read as 5.
    EXPECT_EQ(Disk_Space_Kilobytes((uint64_t(1) << 32) * KB + 5 * KB), 0xFFFFFFFFu);
    EXPECT_EQ(Disk_Space_Kilobytes(UINT64_MAX), 0xFFFFFFFFu);
    // The build folder's file system has room.
    EXPECT_GT(Check_Disk_Space(), 0u);
}

// A copy without a marker among its first Count cells writes one more cell than Count, so the
// destination needs room for Count + 1.
TEST(GameServices, CopyCellListEndsWithOneMarker)
{
    const Cell marker{0x7FFF, 0x7FFF};
    // A filler found nowhere in the source, so that any write past the end of the list shows up.
    const Cell unused{-9, -9};
    const Cell source[] = {{1, 1}, {2, 2}, {3, 3}, marker};
    struct Case {
        int32_t Count;
        std::vector<Cell> Expected;
    };
    // Count 6 exceeds the four source cells, so only stopping at the marker keeps the read inside
    // the array. Count 4 copies the marker as its last cell and adds no second one.
    const Case cases[] = {
        {6, {{1, 1}, {2, 2}, {3, 3}, marker, unused, unused}},  // stops after the marker
        {4, {{1, 1}, {2, 2}, {3, 3}, marker, unused, unused}},
        {2, {{1, 1}, {2, 2}, marker, unused, unused, unused}},  // no marker within: count cells, then one
        {0, {marker, unused, unused, unused, unused, unused}},
        {-3, {marker, unused, unused, unused, unused, unused}},
    };
    for (const Case& c : cases) {
        std::vector<Cell> destination(6, unused);
        Copy_Cell_List(source, c.Count, destination.data());
        EXPECT_EQ(destination, c.Expected) << "count " << c.Count;
    }
    std::vector<Cell> destination(2, unused);
    // A null source leaves the destination untouched, without even the marker that a count of 0
    // writes.
    Copy_Cell_List(nullptr, 2, destination.data());
    EXPECT_EQ(destination, (std::vector<Cell>{unused, unused}));
    // Nothing to compare: the case passes if the call returns.
    Copy_Cell_List(source, 2, nullptr);
}

}  // namespace
