#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/row_owner.h"

class GameINIClass;
class MapRegionClass;
class RMGSettingsClass;

// The generation of a random map from RMG_Settings: RMG_Generate runs the
// steps in their fixed order over the live map and scenario.

// What a step is given: the generator, and for the per-region steps the
// region and its number of shaping passes.
struct RMGStepArgs {
    RMGSettingsClass& Generator;
    MapRegionClass* Region = nullptr;
    int32_t Passes = 0;
};

enum RMGStepID : int32_t {
    RMG_STEP_INIT_MAP,
    RMG_STEP_READ_INI,
    RMG_STEP_SEED_WATER,
    RMG_STEP_SEED_LAKES,
    RMG_STEP_FINISH_WATER,
    RMG_STEP_INIT_REGIONS,
    RMG_STEP_SHAPE_REGION,
    RMG_STEP_FINISH_REGION,
    RMG_STEP_ASSIGN_LEFTOVER_REGIONS,
    RMG_STEP_SEED_REGIONS,
    RMG_STEP_MAKE_REGIONS,
    RMG_STEP_MAKE_REGION_EDGES,
    RMG_STEP_FILL_REGIONS,
    RMG_STEP_FINISH_REGIONS,
    RMG_STEP_PREPARE_LAND,
    RMG_STEP_CHOOSE_START_POSITIONS,
    RMG_STEP_CREATE_STARTING_POINTS,
    RMG_STEP_ADD_TECH_BUILDINGS,
    RMG_STEP_CREATE_XELORITE,
    RMG_STEP_CREATE_HILLS,
    RMG_STEP_SET_COVER_CHANCES,
    RMG_STEP_DECORATE,
    RMG_STEP_DECORATE_OTHER,
    RMG_STEP_GROWTH_SETUP,
    RMG_STEP_COUNT
};

// A step of the driver: its place in the order (the driver's numbered
// steps), name, call (null: skipped) and the owner that builds it.
struct RMGStep {
    int32_t Order;
    const char* Name;
    bool (*Run)(const RMGStepArgs& args);
    const char* Owner;
};
// Indexed by RMGStepID.
std::span<RMGStep> RMG_Steps();
std::vector<RowOwner> RMG_Missing_Steps();

// Keeps the step table as it was and puts it back at the end of the scope;
// Clear_From empties the calls of the steps from that order on.
class RMGStepScope {
public:
    RMGStepScope();
    ~RMGStepScope();
    RMGStepScope(const RMGStepScope&) = delete;
    RMGStepScope& operator=(const RMGStepScope&) = delete;
    void Clear_From(int32_t order);

private:
    std::vector<RMGStep> Saved;
};

// The idle routine called between steps (network service, message pump), or
// null.
extern void (*RMG_Progress_Callback)();

// While a scenario starts: 99 + percent to the loading screen; otherwise
// the generator's progress bar.
void RMG_Report_Progress(int32_t percent);

// A whole generation (preview: only as far as a preview picture needs).
// False, and no step after the map's initialisation run, when the grid
// cannot be had.
bool RMG_Generate(RMGSettingsClass& generator, bool preview, void* dialog);

// The first step: sizes the map, writes and reads its scenario text (game
// start) or resets the map in place (preview), allocates the grid and sets
// the lighting.
void RMG_Init_Map(RMGSettingsClass& generator, bool preview);
// The scenario text of the empty map.
void RMG_Build_Scenario_INI(const RMGSettingsClass& generator, GameINIClass& ini);
// LocalWidth and LocalHeight from the players, size and map type.
void RMG_Compute_Local_Size(RMGSettingsClass& generator);
// The cleanup and radar steps of the driver's end as one operation.
void RMG_Compute_Radar_Image(RMGSettingsClass& generator);

// The scenario start of a seed file: its settings loaded and clamped, the
// map generated and, outside single player, the starting forces set up.
// False when the file cannot be read, its theater has no files, or the
// generation fails.
bool RMG_Start_From_Seed(const char* name);

// What the preview path reloaded, for tests: rules reads and tile-type
// rebuilds.
struct RMGPreviewCounters {
    int32_t RulesReads = 0;
    int32_t TileTypeResets = 0;
};
extern RMGPreviewCounters RMG_Preview_Counters;

// The progress screen and preview picture of the generator's dialog, and
// the tournament upload; null: skipped.
struct RMGDialogRowTable {
    void (*Progress_Begin)(void* dialog) = nullptr;
    void (*Progress_Update)(int32_t percent) = nullptr;
    void (*Progress_End)() = nullptr;
    void (*Preview_Refresh)(RMGSettingsClass& generator, void* dialog) = nullptr;
    void (*Upload_Preview)() = nullptr;
};
extern RMGDialogRowTable RMGDialogRows;
std::vector<RowOwner> RMG_Dialog_Missing_Rows();
