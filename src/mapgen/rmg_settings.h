#pragma once
#include <cstdint>
#include <vector>

#include "foundation/coordinate.h"
#include "foundation/row_owner.h"
#include "foundation/type_list.h"
#include "foundation/vector.h"
#include "mapgen/map_region.h"
#include "mapgen/map_seed.h"

class BuildingTypeClass;

// The map generator: its settings (the seed part) and the working fields of
// a generation. One global object, RMG_Settings.
class RMGSettingsClass : public MapSeedClass {
public:
    static constexpr int32_t DEFAULT_MINIMUM_XELORITE = 2500;
    static constexpr int32_t DEFAULT_MAXIMUM_XELORITE = 5500;
    static constexpr int32_t DEFAULT_MAX_TREES = 500;
    static constexpr int32_t DEFAULT_BASE_LEVEL = 4;

    // Takes the string table's default description at every load.
    RMGSettingsClass();
    ~RMGSettingsClass() override;
    RMGSettingsClass(const RMGSettingsClass&) = delete;
    RMGSettingsClass& operator=(const RMGSettingsClass&) = delete;

    // The settings of the last preview, or null; owned.
    MapSeedClass* Previous = nullptr;
    // The dialog's preview picture object; none is made here.
    void* Preview = nullptr;
    int32_t LocalWidth = 0;
    int32_t LocalHeight = 0;
    // From RMG.INI: the light lists by Time, the vegetation lists by MapType.
    TypeList<int32_t> LevelLight;
    TypeList<int32_t> TemperateAmbientLight;
    TypeList<int32_t> SnowAmbientLight;
    TypeList<int32_t> TemperateAmbientRed;
    TypeList<int32_t> TemperateAmbientGreen;
    TypeList<int32_t> TemperateAmbientBlue;
    TypeList<int32_t> SnowAmbientRed;
    TypeList<int32_t> SnowAmbientGreen;
    TypeList<int32_t> SnowAmbientBlue;
    TypeList<int32_t> VegetationMinimums;
    TypeList<int32_t> VegetationMaximums;
    int32_t MinimumXelorite = DEFAULT_MINIMUM_XELORITE;
    int32_t MaximumXelorite = DEFAULT_MAXIMUM_XELORITE;
    TypeList<BuildingTypeClass*> TemperateOrePatchLamps;
    TypeList<BuildingTypeClass*> SnowOrePatchLamps;
    int32_t MaxTrees = DEFAULT_MAX_TREES;
    // Water cells made so far, and the water body being made.
    int32_t WaterCounter = 0;
    int32_t WaterBodies = 0;
    // The level of flat ground.
    int32_t BaseLevel = DEFAULT_BASE_LEVEL;
    // Waterfalls allowed.
    bool WaterFlag = false;
};

extern RMGSettingsClass RMG_Settings;

// Owned regions, in order of making (growth step 10).
extern DynamicVectorClass<MapRegionClass*> RMG_Regions;
extern int32_t RMG_Region_Counter;
// Removes the region from RMG_Regions (order kept) and frees it.
void RMG_Remove_Region(MapRegionClass* region);
// Every region removed, last first; the counter back to 0.
void RMG_Remove_All_Regions();

// The generator object to its start-up state (settings defaults, empty
// lists, the integer defaults).
void RMG_Settings_Init();
// At exit: the grid's records unbound, every region removed, the grid
// freed, Previous dropped, the lists released.
void RMG_Settings_Destroy();

// Every setting of RMG_Settings into its range.
void RMG_Clamp_Settings();
// The hidden settings of a map type drawn from NonSync_Random.
void RMG_Apply_Map_Type(int32_t map_type);
// A surprise map: theater (never URBAN), map type (never ARCHIPELAGO), time,
// resources and size drawn, then the map type's presets.
void RMG_Randomize_Settings();

// A tournament territory's settings, as the tournament screens find them.
struct RMGTerritory {
    uint16_t MapSeed = 0;
    int32_t SizeCodeX = 0;
    int32_t SizeCodeY = 0;
    int32_t TimeCode = 0;
    uint8_t MapType = 0;
    uint8_t Theater = 0;
    uint8_t RegionSize = 0;
    uint8_t Accessibility = 0;
    uint8_t Ruggedness = 0;
    uint8_t WaterAmount = 0;
    uint8_t Xelorite = 0;
    uint8_t XeloriteLayout = 0;
    uint8_t Vegetation = 0;
    uint8_t UrbanPresence = 0;
    int32_t Resources = 0;
};
// In a tournament game whose territory is found: its settings.
void RMG_Apply_Tournament_Settings();

// Map types: land maps (INLAND, MOUNTAINOUS) have no sea.
bool RMG_Is_Land_Map_Type(int32_t map_type);
bool RMG_Is_Water_Map_Type(int32_t map_type);
bool RMG_Is_Open_Land_Type(int32_t map_type);
bool RMG_Type_Allows_Kind(int32_t map_type, int32_t kind);

// Reads RMG.INI into the generator (a missing file reads as empty).
void RMG_Read_Ini(RMGSettingsClass& generator);

// Calls other parts of the game make for the generator; null: skipped.
struct RMGRowTable {
    // The radar's image freed, made for the map's size, and drawn.
    void (*Radar_Free)() = nullptr;
    void (*Radar_Init)() = nullptr;
    void (*Radar_Compute)() = nullptr;
    // The territory of a tournament game through the online service; false
    // (nothing changes) outside one or when none is found.
    bool (*Tournament_Territory_Lookup)(RMGTerritory& out) = nullptr;
};
extern RMGRowTable RMGRows;
std::vector<RowOwner> RMG_Missing_Rows();
