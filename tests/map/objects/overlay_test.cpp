// Overlay objects on a small generated world: placement through the
// short-lived object, and the "OverlayPack" / "OverlayDataPack" sections.
#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "app/globals.h"
#include "display/mouse.h"
#include "foundation/byte_order.h"
#include "io/text/game_ini.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/map_rows.h"
#include "map/objects/overlay.h"
#include "map/objects/xelorite.h"
#include "net/session/session.h"
#include "objects/core/core_objects.h"
#include "objects/core/detach.h"
#include "objects/core/game_flags.h"
#include "objects/core/swizzle.h"
#include "platform/memory_stream_ref.h"
#include "rules/overlay_type.h"
#include "rules/rules.h"
#include "scenario/scenario.h"
#include "slot_check.h"
#include "world/test_world.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Overlay numbers of the generated list.
constexpr int32_t SANDBAG = 0;   // a wall
constexpr int32_t PLAIN = 5;     // no flags
constexpr int32_t DECK = 0x18;   // a bridge deck
constexpr int32_t FIELD = 27;    // the resource run's first
constexpr int32_t WOOD_CRATE = 240;
constexpr int32_t WATER_CRATE = 242;

// Clear ground, water on the two right columns.
const char* const Picture =
    "world packs\n"
    "rules tiny\n"
    "picture\n"
    "..............~~\n"
    "..............~~\n"
    "..............~~\n"
    "..............~~\n"
    "..............~~\n"
    "..............~~\n"
    "..............~~\n"
    "..............~~\n"
    "..............~~\n"
    "..............~~\n";

// Matches the signature of the MapRows.Can_Place_Building row, so a test can install it and have
// that row agree to any cell, speed, building and house.
bool Accept_Everything(const CellClass&, SpeedType, const BuildingTypeClass*, HouseClass*)
{
    return true;
}

// Each test gets its own small world, but the rows, the session type, PlaceHouse and the object
// lists are globals. The destructor puts back what the tests change there, so one test does not
// leak into the next.
class OverlayTest : public testing::Test {
protected:
    OverlayTest() : World(TestWorld::From_Text(Picture))
    {
        // Read_INI looks at this number before it touches a pack: under 4 the packs are read,
        // under 1 they are passed over and the read still succeeds.
        NewINIFormat = 4;
        Session.Type = GAME_NORMAL;
    }
    ~OverlayTest() override
    {
        // Runs while World still exists, since members are destroyed after the destructor body.
        // Placed overlays only queue themselves for deletion, so without this they would outlive
        // the test.
        Delete_Dead_Objects();
        OverlayMarks = OverlayMarkRows{};
        MapRows.Can_Place_Building = Saved_Building_Test;
        Session.Type = GAME_NORMAL;
        GameMap.PlaceHouse = -1;
    }

    CellClass& At(int32_t col, int32_t row) const { return World.Cell(col, row); }
    // Row-major index of a cell in an unpacked plane: one byte per cell, OVERLAY_PACK_SIDE bytes
    // per row. It takes map coordinates, not the picture's column and row that At takes.
    static int32_t Position(const Cell& cell) { return cell.Y * OVERLAY_PACK_SIDE + cell.X; }
    // Every cell of the map with its overlay, in walk order.
    static std::vector<Cell> Overlaid()
    {
        std::vector<Cell> cells;
        // The walk uses the map's single shared iterator, so this must not be called from inside
        // another Next_Cell loop.
        TheMap.Reset_Cell_Iterator();
        for (CellClass* cell = TheMap.Next_Cell(); cell != nullptr; cell = TheMap.Next_Cell()) {
            if (cell->OverlayTypeIndex != -1) {
                cells.push_back(cell->MapCoords);
            }
        }
        return cells;
    }
    static void Place(int32_t overlay, const Cell& cell, int32_t placer = -1)
    {
        // The constructor does the placement and the pointer is dropped on purpose. The object
        // stays reachable through Overlays, and through DeadObjects once it has retired itself.
        new OverlayClass(OverlayTypeRegistry[overlay], cell, placer);
    }
    static bool Read(GameINIClass& ini)
    {
        // The scope must be alive during the read, because placement follows different refusal
        // rules inside scenario set-up than outside it.
        const ScenarioInitScope setup;
        return OverlayClass::Read_INI(ini);
    }

    TestWorld World;
    // Initialised when the fixture is built, before a test body can replace the row, so the
    // destructor restores the row as it was at that point.
    bool (*Saved_Building_Test)(const CellClass&, SpeedType, const BuildingTypeClass*,
                                HouseClass*) = MapRows.Can_Place_Building;
};

// An LCW block stream written command by command: `blocks` blocks of 0x2000
// bytes of `fill`, the byte at `position` being `value`.
Bytes Hand_Pack(int32_t position, uint8_t value, uint8_t fill, int32_t blocks)
{
    Bytes out;
    // Writes one block: the coded length, then the decoded length, both 16-bit little-endian, then
    // the commands. An all-fill block is therefore 4 + 5 = 9 bytes.
    const auto block = [&out](std::initializer_list<uint8_t> lcw) {
        Append_LE16(out, uint16_t(lcw.size()));
        Append_LE16(out, uint16_t(OVERLAY_PACK_BLOCK));
        out.insert(out.end(), lcw);
    };
    for (int32_t b = 0; b < blocks; ++b) {
        // Offset of the wanted byte relative to this block. It is negative for blocks after the
        // right one and too large for blocks before it.
        const int32_t at = position - b * OVERLAY_PACK_BLOCK;
        // A value on a block's first or last byte would need a run of length 0 beside it, so such
        // a block is written as plain fill without the value. Callers must pick a position
        // strictly inside a block.
        if (at <= 0 || at >= OVERLAY_PACK_BLOCK - 1) {
            block({0xFE, 0x00, 0x20, fill, 0x80});  // the whole block of fill
            continue;
        }
        // The two runs and the literal must add up to the decoded length in the header: with `at`
        // = 100, rest is 8192 - 100 - 1 = 8091.
        const int32_t rest = OVERLAY_PACK_BLOCK - at - 1;
        block({0xFE, uint8_t(at), uint8_t(at >> 8), fill,      // `at` of fill
               0x81, value,                                     // one literal
               0xFE, uint8_t(rest), uint8_t(rest >> 8), fill,  // the rest
               0x80});
    }
    return out;
}

void Put_Block(GameINIClass& ini, const char* section, const Bytes& bytes)
{
    // A failed ASSERT leaves only this helper. The calling test carries on, with the failure
    // recorded.
    ASSERT_TRUE(ini.Put_UUBlock(section, bytes.data(), int32_t(bytes.size())));
}

TEST_F(OverlayTest, HandBuiltPacksPlaceTheOverlayAndItsData)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    const Cell cell = World.At(4, 3);
    const int32_t position = Position(cell);
    // Hand_Pack drops the value when it falls on a block's first byte, so the chosen cell must not
    // sit there.
    ASSERT_GT(position % OVERLAY_PACK_BLOCK, 0);
    // Cut after the block of the cell: the rest reads as none and 0.
    const int32_t blocks = position / OVERLAY_PACK_BLOCK + 1;
    GameINIClass ini;
    // The fill 0xFF means no overlay, so the one literal is the only overlay in the pack.
    Put_Block(ini, OVERLAY_PACK, Hand_Pack(position, PLAIN, 0xFF, blocks));
    EXPECT_TRUE(Read(ini));
    EXPECT_EQ(Overlaid(), std::vector<Cell>{cell});
    EXPECT_EQ(TheMap[cell]->OverlayTypeIndex, PLAIN);
    // The placing object is gone with its placement.
    EXPECT_EQ(Overlays.Count(), 0);
    EXPECT_EQ(DeadObjects.Count(), 0);

    // A non-zero value on a cell without an overlay. That it ends as 0 shows the data pack is
    // applied to bare cells too.
    At(0, 0).OverlayData = 77;
    Put_Block(ini, OVERLAY_DATA_PACK, Hand_Pack(position, 9, 0, blocks));
    // The overlay section is still in the ini, so this read handles both. The data of 9 has to
    // survive the placement, which by itself leaves a plain overlay at 0.
    EXPECT_TRUE(Read(ini));
    EXPECT_EQ(TheMap[cell]->OverlayData, 9);
    EXPECT_EQ(At(0, 0).OverlayData, 0);
}

TEST_F(OverlayTest, PacksOfNoOverlayOrOfAnOldFormatPlaceNothing)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    GameINIClass ini;
    const Bytes none(OVERLAY_PACK_SIZE, OVERLAY_PACK_NONE);
    ASSERT_TRUE(Store_Overlay_Pack(ini, OVERLAY_PACK, none.data()));
    EXPECT_TRUE(Read(ini));
    EXPECT_TRUE(Overlaid().empty());

    // This pack does hold an overlay, so an empty map afterwards can only come from the older
    // format number.
    Put_Block(ini, OVERLAY_PACK, Hand_Pack(Position(World.At(4, 3)), PLAIN, 0xFF, 32));
    NewINIFormat = 1;
    EXPECT_TRUE(Read(ini));
    EXPECT_TRUE(Overlaid().empty());
}

TEST_F(OverlayTest, PacksRoundTripOnRandomMaps)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    // SANDBAG is among the kinds below and walls consult this row, so it is set to agree before
    // anything is read back.
    MapRows.Can_Place_Building = &Accept_Everything;
    const int32_t kinds[] = {SANDBAG, PLAIN, DECK, FIELD, FIELD + 5, 126, 178, WOOD_CRATE};
    for (const uint32_t seed : {1u, 2u, 3u}) {
        // The standard defines the output of mt19937 exactly, so a failing seed gives the same map
        // on every run.
        std::mt19937 random(seed);
        std::vector<std::pair<int32_t, int32_t>> expected;
        TheMap.Reset_Cell_Iterator();
        for (CellClass* cell = TheMap.Next_Cell(); cell != nullptr; cell = TheMap.Next_Cell()) {
            const bool overlaid = random() % 3 == 0;
            cell->OverlayTypeIndex = overlaid ? kinds[random() % std::size(kinds)] : -1;
            // Data is drawn for cells without an overlay as well, so the comparison also proves
            // that the data plane does not depend on the overlay plane.
            cell->OverlayData = uint8_t(random());
            expected.emplace_back(cell->OverlayTypeIndex, cell->OverlayData);
        }
        GameINIClass ini;
        ASSERT_TRUE(OverlayClass::Write_INI(ini));
        // Wipes the map after writing, so whatever is found later can only have come from the ini.
        TheMap.Reset_Cell_Iterator();
        for (CellClass* cell = TheMap.Next_Cell(); cell != nullptr; cell = TheMap.Next_Cell()) {
            cell->OverlayTypeIndex = -1;
            cell->OverlayData = 0;
        }
        ASSERT_TRUE(Read(ini));
        std::vector<std::pair<int32_t, int32_t>> back;
        TheMap.Reset_Cell_Iterator();
        for (CellClass* cell = TheMap.Next_Cell(); cell != nullptr; cell = TheMap.Next_Cell()) {
            back.emplace_back(cell->OverlayTypeIndex, cell->OverlayData);
        }
        EXPECT_EQ(back, expected) << seed;
    }
}

// A deck keeps the data its cell holds; any other overlay starts from 0.
// A crate is read only in a single-player game, with data 0xFF.
TEST_F(OverlayTest, DecksKeepTheirDataAndCratesComeOnlyInSinglePlayerGames)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    Bytes types(OVERLAY_PACK_SIZE, OVERLAY_PACK_NONE);
    const Cell deck = World.At(2, 2);
    const Cell plain = World.At(5, 2);
    const Cell crate = World.At(8, 2);
    types[size_t(Position(deck))] = DECK;
    types[size_t(Position(plain))] = PLAIN;
    types[size_t(Position(crate))] = WOOD_CRATE;
    GameINIClass ini;
    ASSERT_TRUE(Store_Overlay_Pack(ini, OVERLAY_PACK, types.data()));
    // Both cells start with the same 7, so the difference after the read comes from the overlay
    // type alone. The ini has no data section that could overwrite what placement leaves.
    TheMap[deck]->OverlayData = 7;
    TheMap[plain]->OverlayData = 7;

    Session.Type = GAME_SKIRMISH;
    EXPECT_TRUE(Read(ini));
    EXPECT_EQ(TheMap[deck]->OverlayTypeIndex, DECK);
    EXPECT_EQ(TheMap[deck]->OverlayData, 7);
    EXPECT_EQ(TheMap[plain]->OverlayData, 0);
    EXPECT_EQ(TheMap[crate]->OverlayTypeIndex, -1);

    // The same ini is read again with only the session type changed, which ties the missing crate
    // to the kind of game.
    Session.Type = GAME_NORMAL;
    EXPECT_TRUE(Read(ini));
    EXPECT_EQ(TheMap[crate]->OverlayTypeIndex, WOOD_CRATE);
    EXPECT_EQ(TheMap[crate]->OverlayData, 0xFF);
}

// Numbers past the list are no index; numbers past a byte are not stored as
// their low byte.
TEST_F(OverlayTest, OverlayNumbersOutsideTheListOrAByteAreRefused)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    // Gathers log lines while it lives. It is made before the read so that the message about
    // refused numbers is caught.
    const MonoLines log;
    Bytes types(OVERLAY_PACK_SIZE, OVERLAY_PACK_NONE);
    // Count() is the first number past the list. Together with the 254 below it makes two refused
    // cells, reported in one line that carries the count; the 0xFF cells are not counted.
    types[size_t(Position(World.At(2, 2)))] = uint8_t(OverlayTypeRegistry.Count());
    types[size_t(Position(World.At(3, 2)))] = 254;
    GameINIClass ini;
    ASSERT_TRUE(Store_Overlay_Pack(ini, OVERLAY_PACK, types.data()));
    EXPECT_TRUE(Read(ini));
    EXPECT_TRUE(Overlaid().empty());
    ASSERT_EQ(MonoLines::Lines().size(), 1u);
    EXPECT_NE(MonoLines::Lines()[0].find("2 overlays past the"), std::string::npos) << MonoLines::Lines()[0];

    // 300 is 0x12C, whose low byte is 44. Cutting it to a byte would silently store a different
    // overlay, so the cell is written as none instead.
    At(4, 4).OverlayTypeIndex = 300;
    At(5, 4).OverlayTypeIndex = PLAIN;
    // The failure is only reported, not fatal to the write: the pack is still stored, with the
    // neighbouring PLAIN cell in it.
    EXPECT_FALSE(OverlayClass::Write_INI(ini));
    EXPECT_NE(MonoLines::Lines().back().find("do not fit"), std::string::npos);
    std::vector<uint8_t> back;
    // The result is 1 for a section that was read and 0 for one that is absent; `back` then holds
    // the whole plane.
    ASSERT_EQ(Read_Overlay_Pack(ini, OVERLAY_PACK, OVERLAY_PACK_NONE, back), 1);
    EXPECT_EQ(back[size_t(Position(World.At(4, 4)))], OVERLAY_PACK_NONE);
    EXPECT_EQ(back[size_t(Position(World.At(5, 4)))], PLAIN);
}

// A block that does not decode leaves the whole pack unread, the cells of
// the blocks before it too.
TEST_F(OverlayTest, APackThatDoesNotDecodeIsLeftUnread)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    const Cell cell = World.At(4, 3);
    // One block more than is needed to reach the cell, so the damage done below sits behind a
    // block that decodes and holds an overlay.
    const int32_t blocks = Position(cell) / OVERLAY_PACK_BLOCK + 2;
    const Bytes good = Hand_Pack(Position(cell), PLAIN, 0xFF, blocks);
    const size_t last = good.size() - 9;  // the last block, all fill
    struct Case {
        const char* Name;
        Bytes Pack;
    };
    std::vector<Case> cases;
    Bytes command = good;
    // Skips the two 16-bit lengths and replaces the first command. A block's output starts empty,
    // so there is nothing behind it to copy from.
    command[last + 4] = 0x00;  // a copy from before the output's start
    cases.push_back({"bad command", command});
    Bytes large = good;
    // Offset 2 is the decoded length, which now claims 0x2001 bytes.
    Write_LE16(large.data() + last + 2, OVERLAY_PACK_BLOCK + 1);
    cases.push_back({"block larger than 0x2000", large});
    // The last header still promises 5 coded bytes, but only 2 remain.
    cases.push_back({"cut inside a block", Bytes(good.begin(), good.end() - 3)});
    Bytes huge = good;
    // Every block stays intact here; the zeros only push the total one byte over the limit.
    huge.resize(size_t(OVERLAY_PACK_CODED_LIMIT) + 1, 0);
    cases.push_back({"more than a pack holds", huge});
    for (const Case& c : cases) {
        // Made anew for each case, so the count of 2 below covers this case alone: one line for
        // each of the two damaged sections.
        const MonoLines log;
        GameINIClass ini;
        Put_Block(ini, OVERLAY_PACK, c.Pack);
        Put_Block(ini, OVERLAY_DATA_PACK, c.Pack);
        EXPECT_FALSE(Read(ini)) << c.Name;
        EXPECT_TRUE(Overlaid().empty()) << c.Name;
        // The data section carries PLAIN at this cell in a good block, so finding that number
        // would mean part of the pack had been applied.
        EXPECT_NE(TheMap[cell]->OverlayData, PLAIN) << c.Name;
        EXPECT_EQ(MonoLines::Lines().size(), 2u) << c.Name;
    }
}

// A plane that does not compress is stored whole, though its block is
// larger than the screen page a pack might be coded into.
TEST_F(OverlayTest, IncompressiblePlanesAreStoredWhole)
{
    std::mt19937 random(9);
    Bytes plane(OVERLAY_PACK_SIZE);
    for (uint8_t& byte : plane) {
        byte = uint8_t(random());
    }
    GameINIClass ini;
    ASSERT_TRUE(Store_Overlay_Pack(ini, OVERLAY_DATA_PACK, plane.data()));
    Bytes block(static_cast<size_t>(OVERLAY_PACK_CODED_LIMIT));
    // The count returned is that of the coded bytes, before any unpacking. It has to exceed 256000
    // for the test to exercise the large case at all.
    EXPECT_GT(ini.Get_UUBlock(OVERLAY_DATA_PACK, block.data(), int32_t(block.size())), 640 * 400);
    Bytes back;
    ASSERT_EQ(Read_Overlay_Pack(ini, OVERLAY_DATA_PACK, 0, back), 1);
    EXPECT_TRUE(back == plane);
    EXPECT_EQ(Read_Overlay_Pack(ini, "Missing", 0, back), 0);
}

TEST_F(OverlayTest, AnOverlayObjectLivesOnlyForItsPlacement)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    OverlayTypeClass& type = *OverlayTypeRegistry[PLAIN];
    ObjectClass* const made = type.Create_One_Of(nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Get_Type(), &type);
    EXPECT_TRUE(made->InLimbo);
    // Never placed, so it is not on the dead list and the caller has to delete it. The count of
    // one overlay below relies on this.
    delete made;

    EXPECT_TRUE(type.Create_And_Place(World.At(3, 3), nullptr));
    EXPECT_EQ(At(3, 3).OverlayTypeIndex, PLAIN);
    // Placement leaves the object inactive and queued, but it stays listed in Overlays until
    // Delete_Dead_Objects runs. Code that walks Overlays between the two can meet such an object.
    ASSERT_EQ(Overlays.Count(), 1);
    EXPECT_FALSE(Overlays[0]->IsActive);
    EXPECT_TRUE(Overlays[0]->InLimbo);
    EXPECT_EQ(DeadObjects.Count(), 1);
    Delete_Dead_Objects();
    EXPECT_EQ(Overlays.Count(), 0);
    // Placer is static and shared by all overlays, so it has to be back at -1 or the next
    // placement would inherit it.
    EXPECT_EQ(OverlayClass::Placer, -1);
}

TEST_F(OverlayTest, WallsNeedTheCellsConsentAndCountOnTheirNeighbours)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    const Cell at = World.At(4, 4);
    const Cell next(at.X + 1, at.Y);
    // With no row installed a wall is refused. The neighbour counts stay untouched, yet the object
    // still ends on the dead list.
    MapRows.Can_Place_Building = nullptr;
    Place(SANDBAG, at);
    EXPECT_EQ(TheMap[at]->OverlayTypeIndex, -1);
    EXPECT_EQ(TheMap[next]->AdjacentCount, 0);
    EXPECT_EQ(DeadObjects.Count(), 1);

    MapRows.Can_Place_Building = &Accept_Everything;
    GameMap.PlaceHouse = 1;
    // The owner recorded is 1, taken from GameMap.PlaceHouse, not the placer number 0. The second
    // wall passes the default -1 and gets no owner.
    Place(SANDBAG, at, 0);
    Place(SANDBAG, next);
    EXPECT_EQ(TheMap[at]->OverlayTypeIndex, SANDBAG);
    EXPECT_EQ(TheMap[at]->OverlayOwnerIndex, 1);
    EXPECT_EQ(TheMap[next]->OverlayOwnerIndex, -1);
    // AdjacentCount is the number of walls among a cell's eight neighbours, diagonals included.
    // The cell below the first wall touches both walls and reads 2; the others checked here touch
    // one.
    EXPECT_EQ(TheMap[at]->AdjacentCount, 1);
    EXPECT_EQ(TheMap[Cell(at.X - 1, at.Y)]->AdjacentCount, 1);
    EXPECT_EQ(TheMap[Cell(at.X, at.Y + 1)]->AdjacentCount, 2);
    EXPECT_EQ(TheMap[Cell(at.X + 2, at.Y - 1)]->AdjacentCount, 1);
}

TEST_F(OverlayTest, EachKindOfOverlayStartsWithItsData)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    OverlayTypeRegistry[PLAIN + 1]->Land = LAND_RAILROAD;
    struct Case {
        int32_t Overlay;
        int32_t Data;
    };
    // A lone field settles at stage 0.
    for (const Case& c : {Case{PLAIN, 0}, Case{PLAIN + 1, 0}, Case{FIELD, 0}, Case{WOOD_CRATE, 0xFF}}) {
        // Emptied each round so the previous overlay cannot influence the next placement; the 33
        // shows that the starting data is really written, even when it is 0.
        At(6, 6).OverlayTypeIndex = -1;
        At(6, 6).OverlayData = 33;
        Place(c.Overlay, World.At(6, 6));
        EXPECT_EQ(At(6, 6).OverlayTypeIndex, c.Overlay);
        EXPECT_EQ(At(6, 6).OverlayData, c.Data) << c.Overlay;
    }
}

// Outside scenario set-up the cell may refuse; inside it only a steep slope
// does.
TEST_F(OverlayTest, WhatTheCellRefuses)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    At(2, 2).SlopeType = 5;
    {
        const ScenarioInitScope setup;
        Place(PLAIN, World.At(2, 2));
        EXPECT_EQ(At(2, 2).OverlayTypeIndex, -1);
        // The veinhole border is accepted on the very slope that refused the plain overlay.
        Place(OverlayClass::VEINHOLE_BORDER, World.At(2, 2));
        EXPECT_EQ(At(2, 2).OverlayTypeIndex, OverlayClass::VEINHOLE_BORDER);
    }
    // The refused object stays in limbo until someone deletes it.
    for (int32_t i = Overlays.Count() - 1; i >= 0; --i) {
        if (Overlays[i]->IsActive) {
            delete Overlays[i];
        }
    }

    // Column 14 is water in the picture, so a wood crate is refused there and a water crate is
    // accepted.
    Place(WOOD_CRATE, World.At(14, 4));
    EXPECT_EQ(At(14, 4).OverlayTypeIndex, -1);
    Place(WATER_CRATE, World.At(14, 4));
    EXPECT_EQ(At(14, 4).OverlayTypeIndex, WATER_CRATE);

    // With the flag set, PLAIN keeps its cell against another overlay in normal play, but gives
    // way inside scenario set-up.
    OverlayTypeRegistry[PLAIN]->Overrides = true;
    Place(PLAIN, World.At(5, 5));
    Place(PLAIN + 2, World.At(5, 5));
    EXPECT_EQ(At(5, 5).OverlayTypeIndex, PLAIN);
    {
        const ScenarioInitScope setup;
        Place(PLAIN + 2, World.At(5, 5));
    }
    EXPECT_EQ(At(5, 5).OverlayTypeIndex, PLAIN + 2);
}

// A span head lays its three-cell head and, back from the far head it
// finds, the span pieces between.
TEST_F(OverlayTest, ASpanHeadLaysTheSpanToTheFarHead)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    const Cell origin = World.At(8, 5);
    CellClass& far = *TheMap[Cell(origin.X - 5, origin.Y)];
    // Only the middle cell of the far head is set, with data 1 as a middle cell has. That is
    // enough for the search along the row to find it.
    far.OverlayTypeIndex = 94;
    far.OverlayData = 1;
    Place(OverlayClass::SPAN_HEAD_A, origin);
    for (int32_t i = 0; i < 3; ++i) {
        // A head lies across the span: the row above the origin has data 0, the origin's row 1 and
        // the row below 2. The span pieces use the same numbering.
        const CellClass& head = *TheMap[Cell(origin.X, origin.Y - 1 + i)];
        EXPECT_EQ(head.OverlayTypeIndex, 92) << i;
        EXPECT_EQ(head.OverlayData, i);
    }
    // The four columns strictly between the heads, three cells each. The piece number may vary
    // from 74 to 77, so only the range is checked.
    for (int32_t dx = -4; dx <= -1; ++dx) {
        for (int32_t i = 0; i < 3; ++i) {
            const CellClass& piece = *TheMap[Cell(origin.X + dx, origin.Y - 1 + i)];
            EXPECT_GE(piece.OverlayTypeIndex, 74) << dx << "," << i;
            EXPECT_LE(piece.OverlayTypeIndex, 77) << dx << "," << i;
            EXPECT_EQ(piece.OverlayData, i);
        }
    }
    EXPECT_EQ(far.OverlayTypeIndex, 94);
    // The far head is not completed: its cell above the middle, empty before, stays empty.
    EXPECT_EQ(TheMap[Cell(origin.X - 5, origin.Y - 1)]->OverlayTypeIndex, -1);
}

// What the bridges and the vein code do, seen through their rows.
struct RowCalls {
    // The rows are plain function pointers and can carry no state, so the record is static. It
    // outlives a test and must be cleared before use.
    static inline std::vector<std::string> Calls;
    static void Deck(CellClass& cell, int32_t direction, bool intact, bool second)
    {
        // The two flags are printed without a space, so "10" means intact but not second.
        Calls.push_back("deck " + std::to_string(cell.MapCoords.X) + " " + std::to_string(direction) + " " +
                        std::to_string(intact) + std::to_string(second));
    }
    static void Vein(CellClass&) { Calls.push_back("vein"); }
    static bool Accept(CellClass&) { return true; }
    static void Monster(CellClass&) { Calls.push_back("monster"); }
};

TEST_F(OverlayTest, DecksVeinsAndVeinholesGoThroughTheirRows)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    // Checks that all rows are filled to begin with, so the refusals below come from the three
    // that are then set to null.
    EXPECT_TRUE(Overlay_Mark_Missing_Rows().empty());
    OverlayMarks.Place_Vein = nullptr;
    OverlayMarks.Veinhole_Accepts = nullptr;
    OverlayMarks.Make_Veinhole_Monster = nullptr;
    Place(OverlayClass::VEINHOLE, World.At(6, 6));
    Place(OverlayClass::VEINS, World.At(2, 6));
    EXPECT_TRUE(Overlaid().empty());

    RowCalls::Calls.clear();
    // Filled by position, so the order must follow the fields of OverlayMarkRows: deck, vein,
    // acceptance, monster.
    OverlayMarks = {&RowCalls::Deck, &RowCalls::Vein, &RowCalls::Accept, &RowCalls::Monster};
    Place(DECK + 1, World.At(2, 2));
    Place(OverlayClass::BRIDGE_DECK_B, World.At(3, 2));
    Place(OverlayClass::VEINS, World.At(2, 6));
    Place(OverlayClass::VEINHOLE, World.At(6, 6));
    // Messages hold map coordinates, which need not equal the picture's columns, so the expected
    // text is built from the cells.
    const std::string x2 = std::to_string(World.At(2, 2).X);
    const std::string x3 = std::to_string(World.At(3, 2).X);
    EXPECT_EQ(RowCalls::Calls,
              (std::vector<std::string>{"deck " + x2 + " 6 10", "deck " + x3 + " 0 11", "vein", "monster"}));
    EXPECT_EQ(At(6, 6).OverlayTypeIndex, OverlayClass::VEINHOLE);
    // The eight neighbours get their border from the placement itself, as the monster row here
    // only records its call.
    for (int32_t direction = 0; direction < 8; ++direction) {
        EXPECT_EQ(At(6, 6).Adjacent_Cell(direction)->OverlayTypeIndex, OverlayClass::VEINHOLE_BORDER);
    }
    // Placing veins is left entirely to the row. This one writes nothing, so the cell stays bare.
    EXPECT_EQ(At(2, 6).OverlayTypeIndex, -1);
}

// The resource of an overlay: the flat run and the slope run of each type.
TEST_F(OverlayTest, ResourceOfAnOverlay)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    // New resources are appended to the list, so this is the number of the flat one and first + 1
    // that of the sloped one.
    const int32_t first = Xelorites.Count();
    // The generated resources drawn by these runs would answer first.
    for (int32_t i = 1; i < first; ++i) {
        // Starts at 1, leaving type 0 as it is; that is the answer given when no run matches.
        Xelorites[i]->Image = nullptr;
    }
    auto* const flat = new XeloriteClass("FLAT");
    flat->Image = OverlayTypeRegistry[127];
    // The flat run covers 127 to 127 + 12 - 1 = 138.
    flat->NumImages = 12;
    auto* const sloped = new XeloriteClass("SLOPED");
    sloped->Image = OverlayTypeRegistry[102];
    sloped->NumImages = 12;
    // The slope images follow the flat run: 102 to 113 are flat, 114 to 121 are slopes, so 121 is
    // the last number that belongs here.
    sloped->NumSlopes = 8;
    // The flag is asked before the runs. SANDBAG lacks it and gives -1 without a log line, while
    // PLAIN has it but lies in no run, so it is logged and gives 0.
    OverlayTypeRegistry[121]->Xelorite = true;
    OverlayTypeRegistry[PLAIN]->Xelorite = true;
    const MonoLines log;
    struct Case {
        int32_t Overlay;
        int32_t Resource;
    };
    // 139, the first slope image after 127's flat run, belongs to no type
    // when the run has no slopes: logged, answered as type 0.
    for (const Case& c : {Case{-1, -1}, Case{SANDBAG, -1}, Case{127, first}, Case{138, first}, Case{139, 0},
                          Case{102, first + 1}, Case{113, first + 1}, Case{121, first + 1}, Case{PLAIN, 0},
                          Case{OverlayTypeRegistry.Count(), -1}}) {
        EXPECT_EQ(OverlayClass::To_Xelorite_Type(c.Overlay), c.Resource) << c.Overlay;
    }
    EXPECT_EQ(MonoLines::Lines(), (std::vector<std::string>{"Overlay XELC13 not really xelorite\n",
                                                            "Overlay OVL005 not really xelorite\n"}));
    delete sloped;
    delete flat;
}

TEST_F(OverlayTest, RecordKeepsTheTypeAndNeedsOne)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    OverlayClass saved(OverlayTypeRegistry[FIELD]);
    StreamRef stream;
    // Has to come before Save: it starts the numbering of keys, and the key fetched after the save
    // must be the one in the record.
    SwizzleManager.Start_Save();
    ASSERT_EQ(saved.Save(stream, 0), S_OK);
    const int32_t key = SwizzleManager.Save_Key(OverlayTypeRegistry[FIELD]);
    ASSERT_EQ(stream->Seek(0, 0, nullptr), S_OK);
    // Drops requests and registrations left from earlier work, so that Resolve deals only with
    // this load.
    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
    OverlayClass loaded;
    ASSERT_EQ(loaded.Load(stream), S_OK);
    // Load can only note that the type pointer is wanted under a key. This announces the object
    // for that key, and Resolve then writes the pointer; before that, loaded.Type is not usable.
    SwizzleManager.Here_I_Am(key, static_cast<AbstractClass*>(OverlayTypeRegistry[FIELD]));
    SwizzleManager.Resolve();
    EXPECT_EQ(loaded.Type, OverlayTypeRegistry[FIELD]);

    OverlayClass untyped;
    StreamRef bare;
    ASSERT_EQ(untyped.Save(bare, 0), S_OK);
    ASSERT_EQ(bare->Seek(0, 0, nullptr), S_OK);
    OverlayClass refused;
    EXPECT_TRUE(FAILED(refused.Load(bare)));
    // A leftover request would refer to a member of a local object, and a later Resolve would
    // write through it after the object is gone.
    EXPECT_EQ(SwizzleManager.Requests.Count(), 0);
    SwizzleManager.Registrations.Clear();
}

// Needs no world, so it does without the fixture: the objects have no type and are never placed.
TEST(OverlaySlots, TheOverlayAnswersItsOwnOperations)
{
    const slot_check::Slot slots[] = {
        BUILT(OverlayClass, GetClassID), BUILT(OverlayClass, Load),     BUILT(OverlayClass, Save),
        BUILT(OverlayClass, Get_RTTI),   BUILT(OverlayClass, Size_Of),  BUILT(OverlayClass, Get_Type),
        BUILT(OverlayClass, Draw_It),    BUILT(OverlayClass, Render),   BUILT(OverlayClass, Mark),
    };
    slot_check::Expect_Slots(slots);
    OverlayClass overlay;
    EXPECT_EQ(overlay.Get_RTTI(), RTTI_OVERLAY);
    EXPECT_EQ(overlay.Get_Type(), nullptr);
    // A null output pointer is answered with an error code instead of being written through.
    EXPECT_EQ(overlay.GetClassID(nullptr), E_POINTER);
}

}  // namespace
