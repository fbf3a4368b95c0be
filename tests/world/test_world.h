#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/coordinate.h"
#include "objects/core/abstract_type.h"
#include "rules/type_registry.h"
#include "app/globals.h"
#include "content/content_gen.h"

// Where a world's picture lies and which rules it takes, from its text.
struct WorldPicture {
    std::string Name;           // the world's name, upper case: its map is <Name>.MAP
    std::string Rules = "tiny";  // the rules profile
    content::WorldGeometry Geometry;
};
// Reads the layout lines of world text (world, rules, size, picture,
// levels); false, with `error`, for text without a picture.
bool Scan_World(const std::string& text, WorldPicture& out, std::string& error);

// A generated world loaded through the game's own readers, addressed by the
// coordinates of its picture. One lives at a time in a process: the
// registries, the map and the scenario are global.
//
//   TestWorld w("tiny");                      // a standard world
//   TestWorld w = TestWorld::From_Text(text); // a world written in the test
//
// A failure (a generation error, a reader that refuses the file, a second
// world) fails the running test, or ends a program that is no test.
class TestWorld {
public:
    explicit TestWorld(const std::string& name);
    static TestWorld From_Text(const std::string& text);
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    // Whether the world loaded; Error() says why not.
    bool Loaded() const { return IsLoaded; }
    const std::string& Error() const { return Problem; }

    // The map cell under picture (col, row); also outside the picture.
    ::Cell At(int32_t col, int32_t row) const;
    // The cell object there (the map's null cell where the map has none).
    CellClass& Cell(int32_t col, int32_t row) const;
    // The house of that name, or null.
    HouseClass* House(const char* name) const;
    // The type of class T with that ID, or null.
    template <class T>
    T* Type(const char* id) const
    {
        for (int32_t i = 0; i < AbstractTypes.Count(); ++i) {
            if (type_registry::Matches_ID(AbstractTypes[i], id)) {
                if (T* const type = dynamic_cast<T*>(AbstractTypes[i])) {
                    return type;
                }
            }
        }
        return nullptr;
    }

    // The state every machine must agree on: the types, the houses, the
    // scenario, then each cell's saved bytes in map-walk order.
    int32_t Crc() const;
    // The loaded world as world text: picture, levels when needed, houses.
    std::string Dump() const;

    // Picture (col, row) of a map cell.
    void Picture_Of(const ::Cell& cell, int32_t& col, int32_t& row) const;
    const WorldPicture& Picture() const { return Layout; }

private:
    struct TextTag {};
    TestWorld(TextTag, const std::string& text);
    bool Claim();
    void Load(const std::string& profile, const std::string& map_name);
    void Fail(const std::string& problem);

    WorldPicture Layout;
    bool IsLoaded = false;
    bool Owner = false;
    std::string Problem;
};

// A load step of the scenario reading that the test world runs, in the
// order of a scenario start; a step whose reader has not landed yet has no
// function and names its owner.
struct WorldLoadStep {
    int32_t Order;
    const char* Name;
    const char* Owner;
    bool (*Run)(GameINIClass& scenario);
};
const std::vector<WorldLoadStep>& World_Load_Steps();
std::vector<const WorldLoadStep*> Missing_World_Load_Steps();

// Every registry of types, houses and sides, with its name, for the checks
// that a teardown leaves nothing.
struct WorldRegistry {
    const char* Name;
    int32_t (*Count)();
};
const std::vector<WorldRegistry>& World_Registries();
