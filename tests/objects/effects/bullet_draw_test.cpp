// What a bullet draws: nothing when hidden, its voxel model turned to the
// flight with shadow and flat flags, or its shape frame in the firer's
// colours. A recorder stands in for the painter.
#include "objects/effects/bullet.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/class_factories.h"
#include "app/globals.h"
#include "content/content_gen.h"
#include "display/drawing_surface.h"
#include "display/tactical.h"
#include "graphics/blit/convert.h"
#include "graphics/blit/light_convert.h"
#include "graphics/shape/color_scheme.h"
#include "graphics/surface/bsurface.h"
#include "graphics/voxel/vox_lib.h"
#include "graphics/voxel/voxel_render.h"
#include "graphics/voxel/voxel_writer.h"
#include "io/file/ram_file.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "objects/core/techno.h"
#include "rules/bullet_type.h"
#include "rules/unit_type.h"
#include "rules/weapon_type.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {

// One recorded painter call. Both recorders fill it by position, so a field added or moved here
// must be matched in each of their braces. A field the painter call has no value for gets a
// neutral one: a voxel entry holds null pointers and frame -1, a shape entry holds zero angles and
// no shadow.
struct Painted {
    bool IsVoxel = false;
    float Yaw = 0;
    float Pitch = 0;
    bool Shadow = false;
    uint32_t Flags = 0;
    ConvertClass* Converter = nullptr;
    const ShapeFile* Image = nullptr;
    int32_t Frame = -1;
    Point2D At;
    TRect<int> Window;
};

// Shared by the two recorders, which are plain functions and cannot reach the fixture. Entries
// pile up until cleared, so a test that counts calls must clear it before each draw it counts.
std::vector<Painted> Calls;

void Record_Voxel(const BulletTypeClass&, float yaw, float pitch, bool shadow, uint32_t flags, const Point2D& at,
                  const TRect<int>& window)
{
    Calls.push_back({true, yaw, pitch, shadow, flags, nullptr, nullptr, -1, at, window});
}

void Record_Shape(ConvertClass* converter, const ShapeFile* image, int32_t frame, uint32_t flags, const Point2D& at,
                  const TRect<int>& window)
{
    Calls.push_back({false, 0, 0, false, flags, converter, image, frame, at, window});
}

// A 32nd of a full turn, 11.25 degrees, so 4 * STEP is 45 degrees and 8 * STEP a right angle.
constexpr double STEP = std::numbers::pi / 16.0;
const Point2D POINT(300, 200);
const TRect<int32_t> CLIP(10, 20, 640, 400);

// The battle world's straight projectile, drawn with an explosion's frames, fired by an Azure tank from 128
// leptons up, with the painter recorded.
class BulletDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        Register_Class_Factories();
        // The real painter must be kept before the recorder replaces it: TearDown puts it back,
        // and the drawing surface test needs it.
        Saved = BulletPaint;
        BulletPaint = {Record_Voxel, Record_Shape};
        Calls.clear();
        UnitTypeClass* tank = World.Type<UnitTypeClass>("TANK");
        ASSERT_NE(tank, nullptr);
        Shooter = World.Make(tank, World.House("Azure"), 10, 24);
        Type = World.Type<BulletTypeClass>("ProjStraight");
        ASSERT_NE(Type, nullptr);
        WeaponTypeClass* cannon = World.Type<WeaponTypeClass>("Cannon");
        ASSERT_NE(cannon, nullptr);
        Bullet = Type->Create_Bullet(nullptr, Shooter.get(), 60, cannon->Warhead, 40, false);
        ASSERT_NE(Bullet, nullptr);
        Coordinate muzzle = Shooter->Center_Coord();
        // The lift gives the bullet a height above the ground, which the shape and surface tests
        // turn into a shift up the screen.
        muzzle.Z += 128;
        ASSERT_TRUE(Bullet->Launch_At_Coord(muzzle, {10, 0, 0}));
    }
    void TearDown() override
    {
        BulletPaint = Saved;
        // Ends only because deleting a bullet takes it out of Bullets. It runs while Shooter and
        // World still exist, since the fixture's members are destroyed after TearDown.
        while (Bullets.Count() > 0) {
            delete Bullets[Bullets.Count() - 1];
        }
        Revoke_Class_Factories();
    }

    // Every cell fogged, or every cell clear of fog.
    static void Fog_All(bool fogged)
    {
        TheMap.Reset_Cell_Iterator();
        while (CellClass* cell = TheMap.Next_Cell()) {
            // The bit means clear of fog, so fogging a cell takes it away. The cell's other flags
            // are kept.
            cell->Flags2 = fogged ? cell->Flags2 & ~CELL2_FOG_CLEAR : cell->Flags2 | CELL2_FOG_CLEAR;
        }
    }

    // Declared before Shooter, so the tank is destroyed while its world still stands. The added
    // ini line supplies the image that the shape test expects from Get_Image.
    TestWorld World = TestWorld::From_Text(content::Standard_World("battle") + "ini ProjStraight Image=EXPSMALL\n");
    BulletPainter Saved{};
    std::unique_ptr<TechnoClass> Shooter;
    BulletTypeClass* Type = nullptr;
    BulletClass* Bullet = nullptr;
};

TEST_F(BulletDrawTest, HiddenBulletsDrawNothing)
{
    // The first two flags are separate on purpose: FogOfWar is the scenario's switch and Fogged
    // the state of the cells. Only both together hide the bullet.
    struct Case {
        const char* Name;
        bool FogOfWar;
        bool Fogged;
        bool Inviso;
        bool Waiting;
        size_t Drawn;
    };
    const Case cases[] = {
        {"in the open", false, false, false, false, 1},
        {"fogged cells without fog of war", false, true, false, false, 1},
        {"fog of war over clear cells", true, false, false, false, 1},
        {"fog of war over fogged cells", true, true, false, false, 0},
        {"invisible type", false, false, true, false, 0},
        {"waiting for its fireball", false, false, false, true, 0},
    };
    for (const Case& c : cases) {
        // Each case runs for both kinds of drawing, so a check made on just one of the two paths
        // would show up.
        for (const bool voxel : {false, true}) {
            SCOPED_TRACE(std::string(c.Name) + (voxel ? ", voxel" : ", shape"));
            Calls.clear();
            // Every condition is set again each round, so nothing carries over from the case
            // before.
            Scen->Special.IsFogOfWar = c.FogOfWar;
            Fog_All(c.Fogged);
            Type->Inviso = c.Inviso;
            Type->Voxel = voxel;
            Bullet->IsWaiting = c.Waiting;
            Bullet->Draw_It(POINT, CLIP);
            EXPECT_EQ(Calls.size(), c.Drawn);
            Bullet->IsWaiting = false;
        }
    }
}

TEST_F(BulletDrawTest, VoxelModelTurnsWithHeadingAndPitch)
{
    Type->Voxel = true;
    // Yaw is measured from east and grows towards north, where map Y falls: velocity (0, -10)
    // gives +90 degrees and (0, 10) gives -90. Pitch is negative when climbing, so (10, 0, 10)
    // gives -45 degrees. West is expected as -180; the raw angles are compared, so +180 would fail
    // although it points the same way.
    struct Case {
        const char* Name;
        TPoint3D<double> Velocity;
        double Yaw;
        double Pitch;
    };
    const Case cases[] = {
        {"level east", {10, 0, 0}, 0, 0},
        {"level north", {0, -10, 0}, 8 * STEP, 0},
        {"level north-east", {10, -10, 0}, 4 * STEP, 0},
        {"level south", {0, 10, 0}, -8 * STEP, 0},
        {"level west", {-10, 0, 0}, -16 * STEP, 0},
        {"climbing east at 45 degrees", {10, 0, 10}, 0, -4 * STEP},
        {"diving east at 45 degrees", {10, 0, -10}, 0, 4 * STEP},
        {"straight down", {0, 0, -10}, 0, 8 * STEP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Calls.clear();
        Bullet->Velocity = c.Velocity;
        Bullet->Draw_It(POINT, CLIP);
        // Fatal, because the lines below index the first entry.
        ASSERT_EQ(Calls.size(), 1u);
        ASSERT_TRUE(Calls[0].IsVoxel);
        // Straight down has no heading: atan2(0, 0) is east.
        EXPECT_NEAR(Calls[0].Yaw, c.Yaw, 1e-5);
        EXPECT_NEAR(Calls[0].Pitch, c.Pitch, 1e-5);
    }
}

TEST_F(BulletDrawTest, VoxelShadowAndFlatFollowTheType)
{
    Type->Voxel = true;
    // All four pairs are drawn, which shows that neither setting switches the other on.
    for (const bool shadow : {false, true}) {
        for (const bool flat : {false, true}) {
            SCOPED_TRACE(std::string("shadow ") + (shadow ? "on" : "off") + ", flat " + (flat ? "on" : "off"));
            Calls.clear();
            Type->Shadow = shadow;
            Type->Flat = flat;
            Bullet->Draw_It(POINT, CLIP);
            ASSERT_EQ(Calls.size(), 1u);
            EXPECT_EQ(Calls[0].Shadow, shadow);
            // Only this bit is compared; the painter may receive other flags as well.
            EXPECT_EQ((Calls[0].Flags & 0x2000) != 0, flat);
        }
    }
}

TEST_F(BulletDrawTest, ShapeFrameInTheFirersColours)
{
    ASSERT_FALSE(Type->Voxel);
    ASSERT_NE(Type->Get_Image(), nullptr);
    HouseClass* azure = World.House("Azure");
    ASSERT_NE(azure, nullptr);
    const int32_t scheme = azure->ColorSchemeIndex;
    ASSERT_GE(scheme, 0);
    ASSERT_LT(scheme, ColorSchemes.Count());
    ASSERT_NE(ColorSchemes[scheme]->Converter, nullptr);
    Bullet->Velocity = {0, -10, 0};

    // With -1 the bullet has no colour scheme and the shared AnimDrawer is expected; the second
    // draw uses Azure's scheme. Calls is left uncleared between them so both can be compared
    // below.
    Bullet->ColorScheme = -1;
    Bullet->Draw_It(POINT, CLIP);
    Bullet->ColorScheme = scheme;
    Bullet->Draw_It(POINT, CLIP);

    ASSERT_EQ(Calls.size(), 2u);
    EXPECT_EQ(Calls[0].Converter, AnimDrawer);
    EXPECT_EQ(Calls[1].Converter, static_cast<ConvertClass*>(ColorSchemes[scheme]->Converter));
    for (const Painted& call : Calls) {
        EXPECT_FALSE(call.IsVoxel);
        EXPECT_EQ(call.Image, Type->Get_Image());
        EXPECT_EQ(call.Frame, Bullet->Get_Shape_Frame());
        // Raised by its height above the ground, inside the clip.
        EXPECT_EQ(call.At.X, POINT.X);
        EXPECT_EQ(call.At.Y, POINT.Y - Tactical::Z_To_Pixels(Bullet->Get_Height()));
        EXPECT_EQ(call.Window.X, CLIP.X);
        EXPECT_EQ(call.Window.Height, CLIP.Height);
    }
}

// The painter itself: a box model on a 16-bit page, drawn around the
// bullet's point and never outside the window.
TEST_F(BulletDrawTest, VoxelModelReachesTheDrawingSurface)
{
    VoxelGrid box(6, 4, 3, 2);
    // Colour 200 becomes a mid-bright grey in the ramp below, so each pixel drawn is non-zero,
    // which is what the pixel count looks for.
    for (uint8_t& color : box.Colors) {
        color = 200;
    }
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(Build_Voxel_Model({{"S", {box}}}, {}, bytes));
    VoxLibClass model;
    RAMFileClass file(bytes.data(), int32_t(bytes.size()));
    ASSERT_TRUE(model.Load(file, false));
    PaletteClass palette;
    for (int i = 0; i < 256; ++i) {
        palette[i] = RGBClass(uint8_t(i), uint8_t(i), uint8_t(i));
    }
    BSurface page(640, 480, 2);
    ConvertClass converter(palette, palette, page, 1, false);
    // The globals and the type are about to point at locals of this test, so they must be put back
    // before it returns.
    ConvertClass* const kept_drawer = PaletteDrawer;
    Surface* const kept_surface = DrawingSurface;
    PaletteDrawer = &converter;
    DrawingSurface = &page;
    // From here Draw_It reaches the real painter and Calls stays empty.
    BulletPaint = Saved;
    Type->Voxel = true;
    Type->MainVoxel.Voxel = &model;
    // No shade tables without the game's start-up: plain colours.
    const bool kept_shading = VoxelShading;
    VoxelShading = false;

    auto lit = [&page](const TRect<int>& area) {
        int count = 0;
        for (int y = area.Y; y < area.Y + area.Height; ++y) {
            for (int x = area.X; x < area.X + area.Width; ++x) {
                count += page.Get_Pixel(Point2D(x, y)) != 0 ? 1 : 0;
            }
        }
        return count;
    };
    const TRect<int> whole(0, 0, 640, 480);
    const Point2D at(POINT.X, POINT.Y - Tactical::Z_To_Pixels(Bullet->Get_Height()));
    Bullet->Draw_It(POINT, CLIP);
    const int drawn = lit(whole);
    EXPECT_GT(drawn, 0);
    // Equal counts mean no pixel fell outside the 80 by 80 square centred on the bullet's raised
    // point.
    EXPECT_EQ(lit(TRect<int>(at.X - 40, at.Y - 40, 80, 80)), drawn);

    // Wiped first, or the pixels of the first draw would be counted again.
    page.Fill(0);
    // This window ends at X 99 while the model is drawn around X 300, so clipping has to drop all
    // of it.
    Bullet->Draw_It(POINT, TRect<int32_t>(0, 0, 100, 100));
    EXPECT_EQ(lit(whole), 0);

    Type->MainVoxel.Voxel = nullptr;
    VoxelShading = kept_shading;
    PaletteDrawer = kept_drawer;
    DrawingSurface = kept_surface;
}

} // namespace
