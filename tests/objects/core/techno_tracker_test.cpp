// The techno tracker on a map whose cell extent is 100 x 100 (regions of
// 5 cells), on "tiny" (59, regions of 2) and on one narrower than 20 cells:
// regions, filing and moving, the star-shaped scans, detach and the saved
// record.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "foundation/byte_order.h"
#include "map/map.h"
#include "objects/core/detach.h"
#include "objects/core/swizzle.h"
#include "objects/core/techno_tracker.h"
#include "platform/memory_stream_ref.h"
#include "rules/unit_type.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

// Builds the world description as text, with the caller's "width,height" pair spliced into the
// size line. The tests choose a map only through this pair: "50,51" gives the cell extent of 100
// asserted below, and "8,12" gives one under 20.
std::string World_Of_Size(const char* size)
{
    return std::string("world track\nrules tiny\nplayer Azure\n") + "size " + size +
           "\nhouse Azure country=Azure credits=0 control=player\npicture\n....\n....\n";
}

// A foot object at the centre of a cell.
std::unique_ptr<TestFoot> Foot_At(int32_t x, int32_t y)
{
    // The foot only has a position at this point; nothing is filed until a test calls Add. Cell
    // (12, 7), for example, becomes the coordinate (3200, 1920), with 256 units to a cell and 128
    // to reach its middle.
    auto foot = std::make_unique<TestFoot>(nullptr, nullptr, RTTI_AIRCRAFT);
    foot->Coord = Coordinate(x * 256 + 128, y * 256 + 128, 0);
    return foot;
}

class TrackerTest : public ::testing::Test {
protected:
    // The tracker is a global, so whatever a test filed or left queued would carry over into the
    // next one. The destructor body runs before World is destroyed.
    ~TrackerTest() override { TechnoTracker.Clear(); }

    TestWorld World = TestWorld::From_Text(World_Of_Size("50,51"));
};

TEST_F(TrackerTest, CellsFallIntoRegionsOfTheExtent)
{
    // The table holds only for this extent: 100 cells over 20 columns make regions of 5, and the
    // number is column + 20 * row. Cell (12, 7) is column 2, row 1, hence 22. Cells off the grid
    // are clamped per axis, so (-3, 7) gives column 0, row 1, hence 20.
    ASSERT_EQ(TheMap.CellBounds.Width, 100);
    const struct {
        int32_t X, Y, Region;
    } cases[] = {{0, 0, 0},      {4, 4, 0},       {5, 0, 1},    {0, 5, 20},    {99, 99, 399},
                 {250, 250, 399}, {-3, 7, 20},     {12, 7, 22},  {-40000, 99, 380}};
    for (const auto& c : cases) {
        EXPECT_EQ(TechnoTrackerClass::Region_Of(c.X, c.Y), c.Region) << c.X << "," << c.Y;
    }
    // Steps are clamped too: region 0 stays put going up and left, and 399 does not run on to 400.
    // From 22, two columns and one row on is column 4, row 2, hence 44.
    EXPECT_EQ(TechnoTrackerClass::Neighbour(0, -1, -1), 0);
    EXPECT_EQ(TechnoTrackerClass::Neighbour(22, 2, 1), 44);
    EXPECT_EQ(TechnoTrackerClass::Neighbour(399, 1, 0), 399);
}

TEST_F(TrackerTest, FilesMovesAndWithdraws)
{
    auto foot = Foot_At(12, 7);
    TechnoTracker.Add(foot.get());
    EXPECT_EQ(foot->TrackedCell, Cell(12, 7));
    ASSERT_EQ(TechnoTracker.Regions[22].Count(), 1);

    // Coord stays at cell (12, 7) throughout, so the move has to follow the cells passed in. Cell
    // 13 is still column 2 and the entry stays in region 22; cell 15 starts column 3, which moves
    // it to 23.
    TechnoTracker.Update_Position(foot.get(), Cell(12, 7), Cell(13, 7));
    EXPECT_EQ(foot->TrackedCell, Cell(13, 7));
    EXPECT_EQ(TechnoTracker.Regions[22].Count(), 1);

    TechnoTracker.Update_Position(foot.get(), Cell(13, 7), Cell(15, 7));
    EXPECT_EQ(TechnoTracker.Regions[22].Count(), 0);
    ASSERT_EQ(TechnoTracker.Regions[23].Count(), 1);
    EXPECT_EQ(TechnoTracker.Regions[23][0], foot.get());

    TechnoTracker.Remove(foot.get());
    EXPECT_EQ(foot->TrackedCell, Cell(0, 0));
    EXPECT_EQ(TechnoTracker.Regions[23].Count(), 0);

    // Unlisted: the tracked cell is cleared all the same.
    foot->TrackedCell = Cell(40, 40);
    TechnoTracker.Remove(foot.get());
    EXPECT_EQ(foot->TrackedCell, Cell(0, 0));
}

// One object in every region; a scan answers the set of regions it visited.
class ScanTest : public TrackerTest {
protected:
    // Fills the lists directly instead of through Add, because these feet all stand on cell (0, 0)
    // and would otherwise share region 0. RegionOf remembers where each one was put.
    ScanTest()
    {
        for (int32_t r = 0; r < TechnoTrackerClass::REGION_COUNT; ++r) {
            Feet.push_back(Foot_At(0, 0));
            TechnoTracker.Regions[r].Add(Feet.back().get());
            RegionOf[Feet.back().get()] = r;
        }
    }
    // The centre object is never filed, so it only supplies the position. The queue is drained
    // completely, which lets several scans follow one another in a test; at() throws if something
    // other than a filler object turns up.
    std::vector<int32_t> Scan(int32_t x, int32_t y, int32_t radius)
    {
        auto centre = Foot_At(x, y);
        TechnoTracker.Scan(centre.get(), radius);
        std::vector<int32_t> regions;
        while (TechnoClass* techno = TechnoTracker.Fetch_Next()) {
            regions.push_back(RegionOf.at(techno));
        }
        return regions;
    }
    static std::set<int32_t> Block(int32_t c0, int32_t c1, int32_t r0, int32_t r1)
    {
        std::set<int32_t> block;
        for (int32_t row = r0; row <= r1; ++row) {
            for (int32_t column = c0; column <= c1; ++column) {
                block.insert(column + 20 * row);
            }
        }
        return block;
    }

    std::vector<std::unique_ptr<TestFoot>> Feet;
    std::map<TechnoClass*, int32_t> RegionOf;
};

TEST_F(ScanTest, VisitsTheStarAroundTheCentreOnce)
{
    EXPECT_EQ(Scan(50, 50, 0), std::vector<int32_t>{210});

    // Radius 10 is two regions of 5 cells. Centre, eight arms of two and the eight knight's-move
    // regions make 1 + 16 + 8 = 25, which is exactly the 5 by 5 block around column 10, row 10.
    const std::vector<int32_t> block = Scan(50, 50, 10);
    EXPECT_EQ(std::set<int32_t>(block.begin(), block.end()), Block(8, 12, 8, 12));
    EXPECT_EQ(block.size(), 25u);

    // From the corner, most arms are clamped back onto regions already visited, yet each of the
    // nine appears once. This check also pins the visiting order, starting with the centre.
    const std::vector<int32_t> corner = Scan(2, 2, 10);
    EXPECT_EQ(corner, (std::vector<int32_t>{0, 2, 1, 40, 20, 21, 42, 22, 41}));

    // Radius 20 gives arms of four regions: 1 + 32 + 8 = 41. The star no longer fills its square,
    // so region 233, three columns and one row off the centre, is left out.
    std::set<int32_t> star;
    for (int32_t k = -4; k <= 4; ++k) {
        star.insert(210 + k);
        star.insert(210 + 20 * k);
        star.insert(210 + k + 20 * k);
        star.insert(210 + k - 20 * k);
    }
    for (const auto& [dx, dy] : std::vector<std::pair<int32_t, int32_t>>{
             {2, 1}, {1, 2}, {-2, 1}, {-1, 2}, {2, -1}, {1, -2}, {-2, -1}, {-1, -2}}) {
        star.insert(210 + dx + 20 * dy);
    }
    const std::vector<int32_t> wide = Scan(50, 50, 20);
    EXPECT_EQ(std::set<int32_t>(wide.begin(), wide.end()), star);
    EXPECT_EQ(wide.size(), star.size());
    EXPECT_EQ(star.count(210 + 3 + 20), 0u);

    // An arm reaching past 16-bit cells still ends on its own side.
    const std::vector<int32_t> far = Scan(2, 2, 32767);
    EXPECT_EQ(std::count(far.begin(), far.end(), 19), 1);
    EXPECT_EQ(std::count(far.begin(), far.end(), 380), 1);

    // Radii from damaged rules data: below zero is the centre alone, the
    // largest reaches as far as the grid does.
    EXPECT_EQ(Scan(50, 50, -5), std::vector<int32_t>{210});
    EXPECT_EQ(Scan(2, 2, INT32_MAX), far);
}

TEST_F(TrackerTest, FetchAnswersInQueuingOrderAndKeepsWhatWasQueued)
{
    EXPECT_EQ(TechnoTracker.Fetch_Next(), nullptr);
    // The first two share region 210 and the third lies in 378, so scanning from the first queues
    // two objects, the scanning one included. Repeated scans may queue the same object again.
    auto a = Foot_At(51, 51), b = Foot_At(52, 52), c = Foot_At(90, 90);
    TechnoTracker.Add(a.get());
    TechnoTracker.Add(b.get());
    TechnoTracker.Add(c.get());
    TechnoTracker.Scan(a.get(), 0);
    TechnoTracker.Scan(c.get(), 0);
    EXPECT_EQ(TechnoTracker.Pending(), 3);
    EXPECT_EQ(TechnoTracker.Fetch_Next(), a.get());
    TechnoTracker.Scan(a.get(), 0);  // appended behind what is left
    EXPECT_EQ(TechnoTracker.Fetch_Next(), b.get());
    EXPECT_EQ(TechnoTracker.Fetch_Next(), c.get());
    EXPECT_EQ(TechnoTracker.Fetch_Next(), a.get());
    EXPECT_EQ(TechnoTracker.Fetch_Next(), b.get());
    EXPECT_EQ(TechnoTracker.Fetch_Next(), nullptr);
    EXPECT_EQ(TechnoTracker.Pending(), 0);
}

TEST_F(TrackerTest, ADyingObjectLeavesTheListsAndTheQueue)
{
    // Both cells fall into region 126, so a count of 1 after the detach shows that only the dying
    // object was taken out, from the queue as well as from the list.
    auto filed = Foot_At(30, 30), other = Foot_At(31, 31);
    TechnoTracker.Add(filed.get());
    TechnoTracker.Add(other.get());
    TechnoTracker.Scan(filed.get(), 0);
    TechnoTracker.Detach(filed.get());
    EXPECT_EQ(filed->TrackedCell, Cell(0, 0));
    EXPECT_EQ(TechnoTracker.Regions[TechnoTrackerClass::Region_Of(30, 30)].Count(), 1);
    EXPECT_EQ(TechnoTracker.Fetch_Next(), other.get());
    EXPECT_EQ(TechnoTracker.Fetch_Next(), nullptr);

    // Already withdrawn (it left the map first): nothing changes.
    auto twin = Foot_At(31, 31);
    TechnoTracker.Add(twin.get());
    TechnoTracker.Remove(twin.get());
    twin->Coord = other->Coord;
    TechnoTracker.Detach(twin.get());
    EXPECT_EQ(TechnoTracker.Regions[TechnoTrackerClass::Region_Of(31, 31)].Count(), 1);

    // Through the global detach of a dying aircraft.
    Detach_This_From_All(other.get(), true);
    EXPECT_EQ(other->TrackedCell, Cell(0, 0));
    EXPECT_EQ(TechnoTracker.Regions[TechnoTrackerClass::Region_Of(31, 31)].Count(), 0);
}

std::vector<uint8_t> Saved_Tracker()
{
    StreamRef stream;
    EXPECT_EQ(TechnoTracker.Save(stream), S_OK);
    return stream->Bytes();
}

TEST_F(TrackerTest, RecordIsACountAndKeysPerRegion)
{
    SwizzleManager.Start_Save();
    // An empty tracker is 400 counts of four bytes, all zero.
    EXPECT_EQ(Saved_Tracker(), std::vector<uint8_t>(1600, 0));

    // By hand: region 22 holds the object of key 7, region 399 that of 8
    // and then 7 again.
    std::vector<uint8_t> hand(1600, 0);
    Write_LE32(hand.data() + 22 * 4, 1);
    Write_LE32(hand.data() + 399 * 4, 2);
    // Keys follow directly after their region's count, so key 7 goes in after the first 23 counts
    // (byte 92) and pushes the rest back. The whole record is 1612 bytes.
    std::vector<uint8_t> record(hand.begin(), hand.begin() + 23 * 4);
    Append_LE32(record, 7);
    record.insert(record.end(), hand.begin() + 23 * 4, hand.end());
    Append_LE32(record, 8);
    Append_LE32(record, 7);

    auto a = Foot_At(12, 7), b = Foot_At(99, 99);
    {
        StreamRef stream(record);
        ASSERT_EQ(TechnoTracker.Load(stream), S_OK);
    }
    // Load only has keys to go on; the entries become pointers once the objects have announced
    // themselves and Resolve has run.
    SwizzleManager.Here_I_Am(7, static_cast<AbstractClass*>(a.get()));
    SwizzleManager.Here_I_Am(8, static_cast<AbstractClass*>(b.get()));
    EXPECT_EQ(SwizzleManager.Resolve().Total(), 0);
    ASSERT_EQ(TechnoTracker.Regions[22].Count(), 1);
    EXPECT_EQ(TechnoTracker.Regions[22][0], a.get());
    ASSERT_EQ(TechnoTracker.Regions[399].Count(), 2);
    EXPECT_EQ(TechnoTracker.Regions[399][0], b.get());
    EXPECT_EQ(TechnoTracker.Regions[399][1], a.get());

    // Saved again under fresh keys, it reads back the same way.
    SwizzleManager.Start_Save();
    const std::vector<uint8_t> again = Saved_Tracker();
    // These must be asked for before another Start_Save, since they have to match the keys just
    // written.
    const int32_t key_a = SwizzleManager.Save_Key(a.get());
    const int32_t key_b = SwizzleManager.Save_Key(b.get());
    TechnoTracker.Clear();
    {
        StreamRef stream(again);
        ASSERT_EQ(TechnoTracker.Load(stream), S_OK);
    }
    // Both stand on cell (0, 0), yet are expected in 22 and 399: loading goes by the record, not
    // by position.
    auto loaded_a = Foot_At(0, 0), loaded_b = Foot_At(0, 0);
    SwizzleManager.Here_I_Am(key_a, static_cast<AbstractClass*>(loaded_a.get()));
    SwizzleManager.Here_I_Am(key_b, static_cast<AbstractClass*>(loaded_b.get()));
    EXPECT_EQ(SwizzleManager.Resolve().Total(), 0);
    EXPECT_EQ(TechnoTracker.Regions[22][0], loaded_a.get());
    EXPECT_EQ(TechnoTracker.Regions[399][0], loaded_b.get());
    EXPECT_EQ(TechnoTracker.Regions[399][1], loaded_a.get());
    TechnoTracker.Clear();

    // Every cut fails and leaves the lists empty and nothing queued.
    for (size_t cut = 0; cut < record.size(); cut += 4) {
        StreamRef stream(record);
        stream->Short_Reads_At(cut);
        EXPECT_TRUE(FAILED(TechnoTracker.Load(stream))) << cut;
        EXPECT_EQ(SwizzleManager.Requests.Count(), 0) << cut;
        EXPECT_EQ(TechnoTracker.Regions[22].Count(), 0) << cut;
    }

    // A count past the bound is refused before anything is read for it.
    std::vector<uint8_t> huge(1600, 0);
    Write_LE32(huge.data(), 0x7FFFFFFF);
    StreamRef stream(huge);
    EXPECT_TRUE(FAILED(TechnoTracker.Load(stream)));
    EXPECT_EQ(TechnoTracker.Regions[0].Count(), 0);
}

TEST(TrackerWorlds, RegionsOfSmallExtentsAreAtLeastOneCell)
{
    {
        // 59 / 20 rounds down to 2 cells a region. Cell (38, 39) is the last region by plain
        // division, while (58, 58) would be column 29 and is clamped to 19.
        TestWorld tiny("tiny");
        ASSERT_EQ(TheMap.CellBounds.Width, 59);
        EXPECT_EQ(TechnoTrackerClass::Region_Of(2, 3), 1 + 20);
        EXPECT_EQ(TechnoTrackerClass::Region_Of(58, 58), 399);
        EXPECT_EQ(TechnoTrackerClass::Region_Of(38, 39), 19 + 20 * 19);
    }
    TestWorld narrow = TestWorld::From_Text(World_Of_Size("8,12"));
    // Below 20 cells the division gives zero, so the region size is held at one cell and (5, 7) is
    // simply column 5, row 7.
    ASSERT_LT(TheMap.CellBounds.Width, 20);
    EXPECT_EQ(TechnoTrackerClass::Region_Of(5, 7), 5 + 20 * 7);
    EXPECT_EQ(TechnoTrackerClass::Region_Of(30, 30), 399);
    auto foot = Foot_At(3, 4);
    TechnoTracker.Add(foot.get());
    TechnoTracker.Scan(foot.get(), 3);
    EXPECT_EQ(TechnoTracker.Fetch_Next(), foot.get());
    EXPECT_EQ(TechnoTracker.Fetch_Next(), nullptr);
    // There is no fixture here to clear the global tracker, so the foot is withdrawn before it is
    // destroyed.
    TechnoTracker.Remove(foot.get());
}

}  // namespace
