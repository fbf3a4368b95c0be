// What a techno shows and sees: the disguise's shimmer, the glow of
// invulnerability, its sight over the map and its record on the radar.
#include <algorithm>

#include "ai/house.h"
#include "ai/house_rows.h"
#include "app/globals.h"
#include "display/screen_rows.h"
#include "foundation/saturate.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/map_rows.h"
#include "net/session/session.h"
#include "objects/core/object_rows.h"
#include "objects/core/rtti.h"
#include "objects/core/techno.h"
#include "objects/core/techno_sight_rows.h"
#include "rules/house_type.h"
#include "rules/rules.h"
#include "scenario/scenario.h"

TechnoSightStepRows TechnoSightRows;

namespace {

// Below this height (leptons) a techno counts as underground on the radar.
constexpr int32_t UNDERGROUND = -20;
// The radar event of a stranger the player's sensors pick up.
constexpr int32_t RADAR_EVENT_SENSED = 5;
constexpr int32_t BRIGHTNESS_CAP = 2000;

bool Passive_Country(const TechnoClass& techno)
{
    return techno.Owner != nullptr && techno.Owner->Type != nullptr && techno.Owner->Type->MultiplayPassive;
}

bool Fog_Of_War()
{
    return Scen != nullptr && Scen->Special.IsFogOfWar;
}

bool Shroud_On()
{
    return Rules != nullptr && Rules->Shroud;
}

// The reveals and hides of a remembered sight go to the given house only
// when asked to, else to the owner.
HouseClass* Reveal_House(const TechnoClass& techno, bool use_house, HouseClass* house)
{
    return use_house && house != nullptr ? house : techno.Owner;
}

// The house numbered by a sight row's argument; null outside Houses.
HouseClass* House_Numbered(int32_t number)
{
    return number >= 0 && number < Houses.Count() ? Houses[number] : nullptr;
}

}  // namespace

std::vector<RowOwner> Techno_Sight_Missing_Rows()
{
    constexpr const char* RADAR = "Radar";
    constexpr const char* EFFECTS = "Radiation sites, temporal effects, bombs, EMP, lightning storm";
    constexpr const char* KEYBOARD = "Keyboard commands and selection/team/view commands; PCX writer";
    constexpr const char* PLANNING = "Command bar, credits counter, planning model and building plans";
    constexpr const char* BUILDINGS =
        "Buildings: object, logic and missions, animations, Structures lines; house power and buildability";
    constexpr const char* PARASITES = "Ion blasts, alpha-light shapes, building lights, parasites and grapple";
    constexpr const char* PARTICLES = "Particles, particle systems, bouncing and voxel debris";
    std::vector<RowOwner> list;
    LIST_MISSING_ROW(list, TechnoSightRows, Radar_Add_Record, RADAR);
    LIST_MISSING_ROW(list, TechnoSightRows, Radar_Remove_Record, RADAR);
    LIST_MISSING_ROW(list, TechnoSightRows, Radar_Redraw_Record, RADAR);
    LIST_MISSING_ROW(list, TechnoSightRows, Radar_Pixel, RADAR);
    LIST_MISSING_ROW(list, TechnoSightRows, Temporal_Cell_Entered, EFFECTS);
    LIST_MISSING_ROW(list, TechnoSightRows, Selection_Restricted, KEYBOARD);
    LIST_MISSING_ROW(list, TechnoSightRows, Planning_Selected, PLANNING);
    LIST_MISSING_ROW(list, TechnoSightRows, Player_Gap_Immune, BUILDINGS);
    LIST_MISSING_ROW(list, TechnoSightRows, Delay_Parasite_Bite, PARASITES);
    LIST_MISSING_ROW(list, TechnoSightRows, Remove_Damage_Smoke, PARTICLES);
    return list;
}

bool Techno_Player_Senses(const ObjectClass& object)
{
    // IsTechno has to be tested first, since the cast is valid for technos alone.
    return object.IsTechno && static_cast<const TechnoClass&>(object).Is_Cell_Revealed();
}

void Technos_Enter_Local_Area()
{
    for (int32_t i = 0; i < Technos.Count(); ++i) {
        TechnoClass* const techno = Technos[i];
        if (techno == nullptr) {
            continue;
        }
        // The old flag is kept so that just those technos whose sight comes on now reveal their
        // surroundings. The new flag must be stored before the call, because Reveal_Around returns
        // at once while it is off.
        const bool was = techno->IsSightEnabled;
        techno->IsSightEnabled = TheMap.In_Local_Area(techno->Get_Cell(), true);
        if (!was && techno->IsSightEnabled && techno->Owner != nullptr && techno->Owner->Is_Player_Control() &&
            techno->Get_RTTI() != RTTI_BUILDING && techno->IsActive && !techno->InLimbo) {
            techno->Reveal_Around(0, 0);
        }
    }
}

int32_t Techno_Sight_Range(TechnoClass& techno)
{
    // This is the radius stored by the last Reveal_Remembered that took effect, not one worked out
    // afresh from type and height.
    return techno.LastSightRange;
}

void Techno_Reveal_Remembered(TechnoClass& techno, int32_t first, int32_t second, int32_t use_house, int32_t house)
{
    // The number is looked up only when `use_house` is set. One outside Houses gives null, and the
    // sight then goes to the owner.
    techno.Reveal_Remembered(first != 0, second, use_house != 0, use_house != 0 ? House_Numbered(house) : nullptr);
}

void Techno_Unreveal_Remembered(TechnoClass& techno, int32_t first, int32_t second, int32_t use_house, int32_t house)
{
    techno.Unreveal_Remembered(first != 0, second, use_house != 0, use_house != 0 ? House_Numbered(house) : nullptr);
}

void TechnoClass::Set_Disguised_Flag(int32_t on)
{
    // Setting the flag again restarts the shimmer's period, while zero leaves both fields as they
    // were. The radar record is redrawn either way.
    if (on != 0) {
        IsDisguised = true;
        DisguiseStartFrame = GameFrame;
    }
    Radar_Update();
}

int32_t TechnoClass::Disguise_Blink_Flags(int32_t flags) const
{
    if (DisguiseExposeTimer.Remaining() > 0 && (Owner == nullptr || !Owner->Is_Player_Control())) {
        return flags;
    }
    // The first period starts a quarter in, so the shimmer shows at once.
    const int32_t phase = (GameFrame - DisguiseStartFrame + 64) % 256;
    // Two pulses of 16 frames pass, phases 64 to 79 and 112 to 127, and the rest of the 256 is
    // steady. For a new disguise that means frames 0 to 15 and 48 to 63.
    if (phase < 64 || (phase >= 80 && phase < 112) || phase >= 128) {
        return flags;
    }
    // The pulses start 48 apart, so the remainder counts 0 to 15 in both. Steps 4 to 11 are heavy,
    // and the four on either side are light.
    const int32_t in_pulse = (phase - 64) % 48;
    return flags | (in_pulse >= 4 && in_pulse < 12 ? BLINK_HEAVY : BLINK_LIGHT);
}

// The factor is in 256ths, so 256 leaves the light alone, 512 doubles it and 51 leaves about a
// fifth. Each state's formula begins where the one before ended, given the durations set in
// Update_Invulnerable_Effect. States 0 and 10 return the brightness unchanged.
int32_t TechnoClass::Invulnerable_Light(int32_t brightness) const
{
    const int32_t r = IronCurtainEffectTimer.Remaining();
    int32_t factor = 0;
    switch (IronCurtainState) {
    case 1:
        // Over 6 frames the factor climbs from 6 * 256 / 6 = 256 to 512.
        factor = (12 - r) * 256 / 6;
        break;
    case 2:
    case 8:
        factor = 512;
        break;
    case 3:
        // Over 20 frames it falls from (9220 + 1020) / 20 = 512 to 1020 / 20 = 51.
        factor = (461 * r + 1020) / 20;
        break;
    case 4:
        // Over 8 frames it rises from (1024 - 616) / 8 = 51 to 128; state 5 takes it back down to
        // 51 over 16.
        factor = (1024 - 77 * r) / 8;
        break;
    case 5:
        factor = (77 * r + 816) / 16;
        break;
    case 6:
        factor = 51;
        break;
    case 7:
        factor = (3072 - 461 * r) / 6;
        // Over 6 frames it rises from (3072 - 2766) / 6 = 51 to 512.
        break;
    case 9:
        // Over 20 frames it eases from 512 back to 256, the normal light.
        factor = (r + 20) * 256 / 20;
        break;
    default:
        return brightness;
    }
    // At factor 512 a brightness of 900 becomes 1800, while 1500 would become 3000 and is held at
    // 2000. At 51, 1000 becomes 199.
    return std::min((factor * brightness) >> 8, BRIGHTNESS_CAP);
}

// Steps through the glow: states 1 to 3 flare up and darken, 4 and 5 repeat as a slow pulse, 6
// waits in the dark, and 7 to 9 flare once more and settle. It has to be called steadily, since
// one call moves at most one state on.
void TechnoClass::Update_Invulnerable_Effect()
{
    const int32_t left = IronCurtainTimer.Remaining();
    if (left <= 0) {
        // Going back to 0 lets the next invulnerability begin with its opening flare.
        IronCurtainState = 0;
        return;
    }
    // State and timer are set together because Invulnerable_Light reads the frames left as the
    // position within the state. A duration changed here needs its formula changed too: state 3
    // started at 40 would give 973 instead of 512.
    const auto next = [this](int32_t state, int32_t frames) {
        IronCurtainState = state;
        IronCurtainEffectTimer.Start(frames);
    };
    const bool due = IronCurtainEffectTimer.Remaining() <= 0;
    switch (IronCurtainState) {
    case 0:
        next(1, 6);
        break;
    case 1:
        if (due) next(2, 4);
        break;
    case 2:
        if (due) next(3, 20);
        break;
    case 3:
        if (due) next(4, 8);
        break;
    case 4:
        if (due) next(5, 16);
        break;
    case 5:
        if (due) {
            // One more pulse takes 8 + 16 = 24 frames and the closing flare 6 + 4 + 20 = 30,
            // together 54. With fewer left another pulse would run into the close, so the glow
            // goes to wait in state 6.
            if (left < 54) {
                next(6, 0);
            } else {
                next(4, 8);
            }
        }
        break;
    case 6:
        // This state goes by the invulnerability time itself, not its own timer, so that the 30
        // closing frames end together with the protection.
        if (left < 31) next(7, 6);
        break;
    case 7:
        if (due) next(8, 4);
        break;
    case 8:
        if (due) next(9, 20);
        break;
    default:
        // State 10 rests at normal light until the time runs out and resets it to 0.
        if (due) IronCurtainState = 10;
        break;
    }
}

int32_t TechnoClass::Sight_Height_Step(const Coordinate& coord)
{
    const int32_t per_step = Rules != nullptr ? Rules->LeptonsPerSightIncrease : 0;
    // Without a step size height gives no extra sight.
    return per_step > 0 ? coord.Z / per_step * 10 : 0;
}

// Works out the radius and remembers the height step it was based on. `incremental` goes in as the
// caller's wish and is cleared if the techno has climbed since the last call, as the wider sight
// then reaches beyond what a partial update covers.
int32_t TechnoClass::Sight_Radius(bool& incremental)
{
    const int32_t step = Sight_Height_Step(Center_Coord());
    if (step > LastSightHeight) {
        incremental = false;
    }
    LastSightHeight = int8_t(step);
    const TechnoTypeClass* type = Techno_Type_Class();
    if (type == nullptr) {
        return 0;
    }
    // The height step acts as a percentage: sight 8 at step 20 gives 9.6, cut to 9. A veteran
    // factor of 1.5 then works on the cut value and gives 13, not the 14 that 9.6 would yield.
    int32_t radius = Truncate_Saturated(type->Sight * (1.0 + LastSightHeight * 0.01));
    if (Rules != nullptr && Rules->VeteranSight != 0.0 && Has_Ability(ABILITY_SIGHT)) {
        radius = Truncate_Saturated(radius * Rules->VeteranSight);
    }
    return radius;
}

void TechnoClass::Reveal_Around(int32_t incremental, int32_t second)
{
    // A passive country is held back here just outside the normal game type, whereas the
    // remembered sights below leave it out in every game.
    if (!IsSightEnabled || (Passive_Country(*this) && Session.Type != GAME_NORMAL)) {
        return;
    }
    bool ring_only = incremental != 0;
    const int32_t radius = Sight_Radius(ring_only);
    if (radius != 0) {
        TheMap.Sight_From(Center_Coord(), radius, Owner, ring_only, second != 0, false, true, true);
    }
}

// Reveals an area once and records its centre and radius, so that Unreveal_Remembered can take
// back the same area after the techno has moved or its sight has changed.
void TechnoClass::Reveal_Remembered(bool first, int32_t second, bool use_house, HouseClass* house)
{
    if (!IsSightEnabled || Passive_Country(*this)) {
        return;
    }
    bool ring_only = first;
    const int32_t radius = Sight_Radius(ring_only);
    if (!SightPending) {
        SightPending = true;
        SightCoord = Center_Coord();
        LastSightRange = radius;
        if (radius != 0) {
            TheMap.Reveal_Area(SightCoord, radius, Reveal_House(*this, use_house, house), first, second, false, true,
                               false);
        }
    } else if (use_house && house != nullptr && radius > 0) {
        // The owner's sight is already on record, so a named house gets its own reveal from the
        // present centre and the record stays untouched.
        TheMap.Reveal_Area(Center_Coord(), radius, house, first, second, false, true, false);
    }
}

void TechnoClass::Unreveal_Remembered(bool first, int32_t second, bool use_house, HouseClass* house)
{
    if (!IsSightEnabled || Passive_Country(*this)) {
        return;
    }
    if (SightPending) {
        // Only the pending mark is cleared. SightCoord and LastSightRange stay, so the branch
        // below can still hide the same area from another house afterwards.
        SightPending = false;
        if (LastSightRange != 0) {
            TheMap.Reveal_Area(SightCoord, LastSightRange, Reveal_House(*this, use_house, house), first, second,
                               false, true, true);
        }
    } else if (use_house && house != nullptr && LastSightRange != 0) {
        TheMap.Reveal_Area(SightCoord, LastSightRange, house, first, second, false, true, true);
    }
}

bool TechnoClass::Is_Cell_Revealed() const
{
    return Is_Cell_Revealed_To(PlayerPtr);
}

bool TechnoClass::Is_Cell_Revealed_To(const HouseClass* house) const
{
    if (house == nullptr) {
        return false;
    }
    const CellClass* cell = TheMap.Cell_At_Coord(Center_Coord());
    return cell != nullptr && cell->Count_Is_Positive(house->ID);
}

// The tests go from strongest to weakest: an invisible type or a sinking techno never shows, a
// radar-visible type then does, and the player's own depends on discovery alone. `kind` is written
// only for a sensed techno that is not an ally's, so the caller must set it to zero beforehand.
bool TechnoClass::Is_Radar_Visible(int32_t* kind) const
{
    const TechnoTypeClass* type = Techno_Type_Class();
    if ((type != nullptr && type->Invisible) || IsSinking) {
        return false;
    }
    if (type != nullptr && type->RadarVisible) {
        return true;
    }
    if (Owner != nullptr && Owner->Is_Player_Control()) {
        return IsDiscoveredByPlayer;
    }
    const int32_t height = Get_Height();
    const Coordinate centre = Center_Coord();
    const bool radar_invisible = Has_Ability(ABILITY_RADAR_INVISIBLE);
    const bool shrouded = Shroud_On() && TheMap.Is_Shrouded(centre);
    const bool fogged = Fog_Of_War() && TheMap.Is_Fogged(centre);
    if (!fogged && CloakState != 2 && height >= UNDERGROUND && !radar_invisible && !shrouded) {
        return true;
    }
    // Hidden: only the player's sensors find it, as a blip.
    if (!Is_Cell_Revealed()) {
        return false;
    }
    if (kind != nullptr && PlayerPtr != nullptr && !PlayerPtr->Is_Ally(Owner) && !radar_invisible && !fogged &&
        !shrouded) {
        *kind = height < UNDERGROUND ? 2 : 1;
    }
    return true;
}

void TechnoClass::Radar_Add()
{
    if (TechnoSightRows.Radar_Add_Record != nullptr) {
        TechnoSightRows.Radar_Add_Record(*this, RadarRecordX, RadarRecordY);
    }
    IsRadarTracked = true;
}

void TechnoClass::Radar_Remove()
{
    if (TechnoSightRows.Radar_Remove_Record != nullptr) {
        TechnoSightRows.Radar_Remove_Record(*this, RadarRecordX, RadarRecordY);
    }
    // The mark follows the call even when no row is set, so adding and removing stay in step
    // without a radar.
    IsRadarTracked = false;
}

void TechnoClass::Radar_Update()
{
    if (TechnoSightRows.Radar_Redraw_Record != nullptr) {
        TechnoSightRows.Radar_Redraw_Record(RadarRecordX, RadarRecordY);
    }
}

void TechnoClass::Update_Radar(bool reposition)
{
    // Discovery is one-way here: once seen outside the shroud, the techno stays discovered when
    // the shroud returns.
    if (!IsDiscoveredByPlayer && Session.Type == GAME_NORMAL && !TheMap.Is_Shrouded(Center_Coord())) {
        IsDiscoveredByPlayer = true;
    }
    // Without a radar every record stays where it is.
    Point2D position(RadarRecordX, RadarRecordY);
    bool inside = true;
    // A building keeps its recorded pixel unless asked to reposition, and `inside` then stays
    // true.
    const bool moves = Get_RTTI() != RTTI_BUILDING || reposition;
    if (moves && TechnoSightRows.Radar_Pixel != nullptr) {
        inside = TechnoSightRows.Radar_Pixel(Center_Coord(), false, position);
    }
    int32_t kind = 0;
    bool visible = Is_Radar_Visible(&kind);
    if (kind != 0 && visible && HouseRows.Radar_Event != nullptr) {
        // A foot object whose locomotion byte is zero or more raises no event; a negative byte or
        // an absent row lets it through.
        const bool moving_foot =
            IsFoot && TechnoSightRows.Locomotion_Byte != nullptr && TechnoSightRows.Locomotion_Byte(*this) >= 0;
        if (!moving_foot) {
            HouseRows.Radar_Event(RADAR_EVENT_SENSED, Get_Cell());
        }
    }
    if (!inside && visible) {
        // A pixel off the radar does not hide the techno if its cell lies in the local area; the
        // position is then asked for again with the flag set.
        visible = TheMap.Cell_In_Local_Area(*TheMap.Cell_At_Coord(Center_Coord()), true);
        if (visible && TechnoSightRows.Radar_Pixel != nullptr) {
            TechnoSightRows.Radar_Pixel(Center_Coord(), true, position);
        }
    }
    // The old record has to go before the new position is stored, since Radar_Remove finds it by
    // RadarRecordX and RadarRecordY. Radar_Add reads the same fields and so must come after the
    // store.
    if (IsRadarTracked && (position.X != RadarRecordX || position.Y != RadarRecordY || !visible)) {
        Radar_Remove();
    }
    RadarRecordX = position.X;
    RadarRecordY = position.Y;
    if (!IsRadarTracked && visible) {
        Radar_Add();
    }
    // While the flash runs, the record is redrawn at multiples of FlashFrameTime: with 4, at 12, 8
    // and 4 frames left. The test for a positive time also keeps the remainder from dividing by
    // zero.
    if (IsOwnedByPlayer && RadarFlashTimer.Remaining() > 0 && Rules != nullptr && Rules->FlashFrameTime > 0 &&
        RadarFlashTimer.Remaining() % Rules->FlashFrameTime == 0) {
        Radar_Update();
    }
}
