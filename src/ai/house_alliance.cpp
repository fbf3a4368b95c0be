/*
 * Keeps the alliances between houses and what hangs on them: shared vision, anger, threat maps,
 * targets and announcements. Alliances are one bit per house in Allies and are one-sided;
 * Make_Ally sets only its own side, while Make_Enemy clears both. The masks must change before
 * Recalc_Threat and Drop_Friendly_Targets run, because both ask Is_Ally. Attacked raises the base
 * alert and springs the house's tags. Messages, speech and redraws pass through HouseRows, where a
 * null entry leaves the step out.
 */
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "ai/house.h"
#include "ai/house_message.h"
#include "ai/house_rows.h"
#include "app/globals.h"
#include "display/mouse.h"
#include "foundation/float_to_long.h"
#include "game/logic.h"
#include "io/text/string_table.h"
#include "map/cell.h"
#include "map/map.h"
#include "net/session/session.h"
#include "objects/core/game_flags.h"
#include "objects/core/object.h"
#include "objects/core/rtti.h"
#include "objects/core/techno.h"
#include "rules/house_type.h"
#include "rules/rules.h"
#include "scenario/t_event.h"

namespace {

// The house's technos on the map stop aiming at technos of the house or its
// allies.
void Drop_Friendly_Targets(HouseClass& house)
{
    for (int32_t i = 0; i < Logic.Count(); ++i) {
        ObjectClass* object = Logic[i];
        // Only technos carry a Target, so the IsTechno test must come before the cast. The same
        // holds for the target itself, whose Owner is read below; targets of other kinds are kept.
        if (!object->IsTechno || object->InLimbo || object->Owner_House_Index() != house.ID) {
            continue;
        }
        auto* techno = static_cast<TechnoClass*>(object);
        if (techno->Target == nullptr || !techno->Target->IsTechno) {
            continue;
        }
        const HouseClass* owner = static_cast<TechnoClass*>(techno->Target)->Owner;
        if (owner == &house || house.Is_Ally(owner)) {
            techno->Assign_Target(nullptr);
        }
    }
}

constexpr int32_t MASK_BITS = 32;
// Minutes of message to 16-ms ticks.
constexpr double TICKS_PER_MINUTE = 3750.0;
constexpr uint32_t MESSAGE_STYLE = 0x4046;
// An attack alert, then this many frames of quiet.
constexpr int32_t ATTACK_ALERT_DELAY = 600;
constexpr int32_t RADAR_EVENT_BASE_ATTACKED = 3;
constexpr int32_t ALERT_SOUND_FLAGS = 0x2000;

// The 3 x 3 regions around a region: offset and the share (a right shift).
struct ThreatSpread {
    int32_t Offset;
    int32_t Shift;
};
// The offsets describe a grid 130 regions wide. The centre takes the full amount, the four sides
// half and the corners a quarter: 100 puts 100 in the middle, 50 on each side and 25 in each
// corner.
constexpr ThreatSpread THREAT_SPREAD[] = {
    {-131, 2}, {-130, 1}, {-129, 2}, {-1, 1}, {0, 0}, {1, 1}, {129, 2}, {130, 1}, {131, 2},
};

// The house's bit in a house mask; 0 for a number without one.
uint32_t House_Bit(int32_t id)
{
    // The range test also avoids a shift by 32 or more, which the language leaves undefined. A 0
    // result is harmless to callers: testing it gives false, and setting or clearing it changes no
    // mask.
    return id >= 0 && id < MASK_BITS ? 1u << id : 0u;
}

bool Is_Passive(const HouseClass* house)
{
    return house != nullptr && house->Type != nullptr && house->Type->MultiplayPassive;
}

bool Is_Setting_Up()
{
    return ScenarioInit != 0;
}

void Speak(const char* name)
{
    if (HouseRows.Speak_Name != nullptr) {
        HouseRows.Speak_Name(name, -1, -1);
    }
}

void Refresh_Display_Technos()
{
    if (HouseRows.Refresh_Technos != nullptr) {
        HouseRows.Refresh_Technos(0, 0);
    }
}

void Refresh_Display_Objects()
{
    if (HouseRows.Refresh_Objects != nullptr) {
        HouseRows.Refresh_Objects(0, 0);
    }
}

// The alliance messages over the game view, in the first house's colour.
void Alliance_Message(const char* label, const HouseClass& house, const HouseClass& other)
{
    House_Message(label, house.Type != nullptr ? house.Type->Color : house.ColorSchemeIndex, house.WideUIName,
                  other.WideUIName);
}

// The local player's house, a house sharing its number or one of its allies.
bool Is_Player_Friend(const HouseClass* house)
{
    // The alliance is read from the local player's side; a null house or a missing player gives
    // false.
    return PlayerPtr != nullptr && PlayerPtr->Is_Ally(house);
}

}  // namespace

// The text with each "%s" (or "%ls") replaced by the next name, "%%" by
// "%"; cut to the buffer.
void Format_House_Names(WideChar* out, const WideChar* pattern, const WideChar* first, const WideChar* second)
{
    const WideChar* names[] = {first, second};
    int32_t next = 0;
    int32_t at = 0;
    const auto put = [&](WideChar c) {
        // The last place is kept for the terminator, so out must hold HOUSE_MESSAGE_LENGTH
        // characters. Text beyond that is dropped.
        if (at < HOUSE_MESSAGE_LENGTH - 1) {
            out[at++] = c;
        }
    };
    for (const WideChar* p = pattern; p != nullptr && *p != 0; ++p) {
        // The tests run left to right and stop at the terminator, so a "%" at the very end is
        // copied as it is and nothing behind it is read.
        const bool wide = p[0] == u'%' && p[1] == u'l' && p[2] == u's';
        if (p[0] == u'%' && (p[1] == u's' || wide)) {
            // A null name, or a third placeholder, adds no text. The placeholder still uses up its
            // turn, so the second name never slides into the first one's place.
            for (const WideChar* name = next < 2 ? names[next] : nullptr; name != nullptr && *name != 0; ++name) {
                put(*name);
            }
            ++next;
            // The loop's own step adds one more: 2 + 1 passes "%ls", 1 + 1 passes "%s".
            p += wide ? 2 : 1;
        } else if (p[0] == u'%' && p[1] == u'%') {
            put(u'%');
            ++p;
        } else {
            put(*p);
        }
    }
    out[at] = 0;
}

void House_Message(const char* label, int32_t color, const WideChar* first, const WideChar* second)
{
    if (HouseRows.Add_Message == nullptr) {
        return;
    }
    WideChar text[HOUSE_MESSAGE_LENGTH];
    Format_House_Names(text, StringTable_Fetch(label, __FILE__, __LINE__), first, second);
    // Without rules the message gets a time of 0; half a minute would give 1875 ticks.
    const double minutes = Rules != nullptr ? Rules->MessageDelay : 0.0;
    HouseRows.Add_Message(nullptr, 0, text, color, MESSAGE_STYLE,
                          static_cast<int32_t>(Float_To_Long(minutes * TICKS_PER_MINUTE)), false);
}

bool HouseClass::Is_Ally(int32_t house) const
{
    // The house's own number is tested first, since its own bit need not be in Allies and a number
    // of 32 or more has no bit at all.
    if (house == ID) {
        return true;
    }
    return (Allies & House_Bit(house)) != 0;
}

bool HouseClass::Is_Ally(const HouseClass* house) const
{
    if (house == nullptr) {
        return false;
    }
    if (house == this || house->ID == ID) {
        return true;
    }
    return (Allies & House_Bit(house->ID)) != 0;
}

bool HouseClass::Is_Ally(const ObjectClass* object) const
{
    return object != nullptr && Is_Ally(object->Owner_House());
}

bool HouseClass::Is_Ally(const AbstractClass* object) const
{
    // Only objects are asked for an owner; anything else, such as a bare cell, is nobody's ally.
    if (object == nullptr || !object->IsObject) {
        return false;
    }
    return Is_Ally(object->Owner_House());
}

void HouseClass::Make_Ally(int32_t house, bool announce)
{
    Make_Ally(Find_By_ID(house), announce);
}

void HouseClass::Make_Ally(HouseClass* house, bool announce)
{
    // Can_Ally is the only gate: house is dereferenced freely after it, so it must turn null away.
    if (!Can_Ally(house)) {
        return;
    }
    Refresh_Display_Technos();
    // Set before the threat is rebuilt, since a human house leaves its allies' movers out of the
    // count.
    Allies |= House_Bit(house->ID);
    Recalc_Threat();
    Forget_Anger(house);
    // A house cannot stay the chosen enemy once it is an ally.
    if (Enemy == house->ID) {
        Enemy = -1;
    }
    // Alliances made during setup also share vision; later ones leave VisionShare alone here.
    if (Is_Setting_Up()) {
        VisionShare |= House_Bit(house->ID);
    }

    // Setup stays silent and drops no targets, except in an internet session.
    if (!Is_Setting_Up() || Session.Type == GAME_INTERNET) {
        const bool multiplayer = Session.Type != GAME_NORMAL;
        if (Is_Human_Control() && multiplayer && Rules != nullptr && Rules->Paranoid && !Is_Passive(house)) {
            Ally_Computer_Houses();
        }
        Drop_Friendly_Targets(*this);
        if (Is_Human_Control() && multiplayer && !Is_Passive(house)) {
            Alliance_Message("TXT_HAS_ALLIED", *this, *house);
            if (announce) {
                // This tells a request from a completed pact. When A allies B first, B has not
                // answered: A hears the request being sent and B hears it arrive. When B then
                // allies A, both hear that the alliance is formed, while a player who is not a
                // friend of both hears of an enemy alliance.
                if (house->Is_Ally(this)) {
                    if (!ObserverMode) {
                        Speak(Is_Player_Friend(house) && Is_Player_Friend(this) ? "EVA_AllianceFormed"
                                                                                : "EVA_EnemyAllianceFormed");
                    }
                } else if (this == PlayerPtr) {
                    Speak("EVA_RequestingAlliance");
                } else if (house == PlayerPtr) {
                    Speak("EVA_AllianceRequested");
                }
            }
        }
        GameMap.Flag_To_Redraw(1);
    }
    Refresh_Display_Objects();
}

void HouseClass::Make_Enemy(int32_t house, bool announce)
{
    Make_Enemy(Find_By_ID(house), announce);
}

void HouseClass::Make_Enemy(HouseClass* house, bool announce)
{
    // In multiplayer a passive house can neither declare war nor have it declared on it.
    if (Session.Type != GAME_NORMAL && (Is_Passive(house) || Is_Passive(this))) {
        return;
    }
    Refresh_Display_Technos();
    Adjust_Anger(1, house);
    if (house != nullptr && Is_Ally(house)) {
        Allies &= ~House_Bit(house->ID);
        if (Is_Setting_Up()) {
            VisionShare &= ~House_Bit(house->ID);
        }
        Recalc_Threat();

        bool mutual = false;
        // One declaration ends the pact for both. The other house loses its bit, rebuilds its own
        // threat map and grows angry in turn, so no half alliance remains.
        if (house->Is_Ally(this)) {
            house->Allies &= ~House_Bit(ID);
            if (Is_Setting_Up()) {
                house->VisionShare &= ~House_Bit(ID);
            }
            house->Recalc_Threat();
            house->Adjust_Anger(1, this);
            mutual = true;
        }

        if (Session.Type != GAME_NORMAL && !Is_Setting_Up() && IsHuman) {
            Alliance_Message("TXT_AT_WAR", *this, *house);
            GameMap.Flag_To_Redraw(1);
            // The spoken line needs a pact that held both ways and the local player on one side of
            // it. Ending a one-sided alliance gives only the written message.
            if (announce && mutual && (this == PlayerPtr || house == PlayerPtr)) {
                Speak("EVA_AllianceBroken");
            }
        }
    }
    Refresh_Display_Objects();
}

void HouseClass::Recalc_Threat()
{
    // The map is rebuilt from nothing, so threat from technos that have since died, moved or
    // changed sides does not linger.
    std::fill(std::begin(RegionValues), std::end(RegionValues), 0);
    for (int32_t i = Technos.Count() - 1; i >= 0; --i) {
        const TechnoClass* techno = Technos[i];
        if (techno->InLimbo || !techno->IsActive) {
            continue;
        }
        const int32_t threat = techno->Threat_Posed();
        if (threat <= 0) {
            continue;
        }
        Cell cell;
        switch (techno->Get_RTTI()) {
        case RTTI_INFANTRY:
        case RTTI_UNIT:
        case RTTI_AIRCRAFT:
            // A house fears no movers of its own, a player none of its allies'.
            cell = techno->Get_Cell();
            // A default cell means the mover has no place on the map. The continue goes on with
            // the next techno, not just out of the switch.
            if (cell == Cell() || techno->Owner == this || (Is_Human_Control() && Is_Ally(techno->Owner))) {
                continue;
            }
            break;
        default:
            cell = techno->Get_Cell_Ptr()->MapCoords;
            break;
        }
        Adjust_Threat(MapClass::Region_Index(cell), threat);
    }
}

void HouseClass::Adjust_Threat(int32_t region, int32_t amount)
{
    // The size is shifted without its sign, so taking an amount away uses the same rounding as
    // adding it: 7 gives shares of 7, 3 and 1 both ways, where shifting -7 by one would give -4.
    // The 64-bit type also holds the size of the lowest int32_t.
    const int64_t size = std::llabs(int64_t(amount));
    for (const ThreatSpread& spread : THREAT_SPREAD) {
        const int64_t at = int64_t(region) + spread.Offset;
        if (at < 0 || at >= REGION_COUNT) {
            continue;
        }
        const int64_t share = size >> spread.Shift;
        int32_t& value = RegionValues[at];
        // Held between 0 and INT32_MAX: taking 25 from a region at 10 leaves 0, and large sums
        // cannot overflow.
        value = static_cast<int32_t>(
            std::clamp<int64_t>(amount < 0 ? value - share : value + share, 0, INT32_MAX));
    }
}

void HouseClass::Attacked(ObjectClass* object)
{
    if (object == nullptr || object->Is_Grounded()) {
        return;
    }
    // The timer limits only the alert. The tags below are sprung on every attack, so triggers miss
    // none.
    if (AttackTimer.Expired()) {
        if (Is_Player_Control()) {
            const Coordinate centre = object->Center_Coord();
            if (HouseRows.Radar_Event != nullptr) {
                // Dividing by 256 turns map coordinates into cells: 2688 lies in cell 10.
                HouseRows.Radar_Event(RADAR_EVENT_BASE_ATTACKED, Cell(centre.X / 256, centre.Y / 256));
            }
            Speak("EVA_OurBaseIsUnderAttack");
            if (HouseRows.Play_Sound != nullptr && Rules != nullptr) {
                HouseRows.Play_Sound(Rules->BaseUnderAttackSound, 1.0f, ALERT_SOUND_FLAGS);
            }
        } else if (PlayerPtr != nullptr && Is_Ally(PlayerPtr) &&
                   !(Session.Type != GAME_NORMAL && Is_Passive(object->Owner_House()))) {
            Speak("EVA_OurAllyIsUnderAttack");
        }
    }
    // Every attack keeps the alert quiet for a while longer.
    AttackTimer.Start(ATTACK_ALERT_DELAY);
    if (HouseRows.Spring_Tag != nullptr) {
        for (int32_t i = 0; i < Tags.Count(); ++i) {
            TagClass* const tag = Tags[i];
            HouseRows.Spring_Tag(*tag, EVENT_ATTACKED);
            // A spent tag has left the list: the next one stands in its place.
            if (i < Tags.Count() && Tags[i] != tag) {
                --i;
            }
        }
    }
}
