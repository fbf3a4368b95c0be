// The ground layer's kept sort keys through a fight: every object kind that
// moves, turns up or goes away must tell its layer when its key changes.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "app/class_factories.h"
#include "app/globals.h"
#include "map/cell.h"
#include "map/map.h"
#include "display/display.h"
#include "game/logic.h"
#include "objects/core/mission_type.h"
#include "objects/core/techno.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {

// Each logic object's AI in turn, the keys checked after each; then a whole
// frame. False, with `error`, at the first kept key that is not its entry's
// Sort_Y. `kinds` gathers the kinds whose AI ran.
bool Checked_Frame(TestWorld& world, std::set<int32_t>& kinds, std::string& error)
{
    const LayerClass& ground = DisplayClass::Layer[LAYER_GROUND];
    for (int32_t i = 0; i < Logic.Count(); ++i) {
        ObjectClass* const object = Logic[i];
        const int32_t kind = int32_t(object->Get_RTTI());
        kinds.insert(kind);
        object->AI();
        if (!ground.Keys_Kept()) {
            error = "the keys are no longer kept after the AI of kind " + std::to_string(kind);
            return false;
        }
        if (!ground.Kept_Keys_Agree()) {
            error = "a key changed untold in the AI of kind " + std::to_string(kind);
            return false;
        }
    }
    world.Frame(1);
    if (!ground.Keys_Kept() || !ground.Kept_Keys_Agree()) {
        error = "a key changed untold in a frame";
        return false;
    }
    return true;
}

// The ground layer's entries by their keys now.
std::map<const ObjectClass*, int32_t> Ground_Keys()
{
    std::map<const ObjectClass*, int32_t> keys;
    const LayerClass& ground = DisplayClass::Layer[LAYER_GROUND];
    for (int32_t i = 0; i < ground.Count(); ++i) {
        if (ground[i] != nullptr) {
            keys[ground[i]] = ground[i]->Sort_Y();
        }
    }
    return keys;
}

void Check_Frames(TestWorld& world, const char* name, int32_t frames, size_t least_kinds, int32_t least_moved)
{
    // The keys are kept from the first Sort on.
    DisplayClass::Layer[LAYER_GROUND].Sort();
    const std::map<const ObjectClass*, int32_t> before = Ground_Keys();
    std::set<int32_t> kinds;
    std::string error;
    for (int32_t frame = 0; frame < frames; ++frame) {
        ASSERT_TRUE(Checked_Frame(world, kinds, error)) << name << " frame " << frame << ": " << error;
    }
    EXPECT_GE(kinds.size(), least_kinds) << name << ": the kinds that ran";
    int32_t moved = 0;
    for (const auto& [object, key] : Ground_Keys()) {
        const auto was = before.find(object);
        moved += was != before.end() && was->second != key ? 1 : 0;
    }
    EXPECT_GE(moved, least_moved) << name << ": the objects whose keys changed among " << before.size();
}

TEST(LayerKeys, EveryMoverTellsItsLayer)
{
    Register_Class_Factories();
    {
        TestWorld world("battle");
        ASSERT_TRUE(world.Loaded()) << world.Error();
        Scen->RandomNumber = R250RandomClass(3);
        for (int32_t i = 0; i < Technos.Count(); ++i) {
            Technos[i]->Assign_Mission(MISSION_HUNT, true);
        }
        Check_Frames(world, "battle", 400, 3, 10);
    }
    {
        TestWorld world = TestWorld::Start_Skirmish("demo4", 4);
        ASSERT_TRUE(world.Loaded()) << world.Error();
        // The starting vehicles drive off toward the middle of the map.
        const Cell middle(TheMap.MapRect.X + TheMap.MapRect.Width, TheMap.MapRect.Y + TheMap.MapRect.Width / 2);
        for (int32_t i = 0; i < Technos.Count(); ++i) {
            if (Technos[i]->IsFoot) {
                Technos[i]->Assign_Mission(MISSION_MOVE, false);
                Technos[i]->Assign_Destination(TheMap[middle], true);
            }
        }
        Check_Frames(world, "skirmish", 300, 1, 3);
    }
    Revoke_Class_Factories();
}

}  // namespace
