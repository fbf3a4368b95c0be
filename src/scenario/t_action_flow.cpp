// The actions that steer the mission as a whole.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "io/text/string_table.h"
#include "map/cell.h"
#include "net/session/session.h"
#include "objects/core/object.h"
#include "rules/house_type.h"
#include "rules/rules.h"
#include "scenario/scenario.h"
#include "scenario/t_action.h"
#include "scenario/tag.h"
#include "scenario/trigger.h"
#include "scenario/trigger_rows.h"

namespace {

// Time arguments count units of 15 frames.
constexpr int64_t FRAMES_PER_UNIT = 15;
// A message stays this many ticks per minute of "MessageDelay".
constexpr double MESSAGE_TICKS_PER_MINUTE = 3750.0;
// Carries out trigger actions that act on the mission as a whole: its end, movies, messages,
// sounds, the mission timer, variables, other triggers and scenario switches. Each TAction_
// function takes one action and picks the work by its number, the last branch taking whatever
// numbers the others do not name. They return true even when a null Scen, PlayerPtr or row leaves
// nothing to do. Output to screen and speakers goes through the function pointers of TActionRows,
// tested for null before each call.
constexpr int32_t MESSAGE_STYLE = 0x4046;
constexpr WideChar NO_TEXT[1] = {0};

// Clamps instead of wrapping, so a huge time stays huge. 200,000,000 units of 15 frames make
// 3,000,000,000, which becomes 2,147,483,647 rather than a negative number.
int32_t Saturated(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

void Redraw_Tabs()
{
    if (TActionRows.Flag_Tabs_To_Redraw != nullptr) {
        TActionRows.Flag_Tabs_To_Redraw();
    }
}

bool Is_Player_Country(int32_t country)
{
    // PlayerPtr must be set, which TAction_Mission_End checks first. A player house without a type
    // matches no country, so "winner is" then loses and "loser is" wins.
    return PlayerPtr->Type != nullptr && PlayerPtr->Type->CountryIndex == country;
}

// The building, else the terrain object, on the waypoint's cell.
ObjectClass* Sound_Holder(int32_t waypoint)
{
    // The caller has checked Scen. Both the cell and the waypoint's validity must pass before the
    // cell is searched.
    CellClass* const cell = Scen->Get_Waypoint_Cell(waypoint);
    if (cell == nullptr || !Scen->Is_Valid_Waypoint(waypoint)) {
        return nullptr;
    }
    ObjectClass* const building = cell->Cell_Building();
    return building != nullptr ? building : cell->Cell_Terrain(false);
}

// Whether deleting the trigger now would pull it from under a walk: it is
// firing, or its tag is springing. Such a trigger is queued instead.
bool Is_Busy(const TriggerClass* trigger)
{
    if (TAction_Is_Firing(trigger)) {
        return true;
    }
    // Only springing tags count. A tag at rest may hold the trigger without making it busy.
    for (int32_t i = 0; i < Tags.Count(); ++i) {
        if (Tags[i]->IsSpringing && Tags[i]->Has_Trigger(trigger)) {
            return true;
        }
    }
    return false;
}

// The live triggers of the type, as they are now.
std::vector<TriggerClass*> Triggers_Of(const TriggerTypeClass* type)
{
    // A copy of the pointers, because firing a trigger can change Triggers during a walk. The copy
    // does not follow later deletions, so a caller that runs actions must look each pointer up
    // again before using it.
    std::vector<TriggerClass*> list;
    for (int32_t i = 0; i < Triggers.Count(); ++i) {
        if (Triggers[i]->Type == type) {
            list.push_back(Triggers[i]);
        }
    }
    return list;
}

}  // namespace

bool TAction_Mission_End(const TActionClass& action)
{
    if (PlayerPtr == nullptr) {
        return true;
    }
    switch (action.Action) {
    case ACTION_WINNER_IS:
    case ACTION_LOSER_IS:
        // One comparison serves both actions. For "loser is" country 3, a player of country 3
        // gives true == false and loses, while a player of country 5 gives false == false and
        // wins.
        if (Is_Player_Country(action.Value) == (action.Action == ACTION_WINNER_IS)) {
            PlayerPtr->Flag_To_Win(false);
        } else {
            PlayerPtr->Flag_To_Lose(false);
        }
        break;
    case ACTION_PLAYER_WINS:
        PlayerPtr->Flag_To_Win(true);
        break;
    case ACTION_PLAYER_LOSES:
        PlayerPtr->Flag_To_Lose(true);
        break;
    default:
        PlayerPtr->Win_If_Undecided();
        break;
    }
    return true;
}

bool TAction_Movie(const TActionClass& action)
{
    if (action.Action == ACTION_PLAY_MOVIE) {
        if (TActionRows.Play_Movie != nullptr) {
            // Played in any session type, unlike the radar movie below, which is queued only in a
            // GAME_NORMAL session.
            TActionRows.Play_Movie(action.Value, -1, true, true, true);
        }
    } else if (Session.Type == GAME_NORMAL && TActionRows.Queue_Radar_Movie != nullptr) {
        TActionRows.Queue_Radar_Movie(action.Value, action.Action == ACTION_PLAY_RADAR_MOVIE_FREEZE);
    }
    return true;
}

bool TAction_Message(const TActionClass& action)
{
    // An action without text shows nothing, rather than an empty message.
    if (action.Get_Text() == nullptr || TActionRows.Add_Message == nullptr) {
        return true;
    }
    const bool side_art = Scen != nullptr && Scen->FirstSideArt;
    // Without Rules the delay is zero. A MessageDelay of 0.6 gives 0.6 * 3750 = 2250 ticks.
    const double minutes = Rules != nullptr ? Rules->MessageDelay : 0.0;
    TActionRows.Add_Message(StringTable_Fetch(action.Text, __FILE__, __LINE__), side_art ? 2 : 1, MESSAGE_STYLE,
                            Saturated(static_cast<int64_t>(minutes * MESSAGE_TICKS_PER_MINUTE)));
    return true;
}

bool TAction_Sound(const TActionClass& action)
{
    switch (action.Action) {
    case ACTION_PLAY_SOUND:
        if (TActionRows.Play_Sound != nullptr) {
            TActionRows.Play_Sound(action.Value);
        }
        break;
    case ACTION_PLAY_SOUND_RANDOM_WAYPOINT: {
        if (Scen == nullptr) {
            break;
        }
        // Valid numbers are gathered first, so that the single draw below is an index into usable
        // waypoints. With 0, 4 and 7 valid the draw runs from 0 to 2, and a 1 picks waypoint 4.
        std::vector<int32_t> valid;
        for (int32_t number = 0; number < ScenarioClass::WAYPOINT_COUNT; ++number) {
            if (Scen->Is_Valid_Waypoint(number)) {
                valid.push_back(number);
            }
        }
        // With no waypoint there is nowhere to play: no draw either.
        if (valid.empty()) {
            break;
        }
        // Drawn before the row is tested, so the scenario's random sequence advances equally with
        // or without a sound row.
        const int32_t pick = Scen->RandomNumber(0, static_cast<int32_t>(valid.size()) - 1);
        if (TActionRows.Play_Sound_At != nullptr) {
            TActionRows.Play_Sound_At(action.Value, Scen->Get_Waypoint_Cell(valid[pick])->Center_Coord(), 0);
        }
        break;
    }
    case ACTION_PLAY_SOUND_AT_WAYPOINT:
    case ACTION_STOP_SOUND_AT_WAYPOINT: {
        if (Scen == nullptr) {
            break;
        }
        const bool play = action.Action == ACTION_PLAY_SOUND_AT_WAYPOINT;
        // An object on the cell takes the sound as its own, and -1 takes it away again. The
        // position is used only when the cell has no such object, so play and stop must find the
        // same holder to match up.
        if (ObjectClass* const holder = Sound_Holder(action.Waypoint)) {
            holder->Set_Custom_Sound(play ? action.Value : -1);
            break;
        }
        Coordinate where;
        Scen->Get_Waypoint_Coord(where, action.Waypoint);
        if (play && TActionRows.Play_Sound_At != nullptr) {
            TActionRows.Play_Sound_At(action.Value, where, 1);
        } else if (!play && TActionRows.Stop_Sounds_At != nullptr) {
            TActionRows.Stop_Sounds_At(where);
        }
        break;
    }
    case ACTION_PLAY_MUSIC:
        if (TActionRows.Queue_Song != nullptr) {
            TActionRows.Queue_Song(action.Value);
        }
        break;
    default:
        if (TActionRows.Speak != nullptr) {
            TActionRows.Speak(action.Value);
        }
        break;
    }
    return true;
}

bool TAction_Timer(const TActionClass& action)
{
    if (Scen == nullptr) {
        return true;
    }
    FrameCountdown& timer = Scen->MissionTimer;
    // Read before the switch, because Start replaces the timer's state and the extend and shorten
    // cases need the old remainder.
    const int64_t left = timer.Remaining();
    const int64_t amount = int64_t(action.Value) * FRAMES_PER_UNIT;
    switch (action.Action) {
    case ACTION_TIMER_START:
        // Started is -1 while the timer is stopped. It then resumes with the Duration it holds; a
        // running timer is left alone and does not begin again.
        if (timer.Started == -1) {
            timer.Start(timer.Duration);
        }
        break;
    case ACTION_TIMER_STOP:
        if (timer.Started != -1) {
            timer.Stop();
        }
        break;
    case ACTION_TIMER_EXTEND:
        // Start is called whether or not the timer was running, so extending, shortening or
        // setting a stopped timer also sets it going.
        timer.Start(Saturated(left + amount));
        break;
    case ACTION_TIMER_SHORTEN:
        // Stops at zero rather than going negative. With 100 frames left, shortening by 10 units
        // (150 frames) gives 0; with 200 left it gives 50.
        timer.Start(left <= amount ? 0 : Saturated(left - amount));
        break;
    case ACTION_TIMER_SET:
        timer.Start(Saturated(amount));
        // Setting a new time drops the old label. The label and its fetched text are changed
        // together, here and in the default case, so they stay in step.
        Scen->MissionTimerLabel[0] = '\0';
        Scen->MissionTimerText = NO_TEXT;
        break;
    default: {
        // Guarantees at build time that the action's text fits the label, so the copy below is not
        // cut short.
        static_assert(ScenarioClass::LABEL_LENGTH >= TActionClass::TEXT_LENGTH);
        const char* const text = action.Get_Text();
        std::snprintf(Scen->MissionTimerLabel, sizeof(Scen->MissionTimerLabel), "%s", text != nullptr ? text : "");
        Scen->MissionTimerText = text != nullptr ? StringTable_Fetch(text, __FILE__, __LINE__) : NO_TEXT;
        break;
    }
    }
    Redraw_Tabs();
    return true;
}

bool TAction_Variable(const TActionClass& action)
{
    if (Scen == nullptr) {
        return true;
    }
    switch (action.Action) {
    case ACTION_SET_GLOBAL:
    case ACTION_CLEAR_GLOBAL:
        Scen->Set_Global_Variable(action.Value, action.Action == ACTION_SET_GLOBAL);
        break;
    default:
        Scen->Set_Local_Variable(action.Value, action.Action == ACTION_SET_LOCAL);
        break;
    }
    return true;
}

bool TAction_Triggers(const TActionClass& action)
{
    // Handled ahead of the rest because it works on TagType; the null check on TriggerType below
    // would otherwise end it early.
    if (action.Action == ACTION_DESTROY_TAG) {
        const TagTypeClass* const type = action.TagType;
        // The index advances only past tags that stay in the list. Deleting one takes it out of
        // Tags and another entry moves into slot i, so stepping on would skip that entry.
        for (int32_t i = 0; type != nullptr && i < Tags.Count();) {
            TagClass* const tag = Tags[i];
            if (tag->Type != type || tag->IsDestroyed) {
                ++i;
            } else if (tag->IsSpringing) {
                // A springing tag is still in use further up the call chain, so it is marked
                // instead of deleted and the walk steps over it.
                tag->Destroy();
                ++i;
            } else {
                delete tag;
            }
        }
        return true;
    }
    const TriggerTypeClass* const type = action.TriggerType;
    // Without this check a null type would match triggers whose own Type is null.
    if (type == nullptr) {
        return true;
    }
    switch (action.Action) {
    case ACTION_DESTROY_TRIGGER:
        for (int32_t i = 0; i < Triggers.Count();) {
            TriggerClass* const trigger = Triggers[i];
            if (trigger->Type != type || trigger->IsDestroyed) {
                ++i;
            } else if (Is_Busy(trigger)) {
                // This can be the very trigger whose action is running now; deleting it would free
                // the object its caller returns to.
                trigger->Destroy();
                ++i;
            } else {
                delete trigger;
            }
        }
        break;
    case ACTION_FORCE_TRIGGER:
        // Walks the copied list, so triggers that these actions create are not fired in the same
        // pass.
        for (TriggerClass* const trigger : Triggers_Of(type)) {
            // An earlier one's actions may have deleted it.
            if (Triggers.ID(trigger) >= 0) {
                trigger->Fire(nullptr, Cell());
            }
        }
        break;
    case ACTION_ENABLE_TRIGGER:
        for (TriggerClass* const trigger : Triggers_Of(type)) {
            // Difficulty limits enabling only; the default case disables triggers of the type at
            // any difficulty.
            if (trigger->Allows_Difficulty()) {
                trigger->Enable();
            }
        }
        break;
    default:
        for (TriggerClass* const trigger : Triggers_Of(type)) {
            trigger->Disable();
        }
        break;
    }
    return true;
}

bool TAction_Switch(const TActionClass& action)
{
    if (Scen == nullptr) {
        return true;
    }
    // Only the low byte decides: 256 reads as off, 257 as on. The countdown case uses the full
    // value instead.
    const bool on = (action.Value & 0xFF) != 0;
    switch (action.Action) {
    case ACTION_FREEZE_COUNTDOWN:
        Scen->Start_Countdown(action.Value);
        break;
    case ACTION_LOCK_INPUT:
        Scen->Lock_Input();
        break;
    case ACTION_UNLOCK_INPUT:
        Scen->Unlock_Input();
        break;
    case ACTION_VEIN_GROWTH:
        Scen->VeinGrowthEnabled = on;
        break;
    case ACTION_XELORITE_GROWTH:
        Scen->XeloriteGrowthEnabled = on;
        break;
    case ACTION_ICE_GROWTH:
        Scen->IceGrowthEnabled = on;
        break;
    default:
        // A toggle that ignores the action's value, so running it twice restores the first state.
        Scen->TrainCrate = !Scen->TrainCrate;
        break;
    }
    return true;
}
