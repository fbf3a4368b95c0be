// A techno's voxel model drawn onto a 16-bit page: rendered once and then
// copied from the type's image cache, the cache's order and growth, a full
// image arena, cloaking, the sinking cut line and single sections.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "display/drawing_surface.h"
#include "foundation/matrix3d.h"
#include "graphics/blit/blitter.h"
#include "graphics/blit/convert.h"
#include "graphics/blit/light_convert.h"
#include "graphics/color/palette.h"
#include "graphics/convert_helpers.h"
#include "graphics/shape/color_scheme.h"
#include "graphics/surface/bsurface.h"
#include "graphics/voxel/image_arena.h"
#include "graphics/voxel/voxel_render.h"
#include "graphics/voxel/slope_matrices.h"
#include "objects/core/object_type.h"
#include "objects/core/techno.h"
#include "objects/core/techno_draw_rows.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

// An image record as the arena lays it out, by hand: placed at (-2, 1),
// 3 x 2 pixels; row 0 is 5, 0, 6 and row 1 is 0, 0, 7, each zero-run packed
// after its 16-bit length.
const uint8_t HAND_IMAGE[] = {
    0xFE, 0xFF, 0x01, 0x00,  // x -2, y 1
    0x03, 0x00, 0x02, 0x00,  // width 3, height 2
    0x0C, 0x00, 0x00, 0x00,  // rows at 12
    0x06, 0x00, 0x05, 0x00, 0x01, 0x06,  // 5, one zero, 6
    0x05, 0x00, 0x00, 0x02, 0x07,        // two zeros, 7
};

class TechnoVoxelDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        Use_565();
        // Index i: red i & 31, green i >> 5 in the 5-6-5 pixel.
        for (int i = 0; i < 256; ++i) {
            Palette[i] = RGBClass(uint8_t((i & 31) << 3), uint8_t((i >> 5) << 2), 0);
        }
        Converter = std::make_unique<LightConvertClass>(Palette, Palette, Page, -1, 0, 0, false, nullptr, 1);
        PaletteDrawer = Converter.get();
        DrawingSurface = &Page;
        // Without the game's start-up: the view matrix, and plain colours
        // (no shade tables).
        Build_Slope_Matrices();
        VoxelShading = false;
        Tank = World.Type<UnitTypeClass>("TANK");
        Azure = World.House("Azure");
        Crimson = World.House("Crimson");
        ASSERT_TRUE(Tank && Azure && Crimson);
        ASSERT_NE(Tank->MainVoxel.Voxel, nullptr);
        ASSERT_NE(Tank->MainVoxel.Motion, nullptr);
        Model = Tank->MainVoxel;
        for (HouseClass* house : {Azure, Crimson}) {
            ASSERT_GE(house->ColorSchemeIndex, 0);
            ASSERT_LT(house->ColorSchemeIndex, ColorSchemes.Count());
            ColorScheme* scheme = ColorSchemes[house->ColorSchemeIndex];
            KeptSchemes.push_back({scheme, scheme->Converter});
            scheme->Converter = Converter.get();
        }
        ObjectTypeClass::Clear_Voxel_Caches();
        TechnoClass::CompositionRect = TRect<int32_t>();
        Matrix.Make_Identity();
    }
    void TearDown() override
    {
        ObjectTypeClass::Clear_Voxel_Caches();
        TechnoClass::CompositionRect = TRect<int32_t>();
        for (const auto& [scheme, converter] : KeptSchemes) {
            scheme->Converter = converter;
        }
        TechnoDrawRows = KeptRows;
        VoxelShading = KeptShading;
        PaletteDrawer = KeptDrawer;
        DrawingSurface = KeptSurface;
    }

    std::vector<unsigned> Pixels()
    {
        std::vector<unsigned> pixels;
        for (int32_t y = 0; y < Page.Get_Height(); ++y) {
            for (int32_t x = 0; x < Page.Get_Width(); ++x) {
                pixels.push_back(Page.Get_Pixel(Point2D(x, y)));
            }
        }
        return pixels;
    }
    int32_t Lit()
    {
        int32_t count = 0;
        for (const unsigned pixel : Pixels()) {
            count += pixel != 0 ? 1 : 0;
        }
        return count;
    }
    // The lowest row with a drawn pixel, -1 for none.
    int32_t Lowest_Row()
    {
        for (int32_t y = Page.Get_Height() - 1; y >= 0; --y) {
            for (int32_t x = 0; x < Page.Get_Width(); ++x) {
                if (Page.Get_Pixel(Point2D(x, y)) != 0) {
                    return y;
                }
            }
        }
        return -1;
    }
    int32_t Index_At(int32_t x, int32_t y)
    {
        const unsigned pixel = Page.Get_Pixel(Point2D(x, y));
        return int32_t((pixel >> 11) | (((pixel >> 5) & 63) << 5));
    }
    void Draw(TechnoClass& techno, int32_t key, ObjectTypeClass::VoxelImageCache* cache,
              const ObjectTypeClass::VoxelModel& model)
    {
        techno.Draw_Voxel(model, 0, key, cache, Clip, At, Matrix, 1000, 0);
    }

    TestWorld World{"tiny"};
    BSurface Page{160, 120, 2};
    TestRings Rings{160, 120};
    PaletteClass Palette;
    std::unique_ptr<LightConvertClass> Converter;
    ConvertClass* const KeptDrawer = PaletteDrawer;
    Surface* const KeptSurface = DrawingSurface;
    const bool KeptShading = VoxelShading;
    const TechnoDrawStepRows KeptRows = TechnoDrawRows;
    std::vector<std::pair<ColorScheme*, LightConvertClass*>> KeptSchemes;
    const TRect<int32_t> Clip{0, 0, 160, 120};
    const Point2D At{80, 60};
    Matrix3D Matrix;
    ObjectTypeClass::VoxelModel Model;
    const ObjectTypeClass::VoxelModel NoModel;
    UnitTypeClass* Tank = nullptr;
    HouseClass* Azure = nullptr;
    HouseClass* Crimson = nullptr;
};

// The second draw of a key comes from the cache: it needs no model (none
// is given, so nothing could be rendered), takes nothing more from the
// arena, and lays the same pixels over the same composition rectangle.
TEST_F(TechnoVoxelDrawTest, SameKeyRendersOnceThenCopiesTheImage)
{
    auto tank = World.Make(Tank, Azure, 2, 2);
    ObjectTypeClass::VoxelImageCache* cache = &Tank->VoxelImageCaches[0];

    Draw(*tank, 7, cache, NoModel);
    EXPECT_EQ(Lit(), 0);

    Draw(*tank, 7, cache, Model);
    const std::vector<unsigned> rendered = Pixels();
    const TRect<int32_t> covered = TechnoClass::CompositionRect;
    ASSERT_GT(Lit(), 0);
    ASSERT_EQ(cache->Count, 1);
    EXPECT_FALSE(covered.Is_Empty());
    const uint8_t* const arena_end = ImageArena.Cursor;

    Page.Fill(0);
    TechnoClass::CompositionRect = TRect<int32_t>();
    Draw(*tank, 7, cache, NoModel);
    EXPECT_EQ(Pixels(), rendered);
    EXPECT_EQ(TechnoClass::CompositionRect, covered);
    EXPECT_EQ(ImageArena.Cursor, arena_end);
    EXPECT_EQ(cache->Count, 1);

    // Another key is another view: rendered and kept beside the first.
    Page.Fill(0);
    Draw(*tank, 8, cache, Model);
    EXPECT_EQ(Pixels(), rendered);
    EXPECT_EQ(cache->Count, 2);
    EXPECT_GT(ImageArena.Cursor, arena_end);
}

// A hand-made record: its offset, both rows and the zero run that leaves
// the page as it was.
TEST_F(TechnoVoxelDrawTest, CachedImageReadFromItsRecord)
{
    auto tank = World.Make(Tank, Azure, 2, 2);
    tank->Draw_Cached_Voxel(HAND_IMAGE, Point2D(50, 40), Clip, 0, 1000);
    EXPECT_EQ(Index_At(48, 41), 5);
    EXPECT_EQ(Index_At(49, 41), 0);
    EXPECT_EQ(Index_At(50, 41), 6);
    EXPECT_EQ(Index_At(48, 42), 0);
    EXPECT_EQ(Index_At(49, 42), 0);
    EXPECT_EQ(Index_At(50, 42), 7);
    EXPECT_EQ(Lit(), 3);
    EXPECT_EQ(TechnoClass::CompositionRect, TRect<int32_t>(48, 41, 3, 2));
}

// Keys added out of order are sorted by the first look-up, which remembers
// its hit; a type with DisableVoxelCache neither looks nor keeps.
TEST_F(TechnoVoxelDrawTest, LookUpSortsTheCacheAndDisabledCachesAreLeftAlone)
{
    auto tank = World.Make(Tank, Azure, 2, 2);
    ObjectTypeClass::VoxelImageCache& cache = Tank->VoxelImageCaches[1];
    uint8_t other[sizeof(HAND_IMAGE)];
    std::copy(std::begin(HAND_IMAGE), std::end(HAND_IMAGE), other);
    other[14] = 9;  // row 0 starts with 9 instead of 5
    for (const int32_t key : {30, 10, 20}) {
        cache.Add_Index(key, key == 10 ? static_cast<void*>(other) : const_cast<uint8_t*>(HAND_IMAGE));
    }
    ASSERT_FALSE(cache.IsSorted);

    Draw(*tank, 10, &cache, NoModel);
    EXPECT_TRUE(cache.IsSorted);
    EXPECT_EQ(cache.Items[0].Key, 10);
    EXPECT_EQ(cache.Items[1].Key, 20);
    EXPECT_EQ(cache.Items[2].Key, 30);
    ASSERT_NE(cache.Archive, nullptr);
    EXPECT_EQ(cache.Archive->Key, 10);
    EXPECT_EQ(Index_At(At.X - 2, At.Y + 1), 9);

    Page.Fill(0);
    Tank->DisableVoxelCache = true;
    const uint8_t* const arena_end = ImageArena.Cursor;
    Draw(*tank, 10, &cache, Model);
    Draw(*tank, 11, &cache, Model);
    Tank->DisableVoxelCache = false;
    EXPECT_EQ(cache.Count, 3);
    EXPECT_EQ(ImageArena.Cursor, arena_end);
    EXPECT_GT(Lit(), 3);  // the rendered model, not the kept image
}

// A full table grows by its own capacity, by 10 while it has none, and the
// entries already kept move with it.
TEST_F(TechnoVoxelDrawTest, CacheGrowsByTenThenDoubles)
{
    auto tank = World.Make(Tank, Azure, 2, 2);
    ObjectTypeClass::VoxelImageCache& cache = Tank->VoxelImageCaches[2];
    ASSERT_EQ(cache.Capacity, 0);
    struct Step {
        int32_t Draws;
        int32_t Capacity;
    };
    const Step steps[] = {{1, 10}, {10, 10}, {11, 20}, {21, 40}};
    int32_t drawn = 0;
    void* first = nullptr;
    for (const Step& step : steps) {
        for (; drawn < step.Draws; ++drawn) {
            Draw(*tank, 100 + drawn, &cache, Model);
            if (first == nullptr) {
                first = cache.Fetch_Index(100);
            }
        }
        EXPECT_EQ(cache.Count, step.Draws);
        EXPECT_EQ(cache.Capacity, step.Capacity) << step.Draws << " draws";
    }
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(cache.Fetch_Index(100), first);
}

// An arena with no room left: every type's caches are emptied (the arena
// rewound with them) and the copy tried once more; when that fails too the
// picture is drawn but not kept.
TEST_F(TechnoVoxelDrawTest, FullArenaEmptiesEveryCacheAndRetriesOnce)
{
    auto tank = World.Make(Tank, Azure, 2, 2);
    auto* apc = World.Type<UnitTypeClass>("APC");
    ASSERT_NE(apc, nullptr);
    ObjectTypeClass::VoxelImageCache& cache = Tank->VoxelImageCaches[0];
    cache.Add_Index(1, const_cast<uint8_t*>(HAND_IMAGE));
    apc->VoxelImageCaches[3].Add_Index(2, const_cast<uint8_t*>(HAND_IMAGE));
    ImageArena.Cursor = ImageArena.Base + ImageArena.Size - 4;

    Draw(*tank, 5, &cache, Model);
    EXPECT_EQ(apc->VoxelImageCaches[3].Count, 0);
    ASSERT_EQ(cache.Count, 1);
    EXPECT_EQ(cache.Fetch_Index(5), ImageArena.Base);
    EXPECT_GT(ImageArena.Cursor, ImageArena.Base);

    // An arena too small for any image.
    Page.Fill(0);
    const int32_t size = ImageArena.Size;
    ImageArena.Size = 4;
    Draw(*tank, 6, &cache, Model);
    ImageArena.Size = size;
    EXPECT_EQ(cache.Count, 0);
    EXPECT_EQ(ImageArena.Cursor, ImageArena.Base);
    EXPECT_GT(Lit(), 0);
}

// Records which of the converter's copiers a draw picked and what it was
// handed.
class RecordingBlitter : public Blitter {
public:
    struct Call {
        int32_t Slot;
        int32_t Depth;
        int32_t Intensity;
        int32_t Warp;
    };
    RecordingBlitter(int32_t slot, std::vector<Call>& calls)
        : Slot(slot)
        , Calls(calls)
    {
    }
    int Blit(void*, const uint8_t*, int32_t count, int32_t z_level, uint16_t*, uint16_t*, int32_t intensity,
             int32_t warp) override
    {
        if (Calls.empty() || Calls.back().Slot != Slot) {
            Calls.push_back({Slot, z_level, intensity, warp});
        }
        return count;
    }
    int32_t Slot;
    std::vector<Call>& Calls;
};

class WarpedTechno : public TestTechno {
public:
    using TestTechno::TestTechno;
    bool Is_Being_Warped() const override { return true; }
};

// The copier follows the fade of a cloaking stranger (the last stage also
// shimmers, with the techno's phase), warping and the flags taken away;
// flashing doubles the brightness; the depth is the techno's, whether the
// picture is rendered or copied from the cache.
TEST_F(TechnoVoxelDrawTest, FlagsBrightnessAndDepthReachTheCopier)
{
    Rules->CloakingStages = 256;
    auto tank = World.Make(Tank, Crimson, 2, 2);
    WarpedTechno warped(Tank, Crimson);
    ASSERT_TRUE(World.Place(warped, 3, 3));
    std::vector<RecordingBlitter::Call> calls;
    // The slot each set of flags selects, from the converter's own copiers.
    const auto slot = [&](uint32_t flags) {
        Blitter* chosen = Converter->Select_Blitter(ShapeFlags(flags));
        return int32_t(std::find(Converter->Blitters, Converter->Blitters + ConvertClass::BLITTER_COUNT, chosen) -
                       Converter->Blitters);
    };
    struct Case {
        const char* Name;
        TechnoClass* Techno;
        int32_t CloakState;
        int32_t CloakStage;
        uint32_t Suppress;
        int32_t FlashCount;
        int32_t Slot;
        int32_t Intensity;
        bool Phase;
    };
    const Case cases[] = {
        {"shown", tank.get(), 0, 0, 0, 0, slot(0x2800), 1000, false},
        {"fading", tank.get(), 1, 10, 0, 0, slot(0x2802), 1000, false},
        {"half gone", tank.get(), 1, 100, 0, 0, slot(0x2804), 1000, false},
        {"nearly gone", tank.get(), 1, 200, 0, 0, slot(0x280C), 1000, true},
        {"fade suppressed", tank.get(), 1, 100, 0x2, 0, slot(0x2800), 1000, false},
        {"alpha suppressed", tank.get(), 0, 0, 0x800, 0, slot(0x2000), 1000, false},
        {"warped", &warped, 0, 0, 0, 0, slot(0x2804), 1000, false},
        {"flashing", tank.get(), 0, 0, 0, 2, slot(0x2800), 2000, false},
    };
    std::vector<Blitter*> kept(Converter->Blitters, Converter->Blitters + ConvertClass::BLITTER_COUNT);
    std::vector<std::unique_ptr<RecordingBlitter>> fakes;
    for (int32_t i = 0; i < ConvertClass::BLITTER_COUNT; ++i) {
        fakes.push_back(std::make_unique<RecordingBlitter>(i, calls));
        Converter->Blitters[i] = fakes.back().get();
    }
    for (const Case& c : cases) {
        c.Techno->CloakState = c.CloakState;
        c.Techno->CloakStage = c.CloakStage;
        c.Techno->FlashCount = c.FlashCount;
        ObjectTypeClass::Clear_Voxel_Caches();
        for (const bool cached : {false, true}) {
            calls.clear();
            c.Techno->Draw_Voxel(Model, 0, 4, &Tank->VoxelImageCaches[0], Clip, At, Matrix, 1000, c.Suppress);
            ASSERT_EQ(calls.size(), 1u) << c.Name << (cached ? " cached" : "");
            EXPECT_EQ(calls[0].Slot, c.Slot) << c.Name << (cached ? " cached" : "");
            EXPECT_EQ(calls[0].Intensity, c.Intensity) << c.Name;
            EXPECT_EQ(calls[0].Depth, c.Techno->Depth_Adjust()) << c.Name;
            EXPECT_EQ(calls[0].Warp, c.Phase ? c.Techno->Phase_Frame() : 0) << c.Name;
        }
    }
    std::copy(kept.begin(), kept.end(), Converter->Blitters);
    warped.Remove_From_Map();
}

// A stranger's cloaked techno is not drawn at all, nor rendered into the
// cache.
TEST_F(TechnoVoxelDrawTest, FullyCloakedDrawsNothing)
{
    auto tank = World.Make(Tank, Crimson, 2, 2);
    tank->CloakState = 2;
    ASSERT_EQ(tank->Cloak_Visibility(false, nullptr), 5);
    ObjectTypeClass::VoxelImageCache& cache = Tank->VoxelImageCaches[0];
    Draw(*tank, 3, &cache, Model);
    EXPECT_EQ(Lit(), 0);
    EXPECT_EQ(cache.Count, 0);
}

// A sinking techno without a cut line takes its image's top as one on the
// first draw, which is whole; later draws show only what lies above it.
// Drawn on the composition surface nothing is cut.
TEST_F(TechnoVoxelDrawTest, SinkingTechnoIsCutFromItsSecondDraw)
{
    auto tank = World.Make(Tank, Azure, 2, 2);
    VoxelRenderRect rect;
    tank->Render_Voxel(rect, Model, Matrix, At, Clip, 0, 0x2800, 1000);
    const std::vector<unsigned> whole = Pixels();
    const int32_t top = At.Y + rect.YOffset;
    EXPECT_EQ(tank->ZAdjust, 0);

    Page.Fill(0);
    tank->IsSinking = true;
    tank->Render_Voxel(rect, Model, Matrix, At, Clip, 0, 0x2800, 1000);
    EXPECT_EQ(Pixels(), whole);
    EXPECT_NE(tank->ZAdjust, 0);

    Page.Fill(0);
    tank->Render_Voxel(rect, Model, Matrix, At, Clip, 0, 0x2800, 1000);
    EXPECT_EQ(Lit(), 0);
    const Point2D risen(At.X, At.Y - 10);
    tank->Render_Voxel(rect, Model, Matrix, risen, Clip, 0, 0x2800, 1000);
    EXPECT_EQ(Lowest_Row(), top - 1);

    static BSurface* composition = nullptr;
    composition = &Page;
    TechnoDrawRows.Composition_Surface = [] { return static_cast<Surface*>(composition); };
    Page.Fill(0);
    tank->Render_Voxel(rect, Model, Matrix, At, Clip, 0, 0x2800, 1000);
    EXPECT_EQ(Pixels(), whole);
}

// Measuring renders the section and tells its rectangle without drawing;
// an aircraft's part is half the size.
TEST_F(TechnoVoxelDrawTest, PlainSectionMeasuresWithoutDrawing)
{
    auto tank = World.Make(Tank, Azure, 2, 2);
    VoxelRenderRect measured;
    tank->Render_Voxel_Plain(measured, Model, Matrix, At, 0, true, 0x2800, Clip);
    EXPECT_EQ(Lit(), 0);
    EXPECT_GT(measured.Width, 0);
    EXPECT_GT(measured.Height, 0);

    VoxelRenderRect drawn;
    tank->Render_Voxel_Plain(drawn, Model, Matrix, At, 0, false, 0x2800, Clip);
    EXPECT_GT(Lit(), 0);
    EXPECT_EQ(drawn.Width, measured.Width);
    EXPECT_EQ(drawn.Height, measured.Height);
    EXPECT_EQ(drawn.XOffset, measured.XOffset);
    EXPECT_EQ(drawn.YOffset, measured.YOffset);

    Tank->ConsideredAircraft = true;
    VoxelRenderRect half;
    tank->Render_Voxel_Plain(half, Model, Matrix, At, 0, true, 0x2800, Clip);
    Tank->ConsideredAircraft = false;
    EXPECT_LT(half.Width, measured.Width);
    EXPECT_LT(half.Height, measured.Height);
}

}  // namespace
