// A theater's INI and tile files read into the tile catalogue, and the tile
// files kept in memory by use.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/debug.h"
#include "graphics/shape/shape.h"
#include "graphics/shape/shape_writer.h"
#include "io/file/cd_file.h"
#include "io/temp_folder.h"
#include "map/theater/theater.h"
#include "map/theater/theater_ini_writer.h"
#include "map/theater/theater_rows.h"
#include "map/theater/tile_sets.h"
#include "map_fixture.h"
#include "rules/anim_type.h"
#include "rules/type_art_fixture.h"
#include "tile_fixture.h"

namespace {

using namespace tile_fixture;

// Mono_Printf's lines while the object lives.
class LogLines {
public:
    LogLines()
    {
        Lines().clear();
        Set_Mono_Sink([](const char* text) { Lines().push_back(text); });
    }
    ~LogLines() { Set_Mono_Sink(nullptr); }
    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> lines;
        return lines;
    }
    bool Has(const std::string& part) const
    {
        for (const std::string& line : Lines()) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

// Twelve sets, 38 tiles:
//   0 Clear 5 (marble madness in set 5)  1 Rough 7 (its last tile only as
//   .mmt, needed by the generator)  2 Water 12 of which 2 added, tile 3
//   animated  3 Var 1 tile with variants a and b (damaged forms)  4 Cliff 2,
//   shadow caster  5 MMClear 5  6-10 one tile each, shadow casters (the
//   last one too many)  11 a file name too long, marble madness past the
//   sets.
TheaterImage Test_Theater()
{
    TheaterImage theater;
    theater.General = {{"ClearTile", 0}, {"RoughTile", 1}, {"SandTile", 1}, {"WaterSet", 2},
                       {"CliffSet", 4},  {"PaveTile", 12}, {"GreenTile", 13}, {"BridgeTopLeft1", 7}};
    theater.Sets.push_back(Theater_Set("Clear", "clear", 5));
    theater.Sets.back().Section.MarbleMadness = 5;
    theater.Sets.push_back(Theater_Set("Rough", "rough", 7));
    theater.Sets.back().Section.RequiredForRMG = true;
    theater.Sets.push_back(Theater_Set("Water", "water", 12));
    theater.Sets.back().Section.LastTilesInSet = 10;
    TheaterTileAnim splash;
    splash.Tile = 3;
    std::snprintf(splash.Keys.Anim, sizeof(splash.Keys.Anim), "SPLASH");
    splash.Keys.XOffset = 4;
    splash.Keys.AttachesTo = 1;
    theater.Sets.back().Anims.push_back(splash);
    theater.Sets.push_back(Theater_Set("Var", "var", 1));
    theater.Sets.push_back(Theater_Set("Cliff", "cliff", 2));
    theater.Sets.back().Section.ShadowCaster = true;
    theater.Sets.back().Section.ShadowTiles = 1;
    theater.Sets.push_back(Theater_Set("MMClear", "mmclear", 5));
    theater.Sets.back().Section.NonMarbleMadness = 0;
    for (int32_t s = 6; s <= 10; ++s) {
        const std::string name = "c" + std::to_string(s);
        theater.Sets.push_back(Theater_Set(name.c_str(), name.c_str(), 1));
        theater.Sets.back().Section.ShadowCaster = true;
    }
    theater.Sets.push_back(Theater_Set("Long", "averylongname", 1));
    theater.Sets.back().Section.MarbleMadness = 40;
    return theater;
}

Bytes Text_Bytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

std::vector<MixMember> Theater_Files(const TheaterImage& theater)
{
    std::string ini;
    EXPECT_TRUE(Build_Theater_INI(theater, ini));
    std::vector<MixMember> members = {{"TEMPERAT.INI", Text_Bytes(ini)}, {"ISOTEM.PAL", Bytes(768, 10)}};
    members.push_back({"C_SHADOW.SHP", Shadow_Shape(13, 2, 2)});
    for (const TheaterSetImage& set : theater.Sets) {
        for (int32_t tile = 1; tile <= set.Section.TilesInSet; ++tile) {
            char name[64];
            std::snprintf(name, sizeof(name), "%s%02d.tem", set.Section.FileName, int(tile));
            if (std::string(name) == "rough07.tem") {
                std::snprintf(name, sizeof(name), "rough07.MMT");
            }
            members.push_back({name, std::string(name) == "var01.tem" ? Single_Tile(1, 0, true) : Single_Tile(uint8_t(tile))});
        }
    }
    members.push_back({"var01a.tem", Single_Tile(8, 0, true)});
    members.push_back({"var01b.tem", Single_Tile(9, 0, true)});
    return members;
}

class TheaterTest : public MapTest {
protected:
    TheaterTest() { Rules = &RulesObject; }
    ~TheaterTest() override
    {
        IsometricTileTypeClass::Init_Theater(THEATER_NONE, true);
        Empty_Type_Registries();
        Rules = nullptr;
    }

    static IsometricTileTypeClass& Tile(int32_t index) { return *IsoTileTypes[index]; }

    RulesClass RulesObject;
};

TEST_F(TheaterTest, SetsNumberTheTiles)
{
    ArtArchive archive(Theater_Files(Test_Theater()));
    IsometricTileTypeClass::Init_Theater(THEATER_TEMPERATE, true);

    ASSERT_EQ(IsoTileTypes.Count(), 38);
    ASSERT_EQ(TileSetCount, 13);
    EXPECT_EQ(std::vector<int32_t>(TileSetStart, TileSetStart + TileSetCount),
              (std::vector<int32_t>{0, 5, 12, 24, 25, 27, 32, 33, 34, 35, 36, 37, 38}));
    for (int32_t i = 0; i < IsoTileTypes.Count(); ++i) {
        EXPECT_EQ(Tile(i).TileIndex, i);
    }

    // Keys: two on one set, one just past the last set (the total), one
    // further, missing ones.
    EXPECT_EQ(ClearTile, 0);
    EXPECT_EQ(RoughTile, 5);
    EXPECT_EQ(SandTile, 5);
    EXPECT_EQ(WaterSet, 12);
    EXPECT_EQ(CliffSet, 25);
    EXPECT_EQ(PaveTile, 38);
    EXPECT_EQ(GreenTile, -1);
    EXPECT_EQ(ShorePieces, -1);
    EXPECT_EQ(DestroyableCliffs, -2);
    EXPECT_EQ(BridgeTopLeft1, 7);
    EXPECT_EQ(BridgeMiddle2, -1);

    // Sets of 5 and 7, then 12 of which the older numbering had 10.
    ASSERT_EQ(TileInserts.Count(), 1);
    EXPECT_EQ(TileInserts[0]->Start, 22);
    EXPECT_EQ(TileInserts[0]->Count, 2);
    const int32_t remap[][2] = {{0, 0}, {21, 21}, {22, 24}, {30, 32}, {65535, 65535}};
    for (const auto& pair : remap) {
        EXPECT_EQ(IsometricTileTypeClass::Remap_Old_Index(pair[0]), pair[1]) << pair[0];
    }

    // Names, set fields, animations.
    EXPECT_STREQ(Tile(14).IniName, "water03");
    EXPECT_STREQ(Tile(14).Name, "Water 03");
    EXPECT_EQ(Tile(14).SetStart, 12);
    EXPECT_EQ(Tile(14).AnimIndex, AnimTypeClass::From_Name("SPLASH"));
    EXPECT_EQ(Tile(14).AnimXOffset, 4);
    EXPECT_EQ(Tile(14).AnimAttachesTo, 1);
    EXPECT_EQ(Tile(13).AnimIndex, -1);
    EXPECT_EQ(Tile(13).Reserved1, 247);
    EXPECT_TRUE(Tile(5).RequiredForRMG);
    EXPECT_EQ(IsometricTileTypeClass::Find_By_Name("WATER03"), 14);
    EXPECT_EQ(IsometricTileTypeClass::Find_By_Name("water13"), 65535);

    // Marble madness: the same tile in the other set; a number past the
    // sets is none.
    EXPECT_EQ(Tile(3).MarbleMadness, 27 + 3);
    EXPECT_EQ(Tile(30).NonMarbleMadness, 3);
    EXPECT_EQ(Tile(37).MarbleMadness, 65535);

    // Variants: x01, x01a, x01b.
    const IsometricTileTypeClass& var = Tile(24);
    ASSERT_NE(var.NextVariant, nullptr);
    ASSERT_NE(var.NextVariant->NextVariant, nullptr);
    EXPECT_EQ(var.NextVariant->NextVariant->NextVariant, nullptr);
    EXPECT_EQ(var.VariantCount, 3);
    EXPECT_EQ(var.NextVariant->VariantCount, 2);
    EXPECT_EQ(var.NextVariant->NextVariant->VariantCount, 1);
    EXPECT_STREQ(var.NextVariant->IniName, "var01a");
    EXPECT_EQ(var.NextVariant->TileIndex, 24);
    EXPECT_EQ(Tile(0).VariantCount, 1);

    // Shadow casters: at most five sets.
    EXPECT_EQ(std::vector<int32_t>(ShadowCasterSets, ShadowCasterSets + 5),
              (std::vector<int32_t>{25, 32, 33, 34, 35}));
    EXPECT_TRUE(Tile(25).IsShadowCaster);
    EXPECT_FALSE(Tile(32).IsShadowCaster);  // no ShadowTiles

    // Lazy: only the names; the last rough tile is found as marble madness;
    // a name over 13 characters is no file.
    EXPECT_EQ(Tile(0).Image, nullptr);
    EXPECT_STREQ(Tile(0).FileName, "clear01.TEM");
    EXPECT_STREQ(Tile(11).FileName, "rough07.MMT");
    EXPECT_STREQ(Tile(37).FileName, "");

    EXPECT_EQ(IsoPalette.Entries[3].Red, 40);
    ASSERT_NE(CliffShadowShape, nullptr);
    EXPECT_EQ(CliffShadowShape->Get_Frame_Count(), 13);
}

TEST_F(TheaterTest, WithoutLazyTheFilesComeWithTheTypes)
{
    ArtArchive archive(Theater_Files(Test_Theater()));
    IsometricTileTypeClass::Init_Theater(THEATER_TEMPERATE, false);
    ASSERT_EQ(IsoTileTypes.Count(), 38);
    EXPECT_TRUE(Tile(0).Image != nullptr);
    EXPECT_EQ(Tile(0).Width, 1);
    EXPECT_EQ(Tile(0).RadarColors.Count(), 1);
    EXPECT_TRUE(Tile(24).NextVariant->Image != nullptr);
    EXPECT_EQ(Tile(37).Image, nullptr);
    // Types are remade by the next set-up.
    IsometricTileTypeClass::Init_Theater(THEATER_TEMPERATE, false);
    EXPECT_EQ(IsoTileTypes.Count(), 38);
    EXPECT_EQ(TileInserts.Count(), 1);
}

// The map's cells decide which lazy files stay: the clear tile for 65535,
// the damaged form by the cell's flag, generator tiles when asked.
TEST_F(TheaterTest, ReportLoadedKeepsWhatTheMapUses)
{
    ArtArchive archive(Theater_Files(Test_Theater()));
    IsometricTileTypeClass::Init_Theater(THEATER_TEMPERATE, true);
    Make_Map(4, 3);
    int32_t cells = 0;
    TheMap.Reset_Cell_Iterator();
    for (CellClass* cell = TheMap.Next_Cell(); cell != nullptr; cell = TheMap.Next_Cell(), ++cells) {
        cell->IsoTileTypeIndex = cells % 2 == 0 ? CellClass::CLEAR_TILE : 24;
        cell->Flags2 = cells % 4 == 1 ? 0x2000 : 0;
    }
    const int32_t var_cells = cells / 2;

    LogLines log;
    IsometricTileTypeClass::Report_Loaded(false, false);
    EXPECT_EQ(Tile(0).UseCount, cells - var_cells);
    EXPECT_EQ(Tile(24).UseCount, var_cells - (var_cells + 1) / 2);
    EXPECT_EQ(Tile(24).NextVariant->UseCount, (var_cells + 1) / 2);
    EXPECT_EQ(Tile(24).NextVariant->NextVariant->UseCount, 0);
    EXPECT_TRUE(Tile(0).Image != nullptr);
    EXPECT_TRUE(Tile(24).NextVariant->Image != nullptr);
    EXPECT_EQ(Tile(24).NextVariant->NextVariant->Image, nullptr);
    EXPECT_EQ(Tile(1).Image, nullptr);
    EXPECT_EQ(Tile(5).Image, nullptr);
    EXPECT_TRUE(log.Has("Loaded 3 isometric tiles consuming 2 Kb")) << testing::PrintToString(LogLines::Lines());

    // The generator's tiles stay; without them they go again.
    IsometricTileTypeClass::Report_Loaded(false, true);
    EXPECT_TRUE(Tile(5).Image != nullptr);
    EXPECT_TRUE(Tile(11).Image != nullptr);
    IsometricTileTypeClass::Clear_Loaded_Flags();
    EXPECT_EQ(Tile(0).UseCount, 0);
    IsometricTileTypeClass::Report_Loaded(false, false);
    EXPECT_EQ(Tile(5).Image, nullptr);

    // Everything, releasing nothing.
    IsometricTileTypeClass::Report_Loaded(true, false);
    for (int32_t i = 0; i < 37; ++i) {
        EXPECT_TRUE(Tile(i).Image != nullptr) << i;
    }
    EXPECT_TRUE(Tile(24).NextVariant->NextVariant->Image != nullptr);
}

// Every type and variant as text: names, file, place, image.
std::vector<std::string> Catalogue()
{
    std::vector<std::string> rows;
    for (int32_t i = 0; i < IsoTileTypes.Count(); ++i) {
        for (const IsometricTileTypeClass* type = IsoTileTypes[i]; type != nullptr; type = type->NextVariant) {
            rows.push_back(std::string(type->IniName) + " " + type->FileName + " " +
                           std::to_string(type->TileIndex) + "/" + std::to_string(type->VariantCount) + " " +
                           std::to_string(type->Width) + "x" + std::to_string(type->Height) + " " +
                           std::to_string(type->RadarColors.Count()));
        }
    }
    return rows;
}

// The theater's files loose in the searched folders (the current folder and
// the disc's), some of them named in upper case, give the catalogue and the
// images that the same files give from an archive.
TEST_F(TheaterTest, LooseFilesGiveTheCatalogueOfTheArchive)
{
    namespace fs = std::filesystem;
    const std::vector<MixMember> files = Theater_Files(Test_Theater());
    std::vector<std::string> from_archive;
    {
        ArtArchive archive(files, false);
        IsometricTileTypeClass::Init_Theater(THEATER_TEMPERATE, true);
        IsometricTileTypeClass::Report_Loaded(true, false);
        from_archive = Catalogue();
    }
    ASSERT_EQ(from_archive.size(), 40u);

    TempFolder folder;
    fs::create_directory(folder.Path / "work");
    fs::create_directory(folder.Path / "disc");
    for (size_t i = 0; i < files.size(); ++i) {
        std::string name = files[i].Name;
        if (i % 3 == 1) {
            std::transform(name.begin(), name.end(), name.begin(), [](char c) { return char(std::toupper(c)); });
        }
        Write_Bytes(folder.Path / (i % 2 == 0 ? "work" : "disc") / name, files[i].Data);
    }
    const fs::path before = fs::current_path();
    fs::current_path(folder.Path / "work");
    CDFileClass::Set_Drive_Folder(5, (folder.Path / "disc").c_str());
    CDFileClass::Set_CD_Drive(5);
    IsometricTileTypeClass::Init_Theater(THEATER_TEMPERATE, true);
    IsometricTileTypeClass::Report_Loaded(true, false);
    EXPECT_EQ(Catalogue(), from_archive);
    CDFileClass::Set_CD_Drive(-1);
    CDFileClass::Set_Drive_Folder(5, nullptr);
    fs::current_path(before);
}

TEST_F(TheaterTest, LimitsOfTheINI)
{
    std::string ini = "[General]\nClearTile=254\nWaterSet=255\n";
    for (int s = 0; s < 300; ++s) {
        char section[64];
        std::snprintf(section, sizeof(section), "[TileSet%04d]\nTilesInSet=1\n", s);
        ini += section;
    }
    {
        ArtArchive archive({{"TEMPERAT.INI", Text_Bytes(ini)}, {"ISOTEM.PAL", Bytes(100, 1)}});
        IsoPalette.Entries[0].Red = 77;
        LogLines log;
        IsometricTileTypeClass::Init_Theater(THEATER_TEMPERATE, true);
        EXPECT_EQ(TileSetCount, 256);
        EXPECT_EQ(IsoTileTypes.Count(), 255);
        EXPECT_EQ(ClearTile, 254);
        EXPECT_EQ(WaterSet, 255);
        EXPECT_TRUE(log.Has("more than 255 tile sets"));
        // A palette cut short keeps the one held.
        EXPECT_EQ(IsoPalette.Entries[0].Red, 77);
    }
    // A set that would number a tile 65535 (the clear tile) is left out.
    ArtArchive archive({{"TEMPERAT.INI", Text_Bytes("[TileSet0000]\nTilesInSet=3\n[TileSet0001]\nTilesInSet=65533\n")}});
    IsometricTileTypeClass::Init_Theater(THEATER_TEMPERATE, true);
    EXPECT_EQ(TileSetCount, 2);
    EXPECT_EQ(IsoTileTypes.Count(), 3);
}

// A theater of tiles up to the limit leaves every type list as it found it.
TEST_F(TheaterTest, ThousandsOfTilesComeAndGo)
{
    const int32_t types_before = AbstractTypes.Count() - IsoTileTypes.Count();
    ArtArchive crowded({{"TEMPERAT.INI", Text_Bytes("[TileSet0000]\nTilesInSet=65000\n")}});
    IsometricTileTypeClass::Init_Theater(THEATER_TEMPERATE, true);
    EXPECT_EQ(IsoTileTypes.Count(), 65000);
    IsometricTileTypeClass::Init_Theater(THEATER_NONE, true);
    EXPECT_EQ(IsoTileTypes.Count(), 0);
    EXPECT_EQ(AbstractTypes.Count(), types_before);
}

// Names from the theater INI are bare names of at most 13 characters; a
// set naming "../x" finds no file even where an archive holds that name.
TEST_F(TheaterTest, TileFilesAreBareNames)
{
    TheaterImage theater;
    theater.Sets.push_back(Theater_Set("Up", "../x", 1));
    theater.Sets.push_back(Theater_Set("Ok", "ok", 1));
    // The archive holds "../x01.tem".
    ArtArchive archive(Theater_Files(theater));
    for (const bool lazy : {true, false}) {
        IsometricTileTypeClass::Init_Theater(THEATER_TEMPERATE, lazy);
        ASSERT_EQ(IsoTileTypes.Count(), 2);
        EXPECT_STREQ(Tile(0).FileName, "");
        EXPECT_EQ(Tile(0).Image, nullptr);
        EXPECT_STREQ(Tile(1).FileName, "ok01.TEM");
    }
    // A stored name is checked again when the file is read.
    std::snprintf(Tile(1).FileName, sizeof(Tile(1).FileName), "../x01.tem");
    EXPECT_EQ(Tile(1).Load_Tile_File(), 0);
}

TEST_F(TheaterTest, NoTheaterGivesDefaults)
{
    IsometricTileTypeClass::Init_Theater(THEATER_TEMPERATE, true);
    EXPECT_EQ(IsoTileTypes.Count(), 0);
    EXPECT_EQ(TileSetCount, 1);
    EXPECT_EQ(TileSetStart[0], 0);
    EXPECT_EQ(ClearTile, -1);
    EXPECT_EQ(DestroyableCliffs, -2);
    EXPECT_EQ(CliffShadowShape, nullptr);
}

TEST(TheaterNames, ReadAndWritten)
{
    INIClass ini;
    EXPECT_TRUE(Put_TheaterType(ini, "Map", "Theater", THEATER_SNOW));
    EXPECT_FALSE(Put_TheaterType(ini, "Map", "Other", THEATER_COUNT));
    EXPECT_EQ(Get_TheaterType(ini, "Map", "Theater", THEATER_TEMPERATE), THEATER_SNOW);
    ini.Put_String("Map", "Odd", "urban");
    EXPECT_EQ(Get_TheaterType(ini, "Map", "Odd", THEATER_TEMPERATE), THEATER_URBAN);
    ini.Put_String("Map", "Bad", "DESERT");
    EXPECT_EQ(Get_TheaterType(ini, "Map", "Bad", THEATER_TEMPERATE), THEATER_TEMPERATE);
    EXPECT_EQ(Get_TheaterType(ini, "Map", "None", THEATER_NONE), THEATER_NONE);
}

TEST(TheaterRows, StepsStillMissing)
{
    std::vector<std::string> missing;
    for (const MapRowOwner& row : Theater_Missing_Rows()) {
        missing.push_back(std::string(row.Row) + ": " + row.Owner);
    }
    EXPECT_EQ(missing, std::vector<std::string>{});
}

}  // namespace
