/*
 * Runs one frame of game logic in a fixed order: scenario tags first, then the shroud, fog and
 * ambient light, then the rows of LogicRows mixed with teams, radiation sites, listed objects,
 * factories and houses. Tags come before the scenario's event flags are cleared, so whatever
 * raises a flag later in the pass is seen by the tags of the next frame. LogicTagIndex is shared
 * between the tag walk and Detach, which keeps it right when a tag leaves the list midway. The
 * drawing detail threshold kept here is separate state that the pass does not touch.
 */
#include "game/logic.h"

#include <algorithm>
#include <vector>

#include "ai/factory.h"
#include "ai/house.h"
#include "ai/team.h"
#include "app/globals.h"
#include "display/mouse.h"
#include "display/tactical.h"
#include "foundation/phase_time.h"
#include "foundation/saturate.h"
#include "game/game_loop.h"
#include "map/map.h"
#include "map/objects/veinhole_monster.h"
#include "map/objects/xelorite.h"
#include "map/theater/light_source.h"
#include "net/session/session.h"
#include "objects/core/object.h"
#include "objects/effects/anim.h"
#include "objects/effects/rad_site.h"
#include "rules/rules.h"
#include "scenario/scenario.h"
#include "scenario/t_event.h"
#include "scenario/tag.h"

LogicStepRows LogicRows;

namespace {

constexpr int32_t FRAMES_PER_MINUTE = 900;
constexpr int32_t SHROUD_RECOUNT_FRAMES = 120;

// IsLow remembers which side of the buffer zone the frame rate was last on, so
// Detail_Rate_Threshold changes state as well as answering.
struct DetailState {
    int32_t MinRate = 15;
    int32_t BufferZone = 5;
    bool IsLow = false;
};
DetailState Detail;

// The rules give rates in minutes: 0.5 becomes 450 frames.
int32_t Minutes_To_Frames(double minutes)
{
    return Truncate_Saturated(minutes * FRAMES_PER_MINUTE);
}

// A Started of -1 marks a timer that is not running, which must not count as run out.
bool Mission_Timer_Ran_Out(const ScenarioClass& scen)
{
    return scen.MissionTimer.Started != -1 && scen.MissionTimer.Expired();
}

// Offers the tag the frame's events in turn; stops at the first that
// springs.
void Offer_Events(TagClass& tag, const ScenarioClass& scen)
{
    const auto spring = [&tag](int32_t event) { return LogicRows.Tag_Spring(tag, event, nullptr, Cell{0, 0}); };
    if (scen.CellEventPending && spring(EVENT_CRATE_ANYWHERE)) {
        return;
    }
    if (scen.VariablesChanged) {
        for (const int32_t event : {EVENT_GLOBAL_SET, EVENT_GLOBAL_CLEAR, EVENT_LOCAL_SET, EVENT_LOCAL_CLEAR}) {
            if (spring(event)) {
                return;
            }
        }
    }
    if (scen.AmbientChanged && (spring(EVENT_AMBIENT_AT_MOST) || spring(EVENT_AMBIENT_AT_LEAST))) {
        return;
    }
    if (spring(EVENT_ELAPSED_TIME) || spring(EVENT_RANDOM_DELAY)) {
        return;
    }
    if (Mission_Timer_Ran_Out(scen)) {
        // Last event of the chain, so whether it sprang no longer matters.
        spring(EVENT_MISSION_TIMER_EXPIRED);
    }
}

void Spring_Tags(const ScenarioClass& scen)
{
    if (LogicRows.Tag_Spring == nullptr) {
        return;
    }
    // The tag code lowers the index when it takes out a tag at or before it.
    for (LogicTagIndex = 0; LogicTagIndex < TagListB.Count(); ++LogicTagIndex) {
        Offer_Events(*TagListB[LogicTagIndex], scen);
    }
}

// Steps 3 and 4.
void End_Of_Frame_Signals(ScenarioClass& scen)
{
    // Stopped only after Spring_Tags has gone through the whole list, so each tag was offered the
    // expiry; stopping it earlier would hide the event from them.
    if (Mission_Timer_Ran_Out(scen)) {
        scen.MissionTimer.Stop();
        GameMap.Flag_To_Redraw(2);
    }

    scen.CellEventPending = false;
    scen.VariablesChanged = false;
    scen.AmbientChanged = false;
    scen.ReservedFlag = false;
}

// Steps 5 to 8.
void Shroud_Fog_And_Light(ScenarioClass& scen, const RulesClass& rules)
{
    if (rules.ShroudGrow && rules.ShroudRate != 0 && scen.ShroudTimer.Expired()) {
        // Restarted before the regrowth, so the next one is due a full interval from this frame.
        scen.ShroudTimer.Start(Minutes_To_Frames(rules.ShroudRate));
        GameMap.Shroud_Regrow();
    }

    if (GameFrame % SHROUD_RECOUNT_FRAMES == 0) {
        TheMap.Recalc_Shroud_All();
    }

    if (scen.Special.IsFogOfWar && rules.FogRate != 0 && scen.FogTimer.Expired()) {
        scen.FogTimer.Start(Minutes_To_Frames(rules.FogRate));
        GameMap.Fog_Regrow();
    }

    if (scen.AmbientCurrent != scen.AmbientTarget && rules.AmbientChangeRate != 0 && scen.AmbientTimer.Expired()) {
        int32_t frames = Minutes_To_Frames(rules.AmbientChangeRate);
        int32_t storm = 0;
        // The storm's duration replaces the normal interval only when the row answers true;
        // otherwise the rules' rate stands.
        if (LogicRows.Storm_Ambient_Duration != nullptr && LogicRows.Storm_Ambient_Duration(storm)) {
            frames = storm;
        }
        scen.AmbientTimer.Start(frames);
        scen.AmbientTarget = std::max(scen.AmbientTarget, 0);
        // The step is a fraction scaled to hundredths: 0.25 gives 25. With current 90 and target
        // 100 the sum 115 is cut back to 100, so the light lands on its target and never swings
        // past it. The 64-bit values keep the sum from overflowing before the cut.
        const int64_t step = Truncate_Saturated(rules.AmbientChangeStep * 100.0);
        const int64_t current = scen.AmbientCurrent;
        const int64_t target = scen.AmbientTarget;
        scen.AmbientCurrent = static_cast<int32_t>(current < target ? std::min(current + step, target)
                                                                    : std::max(current - step, target));
        // Raised after this frame's flags were cleared, so it lasts until the tags are offered the
        // ambient events next frame.
        scen.AmbientChanged = true;
        GameMap.Update_All_Cells();
        GameMap.Flag_To_Redraw(1);
    }
}

void Run(void (*row)())
{
    if (row != nullptr) {
        row();
    }
}

// A team may end itself or others, and make new ones, while it runs: the
// walk goes over the list as it stood, and runs a team only while Teams
// still holds it under the same ID (a new team may reuse a deleted one's
// memory). Teams made during the walk run from the next frame.
void Teams_AI()
{
    struct Listed {
        TeamClass* Team;
        int32_t ID;
    };
    std::vector<Listed> walk;
    walk.reserve(size_t(Teams.Count()));
    for (int32_t i = 0; i < Teams.Count(); ++i) {
        walk.push_back({Teams[i], Teams[i]->ID});
    }
    for (const Listed& listed : walk) {
        // Only a listed pointer may be read.
        if (Teams.ID(listed.Team) >= 0 && listed.Team->ID == listed.ID) {
            listed.Team->AI();
        }
    }
}

bool Is_Network_Game()
{
    return Session.Type >= GAME_MODEM && Session.Type <= GAME_INTERNET;
}

}  // namespace

// IsInLogic mirrors membership and is set only once the list has taken the object, so a failed add
// leaves the object free to be submitted again. Remove relies on the same flag to skip objects
// that are not in.
bool LogicClass::Submit(ObjectClass* object, bool sort)
{
    if (object == nullptr) {
        return false;
    }
    if (object->IsInLogic) {
        return true;
    }
    if (!LayerClass::Submit(object, sort)) {
        return false;
    }
    object->IsInLogic = true;
    return true;
}

void LogicClass::Remove(ObjectClass* object)
{
    if (object != nullptr && object->IsInLogic) {
        Delete(object);
        object->IsInLogic = false;
    }
}

// Walks backward so that a deletion does not shift entries still to be visited. If the tag walk
// stands at 3 and the tag at 1 goes, the index drops to 2 and the loop's increment brings it to 3,
// where the tag formerly at 4 now lies. Outside the walk the change does not matter, since the
// walk starts again from 0.
void LogicClass::Detach(AbstractClass* object, bool)
{
    if (object == nullptr || object->Get_RTTI() != RTTI_TAG) {
        return;
    }
    for (int32_t i = TagListB.Count() - 1; i >= 0; --i) {
        if (static_cast<AbstractClass*>(TagListB[i]) == object) {
            TagListB.Delete(i);
            if (i <= LogicTagIndex) {
                --LogicTagIndex;
            }
        }
    }
}

void Logic_Xelorite_Growth_AI()
{
    XeloriteClass::Growth_AI();
}

void Logic_Xelorite_Spread_AI()
{
    XeloriteClass::Spread_AI();
}

void LogicClass::AI()
{
    const PhaseTimer timer(&PhaseTimes::LogicNs);
    ++FramesThisPeriod;

    if (Scen != nullptr) {
        Spring_Tags(*Scen);
        End_Of_Frame_Signals(*Scen);
        if (Rules != nullptr) {
            Shroud_Fog_And_Light(*Scen, *Rules);
        }
    }

    Run(LogicRows.Xelorite_Growth_AI);
    Run(LogicRows.Xelorite_Spread_AI);
    VeinholeMonsterClass::Update_All();
    Run(LogicRows.Bomb_List_AI);
    Run(LogicRows.Kamikaze_AI);

    Teams_AI();

    Run(LogicRows.Spot_Light_AI);
    Run(LogicRows.Laser_Draw_AI);
    Run(LogicRows.Lightning_Storm_AI);

    // A site that ends itself leaves only entries already run behind it.
    for (int32_t i = RadSites.Count() - 1; i >= 0; --i) {
        // A site's AI may shorten the list by more than one entry, leaving the index past the end.
        if (i < RadSites.Count()) {
            RadSites[i]->AI();
        }
    }

    LightSourceClass::Process_Pending_Cells(6, false);
    Run(LogicRows.EM_Pulse_AI);

    // Count is read again at each step, so an object appended by another's AI already runs in this
    // frame.
    for (int32_t i = 0; i < Count(); ++i) {
        Items[i]->AI();
    }

    if (Is_Network_Game()) {
        for (int32_t i = 0; i < SecondaryAnims.Count(); ++i) {
            SecondaryAnims[i]->AI();
        }
    }

    Run(LogicRows.Ion_Blast_AI);
    Run(LogicRows.Alpha_Shape_AI);
    Run(LogicRows.Crate_AI);
    if (TacticalMap != nullptr) {
        TacticalMap->AI();
    }
    for (int32_t i = 0; i < Factories.Count(); ++i) {
        Factories[i]->AI();
    }
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        if (Houses[i] != nullptr) {
            Houses[i]->AI();
        }
    }

    // Done after the objects have run, so the view centres on where the followed object stands at
    // the end of this frame.
    if (const ObjectClass* followed = GameMap.Follow_Object(); followed != nullptr && TacticalMap != nullptr) {
        TacticalMap->Set_Tactical_Position(followed->Center_Coord());
    }
}

// With minimum 15 and buffer 5, a rate of 14 switches to low and answers 20; 17 then still answers
// 20, and only 20 or more brings back 15. The gap keeps detail from flickering when the rate
// hovers around the minimum.
int32_t Detail_Rate_Threshold()
{
    const int32_t raised = Detail.MinRate + Detail.BufferZone;
    if (!Detail.IsLow) {
        if (LastFramesPerSecond >= Detail.MinRate) {
            return Detail.MinRate;
        }
        Detail.IsLow = true;
        return raised;
    }
    if (LastFramesPerSecond >= raised) {
        Detail.IsLow = false;
        return Detail.MinRate;
    }
    return raised;
}

void Set_Detail_Min_Rate(int32_t rate)
{
    Detail.MinRate = rate;
}

void Set_Detail_Buffer_Zone(int32_t width)
{
    Detail.BufferZone = width;
}

namespace {

constexpr const char* EFFECTS = "Radiation sites, temporal effects, bombs, EMP, lightning storm";
constexpr const char* KAMIKAZE = "Aircraft II, rocket locomotor, kamikaze tracker, spawn manager";
constexpr const char* WAVES = "Waves and screen effect lines";
constexpr const char* ION_BLASTS = "Ion blasts, alpha-light shapes, building lights, parasites and grapple";

}  // namespace

std::vector<LogicRowOwner> Logic_Missing_Rows()
{
    std::vector<LogicRowOwner> missing;
// Spares repeating the result vector and the table on each line; undefined again below so the
// short name stays local.
#define LOGIC_ROW(name, owner) LIST_MISSING_ROW(missing, LogicRows, name, owner)
    LOGIC_ROW(Kamikaze_AI, KAMIKAZE)
    LOGIC_ROW(Laser_Draw_AI, WAVES)
    LOGIC_ROW(Ion_Blast_AI, ION_BLASTS)
    LOGIC_ROW(Alpha_Shape_AI, ION_BLASTS)
#undef LOGIC_ROW
    return missing;
}
