/*
 * Puts radiation on the cells around a base cell and takes it off again in steps, while a tinted
 * light fades alongside. RadSite_Irradiate strengthens the site recorded on a cell or makes a new
 * one, setting cell, spread and level before Activate, which derives the steps and the light from
 * them. From then on AI counts the time down, and two timers decide when the cells and the light
 * take a step. A site does not remember what it put on each cell: it works the share out again
 * from BaseCell, SpreadLeptons and RadLevel, so these must not change while radiation is still to
 * be taken back.
 */
#include "objects/effects/rad_site.h"

#include <algorithm>

#include "app/globals.h"
#include "foundation/coord_distance.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/theater/light_source.h"
#include "map/theater/theater_type.h"
#include "objects/core/detach.h"
#include "objects/core/object.h"
#include "objects/core/save_stream.h"
#include "objects/core/swizzle.h"
#include "rules/rules.h"
#include "scenario/scenario.h"

DynamicVectorClass<RadSiteClass*> RadSites;

namespace {

// Cells lie in 0..511 on both axes.
constexpr int32_t GRID_LAST = 511;

// At least 1, because callers divide by it.
int32_t Level_Delay()
{
    return Rules != nullptr ? std::max(Rules->RadLevelDelay, 1) : 1;
}

int32_t Light_Delay()
{
    return Rules != nullptr ? std::max(Rules->RadLightDelay, 1) : 1;
}

// A light value: the product capped at 2000, truncated.
int32_t Light_Value(double value)
{
    // Only the upper end is capped; negative values pass, which the snow tint relies on.
    return int32_t(std::min(value, 2000.0));
}

// Save and Load share this one list, so their order cannot drift apart. Moving a line changes the
// layout of the saved record.
template <class Stream, class Site>
void Transfer_Numbers(Stream& stream, Site& s)
{
    Transfer(stream, s.BaseCell.X);
    Transfer(stream, s.BaseCell.Y);
    Transfer(stream, s.Spread);
    Transfer(stream, s.SpreadLeptons);
    Transfer(stream, s.RadLevel);
    Transfer(stream, s.LevelSteps);
    Transfer(stream, s.Intensity);
    Transfer(stream, s.TintRed);
    Transfer(stream, s.TintGreen);
    Transfer(stream, s.TintBlue);
    Transfer(stream, s.LightSteps);
    Transfer(stream, s.IntensityDecrement);
    Transfer(stream, s.RadDuration);
    Transfer(stream, s.RadTimeLeft);
}

}  // namespace

RadSiteClass::RadSiteClass()
{
    LevelTimer.Start(0);
    LightTimer.Start(0);
    RadSites.Add(this);
}

RadSiteClass::~RadSiteClass()
{
    // The cell may record another site by now, so it is cleared only while it still names this
    // one.
    if (CellClass* const cell = TheMap.Cell_Exists(BaseCell) ? TheMap[BaseCell] : nullptr;
        cell != nullptr && cell->Get_RadSite() == this) {
        cell->Set_RadSite(nullptr);
    }
    Detach_This_From_All(this, true);
    delete LightSource;
    LightSource = nullptr;
    RadSites.Delete(this);
}

void RadSiteClass::Detach(AbstractClass* target, bool all)
{
    AbstractClass::Detach(target, all);
    // With the pointer dropped, AI skips its light steps and a later Activate makes a new light.
    if (target != nullptr && target == static_cast<AbstractClass*>(LightSource)) {
        LightSource = nullptr;
    }
}

void RadSiteClass::Set_Spread(int32_t cells)
{
    Spread = cells;
    // A cell is 256 leptons wide, so the extra 128 reach the far edge of the outermost cell: 2
    // cells give 640 leptons.
    SpreadLeptons = cells * 256 + 128;
}

void RadSiteClass::Set_Rad_Level(int32_t level)
{
    RadLevel = level;
    // Activate divides this duration into steps, so the level has to be set before it.
    RadDuration = RadTimeLeft = (Rules != nullptr ? Rules->RadDurationMultiple : 0) * level;
}

int32_t RadSiteClass::Get_Rad_Level() const
{
    if (RadDuration < 1) {
        return 0;
    }
    // Falls in a straight line with the time left: level 100 with 50 of 200 frames left gives 25.
    // The product is taken in 64 bits so that it cannot overflow.
    return int32_t(int64_t(RadTimeLeft) * RadLevel / RadDuration);
}

double RadSiteClass::Weight_At(const CellClass& cell) const
{
    if (SpreadLeptons <= 0) {
        return 0.0;
    }
    CellClass* const base = TheMap.Cell_Exists(BaseCell) ? TheMap[BaseCell] : nullptr;
    const Coordinate centre = base != nullptr
                                  ? base->Center_Coord()
                                  : Coordinate(BaseCell.X * 256 + 128, BaseCell.Y * 256 + 128, 0);
    // Measured in three dimensions, so a difference in height lowers the weight too.
    const int32_t distance = Coord_Distance_3D(centre, cell.Center_Coord());
    // The visited area is a square but the reach is round: at spread 2 the corner centres lie
    // about 724 leptons away on level ground, beyond 640, and get nothing.
    if (distance > SpreadLeptons) {
        return 0.0;
    }
    return double(SpreadLeptons - distance) / SpreadLeptons;
}

double RadSiteClass::Level_At(const Cell& where) const
{
    CellClass* const cell = TheMap.Cell_Exists(where) ? TheMap[where] : nullptr;
    return cell != nullptr ? Weight_At(*cell) * RadLevel : 0.0;
}

// Cells off the grid or missing from the map are left out: they would all
// be the shared null cell.
template <class Visit>
void RadSiteClass::For_Each_Cell(Visit visit) const
{
    // Clipping comes before the narrowing to 16 bits below. A site at row 1 with spread 3 starts
    // at row 0, not -2.
    const int32_t top = std::max(BaseCell.Y - Spread, 0);
    const int32_t bottom = std::min(BaseCell.Y + Spread, GRID_LAST);
    const int32_t left = std::max(BaseCell.X - Spread, 0);
    const int32_t right = std::min(BaseCell.X + Spread, GRID_LAST);
    for (int32_t y = top; y <= bottom; ++y) {
        for (int32_t x = left; x <= right; ++x) {
            const Cell where{int16_t(x), int16_t(y)};
            if (TheMap.Cell_Exists(where)) {
                if (CellClass* const cell = TheMap[where]) {
                    visit(*cell, Weight_At(*cell));
                }
            }
        }
    }
}

// Each call adds the site's full share to the cells, so a site that is already active must have
// the rest of its old share taken off first, as Add_Rad_Level does.
void RadSiteClass::Activate()
{
    const int32_t level_delay = Level_Delay();
    const int32_t light_delay = Light_Delay();
    LevelTimer.Start(level_delay);
    LightTimer.Start(light_delay);

    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    double light_factor = 0.0;
    double tint_factor = 0.0;
    if (Rules != nullptr) {
        red = Rules->RadColor.Red;
        green = Rules->RadColor.Green;
        blue = Rules->RadColor.Blue;
        light_factor = Rules->RadLightFactor;
        tint_factor = Rules->RadTintFactor;
    }
    // Snow is bright enough: the light there takes red and blue away.
    if (Scen != nullptr && Scen->Theater == THEATER_SNOW) {
        red = -128;
        blue = -128;
    }
    Intensity = Light_Value(RadLevel * light_factor);
    // Turns a 0 to 255 colour into a 0 to 1000 tint in whole numbers: 128 becomes 501, and a
    // factor of 0.5 then gives 250. Snow's -128 becomes -501 before the factor.
    TintRed = Light_Value((red * 1000 / 255) * tint_factor);
    TintGreen = Light_Value((green * 1000 / 255) * tint_factor);
    TintBlue = Light_Value((blue * 1000 / 255) * tint_factor);

    // A duration shorter than a delay still takes one step.
    LevelSteps = std::max(RadDuration / level_delay, 1);
    LightSteps = std::max(RadDuration / light_delay, 1);
    // Whole division drops the remainder: 100 over 6 steps falls by 16 each time, and the last 4
    // go with the light itself.
    IntensityDecrement = Intensity / LightSteps;

    const Coordinate centre(BaseCell.X * 256 + 128, BaseCell.Y * 256 + 128, 0);
    // The reach is given only when the light is made. A growing site keeps its Spread, so an
    // existing light just needs new values.
    if (LightSource == nullptr) {
        LightSource = new LightSourceClass(centre, SpreadLeptons, Intensity, TintRed, TintGreen, TintBlue);
        LightSource->DetailLevel = 0;
        LightSource->Enable(false);
    } else {
        LightSource->Change_Light(Intensity, TintRed, TintGreen, TintBlue, false);
    }

    const double level = RadLevel;
    For_Each_Cell([level](CellClass& cell, double weight) { cell.Add_Radiation(weight * level); });
}

void RadSiteClass::Add_Rad_Level(int32_t amount)
{
    // Read first, because Set_Rad_Level overwrites the level and times it comes from. The removal
    // below likewise needs the old RadLevel and LevelSteps.
    const int32_t current = Get_Rad_Level();
    // The share of one step times the steps left, the running one counted whole: 46 frames at a
    // delay of 16 give 3.
    const double share = double(RadLevel) / std::max(LevelSteps, 1) * (RadTimeLeft / Level_Delay() + 1);
    For_Each_Cell([share](CellClass& cell, double weight) { cell.Reduce_Radiation(weight * share); });
    Set_Rad_Level(current + amount);
    Activate();
}

void RadSiteClass::AI()
{
    --RadTimeLeft;
    if (LevelTimer.Expired()) {
        // Taken from the full RadLevel, not the decayed one, so the steps are equal and LevelSteps
        // of them match what Activate added.
        const double step = double(RadLevel) / std::max(LevelSteps, 1);
        For_Each_Cell([step](CellClass& cell, double weight) { cell.Reduce_Radiation(weight * step); });
        LevelTimer.Start(Level_Delay());
    }
    if (LightTimer.Expired()) {
        if (LightSource != nullptr) {
            // Tints are worked out afresh from the time left, so no rounding builds up: 800 with
            // 25 of 100 frames left gives 200. Intensity is lowered from the light's current value
            // instead.
            const auto faded = [this](int32_t tint) {
                return RadDuration > 0 ? int32_t(int64_t(tint) * RadTimeLeft / RadDuration) : 0;
            };
            LightSource->Change_Light(LightSource->Intensity - IntensityDecrement, faded(TintRed), faded(TintGreen),
                                      faded(TintBlue), false);
        }
        LightTimer.Start(Light_Delay());
    }
    // Comes last so that a step due on the final frame is still taken, and because no member may
    // be touched after the delete.
    if (RadTimeLeft <= 0) {
        delete this;
    }
}

HRESULT RadSiteClass::Save(IStream* stream, int32_t clear_dirty)
{
    SaveStream out(stream);
    Save_Common(out, clear_dirty != 0);
    out.Write_Pointer(LightSource);
    Transfer_Numbers(out, *this);
    return out.Result();
}

HRESULT RadSiteClass::Load(IStream* stream)
{
    LoadStream in(stream);
    // Taken before Load_Common so that both failing exits can undo the fix-ups queued since.
    const FixupMark mark;
    if (const HRESULT result = Load_Common(in); FAILED(result)) {
        mark.Undo();
        return result;
    }
    int32_t light = 0;
    in.Read(light);
    Transfer_Numbers(in, *this);
    if (FAILED(in.Result())) {
        mark.Undo();
        return in.Result();
    }
    LevelTimer.Start(0);
    LightTimer.Start(0);
    // Queued only once all numbers have been read. A key that leads to some other kind of object
    // ends as null through the cast.
    SwizzleManager.Swizzle(light, reinterpret_cast<void**>(&LightSource),
                           [](AbstractClass* object) -> void* { return dynamic_cast<LightSourceClass*>(object); });
    return S_OK;
}

void RadSite_Irradiate(const Cell& cell, int32_t level, int32_t spread)
{
    CellClass* const target = TheMap.Cell_Exists(cell) ? TheMap[cell] : nullptr;
    if (target == nullptr) {
        return;
    }
    // The existing site keeps its own spread; the `spread` passed in counts only for a new one.
    if (RadSiteClass* const site = target->Get_RadSite()) {
        site->Add_Rad_Level(level);
        return;
    }
    RadSiteClass* const site = new RadSiteClass;
    site->Set_Base_Cell(cell);
    site->Set_Spread(spread);
    site->Set_Rad_Level(level);
    site->Activate();
    // Recording the site lets the next hit here find it; the destructor clears the record.
    target->Set_RadSite(site);
}
