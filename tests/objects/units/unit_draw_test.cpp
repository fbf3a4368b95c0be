// A vehicle drawn onto a 16-bit page: the shape frame chosen by facing and
// activity, frames the shape lacks, voxel and shape vehicles' pixels, a
// vehicle inside a tube.
#include "objects/units/unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/class_factories.h"
#include "app/globals.h"
#include "display/drawing_surface.h"
#include "foundation/countdown.h"
#include "foundation/crc.h"
#include "graphics/blit/light_convert.h"
#include "graphics/color/palette.h"
#include "graphics/convert_helpers.h"
#include "graphics/shape/color_scheme.h"
#include "graphics/shape/shape.h"
#include "graphics/surface/bsurface.h"
#include "graphics/voxel/mot_lib.h"
#include "graphics/voxel/slope_matrices.h"
#include "graphics/voxel/voxel_render.h"
#include "objects/core/techno_draw_rows.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/spawn_manager.h"
#include "rules/rules.h"
#include "rules/building_type.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {

// The clip covers the whole 160 by 120 page and AT is its centre, so the vehicle has the same room
// on both sides.
const TRect<int32_t> CLIP(0, 0, 160, 120);
const Point2D AT(80, 60);

// At file scope because the recording function below is a plain function and has no object to
// write to. A test clears it before each draw it looks at.
std::vector<int32_t> Frames;
// Takes the place of the shape drawing call: it keeps the frame number, ignores the rest and
// leaves the page untouched.
void Record_Frame(Surface*, ConvertClass*, const ShapeFile*, int32_t frame, const Point2D*, const TRect<int>*,
                  ShapeFlags, const uint8_t*, int32_t, int32_t, int32_t, const ShapeFile*, int32_t, int32_t, int32_t)
{
    Frames.push_back(frame);
}

// Vehicles are drawn onto a small page of the fixture's own through a known palette, so pixels can
// be compared by checksum. This means replacing several globals, which TearDown puts back.
class UnitDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        ASSERT_TRUE(Tank && Mcv && Azure);
        Register_Class_Factories();
        Use_565();
        // Index i: red i & 31, green i >> 5 in the 5-6-5 pixel.
        for (int i = 0; i < 256; ++i) {
            // Index 37 gives red (37 & 31) << 3 = 40 and green (37 >> 5) << 2 = 4, which is red 5,
            // green 1 in the pixel. The 256 indices all give different pixels, so a wrong index
            // shows up in the checksum. Index 0 is black, which the helpers count as unlit.
            Palette[i] = RGBClass(uint8_t((i & 31) << 3), uint8_t((i >> 5) << 2), 0);
        }
        Converter = std::make_unique<LightConvertClass>(Palette, Palette, Page, -1, 0, 0, false, nullptr, 1);
        DrawingSurface = &Page;
        Build_Slope_Matrices();
        VoxelShading = false;
        ColorScheme* scheme = ColorSchemes[Azure->ColorSchemeIndex];
        // Remembered before it is replaced: the scheme will point at a converter the fixture owns
        // and deletes.
        KeptConverter = scheme->Converter;
        scheme->Converter = Converter.get();
        // A fixed frame number, so that nothing drawn can depend on how far an earlier test moved
        // the clock.
        GameFrame = 0;
        // The cache tests count kept images from zero.
        ObjectTypeClass::Clear_Voxel_Caches();
        // Neutral depth and alpha rings over the page.
        World.Draw_Cells(TRect<int32_t>(0, 0, 1, 1), Page);
        // Wipes what drawing the cell left on the page, so the lit pixels are the vehicle's alone.
        Page.Fill(0);
    }
    void TearDown() override
    {
        // Has to happen before the fixture's members are destroyed, or the scheme would be left
        // pointing at a deleted converter.
        ColorSchemes[Azure->ColorSchemeIndex]->Converter = KeptConverter;
        // Default calls again, in case a test put Record_Frame in.
        TechnoDraws = TechnoDrawCalls();
        // Tests may leave the switch off; it is global and would change the next test's cache
        // counts.
        ObjectTypeClass::CacheVoxels = true;
        UnitRows.Spawns_Aboard = nullptr;
        VoxelShading = KeptShading;
        DrawingSurface = KeptSurface;
        Revoke_Class_Factories();
    }

    // A checksum of the 16-bit pixels, row by row from the top. It also fails the test when no
    // pixel is lit, so a blank page cannot pass by comparing equal to another blank page.
    uint32_t Page_Crc()
    {
        CRCAccumulator crc;
        int32_t lit = 0;
        for (int32_t y = 0; y < Page.Get_Height(); ++y) {
            for (int32_t x = 0; x < Page.Get_Width(); ++x) {
                const unsigned pixel = Page.Get_Pixel(Point2D(x, y));
                crc.Add_Short(uint16_t(pixel));
                lit += pixel != 0 ? 1 : 0;
            }
        }
        EXPECT_GT(lit, 0);
        return uint32_t(crc.Value());
    }
    // How many images each of the type's caches keeps.
    static std::vector<int32_t> Kept(const UnitTypeClass& type)
    {
        std::vector<int32_t> counts;
        for (const auto& cache : type.VoxelImageCaches) {
            counts.push_back(cache.Count);
        }
        return counts;
    }
    // Unlike Page_Crc this accepts a blank page, for tests that expect nothing to be drawn.
    int32_t Lit()
    {
        int32_t lit = 0;
        for (int32_t y = 0; y < Page.Get_Height(); ++y) {
            for (int32_t x = 0; x < Page.Get_Width(); ++x) {
                lit += Page.Get_Pixel(Point2D(x, y)) != 0 ? 1 : 0;
            }
        }
        return lit;
    }

    TestWorld World{"tiny"};
    UnitTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
    UnitTypeClass* Mcv = World.Type<UnitTypeClass>("MCV");
    HouseClass* Azure = World.House("Azure");
    BSurface Page{160, 120, 2};
    PaletteClass Palette;
    std::unique_ptr<LightConvertClass> Converter;
    LightConvertClass* KeptConverter = nullptr;
    // This and KeptShading are read while the fixture is constructed, before SetUp changes the
    // globals.
    Surface* const KeptSurface = DrawingSurface;
    const bool KeptShading = VoxelShading;
};

TEST_F(UnitDrawTest, TheShapeFrameFollowsFacingAndActivity)
{
    auto mcv = World.Make_Unit(Mcv, Azure, 4, 6);
    ASSERT_TRUE(mcv);
    // The starts lie far enough apart that a frame number tells which activity chose it: 8 for
    // walking, 60 for firing, 100 for standing, 120 for dying.
    Mcv->StartWalkFrame = 8;
    Mcv->WalkFrames = 6;
    Mcv->StartFiringFrame = 60;
    Mcv->FiringFrames = 2;
    Mcv->StartStandFrame = 100;
    Mcv->StartDeathFrame = 120;
    Mcv->DeathFrames = 4;
    Mcv->IdleRate = 0;
    // East is way 2: the shape's facing 3.
    mcv->BodyFacing.Set_Immediate(DirStruct(0x4000));
    // More than the six walk frames, so the case shows the counter wrapping: 8 + 6 * 3 + 7 % 6 =
    // 27.
    mcv->WalkFrameCounter = 7;

    struct Case {
        const char* Name;
        // A FiringFrame or DeathCounter of -1 means that activity is not going on.
        int32_t Facings, FiringFrame, IdleRate, WalkFrames, DeathCounter, DeathFrameRate, StandingFrames;
        bool Standing;
        int32_t Frame;
    };
    // Several rows switch on more than one activity to fix their order: firing beats idling,
    // idling beats dying, dying beats standing. Death frames ignore the facing: counter 5 at rate
    // 2 gives step 2, and counter 500 stops at the last of the four, step 3. Rate 0 counts one
    // step per tick instead of dividing by zero.
    const Case cases[] = {
        {"still", 8, -1, 0, 6, -1, 2, 2, false, 3},
        {"not eight facings", 32, -1, 0, 6, -1, 2, 2, false, 0},
        {"firing", 8, 3, 1, 6, 4, 2, 2, true, 60 + 2 * 3 + 1},
        {"idling walks", 8, -1, 1, 6, 4, 2, 2, true, 8 + 6 * 3 + 7 % 6},
        {"no walk frames", 8, -1, 1, 0, -1, 2, 2, false, 8},
        {"dying", 8, -1, 0, 6, 5, 2, 2, true, 120 + 2},
        {"dead long ago", 8, -1, 0, 6, 500, 2, 2, false, 120 + 3},
        {"death rate 0", 8, -1, 0, 6, 2, 0, 2, false, 120 + 2},
        {"standing", 8, -1, 0, 6, -1, 2, 2, true, 100 + 2 * 3},
        {"standing without frames", 8, -1, 0, 6, -1, 2, 0, true, 8 + 6 * 3},
    };
    for (const Case& c : cases) {
        // Each row writes the whole set of fields, because the type and the vehicle are shared and
        // would otherwise keep values from the row before.
        Mcv->Facings = c.Facings;
        Mcv->IdleRate = c.IdleRate;
        Mcv->WalkFrames = int8_t(c.WalkFrames);
        Mcv->DeathFrameRate = c.DeathFrameRate;
        Mcv->StandingFrames = c.StandingFrames;
        mcv->FiringFrame = c.FiringFrame;
        mcv->DeathCounter = c.DeathCounter;
        mcv->VehicleFlagB = c.Standing;
        EXPECT_EQ(mcv->Shape_Frame(), c.Frame) << c.Name;
    }
}

TEST_F(UnitDrawTest, TheCellLightsTheVehicle)
{
    auto tank = World.Make_Unit(Tank, Azure, 4, 6);
    ASSERT_TRUE(tank);
    CellClass& cell = World.Cell(4, 6);
    CellClass& north = World.Cell(4, 5);
    Rules->ExtraUnitLight = 50;
    const int32_t extra = 50;
    Scen->AmbientCurrent = 30;
    cell.Intensity = 800;
    // The cell's own 800 and the rules' 50 make 850.
    EXPECT_EQ(tank->Drawn_Brightness_Of_Cell(), 800 + extra);
    cell.Flags |= 0x10000;
    // With this flag on the cell, 300 takes the place of the cell's intensity, and the unit's
    // extra 50 is still added: 350.
    EXPECT_EQ(tank->Drawn_Brightness_Of_Cell(), 300 + extra);
    // On a bridge deck that runs on north: the ambient light.
    cell.Flags = (cell.Flags & ~0x10000u) | 0x100 | 0x800;
    const int32_t ground = tank->Coord.Z;
    tank->OnBridge = true;
    tank->Coord.Z = ground + ObjectClass::BRIDGE_HEIGHT;
    // The deck alone changes nothing: until the northern cell has the deck flag too, the sum stays
    // at 850.
    EXPECT_EQ(tank->Drawn_Brightness_Of_Cell(), 800 + extra);
    north.Flags |= 0x100;
    // Now four times the ambient 30 is added: 800 + 120 + 50 = 970.
    EXPECT_EQ(tank->Drawn_Brightness_Of_Cell(), 800 + 4 * 30 + extra);
    // Under the bridge.
    tank->OnBridge = false;
    tank->Coord.Z = ground;
    // Both cells still carry their bridge flags, so the return to 850 comes from the vehicle being
    // off the deck.
    EXPECT_EQ(tank->Drawn_Brightness_Of_Cell(), 800 + extra);
}

TEST_F(UnitDrawTest, AFrameTheShapeLacksDrawsNothing)
{
    auto mcv = World.Make_Unit(Mcv, Azure, 4, 6);
    ASSERT_TRUE(mcv);
    const ShapeFile* image = mcv->Get_Image();
    ASSERT_NE(image, nullptr);
    TechnoDraws.Shape = Record_Frame;
    Mcv->Facings = 8;
    Mcv->IdleRate = 0;
    mcv->VehicleFlagB = false;
    mcv->BodyFacing.Set_Immediate(DirStruct(0));
    const int32_t count = image->Get_Frame_Count();
    // Tries both sides of the limit: count - 1 is the last frame the shape has and count the first
    // it lacks.
    for (const int32_t start : {0, count - 1, count, count + 5}) {
        SCOPED_TRACE(start);
        Frames.clear();
        Mcv->StartFiringFrame = start;
        // With no frames per facing and a counter of 0, the firing frame is exactly
        // StartFiringFrame, so the loop picks the frame directly.
        Mcv->FiringFrames = 0;
        mcv->FiringFrame = 0;
        mcv->Draw_Shape(AT, CLIP, 1000);
        if (start < count) {
            // Must be fatal: front() on an empty vector is undefined.
            ASSERT_FALSE(Frames.empty());
            EXPECT_EQ(Frames.front(), start);
        } else {
            EXPECT_TRUE(Frames.empty());
        }
    }
}

TEST_F(UnitDrawTest, VoxelAndShapeVehiclesDrawTheirPixels)
{
    auto tank = World.Make_Unit(Tank, Azure, 4, 6);
    auto mcv = World.Make_Unit(Mcv, Azure, 6, 6);
    ASSERT_TRUE(tank && mcv);
    // Makes sure the tank really is a voxel vehicle, so that the two halves of the test take
    // different drawing paths.
    ASSERT_NE(Tank->MainVoxel.Voxel, nullptr);
    for (UnitClass* unit : {tank.get(), mcv.get()}) {
        unit->BodyFacing.Set_Immediate(DirStruct(0x4000));
        // The turret is turned away from the body, so mixing up the two facings would change the
        // picture.
        unit->FacingC.Set_Immediate(DirStruct(0x6000));
    }

    Page.Fill(0);
    tank->Draw_It(AT, CLIP);
    const uint32_t tank_pixels = Page_Crc();
    EXPECT_FALSE(tank->IsDrawing);
    // The same view gives the same picture.
    Page.Fill(0);
    tank->Draw_It(AT, CLIP);
    EXPECT_EQ(Page_Crc(), tank_pixels);
    // The expected checksums depend on the fixture's palette, page size and draw point and on the
    // facings above. A change to one of these calls for new values even if the drawing is right.
    EXPECT_EQ(tank_pixels, 0xfe998aa6u) << std::hex << tank_pixels;
    // Sinking, it casts no shadow.
    tank->IsSinking = true;
    Page.Fill(0);
    tank->Draw_It(AT, CLIP);
    EXPECT_EQ(Page_Crc(), 0xfa88b9c2u) << std::hex << Page_Crc();
    tank->IsSinking = false;

    Page.Fill(0);
    mcv->Draw_It(AT, CLIP);
    EXPECT_EQ(Page_Crc(), 0xe8b8750bu) << std::hex << Page_Crc();
}

// A vehicle that keeps the composed colour indices it is about to blit.
struct ComposedUnit : UnitClass {
    using UnitClass::UnitClass;
    // The copy is taken before the base call, while the composition surface still holds this
    // vehicle's picture. Only the rendered rectangle is read, row by row, so two draws compare
    // equal only if size and contents agree.
    void Draw_Voxel_Image(const VoxelRenderRect& rendered, const Point2D& point, const TRect<int32_t>& clip,
                          int32_t brightness) override
    {
        // Keeps the latest draw only; otherwise a second draw would be appended to the first.
        Composed.clear();
        Surface* composition = TechnoDrawRows.Composition_Surface();
        for (int32_t y = rendered.Y; y < rendered.Y + rendered.Height; ++y) {
            for (int32_t x = rendered.X; x < rendered.X + rendered.Width; ++x) {
                Composed.push_back(uint8_t(composition->Get_Pixel(Point2D(x, y))));
            }
        }
        UnitClass::Draw_Voxel_Image(rendered, point, clip, brightness);
    }
    std::vector<uint8_t> Composed;
};

TEST_F(UnitDrawTest, AWarpingVehicleIsComposedWhole)
{
    // Made directly, because World.Make_Unit would not give the derived class. The test therefore
    // has to place the tank on the map and take it off itself.
    ComposedUnit tank(Tank, Azure);
    const ::Cell cell = World.At(4, 6);
    // A cell is 256 units wide, so 128 more is its middle: cell 10 starts at 2560 and has its
    // centre at 2688. The ground height is looked up afterwards, from the finished X and Y.
    Coordinate centre(cell.X * 256 + 128, cell.Y * 256 + 128, 0);
    centre.Z = TheMap.Get_Height_At(centre);
    ASSERT_TRUE(tank.Place_On_Map(centre, 64));
    tank.FacingC.Set_Immediate(DirStruct(0x6000));
    tank.Draw_It(AT, CLIP);
    const std::vector<uint8_t> whole = tank.Composed;
    ASSERT_FALSE(whole.empty());
    // Each part is laid without the ground shadow of its own render.
    EXPECT_EQ(std::count(whole.begin(), whole.end(), uint8_t(1)), 0);

    // The same view drawn afresh: only the blit out is translucent.
    ObjectTypeClass::CacheVoxels = false;
    // The composed indices must not change while warping; the translucency belongs to the later
    // step onto the page.
    tank.IsBeingWarped = true;
    tank.Draw_It(AT, CLIP);
    EXPECT_EQ(tank.Composed, whole);
    tank.IsBeingWarped = false;
    // The tank lives on the stack, so it leaves the map before it is destroyed at the end of the
    // test.
    tank.Remove_From_Map();
}

TEST_F(UnitDrawTest, InsideATubeNoBodyIsDrawn)
{
    auto tank = World.Make_Unit(Tank, Azure, 4, 6);
    ASSERT_TRUE(tank);
    // 0 is a real tube index and already counts as inside; -1 means no tube.
    tank->TubeIndex = 0;
    Page.Fill(0);
    tank->Draw_It(AT, CLIP);
    EXPECT_EQ(Lit(), 0);
    tank->TubeIndex = -1;
}

TEST_F(UnitDrawTest, AVehicleInsideAnUnloadingBuildingIsNotDrawn)
{
    auto tank = World.Make_Unit(Tank, Azure, 4, 6);
    auto factory = World.Make(World.Type<BuildingTypeClass>("FACTORY"), Azure, 8, 8);
    ASSERT_TRUE(tank && factory);
    // Makes room for one contact before slot 0 is written.
    tank->Set_Contact_Capacity(1);
    tank->RadioContacts[0] = factory.get();
    tank->IsDockedA = true;
    for (const MissionType mission : {MISSION_UNLOAD, MISSION_GUARD}) {
        factory->Set_Mission(mission);
        // Set again each round, because the guard round is expected to clear it.
        tank->IsToDisplay = true;
        TRect<int32_t> clip = CLIP;
        const bool drawn = tank->Draw_Clipped(clip, true, 0);
        // The object's own test (which clears the flag) runs only when the
        // building is not unloading.
        EXPECT_EQ(tank->IsToDisplay, mission == MISSION_UNLOAD) << int(mission);
        // Only the unloading case fixes the result. On guard the answer is left to the object's
        // own test, which is recognised by the cleared flag.
        if (mission == MISSION_UNLOAD) {
            EXPECT_FALSE(drawn);
        }
    }
    // The factory was declared last and is destroyed first, so without this the tank would still
    // hold a pointer to it.
    tank->RadioContacts[0] = nullptr;
}

TEST_F(UnitDrawTest, AVehicleComposesOnlyWhileItDraws)
{
    auto unit = World.Make_Unit(Tank, Azure, 4, 6);
    ASSERT_TRUE(unit);
    EXPECT_FALSE(unit->Is_Composing());
    unit->IsDrawing = true;
    EXPECT_TRUE(unit->Is_Composing());
    unit->IsDrawing = false;
    // Parts are composed apart from the renderer's own buffer, which each
    // part's render clears.
    Surface* composition = TechnoDrawRows.Composition_Surface();
    ASSERT_NE(composition, nullptr);
    EXPECT_NE(composition, &Voxel_Draw_Buffer());
    // One byte per pixel: the surface holds colour indices, which still need a converter to become
    // 16-bit page pixels.
    EXPECT_EQ(composition->Get_Bytes_Per_Pixel(), 1);
    ASSERT_NE(TechnoDrawRows.Composition_Converter(), nullptr);
}

TEST(UnitDrawKeys, EachPartStateHasItsOwnKey)
{
    struct Case {
        const char* Name;
        int32_t Key, Expected;
    };
    UnitTypeClass type("KEYS");
    // Sets up the shared type and returns a plain number. Each row's key is worked out before the
    // next row changes the type, so the rows do not disturb each other.
    const auto shadow = [&type](SpeedType speed, bool balloon, int32_t body) {
        type.SpeedType = speed;
        type.BalloonHover = balloon;
        return Unit_Shadow_Key(type, body);
    };
    // Facing 5 and frame 7 give 5 * 32 + 7 = 167. The frame has five bits, so frame 39 falls back
    // to 7 and shares that key. The alternate body adds 0x10000, and turret 2 sets 2 << 16, above
    // the facing and frame bits. A key of -1 means "do not keep" and stays -1 whatever else is
    // asked. The shadow reuses the body's key, except for a hovering vehicle that is not a
    // balloon.
    const Case cases[] = {
        {"body", Unit_Body_Key(5, 7, false), (5 << 5) | 7},
        {"body frame past 31", Unit_Body_Key(5, 39, false), (5 << 5) | 7},
        {"alternate body", Unit_Body_Key(5, 7, true), 0x10000 | (5 << 5) | 7},
        {"body not kept", Unit_Body_Key(-1, 7, true), -1},
        {"turret", Unit_Turret_Key(5, 3, 0), (5 << 5) | 3},
        {"second turret", Unit_Turret_Key(5, 3, 2), (2 << 16) | (5 << 5) | 3},
        {"turret not kept", Unit_Turret_Key(-1, 3, 2), -1},
        {"tracked shadow", shadow(SPEED_TRACK, false, 167), 167},
        {"wheeled shadow", shadow(SPEED_WHEEL, false, 167), 167},
        {"balloon shadow", shadow(SPEED_HOVER, true, 167), 167},
        {"hover shadow", shadow(SPEED_HOVER, false, 167), -1},
        {"shadow not kept", shadow(SPEED_TRACK, false, -1), -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.Key, c.Expected) << c.Name;
    }
}

TEST_F(UnitDrawTest, ASecondDrawOfTheSameViewCopiesTheKeptImages)
{
    auto tank = World.Make_Unit(Tank, Azure, 4, 6);
    ASSERT_TRUE(tank);
    ASSERT_NE(Tank->BarrelVoxel.Voxel, nullptr);
    tank->BodyFacing.Set_Immediate(DirStruct(0x4000));
    tank->FacingC.Set_Immediate(DirStruct(0x6000));
    tank->WalkFrameCounter = 0;

    Page.Fill(0);
    tank->Draw_It(AT, CLIP);
    const uint32_t first = Page_Crc();
    EXPECT_EQ(Kept(*Tank), (std::vector<int32_t>{1, 1, 1, 1}));

    // Without motion data no part could be rendered: what shows is copied.
    ObjectTypeClass::VoxelModel* parts[] = {&Tank->MainVoxel, &Tank->TurretVoxel, &Tank->BarrelVoxel};
    MotLibClass* motions[3];
    for (int i = 0; i < 3; ++i) {
        motions[i] = parts[i]->Motion;
        // The motion data is taken away but remembered, since the next step renders again and
        // needs it back.
        parts[i]->Motion = nullptr;
    }
    Page.Fill(0);
    tank->Draw_It(AT, CLIP);
    EXPECT_EQ(Page_Crc(), first);
    // Unchanged counts show that the second draw found its images under the same keys and added
    // none.
    EXPECT_EQ(Kept(*Tank), (std::vector<int32_t>{1, 1, 1, 1}));
    EXPECT_FALSE(tank->IsDrawing);
    for (int i = 0; i < 3; ++i) {
        parts[i]->Motion = motions[i];
    }

    // A turned turret is a new turret and barrel, on the same body.
    tank->FacingC.Set_Immediate(DirStruct(0x2000));
    tank->Draw_It(AT, CLIP);
    EXPECT_EQ(Kept(*Tank), (std::vector<int32_t>{1, 2, 2, 1}));
    // A recoiling barrel is drawn afresh each time.
    tank->BarrelRecoil.Offset = 2;
    tank->Draw_It(AT, CLIP);
    // The turned view was already kept, so the counts would have grown only if the recoiling
    // barrel had been stored.
    EXPECT_EQ(Kept(*Tank), (std::vector<int32_t>{1, 2, 2, 1}));
    tank->BarrelRecoil.Offset = 0;
}

TEST_F(UnitDrawTest, AShapeVehiclesTurretIsKeptByItsEightWays)
{
    auto mcv = World.Make_Unit(Mcv, Azure, 4, 6);
    ASSERT_TRUE(mcv);
    mcv->BodyFacing.Set_Immediate(DirStruct(0x4000));
    // The tank's turret lent to the shape vehicle for the test.
    Mcv->Turret = true;
    Mcv->TurretVoxel = Tank->TurretVoxel;
    Page.Fill(0);
    mcv->Draw_Shape(AT, CLIP, 1000);
    const uint32_t turreted = Page_Crc();
    // The turret drawn on a shape body goes through the same cache, in the type's own turret slot.
    EXPECT_EQ(Mcv->VoxelImageCaches[ObjectTypeClass::CACHE_TURRET].Count, 1);
    Page.Fill(0);
    mcv->Draw_Shape(AT, CLIP, 1000);
    EXPECT_EQ(Page_Crc(), turreted);
    EXPECT_EQ(Mcv->VoxelImageCaches[ObjectTypeClass::CACHE_TURRET].Count, 1);
    // A body a way further round shows the turret another way.
    mcv->BodyFacing.Set_Immediate(DirStruct(0x6000));
    mcv->Draw_Shape(AT, CLIP, 1000);
    EXPECT_EQ(Mcv->VoxelImageCaches[ObjectTypeClass::CACHE_TURRET].Count, 2);
    EXPECT_FALSE(mcv->IsDrawing);
    // Taken back so that the two types do not go on sharing one model.
    Mcv->TurretVoxel = ObjectTypeClass::VoxelModel();
    Mcv->Turret = false;
}

TEST_F(UnitDrawTest, WithTheCacheSwitchOffNothingIsKept)
{
    auto tank = World.Make_Unit(Tank, Azure, 4, 6);
    ASSERT_TRUE(tank);
    tank->BodyFacing.Set_Immediate(DirStruct(0x4000));
    Page.Fill(0);
    tank->Draw_It(AT, CLIP);
    const uint32_t kept = Page_Crc();

    // Emptied first, so that the zero counts below show nothing was stored, rather than what was
    // left from the first draw.
    ObjectTypeClass::Clear_Voxel_Caches();
    ObjectTypeClass::CacheVoxels = false;
    Page.Fill(0);
    tank->Draw_It(AT, CLIP);
    // Keeping images may save work but must not change the picture: kept or not, the checksum is
    // the same.
    EXPECT_EQ(Page_Crc(), kept);
    EXPECT_EQ(Kept(*Tank), (std::vector<int32_t>{0, 0, 0, 0}));

    // The type's own switch for the shadow keeps the parts.
    ObjectTypeClass::CacheVoxels = true;
    Tank->DisableShadowCache = true;
    Page.Fill(0);
    tank->Draw_It(AT, CLIP);
    EXPECT_EQ(Page_Crc(), kept);
    EXPECT_EQ(Kept(*Tank), (std::vector<int32_t>{1, 1, 1, 0}));
}

TEST_F(UnitDrawTest, ATurretlessNoSpawnAltTypeShowsItsOtherBodyWhileNoSpawnIsAboard)
{
    auto tank = World.Make_Unit(Tank, Azure, 4, 6);
    ASSERT_TRUE(tank);
    Tank->Turret = false;
    Tank->NoSpawnAlt = true;
    // A manager only the row below counts.
    struct Spawns : SpawnManagerClass {
        HRESULT Load(IStream*) override { return E_NOTIMPL; }
        HRESULT Save(IStream*, int32_t) override { return E_NOTIMPL; }
    } manager;
    static int32_t aboard = 0;
    struct Case {
        const char* Name;
        SpawnManagerClass* Manager;
        int32_t (*Row)(const SpawnManagerClass&);
        int32_t Aboard;
        bool Alternate;
    };
    const auto count = [](const SpawnManagerClass&) { return aboard; };
    // No manager counts as nothing aboard, so the other body shows. A manager without a counting
    // row is taken as having spawns, so the normal body stays.
    const Case cases[] = {
        {"no spawn manager", nullptr, nullptr, 0, true},
        {"a manager nobody counts", &manager, nullptr, 0, false},
        {"none aboard", &manager, count, 0, true},
        {"two aboard", &manager, count, 2, false},
    };
    for (const Case& c : cases) {
        tank->SpawnManager = c.Manager;
        UnitRows.Spawns_Aboard = c.Row;
        aboard = c.Aboard;
        EXPECT_EQ(tank->Has_Alternate_Body(*Tank), c.Alternate) << c.Name;
    }
    // The manager is a local declared after the tank and is destroyed before it, so the pointer
    // must go. With no manager the tank also keeps its other body for the draw below.
    tank->SpawnManager = nullptr;

    // The other body is the turret model, kept under its own key; no turret
    // is drawn on it.
    tank->WalkFrameCounter = 0;
    Page.Fill(0);
    tank->Draw_It(AT, CLIP);
    const auto& body = Tank->VoxelImageCaches[ObjectTypeClass::CACHE_BODY];
    // Fatal, because the next line reads the first item.
    ASSERT_EQ(body.Count, 1);
    EXPECT_NE(body.Items[0].Key & 0x10000, 0);
    EXPECT_EQ(Tank->VoxelImageCaches[ObjectTypeClass::CACHE_TURRET].Count, 0);
    Tank->NoSpawnAlt = false;
    // Without NoSpawnAlt the normal body is used, though the tank still has neither turret nor
    // spawn manager.
    EXPECT_FALSE(tank->Has_Alternate_Body(*Tank));
}

}  // namespace
