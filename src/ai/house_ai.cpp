/*
 * Runs one house through one game frame. HouseClass::AI settles power, radar and anger first, then
 * raises the computer house's flags, acts on a pending win, loss or death, creates teams, warns
 * the local player, tests for defeat and finally picks production and refreshes what can be built.
 * Each stage may rely on what an earlier one stored, so their order matters. The helpers ahead of
 * it answer questions of ownership, factories and defeat from the rules lists and the house's own
 * counts. Calls to speech, sidebar and messages go through function tables whose null entries are
 * skipped.
 */
#include <cstdint>

#include "ai/house.h"
#include "ai/house_ai_rows.h"
#include "ai/house_end_rows.h"
#include "ai/house_rows.h"
#include "ai/super.h"
#include "ai/team_type.h"
#include "app/globals.h"
#include "display/mouse.h"
#include "foundation/clock.h"
#include "foundation/float_to_long.h"
#include "game/game_loop.h"
#include "io/text/string_table.h"
#include "map/cell.h"
#include "map/map.h"
#include "net/session/session.h"
#include "objects/core/mission_type.h"
#include "objects/units/building.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"
#include "ui/options.h"

HouseAIRowTable HouseAIRows;

namespace {

constexpr const char* SPEECH = "Speech, music themes, audio content";
constexpr const char* SIDEBAR = "Power bar, sidebar, cameo clicks, sidebar drawing";

}  // namespace

std::vector<RowOwner> House_AI_Missing_Rows()
{
    std::vector<RowOwner> list;
    LIST_MISSING_ROW(list, HouseAIRows, Is_Speaking, SPEECH);
    LIST_MISSING_ROW(list, HouseAIRows, Flash_Money, "Command bar, credits counter, planning model and building plans");
    LIST_MISSING_ROW(list, HouseRows, Speak_Name, SPEECH);
    LIST_MISSING_ROW(list, HouseRows, Super_Strip_Redraw, SIDEBAR);
    LIST_MISSING_ROW(list, HouseRows, Sidebar_Redraw, SIDEBAR);
    return list;
}

// Latch for the low-power warning: set once it is given, cleared as soon as power covers the drain
// again, so one shortage gives one warning. A single flag for all houses is enough because AI
// touches it only for the local player's house.
bool LowPowerShown = false;

namespace {

constexpr int32_t ANGER_DECAY_PERIOD = 100;
constexpr int32_t FLAG_CHECK_PERIOD = 15;
constexpr int32_t TAG_PERIOD = 8;
constexpr int32_t TAG_EVENT_HOUSE_FRAME = 8;
constexpr int32_t CHOOSE_PERIOD = 90;
constexpr int32_t FLAG_DAMAGE_TRIES = 5;
// Turns minutes from the rules into frames at 15 a second: half a minute becomes 450 frames.
constexpr double FRAMES_PER_MINUTE = 900.0;
constexpr uint32_t LOW_POWER_STYLE = 0x4046;
constexpr int32_t LOW_MONEY = 100;
constexpr int32_t LOW_STORAGE_ROOM = 30;
constexpr int32_t SMALL_CAPACITY = 50;

bool Multiplayer() { return Session.Type != GAME_NORMAL; }

// A house without a type counts as not passive, so it still builds, forms teams and can be
// defeated.
bool Passive(const HouseClass& house) { return house.Type != nullptr && house.Type->MultiplayPassive; }

void Speak(const char* name)
{
    if (HouseRows.Speak_Name != nullptr) {
        HouseRows.Speak_Name(name, -1, -1);
    }
}

// An end waits for the announcer's line, keeping the network and sound
// serviced; never longer than END_SPEECH_WAIT ticks.
void Wait_For_Announcer()
{
    if (HouseAIRows.Is_Speaking == nullptr) {
        return;
    }
    const uint32_t start = Get_Tick_Count();
    // The time limit keeps a line that never finishes from holding up the end of the game. With a
    // 32-bit tick count the unsigned subtraction also stays right when the count wraps: from
    // 0xFFFFFFF0 to 0x10 is 32 ticks.
    while (HouseAIRows.Is_Speaking() && Get_Tick_Count() - start < HouseClass::END_SPEECH_WAIT) {
        Call_Back();
    }
}

int32_t Speak_Delay()
{
    const double minutes = Rules != nullptr ? Rules->SpeakDelay : 0.0;
    // The fraction is cut before the game's rate setting scales it: 0.25 minutes gives 225 frames
    // as input. Without rules the input is 0.
    return Options.Scaled_Rate(static_cast<int32_t>(minutes * FRAMES_PER_MINUTE));
}

// The first type of the list that the house's parent country may own.
UnitTypeClass* First_Parent_Type(const HouseClass& house, const TypeList<UnitTypeClass*>& list)
{
    // Owner holds one bit per country, so a single AND tells whether the parent country is among
    // the owners. List order decides between several matches; an empty list or no match gives
    // null, which the callers must handle.
    const uint32_t bit = house.Parent_Country_Bit();
    for (int32_t i = 0; i < list.Count(); ++i) {
        if (list[i] != nullptr && (list[i]->Owner & bit) != 0) {
            return list[i];
        }
    }
    return nullptr;
}

bool Owns_Active(const HouseClass& house, const TypeList<BuildingTypeClass*>& list, int32_t entries)
{
    // Only the first entries of the list are looked at: the deploy test passes the whole count,
    // the low-power test just 2. A short list ends the loop earlier.
    for (int32_t i = 0; i < list.Count() && i < entries; ++i) {
        if (list[i] != nullptr && house.BuildingsActive.Value(list[i]->Get_Heap_ID()) > 0) {
            return true;
        }
    }
    return false;
}

// The chosen type of the kind cannot be made by any building of the house.
bool No_Factory_For(HouseClass& house, RTTIType kind)
{
    const TechnoTypeClass* const type = house.Suggest_New_Object(kind, false);
    // No suggestion at all also gives true, so a caller that waits for this kind moves on to other
    // production instead of stalling.
    return type == nullptr || type->Who_Can_Build_Me(true, true, true, &house) == nullptr;
}

bool Is_Selling(const BuildingClass& building)
{
    // The queued mission counts too, so a building that has been told to sell but has not begun is
    // already treated as leaving.
    return building.Get_Mission() == MISSION_SELLING || building.MissionQueue == MISSION_SELLING;
}

// A pending end in a single-player game: the player's own house decides the
// player's fate, any other house the opposite.
void Campaign_End(const HouseClass& house, bool won)
{
    const bool player = house.Is_Human_Control();
    // Equal flags mean good news for the player: their own house winning (true, true) or another
    // house losing (false, false). A computer house that wins gives false against true, and the
    // player loses.
    if (player == won) {
        PlayerWins = true;
    } else {
        PlayerLoses = true;
    }
}

// Whatever stands on the house's flag cell is pushed off it, and destroyed
// if it will not go.
void Clear_Flag_Cell(const HouseClass& house)
{
    CellClass* const cell = TheMap[house.FlagLocation];
    if (cell == nullptr) {
        return;
    }
    ObjectClass* const object = cell->Nearest_Object(Point2D{0, 0}, false, nullptr);
    if (object == nullptr || object->InLimbo) {
        return;
    }
    object->Scatter(Coordinate(), true, true);
    for (int32_t i = 0; i < FLAG_DAMAGE_TRIES && !object->InLimbo; ++i) {
        // Strength is read anew for each try, so every hit is sized to what the previous one left.
        // The loop stops once the object is in limbo, and the limit on tries ends it for an object
        // that survives every hit.
        int32_t damage = object->Strength;
        object->Take_Damage(damage, 0, Rules != nullptr ? Rules->C4Warhead : nullptr, nullptr, true, false);
    }
}

// The multiplayer defeat test: false while the house has what keeps it in
// the game.
bool Is_Beaten(const HouseClass& house)
{
    // In a short game any building keeps the house alive, and without buildings only the base unit
    // its parent country may own does. If no such unit type is found, losing the last building is
    // defeat.
    if (Session.Options.ShortGame) {
        if (house.CurBuildings != 0) {
            return false;
        }
        const UnitTypeClass* const base = Rules != nullptr ? First_Parent_Type(house, Rules->BaseUnit) : nullptr;
        return base == nullptr || house.UnitsOwned.Value(base->Get_Heap_ID()) <= 0;
    }
    if (house.CurBuildings != 0 || house.CurAircraft != 0 || house.CurInfantry != 0) {
        return false;
    }
    // Only units are left to count from here on. With IsHarvesterImmune set, those of the first
    // two harvester types do not keep the house in play: 3 units, of which 2 are of the first type
    // and 1 of the second, give 3 - 2 - 1 = 0, and the house is beaten.
    int32_t left = house.CurUnits;
    if (left == 0) {
        return true;
    }
    if (Scen == nullptr || !Scen->Special.IsHarvesterImmune || Rules == nullptr) {
        return false;
    }
    for (int32_t i = 0; i < Rules->HarvesterUnit.Count() && i < 2; ++i) {
        if (const UnitTypeClass* const type = Rules->HarvesterUnit[i]) {
            left -= house.UnitsOwned.Value(type->Get_Heap_ID());
        }
    }
    return left <= 0;
}

}  // namespace

void HouseClass::Super_Weapon_AI()
{
    const bool player = this == PlayerPtr;
    for (int32_t i = 0; i < Supers.Count(); ++i) {
        SuperClass* const super = Supers[i];
        // super->AI must stand before the player test in this chain: it has to run for every
        // house, while only the local player's result leads to a redraw of the strip.
        if (super != nullptr && super->IsPresent && super->AI(player) && player &&
            HouseRows.Super_Strip_Redraw != nullptr) {
            HouseRows.Super_Strip_Redraw();
        }
    }
}

void HouseClass::AI()
{
    const bool player = this == PlayerPtr;
    const bool computer = !Is_Human_Control();

    // Only a remainder of exactly 1 matches, which relies on this pass running every frame. The
    // timer is ended by hand so that the recount below happens in the same pass.
    if (PowerBlackoutTimer.Remaining() == 1) {
        PowerBlackoutTimer.Start(0);
        PowerRecalcNeeded = true;
    }
    if (RadarBlackoutTimer.Remaining() == 1) {
        RadarBlackoutTimer.Start(0);
        RadarRecalcNeeded = true;
    }
    // Power comes before radar, since a change of power forces the radar to be worked out again.
    if (PowerRecalcNeeded) {
        Update_Power();
        RadarRecalcNeeded = true;
    }
    if (RadarRecalcNeeded && !ObserverMode) {
        Update_Radar();
        Update_Spy_Sat();
    }
    Factory_Upkeep();

    if (GameFrame % ANGER_DECAY_PERIOD == 0) {
        for (int32_t i = 0; i < Angers.Count(); ++i) {
            // Anger fades by one step per period but stops at 1, never reaching 0 here: a value of
            // 3 is at 1 after two periods and stays there.
            if (Angers[i].Anger > 1) {
                --Angers[i].Anger;
            }
        }
    }
    // No external controller is ever set: a load refuses one.

    if (computer) {
        // Reaching the Production level of IQ switches the house on. The flag then satisfies the
        // first half of the test by itself, so a later drop in IQ does not switch it off here.
        if (IsAIActive || (Rules != nullptr && CurrentIQ >= Rules->Production)) {
            IsAIActive = true;
            IsStarted = true;
            IsAlerted = true;
        }
        // A started computer house without a construction yard wants its
        // construction vehicles to deploy, once it has waited its delay. The
        // vehicle's spot search takes the flag back; the wait starts again,
        // so that the vehicle can reach the spot before it is asked anew.
        if (Rules != nullptr) {
            if (Owns_Active(*this, Rules->BuildConst, Rules->BuildConst.Count())) {
                IsBaseNeeded = false;
            } else if (IsStarted && AutoDeployTimer.Expired()) {
                IsBaseNeeded = true;
                const TypeList<int32_t>& delays = Rules->AIAutoDeployFrameDelay;
                // A difficulty outside the list gives no delay instead of reading past its end.
                AutoDeployTimer.Start(Difficulty >= 0 && Difficulty < delays.Count() ? delays[Difficulty] : 0);
            }
        }
    }

    // In a campaign a positive WinBlockCount holds the win back, and the flag stays set until the
    // count is gone. Multiplayer ignores the count.
    if (IsToWin && BorrowedTime.Expired() && (Multiplayer() || WinBlockCount <= 0)) {
        Wait_For_Announcer();
        IsToWin = false;
        if (!Multiplayer()) {
            Campaign_End(*this, true);
        } else if (player) {
            PlayerWins = true;
        } else if ((Session.Type == GAME_IPX || Session.Type == GAME_INTERNET) &&
                   HouseEndRows.Is_Cooperative_Win != nullptr && HouseEndRows.Is_Cooperative_Win() &&
                   Is_Human_Control()) {
            // A human ally's win in a mode that wins together.
            PlayerWins = true;
        } else {
            PlayerLoses = true;
        }
    }
    if (IsToLose && BorrowedTime.Expired()) {
        Wait_For_Announcer();
        if (!Multiplayer()) {
            Campaign_End(*this, false);
        } else if (player) {
            PlayerLoses = true;
        } else {
            PlayerWins = true;
        }
    }
    if (IsToDie && BorrowedTime.Expired()) {
        // Cleared before the destruction starts, so the order is carried out once.
        IsToDie = false;
        Blowup_All();
    }

    // Negative totals are raised to 0 before the low-power test further down compares them.
    if (Power < 0) {
        Power = 0;
    }
    if (Drain < 0) {
        Drain = 0;
    }

    // A default Cell stands for no flag, so a house without one never clears a cell.
    if (FlagLocation != Cell() && GameFrame % FLAG_CHECK_PERIOD == 0) {
        Clear_Flag_Cell(*this);
    }

    if (TeamDelayTimer.Expired() && computer && !Passive(*this)) {
        const TypeList<const TeamTypeClass*> types = TeamTypeClass::Suggested_New_Teams(this);
        for (int32_t i = 0; i < types.Count(); ++i) {
            // The list holds const pointers while Create_One_Of needs a type it may change, hence
            // the cast.
            const_cast<TeamTypeClass*>(types[i])->Create_One_Of(this);
        }
        const TypeList<int32_t>* const delays = Rules != nullptr ? &Rules->TeamDelays : nullptr;
        // The wait restarts even when no team was suggested. Without an entry for the difficulty
        // it is 0.
        TeamDelayTimer.Start(delays != nullptr && Difficulty >= 0 && Difficulty < delays->Count()
                                 ? (*delays)[Difficulty]
                                 : 0);
    }

    if (player) {
        if (CurBuildings == 0 && GameMap.SellModeOn) {
            GameMap.Sell_Mode_Control(0);
        }
        // The warning needs at least one factory: a house that cannot produce has no use for
        // money. The timer spaces the repeats.
        if (InsufficientFundsSpeakTimer.Expired() && Available_Money() < LOW_MONEY &&
            InfantryFactories + UnitFactories + BuildingFactories + NavalFactories > 0) {
            Speak("EVA_InsufficientFunds");
            if (HouseAIRows.Flash_Money != nullptr) {
                HouseAIRows.Flash_Money();
            }
            InsufficientFundsSpeakTimer.Start(Speak_Delay());
        }
        if (InsufficientFundsSpeakTimer.Expired() &&
            Capacity - static_cast<int32_t>(OreStorage.Get_Total_Amount()) < LOW_STORAGE_ROOM &&
            Capacity > SMALL_CAPACITY) {
            InsufficientFundsSpeakTimer.Start(Speak_Delay());
        }
        if (Power < Drain && Drain != 0) {
            // Without an active building among the first two construction yard types there is no
            // warning, and the latch keeps its state.
            if (Rules != nullptr && Owns_Active(*this, Rules->BuildConst, 2)) {
                if (!LowPowerShown) {
                    Speak("EVA_LowPower");
                    if (HouseRows.Add_Message != nullptr) {
                        const double minutes = Rules->MessageDelay;
                        HouseRows.Add_Message(nullptr, 0, StringTable_Fetch("TXT_LOW_POWER", __FILE__, __LINE__),
                                              ColorSchemeIndex, LOW_POWER_STYLE,
                                              static_cast<int32_t>(minutes * FRAMES_PER_MINUTE), false);
                    }
                    LowPowerShown = true;
                }
                LowPowerSpeakTimer.Start(Speak_Delay());
            }
        } else {
            LowPowerShown = false;
        }
    }

    if (FlagHolder != nullptr && FlagHolder->Get_RTTI() == RTTI_UNIT) {
        static_cast<ObjectClass*>(FlagHolder)->Mark(MARK_CHANGE);
    }

    if (ChooseTimer.Expired() || IsBuiltSomething) {
        ChooseTimer.Start(CHOOSE_PERIOD);
        IsBuiltSomething = false;
    }

    Super_Weapon_AI();

    // Frame 0 is exempt, and IsDefeated keeps a house that is already out from being destroyed
    // again.
    if (Multiplayer() && !IsDefeated && GameFrame > 0 && !Passive(*this) && Is_Beaten(*this)) {
        Blowup_All();
        MPlayer_Defeated();
    }

    if (GameFrame % TAG_PERIOD == 0 && HouseRows.Spring_Tag != nullptr) {
        // Springing a tag may shorten the list, so the loop runs backwards and checks the index
        // again. If the tag at 3 of 4 takes another with it, the count is 2, index 2 is skipped
        // and index 1 comes next.
        for (int32_t i = Tags.Count() - 1; i >= 0; --i) {
            if (i < Tags.Count() && Tags[i] != nullptr) {
                HouseRows.Spring_Tag(*Tags[i], TAG_EVENT_HOUSE_FRAME);
            }
        }
    }

    if (computer && !Passive(*this)) {
        if (ChooserTimer.Expired()) {
            // Strategy_AI returns the time until it wants to be asked again.
            ChooserTimer.Start(Strategy_AI());
        }
        // The campaign always lets all four kinds choose, whatever AIMode says.
        if (AIMode == 0 || !Multiplayer()) {
            AI_Building();
            AI_Unit();
            AI_Infantry();
            AI_Aircraft();
        } else if (AIMode == 1) {
            AI_Building();
            // Buildings have priority in this mode. The other kinds choose only when no building
            // is wanted (-1) or the wanted one has no factory, which keeps money free for the
            // building.
            if (BuildStructure == -1 || No_Factory_For(*this, RTTI_BUILDINGTYPE)) {
                AI_Unit();
                AI_Infantry();
                AI_Aircraft();
            }
        } else if (AIMode == 2) {
            AI_Unit();
            const UnitTypeClass* const harvester =
                Rules != nullptr ? First_Parent_Type(*this, Rules->HarvesterUnit) : nullptr;
            // While a harvester is the chosen unit, infantry and aircraft make no new choice and
            // so do not compete with it.
            if (harvester == nullptr || BuildUnit != harvester->Get_Heap_ID()) {
                AI_Infantry();
                AI_Aircraft();
            }
            const bool none = BuildUnit == -1 && BuildInfantry == -1 && BuildAircraft == -1;
            const bool stuck = (BuildUnit != -1 && No_Factory_For(*this, RTTI_UNITTYPE)) ||
                               (BuildInfantry != -1 && No_Factory_For(*this, RTTI_INFANTRYTYPE)) ||
                               (BuildAircraft != -1 && No_Factory_For(*this, RTTI_AIRCRAFTTYPE));
            // Buildings come last in this mode: they get a turn when nothing else is chosen, or
            // when a chosen kind cannot be made. A chosen harvester without a factory therefore
            // leads to AI_Building, which may supply one.
            if (none || stuck) {
                AI_Building();
            }
        }
    }

    if (RecalcNeeded) {
        // Cleared first, so a request raised while the work below runs survives until the next
        // pass.
        RecalcNeeded = false;
        if (player) {
            const TypeList<BuildingClass*>& owned = BuildingLists[OwnedBuildings];
            for (int32_t i = 0; i < owned.Count(); ++i) {
                BuildingClass* const building = owned[i];
                // Buildings that are dying, being sold or no longer the player's must not add to
                // what can be built.
                if (building != nullptr && building->IsActive && building->Strength > 0 && !Is_Selling(*building) &&
                    building->Owner == PlayerPtr) {
                    building->Update_Buildables();
                }
            }
            if (HouseRows.Sidebar_Redraw != nullptr) {
                HouseRows.Sidebar_Redraw();
            }
        }
        // Every house is refreshed, not just the one that asked, and each is updated before its
        // weapons are granted.
        for (int32_t i = 0; i < Houses.Count(); ++i) {
            if (Houses[i] != nullptr) {
                Houses[i]->Update_Super_Weapons();
                Houses[i]->Grant_Super_Weapons();
            }
        }
    }

    if (player && IsRefreshObjects) {
        IsRefreshObjects = false;
        if (HouseRows.Refresh_Objects != nullptr) {
            HouseRows.Refresh_Objects(0, 0);
        }
    }
}
