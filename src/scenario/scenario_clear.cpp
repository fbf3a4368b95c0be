/*
 * Empties the running scenario's global state so that another can be read into it. Clear_Scenario
 * works in a fixed order: sound stops and PlayerPtr is dropped, the type and object lists are
 * emptied, the tactical view is made anew, leftover objects are destroyed, and the map and logic
 * are cleared towards the end. Light application and the scenario's random numbers are switched
 * off for the duration. Work that belongs to other modules is reached through ClearScenarioRows,
 * whose null entries are skipped.
 */
#include <cstring>

#include "ai/house.h"
#include "app/clear_lists.h"
#include "app/globals.h"
#include "audio/audio_engine.h"
#include "audio/audio_level.h"
#include "display/mouse.h"
#include "display/tactical.h"
#include "foundation/debug.h"
#include "foundation/type_list.h"
#include "game/audio/voc.h"
#include "game/logic.h"
#include "map/map.h"
#include "map/objects/veinhole_monster.h"
#include "map/objects/xelorite.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/light_source.h"
#include "objects/core/abstract_type.h"
#include "objects/core/detach.h"
#include "objects/core/game_flags.h"
#include "objects/core/rtti.h"
#include "objects/effects/bullet.h"
#include "scenario/scenario.h"
#include "scenario/scenario_file.h"
#include "scenario/tag.h"
#include "scenario/tag_type.h"

namespace {

constexpr const char* BOMBS = "Radiation sites, temporal effects, bombs, EMP, lightning storm";
constexpr const char* PARTICLES = "Particles, particle systems, bouncing and voxel debris";
constexpr const char* CAMPAIGNS = "Game initialisation, campaign list, game settings; demo content v2";

void Run(void (*step)())
{
    if (step != nullptr) {
        step();
    }
}

// The theater's tiles outlive the scenario: they leave the type list before
// it is emptied and come back afterwards (their variants with them).
void Clear_Lists_Keeping_Tiles()
{
    Drop_Entries(AbstractTypes,
                 [](const AbstractTypeClass* type) { return type->Get_RTTI() == RTTI_ISOTILETYPE; });
    Clear_Object_Lists();
    for (int32_t i = 0; i < IsoTileTypes.Count(); ++i) {
        // The walk follows NextVariant to its end, so a tile with two variants puts three types
        // back, the head first and the variants behind it.
        for (IsometricTileTypeClass* tile = IsoTileTypes[i]; tile != nullptr; tile = tile->NextVariant) {
            Add_Growing(AbstractTypes, static_cast<AbstractTypeClass*>(tile));
        }
    }
}

// Every true global variable goes false, telling the tags.
void Clear_Global_Variables()
{
    for (int32_t i = 0; i < ScenarioClass::VARIABLE_COUNT; ++i) {
        // Variables already false are passed over, so the tags hear only of real changes.
        if (Scen->GlobalVariables[i].Value) {
            Scen->Set_Global_Variable(i, false);
        }
    }
}

// What a scenario left in the object list; a bullet goes through its
// release.
void Destroy_Objects()
{
    ObjectCodeFlag = false;
    // The count is read again on each pass and the last entry taken, so no index goes stale when a
    // destructor removes further objects. The loop ends only because a deleted object leaves
    // Objects.
    while (Objects.Count() > 0) {
        ObjectClass* const object = Objects[Objects.Count() - 1];
        if (object->Get_RTTI() == RTTI_BULLET) {
            static_cast<BulletClass*>(object)->Release();
            // Release may already have taken the bullet out of the list. Only the pointer is
            // compared, without touching the object, and it is deleted here only if it is still
            // the last entry.
            if (Objects.Count() > 0 && Objects[Objects.Count() - 1] == object) {
                delete object;
            }
        } else {
            delete object;
        }
    }
    ObjectCodeFlag = true;
    while (TagTypes.Count() > 0) {
        delete TagTypes[TagTypes.Count() - 1];
    }
    TagListA.Clear();
    TagListB.Clear();
}

void Clear_Par_Times()
{
    Scen->ParTimeEasy = 3600;
    Scen->ParTimeMedium = 3600;
    Scen->ParTimeHard = 3600;
    for (char* text : {Scen->UnderParTitle, Scen->UnderParMessage, Scen->OverParTitle, Scen->OverParMessage}) {
        // The whole buffer is zeroed, so nothing of a longer earlier text stays behind the
        // terminator.
        std::memset(text, 0, ScenarioClass::PAR_TEXT_LENGTH);
    }
}

}  // namespace

ClearScenarioRowTable ClearScenarioRows;

std::vector<RowOwner> Clear_Scenario_Missing_Rows()
{
    std::vector<RowOwner> missing;
    LIST_MISSING_ROW(missing, ClearScenarioRows, Delete_Gas_Cloud, PARTICLES)
    LIST_MISSING_ROW(missing, ClearScenarioRows, Init_Campaigns, CAMPAIGNS)
    return missing;
}

void Clear_Scenario()
{
    // Set once more at the end, so IDs handed out during the clearing do not shift the first ID of
    // the next scenario.
    Scen->UniqueID = ScenarioClass::FIRST_UNIQUE_ID;
    Scen->RandomNumber.Disabled = true;
    // Restored at the end instead of being forced on: when the reading calls this, the value is
    // already false and has to stay so until the whole map is in.
    const bool lights = LightApplication;
    LightApplication = false;

    Audio_Stop_All_Events();
    VocClass::Stop_All();
    AudioLevel_Set(&Audio_Game_Fader->Volume, 16384);
    PlayerPtr = nullptr;
    Scen->Reset();
    Run(ClearScenarioRows.Stop_Lightning_Storm);

    Clear_Lists_Keeping_Tiles();
    TheMap.Free_Cells();

    TagClass::Clear_All();
    Clear_Global_Variables();

    delete TacticalMap;
    TacticalMap = new Tactical();
    Tactical::Clear_Dirty_Areas();

    Destroy_Objects();
    Clear_Par_Times();

    LightSourceClass::Delete_All();
    VeinholeMonsterClass::Clear_All();
    VeinholeMonsterClass::Free_Vein_Marks();
    XeloriteClass::Clear_Spread_All();
    XeloriteClass::Clear_Growth_All();
    Run(ClearScenarioRows.Clear_Bombs);

    Mono_Printf("Map.Init_Clear()\n");
    GameMap.Init_Clear();
    Mono_Printf("Logic.Init()\n");
    Logic.Clear();
    Mono_Printf("CurrentObjects.Clear()\n");
    CurrentObjects.Clear();
    Mono_Printf("Scen->Clear_All_Waypoints()\n");
    Scen->Clear_All_Waypoints();
    Mono_Printf("Init_Campaigns()\n");
    Run(ClearScenarioRows.Init_Campaigns);

    Run(ClearScenarioRows.Delete_Gas_Cloud);

    LightApplication = lights;
    Scen->RandomNumber.Disabled = false;
    Scen->UniqueID = ScenarioClass::FIRST_UNIQUE_ID;
}
