/*
 * Runs the tilemake tool's main in this process on small descriptions written to a temporary
 * folder, then checks its status, its captured output and the file it wrote. The success tests
 * load that file through the game's own tile and INI classes, so the tool and the game's reader
 * have to agree on the format. The failure tests ask for the exact reason on standard error and
 * for no output file left behind.
 */
#include "../../tools/tilemake_main.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "io/file/raw_file.h"
#include "io/temp_folder.h"
#include "io/text/game_ini.h"
#include "map/theater/isometric_tile_type.h"
#include "tool_run.h"

namespace {

// Run_Tool puts "tilemake" in front as argv[0] and captures both streams, so Tilemake({"--help"})
// reaches the main with argc 2.
ToolRun Tilemake(std::initializer_list<std::string> arguments)
{
    return Run_Tool(Tilemake_Main, "tilemake", arguments);
}

// Copies the characters as they are, without a terminating null, so each \n in a test's literal is
// one line of the file and the line numbers in messages can be counted from it.
void Write_Text(const std::string& path, const std::string& text)
{
    Write_Bytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

TEST(Tilemake, HelpAndUsage)
{
    const ToolRun help = Tilemake({"--help"});
    EXPECT_EQ(help.Status, 0);
    EXPECT_NE(help.Out.find("tilemake tile DESCRIPTION OUTPUT"), std::string::npos) << help.Out;
    // One operand is too few, as tile takes a description and an output. Help goes to standard
    // output with status 0, while this usage text must come on standard error.
    const ToolRun wrong = Tilemake({"tile", "only-one"});
    EXPECT_NE(wrong.Status, 0);
    EXPECT_NE(wrong.Err.find("usage:"), std::string::npos) << wrong.Err;
}

// The written file reads back through the game's tile type.
TEST(Tilemake, TileFromADescription)
{
    TempFolder folder;
    // Sub-tiles 1 and 2 of the four are left out on purpose: they must read back as holes and not
    // as blank sub-tiles.
    Write_Text(folder / "tile.ini",
               "[Tile]\nWidth=2\nHeight=2\n"
               "[SubTile0]\nTerrain=9\nRamp=-3\nHeight=2\nRadarLeft=200,100,0\nColor=6\nDamaged=yes\n"
               "[SubTile3]\nDepth=7\nExtra=40,20,4,2\nExtraColor=5\n");
    const ToolRun run = Tilemake({"tile", folder / "tile.ini", folder / "tile01.tem"});
    ASSERT_EQ(run.Status, 0) << run.Err;

    // Declared before tile, so the buffer outlives the object that is handed a pointer to it.
    const std::vector<uint8_t> bytes = Read_Bytes(folder / "tile01.tem");
    IsometricTileTypeClass tile(0, -9, 0, "tile01", true);
    tile.Take_Image(bytes.data(), int32_t(bytes.size()), false);
    // An assertion, because the records fetched by index further down make no sense in a tile of
    // another width.
    ASSERT_EQ(tile.Width, 2);
    EXPECT_EQ(tile.Height, 2);
    EXPECT_FALSE(tile.Has_SubTile(1, false));
    EXPECT_FALSE(tile.Has_SubTile(2, false));
    EXPECT_EQ(tile.SubTile_Land_Type(0), LAND_WATER);
    // A negative ramp checks that the sign survives both the writing and the reading.
    EXPECT_EQ(tile.SubTile_Ramp(0), -3);
    EXPECT_TRUE(tile.SubTile_Is_Damageable(0));
    const uint8_t* const first = tile.SubTile_Record(0);
    EXPECT_EQ(first[TileFileView::HEIGHT], 2);
    EXPECT_EQ(first[TileFileView::RADAR_LEFT], 200);
    // Offset 899 is the 900th byte of the picture, so the colour must have been filled in that far
    // and not just at its start.
    EXPECT_EQ(first[TileFileView::IMAGE + 899], 6);
    // Laid out as on the map: sub-tile 3 is one row and one column on.
    const uint8_t* const last = tile.SubTile_Record(3);
    EXPECT_EQ(TileFileView::Field(last, TileFileView::X), 30);
    EXPECT_EQ(TileFileView::Field(last, TileFileView::Y), 30);
    // Compared whole and not bit by bit: Extra and Depth each bring their flag, and a stray one,
    // such as Damaged=yes leaking over from sub-tile 0, would fail here.
    EXPECT_EQ(TileFileView::Flags(last), TileFileView::FLAG_EXTRA | TileFileView::FLAG_DEPTH);
    // Agrees with the 20 in Extra less the Y of 30 checked above: 20 - 30 = -10.
    EXPECT_EQ(tile.SubTile_Rise(3), -10);
}

TEST(Tilemake, TheaterFromADescription)
{
    TempFolder folder;
    Write_Text(folder / "theater.ini",
               "[General]\nClearTile=0\nWaterSet=1\n"
               "[Set0]\nTilesInSet=3\nSetName=Clear\nFileName=clear\n"
               "[Set1]\nTilesInSet=4\nLastTilesInSet=2\nSetName=Water\nFileName=water\nShadowCaster=yes\n"
               "ShadowTiles=2\nTile02Anim=FALLS\nTile02XOffset=5\n"
               "[Set3]\nTilesInSet=1\n");
    const ToolRun run = Tilemake({"theater", folder / "theater.ini", folder / "TEMPERAT.INI"});
    ASSERT_EQ(run.Status, 0) << run.Err;

    GameINIClass ini;
    // Kept in a named string so that the characters behind c_str() live as long as file does.
    const std::string path = folder / "TEMPERAT.INI";
    RawFileClass file(path.c_str());
    ASSERT_GT(ini.Load(file, false, false), 0);
    // The fallback of each lookup differs from the value expected, so a key missing from the
    // output cannot pass.
    EXPECT_EQ(ini.Get_Int("General", "WaterSet", -1), 1);
    EXPECT_EQ(ini.Get_Int("TileSet0001", "LastTilesInSet", 0), 2);
    EXPECT_TRUE(ini.Get_Bool("TileSet0001", "ShadowCaster", false));
    EXPECT_EQ(ini.Get_Int("TileSet0001", "ShadowTiles", 0), 2);
    // A set described without ShadowTiles gets no such key at all, whereas AllowToPlace is written
    // as true although the description never gives it.
    EXPECT_FALSE(ini.Is_Present("TileSet0000", "ShadowTiles"));
    EXPECT_TRUE(ini.Get_Bool("TileSet0000", "AllowToPlace", false));
    // [Set2] is missing, so the sets end before [Set3].
    EXPECT_EQ(ini.Find_Section("TileSet0002"), nullptr);
    char anim[32];
    // Animation keys go to a section named by SetName, here [Water], and not to [TileSet0001].
    ini.Get_String("Water", "Tile02Anim", "", anim, sizeof(anim));
    EXPECT_STREQ(anim, "FALLS");
    EXPECT_EQ(ini.Get_Int("Water", "Tile02XOffset", 0), 5);
    // Not in the description: the tool itself writes -1 for an animation that has no such key.
    EXPECT_EQ(ini.Get_Int("Water", "Tile02AttachesTo", 0), -1);
}

// Each fault names the description's line that gives it.
TEST(Tilemake, BadDescriptionsFailCleanly)
{
    TempFolder folder;
    // A null Text means that no description file is written. Message may be any part of standard
    // error. Several rows sit just past a limit: 12 by 10 is 120 sub-tiles against 119, Terrain=16
    // against 15, and Tile03Anim in a set of 2 tiles. The Colour row also shows that comment lines
    // count towards the line number, which gives 6.
    const struct {
        const char* Command;
        const char* Text;
        const char* Message;
    } cases[] = {
        {"tile", nullptr, "cannot read"},
        {"tile", "[Tile]\nWidth=twelve\n", "description.ini:2: [Tile] Width=twelve is no number from 0 to 255"},
        {"tile", "[Tile]\nWidth=12\nHeight=10\n", "description.ini:1: [Tile] a tile has at most 119 sub-tiles"},
        {"tile", "[SubTile0]\nTerrain=16\n", "description.ini:2: [SubTile0] Terrain=16 is no number from 0 to 15"},
        {"tile", "[SubTile0]\nRadarLeft=1,2\n", "description.ini:2: [SubTile0] RadarLeft=1,2 is not 3 numbers"},
        {"tile", "[SubTile0]\nRadarLeft=1,2,3,4\n", "[SubTile0] RadarLeft=1,2,3,4 is not 3 numbers"},
        {"tile", "[SubTile0]\nExtra=0,0,-1,4\n", "[SubTile0] Extra is larger than a tile picture can be"},
        {"tile", "[Tile]\nDepth=2\n", "description.ini:2: [Tile] Depth is no key of a tile"},
        {"tile", "[Tile]\nWidth=1\n; Colour is not Color\n[SubTile0]\nColor=3\n Colour = 4\n",
         "description.ini:6: [SubTile0] Colour is no key of a sub-tile"},
        {"theater", "[General]\nClearTiles=0\n", "description.ini:2: [General] ClearTiles is no key of a theater"},
        {"theater", "[General]\nClearTile=99999999999\n",
         "description.ini:2: [General] ClearTile=99999999999 is no number from -2147483648 to 2147483647"},
        {"theater", "[Set0]\nSetName=x\n", "description.ini:1: [Set0] has no TilesInSet"},
        {"theater", "[Set0]\nTilesInSet=2\nTile03Anim=X\n", "description.ini:3: [Set0] Tile03Anim is no key of a tile set"},
        {"theater", "[Set0]\nTilesInSet=-4\n", "description.ini:2: [Set0] TilesInSet=-4 is no number"},
        {"theater", "[Set0]\nTilesInSet=1\nTile01Anim=A\nTile01XOffset=-2147483649\n",
         "description.ini:4: [Set0] Tile01XOffset=-2147483649 is no number"},
        {"theater", "[Set0]\nTilesInSet=1\nSetName=a]b\n", "has a name the INI cannot hold"},
    };
    for (const auto& c : cases) {
        const std::string description = folder / "description.ini";
        // Clears the description of the case before, so that a null Text really finds no file
        // wherever it stands in the table. Removing a file that is not there is no error.
        std::filesystem::remove(description);
        if (c.Text != nullptr) {
            Write_Text(description, c.Text);
        }
        const std::string output = folder / "out";
        const ToolRun run = Tilemake({c.Command, description, output});
        EXPECT_EQ(run.Status, 1) << c.Message;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
        // The output name is shared by the cases, so a file left by one would also fail those
        // after it.
        EXPECT_FALSE(std::filesystem::exists(output)) << c.Message;
    }
}

TEST(Tilemake, FailuresWriteNothingAndSayWhy)
{
    TempFolder folder;
    const std::string path = folder.Path.string();
    // Both descriptions are valid, which leaves the writing as the only thing that can fail in the
    // full disk cases.
    Write_Text(folder / "tile.ini", "[Tile]\nWidth=2\n[SubTile0]\n[SubTile1]\n");
    Write_Text(folder / "theater.ini", "[Set0]\nTilesInSet=3\n[Set1]\nTilesInSet=4\n");
    // Each case runs inside the folder, which is why the short names work, and its file names are
    // compared before and after. The 512 is a file size limit in bytes that both outputs must
    // exceed to fail. /dev/zero never ends, so the tool has to give up reading by itself for the
    // test to finish.
    Expect_Failures(Tilemake_Main, "tilemake", path,
                    {
                        {"a tile on a full disk", {"tile", "tile.ini", "out.tem"}, 1, "cannot write out.tem: ", 512},
                        {"a theater on a full disk", {"theater", "theater.ini", "out.ini"}, 1,
                         "cannot write out.ini: ", 512},
                        {"an endless tile", {"tile", "/dev/zero", "out.tem"}, 1, "cannot read /dev/zero: "},
                        {"an endless theater", {"theater", "/dev/zero", "out.ini"}, 1, "cannot read /dev/zero: "},
                        {"a folder as tile", {"tile", path, "out.tem"}, 1, "cannot read " + path + ": "},
                        {"a folder as theater", {"theater", path, "out.ini"}, 1, "cannot read " + path + ": "},
                    });
}

}  // namespace
