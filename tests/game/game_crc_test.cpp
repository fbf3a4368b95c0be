// The per-frame game-state checksum, its history, the synchronisation dump
// and the out-of-sync question, on the tiny world.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/build_record.h"
#include "app/globals.h"
#include "display/display.h"
#include "game/event.h"
#include "game/game_crc.h"
#include "game/game_loop.h"
#include "game/logic.h"
#include "map/objects/xelorite.h"
#include "platform/win32/message_box.h"
#include "rules/building_type.h"
#include "scenario/scenario.h"
#include "scenario/t_action.h"
#include "scenario/t_event.h"
#include "scenario/tag_type.h"
#include "world/test_object.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

TEST(GameCrc, RotatesAndAddsRoundsFacingsAndTruncatesCoordinates)
{
    // Add_CRC rotates left by one bit and then adds. Here the top bit comes round to the bottom,
    // giving 1, and adding 1 makes 2.
    uint32_t crc = 0x80000000u;
    Add_CRC(crc, 1);
    EXPECT_EQ(crc, 2u);
    crc = 0xFFFFFFFFu;
    // All ones rotate to themselves, and adding 2 wraps past 32 bits to 1.
    Add_CRC(crc, 2);
    EXPECT_EQ(crc, 1u);

    // The 16-bit facing is rounded to the nearest of 256 steps: 0x7F is just under half a step and
    // gives 0, 0x80 gives 1. 0xFFC0 rounds up past the last step and wraps to 0.
    const struct {
        uint16_t Facing;
        uint32_t Byte;
    } facings[] = {{0, 0}, {0x7F, 0}, {0x80, 1}, {0x4000, 64}, {0xFF7F, 255}, {0xFFC0, 0}};
    for (const auto& f : facings) {
        EXPECT_EQ(Facing_Byte(f.Facing), f.Byte) << f.Facing;
    }

    // X and Y are divided by 10 towards zero and combined as X + Y * 65536; Z plays no part. So -5
    // gives 0 and not -1, while -15 gives -1, which fills all 32 bits because the halves are added
    // and not masked.
    const struct {
        Coordinate Coord;
        uint32_t Packed;
    } coords[] = {
        {{-5, 0, 0}, 0},
        {{-15, 0, 0}, 0xFFFFFFFFu},
        {{0, -5, 0}, 0},
        {{1285, 2570, 99}, 128 + 257 * 65536u},
        {{0, -10, 0}, 0xFFFF0000u},
    };
    for (const auto& c : coords) {
        EXPECT_EQ(Packed_Coord(c.Coord), c.Packed) << c.Coord.X << "," << c.Coord.Y;
    }
}

class GameCrcWorld : public testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can rely on a
        // loaded world.
        ASSERT_TRUE(World.Loaded()) << World.Error();
        std::string error;
        ASSERT_TRUE(Run_Object_Milestone(World, Objects, error)) << error;
        GameFrame = 0;
        // The history is a global, and the dump tests expect slots they did not fill to read 0.
        std::fill(std::begin(CRCHistory), std::end(CRCHistory), 0u);
    }
    void TearDown() override
    {
        Set_Message_Box_Handler(nullptr);
        Set_Build_Record(nullptr);
    }

    // The world is declared before the objects placed in it, so it is destroyed after them.
    TestWorld World{"tiny"};
    ObjectMilestone Objects;
};

// Works out the expected checksum independently of the game's own routine. The order matters,
// because each step rotates what came before. The generator is taken by reference so that the
// caller's copy moves on with the draws.
uint32_t Hand_Fold(R250RandomClass& random)
{
    uint32_t crc = 0;
    for (int32_t i = 0; i < Buildings.Count(); ++i) {
        // Buildings add their facing to the packed position; the objects in the layers and the
        // logic list add their RTTI number instead.
        Add_CRC(crc, Packed_Coord(Buildings[i]->Center_Coord()) +
                         Facing_Byte(Buildings[i]->BodyFacing.Current().Get_Raw()));
    }
    auto layer = [&crc](const LayerClass& objects) {
        for (int32_t i = 0; i < objects.Count(); ++i) {
            Add_CRC(crc, Packed_Coord(objects[i]->Center_Coord()) + objects[i]->Get_RTTI());
        }
    };
    for (const LayerClass& objects : DisplayClass::Layer) {
        layer(objects);
    }
    layer(Logic);
    Add_CRC(crc, random());
    // The second draw is not folded in, but it still has to happen, or the copy would fall one
    // number behind the game's generator.
    random();
    return crc;
}

TEST_F(GameCrcWorld, FoldsBuildingsLayersAndLogicWithTwoDrawsIntoTheFramesHistorySlot)
{
    BuildingTypeClass* const type = BuildingTypeRegistry.Count() > 0 ? BuildingTypeRegistry[0] : nullptr;
    ASSERT_NE(type, nullptr);
    TestBuilding building(type, World.House("Azure"));
    building.Coord = Coordinate(1290, 2310, 0);
    building.BodyFacing.Set_Immediate(DirStruct(0x4000));
    // Makes sure that the building part of the fold has something to work on, with a facing that
    // contributes 64.
    Buildings.Add(&building);

    int32_t in_layers = 0;
    for (const LayerClass& objects : DisplayClass::Layer) {
        in_layers += objects.Count();
    }
    // Empty layers would let the comparison pass without testing their part of the fold.
    ASSERT_GT(in_layers, 0);

    GameFrame = 300;
    // Copied before recording, because Record_Game_CRC itself draws from the scenario's generator.
    R250RandomClass copy = Scen->RandomNumber;
    const uint32_t expected = Hand_Fold(copy);
    Record_Game_CRC();
    EXPECT_EQ(GameCRC, expected);
    // The history is a ring of 256 slots, so frame 300 lands in slot 44.
    EXPECT_EQ(CRCHistory[300 & 255], expected);
    // Exactly two draws: both generators are at the same place.
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Scen->RandomNumber(), copy());
    }
    // The delay is taken off the frame first: 302 - 2 = 300 finds the value just recorded.
    EXPECT_FALSE(Frame_CRC_Differs(302, 2, expected));
    EXPECT_TRUE(Frame_CRC_Differs(300, 0, expected + 1));
    // The building lives on this function's stack, so the list must let go of it before the
    // function returns.
    Buildings.Delete_Item(&building);
}

// The dump's text with the processor's line left out (it names this
// machine's processor).
std::string Without_Processor(const std::string& text)
{
    std::istringstream in(text);
    std::string out;
    std::string line;
    while (std::getline(in, line)) {
        // True unless the line begins with the prefix; a "CPU " further along the line does not
        // count.
        if (line.rfind("CPU ", 0) != 0) {
            out += line + "\n";
        }
    }
    return out;
}

// Points XDG_DATA_HOME at a temporary folder for as long as the object lives, so dumps go there
// and not into the user's data. The destructor restores the variable and deletes the folder.
class DataFolder {
public:
    DataFolder()
    {
        // The process id keeps test processes that run side by side out of each other's folders.
        Folder = std::filesystem::temp_directory_path() / ("xe_sync_" + std::to_string(::getpid()));
        std::filesystem::remove_all(Folder);
        std::filesystem::create_directories(Folder);
        const char* old = std::getenv("XDG_DATA_HOME");
        // Copied to a string, since the pointer from getenv may no longer be valid after setenv.
        // HadOld tells a variable that was unset from one that was empty.
        Old = old != nullptr ? old : "";
        HadOld = old != nullptr;
        setenv("XDG_DATA_HOME", Folder.c_str(), 1);
    }
    ~DataFolder()
    {
        if (HadOld) {
            setenv("XDG_DATA_HOME", Old.c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        std::filesystem::remove_all(Folder);
    }
    std::filesystem::path Folder;
    std::string Old;
    bool HadOld = false;
};

// Binary mode keeps line ends as they are for exact comparison. A file that cannot be opened gives
// an empty string, not an error.
std::string Read_All(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(GameCrcWorld, TheDumpMatchesTheTinyWorldsGoldenTextWithTheScenarioTableFirst)
{
    BuildRecord record{77, "sync_test", 0, "1.0"};
    Set_Build_Record(&record);
    DataFolder data;
    GameFrame = 3;
    for (int32_t frame = 0; frame < 3; ++frame) {
        CRCHistory[frame] = 0x1000u + frame;
    }
    // Built after GameFrame is set, because the constructor stamps the current frame; the dump is
    // expected to show it as 3.
    EventClass offending(PlayerPtr->ID, EventType::FRAMEINFO);
    offending.Put_U32(EventClass::FrameInfo::CRC, 0xDEADBEEFu);
    offending.Put_U16(EventClass::FrameInfo::COMMAND_COUNT, 12);
    offending.Put_U8(EventClass::FrameInfo::DELAY, 1);

    const R250RandomClass before = Scen->RandomNumber;
    ASSERT_TRUE(Write_Sync_Dump(&offending));
    const std::filesystem::path written = data.Folder / "xengine" / ("SYNC" + std::to_string(PlayerPtr->ID) + ".TXT");
    ASSERT_EQ(Sync_Dump_Path(), written.string());
    const std::string text = Read_All(written);
    // Writing it drew once.
    R250RandomClass copy = before;
    // Writing a dump moves the game's random generator on by one number, so it is not free of side
    // effects on the game state.
    copy();
    EXPECT_EQ(Scen->RandomNumber(), copy());

    // Heading order; the scenario's table comes first.
    const std::vector<std::string> headings = {
        "KVO Sync\n", "\nVersion ", "Frames: 3\n", "CRC[0]=1000\n", "CRC[255]=0\n", "Infantry ---",
        " Units ---", " Buildings ---", " Aircraft ---", ">>>> MAP LAYER 0 <<<<", ">>>> LOGIC LAYER <<<<",
        "\nRandom Number:", "My Frame:3\n", "Offending event:\nType:         28\nFrame:        3\n",
        "CRC:          deadbeef\nCommandCount: 12\nDelay:        1\n", "*************** Scenario CRCs",
        "*************** House Type CRCs", "*************** House CRCs****", "*************** Bullet Type's",
        "*************** Em Pulse CRCs"};
    size_t at = 0;
    for (const std::string& heading : headings) {
        // Each search starts at the previous hit, so a heading that is present but out of order
        // fails as well.
        const size_t found = text.find(heading, at);
        ASSERT_NE(found, std::string::npos) << heading;
        at = found;
    }

    const std::filesystem::path golden = GAME_CRC_GOLDEN;
    // With this variable set, the golden file is rewritten from the current output and the
    // comparison below then passes, so such a run checks only the headings.
    if (std::getenv("XE_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(golden, std::ios::binary) << Without_Processor(text);
    }
    EXPECT_EQ(Without_Processor(text), Read_All(golden));
}

// Tag types, trigger actions and trigger events have their tables, one row
// each.
TEST_F(GameCrcWorld, TagTypesActionsAndEventsHaveTheirTables)
{
    DataFolder data;
    TagTypeClass tag_type("DUMPTAG");
    TActionClass action;
    TEventClass event;
    ASSERT_TRUE(Write_Sync_Dump(nullptr));
    const std::string text = Read_All(Sync_Dump_Path());
    for (const char* name : {"Tag Type", "Action", "Event"}) {
        const std::string heading = std::string("*************** ") + name + " CRCs";
        const size_t at = text.find(heading);
        ASSERT_NE(at, std::string::npos) << name;
        // The heading block ends in "~" and a line end, so the first row starts two characters on.
        const size_t rows = text.find("~\n", at);
        ASSERT_NE(rows, std::string::npos) << name;
        // One row: index 0, then the next table's heading.
        EXPECT_EQ(text.compare(rows + 2, 6, "00000 "), 0) << name;
        const size_t next = text.find('\n', rows + 2);
        // An empty line straight after the first row shows that there is no second one.
        EXPECT_EQ(text.compare(next + 1, 2, "\n\n"), 0) << name;
    }
}

// The resource types' table: one row per type, in list order, the
// accumulator running on from the tables before it.
TEST_F(GameCrcWorld, TheXeloriteTableHoldsEveryResourceType)
{
    DataFolder data;
    ASSERT_TRUE(Write_Sync_Dump(nullptr));
    const std::string text = Read_All(Sync_Dump_Path());
    const size_t from = text.find("*************** Xelorite CRCs");
    const size_t to = text.find("*************** Em Pulse CRCs");
    ASSERT_TRUE(from != std::string::npos && to != std::string::npos && from < to);
    const std::string table = text.substr(from, to - from);
    ASSERT_EQ(Xelorites.Count(), 3);
    for (int32_t i = 0; i < Xelorites.Count(); ++i) {
        char index[16];
        // A line end, five digits and six spaces, 12 characters in all, which is why the checksum
        // column is read at offset 12 further down.
        std::snprintf(index, sizeof(index), "\n%05d      ", int(i));
        EXPECT_NE(table.find(index), std::string::npos) << i << "\n" << table;
    }
    char past[16];
    // Index 3 must be missing: the table stops after the last type.
    std::snprintf(past, sizeof(past), "\n%05d      ", int(Xelorites.Count()));
    EXPECT_EQ(table.find(past), std::string::npos) << table;
    // Each row differs from the one before: the types are folded in turn.
    const size_t row0 = table.find("\n00000      ");
    const size_t row1 = table.find("\n00001      ");
    EXPECT_NE(table.substr(row0 + 12, 8), table.substr(row1 + 12, 8));
}

TEST_F(GameCrcWorld, AFramesLogDumpsTheStateAsItStoodThatFrame)
{
    DataFolder data;
    // Switched on for this one recording only, since the flag is global and nothing else in the
    // fixture resets it.
    ExtraSyncLogging = true;
    GameFrame = 258;
    Record_Game_CRC();
    ExtraSyncLogging = false;
    // Frame 258 belongs to slot 2, as 258 & 255 is 2.
    const SyncFrameLog& log = SyncLogs[2];
    EXPECT_EQ(log.Frame, 258);
    EXPECT_EQ(log.CRC, GameCRC);
    EXPECT_EQ(log.Random, LastRandomValue);
    ASSERT_EQ(log.Houses.size(), 8u);
    EXPECT_STREQ(log.Houses[0].Name, "");  // a player's house: the session names it
    EXPECT_EQ(log.Houses[7].Index, -1);

    // The state moves on; the dump tells the frame's.
    const size_t logged = log.Layers[2].size();
    ASSERT_GT(logged, 0u);
    // Changes the live world after the recording. A dump that read the present layers would now
    // list one object fewer than was logged.
    Objects.Plain->Remove_From_Map();
    GameFrame = 300;
    EventClass offending(PlayerPtr->ID, EventType::FRAMEINFO);
    ASSERT_TRUE(Write_Sync_Log_Dump(2, &offending));
    const std::string text = Read_All(data.Folder / "xengine" / "SYNC0_002.TXT");
    char marked[64];
    // The dump marks the slot in question with stars. Its neighbour reads 0 because the history
    // was cleared in SetUp.
    std::snprintf(marked, sizeof(marked), "CRC[1]=0\nCRC[2]=%x  *****\nCRC[3]=", CRCHistory[2]);
    char random[64];
    std::snprintf(random, sizeof(random), "\nRandom Number:%d\nOffending event:\n", static_cast<int32_t>(log.Random));
    for (const std::string& part : {std::string("\nFrame: 258\nSlot: 2\n"), std::string(marked),
                                   std::string(">>>> MAP LAYER 2 <<<<\nObject 0: "), std::string(random)}) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }
    // The per-type checksum tables belong to the full dump; a frame's log does not hold them.
    EXPECT_EQ(text.find("CRCs***"), std::string::npos);
    // The layer's own lines: the logic list lists the same objects again.
    const size_t layer_at = text.find(">>>> MAP LAYER 2 <<<<");
    // The search for the end starts four characters on, past the heading's own ">>>>", and stops
    // at the next heading.
    const std::string layer = text.substr(layer_at, text.find(">>>>", layer_at + 4) - layer_at);
    size_t lines = 0;
    for (size_t at = layer.find(" Owner: Azure"); at != std::string::npos; at = layer.find(" Owner: Azure", at + 1)) {
        ++lines;
    }
    EXPECT_EQ(lines, logged);
}

TEST_F(GameCrcWorld, ADumpThatCannotBeOpenedIsSkipped)
{
    DataFolder data;
    // A file where the data folder should be.
    const std::filesystem::path blocker = data.Folder / "file";
    std::ofstream(blocker) << "x";
    // The data folder's path now runs through a regular file, so no directory can be made under
    // it. The destructor of `data` still restores the original variable.
    setenv("XDG_DATA_HOME", blocker.c_str(), 1);
    EXPECT_FALSE(Write_Sync_Dump(nullptr));
}

// Globals, because the message box handler is a plain function with no state of its own: the test
// sets the reply here and reads back the style that was asked for.
int32_t Answer = IDYES;
uint32_t AskedStyle = 0;
int32_t Answer_Box(HWND, const char*, const char*, uint32_t style)
{
    AskedStyle = style;
    return Answer;
}

TEST_F(GameCrcWorld, OutOfSyncAsksContinueOrStopAfterDumping)
{
    DataFolder data;
    Set_Message_Box_Handler(Answer_Box);
    EventClass record(PlayerPtr->ID, EventType::FRAMEINFO);
    for (const auto& [answer, goes_on] : {std::pair{IDYES, true}, std::pair{IDNO, false}}) {
        Answer = answer;
        EXPECT_EQ(Handle_Out_Of_Sync(record), goes_on);
        // Only the button bits are compared, as the style may carry others, such as an icon.
        EXPECT_EQ(AskedStyle & MB_TYPEMASK, MB_YESNO);
    }
    // The data folder started out empty, so the file can only come from the calls above.
    EXPECT_TRUE(std::filesystem::exists(Sync_Dump_Path()));
}

TEST(GameCrc, DumpRowsLeftForLaterWorkNameTheirOwners)
{
    std::vector<std::string> rows;
    for (const RowOwner& row : Missing_Sync_Dump_Rows()) {
        // Row and owner are joined so that a failure prints which row is still open and who it is
        // waiting for. The expected list is empty: no part of the dump may be left over.
        rows.push_back(std::string(row.Row) + " -> " + row.Owner);
    }
    EXPECT_EQ(rows, std::vector<std::string>{});
}

}  // namespace
