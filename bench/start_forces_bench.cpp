// The starting forces of eight houses on the four-player demo map (start
// points, base vehicles, budgeted forces), against putting the same objects
// down at the same places with Place_On_Map alone. Reports "time_ratio"
// (the forces over the plain placing); each side takes its objects away
// again inside its own timing.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ai/house.h"
#include "rules/house_type.h"
#include "app/globals.h"
#include "content/content_gen.h"
#include "net/modes/game_mode.h"
#include "net/session/session.h"
#include "objects/core/techno.h"
#include "objects/core/techno_type.h"
#include "objects/units/infantry.h"
#include "scenario/scenario.h"
#include "time_ratio.h"
#include "world/test_world.h"

namespace {

// Runs the starting forces once to record what was made and where, clears the map, then times two
// ways of putting such a set down: Start_Forces itself and a loop over the record. The random
// generator is seeded with 5 before the recorded run and again before each timed one, so that the
// timed forces match the record. Both sides end with Take_Away, which clears vehicles and infantry
// for the next run.
constexpr int32_t HOUSES = 8;

// The map with the three playing countries' houses; the others are made
// beside them.
std::string Three_Houses()
{
    std::string text = content::Standard_World("demo4");
    // The houses go in after the first line. If the text had no newline, npos + 1 would wrap to 0
    // and they would go in at the start.
    text.insert(text.find('\n') + 1,
                "house Azure country=Azure credits=0 control=player\n"
                "house Crimson country=Crimson credits=0 control=computer\n"
                "house Cobalt country=Cobalt credits=0 control=computer\n");
    return text;
}

// What is needed to make an object again, kept because Take_Away removes the recorded objects
// before the timing starts. The type and house are borrowed pointers and have to stay alive
// throughout.
struct Placed {
    TechnoTypeClass* Type;
    HouseClass* House;
    Coordinate Coord;
};

void Take_Away(TestWorld& world)
{
    world.Clear_Vehicles();
    world.Clear_Infantry();
}

void BM_Generate_Units_Against_Place_On_Map(benchmark::State& state)
{
    TestWorld world = TestWorld::From_Text(Three_Houses());
    if (!world.Loaded()) {
        state.SkipWithError(world.Error().c_str());
        return;
    }
    HouseTypeClass* const countries[] = {world.House("Azure")->Type, world.House("Crimson")->Type,
                                         world.House("Cobalt")->Type};
    // The countries go round: houses 3 to 7 get Azure, Crimson, Cobalt, Azure and Crimson.
    for (int32_t i = 3; i < HOUSES; ++i) {
        new HouseClass(countries[i % 3]);
    }
    MultiplayerBattle battle(WideString(), WideString(), "", "standard", true, 1);
    world.Set_Player(Houses[0]);
    world.Session_Setup(GAME_SKIRMISH, 1, 1, 7);
    Session.GameMode = &battle;
    Session.Options.UnitCount = 10;
    Session.Options.Bases = true;

    Scen->RandomNumber = R250RandomClass(5);
    if (!world.Start_Forces()) {
        state.SkipWithError("the starting forces failed");
        return;
    }
    std::vector<Placed> placed;
    for (int32_t i = 0; i < Units.Count(); ++i) {
        placed.push_back({Units[i]->Techno_Type_Class(), Units[i]->Owner, Units[i]->Coord});
    }
    for (int32_t i = 0; i < Infantry.Count(); ++i) {
        placed.push_back({Infantry[i]->Techno_Type_Class(), Infantry[i]->Owner, Infantry[i]->Coord});
    }
    Take_Away(world);
    int32_t started = 0;
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        // A house counts as started when its base centre differs from a default Coordinate; the
        // comparison adds 1 or 0.
        started += !(Houses[i]->BaseCenter == Coordinate());
    }
    if (started != HOUSES) {
        state.SkipWithError("a house has no start point");
        return;
    }
    state.counters["objects"] = double(placed.size());

    Time_Ratio(
        state,
        [&] {
            Scen->RandomNumber = R250RandomClass(5);
            benchmark::DoNotOptimize(world.Start_Forces());
            Take_Away(world);
        },
        [&] {
            for (const Placed& object : placed) {
                ObjectClass* const made = object.Type->Create_One_Of(object.House);
                benchmark::DoNotOptimize(made->Place_On_Map(object.Coord, 0));
            }
            Take_Away(world);
        });
}
BENCHMARK(BM_Generate_Units_Against_Place_On_Map)->Unit(benchmark::kMillisecond);

}  // namespace
