/*
 * Checks how players and computer slots choose countries and colours, and how random choices
 * become real ones before a game. A choice keeps its mode beside its value, so tests look at both
 * the raw fields and the getters. Players, options and game mode live in the global session, which
 * TearDown resets, while a test that changes the country registry or the session's own choice
 * restores that itself. Draws are repeated from a fixed seed, since machines in one game must
 * reach the same result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

#include "app/globals.h"
#include "net/modes/game_mode.h"
#include "net/session/session.h"
#include "rules/house_type.h"
#include "scenario/scenario.h"
#include "world/child_trail.h"
#include "world/test_world.h"

namespace {

class SessionChoices : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        for (int32_t i = 0; i < HouseTypeRegistry.Count(); ++i) {
            // A country is offered when it is marked for multiplayer and not passive. This is
            // noted before a test body can alter the registry.
            Playable.push_back(HouseTypeRegistry[i]->Multiplay && !HouseTypeRegistry[i]->MultiplayPassive);
        }
    }
    void TearDown() override
    {
        Clear_Pointer_List(Session.Players);
        Session.Options = SessionOptions{};
        // One test points this at a mode on its own stack, which is gone by the time TearDown
        // runs.
        Session.GameMode = nullptr;
    }
    // The session's list holds the new player until TearDown clears it; the returned pointer is
    // good until then.
    NodeNameType* Add_Player(int32_t country, int32_t color)
    {
        NodeNameType* player = new NodeNameType;
        player->Set_Country(country);
        player->Set_Color(color);
        Session.Players.Add(player);
        return player;
    }
    bool Playable_Country(int32_t index) const
    {
        // The range check comes first, so -1 from a failed draw answers false instead of indexing
        // the vector.
        return index >= 0 && index < int32_t(Playable.size()) && Playable[size_t(index)];
    }

    TestWorld World{"tiny"};
    std::vector<bool> Playable;
};

TEST_F(SessionChoices, AChoiceReadsRandomWhileItsModeIsRandom)
{
    NodeNameType player;
    player.Set_Color(CHOICE_RANDOM);
    EXPECT_EQ(player.Color, -1);
    EXPECT_EQ(player.Get_Color(), CHOICE_RANDOM);
    EXPECT_EQ(player.Get_Drawn_Color(), CHOICE_RANDOM);
    // A random colour already drawn counts as that colour where taken
    // colours are counted.
    player.Color = 3;
    EXPECT_EQ(player.Get_Color(), CHOICE_RANDOM);
    EXPECT_EQ(player.Get_Drawn_Color(), 3);
    player.Set_Country(CHOICE_RANDOM);
    // A random country leaves 0 in the field, where a random colour leaves -1. 0 is also a real
    // country, so only the mode tells the two apart.
    EXPECT_EQ(player.Country, 0);
    EXPECT_EQ(player.Get_Country(), CHOICE_RANDOM);
    player.Set_Country(4);
    EXPECT_EQ(player.Get_Country(), 4);
    EXPECT_EQ(player.CountryMode, CHOICE_CHOSEN);

    const struct {
        int32_t Value;
        bool PickNow;
    } cases[] = {{5, false}, {5, true}, {CHOICE_RANDOM, false}, {CHOICE_RANDOM, true}};
    for (const auto& c : cases) {
        Session.Set_Country(c.Value, c.PickNow);
        Session.Set_Color(c.Value, c.PickNow);
        // The preferred choice follows the current one, both in value and in mode.
        EXPECT_EQ(Session.House, Session.PrefHouse);
        EXPECT_EQ(Session.HouseMode, Session.PrefHouseMode);
        EXPECT_EQ(Session.ColorIdx, Session.PrefColor);
        EXPECT_EQ(Session.ColorIdxMode, Session.PrefColorMode);
        if (c.Value != CHOICE_RANDOM) {
            EXPECT_EQ(Session.Get_Country(), 5);
            EXPECT_EQ(Session.Get_Color(), 5);
            continue;
        }
        // Drawn or not, the choice stays marked random.
        EXPECT_EQ(Session.Get_Country(), CHOICE_RANDOM) << c.PickNow;
        EXPECT_EQ(Session.Get_Color(), CHOICE_RANDOM) << c.PickNow;
        if (c.PickNow) {
            EXPECT_TRUE(Playable_Country(Session.House)) << Session.House;
            EXPECT_GE(Session.ColorIdx, 0);
            EXPECT_LT(Session.ColorIdx, 8);
        } else {
            // The 5 from the earlier cases must be gone: an undrawn random choice resets the value
            // to 0.
            EXPECT_EQ(Session.House, 0);
            EXPECT_EQ(Session.ColorIdx, 0);
        }
    }
    // TearDown leaves the session's own country and colour alone, so the test ends on fixed
    // choices.
    Session.Set_Country(0, false);
    Session.Set_Color(2, false);
}

TEST_F(SessionChoices, TakenColoursArePlayersDrawnColoursAndComputerSlots)
{
    Add_Player(0, 1);
    NodeNameType* random = Add_Player(0, CHOICE_RANDOM);
    Session.Options.AISlotColor[6] = 4;
    EXPECT_TRUE(Session.Is_Color_Taken(1));
    EXPECT_TRUE(Session.Is_Color_Taken(4));
    EXPECT_FALSE(Session.Is_Color_Taken(5));
    // A player still waiting for a colour takes none, so the random mark itself is never taken.
    EXPECT_FALSE(Session.Is_Color_Taken(CHOICE_RANDOM));
    random->Color = 5;
    EXPECT_TRUE(Session.Is_Color_Taken(5));
    // Colours 1, 4 and 5 are taken, which leaves 0, 2, 3, 6 and 7. Many draws make a wrong pick
    // likely to show.
    for (int32_t i = 0; i < 100; ++i) {
        const int32_t color = Random_Free_Color();
        EXPECT_TRUE(color != 1 && color != 4 && color != 5 && color >= 0 && color < 8) << color;
    }
}

// Every colour taken, or no country offered: the draws end, with the lowest
// free colour or the first playable country when one is left.
TEST_F(SessionChoices, RandomPicksEndWhenNothingOrLittleQualifies)
{
    for (int32_t color = 0; color < 8; ++color) {
        Session.Options.AISlotColor[color] = color;
    }
    EXPECT_EQ(Random_Free_Color(), -1);
    Session.Set_Color(CHOICE_RANDOM, true);
    EXPECT_EQ(Session.ColorIdx, -1);
    EXPECT_EQ(Session.Get_Color(), CHOICE_RANDOM);
    // Slot 6 held colour 6, so that is now the one free colour and the only possible result.
    Session.Options.AISlotColor[6] = CHOICE_RANDOM;
    EXPECT_EQ(Random_Free_Color(), 6);
    Session.Set_Color(2, false);

    std::vector<std::pair<bool, bool>> kept;
    for (int32_t i = 0; i < HouseTypeRegistry.Count(); ++i) {
        // The registry is shared with later tests, so both marks of every country are saved here
        // and written back below. The checks in between are EXPECTs, which do not leave the test
        // early.
        kept.emplace_back(HouseTypeRegistry[i]->Multiplay, HouseTypeRegistry[i]->MultiplayPassive);
        HouseTypeRegistry[i]->Multiplay = false;
    }
    EXPECT_EQ(Random_Multiplayer_Country(), -1);
    // With no country to draw the call reports failure, yet the choice still reads as random.
    EXPECT_FALSE(Session.Set_Country(CHOICE_RANDOM, true));
    EXPECT_EQ(Session.Get_Country(), CHOICE_RANDOM);
    Add_Player(CHOICE_RANDOM, 0);
    EXPECT_FALSE(Session.Resolve_Random_Choices());
    const int32_t last = HouseTypeRegistry.Count() - 1;
    HouseTypeRegistry[last]->Multiplay = true;
    HouseTypeRegistry[last]->MultiplayPassive = false;
    EXPECT_EQ(Random_Multiplayer_Country(), last);
    for (int32_t i = 0; i < HouseTypeRegistry.Count(); ++i) {
        std::tie(HouseTypeRegistry[i]->Multiplay, HouseTypeRegistry[i]->MultiplayPassive) = kept[size_t(i)];
    }
    Session.Set_Country(0, false);
}

// Two random players and three random computer slots, resolved from a seed:
// the countries, colours and the generator's next value.
std::vector<uint32_t> Resolve_From_Seed(uint32_t seed)
{
    // Starts from an empty session each time, so a repeated run depends on the seed alone.
    Clear_Pointer_List(Session.Players);
    Session.Options = SessionOptions{};
    for (int32_t i = 0; i < 3; ++i) {
        NodeNameType* player = new NodeNameType;
        // Player 1 keeps a fixed country 1 and colour 0, which the draws for the others have to
        // respect.
        player->Set_Country(i == 1 ? 1 : CHOICE_RANDOM);
        player->Set_Color(i == 1 ? 0 : CHOICE_RANDOM);
        Session.Players.Add(player);
    }
    for (const int32_t slot : {2, 3, 5}) {
        Session.Options.AISlotKind[slot] = 1;
        Session.Options.AISlotCountry[slot] = CHOICE_RANDOM;
        Session.Options.AISlotColor[slot] = CHOICE_RANDOM;
    }
    Scen->RandomNumber = R250RandomClass(seed);
    // Layout: the result at 0, country and colour of the three players at 1 to 6, those of the
    // eight slots at 7 to 22, and the generator's next value at 23.
    std::vector<uint32_t> trail;
    trail.push_back(Session.Resolve_Random_Choices() ? 1 : 0);
    for (int32_t i = 0; i < Session.Players.Count(); ++i) {
        trail.push_back(uint32_t(Session.Players[i]->Get_Country()));
        trail.push_back(uint32_t(Session.Players[i]->Get_Color()));
    }
    for (int32_t slot = 0; slot < SessionOptions::SLOTS; ++slot) {
        trail.push_back(uint32_t(Session.Options.AISlotCountry[slot]));
        trail.push_back(uint32_t(Session.Options.AISlotColor[slot]));
    }
    // The next value also shows how many numbers were drawn: two runs with equal picks but a
    // different count of draws would differ here.
    trail.push_back(Scen->RandomNumber());
    return trail;
}

TEST_F(SessionChoices, RandomChoicesResolveAlikeOnEveryMachine)
{
    const std::vector<uint32_t> first = Resolve_From_Seed(77);
    ASSERT_EQ(first[0], 1u);
    std::vector<int32_t> colors;
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(Playable_Country(int32_t(first[1 + 2 * i]))) << i;
        colors.push_back(int32_t(first[2 + 2 * i]));
    }
    for (int32_t slot = 0; slot < 8; ++slot) {
        const int32_t country = int32_t(first[7 + 2 * slot]);
        const int32_t color = int32_t(first[8 + 2 * slot]);
        if (slot == 2 || slot == 3 || slot == 5) {
            EXPECT_TRUE(Playable_Country(country)) << slot;
            colors.push_back(color);
        } else {
            // Slots that asked for nothing stay at -1, which survives the trip through uint32_t
            // and back.
            EXPECT_EQ(country, -1);
            EXPECT_EQ(color, -1);
        }
    }
    std::sort(colors.begin(), colors.end());
    // Sorting puts equal colours side by side, so adjacent_find catches any repeat among the six,
    // and the ends give the lowest and highest.
    EXPECT_EQ(std::adjacent_find(colors.begin(), colors.end()), colors.end()) << "each colour once";
    EXPECT_GE(colors.front(), 0);
    EXPECT_LT(colors.back(), 8);

    EXPECT_EQ(Resolve_From_Seed(77), first);
    const auto child = Trail_From_Child([] { return Resolve_From_Seed(77); });
    ASSERT_TRUE(child.has_value());
    EXPECT_EQ(*child, first);
    // Another seed must change the trail; otherwise the equal runs above would prove nothing.
    EXPECT_NE(Resolve_From_Seed(78), first);
}

// A mode that picks its own countries for humans and computers.
class PickingMode : public MultiplayerGameMode {
public:
    PickingMode()
        : MultiplayerGameMode(WideString(u"Pick"), WideString(u""), Kstring("PICK.INI"), Kstring(""), true, 9)
    {
    }
    // Different fixed answers for humans and computers, so a mix-up of the two calls would show.
    int32_t Choose_Player_House() override { return 1; }
    int32_t Choose_AI_House() override { return 2; }
};

TEST_F(SessionChoices, TheGameModeChoosesRandomCountries)
{
    PickingMode mode;
    Session.GameMode = &mode;
    NodeNameType* human = Add_Player(CHOICE_RANDOM, 3);
    NodeNameType* chosen = Add_Player(4, 5);
    Session.Options.AISlotCountry[4] = CHOICE_RANDOM;
    // Country 0 is a real choice and must not be replaced as if it were unset.
    Session.Options.AISlotCountry[5] = 0;
    ASSERT_TRUE(Session.Resolve_Random_Choices());
    EXPECT_EQ(human->Get_Country(), 1);
    EXPECT_EQ(human->Get_Color(), 3);
    EXPECT_EQ(chosen->Get_Country(), 4);
    EXPECT_EQ(Session.Options.AISlotCountry[4], 2);
    EXPECT_EQ(Session.Options.AISlotCountry[5], 0);
}

TEST_F(SessionChoices, ComputerSlotsResetAndTheGeneratedMapIsKnownByName)
{
    Session.Options.AIPlayers = 3;
    Session.Options.AISlotKind[1] = 0;
    Session.Options.AISlotCountry[1] = 2;
    Session.Options.AISlotColor[7] = CHOICE_RANDOM;
    // Clears the count of computer players and sets each slot's country and colour to -1,
    // including slot 7's random mark.
    Session.Reset_AI_Slots();
    EXPECT_EQ(Session.Options.AIPlayers, 0);
    EXPECT_EQ(Session.Options.AISlotKind[1], 0);
    for (int32_t slot = 0; slot < 8; ++slot) {
        EXPECT_EQ(Session.Options.AISlotCountry[slot], -1);
        EXPECT_EQ(Session.Options.AISlotColor[slot], -1);
    }

    for (const auto& [file, random] : {std::pair{"RandMap.Sed", true}, std::pair{"RANDMAP.SED", true},
                                       std::pair{"RandMap.Sed2", false}, std::pair{"", false},
                                       std::pair{"DEMO2.MAP", false}}) {
        std::strcpy(Session.ScenarioFile, file);
        EXPECT_EQ(Session.Is_Random_Map(), random) << file;
    }
    // TearDown does not touch the scenario name, so it is emptied here.
    Session.ScenarioFile[0] = '\0';
}

}  // namespace
