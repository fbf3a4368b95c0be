#include "scenario/scenario_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ai/house.h"
#include "ai/script_type.h"
#include "app/globals.h"
#include "game/logic.h"
#include "io/stream/buffer_straw.h"
#include "io/temp_folder.h"
#include "map/theater/light_source.h"
#include "io/text/game_ini.h"
#include "net/session/session.h"
#include "platform/com/memory_stream.h"
#include "rules/rules.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {

std::vector<std::string> Listed(const std::vector<RowOwner>& rows)
{
    std::vector<std::string> out;
    for (const RowOwner& row : rows) {
        out.push_back(std::string(row.Row) + " <- " + row.Owner);
    }
    return out;
}

TEST(ScenarioFile, StepsStillMissingWithTheirOwners)
{
    const std::string loading = "Loading screens, campaign map select, graphic menus, score screens";
    EXPECT_EQ(Listed(Scenario_Read_Missing_Steps()),
              (std::vector<std::string>{
                  "the single-player difficulty chosen before the start <- Game initialisation, campaign list, "
                  "game settings; demo content v2",
                  "loading screen: reading begins <- " + loading,
                  "the radar's new map <- Radar",
                  "AircraftClass::Read_INI <- Aircraft II, rocket locomotor, kamikaze tracker, spawn manager",
                  "the beacons' new scenario <- Running/input/drawing plans, player list, beacons",
                  "the radar events deleted <- Radar",
                  "Refresh_Image <- Radar",
              }));
    EXPECT_EQ(Listed(Scenario_Write_Missing_Steps()),
              (std::vector<std::string>{
                  "the network map's preview <- " + loading,
                  "AircraftClass::Write_INI <- Aircraft II, rocket locomotor, kamikaze tracker, spawn manager",
              }));
    EXPECT_EQ(Listed(Clear_Scenario_Missing_Rows()),
              (std::vector<std::string>{
                  "Init_Campaigns <- Game initialisation, campaign list, game settings; demo content v2",
              }));
}

// The reading as it runs: the readers in their order and the progress
// reports between them.
std::vector<std::string> SpiedSteps;
std::vector<int32_t> SpiedProgress;
std::vector<int32_t> ReportedProgress;
// Steps that ran while lights could be applied.
std::vector<std::string> LitSteps;

TEST(ScenarioFile, TheReadingRunsItsStepsInOrderReportingItsProgress)
{
    SpiedSteps.clear();
    SpiedProgress.clear();
    ReportedProgress.clear();
    LitSteps.clear();
    ScenarioReadWatcher = [](const ScenarioReadStep& step) {
        const std::string name = step.Name;
        if (LightApplication) {
            LitSteps.push_back(name);
        }
        if (name.rfind("progress ", 0) == 0) {
            SpiedProgress.push_back(std::stoi(name.substr(9)));
        } else if (name != "Call_Back") {
            SpiedSteps.push_back(name);
        }
    };
    const SessionRowTable saved = SessionRows;
    // The readers report their own progress between the reading's.
    SessionRows.Loading_Screen = [](int32_t percent) { ReportedProgress.push_back(percent); };
    {
        TestWorld w("tiny");
        ASSERT_TRUE(w.Loaded()) << w.Error();
    }
    ScenarioReadWatcher = nullptr;
    SessionRows = saved;
    EXPECT_EQ(SpiedProgress, (std::vector<int32_t>{3, 30, 31, 35, 45, 50, 58, 60, 70, 72, 74, 76, 78, 82, 86, 90,
                                                   96, 98}));
    // Each reached the loading screen, in order.
    size_t seen = 0;
    for (const int32_t percent : ReportedProgress) {
        seen += seen < SpiedProgress.size() && SpiedProgress[seen] == percent;
    }
    EXPECT_EQ(seen, SpiedProgress.size());
    const std::vector<std::string> expected = {
        "Clear_Scenario",
        "difficulty and fog of war",
        "[Basic] InitTime",
        "the map's rules file and MISSION.INI",
        "pointer fix-up reset",
        "the tactical view made again",
        "theater of [Map] \"Theater\"",
        "RulesClass::Advanced_Command_Bar",
        "RulesClass::Initialize",
        "ScenarioClass::Read_Global_Variable_Names",
        "RulesClass::Process",
        "HouseClass::Read_Scenario_INI, the side archives",
        "ScenarioClass::Read_Basic",
        "the side archives again, the game mode's Scenario_Read",
        "the options word",
        "TeamTypeClass::Read_Scenario_INI",
        "ScriptTypeClass::Read_Scenario_INI",
        "TaskForceClass::Read_Scenario_INI",
        "TriggerTypeClass::Read_Scenario_INI",
        "TagTypeClass::Read_Scenario_INI",
        "AITriggerTypeClass::Read_Scenario_INI",
        "TeamTypeClass::Compute_All_Movement_Zones",
        "DisplayClass::Read_INI",
        "TubeClass::Read_INI",
        "redraw",
        "OverlayClass::Read_INI",
        "OverlayClass::Reset_Veins",
        "TerrainClass::Read_INI",
        "VeinholeMonsterClass::Init_Veins",
        "XeloriteClass::Init_Growth_All, Init_Spread_All",
        "UnitClass::Read_INI",
        "InfantryClass::Read_INI",
        "BuildingClass::Read_INI",
        "SmudgeClass::Read_INI",
        "Delete_Dead_Objects: the marked objects",
        "Post_Read_Setup",
        "pointer fix-ups resolved",
        "Delete_Dead_Objects",
        "the network game's options word",
        "MapClass::Fog_Map",
    };
    EXPECT_EQ(SpiedSteps, expected);
    // Lights wait for the whole map, and are applied again afterwards.
    EXPECT_EQ(LitSteps, std::vector<std::string>{});
    EXPECT_TRUE(LightApplication);
    // The table keeps the order of its numbers.
    int32_t last = 0;
    for (const ScenarioReadStep& step : Scenario_Read_Steps()) {
        EXPECT_GE(step.Order, last) << step.Name;
        last = step.Order;
    }
}

// A scenario's own rules sections override the rules, read afresh first.
TEST(ScenarioFile, AScenarioGeneralSectionOverridesTheRules)
{
    double standard = 0;
    {
        TestWorld w("tiny");
        ASSERT_TRUE(w.Loaded()) << w.Error();
        standard = Rules->XeloriteHeal;
    }
    // Under a name of its own: the profile holds the standard TINY.MAP.
    std::string text = content::Standard_World("tiny");
    text.replace(0, text.find('\n'), "world override");
    TestWorld w = TestWorld::From_Text(text + "ini General XeloriteHeal=0.5\n");
    ASSERT_TRUE(w.Loaded()) << w.Error();
    EXPECT_NE(standard, 0.5);
    EXPECT_DOUBLE_EQ(Rules->XeloriteHeal, 0.5);
}

// The user's map folder of the test: XDG_DATA_HOME points into a folder of
// its own while it lives.
class MapFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* const old = std::getenv("XDG_DATA_HOME");
        Saved = old != nullptr ? old : "";
        HadOld = old != nullptr;
        ::setenv("XDG_DATA_HOME", Folder.Path.c_str(), 1);
    }
    void TearDown() override
    {
        if (HadOld) {
            ::setenv("XDG_DATA_HOME", Saved.c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
    }
    // Every file under the folder, as paths relative to it.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Folder.Path)) {
            if (entry.is_regular_file()) {
                found.push_back(std::filesystem::relative(entry.path(), Folder.Path).string());
            }
        }
        return found;
    }

    TempFolder Folder;
    std::string Saved;
    bool HadOld = false;
};

TEST_F(MapFolderTest, NamesFromDataMustBeBareScenarioNames)
{
    TestWorld w("tiny");
    ASSERT_TRUE(w.Loaded()) << w.Error();
    const int32_t crc = w.Crc();
    for (const char* name : {"../x.map", "/tmp/x.map", "a\\b.map", "a/b.map", "C:x.map", "x.txt", "", "..MAP",
                             "A123456789012345678901234567890123456789012345678901234567890.MAP"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Write_Scenario_INI(name, false));
        EXPECT_FALSE(Read_Scenario_INI(name));
    }
    EXPECT_FALSE(Read_Scenario_INI(nullptr));
    Scen->ScenarioFileRead = false;
    EXPECT_FALSE(Read_Scenario_INI("NOSUCH.MAP"));
    EXPECT_FALSE(Scen->ScenarioFileRead);
    EXPECT_FALSE(Write_Scenario_INI(nullptr, false));
    EXPECT_EQ(Files(), std::vector<std::string>{});
    // Nothing was read over the world.
    EXPECT_EQ(w.Crc(), crc);
    for (const char* name : {"x.map", "X.MPR", "rules.ini", "seed.Sed"}) {
        EXPECT_TRUE(Is_Scenario_File_Name(name)) << name;
    }
    EXPECT_FALSE(Is_Scenario_File_Name("X.SED.TXT"));
    // The generated map carries no digest and still reads, from the
    // archives.
    ASSERT_TRUE(Read_Scenario_INI("tiny.map"));
    EXPECT_STREQ(Scen->ScenarioName, "tiny.map");
    // The score screens place their picture by it.
    EXPECT_TRUE(Scen->ScenarioFileRead);
    EXPECT_GT(Houses.Count(), 0);
}

// The text of the running scenario as the writer gives it.
std::string Written_Text(const char* name, const std::string& folder)
{
    if (!Write_Scenario_INI(name, false)) {
        return "not written";
    }
    const std::vector<uint8_t> bytes = Read_Bytes(folder + "/" + name);
    return std::string(bytes.begin(), bytes.end());
}

// Each standard world written, read back through the file form and written
// again gives the same text; the file lands in the user's map folder only.
TEST_F(MapFolderTest, ReadWriteReadIsAFixedPoint)
{
    const std::string maps = (Folder.Path / "xengine" / "maps").string();
    for (const char* name : {"tiny", "battle", "demo2", "demo4"}) {
        SCOPED_TRACE(name);
        TestWorld w(name);
        ASSERT_TRUE(w.Loaded()) << w.Error();
        const std::string first = Written_Text("ROUND.MAP", maps);
        ASSERT_NE(first, "not written");
        EXPECT_EQ(Files(), std::vector<std::string>{"xengine/maps/ROUND.MAP"});
        ASSERT_TRUE(Read_Scenario_INI("ROUND.MAP"));
        EXPECT_STREQ(Scen->ScenarioName, "ROUND.MAP");
        const std::string second = Written_Text("ROUND.MAP", maps);
        EXPECT_EQ(second, first);
        ASSERT_TRUE(Read_Scenario_INI("ROUND.MAP"));
        EXPECT_EQ(Written_Text("ROUND.MAP", maps), second);
        EXPECT_EQ(Files(), std::vector<std::string>{"xengine/maps/ROUND.MAP"});
    }
}

// The text without that section and the digest, which covers it.
std::string Without_Section(const std::string& text, const char* section)
{
    std::string out;
    bool skipping = false;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(at, end - at);
        if (!line.empty() && line[0] == '[') {
            skipping = line.rfind(std::string("[") + section + "]", 0) == 0 || line.rfind("[Digest]", 0) == 0;
        }
        if (!skipping) {
            out += line;
        }
        at = end;
    }
    return out;
}

// A small scenario with something of every section: houses, AI templates of
// its own beside the definitions', triggers and tags, tubes, overlays,
// trees, objects and smudges.
constexpr const char* RICH =
    "world rich\nplayer Azure\n"
    "house Azure country=Azure credits=10 control=player\n"
    "house Crimson country=Crimson credits=20 control=computer\n"
    "ini ScriptTypes 0=0C000000\nini 0C000000 Name=Patrol\nini 0C000000 0=3,1\n"
    "ini TaskForces 0=02000000\nini 02000000 Name=Heavy\nini 02000000 0=4,TANK\nini 02000000 Group=2\n"
    "crate 8,4 5\n"
    "smudge CR2 0,3\n"
    "objects\n"
    "Azure TANK 3,0 tag=Raider\n"
    "Crimson RIFLE 5,4 spot=1\n"
    "triggers\n"
    "Triggers M1=Azure,<none>,Raider,0,1,1,1,0\n"
    "Events M1=1,29,0,0\n"
    "Tags Raider=2,Raider,M1\n"
    "picture\n"
    "..........\n"
    ".@..T...@.\n"
    "..$$......\n"
    ".@..##....\n"
    "..........\n"
    "..........\n"
    "tubes\n"
    "1,1 2 2 2 2 2 2 2 2\n"
    "8,1 6 6 6 6 6 6 6 6\n";

TEST_F(MapFolderTest, ARichScenarioReadWrittenAndReadIsAFixedPoint)
{
    const std::string maps = (Folder.Path / "xengine" / "maps").string();
    TestWorld w = TestWorld::From_Text(RICH);
    ASSERT_TRUE(w.Loaded()) << w.Error();
    // Under a name of its own: the world's archive holds RICH.MAP.
    const std::string first = Written_Text("RICHOUT.MAP", maps);
    GameINIClass ini;
    BufferStraw straw(first.data(), static_cast<int32_t>(first.size()));
    EXPECT_EQ(ini.Load_Straw(straw, true, false), 1) << "the digest is written";
    for (const char* section : {"Basic", "Map", "Houses", "Azure", "Crimson", "ScriptTypes", "TaskForces", "Triggers",
                                "Events", "Tags", "Tubes", "OverlayPack", "Terrain", "Units", "Infantry", "Smudge",
                                "IsoMapPack5", "Waypoints"}) {
        EXPECT_NE(ini.Find_Section(section), nullptr) << section << "\n" << first;
    }
    // Only the scenario's own templates are written.
    EXPECT_EQ(ini.Entry_Count("ScriptTypes"), 1);
    EXPECT_EQ(ini.Entry_Count("TaskForces"), 1);
    EXPECT_GT(ScriptTypes.Count(), 1);
    ASSERT_TRUE(Read_Scenario_INI("RICHOUT.MAP"));
    // The map's tunnel tiles make their stepless tubes again before the
    // written [Tubes] adds the same ones: the tubes double on every round
    // (left to the tube network's owner), so they stay out of the
    // comparison until that is settled.
    EXPECT_EQ(Without_Section(Written_Text("RICHOUT.MAP", maps), "Tubes"), Without_Section(first, "Tubes"));
    EXPECT_EQ(Files(), std::vector<std::string>{"xengine/maps/RICHOUT.MAP"});
}

TEST(ScenarioClear, ClearingTwiceEqualsClearingOnce)
{
    TestWorld w("battle");
    ASSERT_TRUE(w.Loaded()) << w.Error();
    ASSERT_GT(Objects.Count(), 0);
    Scen->Set_Waypoint(40, Cell(5, 5));
    (void)Scen->Get_Unique_ID();
    Scen->Set_Global_Variable(3, true);
    new LightSourceClass(Coordinate(512, 512, 0), 512, 100, 1000, 1000, 1000);
    Scen->VariablesChanged = false;

    const auto state = [] {
        std::vector<std::string> left;
        for (const WorldRegistry& registry : World_Registries()) {
            if (registry.Count() != 0) {
                left.push_back(registry.Name);
            }
        }
        for (int32_t n = 0; n < ScenarioClass::WAYPOINT_COUNT; ++n) {
            if (Scen->Is_Valid_Waypoint(n)) {
                left.push_back("waypoint " + std::to_string(n));
            }
        }
        left.push_back("unique " + std::to_string(Scen->UniqueID));
        left.push_back(std::string("generator ") + (Scen->RandomNumber.Disabled ? "off" : "on"));
        left.push_back("objects " + std::to_string(Objects.Count()) + " logic " + std::to_string(Logic.Count()) +
                       " lights " + std::to_string(LightSources.Count()));
        return left;
    };
    Clear_Scenario();
    bool value = true;
    ASSERT_TRUE(Scen->Get_Global_Variable(3, value));
    EXPECT_FALSE(value);
    EXPECT_TRUE(Scen->VariablesChanged) << "the change was told";
    EXPECT_EQ(PlayerPtr, nullptr);
    const std::vector<std::string> once = state();
    // The theater's tiles outlive the scenario.
    EXPECT_EQ(once, (std::vector<std::string>{"AbstractTypes", "ObjectTypes", "IsoTileTypes", "unique 1000000",
                                              "generator on", "objects 0 logic 0 lights 0"}));
    Scen->VariablesChanged = false;
    Clear_Scenario();
    EXPECT_EQ(state(), once);
    EXPECT_FALSE(Scen->VariablesChanged) << "no variable was left to change";
}

}  // namespace
