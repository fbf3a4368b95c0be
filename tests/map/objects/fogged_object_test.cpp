/*
 * Checks the images that stand in for objects under fog: their draw order, save record, checksum,
 * cell marks and drawing. A new image enters FoggedObjects at once, but reaches FoggedDrawList
 * only through the Image helper, a successful Load or the smudge and terrain constructors;
 * deleting it takes it out of both. Loading runs in two steps: Load leaves requests by key with
 * SwizzleManager, and Resolve fills in the pointers once Here_I_Am has named the objects. The
 * lists, FoggedRows, TacticalMap and MainWindow are globals, so the fixture or the test that sets
 * them puts them back.
 */
#include "map/objects/fogged_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "display/tactical.h"
#include "foundation/byte_order.h"
#include "foundation/crc.h"
#include "graphics/surface/ddraw_setup.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "map/objects/terrain.h"
#include "objects/core/swizzle.h"
#include "platform/memory_stream_ref.h"
#include "rules/anim_type.h"
#include "rules/building_type.h"
#include "rules/terrain_type.h"
#include "rules/unit_type.h"
#include "world/test_world.h"

namespace {

using Bytes = std::vector<uint8_t>;

class FoggedObjectTest : public ::testing::Test {
protected:
    FoggedObjectTest()
    {
        // The body runs after the members below are built, so any requests and registrations made
        // while the world was set up are dropped before the test starts.
        SwizzleManager.Requests.Clear();
        SwizzleManager.Registrations.Clear();
        SwizzleManager.Start_Save();
    }
    ~FoggedObjectTest() override
    {
        // Works because an image removes itself from FoggedObjects when deleted; otherwise the
        // loop would delete the same one again. World is still alive here, as members go after the
        // destructor's body.
        while (FoggedObjects.Count() > 0) {
            delete FoggedObjects[0];
        }
        FoggedDrawList.Clear();
        // Takes back a draw step a test has put in, so that it is not called by later tests.
        FoggedRows = FoggedObjectStepRows{};
        SwizzleManager.Requests.Clear();
        SwizzleManager.Registrations.Clear();
    }

    // An image of the kind centred on the cell, in the draw list.
    static FoggedObjectClass* Image(const Cell& cell, int32_t kind)
    {
        auto* image = new FoggedObjectClass();
        // A cell is 256 units wide, so cell 5 has its centre at 5 * 256 + 128 = 1408. Coord and
        // Kind are set before the image is listed because the draw key is made from them.
        image->Coord = Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128, 0);
        image->Kind = kind;
        FoggedDrawList.Add(image);
        return image;
    }

    static std::vector<FoggedObjectClass*> Drawn_Order()
    {
        std::vector<FoggedObjectClass*> out;
        for (int32_t i = 0; i < FoggedDrawList.Count(); ++i) {
            out.push_back(FoggedDrawList[i].Object);
        }
        return out;
    }

    // Has to stay the first member: the pointers below are looked up in it, and members are built
    // in the order they are declared.
    TestWorld World{"tiny"};
    HouseClass* Azure = World.House("Azure");
    BuildingTypeClass* Factory = World.Type<BuildingTypeClass>("FACTORY");
    UnitTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
    AnimTypeClass Flag{"FLAGANIM"};
    AnimTypeClass Smoke{"SMOKEANIM"};
    AnimTypeClass Light{"LIGHTANIM"};
};

TEST_F(FoggedObjectTest, DrawKeysPutGreaterPlacesAndKindsFirst)
{
    // 0x7FFFFFFF - 71 * (512 * (X + Y) + X - Y) - kind.
    EXPECT_EQ(Image(Cell(10, 5), RTTI_BUILDING)->Draw_Key(), 2146938006);

    FoggedObjectClass* near_building = Image(Cell(10, 10), RTTI_BUILDING);
    FoggedObjectClass* near_terrain = Image(Cell(10, 10), RTTI_TERRAIN);
    FoggedObjectClass* far = Image(Cell(20, 20), RTTI_SMUDGE);
    FoggedObjectClass* right = Image(Cell(12, 8), RTTI_SMUDGE);   // X + Y 20, X - Y 4
    FoggedObjectClass* left = Image(Cell(8, 12), RTTI_SMUDGE);    // X + Y 20, X - Y -4
    FoggedObjectClass* first = FoggedDrawList[0].Object;
    // Adding only appends. The order is made by Sort, or by a deletion that needs it.
    ASSERT_FALSE(FoggedDrawList.Is_Sorted());
    FoggedDrawList.Sort();
    // The smallest key comes first. X + Y is 40 for far, 20 for the next four and 15 for first.
    // Among the four, X - Y of 4, 0 and -4 decides, and the kind only parts the two in the same
    // cell: one step of X - Y is worth 71, more than the kinds differ by.
    EXPECT_EQ(Drawn_Order(), (std::vector<FoggedObjectClass*>{far, right, near_terrain, near_building, left, first}));
}

TEST_F(FoggedObjectTest, DeletingFromAnUnsortedListSortsItFirst)
{
    FoggedObjectClass* a = Image(Cell(4, 4), RTTI_SMUDGE);
    FoggedObjectClass* b = Image(Cell(9, 9), RTTI_SMUDGE);
    FoggedObjectClass* c = Image(Cell(6, 6), RTTI_SMUDGE);
    FoggedObjectClass* d = Image(Cell(7, 7), RTTI_SMUDGE);
    delete c;
    EXPECT_TRUE(FoggedDrawList.Is_Sorted());
    // X + Y is 18 for b, 14 for d and 8 for a, and the greatest goes first.
    EXPECT_EQ(Drawn_Order(), (std::vector<FoggedObjectClass*>{b, d, a}));
    EXPECT_EQ(FoggedObjects.Count(), 3);
}

// Images of one cell and kind share their key: each takes out only its own
// entry, and one that never entered the list takes out none.
TEST_F(FoggedObjectTest, EqualKeysLeaveTheOtherImagesListed)
{
    FoggedObjectClass* first = Image(Cell(5, 5), RTTI_SMUDGE);
    FoggedObjectClass* second = Image(Cell(5, 5), RTTI_SMUDGE);
    FoggedObjectClass* third = Image(Cell(5, 5), RTTI_SMUDGE);
    FoggedDrawList.Sort();
    delete second;
    // The key alone cannot tell the three apart, so the entry has to be found by its object. The
    // two that stay also keep the order in which they were added.
    EXPECT_EQ(Drawn_Order(), (std::vector<FoggedObjectClass*>{first, third}));
    delete third;
    EXPECT_EQ(Drawn_Order(), (std::vector<FoggedObjectClass*>{first}));

    // Same key as first, but never added. A removal that trusted the key would take out first's
    // entry here.
    auto* unlisted = new FoggedObjectClass();
    unlisted->Coord = first->Coord;
    unlisted->Kind = RTTI_SMUDGE;
    delete unlisted;
    EXPECT_EQ(Drawn_Order(), (std::vector<FoggedObjectClass*>{first}));
}

// The record by hand: common part (key 70, ID 9, flags 0, Reserved1 0,
// Reserved2 0, Dirty 0), then the fields and the draw records.
Bytes Hand_Record(uint32_t owner, const std::vector<std::vector<uint32_t>>& records, int32_t count)
{
    // Written byte by byte and not with Save, so that a change to the format shows up even if Save
    // and Load change together. Owner and types are written as keys, not pointers.
    Bytes bytes;
    Append_LE32(bytes, 70);
    Append_LE32(bytes, 9);
    bytes.push_back(0);
    Append_LE32(bytes, 0);
    Append_LE32(bytes, 0);
    bytes.push_back(0);
    Append_LE32(bytes, uint32_t(-1));  // OverlayType
    Append_LE32(bytes, owner);
    Append_LE32(bytes, 0);             // OverlayFrame
    Append_LE32(bytes, RTTI_BUILDING);
    for (uint32_t v : {3000u, 2800u, 208u, 100u, 50u, 120u, 90u}) {  // Coord, Bounds
        Append_LE32(bytes, v);
    }
    Append_LE32(bytes, 2);             // Level
    Append_LE32(bytes, uint32_t(-1));  // SmudgeType
    Append_LE32(bytes, 0);             // SmudgeFrame
    bytes.push_back(0);                // Visible
    // The count is passed apart from the records, so that a test can write one that does not match
    // them, such as -1.
    Append_LE32(bytes, uint32_t(count));
    for (const std::vector<uint32_t>& record : records) {
        for (uint32_t v : record) {
            Append_LE32(bytes, v);
        }
    }
    return bytes;
}

// Each row is type key, frame, flag and extra. Keys 81 to 84 are given to the factory and the
// three animation types before the pointers are resolved.
const std::vector<std::vector<uint32_t>> FourRecords = {
    {81, 7, 1, 0}, {82, 3, 0, 11}, {83, 4, 0, 12}, {84, 5, 0, 13}};

TEST_F(FoggedObjectTest, RecordRoundTripsWithTypedFixUps)
{
    auto* loaded = new FoggedObjectClass();
    {
        StreamRef stream(Hand_Record(80, FourRecords, 4));
        // Load succeeds before any key is known; the owner and the types are filled in only by
        // Resolve below.
        ASSERT_EQ(loaded->Load(stream), S_OK);
    }
    // The cast passes the address of the AbstractClass part, which need not be the address of the
    // whole object.
    SwizzleManager.Here_I_Am(80, static_cast<AbstractClass*>(Azure));
    SwizzleManager.Here_I_Am(81, static_cast<AbstractClass*>(Factory));
    SwizzleManager.Here_I_Am(82, static_cast<AbstractClass*>(&Flag));
    SwizzleManager.Here_I_Am(83, static_cast<AbstractClass*>(&Smoke));
    SwizzleManager.Here_I_Am(84, static_cast<AbstractClass*>(&Light));
    // The total counts the requests that could not be filled, so 0 means that all five keys found
    // an object of the right class.
    ASSERT_EQ(SwizzleManager.Resolve().Total(), 0);

    EXPECT_EQ(loaded->ID, 9);
    EXPECT_EQ(loaded->Owner, Azure);
    EXPECT_EQ(loaded->Kind, RTTI_BUILDING);
    EXPECT_EQ(loaded->Coord, Coordinate(3000, 2800, 208));
    EXPECT_EQ(loaded->Bounds, TRect<int32_t>(100, 50, 120, 90));
    EXPECT_EQ(loaded->Level, 2);
    EXPECT_FALSE(loaded->Visible);
    ASSERT_EQ(loaded->DrawRecords.Count(), 4);
    const ObjectTypeClass* types[] = {Factory, &Flag, &Smoke, &Light};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(loaded->DrawRecords[i].Type, types[i]) << i;
        EXPECT_EQ(loaded->DrawRecords[i].Frame, int32_t(FourRecords[size_t(i)][1])) << i;
        EXPECT_EQ(loaded->DrawRecords[i].Flag, int32_t(FourRecords[size_t(i)][2])) << i;
        EXPECT_EQ(loaded->DrawRecords[i].Extra, int32_t(FourRecords[size_t(i)][3])) << i;
    }
    // Invisible, yet listed and saved.
    EXPECT_EQ(Drawn_Order(), (std::vector<FoggedObjectClass*>{loaded}));

    // Starts a new set of keys. The saved record will not repeat 80 to 84, so the expected bytes
    // are made with the keys that Save_Key gives now.
    SwizzleManager.Start_Save();
    StreamRef saved;
    ASSERT_EQ(loaded->Save(saved, 0), S_OK);
    std::vector<std::vector<uint32_t>> keyed = FourRecords;
    for (size_t i = 0; i < keyed.size(); ++i) {
        keyed[i][0] = uint32_t(SwizzleManager.Save_Key(types[i]));
    }
    Bytes expected = Hand_Record(uint32_t(SwizzleManager.Save_Key(Azure)), keyed, 4);
    const Bytes own = [&] {
        Bytes b;
        Append_LE32(b, uint32_t(SwizzleManager.Save_Key(loaded)));
        return b;
    }();
    // Hand_Record starts with the fixed key 70, while Save writes the image's own key, so the
    // first four bytes are replaced.
    std::copy(own.begin(), own.end(), expected.begin());
    EXPECT_EQ(saved->Bytes(), expected);
}

TEST_F(FoggedObjectTest, DamagedOrForeignRecordsFailTheLoad)
{
    // More records than a building and its animations, all there to read,
    // or fewer than none.
    for (const int32_t count : {20, -1}) {
        // All 20 records are in the stream, so only the check on the count can fail this load, not
        // a lack of data.
        auto* image = new FoggedObjectClass();
        const std::vector<std::vector<uint32_t>> records(size_t(std::max(count, 0)), {82, 0, 0, 0});
        StreamRef stream(Hand_Record(0, records, count));
        EXPECT_TRUE(FAILED(image->Load(stream))) << count;
        // A request left behind would outlive the image, and a later Resolve would write into
        // freed memory.
        EXPECT_EQ(SwizzleManager.Requests.Count(), 0) << count;
        EXPECT_EQ(FoggedDrawList.Count(), 0) << count;
        delete image;
    }

    const Bytes record = Hand_Record(80, FourRecords, 4);
    // Cuts the record after each possible length from 0 to one byte short, so the load meets a
    // short read in every field in turn.
    for (size_t cut = 0; cut < record.size(); ++cut) {
        auto* image = new FoggedObjectClass();
        StreamRef stream(record);
        stream->Short_Reads_At(cut);
        EXPECT_TRUE(FAILED(image->Load(stream))) << cut;
        EXPECT_EQ(SwizzleManager.Requests.Count(), 0) << cut;
        EXPECT_EQ(FoggedDrawList.Count(), 0) << cut;
        delete image;
        // Runs after the image is gone, so that a request left by the failed load would be acted
        // on here.
        SwizzleManager.Resolve();
    }

    // A vehicle type as an image, a building type as the owner.
    auto* crossed = new FoggedObjectClass();
    StreamRef stream(Hand_Record(81, {{85, 0, 0, 0}}, 1));
    // The load itself has no way to know the class behind a key. The mismatch appears in Resolve,
    // which counts both requests and leaves both pointers null.
    ASSERT_EQ(crossed->Load(stream), S_OK);
    SwizzleManager.Here_I_Am(81, static_cast<AbstractClass*>(Factory));
    SwizzleManager.Here_I_Am(85, static_cast<AbstractClass*>(Tank));
    EXPECT_EQ(SwizzleManager.Resolve().WrongClass, 2);
    EXPECT_EQ(crossed->Owner, nullptr);
    EXPECT_EQ(crossed->DrawRecords[0].Type, nullptr);
}

TEST_F(FoggedObjectTest, ChecksumFoldsTheFieldsButNotTheOwner)
{
    FoggedObjectClass* image = Image(Cell(7, 9), RTTI_BUILDING);
    image->ID = 44;
    image->Dirty = false;
    image->Bounds = TRect<int32_t>(1, 2, 3, 4);
    image->Level = 5;
    image->DrawRecords.Add(FoggedObjectClass::DrawRecord{Factory, 1, 0, 0});

    CRCAccumulator by_hand;
    by_hand.Add_Long(44);
    by_hand.Add_Bool(false);
    // The words follow the order of the save record without the owner: overlay type and frame,
    // kind, Coord (1920, 2432, 0), Bounds, level, then smudge type and frame. An image without
    // overlay or smudge has type -1.
    for (int32_t v : {-1, 0, int32_t(RTTI_BUILDING), 7 * 256 + 128, 9 * 256 + 128, 0, 1, 2, 3, 4, 5, -1, 0, 1}) {
        by_hand.Add_Long(v);
    }
    CRCAccumulator crc;
    image->Compute_CRC(crc);
    EXPECT_EQ(crc.Value(), by_hand.Value());

    image->Owner = Azure;
    CRCAccumulator golden;
    image->Compute_CRC(golden);
    EXPECT_EQ(golden.Value(), by_hand.Value());
    // The comparison by hand uses the same accumulator and would follow a change in it. The fixed
    // value catches that as well.
    EXPECT_EQ(static_cast<uint32_t>(golden.Value()), 0xD6E33151u);
}

TEST_F(FoggedObjectTest, MarkAllCellsCoversFoundationsAndSingleCells)
{
    const Cell home = World.At(6, 6);
    FoggedObjectClass* building = Image(home, RTTI_BUILDING);
    building->DrawRecords.Add(FoggedObjectClass::DrawRecord{Factory, 0, 0, 0});
    const Cell smudge_cell = World.At(2, 10);
    Image(smudge_cell, RTTI_SMUDGE);

    std::vector<Cell> expected{smudge_cell};
    // The list of offsets ends with the cell (0x7FFF, 0x7FFF), which is not an offset itself.
    for (const Cell* offset = Factory->Occupy_List(); *offset != Cell(0x7FFF, 0x7FFF); ++offset) {
        expected.push_back(Cell(home.X + offset->X, home.Y + offset->Y));
    }
    // One smudge cell and at least two foundation cells. A factory of a single cell would not show
    // that the whole foundation is marked.
    ASSERT_GT(expected.size(), 2u);
    FoggedObjectClass::Mark_All_Cells();
    TheMap.Reset_Cell_Iterator();
    // Goes over the whole map and compares both ways, so a mark on a cell that should have none
    // fails too.
    for (CellClass* cell = TheMap.Next_Cell(); cell != nullptr; cell = TheMap.Next_Cell()) {
        const bool listed = std::find(expected.begin(), expected.end(), cell->MapCoords) != expected.end();
        EXPECT_EQ((cell->Flags2 & CELL2_FOGGED_OBJECTS) != 0, listed) << cell->MapCoords.X << "," << cell->MapCoords.Y;
    }
    EXPECT_EQ(building->Building_Occupy_List(), Factory->Occupy_List());
}

// A smudge image keeps the cell's height and the rectangle around its view
// position in map pixels; it leaves both lists when it goes.
TEST_F(FoggedObjectTest, SmudgeImageTakesItsPlaceAndLeavesCleanly)
{
    Tactical view;
    TacticalMap = &view;
    view.TopLeft = Point2D(40, 20);
    const Cell cell = World.At(5, 5);
    // The level is set before the image is made, since the constructor takes it from the cell.
    TheMap[cell]->Level = 3;
    const Coordinate where(cell.X * 256 + 128, cell.Y * 256 + 128, 0);
    auto* image = new FoggedObjectClass(where, 2, 1);
    EXPECT_EQ(image->Kind, RTTI_SMUDGE);
    // The height passed in was 0; the image replaces it with 104 per level, here 312.
    EXPECT_EQ(image->Coord, Coordinate(where.X, where.Y, 3 * 104));
    EXPECT_EQ(image->Level, 3);
    Point2D client;
    view.Coord_To_Client(image->Coord, client);
    // A rectangle of 60 by 30 centred on the client position. Adding the view's top left corner
    // turns it into map pixels, so it stays true when the view scrolls.
    EXPECT_EQ(image->Bounds, TRect<int32_t>(client.X - 30 + 40, client.Y - 15 + 20, 60, 30));
    EXPECT_EQ(FoggedObjects.Count(), 1);
    EXPECT_EQ(FoggedDrawList.Count(), 1);
    delete image;
    EXPECT_EQ(FoggedObjects.Count(), 0);
    EXPECT_EQ(FoggedDrawList.Count(), 0);
    // The view is a local variable, so the global pointer must not outlast it.
    TacticalMap = nullptr;
}

// A terrain image stands where the terrain object stands, over the
// object's picture rectangle in map pixels, with one record of its type at
// frame 0.
TEST_F(FoggedObjectTest, TerrainImageTakesTheObjectsPlaceAndPicture)
{
    Tactical view;
    TacticalMap = &view;
    view.TopLeft = Point2D(40, 20);
    ASSERT_GT(TerrainTypeHeap.Count(), 0);
    const Cell cell = World.At(6, 4);
    TheMap[cell]->Level = 2;
    auto* tree = new TerrainClass(TerrainTypeHeap[0], cell);
    // Makes sure the constructor has put the tree on the map; otherwise it would have no place for
    // the image to copy.
    ASSERT_FALSE(tree->InLimbo);
    const TRect<int32_t> picture = tree->Get_Image_Rect();
    ASSERT_TRUE(picture.Is_Valid());

    auto* image = new FoggedObjectClass(*tree);
    EXPECT_EQ(image->Kind, RTTI_TERRAIN);
    EXPECT_EQ(image->Coord, tree->Coord);
    EXPECT_EQ(image->Level, 2);
    // The picture rectangle is relative to the view, and the same corner (40, 20) is added to it
    // as for a smudge.
    EXPECT_EQ(image->Bounds, TRect<int32_t>(picture.X + 40, picture.Y + 20, picture.Width, picture.Height));
    ASSERT_EQ(image->DrawRecords.Count(), 1);
    EXPECT_EQ(image->DrawRecords[0].Type, static_cast<ObjectTypeClass*>(TerrainTypeHeap[0]));
    EXPECT_EQ(image->DrawRecords[0].Frame, 0);
    EXPECT_FALSE(image->DrawRecords[0].Flag);
    EXPECT_EQ(image->DrawRecords[0].Extra, 0);
    EXPECT_EQ(image->First_Type(), static_cast<ObjectTypeClass*>(TerrainTypeHeap[0]));
    EXPECT_EQ(Drawn_Order(), (std::vector<FoggedObjectClass*>{image}));
    delete image;
    delete tree;
    TacticalMap = nullptr;
}

// The draw step below is a lambda without captures, so it can report only through a variable
// outside the test.
std::vector<FoggedObjectClass*> Drawn;

TEST_F(FoggedObjectTest, DrawAllDrawsVisibleImagesInKeyOrderInsideTheWindow)
{
    Tactical view;
    TacticalMap = &view;
    int dummy_window = 0;
    // Only has to be non-null: Draw_All draws nothing without a main window, as the end of the
    // test shows.
    MainWindow = reinterpret_cast<HWND>(&dummy_window);
    Drawn.clear();
    FoggedRows.Draw_Overlay = [](FoggedObjectClass& image, const Point2D&, const TRect<int32_t>&) {
        Drawn.push_back(&image);
    };
    const TRect<int32_t> window(0, 0, 200, 200);
    FoggedObjectClass* back = Image(Cell(5, 5), RTTI_OVERLAY);
    FoggedObjectClass* front = Image(Cell(9, 9), RTTI_OVERLAY);
    FoggedObjectClass* hidden = Image(Cell(7, 7), RTTI_OVERLAY);
    FoggedObjectClass* outside = Image(Cell(8, 8), RTTI_OVERLAY);
    for (FoggedObjectClass* image : {back, front, hidden, outside}) {
        // Turns the usual conversion round: in map pixels this is the place that shows up at (10,
        // 10) in the window, so 20 by 20 lies well inside 200 by 200.
        image->Bounds = TRect<int32_t>(view.TopLeft.X + 10 - TacticalRect.X, view.TopLeft.Y + 10 - TacticalRect.Y,
                                       20, 20);
    }
    hidden->Visible = false;
    // Moves the image to 410, past the window's width of 200.
    outside->Bounds.X += 400;
    FoggedObjectClass::Draw_All(window);
    // X + Y is 18 for front and 10 for back. The hidden image (14) and the one outside (16) would
    // come between them if they were drawn.
    EXPECT_EQ(Drawn, (std::vector<FoggedObjectClass*>{front, back}));

    Drawn.clear();
    MainWindow = nullptr;
    FoggedObjectClass::Draw_All(window);
    EXPECT_TRUE(Drawn.empty());
    TacticalMap = nullptr;
}

TEST(FoggedObjectRows, ImageConstructorsAndStepsWaitForTheirOwners)
{
    std::vector<std::string> missing;
    for (const RowOwner& row : Fogged_Missing_Rows()) {
        missing.push_back(std::string(row.Row) + ": " + row.Owner);
    }
    // The whole list is compared, so filling this step or adding another one without an owner's
    // code means changing the expected list here.
    EXPECT_EQ(missing, (std::vector<std::string>{
                           "Shadows_On: game options",
                       }));
}

}  // namespace
