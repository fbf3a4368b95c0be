/*
 * Checks the content generator from its geometry helpers up to the mkcontent command line. World
 * texts, rules and theaters are generated in memory and read back through the game's own INI,
 * archive and tile readers, and the rules are held against the key tables those type readers
 * publish. The command-line tests run the tool in temporary folders and compare its status, its
 * message and the folder's contents with what the library generates directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "content_gen.h"
#include "io/file/mix_file.h"
#include "io/file/mix_writer.h"
#include "io/temp_folder.h"
#include "io/text/game_ini.h"
#include "io/stream/buffer_straw.h"
#include "map/iso_map_pack.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/tile_sets.h"
#include "objects/core/object_type.h"
#include "objects/core/techno_type.h"
#include "rules/anim_type.h"
#include "rules/building_type.h"
#include "rules/bullet_type.h"
#include "rules/infantry_type.h"
#include "rules/particle_system_type.h"
#include "rules/overlay_type.h"
#include "rules/particle_type.h"
#include "rules/rules_key.h"
#include "rules/rules_land.h"
#include "rules/smudge_type.h"
#include "rules/terrain_type.h"
#include "rules/type_key.h"
#include "rules/unit_type.h"
#include "rules/voxel_anim_type.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"
#include "mkcontent_main.h"
#include "tools/tool_run.h"
#include "content_internal.h"
#include "io/resources.h"
#include "platform/win32/user/dialog.h"

namespace {

using content::Corners_Of_Ramp;
using content::Ramp_Of_Corners;

// Every "GUI:" key of the program's dialog templates has a text in the
// demo's string table, once.
TEST(ContentStrings, EveryTemplateKeyHasOneText)
{
    std::set<std::string> labels;
    for (const content::StringText& entry : content::Dialog_Texts()) {
        // insert reports false for a label that is already there, which is how a second text for
        // the same key shows up.
        EXPECT_TRUE(labels.insert(entry.Label).second) << entry.Label;
        EXPECT_NE(std::u16string(entry.Text), u"") << entry.Label;
    }
    // Tooltip labels count as defined too. Their insert result is ignored, so a label may be both
    // a tooltip and a dialog text.
    for (const auto& [label, text] : content::Tooltip_Texts()) {
        labels.insert(label);
    }
    for (const ResourceEntry& entry : Resource_Entries()) {
        DialogTemplate parsed;
        // Resources of other kinds, and dialog entries that do not parse, are passed over without
        // a failure.
        if (entry.Type != RESOURCE_TYPE_DIALOG || !Parse_Dialog_Template(entry.Data, entry.Size, parsed)) {
            continue;
        }
        for (const DialogItem& item : parsed.Items) {
            const std::string key(item.Title.Text.begin(), item.Title.Text.end());
            if (key.starts_with("GUI:")) {
                EXPECT_TRUE(labels.contains(key)) << entry.ID << " " << key;
            }
        }
    }
}

// Corner bits: 1 north, 2 east, 4 south, 8 west.
TEST(ContentRamp, EachSlopeHasItsRaisedCorners)
{
    struct Case {
        int Ramp;
        uint32_t Corners;
    };
    // Each pair is checked in both directions. Ramp 1 has 6 = 2 + 4, so its east and south corners
    // are raised; ramps 1 to 4 raise two neighbouring corners, 5 to 8 a single one and 9 to 12
    // three.
    const Case cases[] = {{1, 6}, {2, 12}, {3, 9}, {4, 3}, {5, 4}, {6, 8},
                          {7, 1}, {8, 2}, {9, 14}, {10, 13}, {11, 11}, {12, 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(Corners_Of_Ramp(c.Ramp), c.Corners) << c.Ramp;
        EXPECT_EQ(Ramp_Of_Corners(c.Corners), c.Ramp) << c.Ramp;
    }
    // Opposite corners, none and all have no slope.
    for (uint32_t corners : {0u, 5u, 10u, 15u}) EXPECT_EQ(Ramp_Of_Corners(corners), 0) << corners;
    // 13 is the first number past the twelve slopes and answers with no raised corner.
    EXPECT_EQ(Corners_Of_Ramp(13), 0u);
}

// Every picture cell must pass the map's local-area test with its height.
TEST(ContentGeometry, PictureLiesInTheLocalArea)
{
    // The width is the longer side plus 4, 24 + 4 = 28. The height is 24 + 7 = 31 for flat ground,
    // and a highest level of 2 adds one more row to make 32.
    const content::WorldGeometry tiny = content::World_Geometry(24, 24, 2);
    EXPECT_EQ(tiny.Width, 28);
    EXPECT_EQ(tiny.Height, 32);
    for (int n : {1, 5, 24, 48, 96}) {
        for (int highest : {0, 1, 2, 5, 9}) {
            const content::WorldGeometry g = content::World_Geometry(n, n, highest);
            // The local area keeps a margin inside the map: it starts at 2,2 and is 4 narrower and
            // 8 lower than the whole. A map of 6 by 9 therefore has the local size "2,2,2,1" that
            // the world test below expects.
            const int W = g.Width, LX = 2, LY = 2, LW = g.Width - 4, LH = g.Height - 8;
            for (int r = 0; r < n; ++r) {
                for (int c = 0; c < n; ++c) {
                    int x = 0, y = 0;
                    g.Picture_To_Cell(c, r, x, y);
                    int col = 0, row = 0;
                    // The way back must give the same column and row, so no two picture cells can
                    // share a map cell.
                    g.Cell_To_Picture(x, y, col, row);
                    ASSERT_EQ(col, c);
                    ASSERT_EQ(row, r);
                    // Height shifts the band of allowed x + y, so a cell has to fit both as flat
                    // ground and at the highest level. With n = 24 and level 2 the width is 28 and
                    // the local height 24: x + y must be above 28 + 4 + 2 = 34 and at most 28 + 52
                    // + 2 + 2 = 84.
                    for (int adjust : {0, highest}) {
                        ASSERT_TRUE(x + y > W + 2 * LY + adjust && x + y <= W + 2 * (LY + LH) + 2 + adjust &&
                                    x - y < 2 * (LX + LW) - W && y - x < W - 2 * LX)
                            << "n " << n << " level " << adjust << " cell (" << c << "," << r << ")";
                    }
                }
            }
        }
    }
}

bool Load(const content::GeneratedFile& file, GameINIClass& ini)
{
    BufferStraw straw(file.Bytes.data(), int32_t(file.Bytes.size()));
    return ini.Load_Straw(straw, false, false) > 0;
}

// Runs a text that has to fail and returns its message. Should the text generate after all, the
// expectation here fails, and the caller's comparison with a message follows.
std::string World_Error(const std::string& text)
{
    content::GeneratedFile out;
    std::string error;
    EXPECT_FALSE(content::Generate_World(text, out, &error));
    return error;
}

TEST(ContentWorld, ErrorsNameTheLineAndCell)
{
    struct Case {
        const char* Text;
        const char* Expected;
    };
    const Case cases[] = {
        {"world w\npicture\n..\n.Q\n", "line 4: unknown character 'Q' at (1,1)"},
        {"world w\npicture\n...\n..\n", "line 4: row 1 has 2 cells"},
        {"world w\nfrobnicate\npicture\n.\n", "line 2: unknown keyword 'frobnicate'"},
        {"world w\npicture\n...\n./.\n...\n", "line 4: ramp at (1,1) has no slope"},
        {"world w\npicture\n1.\n.1\n", "line 4: waypoint 1 at (1,1) and at (0,0)"},
        {"world w\npicture\n..\n..\nlevels\n1\n", "line 5: levels block of 1x1 cells, picture of 2x2"},
        {"world w\ncrate 2,0\npicture\n..\n", "line 2: crate at (2,0) lies outside the picture"},
        {"world w\ncrate 1,0\npicture\n.#\n", "line 2: crate at (1,0) on a cell that holds an overlay"},
        {"world w\ncrate 0,0 256\npicture\n..\n", "line 2: crate content '256' is no number 0..255"},
        {"world w\nsmudge CR1 0\npicture\n..\n", "line 2: bad smudge cell '0'"},
        {"world w\nsmudge CR1 0,3\npicture\n..\n", "line 2: smudge at (0,3) lies outside the picture"},
        {"world w\npicture\n.=.\n", "line 3: bridge at (1,0) is a single cell"},
        {"world w\npicture\n==\n=.\n", "line 4: bridge at (0,1) runs along Y into a bridge along X"},
        {"world w\nhouse Azure\npicture\n..\nobjects\nAzure TANK\n", "line 6: an object takes HOUSE TYPE COL,ROW"},
        {"world w\nhouse Azure\npicture\n..\nobjects\nAzure TANK 0\n", "line 6: bad object cell '0'"},
        {"world w\nhouse Azure\npicture\n..\nobjects\nAzure TANK 2,0\n", "line 6: object at (2,0) lies outside the picture"},
        {"world w\nhouse Azure\npicture\n..\nobjects\nCrimson TANK 0,0\n", "line 6: object of 'Crimson': no house of the world"},
        {"world w\nhouse Azure\npicture\n..\nobjects\nAzure NOSUCH 0,0\n", "line 6: object type 'NOSUCH' is no vehicle of the rules 'tiny'"},
        {"world w\nhouse Azure\npicture\n..\nobjects\nAzure RIFLE 0,0 spot=5\n", "line 6: 'spot=5' is no spot 0..4"},
        {"world w\nhouse Azure\npicture\n..\nobjects\nAzure TANK 0,0 Dance\n", "line 6: unknown mission 'Dance'"},
        {"world w\nhouse Azure\npicture\n..\nobjects\nAzure TANK 0,0 Guard 256\n", "line 6: facing '256' is no number 0..255"},
        {"world w\nhouse Azure\npicture\n..\nobjects\nAzure TANK 0,0 Guard 0 257\n", "line 6: strength '257' is no number 0..256"},
        {"world w\npicture\n@.\ntubes\n1,0 2\n", "line 5: tube at (1,0): no tunnel entrance there"},
        {"world w\npicture\n@.\ntubes\n0,0 2 2\n0,0 2\n", "line 6: a second tube at (0,0) (the first on line 5)"},
        {"world w\npicture\n@.\ntubes\n0,0 3\n", "line 5: tube at (0,0): no tunnel tile faces direction 3"},
        {"world w\npicture\n@.\ntubes\n0,0 2 2 2\n", "line 5: tube at (0,0) leaves the picture at (2,0)"},
        {"world w\npicture\n@.\ntubes\n0,0 2 8\n", "line 5: step '8' is no direction 0..7"},
        {"world w\npicture\n@.\ntubes\n0,0\n", "line 5: a tube takes COL,ROW FACE [DIR ...]"},
        {"world w\nsize 20,30\npicture\n..............................\n",
         "line 2: picture cell (16,0) lies outside the local area"},
    };
    for (const Case& c : cases) {
        const std::string error = World_Error(c.Text);
        // rfind from position 0 matches only at the start, so the expected text is a prefix and a
        // message may go on after it.
        EXPECT_EQ(error.rfind(c.Expected, 0), 0u) << "got: " << error;
    }
}

std::string Flat_World(int columns, int rows)
{
    std::string text = "world flat\npicture\n";
    for (int r = 0; r < rows; ++r) text += std::string(size_t(columns), '.') + "\n";
    return text;
}

// A picture without a size line gives a map of W = n + 4, H = n + 7 (n its
// longer side), held to the size line's W + H < 511.
TEST(ContentWorld, APictureIsHeldToTheSizeLinesLimit)
{
    content::GeneratedFile out;
    std::string error;
    // 249 cells give W = 253 and H = 256, a sum of 509. One more column gives 254 + 257 = 511,
    // which is no longer below the limit. The longer side decides both numbers, so a single row is
    // enough to reach it.
    ASSERT_TRUE(content::Generate_World(Flat_World(249, 1), out, &error)) << error;
    GameINIClass ini;
    ASSERT_TRUE(Load(out, ini));
    char text[64];
    ini.Get_String("Map", "Size", "", text, sizeof(text));
    EXPECT_STREQ(text, "0,0,253,256");
    EXPECT_EQ(World_Error(Flat_World(250, 1)),
              "line 2: a picture of 250x1 cells makes a map of size 254,257, and W + H must be below 511");
}

TEST(ContentWorld, WritesMapWaypointsHousesAndIniLines)
{
    content::GeneratedFile out;
    std::string error;
    // The player's house is deliberately not the first one, so "Houses" entry 1 and the "Player"
    // entry must follow the text and not a default. The trailing remark after the world's name
    // must not end up in the file name.
    ASSERT_TRUE(content::Generate_World("world sample // c\nplayer B\nhouse A country=Azure credits=5 control=computer\n"
                                        "house B country=Crimson control=player\nini Basic TimerInherit=yes\n"
                                        "picture\n2.\n.~\n",
                                        out, &error))
        << error;
    EXPECT_EQ(out.Name, "SAMPLE.MAP");
    GameINIClass ini;
    ASSERT_TRUE(Load(out, ini));
    char text[64];
    ini.Get_String("Map", "Size", "", text, sizeof(text));
    EXPECT_STREQ(text, "0,0,6,9");
    ini.Get_String("Map", "LocalSize", "", text, sizeof(text));
    EXPECT_STREQ(text, "2,2,2,1");
    const content::WorldGeometry g = content::World_Geometry(2, 2, 0);
    int x = 0, y = 0;
    g.Picture_To_Cell(0, 0, x, y);
    // A waypoint is stored as one number, y × 1000 + x, in map cells. The digit 2 in the picture's
    // first cell is the waypoint's number.
    EXPECT_EQ(ini.Get_Int("Waypoints", "2", 0), y * 1000 + x);
    ini.Get_String("Houses", "1", "", text, sizeof(text));
    EXPECT_STREQ(text, "B");
    ini.Get_String("Basic", "Player", "", text, sizeof(text));
    EXPECT_STREQ(text, "B");
    // Asked with a default of true, so an absent key fails here as well: the computer's house must
    // have a written "no".
    EXPECT_TRUE(ini.Get_Bool("A", "PlayerControl", true) == false);
    EXPECT_TRUE(ini.Get_Bool("Basic", "TimerInherit", false));
    EXPECT_TRUE(ini.Is_Present("IsoMapPack5", "1"));
}

// Objects lines become [Units] lines of the split-cell form, defaults
// filled in, in their order.
TEST(ContentWorld, WritesObjectsAsUnitLines)
{
    content::GeneratedFile out;
    std::string error;
    // The first object relies on the defaults, the second gives mission, facing and strength in
    // that order.
    ASSERT_TRUE(content::Generate_World("world sample\nhouse A\nhouse B\npicture\n..\n..\nobjects\n"
                                        "A TANK 1,0\nB APC 0,1 Hunt 64 128 // c\n",
                                        out, &error))
        << error;
    GameINIClass ini;
    ASSERT_TRUE(Load(out, ini));
    EXPECT_EQ(ini.Get_Int("Basic", "NewINIFormat", 0), 4);
    ASSERT_EQ(ini.Entry_Count("Units"), 2);
    const content::WorldGeometry g = content::World_Geometry(2, 2, 0);
    // Builds the expected line around the map cell, which is worked out from the picture cell
    // through the same geometry the generator's other results are checked with.
    const auto expected = [&g](const char* head, int c, int r, const char* tail) {
        int x = 0, y = 0;
        g.Picture_To_Cell(c, r, x, y);
        return std::string(head) + std::to_string(x) + "," + std::to_string(y) + "," + tail;
    };
    char text[128];
    ini.Get_String("Units", "0", "", text, sizeof(text));
    // The written order differs from the input: strength comes before the cell, facing and mission
    // after it. With nothing given they are 256, 0 and Guard.
    EXPECT_EQ(text, expected("A,TANK,256,", 1, 0, "0,Guard,None,0,-1,0,-1,1,1"));
    ini.Get_String("Units", "1", "", text, sizeof(text));
    // "Hunt 64 128" becomes strength 128 ahead of the cell, then facing 64 and the mission.
    EXPECT_EQ(text, expected("B,APC,128,", 0, 1, "64,Hunt,None,0,-1,0,-1,1,1"));
}

// The IDs a list section of the rules names.
std::vector<std::string> Listed(const GameINIClass& ini, const char* section)
{
    // Reads by position, whatever the keys are called. A section that has no entries gives an
    // empty list, which the reader-key test refuses before it loops.
    std::vector<std::string> ids;
    for (int i = 0; i < ini.Entry_Count(section); ++i) {
        char id[64];
        ini.Get_String(section, ini.Get_Entry(section, i), "", id, sizeof(id));
        ids.emplace_back(id);
    }
    return ids;
}

// Splits at commas and keeps empty pieces without trimming blanks: "A,,B" gives three pieces and
// an empty text gives one empty piece. Expect_Names relies on this, as an empty value then matches
// no type and fails.
std::vector<std::string> Pieces(const std::string& text)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1) {
        pieces.push_back(text.substr(start, comma - start));
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

// Generates the tiny rules once per test, loads RULES.INI into Rules and the other output into
// Art, and collects the IDs of each kind of type. The tests check keys against these two files and
// references against the collected IDs.
struct ContentRulesFiles : ::testing::Test {
    void SetUp() override
    {
        content::FileList files;
        std::string error;
        ASSERT_TRUE(content::Generate_Rules("tiny", files, &error)) << error;
        for (const content::GeneratedFile& file : files) {
            ASSERT_TRUE(Load(file, file.Name == "RULES.INI" ? Rules : Art)) << file.Name;
        }
        Kinds[RTTI_UNITTYPE] = Listed(Rules, "VehicleTypes");
        Kinds[RTTI_INFANTRYTYPE] = Listed(Rules, "InfantryTypes");
        Kinds[RTTI_BUILDINGTYPE] = Listed(Rules, "BuildingTypes");
        Kinds[RTTI_ANIMTYPE] = Listed(Rules, "Animations");
        Kinds[RTTI_WARHEADTYPE] = Listed(Rules, "Warheads");
        Kinds[RTTI_PARTICLETYPE] = Listed(Rules, "Particles");
        Kinds[RTTI_PARTICLESYSTEMTYPE] = Listed(Rules, "ParticleSystems");
        Kinds[RTTI_VOXELANIMTYPE] = Listed(Rules, "VoxelAnims");
        Kinds[RTTI_SMUDGETYPE] = Listed(Rules, "SmudgeTypes");
        Kinds[RTTI_TERRAINTYPE] = Listed(Rules, "TerrainTypes");
        Kinds[RTTI_OVERLAYTYPE] = Listed(Rules, "OverlayTypes");
        Kinds[RTTI_SUPERWEAPONTYPE] = Listed(Rules, "SuperWeaponTypes");
        // Weapons and projectiles are named here by hand and not taken from a list section. A new
        // one in the tiny rules must be added, or a key that refers to it fails in Expect_Names.
        Kinds[RTTI_WEAPONTYPE] = {"Cannon", "MachineGun", "Rocket", "Artillery"};
        Kinds[RTTI_BULLETTYPE] = {"ProjStraight", "ProjInstant", "ProjHoming", "ProjArc"};
    }

    // A type key's value names "none" or types of its class that the rules
    // have: a name of another kind would make a stray type.
    void Expect_Names(const char* section, const char* key, RTTIType names, bool groups)
    {
        char text[256];
        Rules.Get_String(section, key, "", text, sizeof(text));
        for (const std::string& piece : Pieces(text)) {
            if (piece == "none" || piece == "<none>") continue;
            // A class that SetUp did not fill gets an empty list here, so any name other than
            // "none" then fails.
            const std::vector<std::string>& ids = Kinds[names];
            // A prerequisite may name a group of buildings instead of one type, and these three
            // words are accepted for that. Other type keys pass false and must name real types.
            const bool group = groups && (piece == "POWER" || piece == "FACTORY" || piece == "BARRACKS");
            EXPECT_TRUE(group || std::find(ids.begin(), ids.end(), piece) != ids.end())
                << "[" << section << "] " << key << "=" << text;
        }
    }

    GameINIClass Rules, Art;
    // The IDs the rules have for each class, filled in SetUp and used both to walk the types and
    // to check names that refer to them.
    std::map<RTTIType, std::vector<std::string>> Kinds;
};

// Every key of every type reader's table is written for every type of its
// kind, where its reader looks: nothing a reader asks for is absent.
TEST_F(ContentRulesFiles, EveryReaderKeyIsWrittenForEveryType)
{
    // One row stands for every combination of its kinds, their types and its keys, looked up in
    // one of the two files.
    struct Case {
        std::vector<RTTIType> Kinds;
        const GameINIClass* Ini;
        std::span<const TypeKey> Keys;
    };
    const std::vector<RTTIType> technos = {RTTI_UNITTYPE, RTTI_INFANTRYTYPE, RTTI_BUILDINGTYPE};
    // Tables of base classes come back for each kind that reads them. Vehicles, infantry and
    // buildings read theirs from both the rules and the art, so the shared tables appear once for
    // each file.
    const Case cases[] = {
        {technos, &Rules, ObjectTypeClass::Keys()},
        {technos, &Rules, TechnoTypeClass::Keys()},
        {technos, &Art, ObjectTypeClass::Art_Keys()},
        {technos, &Art, TechnoTypeClass::Art_Keys()},
        {{RTTI_BUILDINGTYPE}, &Rules, BuildingTypeClass::Keys()},
        {{RTTI_BUILDINGTYPE}, &Art, BuildingTypeClass::Art_Keys()},
        {{RTTI_UNITTYPE}, &Rules, UnitTypeClass::Keys()},
        {{RTTI_UNITTYPE}, &Art, UnitTypeClass::Art_Keys()},
        {{RTTI_INFANTRYTYPE}, &Rules, InfantryTypeClass::Keys()},
        {{RTTI_INFANTRYTYPE}, &Art, InfantryTypeClass::Art_Keys()},
        // Animations read all their keys from the art.
        {{RTTI_ANIMTYPE}, &Art, ObjectTypeClass::Keys()},
        {{RTTI_ANIMTYPE}, &Art, AnimTypeClass::Keys()},
        {{RTTI_ANIMTYPE}, &Art, AnimTypeClass::Art_Keys()},
        {{RTTI_BULLETTYPE}, &Rules, ObjectTypeClass::Keys()},
        {{RTTI_BULLETTYPE}, &Rules, BulletTypeClass::Keys()},
        {{RTTI_WARHEADTYPE}, &Rules, WarheadTypeClass::Keys()},
        {{RTTI_WEAPONTYPE}, &Rules, WeaponTypeClass::Keys()},
        {{RTTI_PARTICLETYPE}, &Rules, ObjectTypeClass::Keys()},
        {{RTTI_PARTICLETYPE}, &Rules, ParticleTypeClass::Keys()},
        {{RTTI_PARTICLESYSTEMTYPE}, &Rules, ObjectTypeClass::Keys()},
        {{RTTI_PARTICLESYSTEMTYPE}, &Rules, ParticleSystemTypeClass::Keys()},
        {{RTTI_VOXELANIMTYPE}, &Rules, ObjectTypeClass::Keys()},
        {{RTTI_VOXELANIMTYPE}, &Rules, VoxelAnimTypeClass::Keys()},
        {{RTTI_SMUDGETYPE}, &Rules, ObjectTypeClass::Keys()},
        {{RTTI_SMUDGETYPE}, &Rules, SmudgeTypeClass::Keys()},
        {{RTTI_TERRAINTYPE}, &Rules, ObjectTypeClass::Keys()},
        {{RTTI_TERRAINTYPE}, &Rules, TerrainTypeClass::Keys()},
        {{RTTI_TERRAINTYPE}, &Art, ObjectTypeClass::Art_Keys()},
        {{RTTI_TERRAINTYPE}, &Art, TerrainTypeClass::Art_Keys()},
        {{RTTI_OVERLAYTYPE}, &Rules, ObjectTypeClass::Keys()},
        {{RTTI_OVERLAYTYPE}, &Rules, OverlayTypeClass::Keys()},
        {{RTTI_OVERLAYTYPE}, &Art, ObjectTypeClass::Art_Keys()},
        {{RTTI_OVERLAYTYPE}, &Art, OverlayTypeClass::Art_Keys()},
    };
    for (const Case& c : cases) {
        for (RTTIType kind : c.Kinds) {
            // An empty list would let the loops below pass without checking a thing.
            ASSERT_FALSE(Kinds[kind].empty());
            for (const std::string& id : Kinds[kind]) {
                for (const TypeKey& key : c.Keys) {
                    // Pattern keys ("AddOccupy%d") are numbered per type.
                    if (std::strchr(key.Key, '%') != nullptr) continue;
                    EXPECT_TRUE(c.Ini->Is_Present(id.c_str(), key.Key)) << "[" << id << "] " << key.Key;
                    // Expect_Names looks in the rules alone, so type keys of the art are checked
                    // for presence but not for the names they hold.
                    if (c.Ini == &Rules && (key.Form == TypeKeyForm::TYPE || key.Form == TypeKeyForm::TYPE_LIST)) {
                        Expect_Names(id.c_str(), key.Key, key.Names, false);
                    }
                    if (key.Form == TypeKeyForm::PREREQUISITE_LIST) {
                        Expect_Names(id.c_str(), key.Key, RTTI_BUILDINGTYPE, true);
                    }
                }
            }
        }
    }
}

// The rules sections carry every key of their tables, type keys naming
// types of the right kind, scaled reals giving the default back.
TEST_F(ContentRulesFiles, EveryRulesSectionKeyIsWritten)
{
    const std::pair<const char*, std::span<const RulesKey>> sections[] = {
        {"General", General_Keys()},           {"CombatDamage", Combat_Damage_Keys()},
        {"Radiation", Radiation_Keys()},       {"ElevationModel", Elevation_Model_Keys()},
        {"WallModel", Wall_Model_Keys()},      {JUMPJET_SECTION, Jumpjet_Controls_Keys()},
    };
    for (const auto& [section, keys] : sections) {
        for (const RulesKey& key : keys) {
            ASSERT_TRUE(Rules.Is_Present(section, key.Key)) << "[" << section << "] " << key.Key;
            if (key.Kind == RulesValueKind::TYPE || key.Kind == RulesValueKind::TYPE_LIST) {
                // The class a name must belong to is in the key's field entry. std::get throws if
                // a key marked as a type key holds another kind of field, so the two have to
                // agree.
                Expect_Names(section, key.Key, std::get<const RulesTypeField*>(key.Field)->Class, false);
            }
            if (key.Kind == RulesValueKind::PREREQUISITE_LIST) {
                Expect_Names(section, key.Key, RTTI_BUILDINGTYPE, true);
            }
            // These keys are written in a larger unit than the one kept in memory. A default of
            // 900 under TIMES_60, for instance, has to be written as 15. The comparison allows for
            // the rounding of a double.
            if (key.Conversion == RulesConversion::TIMES_100 || key.Conversion == RulesConversion::TIMES_60) {
                const double scale = key.Conversion == RulesConversion::TIMES_100 ? 100.0 : 60.0;
                EXPECT_DOUBLE_EQ(Rules.Get_Double(section, key.Key, -1.0) * scale, key.Default) << key.Key;
            }
        }
    }
    // Each land type has a section of its own, with a speed for each kind of movement in the table
    // and the key that says whether it can be built on.
    for (const char* land : Land_Names()) {
        for (const LandSpeedKey& key : Land_Speed_Keys()) EXPECT_TRUE(Rules.Is_Present(land, key.Key)) << land;
        EXPECT_TRUE(Rules.Is_Present(land, LAND_BUILDABLE_KEY)) << land;
    }
    // Rules variables: numbers 0..49 as "name,value".
    for (const char* name : {"0", "1"}) {
        char text[64];
        ASSERT_GT(Rules.Get_String("VariableNames", name, "", text, sizeof(text)), 0);
        EXPECT_EQ(Pieces(text).size(), 2u) << text;
    }
}

// A theater of the tiny profile as the theater set-up finds it: the files
// of the archives it opens, by name, and its INI.
struct MadeTheater {
    // Root names the main archive and the INI, IsoRoot the second archive. Suffix is the extension
    // of the tile files and also ends the palette's name, so Temperate has "ISOTEM.PAL".
    const char* Root;
    const char* IsoRoot;
    const char* Suffix;
};
constexpr MadeTheater Temperate = {"TEMPERAT", "ISOTEMP", "TEM"};
constexpr MadeTheater Snow = {"SNOW", "ISOSNOW", "SNO"};

// Generates the tiny profile and opens just the two archives of one theater from memory, so that a
// lookup by name finds what that theater would find. Tests assert Loaded first, then ask
// Tile_Names for a set's files and File for their bytes.
class GeneratedTheater {
public:
    explicit GeneratedTheater(const MadeTheater& made = Temperate)
        : Suffix(made.Suffix)
    {
        std::string error;
        EXPECT_TRUE(content::Generate_Profile("tiny", Files, &error)) << error;
        for (const content::GeneratedFile& f : Files) {
            if (f.Name == std::string(made.Root) + ".MIX" || f.Name == std::string(made.IsoRoot) + ".MIX") {
                Archives.push_back(std::make_unique<MixFileClass>(f.Name.c_str(), f.Bytes, nullptr));
            }
        }
        EXPECT_EQ(Archives.size(), 2u);
        // Taken through the archives and not from the generated list, so an INI that was made but
        // not packed counts as missing.
        const content::GeneratedFile* const ini = File(std::string(made.Root) + ".INI");
        EXPECT_NE(ini, nullptr);
        // A constructor cannot use the fatal assertions, which return from the function. The
        // outcome is kept here, and a null INI is never passed on to Load.
        Loaded = Archives.size() == 2 && ini != nullptr && Load(*ini, Ini);
    }
    // Null for a file no archive holds.
    const content::GeneratedFile* File(const std::string& name)
    {
        const void* data = nullptr;
        int32_t size = 0;
        if (!MixFileClass::Offset(name.c_str(), &data, nullptr, nullptr, &size) || data == nullptr) return nullptr;
        const auto* bytes = static_cast<const uint8_t*>(data);
        // Copies the bytes into a map entry. Map entries do not move, so pointers handed out
        // earlier stay valid while more files are asked for; asking for the same name again writes
        // over its entry.
        return &(Held[name] = {name, std::vector<uint8_t>(bytes, bytes + size)});
    }
    // The tile file names of the set a [General] key names; empty when the
    // key names none.
    std::vector<std::string> Tile_Names(const char* key) const
    {
        std::vector<std::string> names;
        // The default of -1 stands for a key that is absent, and a negative value means that the
        // key names no set. Set 0 is a real one.
        const int set = Ini.Get_Int("General", key, -1);
        if (set < 0) return names;
        char section[16];
        // Set 7 is described in the section "TileSet0007".
        std::snprintf(section, sizeof(section), "TileSet%04d", set);
        char stem[16];
        Ini.Get_String(section, "FileName", "", stem, sizeof(stem));
        // Tiles count from 1 and get two digits, so the third tile of a stem ABC in the temperate
        // theater is "ABC03.TEM".
        for (int t = 1; t <= Ini.Get_Int(section, "TilesInSet", 0); ++t) {
            char name[32];
            std::snprintf(name, sizeof(name), "%s%02d.%s", stem, t, Suffix.c_str());
            names.push_back(name);
        }
        return names;
    }

    bool Loaded = false;
    GameINIClass Ini;

private:
    std::string Suffix;
    content::FileList Files;
    std::vector<std::unique_ptr<MixFileClass>> Archives;
    // Owns the copies that File hands out, so those pointers end with the theater.
    std::map<std::string, content::GeneratedFile> Held;
};

// In both theaters every set key the theater reader knows names a set whose
// tile files are all written, so no test of a set reads a missing one; each
// theater has a palette of its own.
TEST(ContentTheater, EverySetKeyNamesAWrittenSet)
{
    std::vector<std::vector<uint8_t>> palettes;
    for (const MadeTheater& made : {Temperate, Snow}) {
        SCOPED_TRACE(made.Root);
        // Made anew in each pass, so the first theater's archives are gone before those of the
        // second are opened.
        GeneratedTheater theater(made);
        ASSERT_TRUE(theater.Loaded);
        const content::GeneratedFile* const palette = theater.File(std::string("ISO") + made.Suffix + ".PAL");
        ASSERT_NE(palette, nullptr);
        // 256 colours of three bytes each.
        EXPECT_EQ(palette->Bytes.size(), 768u);
        palettes.push_back(palette->Bytes);
        for (const TheaterSetKey& key : Theater_Set_Keys()) {
            ASSERT_GE(theater.Ini.Get_Int("General", key.Name, -1), 0) << key.Name;
            const std::vector<std::string> names = theater.Tile_Names(key.Name);
            // A set key with a valid number but no tiles would make the loop below pass without a
            // lookup.
            EXPECT_GE(names.size(), 1u) << key.Name;
            for (const std::string& name : names) {
                EXPECT_NE(theater.File(name), nullptr) << key.Name << ": " << name;
            }
        }
        // Bridge keys have to be present, but their values are not checked here.
        for (const TheaterSetKey& key : Theater_Bridge_Keys()) {
            EXPECT_TRUE(theater.Ini.Is_Present("General", key.Name)) << key.Name;
        }
    }
    EXPECT_NE(palettes[0], palettes[1]);
}

// Every sub-tile of every set reads, through the tile reader's land table,
// as the land its kind of ground is: rough ground rough, sand and pavement
// clear, water water, cliffs and rocks rock, tunnel mouths tunnel.
TEST(ContentTheater, EverySetReadsAsItsKindOfGround)
{
    // The first match decides, so the order matters: a key that held both "Waterfall" and "Cliff"
    // would count as water. A key that matches nothing is expected to be clear ground.
    const auto expected = [](const std::string& key) {
        const auto has = [&key](const char* part) { return key.find(part) != std::string::npos; };
        if (key == "RoughTile" || key == "ClearToRoughLat" || key == "RoughGround") return LAND_ROUGH;
        if (has("Tunnel")) return LAND_TUNNEL;
        if (key == "WaterSet" || has("Waterfall") || key == "WaterCaves") return LAND_WATER;
        if (has("Cliff") || key == "Rocks") return LAND_ROCK;
        return LAND_CLEAR;
    };
    GeneratedTheater theater;
    ASSERT_TRUE(theater.Loaded);
    std::map<LandType, int> seen;
    for (const TheaterSetKey& key : Theater_Set_Keys()) {
        const LandType land = expected(key.Name);
        for (const std::string& name : theater.Tile_Names(key.Name)) {
            const content::GeneratedFile* const file = theater.File(name);
            ASSERT_NE(file, nullptr) << name;
            IsometricTileTypeClass tile(0, -9, 0, name.c_str(), true);
            // The tile works on bytes owned by the theater, which outlives it.
            tile.Take_Image(file->Bytes.data(), int32_t(file->Bytes.size()), false);
            ASSERT_GT(tile.Width * tile.Height, 0) << name;
            for (int32_t n = 0; n < tile.Width * tile.Height; ++n) {
                // Width × Height is the enclosing block, and a tile need not fill it. Empty places
                // have no land to check.
                if (!tile.Has_SubTile(n, false)) continue;
                const LandType read = tile.SubTile_Land_Type(n);
                // A bridge's pieces over water are water.
                const bool bridge_water = key.Name == std::string("BridgeSet") ||
                                          key.Name == std::string("WoodBridgeSet");
                EXPECT_TRUE(read == land || (bridge_water && read == LAND_WATER))
                    << key.Name << " " << name << "." << n << ": " << int(read) << ", not " << int(land);
                ++seen[read];
            }
        }
    }
    // Each of the five lands must have turned up at least once, so the agreement above cannot come
    // from sets that held no tiles of that ground.
    for (const LandType land : {LAND_CLEAR, LAND_ROUGH, LAND_WATER, LAND_ROCK, LAND_TUNNEL}) {
        EXPECT_GT(seen[land], 0) << "some set reads as " << int(land);
    }
}

TEST(ContentProfile, StandardWorldsGenerate)
{
    for (const char* profile : content::Profile_Names()) {
        content::FileList files;
        std::string error;
        ASSERT_TRUE(content::Generate_Profile(profile, files, &error)) << profile << ": " << error;
        // Strictly ascending names mean that the list is sorted and holds no name twice. The
        // folder test below depends on it when it compares the list with a folder listing.
        for (size_t i = 1; i < files.size(); ++i) EXPECT_LT(files[i - 1].Name, files[i].Name);
    }
    content::FileList files;
    EXPECT_FALSE(content::Generate_Profile("nosuch", files));
}

// ---- mkcontent ----

ToolRun Mkcontent(std::initializer_list<std::string> arguments)
{
    // Passes the tool's entry function to Run_Tool, so the tests can look at its status and at
    // what it printed as an error.
    return Run_Tool(Mkcontent_Main, "mkcontent", arguments);
}

void Write_Text(const std::string& path, const std::string& text)
{
    Write_Bytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Each failure answers 1 with one line on stderr and leaves the folder as it
// was: no output, no temporary file or folder, no folder made for it.
TEST(Mkcontent, FailuresSayWhatAndLeaveNothing)
{
    struct Case {
        rlim_t FileLimit;  // files stop growing there, as on a full disk; 0 for no limit
        // A plain function pointer: the lambdas in the table capture nothing and get the folder as
        // an argument, as it does not exist yet when the table is built.
        ToolRun (*Run)(const std::string& folder);
        const char* Expected;  // the message's start, '@' standing for the folder
    };
    // The file limits cut a write short after the tool has begun its output, which is when
    // leftovers could occur. /dev/zero never ends, so the tool has to give up at a length of its
    // own. The plain profile row leaves open which file is the first to fail. A picture of 300 by
    // 300 asks for 304 by 307 by the same rule as the worlds above.
    const Case cases[] = {
        {512, [](const std::string& f) { return Mkcontent({"--world", f + "/tiny.world", "--out", f + "/out/maps"}); },
         "cannot write @/out/maps/TINY.MAP: File too large"},
        {4096, [](const std::string& f) { return Mkcontent({"--profile", "tiny", "--out", f + "/out"}); },
         "cannot write @/out/"},
        {4096,
         [](const std::string& f) { return Mkcontent({"--profile", "tiny", "--mix", "T.MIX", "--out", f + "/out"}); },
         "cannot write @/out/T.MIX: File too large"},
        {512, [](const std::string&) { return Mkcontent({"--profile", "tiny", "--manifest"}); },
         "cannot write standard output: "},
        {0, [](const std::string& f) { return Mkcontent({"--world", "/dev/zero", "--out", f + "/out"}); },
         "cannot read /dev/zero: longer than "},
        {0, [](const std::string& f) { return Mkcontent({"--world", f + "/in", "--out", f + "/out"}); },
         "cannot read @/in: Is a directory"},
        {0, [](const std::string& f) { return Mkcontent({"--world", f + "/large.world", "--out", f + "/out"}); },
         "@/large.world: line 2: a picture of 300x300 cells makes a map of size 304,307,"},
        {0, [](const std::string& f) { return Mkcontent({"--world", f + "/wide.world", "--out", f + "/out"}); },
         "@/wide.world: line 2: a picture of 100000x1 cells makes a map of size 100004,100007,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expected);
        TempFolder folder;
        const std::string path = folder.Path.string();
        Write_Text(path + "/tiny.world", content::Standard_World("tiny"));
        Write_Text(path + "/large.world", Flat_World(300, 300));
        Write_Text(path + "/wide.world", Flat_World(100000, 1));
        std::filesystem::create_directory(path + "/in");
        // Taken after the input files and the folder "in" are made, so that whatever the tool adds
        // shows up as a difference.
        const std::vector<std::string> before = Folder_Names(path);
        ToolRun run;
        {
            // The limit holds inside this block alone. It must be lifted before the next case
            // writes its own input files.
            std::optional<FileSizeLimit> full_disk;
            if (c.FileLimit != 0) full_disk.emplace(c.FileLimit);
            run = c.Run(path);
        }
        std::string expected = c.Expected;
        // Puts the real folder in place of the '@', which an expected text has at most once.
        if (expected.find('@') != std::string::npos) expected.replace(expected.find('@'), 1, path);
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Err.rfind("mkcontent: " + expected, 0), 0u) << run.Err;
        // Exactly one line end means a single line of message, with nothing further after it.
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
        EXPECT_EQ(Folder_Names(path), before);
    }
}

// A profile's folder is replaced whole once the new one is complete; a
// failed run keeps the old one, and a folder holding more than generated
// files is never replaced.
TEST(Mkcontent, AProfileFolderIsCompleteOrAsItWas)
{
    TempFolder folder;
    const std::string out = folder / "out";
    ASSERT_EQ(Mkcontent({"--profile", "tiny", "--out", out}).Status, 0);
    content::FileList files;
    ASSERT_TRUE(content::Generate_Profile("tiny", files));
    std::vector<std::string> names;
    for (const content::GeneratedFile& file : files) names.push_back(file.Name);
    // A plain comparison works because both lists are in ascending order of name.
    ASSERT_EQ(Folder_Names(out), names);

    // A stale file goes and a changed one comes back.
    Write_Text(out + "/STALE.INI", "x");
    Write_Text(out + "/" + files[0].Name, "changed");
    // The same folder with a slash at its end, which must still be recognized and replaced.
    ASSERT_EQ(Mkcontent({"--profile", "tiny", "--out", out + "/"}).Status, 0);
    EXPECT_EQ(Folder_Names(out), names);
    EXPECT_EQ(Read_Bytes(out + "/" + files[0].Name), files[0].Bytes);

    // A failed run keeps the old folder as it was, the battle profile's
    // files nowhere.
    Write_Text(out + "/" + files[0].Name, "changed");
    {
        FileSizeLimit full_disk(4096);
        EXPECT_EQ(Mkcontent({"--profile", "battle", "--out", out}).Status, 1);
    }
    // A look at the parent folder: a temporary folder left beside "out" would show here.
    EXPECT_EQ(Folder_Names(folder.Path.string()), std::vector<std::string>{"out"});
    EXPECT_EQ(Folder_Names(out), names);
    // The hand-changed text is still there, so the old files were not rewritten with fresh ones on
    // the way to the failure.
    EXPECT_EQ(Read_Bytes(out + "/" + files[0].Name), std::vector<uint8_t>({'c', 'h', 'a', 'n', 'g', 'e', 'd'}));

    // Not a profile's folder: refused, untouched.
    for (const char* kept : {"notes.txt", "SUB/A.INI"}) {
        SCOPED_TRACE(kept);
        const std::string mine = folder / "mine";
        const std::filesystem::path file = mine + "/" + kept;
        std::filesystem::create_directories(file.parent_path());
        Write_Text(file.string(), "mine");
        const std::vector<std::string> names = Folder_Names(mine);
        const ToolRun run = Mkcontent({"--profile", "tiny", "--out", mine});
        EXPECT_EQ(run.Status, 1);
        // The whole message is compared, including the first foreign name the folder listing
        // gives.
        EXPECT_EQ(run.Err, "mkcontent: cannot write " + mine + ": it holds " + names[0] +
                               ", which no generator writes: it is not replaced\n");
        EXPECT_EQ(Folder_Names(mine), names);
        // Removed so that the next pass starts with its own file alone, since the message names
        // the first one listed.
        std::filesystem::remove_all(mine);
    }
}

// A world goes into its folder, made when missing; a profile's archive too.
TEST(Mkcontent, WritesAWorldAndAnArchive)
{
    TempFolder folder;
    const std::string text = content::Standard_World("tiny");
    Write_Text(folder / "tiny.world", text);
    // Neither "a" nor "a/b" exists yet, so both levels have to be made, again with a slash at the
    // end.
    ASSERT_EQ(Mkcontent({"--world", folder / "tiny.world", "--out", folder / "a/b/"}).Status, 0);
    content::GeneratedFile map;
    ASSERT_TRUE(content::Generate_World(text, map));
    EXPECT_EQ(Folder_Names(folder / "a/b"), std::vector<std::string>{"TINY.MAP"});
    // The tool must write exactly the bytes the library gives for the same text.
    EXPECT_EQ(Read_Bytes(folder / "a/b/TINY.MAP"), map.Bytes);

    // Here "a" already holds the folder "b". An archive is added to a folder as a single file, so
    // the folder's other contents do not lead to a refusal as they do for a profile's folder.
    ASSERT_EQ(Mkcontent({"--profile", "tiny", "--mix", "T.MIX", "--out", folder / "a"}).Status, 0);
    content::FileList files;
    ASSERT_TRUE(content::Generate_Profile("tiny", files));
    std::vector<MixMember> members;
    // The members are packed in the order of the generated list and with default options; the tool
    // has to do the same for the bytes to be equal.
    for (content::GeneratedFile& file : files) members.push_back({file.Name, file.Bytes});
    std::vector<uint8_t> archive;
    ASSERT_TRUE(Build_Mix_Image(members, MixWriteOptions{}, archive));
    EXPECT_EQ(Read_Bytes(folder / "a/T.MIX"), archive);
}

}  // namespace
