/*
 * Checks which technos the game map's walks visit when they apply sight, retract it or make the
 * ground layer look again. The fixture puts four technos into play and swaps the ScreenRows hooks
 * for ones that write a line into Calls. The tests compare that list whole, so a missing, extra or
 * misplaced call fails. Calls has to be emptied before each walk. Hooks, techno list and rule are
 * global, so the destructor puts them back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "display/mouse.h"
#include "display/screen_rows.h"
#include "objects/core/game_flags.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

// What the walks asked of which techno, as "name step arguments".
std::vector<std::string> Calls;
// Runs parallel to Names and is filled by the fixture. The hooks capture nothing, so they
// recognise a techno through it: 1 is the own base, 3 the enemy base.
const TechnoClass* Named[4];
const char* const Names[4] = {"tank", "own base", "ally base", "enemy base"};

std::string Name_Of(const TechnoClass& techno)
{
    for (int32_t i = 0; i < 4; ++i) {
        if (Named[i] == &techno) {
            return Names[i];
        }
    }
    return "?";
}

// A techno whose sight pass is noted.
class SeeingTechno : public TestTechno {
public:
    using TestTechno::TestTechno;
    // Keeps both arguments, since the ground walk passes its value in a different one for units
    // and for buildings.
    void Reveal_Around(int32_t a, int32_t b) override
    {
        Calls.push_back(Name_Of(*this) + " sight " + std::to_string(a) + " " + std::to_string(b));
    }
};

class SightWalkTest : public ::testing::Test {
protected:
    SightWalkTest()
    {
        World.Clear_Vehicles();
        Calls.clear();
        // Allied while the scenario sets up, whoever else is in play.
        ++ScenarioInit;
        Crimson->Make_Ally(Azure, false);
        --ScenarioInit;
        SeeingTechno* all[] = {&Tank, &OwnBase, &AllyBase, &EnemyBase};
        for (int32_t i = 0; i < 4; ++i) {
            Named[i] = all[i];
            // ID is negative for a techno that is not listed. A second entry would be walked as
            // well and double its lines in Calls.
            if (Technos.ID(all[i]) < 0) {
                Technos.Add(all[i]);
            }
            all[i]->IsActive = true;
            all[i]->InLimbo = false;
        }
        ScreenRows.Techno_Sight_On = [](TechnoClass& techno) { return &techno != Named[1]; };
        ScreenRows.Techno_Sight_Range = [](TechnoClass&) { return 4; };
        ScreenRows.Techno_Area_Effect = [](TechnoClass& techno) { return &techno == Named[3]; };
        ScreenRows.Reveal_Remembered = [](TechnoClass& techno, int32_t, int32_t value, int32_t, int32_t) {
            Calls.push_back(Name_Of(techno) + " apply " + std::to_string(value));
        };
        ScreenRows.Unreveal_Remembered = [](TechnoClass& techno, int32_t, int32_t value, int32_t, int32_t) {
            Calls.push_back(Name_Of(techno) + " retract " + std::to_string(value));
        };
        ScreenRows.Apply_Area_Effect = [](TechnoClass& techno) { Calls.push_back(Name_Of(techno) + " effect"); };
        ScreenRows.Retract_Area_Effect = [](TechnoClass& techno) {
            Calls.push_back(Name_Of(techno) + " effect off");
        };
    }
    // Runs before the members are destroyed, so the global list loses these pointers while the
    // technos still exist.
    ~SightWalkTest() override
    {
        for (const TechnoClass* techno : Named) {
            Technos.Delete(const_cast<TechnoClass*>(techno));
        }
        ScreenRows = ScreenChainRows{};
        Rules->AllyReveal = true;
    }

    // Members are built in this order: the houses and types come out of World, and the technos
    // need both.
    TestWorld World{"tiny"};
    HouseClass* Azure = World.House("Azure");
    HouseClass* Crimson = World.House("Crimson");
    UnitTypeClass* TankType = World.Type<UnitTypeClass>("TANK");
    BuildingTypeClass* Power = World.Type<BuildingTypeClass>("POWER");
    SeeingTechno Tank{TankType, Azure};
    SeeingTechno OwnBase{Power, Azure, RTTI_BUILDING};
    SeeingTechno AllyBase{Power, Crimson, RTTI_BUILDING};
    SeeingTechno EnemyBase{Power, nullptr, RTTI_BUILDING};
};

TEST_F(SightWalkTest, TechnosApplyAndRetractWhatTheySeeForThePlayer)
{
    ASSERT_EQ(PlayerPtr, Azure);
    ASSERT_TRUE(Crimson->Is_Ally(Azure));
    ASSERT_EQ(AllyBase.Owner_House(), Crimson);
    struct Case {
        bool AllyReveal;
        bool SkipBuildings;
        std::vector<std::string> Apply, Retract;
    };
    // The 7 handed to the walk reaches only the allied base; the tank gets 0. The own base is
    // missing because its sight is off, and the enemy base shows its area effect without any
    // sight. Skipping buildings drops the effect as well.
    for (const Case& c : {
             Case{true, false, {"tank apply 0", "ally base apply 7", "enemy base effect"},
                  {"tank retract 0", "ally base retract 7", "enemy base effect off"}},
             Case{false, false, {"tank apply 0", "enemy base effect"}, {"tank retract 0", "enemy base effect off"}},
             Case{true, true, {"tank apply 0"}, {"tank retract 0"}},
         }) {
        Rules->AllyReveal = c.AllyReveal;
        Calls.clear();
        GameMap.Refresh_Objects(c.SkipBuildings, 7);
        EXPECT_EQ(Calls, c.Apply) << c.AllyReveal << c.SkipBuildings;
        Calls.clear();
        GameMap.Retract_Objects(c.SkipBuildings, 7);
        EXPECT_EQ(Calls, c.Retract) << c.AllyReveal << c.SkipBuildings;
    }

    // In limbo: left alone.
    Tank.InLimbo = true;
    // With buildings skipped only the tank could leave a note, so an empty list is down to limbo.
    Calls.clear();
    GameMap.Refresh_Objects(true, 7);
    EXPECT_TRUE(Calls.empty());
}

TEST_F(SightWalkTest, GroundObjectsLookAgain)
{
    LayerClass& ground = DisplayClass::Layer[LAYER_GROUND];
    for (SeeingTechno* techno : {&Tank, &OwnBase, &AllyBase, &EnemyBase}) {
        ground.Add(techno);
    }
    struct Case {
        bool AllyReveal;
        bool SkipBuildings;
        std::vector<std::string> Calls;
    };
    // The walk's 3 arrives as the tank's second argument but as a building's first.
    for (const Case& c : {
             // The own base's sight is off: it answers as an allied base.
             Case{true, false, {"tank sight 0 3", "own base sight 3 0", "ally base sight 3 0"}},
             Case{false, false, {"tank sight 0 3"}},
             Case{true, true, {"tank sight 0 3"}},
         }) {
        Rules->AllyReveal = c.AllyReveal;
        Calls.clear();
        GameMap.Refresh_Ground_Objects(c.SkipBuildings, 3);
        EXPECT_EQ(Calls, c.Calls) << c.AllyReveal << c.SkipBuildings;
    }
    Tank.IsActive = false;
    Calls.clear();
    GameMap.Refresh_Ground_Objects(true, 3);
    EXPECT_TRUE(Calls.empty());
    // The layer is static and outlives the fixture, so it must not keep pointers to its technos.
    ground.Clear();
}

}  // namespace
