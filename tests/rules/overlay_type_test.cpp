/*
 * Exercises the overlay type from INI text to saved bytes: field defaults, land and armour,
 * pictures fetched on reading, at theater set-up or on demand, radar colour, drawing, object
 * creation and the checksum. A test typically passes a section through Read_Type, which finds or
 * makes the type in the shared registry, and then checks fields or compares Saved bytes and CRC_Of
 * values. Several tests count on the registry being empty at their start, because the first type
 * made takes index 0. OverlayRows and Scen are reset by the fixture's destructor, while the
 * drawing test puts its own globals back.
 */
#include "rules/overlay_type.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "display/drawing_surface.h"
#include "display/tactical.h"
#include "foundation/byte_order.h"
#include "graphics/blit/convert.h"
#include "graphics/convert_helpers.h"
#include "graphics/shape/shape.h"
#include "graphics/surface/bsurface.h"
#include "map/theater/theater_type.h"
#include "map/map_fixture.h"
#include "rules/anim_type.h"
#include "rules/type_art_fixture.h"
#include "rules/type_fixture.h"
#include "scenario/scenario.h"

namespace {

// A colour as numbers, to compare and print.
std::vector<int> Parts(const RGBClass& colour)
{
    return {colour.Red, colour.Green, colour.Blue};
}

class OverlayTypeTest : public RulesTypeTest {
protected:
    // Runs even when a failed ASSERT leaves a test body early, so a replaced row or a Scen
    // pointing at a test's local scenario does not reach the next test.
    ~OverlayTypeTest() override
    {
        OverlayRows = OverlayTypeRows{};
        Scen = nullptr;
    }

    // The section in the text must carry the same name as id, or Read answers false. EXPECT is
    // used because ASSERT needs a function that returns void.
    static OverlayTypeClass& Read_Type(const char* id, const std::string& text)
    {
        OverlayTypeClass* const type = OverlayTypeClass::Find_Or_Make(id);
        EXPECT_NE(type, nullptr);
        EXPECT_TRUE(Read(*type, text));
        return *type;
    }
};

// A shape of 1 x 1 frames laid out by hand: the 8-byte file header, 24-byte
// frame headers with the radar colour at bytes 12 to 14 and the pixel's
// offset at byte 20, then one pixel per frame.
Bytes Radar_Shape(const std::vector<RGBClass>& colours)
{
    const uint16_t count = uint16_t(colours.size());
    Bytes out;
    // The file header is four 16-bit words: a zero, the 1 x 1 size and the frame count.
    Append_LE16(out, 0);
    Append_LE16(out, 1);
    Append_LE16(out, 1);
    Append_LE16(out, count);
    for (size_t i = 0; i < colours.size(); ++i) {
        // The position and size words fill bytes 0 to 7 and four zeros bytes 8 to 11, which puts
        // the colour at 12; five more zeros bring the offset to byte 20.
        Append_LE16(out, 0);
        Append_LE16(out, 0);
        Append_LE16(out, 1);
        Append_LE16(out, 1);
        out.insert(out.end(), {0, 0, 0, 0});
        out.insert(out.end(), {colours[i].Red, colours[i].Green, colours[i].Blue});
        out.insert(out.end(), {0, 0, 0, 0, 0});
        // Pixels start after all the headers: with two frames, 8 + 24 * 2 = 56, so frame 0 points
        // at byte 56 and frame 1 at 57.
        Append_LE32(out, uint32_t(8 + 24 * count + i));
    }
    for (size_t i = 0; i < colours.size(); ++i) {
        out.push_back(uint8_t(i + 1));
    }
    return out;
}

// One type is left at its defaults and a second sets nearly every key to something else, so a key
// that is not read shows up as a default value.
TEST_F(OverlayTypeTest, DefaultsKeysAndASecondReadChangeNothing)
{
    OverlayTypeClass& plain = *OverlayTypeClass::Find_Or_Make("PLAIN");
    EXPECT_EQ(plain.ArrayIndex, 0);
    EXPECT_EQ(plain.Land, LAND_CLEAR);
    EXPECT_EQ(plain.DamageLevels, 1);
    EXPECT_EQ(plain.Strength, 1);
    EXPECT_TRUE(plain.NoUseTileLandType && plain.DrawFlat);
    EXPECT_FALSE(plain.Wall || plain.Xelorite || plain.Crate || plain.DemandLoad || plain.IsARock);
    EXPECT_TRUE(plain.RadarInvisible && plain.Insignificant);
    EXPECT_FALSE(plain.Selectable);
    // Both spellings of none give null and make no type, which is why WALL below still gets index
    // 1.
    EXPECT_EQ(OverlayTypeClass::Find_Or_Make("NONE"), nullptr);
    EXPECT_EQ(OverlayTypeClass::Find_Or_Make("<none>"), nullptr);
    // The look-up ignores case, and both an unknown name and a null one answer -1.
    EXPECT_EQ(OverlayTypeClass::From_Name("plain"), 0);
    EXPECT_EQ(OverlayTypeClass::From_Name("NOSUCH"), -1);
    EXPECT_EQ(OverlayTypeClass::From_Name(nullptr), -1);
    // The list is the single cell offset (0, 0), closed by the end mark (0x7FFF, 0x7FFF).
    const Cell* const cells = plain.Occupy_List();
    EXPECT_EQ(cells[0], Cell(0, 0));
    EXPECT_EQ(cells[1], Cell(0x7FFF, 0x7FFF));

    // DamageLevels comes from the art section, found through Image=GAWALL and not through the
    // type's own name WALL.
    const ArtText art("[GAWALL]\nDamageLevels=3\nDemandLoad=no\n");
    const std::string text =
        "[WALL]\nImage=GAWALL\nLand=Wall\nStrength=300\nWall=yes\nCrate=yes\nCrateTrigger=yes\nExplodes=yes\n"
        "Overrides=yes\nCellAnim=SPARKLE\nNoUseTileLandType=no\nIsVeinholeMonster=yes\nIsVeins=yes\n"
        "ChainReaction=yes\nDrawFlat=no\nIsARock=yes\nIsRubble=yes\nCrushable=yes\n";
    OverlayTypeClass& wall = Read_Type("WALL", text);
    EXPECT_EQ(wall.ArrayIndex, 1);
    EXPECT_EQ(wall.Land, LAND_WALL);
    EXPECT_EQ(wall.Strength, 300);
    EXPECT_EQ(wall.DamageLevels, 3);
    EXPECT_TRUE(wall.Wall && wall.Crate && wall.CrateTrigger && wall.Explodes && wall.Overrides);
    EXPECT_TRUE(wall.IsVeinholeMonster && wall.IsVeins && wall.ChainReaction && wall.IsARock && wall.IsRubble);
    EXPECT_TRUE(wall.Crushable);
    EXPECT_FALSE(wall.NoUseTileLandType || wall.DrawFlat || wall.DemandLoad);
    ASSERT_NE(wall.CellAnim, nullptr);
    EXPECT_STREQ(wall.CellAnim->IniName, "SPARKLE");
    // Naming SPARKLE in CellAnim made that animation type, the first in its registry.
    EXPECT_EQ(AnimTypeRegistry.Count(), 1);

    // Bytes and checksum are taken before the second read, so that a list that grows or a field
    // that drifts on reading again would show as a difference.
    const Bytes saved = Saved(wall);
    const int32_t crc = CRC_Of(wall);
    ASSERT_TRUE(Read(wall, text));
    EXPECT_EQ(Saved(wall), saved);
    EXPECT_EQ(CRC_Of(wall), crc);
    EXPECT_EQ(AnimTypeRegistry.Count(), 1);
    // Without a [WALL] section the read answers false and touches nothing: the Wall=no under
    // another name is not applied.
    EXPECT_FALSE(Read(wall, "[OTHER]\nWall=no\n"));
    EXPECT_TRUE(wall.Wall);
}

// The resource takes wood armour, and its own land unless one is named; an
// unknown land name is none, an empty one keeps the land.
TEST_F(OverlayTypeTest, ResourceLandAndArmour)
{
    const struct {
        const char* Keys;
        LandType Land;
        ArmorType Armor;
    } cases[] = {
        {"Xelorite=yes\n", LAND_XELORITE, ARMOR_WOOD},
        {"Xelorite=yes\nLand=Rock\n", LAND_ROCK, ARMOR_WOOD},
        {"Xelorite=yes\nLand=\n", LAND_XELORITE, ARMOR_WOOD},
        {"Land=Water\nArmor=steel\n", LAND_WATER, ARMOR_STEEL},
        {"Land=nosuch\n", LAND_NONE, ARMOR_NONE},
        {"Land=<none>\n", LAND_NONE, ARMOR_NONE},
    };
    for (const auto& c : cases) {
        // A new local type for each case, so a land or armour set by one row cannot carry over
        // into the next.
        OverlayTypeClass type("TIB");
        ASSERT_TRUE(Read(type, std::string("[TIB]\n") + c.Keys)) << c.Keys;
        EXPECT_EQ(type.Land, c.Land) << c.Keys;
        EXPECT_EQ(type.Armor, c.Armor) << c.Keys;
    }
}

// Reading fetches ImageName.SHP unless the picture is the theater's or read
// on demand; the theater set-up fetches Theater and NewTheater pictures
// again, falling back to the generic "G" letter, and keeps the others.
TEST_F(OverlayTypeTest, PicturesOnReadingAndAtTheaterSetUp)
{
    // The pictures have widths from 2 to 7, no two alike, so Get_Width tells which file was
    // fetched.
    ArtArchive archive({{"PLAIN.SHP", type_art::Shape(2, 1)},
                        {"GTFENCE.SHP", type_art::Shape(3, 1)},
                        {"GAFENCE.SHP", type_art::Shape(4, 1)},
                        {"GGROCK.SHP", type_art::Shape(5, 1)},
                        {"BRIDGE.SNO", type_art::Shape(6, 1)},
                        {"BRIDGE.TEM", type_art::Shape(7, 1)}});
    ASSERT_NE(archive.Archive, nullptr);
    const ArtText art("[GTFENCE]\nNewTheater=yes\n[GTROCK]\nNewTheater=yes\n[BRIDGE]\nTheater=yes\n");
    OverlayTypeClass& plain = Read_Type("PLAIN", "[PLAIN]\n");
    OverlayTypeClass& fence = Read_Type("GTFENCE", "[GTFENCE]\n");
    OverlayTypeClass& rock = Read_Type("GTROCK", "[GTROCK]\n");
    OverlayTypeClass& bridge = Read_Type("BRIDGE", "[BRIDGE]\n");
    OverlayTypeClass& escaping = Read_Type("ESC", "[ESC]\nImage=../PLAIN\n");
    ASSERT_NE(plain.Image, nullptr);
    EXPECT_EQ(plain.Image->Get_Width(), 2);
    ASSERT_NE(fence.Image, nullptr);
    EXPECT_EQ(fence.Image->Get_Width(), 3);
    // The archive has no GTROCK.SHP, and the letter is not swapped on reading, so the rock has
    // nothing until the theater set-up.
    EXPECT_EQ(rock.Image, nullptr);
    EXPECT_EQ(bridge.Image, nullptr);
    // PLAIN.SHP exists, but a name with a path in it is not accepted as a picture name.
    EXPECT_EQ(escaping.Image, nullptr);

    // Comparing the pointer, not just the width, shows that the set-up did not fetch this picture
    // again.
    const ShapeFile* const kept = plain.Image;
    // For snow the second letter becomes A: GTFENCE finds GAFENCE.SHP, width 4. There is no
    // GAROCK.SHP, so the rock falls back to GGROCK.SHP, width 5, and the bridge takes the .SNO
    // extension, width 6.
    OverlayTypeClass::Init(THEATER_SNOW);
    EXPECT_EQ(plain.Image, kept);
    ASSERT_NE(fence.Image, nullptr);
    EXPECT_EQ(fence.Image->Get_Width(), 4);
    ASSERT_NE(rock.Image, nullptr);
    EXPECT_EQ(rock.Image->Get_Width(), 5);
    ASSERT_NE(bridge.Image, nullptr);
    EXPECT_EQ(bridge.Image->Get_Width(), 6);
    // Pictures fetched by the set-up leave the flag off, unlike the demand load in
    // DemandLoadingReadsOnFirstUse, which sets it.
    EXPECT_FALSE(fence.ImageAllocated || rock.ImageAllocated || bridge.ImageAllocated);

    // No urban pictures: the fence falls back to "G", the bridge has none.
    OverlayTypeClass::Init(THEATER_URBAN);
    // There is no GGFENCE.SHP to fall back to, so the fence ends up empty and does not keep its
    // snow picture; the rock still finds GGROCK.SHP.
    EXPECT_EQ(fence.Image, nullptr);
    ASSERT_NE(rock.Image, nullptr);
    EXPECT_EQ(bridge.Image, nullptr);
    // Going from no picture back to one works too: temperate uses the letter T and the extension
    // .TEM, widths 3 and 7.
    OverlayTypeClass::Init(THEATER_TEMPERATE);
    ASSERT_NE(fence.Image, nullptr);
    EXPECT_EQ(fence.Image->Get_Width(), 3);
    ASSERT_NE(bridge.Image, nullptr);
    EXPECT_EQ(bridge.Image->Get_Width(), 7);
}

// A DemandLoad type reads its picture on first use, once, and says so; the
// theater set-up lets a theater picture go to be read again.
TEST_F(OverlayTypeTest, DemandLoadingReadsOnFirstUse)
{
    ArtArchive archive({{"VEINS.SHP", type_art::Shape(3, 2)},
                        {"GAVEIN.SHP", type_art::Shape(5, 2)},
                        {"GTVEIN.SHP", type_art::Shape(6, 2)}},
                       false);
    ASSERT_NE(archive.Archive, nullptr);
    ScenarioClass scenario;
    // Get_Image takes no theater argument; the demand load uses the one in Scen, so Scen must be
    // set before the first call.
    scenario.Theater = THEATER_SNOW;
    Scen = &scenario;
    const ArtText art("[VEINS]\nDemandLoad=yes\n[GTVEIN]\nDemandLoad=yes\nNewTheater=yes\n");
    OverlayTypeClass& veins = Read_Type("VEINS", "[VEINS]\n");
    OverlayTypeClass& vein = Read_Type("GTVEIN", "[GTVEIN]\n");
    EXPECT_EQ(veins.Image, nullptr);
    EXPECT_EQ(vein.Image, nullptr);
    {
        const MonoLines log;
        // The second call below returns the same pointer and the log holds a single line, so the
        // file was read once.
        const ShapeFile* const image = veins.Get_Image();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->Get_Width(), 3);
        EXPECT_TRUE(veins.ImageAllocated);
        EXPECT_EQ(veins.Get_Image(), image);
        EXPECT_EQ(MonoLines::Lines(), std::vector<std::string>{"Demand loading image for VEINS\n"});
    }
    ASSERT_NE(vein.Get_Image(), nullptr);
    // Snow turns GTVEIN into GAVEIN.SHP, whose width is 5.
    EXPECT_EQ(vein.Image->Get_Width(), 5);

    // The set-up frees the theater picture read on demand, not the other.
    OverlayTypeClass::Init(THEATER_TEMPERATE);
    // VEINS is neither a Theater nor a NewTheater picture, so a theater change does not make it
    // stale.
    EXPECT_NE(veins.Image, nullptr);
    EXPECT_EQ(vein.Image, nullptr);
    // Init is given the theater as an argument and the demand load takes it from the scenario, so
    // the scenario has to follow before the next Get_Image, which now reads GTVEIN.SHP.
    scenario.Theater = THEATER_TEMPERATE;
    ASSERT_NE(vein.Get_Image(), nullptr);
    EXPECT_EQ(vein.Image->Get_Width(), 6);

    // A name that is no bare file name reads nothing.
    OverlayTypeClass& escaping = Read_Type("ESC", "[ESC]\nImage=../VEINS\n");
    // Set by hand because the art text has no ESC section. With the flag on, Get_Image really
    // tries the name, and still refuses it although VEINS.SHP exists.
    escaping.DemandLoad = true;
    EXPECT_EQ(escaping.Get_Image(), nullptr);
}

// The frame header's colour; green and blue swapped for the resource runs;
// black past the frames and without a picture; the CellAnim's picture
// stands in for a missing one.
TEST_F(OverlayTypeTest, RadarColourFromTheFrameHeader)
{
    const Bytes shape = Radar_Shape({RGBClass(10, 20, 30), RGBClass(40, 50, 60)});
    // Makes O0 to O160 in order, so that the number in the name is also the registry index, which
    // is what decides whether green and blue are swapped.
    for (int32_t i = 0; i <= 160; ++i) {
        OverlayTypeClass::Find_Or_Make(("O" + std::to_string(i)).c_str());
    }
    // Lends the type a picture for one call. The answer is a copy, so the picture can be deleted,
    // and the pointer is cleared because the type stays in the registry.
    const auto colour = [&](int32_t index, int32_t frame) {
        OverlayTypeClass& type = *OverlayTypeRegistry[index];
        type.Image = new ShapeFile(shape.data(), int32_t(shape.size()));
        const RGBClass answer = type.Radar_Color(frame);
        delete type.Image;
        type.Image = nullptr;
        return answer;
    };
    // The indices sit on both sides of the edges 126/127, 138/139, 146/147 and 158/159, which pins
    // the swapped runs to 127 to 138 and 147 to 158. Inside them (10, 20, 30) is answered as (10,
    // 30, 20). Frame 2 is one past the two frames.
    const struct {
        int32_t Index;
        int32_t Frame;
        RGBClass Expected;
    } cases[] = {
        {100, 0, RGBClass(10, 20, 30)}, {130, 0, RGBClass(10, 30, 20)}, {127, 1, RGBClass(40, 60, 50)},
        {138, 0, RGBClass(10, 30, 20)}, {139, 0, RGBClass(10, 20, 30)}, {146, 0, RGBClass(10, 20, 30)},
        {147, 0, RGBClass(10, 30, 20)}, {158, 0, RGBClass(10, 30, 20)}, {159, 0, RGBClass(10, 20, 30)},
        {126, 0, RGBClass(10, 20, 30)}, {100, 2, RGBClass()},           {100, -1, RGBClass()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Parts(colour(c.Index, c.Frame)), Parts(c.Expected)) << c.Index << " frame " << c.Frame;
    }

    // Index 100 lies outside the swapped runs, so the colours below come back in file order.
    OverlayTypeClass& bare = *OverlayTypeRegistry[100];
    EXPECT_EQ(Parts(bare.Radar_Color(0)), Parts(RGBClass()));
    AnimTypeClass* const sparkle = AnimTypeClass::Find_Or_Make("SPARKLE");
    bare.CellAnim = sparkle;
    // A CellAnim that has no picture itself is no help: the answer is still black.
    EXPECT_EQ(Parts(bare.Radar_Color(0)), Parts(RGBClass()));
    sparkle->Image = new ShapeFile(shape.data(), int32_t(shape.size()));
    EXPECT_EQ(Parts(bare.Radar_Color(1)), Parts(RGBClass(40, 50, 60)));
    // A header whose frames lie past the file gives black.
    Bytes cut = shape;
    // The 32 bytes left are the file header and the header of frame 0, while the count still says
    // 2, so the header of frame 1 would begin exactly at the end.
    cut.resize(8 + 24);
    delete sparkle->Image;
    sparkle->Image = new ShapeFile(cut.data(), int32_t(cut.size()));
    EXPECT_EQ(Parts(bare.Radar_Color(1)), Parts(RGBClass()));
    delete sparkle->Image;
    // The animation type stays registered after the test body, so it must not keep the deleted
    // picture.
    sparkle->Image = nullptr;
}

// The frame lands at the point moved by the tactical view's corner and
// (30, 15); no picture draws nothing.
TEST_F(OverlayTypeTest, DrawItPlacesTheFrame)
{
    Use_565();
    ArtArchive archive({{"ROCK.SHP", type_art::Shape(1, 1, 7)}});
    ASSERT_NE(archive.Archive, nullptr);
    OverlayTypeClass& rock = Read_Type("ROCK", "[ROCK]\n");
    ASSERT_NE(rock.Image, nullptr);
    OverlayTypeClass& none = Read_Type("NOPIC", "[NOPIC]\n");
    PaletteClass palette = Random_Palette(5);
    BSurface surface(200, 200, 2);
    ConvertClass drawer(palette, palette, surface, 1, false);
    // Draw_It takes neither a converter nor a surface, so the test swaps in its own globals and
    // keeps the old ones to put back.
    ConvertClass* const saved_drawer = PaletteDrawer;
    const TRect<int32_t> saved_rect = TacticalRect;
    PaletteDrawer = &drawer;
    DrawingSurface = &surface;
    TacticalRect = TRect<int32_t>(5, 7, 100, 100);
    const TRect<int> window(0, 0, 200, 200);
    // With a surface of zeros, a pixel that is not zero was drawn by one of the two calls below.
    surface.Fill(0);
    // The type without a picture draws on the same surface first, so a stray pixel from it would
    // lengthen the list.
    none.Draw_It(Point2D(50, 60), window, 0);
    rock.Draw_It(Point2D(50, 60), window, 0);
    std::vector<Point2D> lit;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (surface.Get_Pixel(Point2D(x, y)) != 0) {
                lit.push_back(Point2D(x, y));
            }
        }
    }
    // The whole surface holds one lit pixel, at (85, 82): 50 + 5 + 30 across and 60 + 7 + 15 down.
    EXPECT_EQ(lit, std::vector<Point2D>{Point2D(50 + 5 + 30, 60 + 7 + 15)});
    // The converter and the surface are locals, so the globals must let go of them before the test
    // returns.
    PaletteDrawer = saved_drawer;
    TacticalRect = saved_rect;
    DrawingSurface = nullptr;
}

// The overlay holds an animation type: deleting the animation type, as the
// rules reset may do first, leaves no pointer behind.
TEST_F(OverlayTypeTest, DeletingTheCellAnimLeavesNoPointer)
{
    OverlayTypeClass& glow = Read_Type("GLOW", "[GLOW]\nCellAnim=SPARKLE\n");
    ASSERT_NE(glow.CellAnim, nullptr);
    // Deleting the animation type tells the overlay type, which clears its pointer by itself.
    delete glow.CellAnim;
    EXPECT_EQ(glow.CellAnim, nullptr);
    AnimTypeClass* const other = AnimTypeClass::Find_Or_Make("OTHER");
    glow.CellAnim = other;
    AnimTypeClass unrelated("UNRELATED");
    // Detach compares before it clears: being told of some other object leaves CellAnim alone.
    glow.Detach(&unrelated, true);
    EXPECT_EQ(glow.CellAnim, other);
}

// What the fake overlay object row was asked to make.
std::vector<Cell> MadeAt;
// The object Record_Overlay hands back; null plays an object that could not be made.
ObjectClass* MadeObject = nullptr;

// Has the signature of the Make_Overlay row. The cell is recorded before the answer is given, so
// refused requests are listed as well.
ObjectClass* Record_Overlay(OverlayTypeClass&, const Cell& cell)
{
    MadeAt.push_back(cell);
    return MadeObject;
}

TEST_F(OverlayTypeTest, ObjectsComeFromTheOverlayObjectRow)
{
    OverlayTypeClass& crate = Read_Type("CRATE", "[CRATE]\nCrate=yes\n");
    EXPECT_TRUE(Overlay_Type_Missing_Rows().empty());
    // With the row empty both calls fail quietly, with false and null.
    OverlayRows.Make_Overlay = nullptr;
    EXPECT_FALSE(crate.Create_And_Place(Cell(3, 4), nullptr));
    EXPECT_EQ(crate.Create_One_Of(nullptr), nullptr);

    MadeAt.clear();
    OverlayRows.Make_Overlay = &Record_Overlay;
    // The row is called this time, but MadeObject is still null, so placing fails although the
    // cell is recorded.
    EXPECT_FALSE(crate.Create_And_Place(Cell(3, 4), nullptr));
    MapObject object(RTTI_OVERLAY, Coordinate(), false);
    MadeObject = &object;
    EXPECT_TRUE(crate.Create_And_Place(Cell(5, 6), nullptr));
    EXPECT_EQ(crate.Create_One_Of(nullptr), &object);
    MadeObject = nullptr;
    // Create_One_Of has no cell to pass on and asks for the object at (0, 0), the last entry.
    EXPECT_EQ(MadeAt, (std::vector<Cell>{Cell(3, 4), Cell(5, 6), Cell(0, 0)}));
}

// The object type's record, then ArrayIndex, Land, CellAnim, DamageLevels
// and the flags in declaration order; the animation type comes back through
// the fix-up.
TEST_F(OverlayTypeTest, SaveLoadKeepsFieldsChecksumAndCellAnim)
{
    const ArtText art("[VEIN]\nDamageLevels=4\n");
    // Takes index 0, so that VEIN gets 1 and the saved ArrayIndex differs from a plain zero.
    OverlayTypeClass::Find_Or_Make("FIRST");
    OverlayTypeClass& vein = Read_Type("VEIN", "[VEIN]\nLand=Rough\nCellAnim=SPARKLE\nWall=yes\nIsARock=yes\n"
                                               "DrawFlat=no\nStrength=7\n");
    const Bytes bytes = Saved(vein);
    Bytes own;
    Append_LE32(own, 1);
    Append_LE32(own, uint32_t(LAND_ROUGH));
    // The pointer is stored as a key, which the fix-up later turns back into an object.
    Append_LE32(own, SwizzleManager.Save_Key(vein.CellAnim));
    Append_LE32(own, 4);
    Append_Bools(own, {true, false, false, false, true, false, false, false, false, false, false, false, false, true});
    ASSERT_GE(bytes.size(), own.size());
    // The tail alone is compared, because the object type's own record comes before it.
    EXPECT_EQ(Bytes(bytes.end() - long(own.size()), bytes.end()), own);

    OverlayTypeClass loaded;
    ASSERT_EQ(Load_Bytes(loaded, bytes), S_OK);
    // A different object answers for the old key, so the check on CellAnim proves that the pointer
    // came from the fix-up. A total of 0 means no request was left open.
    AnimTypeClass stand_in("SPARKLE2");
    Announce(vein.CellAnim, &stand_in);
    EXPECT_EQ(SwizzleManager.Resolve().Total(), 0);
    EXPECT_EQ(loaded.CellAnim, &stand_in);
    EXPECT_EQ(loaded.ArrayIndex, 1);
    EXPECT_EQ(loaded.Land, LAND_ROUGH);
    EXPECT_EQ(loaded.Strength, 7);
    EXPECT_EQ(loaded.DamageLevels, 4);
    EXPECT_TRUE(loaded.Wall && loaded.IsARock);
    EXPECT_FALSE(loaded.DrawFlat);
    EXPECT_EQ(CRC_Of(loaded), CRC_Of(vein));
    loaded.CellAnim = vein.CellAnim;
    EXPECT_EQ(Saved(loaded), bytes);

    // Cuts the record at each length from 0 to one byte short; none of them may load.
    for (size_t size = 0; size < bytes.size(); ++size) {
        OverlayTypeClass cut;
        EXPECT_TRUE(FAILED(Load_Bytes(cut, Bytes(bytes.begin(), bytes.begin() + long(size))))) << size;
    }
    // A land the cells have no table row for.
    for (const int32_t land : {int32_t(LAND_COUNT), -2}) {
        Bytes bad = bytes;
        // Land is the second long of the own part, hence 4 bytes in, after ArrayIndex.
        const size_t at = bad.size() - own.size() + 4;
        bad[at] = uint8_t(land);
        // The upper bytes extend the sign: -2 is stored as FE FF FF FF, while LAND_COUNT has zeros
        // there.
        bad[at + 1] = bad[at + 2] = bad[at + 3] = land < 0 ? 0xFF : 0;
        OverlayTypeClass refused;
        EXPECT_TRUE(FAILED(Load_Bytes(refused, bad))) << land;
    }
    SwizzleManager.Start_Save();
    StreamRef stream;
    // The failure hits the very last byte, so the result of the final write must be passed on
    // unchanged.
    stream->Fail_Writes_At(bytes.size() - 1, STG_E_MEDIUMFULL);
    EXPECT_EQ(vein.Save(stream, 1), STG_E_MEDIUMFULL);
}

// The type part, then ArrayIndex, Land, DamageLevels, Strength as longs and
// Wall, Xelorite, Crate, CrateTrigger, Explodes as flags.
TEST_F(OverlayTypeTest, ChecksumSequenceAndGoldenValue)
{
    OverlayTypeClass::Find_Or_Make("FIRST");
    OverlayTypeClass& tib = Read_Type("TIB", "[TIB]\nXelorite=yes\nStrength=9\nCrate=yes\nDrawFlat=no\n");
    CRCAccumulator expected;
    // The qualified name runs the base part alone and not the override under test.
    tib.AbstractTypeClass::Compute_CRC(expected);
    expected.Add_Long(1);
    expected.Add_Long(LAND_XELORITE);
    // DamageLevels, at its default of 1; the 9 after it is the Strength from the text.
    expected.Add_Long(1);
    expected.Add_Long(9);
    // Wall, Xelorite, Crate, CrateTrigger and Explodes in that order. DrawFlat=no is in the text
    // but adds nothing to the checksum.
    for (const bool flag : {false, true, true, false, false}) {
        expected.Add_Bool(flag);
    }
    EXPECT_EQ(CRC_Of(tib), expected.Value());

    OverlayTypeClass golden("GOLD");
    // The sequence above is built with the same accumulator, so a change inside it would pass
    // unseen there; a fixed number catches that.
    EXPECT_EQ(static_cast<uint32_t>(CRC_Of(golden)), 646585182u);
}

}  // namespace
