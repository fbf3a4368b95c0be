/*
 * Decides when a house has won or lost, starts the delay before the end and tells the local
 * player, and also moves the flags of capture the flag. MPlayer_Defeated takes a house out, weighs
 * who remains and, once that settles the game, flags the local player's house to win or lose.
 * IsToWin, IsToLose and IsToDie hold the pending verdict and BorrowedTime its delay; the first
 * verdict stands, except that a loss replaces a win. Blowup_All and All_To_Hunt walk the global
 * techno list, which may change under them.
 */
#include <algorithm>
#include <cstdint>

#include "ai/house.h"
#include "ai/house_end_rows.h"
#include "ai/house_helper_rows.h"
#include "ai/house_message.h"
#include "ai/house_rows.h"
#include "app/globals.h"
#include "display/mouse.h"
#include "display/tactical.h"
#include "foundation/coordinate.h"
#include "foundation/float_to_long.h"
#include "io/text/string_table.h"
#include "map/cell.h"
#include "map/map.h"
#include "net/modes/game_mode.h"
#include "net/session/session.h"
#include "objects/core/capture_manager.h"
#include "objects/core/foot.h"
#include "objects/core/mission_type.h"
#include "objects/core/rtti.h"
#include "objects/core/techno.h"
#include "objects/units/building.h"
#include "objects/units/unit.h"
#include "rules/house_type.h"
#include "rules/movement_zone_type.h"
#include "rules/rules.h"
#include "rules/speed_type.h"
#include "scenario/scenario.h"

// Built by a lambda so that the co-operative test is in place from the start; the other entries
// keep the table's defaults and are tested for null before use.
HouseEndRowTable HouseEndRows = [] {
    HouseEndRowTable rows;
    // Only a co-operative mode wins together.
    rows.Is_Cooperative_Win = [] { return Session.GameMode != nullptr && Session.GameMode->Is_Cooperative(); };
    return rows;
}();

std::vector<RowOwner> House_End_Missing_Rows()
{
    std::vector<RowOwner> list;
    LIST_MISSING_ROW(list, HouseEndRows, Leave_Team, "Teams and team script actions 0–29");
    LIST_MISSING_ROW(list, HouseEndRows, Is_Cooperative_Win,
                     "Session, game modes, teams, start points and forces, map list, settings file");
    LIST_MISSING_ROW(list, HouseEndRows, Radar_Map_Available, "Radar");
    return list;
}

namespace {

// Equals 15 frames a second over 60 seconds.
constexpr double FRAMES_PER_MINUTE = 900.0;
// A network end lands on a frame that is a multiple of this.
constexpr int32_t END_FRAME_STEP = 10;
constexpr uint32_t DEFEAT_MESSAGE_STYLE = 0x4046;
// Banner styles.
constexpr int32_t BANNER_CAMPAIGN = 0;
constexpr int32_t BANNER_VICTORY = 2;
constexpr int32_t BANNER_LOSS = 3;

bool Is_Multiplayer()
{
    return Session.Type != GAME_NORMAL;
}

// A house without a type counts as not passive.
bool Is_Passive(const HouseClass& house)
{
    return house.Type != nullptr && house.Type->MultiplayPassive;
}

void Speak(const char* name)
{
    if (HouseRows.Speak_Name != nullptr) {
        HouseRows.Speak_Name(name, -1, -1);
    }
}

// The banner over the tactical view; none while there is no view.
void Banner(const char* label, int32_t style)
{
    if (TacticalMap != nullptr) {
        TacticalMap->Set_Centre_Message(StringTable_Fetch(label, __FILE__, __LINE__), style);
    }
}

// The normal delay of a pending end. Every peer of a network game must end
// on the same frame: at least MaxAhead frames away, on a multiple of ten.
void Start_End_Delay(FrameCountdown& timer)
{
    const double minutes = Rules != nullptr ? Rules->SavourDelay : 0.0;
    // A SavourDelay of 0.05 minutes gives 45 frames; without rules the delay is 0.
    timer.Start(static_cast<int32_t>(Float_To_Long(minutes * FRAMES_PER_MINUTE)));
    if (Is_Multiplayer() && Session.Type != GAME_SKIRMISH) {
        const int32_t remaining = std::max(timer.Remaining(), Session.MaxAhead);
        // Rounds the end up to the next step. At frame 1003 with 45 frames to go, 1048 becomes
        // 1050 and the timer restarts with 47. The sum is done in 64 bits so that a large frame
        // number cannot overflow it.
        const int64_t end = (int64_t(GameFrame) + remaining + END_FRAME_STEP - 1) / END_FRAME_STEP * END_FRAME_STEP;
        timer.Start(static_cast<int32_t>(end - GameFrame));
    }
}

// The player's own house in a campaign.
bool Is_Campaign_Player(const HouseClass& house)
{
    return !Is_Multiplayer() && (house.IsHuman || house.IsPlayerControl);
}

// What the local player is shown and told of an end: in a campaign, on
// the player's house, with input locked; in a network game on the local
// house.
struct EndAnnouncement {
    // Banner fields hold string table labels for Banner, speech fields hold names for Speak.
    const char* CampaignBanner;
    const char* CampaignSpeech;
    const char* NetworkBanner;
    // Only the network banner has its own style; in a campaign, win and loss share
    // BANNER_CAMPAIGN.
    int32_t NetworkStyle;
    const char* NetworkSpeech;
};
constexpr EndAnnouncement WIN_ANNOUNCEMENT = {"TXT_SCENARIO_WON", "EVA_MissionAccomplished", "TXT_VICTORIOUS",
                                              BANNER_VICTORY, "EVA_YouAreVictorious"};
constexpr EndAnnouncement LOSS_ANNOUNCEMENT = {"TXT_SCENARIO_LOST", "EVA_MissionFailed", "TXT_LOST", BANNER_LOSS,
                                               "EVA_YouHaveLost"};

// A house that fits neither branch, such as a computer house in a campaign, gets its verdict
// without a banner or speech.
void Announce_End(const HouseClass& house, const EndAnnouncement& end)
{
    if (Is_Campaign_Player(house)) {
        if (Scen != nullptr) {
            Scen->Lock_Input();
        }
        Banner(end.CampaignBanner, BANNER_CAMPAIGN);
        Speak(end.CampaignSpeech);
        GameMap.Flag_To_Redraw(0);
    } else if (Is_Multiplayer() && &house == PlayerPtr) {
        Banner(end.NetworkBanner, end.NetworkStyle);
        Speak(end.NetworkSpeech);
        GameMap.Flag_To_Redraw(0);
    }
}

// The house a techno counts for: a taken-over one still belongs to the
// house it was taken from.
const HouseClass* Rightful_Owner(const TechnoClass& techno)
{
    // The IsTechno test is what permits the cast. The former owner is used only if the
    // controller's manager names this very techno; otherwise the present owner stands.
    if (techno.MindControlledBy != nullptr && techno.MindControlledBy->IsTechno) {
        const auto* controller = static_cast<const TechnoClass*>(techno.MindControlledBy);
        if (controller->CaptureManager != nullptr && controller->CaptureManager->Controlled == &techno) {
            return controller->CaptureManager->FormerOwner;
        }
    }
    return techno.Owner;
}

// The defeat line over the game view.
void Defeat_Message(const HouseClass& house, int32_t color)
{
    House_Message("TXT_PLAYER_DEFEATED", color, house.WideUIName, nullptr);
}

// Every pair of houses still in the game is allied both ways.
bool Remaining_Allied()
{
    // With one house left, or none, there is no pair to test and the answer is true.
    for (int32_t a = 0; a < Houses.Count(); ++a) {
        const HouseClass& first = *Houses[a];
        // In a skirmish passive houses are compared too, so a surviving one that is not allied
        // keeps the answer false.
        if (first.IsDefeated || (Session.Type != GAME_SKIRMISH && Is_Passive(first))) {
            continue;
        }
        for (int32_t b = 0; b < Houses.Count(); ++b) {
            const HouseClass& second = *Houses[b];
            if (a == b || second.IsDefeated || (Session.Type != GAME_SKIRMISH && Is_Passive(second))) {
                continue;
            }
            if (!first.Is_Ally(&second) || !second.Is_Ally(&first)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

bool HouseClass::Flag_To_Win(bool at_once)
{
    // A repeated call neither restarts the delay nor announces again. It returns true if the win
    // already stands and false if a loss or death came first.
    if (IsToWin || IsToDie || IsToLose) {
        return IsToWin;
    }
    IsToWin = true;
    // With at_once no delay is started and BorrowedTime is left as it is.
    if (!at_once) {
        Start_End_Delay(BorrowedTime);
    }
    Announce_End(*this, WIN_ANNOUNCEMENT);
    return IsToWin;
}

bool HouseClass::Flag_To_Lose(bool at_once)
{
    // Cleared before the early return, so a loss cancels a pending win, and a win is also dropped
    // when the house is already set to die.
    IsToWin = false;
    if (IsToDie || IsToLose) {
        return IsToLose;
    }
    IsToLose = true;
    if (!at_once) {
        Start_End_Delay(BorrowedTime);
    }
    Announce_End(*this, LOSS_ANNOUNCEMENT);
    return IsToLose;
}

bool HouseClass::Flag_To_Die()
{
    // Gives way to any verdict already set. Unlike a win or loss, it has no delay and no
    // announcement.
    if (IsToWin || IsToDie || IsToLose) {
        return IsToDie;
    }
    IsToDie = true;
    BorrowedTime.Start(0);
    return true;
}

void HouseClass::Win_If_Undecided()
{
    if (!IsToLose && !IsToWin) {
        Flag_To_Win(false);
    } else if (BorrowedTime.Started == -1) {
        // A win or loss is already set but its timer is stopped, so the timer starts again with
        // its stored duration.
        BorrowedTime.Start(BorrowedTime.Duration);
    }
}

// Goes by rightful owner: a techno this house has taken over is spared, and one of its own held by
// another house is destroyed.
void HouseClass::Blowup_All()
{
    int32_t index = 0;
    while (index < Technos.Count()) {
        TechnoClass* const techno = Technos[index];
        if (Rightful_Owner(*techno) != this) {
            ++index;
            continue;
        }
        if (techno->TemporalImUsing != nullptr && HouseEndRows.Stop_Temporal != nullptr) {
            HouseEndRows.Stop_Temporal(*techno->TemporalImUsing);
        }
        // The damage equals the strength the techno has left.
        int32_t damage = techno->Strength;
        techno->Take_Damage(damage, 0, Rules != nullptr ? Rules->C4Warhead : nullptr, nullptr, true, true);
        // A techno that left the vector leaves its index to the next one.
        if (index < Technos.Count() && Technos[index] == techno) {
            // A techno still in place after the blow must be stepped over, or the loop would
            // strike it forever. The bound is tested first because one death may shorten the list
            // by several entries.
            ++index;
        }
    }
}

void HouseClass::MPlayer_Defeated()
{
    // Set first, because the counts and Remaining_Allied below must already leave this house out.
    IsDefeated = true;
    // Runs before the remaining houses are judged, so any alliance made here counts in the
    // verdict.
    if (Rules != nullptr && CurrentIQ == Rules->MaxIQLevels && !Is_Human_Control() && Rules->Paranoid &&
        Is_Multiplayer()) {
        Ally_Computer_Houses();
    }
    if (Scen != nullptr && Scen->Special.IsCaptureTheFlag) {
        // A flag that is being held is taken from its holder; otherwise the one at the home cell
        // goes.
        if (FlagHolder != nullptr) {
            Flag_Remove(FlagHolder, true);
        } else if (FlagLocation != Cell()) {
            Flag_Remove(TheMap[FlagLocation], true);
        }
    }
    if (Is_Multiplayer() && Scen != nullptr && Scen->Special.IsHarvesterImmune) {
        // Walks backwards and tests the bound again each time, so the index stays valid if Un_Init
        // shortens the list.
        for (int32_t i = Units.Count() - 1; i >= 0; --i) {
            if (i < Units.Count() && Units[i]->IsActive && Units[i]->Owner == this) {
                Units[i]->Un_Init();
            }
        }
    }
    const int32_t color = Type != nullptr ? Type->Color : ColorSchemeIndex;
    // The local player stays on as an observer with the whole map revealed. Another house only
    // gets a message and speech, and a passive one goes unannounced.
    if (this == PlayerPtr) {
        ObserverMode = true;
        TheMap.Reveal_Map();
        if (HouseEndRows.Radar_Map_Available != nullptr) {
            HouseEndRows.Radar_Map_Available(true);
        }
        GameMap.Flag_To_Redraw(1);
        Defeat_Message(*this, color);
        Speak("EVA_YouHaveLost");
        GameMap.Flag_To_Redraw(0);
    } else if (!Is_Passive(*this)) {
        Defeat_Message(*this, color);
        Speak("EVA_PlayerDefeated");
        GameMap.Flag_To_Redraw(0);
    }

    int32_t alive = 0;
    int32_t humans = 0;
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        const HouseClass& house = *Houses[i];
        if (!house.IsDefeated && !Is_Passive(house)) {
            ++alive;
            humans += house.Is_Human_Control() ? 1 : 0;
        }
    }
    int32_t left = alive;
    // All survivors being allied counts as one side left. Otherwise the game goes on while several
    // houses remain and one is human: three unallied houses with one human return here, but two
    // warring computer houses do not.
    if (Remaining_Allied()) {
        GameOverByDefeat = true;
        left = 1;
    } else if (left != 1 && humans != 0) {
        return;
    }
    // A computer-only game has no local player to end it for.
    if (PlayerPtr == nullptr) {
        return;
    }
    // The verdict is for the local player's house, not for the house that was just defeated.
    if (!PlayerPtr->IsDefeated) {
        PlayerPtr->Flag_To_Win(false);
        return;
    }
    // In a co-operative network game a defeated player still wins, provided one side is left and a
    // human house on it survives.
    const bool together = left == 1 && (Session.Type == GAME_IPX || Session.Type == GAME_INTERNET) &&
                          HouseEndRows.Is_Cooperative_Win != nullptr && HouseEndRows.Is_Cooperative_Win();
    bool allies_win = false;
    if (together) {
        for (int32_t i = 0; i < Houses.Count(); ++i) {
            allies_win = allies_win || (!Houses[i]->IsDefeated && Houses[i]->Is_Human_Control());
        }
    }
    if (allies_win) {
        PlayerPtr->Flag_To_Win(false);
    } else {
        PlayerPtr->Flag_To_Lose(false);
    }
}

// Returns whether a flag was really taken off. A null holder returns at once and leaves the home
// cell alone.
bool HouseClass::Flag_Remove(AbstractClass* holder, bool clear_home)
{
    if (holder == nullptr) {
        return false;
    }
    bool removed = false;
    if (holder->Get_RTTI() == RTTI_UNIT) {
        removed = static_cast<UnitClass*>(holder)->Drop_Flag();
    } else {
        // Any holder that is not a unit is treated by position: the flag is removed from the cell
        // under its centre.
        const Cell cell = Cell_Of(holder->Center_Coord());
        if (TheMap.In_Map(cell)) {
            if (CellClass* const object = TheMap[cell]) {
                removed = object->Remove_Flag();
            }
        }
    }
    // The holder is forgotten only if it gave up its flag, while the home cell below is cleared
    // whether or not one was removed.
    if (removed && FlagHolder == holder) {
        FlagHolder = nullptr;
    }
    if (clear_home && FlagLocation != Cell()) {
        FlagLocation = Cell();
    }
    return removed;
}

bool HouseClass::Flag_Attach(const Cell& cell, bool clear_home)
{
    if (!TheMap.In_Map(cell)) {
        return false;
    }
    // The old holder gives up the flag before the new place is tried, so a failed placement does
    // not put it back. A cell off the map is turned away earlier, before anything is moved.
    Flag_Remove(FlagHolder, clear_home);
    const int32_t country = Type != nullptr ? Type->CountryIndex : -1;
    CellClass* target = TheMap[cell];
    bool placed = target != nullptr && target->Place_Flag(country);
    if (!placed) {
        // If the cell refuses the flag, one nearby cell is tried; Cell(0, 0) means that none was
        // found.
        const Cell near = TheMap.Find_Nearby_Cell(cell, SPEED_TRACK, 0xFFFF, MZONE_NORMAL, false, 1, 1, false, false,
                                                  false, true, Cell(0, 0), false);
        target = near != Cell(0, 0) ? TheMap[near] : nullptr;
        placed = target != nullptr && target->Place_Flag(country);
    }
    if (placed) {
        FlagHolder = target;
    }
    return placed;
}

bool HouseClass::Flag_Attach(UnitClass* vehicle, bool clear_home)
{
    if (vehicle == nullptr || vehicle->InLimbo) {
        return false;
    }
    Flag_Remove(FlagHolder, clear_home);
    vehicle->Take_Flag(Type != nullptr ? Type->CountryIndex : -1);
    // With a unit as holder, a later Flag_Remove goes through Drop_Flag and not through the cell.
    FlagHolder = vehicle;
    return true;
}

// The result is 0 whatever happens.
int32_t HouseClass::All_To_Hunt()
{
    for (int32_t i = Technos.Count() - 1; i >= 0; --i) {
        TechnoClass* const techno = Technos[i];
        if (techno->Owner != this || !techno->IsDown || techno->InLimbo) {
            continue;
        }
        if (!techno->IsFoot) {
            // Buildings get no mission; an occupied one only releases its occupants.
            auto* const building = techno->Get_RTTI() == RTTI_BUILDING ? static_cast<BuildingClass*>(techno) : nullptr;
            if (building != nullptr && building->Get_Occupant_Count() > 0 &&
                HouseHelperRows.Release_Occupants != nullptr) {
                HouseHelperRows.Release_Occupants(*building);
            }
            continue;
        }
        auto* foot = static_cast<FootClass*>(techno);
        // Leaves the team before the hunt order, so the order goes to a unit no longer in a team.
        if (foot->Team != nullptr && HouseEndRows.Leave_Team != nullptr) {
            HouseEndRows.Leave_Team(*foot->Team, *foot);
        }
        foot->Assign_Mission(MISSION_HUNT, false);
    }
    return 0;
}

void House_Flag_Down(HouseClass& house, const Cell& cell)
{
    // The home cell is kept, as clear_home is false.
    house.Flag_Attach(cell, false);
}
