/*
 * Gathers statistics on the houses of a running game and turns them into summary text. Note_Frame
 * drives the work: it stamps defeats, extends the factory and vehicle runs, updates the harvest
 * window and, on COUNT_PERIOD frames, has Sample compare the counters with a recount. Results
 * collect in a Watch per house, made by Of on first use, while Holds and Stills carry the runs in
 * progress from one frame to the next. Runs are measured in calls, so Note_Frame has to be called
 * once per frame.
 */
#include "skirmish_watch.h"

#include <algorithm>

#include "ai/factory.h"
#include "ai/house.h"
#include "app/globals.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/mission_type.h"
#include "objects/units/aircraft.h"
#include "objects/units/building.h"
#include "objects/units/infantry.h"
#include "objects/units/unit.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "scenario/scenario.h"

namespace {

bool Passive(const HouseClass& house)
{
    return house.Type != nullptr && house.Type->MultiplayPassive;
}

// Missions that tell a vehicle to stand, destination or not.
bool Ordered_To_Stand(MissionType mission)
{
    switch (mission) {
    case MISSION_SLEEP:
    case MISSION_STICKY:
    case MISSION_STOP:
    case MISSION_HARMLESS:
    case MISSION_WAIT:
        return true;
    default:
        return false;
    }
}

const char* Type_Name(const TechnoClass* techno)
{
    const TechnoTypeClass* const type = techno != nullptr ? techno->Techno_Type_Class() : nullptr;
    return type != nullptr ? type->IniName : "?";
}

// Only a strictly longer run replaces the record, so a tie keeps the earlier one. While a record
// run goes on, the text is rewritten with it, so the number after '@' ends as the run's last
// frame.
void Keep_Longest(std::string& what, int32_t& longest, int32_t frames, const char* type)
{
    if (frames > longest) {
        longest = frames;
        what = std::string(type) + "@" + std::to_string(GameFrame);
    }
}

bool Resource_On_Map()
{
    // The smaller bound keeps the index inside both the cell vector and the grid.
    const int32_t slots = std::min(TheMap.Cells.Capacity, MapClass::GRID_SLOTS);
    for (int32_t slot = 0; slot < slots; ++slot) {
        const CellClass* const cell = TheMap.Cells[slot];
        if (cell != nullptr && cell->Get_Xelorite_Type() >= 0) {
            return true;
        }
    }
    return false;
}

bool Has_Refinery(const HouseClass& house)
{
    for (int32_t i = 0; i < Buildings.Count(); ++i) {
        const BuildingClass* const building = Buildings[i];
        // A refinery in limbo or no longer active does not keep a window owed.
        if (building->Owner == &house && building->IsActive && !building->InLimbo && building->Type != nullptr &&
            building->Type->Refinery) {
            return true;
        }
    }
    return false;
}

// A house's live objects as its Cur* counters count them.
struct Live {
    int32_t Units = 0;
    int32_t Naval = 0;
    int32_t Buildings = 0;
    int32_t Infantry = 0;
    int32_t Aircraft = 0;
};

template <class List, class Count>
void Count_Each(const List& list, const HouseClass& house, Count count)
{
    for (int32_t i = 0; i < list.Count(); ++i) {
        const TechnoTypeClass* const type = list[i]->Techno_Type_Class();
        // Limbo is not looked at here, so an object in limbo still counts, unlike in Has_Refinery.
        if (list[i]->Owner == &house && type != nullptr && !type->Insignificant) {
            count(*list[i], *type);
        }
    }
}

Live Live_Of(const HouseClass& house)
{
    Live live;
    Count_Each(Units, house, [&live](const UnitClass&, const TechnoTypeClass& type) {
        ++live.Units;
        // Naval is a share of Units, not a separate group: a naval type that carries passengers
        // adds to Units alone.
        live.Naval += type.Naval && type.Passengers == 0 ? 1 : 0;
    });
    // A building that packs up into a vehicle counts as one, the yard aside.
    Count_Each(Buildings, house, [&live](const BuildingClass& building, const TechnoTypeClass& type) {
        ++(type.UndeploysInto != nullptr && !building.Type->ConstructionYard ? live.Units : live.Buildings);
    });
    Count_Each(Infantry, house, [&live](const InfantryClass&, const TechnoTypeClass&) { ++live.Infantry; });
    Count_Each(Aircraft, house, [&live](const AircraftClass&, const TechnoTypeClass&) { ++live.Aircraft; });
    return live;
}

// "units3/2,infantry1/0": each counter that misses, as counter/live.
std::string Misses(const HouseClass& house, const Live& live)
{
    std::string text;
    const auto check = [&text](const char* name, int32_t counter, int32_t actual) {
        if (counter != actual) {
            text += std::string(text.empty() ? "" : ",") + name + std::to_string(counter) + "/" +
                    std::to_string(actual);
        }
    };
    check("units", house.CurUnits, live.Units);
    check("naval", house.CurNavalUnits, live.Naval);
    check("buildings", house.CurBuildings, live.Buildings);
    check("infantry", house.CurInfantry, live.Infantry);
    check("aircraft", house.CurAircraft, live.Aircraft);
    return text;
}

}  // namespace

SkirmishWatch::Watch& SkirmishWatch::Of(const HouseClass& house)
{
    // An entry that exists is left as it is, so the start values are taken once, when the house is
    // first seen. Calling Sample on frame 0 therefore matters: a house first seen by Note_Frame on
    // frame 1 gets 1 % WINDOW, which is not 0, and its first window is not owed.
    const auto [at, added] = Houses_.try_emplace(house.ID);
    if (added) {
        at->second.TallyAtStart = house.HarvestedTally;
        // A watch that starts inside a window (a loaded game) owes it nothing.
        at->second.Current.Owed = GameFrame % WINDOW == 0;
    }
    return at->second;
}

void SkirmishWatch::Sample()
{
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        const HouseClass& house = *Houses[i];
        Watch& watch = Of(house);
        const std::string misses = Misses(house, Live_Of(house));
        // Misses rises only on a bad sample, and only the first one stores its text. On frame 3000
        // with a counter of 3 and two live vehicles that is "3000:units3/2".
        if (!misses.empty() && watch.Misses++ == 0) {
            watch.FirstMiss = std::to_string(GameFrame) + ":" + misses;
        }
    }
}

void SkirmishWatch::Note_Frame()
{
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        Watch& watch = Of(*Houses[i]);
        // Out is negative until the house is first seen defeated; later frames leave it alone.
        if (Houses[i]->IsDefeated && watch.Out < 0) {
            watch.Out = GameFrame;
        }
    }
    Note_Holds();
    Note_Still();
    Note_Windows();
    if (GameFrame % COUNT_PERIOD == 0) {
        Sample();
    }
}

void SkirmishWatch::Note_Holds()
{
    // A new map is filled from the factories holding a finished product now and then replaces the
    // old one. A factory that was emptied or has gone drops out that way, and its next hold starts
    // again at 1.
    std::map<int32_t, int32_t> holds;
    for (int32_t i = 0; i < Factories.Count(); ++i) {
        const FactoryClass* const factory = Factories[i];
        if (factory->House == nullptr || !factory->Has_Completed()) {
            continue;
        }
        const auto found = Holds.find(factory->ID);
        const int32_t frames = (found != Holds.end() ? found->second : 0) + 1;
        holds[factory->ID] = frames;
        Stretch& longest = Of(*factory->House).Hold;
        Keep_Longest(longest.What, longest.Frames, frames, Type_Name(factory->Get_Object()));
    }
    Holds.swap(holds);
}

void SkirmishWatch::Note_Still()
{
    // Rebuilt as in Note_Holds: a vehicle that fails the test below for a single frame loses its
    // run.
    std::map<int32_t, Still> stills;
    for (int32_t i = 0; i < Units.Count(); ++i) {
        const UnitClass* const unit = Units[i];
        if (unit->Owner == nullptr || !unit->IsActive || unit->InLimbo || unit->Destination == nullptr ||
            Ordered_To_Stand(unit->Get_Mission())) {
            continue;
        }
        // The first sighting counts 0, so Frames is the number of repeats: the same place and
        // destination on frames 50, 51 and 52 give 2. A change of either one starts over.
        Still now{unit->Coord, unit->Destination->ID, 0};
        const auto found = Stills.find(unit->ID);
        if (found != Stills.end() && found->second.Where == now.Where &&
            found->second.Destination == now.Destination) {
            now.Frames = found->second.Frames + 1;
            Stretch& longest = Of(*unit->Owner).Still;
            Keep_Longest(longest.What, longest.Frames, now.Frames, Type_Name(unit));
        }
        stills[unit->ID] = now;
    }
    Stills.swap(stills);
}

void SkirmishWatch::Note_Windows()
{
    // The scan of the map runs only on check frames. On the others resource is false without
    // meaning anything, which is why the test below asks for check first.
    const bool check = GameFrame % RESOURCE_PERIOD == 0;
    const bool resource = check && Resource_On_Map();
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        const HouseClass& house = *Houses[i];
        Watch& watch = Of(house);
        // Within a window Owed only goes from true to false, so one failed check settles it.
        if (check && (!resource || !Has_Refinery(house))) {
            watch.Current.Owed = false;
        }
        watch.Current.Harvested = house.HarvestedTally - watch.TallyAtStart;
        // WINDOW is a multiple of RESOURCE_PERIOD, so the check on this frame has already been
        // applied to the window being closed.
        if (GameFrame % WINDOW == 0) {
            watch.Windows.push_back(watch.Current);
            watch.Current = Window();
            watch.TallyAtStart = house.HarvestedTally;
        }
    }
}

std::string SkirmishWatch::House_Text(const HouseClass& house) const
{
    const auto found = Houses_.find(house.ID);
    // A house that was never noted reads as an empty Watch: still playing, no runs, counts ok.
    const Watch watch = found != Houses_.end() ? found->second : Watch();
    const int32_t kills = [&house] {
        int32_t total = 0;
        for (const int32_t n : house.UnitScore.Kills) total += n;
        for (const int32_t n : house.BuildingScore.Kills) total += n;
        return total;
    }();
    std::string windows;
    for (const Window& window : watch.Windows) {
        windows += std::to_string(window.Harvested) + (window.Owed ? "*" : "") + ",";
    }
    // On a window's last frame Current has just been restarted, so it is left out and the trailing
    // comma goes instead. Harvests of 500 (owed) and 700 read "500*,700" on frame 20000, and
    // "500*,700,30" once 30 more has come in.
    if (GameFrame % WINDOW != 0 || watch.Windows.empty()) {
        windows += std::to_string(watch.Current.Harvested);
    } else {
        windows.pop_back();
    }
    const Live live = Live_Of(house);
    const auto stretch = [](const Stretch& s) {
        return std::to_string(s.Frames) + (s.What.empty() ? "" : ":" + s.What);
    };
    return " kills " + std::to_string(kills) + " losses " +
           std::to_string(house.UnitScore.Lost + house.BuildingScore.Lost) + " out " +
           (watch.Out >= 0 ? std::to_string(watch.Out) : "playing") + " windows " + windows + " alive " +
           std::to_string(live.Buildings) + "," + std::to_string(live.Units) + "," + std::to_string(live.Infantry) +
           " hold " + stretch(watch.Hold) + " still " + stretch(watch.Still) + " counts " +
           (watch.Misses == 0 ? "ok" : std::to_string(watch.Misses) + ":" + watch.FirstMiss);
}

std::string SkirmishWatch::Winner()
{
    std::vector<const HouseClass*> left;
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        if (!Houses[i]->IsDefeated && !Passive(*Houses[i])) {
            left.push_back(Houses[i]);
        }
    }
    // Pairs are tested both ways round, so an alliance has to be mutual. With no house left the
    // loops find no enemies and the text is empty as well.
    for (const HouseClass* a : left) {
        for (const HouseClass* b : left) {
            if (a != b && !a->Is_Ally(b)) {
                return "";
            }
        }
    }
    std::string text;
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        if (std::find(left.begin(), left.end(), Houses[i]) != left.end()) {
            text += (text.empty() ? "" : "+") + std::to_string(i);
        }
    }
    return text;
}
