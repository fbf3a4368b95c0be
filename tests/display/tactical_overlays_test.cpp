// The map view's overlays drawn for real into a 16-bit page over a small
// world: waypoint flags and lines under the shroud, rally lines, the
// placement circle's pulse, connection previews, glints and a stranger's
// destination marks.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "display/drawing_surface.h"
#include "display/mouse.h"
#include "display/mouse_table.h"
#include "display/pixel_fx.h"
#include "display/tactical.h"
#include "display/tactical_overlays.h"
#include "game/game_loop.h"
#include "graphics/blit/convert.h"
#include "graphics/color/palette.h"
#include "graphics/mouse/mouse_cursor.h"
#include "graphics/shape/shape.h"
#include "graphics/surface/dsurface.h"
#include "graphics/surface/ring_buffer.h"
#include "graphics/video_helpers.h"
#include "io/file/game_file.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/game_flags.h"
#include "objects/units/building.h"
#include "objects/units/unit.h"
#include "rules/building_type.h"
#include "rules/overlay_type.h"
#include "rules/unit_type.h"
#include "scenario/waypoint_path.h"
#include "ui/options.h"
#include "world/test_world.h"

namespace {

// The page size is also the view size that Look passes to Set_View_Dimensions, so client points
// index the page directly. Count_Of and Drawn scan the whole of it, and PlacedMouse starts at its
// middle.
constexpr int32_t WIDTH = 640;
constexpr int32_t HEIGHT = 400;

// Flat ground with a resource field and a pond, the player's house and a
// computer's.
constexpr const char* WORLD =
    "world overlays\n"
    "player Azure\n"
    "house Azure country=Azure credits=1000 control=player\n"
    "house Crimson country=Crimson credits=1000 control=computer\n"
    "objects\n"
    "Crimson TANK 19,19\n"
    "picture\n"
    "....................\n"
    "....................\n"
    "....................\n"
    "....................\n"
    "....................\n"
    "....................\n"
    "....................\n"
    "....................\n"
    "....................\n"
    "....................\n"
    "........$$$.........\n"
    "........$$$.........\n"
    "....................\n"
    "........~~~.........\n"
    "........~~~.........\n"
    "....................\n"
    "....................\n"
    "....................\n"
    "....................\n"
    "....................\n";

// A mouse whose position is whatever a test stores in X and Y. It starts at 320,200, the middle of
// the page, so code that asks for the pointer finds it over the view.
class PlacedMouse : public KXMouseClass {
public:
    PlacedMouse() : KXMouseClass(nullptr, nullptr) {}
    int32_t Get_Mouse_X() const override { return X; }
    int32_t Get_Mouse_Y() const override { return Y; }
    int32_t X = WIDTH / 2;
    int32_t Y = HEIGHT / 2;
};

// The world, a page that is the drawing and composite surface, a view over
// the picture's centre, the palette converters and a mouse over the view.
class Overlays : public VideoTest {
protected:
    // Each global is saved before it is replaced, for TearDown to put back. The view is not made
    // here, because it needs a loaded world; a test builds its TestWorld first and then calls
    // Look.
    void SetUp() override
    {
        VideoTest::SetUp();
        Start();
        Page = std::make_unique<DSurface>(WIDTH, HEIGHT, true);
        KeptDrawing = DrawingSurface;
        KeptComposite = CompositeSurface;
        DrawingSurface = Page.get();
        CompositeSurface = Page.get();
        KeptPalette = GamePalette;
        // A ramp with a different red in each entry. Blue wraps in its cast to a byte: entry 100
        // is 100, 155 and 700 mod 256 = 188.
        for (int32_t i = 0; i < 256; ++i) {
            GamePalette[i] = RGBClass(uint8_t(i), uint8_t(255 - i), uint8_t(i * 7));
        }
        // Built after the ramp is in place and the page exists, since the converter is made from
        // both. It serves as both MouseDrawer and PaletteDrawer, so the two globals share one set
        // of colour tables.
        Drawer = std::make_unique<ConvertClass>(GamePalette, GamePalette, *Page, 1, false);
        KeptMouseDrawer = MouseDrawer;
        KeptPaletteDrawer = PaletteDrawer;
        MouseDrawer = Drawer.get();
        PaletteDrawer = Drawer.get();
        KeptMouse = Mouse;
        // Pointer is a member of the fixture, so the global stays valid until TearDown restores
        // the kept one.
        Mouse = &Pointer;
    }

    // The view over the world's picture centre; each test's world comes
    // first and goes last.
    void Look(TestWorld& world)
    {
        // A failed ASSERT leaves only this helper, not the test that called it. That is why each
        // test wraps the call in ASSERT_NO_FATAL_FAILURE: without it, the body would run on with a
        // null View or house.
        ASSERT_TRUE(world.Loaded()) << world.Error();
        World = &world;
        View = std::make_unique<Tactical>();
        // A raw alias of what View owns. The global and the unique_ptr now name the same object, a
        // double claim that TearDown has to settle.
        TacticalMap = View.get();
        GameMap.Set_View_Dimensions(0, 0, WIDTH, HEIGHT);
        // Starts the whole buffer free of the shroud's darkness. A test that wants darkness writes
        // zeros over the part it needs.
        ABuffer->Clear(ABufferClass::NEUTRAL);
        View->Set_Tactical_Position(Centre(10, 10));
        View->AI();
        Azure = World->House("Azure");
        Crimson = World->House("Crimson");
        ASSERT_NE(Azure, nullptr);
        ASSERT_NE(Crimson, nullptr);
        // Fixed, clearly different house colours, so that a pixel count by colour tells whose
        // line, circle or mark was drawn.
        Azure->HouseColor = RGBClass(40, 200, 240);
        Crimson->HouseColor = RGBClass(240, 40, 40);
        // Comes last so that whatever the set-up put on the page does not count as drawn.
        Blank();
    }

    // Runs after the test body, so the test's local world is already gone. The globals are pointed
    // back at their kept values before Drawer and Page are freed, which leaves no global holding a
    // dead object.
    void TearDown() override
    {
        CurrentObjects.Clear();
        GameMap.PlaceObject = nullptr;
        GameMap.PlaceType = nullptr;
        GameMap.Set_Cursor_Shape(nullptr);
        Mouse = KeptMouse;
        MouseDrawer = KeptMouseDrawer;
        PaletteDrawer = KeptPaletteDrawer;
        Drawer.reset();
        GamePalette = KeptPalette;
        DrawingSurface = KeptDrawing;
        CompositeSurface = KeptComposite;
        // The world's clearing deletes the view it finds in TacticalMap.
        if (TacticalMap == View.get()) {
            // Still ours: the alias is dropped and the reset below frees the view. In the other
            // branch the view has already been deleted through the global, so release lets go of
            // the pointer without a second delete.
            TacticalMap = nullptr;
        } else {
            (void)View.release();
        }
        View.reset();
        Page.reset();
        VideoTest::TearDown();
    }

    // Takes picture columns and rows, which World->At turns into map cells. A cell is 256 units
    // wide and 128 reaches its middle: cell X 10 gives 10 × 256 + 128 = 2688.
    Coordinate Centre(int32_t col, int32_t row) const
    {
        const ::Cell cell = World->At(col, row);
        return Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128, 0);
    }
    // Where a picture cell's centre shows on the page.
    Point2D Client(int32_t col, int32_t row) const
    {
        Point2D client;
        View->Coord_To_Client(Centre(col, row), client);
        return client;
    }
    // Resets the page to the one colour that Drawn_In treats as untouched. Call it between two
    // draws that are to be judged separately.
    void Blank() { Page->Fill(BACKGROUND); }
    unsigned At(const Point2D& point) { return Page->Get_Pixel(point); }
    // Pixels of the box that are no longer the background.
    int32_t Drawn_In(const TRect<int32_t>& box)
    {
        // The box is not clipped, so it must lie within the page; a width or height of zero or
        // less gives 0. A pixel drawn in exactly the background colour is not counted.
        int32_t drawn = 0;
        for (int32_t y = box.Y; y < box.Y + box.Height; ++y) {
            for (int32_t x = box.X; x < box.X + box.Width; ++x) {
                drawn += At(Point2D(x, y)) != BACKGROUND ? 1 : 0;
            }
        }
        return drawn;
    }
    int32_t Drawn() { return Drawn_In(TRect<int32_t>(0, 0, WIDTH, HEIGHT)); }
    int32_t Count_Of(unsigned color)
    {
        // Compares whole packed pixels, so only exact matches count. Get the colour from Pixel_Of
        // or a converter table, in the page's own format.
        int32_t count = 0;
        for (int32_t y = 0; y < HEIGHT; ++y) {
            for (int32_t x = 0; x < WIDTH; ++x) {
                count += At(Point2D(x, y)) == color ? 1 : 0;
            }
        }
        return count;
    }
    // Maps the cell for PlayerPtr, so it needs a loaded world. Cells not revealed this way are
    // what the tests rely on as shrouded ground.
    void Reveal(int32_t col, int32_t row) { GameMap.Map_Cell(World->At(col, row), PlayerPtr); }
    // Packing to 16 bits drops the low bits of each channel, so two nearly equal colours can give
    // the same pixel.
    static unsigned Pixel_Of(const RGBClass& color) { return DSurface::Pack_RGB(color.Red, color.Green, color.Blue); }

    static constexpr unsigned BACKGROUND = 0x4208;
    TestWorld* World = nullptr;
    std::unique_ptr<DSurface> Page;
    std::unique_ptr<ConvertClass> Drawer;
    std::unique_ptr<Tactical> View;
    PlacedMouse Pointer;
    HouseClass* Azure = nullptr;
    HouseClass* Crimson = nullptr;
    Surface* KeptDrawing = nullptr;
    DSurface* KeptComposite = nullptr;
    ConvertClass* KeptMouseDrawer = nullptr;
    ConvertClass* KeptPaletteDrawer = nullptr;
    KXMouseClass* KeptMouse = nullptr;
    PaletteClass KeptPalette;
};

TEST(MouseControl, WaypointRowAndRowsOutsideTheTable)
{
    // Start and Count are the frames a row plays. The last two cases lie just outside the table,
    // at -1 and MOUSE_COUNT, and must give 0 and 0 instead of reading past its ends.
    const struct {
        int32_t Row, Start, Count;
    } cases[] = {{MOUSE_NORMAL, 0, 1}, {MOUSE_MOVE, 31, 10},   {49, 356, 1},
                 {50, 279, 20},        {MOUSE_WAYPOINT, 384, 1}, {MOUSE_PLACE_BEACON, 435, 15},
                 {-1, 0, 0},           {MOUSE_COUNT, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(Get_Mouse_Start(c.Row), c.Start) << "row " << c.Row;
        EXPECT_EQ(Get_Mouse_Count(c.Row), c.Count) << "row " << c.Row;
    }
    // Every frame a row names lies in the shape the content writes.
    for (const MouseControlStruct& row : MouseControl) {
        // StartFrame + Count is one past the row's last frame, so it may equal 450: the beacon row
        // gives 435 + 15 = 450. SmallFrame is itself a frame index and must stay below 450.
        EXPECT_LE(row.StartFrame + row.Count, 450);
        EXPECT_LT(row.SmallFrame, 450);
    }
}

// Draw_Waypoint_Paths is called twice a frame's worth apart in meaning: false for what lies
// outside the shroud, true for what lies over it. The test checks that the two calls split the
// path between them, with neither drawing the other's half.
TEST_F(Overlays, ShroudedWaypointShowsItsFlagOnlyLateAndItsLineInBoth)
{
    TestWorld world = TestWorld::From_Text(WORLD);
    ASSERT_NO_FATAL_FAILURE(Look(world));
    {
        // Checks the real cursor shape against the figures the mouse table depends on: 450 frames,
        // the bound used in the table test above. The block frees the file and its bytes before
        // the drawing starts.
        GameFileClass file("MOUSE.SHP");
        std::vector<uint8_t> bytes(size_t(file.Size()));
        ASSERT_FALSE(bytes.empty());
        ASSERT_EQ(file.Read(bytes.data(), int32_t(bytes.size())), int32_t(bytes.size()));
        const ShapeFile shape(bytes.data(), int32_t(bytes.size()));
        EXPECT_EQ(shape.Get_Frame_Count(), 450);
        EXPECT_EQ(shape.Get_Width(), 55);
        EXPECT_EQ(shape.Get_Height(), 40);
    }
    // A path from a revealed point to one under the shroud six cells on.
    Reveal(7, 10);
    // The house is given a raw pointer and the test keeps the duty to delete it. The path is taken
    // out of the house's slot before the delete at the end, so the house is not left with a dead
    // pointer.
    auto* path = new WaypointPathClass(0);
    Azure->WaypointPaths[0] = path;
    path->Add_Waypoint(Centre(7, 10));
    path->Add_Waypoint(Centre(13, 10));
    // Checks the set-up itself: if both points were revealed, or both shrouded, the early and late
    // calls could not be told apart.
    ASSERT_FALSE(TheMap.Is_Shrouded(Centre(7, 10)));
    ASSERT_TRUE(TheMap.Is_Shrouded(Centre(13, 10)));
    // The shroud's darkness over the second half of the line.
    const Point2D open = Client(7, 10);
    const Point2D covered = Client(13, 10);
    // Both points are on the same picture row, so the line runs level across the screen and one X
    // value splits it. Everything from there to the right edge is made dark.
    const int32_t middle = (open.X + covered.X) / 2;
    for (int32_t y = 0; y < HEIGHT; ++y) {
        for (int32_t x = middle; x < WIDTH; ++x) {
            *ABuffer->Get_Buffer(x, y) = 0;
        }
    }
    // The pennant beside the pole, above the point; the line runs below.
    const auto pennant = [](const Point2D& at) { return TRect<int32_t>(at.X + 2, at.Y - 12, 10, 6); };
    // Both boxes stop 15 pixels short of the waypoints, so that flag pixels are not mistaken for
    // line pixels. They take the full page height, because only the horizontal split matters.
    const TRect<int32_t> open_half(open.X + 15, 0, middle - open.X - 15, HEIGHT);
    const TRect<int32_t> covered_half(middle, 0, covered.X - 15 - middle, HEIGHT);
    // Drawing a path changes colours in the shared MidShade table for a while. One entry is
    // sampled here and compared after the draw, since a table left changed would tint whatever is
    // drawn next through this converter.
    const uint16_t kept = static_cast<uint16_t*>(MouseDrawer->MidShade)[3];

    // The early pass: the pennant box is 10 × 6 = 60 pixels, and more than 10 must be painted at
    // the revealed point, with none at the shrouded one.
    View->Draw_Waypoint_Paths(false);
    EXPECT_GT(Drawn_In(pennant(open)), 10) << "a revealed point's flag comes early";
    EXPECT_EQ(Drawn_In(pennant(covered)), 0);
    EXPECT_GT(Drawn_In(open_half), 50) << "the line outside the shroud";
    EXPECT_EQ(Drawn_In(covered_half), 0);
    EXPECT_EQ(static_cast<uint16_t*>(MouseDrawer->MidShade)[3], kept) << "the path colours are put back";

    Blank();
    // The late pass on a clean page must give the exact complement of the early one: the covered
    // flag and the dark half of the line.
    View->Draw_Waypoint_Paths(true);
    EXPECT_EQ(Drawn_In(pennant(open)), 0);
    EXPECT_GT(Drawn_In(pennant(covered)), 10) << "a shrouded point's flag comes late";
    EXPECT_EQ(Drawn_In(open_half), 0);
    EXPECT_GT(Drawn_In(covered_half), 50) << "the line over the shroud";

    Azure->WaypointPaths[0] = nullptr;
    delete path;
}

// Each case changes one condition of the first, drawn one: the target, the owner or the kind of
// building. Selection is set in all four, so it is not what decides between them.
TEST_F(Overlays, RallyLineOnlyFromAnOwnSelectedFactoryWithATarget)
{
    TestWorld world = TestWorld::From_Text(WORLD);
    ASSERT_NO_FATAL_FAILURE(Look(world));
    BuildingTypeClass* const factory_type = World->Type<BuildingTypeClass>("FACTORY");
    BuildingTypeClass* const power_type = World->Type<BuildingTypeClass>("POWER");
    ASSERT_NE(factory_type, nullptr);
    struct Case {
        const char* Name;
        BuildingTypeClass* Type;
        bool Own;
        bool Target;
        bool Drawn;
    };
    const Case cases[] = {
        {"own factory with a rally point", factory_type, true, true, true},
        {"own factory without one", factory_type, true, false, false},
        {"an enemy's factory", factory_type, false, true, false},
        {"a building that makes nothing", power_type, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Stands at 6,6 with its target at 14,14, far enough apart for a line of well over 20
        // pixels.
        auto factory = World->Make(c.Type, c.Own ? Azure : Crimson, 6, 6);
        factory->IsSelected = true;
        CurrentObjects.Add(factory.get());
        factory->ArchiveTarget = c.Target ? TheMap[World->At(14, 14)] : nullptr;
        Blank();
        View->Draw_Rally_Lines(false);
        // Counts the colour of the building's own house, so in the enemy case a line in Crimson's
        // colour would be noticed as well.
        const int32_t house = Count_Of(Pixel_Of(c.Own ? Azure->HouseColor : Crimson->HouseColor));
        EXPECT_EQ(house > 20, c.Drawn) << house << " pixels in the house colour";
        // Over the shroud (the late call) the same line is hidden here.
        Blank();
        // Look left the buffer at NEUTRAL everywhere, so there is no darkness for the late pass to
        // draw over.
        View->Draw_Rally_Lines(true);
        EXPECT_EQ(Drawn(), 0);
        // CurrentObjects holds a raw pointer and the factory is freed at the end of this round, so
        // the list is emptied first. Removing the building also frees its cell for the next case.
        CurrentObjects.Clear();
        factory->ArchiveTarget = nullptr;
        factory->IsSelected = false;
        factory->Remove_From_Map();
    }
}

// RangePulse says how far the circle's colour is moved towards black, so 0 is the full house
// colour. Each draw moves it by 10 and turns round at 100 and at 0.
TEST_F(Overlays, PlacementRangePulsesDownToTheFullHouseColourAndBack)
{
    TestWorld world = TestWorld::From_Text(WORLD);
    ASSERT_NO_FATAL_FAILURE(Look(world));
    BuildingTypeClass* const type = World->Type<BuildingTypeClass>("TURRET");
    ASSERT_NE(type, nullptr);
    type->HasRadialIndicator = true;
    // Five cells of 256 units, a radius of 1280, which keeps enough of the circle on the page to
    // count.
    type->GuardRange = 5 * 256;
    auto pending = World->Make(type, Azure, 10, 10);
    GameMap.PlaceObject = pending.get();
    GameMap.CursorCell = World->At(10, 10);
    // The pulse and its direction are static and outlive any one view. Both are set here, so that
    // the first draw gives 10 whatever ran before, and again at the end.
    Tactical::RangePulse = 0;
    Tactical::RangePulseRising = true;

    const std::vector<int32_t> expected = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 90, 80, 70, 60,
                                           50, 40, 30, 20, 10, 0,  10, 20, 30};
    std::vector<int32_t> pulses;
    const unsigned full = Pixel_Of(Azure->HouseColor);
    for (size_t i = 0; i < expected.size(); ++i) {
        Blank();
        View->Draw_Range_Indicators();
        // Read after the draw, and the colour is checked at this same value: the pulse steps first
        // and the circle is then drawn with the new value. The first round therefore shows 10, not
        // 0.
        pulses.push_back(Tactical::RangePulse);
        RGBClass darker = Azure->HouseColor;
        darker.Adjust(Tactical::RangePulse, RGBClass(0, 0, 0));
        EXPECT_GT(Count_Of(Pixel_Of(darker)), 40) << "the circle at pulse " << Tactical::RangePulse;
        // Index 19 of the list is the single 0, the one round in which the full colour may appear.
        // In the other rounds it must be wholly absent.
        if (Tactical::RangePulse != 0) {
            EXPECT_EQ(Count_Of(full), 0) << "pulse " << Tactical::RangePulse;
        }
    }
    EXPECT_EQ(pulses, expected);

    // Off: no circle, and the pulse stays.
    Options.ShowPlacementRange = false;
    Blank();
    // The last pulse was 30 and must still be 30, so the step belongs to drawing a circle and not
    // to the call alone.
    View->Draw_Range_Indicators();
    EXPECT_EQ(Drawn(), 0);
    EXPECT_EQ(Tactical::RangePulse, expected.back());
    Options.ShowPlacementRange = true;
    // Dropped before pending is destroyed at the end of the body, which happens ahead of TearDown.
    GameMap.PlaceObject = nullptr;
    Tactical::RangePulse = 0;
    Tactical::RangePulseRising = true;
}

// One building type plays both posts and fences by switching its two flags, while walls are found
// as overlays on cells. Each case places a partner at a set distance and counts the preview cells
// between it and the cursor.
TEST_F(Overlays, ConnectionPreviewsRunToTheNextPieceOfTheSameKind)
{
    TestWorld world = TestWorld::From_Text(WORLD);
    ASSERT_NO_FATAL_FAILURE(Look(world));
    BuildingTypeClass* const post = World->Type<BuildingTypeClass>("FENCEPOST");
    BuildingTypeClass* const wall = World->Type<BuildingTypeClass>("WALL");
    ASSERT_NE(post, nullptr);
    ASSERT_NE(wall, nullptr);
    ASSERT_TRUE(post->LaserFencePost);
    // The wall's overlay, as the rules' "ToOverlay" names it.
    OverlayTypeClass* const kept_overlay = wall->ToOverlay;
    wall->ToOverlay = World->Type<OverlayTypeClass>("CYCL");
    ASSERT_NE(wall->ToOverlay, nullptr);
    // Four cells of range. The wall case has three free cells, so its partner is on the fourth,
    // just at the limit.
    wall->GuardRange = 4 * 256;
    enum Kind { POSTS, FENCES, WALLS };
    struct Case {
        const char* Name;
        Kind Which;
        int32_t Gap;    // free cells before the partner
        bool Partner;   // a piece of the player's there
        bool Enemy;     // the piece is the computer's
        int32_t Shown;  // preview cells expected
    };
    const Case cases[] = {
        {"posts two cells apart", POSTS, 2, true, false, 2},
        {"posts side by side", POSTS, 0, true, false, 0},
        {"an enemy's post", POSTS, 2, true, true, 0},
        {"a post beyond the range", POSTS, 5, true, false, 0},
        {"no post at all", POSTS, 2, false, false, 0},
        {"fence pieces three apart", FENCES, 3, true, false, 3},
        {"an enemy's fence", FENCES, 3, true, true, 0},
        {"a wall three cells on", WALLS, 3, true, false, 3},
        {"an enemy's wall", WALLS, 3, true, true, 0},
    };
    const int32_t col = 6;
    const int32_t row = 8;
    // Along direction 2 of the cell steps: +X, one cell right and down on
    // screen; the picture's column is its X less its Y, so the partner lies
    // by the cells themselves.
    const ::Cell origin = World->At(col, row);
    const Cell step = AdjacentCellOffsets[2];
    // k counts cells from the cursor: 0 is the cursor's own cell, 1 to Gap are the free ones and
    // Gap + 1 is the partner. With a gap of 2 the partner is at k = 3.
    const auto cell_at = [&](int32_t k) { return Cell(origin.X + step.X * k, origin.Y + step.Y * k); };
    const auto centre_pixel = [&](const Cell& cell) {
        Point2D client;
        View->Coord_To_Client(Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128, 0), client);
        return Point2D(client.X, client.Y - 1);
    };
    // The preview is recognised by one exact pixel value, entry 100 of the converter's table, so
    // other drawing near a cell's centre does not count.
    const unsigned preview = static_cast<const uint16_t*>(PaletteDrawer->MidShade)[100];
    GameFileClass file("PLACE.SHP");
    std::vector<uint8_t> bytes(size_t(file.Size()));
    ASSERT_FALSE(bytes.empty());
    ASSERT_EQ(file.Read(bytes.data(), int32_t(bytes.size())), int32_t(bytes.size()));
    const ShapeFile place(bytes.data(), int32_t(bytes.size()));
    const ShapeFile* const kept_place = DisplayClass::PlaceShape;
    // A static pointer to a local shape. It must be put back before the test ends, or later
    // placement drawing would read a dead object.
    DisplayClass::PlaceShape = &place;
    // A footprint of just the cursor's cell, closed by the LIST_END marker that ends such a list.
    const Cell single[] = {Cell(0, 0), DisplayClass::LIST_END};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        post->LaserFencePost = c.Which == POSTS;
        post->FirestormWall = c.Which == FENCES;
        BuildingTypeClass* const type = c.Which == WALLS ? wall : post;
        std::unique_ptr<TechnoClass> partner;
        const Cell far = cell_at(c.Gap + 1);
        if (c.Partner && c.Which != WALLS) {
            partner = std::make_unique<BuildingClass>(post, c.Enemy ? Crimson : Azure);
            // Lives to the end of this block, so the scenario-start state covers the placing of
            // the partner and nothing after it.
            ScenarioInitScope setting_down;
            ASSERT_TRUE(partner->Place_On_Map(Coordinate(far.X * 256 + 128, far.Y * 256 + 128, 0), 0));
        }
        CellClass& far_cell = *TheMap[far];
        if (c.Partner && c.Which == WALLS) {
            // A wall is two numbers on its cell: which overlay it is and which house owns it. The
            // owner is what sets the enemy case apart. Both go back to -1 after each case.
            far_cell.OverlayTypeIndex = wall->ToOverlay->Get_Heap_ID();
            far_cell.OverlayOwnerIndex = (c.Enemy ? Crimson : Azure)->ID;
        }
        GameMap.PlaceType = type;
        GameMap.Set_Cursor_Shape(single);
        GameMap.CursorCell = origin;
        GameMap.CursorOffset = Cell(0, 0);
        Blank();
        View->Draw_Placement(false);
        int32_t shown = 0;
        // Looks as far as cell 6, past the gap, so that previews drawn too far are caught too.
        // With a gap of 2, cells 1 and 2 should match; a preview on the partner at 3 would make
        // the count 3 and fail.
        for (int32_t k = 1; k <= 6; ++k) {
            shown += At(centre_pixel(cell_at(k))) == preview ? 1 : 0;
        }
        EXPECT_EQ(shown, c.Shown);
        // Taken off the map before the next case, which starts from the same origin and may need
        // the same cell.
        if (partner != nullptr) {
            partner->Remove_From_Map();
        }
        far_cell.OverlayTypeIndex = -1;
        far_cell.OverlayOwnerIndex = -1;
    }
    // The flags belong to the shared type, not to a building, so the loop's last values are undone
    // here.
    post->LaserFencePost = true;
    post->FirestormWall = false;
    wall->ToOverlay = kept_overlay;
    wall->GuardRange = 0;
    DisplayClass::PlaceShape = kept_place;
    GameMap.PlaceType = nullptr;
    GameMap.Set_Cursor_Shape(nullptr);
}

// An object that notes the view's calls.
class Noted : public ObjectClass {
public:
    // Sets its position and leaves limbo directly, without being placed on the map; the tests add
    // it to a layer themselves. Only a unit is marked as techno and foot. The log is held by
    // reference and must outlive the object.
    Noted(RTTIType kind, const Coordinate& at, std::string& log) : Kind(kind), Log(log)
    {
        Coord = at;
        InLimbo = false;
        IsTechno = kind == RTTI_UNIT ? 1 : 0;
        IsFoot = kind == RTTI_UNIT ? 1 : 0;
    }
    HRESULT GetClassID(CLSID*) override { return E_NOTIMPL; }
    HRESULT Save(IStream*, int32_t) override { return E_NOTIMPL; }
    HRESULT Load(IStream*) override { return E_NOTIMPL; }
    RTTIType Get_RTTI() const override { return Kind; }
    int32_t Size_Of() const override { return sizeof(*this); }
    Coordinate Center_Coord() const override { return Coord; }
    // Records whether the draw was forced, and the extra value, so the expected strings check the
    // arguments as well as the order of the calls.
    bool Draw_Clipped(TRect<int32_t>&, bool force, int32_t extra) override
    {
        Log += force ? "drawn " : "asked ";
        Log += std::to_string(extra) + ";";
        return true;
    }
    void Draw_Selection_Box(const Point2D&, const TRect<int32_t>&) override { Log += "box;"; }
    void Draw_Overlays(const Point2D&, const TRect<int32_t>&) override { Log += "marks;"; }

    RTTIType Kind;
    std::string& Log;
};

// The first part compares the exact sequence of calls per kind: a vehicle gets box, body and
// marks, a smudge gets no marks, and an object past the margins gets no call at all.
TEST_F(Overlays, ObjectsOfTheLayersAreDrawnByKindAndBuildingsJoinTheVisibleList)
{
    TestWorld world = TestWorld::From_Text(WORLD);
    ASSERT_NO_FATAL_FAILURE(Look(world));
    struct Case {
        const char* Name;
        RTTIType Kind;
        Coordinate At;
        const char* Calls;
    };
    const Coordinate here = Centre(10, 10);
    // Nine cells right of the view's right edge: beyond its margins.
    const Coordinate beyond = View->Client_To_Coord(Point2D(WIDTH - 1, HEIGHT / 2)) +
                              Coordinate(9 * 256, -9 * 256, 0);
    const Case cases[] = {
        {"a vehicle in view", RTTI_UNIT, here, "box;drawn 0;marks;"},
        {"a vehicle past the margins", RTTI_UNIT, beyond, ""},
        {"a smudge in view", RTTI_SMUDGE, here, "box;drawn 0;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string log;
        Noted object(c.Kind, c.At, log);
        // The layer keeps a pointer to a local object, so it is taken out again straight after the
        // draw, before the round ends.
        DisplayClass::Layer[LAYER_GROUND].Add(&object);
        View->Draw_Objects(true);
        DisplayClass::Layer[LAYER_GROUND].Delete(&object);
        EXPECT_EQ(log, c.Calls);
    }

    // Buildings: one in view joins the list at its client point, one in
    // limbo or off the window does not.
    BuildingTypeClass* const power = World->Type<BuildingTypeClass>("POWER");
    auto in_view = World->Make(power, Azure, 10, 10);
    auto far_off = World->Make(power, Azure, 1, 1);
    auto lifted = World->Make(power, Azure, 12, 6);
    // All three are flagged visible, so the flag cannot explain a missing one: what is left to
    // decide is limbo for one and distance for the other.
    in_view->IsVisible = far_off->IsVisible = lifted->IsVisible = true;
    lifted->Remove_From_Map();
    lifted->InLimbo = true;
    // Registering adds to the list, so the count is set to 0 by hand before each call; otherwise
    // the second check would see 2.
    View->VisibleObjectCount = 0;
    const Point2D client = Tactical::Coord_To_Pixel(in_view->Coord) - View->TopLeft;
    View->Register_Visible_Buildings(TRect<int32_t>(client.X - 50, client.Y - 50, 100, 100));
    ASSERT_EQ(View->Visible_Object_Count(), 1);
    EXPECT_EQ(View->Visible_Object(0), in_view.get());
    // The window's edges count.
    View->VisibleObjectCount = 0;
    // A window of no width or height exactly on the building's point still takes it in, so both
    // the near and the far edges are inclusive.
    View->Register_Visible_Buildings(TRect<int32_t>(client.X, client.Y, 0, 0));
    EXPECT_EQ(View->Visible_Object_Count(), 1);
    // Empties the list before the buildings it points to are destroyed with the test.
    View->VisibleObjectCount = 0;
}

// Glints that count what they are asked.
struct FakeGlints {
    // The state is static because Make is a static function and the lambdas below capture nothing.
    // Install must therefore clear it before each use.
    static inline std::vector<int32_t> Made;
    static inline int32_t Updates = 0;
    // The glints handed out; the cells forget them before they go.
    static inline std::vector<std::unique_ptr<PixelFXClass>> Owned;
    static PixelFXClass* Make(int32_t type)
    {
        // Notes the type asked for and keeps ownership in Owned; the caller gets a raw pointer
        // that stays valid until Owned is cleared.
        Made.push_back(type);
        Owned.push_back(std::make_unique<PixelFXClass>(type));
        return Owned.back().get();
    }
    static void Install()
    {
        // Replaces the glint table with predictable answers: no glint finishes, the countdown
        // always agrees, and each glint is one white pixel at no offset. One white pixel on the
        // page thus stands for one glint.
        Made.clear();
        Owned.clear();
        Updates = 0;
        GlintRows.Make = Make;
        GlintRows.Restart = [](PixelFXClass&, int32_t) {};
        GlintRows.Finished = [](const PixelFXClass&) { return false; };
        GlintRows.Count_Down = [](PixelFXClass&, int32_t) { return true; };
        GlintRows.Update = [](PixelFXClass&, int32_t) { ++Updates; };
        GlintRows.Pixel = [](const PixelFXClass&, Point2D& offset, RGBClass& color) {
            offset = Point2D(0, 0);
            color = RGBClass(255, 255, 255);
        };
    }
};

TEST_F(Overlays, GlintsOnlyAtDetailAndOnlyOverRevealedResourceAndWater)
{
    TestWorld world = TestWorld::From_Text(WORLD);
    ASSERT_NO_FATAL_FAILURE(Look(world));
    // A copy of the whole table, so a single assignment at the end undoes every replaced entry.
    const GlintRowTable kept = GlintRows;
    FakeGlints::Install();
    // Covers the resource field in rows 10 and 11 and the pond in rows 13 and 14, with a border of
    // plain ground that must stay without glints.
    for (int32_t row = 8; row <= 16; ++row) {
        for (int32_t col = 6; col <= 13; ++col) {
            Reveal(col, row);
        }
    }
    const int32_t kept_detail = Options.DetailLevel;
    const int32_t kept_rate = LastFramesPerSecond;
    // A high frame rate, so that the detail level alone decides whether glints are drawn.
    LastFramesPerSecond = 1000;
    const TRect<int32_t> whole(0, 0, WIDTH, HEIGHT);

    Options.DetailLevel = 0;
    View->Draw_Resource_Sparkles(whole);
    EXPECT_TRUE(FakeGlints::Made.empty()) << "detail off makes no glint";
    EXPECT_EQ(Drawn(), 0);

    Options.DetailLevel = 2;
    View->Draw_Resource_Sparkles(whole);
    int32_t resource = 0;
    int32_t water = 0;
    // Type 1 is the resource glint; any other type is counted as water.
    for (const int32_t type : FakeGlints::Made) {
        (type == 1 ? resource : water) += 1;
    }
    // The six resource cells and the six water cells, each once.
    EXPECT_EQ(resource, 6);
    EXPECT_EQ(water, 6);
    // 6 + 6 = 12 glints, each updated once in the pass that made it and each painting one pixel.
    EXPECT_EQ(FakeGlints::Updates, 12);
    EXPECT_EQ(Count_Of(DSurface::Pack_RGB(255, 255, 255)), 12);
    EXPECT_NE(World->Cell(9, 10).PixelFX, nullptr);
    EXPECT_EQ(World->Cell(3, 3).PixelFX, nullptr) << "plain ground";

    // Kept: a second pass makes none.
    View->Draw_Resource_Sparkles(whole);
    // The cells still hold their glints and Finished answers false, so there is nothing to replace
    // and the count stays at 12.
    EXPECT_EQ(FakeGlints::Made.size(), 12u);

    // The cells hold raw pointers into Owned. All 20 × 20 are cleared before Owned frees the
    // glints, so no cell is left with a dead one.
    for (int32_t row = 0; row < 20; ++row) {
        for (int32_t col = 0; col < 20; ++col) {
            World->Cell(col, row).PixelFX = nullptr;
        }
    }
    FakeGlints::Owned.clear();
    Options.DetailLevel = kept_detail;
    LastFramesPerSecond = kept_rate;
    GlintRows = kept;
}

// Detection and drawing are checked apart: first whether a detector of the player's reaches the
// unit, then the marks drawn by calling the unit directly.
TEST_F(Overlays, StrangersDestinationMarksWithinADetectorsReach)
{
    TestWorld world = TestWorld::From_Text(WORLD);
    ASSERT_NO_FATAL_FAILURE(Look(world));
    UnitTypeClass* const tank = World->Type<UnitTypeClass>("TANK");
    BuildingTypeClass* const radar = World->Type<BuildingTypeClass>("RADAR");
    ASSERT_NE(tank, nullptr);
    ASSERT_NE(radar, nullptr);
    auto unit = World->Make_Unit(tank, Crimson, 12, 12);
    unit->Destination = TheMap[World->At(15, 12)];
    const unsigned mark = Pixel_Of(Crimson->HouseColor);

    // Asked before the type has its radius and before any radar stands, so the answer must be
    // false.
    EXPECT_FALSE(BuildingClass::Psychic_Detects(*unit)) << "no detector";
    radar->PsychicDetectionRadius = 4;
    const struct {
        const char* Name;
        int32_t Col, Row;
        bool Sees;
    } detectors[] = {{"beside it", 10, 12, true}, {"far off", 1, 1, false}};
    for (const auto& d : detectors) {
        SCOPED_TRACE(d.Name);
        auto detector = World->Make(radar, Azure, d.Col, d.Row);
        // Power is switched on by hand, so only the distance differs between the two cases.
        static_cast<BuildingClass&>(*detector).IsPowered = true;
        EXPECT_EQ(BuildingClass::Psychic_Detects(*unit), d.Sees);
        // Removed each round; otherwise the near detector would still see the unit in the far
        // one's case.
        detector->Remove_From_Map();
    }
    // The marks themselves: a square at the unit and one at its goal.
    Blank();
    unit->Draw_Destination_Marks();
    EXPECT_EQ(At(Client(12, 12)), mark);
    EXPECT_EQ(At(Client(15, 12)), mark);
    // Two squares of 3 × 3 pixels make 18. The exact total also shows that nothing else, such as a
    // line between them, is drawn in the house colour.
    EXPECT_EQ(Count_Of(mark), 18);
    unit->Destination = nullptr;
    Blank();
    unit->Draw_Destination_Marks();
    EXPECT_EQ(Drawn(), 0) << "without a destination";
    radar->PsychicDetectionRadius = 0;
    unit->Remove_From_Map();
}

}  // namespace
