/*
 * Keeps the generator's one settings object and fills it from several sources: defaults, random
 * presets by map type, a tournament territory or RMG.INI. RMG_Settings_Init comes first, because
 * the INI reader uses the current numbers as its fallbacks. The random path sets the broad
 * choices, has RMG_Apply_Map_Type draw the details from them, and clamps last.
 * RMG_Settings_Destroy also releases the region list and the grid, and can be called repeatedly.
 */
#include "mapgen/rmg_settings.h"

#include <algorithm>
#include <cstring>

#include "foundation/random.h"
#include "io/file/game_file.h"
#include "io/text/game_ini.h"
#include "io/text/string_table.h"
#include "map/generator/rmg_grid.h"
#include "rules/building_type.h"

RMGSettingsClass RMG_Settings;
DynamicVectorClass<MapRegionClass*> RMG_Regions;
int32_t RMG_Region_Counter = 0;
RMGRowTable RMGRows;

namespace {

// The map-type presets: per setting, [min, max] by map type.
struct PresetRange {
    // Points to a member, so one loop can fill every preset field; a further setting needs only
    // another row in the table.
    int32_t MapSeedClass::*Field;
    int32_t Range[5][2];
};
const PresetRange PRESETS[] = {
    {&MapSeedClass::WaterAmount, {{75, 100}, {0, 25}, {50, 100}, {0, 100}, {0, 100}}},
    {&MapSeedClass::Ruggedness, {{20, 100}, {20, 100}, {20, 100}, {20, 100}, {20, 100}}},
    {&MapSeedClass::UrbanPresence, {{0, 50}, {0, 100}, {0, 100}, {0, 100}, {0, 0}}},
    {&MapSeedClass::Accessibility, {{0, 100}, {0, 100}, {0, 100}, {0, 100}, {0, 20}}},
    {&MapSeedClass::RegionSize, {{50, 100}, {0, 100}, {35, 100}, {0, 100}, {0, 50}}},
};

// A negative index or a list that is too short gives the fallback, so INI lists may leave out
// entries.
int32_t Entry_Or(const TypeList<int32_t>& list, int32_t index, int32_t fallback)
{
    return index >= 0 && index < list.Count() ? list[index] : fallback;
}

// The comma-separated building type IDs of a lamp key, made where missing;
// the field keeps nothing when the key is absent.
void Read_Lamps(const GameINIClass& ini, const char* key, TypeList<BuildingTypeClass*>& out)
{
    if (!ini.Is_Present("General", key)) {
        return;
    }
    char text[129];
    ini.Get_String("General", key, "", text, sizeof(text));
    TypeList<BuildingTypeClass*> list;
    // strtok cuts the buffer in place and skips empty entries, so "A,,B" gives two IDs. It does
    // not trim spaces. Its position is global state, so nothing called in this loop may use strtok
    // itself.
    for (char* token = std::strtok(text, ","); token != nullptr; token = std::strtok(nullptr, ",")) {
        if (BuildingTypeClass* const type = BuildingTypeClass::Find_Or_Make(token)) {
            list.Add(type);
        }
    }
    // The new list replaces the old one whole; nothing is appended to earlier lamps.
    out = list;
}

// The exit's cleanup of the generator, after the objects of this file
// that it uses (they are made earlier, so they go later).
struct SettingsExit {
    ~SettingsExit() { RMG_Settings_Destroy(); }
} settings_exit;

}  // namespace

RMGSettingsClass::RMGSettingsClass()
{
    // The hook acts on the global RMG_Settings, not on the object being built, so each further
    // object would only register the same reset again.
    StringTable_Add_Load_Hook([] { RMG_Settings.Reset_Description(); });
}

RMGSettingsClass::~RMGSettingsClass()
{
    // Previous is owned here. RMG_Settings_Destroy sets it to null after deleting it, so at exit
    // this second delete does nothing.
    delete Previous;
}

void RMG_Remove_Region(MapRegionClass* region)
{
    if (region == nullptr) {
        return;
    }
    // The region leaves the list itself.
    delete region;
}

void RMG_Remove_All_Regions()
{
    // The loop ends only because each deleted region takes itself off the list. Working from the
    // end leaves the other entries in place.
    while (RMG_Regions.Count() > 0) {
        RMG_Remove_Region(RMG_Regions[RMG_Regions.Count() - 1]);
    }
    RMG_Region_Counter = 0;
}

void RMG_Settings_Init()
{
    RMG_Settings_Destroy();
    // Resets only the base part. The fields RMGSettingsClass adds have to be set one by one below,
    // so a new field there needs its own line; the lists were emptied by the call above.
    static_cast<MapSeedClass&>(RMG_Settings) = MapSeedClass();
    RMG_Settings.MinimumXelorite = RMGSettingsClass::DEFAULT_MINIMUM_XELORITE;
    RMG_Settings.MaximumXelorite = RMGSettingsClass::DEFAULT_MAXIMUM_XELORITE;
    RMG_Settings.MaxTrees = RMGSettingsClass::DEFAULT_MAX_TREES;
    RMG_Settings.LocalWidth = 0;
    RMG_Settings.LocalHeight = 0;
    RMG_Settings.WaterCounter = 0;
    RMG_Settings.WaterBodies = 0;
    RMG_Settings.BaseLevel = RMGSettingsClass::DEFAULT_BASE_LEVEL;
    RMG_Settings.WaterFlag = false;
}

void RMG_Settings_Destroy()
{
    if (RMG_Grid != nullptr) {
        // The grid's region numbers are wiped while the grid still exists; the regions go next and
        // the grid itself after them.
        for (int64_t i = 0; i < int64_t(RMG_Grid_Width) * RMG_Grid_Width; ++i) {
            RMG_Grid[i].Region = -1;
            RMG_Grid[i].Zone = -1;
        }
    }
    RMG_Remove_All_Regions();
    RMG_Grid_Free();
    delete RMG_Settings.Previous;
    RMG_Settings.Previous = nullptr;
    // Preview is only forgotten, not deleted: unlike Previous, it is not owned by the settings.
    RMG_Settings.Preview = nullptr;
    for (TypeList<int32_t>* list :
         {&RMG_Settings.LevelLight, &RMG_Settings.TemperateAmbientLight, &RMG_Settings.SnowAmbientLight,
          &RMG_Settings.TemperateAmbientRed, &RMG_Settings.TemperateAmbientGreen, &RMG_Settings.TemperateAmbientBlue,
          &RMG_Settings.SnowAmbientRed, &RMG_Settings.SnowAmbientGreen, &RMG_Settings.SnowAmbientBlue,
          &RMG_Settings.VegetationMinimums, &RMG_Settings.VegetationMaximums}) {
        list->Clear();
    }
    RMG_Settings.TemperateOrePatchLamps.Clear();
    RMG_Settings.SnowOrePatchLamps.Clear();
}

void RMG_Clamp_Settings()
{
    RMG_Settings.Clamp();
}

// Draws each preset from the row of the map type, so type 1 gets a WaterAmount from 0 to 25. A
// type outside 0 to 4 uses the nearest row. Resources must be set beforehand, because Xelorite is
// worked out from it: 2 gives 40.
void RMG_Apply_Map_Type(int32_t map_type)
{
    RMGSettingsClass& s = RMG_Settings;
    const int32_t row = std::clamp(map_type, 0, 4);
    for (const PresetRange& preset : PRESETS) {
        s.*preset.Field = NonSync_Random(preset.Range[row][0], preset.Range[row][1]);
    }
    s.Xelorite = 20 * s.Resources;
    s.XeloriteLayout = NonSync_Random(0, 100);
    // A list without the map type's entry leaves the whole range.
    const int32_t vmax = std::clamp(Entry_Or(s.VegetationMaximums, row, 100), 0, 100);
    // The minimum gives way to the maximum: 60 and 40 in the lists make the range 40 to 40, so the
    // draw below never gets a reversed range.
    const int32_t vmin = std::min(std::clamp(Entry_Or(s.VegetationMinimums, row, 0), 0, 100), vmax);
    s.Vegetation = NonSync_Random(vmin, vmax);
    s.Seed = NonSync_Random(0, 65535);
}

void RMG_Randomize_Settings()
{
    RMGSettingsClass& s = RMG_Settings;
    s.Theater = NonSync_Random(0, 100) < 50 ? 0 : 1;
    // Type 0 is left out of the random choice; it has to be chosen explicitly.
    s.MapType = NonSync_Random(1, 4);
    s.Time = NonSync_Random(0, 3);
    s.Resources = NonSync_Random(0, 3);
    s.Width = NonSync_Random(0, 3);
    s.Height = s.Width;
    // Has to come after Resources is drawn, since it reads that value.
    RMG_Apply_Map_Type(s.MapType);
    s.Reset_Description();
    s.Seed = NonSync_Random(0, 65535);
    RMG_Clamp_Settings();
}

void RMG_Apply_Tournament_Settings()
{
    RMGTerritory t;
    // Without a lookup, or when it finds no territory, the settings stay as they were.
    if (RMGRows.Tournament_Territory_Lookup == nullptr || !RMGRows.Tournament_Territory_Lookup(t)) {
        return;
    }
    RMGSettingsClass& s = RMG_Settings;
    // A map seed of 0 means the territory has none of its own, so one is drawn.
    s.Seed = t.MapSeed != 0 ? t.MapSeed : NonSync_Random(0, 65535);
    s.Width = t.SizeCodeX >= 0 && t.SizeCodeX <= 3 ? t.SizeCodeX : 1;
    s.Height = t.SizeCodeY >= 0 && t.SizeCodeY <= 3 ? t.SizeCodeY : 1;
    s.NumPlayers = 4;
    // Turns the territory's time code into the Time setting: 0, 1, 2 and 3 become 1, 2, 0 and 3.
    // Any other code gives 1, as with the sizes above.
    static constexpr int32_t TIMES[4] = {1, 2, 0, 3};
    s.Time = t.TimeCode >= 0 && t.TimeCode <= 3 ? TIMES[t.TimeCode] : 1;
    s.MapType = t.MapType;
    s.Theater = t.Theater;
    s.RegionSize = t.RegionSize;
    s.Accessibility = t.Accessibility;
    s.Ruggedness = t.Ruggedness;
    s.WaterAmount = t.WaterAmount;
    // Taken straight from the territory, not worked out from Resources as RMG_Apply_Map_Type does.
    s.Xelorite = t.Xelorite;
    s.XeloriteLayout = t.XeloriteLayout;
    s.Vegetation = t.Vegetation;
    s.UrbanPresence = t.UrbanPresence;
    s.Resources = t.Resources;
}

bool RMG_Is_Land_Map_Type(int32_t map_type)
{
    return map_type == 3 || map_type == 4;
}

// Defined as the opposite of a land type, so an unknown number such as 9 counts as water.
bool RMG_Is_Water_Map_Type(int32_t map_type)
{
    return !RMG_Is_Land_Map_Type(map_type);
}

bool RMG_Is_Open_Land_Type(int32_t map_type)
{
    return map_type == 1 || map_type == 3 || map_type == 4;
}

// Kind 3 is the only one allowed on type 0 and the only one barred from types 1, 3 and 4; type 2
// takes either. An unknown type allows nothing.
bool RMG_Type_Allows_Kind(int32_t map_type, int32_t kind)
{
    switch (map_type) {
    case 0:
        return kind == 3;
    case 1:
    case 3:
    case 4:
        return kind != 3;
    case 2:
        return true;
    default:
        return false;
    }
}

void RMG_Read_Ini(RMGSettingsClass& g)
{
    GameINIClass ini;
    {
        GameFileClass file("RMG.INI");
        // Without the file the INI stays empty and the reads below fall back on their defaults.
        if (file.Is_Available()) {
            ini.Load(file, false, false);
        }
    }
    // The lists named here end up empty when their key is absent. The red, green and blue lists
    // are not among them and keep their earlier values in that case.
    for (TypeList<int32_t>* list : {&g.LevelLight, &g.VegetationMinimums, &g.VegetationMaximums,
                                    &g.TemperateAmbientLight, &g.SnowAmbientLight}) {
        list->Clear();
    }
    g.TemperateOrePatchLamps.Clear();
    g.SnowOrePatchLamps.Clear();

    constexpr const char* G = "General";
    g.MinimumXelorite = ini.Get_Int(G, "RMGMinimumXelorite", g.MinimumXelorite);
    g.MaximumXelorite = ini.Get_Int(G, "RMGMaximumXelorite", g.MaximumXelorite);
    const struct {
        const char* Key;
        TypeList<int32_t>* List;
    } lists[] = {
        {"RMGLevelLightSettings", &g.LevelLight},     {"RMGVegetationMinimums", &g.VegetationMinimums},
        {"RMGVegetationMaximums", &g.VegetationMaximums}, {"TemperateAmbientLight", &g.TemperateAmbientLight},
        {"SnowAmbientLight", &g.SnowAmbientLight},   {"TemperateAmbientRed", &g.TemperateAmbientRed},
        {"TemperateAmbientGreen", &g.TemperateAmbientGreen}, {"TemperateAmbientBlue", &g.TemperateAmbientBlue},
        {"SnowAmbientRed", &g.SnowAmbientRed},       {"SnowAmbientGreen", &g.SnowAmbientGreen},
        {"SnowAmbientBlue", &g.SnowAmbientBlue},
    };
    for (const auto& entry : lists) {
        if (ini.Is_Present(G, entry.Key)) {
            *entry.List = ini.Get_Integer_List(G, entry.Key, *entry.List);
        }
    }
    g.MaxTrees = ini.Get_Int(G, "MaxTrees", g.MaxTrees);
    Read_Lamps(ini, "TemperateOrePatchLamps", g.TemperateOrePatchLamps);
    Read_Lamps(ini, "SnowOrePatchLamps", g.SnowOrePatchLamps);
}

std::vector<RowOwner> RMG_Missing_Rows()
{
    std::vector<RowOwner> missing;
    LIST_MISSING_ROW(missing, RMGRows, Radar_Free, "Radar");
    LIST_MISSING_ROW(missing, RMGRows, Radar_Init, "Radar");
    LIST_MISSING_ROW(missing, RMGRows, Radar_Compute, "Radar");
    // RMG_Apply_Tournament_Settings does nothing while this row is null.
    LIST_MISSING_ROW(missing, RMGRows, Tournament_Territory_Lookup,
                     "Tournament screens: territories, voice-overs, map layout, selection screen, faction choice");
    return missing;
}
