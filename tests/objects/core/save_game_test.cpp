// The save-game file outside a running world: registry records, the loose
// values, file names, the failures of both sequences and the steps still
// carried out by nobody.
#include "objects/core/swizzle.h"
#include "objects/effects/particle_system.h"
#include "objects/effects/lightning_storm.h"
#include "objects/core/save_game.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/class_factories.h"
#include "ai/house.h"
#include "app/globals.h"
#include "display/tactical.h"
#include "foundation/countdown.h"
#include "game/queue_ai.h"
#include "io/temp_folder.h"
#include "locomotion/tube.h"
#include "net/session/session.h"
#include "objects/core/core_objects.h"
#include "objects/core/cstream.h"
#include "objects/core/mission.h"
#include "objects/core/save_info.h"
#include "platform/com/file_time.h"
#include "platform/com/class_objects.h"
#include "platform/com/com_ptr.h"
#include "platform/com/storage/compound_file.h"
#include "rules/powerup_type.h"
#include "rules/rules.h"
#include "rules/rules_land.h"
#include "scenario/scenario.h"
#include "tools/tool_run.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Appends the low byte first, so 0x0A0B0C0D becomes 0D 0C 0B 0A. The expected records below are
// built in this order whatever the host's own byte order.
void Put32(Bytes& bytes, uint32_t value)
{
    for (int32_t i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}
// The low word goes first, which together with Put32 makes all eight bytes little-endian.
void Put64(Bytes& bytes, uint64_t value)
{
    Put32(bytes, static_cast<uint32_t>(value));
    Put32(bytes, static_cast<uint32_t>(value >> 32));
}
void Put_Zeros(Bytes& bytes, std::size_t count)
{
    bytes.insert(bytes.end(), count, 0);
}

// Registry numbers count from 1 while the table is indexed from 0: Registry(2), the tubes, is
// element 1. The number must lie between 1 and the table's size.
const SavedRegistry& Registry(int32_t number)
{
    return Saved_Registries()[number - 1];
}

// The class id of the tubes as it stands in a stream: its first three
// fields little-endian, the last eight bytes as they are.
const Bytes TUBE_CLASS_BYTES = {0x1C, 0xA4, 0x4C, 0x0B, 0xA7, 0xB3, 0xD1, 0x11,
                                0xB4, 0x57, 0x00, 0x60, 0x97, 0xC6, 0xA9, 0x79};

// Gives each test the class factories and a temporary save folder of its own, and takes back the
// global state these tests touch. Tests that need a scenario, rules and a view use BareGameTest,
// which builds on it.
class SaveGameTest : public CoreTest {
protected:
    void SetUp() override
    {
        // Loading creates objects through their class ids, so the factories have to be registered
        // before a test reads a registry record.
        Register_Class_Factories();
        Set_Save_Folder(Folder.Path.string());
    }
    void TearDown() override
    {
        // The loop ends only because a tube takes itself out of Tubes when it is deleted. Deleting
        // from the back leaves the places of the remaining tubes unchanged.
        while (Tubes.Count() > 0) {
            delete Tubes[Tubes.Count() - 1];
        }
        Revoke_Class_Factories();
        Set_Save_Folder("");
        // Session is global, and some tests switch it to a skirmish. Without this the next test
        // would start with that game type.
        Session.Type = GAME_NORMAL;
    }

    // Returns the raw record of one registry. The check is an EXPECT because gtest's ASSERT macros
    // can only be used in functions returning void.
    static Bytes Save_Registry(int32_t number)
    {
        StreamRef stream;
        EXPECT_EQ(Save_Vector(stream, Registry(number)), S_OK);
        return stream->Bytes();
    }

    TempFolder Folder;
};

// ---- registry records ----

// A tube record by hand: the count, then per tube its class id and its own
// record, which the class's tests cover.
TEST_F(SaveGameTest, ARegistryRecordIsItsCountThenEachObjectUnderItsClassId)
{
    // An empty registry still writes its count, so the record is four zero bytes and not nothing
    // at all.
    EXPECT_EQ(Save_Registry(2), (Bytes{0, 0, 0, 0}));

    // The constructor enters the tube in Tubes, which is why neither pointer is handed to the
    // registry here. The faces 2 and 5 differ so that a swapped order would show after the load.
    TubeClass* first = new TubeClass();
    first->EnterFace = 2;
    TubeClass* second = new TubeClass();
    second->EnterFace = 5;
    const Bytes saved = Save_Registry(2);
    // Four bytes of count and sixteen of class id make 20, so a longer record proves that object
    // data follows. It also keeps the two slices below within the vector.
    ASSERT_GT(saved.size(), 20u);
    EXPECT_EQ(Bytes(saved.begin(), saved.begin() + 4), (Bytes{2, 0, 0, 0}));
    EXPECT_EQ(Bytes(saved.begin() + 4, saved.begin() + 20), TUBE_CLASS_BYTES);

    // Both originals must be gone before the load, since loaded tubes join the same registry and
    // the count of 2 below would otherwise be 4.
    delete second;
    delete first;
    StreamRef stream(saved);
    ASSERT_EQ(Load_Vector(stream, Registry(2)), S_OK);
    // Loading leaves saved pointers as requests in the manager. Resolve settles them, and a total
    // of 0 means that it had nothing to report.
    ASSERT_EQ(SwizzleManager.Resolve().Total(), 0);
    // Back in saved order, and the record read whole.
    ASSERT_EQ(Tubes.Count(), 2);
    EXPECT_EQ(Tubes[0]->EnterFace, 2);
    EXPECT_EQ(Tubes[1]->EnterFace, 5);
    // Seeking by 0 from the current place moves nothing and reports the position. Equality with
    // the size shows that the load stopped exactly at the end of the record.
    uint64_t at = 0;
    stream->Seek(0, STREAM_SEEK_CUR, &at);
    EXPECT_EQ(at, saved.size());
}

TEST_F(SaveGameTest, ARegistryRecordNamesOnlyItsOwnClassAndBoundedCounts)
{
    new TubeClass();
    const Bytes one_tube = Save_Registry(2);
    delete Tubes[0];

    Bytes other_class = {1, 0, 0, 0};
    other_class.insert(other_class.end(), TUBE_CLASS_BYTES.begin(), TUBE_CLASS_BYTES.end());
    // Skipping 20 bytes drops the count and class id already written by hand. The result is a
    // whole one-tube record, so the registry it is offered to is what makes it wrong.
    other_class.insert(other_class.end(), one_tube.begin() + 20, one_tube.end());
    Bytes unknown_class = {1, 0, 0, 0};
    Put_Zeros(unknown_class, 40);
    Bytes two_told_one_given = one_tube;
    // Only the low byte of the count changes, from 1 to 2, while the data still hold one tube. The
    // first object therefore loads and the second finds the stream at its end.
    two_told_one_given[0] = 2;

    struct Case {
        const char* Name;
        int32_t Number;
        Bytes Record;
        // How many tubes remain in the registry after the refused load, which tells a refusal
        // before the first object from one after it.
        int32_t TubesLeft;
    };
    // The counts are little-endian: 01 00 10 00 is 1,048,577 and FF FF 0F 00 is 1,048,575. The two
    // stand on either side of 1,048,576, so the first is refused as too large a number and the
    // second because the stream is far too short for it.
    const Case cases[] = {
        // The tubes' class in the houses' place.
        {"another registry's class", 4, other_class, 0},
        {"a class id nobody serves", 2, unknown_class, 0},
        // Aircraft have no class factory yet: nothing may be announced.
        {"a class without a factory", 12, {1, 0, 0, 0}, 0},
        // Registry 56 holds nothing.
        {"the reserved registry", 56, other_class, 0},
        {"a negative count", 2, {0xFF, 0xFF, 0xFF, 0xFF}, 0},
        {"a count past the maximum", 2, {0x01, 0x00, 0x10, 0x00}, 0},
        {"a count past the data", 2, {0xFF, 0xFF, 0x0F, 0x00}, 0},
        // The objects read before the failure stay; the sequence empties
        // the game.
        {"a record cut short", 2, two_told_one_given, 1},
        {"no count", 2, {1, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        StreamRef stream(c.Record);
        EXPECT_TRUE(FAILED(Load_Vector(stream, Registry(c.Number))));
        EXPECT_EQ(Tubes.Count(), c.TubesLeft);
        while (Tubes.Count() > 0) {
            delete Tubes[0];
        }
        // A refused load is never resolved here, so whatever it queued or announced has to be
        // dropped. Left in place, it would be carried into the next case.
        SwizzleManager.Requests.Clear();
        SwizzleManager.Registrations.Clear();
    }
}

// ---- the loose values ----

class LooseValuesTest : public SaveGameTest {
protected:
    // Keeps copies of the land, powerup and mission tables, which the tests overwrite and later
    // tests may read. The player and the three lists are emptied so that their keys and counts in
    // the record are zero, as Known_Record expects.
    void SetUp() override
    {
        SaveGameTest::SetUp();
        // Sized by LAND_COUNT but filled with sizeof(LandCharacteristics) bytes, so the global
        // table must have exactly LAND_COUNT entries for the copy to fit.
        Land = std::make_unique<LandCharacteristicsStruct[]>(LAND_COUNT);
        Powerups = PowerupTable;
        std::memcpy(Land.get(), LandCharacteristics, sizeof(LandCharacteristics));
        std::copy(std::begin(MissionControl), std::end(MissionControl), std::begin(Missions));
        PlayerPtr = nullptr;
        CurrentObjects.Clear();
        TagListA.Clear();
        TagListB.Clear();
    }
    void TearDown() override
    {
        // The tables go back before the base class's part runs, the reverse of the order in SetUp.
        PowerupTable = Powerups;
        std::memcpy(LandCharacteristics, Land.get(), sizeof(LandCharacteristics));
        std::copy(std::begin(Missions), std::end(Missions), std::begin(MissionControl));
        GameFrame = 0;
        InputLocked = false;
        LightningStorm::Deferment = 0;
        LightningStorm::Duration = -1;
        LightningStorm::StormCell = Cell(0, 0);
        SaveGameTest::TearDown();
    }

    // A state every field of which shows in the record.
    static void Set_Known_State()
    {
        // Four different bytes, so a wrong byte order or a shifted field would show in the
        // comparison.
        GameFrame = 0x0A0B0C0D;
        std::memset(LandCharacteristics, 0, sizeof(LandCharacteristics));
        // Only the first speed of the first land and the flag of the last are set. A table written
        // with a wrong stride or too few entries would put one of the two in the wrong place.
        LandCharacteristics[0].Speeds[0] = 1.0f;
        LandCharacteristics[LAND_COUNT - 1].Buildable = true;
        PowerupTable = {};
        // An index of -1 names no animation. The value 0 would be refused on loading, because no
        // animation type exists in these tests.
        for (int32_t& anim : PowerupTable.Anim) {
            anim = -1;
        }
        PowerupTable.Weight[0] = 0x10;
        PowerupTable.Data[0] = 0.5;
        PowerupTable.WaterOK[POWERUP_COUNT - 1] = 1;
        for (int32_t i = 0; i < MISSION_COUNT; ++i) {
            MissionControl[i] = MissionControlClass{};
            // Each entry carries its own index as its mission number. The other fields keep the
            // defaults of the class, which Known_Record spells out as bytes.
            MissionControl[i].Mission = static_cast<MissionType>(i);
        }
        // One rate differs from the default 0.016, so the record also shows that the rates belong
        // to their own rows.
        MissionControl[1].Rate = 2.0;
        InputLocked = true;
        // A storm waiting 0x55 frames to start.
        LightningStorm::IsActive = false;
        LightningStorm::StartFrame = -1;
        LightningStorm::Duration = 300;
        LightningStorm::Deferment = 0x55;
        LightningStorm::StopRequested = false;
        LightningStorm::FlashStartFrame = -1;
        LightningStorm::FlashDuration = -1;
        LightningStorm::FlashState = 0;
        // The two coordinates share one word in the record, the first in the low half: Cell(0x12,
        // 0x34) is written as 0x00340012.
        LightningStorm::StormCell = Cell(0x12, 0x34);
        LightningStorm::Owner = nullptr;
    }

    // The same state as bytes, field by field.
    static Bytes Known_Record()
    {
        // Built by hand and not through the save code, so that a change of the format cannot alter
        // both sides of the comparison at once. The order of the calls is the format itself:
        // moving a line here means that older records no longer load.
        Bytes bytes;
        Put32(bytes, 0);           // shared particle system
        Put32(bytes, 0);           // player house
        Put32(bytes, 0x0A0B0C0D);  // frame
        Put32(bytes, 0);           // selection
        for (int32_t land = 0; land < LAND_COUNT; ++land) {
            // 0x3F800000 is 1.0f, the speed set for the first land. With the seven speeds after
            // it, the flag and three filler bytes, a land takes 32 + 1 + 3 = 36 bytes.
            Put32(bytes, land == 0 ? 0x3F800000u : 0);
            Put_Zeros(bytes, 7 * 4);
            bytes.push_back(land == LAND_COUNT - 1 ? 1 : 0);
            Put_Zeros(bytes, 3);
        }
        // The storm: active, start, duration, deferment, stop, flash start,
        // flash duration, flash state, cell, owner, the three lists.
        bytes.push_back(0);
        Put32(bytes, 0xFFFFFFFFu);
        Put32(bytes, 300);
        Put32(bytes, 0x55);
        bytes.push_back(0);
        Put32(bytes, 0xFFFFFFFFu);
        Put32(bytes, 0xFFFFFFFFu);
        Put32(bytes, 0);
        Put32(bytes, 0x00340012);
        // Sixteen zero bytes: the null owner's key and the counts of the three empty lists, four
        // bytes each.
        Put_Zeros(bytes, 4 * 4);
        Put32(bytes, 0);  // frame-checked tags
        Put32(bytes, 0);  // cell-checked tags
        // The powerup table is written column by column: all weights, then all animations, all
        // data values and all water flags. That is why the offsets below have one step for each
        // column.
        for (int32_t i = 0; i < POWERUP_COUNT; ++i) {
            Put32(bytes, i == 0 ? 0x10 : 0);
        }
        for (int32_t i = 0; i < POWERUP_COUNT; ++i) {
            Put32(bytes, 0xFFFFFFFFu);
        }
        for (int32_t i = 0; i < POWERUP_COUNT; ++i) {
            // 0x3FE0000000000000 is the double 0.5 set for the first powerup.
            Put64(bytes, i == 0 ? 0x3FE0000000000000ull : 0);
        }
        for (int32_t i = 0; i < POWERUP_COUNT; ++i) {
            bytes.push_back(i == POWERUP_COUNT - 1 ? 1 : 0);
        }
        for (int32_t i = 0; i < MISSION_COUNT; ++i) {
            Put32(bytes, static_cast<uint32_t>(i));
            // NoThreat, Zombie, Recruitable, Paralyzed, Retaliate, Scatter.
            for (const uint8_t flag : {0, 0, 1, 0, 1, 1}) {
                bytes.push_back(flag);
            }
            // Four bytes of number, six flags and these six zeros make 16, which puts the two
            // doubles at 16 and 24 of a 32-byte entry.
            Put_Zeros(bytes, 6);
            Put64(bytes, std::bit_cast<uint64_t>(i == 1 ? 2.0 : 0.016));
            Put64(bytes, std::bit_cast<uint64_t>(0.016));
        }
        // The lock is a bool in the game but takes a whole word in the record. A load accepts only
        // 0 or 1 there.
        Put32(bytes, 1);  // input lock
        return bytes;
    }

    // Where the record's parts begin.
    static constexpr std::size_t LAND_AT = 16;
    // The land table begins after four words, at 16. Twelve lands of 36 bytes make 432, so the
    // storm starts at 448.
    static constexpr std::size_t STORM_AT = LAND_AT + 432;
    // The storm takes 46 bytes: two single-byte flags, seven words, and sixteen bytes for the
    // owner and the lists. Its flash state therefore lies at 22 and its first list count at 34.
    static constexpr std::size_t TAGS_AT = STORM_AT + 46;
    static constexpr std::size_t WEIGHTS_AT = TAGS_AT + 8;
    // Nineteen weights of four bytes make the 76 here.
    static constexpr std::size_t ANIMS_AT = WEIGHTS_AT + 76;
    // Past the animations (76) lie the doubles (19 * 8 = 152) and the water flags (19), which puts
    // the missions at 825.
    static constexpr std::size_t MISSIONS_AT = ANIMS_AT + 76 + 152 + 19;
    // Thirty missions of 32 bytes make 960. The lock at 1785 is the last word, and the record ends
    // at 1789.
    static constexpr std::size_t LOCK_AT = MISSIONS_AT + 960;

    std::unique_ptr<LandCharacteristicsStruct[]> Land;
    PowerupTableRecord Powerups;
    MissionControlClass Missions[MISSION_COUNT];
};

TEST_F(LooseValuesTest, TheRecordIsWrittenFieldByFieldAndReadBack)
{
    Set_Known_State();
    StreamRef stream;
    ASSERT_EQ(Save_Misc_Values(stream), S_OK);
    const Bytes expected = Known_Record();
    // Ties the offsets above to the bytes built by hand. If a field is added to only one of them,
    // the test stops here before the patched offsets of the refusal test can mislead.
    ASSERT_EQ(expected.size(), LOCK_AT + 4);
    EXPECT_EQ(stream->Bytes(), expected);

    // Values that differ from the record, so that the checks after the load can only pass if the
    // load really wrote them.
    GameFrame = 7;
    LandCharacteristics[0].Speeds[0] = 0.25f;
    PowerupTable.Weight[0] = 3;
    MissionControl[1].Rate = 9.0;
    InputLocked = false;
    StreamRef back(expected);
    ASSERT_EQ(Load_Misc_Values(back), S_OK);
    EXPECT_EQ(GameFrame, 0x0A0B0C0D);
    EXPECT_EQ(LandCharacteristics[0].Speeds[0], 1.0f);
    EXPECT_TRUE(LandCharacteristics[LAND_COUNT - 1].Buildable);
    EXPECT_EQ(PowerupTable.Weight[0], 0x10);
    EXPECT_EQ(PowerupTable.Data[0], 0.5);
    EXPECT_EQ(PowerupTable.WaterOK[POWERUP_COUNT - 1], 1);
    EXPECT_EQ(MissionControl[1].Rate, 2.0);
    EXPECT_TRUE(InputLocked);
    EXPECT_EQ(LightningStorm::Deferment, 0x55);
    EXPECT_EQ(LightningStorm::StormCell, Cell(0x12, 0x34));
}

// The gas cloud is a save key: fixed up as a particle system when the load
// resolves, and a key no object announced leaves it null and fails there.
TEST_F(LooseValuesTest, TheGasCloudIsASaveKeyOfAParticleSystem)
{
    Set_Known_State();
    Bytes record = Known_Record();
    // Changes the first word from 0, a null pointer, to the key 5. No object is registered under
    // it in this test.
    record[0] = 5;
    StreamRef stream(record);
    // The load itself succeeds, because at this point the key is only queued. Whether an object
    // answers to it comes out in Resolve.
    ASSERT_TRUE(SUCCEEDED(Load_Misc_Values(stream)));
    bool queued = false;
    for (int32_t i = 0; i < SwizzleManager.Requests.Count(); ++i) {
        const SwizzlePointerClass& request = SwizzleManager.Requests[i];
        // The request must aim at the address of the global itself, since that is where Resolve
        // stores the result. The cast has to be present too, as the target is held as a plain void
        // pointer.
        queued = queued || (request.Pointer == static_cast<void*>(&GasCloudSystem) && request.Key == 5 &&
                            request.Cast != nullptr);
    }
    EXPECT_TRUE(queued);
    // At least one and not exactly one, so the check does not depend on what else the load may
    // have queued.
    EXPECT_GE(SwizzleManager.Resolve().Unresolved, 1);
    EXPECT_EQ(GasCloudSystem, nullptr);
}

TEST_F(LooseValuesTest, HostileValuesAreRefusedAndTheTablesKept)
{
    Set_Known_State();
    const Bytes good = Known_Record();
    // Each case overwrites one word of a good record at byte offset At, so the named value is the
    // only thing wrong with it.
    struct Case {
        const char* Name;
        std::size_t At;
        uint32_t Word;
    };
    // As floats, 0x40000000 is 2.0 and 0x7FC00000 is a NaN. For the mission rate only the upper
    // half of the double is replaced, at offset 4 of its eight bytes, and 0x7FF80000 there makes
    // the whole value a NaN whatever the lower half holds.
    const Case cases[] = {
        {"a negative frame", 8, 0x80000000u},
        {"a selection past the data", 12, 0x7FFFFFFFu},
        {"a negative selection", 12, 0xFFFFFFFFu},
        {"a land speed above 1", LAND_AT, 0x40000000u},
        {"a land speed that is no number", LAND_AT, 0x7FC00000u},
        {"a storm list past the data", STORM_AT + 34, 0x00100000u},
        {"a flash state past 2", STORM_AT + 22, 3},
        {"a tag list past the data", TAGS_AT, 0x00100000u},
        {"a negative crate share", WEIGHTS_AT, 0xFFFFFFFFu},
        {"a crate share past the rules' maximum", WEIGHTS_AT, RulesClass::MAX_POWERUP_SHARE + 1},
        // No animation type is loaded.
        {"a crate animation naming no type", ANIMS_AT, 0},
        {"a mission number past the missions", MISSIONS_AT, MISSION_COUNT},
        {"a mission rate that is no number", MISSIONS_AT + 16 + 4, 0x7FF80000u},
        {"an input lock other than 0 or 1", LOCK_AT, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Set_Known_State();
        // Three marks that the good record does not contain: it has 0, 0 and 0.016 in these
        // places. After the refused load, a surviving mark means the table was kept and a vanished
        // one means it had already been replaced.
        LandCharacteristics[3].Speeds[2] = 0.75f;
        PowerupTable.Weight[5] = 77;
        MissionControl[4].Rate = 3.0;
        Bytes record = good;
        for (int32_t i = 0; i < 4; ++i) {
            record[c.At + i] = static_cast<uint8_t>(c.Word >> (8 * i));
        }
        StreamRef stream(record);
        EXPECT_TRUE(FAILED(Load_Misc_Values(stream)));
        if (c.At >= LAND_AT) {
            // A bad speed must leave the whole land table as it was, even the entries that were
            // fine. Faults further on come after the land table was taken over, so the mark has
            // become 0. Faults in front of the table are not checked here.
            EXPECT_EQ(LandCharacteristics[3].Speeds[2], c.At == LAND_AT ? 0.75f : 0.0f);
        }
        if (c.At >= WEIGHTS_AT) {
            // The powerup table is taken over as a whole: a bad animation at ANIMS_AT also keeps
            // the weights read before it. Only faults in the missions or the lock find the new
            // weights in place.
            EXPECT_EQ(PowerupTable.Weight[5], c.At <= ANIMS_AT ? 77 : 0);
        }
        // The lock is the one value behind the missions, so only that case finds the mission table
        // replaced, with the recorded 0.016.
        EXPECT_EQ(MissionControl[4].Rate, c.At == LOCK_AT ? 0.016 : 3.0);
        SwizzleManager.Requests.Clear();
    }
    // Every cut of the record fails.
    for (std::size_t length = 0; length < good.size(); length += 37) {
        // Lengths go 0, 37, 74 and so on up to 1776 of the 1789 bytes, so the cuts fall at
        // changing places within the fields.
        StreamRef stream(Bytes(good.begin(), good.begin() + length));
        EXPECT_TRUE(FAILED(Load_Misc_Values(stream))) << length;
    }
}

// ---- file names ----

TEST_F(SaveGameTest, OnlyBareNamesOfAtMost63CharactersNameASave)
{
    struct Case {
        std::string Name;
        bool Accepted;
    };
    // 63 and 64 characters stand on either side of the limit. Two dots inside a name are fine,
    // while a name that is only dots, or one holding a slash, backslash or drive colon, could lead
    // out of the save folder.
    const Case cases[] = {
        {std::string(63, 'a'), true},
        {"autosave.sav", true},
        {"SAVEGAME.NET", true},
        {"x..y", true},
        {std::string(64, 'a'), false},
        {"", false},
        {".", false},
        {"..", false},
        {"../x", false},
        {"/tmp/x.sav", false},
        {"sub/x.sav", false},
        {"a\\b", false},
        {"C:x.sav", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Is_Save_Name(c.Name.c_str()), c.Accepted);
        const std::u16string path = Save_Path(c.Name.c_str());
        // An empty path is how Save_Path refuses a name, so callers must test for it before
        // opening anything.
        EXPECT_EQ(path.empty(), !c.Accepted);
        if (!c.Accepted) {
            EXPECT_FALSE(Save_Game(c.Name.c_str(), u"refused"));
            EXPECT_FALSE(Load_Game(c.Name.c_str()));
        }
    }
    EXPECT_EQ(Save_Path("game.sav"), (Folder.Path / "game.sav").u16string());
    // The refused saves must not have created anything, not even an empty file. The accepted names
    // were only turned into paths.
    EXPECT_TRUE(std::filesystem::is_empty(Folder.Path));
    EXPECT_FALSE(Is_Save_Name(nullptr));
}

// ---- the two sequences ----

// A bare game: a scenario and a tactical view, every registry empty.
class BareGameTest : public SaveGameTest {
protected:
    void SetUp() override
    {
        SaveGameTest::SetUp();
        // The fixture owns the scenario and the rules, and the globals merely point at them. The
        // view is different: it belongs to the global, because a load may delete it and put a new
        // one there.
        Scenario = std::make_unique<ScenarioClass>();
        Scen = Scenario.get();
        GameRules = std::make_unique<RulesClass>();
        Rules = GameRules.get();
        TacticalMap = new Tactical();
    }
    void TearDown() override
    {
        // Deletes whichever view the global holds now, which need not be the one made in SetUp. It
        // may also be null after a test removed it, and deleting null does nothing.
        delete TacticalMap;
        TacticalMap = nullptr;
        Rules = nullptr;
        Scen = nullptr;
        SaveGameTest::TearDown();
    }

    // A save file of that name whose "CONTENTS" holds the bytes, packed.
    void Write_File(const char* name, const Bytes& contents, bool with_contents = true)
    {
        ComPtr<IStorage> storage;
        ASSERT_EQ(StgCreateDocfile(Save_Path(name).c_str(), STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0,
                                   storage.Put()),
                  S_OK);
        // A single-player summary: a failed load must give the session's
        // own game type back.
        SaveGameInfoClass summary;
        summary.Set_Game_Type(GAME_NORMAL);
        ASSERT_EQ(summary.Write(storage.Get()), S_OK);
        ComPtr<IStream> stream;
        // Under another name the file is still a proper compound file, but a load finds no
        // "CONTENTS" in it.
        const char16_t* const stream_name = with_contents ? u"CONTENTS" : u"Other";
        ASSERT_EQ(storage->CreateStream(stream_name, STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, 0,
                                        stream.Put()),
                  S_OK);
        ComPtr<IUnknown> made;
        ASSERT_EQ(CoCreateInstance(CStreamClass::ClassID, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                   made.Put_Void()),
                  S_OK);
        ComPtr<ILinkStream> link;
        ASSERT_EQ(made->QueryInterface(IID_ILinkStream, link.Put_Void()), S_OK);
        // Bytes written to the packed stream pass through this link into the raw one, so the two
        // must be joined before the first write.
        ASSERT_EQ(link->Link_Stream(stream.Get()), S_OK);
        ComPtr<IStream> packed;
        ASSERT_EQ(link->QueryInterface(IID_IStream, packed.Put_Void()), S_OK);
        // With no bytes to write, the packed stream is still linked and unlinked, which gives a
        // "CONTENTS" that holds no data.
        if (!contents.empty()) {
            ASSERT_EQ(packed->Write(contents.data(), static_cast<uint32_t>(contents.size()), nullptr), S_OK);
        }
        // The layers are closed from the inside out: the packed stream, its link, the raw stream,
        // then the storage. Committing earlier could leave packed data out of the file.
        packed.Reset();
        ASSERT_EQ(link->Unlink_Stream(nullptr), S_OK);
        stream.Reset();
        ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
    }

    std::unique_ptr<ScenarioClass> Scenario;
    std::unique_ptr<RulesClass> GameRules;
};

// Every step that writes is checked: a stream failing anywhere fails the
// save.
TEST_F(BareGameTest, AWriteFailingAnywhereFailsTheSave)
{
    new TubeClass();
    StreamRef whole;
    ASSERT_TRUE(Put_All(whole));
    // The length of an undisturbed run sets the range of the loop below, so each chosen offset is
    // one that Put_All really writes.
    const std::size_t size = whole->Bytes().size();
    ASSERT_GT(size, 57u * 4);
    for (std::size_t at = 0; at < size; at += 13) {
        SwizzleManager.Start_Save();
        StreamRef stream;
        // Writing fails once the stream reaches this offset. Steps of 13 move the failure through
        // the whole output without running Put_All for each byte.
        stream->Fail_Writes_At(at, STG_E_WRITEFAULT);
        EXPECT_FALSE(Put_All(stream)) << at;
    }
    // Put_All also refuses a game without a view, here on a stream that has no failure set.
    delete TacticalMap;
    TacticalMap = nullptr;
    StreamRef stream;
    EXPECT_FALSE(Put_All(stream));
}

// The file holds "CONTENTS" with what Put_All writes, packed; saving to
// the same name again replaces it.
TEST_F(BareGameTest, ASaveIsACompoundFileWhoseContentsArePutAll)
{
    new TubeClass();
    SwizzleManager.Start_Save();
    StreamRef direct;
    ASSERT_TRUE(Put_All(direct));
    // The second round finds the file of the first, so it covers replacing a save as well as
    // creating one.
    for (int32_t round = 0; round < 2; ++round) {
        ASSERT_TRUE(Save_Game("bare.sav", u"A bare game"));
    }
    ComPtr<IStorage> storage;
    ASSERT_EQ(StgOpenStorage(Save_Path("bare.sav").c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0,
                             storage.Put()),
              S_OK);
    ComPtr<IStream> contents;
    ASSERT_EQ(storage->OpenStream(u"CONTENTS", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, contents.Put()), S_OK);
    ComPtr<IUnknown> made;
    ASSERT_EQ(CoCreateInstance(CStreamClass::ClassID, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, made.Put_Void()),
              S_OK);
    ComPtr<ILinkStream> link;
    ASSERT_EQ(made->QueryInterface(IID_ILinkStream, link.Put_Void()), S_OK);
    ASSERT_EQ(link->Link_Stream(contents.Get()), S_OK);
    ComPtr<IStream> packed;
    ASSERT_EQ(link->QueryInterface(IID_IStream, packed.Put_Void()), S_OK);
    Bytes unpacked(direct->Bytes().size());
    ASSERT_EQ(packed->Read(unpacked.data(), static_cast<uint32_t>(unpacked.size()), nullptr), S_OK);
    // Past the scenario's record (its wall-clock timer differs), the same.
    const std::size_t tail = 4 + 20;
    // Only the last 24 bytes are compared, counted from the end, so a difference in the scenario's
    // record further up does not matter.
    EXPECT_EQ(Bytes(unpacked.end() - tail, unpacked.end()), Bytes(direct->Bytes().end() - tail, direct->Bytes().end()));
    uint8_t more = 0;
    // The buffer was exactly as long as the direct output. One more byte must not be readable,
    // which shows that the file holds nothing beyond it.
    EXPECT_TRUE(FAILED(packed->Read(&more, 1, nullptr)));
    link->Unlink_Stream(nullptr);
}

// The file bytes of a save name; empty when there is none.
Bytes Save_Bytes(const char* name)
{
    std::ifstream in(std::filesystem::path(Save_Path(name)), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A save that cannot be written whole fails and leaves the earlier save of
// that name byte for byte, with nothing of its own beside it; so does the
// network save.
TEST_F(BareGameTest, AFailedSaveKeepsTheEarlierOne)
{
    new TubeClass();
    struct Case {
        const char* Name;
        // A plain function pointer suffices because the lambdas capture nothing.
        bool (*Save)();  // what the save answers, true for the network save's none
        bool Answers;
    };
    const Case cases[] = {
        {"bare.sav", [] { return Save_Game("bare.sav", u"A bare game"); }, true},
        {"SAVEGAME.NET", [] {
             Save_Network_Game();
             return true;
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(c.Save());
        const Bytes earlier = Save_Bytes(c.Name);
        ASSERT_FALSE(earlier.empty());
        // The next save is larger than the limit, an empty file is not.
        for (int32_t i = 0; i < 400; ++i) {
            // The tubes stay for the next case, which therefore starts with 401 and grows to 801.
            // Each case compares only with its own earlier file, so this does no harm.
            new TubeClass();
        }
        {
            // No file may grow past the size of the earlier save while this object lives. The
            // braces end the limit before the last save of the case.
            const FileSizeLimit full(earlier.size());
            const bool saved = c.Save();
            // The network save reports nothing, so its lambda's true says nothing about success
            // and Answers switches the check off. For that case the unchanged bytes below are the
            // proof.
            EXPECT_FALSE(saved && c.Answers);
        }
        EXPECT_TRUE(Save_Bytes(c.Name) == earlier) << "the earlier save changed";
        for (const auto& entry : std::filesystem::directory_iterator(Folder.Path)) {
            const std::string file = entry.path().filename().string();
            // A temporary file left over from the failed save would appear here under some other
            // name.
            EXPECT_TRUE(file == "bare.sav" || file == "SAVEGAME.NET") << file;
        }
        // Room again: the save goes through.
        ASSERT_TRUE(c.Save());
        EXPECT_GT(Save_Bytes(c.Name).size(), earlier.size());
    }
}

// The summary tells the game and the time of the save.
TEST_F(BareGameTest, TheSummaryTellsTheGameAndTheTimeOfTheSave)
{
    new TubeClass();
    // A fixed clock makes the times predictable. The upper half 0x01D23456 and the lower half
    // 0x78ABCDEF come back in the two fields of the file time.
    Set_File_Time_Source([] { return uint64_t(0x01D2345678ABCDEFULL); });
    Scen->CampaignIndex = 3;
    Scen->MissionNumber = 7;
    Session.Type = GAME_SKIRMISH;
    ASSERT_TRUE(Save_Game("summary.sav", u"Second mission"));
    Set_File_Time_Source(nullptr);
    ComPtr<IStorage> storage;
    ASSERT_EQ(StgOpenStorage(Save_Path("summary.sav").c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0,
                             storage.Put()),
              S_OK);
    SaveGameInfoClass summary;
    ASSERT_EQ(summary.Read(storage.Get()), S_OK);
    EXPECT_EQ(std::u16string(summary.Get_Description()), u"Second mission");
    EXPECT_EQ(summary.Get_Internal_Version(), SaveVersion);
    EXPECT_EQ(summary.Get_Version(), 1u);
    EXPECT_EQ(std::string(summary.Get_Executable_Name()), "ZOL.EXE");
    EXPECT_EQ(summary.Get_Campaign(), 3);
    EXPECT_EQ(summary.Get_Scenario_Number(), 7);
    EXPECT_EQ(summary.Get_Game_Type(), uint32_t(GAME_SKIRMISH));
    FILETIME start;
    FILETIME played;
    summary.Get_Start_Time(start);
    summary.Get_Play_Time(played);
    EXPECT_EQ(start.dwHighDateTime, 0x01D23456u);
    EXPECT_EQ(start.dwLowDateTime, 0x78ABCDEFu);
    EXPECT_EQ(played.dwLowDateTime, start.dwLowDateTime);
}

TEST_F(BareGameTest, AFileThatCannotBeReadLeavesTheGameAsItWas)
{
    new TubeClass();
    Write_File("foreign.sav", {1, 2, 3}, false);
    for (const char* name : {"missing.sav", "foreign.sav"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Load_Game(name));
        // The tube is still there, so neither failure reached the point where a load empties the
        // game.
        EXPECT_EQ(Tubes.Count(), 1);
        EXPECT_NE(TacticalMap, nullptr);
    }
    // A folder that bears the name of a save exists on disk but cannot be opened as a file, which
    // differs from a missing one.
    std::filesystem::create_directories(Folder.Path / "folder.sav");
    EXPECT_FALSE(Load_Game("folder.sav"));
    EXPECT_EQ(Tubes.Count(), 1);
}

// Past the opening, a load that fails empties the game: nothing half-read
// runs.
TEST_F(BareGameTest, ALoadThatFailsLeavesAnEmptyGameOfTheSameType)
{
    // No data at all, and three bytes that are too few for a game. Both files open properly, so
    // the failure comes only after the old game is gone.
    for (const Bytes& contents : {Bytes{}, Bytes{1, 2, 3}}) {
        new TubeClass();
        if (TacticalMap == nullptr) {
            TacticalMap = new Tactical();
        }
        // The summary in the file says GAME_NORMAL. The session is set to something else so that a
        // type taken from the file and not given back would show.
        Session.Type = GAME_SKIRMISH;
        Write_File("damaged.sav", contents);
        EXPECT_FALSE(Load_Game("damaged.sav"));
        EXPECT_EQ(Session.Type, GAME_SKIRMISH);
        for (const SavedRegistry& registry : Saved_Registries()) {
            // Rows without a count function hold nothing that could be counted, so they are passed
            // over.
            if (registry.Count != nullptr) {
                EXPECT_EQ(registry.Count(), 0) << registry.Class;
            }
        }
        EXPECT_NE(TacticalMap, nullptr) << "a new, empty view";
        EXPECT_EQ(SwizzleManager.Requests.Count(), 0);
        EXPECT_EQ(SwizzleManager.Registrations.Count(), 0);
    }
}

// A load stops the countdowns no save holds and starts them again from the
// loaded frame with the time they had left.
TEST_F(SaveGameTest, UnsavedCountdownsKeepTheirTimeLeftAcrossALoad)
{
    GameFrame = 100;
    CRCCheckDelay.Start(256);
    GameFrame = 150;
    // Must run while GameFrame is still the old one: 50 of the 256 frames have passed, so 206 are
    // left. Once the frame is replaced, that remainder can no longer be worked out.
    Hold_Unsaved_Countdowns();
    GameFrame = 40;  // the loaded game's frame
    Resume_Unsaved_Countdowns();
    // The countdown now starts at frame 40 with 206 to go, so it ends at frame 246 of the loaded
    // game.
    EXPECT_EQ(CRCCheckDelay.Started, 40);
    EXPECT_EQ(CRCCheckDelay.Remaining(), 206);
    // One that had not started stays so.
    CRCCheckDelay = FrameCountdown();
    Hold_Unsaved_Countdowns();
    Resume_Unsaved_Countdowns();
    // A start of -1 marks a countdown that is not running. Resuming must not give it the current
    // frame, or it would begin to run after a load.
    EXPECT_EQ(CRCCheckDelay.Started, -1);
    GameFrame = 0;
}

// Compares the full list with its order, so a step that gains an owner's code, or a new open one,
// has to be changed here as well.
TEST(SaveGameRows, TheStepsOfLaterOwnersAreListed)
{
    std::vector<std::string> rows;
    for (const RowOwner& row : Save_Game_Missing_Rows()) {
        rows.push_back(std::string(row.Row) + " <- " + row.Owner);
    }
    const std::string start = "Team types, AI trigger types, the scenario file, start and clear, multiplayer set-up";
    const std::string art = "Interface artwork, frames, map-selection engine; UI art pack";
    const std::string sidebar = "Power bar, sidebar, cameo clicks, sidebar drawing";
    const std::string kamikaze = "Aircraft II, rocket locomotor, kamikaze tracker, spawn manager";
    // The same steps of Put_All, then of Get_All.
    const std::vector<std::string> steps = {
        "radar events <- Radar",
        "kamikaze tracker <- " + kamikaze,
    };
    std::vector<std::string> expected = steps;
    // The open steps appear twice, once for saving and once for loading, because each direction
    // has its own row.
    expected.insert(expected.end(), steps.begin(), steps.end());
    // Steps run in part, the load's refresh.
    for (const std::string& part : {
             "Get_All: Clear_Scenario <- " + start,
             "Load_Game: sidebar activation <- " + sidebar,
             "Load_Game: sidebar artwork <- " + sidebar,
             std::string("Load_Game: radar image <- Radar"),
         }) {
        expected.push_back(part);
    }
    // The load's refresh of the interface artwork, a row of its own.
    expected.push_back("UI_Art_Refresh <- " + art);
    EXPECT_EQ(rows, expected);
}

}  // namespace
