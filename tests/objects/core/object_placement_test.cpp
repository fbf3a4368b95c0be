// Placement, marking, heights, cells and occupation bits of an object on the
// tiny world; the map's resize and the house's attack alert over placed
// objects.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "ai/house_rows.h"
#include "app/globals.h"
#include "display/dirty_area.h"
#include "display/mouse.h"
#include "display/tactical.h"
#include "foundation/byte_order.h"
#include "foundation/map_constants.h"
#include "game/layer_type.h"
#include "game/logic.h"
#include "graphics/shape/shape.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "objects/core/game_flags.h"
#include "objects/core/object_rows.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "world/test_object.h"
#include "world/test_world.h"

namespace {

// An object that records what placement asks of it and answers cells as
// told.
class PlacementSpy : public TestObject {
public:
    using TestObject::TestObject;
    // The flag is raised during destruction, so a test can learn that other code deleted the
    // object without touching the freed memory. Objects whose Deleted stays null report nothing.
    ~PlacementSpy() override
    {
        if (Deleted != nullptr) {
            *Deleted = true;
        }
    }

    // Verdict answers every question alike, whatever the cell: 0 lets placement go ahead, while
    // the tests use 1 and 2 as refusals. The arguments are stored first, so refused questions are
    // recorded too.
    int32_t Can_Enter_Cell(CellClass* cell, int32_t facing, int32_t a, int32_t b, int32_t c) override
    {
        Asked.push_back({cell, facing, a, b, c});
        return Verdict;
    }
    // The kind is recorded before the base class judges it, so Marks lists the requests made,
    // including those answered with false.
    bool Mark(MarkType kind) override
    {
        Marks.push_back(kind);
        return ObjectClass::Mark(kind);
    }
    // Target is separate from Coord, so a test can aim the object at one cell while it stands in
    // another.
    Coordinate Target_Coord(bool) const override { return Target; }
    bool Is_Grounded() const override { return Grounded; }

    // The defaulted comparison lets a test match a whole list of questions at once, which checks
    // their number and order as well as their arguments.
    struct Ask {
        CellClass* Cell;
        int32_t Facing, A, B, C;
        bool operator==(const Ask&) const = default;
    };
    std::vector<Ask> Asked;
    std::vector<MarkType> Marks;
    int32_t Verdict = 0;
    Coordinate Target;
    bool Grounded = false;
    bool* Deleted = nullptr;
};

// Takes a test object off the map before it goes, so that no layer or
// Logic keeps it.
struct Retire {
    // Remove_From_Map answers false for an object in limbo, so this also serves spies that were
    // never placed or were already removed. An object that other code deletes must not be held
    // this way, or it would be deleted twice.
    void operator()(ObjectClass* object) const
    {
        object->Remove_From_Map();
        delete object;
    }
};
using Spy = std::unique_ptr<PlacementSpy, Retire>;

// The rows a test fills, put back afterwards.
struct RowsGuard {
    // The copies are taken when the guard is constructed, so declare it before changing a row.
    // Declared ahead of the spies, it is also destroyed after them, so their removal still runs
    // with the test's own rows. The destructor restores the tables even when an ASSERT leaves the
    // test early.
    ObjectStepRows Objects = ObjectRows;
    HouseRowTable Houses = HouseRows;
    ~RowsGuard()
    {
        ObjectRows = Objects;
        HouseRows = Houses;
    }
};

class ObjectPlacementTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes the test body be skipped, so the tests can use Type and Owner
    // without checking them for null.
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        World.Clear_Vehicles();
        World.Clear_Buildings();
        Type = World.Type<UnitTypeClass>("TANK");
        Owner = World.House("Azure");
        ASSERT_NE(Type, nullptr);
        ASSERT_NE(Owner, nullptr);
        // Combat types think; placement alone is tested with one that
        // does not.
        EXPECT_TRUE(Type->IsLogicObject);
        // Tests that need the object in Logic turn this back on themselves before placing it.
        Type->IsLogicObject = false;
    }

    Spy Make() { return Spy(new PlacementSpy(Type, Owner)); }

    // The centre of picture cell (col, row) at `height` above its ground.
    Coordinate Centre(int32_t col, int32_t row, int32_t height = 0) const
    {
        // A cell is 256 units wide, so cell X 5 gives 5 * 256 + 128 = 1408. X and Y must be set
        // before the height is asked for, since the ground height is looked up at that point.
        const Cell cell = World.At(col, row);
        Coordinate coord(cell.X * 256 + 128, cell.Y * 256 + 128, 0);
        coord.Z = TheMap.Get_Height_At(coord) + height;
        return coord;
    }

    // World is declared before the pointers taken from it. Spies local to a test body are gone
    // before the fixture is destroyed, so they can still leave the map of a loaded world.
    TestWorld World{"tiny"};
    UnitTypeClass* Type = nullptr;
    HouseClass* Owner = nullptr;
};

// Plain, plateau and ramp cells of the picture.
constexpr int32_t PLAIN_COL = 2, PLAIN_ROW = 6;
// The plateau must stand above height zero, or the test that expects placement to raise an object
// would prove nothing. That test asserts it.
constexpr int32_t PLATEAU_COL = 10, PLATEAU_ROW = 10;

TEST_F(ObjectPlacementTest, PlacesMarksAndRemovesOnce)
{
    Spy spy = Make();
    EXPECT_FALSE(spy->Mark(MARK_CHANGE)) << "in limbo";
    EXPECT_FALSE(spy->Remove_From_Map());

    // The type raises the place to the ground of the plateau.
    Coordinate place = Centre(PLATEAU_COL, PLATEAU_ROW);
    const int32_t ground = place.Z;
    ASSERT_GT(ground, 0);
    // With Z cleared, the object can end at ground height only if placement works that height out
    // itself.
    place.Z = 0;
    ASSERT_TRUE(spy->Place_On_Map(place, 0));
    // Exactly one question is expected, about the cell under the place, with -1 for both the
    // facing and the next argument.
    EXPECT_EQ(spy->Asked, (std::vector<PlacementSpy::Ask>{{TheMap.Cell_At_Coord(place), -1, -1, 0, 0}}));
    EXPECT_EQ(spy->Coord, Coordinate(place.X, place.Y, ground));
    EXPECT_FALSE(spy->InLimbo);
    EXPECT_TRUE(spy->IsDown);
    EXPECT_TRUE(spy->IsToDisplay);
    EXPECT_EQ(spy->Layer, LAYER_GROUND);
    EXPECT_GE(DisplayClass::Layer[LAYER_GROUND].Index_Of(spy.get()), 0);
    EXPECT_FALSE(spy->IsInLogic) << "the type does not think";
    EXPECT_FALSE(spy->Place_On_Map(place, 0));

    struct Step {
        MarkType Kind;
        bool Answer;
    };
    // The object starts down and already due for drawing, so both down marks and the change are
    // refused. MARK_UP then works once, and a change is refused while the object is up. Either
    // down mark puts it back, again only once. The sequence ends with the object down, which the
    // change check after the loop relies on.
    const Step steps[] = {
        {MARK_DOWN, false}, {MARK_DOWN_ALT, false}, {MARK_CHANGE, false}, {MARK_UP, true},
        {MARK_UP, false},   {MARK_CHANGE, false},   {MARK_DOWN_ALT, true}, {MARK_UP, true},
        {MARK_DOWN, true},  {MARK_DOWN, false},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(spy->Mark(step.Kind), step.Answer) << "kind " << step.Kind;
    }
    // A change is drawn only when it is not drawn yet.
    spy->IsToDisplay = false;
    EXPECT_TRUE(spy->Mark(MARK_CHANGE));
    EXPECT_TRUE(spy->IsToDisplay);

    EXPECT_TRUE(spy->Remove_From_Map());
    EXPECT_TRUE(spy->InLimbo);
    EXPECT_FALSE(spy->IsDown);
    EXPECT_FALSE(spy->IsToDisplay);
    EXPECT_EQ(spy->Layer, LAYER_NONE);
    EXPECT_LT(DisplayClass::Layer[LAYER_GROUND].Index_Of(spy.get()), 0);
    // Removal works once per placement; the repeat that comes later from the Retire deleter is
    // answered the same way.
    EXPECT_FALSE(spy->Remove_From_Map());
}

TEST_F(ObjectPlacementTest, RefusedCellKeepsTheObjectInLimbo)
{
    Spy spy = Make();
    spy->Verdict = 1;
    const Coordinate place = Centre(PLAIN_COL, PLAIN_ROW);
    EXPECT_FALSE(spy->Place_On_Map(place, 0));
    EXPECT_TRUE(spy->InLimbo);
    EXPECT_FALSE(spy->IsDown);
    EXPECT_EQ(spy->Layer, LAYER_NONE);

    // Setting the scenario up places without asking.
    spy->Asked.clear();
    // The scope lasts until the end of the test. Verdict is still 1, so the placement can succeed
    // only because the question is skipped.
    ScenarioInitScope setting_up;
    EXPECT_TRUE(spy->Place_On_Map(place, 0));
    EXPECT_TRUE(spy->Asked.empty());
}

TEST_F(ObjectPlacementTest, LogicTakesObjectsOfThinkingTypes)
{
    // The hook keeps terrain out of Logic although the type's flag asks for it. The smudge case
    // shows that the same hook has no say over other kinds.
    RowsGuard rows;
    ObjectRows.Terrain_In_Logic = [](const ObjectClass&) { return false; };
    Type->IsLogicObject = true;
    struct Case {
        RTTIType Kind;
        bool InLogic;
    };
    for (const Case& c : {Case{RTTI_SMUDGE, true}, Case{RTTI_TERRAIN, false}}) {
        Spy spy(new PlacementSpy(Type, Owner, c.Kind));
        ASSERT_TRUE(spy->Place_On_Map(Centre(PLAIN_COL, PLAIN_ROW), 0));
        EXPECT_EQ(spy->IsInLogic, c.InLogic) << c.Kind;
        EXPECT_EQ(Logic.Index_Of(spy.get()) >= 0, c.InLogic) << c.Kind;
        // The removal is made by hand, ahead of the deleter, so that the flag and the list can be
        // checked while the object still exists.
        spy->Remove_From_Map();
        EXPECT_FALSE(spy->IsInLogic);
        EXPECT_LT(Logic.Index_Of(spy.get()), 0);
    }
}

// An object deleted where it stands (no Remove_From_Map, as outside a game),
// or listed where its flags do not say (as a damaged save may leave it),
// leaves the logic list and every layer: the next sorted insert meets only
// live objects.
TEST_F(ObjectPlacementTest, DeletedObjectLeavesLogicAndEveryLayer)
{
    Type->IsLogicObject = true;
    struct Case {
        const char* Name;
        bool Placed;
        int32_t Listed;  // a layer it is listed in by hand, or LAYER_NONE
    };
    const Case cases[] = {
        {"placed", true, LAYER_NONE},
        {"listed unflagged", false, LAYER_AIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A plain pointer is used because Retire would call Remove_From_Map first, and this test
        // is about deletion without that call.
        auto* gone = new PlacementSpy(Type, Owner);
        if (c.Placed) {
            ASSERT_TRUE(gone->Place_On_Map(Centre(PLAIN_COL, PLAIN_ROW), 0));
            ASSERT_TRUE(gone->IsInLogic);
            ASSERT_EQ(gone->Layer, LAYER_GROUND);
        } else {
            // Adding to the lists directly bypasses placement, so cleanup that looked only at the
            // object's own layer and logic flags would miss these entries.
            DisplayClass::Layer[c.Listed].Add(gone);
            Logic.Add(gone);
        }
        // The address is kept as a number because the pointer may not be used once the object is
        // deleted.
        const uintptr_t address = reinterpret_cast<uintptr_t>(gone);
        delete gone;

        // The entries are compared as numbers and never followed, so a stale entry would fail the
        // test instead of being read. Logic goes through the same check as the display layers.
        const auto holds = [address](const LayerClass& list) {
            for (int32_t i = 0; i < list.Count(); ++i) {
                if (reinterpret_cast<uintptr_t>(list[i]) == address) {
                    return true;
                }
            }
            return false;
        };
        EXPECT_FALSE(holds(Logic));
        for (int32_t layer = 0; layer < LAYER_COUNT; ++layer) {
            EXPECT_FALSE(holds(DisplayClass::Layer[layer])) << "layer " << layer;
        }
        // A sorted insert reads the keys of what the layer holds.
        Spy next = Make();
        ASSERT_TRUE(next->Place_On_Map(Centre(PLATEAU_COL, PLATEAU_ROW), 0));
        EXPECT_GE(DisplayClass::Layer[LAYER_GROUND].Index_Of(next.get()), 0);
    }
}

// A shape of the given box and no frames, laid out by hand.
std::vector<uint8_t> Empty_Shape(int16_t width, int16_t height)
{
    // The buffer is eight bytes: width goes in at offset 2, height at offset 4, and the rest stays
    // zero.
    std::vector<uint8_t> bytes(8, 0);
    Write_LE16(&bytes[2], uint16_t(width));
    Write_LE16(&bytes[4], uint16_t(height));
    return bytes;
}

TEST_F(ObjectPlacementTest, AlphaImageDirtiesTheViewUnlessSettingUp)
{
    RowsGuard rows;
    // The vector is static so that the lambda can reach it without a capture. It outlives one run
    // of the test, hence the clear before use.
    static std::vector<Point2D> shapes;
    shapes.clear();
    ObjectRows.Make_Alpha_Shape = [](ObjectClass&, const Point2D& point) { shapes.push_back(point); };
    const std::vector<uint8_t> bytes = Empty_Shape(40, 20);
    // The image is handed only the address and size of the buffer, so bytes is declared first and
    // outlives it.
    ShapeFile image(bytes.data(), int32_t(bytes.size()));
    Type->AlphaImage = &image;
    Tactical view;
    TacticalMap = &view;
    const TRect<int32_t> saved_rect = TacticalRect;
    // An origin other than (0, 0) makes screen positions differ from view positions, so mixing up
    // the two would show.
    TacticalRect = TRect<int32_t>(100, 50, 640, 400);
    Clear_Dirty_Areas();

    Spy spy = Make();
    const Coordinate place = Centre(PLAIN_COL, PLAIN_ROW);
    Point2D client;
    view.Coord_To_Client(place, client);
    // The 40 by 20 image is centred on the object's point, so its corner lies 20 left and 10 up. A
    // client point of (300, 200) gives the corner (280, 190).
    const TRect<int32_t> area(client.X - 20, client.Y - 10, 40, 20);
    ASSERT_TRUE(spy->Place_On_Map(place, 0));
    // The alpha shape is placed on the screen, so the view's origin is added: corner (280, 190)
    // becomes (380, 240). The dirty area below stays relative to the view.
    EXPECT_EQ(shapes, (std::vector<Point2D>{Point2D(area.X + 100, area.Y + 50)}));
    ASSERT_EQ(DirtyAreas.Count(), 1);
    EXPECT_EQ(DirtyAreas[0], (DirtyAreaStruct{area, true}));

    Clear_Dirty_Areas();
    ASSERT_TRUE(spy->Remove_From_Map());
    ASSERT_EQ(DirtyAreas.Count(), 1);
    EXPECT_EQ(DirtyAreas[0], (DirtyAreaStruct{area, true}));

    Clear_Dirty_Areas();
    {
        ScenarioInitScope setting_up;
        ASSERT_TRUE(spy->Place_On_Map(place, 0));
    }
    // The two shapes come from the two placements, so the removal made none. Setting up still
    // makes the shape and only leaves out the dirty area.
    EXPECT_EQ(shapes.size(), 2u);
    EXPECT_EQ(DirtyAreas.Count(), 0);

    // The spy goes first, because leaving the map dirties the view and needs both the view and the
    // image. Only then are the dirty areas cleared and the globals and type released from pointing
    // at locals of this test.
    spy.reset();
    Clear_Dirty_Areas();
    TacticalRect = saved_rect;
    TacticalMap = nullptr;
    Type->AlphaImage = nullptr;
}

TEST_F(ObjectPlacementTest, HeightsLayersAndLevels)
{
    ASSERT_NE(Rules, nullptr);
    const int32_t cruise = Rules->JumpjetCruiseHeight;
    // The air layer needs room between its lower bound and the cruise height; otherwise the case
    // of cruise - 1 would not fall in it.
    ASSERT_GT(cruise, ObjectClass::AIR_HEIGHT);
    Spy spy = Make();
    const Coordinate plateau = Centre(PLATEAU_COL, PLATEAU_ROW);
    ASSERT_TRUE(spy->Place_On_Map(plateau, 0));
    EXPECT_EQ(spy->Cell_Level(), TheMap.Cell_At_Coord(plateau)->Level);

    struct Case {
        int32_t Height;
        bool Ground, Air, Surfaced;
        int32_t Layer;
    };
    // The cases sit in pairs on either side of each limit: surfaced begins at -19, air at 208, and
    // the top layer at the cruise height itself. On_Ground still holds at -20, where Is_Surfaced
    // does not.
    const Case cases[] = {
        {-20, true, false, false, LAYER_GROUND}, {-19, true, false, true, LAYER_GROUND},
        {207, true, false, true, LAYER_GROUND},  {208, false, true, true, LAYER_AIR},
        {cruise - 1, false, true, true, LAYER_AIR}, {cruise, false, true, true, LAYER_TOP},
    };
    for (const Case& c : cases) {
        spy->Marks.clear();
        spy->Set_Height(c.Height);
        // A placed object is marked up before its height changes and down afterwards, so it is
        // entered on the map again under its new height.
        EXPECT_EQ(spy->Marks, (std::vector<MarkType>{MARK_UP, MARK_DOWN})) << c.Height;
        EXPECT_EQ(spy->Coord.Z, plateau.Z + c.Height);
        EXPECT_EQ(spy->Get_Height(), c.Height);
        EXPECT_EQ(spy->On_Ground(), c.Ground) << c.Height;
        EXPECT_EQ(spy->In_Air(), c.Air) << c.Height;
        EXPECT_EQ(spy->Is_Surfaced(), c.Surfaced) << c.Height;
        EXPECT_EQ(spy->Get_Layer(), c.Layer) << c.Height;
    }

    // On a deck the heights count from the deck, and the level is 4 more.
    spy->OnBridge = true;
    // Height 0 now means the deck: Set_Height adds BRIDGE_HEIGHT to the ground, and Get_Height
    // takes it off again.
    spy->Set_Height(0);
    EXPECT_EQ(spy->Coord.Z, plateau.Z + ObjectClass::BRIDGE_HEIGHT);
    EXPECT_EQ(spy->Get_Height(), 0);
    EXPECT_TRUE(spy->On_Ground());
    EXPECT_EQ(spy->Cell_Level(), TheMap.Cell_At_Coord(plateau)->Level + 4);
    spy->OnBridge = false;

    // Off the map nobody is on the ground or in the air.
    spy->Remove_From_Map();
    spy->Marks.clear();
    // With the object in limbo there is nothing to lift, so the height changes without any marks.
    spy->Set_Height(300);
    EXPECT_TRUE(spy->Marks.empty());
    EXPECT_FALSE(spy->On_Ground());
    EXPECT_FALSE(spy->In_Air());
}

TEST_F(ObjectPlacementTest, CellsTruncateTowardZero)
{
    Spy spy = Make();
    struct Case {
        Coordinate Coord;
        Cell Expected;
    };
    // Division drops the fraction toward zero: -1 / 256 is 0, where rounding down would give -1.
    // -256 is the first coordinate that gives cell -1, and 511 is the last that gives cell 1.
    const Case cases[] = {
        {Coordinate(-1, -1, 0), Cell(0, 0)},
        {Coordinate(-256, 255, 0), Cell(-1, 0)},
        {Coordinate(511, 256, 0), Cell(1, 1)},
    };
    for (const Case& c : cases) {
        spy->Coord = c.Coord;
        spy->Target = c.Coord;
        EXPECT_EQ(spy->Get_Cell(), c.Expected) << c.Coord.X;
        EXPECT_EQ(spy->Target_Cell(), c.Expected) << c.Coord.X;
    }
    // Coord and Target name different cells here, so an accessor reading the wrong one would be
    // caught.
    spy->Coord = Centre(PLAIN_COL, PLAIN_ROW);
    spy->Target = Centre(PLATEAU_COL, PLATEAU_ROW);
    EXPECT_EQ(spy->Get_Cell_Ptr(), &World.Cell(PLAIN_COL, PLAIN_ROW));
    EXPECT_EQ(spy->Target_Cell_Ptr(), &World.Cell(PLATEAU_COL, PLATEAU_ROW));
}

TEST_F(ObjectPlacementTest, MovesOneCellEachWay)
{
    Spy spy = Make();
    const Coordinate start = Centre(PLAIN_COL + 3, PLAIN_ROW + 3, 30);
    ASSERT_TRUE(spy->Place_On_Map(start, 0));
    // Direction 0 steps toward smaller Y, 2 toward larger X, 4 toward larger Y and 6 toward
    // smaller X, with the diagonals between. No step changes Z, so a move must keep the object's
    // height.
    const Coordinate steps[8] = {
        Coordinate(0, -256, 0), Coordinate(256, -256, 0), Coordinate(256, 0, 0),  Coordinate(256, 256, 0),
        Coordinate(0, 256, 0),  Coordinate(-256, 256, 0), Coordinate(-256, 0, 0), Coordinate(-256, -256, 0),
    };
    for (int32_t direction = 0; direction < 8; ++direction) {
        // Directions wrap at 8 for the step but reach the cell question unchanged: 10 moves like
        // 2, by (256, 0), yet is recorded as facing 10.
        for (const int32_t asked : {direction, direction + 8}) {
            spy->Coord = start;
            spy->Asked.clear();
            spy->Marks.clear();
            EXPECT_TRUE(spy->Move_To_Coord(asked));
            const Coordinate to = start + steps[direction];
            EXPECT_EQ(spy->Coord, to) << asked;
            EXPECT_EQ(spy->Marks, (std::vector<MarkType>{MARK_UP, MARK_DOWN}));
            EXPECT_EQ(spy->Asked, (std::vector<PlacementSpy::Ask>{{TheMap.Cell_At_Coord(to), asked, -1, 0, 1}}));
        }
    }
    // A refused cell leaves the object where it was, marked down again.
    spy->Coord = start;
    spy->Verdict = 2;
    // Move_To_Coord answers true for a refused cell as well, so the coordinate, not the answer,
    // tells whether the object moved.
    EXPECT_TRUE(spy->Move_To_Coord(2));
    EXPECT_EQ(spy->Coord, start);
    EXPECT_TRUE(spy->IsDown);
}

TEST_F(ObjectPlacementTest, BridgeLevelFollowsTheGroundStep)
{
    CellClass& low = World.Cell(PLAIN_COL, PLAIN_ROW);
    CellClass& high = World.Cell(PLAIN_COL + 1, PLAIN_ROW);
    // Both cells are made flat so that the cases differ only in level, deck and direction.
    low.Level = 0;
    low.SlopeType = 0;
    high.SlopeType = 0;
    Spy spy = Make();
    struct Case {
        const char* Name;
        bool OnBridge;
        bool FromHigh;  // the object on the high cell, the target on the low one
        int32_t HighLevel;
        bool Deck;  // the target's cell carries a deck
        bool Expected;
    };
    // Off a bridge, the target must lie four levels below and carry a deck: 4 to 0 passes, 3 to 0
    // does not. On a bridge, the answer stays true until the target rises four levels above, so a
    // rise of 3 passes and 4 fails.
    const Case cases[] = {
        {"onto a deck below", false, true, 4, true, true},
        {"three levels is no deck", false, true, 3, true, false},
        {"no deck below", false, true, 4, false, false},
        {"on a deck, target far above", true, false, 4, false, false},
        {"on a deck, target three above", true, false, 3, false, true},
        {"on a deck, target below", true, true, 4, false, true},
    };
    for (const Case& c : cases) {
        high.Level = int8_t(c.HighLevel);
        CellClass& from = c.FromHigh ? high : low;
        CellClass& to = c.FromHigh ? low : high;
        // Only the deck bit is changed, and it is set or cleared for each case because the same
        // two cells are reused.
        to.Flags2 = c.Deck ? to.Flags2 | CELL2_BRIDGE_DECK : to.Flags2 & ~CELL2_BRIDGE_DECK;
        spy->OnBridge = c.OnBridge;
        spy->Coord = from.Center_Coord();
        spy->Target = to.Center_Coord();
        EXPECT_EQ(spy->Bridge_Level(false), c.Expected) << c.Name;
    }
}

TEST_F(ObjectPlacementTest, OccupationBitFollowsTheDeck)
{
    CellClass& cell = World.Cell(PLAIN_COL, PLAIN_ROW);
    const Coordinate ground = Centre(PLAIN_COL, PLAIN_ROW);
    Spy spy = Make();
    struct Case {
        bool Deck;
        int32_t Height;
        bool OnDeck;
    };
    // The deck's field is chosen only when the cell has a deck and the height is at least 416. One
    // unit lower, or without the deck, the bit goes to the ground field.
    for (const Case& c : {Case{true, 416, true}, Case{true, 415, false}, Case{false, 416, false}, Case{true, 0, false}}) {
        cell.Flags2 = c.Deck ? CELL2_BRIDGE_DECK : 0;
        // These bits stand for other occupants. The object's own bit is 0x40, so the fields become
        // 0x41 or 0x42, and clearing must bring back exactly 0x01 and 0x02.
        cell.OccupyFlags = 0x01;
        cell.AltOccupyFlags = 0x02;
        Coordinate at = ground;
        at.Z += c.Height;
        spy->Set_Occupy_Bit(at);
        EXPECT_EQ(cell.OccupyFlags, c.OnDeck ? 0x01 : 0x41) << c.Height;
        EXPECT_EQ(cell.AltOccupyFlags, c.OnDeck ? 0x42 : 0x02) << c.Height;
        // The same coordinate is passed as for setting, since its height decides which of the two
        // fields is cleared.
        spy->Clear_Occupy_Bit(at);
        EXPECT_EQ(cell.OccupyFlags, 0x01);
        EXPECT_EQ(cell.AltOccupyFlags, 0x02);
    }

    // Entering the cell's chain marks the bit at the object's place; a
    // building marks the ground of each cell, infantry its own spot.
    cell.Flags2 = CELL2_BRIDGE_DECK;
    struct Entry {
        RTTIType Kind;
        uint8_t Ground, Deck;
    };
    for (const Entry& e : {Entry{RTTI_SMUDGE, 0x00, 0x40}, Entry{RTTI_BUILDING, 0x40, 0x00},
                           Entry{RTTI_INFANTRY, 0x00, 0x00}}) {
        cell.OccupyFlags = 0;
        cell.AltOccupyFlags = 0;
        spy->Kind = e.Kind;
        spy->Coord = ground;
        // The object is put at deck height for each kind, so the building's bit in the ground
        // field shows that its height is ignored.
        spy->Coord.Z += ObjectClass::BRIDGE_HEIGHT;
        cell.Add_Object(spy.get(), true);
        EXPECT_EQ(cell.OccupyFlags, e.Ground) << e.Kind;
        EXPECT_EQ(cell.AltOccupyFlags, e.Deck) << e.Kind;
        cell.Remove_Object(spy.get(), true);
        // Joining the fields checks both at once: the result is zero only if no bit was left
        // behind in either.
        EXPECT_EQ(cell.OccupyFlags | cell.AltOccupyFlags, 0) << e.Kind;
    }
    // The loop ends with the kind set to infantry, so it is changed back before the spy is removed
    // and deleted.
    spy->Kind = RTTI_SMUDGE;
}

TEST_F(ObjectPlacementTest, DropIntoCell)
{
    RowsGuard rows;
    static std::vector<Coordinate> chutes;
    chutes.clear();
    ObjectRows.Attach_Parachute = [](ObjectClass&, const Coordinate& coord) { chutes.push_back(coord); };

    // The first cell of the map lies outside its playable area.
    Spy outside = Make();
    const Cell corner(1, TheMap.MapRect.Width);
    ASSERT_TRUE(TheMap.In_Map(corner));
    EXPECT_FALSE(outside->Drop_Into_Cell(Coordinate(corner.X * 256 + 128, corner.Y * 256 + 128, 1000)));
    // The refusal comes before the object is changed, unlike the refusal over a broken deck
    // further down.
    EXPECT_FALSE(outside->IsFalling);

    CellClass& cell = World.Cell(PLAIN_COL, PLAIN_ROW);
    const Coordinate sky = Centre(PLAIN_COL, PLAIN_ROW, 1000);
    // The deck bit is set without CELL2_BRIDGE_200, and the drop then fails. IsFalling and
    // OnBridge are already set by that time and stay set, so neither one proves that a drop
    // succeeded; InLimbo does.
    cell.Flags2 |= CELL2_BRIDGE_DECK;
    Spy broken = Make();
    EXPECT_FALSE(broken->Drop_Into_Cell(sky));
    EXPECT_TRUE(broken->IsFalling);
    EXPECT_TRUE(broken->OnBridge);
    EXPECT_TRUE(broken->InLimbo);

    // This bit is the only change to the cell between the failed drop and the successful one.
    cell.Flags2 |= CELL2_BRIDGE_200;
    Spy dropped = Make();
    ASSERT_TRUE(dropped->Drop_Into_Cell(sky));
    EXPECT_FALSE(dropped->InLimbo);
    EXPECT_TRUE(dropped->OnBridge);
    EXPECT_FALSE(dropped->IsFatalFall);
    EXPECT_EQ(dropped->Coord, sky);
    EXPECT_EQ(dropped->Asked.size(), 1u);
    EXPECT_EQ(chutes, std::vector<Coordinate>{sky});

    // A techno needs a cell it could move into.
    ObjectRows.Techno_Cell_Clear = [](ObjectClass&, CellClass&) { return false; };
    Spy techno = Make();
    // The flag is set by hand so that the techno check applies. Its hook refuses, although the
    // same cell has just accepted an object that is not a techno.
    techno->IsTechno = true;
    EXPECT_FALSE(techno->Drop_Into_Cell(sky));
    EXPECT_TRUE(techno->InLimbo);
    // The count is still the one from the successful drop, so the refused techno was given no
    // parachute.
    EXPECT_EQ(chutes.size(), 1u);
}

TEST_F(ObjectPlacementTest, ResizeShiftsPlacedObjectsAndDropsThoseOffTheMap)
{
    // Narrowing the map by k cells moves every cell k back along Y; the
    // columns from W - k on leave the diamond.
    const int32_t width = TheMap.MapRect.Width;
    const int32_t height = TheMap.MapRect.Height;
    Spy kept = Make();
    Spy carried = Make();
    // The resize deletes this object itself, so it is held by a plain pointer; a Spy would delete
    // it a second time.
    PlacementSpy* lost = new PlacementSpy(Type, Owner);
    bool lost_deleted = false;
    lost->Deleted = &lost_deleted;
    const Coordinate left = Centre(PLAIN_COL, PLAIN_ROW);
    const Coordinate right = Centre(18, PLAIN_ROW);
    ASSERT_TRUE(kept->Place_On_Map(left, 0));
    ASSERT_TRUE(lost->Place_On_Map(right, 0));
    // Only the coordinate is set and the object stays in limbo, on a cell that the resize drops.
    carried->Coord = right;

    // The column of the map rectangle a cell lies in.
    const auto column = [width](const Cell& cell) { return (cell.X - cell.Y + width) / 2; };
    // This k makes the right object's column the first one lost. With a width of 20 and column 17,
    // k is 3 and columns 17 and up go.
    const int32_t k = width - column(World.At(18, PLAIN_ROW));
    ASSERT_GT(k, 0);
    ASSERT_LT(column(World.At(PLAIN_COL, PLAIN_ROW)), width - k) << "the left object stays";
    kept->Marks.clear();
    // The count is taken after the three test objects exist, so a drop of one accounts for the
    // lost object alone.
    const int32_t objects = Objects.Count();
    ASSERT_TRUE(TheMap.Resize_Map(TRect<int32_t>(0, 0, width - k, height), false, 0, false));

    EXPECT_EQ(kept->Coord, left + Coordinate(0, -256 * k, 0));
    EXPECT_EQ(kept->Marks, (std::vector<MarkType>{MARK_UP, MARK_DOWN}));
    EXPECT_TRUE(kept->IsDown);
    EXPECT_EQ(carried->Coord, right) << "objects in limbo stay where they were";
    EXPECT_TRUE(lost_deleted);
    EXPECT_EQ(Objects.Count(), objects - 1);
    EXPECT_LT(DisplayClass::Layer[LAYER_GROUND].Index_Of(lost), 0);
}

TEST_F(ObjectPlacementTest, AttackAlertsOnlyForObjectsOffTheGround)
{
    RowsGuard rows;
    // All the hooks write to one list, so the test can check their order relative to each other as
    // well as their arguments.
    static std::vector<std::string> calls;
    calls.clear();
    HouseRows.Speak_Name = [](const char* name, int32_t, int32_t) { calls.push_back(name); };
    HouseRows.Radar_Event = [](int32_t kind, Cell cell) {
        calls.push_back("radar " + std::to_string(kind) + " " + std::to_string(cell.X) + "," +
                        std::to_string(cell.Y));
    };
    HouseRows.Play_Sound = [](int32_t sound, float, int32_t flags) {
        calls.push_back("sound " + std::to_string(sound) + " " + std::to_string(flags));
    };
    Spy spy = Make();
    // The offsets 10 and 20 lie inside the cell, so the radar event must report the cell, 5,7, and
    // not the raw coordinates.
    spy->Coord = Coordinate(5 * 256 + 10, 7 * 256 + 20, 0);
    Owner->IsHuman = true;
    // A new house's first alert waits a frame.
    Owner->AttackTimer.Start(0);

    spy->Grounded = true;
    Owner->Attacked(spy.get());
    EXPECT_TRUE(calls.empty());
    // A grounded object must not use up the alert: the timer is still expired, so the next attack
    // can be announced at once.
    EXPECT_TRUE(Owner->AttackTimer.Expired());

    spy->Grounded = false;
    Owner->Attacked(spy.get());
    EXPECT_EQ(calls, (std::vector<std::string>{"radar 3 5,7", "EVA_OurBaseIsUnderAttack",
                                               "sound " + std::to_string(Rules->BaseUnderAttackSound) + " 8192"}));
    // The alert itself starts the quiet time of 600, which the next call to Attacked runs into.
    EXPECT_EQ(Owner->AttackTimer.Remaining(), 600);
    // Within the quiet time nothing is said, but the tags still hear of it.
    calls.clear();
    HouseRows.Spring_Tag = [](TagClass& tag, int32_t event) {
        calls.push_back("tag " + std::to_string(reinterpret_cast<uintptr_t>(&tag)) + " " + std::to_string(event));
    };
    // The tag is a made-up address that must never be followed. The hook only prints it, 0x40 as
    // 64, so it has to be installed before the attack, and the tag is taken out again right after.
    Owner->Tags.Add(reinterpret_cast<TagClass*>(uintptr_t{0x40}));
    Owner->Attacked(spy.get());
    Owner->Tags.Clear();
    EXPECT_EQ(calls, (std::vector<std::string>{"tag 64 6"}));

    // An ally of the player's house only warns of it.
    HouseClass* ally = World.House("Crimson");
    ASSERT_NE(ally, nullptr);
    // Allies holds one bit per house, numbered by ID: an owner with ID 3 would set 1 << 3, which
    // is 8.
    ally->Allies |= 1u << Owner->ID;
    // The spy is handed to the ally so that the attacked object belongs to the house being
    // alerted.
    spy->Owner = ally;
    ally->AttackTimer.Start(0);
    calls.clear();
    ally->Attacked(spy.get());
    // The whole list is compared, so the ally's alert must come without the radar event and the
    // sound that the player's own house gets.
    EXPECT_EQ(calls, (std::vector<std::string>{"EVA_OurAllyIsUnderAttack"}));
}

}  // namespace
