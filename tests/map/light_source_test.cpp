// Light sources: which cells they relight and when, tint handling, the tile
// light converters and the saved record.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "foundation/byte_order.h"
#include "foundation/clock.h"
#include "map/light_fixture.h"
#include "objects/core/swizzle.h"
#include "platform/memory_stream_ref.h"

namespace {

// An intensity that none of these tests computes: with the fixture's neutral light at 1000, relit
// cells get 1000 or more. A cell whose light really came out as -7 would be missed by Relit.
constexpr int16_t MARK = -7;

class LightSourceTest : public LightTest {
protected:
    // Takes the hand-driven clock out again so that later tests do not read it. This runs before
    // the fixture's destructor deletes the lights.
    ~LightSourceTest() override { Set_Clock_Source(nullptr); }

    // Every cell of the map marked, so that a relit cell shows.
    static void Mark_All()
    {
        // The iterator's position is held by TheMap itself, so each walk must start with a reset,
        // and one walk must not be nested in another.
        TheMap.Reset_Cell_Iterator();
        for (CellClass* cell = TheMap.Next_Cell(); cell != nullptr; cell = TheMap.Next_Cell()) {
            cell->Intensity = MARK;
        }
    }
    // Returns cells in the map's own walking order, so a comparison with a written list needs both
    // sorted first.
    static std::vector<Cell> Relit()
    {
        std::vector<Cell> cells;
        TheMap.Reset_Cell_Iterator();
        for (CellClass* cell = TheMap.Next_Cell(); cell != nullptr; cell = TheMap.Next_Cell()) {
            if (cell->Intensity != MARK) {
                cells.push_back(cell->MapCoords);
            }
        }
        return cells;
    }
    static int32_t Map_Cells()
    {
        int32_t count = 0;
        TheMap.Reset_Cell_Iterator();
        for (CellClass* cell = TheMap.Next_Cell(); cell != nullptr; cell = TheMap.Next_Cell()) {
            ++count;
        }
        return count;
    }
};

TEST_F(LightSourceTest, QuantizeTintByDetailLevel)
{
    struct Case {
        int32_t Detail, Red, Green, Blue, QRed, QGreen, QBlue;
    };
    // Tints are held to 0..1000 and then rounded down to a multiple of 128, 64 or 32 for detail
    // levels 0, 1 and 2. At level 0, 1500 becomes 1000 and then 7 * 128 = 896; at level 2, 31
    // falls to 0 and 33 to 32. Level 3 only limits the range.
    const Case cases[] = {
        {0, 1000, 999, 1500, 896, 896, 896},
        {1, 1000, 999, 1500, 960, 960, 960},
        {2, 1000, 999, 1500, 992, 992, 992},
        {2, -5, 31, 33, 0, 0, 32},
        {3, 1000, 999, -1, 1000, 999, 0},
    };
    for (const Case& c : cases) {
        Options.DetailLevel = c.Detail;
        int32_t r = c.Red;
        int32_t g = c.Green;
        int32_t b = c.Blue;
        Quantize_Tint(r, g, b);
        EXPECT_EQ(r, c.QRed) << c.Detail;
        EXPECT_EQ(g, c.QGreen) << c.Detail;
        EXPECT_EQ(b, c.QBlue) << c.Detail;
    }
}

TEST_F(LightSourceTest, NormalizeTintSplitsScaleFromTint)
{
    struct Case {
        int32_t Red, Green, Blue, Level;
        int32_t Scale, NLevel, NRed, NGreen, NBlue;
    };
    // The largest tint is brought to 1000 and the factor taken out goes into the level; Scale is
    // that factor with 0x10000 as 1.0. For 2000, 1000, 500 the factor is 2.0, so level 800 becomes
    // 1600, while 1500 stops at the limit of 2000. Tints above 2000 or below 0 are limited first.
    // Fractions are cut: 400 gives 26214, and level 1000 then gives 399. A nearly black tint (0,
    // 0, 1) turns into the neutral tint at level 0.
    const Case cases[] = {
        {1000, 1000, 1000, 2500, 0x10000, 2000, 1000, 1000, 1000},
        {2000, 1000, 500, 800, 131072, 1600, 1000, 500, 250},
        {2000, 1000, 500, 1500, 131072, 2000, 1000, 500, 250},
        {0, 0, 1, 900, 0x10000, 0, 1000, 1000, 1000},
        {3000, -5, 1000, 1000, 131072, 2000, 1000, 0, 500},
        {500, 1000, 250, 1000, 65536, 1000, 500, 1000, 250},
        {100, 200, 400, 1000, 26214, 399, 250, 500, 1000},
    };
    for (const Case& c : cases) {
        int32_t scale = 0;
        int32_t level = c.Level;
        int32_t r = c.Red;
        int32_t g = c.Green;
        int32_t b = c.Blue;
        Normalize_Tint(scale, level, r, g, b);
        EXPECT_EQ(scale, c.Scale) << c.Red << " " << c.Green << " " << c.Blue;
        EXPECT_EQ(level, c.NLevel) << c.Red << " " << c.Green << " " << c.Blue;
        EXPECT_EQ(r, c.NRed) << c.Red << " " << c.Green << " " << c.Blue;
        EXPECT_EQ(g, c.NGreen) << c.Red << " " << c.Green << " " << c.Blue;
        EXPECT_EQ(b, c.NBlue) << c.Red << " " << c.Green << " " << c.Blue;
    }
}

TEST_F(LightSourceTest, ALightRelightsTheCellsWithinItsRadius)
{
    const Cell at = Middle();
    // A new light enters LightSources at once but starts switched off, so nothing is relit until
    // Enable.
    auto* light = new LightSourceClass(Coordinate(at.X * 256 + 128, at.Y * 256 + 128, 0), 256, 300, 0, 0, 0);
    EXPECT_EQ(light->DetailLevel, 2);
    EXPECT_FALSE(light->IsActive);
    EXPECT_EQ(LightSources.Count(), 1);

    Mark_All();
    light->Enable(false);
    // Its own cell and the four sharing an edge (256 away); not the
    // diagonals (362).
    std::vector<Cell> expected = {at, Cell(at.X + 1, at.Y), Cell(at.X - 1, at.Y), Cell(at.X, at.Y + 1),
                                  Cell(at.X, at.Y - 1)};
    std::vector<Cell> relit = Relit();
    auto by_position = [](const Cell& a, const Cell& b) { return a.Y != b.Y ? a.Y < b.Y : a.X < b.X; };
    std::sort(expected.begin(), expected.end(), by_position);
    std::sort(relit.begin(), relit.end(), by_position);
    EXPECT_EQ(relit, expected);
    // At distance 0 the full 300 is added to the neutral 1000. A neighbour at exactly the radius
    // is still relit but gains nothing, so its 1000 can be told from an untouched cell only by the
    // mark.
    EXPECT_EQ(TheMap[at]->Intensity, 1300);
    EXPECT_EQ(TheMap[Cell(at.X + 1, at.Y)]->Intensity, 1000);

    // The same values change nothing, even while on.
    Mark_All();
    light->Change_Light(300, 0, 0, 0, false);
    EXPECT_TRUE(Relit().empty());
    light->Change_Light(500, 0, 0, 0, false);
    EXPECT_EQ(Relit().size(), 5u);
    EXPECT_EQ(TheMap[at]->Intensity, 1500);

    // Off, it takes its light away; deleted while on, too.
    light->Disable(false);
    EXPECT_EQ(TheMap[at]->Intensity, 1000);
    light->Enable(false);
    Mark_All();
    delete light;
    EXPECT_EQ(Relit().size(), 5u);
    EXPECT_EQ(TheMap[at]->Intensity, 1000);
    EXPECT_EQ(LightSources.Count(), 0);

    // Below the light's detail level nothing is relit.
    light = Light_At(at, 256, 300);
    light->DetailLevel = 2;
    // The fixture's destructor sets the detail level back to 2.
    Options.DetailLevel = 1;
    Mark_All();
    light->Apply(false);
    EXPECT_TRUE(Relit().empty());
}

// A huge radius from rules data walks at most the cell space once.
TEST_F(LightSourceTest, AHugeRadiusStaysBounded)
{
    // INT32_MAX leaves no room for any addition in 32-bit signed arithmetic, so this radius also
    // covers the overflow edge.
    for (const int32_t radius : {10'000'000, INT32_MAX}) {
        LightSourceClass* light = Light_At(Middle(), radius, 100);
        Mark_All();
        light->Apply(false);
        EXPECT_EQ(int32_t(Relit().size()), Map_Cells()) << radius;
        EXPECT_EQ(TheMap[Middle()]->Intensity, 1100) << radius;
        // Deleted in each round so that the 1100 expected at the centre comes from a single light.
        delete light;
    }
}

uint32_t Now = 0;
uint32_t Step = 0;
// Each reading moves the time on by Step, so the time spent depends only on how often the code
// reads the clock. With Step 0 time stands still.
uint32_t Hand_Clock()
{
    const uint32_t now = Now;
    Now += Step;
    return now;
}

TEST_F(LightSourceTest, QueuedCellsSpreadOverFramesAndAppearTogether)
{
    Set_Clock_Source(Hand_Clock);
    Now = 1000;
    Step = 2;
    LightSourceClass* light = Light_At(Middle(), 256 * 6, 400);
    Mark_All();
    light->Apply(true);
    const int32_t queued = PendingCells.Count();
    // At 2 ms a reading and one reading every 16 records, a budget of 6 ms is exceeded after 64
    // records at the latest. A longer queue therefore needs more than one call.
    ASSERT_GT(queued, 64);
    EXPECT_TRUE(Relit().empty());

    // Each call computes from the end down until the budget is used (the
    // clock read every 16 records), and continues where it stopped.
    int32_t computed_before = 0;
    int32_t calls = 0;
    while (PendingCells.Count() != 0) {
        LightSourceClass::Process_Pending_Cells(6, false);
        ++calls;
        // Ends the test if the queue stops making progress, instead of looping for ever.
        ASSERT_LT(calls, 100);
        if (PendingCells.Count() == 0) {
            break;
        }
        EXPECT_TRUE(Relit().empty()) << calls;
        int32_t computed = 0;
        for (int32_t i = 0; i < queued; ++i) {
            // A queued record has no converter until its light has been computed; the cell itself
            // stays untouched until the whole queue is applied.
            const bool done = PendingCells[i]->Converter != nullptr;
            computed += done ? 1 : 0;
            // A suffix of the list is computed.
            if (i > 0 && PendingCells[i - 1]->Converter != nullptr) {
                EXPECT_TRUE(done) << i;
            }
        }
        if (calls == 1) {
            EXPECT_LT(computed, queued);
        }
        EXPECT_GE(computed, computed_before);
        computed_before = computed;
        if (computed == queued && Step != 0) {
            // All computed: a frame with more than 1 ms gone keeps them
            // waiting, a quick one sets them.
            LightSourceClass::Process_Pending_Cells(6, false);
            EXPECT_EQ(PendingCells.Count(), queued);
            EXPECT_TRUE(Relit().empty());
            // From here no time passes between readings, so the next call in the loop counts as a
            // quick frame and applies the queue.
            Step = 0;
        }
    }
    EXPECT_GT(calls, 1);
    EXPECT_EQ(int32_t(Relit().size()), queued);
    EXPECT_EQ(TheMap[Middle()]->Intensity, 1400);

    // With all, every queued cell is computed and applied in one call.
    Mark_All();
    light->Change_Light(200, 0, 0, 0, true);
    // The budget of 0 does not matter when all is asked for.
    LightSourceClass::Process_Pending_Cells(0, true);
    EXPECT_EQ(PendingCells.Count(), 0);
    EXPECT_EQ(int32_t(Relit().size()), queued);
    EXPECT_EQ(TheMap[Middle()]->Intensity, 1200);

    // A new queue first finishes the one before it.
    light->Change_Light(300, 0, 0, 0, true);
    // Marked after the first change is queued, so the cells that show as relit can only come from
    // the second change finishing that queue.
    Mark_All();
    light->Change_Light(100, 0, 0, 0, true);
    EXPECT_EQ(PendingCells.Count(), queued);
    EXPECT_EQ(int32_t(Relit().size()), queued);
    // Computed with the values of the light as it is now.
    EXPECT_EQ(TheMap[Middle()]->Intensity, 1100);

    LightSourceClass::Delete_All();
    EXPECT_EQ(PendingCells.Count(), 0);
    EXPECT_EQ(LightSources.Count(), 0);
}

TEST_F(LightSourceTest, TileLightConvertersAreSharedByQuantisedTint)
{
    // The fixture's Recalc_Lighting has already made the neutral converter. It keeps the full tint
    // of 1000, yet a look-up of 1000 finds it instead of adding one for the quantised 992.
    ASSERT_EQ(TileLightConverts.Count(), 1);
    LightConvertClass* neutral = TileLightConverts[0];
    EXPECT_EQ(neutral->Tint[0], 1000);
    EXPECT_EQ(neutral->ShadeCount, 53);
    EXPECT_EQ(IsometricTileTypeClass::Find_Light_Convert(1000, 1000, 1000), neutral);

    // At detail level 2 both requests round down to 480, 512, 576, so the second finds the
    // converter made by the first.
    LightConvertClass* pale = IsometricTileTypeClass::Find_Light_Convert(500, 520, 600);
    EXPECT_EQ(IsometricTileTypeClass::Find_Light_Convert(505, 530, 590), pale);
    EXPECT_EQ(TileLightConverts.Count(), 2);
    EXPECT_EQ(pale->Tint[0], 480);
    EXPECT_EQ(pale->Tint[2], 576);
    EXPECT_EQ(pale->ShadeCount, 27);
    // Darker than neutral in sum once quantised: 27 shades.
    EXPECT_EQ(IsometricTileTypeClass::Find_Light_Convert(1000, 1000, 0)->ShadeCount, 27);
    // Quantised, the sum here is 992 + 992 + 64 = 2048, against 1984 with no blue; the change from
    // 27 to 53 shades lies between the two.
    EXPECT_EQ(IsometricTileTypeClass::Find_Light_Convert(1000, 1000, 64)->ShadeCount, 53);
    // The storm re-tints them all.
    EXPECT_NE(LightConverters.ID(pale), -1);
    EXPECT_NE(LightConverters.ID(neutral), -1);

    // Rebuilt from the neutral converter alone; every cell picks again.
    TheMap[Middle()]->Light_Convert();
    IsometricTileTypeClass::Recalc_Lighting();
    EXPECT_EQ(TileLightConverts.Count(), 1);
    EXPECT_EQ(LightConverters.Count(), 1);
    EXPECT_EQ(TheMap[Middle()]->LightConvert, nullptr);
    EXPECT_EQ(MapClass::NullCell.LightConvert, TileLightConverts[0]);

    Drop_Tile_Light_Converts();
    EXPECT_EQ(MapClass::NullCell.LightConvert, nullptr);
    EXPECT_EQ(TileLightConverts.Count(), 0);
}

// After the common part (key, ID, flags, Reserved1, Reserved2, Dirty):
// Intensity, the three tints, DetailLevel, X, Y, Z, Radius, IsActive.
std::vector<uint8_t> Hand_Record()
{
    // The common part takes 18 bytes, the nine 32-bit values 36 and the active flag one: 55 in
    // all.
    std::vector<uint8_t> bytes;
    Append_LE32(bytes, 77);
    Append_LE32(bytes, 12);
    bytes.push_back(0);
    Append_LE32(bytes, 0);
    Append_LE32(bytes, 0);
    bytes.push_back(0);
    for (const int32_t value : {250, 1100, 900, -3, 0, 3000, 4000, 96, 1024}) {
        Append_LE32(bytes, uint32_t(value));
    }
    bytes.push_back(1);
    return bytes;
}

TEST_F(LightSourceTest, SavedRecordFieldByField)
{
    LightSourceClass loaded;
    StreamRef stream(Hand_Record());
    ASSERT_EQ(loaded.Load(stream), S_OK);
    EXPECT_EQ(loaded.ID, 12);
    EXPECT_EQ(loaded.Intensity, 250);
    EXPECT_EQ(loaded.RedTint, 1100);
    EXPECT_EQ(loaded.GreenTint, 900);
    EXPECT_EQ(loaded.BlueTint, -3);
    EXPECT_EQ(loaded.DetailLevel, 0);
    EXPECT_EQ(loaded.Location, Coordinate(3000, 4000, 96));
    EXPECT_EQ(loaded.Radius, 1024);
    EXPECT_TRUE(loaded.IsActive);
    EXPECT_EQ(LightSources.Count(), 1);
    // Loading does not relight.
    EXPECT_EQ(PendingCells.Count(), 0);

    SwizzleManager.Start_Save();
    StreamRef saved;
    ASSERT_EQ(loaded.Save(saved, 0), S_OK);
    std::vector<uint8_t> expected = Hand_Record();
    // The key written is that of the object being saved, not the 77 it was loaded with, so the
    // first four bytes are replaced before comparing.
    const int32_t key = SwizzleManager.Save_Key(&loaded);
    std::copy_n(reinterpret_cast<const uint8_t*>(&key), 4, expected.begin());
    EXPECT_EQ(saved->Bytes(), expected);

    const std::vector<uint8_t> record = Hand_Record();
    // Every length from 0 to one byte short of the record must fail to load.
    for (size_t cut = 0; cut < record.size(); ++cut) {
        LightSourceClass partial(NoInitClass{});
        StreamRef short_stream(record);
        short_stream->Short_Reads_At(cut);
        EXPECT_TRUE(FAILED(partial.Load(short_stream))) << cut;
        // A light that is on relights its cells when destroyed, and a failed load gives no
        // dependable position or radius for that.
        partial.IsActive = false;
    }
    // Switched off so that its destructor, which runs before the fixture's, relights nothing.
    loaded.IsActive = false;
}

}  // namespace
