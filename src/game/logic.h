#pragma once
#include <cstdint>
#include <vector>

#include "foundation/coordinate.h"
#include "display/spotlight.h"
#include "foundation/row_owner.h"
#include "game/layer.h"
#include "objects/effects/bomb_answers.h"

// The objects that take part in the per-frame logic, and the pass that runs
// them.
class LogicClass : public LayerClass {
public:
    // True at once for an object already in; sets its IsInLogic.
    bool Submit(ObjectClass* object, bool sort = false) override;
    // Takes the object out, the others keeping their order.
    void Remove(ObjectClass* object);
    // The global detach's "logic" step: a tag leaves TagListB wherever it is
    // listed. Every other object stays where it is: a dying object keeps
    // running its AI until it leaves the map.
    virtual void Detach(AbstractClass* object, bool all);

    // The logic pass, once per frame:
    //  1. FramesThisPeriod + 1;
    //  2. every tag of TagListB is offered the frame's scenario-wide events;
    //  3. a mission timer that ran out stops;
    //  4. the scenario's four event flags are cleared;
    //  5-8. shroud regrowth, the shroud recount every 120 frames, fog
    //     regrowth and the ambient light's step toward its target;
    //  9-13. resource growth, bombs, kamikazes, teams (over a copy of
    //     Teams), spotlights, lasers, the storm, radiation sites (last to
    //     first), light sources, pulses;
    //  14. every object in Logic, in list order;
    //  15. in network games, the local animations (SecondaryAnims);
    //  16. ion blasts, alpha shapes, crates, the tactical view, factories and
    //     houses;
    //  17. the view follows its object.
    // Steps of parts not built yet are the rows of LogicRows.
    void AI();
};

extern LogicClass Logic;

// Where step 2's walk over TagListB stands. Code that takes a tag out of
// the list at or before it lowers it by one, so no tag is skipped.
inline int32_t LogicTagIndex = 0;

// The frame rate below which effects are drawn with less detail
// (LastFramesPerSecond is compared with it). Under the minimum the threshold
// rises by the buffer zone and falls back only once the rate reaches
// minimum + buffer.
int32_t Detail_Rate_Threshold();
// The minimum (15 until set) and the buffer zone (5 until set).
void Set_Detail_Min_Rate(int32_t rate);
void Set_Detail_Buffer_Zone(int32_t width);

// The map's crates, once a frame (map/map_crates.cpp).
void Logic_Crate_AI();
// Every resource type's growth and spread passes (map/objects/xelorite.h).
void Logic_Xelorite_Growth_AI();
void Logic_Xelorite_Spread_AI();

// TagClass::Spring for the logic pass (scenario/tag_reports.cpp).
bool Tag_Spring_For_Logic(TagClass& tag, int32_t event, ObjectClass* object, Cell cell);

// Steps of the logic pass that other parts of the game carry out. Each owner
// fills its entries as it arrives; while an entry is null its step does
// nothing: no tag springs, no storm, no resource grows, no bomb, kamikaze,
// spotlight, laser, pulse, ion blast or alpha shape is updated.
struct LogicStepRows {
    // Step 2: the tag springs for a scenario-wide event with no object at
    // the cell; true when it sprang.
    bool (*Tag_Spring)(TagClass& tag, int32_t event, ObjectClass* object, Cell cell) = Tag_Spring_For_Logic;
    // Step 8: while the lightning storm is in either active state, true and
    // the scenario's storm ambient duration in frames.
    bool (*Storm_Ambient_Duration)(int32_t& frames) = nullptr;
    // Step 9.
    void (*Xelorite_Growth_AI)() = Logic_Xelorite_Growth_AI;
    void (*Xelorite_Spread_AI)() = Logic_Xelorite_Spread_AI;
    void (*Bomb_List_AI)() = ::Bomb_List_Run;
    void (*Kamikaze_AI)() = nullptr;
    // Step 11.
    void (*Spot_Light_AI)() = SpotLightClass::Update_All;
    void (*Laser_Draw_AI)() = nullptr;
    void (*Lightning_Storm_AI)() = nullptr;
    // Step 13, after the light sources.
    void (*EM_Pulse_AI)() = nullptr;
    // Step 16, before the tactical view.
    void (*Ion_Blast_AI)() = nullptr;
    void (*Alpha_Shape_AI)() = nullptr;
    void (*Crate_AI)() = Logic_Crate_AI;
};
extern LogicStepRows LogicRows;

// An entry still null and the work that fills it.
using LogicRowOwner = RowOwner;
std::vector<LogicRowOwner> Logic_Missing_Rows();
