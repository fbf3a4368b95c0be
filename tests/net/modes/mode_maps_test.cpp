/*
 * Checks which maps a game mode accepts and which one it picks first. Make_Mode and Map build
 * modes and missions in memory, so a case varies just the filter word, the random-map switch and
 * the map's own list. The second test goes through the global Session.Scenarios, which there
 * points at local missions.
 */
#include <gtest/gtest.h>

#include <memory>

#include "net/modes/game_mode.h"
#include "net/session/map_list.h"
#include "net/session/session.h"

namespace {

template <typename Mode>
std::unique_ptr<Mode> Make_Mode(const char* filter, bool random_maps)
{
    return std::make_unique<Mode>(WideString(u"m"), WideString(u"d"), Kstring(), Kstring(filter), random_maps, 1);
}

MultiMission Map(const char* file, std::initializer_list<const char*> modes)
{
    MultiMission map(file, u"map", nullptr, true);
    for (const char* mode : modes) {
        map.GameModes.Add(Kstring(mode));
    }
    return map;
}

// A generated map follows the random-map switch; any other map must list
// the mode's filter word ("standard" when it lists none).
TEST(ModeMaps, AMapIsAllowedByItsModesOrAsARandomMapBySwitch)
{
    auto battle = Make_Mode<MultiplayerBattle>("standard", true);
    auto closed = Make_Mode<MultiplayerBattle>("standard", false);
    auto siege = Make_Mode<MultiplayerSiege>("siege", true);
    const MultiMission plain = Map("PLAIN.MAP", {});
    const MultiMission listed = Map("LISTED.MAP", {"siege", "unholy"});
    // Listing siege shows that the list has no say for a generated map: battle accepts it
    // unlisted, siege refuses it although listed.
    const MultiMission random = Map("randmap.sed", {"siege"});
    const struct {
        const char* Name;
        MultiplayerGameMode* Mode;
        const MultiMission* Map;
        bool Allowed;
    } cases[] = {
        {"no list, standard", battle.get(), &plain, true},
        {"no list, another word", siege.get(), &plain, false},
        {"listed", siege.get(), &listed, true},
        {"not listed", battle.get(), &listed, false},
        {"random, switch on", battle.get(), &random, true},
        {"random, switch off", closed.get(), &random, false},
        {"random, siege never", siege.get(), &random, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.Mode->Is_Map_Allowed(*c.Map), c.Allowed) << c.Name;
    }
}

TEST(ModeMaps, TheFirstAllowedMapIsItsIndexInTheMapList)
{
    auto siege = Make_Mode<MultiplayerSiege>("siege", true);
    // If this mixed-case name were not recognised as a generated map, its siege entry would make
    // the answer 0 instead of -1.
    MultiMission random = Map("RandMap.Sed", {"siege"});
    MultiMission plain = Map("PLAIN.MAP", {});
    MultiMission listed = Map("LISTED.MAP", {"siege"});
    Session.Scenarios.Add(&random);
    Session.Scenarios.Add(&plain);
    EXPECT_EQ(siege->First_Allowed_Map(), -1);
    Session.Scenarios.Add(&listed);
    // Refused maps keep their places in the count: random is 0, plain is 1, listed is 2.
    EXPECT_EQ(siege->First_Allowed_Map(), 2);
    // The list holds addresses of locals, so it must be emptied before they go out of scope.
    Session.Scenarios.Clear();
}

}  // namespace
