/*
 * Runs the lightning storm as one set of static state: a deferred or immediate start, clouds that
 * each release one bolt, the screen flash, and the tinting of palettes and cells. Start either
 * stores a countdown or activates the storm; AI, called once a frame, then counts down, creates
 * clouds, turns them into strikes and ends the storm. A storm that runs out is not cut off:
 * StopRequested blocks new clouds, and the state is reset once Clouds is empty. The lists only
 * borrow their animations, so Forget must be told before one dies.
 */
#include "objects/effects/lightning_storm.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "ai/house.h"
#include "ai/house_rows.h"
#include "app/globals.h"
#include "display/mouse.h"
#include "display/tactical.h"
#include "foundation/map_constants.h"
#include "game/audio/voc.h"
#include "graphics/blit/light_convert.h"
#include "graphics/shape/color_scheme.h"
#include "graphics/shape/shape.h"
#include "io/text/string_table.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/save_stream.h"
#include "objects/core/swizzle.h"
#include "objects/effects/anim.h"
#include "objects/effects/combat.h"
#include "rules/anim_type.h"
#include "rules/rules.h"
#include "scenario/scenario.h"

namespace {

// The message style and time of the storm's texts.
constexpr uint32_t START_STYLE = 0x4046;
constexpr uint32_t WARNING_STYLE = 0x46;
constexpr int32_t MESSAGE_TICKS = 150;
// A house colour for texts shown without a player.
constexpr int32_t NO_PLAYER_COLOR = 3;
constexpr uint32_t ANIM_FLAGS = 0x600;
constexpr uint32_t EXPLOSION_FLAGS = 0x2600;

// Gives null for a missing type as well as for failed memory, so callers can pass a Pick result
// straight in.
AnimClass* Make_Anim(AnimTypeClass* type, const Coordinate& at, uint32_t flags, int32_t z_adjust)
{
    return type != nullptr ? new (std::nothrow) AnimClass(type, at, 0, 1, flags, z_adjust) : nullptr;
}

// The frames of the animation's picture; 0 without one.
int32_t Picture_Frames(AnimClass& anim)
{
    const ShapeFile* const image = anim.Type != nullptr ? anim.Type->Get_Image() : nullptr;
    return image != nullptr ? image->Get_Frame_Count() : 0;
}

// The cell's ground point: its centre at its level, on the deck of a bridge.
Coordinate Ground_Point(const CellClass& cell, const Cell& where)
{
    return Coordinate(where.X * 256 + 128, where.Y * 256 + 128,
                      cell.Level * LevelHeight + (cell.Has_Bridge_Deck() != 0 ? BridgeHeight : 0));
}

// A length of -1 never runs out. The comparison is strict: start 100 with 30 frames is first past
// at frame 131.
bool Past_Frames(int32_t start, int32_t frames)
{
    return frames != -1 && start + frames < GameFrame;
}

// Drops the null entries a damaged load or an early deletion left.
void Drop_Null(DynamicVectorClass<AnimClass*>& list)
{
    // Backwards, so that a deletion does not shift entries still to be visited.
    for (int32_t i = list.Count() - 1; i >= 0; --i) {
        if (list[i] == nullptr) {
            list.Delete(i);
        }
    }
}

}  // namespace

template <class List>
AnimTypeClass* LightningStorm::Pick(const List& list)
{
    // An empty list returns before the modulo, which would otherwise divide by zero, and uses up
    // no random number.
    if (list.Count() <= 0 || Scen == nullptr) {
        return nullptr;
    }
    // The unsigned modulo keeps the index in 0..Count - 1.
    return list[int32_t(Scen->RandomNumber() % uint32_t(list.Count()))];
}

void LightningStorm::Announce(const char* label, uint32_t style)
{
    if (HouseRows.Add_Message == nullptr) {
        return;
    }
    // Uses the player's own colour scheme when there is a player.
    const int32_t color = PlayerPtr != nullptr ? PlayerPtr->ColorSchemeIndex : NO_PLAYER_COLOR;
    HouseRows.Add_Message(nullptr, 0, StringTable_Fetch(label, __FILE__, __LINE__), color, style, MESSAGE_TICKS,
                          false);
}

void LightningStorm::Start(int32_t duration, int32_t deferment, Cell cell, HouseClass* owner)
{
    // Cell (0, 0) stands for "anywhere" only when it lies outside the map; a real cell goes
    // straight through. The number of draws is capped at CELL_DRAWS.
    if (cell == Cell(0, 0) && !TheMap.In_Map(cell)) {
        // A map with no cell inside refuses the storm the same way on every
        // machine rather than drawing for ever.
        bool found = false;
        for (int32_t draw = 0; draw < CELL_DRAWS && Scen != nullptr && !found; ++draw) {
            // Y is drawn before X. Swapping the two would give other cells from the same random
            // sequence.
            const int32_t y = Scen->RandomNumber(0, TheMap.MapRect.Height);
            const int32_t x = Scen->RandomNumber(0, TheMap.MapRect.Width);
            cell = Cell(x, y);
            found = TheMap.In_Map(cell);
        }
        if (!found) {
            return;
        }
    }
    StormCell = cell;
    Owner = owner;
    // A start during a running storm moves it to the new cell and owner but leaves its duration
    // and start frame alone.
    if (IsActive) {
        return;
    }
    if (deferment > 0) {
        // The earlier of two pending storms wins the countdown: with 100 frames left, a request
        // for 300 keeps 100 and a request for 50 sets 50. Cell, owner and duration come from the
        // latest request in either case.
        if (Deferment == 0 || Deferment >= deferment) {
            Deferment = deferment;
        }
        Duration = duration;
        return;
    }
    Duration = duration;
    StartFrame = GameFrame;
    IsActive = true;

    // Observers get no blackouts. Otherwise defeated houses and those the owner counts as allies
    // are spared; without an owner every undefeated house is hit.
    if (!ObserverMode) {
        for (int32_t i = 0; i < Houses.Count(); ++i) {
            HouseClass* const house = Houses[i];
            if (house == nullptr || house->IsDefeated || (owner != nullptr && owner->Is_Ally(house))) {
                continue;
            }
            house->Start_Radar_Blackout(duration);
        }
    }
    if (PlayerPtr != nullptr) {
        PlayerPtr->RadarRecalcNeeded = true;
    }
    // When Check_State holds, the storm's light is not applied here; End_Flash chooses between
    // storm and normal light from IsActive when a flash ends.
    if (!Check_State()) {
        Storm_Lighting();
    }
    if (Rules != nullptr && Rules->LightningPrintText) {
        VocClass::Play(Rules->StormSound, VocClass::Pan(8192), VocClass::Volume(1.0f));
        Announce("TXT_LIGHTNING_STORM", START_STYLE);
    }
    GameMap.Flag_To_Redraw(1);
}

bool LightningStorm::Request_Stop()
{
    // Only asks: AI ends the storm after the clouds already in the sky have finished. The answer
    // tells whether there was a storm to stop.
    if (IsActive) {
        StopRequested = true;
    }
    return IsActive;
}

void LightningStorm::Stop()
{
    // Ends the storm at once, unlike Request_Stop. Clouds and bolts already listed stay there, and
    // AI goes on working through them.
    IsActive = false;
    StormCell = Cell(0, 0);
    Owner = nullptr;
    if (!Check_State()) {
        Normal_Lighting();
    }
}

void LightningStorm::AI()
{
    // The flash moves from state 1 (lit) to 2 (afterwards) to 0 (none), at most one step per call.
    // End_Flash restarts the frame count for state 2.
    if (FlashState == 1 && Past_Frames(FlashStartFrame, FlashDuration)) {
        End_Flash();
    } else if (FlashState == 2 && Past_Frames(FlashStartFrame, FlashDuration)) {
        FlashState = 0;
    }

    Drop_Null(Bolts);
    for (int32_t i = Bolts.Count() - 1; i >= 0; --i) {
        // A bolt leaves the list halfway through its picture, at stage 10 of 20; the animation
        // itself plays on. Without a picture the frame count is 0 and it leaves at once.
        if (Bolts[i]->Stage >= Picture_Frames(*Bolts[i]) / 2) {
            Bolts.Delete(i);
        }
    }
    Drop_Null(PendingStrikes);
    for (int32_t i = PendingStrikes.Count() - 1; i >= 0; --i) {
        // A cloud strikes just past its middle, at stage 11 of 20. The index is tested again
        // because Strike sets off damage, and any call to Forget during it can shorten the list.
        if (i < PendingStrikes.Count() && PendingStrikes[i]->Stage > Picture_Frames(*PendingStrikes[i]) / 2) {
            AnimClass* const cloud = PendingStrikes[i];
            // Removed before the strike, so that one cloud cannot strike twice.
            PendingStrikes.Delete(i);
            Strike(cloud->Center_Coord());
        }
    }
    Drop_Null(Clouds);
    // The test is made before finished clouds are dropped, so a requested stop takes effect on a
    // later call than the one that removes the last cloud.
    if (Clouds.Count() > 0) {
        for (int32_t i = Clouds.Count() - 1; i >= 0; --i) {
            // Clouds are kept to their last frame, stage 19 of 20, well after their strike. Until
            // then they count for the spacing of new clouds and hold back the end of the storm.
            if (Clouds[i]->Stage >= Picture_Frames(*Clouds[i]) - 1) {
                Clouds.Delete(i);
            }
        }
    } else if (StopRequested) {
        // The storm may already have been ended by Stop; then only the request is cleared.
        if (IsActive) {
            IsActive = false;
            StormCell = Cell(0, 0);
            Owner = nullptr;
            if (!Check_State()) {
                Normal_Lighting();
                GameMap.Flag_To_Redraw(1);
            }
        }
        StopRequested = false;
    }

    if (IsActive && !StopRequested) {
        // Running out goes through the same request as Request_Stop, so the last clouds still
        // strike. A Duration of -1 lasts until someone asks for the end.
        if (Past_Frames(StartFrame, Duration)) {
            StopRequested = true;
            return;
        }
        // Rule values below 1 are raised to 1, which keeps the modulo below from dividing by zero.
        const int32_t hit_delay = Rules != nullptr ? std::max(Rules->LightningHitDelay, 1) : 1;
        const int32_t scatter_delay = Rules != nullptr ? std::max(Rules->LightningScatterDelay, 1) : 1;
        // The rhythm follows the game's frame count, not the storm's start: a delay of 10 acts at
        // frames 1000, 1010 and so on. The centre cloud ignores the spacing rule.
        if (GameFrame % hit_delay == 0) {
            Create_Cloud(StormCell);
        }
        if (GameFrame % scatter_delay == 0 && Scen != nullptr && Rules != nullptr) {
            // A spread of 10 gives half 5, so offsets run from -5 to 5 on each axis. After three
            // refused cells this turn passes without a scattered cloud.
            const int32_t half = Rules->LightningCellSpread / 2;
            for (int32_t attempt = 0; attempt < 3; ++attempt) {
                const int32_t dx = Scen->RandomNumber(-half, half);
                const int32_t dy = Scen->RandomNumber(-half, half);
                const Cell where(StormCell.X + dx, StormCell.Y + dy);
                bool refused = !TheMap.In_Map(where);
                for (int32_t i = 0; i < Clouds.Count() && !refused; ++i) {
                    const Coordinate at = Clouds[i]->Center_Coord();
                    // Spacing is counted in cells along both axes, not in a straight line: a cloud
                    // at (50, 50) and a candidate at (52, 49) are 3 apart, which a separation of 4
                    // refuses.
                    const int32_t distance = std::abs(where.X - at.X / 256) + std::abs(where.Y - at.Y / 256);
                    refused = distance < Rules->LightningSeparation;
                }
                if (!refused) {
                    Create_Cloud(where);
                    break;
                }
            }
        }
        return;
    }

    if (Deferment > 0) {
        // Counts calls rather than reading GameFrame, so AI has to run exactly once a frame for
        // the delay to be right.
        --Deferment;
        if (Deferment == 0) {
            // A deferment of 0 takes the immediate path in Start, with the duration, cell and
            // owner stored by the request.
            Start(Duration, 0, StormCell, Owner);
        } else if (Deferment % WARNING_PERIOD == 0 && Rules != nullptr && Rules->LightningPrintText) {
            if (HouseRows.Speak_Name != nullptr) {
                HouseRows.Speak_Name("EVA_LightningStormCreated", -1, -1);
            }
            Announce("TXT_LIGHTNING_STORM_APPROACHING", WARNING_STYLE);
        }
    }
}

void LightningStorm::Print_Active()
{
    Announce("Msg:LightningStormActive", START_STYLE);
}

void LightningStorm::Create_Cloud(const Cell& cell)
{
    if (Rules == nullptr || !TheMap.Cell_Exists(cell) || TheMap[cell] == nullptr) {
        return;
    }
    Coordinate at = Ground_Point(*TheMap[cell], cell);
    // The cloud hangs where the top of a bolt will be.
    if (Rules->WeatherConBolts.Count() > 0 && Rules->WeatherConBolts[0] != nullptr) {
        // The height is taken from the first bolt type, although Strike may pick another. Half the
        // picture's height is converted from pixels to world height.
        if (const ShapeFile* bolt = Rules->WeatherConBolts[0]->Get_Image()) {
            at.Z += Tactical::Pixels_To_Z(bolt->Get_Height() / 2);
        }
    }
    AnimClass* const cloud = Make_Anim(Pick(Rules->WeatherConClouds), at, ANIM_FLAGS, 0);
    if (cloud != nullptr) {
        // The cloud sits in two lists with different lifetimes: PendingStrikes until its bolt
        // falls, Clouds until its picture is nearly over.
        PendingStrikes.Add(cloud);
        Clouds.Add(cloud);
    }
}

void LightningStorm::Strike(const Coordinate& coord)
{
    // The coordinate passed by AI is the cloud's, high above the ground; it serves only to find
    // the cell, and the impact point is worked out afresh from that.
    CellClass* const cell = TheMap.Cell_At_Coord(coord);
    if (cell == nullptr || Rules == nullptr) {
        return;
    }
    if (AnimClass* const bolt = Make_Anim(Pick(Rules->WeatherConBolts), cell->Cell_Center_Coord(), ANIM_FLAGS, 0)) {
        Bolts.Add(bolt);
    }
    const Coordinate impact = Ground_Point(*cell, cell->MapCoords);
    if (Rules->LightningSounds.Count() > 0 && Scen != nullptr) {
        const int32_t sound =
            Rules->LightningSounds[int32_t(Scen->RandomNumber() % uint32_t(Rules->LightningSounds.Count()))];
        AudioHandle handle;
        AudioHandle_Init(handle);
        VocClass::Play_At(sound, impact, handle);
    }
    WarheadTypeClass* const warhead = Rules->LightningWarhead;
    const int32_t damage = Rules->LightningDamage;
    if (AnimTypeClass* const type = Combat_Anim_For_Damage(damage, warhead, cell->LandType, impact)) {
        Make_Anim(type, impact, EXPLOSION_FLAGS, Combat_Anim_Z_Adjust());
    }

    // What stands in the cell is noted before the damage and compared afterwards. The old pointers
    // may then refer to destroyed objects, so they are only compared, never followed.
    const ObjectClass* const building = cell->Cell_Building();
    const ObjectClass* const object = cell->Nearest_Object(Point2D(0, 0), false, nullptr);
    const int32_t level = cell->Level;
    const LandType land = cell->LandType;
    const bool bare = building == nullptr && object == nullptr &&
                      (land == LAND_ROAD || land == LAND_ROCK || land == LAND_WALL || land == LAND_WEEDS);
    // Asked now because the object may no longer exist after the damage.
    const bool infantry = object != nullptr && object->Get_RTTI() == RTTI_INFANTRY;

    Combat_Light(damage, warhead, impact, false, 0);
    Combat_Damage_Area(impact, damage, nullptr, warhead, true);

    // Debris flies when the strike hit an empty road, rock, wall or weeds cell, or when it changed
    // the building, the nearest object or the ground level. A tank that survives in place gives
    // none; a destroyed one gives 2 to 4 pieces. A cell whose nearest object was infantry never
    // does.
    const bool changed = bare || cell->Cell_Building() != building ||
                         cell->Nearest_Object(Point2D(0, 0), false, nullptr) != object || cell->Level != level;
    if (changed && !infantry && Scen != nullptr && Rules->MetallicDebris.Count() > 0) {
        const int32_t pieces = Scen->RandomNumber(2, 4);
        for (int32_t i = 0; i < pieces; ++i) {
            const int32_t pick = Scen->RandomNumber(0, Rules->MetallicDebris.Count() - 1);
            Make_Anim(Rules->MetallicDebris[pick], impact, ANIM_FLAGS, 0);
        }
    }
}

void LightningStorm::Forget(AnimClass* anim)
{
    if (anim == nullptr) {
        return;
    }
    // A cloud is usually in two lists at once, so all three are searched. AI reads Stage through
    // these pointers, and a stale one would be read after the animation is gone.
    for (DynamicVectorClass<AnimClass*>* list : {&Clouds, &PendingStrikes, &Bolts}) {
        for (int32_t i = list->Count() - 1; i >= 0; --i) {
            if ((*list)[i] == anim) {
                list->Delete(i);
            }
        }
    }
}

void LightningStorm::Flash()
{
    // A new strike of the flash during an old one simply restarts its time.
    FlashState = 1;
    FlashStartFrame = GameFrame;
    FlashDuration = FLASH_FRAMES;
    if (Scen != nullptr) {
        Scen->AmbientTimer.Start(1);
    }
    Flash_Lighting();
    GameMap.Flag_To_Redraw(1);
}

void LightningStorm::End_Flash()
{
    FlashState = 2;
    FlashStartFrame = GameFrame;
    FlashDuration = AFTER_FLASH_FRAMES;
    // The storm may have begun or ended during the flash, so the light to return to is chosen now.
    if (IsActive) {
        Storm_Lighting();
    } else {
        Normal_Lighting();
    }
    GameMap.Flag_To_Redraw(1);
}

void LightningStorm::Storm_Lighting()
{
    if (Scen == nullptr) {
        return;
    }
    Scen->AmbientCurrent = Scen->IonAmbient;
    // The scenario holds percentages while the tint is passed in tenths of a percent: 100 becomes
    // 1000.
    Set_Tint(Scen->IonRed * 10, Scen->IonGreen * 10, Scen->IonBlue * 10, true);
}

void LightningStorm::Normal_Lighting()
{
    if (Scen != nullptr) {
        Scen->AmbientCurrent = Scen->Ambient;
    }
    Set_Tint(-1, -1, -1, false);
}

void LightningStorm::Flash_Lighting()
{
    if (Scen == nullptr) {
        return;
    }
    // Entry 0 of the scenario's storm lighting is the ambient level; entries 1 to 3 are red, green
    // and blue.
    Scen->AmbientCurrent = Scen->StormLighting[0];
    Set_Tint(Scen->StormLighting[1] * 10, Scen->StormLighting[2] * 10, Scen->StormLighting[3] * 10, true);
}

void LightningStorm::Update_Lighting()
{
    // An ongoing flash takes precedence over the storm's light. With neither, nothing is
    // reapplied.
    if (FlashState == 1) {
        Flash_Lighting();
    } else if (IsActive) {
        if (PlayerPtr != nullptr) {
            PlayerPtr->RadarRecalcNeeded = true;
        }
        Storm_Lighting();
    }
}

void LightningStorm::Install_Lighting_Answers()
{
    // This StormLighting is the table of callbacks, not the scenario's array of the same name. The
    // two tint callbacks answer in plain percent, with 100 for each colour when there is no
    // scenario.
    StormLighting.LightningStorm_Is_Active = &Is_Active;
    StormLighting.LightningStorm_Check_State = &Check_State;
    StormLighting.Ion_Tint = [](int32_t percent[3]) {
        percent[0] = Scen != nullptr ? Scen->IonRed : 100;
        percent[1] = Scen != nullptr ? Scen->IonGreen : 100;
        percent[2] = Scen != nullptr ? Scen->IonBlue : 100;
    };
    StormLighting.Storm_Tint = [](int32_t percent[3]) {
        for (int32_t i = 0; i < 3; ++i) {
            percent[i] = Scen != nullptr ? Scen->StormLighting[i + 1] : 100;
        }
    };
}

void LightningStorm::Set_Scheme_Tint(int32_t red, int32_t green, int32_t blue, bool storm)
{
    if (ColorSchemeRegistry::Instance == nullptr) {
        return;
    }
    SchemePaletteIterator walk;
    // Next_Palette advances the iterator and ends the walk by returning null.
    while (DynamicVectorClass<ColorScheme*>* schemes = ColorSchemeRegistry::Next_Palette(walk)) {
        for (int32_t i = 0; i < schemes->Count(); ++i) {
            if ((*schemes)[i] != nullptr && (*schemes)[i]->Converter != nullptr) {
                (*schemes)[i]->Converter->Recalc_Lighting(red, green, blue, storm);
            }
        }
    }
}

void LightningStorm::Set_Tint(int32_t red, int32_t green, int32_t blue, bool storm)
{
    for (int32_t i = 0; i < LightConverters.Count(); ++i) {
        LightConverters[i]->Recalc_Lighting(red, green, blue, storm);
    }
    for (int32_t i = 0; i < ColorSchemes.Count(); ++i) {
        ColorScheme* const scheme = ColorSchemes[i];
        // Schemes with a single shade are passed over here; the walk in Set_Scheme_Tint has no
        // such test.
        if (scheme != nullptr && scheme->ShadeCount > 1 && scheme->Converter != nullptr) {
            scheme->Converter->Recalc_Lighting(red, green, blue, storm);
        }
    }
    Set_Scheme_Tint(red, green, blue, storm);
    // The cells are updated last, after the converters have been recalculated with the new tint.
    GameMap.Update_All_Cells();
}

void LightningStorm::Clear()
{
    StormCell = Cell(0, 0);
    IsActive = false;
    FlashState = 0;
    // -1 marks the times as unset; as a length, Past_Frames reads it as never over.
    StartFrame = -1;
    Duration = -1;
    FlashStartFrame = -1;
    FlashDuration = -1;
    Deferment = 0;
    Owner = nullptr;
    // Emptying the lists deletes no animation, since they do not own them.
    Clouds.Clear();
    PendingStrikes.Clear();
    Bolts.Clear();
    Normal_Lighting();
}

bool LightningStorm::Ambient_Duration(int32_t& frames)
{
    // When neither state holds, the answer is false and `frames` is left as it was.
    if (!Check_State() && !Check_After_Flash()) {
        return false;
    }
    frames = Scen != nullptr ? Scen->NukeAmbientChangeRate : 1;
    return true;
}

int32_t LightningStorm::Storm_Ambient()
{
    if (Scen == nullptr) {
        return -1;
    }
    // A running storm is tested first, so it answers its own ambient level even if Check_State
    // also holds. -1 means that the storm has no say.
    if (IsActive) {
        return Scen->IonAmbient;
    }
    return Check_State() ? Scen->StormLighting[0] : -1;
}

HRESULT LightningStorm::Save(IStream* stream)
{
    SaveStream out(stream);
    // Load reads in exactly this order, so any change here must be made there too.
    out.Write(IsActive);
    out.Write(StartFrame);
    out.Write(Duration);
    out.Write(Deferment);
    out.Write(StopRequested);
    out.Write(FlashStartFrame);
    out.Write(FlashDuration);
    out.Write(FlashState);
    out.Write(StormCell.X);
    out.Write(StormCell.Y);
    out.Write_Pointer(Owner);
    // Each list is written as its count and then its pointers. A cloud listed twice is written
    // twice, and both entries lead back to the same animation.
    for (const DynamicVectorClass<AnimClass*>* list : {&PendingStrikes, &Clouds, &Bolts}) {
        out.Write(list->Count());
        for (int32_t i = 0; i < list->Count(); ++i) {
            out.Write_Pointer((*list)[i]);
        }
    }
    return out.Result();
}

// Read whole before anything changes; the lists' counts go no further than
// the stream holds.
HRESULT LightningStorm::Load(IStream* stream)
{
    LoadStream in(stream);
    bool active = false;
    bool stop = false;
    int32_t numbers[6] = {};  // start, duration, deferment, flash start, flash duration, flash state
    Cell cell;
    int32_t owner = 0;
    in.Read(active);
    in.Read(numbers[0]);
    in.Read(numbers[1]);
    in.Read(numbers[2]);
    in.Read(stop);
    in.Read(numbers[3]);
    in.Read(numbers[4]);
    in.Read(numbers[5]);
    in.Read(cell.X);
    in.Read(cell.Y);
    in.Read(owner);
    if (FAILED(in.Result())) {
        return in.Result();
    }
    std::vector<int32_t> keys[3];
    for (std::vector<int32_t>& list : keys) {
        // Takes up the count and the entries that Save wrote for each list, in the same order.
        if (FAILED(in.Read_Words(list, Records_Left(stream, INT32_MAX / 4, 4)))) {
            return in.Result();
        }
    }
    // Only flash states 0 to 2 and a countdown that is not negative are accepted. A refusal here
    // leaves the current storm untouched.
    if (numbers[5] < 0 || numbers[5] > 2 || numbers[2] < 0) {
        return in.Fail(E_FAIL);
    }
    IsActive = active;
    StartFrame = numbers[0];
    Duration = numbers[1];
    Deferment = numbers[2];
    StopRequested = stop;
    FlashStartFrame = numbers[3];
    FlashDuration = numbers[4];
    FlashState = numbers[5];
    StormCell = cell;
    Owner = nullptr;
    // The word read is a saved identity, not a usable address. The manager replaces it with the
    // real object, and the cast turns an object of another class into null.
    SwizzleManager.Swizzle(owner, reinterpret_cast<void**>(&Owner),
                           [](AbstractClass* object) -> void* { return dynamic_cast<HouseClass*>(object); });
    DynamicVectorClass<AnimClass*>* const lists[] = {&PendingStrikes, &Clouds, &Bolts};
    for (int32_t n = 0; n < 3; ++n) {
        DynamicVectorClass<AnimClass*>& list = *lists[n];
        list.Clear();
        // Every entry is in place before a fix-up is queued: none moves after.
        for (size_t i = 0; i < keys[n].size(); ++i) {
            list.Add(nullptr);
        }
        for (size_t i = 0; i < keys[n].size(); ++i) {
            // Queues a fix-up by the entry's address, so the list must not grow or shrink until
            // the fix-ups are done. Entries that end up null are removed by Drop_Null in AI.
            SwizzleManager.Swizzle(keys[n][i], reinterpret_cast<void**>(&list[int32_t(i)]),
                                   [](AbstractClass* object) -> void* { return dynamic_cast<AnimClass*>(object); });
        }
    }
    return S_OK;
}
