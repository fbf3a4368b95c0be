/*
 * Pins down how building types are read from rules and art text, what they derive from it, and how
 * they are saved, loaded and checksummed. The table tests feed a short text through the reader and
 * compare the resulting fields, with the art text put in place before the type is read. The
 * picture tests add an archive of generated shapes and then run the class-wide steps, which work
 * on types that already exist. The save tests share one richly filled type, so its record layout
 * and checksum depend on the text in Read_Hall.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/globals.h"
#include "foundation/byte_order.h"
#include "foundation/map_constants.h"
#include "graphics/shape/shape.h"
#include "graphics/shape/shape_writer.h"
#include "io/text/game_ini.h"
#include "rules/aircraft_type.h"
#include "rules/building_type.h"
#include "rules/overlay_type.h"
#include "rules/unit_type.h"
#include "rules/ini_getters.h"
#include "rules/type_art_fixture.h"
#include "rules/type_fixture.h"

namespace {

using BuildingTypeTest = RulesTypeTest;

// Copies a list up to its terminator, a cell with CELL_LIST_END in both coordinates; one matching
// coordinate alone does not end it. The size check keeps a list without a terminator from running
// on forever and turns it into a test failure.
std::vector<Cell> List_Of(const Cell* list)
{
    std::vector<Cell> cells;
    for (; list->X != CELL_LIST_END || list->Y != CELL_LIST_END; ++list) {
        cells.push_back(*list);
        if (cells.size() >= FOUNDATION_LIST_SIZE) {
            ADD_FAILURE() << "list without terminator";
            break;
        }
    }
    return cells;
}

bool Holds(const std::vector<Cell>& cells, Cell cell)
{
    int count = 0;
    for (const Cell& c : cells) {
        count += c == cell ? 1 : 0;
    }
    return count > 0;
}

TEST(FoundationTest, ListsFollowTheFoundationShapes)
{
    const struct {
        const char* Name;
        size_t Occupy;
        size_t Overlap;
    } cases[] = {
        {"1x1", 1, 8},   {"2x1", 2, 10},  {"1x2", 2, 10},  {"2x2", 4, 12},  {"2x3", 6, 14},  {"3x2", 6, 14},
        {"3x3", 9, 16},  {"3x5", 15, 20}, {"4x2", 8, 16},  {"3x3Refinery", 8, 1}, {"1x3", 3, 12}, {"3x1", 3, 12},
        {"4x3", 12, 16}, {"1x4", 4, 14},  {"1x5", 5, 16},  {"2x6", 12, 18}, {"2x5", 10, 16}, {"5x3", 15, 20},
        {"4x4", 16, 22}, {"3x4", 12, 16}, {"6x4", 24, 1},  {"0x0", 0, 0},
    };
    // Rows are matched to foundations by position, so a new foundation needs its row at the same
    // index. The assertion stops the test before the loop could index past the table.
    ASSERT_EQ(std::size(cases), size_t(FOUNDATION_COUNT));
    for (int32_t f = 0; f < FOUNDATION_COUNT; ++f) {
        SCOPED_TRACE(cases[f].Name);
        EXPECT_STREQ(Foundation_Name(f), cases[f].Name);
        const std::vector<Cell> occupy = List_Of(Foundation_Occupy_List(f));
        const std::vector<Cell> overlap = List_Of(Foundation_Overlap_List(f));
        EXPECT_EQ(occupy.size(), cases[f].Occupy);
        EXPECT_EQ(overlap.size(), cases[f].Overlap);
        // Only 4x3 (the 3x3 ring crosses its last column) and 3x3Refinery
        // (its own corner) overlap their own cells.
        for (const Cell& cell : f == 12 || f == 9 ? std::vector<Cell>{} : occupy) {
            EXPECT_FALSE(Holds(overlap, cell)) << cell.X << "," << cell.Y;
        }
    }
    // Row by row, without (2,1).
    const std::vector<Cell> refinery = List_Of(Foundation_Occupy_List(9));
    const std::vector<Cell> expected = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {2, 2}};
    EXPECT_EQ(refinery, expected);
    // Foundation 20 is 6x4, and instead of a surrounding ring it overlaps one cell only, just
    // above its top row.
    EXPECT_EQ(List_Of(Foundation_Overlap_List(20)), std::vector<Cell>{Cell(2, -1)});
    // 4x4's ring keeps its two lower corners twice.
    const std::vector<Cell> ring = List_Of(Foundation_Overlap_List(18));
    // A full ring around W by H cells has 2W + 2H + 4 cells, 20 for 4x4. The two repeated corners
    // bring the list to the 22 entries of the table above.
    EXPECT_EQ(std::count(ring.begin(), ring.end(), Cell(-1, 4)), 2);
    EXPECT_EQ(std::count(ring.begin(), ring.end(), Cell(4, 4)), 2);
    // 2x6 leaves out the side cells of row 4.
    const std::vector<Cell> tall = List_Of(Foundation_Overlap_List(15));
    // The full ring of 2x6 would be 4 + 12 + 4 = 20 cells; without these two it has the 18 of the
    // table.
    EXPECT_FALSE(Holds(tall, Cell(-1, 4)));
    EXPECT_FALSE(Holds(tall, Cell(2, 4)));
    EXPECT_TRUE(Holds(tall, Cell(-1, 5)));
    // An index just below or just above the valid range gives an empty list that can still be
    // walked, not a null pointer.
    EXPECT_EQ(List_Of(Foundation_Occupy_List(-1)).size(), 0u);
    EXPECT_EQ(List_Of(Foundation_Occupy_List(FOUNDATION_COUNT)).size(), 0u);
}

TEST(FoundationTest, GetFoundationByName)
{
    GameINIClass ini;
    Load_Text(ini, "[A]\nF1=3X3REFINERY\nF2=7x7\nF3=\n");
    // Names match in any case. An unknown name gives foundation 0 and not the caller's default,
    // while an empty value or a missing key does give the default.
    EXPECT_EQ(Get_Foundation(ini, "A", "F1", 3), 9);
    EXPECT_EQ(Get_Foundation(ini, "A", "F2", 3), 0);
    EXPECT_EQ(Get_Foundation(ini, "A", "F3", 3), 3);
    EXPECT_EQ(Get_Foundation(ini, "A", "None", 5), 5);
}

// A fresh [HALL] type read from the rules text and the art text.
bool Read_Type_Text(AbstractTypeClass& type, const std::string& text)
{
    GameINIClass ini;
    Load_Text(ini, text);
    return type.Read_INI(ini);
}

// Rules holds only the lines below the [HALL] header, which the loop adds, whereas Art is a whole
// text and brings its own section headers. Check is a plain function pointer, so the lambdas
// cannot capture anything.
struct KeyCase {
    const char* Name;
    const char* Rules;
    const char* Art;
    void (*Check)(const BuildingTypeClass&);
};

TEST_F(BuildingTypeTest, ReadsItsKeys)
{
    const KeyCase cases[] = {
        {"defaults", "", "",
         [](const BuildingTypeClass& t) {
             EXPECT_EQ(t.BarrelStartPitch, 64);
             EXPECT_EQ(t.LightRedTint, 1000000);
             EXPECT_EQ(t.Foundation, 0);
             EXPECT_EQ(t.NumberOfDocks, 1);
             EXPECT_EQ(t.DockingOffsets.size(), 1u);
             EXPECT_EQ(t.AddOccupy[7], Point2D(65535, 65535));
             EXPECT_EQ(t.SuperWeapon, -1);
             EXPECT_EQ(t.RotCount, 1);
             EXPECT_EQ(t.BuildingHeight, 2);
             EXPECT_EQ(t.OccupyHeight, 2);
         }},
        {"power drain", "Power=-50\nExtraPower=30", "",
         [](const BuildingTypeClass& t) {
             // The sign picks the field: -50 becomes a drain of 50 with no output, and the extra
             // power of 30 becomes output with no drain. Both fields hold magnitudes.
             EXPECT_EQ(t.PowerOutput, 0);
             EXPECT_EQ(t.PowerDrain, 50);
             EXPECT_EQ(t.ExtraPowerOutput, 30);
             EXPECT_EQ(t.ExtraPowerDrain, 0);
         }},
        {"light in thousandths", "LightIntensity=0.05\nLightRedTint=0.5\nBarrelStartPitch=3", "",
         [](const BuildingTypeClass& t) {
             // Light values are stored as whole thousandths, so 0.05 becomes 50 and 0.5 becomes
             // 500. The pitch is scaled too: 3 is stored as 96, 32 times the number in the text.
             EXPECT_EQ(t.LightIntensity, 50);
             EXPECT_EQ(t.LightRedTint, 500);
             EXPECT_EQ(t.BarrelStartPitch, 96);
         }},
        {"category any case", "BuildCat=tech", "", [](const BuildingTypeClass& t) { EXPECT_EQ(t.BuildCat, 1); }},
        {"unknown category", "BuildCat=Bogus", "", [](const BuildingTypeClass& t) { EXPECT_EQ(t.BuildCat, 0); }},
        {"not water-bound", "WaterBound=no", "",
         [](const BuildingTypeClass& t) { EXPECT_EQ(t.SpeedType, SPEED_NONE); }},
        {"invisible", "InvisibleInGame=yes", "",
         [](const BuildingTypeClass& t) {
             // One key sets both flags; the text never mentions the radar.
             EXPECT_TRUE(t.Invisible);
             EXPECT_FALSE(t.RadarVisible);
         }},
        {"factory kind", "Factory=InfantryType", "",
         [](const BuildingTypeClass& t) { EXPECT_EQ(t.Factory, RTTI_INFANTRYTYPE); }},
        {"foundation of the ID keeps a 2x2 image", "Image=PIC", "[PIC]\nFoundation=2x2\n[HALL]\nFoundation=1x1\n",
         [](const BuildingTypeClass& t) {
             // The image's section gives 2x2, index 3, and the type's own 1x1, index 0, does not
             // displace it. In the next case the type's own 3x3 does replace the image's 2x2. The
             // list pointers must follow whichever foundation wins.
             EXPECT_EQ(t.Foundation, 3);
             EXPECT_EQ(t.Occupy_List(), Foundation_Occupy_List(3));
             EXPECT_EQ(t.OverlapList, Foundation_Overlap_List(3));
         }},
        {"foundation of the ID replaces", "Image=PIC", "[PIC]\nFoundation=2x2\n[HALL]\nFoundation=3x3\n",
         [](const BuildingTypeClass& t) { EXPECT_EQ(t.Foundation, 6); }},
        {"occupy height follows height", "", "[HALL]\nHeight=5\n",
         [](const BuildingTypeClass& t) { EXPECT_EQ(t.OccupyHeight, 5); }},
        {"muzzle points bounded by occupants", "MaxNumberOccupants=2",
         "[HALL]\nMuzzleFlash0=1,2\nMuzzleFlash2=5,6\n",
         [](const BuildingTypeClass& t) {
             // Two occupants open slots 0 and 1 only. Slot 1 has no key and stays zero; slot 2 has
             // a key, but it lies past the limit and is ignored.
             EXPECT_EQ(t.MuzzleFlash[0], Point2D(1, 2));
             EXPECT_EQ(t.MuzzleFlash[1], Point2D(0, 0));
             EXPECT_EQ(t.MuzzleFlash[2], Point2D(0, 0));
         }},
        {"damage fire points stop at a gap", "",
         "[HALL]\nDamageFireOffset0=1,1\nDamageFireOffset1=2,2\nDamageFireOffset3=4,4\n",
         [](const BuildingTypeClass& t) {
             // Numbers are read in order until one is missing. Offset 2 is absent, so offset 3 is
             // not reached even though the text gives it.
             EXPECT_EQ(t.DamageFireOffset[1], Point2D(2, 2));
             EXPECT_EQ(t.DamageFireOffset[3], Point2D(0, 0));
         }},
        {"animation control", "", "[HALL]\nAnimIdle=4,8,2\n",
         [](const BuildingTypeClass& t) {
             // The three numbers are start, count and rate, in that order. AnimIdle fills slot 1,
             // and its neighbour keeps the default count of 1.
             EXPECT_EQ(t.AnimControls[1].Start, 4);
             EXPECT_EQ(t.AnimControls[1].Count, 8);
             EXPECT_EQ(t.AnimControls[1].Rate, 2);
             EXPECT_EQ(t.AnimControls[2].Count, 1);
         }},
        {"damaged and garrisoned copy the name", "", "[HALL]\nActiveAnim=SPIN\nActiveAnimX=7\nIdleAnimX=9\n",
         [](const BuildingTypeClass& t) {
             // Where the text names no damaged or garrisoned animation, the plain name stands in
             // for both.
             EXPECT_STREQ(t.Anims[3].Damaged, "SPIN");
             EXPECT_STREQ(t.Anims[3].Garrisoned, "SPIN");
             EXPECT_EQ(t.Anims[3].X, 7);
             // No name: the numbers are not read.
             EXPECT_EQ(t.Anims[17].X, 0);
         }},
        {"turret record from the rules", "TurretAnim=GUN\nTurretAnimX=3", "[HALL]\nTurretAnimY=9\n",
         [](const BuildingTypeClass& t) {
             // Slot 9 takes its name and position from the rules text, so the Y given in the art
             // text has no effect.
             EXPECT_STREQ(t.Anims[9].Anim, "GUN");
             EXPECT_EQ(t.Anims[9].X, 3);
             EXPECT_EQ(t.Anims[9].Y, 0);
         }},
        {"upgrades above three", "Upgrades=5",
         "[HALL]\nActiveAnim=SPIN\nPowerUp1Anim=UP1\nPowerUp3LocXX=4\nPowerUp4Anim=UP4\n",
         [](const BuildingTypeClass& t) {
             // The count of 5 is kept, but the upgrade keys fill only slots 0 to 2, numbered from
             // one in the text: PowerUp1 is slot 0 and PowerUp3 is slot 2. A fourth would land in
             // slot 3, which belongs to ActiveAnim and must still say SPIN.
             EXPECT_EQ(t.Upgrades, 5);
             EXPECT_STREQ(t.Anims[0].Anim, "UP1");
             EXPECT_EQ(t.Anims[2].X, 4);
             EXPECT_STREQ(t.Anims[3].Anim, "SPIN");
         }},
        {"docks", "NumberOfDocks=3", "[HALL]\nDockingOffset2=1,2,3\n",
         [](const BuildingTypeClass& t) {
             // Offsets are numbered from zero, so DockingOffset2 is the last of three docks.
             ASSERT_EQ(t.DockingOffsets.size(), 3u);
             EXPECT_EQ(t.DockingOffsets[2], Coordinate(1, 2, 3));
         }},
        {"too many docks", "NumberOfDocks=1000", "",
         [](const BuildingTypeClass& t) {
             // The count is clamped before the offsets are sized, so a huge number cannot ask for
             // a huge list. The next case shows the lower end, where -4 becomes 1.
             EXPECT_EQ(t.NumberOfDocks, BuildingTypeClass::MAX_DOCKS);
             EXPECT_EQ(t.DockingOffsets.size(), size_t(BuildingTypeClass::MAX_DOCKS));
         }},
        {"no docks", "NumberOfDocks=-4", "", [](const BuildingTypeClass& t) { EXPECT_EQ(t.NumberOfDocks, 1); }},
        {"the overlay it becomes", "", "[HALL]\nToOverlay=CYCL\n",
         [](const BuildingTypeClass& t) {
             ASSERT_NE(t.ToOverlay, nullptr);
             EXPECT_STREQ(t.ToOverlay->IniName, "CYCL");
         }},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The art must be in place before the read, which picks up both texts. Art and type are
        // made anew for each case, so no value carries over from one row to the next.
        ArtText art(c.Art);
        BuildingTypeClass type("HALL");
        ASSERT_TRUE(Read(type, std::string("[HALL]\n") + c.Rules + "\n"));
        c.Check(type);
    }
}

TEST_F(BuildingTypeTest, SecondReadChangesOnlyWhatItNames)
{
    ArtText art("");
    BuildingTypeClass type("HALL");
    ASSERT_TRUE(Read(type, "[HALL]\nPower=-50\nBuildCat=Power\nLightIntensity=2.5\n"));
    // Power, BuildCat and LightIntensity are missing here, so each must keep its value from the
    // first read and not fall back to a default.
    ASSERT_TRUE(Read(type, "[HALL]\nAdjacent=5\n"));
    EXPECT_EQ(type.PowerDrain, 50);
    EXPECT_EQ(type.BuildCat, BuildingTypeClass::BUILDCAT_POWER);
    EXPECT_EQ(type.LightIntensity, 2500);
    // A zero that is written out counts as a value, unlike a missing key, and clears the drain of
    // 50.
    ASSERT_TRUE(Read(type, "[HALL]\nPower=0\n"));
    EXPECT_EQ(type.PowerDrain, 0);
    EXPECT_EQ(type.PowerOutput, 0);
    // A text without the type's own section makes the read report false.
    EXPECT_FALSE(Read(type, "[OTHER]\nPower=5\n"));
}

TEST_F(BuildingTypeTest, SizeAndPips)
{
    ArtText art("[HALL]\nFoundation=3x3\n[PAD]\nFoundation=2x2\n");
    BuildingTypeClass hall("HALL");
    ASSERT_TRUE(Read(hall, "[HALL]\nPipScale=Power\n"));
    EXPECT_EQ(hall.Max_Pips(), 22);
    BuildingTypeClass pad("PAD");
    ASSERT_TRUE(Read(pad, "[PAD]\nBib=yes\n"));
    EXPECT_EQ(pad.Width(), 2);
    // The bib adds one row, 2 + 1 = 3, and only when the caller asks for it. The hall has no bib,
    // so its height stays 3 either way.
    EXPECT_EQ(pad.Height(true), 3);
    EXPECT_EQ(pad.Height(false), 2);
    EXPECT_EQ(hall.Height(true), 3);
    // Foundation cells, and the art's height in levels.
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    pad.BuildingHeight = 3;
    pad.Get_Box_Size(x, y, z);
    // Two cells of 256 units each make 512. The bib row is left out here, or the depth would be
    // 768.
    EXPECT_EQ(x, 512);
    EXPECT_EQ(y, 512);
    EXPECT_EQ(z, 3 * LevelHeight);
}

TEST_F(BuildingTypeTest, CostsLeaveOutPadAircraftAndFreeUnit)
{
    BuildingTypeClass pad("PAD");
    BuildingTypeClass other("OTHER");
    AircraftTypeClass first("ORCA");
    AircraftTypeClass second("BIRD");
    UnitTypeClass harvester("HARV");
    pad.Cost = 1000;
    first.Cost = 500;
    second.Cost = 301;
    harvester.Cost = 1400;
    // Only the first pad aircraft gets this dock. The second never does, yet its cost still counts
    // in the average below.
    first.Dock.Add(&pad);
    Object.SeparateAircraft = false;
    Object.PadAircraft.Add(&first);

    // One pad aircraft, or a first one without that dock, changes nothing.
    EXPECT_EQ(pad.Raw_Cost(), 1000);
    Object.PadAircraft.Add(&second);
    // Half the sum of both aircraft costs comes off, in whole numbers: (500 + 301) / 2 = 400, and
    // 1000 - 400 = 600. Cost_Of still gives the full 1000.
    EXPECT_EQ(pad.Raw_Cost(), 600);
    EXPECT_EQ(pad.Cost_Of(nullptr), 1000);
    // This type is not a dock of the first aircraft, so nothing is taken off; otherwise the result
    // would be -400.
    EXPECT_EQ(other.Raw_Cost(), 0);
    Object.SeparateAircraft = true;
    EXPECT_EQ(pad.Raw_Cost(), 1000);
    Object.SeparateAircraft = false;
    first.Dock.Clear();
    EXPECT_EQ(pad.Raw_Cost(), 1000);
    first.Dock.Add(&pad);

    // Below zero without a free unit; a free unit stops at zero.
    pad.Cost = 300;
    // 300 - 400 = -100 is returned as it is. With the free unit the sum would be 300 - 400 - 1400
    // = -1500, which is raised to 0.
    EXPECT_EQ(pad.Raw_Cost(), -100);
    pad.FreeUnit = &harvester;
    EXPECT_EQ(pad.Raw_Cost(), 0);
    pad.Cost = 2500;
    // Both deductions apply: 2500 - 400 - 1400 = 700.
    EXPECT_EQ(pad.Raw_Cost(), 700);
    EXPECT_EQ(pad.Cost_Of(nullptr), 2500);
    // The list points at aircraft local to this test, so it is emptied before they go out of
    // scope.
    Object.PadAircraft.Clear();
}

// A build-up picture of `frames` frames, half of them shadows.
Bytes Buildup_Shape(int frames)
{
    std::vector<ShapeFrameImage> images(static_cast<size_t>(frames));
    for (ShapeFrameImage& image : images) {
        image.Width = 2;
        image.Height = 2;
        image.Pixels.assign(4, 1);
    }
    Bytes out;
    Build_Shape_Image(2, 2, images, out);
    return out;
}

TEST_F(BuildingTypeTest, BuildupPictureSetsTheBuildupControl)
{
    ArtArchive archive({{"HALLMK.SHP", Buildup_Shape(6)}});
    ArtText art("[HALL]\nBuildup=HALLMK\n[GATE]\nBuildup=HALLMK\n[LATE]\nBuildup=HALLMK\nDemandLoadBuildup=yes\n"
                "[NONE]\nBuildup=NOFILE\n[BAD]\nBuildup=..\\HALLMK\n");
    // This setting works out as 45 ticks for the whole build-up. Six frames, half of them shadows,
    // leave 3 stages of 45 / 3 = 15 ticks. A gate uses 10 stages whatever the picture holds,
    // giving 45 / 10 = 4 in whole numbers.
    Object.BuildupTime = 0.05;
    const struct {
        const char* Id;
        const char* Rules;
        int32_t Count;
        int32_t Rate;
        bool Loaded;
    } cases[] = {
        {"HALL", "", 3, 15, true},
        {"GATE", "Gate=yes", 10, 4, true},
        {"LATE", "", 1, 0, false},
        {"NONE", "", 1, 0, false},
        {"BAD", "", 1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Id);
        BuildingTypeClass type(c.Id);
        ASSERT_TRUE(Read_Type_Text(type, std::string("[") + c.Id + "]\n" + c.Rules + "\n"));
        // Three rows load nothing for different reasons: LATE waits for its first use, NONE names
        // a file that is not there, and BAD has a path in its name. All three keep a count of 1
        // and a rate of 0.
        EXPECT_EQ(type.BuildupShape != nullptr, c.Loaded);
        EXPECT_EQ(type.AnimControls[0].Count, c.Count);
        EXPECT_EQ(type.AnimControls[0].Rate, c.Rate);
    }
    // On demand: loaded at first use, then kept.
    BuildingTypeClass late("LATE");
    ASSERT_TRUE(Read_Type_Text(late, "[LATE]\n"));
    const ShapeFile* first = late.Load_Building_Image();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(late.Load_Building_Image(), first);
    // Loading on demand must also set the control, which stood at 1 after the read.
    EXPECT_EQ(late.AnimControls[0].Count, 3);
}

// Art names take the theater's letter, else the generic one; names that
// are no bare file names load nothing. Read from an archive that is not
// cached, the pictures are the type's own, except the door and Z overlay
// pictures, which only a cached archive gives.
TEST_F(BuildingTypeTest, TheaterArtAndMainPictureFollowTheTheater)
{
    using type_art::Shape;
    ArtArchive archive({{"GADEPL.SHP", Shape(2, 2)}, {"GADOOR.SHP", Shape(2, 2)}, {"GGROOF.SHP", Shape(3, 3)},
                        {"NABIB.SHP", Shape(4, 4)}, {"NAHALL.SHP", Shape(5, 5)}, {"NGLATE.SHP", Shape(6, 6)}},
                       false);
    ArtText art("[NTHALL]\nNewTheater=yes\nDeployingAnim=GTDEPL\nRoofDeployingAnim=GTROOF\nDoorAnim=GTDOOR\n"
                "BibShape=NTBIB\nUnderDoorAnim=..\\GTDEPL\n"
                "[LATE]\nNewTheater=yes\nDemandLoad=yes\nImage=NTLATE\n");
    BuildingTypeClass hall("NTHALL");
    BuildingTypeClass late("LATE");
    ASSERT_TRUE(Read_Type_Text(hall, "[NTHALL]\n"));
    ASSERT_TRUE(Read_Type_Text(late, "[LATE]\n"));

    // Both types must be read before this call, which resolves their names for the theater. The
    // second letter becomes A, so GTDEPL is found as GADEPL; there is no GAROOF, so GTROOF falls
    // back to GGROOF.
    BuildingTypeClass::Init(1);
    using B = BuildingTypeClass;
    // Each file in the archive has its own size, so the width tells which one was loaded, and 0
    // stands for no picture. The under-door name contains a path and is refused, although GADEPL
    // itself exists.
    const struct {
        int32_t Art;
        int32_t Width;
    } cases[] = {
        {B::ART_DEPLOYING, 2}, {B::ART_ROOF_DEPLOYING, 3}, {B::ART_DOOR, 0},           {B::ART_UNDER_DOOR, 0},
        {B::ART_UNDER_ROOF_DOOR, 0}, {B::ART_SPECIAL_Z_OVERLAY, 0}, {B::ART_BIB, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Art);
        const B::Picture& picture = hall.TheaterArt[c.Art];
        EXPECT_EQ(picture.Shape != nullptr ? picture.Shape->Get_Width() : 0, c.Width);
        EXPECT_EQ(picture.Allocated, c.Width != 0);
    }
    // The art gives no Image key here, so the file name comes from the type's ID, NTHALL.
    EXPECT_STREQ(hall.ImageFileName, "NAHALL.SHP");
    ASSERT_NE(hall.Get_Image(), nullptr);
    EXPECT_EQ(hall.Get_Image()->Get_Width(), 5);

    // Demand-loaded: the name is kept, the picture read at first use (here
    // under the generic name) and kept.
    EXPECT_STREQ(late.ImageFileName, "NALATE.SHP");
    EXPECT_EQ(late.Image, nullptr);
    const ShapeFile* first = late.Get_Image();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Get_Width(), 6);
    EXPECT_EQ(late.Get_Image(), first);
}

TEST_F(BuildingTypeTest, DepthPictureIsLoweredInItsFirstFrame)
{
    ShapeFrameImage frame;
    frame.Width = 4;
    frame.Height = 1;
    frame.Pixels = {0, 66, 200, 65};
    ShapeFrameImage second = frame;
    Bytes depth;
    ASSERT_TRUE(Build_Shape_Image(4, 1, {frame, second}, depth));
    ArtArchive archive({{"BUILDNGZ.SHP", depth}});

    BuildingTypeClass::One_Time();
    const ShapeFile* shape = BuildingTypeClass::DepthShape.Shape;
    ASSERT_NE(shape, nullptr);
    EXPECT_TRUE(BuildingTypeClass::DepthShape.Allocated);
    const uint8_t* pixels = shape->Get_Frame_Data(0);
    ASSERT_NE(pixels, nullptr);
    // Nonzero pixels drop by 65: 66 becomes 1, 200 becomes 135 and 65 becomes 0. The pixel that
    // was 0 stays 0 and does not wrap round to 191.
    EXPECT_EQ(Bytes(pixels, pixels + 4), (Bytes{0, 1, 135, 0}));
    // Later frames and the archive's bytes stay as they were.
    EXPECT_EQ(Bytes(shape->Get_Frame_Data(1), shape->Get_Frame_Data(1) + 4), frame.Pixels);
    // A repeated call must not lower the picture a second time, so the pixel still reads 1.
    BuildingTypeClass::One_Time();
    EXPECT_EQ(BuildingTypeClass::DepthShape.Shape->Get_Frame_Data(0)[1], 1);
}

TEST_F(BuildingTypeTest, LinkTilesFindsTheNamedTile)
{
    BuildingTypeClass hall("HALL");
    BuildingTypeClass plain("PLAIN");
    ASSERT_TRUE(Read_Type_Text(hall, "[HALL]\nToTile=NOSUCHTILE\n"));
    // Reading only stores the name. Turning it into a tile is a separate, later step, so an
    // unknown name is no error at this point.
    EXPECT_STREQ(hall.ToTileName, "NOSUCHTILE");
    // No tile of that name is loaded: nothing is linked.
    BuildingTypeClass::Link_Tiles();
    EXPECT_EQ(hall.ToTile, nullptr);
    EXPECT_EQ(plain.ToTile, nullptr);
}

// A base defence whose gun deals `gun` and whose projectile and warhead
// are given by the rest, read through the rules' type data pass: its
// figures need the weapons read before them.
struct DefenseCase {
    const char* Name;
    // The lines of the [Gun] section. The three numbers after it are the expected results.
    const char* Gun;
    int32_t Air;
    int32_t Armor;
    int32_t Infantry;
};

TEST_F(BuildingTypeTest, DefenseValuesFollowTheWeapons)
{
    // With ROF=40 the value is damage times the warhead's percentage: 50 at 100% gives 50 against
    // armor, and 50 at the first entry's 50% gives 25 against infantry. A damage of 100 would give
    // 100 against armor but stops at 60. A zero rate of fire or a missing projectile gives 0
    // throughout, and an air-only projectile leaves both ground values at 0.
    const DefenseCase cases[] = {
        {"ground", "Damage=50\nROF=40\nProjectile=Ground\nWarhead=Half", 0, 50, 25},
        {"capped", "Damage=100\nROF=40\nProjectile=Ground\nWarhead=Half", 0, 60, 50},
        {"air only", "Damage=50\nROF=40\nProjectile=Air\nWarhead=Half", 50, 0, 0},
        {"no rate of fire", "Damage=50\nROF=0\nProjectile=Ground\nWarhead=Half", 0, 0, 0},
        {"no projectile", "Damage=50\nROF=40\nWarhead=Half", 0, 0, 0},
    };
    for (const DefenseCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ArtText art("");
        Process(std::string("[BuildingTypes]\n0=TOWER\n1=HUT\n[TOWER]\nIsBaseDefense=yes\nPrimary=Gun\n"
                            "[HUT]\nPrimary=Gun\n[Gun]\n")
                + c.Gun
                + "\n[Ground]\nAG=yes\n[Air]\nAA=yes\nAG=no\n"
                  "[Half]\nVerses=50%,100%,100%,100%,100%,100%,100%,100%,100%,100%,100%\n");
        ASSERT_EQ(BuildingTypeRegistry.Count(), 2);
        const BuildingTypeClass& tower = *BuildingTypeRegistry[0];
        EXPECT_EQ(tower.AntiAirValue, c.Air);
        EXPECT_EQ(tower.AntiArmorValue, c.Armor);
        EXPECT_EQ(tower.AntiInfantryValue, c.Infantry);
        // The hut carries the same gun but is no base defence, so it gets no value.
        EXPECT_EQ(BuildingTypeRegistry[1]->AntiArmorValue, 0);
        // Process adds to the shared registries, so they are emptied here; leftovers would upset
        // the count of 2 and the indexes in the next round.
        Empty_Type_Registries();
    }
}

// A refinery-like type with every kind of field set.
void Read_Hall(BuildingTypeClass& type)
{
    ArtText art("[HALL]\nFoundation=3x3Refinery\nMuzzleFlash0=3,4\nActiveAnim=SPIN\nBuildup=HALLMK\n"
                "DockingOffset1=256,-128,0\nPrimaryFirePixelOffset=1,2\nExtraLight=-3\n");
    ASSERT_TRUE(Read_Type_Text(type, "[HALL]\nNumberOfDocks=2\nMaxNumberOccupants=1\nPower=-20\nBuildCat=Combat\n"
                                     "CloakRadiusInCells=-2\nLightIntensity=0.25\nChargedAnimTime=1.5\n"
                                     "PowersUpBuilding=YARD\nUpgrades=1\n"));
}

TEST_F(BuildingTypeTest, SaveLoadKeepsFieldsDocksAndChecksum)
{
    BuildingTypeClass hall("HALL");
    Read_Hall(hall);
    // The text in Read_Hall names no tile, so the name is written straight into the field to give
    // the end of the record something to show.
    std::strcpy(hall.ToTileName, "BRIDGE");
    const Bytes bytes = Saved(hall);
    ASSERT_FALSE(bytes.empty());
    uint64_t size = 0;
    // For this type the announced maximum must equal the bytes written, docks included, and not
    // merely bound them.
    ASSERT_EQ(hall.GetSizeMax(&size), S_OK);
    EXPECT_EQ(size, bytes.size());

    // The record ends with the docks (their count, then x, y, z of each),
    // then the 60-byte tile name.
    Bytes tail;
    Append_LE32(tail, 2);
    for (const int32_t value : {0, 0, 0, 256, -128, 0}) {
        Append_LE32(tail, static_cast<uint32_t>(value));
    }
    // The name takes 6 bytes and the resize adds 54 zeros. With 4 bytes of count and 2 * 12 of
    // docks, the tail is 88 bytes long.
    tail.insert(tail.end(), {'B', 'R', 'I', 'D', 'G', 'E'});
    tail.resize(tail.size() + 60 - 6);
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(Bytes(bytes.end() - tail.size(), bytes.end()), tail);

    BuildingTypeClass loaded;
    ASSERT_EQ(Load_Bytes(loaded, bytes), S_OK);
    EXPECT_EQ(loaded.Foundation, 9);
    // This compares pointers: the loaded type must refer to the shared table for its foundation.
    EXPECT_EQ(loaded.OccupyList, Foundation_Occupy_List(9));
    EXPECT_EQ(loaded.DockingOffsets, hall.DockingOffsets);
    EXPECT_STREQ(loaded.ToTileName, "BRIDGE");
    EXPECT_STREQ(loaded.Anims[3].Damaged, "SPIN");
    EXPECT_EQ(loaded.CloakRadiusInCells, -2);
    EXPECT_EQ(loaded.ExtraLight, -3);
    // The loaded type was listed after the first.
    EXPECT_NE(loaded.HeapID, hall.HeapID);
    // The list position belongs to each object, so it is made equal before the checksums and the
    // second save are compared.
    loaded.HeapID = hall.HeapID;
    EXPECT_EQ(CRC_Of(loaded), CRC_Of(hall));
    // Saving the loaded type again must give the same bytes, which also covers fields the checksum
    // might leave out.
    EXPECT_EQ(Saved(loaded), bytes);
}

TEST_F(BuildingTypeTest, LoadRefusesCutAndOutOfRangeRecords)
{
    BuildingTypeClass hall("HALL");
    Read_Hall(hall);
    const Bytes bytes = Saved(hall);
    // Counted back from the end: 60 bytes of tile name, two docks of 12 bytes, then the 4-byte
    // count itself. This holds only while Read_Hall sets two docks and the name stays last.
    const size_t count_at = bytes.size() - 60 - 4 - 2 * 12;
    const auto with_docks = [&](uint32_t count) {
        Bytes patched = bytes;
        Write_LE32(patched.data() + count_at, count);
        return patched;
    };
    // Zero is below the minimum of one dock, and the other counts claim more docks than the record
    // holds. The last is -1 when taken as signed, so a check of the upper bound alone could miss
    // it.
    for (const uint32_t count : {0u, 17u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        BuildingTypeClass refused;
        EXPECT_TRUE(FAILED(Load_Bytes(refused, with_docks(count)))) << count;
    }
    Bytes cut = bytes;
    // A single byte missing from the closing tile name is enough for the load to fail.
    cut.pop_back();
    BuildingTypeClass refused;
    EXPECT_TRUE(FAILED(Load_Bytes(refused, cut)));
}

// Any change of this value changes what peers compare: the fields, their
// order or their widths.
TEST_F(BuildingTypeTest, ChecksumGoldenValueAndFieldOrder)
{
    BuildingTypeClass hall("HALL");
    Read_Hall(hall);
    // The unique ID follows how many objects came before.
    hall.ID = 1;
    // Pinned together with the ID, so that the value does not depend on what ran before.
    hall.Dirty = false;
    const int32_t golden = CRC_Of(hall);
    EXPECT_EQ(golden, -465159087);
    // Bytes past a name's end do not count.
    hall.Buildup[10] = 'Q';
    EXPECT_EQ(CRC_Of(hall), golden);
    // Swapped values of two fields give another checksum.
    std::swap(hall.ProduceCashStartup, hall.ProduceCashAmount);
    hall.ProduceCashAmount = 7;
    EXPECT_NE(CRC_Of(hall), golden);
}

}  // namespace

// The extent covers every frame of the main picture, wherever each frame
// sits in the box, and is found once.
TEST_F(BuildingTypeTest, PictureExtentCoversEveryFrame)
{
    std::vector<ShapeFrameImage> frames(2);
    // Each frame is given as x, y, width and height. The first spans 1 to 3 both ways; the second
    // starts at (4,3) and reaches 7 across and 5 down, so together they run from (1,1) to (7,5).
    frames[0] = {1, 1, 2, 2, std::vector<uint8_t>(4, 1)};
    frames[1] = {4, 3, 3, 2, std::vector<uint8_t>(6, 1)};
    Bytes picture;
    ASSERT_TRUE(Build_Shape_Image(8, 6, frames, picture));
    ArtArchive archive({{"NAHALL.SHP", picture}}, false);
    ArtText art("[NTHALL]\nNewTheater=yes\n");
    BuildingTypeClass hall("NTHALL");
    ASSERT_TRUE(Read_Type_Text(hall, "[NTHALL]\n"));
    BuildingTypeClass bare("BARE");
    EXPECT_TRUE(bare.Picture_Extent().Is_Empty()) << "no picture, no extent";

    BuildingTypeClass::Init(1);
    const TRect<int32_t> extent = hall.Picture_Extent();
    EXPECT_EQ(extent.X, 1);
    EXPECT_EQ(extent.Y, 1);
    // The near corner is checked exactly, while the far edges must only reach the end of the
    // second frame.
    EXPECT_GE(extent.X + extent.Width, 7);
    EXPECT_GE(extent.Y + extent.Height, 5);
    // The result is a reference to the type's own field, so a second call hands back the stored
    // extent and not a fresh copy.
    EXPECT_EQ(&hall.Picture_Extent(), &hall.PictureExtent);
    EXPECT_EQ(hall.Picture_Extent().Width, extent.Width);
}
