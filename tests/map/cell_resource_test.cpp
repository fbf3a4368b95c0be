/*
 * Checks how a map cell stores, shows, values and changes a resource field, using a loaded test
 * world. A field is an overlay index, which tells the resource, together with OverlayData, which
 * holds its stage from 0 to 11. The tests lay fields with the fixture's Field helper and then
 * query, draw, reduce, settle or place on the same cells. A field at stage s counts as s + 1
 * units, and this ties the value, reduction and settling numbers together. Each test first asserts
 * that the world loaded, since the registries it indexes depend on it.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/globals.h"
#include "display/tactical.h"
#include "graphics/shape/shape.h"
#include "map/cell_draw.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/objects/xelorite.h"
#include "rules/overlay_type.h"
#include "scenario/scenario.h"
#include "map/field_world.h"
#include "world/test_world.h"

namespace {

// The generated resource has Value 25; the second is drawn by the run at
// 102.
constexpr int32_t GEM_IMAGE = 102;

class CellResourceTest : public FieldWorldTest {
protected:
    // Reads the second resource only if there is one, so that a world that failed to load reaches
    // the assertion in the test body. Growth is switched on because adding to a field is refused
    // without it.
    CellResourceTest()
    {
        // The second generated resource: Value 50, drawn by the run at 102.
        Gems = Xelorites.Count() > 1 ? Xelorites[1] : nullptr;
        Scen->XeloriteGrowthEnabled = true;
    }

    // Borrowed from Xelorites, so it is not deleted here; null when fewer than two resources were
    // loaded.
    XeloriteClass* Gems = nullptr;
};

TEST_F(CellResourceTest, TypeValueAndName)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    ASSERT_EQ(Xelorites.Count(), 3);
    ASSERT_EQ(Gems->Image, OverlayTypeRegistry[GEM_IMAGE]);
    ASSERT_EQ(Gems->Value, 50);
    ASSERT_EQ(Xelorites[0]->Value, 25);
    ASSERT_EQ(Xelorites[0]->Image, OverlayTypeRegistry[ORE_IMAGE]);

    EXPECT_EQ(At(0, 0).Get_Xelorite_Type(), -1);
    EXPECT_EQ(At(0, 0).Get_Xelorite_Value(), 0);
    EXPECT_EQ(At(0, 0).Get_Xelorite_Name(), nullptr);

    // The value is (stage + 1) times the unit value: 25 at stage 0, 12 * 25 = 300 at stage 11, and
    // 4 * 50 = 200 for the second resource at stage 3.
    EXPECT_EQ(Field(0, 0, 0).Get_Xelorite_Value(), 25);
    EXPECT_EQ(Field(0, 0, 11).Get_Xelorite_Value(), 300);
    EXPECT_EQ(At(0, 0).Get_Xelorite_Type(), 0);
    EXPECT_EQ(At(0, 0).Get_Xelorite_Name(), Xelorites[0]->UIText);
    EXPECT_EQ(Field(1, 0, 3, GEM_IMAGE).Get_Xelorite_Type(), 1);
    EXPECT_EQ(At(1, 0).Get_Xelorite_Value(), 200);

    // A wall is no resource.
    At(2, 0).OverlayTypeIndex = 2;
    EXPECT_EQ(At(2, 0).Get_Xelorite_Type(), -1);
    EXPECT_EQ(At(2, 0).Get_Xelorite_Value(), 0);
    EXPECT_EQ(At(2, 0).Get_Xelorite_Name(), nullptr);
}

// A resource overlay draws the picture of its type's run that the cell's
// place picks, n = X * Y: flat n mod 12, ramp s the pair 12 + (s - 1) * 2
// + n mod 2; its screen rectangle is that picture's frame.
TEST_F(CellResourceTest, OverlayShowsTheRunPictureOfItsPlaceAndRamp)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    // Every overlay of a run names the run's first picture; nothing else
    // names one.
    const struct {
        // Checks both ends of the runs: 19 past the second resource's first picture still belongs
        // to it, while 126, just below the run at 127, belongs to none.
        int32_t Overlay;
        int32_t First;
    } firsts[] = {{-1, -1}, {0, -1}, {ORE_IMAGE, ORE_IMAGE}, {ORE_IMAGE + 11, ORE_IMAGE}, {GEM_IMAGE, GEM_IMAGE},
                  {GEM_IMAGE + 19, GEM_IMAGE}, {127 + 15, 127}, {126, -1}, {167, -1}};
    for (const auto& row : firsts) {
        EXPECT_EQ(Xelorite_First_Image(row.Overlay), row.First) << row.Overlay;
    }

    Tactical view;
    // Points at a local object, so it must be set back to null before the test returns.
    TacticalMap = &view;
    const Point2D at(100, 200);
    const TRect<int32_t> window(0, 0, 640, 400);
    DrawSpy spy;
    for (const int32_t x : {0, 1, 2, 3}) {
        // The stored overlay is the eighth of its run, yet the picture expected below depends only
        // on the cell's place and slope.
        CellClass& cell = Field(x, x, 5, GEM_IMAGE + 7);
        const int32_t n = cell.MapCoords.X * cell.MapCoords.Y;
        for (uint8_t slope = 0; slope <= 4; ++slope) {
            cell.SlopeType = slope;
            // On ramp 3 with an odd n the offset is 12 + 4 + 1 = 17. Ramp 4 reaches at most 12 + 6
            // + 1 = 19, the last picture of the run.
            const int32_t image = slope == 0 ? GEM_IMAGE + n % 12 : GEM_IMAGE + 12 + (slope - 1) * 2 + n % 2;
            const ShapeFile* const picture = OverlayTypeRegistry[image]->Get_Image();
            ASSERT_NE(picture, nullptr) << image;
            const std::string name = "cell " + std::to_string(x) + " ramp " + std::to_string(slope);
            // The spy gathers draws, so it is emptied to make the count of one apply to this slope
            // alone.
            spy.Clear();
            cell.Draw_Overlay(at, window);
            ASSERT_EQ(spy.Shapes.size(), 1u) << name;
            EXPECT_EQ(spy.Shapes[0].Shape, picture) << name;
            // The stage given to Field is the frame drawn.
            EXPECT_EQ(spy.Shapes[0].Frame, 5) << name;

            Point2D q;
            view.Coord_To_Client(Coordinate(cell.MapCoords.X * 256, cell.MapCoords.Y * 256, 0), q);
            // Builds the expected rectangle independently: the picture is centred on the cell's
            // point by half its width and height, then the frame's own offset within the picture
            // is added.
            q.X += cell.Overlay_Offset().X - 30;
            q.Y += cell.Overlay_Offset().Y;
            const TRect<int> frame = Shape_Frame_Rect(picture, 5);
            ASSERT_TRUE(frame.Is_Valid()) << name;
            EXPECT_EQ(cell.Overlay_Rect(),
                      TRect<int32_t>(q.X - picture->Get_Width() / 2 + frame.X,
                                     q.Y - picture->Get_Height() / 2 + frame.Y, frame.Width, frame.Height))
                << name;
        }
        cell.SlopeType = 0;
    }
    // Each overlay of the run has a picture of its own, and the ramp ones
    // belong to the resource too.
    EXPECT_NE(OverlayTypeRegistry[GEM_IMAGE]->Get_Image(), OverlayTypeRegistry[GEM_IMAGE + 1]->Get_Image());
    EXPECT_TRUE(OverlayTypeRegistry[GEM_IMAGE + 12]->Xelorite && OverlayTypeRegistry[GEM_IMAGE + 19]->Xelorite);
    TacticalMap = nullptr;
}

// Recalc_Attributes, Can_Hold_Xelorite and the radar on a real resource
// overlay.
TEST_F(CellResourceTest, FieldsMakeResourceLandAndTakeNoNewField)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    EXPECT_TRUE(At(0, 0).Can_Hold_Xelorite(Xelorites[0]));
    RGBClass bare;
    RGBClass right;
    // Taken before the field is laid, as the bare colour is what the field's colour must differ
    // from.
    At(0, 0).Radar_Colors(bare, right);
    Field(0, 0, 4);
    EXPECT_EQ(At(0, 0).LandType, LAND_XELORITE);
    EXPECT_FALSE(At(0, 0).Can_Hold_Xelorite(Xelorites[0]));
    RGBClass field;
    At(0, 0).Radar_Colors(field, right);
    const auto text = [](const RGBClass& c) {
        return std::to_string(c.Red) + "," + std::to_string(c.Green) + "," + std::to_string(c.Blue);
    };
    EXPECT_EQ(text(field), "170,170,130");
    EXPECT_NE(text(bare), text(field));
}

TEST_F(CellResourceTest, ReduceTable)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    struct Case {
        int32_t Stage;
        int32_t Amount;
        int32_t Taken;
        int32_t After;  // -1: the field is gone
    };
    // Stage s holds s + 1 units, so taking 3 from stage 5 leaves stage 2, and taking 4 from stage
    // 4 leaves one unit at stage 0. Taking 5 there removes the field. A request for 30 at stage 11
    // yields only the 12 present, and zero or less takes nothing.
    const Case cases[] = {
        {0, 1, 1, -1}, {5, 3, 3, 2}, {11, 2, 2, 9}, {11, 12, 12, -1}, {11, 30, 12, -1},
        {4, 4, 4, 0},  {4, 5, 5, -1}, {4, 0, 0, 4},  {4, -2, 0, 4},
    };
    for (const Case& c : cases) {
        CellClass& cell = Field(0, 0, c.Stage);
        EXPECT_EQ(cell.Reduce_Xelorite(c.Amount), c.Taken) << c.Stage << " less " << c.Amount;
        // An emptied field must clear overlay, stage and land type together, or the cell would
        // still count as resource land.
        if (c.After < 0) {
            EXPECT_EQ(cell.OverlayTypeIndex, -1);
            EXPECT_EQ(cell.OverlayData, 0);
            EXPECT_NE(cell.LandType, LAND_XELORITE);
        } else {
            EXPECT_EQ(cell.Get_Xelorite_Type(), 0);
            EXPECT_EQ(cell.OverlayData, c.After) << c.Stage << " less " << c.Amount;
        }
    }
    At(1, 0).OverlayTypeIndex = 2;
    EXPECT_EQ(At(1, 0).Reduce_Xelorite(3), 0);
    EXPECT_EQ(At(1, 0).OverlayTypeIndex, 2);
}

// The stage follows the neighbours of the same resource: 0, 1, 3, 4, 6, 7,
// 8, 10, 11 for 0 to 8 of them.
TEST_F(CellResourceTest, SettleByNeighbours)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    CellClass& centre = Field(1, 1, 5);
    EXPECT_EQ(centre.Settle_Xelorite(), 25);
    // The earlier stage of 5 is overwritten, not used as a lower bound: with no neighbours the
    // field falls to stage 0, worth one unit.
    EXPECT_EQ(centre.OverlayData, 0);

    const int32_t around[8][2] = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}};
    const uint8_t stages[9] = {0, 1, 3, 4, 6, 7, 8, 10, 11};
    for (int32_t n = 1; n <= 8; ++n) {
        // Neighbours pile up from round to round, so round n has exactly n of them. With four the
        // stage is 6 and the value 7 * 25 = 175.
        Field(around[n - 1][0], around[n - 1][1], 0);
        EXPECT_EQ(centre.Settle_Xelorite(), (stages[n] + 1) * 25) << n;
        EXPECT_EQ(centre.OverlayData, stages[n]) << n;
    }
    // Another resource beside it does not count.
    Field(0, 0, 0, GEM_IMAGE);
    // The other resource replaced one of the eight neighbours, leaving seven: stage 10, or 11
    // units of 25.
    EXPECT_EQ(centre.Settle_Xelorite(), 11 * 25);
    At(3, 3).OverlayTypeIndex = 2;
    EXPECT_EQ(At(3, 3).Settle_Xelorite(), 0);
}

TEST_F(CellResourceTest, PlaceRefusesBadTypesAndAmounts)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    // With three resources loaded, type 3 is one past the end. A new field takes stages 1 to 11,
    // so 0, negative amounts, 12 and 40 are refused.
    const int32_t cases[][2] = {{-1, 5}, {3, 5}, {-7, 1}, {0, 0}, {0, -3}, {0, 12}, {1, 40}};
    for (const auto& c : cases) {
        EXPECT_FALSE(At(0, 0).Place_Xelorite(c[0], c[1])) << c[0] << ", " << c[1];
        EXPECT_EQ(At(0, 0).OverlayTypeIndex, -1);
    }
    Field(1, 0, 3);
    EXPECT_FALSE(At(1, 0).Place_Xelorite(0, 0));
    EXPECT_EQ(At(1, 0).OverlayData, 3);
}

TEST_F(CellResourceTest, PlaceMakesAFieldOrAddsToOne)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    ASSERT_TRUE(At(0, 0).Place_Xelorite(0, 11));
    // Twelve pictures suit flat ground, and any of them is accepted, so the test does not depend
    // on which one is chosen.
    EXPECT_GE(At(0, 0).OverlayTypeIndex, ORE_IMAGE);
    EXPECT_LT(At(0, 0).OverlayTypeIndex, ORE_IMAGE + 12);
    EXPECT_EQ(At(0, 0).OverlayData, 11);

    struct Case {
        const char* What;
        int32_t Stage;
        int32_t Type;
        int32_t Stages;
        int32_t After;  // -1: refused
    };
    // Stage 9 plus 5 would be 14 and stops at 11, which still counts as success; a field already
    // at 11 is refused.
    const Case cases[] = {
        {"adds", 3, 0, 4, 7},          {"stops at the top", 9, 0, 5, 11}, {"at the top", 11, 0, 1, -1},
        {"another resource", 3, 1, 1, -1},
    };
    for (const Case& c : cases) {
        CellClass& cell = Field(2, 0, c.Stage);
        EXPECT_EQ(cell.Place_Xelorite(c.Type, c.Stages), c.After >= 0) << c.What;
        EXPECT_EQ(cell.OverlayData, c.After >= 0 ? c.After : c.Stage) << c.What;
    }

    CellClass& field = Field(2, 0, 3);
    field.SlopeType = 1;
    EXPECT_FALSE(field.Place_Xelorite(0, 1));
    // Made flat again so that the next refusal comes from the growth percentage alone, which is in
    // turn restored before growth is switched off.
    field.SlopeType = 0;
    Xelorites[0]->GrowthPercentage = 0.0;
    EXPECT_FALSE(field.Place_Xelorite(0, 1));
    Xelorites[0]->GrowthPercentage = 0.1;
    // Without growth nothing is added, but a new field still lies down.
    Scen->XeloriteGrowthEnabled = false;
    EXPECT_FALSE(field.Place_Xelorite(0, 1));
    EXPECT_EQ(field.OverlayData, 3);
    EXPECT_TRUE(At(4, 0).Place_Xelorite(1, 2));
    EXPECT_EQ(At(4, 0).Get_Xelorite_Type(), 1);
    EXPECT_EQ(At(4, 0).OverlayData, 2);
}

}  // namespace
