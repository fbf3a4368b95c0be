// Selecting objects, drawing them through the tactical view and their
// screen rectangles, on the tiny world.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "display/mouse.h"
#include "display/tactical.h"
#include "game/selection.h"
#include "graphics/shape/shape.h"
#include "graphics/shape/shape_writer.h"
#include "graphics/surface/ddraw_setup.h"
#include "objects/core/game_flags.h"
#include "objects/core/object_rows.h"
#include "rules/unit_type.h"
#include "world/test_object.h"
#include "world/test_world.h"

namespace {

// A test object that records its drawing and can play the parts the
// selection asks about.
class Spy : public TestObject {
public:
    using TestObject::TestObject;

    // Keeps the point and the clip exactly as Draw_Clipped passes them, so a test can check both
    // the arithmetic and, by the length of Drawn, whether a draw happened at all.
    void Draw_It(const Point2D& point, const TRect<int32_t>& clip) override
    {
        Drawn.push_back({point, clip});
    }
    // Matters for the arrival check: an arriving techno is refused only if it can also move, so
    // both this flag and IsTechno must be set to provoke the refusal.
    bool Can_Player_Move() const override { return Movable; }
    // The disguise works against the player's house alone. With DisguiseHouse left null the object
    // cannot be selected; naming a house there makes it selectable again.
    bool Is_Disguised_To(HouseClass* house) const override { return Disguised && house == PlayerPtr; }
    HouseClass* Get_Disguise_House(bool) const override { return DisguiseHouse; }

    struct Draw {
        Point2D Point;
        TRect<int32_t> Clip;
    };
    std::vector<Draw> Drawn;
    bool Movable = false;
    bool Disguised = false;
    HouseClass* DisguiseHouse = nullptr;
};

// (512, 0, 0) lies at world pixel (60, 30).
const Coordinate AT(512, 0, 0);
// The origin is not zero, so screen positions and positions relative to the view differ by (100,
// 50). Expected points and rectangles below are relative to the view, which is why an x of 45 or
// 60 still counts as inside.
const TRect<int32_t> VIEW(100, 50, 400, 300);

class ObjectInterfaceTest : public ::testing::Test {
protected:
    // Uses EXPECT because gtest's fatal assertions return from the function, which a constructor
    // does not allow. A failed check therefore does not stop the setup, and later lines have to
    // test their pointers themselves.
    ObjectInterfaceTest()
    {
        EXPECT_TRUE(World.Loaded()) << World.Error();
        Player = PlayerPtr;
        // Names the world lacks are skipped, and the last house found that the player does not
        // control wins. Tests may rely only on Other not being the player's, not on which house it
        // is.
        for (const char* name : {"Azure", "Cobalt", "Crimson", "Neutral", "Special"}) {
            HouseClass* house = World.House(name);
            if (house != nullptr && !house->Is_Player_Control()) {
                Other = house;
            }
        }
        Harvester = World.Type<UnitTypeClass>("HARV");
        Tank = World.Type<UnitTypeClass>("TANK");
        EXPECT_NE(Player, nullptr);
        EXPECT_NE(Other, nullptr);
        EXPECT_NE(Harvester, nullptr);
        EXPECT_NE(Tank, nullptr);
        if (Harvester != nullptr) {
            KeptImage = Harvester->Image;
        }
        View.Set_View_Rect(VIEW);
        View.TopLeft = Point2D(0, 0);
        // The global now points at a member of this fixture, so the destructor has to clear it
        // before View goes away.
        TacticalMap = &View;
    }

    // The body runs before any member is destroyed, so the objects, the view and the world still
    // exist while the globals that point at them are cleared. A test that sets another global has
    // to have it reset here too, or it leaks into the next test.
    ~ObjectInterfaceTest() override
    {
        CurrentObjects.Clear();
        GameMap.PlaceObject = nullptr;
        GameMap.Set_Follow_Object(nullptr);
        MapEditing = false;
        MainWindow = nullptr;
        TacticalMap = nullptr;
        Tactical::ViewRect = TRect<int32_t>();
        // Back to default rows, not to a saved copy. The tests install lambdas that read their own
        // static variables, and these must not be called once the test is over.
        ObjectRows = ObjectStepRows{};
        SelectionRows = SelectionStepRows{};
        SelectionCommandState = 0;
        if (Harvester != nullptr) {
            // The shape set by Show belongs to the test body and is already freed by now, so the
            // type must get its own image back while World still holds the type.
            Harvester->Image = KeptImage;
        }
    }

    // An object of the type for the house, on the map at AT.
    Spy& Make(HouseClass* house, ObjectTypeClass* type = nullptr, RTTIType kind = RTTI_SMUDGE)
    {
        // Each object has its own allocation, so the references handed out stay valid when the
        // vector grows. Without a type the harvester's is used, and the kind is set independently
        // of the type: a building here still has a unit's type.
        Objects.push_back(std::make_unique<Spy>(type != nullptr ? type : Harvester, house, kind));
        Spy& object = *Objects.back();
        // Select refuses an object in limbo outside edit mode, so the flag has to be down before a
        // test can select it.
        object.InLimbo = false;
        object.Coord = AT;
        return object;
    }

    // The harvester type shows `shape` while the test runs.
    void Show(const std::vector<ShapeFrameImage>& frames, std::unique_ptr<ShapeFile>& shape, std::vector<uint8_t>& bytes)
    {
        // A failure here leaves only Show, not the test that called it. The caller owns both bytes
        // and shape and must keep the shape alive for as long as the type's image is read.
        ASSERT_TRUE(Build_Shape_Image(40, 30, frames, bytes));
        shape = std::make_unique<ShapeFile>(bytes.data(), int32_t(bytes.size()));
        Harvester->Image = shape.get();
    }

    static std::vector<ObjectClass*> Selection()
    {
        std::vector<ObjectClass*> list;
        for (int32_t i = 0; i < CurrentObjects.Count(); ++i) {
            list.push_back(CurrentObjects[i]);
        }
        return list;
    }

    // Members are destroyed in reverse order, so World, declared first, outlives the objects that
    // point at its types and houses.
    TestWorld World{"tiny"};
    Tactical View;
    HouseClass* Player = nullptr;
    HouseClass* Other = nullptr;
    UnitTypeClass* Harvester = nullptr;
    UnitTypeClass* Tank = nullptr;
    ShapeFile* KeptImage = nullptr;
    std::vector<std::unique_ptr<Spy>> Objects;
};

// Frame rectangles {x, y, width, height} inside a 40 x 30 box, no pixels.
ShapeFrameImage Frame(int x, int y, int width, int height)
{
    return {.X = x, .Y = y, .Width = width, .Height = height, .Pixels = {}};
}

TEST_F(ObjectInterfaceTest, SelectionGrowsOnlyWhileItIsThePlayers)
{
    Spy& p1 = Make(Player);
    Spy& p2 = Make(Player);
    Spy& o1 = Make(Other);
    Spy& o2 = Make(Other);

    // A value other than zero, so the check below proves that a successful Select resets it.
    SelectionCommandState = 3;
    EXPECT_TRUE(p1.Select());
    EXPECT_TRUE(p1.IsSelected);
    EXPECT_EQ(SelectionCommandState, 0);
    EXPECT_FALSE(p1.Select()) << "selected already";
    EXPECT_TRUE(p2.Select());
    EXPECT_EQ(Selection(), (std::vector<ObjectClass*>{&p1, &p2}));

    // Another house's object replaces the player's, and two of a house the
    // player does not control never share the selection.
    EXPECT_TRUE(o1.Select());
    EXPECT_EQ(Selection(), (std::vector<ObjectClass*>{&o1}));
    EXPECT_FALSE(p1.IsSelected);
    EXPECT_FALSE(p2.IsSelected);
    EXPECT_TRUE(o2.Select());
    EXPECT_EQ(Selection(), (std::vector<ObjectClass*>{&o2}));
    EXPECT_TRUE(p1.Select());
    EXPECT_EQ(Selection(), (std::vector<ObjectClass*>{&p1}));

    // While the player places a building nothing is selected, edit mode or
    // not.
    GameMap.PlaceObject = &o1;
    // Placement is tested by the pointer being set; that the object placed belongs to another
    // house makes no difference. Both refusals leave p1 selected, as the last check shows.
    EXPECT_FALSE(p2.Select());
    MapEditing = true;
    EXPECT_FALSE(p2.Select());
    GameMap.PlaceObject = nullptr;
    MapEditing = false;
    EXPECT_EQ(Selection(), (std::vector<ObjectClass*>{&p1}));
}

TEST_F(ObjectInterfaceTest, RefusalsAndWhatEditModeLifts)
{
    // Answers true for every object, yet only the last case is held back by it, since the others
    // are not technos.
    ObjectRows.Techno_Arriving = [](const ObjectClass&) { return true; };
    struct Case {
        const char* Name;
        void (*Set)(Spy& object);
    };
    const Case cases[] = {
        {"in limbo", [](Spy& o) { o.InLimbo = true; }},
        {"type not selectable", [](Spy& o) { o.Type = nullptr; }},
        {"disguised with no house to show", [](Spy& o) { o.Disguised = true; }},
        {"arriving techno", [](Spy& o) {
             o.IsTechno = true;
             o.Movable = true;
         }},
    };
    for (const Case& c : cases) {
        // A fresh object for each case, so one reason for refusal never hides another.
        Spy& object = Make(Player);
        c.Set(object);
        EXPECT_FALSE(object.Select()) << c.Name;
        EXPECT_FALSE(object.IsSelected) << c.Name;
        MapEditing = true;
        EXPECT_TRUE(object.Select()) << c.Name;
        MapEditing = false;
        // Edit mode did select the object; taking it out again lets the next case start from an
        // empty selection and makes the final count zero.
        object.Unselect();
    }
    EXPECT_EQ(CurrentObjects.Count(), 0);

    // Disguised, but showing a house: selectable as usual.
    Spy& shown = Make(Player);
    shown.Disguised = true;
    shown.DisguiseHouse = Other;
    EXPECT_TRUE(shown.Can_Player_Select());
    // A techno that cannot move is not held back by its arrival.
    Spy& still = Make(Player);
    still.IsTechno = true;
    EXPECT_TRUE(still.Select());
}

// Leading takes both a combatant's type and IsTechno. The unarmed object has only the type and is
// appended; the tank then goes to the front. Three harvesters are needed to see that the rest keep
// their order: a swap with the first would have put support[0] at the end.
TEST_F(ObjectInterfaceTest, ACombatantLeadsTheSelection)
{
    std::vector<Spy*> support;
    for (int i = 0; i < 3; ++i) {
        Spy& harvester = Make(Player);
        harvester.IsTechno = true;
        ASSERT_TRUE(harvester.Select());
        support.push_back(&harvester);
    }
    Spy& unarmed = Make(Player, Tank);  // a combatant's type, but no techno
    Spy& tank = Make(Player, Tank);
    tank.IsTechno = true;
    EXPECT_TRUE(unarmed.Select());
    EXPECT_TRUE(tank.Select());
    EXPECT_EQ(Selection(), (std::vector<ObjectClass*>{&tank, support[0], support[1], support[2], &unarmed}));
}

TEST_F(ObjectInterfaceTest, UnselectingLeavesTheListAndTheFollow)
{
    Spy& a = Make(Player);
    Spy& b = Make(Player);
    Spy& c = Make(Player);
    for (Spy* object : {&a, &b, &c}) {
        ASSERT_TRUE(object->Select());
    }
    GameMap.Set_Follow_Object(&b);
    a.Unselect();
    EXPECT_EQ(GameMap.Follow_Object(), &b) << "another object is followed";
    b.Unselect();
    EXPECT_EQ(GameMap.Follow_Object(), nullptr);
    EXPECT_EQ(Selection(), (std::vector<ObjectClass*>{&c}));
    // Unselecting twice is harmless: b is no longer in the list and c stays.
    b.Unselect();
    EXPECT_EQ(Selection(), (std::vector<ObjectClass*>{&c}));

    // Unselect_All empties the list even of an entry that is not marked
    // selected (it would not take itself out), then tells the beacons.
    static int told;
    told = 0;
    // Has to be asked before the row is filled below, while it still counts as missing.
    const std::vector<SelectionRowOwner> missing = Selection_Missing_Rows();
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(std::string(missing[0].Row) + ": " + missing[0].Owner,
              "Beacon_Selection_Gone: Running/input/drawing plans, player list, beacons");
    SelectionRows.Beacon_Selection_Gone = [] { ++told; };
    // The list is now c, a and a null entry. Only c is marked selected, so a loop that relied on
    // each object removing itself would never empty the list.
    CurrentObjects.Add(&a);
    CurrentObjects.Add(nullptr);
    SelectionCommandState = 2;
    Unselect_All();
    EXPECT_EQ(CurrentObjects.Count(), 0);
    EXPECT_FALSE(c.IsSelected);
    EXPECT_EQ(SelectionCommandState, 0);
    EXPECT_EQ(told, 1);
}

TEST_F(ObjectInterfaceTest, DrawClippedDrawsWhenAskedInsideTheView)
{
    int dummy_window = 0;
    // Any address that is not null will do: a window must appear to exist for the redraw and limbo
    // checks to apply.
    MainWindow = reinterpret_cast<HWND>(&dummy_window);
    Spy& object = Make(Player);

    TRect<int32_t> clip(150, 80, 1000, 1000);
    // Neither forced nor marked for display, so the call returns before it touches the clip.
    EXPECT_FALSE(object.Draw_Clipped(clip, false, 0)) << "nothing to redraw";
    EXPECT_TRUE(object.Drawn.empty());
    EXPECT_EQ(clip, TRect<int32_t>(150, 80, 1000, 1000));

    object.IsToDisplay = true;
    EXPECT_TRUE(object.Draw_Clipped(clip, false, 0));
    // The mark is used up by the draw; the next unforced call would draw nothing.
    EXPECT_FALSE(object.IsToDisplay);
    ASSERT_EQ(object.Drawn.size(), 1u);
    // Clipped to the view; the point moves back by as much as the clip
    // starts inside it.
    EXPECT_EQ(clip, TRect<int32_t>(150, 80, 350, 270));
    EXPECT_EQ(object.Drawn[0].Clip, clip);
    // The clip starts at (150, 80) and the view at (100, 50), so the point moves back by (50, 30)
    // and becomes (10, 0).
    EXPECT_EQ(object.Drawn[0].Point, Point2D(60 - 50, 30 - 30));

    TRect<int32_t> whole(0, 0, 1000, 1000);
    // Forced, since the mark is already gone. The clip now starts at the view's own corner, so the
    // point is not moved.
    EXPECT_TRUE(object.Draw_Clipped(whole, true, 0));
    EXPECT_EQ(whole, VIEW);
    EXPECT_EQ(object.Drawn.back().Point, Point2D(60, 30));

    object.InLimbo = true;
    // Limbo refuses even a forced draw.
    EXPECT_FALSE(object.Draw_Clipped(whole, true, 0));
    object.InLimbo = false;

    // Far off the view only a particle system still draws.
    const size_t drawn = object.Drawn.size();
    object.Coord = Coordinate(512 * 256, 0, 0);
    EXPECT_FALSE(object.Draw_Clipped(whole, true, 0));
    EXPECT_EQ(object.Drawn.size(), drawn);
    object.Kind = RTTI_PARTICLESYSTEM;
    EXPECT_TRUE(object.Draw_Clipped(whole, true, 0));
    object.Kind = RTTI_SMUDGE;
    object.Coord = AT;

    // Edit mode, or no window yet, lifts the redraw and limbo checks.
    object.InLimbo = true;
    MapEditing = true;
    EXPECT_TRUE(object.Draw_Clipped(whole, false, 0));
    MapEditing = false;
    MainWindow = nullptr;
    EXPECT_TRUE(object.Draw_Clipped(whole, false, 0));

    TacticalMap = nullptr;
    // The missing window lifts the other checks at this point, but a missing view still refuses.
    EXPECT_FALSE(object.Draw_Clipped(whole, true, 0)) << "no view";
}

TEST_F(ObjectInterfaceTest, ScreenRectIsFrameZeroAroundThePoint)
{
    Spy& object = Make(Player);
    EXPECT_EQ(object.Get_Screen_Rect(), TRect<int32_t>()) << "no image";

    std::vector<uint8_t> bytes;
    std::unique_ptr<ShapeFile> shape;
    // Frame 0 is the picture and frame 1 its shadow. The screen rectangle takes frame 0 alone: 60
    // - 20 + 5 = 45 and 30 - 15 + 6 = 21.
    Show({Frame(5, 6, 10, 8), Frame(12, 10, 10, 8)}, shape, bytes);
    EXPECT_EQ(object.Get_Image(), shape.get());
    // Box 40 x 30 centred on (60, 30).
    EXPECT_EQ(object.Get_Screen_Rect(), TRect<int32_t>(45, 21, 10, 8));

    object.Coord = Coordinate(512 * 256, 0, 0);
    EXPECT_EQ(object.Get_Screen_Rect(), TRect<int32_t>()) << "off the view";
    // Just below the view's bottom edge: the rectangle no longer meets it.
    object.Coord = AT;
    // Moves the rectangle's top from 21 to 21 + 279 = 300, the view's height. The bottom edge is
    // exclusive, so nothing is left inside.
    View.TopLeft = Point2D(0, -(300 - 21));
    EXPECT_EQ(object.Get_Screen_Rect(), TRect<int32_t>());
    View.TopLeft = Point2D(0, -(300 - 22));
    // At 299 a single row is still in view, and the rectangle comes back whole, with its height of
    // 8, not cut to the visible part.
    EXPECT_EQ(object.Get_Screen_Rect(), TRect<int32_t>(45, 300 - 1, 10, 8));

    TacticalMap = nullptr;
    EXPECT_EQ(object.Get_Screen_Rect(), TRect<int32_t>()) << "no view";
}

TEST_F(ObjectInterfaceTest, ImageRectUnitesTheFrameAndItsShadow)
{
    struct Case {
        const char* Name;
        // The first half holds the pictures and the second half their shadows, so a lone frame
        // gets itself as shadow. The extra one is added only where the shadow reaches past the
        // frame: in "shadow before" the frame holds the far edge and the width is 12 - 5 + 10 =
        // 17.
        std::vector<ShapeFrameImage> Frames;
        TRect<int32_t> Rect;
    };
    // Frames moved by (60 - 20, 30 - 15) = (40, 15).
    const Case cases[] = {
        // Far edges of the shadow reached with one more: 12 - 5 + 10 + 1
        // and 10 - 6 + 8 + 1.
        {"frame and shadow", {Frame(5, 6, 10, 8), Frame(12, 10, 10, 8)}, {45, 21, 18, 13}},
        {"shadow inside", {Frame(5, 6, 10, 8), Frame(6, 7, 2, 2)}, {45, 21, 10, 8}},
        {"shadow before", {Frame(12, 10, 10, 8), Frame(5, 6, 10, 8)}, {45, 21, 17, 12}},
        {"empty shadow", {Frame(5, 6, 10, 8), Frame(0, 0, 0, 0)}, {45, 21, 10, 8}},
        {"empty frame", {Frame(0, 0, 0, 0), Frame(12, 10, 10, 8)}, {52, 25, 10, 8}},
        {"one frame is its own shadow", {Frame(5, 6, 10, 8)}, {45, 21, 10, 8}},
        {"no frames", {}, {}},
    };
    Spy& object = Make(Player);
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        std::unique_ptr<ShapeFile> shape;
        // The shape lives for one pass, while the type keeps pointing at it until the next Show or
        // the null after the loop, so the image may be read only within the pass.
        Show(c.Frames, shape, bytes);
        EXPECT_EQ(object.Get_Image_Rect(), c.Rect) << c.Name;
        // The screen rectangle ignores the shadow: with an empty frame it is empty although the
        // image rectangle still has the shadow's 10 x 8.
        EXPECT_EQ(object.Get_Screen_Rect().Is_Empty(), c.Frames.empty() || c.Frames[0].Width == 0) << c.Name;
    }
    Harvester->Image = nullptr;
    EXPECT_EQ(object.Get_Image_Rect(), TRect<int32_t>()) << "no image";
}

TEST_F(ObjectInterfaceTest, BuildingImageRectTakesItsFrameAndSecondImage)
{
    std::vector<uint8_t> bytes;
    std::unique_ptr<ShapeFile> shape;
    Show({Frame(5, 6, 10, 8), Frame(5, 6, 10, 8), Frame(12, 10, 10, 8), Frame(12, 10, 10, 8)}, shape, bytes);
    std::vector<uint8_t> second_bytes;
    // The frame is wider than its own 8 x 8 box. The expected (40, 15) shows that the second image
    // is placed by the first image's 40 x 30 box; centred by its own it would start at (56, 26).
    ASSERT_TRUE(Build_Shape_Image(8, 8, {Frame(0, 0, 30, 2)}, second_bytes));
    static std::unique_ptr<ShapeFile> second;
    second = std::make_unique<ShapeFile>(second_bytes.data(), int32_t(second_bytes.size()));
    static int32_t frame;

    Spy& building = Make(Player, nullptr, RTTI_BUILDING);
    Spy& other = Make(Player);
    ObjectRows.Building_Frame = [](const ObjectClass&) { return frame; };
    ObjectRows.Building_Second_Image = [](const ObjectClass&) -> const ShapeFile* { return second.get(); };
    struct Case {
        int32_t Frame;
        TRect<int32_t> Rect;
    };
    const Case cases[] = {
        // Frame 1 with its shadow 3 (5, 6, 18, 13), then the second image's
        // 30 x 2 at 0: reaching its right edge adds one, 30 + 1.
        {1, {40, 15, 31, 19}},
        // Frame and shadow at or past the count: the second image alone.
        {4, {40, 15, 30, 2}},
    };
    for (const Case& c : cases) {
        // In the first case the height stays with the first image: 6 + 13 = 19 lies below the
        // second image's 2, so no one is added there.
        frame = c.Frame;
        EXPECT_EQ(building.Get_Image_Rect(), c.Rect) << c.Frame;
    }
    frame = 4;
    // Both rows are still filled, but the kind is not a building, so frame 0 is united with its
    // shadow, frame 2.
    EXPECT_EQ(other.Get_Image_Rect(), TRect<int32_t>(45, 21, 18, 13)) << "not a building: frame 0, no second image";
    ObjectRows.Building_Second_Image = nullptr;
    EXPECT_EQ(building.Get_Image_Rect(), TRect<int32_t>()) << "frame and shadow past the count";
    // The row was cleared first, so nothing can hand out the freed shape. Being static, it would
    // otherwise live until the program ends.
    second.reset();
}

TEST_F(ObjectInterfaceTest, NameCellsAndImageComeFromTheType)
{
    Spy& object = Make(Player);
    EXPECT_EQ(std::u16string(object.Full_Name()), u"No name");
    // Compares addresses: the object hands out the type's own list, not a copy.
    EXPECT_EQ(object.Occupy_List(false), Harvester->Occupy_List(false));
    EXPECT_EQ(object.Get_Image(), Harvester->Get_Image());
    object.Type = nullptr;
    const Cell* cells = object.Occupy_List(false);
    // Without a type the list is still not null, so a caller can read its first cell without a
    // check.
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells[0], Cell(0x7FFF, 0x7FFF));
    EXPECT_EQ(object.Get_Image(), nullptr);
    EXPECT_FALSE(object.Can_Player_Select());
}

}  // namespace
