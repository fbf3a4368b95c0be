// The two particle behaviours that meet the ground: gas, which sinks,
// creeps and bounces, and sparks, which fly under gravity and die at their
// first contact.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "display/tactical.h"
#include "foundation/countdown.h"
#include "foundation/matrix3d.h"
#include "graphics/voxel/slope_matrices.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "objects/effects/particle.h"
#include "objects/effects/particle_random.h"
#include "objects/effects/particle_terrain.h"
#include "objects/units/building.h"
#include "rules/building_type.h"
#include "rules/particle_type.h"
#include "rules/rules.h"

namespace {

// Gas's wind steps by wind direction, 0 north and then clockwise (smoke's
// table differs at direction 3).
constexpr std::array<int32_t, 8> GAS_WIND_X = {0, 2, 2, 1, 0, -2, -2, -2};
// Paired with the X table by index: direction 3 gives gas (1, 2).
constexpr std::array<int32_t, 8> GAS_WIND_Y = {-2, -2, 0, 2, 2, 2, 0, -2};

// A deck stops a spark rising through it this far below, and a point less
// than this below the ground is put back on it.
constexpr float DECK_OFFSET = 20.0f;
constexpr float BELOW_GROUND_TOLERANCE = 100.0f;

float Gravity()
{
    return Rules != nullptr ? float(Rules->Gravity) : 0.0f;
}

// A missing cell has no deck, so the result of a cell lookup can be passed straight in.
bool Has_Deck(const CellClass* cell)
{
    return cell != nullptr && (cell->Flags2 & CELL2_BRIDGE_DECK) != 0;
}

// A building lets gas and sparks through when it is a lowered fence section
// or answers that it is grounded.
bool Building_Blocks(ObjectClass& object)
{
    // The type check makes the cast below valid. Every other object, and every other building, is
    // judged by Is_Grounded alone.
    if (object.Get_RTTI() == RTTI_BUILDING) {
        const auto& building = static_cast<const BuildingClass&>(object);
        if (building.Type != nullptr && building.Type->LaserFence && building.FenceState >= BuildingClass::FENCE_DOWN) {
            return false;
        }
    }
    return !object.Is_Grounded();
}

Coordinate Truncated(const TPoint3D<float>& f)
{
    return Coordinate(int32_t(f.X), int32_t(f.Y), int32_t(f.Z));
}

}  // namespace

// Takes one step v from f0 and reports whether it meets ground, deck or obstacle, with the
// corrected end point and the slope there. It moves nothing itself: gas uses the contact and the
// slope to bounce, sparks also take the point.
TerrainContact Particle_Terrain_Test(const TPoint3D<float>& f0, const TPoint3D<float>& v)
{
    TerrainContact result;
    result.Point = {f0.X + v.X, f0.Y + v.Y, f0.Z + v.Z};
    const Coordinate a = Truncated(f0);
    const Coordinate b = Truncated(result.Point);
    const float h = float(TheMap.Get_Height_At(b));
    const float hb = h + float(ObjectClass::BRIDGE_HEIGHT);
    CellClass* const cell = TheMap.Cell_At_Coord(b);
    result.SlopeType = cell != nullptr ? cell->SlopeType : 0;

    bool down = false;
    bool up = false;
    // Both ends of the step are looked at, so a step onto or off a bridge is caught too. A height
    // equal to the deck's counts as above it: with hb 500, going from 510 to 495 is down and from
    // 495 to 500 is up.
    if (Has_Deck(cell) || Has_Deck(TheMap.Cell_At_Coord(a))) {
        down = float(b.Z) < hb && float(a.Z) >= hb;
        up = float(b.Z) >= hb && float(a.Z) < hb;
    }
    bool blocked = false;
    float& z = result.Point.Z;
    // With the ground at 200 this covers heights from 200 to just under 350. A building in the
    // cell decides alone; the cell's own obstruction is asked only without one.
    if (!down && !up && z >= h && z < h + float(ParticleClass::OBSTRUCTION_BAND) && cell != nullptr) {
        if (ObjectClass* const building = cell->Cell_Building()) {
            blocked = Building_Blocks(*building);
        } else {
            blocked = cell->Is_Obstructing(-1, -1);
        }
    }
    // Deck crossings are settled before the ground, because a point stopped at the deck must not
    // be pulled down to the ground below.
    if (down) {
        z = hb;
        result.Contact = true;
    } else if (up) {
        z = hb - DECK_OFFSET;
        result.Contact = true;
    } else if (z < h) {
        result.Contact = true;
        // With the ground at 300, a point at 250 is lifted to 300; one at 150 keeps its height,
        // though the contact is still reported.
        if (z > h - BELOW_GROUND_TOLERANCE) {
            z = h;
        }
    } else if (blocked) {
        result.Contact = true;
        z = h;
    }
    return result;
}

// Turns the velocity into the slope's frame, flips its Z there and turns it back. Y is negated on
// the way in and out because the matrices' Y axis runs against the map's. With an identity matrix
// (1, 2, -5) becomes (1, 2, 5).
TPoint3D<float> Particle_Reflect(const TPoint3D<float>& v, int32_t slope_type)
{
    const Matrix3D out = Facing_Matrix(slope_type);
    const Matrix3D in = out.Inverse_Orthogonal();
    Vector3 w = in.Rotate_Vector(Vector3(v.X, -v.Y, v.Z));
    w.Z = -w.Z;
    w = out.Rotate_Vector(w);
    return {w.X, -w.Y, w.Z};
}

void ParticleClass::Gas_AI()
{
    // Even frames choose the drift and the velocity, odd frames apply them in Gas_Coord_AI, so
    // each choice is used for one move.
    if ((GameFrame & 1) == 0) {
        R250RandomClass& random = Particle_Random();
        Drift_Change(random, 7, Drift);
        // Set afresh each time, so bounces do not add up. With a gravity of 3 the test step falls
        // by 5.
        GasVelocity = {0.0f, 0.0f, -2.0f - Gravity()};
        const TPoint3D<float> f0(float(Coord.X), float(Coord.Y), float(Coord.Z));
        const TerrainContact contact = Particle_Terrain_Test(f0, GasVelocity);
        if (contact.Contact) {
            GasVelocity = Particle_Reflect(GasVelocity, contact.SlopeType);
        }
        // Above its floating height gas sinks faster by one each time, down to -5; at or below it
        // any downward drift is cancelled.
        if (Get_Height() > GAS_FLOAT) {
            Drift.Z = std::max(Drift.Z - 1, -5);
        } else {
            Drift.Z = std::max(Drift.Z, 0);
        }
    }

    DamageCountdown = int16_t(DamageCountdown - 1);
    if (DamageCountdown == 0 && Type->Damage != 0) {
        DamageCountdown = int16_t(Type->MaxDC);
        CellClass* const cell = TheMap.Cell_At_Coord(Coord);
        // Only the ground chain is harmed, even under a deck, and the system's owner is not spared
        // as it is by fire.
        for (ObjectClass* object = cell != nullptr ? cell->FirstObject : nullptr; object != nullptr;) {
            ObjectClass* const next = object->Next;
            if (object->IsActive && object->Strength > 0) {
                const int32_t dx = Coord.X - object->Coord.X;
                const int32_t dy = Coord.Y - object->Coord.Y;
                int32_t damage = Type->Damage;
                // The distance is the sum of the X and Y offsets, without height, scaled by the
                // pixel conversion.
                object->Take_Damage(damage, Tactical::Z_To_Pixels(std::abs(dx) + std::abs(dy)), Type->Warhead,
                                    nullptr, false, false);
            }
            object = next;
        }
    }

    Step_State(Type->StateAIAdvance);
    // Gas that is not deleted at the limit starts its states again from 0, so the end state itself
    // is never left standing.
    if (State == Type->EndStateAI) {
        if (Type->DeleteOnStateLimit) {
            IsToDelete = true;
            return;
        }
        State = 0;
    }
}

void ParticleClass::Gas_Coord_AI()
{
    Coordinate p = Coord;
    const int32_t g = GameFrame;
    const int32_t w = Type->WindEffect;
    if (w > 0) {
        // Past 10 the wind pushes every frame, as from 6 to 10.
        const int32_t period = 10 / std::min(w, 10);
        // WindEffect sets how often the wind pushes, not how far: an effect of 3 pushes every
        // third frame, 5 every second.
        if (g % period == 0) {
            const int32_t k = ((Rules != nullptr ? Rules->WindDirection : 0) % 8 + 8) % 8;
            p.X += GAS_WIND_X[k];
            p.Y += GAS_WIND_Y[k];
        }
    }
    if ((g & 1) != 0) {
        p.X = int32_t(float(p.X) + GasVelocity.X);
        p.Y = int32_t(float(p.Y) + GasVelocity.Y);
        const int32_t h = TheMap.Get_Height_At(p);
        // Settles by at most 2 a move and never past the floating height: 50 above it sinks 2, 1
        // above it sinks 1.
        if (p.Z > h + GAS_FLOAT) {
            p.Z -= std::min(p.Z - h - GAS_FLOAT, 2);
        }
        p.X += Drift.X;
        p.Y += Drift.Y;
        p.Z += Drift.Z;
        // Read again because the drift may have carried the gas over higher ground.
        const int32_t h2 = TheMap.Get_Height_At(p);
        if (p.Z < h2 + GAS_FLOAT) {
            p.Z = h2 + GAS_FLOAT;
        }
    }
    Set_Coord(p);
}

void ParticleClass::Spark_AI()
{
    const float gravity = Gravity();
    Direction.Z -= gravity;
    const TPoint3D<float> f0(float(Coord.X), float(Coord.Y), float(Coord.Z));
    // Gravity counts once in the kept Direction and once more in this step: a Z of 20 with a
    // gravity of 3 is stored as 17 and moves the spark by 14. Speed plays no part.
    const TPoint3D<float> v(Direction.X, Direction.Y, Direction.Z - gravity);
    const TerrainContact contact = Particle_Terrain_Test(f0, v);
    if (contact.Contact) {
        IsToDelete = true;
    }
    // A spark that made contact still moves to the corrected point, so it ends at the surface it
    // hit.
    Set_Coord(Truncated(contact.Point));
    Color_AI();
}
