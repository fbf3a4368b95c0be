// A building's animations by name variant, their pause and frame, fires and
// damage smoke, psychic detection, the frames it draws and its fogged copy.
#include "objects/effects/particle_system.h"
#include "objects/units/building.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "objects/core/detach.h"
#include "app/globals.h"
#include "foundation/countdown.h"
#include "graphics/blit/light_convert.h"
#include "graphics/color/palette.h"
#include "graphics/convert_helpers.h"
#include "graphics/shape/color_scheme.h"
#include "graphics/surface/bsurface.h"
#include "graphics/voxel/slope_matrices.h"
#include "foundation/dir_struct.h"
#include "display/drawing_surface.h"
#include "graphics/shape/shape.h"
#include "graphics/shape/shape_writer.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "map/map_rows.h"
#include "map/objects/fogged_object.h"
#include "objects/core/game_flags.h"
#include "objects/core/object_rows.h"
#include "objects/core/techno_draw_rows.h"
#include "objects/effects/anim.h"
#include "rules/anim_type.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {

// Puts real buildings into a small test world, changes fields of their types or states by hand,
// runs one step of the animation, fire, detection or drawing code, and reads back what it left.
// The fixture copies the type fields that several tests change and restores them afterwards; a
// test that changes other fields puts them back itself. Drawing is checked in two ways: a hook in
// TechnoDraws writes down frame numbers, and PixelPage renders to memory and returns the lit
// pixels. Buildings made through Put belong to the fixture, which deletes them before it restores
// the types and hooks.
constexpr int32_t ACTIVE = 3;
// A second slot beside ACTIVE, for tests that need two animations at once and must see how one
// slot affects the other.
constexpr int32_t ACTIVE_TWO = 4;

// strncpy leaves no terminator when the name fills the space it is given, so the last byte is set
// by hand. For a shorter name it fills the rest with zeros, which wipes out the name an earlier
// case left in the field.
void Name(char (&field)[BuildingAnimRecord::NAME_SIZE], const char* name)
{
    std::strncpy(field, name, BuildingAnimRecord::NAME_SIZE - 1);
    field[BuildingAnimRecord::NAME_SIZE - 1] = '\0';
}

// An empty slot gives an empty string, so a case table can say "nothing shown" with "" and compare
// it like a name.
const char* Anim_Of(const AnimClass* anim)
{
    return anim != nullptr && anim->Type != nullptr ? anim->Type->IniName : "";
}

// Counts the entries in use, because the array can have gaps: fires at indices 0 and 2 leave index
// 1 null and count as 2.
int32_t Fires(const BuildingClass& building)
{
    int32_t count = 0;
    for (const AnimClass* fire : building.FireAnims) {
        count += fire != nullptr ? 1 : 0;
    }
    return count;
}

// Shared by the hook and the tests, since Record_Frame is a free function with no state of its
// own. It only grows while drawing, so it has to be cleared before each draw that is to be
// compared.
std::vector<int32_t> Frames;
// Put into TechnoDraws.Shape in place of real drawing. It paints nothing and keeps only the frame
// number, in call order, so a test can compare both which frames were drawn and their sequence.
void Record_Frame(Surface*, ConvertClass*, const ShapeFile*, int32_t frame, const Point2D*, const TRect<int>*,
                  ShapeFlags, const uint8_t*, int32_t, int32_t, int32_t, const ShapeFile*, int32_t, int32_t, int32_t)
{
    Frames.push_back(frame);
}

// A 16-bit page that drawings go to, the house's converter over a palette
// whose index i is red i & 31 and green i >> 5.
class PixelPage {
public:
    // Swaps the house's converter and the global drawing surface for its own and remembers the old
    // ones. Both are global state, so everything drawn while the page lives goes to it, and pages
    // that overlap would have to end in reverse order.
    PixelPage(TestWorld& world, HouseClass& house)
        : Scheme(*ColorSchemes[house.ColorSchemeIndex])
    {
        Use_565();
        for (int i = 0; i < 256; ++i) {
            // The shifts put both numbers into the bits that 5-6-5 keeps, so nothing is lost on
            // the way to a pixel. Index 37 gives red 5 << 3 = 40 and green 1 << 2 = 4, which come
            // out again as 5 and 1.
            Palette[i] = RGBClass(uint8_t((i & 31) << 3), uint8_t((i >> 5) << 2), 0);
        }
        Converter = std::make_unique<LightConvertClass>(Palette, Palette, Page, -1, 0, 0, false, nullptr, 1);
        KeptConverter = Scheme.Converter;
        // The scheme gets a bare pointer; the unique_ptr here stays the owner.
        Scheme.Converter = Converter.get();
        KeptSurface = DrawingSurface;
        DrawingSurface = &Page;
        Build_Slope_Matrices();
        ObjectTypeClass::Clear_Voxel_Caches();
        // Neutral depth and alpha rings over the page.
        world.Draw_Cells(TRect<int32_t>(0, 0, 1, 1), Page);
        // Drawing the cells has painted on the page, so it is blacked out again before lit pixels
        // are counted.
        Clear();
    }
    // Must put the old pointers back before the members go, which the destructor's body does:
    // afterwards the page and converter are gone and the globals would point at freed memory.
    ~PixelPage()
    {
        DrawingSurface = KeptSurface;
        Scheme.Converter = KeptConverter;
    }
    void Clear() { Page.Fill(0); }
    // Every pixel that is not black, row by row.
    std::vector<unsigned> Lit()
    {
        // Keeps colours but not positions, so two pictures that differ only by a shift compare
        // equal. Zero means untouched: a drawn pixel that comes out black is left out, which is
        // why a shadow over the black page adds nothing.
        std::vector<unsigned> lit;
        for (int32_t y = 0; y < Page.Get_Height(); ++y) {
            for (int32_t x = 0; x < Page.Get_Width(); ++x) {
                if (const unsigned pixel = Page.Get_Pixel(Point2D(x, y))) {
                    lit.push_back(pixel);
                }
            }
        }
        return lit;
    }
    // The building drawn at the page's middle on a black page.
    std::vector<unsigned> Draw(BuildingClass& building)
    {
        Clear();
        building.Draw_It(Point2D(80, 60), TRect<int32_t>(0, 0, 160, 120));
        return Lit();
    }

private:
    // Page and Palette stand before Converter so that they outlive it, as members are destroyed in
    // reverse order.
    BSurface Page{160, 120, 2};
    PaletteClass Palette;
    std::unique_ptr<LightConvertClass> Converter;
    ColorScheme& Scheme;
    LightConvertClass* KeptConverter = nullptr;
    Surface* KeptSurface = nullptr;
};

class BuildingAnimTest : public ::testing::Test {
protected:
    // The world is checked before the types, so a failed load reports its own error and not just a
    // null type. After a fatal failure here the test body is skipped.
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        ASSERT_TRUE(Power && Yard && Turret && Azure && Crimson && Scen != nullptr && Rules != nullptr);
        // The whole record array is copied, so a test may change names, flags and offsets of any
        // slot of POWER without restoring them itself.
        std::memcpy(KeptAnims, Power->Anims, sizeof(KeptAnims));
        std::memcpy(KeptFires, Power->DamageFireOffset, sizeof(KeptFires));
        KeptRadius = Power->PsychicDetectionRadius;
        KeptExtra = Power->ExtraDamageStage;
        Fire3 = new AnimTypeClass("FIRE3");
        Frames.clear();
    }
    void TearDown() override
    {
        // Buildings go first, while the types they refer to are still there. Fire3 follows,
        // because the buildings' fires may be of that type.
        for (BuildingClass* building : Made) {
            delete building;
        }
        delete Fire3;
        std::memcpy(Power->Anims, KeptAnims, sizeof(KeptAnims));
        std::memcpy(Power->DamageFireOffset, KeptFires, sizeof(KeptFires));
        Power->PsychicDetectionRadius = KeptRadius;
        Power->ExtraDamageStage = KeptExtra;
        // Takes Record_Frame out again, so a test that installs it need not do so.
        TechnoDraws = TechnoDrawCalls();
        World.Set_Player(nullptr);
        GameActive = false;
    }

    BuildingClass* Put(BuildingTypeClass* type, HouseClass* house, int32_t col, int32_t row)
    {
        auto* building = new BuildingClass(type, house);
        const Cell cell = World.At(col, row);
        // As a scenario's line sets it down: the ground is not asked.
        ScenarioInitScope scenario;
        // A cell is 256 units wide and 128 is its middle, so cell X 10 becomes 10 * 256 + 128 =
        // 2688. This is EXPECT because a fatal assertion needs a function that returns void; a
        // building that fails to be placed is still recorded and deleted.
        EXPECT_TRUE(building->Place_On_Map(Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128, 0), 0));
        // From here the fixture owns the building. A test that deletes one itself must also take
        // it out of Made, or TearDown would delete it twice.
        Made.push_back(building);
        return building;
    }

    // Declared before the pointers below because members are initialised in order of declaration
    // and those are looked up in it.
    TestWorld World{"tiny"};
    BuildingTypeClass* Power = World.Type<BuildingTypeClass>("POWER");
    BuildingTypeClass* Yard = World.Type<BuildingTypeClass>("YARD");
    BuildingTypeClass* Turret = World.Type<BuildingTypeClass>("TURRET");
    HouseClass* Azure = World.House("Azure");
    HouseClass* Crimson = World.House("Crimson");
    // The type's fields the tests change.
    BuildingAnimRecord KeptAnims[BuildingTypeClass::ANIM_COUNT];
    Point2D KeptFires[BuildingTypeClass::DAMAGE_FIRE_COUNT];
    int32_t KeptRadius = 0;
    bool KeptExtra = false;
    AnimTypeClass* Fire3 = nullptr;
    std::vector<BuildingClass*> Made;
};

// ---- Slots ----

TEST_F(BuildingAnimTest, ASlotShowsItsNameVariantAndAnEmptyNameNothing)
{
    struct Case {
        const char* Normal;
        const char* Damaged;
        bool Hurt;
        const char* Shown;
    };
    const Case cases[] = {
        {"SMOKE", "EXPSMALL", false, "SMOKE"},
        {"SMOKE", "EXPSMALL", true, "EXPSMALL"},
        // No falling back to the normal name when hurt.
        {"SMOKE", "", true, ""},
        {"", "EXPSMALL", false, ""},
        {"NOSUCHANIM", "", false, ""},
    };
    BuildingClass* power = Put(Power, Azure, 10, 10);
    for (const Case& c : cases) {
        Name(Power->Anims[ACTIVE].Anim, c.Normal);
        Name(Power->Anims[ACTIVE].Damaged, c.Damaged);
        // Passing -2 clears every slot. Without it, a case that should show nothing would still
        // find the animation of the case before it.
        power->Remove_Anim(-2);
        // One point of strength counts as damaged; the type's own strength is full health.
        power->Strength = c.Hurt ? 1 : Power->Strength;
        power->Play_Slot(ACTIVE);
        EXPECT_STREQ(Anim_Of(power->AnimSlots[ACTIVE]), c.Shown) << c.Normal << "/" << c.Damaged << " " << c.Hurt;
    }
    // Occupants pick the garrisoned name, unless hurt.
    Name(Power->Anims[ACTIVE].Garrisoned, "EXPSMALL");
    Name(Power->Anims[ACTIVE].Damaged, "SMOKE");
    power->Occupants.Add(nullptr);
    EXPECT_STREQ(power->Anim_Name(ACTIVE, false), "EXPSMALL");
    EXPECT_STREQ(power->Anim_Name(ACTIVE, true), "SMOKE");
    // Takes the null occupant out again before the building is deleted.
    power->Occupants.Clear();
}

TEST_F(BuildingAnimTest, PoweredAnimationsOfAnInactiveBuildingStartPaused)
{
    BuildingClass* power = Put(Power, Azure, 10, 10);
    Name(Power->Anims[ACTIVE].Anim, "SMOKE");
    Name(Power->Anims[ACTIVE_TWO].Anim, "SMOKE");
    Power->Anims[ACTIVE].Powered = true;
    Power->Anims[ACTIVE_TWO].Powered = false;
    // Set before the slots are played, because the pause is decided when an animation starts. Both
    // slots get the same animation, so only the Powered flag can make the difference.
    power->AnimsActive = false;
    power->Play_Slot(ACTIVE);
    power->Play_Slot(ACTIVE_TWO);
    ASSERT_NE(power->AnimSlots[ACTIVE], nullptr);
    EXPECT_TRUE(power->AnimSlots[ACTIVE]->IsPaused);
    EXPECT_FALSE(power->AnimSlots[ACTIVE_TWO]->IsPaused);
    // A slot started on a stopped building holds its animation without attaching it to the
    // building.
    EXPECT_EQ(power->AnimSlots[ACTIVE]->AttachedTo, nullptr);

    power->AnimsActive = true;
    // Playing a filled slot again replaces its animation, so the new one picks up the changed
    // state without Remove_Anim.
    power->Play_Slot(ACTIVE);
    EXPECT_FALSE(power->AnimSlots[ACTIVE]->IsPaused);
    EXPECT_EQ(power->AnimSlots[ACTIVE]->AttachedTo, power);
}

TEST_F(BuildingAnimTest, ReplacingASlotKeepsItsFrameAndANewDamageStateRemakesEverySlot)
{
    BuildingClass* power = Put(Power, Azure, 10, 10);
    Name(Power->Anims[ACTIVE].Anim, "SMOKE");
    Name(Power->Anims[ACTIVE].Damaged, "EXPSMALL");
    power->Play_Slot(ACTIVE);
    AnimClass* first = power->AnimSlots[ACTIVE];
    ASSERT_NE(first, nullptr);
    // Any stage a fresh animation would not start at will do; it shows that the replacement
    // carries on where the old one was.
    first->Stage = 7;
    // Counted with the slot already filled, so a replacement that makes one and deletes one leaves
    // the number level.
    const int32_t anims = AnimList.Count();

    power->Play_Anim("SMOKE", ACTIVE, false);
    ASSERT_NE(power->AnimSlots[ACTIVE], first);
    EXPECT_EQ(power->AnimSlots[ACTIVE]->Stage, 7);
    EXPECT_EQ(AnimList.Count(), anims) << "the old one is deleted";

    // Another slot played in the damaged state turns this one too.
    power->Play_Anim("SMOKE", ACTIVE_TWO, true);
    EXPECT_TRUE(power->AnimStateDamaged);
    EXPECT_STREQ(Anim_Of(power->AnimSlots[ACTIVE]), "EXPSMALL");
    EXPECT_EQ(power->AnimSlots[ACTIVE]->Stage, 7);

    power->Remove_Anim(-2);
    for (const AnimClass* anim : power->AnimSlots) {
        EXPECT_EQ(anim, nullptr);
    }
    // The count was taken with one slot filled. With all slots cleared the total is one below it,
    // however many animations came and went in between.
    EXPECT_EQ(AnimList.Count(), anims - 1);
}

// A slot animation that runs out (one pass of a type without loops) ends
// itself: its slot lets go of it, and playing the slot again makes a new one.
TEST_F(BuildingAnimTest, ASlotAnimationThatEndsLeavesItsSlot)
{
    // One of a building whose animations are stopped is attached to
    // nothing: its end reaches the building all the same.
    for (const bool active : {true, false}) {
        SCOPED_TRACE(active ? "attached" : "not attached");
        BuildingClass* power = Put(Power, Azure, 10, 10);
        Name(Power->Anims[ACTIVE].Anim, "SMOKE");
        power->AnimsActive = active;
        power->Play_Slot(ACTIVE);
        AnimClass* const anim = power->AnimSlots[ACTIVE];
        ASSERT_NE(anim, nullptr);
        ASSERT_EQ(anim->AttachedTo, active ? power : nullptr);
        anim->Un_Init();
        // Checked before the dead objects are deleted: the slot has to let go at Un_Init, or it
        // would point at freed memory after the next line.
        EXPECT_EQ(power->AnimSlots[ACTIVE], nullptr);
        Delete_Dead_Objects();
        power->Play_Slot(ACTIVE);
        EXPECT_NE(power->AnimSlots[ACTIVE], nullptr);
        // The second pass uses the same cell, so the first building has to leave it. It stays in
        // Made and is deleted with the rest.
        power->Remove_From_Map();
    }
}

// ---- Fires ----

TEST_F(BuildingAnimTest, DamageSmokesAndARepairAboveYellowPutsOutEveryFire)
{
    BuildingClass* power = Put(Power, Azure, 10, 10);
    // Points 0 and 2 are set with a gap between them, so the test can tell that each fire sits at
    // the index of its own point and is not packed to the front.
    Power->DamageFireOffset[0] = Point2D(10, 4);
    Power->DamageFireOffset[2] = Point2D(-6, 8);
    power->Strength = 1;
    power->Update_Damage_Look();
    EXPECT_TRUE(power->ShowsDamage);
    EXPECT_EQ(Fires(*power), 2);
    EXPECT_NE(power->FireAnims[0], nullptr);
    EXPECT_NE(power->FireAnims[2], nullptr);
    // Adds to the smoke already burning: 2 + 3 = 5. The repair below then has to put out both
    // kinds.
    power->Make_Fires(3, false);
    EXPECT_EQ(Fires(*power), 5);

    power->Restore_Full_Strength();
    EXPECT_FALSE(power->ShowsDamage);
    EXPECT_EQ(Fires(*power), 0);

    // Spawned again while hurt, the smoke comes back over the set points.
    power->Strength = 1;
    power->Update_Damage_Look();
    power->Spawn_Fire_Anims();
    // Still 2 and not 4: Update_Damage_Look has already lit both points, and spawning again does
    // not double them.
    EXPECT_EQ(Fires(*power), 2);
}

TEST_F(BuildingAnimTest, FiresKeepOffTheOuterRingOfAFoundationAtLeastThreeWide)
{
    struct Case {
        BuildingTypeClass* Type;
        int32_t Fires;
        // The fire's cell from the top-left cell.
        int32_t X, Y;
    };
    const Case cases[] = {
        {Turret, 0, 0, 0},  // one row high: no fire
        {Power, 8, 0, 0},   // two wide and high: the first cell, not a backward draw
        {Yard, 8, 1, 1},    // three: the middle cell
    };
    for (const Case& c : cases) {
        BuildingClass* building = Put(c.Type, Azure, 10, 10);
        // Asks for more than will be made, so the eight in the table are the upper limit at work.
        building->Make_Fires(12, false);
        EXPECT_EQ(Fires(*building), c.Fires) << c.Type->IniName;
        const Cell corner = building->Top_Left_Cell();
        for (const AnimClass* fire : building->FireAnims) {
            if (fire != nullptr) {
                EXPECT_EQ(Cell_Of(fire->Center_Coord()), Cell(corner.X + c.X, corner.Y + c.Y)) << c.Type->IniName;
            }
        }
        // Holds for the turret as well, which got no fire at all.
        EXPECT_TRUE(building->SurvivorsReleased);
        // The next case uses the same cell, so this building goes now and is dropped from Made.
        delete building;
        Made.pop_back();
    }
}

TEST_F(BuildingAnimTest, FiresLeaveTheirSurvivorsToTheirOwnerAndMakeNoParticles)
{
    static int32_t survivors;
    // A static can be used in the lambda without a capture, but it keeps its value if the test is
    // repeated in one run, so it is reset by hand.
    survivors = 0;
    BuildingAnimRows.Create_Survivors = [](BuildingClass&) { ++survivors; };
    BuildingClass* power = Put(Power, Azure, 10, 10);
    const int32_t systems = ParticleSystemList.Count();
    power->Make_Fires(1, false);
    power->Make_Fires(1, true);
    // Two calls let the survivors out once, while both add their fire.
    EXPECT_EQ(survivors, 1);
    EXPECT_EQ(Fires(*power), 2);
    // The flames are the animations alone.
    EXPECT_EQ(ParticleSystemList.Count(), systems);
    // Puts the default rows back here, as TearDown does not touch them. The next check shows that
    // the default table has no row left empty.
    BuildingAnimRows = BuildingAnimStepRows();
    EXPECT_TRUE(Building_Anim_Missing_Rows().empty());
}

// ---- Psychic detection ----

TEST_F(BuildingAnimTest, PsychicDetectorsSeeWithinTheirRadius)
{
    // Two cells are 2 * 256 = 512 units. The first two cases lie on either side of that edge: 512
    // is still seen, 530 is not.
    Power->PsychicDetectionRadius = 2;
    World.Set_Player(Azure);
    BuildingClass* detector = Put(Power, Azure, 10, 10);
    const Coordinate centre = detector->Center_Coord();
    auto tank = World.Make_Unit(World.Type<UnitTypeClass>("TANK"), Crimson, 4, 6);
    auto friendly = World.Make_Unit(World.Type<UnitTypeClass>("TANK"), Azure, 5, 6);
    ASSERT_TRUE(tank && friendly);
    // Moved by hand for the queries, put back before they leave the map.
    const Coordinate tank_at = tank->Coord;
    const Coordinate friendly_at = friendly->Coord;
    struct Case {
        int32_t Dx, Dy, Dz;
        bool Detects;
    };
    const Case cases[] = {
        {512, 0, 0, true},
        {530, 0, 0, false},
        {300, 400, 0, true},   // 500
        {0, 300, 450, false},  // 540, up and along
    };
    for (const Case& c : cases) {
        // On the centre of a cell, so the cell's centre tells the same.
        tank->Coord = Coordinate(centre.X + c.Dx, centre.Y + c.Dy, centre.Z + c.Dz);
        EXPECT_EQ(BuildingClass::Psychic_Detects(*tank), c.Detects) << c.Dx << "," << c.Dy << "," << c.Dz;
    }

    // Far away, but heading into range: its path shows, its cell does not.
    tank->Coord = Coordinate(centre.X + 2560, centre.Y, centre.Z);
    tank->Destination = TheMap.Cell_At_Coord(Coordinate(centre.X + 300, centre.Y, centre.Z));
    EXPECT_TRUE(BuildingClass::Psychic_Detects(*tank));
    EXPECT_FALSE(BuildingClass::Psychic_Detects_Cell(*tank));
    tank->Destination = nullptr;

    tank->Coord = centre;
    EXPECT_TRUE(BuildingClass::Psychic_Detects_Cell(*tank));
    detector->IsPowered = false;
    EXPECT_FALSE(BuildingClass::Psychic_Detects_Cell(*tank)) << "a detector off line";
    detector->IsPowered = true;
    friendly->Coord = centre;
    // The unit stands on the detector's very centre, so distance cannot be the reason; it belongs
    // to the detector's own house.
    EXPECT_FALSE(BuildingClass::Psychic_Detects(*friendly));
    tank->Coord = tank_at;
    friendly->Coord = friendly_at;
}

// ---- Drawing ----

// Pictures of `frames` empty frames, half of them shadows.
std::unique_ptr<ShapeFile> Picture(int32_t frames, std::vector<uint8_t>& bytes)
{
    // The images have a size but no pixels, which is enough where only frame numbers are compared.
    // The shape is built on the caller's byte vector, so the caller keeps both for as long as the
    // type uses the picture.
    const std::vector<ShapeFrameImage> images(size_t(frames), ShapeFrameImage{.X = 0, .Y = 0, .Width = 4, .Height = 4});
    EXPECT_TRUE(Build_Shape_Image(8, 8, images, bytes));
    return std::make_unique<ShapeFile>(bytes.data(), int32_t(bytes.size()));
}

TEST_F(BuildingAnimTest, TheDrawnFramesFollowDamageDoorAndBuildUp)
{
    BuildingClass* power = Put(Power, Azure, 10, 10);
    std::vector<uint8_t> body_bytes;
    std::vector<uint8_t> door_bytes;
    // Whole, damaged, extra damaged; two door stages in two rows.
    const auto body = Picture(6, body_bytes);
    const auto door = Picture(8, door_bytes);
    ShapeFile* const kept_image = Power->Image;
    const BuildingTypeClass::Picture kept_door = Power->TheaterArt[BuildingTypeClass::ART_DOOR];
    const int32_t kept_stages = Power->DoorStages;
    const bool kept_damaged_door = Power->DamagedDoor;
    Power->Image = body.get();
    Power->TheaterArt[BuildingTypeClass::ART_DOOR].Shape = door.get();
    Power->DoorStages = 2;
    Power->DamagedDoor = true;
    // From here Draw_It paints no shapes and only fills Frames.
    TechnoDraws.Shape = Record_Frame;

    struct Case {
        int32_t Strength;
        bool ExtraDamage;
        double DoorOpen;
        // Body and its shadow, door and its shadow.
        std::vector<int32_t> Frames;
    };
    const int32_t full = Power->Strength;
    // A shadow lies half the picture after its frame: 3 on for the body, 4 on for the door. At
    // half strength with the door open, the body is 1 with shadow 4; the door starts its damaged
    // row at 2, adds stage 1 for 3, and its shadow is 7. Extra damage moves the body to 2 but
    // leaves the door alone.
    const std::vector<Case> cases = {
        {full, false, 0, {0, 3, 0, 4}},
        {full, false, 1, {0, 3, 1, 5}},
        {full / 2, false, 1, {1, 4, 3, 7}},
        {1, false, 0, {1, 4, 2, 6}},
        {1, true, 0, {2, 5, 2, 6}},
    };
    // In mode 1 the building shows its own picture; mode 0, set further down, shows the build-up.
    power->CurrentMode = 1;
    power->TransitionA.Duration = 10;
    for (const Case& c : cases) {
        power->Strength = c.Strength;
        Power->ExtraDamageStage = c.ExtraDamage;
        // Position runs from 0 to the duration of 10, so the table's 0 and 1 mean shut and fully
        // open. Fully open shows stage 1, the last of the two.
        power->TransitionA.Position = c.DoorOpen * 10;
        power->TransitionA.State = c.DoorOpen > 0 ? TimedTransitionClass::DONE : TimedTransitionClass::IDLE;
        Frames.clear();
        power->Draw_It(Point2D(80, 60), TRect<int32_t>(0, 0, 160, 120));
        EXPECT_EQ(Frames, c.Frames) << c.Strength << " " << c.ExtraDamage << " " << c.DoorOpen;
        EXPECT_EQ(ObjectRows.Building_Frame(*power), c.Frames[0]);
    }
    EXPECT_EQ(ObjectRows.Building_Second_Image(*power), door.get());

    // Build-up: the build-up picture at the building's stage, held to its
    // last frame, and no door.
    const ShapeFile* buildup = Power->BuildupShape;
    ASSERT_NE(buildup, nullptr);
    power->CurrentMode = 0;
    power->Stage = 1000;
    EXPECT_EQ(power->Get_Image(), buildup);
    // The second half of the picture is shadows. With 20 frames the last body frame is 9 and its
    // shadow 19. The max keeps the result at 0 for a picture with fewer than two frames.
    const int32_t last = std::max(buildup->Get_Frame_Count() / 2, 1) - 1;
    Frames.clear();
    power->Draw_It(Point2D(80, 60), TRect<int32_t>(0, 0, 160, 120));
    EXPECT_EQ(Frames, (std::vector<int32_t>{last, last + buildup->Get_Frame_Count() / 2}));

    // Restored before body and door go out of scope, or the type would be left pointing at freed
    // pictures.
    Power->Image = kept_image;
    Power->TheaterArt[BuildingTypeClass::ART_DOOR] = kept_door;
    Power->DoorStages = kept_stages;
    Power->DamagedDoor = kept_damaged_door;
}

TEST_F(BuildingAnimTest, AWholeAndADamagedBuildingDrawTheirOwnPixels)
{
    BuildingClass* power = Put(Power, Azure, 10, 10);
    // 4 x 4 frames in an 8 x 8 box: whole in colour 5, damaged in 9, then
    // their shadows.
    std::vector<ShapeFrameImage> images;
    for (const uint8_t colour : {5, 9, 1, 1}) {
        images.push_back({.X = 0, .Y = 0, .Width = 4, .Height = 4, .Pixels = std::vector<uint8_t>(16, colour)});
    }
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(Build_Shape_Image(8, 8, images, bytes));
    ShapeFile picture(bytes.data(), int32_t(bytes.size()));
    ShapeFile* const kept_image = Power->Image;
    Power->Image = &picture;

    PixelPage page(World, *Azure);
    // Built up: its own picture, not the build-up's.
    power->CurrentMode = 1;
    const auto draw = [&](int32_t strength) {
        power->Strength = strength;
        return page.Draw(*power);
    };
    const std::vector<unsigned> whole = draw(Power->Strength);
    const std::vector<unsigned> damaged = draw(1);
    // Put back before the assertions: a failing ASSERT leaves the test at once, and the type would
    // keep a pointer to a local picture.
    Power->Image = kept_image;
    ASSERT_EQ(whole.size(), 16u);
    ASSERT_EQ(damaged.size(), 16u);
    EXPECT_EQ(whole, std::vector<unsigned>(16, whole[0])) << "one colour";
    EXPECT_EQ(damaged, std::vector<unsigned>(16, damaged[0]));
    // Reds 5 and 9 dimmed by the cell's light to 2 and 4.
    EXPECT_EQ(whole[0], 0x1000u) << std::hex << whole[0];
    EXPECT_EQ(damaged[0], 0x2000u) << std::hex << damaged[0];
}

TEST_F(BuildingAnimTest, AVoxelTurretDrawsTurnedByTheFacing)
{
    UnitTypeClass* tank = World.Type<UnitTypeClass>("TANK");
    ASSERT_NE(tank->TurretVoxel.Voxel, nullptr);
    BuildingClass* turret = Put(Turret, Azure, 10, 10);
    const ObjectTypeClass::VoxelModel kept = Turret->TurretVoxel;
    // Borrows the tank's turret model for the building type, and gives the old one back at the
    // end.
    Turret->TurretVoxel = tank->TurretVoxel;
    PixelPage page(World, *Azure);
    Turret->TurretAnimIsVoxel = true;
    turret->BodyFacing.Set_Immediate(DirStruct(0));
    // Draw_Voxel_Parts is called directly here, without the clearing that the page's Draw does.
    page.Clear();
    turret->Draw_Voxel_Parts(Point2D(80, 60), TRect<int32_t>(0, 0, 160, 120));
    const size_t voxel_pixels = page.Lit().size();
    EXPECT_GT(voxel_pixels, 0u);
    const std::vector<unsigned> north = page.Draw(*turret);
    // Facings span 16 bits for a full turn, so 0x4000 is a quarter turn from 0.
    turret->BodyFacing.Set_Immediate(DirStruct(0x4000));
    const std::vector<unsigned> east = page.Draw(*turret);
    EXPECT_GE(north.size(), voxel_pixels) << "the picture, then the turret over it";
    EXPECT_NE(north, east);
    Turret->TurretAnimIsVoxel = false;
    Turret->TurretVoxel = kept;
}

TEST_F(BuildingAnimTest, FirePixelOffsetFallsBackToTheTurretAnimation)
{
    BuildingClass* turret = Put(Turret, Azure, 10, 10);
    const Point2D kept = Turret->PrimaryFirePixelOffset;
    const BuildingAnimRecord record = Turret->Anims[9];
    Turret->Anims[9].X = 5;
    Turret->Anims[9].Y = -9;
    // As a signed word 0xFDFF is -513. When both halves hold it, the offset counts as not set and
    // the one in animation record 9 is used; with one half different, the pair is returned as it
    // is, -513 included.
    Turret->PrimaryFirePixelOffset = Point2D(int16_t(0xFDFF), int16_t(0xFDFF));
    EXPECT_EQ(turret->Fire_Pixel_Offset(), Point2D(5, -9));
    Turret->PrimaryFirePixelOffset = Point2D(int16_t(0xFDFF), 3);
    EXPECT_EQ(turret->Fire_Pixel_Offset(), Point2D(int16_t(0xFDFF), 3)) << "one word set";
    Turret->PrimaryFirePixelOffset = kept;
    Turret->Anims[9] = record;
}

// ---- Fog ----

TEST_F(BuildingAnimTest, AFoggedCopyIsMadeOnceTheWholeFoundationIsFogged)
{
    BuildingClass* power = Put(Power, Azure, 10, 10);
    Name(Power->Anims[ACTIVE].Anim, "SMOKE");
    power->Play_Slot(ACTIVE);
    const Cell corner = power->Top_Left_Cell();
    DynamicVectorClass<FoggedObjectClass*> list;
    // The fourth cell of the two by two foundation is kept apart so that it can be fogged last.
    // The flags are set by hand, and the copy is asked for before and after.
    CellClass& last = *TheMap[Cell(corner.X + 1, corner.Y + 1)];
    const Cell cells[] = {corner, Cell(corner.X + 1, corner.Y), Cell(corner.X, corner.Y + 1)};
    for (const Cell& cell : cells) {
        TheMap[cell]->Flags2 |= CELL2_FOGGED_OBJECTS;
    }
    MapRows.Fog_Building(*power, last, list);
    EXPECT_EQ(list.Count(), 0) << "one cell still clear";

    last.Flags2 |= CELL2_FOGGED_OBJECTS;
    MapRows.Fog_Building(*power, last, list);
    ASSERT_EQ(list.Count(), 1);
    FoggedObjectClass* image = list[0];
    EXPECT_EQ(image->Kind, RTTI_BUILDING);
    EXPECT_EQ(image->Owner, Azure);
    EXPECT_EQ(image->Coord, power->Coord);
    EXPECT_TRUE(image->Visible);
    EXPECT_EQ(power->HasFoggedImage, 1);
    // One record for the building itself, then one for the animation playing in its slot.
    ASSERT_EQ(image->DrawRecords.Count(), 2);
    EXPECT_EQ(image->First_Type(), static_cast<ObjectTypeClass*>(Power));
    EXPECT_EQ(image->DrawRecords[0].Frame, power->Shape_Frame());
    EXPECT_EQ(image->DrawRecords[1].Type, static_cast<ObjectTypeClass*>(power->AnimSlots[ACTIVE]->Type));
    EXPECT_NE(FoggedObjects.ID(image), -1);

    delete image;
    EXPECT_EQ(power->HasFoggedImage, 0) << "the image went";
    for (const Cell& cell : cells) {
        TheMap[cell]->Flags2 &= ~CELL2_FOGGED_OBJECTS;
    }
    last.Flags2 &= ~CELL2_FOGGED_OBJECTS;
}

}  // namespace

// ---- Rows ----

TEST_F(BuildingAnimTest, PreviewColourIsTheOwnersForAShownBuilding)
{
    BuildingClass* azure = Put(Power, Azure, 10, 10);
    BuildingClass* crimson = Put(Power, Crimson, 14, 10);
    uint16_t azure_colour = 0;
    uint16_t crimson_colour = 0;
    ASSERT_TRUE(MapRows.Preview_Building_Color(*azure, azure_colour));
    ASSERT_TRUE(MapRows.Preview_Building_Color(*crimson, crimson_colour));
    EXPECT_NE(azure_colour, crimson_colour);
    uint16_t colour = 0;
    // The fixture does not save this flag, so it is cleared again below.
    Power->InvisibleInGame = true;
    EXPECT_FALSE(MapRows.Preview_Building_Color(*azure, colour));
    Power->InvisibleInGame = false;
    azure->InLimbo = true;
    EXPECT_FALSE(MapRows.Preview_Building_Color(*azure, colour));
    // The building never left the map, so the flag is put right before TearDown deletes it.
    azure->InLimbo = false;
}

TEST_F(BuildingAnimTest, APsiWarningOverAShroudedCellIsHidden)
{
    auto* type = new AnimTypeClass("PSIWARN");
    type->PsiWarning = true;
    const Cell cell = World.At(6, 6);
    auto* warning = new AnimClass(type, Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128, 0), 0, 1,
                                  AnimClass::DEFAULT_FLAGS, 0);
    // Marks a block of five by five cells around the warning, so the result does not hang on which
    // of the nearby cells are looked at.
    const auto mark = [&](bool mapped) {
        for (int32_t dy = -2; dy <= 2; ++dy) {
            for (int32_t dx = -2; dx <= 2; ++dx) {
                uint32_t& flags = TheMap[Cell(cell.X + dx, cell.Y + dy)]->Flags;
                flags = mapped ? flags | CELL_MAPPED : flags & ~CELL_MAPPED;
            }
        }
    };
    mark(false);
    EXPECT_TRUE(AnimRows.Psi_Warning_Hidden(*warning));
    mark(true);
    EXPECT_FALSE(AnimRows.Psi_Warning_Hidden(*warning));
    mark(false);
    // The animation goes before the type it points to.
    delete warning;
    delete type;
}
