// Starting a scenario: the names it accepts, seed files, the opening movie,
// the preparation for play (tags, win blocks, ore twinkles, the blink
// timing) and the session options that skirmish saves carry.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "display/tactical.h"
#include "game/logic_blink.h"
#include "game/game_loop.h"
#include "graphics/movie/movie_play.h"
#include "io/file/cd_file.h"
#include "io/text/string_table.h"
#include "map/cell.h"
#include "net/session/session.h"
#include "objects/core/core_objects.h"
#include "objects/core/game_flags.h"
#include "objects/core/save_game.h"
#include "objects/effects/anim.h"
#include "platform/win32/message_box.h"
#include "rules/anim_type.h"
#include "rules/rules.h"
#include "scenario/scenario.h"
#include "scenario/scenario_file.h"
#include "scenario/scenario_start.h"
#include "scenario/tag.h"
#include "scenario/tag_type.h"
#include "trigger_fixture.h"
#include "world/test_world.h"

namespace {

// The list sits in a function so that Record_Box, a plain function with no state of its own, can
// reach the same storage as the tests. It lives for the whole run, so SetUp has to empty it.
std::vector<std::string>& Boxes()
{
    static std::vector<std::string> boxes;
    return boxes;
}

// Stands in for the real message box and returns 1 at once, so no test waits for a user. A null
// text is stored as an empty string, which keeps the number of entries equal to the number of
// boxes asked for.
int32_t Record_Box(HWND, const char* text, const char*, uint32_t)
{
    Boxes().push_back(text != nullptr ? text : "");
    return 1;
}

// Holds movie numbers, not names. A test that knows a movie by name has to turn it into a number
// with Movie_From_Name before comparing.
std::vector<int32_t>& Movies()
{
    static std::vector<int32_t> movies;
    return movies;
}

std::vector<std::string>& Themes()
{
    static std::vector<std::string> themes;
    return themes;
}

// Records the boxes, movies and themes of a start; puts the rows back.
class StartTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The scenario object is made once and stays for later tests, because TearDown does not
        // delete it. A test must therefore not count on a fresh Scen, only on the three lists
        // being empty.
        if (Scen == nullptr) {
            Scen = new ScenarioClass();
        }
        Boxes().clear();
        Movies().clear();
        Themes().clear();
        Set_Message_Box_Handler(Record_Box);
        // The handlers capture nothing and reach their lists through Movies and Themes. No movie
        // plays, so a start runs straight on to its next step.
        ScenarioStartRows.Play_Movie = [](int32_t number, int32_t, bool, bool, bool) {
            Movies().push_back(number);
        };
        ScenarioStartRows.Play_Theme = [](const char* name) { Themes().push_back(name); };
    }
    void TearDown() override
    {
        // Assigning a fresh table puts back every row at once, including Generate_From_Seed, which
        // one test replaces on its own.
        ScenarioStartRows = ScenarioStartRowTable();
        Set_Message_Box_Handler(nullptr);
        Session.Type = GAME_NORMAL;
    }
};

TEST(ScenarioNames, SeedFilesEndInSedInAnyCase)
{
    // The refused names each break the rule differently: X.SED.MAP has the extension in the
    // middle, X.SEDX carries one letter too many, and SED has no dot.
    for (const auto& [name, seed] : {std::pair{"RANDMAP.SED", true}, std::pair{"randmap.sed", true},
                                     std::pair{"RandMap.SeD", true}, std::pair{"X.SED.MAP", false},
                                     std::pair{"X.SEDX", false}, std::pair{"SED", false}}) {
        EXPECT_EQ(Is_Seed_File_Name(name), seed) << name;
    }
}

// A refused name takes the unreadable-scenario path: the box, false, and
// the loading state undone.
TEST_F(StartTest, ARefusedNameFailsAsAnUnreadableScenario)
{
    char text[200];
    // The expected text is fetched from the string table instead of being spelled out, so the test
    // holds for whatever wording is loaded. The count of 199 is one below the buffer size, which
    // leaves room for the terminator.
    Wide_To_Narrow(text, StringTable_Fetch("TXT_UNABLE_READ_SCENARIO", __FILE__, __LINE__), 199);
    // Sixty letters and the four of the extension make 64 characters. The extension itself is a
    // good one, so length is the only ground for refusing this name.
    const std::string too_long = std::string(60, 'A') + ".MAP";
    // The other four names cover a step to the parent folder, an absolute path, a backslash and a
    // wrong extension. The list is cleared for each name, so every refusal has to show exactly one
    // box by itself.
    for (const char* name : {"../x.map", "/etc/x.map", "a\\b.map", "notes.txt", too_long.c_str()}) {
        Boxes().clear();
        // ScenarioInit is compared with its value before the call, not with zero, because it is a
        // nesting count that may already be raised. A failed read has to lower it as often as it
        // raised it.
        const int32_t nesting = ScenarioInit;
        EXPECT_FALSE(Read_Scenario(name)) << name;
        EXPECT_EQ(Boxes(), std::vector<std::string>{text}) << name;
        EXPECT_EQ(ScenarioInit, nesting) << name;
        EXPECT_FALSE(Scen->LoadingScenario) << name;
    }
    Boxes().clear();
    // The same refusal seen through Start_Scenario. One box means the failure is reported once and
    // not again by the outer call, and the empty movie list shows that nothing plays for a
    // scenario that cannot be read.
    EXPECT_FALSE(Start_Scenario("../up.map", false, -1));
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(Movies().empty());
}

// A seed file goes to the map generator, never to the scenario reader;
// until the generator is there it cannot be read.
TEST_F(StartTest, ASeedFileIsGeneratedOrUnreadable)
{
    EXPECT_FALSE(Read_Scenario("RandMap.sed"));
    // IsRandom tells which kind of name was asked for, not whether the map came about: it is true
    // here although the read failed.
    EXPECT_TRUE(Scen->IsRandom);
    EXPECT_EQ(Boxes().size(), 1u);

    // Static storage lets the handler below write to the string without capturing it. It keeps its
    // value between calls, so it is emptied before the last check.
    static std::string asked;
    ScenarioStartRows.Generate_From_Seed = [](const char* name) {
        asked = name;
        return false;
    };
    EXPECT_FALSE(Read_Scenario("RANDMAP.SED"));
    // The generator gets the name as it was given, and its false answer becomes the result of
    // Read_Scenario.
    EXPECT_EQ(asked, "RANDMAP.SED");

    // Only the last extension counts: this one goes to the reader.
    asked.clear();
    // IsRandom is still true from the seed file before, so the false below shows that a read of an
    // ordinary name clears it.
    EXPECT_FALSE(Read_Scenario("X.SED.MAP"));
    EXPECT_FALSE(Scen->IsRandom);
    EXPECT_TRUE(asked.empty());
}

// A world's scenario written into the user's map folder and started by
// name: read, prepared, and running.
TEST_F(StartTest, AScenarioStartedByNameIsReadyToPlay)
{
    // Pointing XDG_DATA_HOME at a temporary folder keeps the written map out of the real user's
    // data.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "xe_start_maps";
    std::filesystem::create_directories(folder);
    const char* const old = std::getenv("XDG_DATA_HOME");
    // The value is copied because a later setenv may invalidate the text that getenv returned.
    // After that the old pointer serves only to tell whether the variable was set.
    const std::string saved = old != nullptr ? old : "";
    ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    {
        // The inner block ends the world's life before the environment is put back and the folder
        // is deleted.
        TestWorld world("tiny");
        ASSERT_TRUE(world.Loaded()) << world.Error();
        ASSERT_TRUE(Write_Scenario_INI("START.MAP", false));
        const int32_t nesting = ScenarioInit;
        // The flag is lowered and the clock stopped first, so finding them on afterwards can only
        // be the work of Start_Scenario.
        ScenarioOnScreen = false;
        Scen->ElapsedTimer.Stop();

        // The file was written as START.MAP and is asked for in lower case. On a file system that
        // tells case apart, the start finds it only through the upper-case form of the name.
        ASSERT_TRUE(Start_Scenario("start.map", false, -1));
        EXPECT_TRUE(Boxes().empty());
        EXPECT_STREQ(Scen->ScenarioName, "START.MAP");
        EXPECT_FALSE(Scen->IsRandom);
        EXPECT_FALSE(Scen->LoadingScenario);
        EXPECT_EQ(ScenarioInit, nesting);
        EXPECT_TRUE(Scen->ElapsedTimer.Is_Running());
        EXPECT_TRUE(GameActive);
        EXPECT_TRUE(ScenarioOnScreen);
        EXPECT_EQ(Themes(), std::vector<std::string>{"LOADING"});
        // The house comes from the written file, so finding it shows that the contents were read
        // and not just the name accepted.
        EXPECT_NE(world.House("Azure"), nullptr);
        ScenarioOnScreen = false;
    }
    // A variable that was not set is removed again instead of being set to an empty string, since
    // the two are different states for later code.
    if (old != nullptr) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
    std::filesystem::remove_all(folder);
}

// The opening movie is [Basic] "Intro", else "Brief"; with neither none
// plays, and the loading theme starts in every case.
TEST_F(StartTest, TheOpeningMovieIsTheIntroElseTheBriefing)
{
    TestWorld world("tiny");
    ASSERT_TRUE(world.Loaded()) << world.Error();
    const int32_t intro = Movie_From_Name("INTRO");
    const int32_t brief = Movie_From_Name("BRIEF01");
    // A negative number would mean the name is unknown. The expected lists below would then prove
    // nothing, so the test stops here.
    ASSERT_GE(intro, 0);
    ASSERT_GE(brief, 0);

    const std::filesystem::path before = std::filesystem::current_path();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "xe_start_test";
    std::filesystem::create_directories(folder);
    // The seed files are written and started by bare name, so both sides depend on the working
    // folder. The old folder is restored before this one is deleted.
    std::filesystem::current_path(folder);
    const struct {
        const char* Name;
        const char* Basic;
        std::vector<int32_t> Played;
    } cases[] = {
        {"NONE.SED", "Name=Plain\n", {}},
        {"BOTH.SED", "Intro=INTRO\nBrief=BRIEF01\n", {intro}},
        {"BRIEF.SED", "Brief=BRIEF01\n", {brief}},
        {"NAMED.SED", "Intro=<none>\nBrief=BRIEF01\n", {brief}},
    };
    for (const auto& c : cases) {
        // The stream is a temporary that closes at the end of the statement, so each file is
        // complete on disk before a start reads it.
        std::ofstream(c.Name) << "[Basic]\n" << c.Basic;
    }
    CDFileClass::Clear_Search_Paths();
    for (const auto& c : cases) {
        Movies().clear();
        Themes().clear();
        // A seed without its section generates the default map.
        EXPECT_TRUE(Start_Scenario(c.Name, false, -1)) << c.Name;
        // Play_Movie is expected at most once for a start. For NONE.SED the list must be empty, so
        // the row is not even called with a number for no movie.
        EXPECT_EQ(Movies(), c.Played) << c.Name;
        EXPECT_EQ(Themes(), std::vector<std::string>{"LOADING"}) << c.Name;
        EXPECT_STREQ(Scen->ScenarioName, c.Name);
    }
    // A name of any case is started in upper case.
    EXPECT_TRUE(Start_Scenario("none.sed", false, 4));
    EXPECT_STREQ(Scen->ScenarioName, "NONE.SED");
    // The third argument of Start_Scenario arrives as the campaign index; the calls above pass -1.
    EXPECT_EQ(Scen->CampaignIndex, 4);
    std::filesystem::current_path(before);
    std::filesystem::remove_all(folder);
    CDFileClass::Clear_Search_Paths();
}

TEST(ScenarioName, KeepsAtMost259CharactersAndIgnoresNull)
{
    ScenarioClass scenario;
    scenario.Set_Scenario_Name("FIRST.MAP");
    scenario.Set_Scenario_Name(nullptr);
    EXPECT_STREQ(scenario.ScenarioName, "FIRST.MAP");
    // Of the 300 letters the first 259 are kept, and the terminator follows at index 259.
    const std::string long_name(300, 'Q');
    scenario.Set_Scenario_Name(long_name.c_str());
    EXPECT_EQ(std::string(scenario.ScenarioName), long_name.substr(0, 259));
    scenario.Set_Scenario_Name("B.MAP");
    // The rest of the field is cleared: equal names save equally.
    EXPECT_EQ(scenario.ScenarioName[6], '\0');
    EXPECT_EQ(scenario.ScenarioName[258], '\0');
    // Its own field given back changes nothing.
    scenario.Set_Scenario_Name(scenario.ScenarioName);
    EXPECT_STREQ(scenario.ScenarioName, "B.MAP");
}

using Prepare = TriggerTest;

// The tags go where their attach bits say; each tag type whose chain holds
// action 15 raises its house's WinBlockCount once.
TEST_F(Prepare, TagsAreSharedOutAndWinBlocksCounted)
{
    // L and B both hang on event 13 and are expected in TagListB, Z on event 24 in TagListA, and H
    // on event 9 in the Tags of the house. Only BLOCK has the action that counts as a win block.
    Read(Lines({{"TIMED", "1,13,0,9"}, {"ZONE", "1,24,0,-1"}, {"HOUSE", "1,9,0,2"}, {"BLOCK", "1,13,0,5"}},
               "L=2,L,TIMED\nZ=2,Z,ZONE\nH=2,H,HOUSE\nB=2,B,BLOCK\n") +
         "[Actions]\nBLOCK=1,15,0,0,0,0,0,0,A\n");
    HouseClass* const azure = World.House("Azure");
    ASSERT_NE(azure, nullptr);
    // Starting from zero makes the final count of 1 the work of this one call.
    azure->WinBlockCount = 0;
    const int32_t nesting = ScenarioInit;

    Prepare_Scenario();
    EXPECT_EQ(ScenarioInit, nesting);
    // ID answers -1 for a tag that is not in the list. Presence and absence are both checked,
    // because a tag put into every list would pass the first kind of check alone.
    EXPECT_NE(TagListB.ID(Tag("L")), -1);
    EXPECT_NE(TagListB.ID(Tag("B")), -1);
    EXPECT_EQ(TagListB.ID(Tag("Z")), -1);
    EXPECT_NE(TagListA.ID(Tag("Z")), -1);
    EXPECT_EQ(TagListA.ID(Tag("L")), -1);
    EXPECT_NE(azure->Tags.ID(Tag("H")), -1);
    EXPECT_EQ(azure->Tags.ID(Tag("L")), -1);
    EXPECT_EQ(azure->WinBlockCount, 1);
    azure->WinBlockCount = 0;
}

// Every cell holding resource value takes one draw; a draw of 0 gives it a
// twinkle. Without a twinkle type nothing is drawn.
TEST(PrepareWorld, OreTwinklesTakeOneDrawPerResourceCell)
{
    TestWorld world = TestWorld::From_Text(
        "world twinkles\n"
        "picture\n"
        "........\n"
        ".$$$..$.\n"
        ".$$.....\n"
        "......$$\n");
    ASSERT_TRUE(world.Loaded()) << world.Error();
    // The first animation type is borrowed as the twinkle further down, so the registry must not
    // be empty.
    ASSERT_GT(AnimTypeRegistry.Count(), 0);
    int32_t fields = 0;
    for (int32_t row = 0; row < 4; ++row) {
        for (int32_t col = 0; col < 8; ++col) {
            fields += world.Cell(col, row).Get_Xelorite_Value() > 0 ? 1 : 0;
        }
    }
    // The picture holds 4, 2 and 2 resource cells in its last three rows. Checking the total of 8
    // first keeps a map reading error from looking like a wrong number of draws.
    ASSERT_EQ(fields, 8);

    Rules->OreTwinkle = nullptr;
    // The generator is copied whole. Comparing its bytes later reveals even a single draw, since a
    // draw changes the state.
    const R250RandomClass start = Scen->RandomNumber;
    Prepare_Scenario();
    const R250RandomClass without = Scen->RandomNumber;
    EXPECT_EQ(std::memcmp(&without, &start, sizeof(start)), 0) << "no twinkle type, no draw";

    AnimTypeClass* const twinkle = AnimTypeRegistry[0];
    Rules->OreTwinkle = twinkle;
    Rules->OreTwinkleChance = 3;
    const int32_t before = AnimList.Count();
    // This copy is advanced by hand as the preparation should advance the real one. A chance of 3
    // means a draw from 0 to 2, and eight draws are made, one for each resource cell.
    R250RandomClass expected = Scen->RandomNumber;
    int32_t wins = 0;
    for (int32_t i = 0; i < fields; ++i) {
        wins += expected(0, 2) == 0 ? 1 : 0;
    }
    Prepare_Scenario();
    // Equal states prove the number of draws, which the count of twinkles alone could not: a cell
    // skipped by mistake might have drawn no twinkle anyway.
    EXPECT_EQ(std::memcmp(&Scen->RandomNumber, &expected, sizeof(expected)), 0);
    int32_t twinkles = 0;
    // Counting starts at the old end of the list and looks at the type, so animations from before
    // or of another kind do not disturb the result.
    for (int32_t i = before; i < AnimList.Count(); ++i) {
        twinkles += AnimList[i]->Type == twinkle ? 1 : 0;
    }
    EXPECT_EQ(twinkles, wins);
    Rules->OreTwinkle = nullptr;
}

TEST(PrepareWorld, TheBlinkTimingStartsOver)
{
    TestWorld world("tiny");
    ASSERT_TRUE(world.Loaded()) << world.Error();
    // A negative delay is raised to 0 and not stored as it is.
    Logic_Set_Blink_Delay(-3);
    EXPECT_EQ(LogicBlink.Delay, 0);
    Logic_Set_Blink_Delay(12);
    GameFrame = 5;
    Prepare_Scenario();
    // Preparing restarts the timer at the current frame, 5, but keeps the delay of 12 that was set
    // before.
    EXPECT_EQ(LogicBlink.Delay, 12);
    EXPECT_EQ(LogicBlink.Timer.Started, 5);
    GameFrame = 0;
}

// A skirmish save carries the session options (the map index aside); a
// campaign save carries none. The world's own objects go first: a game of
// houses and map only.
TEST(SkirmishSave, TheSessionOptionsGoThroughASaveOfASkirmishOnly)
{
    TestWorld world("tiny");
    ASSERT_TRUE(world.Loaded()) << world.Error();
    world.Clear_Vehicles();
    world.Clear_Infantry();
    world.Clear_Buildings();
    world.Session_Setup(GAME_SKIRMISH, 1, 1, 1);
    TacticalMap = new Tactical();
    // The options are global, so they are kept here and put back at the end for the tests that
    // follow.
    const SessionOptions kept = Session.Options;

    Session.Type = GAME_SKIRMISH;
    Session.Options.Credits = 7000;
    Session.Options.UnitCount = 9;
    // The index is set to 3 so that the -1 expected after the load shows it was not carried over.
    Session.Options.ScenarioIndex = 3;
    Session.Options.Bases = false;
    {
        // The log lives only inside this block, so it collects the lines of the save and none of
        // the load.
        MonoLines log;
        ASSERT_TRUE(Save_Game("skirmish.sav", u"Skirmish"));
        EXPECT_NE(std::find(log.Lines().begin(), log.Lines().end(), "Writing Skirmish Session.Options\n"),
                  log.Lines().end());
    }
    // Back to default options before loading: the 7000 credits and 9 units seen afterwards must
    // then come from the file.
    Session.Options = SessionOptions();
    GameActive = false;
    ScenarioOnScreen = false;
    ASSERT_TRUE(Load_Game("skirmish.sav"));
    EXPECT_EQ(Session.Type, GAME_SKIRMISH);
    EXPECT_EQ(Session.Options.Credits, 7000);
    EXPECT_EQ(Session.Options.UnitCount, 9);
    EXPECT_FALSE(Session.Options.Bases);
    EXPECT_EQ(Session.Options.ScenarioIndex, -1);
    // The loaded game runs as a started one.
    EXPECT_TRUE(GameActive);
    EXPECT_TRUE(ScenarioOnScreen);

    // A campaign game writes no options, and its load leaves them alone.
    Session.Type = GAME_NORMAL;
    {
        MonoLines log;
        ASSERT_TRUE(Save_Game("campaign.sav", u"Campaign"));
        for (const std::string& line : log.Lines()) {
            EXPECT_EQ(line.find("Session.Options"), std::string::npos) << line;
        }
    }
    // The value differs from the 7000 in force when the campaign was saved, so a load that touched
    // the options would show.
    Session.Options.Credits = 2;
    ASSERT_TRUE(Load_Game("campaign.sav"));
    EXPECT_EQ(Session.Type, GAME_NORMAL);
    EXPECT_EQ(Session.Options.Credits, 2);

    Session.Options = kept;
    GameActive = false;
    ScenarioOnScreen = false;
    delete TacticalMap;
    TacticalMap = nullptr;
}

// The list is compared whole and in order. Filling a row, adding one or changing its owner text
// therefore needs the same change here.
TEST(ScenarioStartRows, TheStepsOfLaterOwnersAreListed)
{
    std::vector<std::string> rows;
    for (const RowOwner& row : Scenario_Start_Missing_Rows()) {
        rows.push_back(std::string(row.Row) + " <- " + row.Owner);
    }
    const std::string campaigns = "Game initialisation, campaign list, game settings; demo content v2";
    const std::string music = "Speech, music themes, audio content";
    const std::string dialogs = "Keyboard, sound, options and video dialogs, in-game menu, end credits, drop-ship";
    const std::string loading = "Loading screens, campaign map select, graphic menus, score screens";
    const std::string connections = "Connection manager, packet router, connection loss, kick voting";
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "Campaign_Scenario <- " + campaigns,
                        "Campaign_Disc <- " + campaigns,
                        "Stop_Music <- " + music,
                        "Play_Theme <- " + music,
                        "Queue_Theme <- " + music,
                        "Dropship_Setup <- " + dialogs,
                        "Set_Play_Resolution <- " + dialogs,
                        "Loading_Begin <- " + loading,
                        "Loading_Fill <- " + loading,
                        "Loading_End <- " + loading,
                        "Network_Loading_Done <- " + connections,
                        "Carrier_Lost <- Serial port, modem settings, phone book, null-modem link",
                        "Open_Sidebar <- Power bar, sidebar, cameo clicks, sidebar drawing",
                    }));
}

}  // namespace
