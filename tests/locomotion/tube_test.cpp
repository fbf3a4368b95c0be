/*
 * Checks the tunnel tubes from end to end: reading and writing their section, adding steps,
 * renumbering, resizing the map, saving, loading and the checksum. The tests share two global
 * states that must agree, the Tubes list and the TubeIndex of each entrance cell, which holds the
 * tube's place in that list. Most tests run on a bare map from the fixture, put tubes there by a
 * constructor or by section text, and then compare both sides. The last world test instead lets
 * map tiles make the tubes before the section gives them routes. Since Tubes outlives a single
 * test, tubes must be deleted while their cells still exist.
 */
#include "locomotion/tube.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/class_factories.h"
#include "foundation/crc.h"
#include "io/stream/buffer_straw.h"
#include "io/text/ini.h"
#include "map/cell_step.h"
#include "map/map_fixture.h"
#include "map/map_rows.h"
#include "objects/core/swizzle.h"
#include "platform/com/class_objects.h"
#include "platform/memory_stream_ref.h"
#include "world/test_world.h"

namespace {

// A 30 x 30 map; every tube left over is deleted while its cells stand.
class TubeTest : public MapTest {
protected:
    TubeTest() { Make_Map(30, 30); }
    ~TubeTest() override
    {
        // Deleting a tube also takes it out of Tubes, which is what ends this loop. A test that
        // lists one tube several times must empty the list itself, or the same pointer would be
        // deleted repeatedly here.
        while (Tubes.Count() > 0) {
            delete Tubes[Tubes.Count() - 1];
        }
    }

    // A tunnel cell, so that write keeps a tube entering there.
    static void Tunnel(const Cell& cell) { TheMap[cell]->LandType = LAND_TUNNEL; }

    // The ASSERT inside returns from this helper only. After a failed load the calling test goes
    // on, and its own count checks then fail.
    static void Read(const std::string& text)
    {
        INIClass ini;
        BufferStraw straw(text.data(), int32_t(text.size()));
        ASSERT_GT(ini.Load(straw), 0);
        TubeClass::Read_INI(ini);
    }

    // Copies only the first DirCount slots, so the -1 padding behind them is not seen. Tests that
    // care about the padding look at Directions directly.
    static std::vector<int32_t> Steps(const TubeClass& tube)
    {
        return std::vector<int32_t>(tube.Directions, tube.Directions + tube.DirCount);
    }
};

// The written form of a value: the head, the steps, then -1 up to the
// 100th slot.
std::string Entry(const std::string& head, const std::vector<int32_t>& steps)
{
    std::string text = head;
    // With the head "20,20,2,23,20" and steps {2, 2, 2} this gives 5 head numbers, three 2s and 97
    // times -1. The head holds the entrance, the face and the exit, in that order.
    for (int32_t slot = 0; slot < 100; ++slot) {
        text += "," + std::to_string(slot < int32_t(steps.size()) ? steps[size_t(slot)] : -1);
    }
    return text;
}

// The keys 0, 7 and x show that a tube's index comes from the entry's position and not from its
// key. The entrances here are no tunnel cells: reading accepts them, while writing would drop
// them.
TEST_F(TubeTest, ReadsEachEntryInOrderWhateverItsKey)
{
    Read("[Tubes]\n"
         "0=" + Entry("20,20,2,23,20", {2, 2, 2}) + "\n"
         // A -1 ends the steps before the 100th slot.
         "7=25,25,4,25,27,4,4,-1\n"
         // An entry may end without its -1: the tube keeps one.
         "x=18,22,6,16,22,6,6\n");
    ASSERT_EQ(Tubes.Count(), 3);
    const struct {
        Cell Enter;
        int32_t Face;
        Cell Exit;
        std::vector<int32_t> Steps;
    } expected[] = {
        {Cell(20, 20), 2, Cell(23, 20), {2, 2, 2}},
        {Cell(25, 25), 4, Cell(25, 27), {4, 4}},
        {Cell(18, 22), 6, Cell(16, 22), {6, 6}},
    };
    for (int32_t i = 0; i < 3; ++i) {
        const TubeClass& tube = *Tubes[i];
        EXPECT_EQ(tube.EnterCell, expected[i].Enter) << i;
        EXPECT_EQ(tube.EnterFace, expected[i].Face) << i;
        EXPECT_EQ(tube.ExitCell, expected[i].Exit) << i;
        EXPECT_EQ(Steps(tube), expected[i].Steps) << i;
        // A route may stop early in the text, yet the slots after it must still hold -1, since
        // saving and the checksum take in the whole array.
        EXPECT_TRUE(std::all_of(tube.Directions + tube.DirCount, std::end(tube.Directions),
                                [](int32_t slot) { return slot == -1; }))
            << i;
        EXPECT_EQ(TheMap[expected[i].Enter]->TubeIndex, i);
    }
}

// Entries from a scenario file that would write off the map, index past
// the offset table or run past the last slot are refused one by one.
TEST_F(TubeTest, RefusesEntriesThatAreNotSafe)
{
    // Steps 2 and 6 are east and west, so the route swings between (20,20) and (21,20). It can
    // grow to any length without leaving the map, which leaves the number of steps as the only
    // reason for refusal.
    const auto zigzag = [](int32_t steps) {
        std::string text = "20,20,2,20,20";
        for (int32_t i = 0; i < steps; ++i) {
            text += i % 2 == 0 ? ",2" : ",6";
        }
        return text;
    };
    // The limit is 99 steps because the last of the 100 slots must stay -1. So zigzag(99) just
    // fits, zigzag(100) does not, and 98 steps with a written -1 fit as well. Blanks around
    // numbers are allowed, but an empty or fractional number refuses the whole entry instead of
    // shortening its route.
    const struct {
        std::string Value;
        bool Kept;
    } cases[] = {
        {"20,20,2,23", false},
        {"", false},
        {"20,20,2,23,20,2,x,2", false},
        {"20,20,2,23,20,2,2.5", false},
        {"20,20,2,23,20,2,,2", false},
        {"20,20,99999999999,23,20", false},
        {"20,20,8,23,20,2", false},
        {"20,20,-1,23,20", false},
        {"20,20,2,23,20,9", false},
        {"20,20,2,23,20,-2", false},
        // Off the map's diamond, off the grid, or a step that leaves it.
        {"5,5,2,8,5,2,2,2", false},
        {"20,20,2,600,20", false},
        {"-1,20,2,20,20", false},
        {"20,20,0,20,20,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", false},
        {zigzag(99), true},
        {zigzag(100), false},
        {zigzag(98) + ",-1", true},
        {" 20 , 20 ,2,21,20, 2 ", true},
    };
    for (const auto& c : cases) {
        // A new log for each case, so that the line count below belongs to this entry alone: one
        // line if refused, none if kept.
        MonoLines log;
        Read("[Tubes]\n0=" + c.Value + "\n");
        EXPECT_EQ(Tubes.Count(), c.Kept ? 1 : 0) << c.Value;
        EXPECT_EQ(log.Lines().size(), c.Kept ? 0u : 1u) << c.Value;
        EXPECT_EQ(TheMap[Cell(20, 20)]->TubeIndex, c.Kept ? 0 : -1) << c.Value;
        // The list must be empty again before the next case, and the entrance must be back at -1,
        // because a refused entry is checked against both. The if keeps a failed case from
        // indexing an empty list.
        if (Tubes.Count() == 1) {
            EXPECT_LE(Tubes[0]->DirCount, 99);
            EXPECT_EQ(Tubes[0]->Directions[Tubes[0]->DirCount], -1);
            delete Tubes[0];
        }
    }
}

// Tubes the tiles made already stand in the list: the entrance names the
// tube just read, not the list entry of the section's position.
TEST_F(TubeTest, ReadTubeIsNamedByItsOwnIndex)
{
    // The tile's tube takes index 0 first. The entry read afterwards has the key 0 and is first in
    // its section, but must be index 1; using its position would lead its entrance to the tile's
    // tube.
    CellClass& tile_cell = *TheMap[Cell(24, 24)];
    Map_Create_Tube(tile_cell, 4);
    ASSERT_EQ(Tubes.Count(), 1);
    EXPECT_EQ(tile_cell.TubeIndex, 0);

    Read("[Tubes]\n0=20,20,2,22,20,2,2,-1\n");
    ASSERT_EQ(Tubes.Count(), 2);
    EXPECT_EQ(TheMap[Cell(20, 20)]->TubeIndex, 1);
    EXPECT_EQ(TheMap[Cell(20, 20)]->Get_Tube(), Tubes[1]);
    EXPECT_EQ(tile_cell.Get_Tube(), Tubes[0]);
}

TEST_F(TubeTest, WriteThenReadKeepsTheTubesOfTunnelCellsInOrder)
{
    // The routes cover a bend, no steps at all and a longer run. The first goes from (20,20) east
    // to (21,20), south-east to (22,21) and east to (23,21), which is the exit expected in the
    // written text.
    const struct {
        Cell Enter;
        int32_t Face;
        std::vector<int32_t> Steps;
    } made[] = {
        {Cell(20, 20), 2, {2, 3, 2}},
        {Cell(24, 18), 0, {}},
        {Cell(18, 24), 4, {4, 5, 4, 4}},
    };
    for (const auto& m : made) {
        // The entrance must be a tunnel cell by the time of Write_INI, or the tube would be
        // dropped there instead of written.
        Tunnel(m.Enter);
        auto* tube = new TubeClass(m.Enter, m.Face);
        for (const int32_t step : m.Steps) {
            tube->Add_Direction(step);
        }
    }
    INIClass ini;
    TubeClass::Write_INI(ini);
    ASSERT_EQ(ini.Entry_Count("Tubes"), 3);
    char text[512];
    ini.Get_String("Tubes", "0", "", text, sizeof(text));
    EXPECT_EQ(std::string(text), Entry("20,20,2,23,21", {2, 3, 2}));

    // The values are copied out because the tubes themselves are deleted before the section is
    // read back. The full arrays are taken, so the padding is compared along with the steps.
    std::vector<std::vector<int32_t>> before;
    for (int32_t i = 0; i < Tubes.Count(); ++i) {
        before.push_back({Tubes[i]->EnterCell.X, Tubes[i]->EnterCell.Y, Tubes[i]->EnterFace, Tubes[i]->ExitCell.X,
                          Tubes[i]->ExitCell.Y});
        before.back().insert(before.back().end(), std::begin(Tubes[i]->Directions), std::end(Tubes[i]->Directions));
    }
    // Reading must start from an empty list; otherwise the count of 3 would include the old tubes.
    while (Tubes.Count() > 0) {
        delete Tubes[0];
    }
    TubeClass::Read_INI(ini);
    ASSERT_EQ(Tubes.Count(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        std::vector<int32_t> after = {Tubes[i]->EnterCell.X, Tubes[i]->EnterCell.Y, Tubes[i]->EnterFace,
                                      Tubes[i]->ExitCell.X, Tubes[i]->ExitCell.Y};
        after.insert(after.end(), std::begin(Tubes[i]->Directions), std::end(Tubes[i]->Directions));
        EXPECT_EQ(after, before[size_t(i)]) << i;
        EXPECT_EQ(Tubes[i]->DirCount, int32_t(made[i].Steps.size()));
    }
}

// Two tubes in a row whose entrances are gone are both dropped; the rest
// are numbered again, entrance and key alike.
TEST_F(TubeTest, WriteDropsEveryStaleTubeAndRenumbers)
{
    const Cell cells[] = {Cell(20, 20), Cell(21, 21), Cell(22, 22), Cell(23, 23), Cell(24, 24)};
    for (const Cell& cell : cells) {
        Tunnel(cell);
        new TubeClass(cell, 2);
    }
    // Tubes 1 and 2 stand next to each other in the list. When tube 1 is removed, tube 2 moves
    // into its place, so a loop that steps on after a removal would miss it.
    TheMap[cells[1]]->LandType = LAND_CLEAR;
    TheMap[cells[2]]->LandType = LAND_CLEAR;
    // This cell is still a tunnel but no longer names its own tube, which has index 4. That alone
    // makes the tube stale, and the wrong index must be reset to -1 too.
    TheMap[cells[4]]->TubeIndex = 40;

    INIClass ini;
    // An entry left from an earlier write must not survive: the section ends up with only the keys
    // 0 and 1.
    ini.Put_String("Tubes", "9", "stale");
    TubeClass::Write_INI(ini);
    ASSERT_EQ(Tubes.Count(), 2);
    EXPECT_EQ(Tubes[0]->EnterCell, cells[0]);
    EXPECT_EQ(Tubes[1]->EnterCell, cells[3]);
    EXPECT_EQ(TheMap[cells[0]]->TubeIndex, 0);
    // The tube at cells[3] had index 3. With 1, 2 and 4 gone it becomes index 1, and its cell has
    // to follow.
    EXPECT_EQ(TheMap[cells[3]]->TubeIndex, 1);
    for (const int32_t gone : {1, 2, 4}) {
        EXPECT_EQ(TheMap[cells[gone]]->TubeIndex, -1) << gone;
    }
    EXPECT_EQ(ini.Entry_Count("Tubes"), 2);
    EXPECT_STREQ(ini.Get_Entry("Tubes", 0), "0");
    EXPECT_STREQ(ini.Get_Entry("Tubes", 1), "1");
}

TEST_F(TubeTest, StepsExitAndRoute)
{
    auto* tube = new TubeClass(Cell(20, 20), 2);
    EXPECT_EQ(tube->ExitCell, tube->EnterCell) << "a tube without steps comes out where it goes in";
    EXPECT_EQ(TheMap[Cell(20, 20)]->TubeIndex, 0);
    // Each added step moves ExitCell at once: (20,20) goes to (21,20), (22,21) and then (23,21).
    tube->Add_Direction(2);
    tube->Add_Direction(3);
    tube->Add_Direction(2);
    EXPECT_EQ(tube->ExitCell, Cell(23, 21));
    EXPECT_EQ(Steps(*tube), (std::vector<int32_t>{2, 3, 2}));
    EXPECT_EQ(tube->Directions[3], -1);
    // The map's step 8 from the entrance is the exit.
    EXPECT_EQ(Adjacent_Cell(Cell(20, 20), 8), Cell(23, 21));

    // The route is the cells reached by the steps, the exit included. The entrance counts as off
    // the route, and so does (21,21), which touches the route but is never stepped on.
    const struct {
        Cell Where;
        bool Off;
    } cases[] = {
        {Cell(20, 20), true}, {Cell(21, 20), false}, {Cell(22, 21), false}, {Cell(23, 21), false},
        {Cell(21, 21), true}, {Cell(24, 21), true},  {Cell(0, 0), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tube->Is_Off_Route(c.Where), c.Off) << c.Where.X << "," << c.Where.Y;
    }

    // Past 99 steps the exit still moves but nothing is stored.
    auto* long_tube = new TubeClass(Cell(25, 25), 0);
    // The 101 steps are 51 east and 50 west, so the exit ends one cell east of the entrance, at
    // (26,25). Only 99 of them are stored, and slot 99 keeps its -1.
    for (int32_t i = 0; i < 101; ++i) {
        long_tube->Add_Direction(i % 2 == 0 ? 2 : 6);
    }
    EXPECT_EQ(long_tube->DirCount, 99);
    EXPECT_EQ(long_tube->Directions[99], -1);
    EXPECT_EQ(long_tube->ExitCell, Cell(26, 25));

    // Deleting clears the entrance cell and closes the gap in the list, so the long tube moves
    // from place 1 to 0.
    delete tube;
    EXPECT_EQ(TheMap[Cell(20, 20)]->TubeIndex, -1);
    EXPECT_EQ(Tubes.Count(), 1);
    EXPECT_EQ(Tubes[0], long_tube);
}

// The tube list never passes what a cell's 16-bit index can name.
TEST_F(TubeTest, TheListStopsAtTheLargestCellIndex)
{
    // One tube listed many times stands for a full list.
    auto* filler = new TubeClass();
    // Stops one short of the limit, so that the next tube still gets in and takes the largest
    // index, MAX_TUBES - 1.
    while (Tubes.Count() < TubeClass::MAX_TUBES - 1) {
        Tubes.Add(filler);
    }
    auto* last = new TubeClass(Cell(21, 21), 2);
    EXPECT_EQ(TheMap[Cell(21, 21)]->TubeIndex, TubeClass::MAX_TUBES - 1);
    // A tube built while the list is full exists but is not listed, and its entrance stays at -1.
    // Nothing in the list refers to it, so the test has to delete it through this pointer.
    auto* unlisted = new TubeClass(Cell(20, 20), 2);
    EXPECT_EQ(Tubes.Count(), TubeClass::MAX_TUBES);
    EXPECT_EQ(TheMap[Cell(20, 20)]->TubeIndex, -1);
    delete unlisted;

    {
        MonoLines log;
        // The entry itself is well formed and would be kept in a list with room. It is refused for
        // the full list alone, with one line in the log.
        Read("[Tubes]\n0=22,22,2,22,22\n");
        EXPECT_EQ(Tubes.Count(), TubeClass::MAX_TUBES);
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(TheMap[Cell(22, 22)]->TubeIndex, -1);
    }
    // The order matters: last leaves the list by its own delete, then Clear drops the many copies
    // of filler, and only then is filler deleted, once. The fixture's destructor finds an empty
    // list.
    delete last;
    Tubes.Clear();
    delete filler;
}

// The tunnel tile row and the resize row are the tube network's.
TEST_F(TubeTest, TheMapsTubeRowsAreFilled)
{
    EXPECT_EQ(MapRows.Create_Tube, &Map_Create_Tube);
    EXPECT_EQ(MapRows.Shift_Tubes, &Map_Shift_Tubes);

    auto* tube = new TubeClass(Cell(20, 20), 2);
    tube->Add_Direction(2);
    tube->Add_Direction(2);
    // The exit cell carries a mark of its own to the new map.
    TheMap[Cell(22, 20)]->TubeIndex = 77;
    ASSERT_TRUE(TheMap.Resize_Map(TRect<int32_t>(1, 1, 34, 32), false, 0, false));

    Cell entrance;
    Cell exit;
    int32_t entrances = 0;
    // The resize gives cells new positions, so the test searches for them by the marks they carry,
    // 0 for the entrance and 77 for the exit. The tube's own two cells must have moved to the same
    // places.
    for (int32_t y = 0; y < MapClass::GRID_SIDE; ++y) {
        for (int32_t x = 0; x < MapClass::GRID_SIDE; ++x) {
            // Grid positions outside the map may have no slot, or a slot without a cell; both are
            // passed over.
            CellClass* const* slot = TheMap.Cell_Slot(Cell(x, y));
            if (slot == nullptr || *slot == nullptr) {
                continue;
            }
            if ((*slot)->TubeIndex == 0) {
                entrance = Cell(x, y);
                ++entrances;
            }
            if ((*slot)->TubeIndex == 77) {
                exit = Cell(x, y);
            }
        }
    }
    ASSERT_EQ(entrances, 1);
    EXPECT_NE(entrance, Cell(20, 20)) << "the resize moves the cells";
    EXPECT_EQ(tube->EnterCell, entrance);
    EXPECT_EQ(tube->ExitCell, exit);
}

// The saved record after the common part, built from its layout.
std::vector<uint8_t> Hand_Record(int32_t key, int32_t id, uint8_t flags, uint8_t dirty, Cell enter, Cell exit,
                                 int32_t face, const std::vector<int32_t>& steps, int32_t count)
{
    std::vector<uint8_t> bytes;
    // Writes the low byte first: 900, which is 0x384, becomes 84 03 00 00 at width 4. A -1 becomes
    // four FF bytes.
    const auto put = [&bytes](uint32_t value, int width) {
        for (int i = 0; i < width; ++i) {
            bytes.push_back(uint8_t(value >> (8 * i)));
        }
    };
    put(uint32_t(key), 4);  // save key
    put(uint32_t(id), 4);   // ID
    put(flags, 1);          // kind flags
    put(0, 4);              // Reserved1: null
    put(0, 4);              // Reserved2
    put(dirty, 1);
    put(uint16_t(enter.X), 2), put(uint16_t(enter.Y), 2);
    put(uint16_t(exit.X), 2), put(uint16_t(exit.Y), 2);
    put(uint32_t(face), 4);
    for (int32_t slot = 0; slot < 100; ++slot) {
        put(uint32_t(slot < int32_t(steps.size()) ? steps[size_t(slot)] : -1), 4);
    }
    // The count is given apart from the steps, so that a test can build a record in which the two
    // disagree.
    put(uint32_t(count), 4);
    return bytes;
}

TEST_F(TubeTest, SavesFieldByFieldAndLoadsThroughItsFactory)
{
    auto* tube = new TubeClass(Cell(20, 20), 2);
    tube->Add_Direction(2);
    tube->Add_Direction(3);
    SwizzleManager.Start_Save();
    StreamRef out;
    ASSERT_EQ(OleSaveToStream(tube, out), S_OK);
    const std::vector<uint8_t> bytes = out->Bytes();
    // OleSaveToStream puts the 16-byte class ID before the object's own data. The record adds 434
    // bytes, 400 of them step slots, so the stream is 450 bytes long.
    ASSERT_EQ(bytes.size(), 16 + Hand_Record(0, 0, 0, 0, {}, {}, 0, {}, 0).size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 16, bytes.end()),
              Hand_Record(SwizzleManager.Save_Key(tube), -1, 0, 0, Cell(20, 20), Cell(22, 21), 2, {2, 3}, 2));

    // Another tube from bytes written by hand: an ID, kind flags and the
    // dirty mark of its record are not kept.
    std::vector<uint8_t> record(bytes.begin(), bytes.begin() + 16);
    const std::vector<uint8_t> fields = Hand_Record(900, 77, 0x07, 1, Cell(25, 24), Cell(25, 22), 0, {0, 0}, 2);
    record.insert(record.end(), fields.begin(), fields.end());
    Register_Class_Factories();
    const CLSID allowed[] = {TubeClass::ClassID};
    StreamRef in(record);
    IPersistStream* object = nullptr;
    EXPECT_EQ(OleLoadFromStream(in, IID_IPersistStream, reinterpret_cast<void**>(&object), allowed), S_OK);
    // Revoked before the ASSERTs that follow, because a failed one leaves the test at once and the
    // factories would stay registered for later tests.
    Revoke_Class_Factories();
    ASSERT_NE(object, nullptr);
    auto* loaded = static_cast<TubeClass*>(object);
    ASSERT_EQ(Tubes.Count(), 2);
    // The loaded tube is in the list although the test never added it. Its ID is -1 and not the
    // record's 77, and the flags 0x07 and the dirty mark 1 are dropped likewise.
    EXPECT_EQ(Tubes[1], loaded);
    EXPECT_EQ(loaded->EnterCell, Cell(25, 24));
    EXPECT_EQ(loaded->ExitCell, Cell(25, 22));
    EXPECT_EQ(loaded->EnterFace, 0);
    EXPECT_EQ(Steps(*loaded), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(loaded->ID, -1);
    EXPECT_FALSE(loaded->IsTechno || loaded->IsObject || loaded->IsFoot || loaded->Dirty);
    SwizzleManager.Resolve();
}

// A record a tube cannot hold fails and leaves the tube as it was.
TEST_F(TubeTest, LoadRefusesARecordATubeCannotHold)
{
    const auto record = [](Cell enter, int32_t face, std::vector<int32_t> steps, int32_t count) {
        return Hand_Record(5, 0, 0, 0, enter, Cell(21, 21), face, steps, count);
    };
    std::vector<int32_t> hundred(100, 2);
    std::vector<uint8_t> truncated = record(Cell(21, 21), 2, {2}, 1);
    // Cuts into the count, the last four bytes, so the load fails only after the other fields have
    // been read. The tube must still be unchanged then.
    truncated.resize(truncated.size() - 2);
    const struct {
        const char* Name;
        std::vector<uint8_t> Bytes;
    } cases[] = {
        {"a count past 99", record(Cell(21, 21), 2, hundred, 100)},
        {"a negative count", record(Cell(21, 21), 2, {}, -1)},
        {"a step outside 0..7", record(Cell(21, 21), 2, {2, 8}, 2)},
        {"a step after the count", record(Cell(21, 21), 2, {2, 2}, 1)},
        {"a face outside 0..7", record(Cell(21, 21), 9, {2}, 1)},
        {"a cell off the grid", record(Cell(512, 21), 2, {2}, 1)},
        {"a short record", truncated},
    };
    // One tube serves for the whole list of cases, so a field changed by one refused record would
    // also show in the cases after it. Load is called directly, hence the records carry no class
    // ID.
    auto* tube = new TubeClass(Cell(20, 20), 2);
    tube->Add_Direction(2);
    for (const auto& c : cases) {
        StreamRef in(c.Bytes);
        EXPECT_TRUE(FAILED(tube->Load(in))) << c.Name;
        EXPECT_EQ(tube->EnterCell, Cell(20, 20)) << c.Name;
        EXPECT_EQ(Steps(*tube), std::vector<int32_t>{2}) << c.Name;
        // Drops what a failed load may have registered, so that nothing carries over to the next
        // case.
        SwizzleManager.Registrations.Clear();
    }
}

TEST_F(TubeTest, CrcTakesTheCellsAsShortsAndEverySlot)
{
    auto* tube = new TubeClass(Cell(20, 20), 2);
    tube->Add_Direction(4);
    tube->ID = 12;
    CRCAccumulator by_hand;
    by_hand.Add_Long(12);
    by_hand.Add_Bool(false);
    // The entrance (20,20) and then the exit (20,21), one step south of it, each as X and Y. The
    // sum depends on order and width, so this sequence has to match Compute_CRC exactly.
    for (const uint16_t half : {20, 20, 20, 21}) {
        by_hand.Add_Short(half);
    }
    by_hand.Add_Long(2);
    // The single step, followed by the 99 unused slots as -1 and then the step count. A change to
    // the padding would therefore change the checksum.
    by_hand.Add_Long(4);
    for (int32_t slot = 1; slot < 100; ++slot) {
        by_hand.Add_Long(-1);
    }
    by_hand.Add_Long(1);
    CRCAccumulator crc;
    tube->Compute_CRC(crc);
    EXPECT_EQ(crc.Value(), by_hand.Value());
}

// A world whose picture has tunnel entrances and a tubes block: the tiles
// make their stepless tubes while the map is read, and the section's entries
// give those tubes their routes.
TEST(TubeWorld, TheSectionRoutesTheTubesTheTilesMade)
{
    const ScenarioReadStep* const tubes = Find_Read_Step("TubeClass::Read_INI");
    ASSERT_NE(tubes, nullptr);
    EXPECT_EQ(tubes->Order, 17);
    EXPECT_NE(tubes->Run, nullptr);
    EXPECT_LT(Find_Read_Step("DisplayClass::Read_INI"), tubes) << "the map's tiles make their tubes first";
    EXPECT_GT(Find_Read_Step("OverlayClass::Read_INI"), tubes);

    // The first number after a position in the tubes block is the face and the others are steps.
    // So 1,1 faces 2 and takes 7 steps, from column 1 to 8, and the second line leads back. The
    // entrance at 1,3 has no line and keeps its stepless tube, which exits where it enters.
    TestWorld world = TestWorld::From_Text("world tubes\n"
                                           "picture\n"
                                           "..........\n"
                                           ".@......@.\n"
                                           "..........\n"
                                           ".@........\n"
                                           "..........\n"
                                           "tubes\n"
                                           "1,1 2 2 2 2 2 2 2 2\n"
                                           "8,1 6 6 6 6 6 6 6 6\n");
    ASSERT_TRUE(world.Loaded()) << world.Error();
    const struct {
        int32_t Col, Row;
        int32_t Face;
        int32_t ExitCol;
        int32_t Steps;
    } entrances[] = {
        {1, 1, 2, 8, 7},
        {8, 1, 6, 1, 7},
        {1, 3, 2, 1, 0},
    };
    // Used after both reads, so the second must give the same state as the first. A failed ASSERT
    // leaves only this lambda, not the test.
    const auto check = [&world, &entrances](const char* when) {
        ASSERT_EQ(Tubes.Count(), 3) << when << ": one tube an entrance";
        for (const auto& e : entrances) {
            CellClass& cell = world.Cell(e.Col, e.Row);
            EXPECT_EQ(cell.LandType, LAND_TUNNEL) << when;
            ASSERT_TRUE(cell.Is_Tube_Entrance()) << when;
            const TubeClass& tube = *cell.Get_Tube();
            EXPECT_EQ(tube.EnterCell, world.At(e.Col, e.Row)) << when;
            EXPECT_EQ(tube.EnterFace, e.Face) << when;
            EXPECT_EQ(tube.DirCount, e.Steps) << when;
            EXPECT_EQ(tube.ExitCell, world.At(e.ExitCol, e.Row)) << when;
            EXPECT_EQ(Adjacent_Cell(world.At(e.Col, e.Row), 8), world.At(e.ExitCol, e.Row)) << when;
        }
    };
    check("read");

    // Written, then read as the scenario reader would read the file again:
    // the tiles make their tubes in the map's order, then the section is
    // read.
    INIClass first;
    TubeClass::Write_INI(first);
    EXPECT_EQ(first.Entry_Count("Tubes"), 3);
    std::vector<Cell> made;
    while (Tubes.Count() > 0) {
        // Tubes are deleted from the end, so inserting at the front brings the entrances back into
        // list order. The tiles then make their tubes in that same order.
        made.insert(made.begin(), Tubes[Tubes.Count() - 1]->EnterCell);
        delete Tubes[Tubes.Count() - 1];
    }
    for (const Cell& cell : made) {
        TheMap[cell]->Recalc_Attributes();
    }
    ASSERT_EQ(Tubes.Count(), 3) << "the tiles made their tubes again";
    // The entries meet tubes that already stand at their entrances and must route those. Adding
    // new ones would give more than the three that check expects.
    TubeClass::Read_INI(first);
    check("read again");
    INIClass second;
    TubeClass::Write_INI(second);
    ASSERT_EQ(second.Entry_Count("Tubes"), first.Entry_Count("Tubes"));
    for (int32_t i = 0; i < first.Entry_Count("Tubes"); ++i) {
        char a[1024] = "";
        char b[1024] = "";
        first.Get_String("Tubes", first.Get_Entry("Tubes", i), "", a, sizeof(a));
        second.Get_String("Tubes", second.Get_Entry("Tubes", i), "", b, sizeof(b));
        EXPECT_STREQ(a, b) << i;
    }
}

}  // namespace
namespace {

// Entries that name one entrance route its one tube, the last entry
// winning: a tube the cell does not name could not be entered, and a
// section written and read again keeps the tubes it had.
TEST_F(TubeTest, EntriesAtOneEntranceRouteItsOneTube)
{
    Tunnel(Cell(18, 22));
    Tunnel(Cell(25, 25));
    // Entries a, b and d share one entrance: a sets two steps west, b replaces them with an empty
    // route, and d sets them again. Entry c gets the second tube, so four entries leave two tubes,
    // in the order their entrances first appear.
    Read("[Tubes]\n"
         "a=18,22,6,16,22,6,6\n"
         "b=18,22,0,18,22\n"
         "c=25,25,4,25,27,4,4,-1\n"
         "d=18,22,6,16,22,6,6\n");
    ASSERT_EQ(Tubes.Count(), 2);
    EXPECT_EQ(TheMap[Cell(18, 22)]->Get_Tube(), Tubes[0]);
    EXPECT_EQ(Tubes[0]->ExitCell, Cell(16, 22));
    EXPECT_EQ(Steps(*Tubes[0]), (std::vector<int32_t>{6, 6}));
    INIClass ini;
    TubeClass::Write_INI(ini);
    ASSERT_EQ(ini.Entry_Count("Tubes"), 2);
    while (Tubes.Count() > 0) {
        delete Tubes[0];
    }
    TubeClass::Read_INI(ini);
    ASSERT_EQ(Tubes.Count(), 2);
    EXPECT_EQ(Steps(*Tubes[0]), (std::vector<int32_t>{6, 6}));
    EXPECT_EQ(Tubes[1]->EnterCell, Cell(25, 25));
}

}  // namespace
