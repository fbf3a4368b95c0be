/*
 * Strikes everything electrical in a circle of cells once, at construction, and then keeps the
 * pulse listed until its time is up. The constructor stores area and time, joins EMPulses and
 * calls Pulse, which first brings down low aircraft and then hands each cell to Strike_Building or
 * Strike_Foot. Those write Duration into the victim's own EMPLockRemaining, so deleting the pulse
 * later releases nobody. Update_All has to run regularly to remove expired pulses, and both it and
 * Clear_All rely on the destructor to take the pulse out of EMPulses.
 */
#include "objects/effects/em_pulse.h"

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/crc.h"
#include "foundation/point.h"
#include "locomotion/locomotion.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/detach.h"
#include "objects/core/foot.h"
#include "objects/core/save_stream.h"
#include "objects/core/techno_ai_rows.h"
#include "objects/effects/anim.h"
#include "objects/units/aircraft.h"
#include "objects/units/building.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"

DynamicVectorClass<EMPulseClass*> EMPulses;

namespace {

// Cells lie in 0..511 on both axes.
constexpr int32_t GRID_LAST = 511;
// The sparkles start within this many frames of the strike.
constexpr int32_t SPARKLE_DELAY_MAX = 25;

// Save and Load share this one list, so the order written and the order read cannot drift apart.
// Reordering or adding a field changes the saved record.
template <class Stream, class Pulse>
void Transfer_Fields(Stream& stream, Pulse& p)
{
    Transfer(stream, p.BaseCell.X);
    Transfer(stream, p.BaseCell.Y);
    Transfer(stream, p.Spread);
    Transfer(stream, p.StartFrame);
    Transfer(stream, p.Duration);
}

}  // namespace

// Strikes nothing. Until Load fills it, StartFrame and Duration are both 0, which Update_All takes
// for an expired pulse.
EMPulseClass::EMPulseClass()
{
    EMPulses.Add(this);
}

EMPulseClass::EMPulseClass(const Cell& cell, int32_t spread, int32_t duration, TechnoClass* source)
    : BaseCell(cell)
    , Spread(spread)
    , StartFrame(GameFrame)
    , Duration(duration)
{
    // Pulse reads the area and time from the members, so it can run only after the initialisers.
    EMPulses.Add(this);
    Pulse(source);
}

EMPulseClass::~EMPulseClass()
{
    Detach_This_From_All(this, true);
    EMPulses.Delete(this);
}

void EMPulseClass::Compute_CRC(CRCAccumulator& crc) const
{
    AbstractClass::Compute_CRC(crc);
    crc.Add_Short(static_cast<uint16_t>(BaseCell.X));
    crc.Add_Short(static_cast<uint16_t>(BaseCell.Y));
    crc.Add_Long(Spread);
    crc.Add_Long(StartFrame);
    crc.Add_Long(Duration);
}

void EMPulseClass::Pulse(TechnoClass* source)
{
    // A duration of zero or less strikes nothing. Such a pulse still sits in EMPulses until the
    // next Update_All.
    if (StartFrame + Duration <= GameFrame) {
        return;
    }
    const int32_t reach_squared = Spread * Spread;

    // Aircraft hovering low come down; the base point lies on the ground,
    // so the aircraft's whole height counts.
    const int32_t centre_x = BaseCell.X * 256 + 128;
    // Cell to lepton centre: cell 20 gives 20 * 256 + 128 = 5248.
    const int32_t centre_y = BaseCell.Y * 256 + 128;
    for (int32_t i = 0; i < Aircraft.Count(); ++i) {
        AircraftClass* const plane = Aircraft[i];
        if (plane == nullptr || !plane->IsDown || plane->InLimbo || plane->In_Air() || plane->Strength <= 0) {
            continue;
        }
        const Coordinate at = plane->Center_Coord();
        const TPoint3D<int32_t> offset(at.X - centre_x, at.Y - centre_y, at.Z);
        // Aircraft are measured in leptons from the centre point, height included. With Spread 2
        // the limit is 512, so a plane 400 away on the ground plan and 400 high (about 565)
        // escapes.
        if (offset.Length() < Spread * 256) {
            plane->Crash(source);
        }
    }

    for (int32_t dy = -Spread; dy <= Spread; ++dy) {
        for (int32_t dx = -Spread; dx <= Spread; ++dx) {
            const Cell where(int16_t(BaseCell.X + dx), int16_t(BaseCell.Y + dy));
            // The square is trimmed to a circle: with Spread 2, offset (2, 0) gives 4 and is
            // struck, while (2, 1) gives 5 and is not. Cells off the grid or the map are dropped
            // before TheMap is indexed.
            if (where.X < 0 || where.X > GRID_LAST || where.Y < 0 || where.Y > GRID_LAST ||
                !TheMap.Cell_Exists(where) || dx * dx + dy * dy > reach_squared) {
                continue;
            }
            CellClass* const cell = TheMap[where];
            if (cell == nullptr) {
                continue;
            }
            // A building shields whatever else stands in its cell, since only one of the two
            // strikes runs.
            if (cell->Cell_Building() != nullptr) {
                Strike_Building(*cell, where);
            } else {
                Strike_Foot(*cell);
            }
        }
    }
}

// A building is struck in the cell of its centre only, so once.
void EMPulseClass::Strike_Building(CellClass& cell, const Cell& where)
{
    auto* const building = dynamic_cast<BuildingClass*>(cell.Cell_Building());
    if (building == nullptr) {
        return;
    }
    const Coordinate centre = building->Center_Coord();
    // The loop meets a large building once for each of its cells inside the circle. If its centre
    // cell lies outside, the building is not struck at all.
    if (centre.X / 256 != where.X || centre.Y / 256 != where.Y) {
        return;
    }
    if (building->Type != nullptr && building->Type->InvisibleInGame) {
        return;
    }
    Building_Go_Offline(*building);
    // The countdown is replaced, not added to: a pulse of 100 frames on a building with 300 left
    // cuts it to 100.
    building->EMPLockRemaining = Duration;
    // The owner's radar is rechecked only after the building has gone offline, so that the recheck
    // sees the new state.
    if (building->Type != nullptr && building->Type->Radar && building->Owner != nullptr) {
        House_Recheck_Radar(*building->Owner);
    }
}

// The cell's techno nearest its corner, when it is a vehicle or an aircraft
// with a locomotor; infantry never.
void EMPulseClass::Strike_Foot(CellClass& cell)
{
    ObjectClass* const nearest = cell.Nearest_Object(Point2D(0, 0), false, nullptr);
    if (nearest == nullptr || !nearest->IsFoot) {
        return;
    }
    const RTTIType kind = nearest->Get_RTTI();
    if (kind != RTTI_UNIT && kind != RTTI_AIRCRAFT) {
        return;
    }
    auto* const foot = static_cast<FootClass*>(nearest);
    if (!foot->Locomotor) {
        return;
    }
    if (kind == RTTI_UNIT) {
        // Both visceroid flags must be set for a unit type to be immune.
        if (const auto* type = dynamic_cast<const UnitTypeClass*>(foot->Techno_Type_Class());
            type != nullptr && type->SmallVisceroid && type->LargeVisceroid) {
            return;
        }
    }
    foot->Locomotor->Power_Off();
    if (foot->Locomotor->Is_Moving()) {
        foot->Locomotor->Stop_Moving();
    }
    foot->EMPLockRemaining = Duration;
    if (Rules != nullptr && Rules->EMPulseSparkles != nullptr && Scen != nullptr) {
        // The delay comes from the scenario's random numbers, so adding, removing or moving this
        // draw shifts every later one.
        const int32_t delay = Scen->RandomNumber(0, SPARKLE_DELAY_MAX);
        auto* const sparkles =
            new (std::nothrow) AnimClass(Rules->EMPulseSparkles, foot->Center_Coord(), delay, 1, 0x600, 0);
        if (sparkles != nullptr) {
            sparkles->Attach_To(foot);
        }
    }
}

void EMPulseClass::Update_All()
{
    // Walking backwards keeps the remaining indices valid after a delete. The index is tested
    // again because a destructor notifies other holders and the list may shrink by more than one.
    // A pulse started at frame 1000 for 300 frames goes at 1300.
    for (int32_t i = EMPulses.Count() - 1; i >= 0; --i) {
        if (i < EMPulses.Count() && GameFrame >= EMPulses[i]->StartFrame + EMPulses[i]->Duration) {
            delete EMPulses[i];
        }
    }
}

void EMPulseClass::Clear_All()
{
    // Ends only because each delete shortens the list through the destructor.
    while (EMPulses.Count() > 0) {
        delete EMPulses[0];
    }
}

HRESULT EMPulseClass::Save(IStream* stream, int32_t clear_dirty)
{
    SaveStream out(stream);
    Save_Common(out, clear_dirty != 0);
    Transfer_Fields(out, *this);
    return out.Result();
}

HRESULT EMPulseClass::Load(IStream* stream)
{
    LoadStream in(stream);
    // A failed common part returns before any of the pulse's own fields are touched.
    if (const HRESULT result = Load_Common(in); FAILED(result)) {
        return result;
    }
    Transfer_Fields(in, *this);
    return in.Result();
}

void EMPulse_Update_All()
{
    EMPulseClass::Update_All();
}

void EMPulse_Stop_Sparkles(TechnoClass& techno)
{
    if (Rules == nullptr || Rules->EMPulseSparkles == nullptr) {
        return;
    }
    for (int32_t i = 0; i < AnimList.Count(); ++i) {
        AnimClass* const anim = AnimList[i];
        // Both tests are needed: the techno may carry other animations, and other technos may
        // carry the same sparkles.
        if (anim->AttachedTo == &techno && anim->Type == Rules->EMPulseSparkles) {
            anim->Loops = 0;
        }
    }
}
