// The two systems that set their particles' flight themselves: spark
// bursts and the railgun's helix.
#include <algorithm>

#include "display/spotlight.h"
#include "foundation/coordinate.h"
#include "foundation/fast_math.h"
#include "foundation/matrix3d.h"
#include "objects/effects/particle.h"
#include "objects/effects/particle_random.h"
#include "objects/effects/particle_system.h"
#include "objects/effects/particle_system_rows.h"
#include "rules/particle_system_type.h"
#include "rules/particle_type.h"
#include "app/globals.h"
#include "ui/options.h"

// Its one entry starts null, so Railgun_AI tests it before the call.
ParticleSystemStepRows ParticleSystemRows;

namespace {

// The light of a spark system's flicker stays within these.
constexpr int32_t LIGHT_LOWEST = 17;
constexpr int32_t LIGHT_HIGHEST = 41;
// A rail makes no more dots than this, whatever its type asks.
constexpr int32_t MAX_RAIL_DOTS = 1 << 16;

// HoldsWhat is an index into the particle type registry. An index outside it counts as holding
// nothing, so callers have just null to test for.
ParticleTypeClass* Held_Type(const ParticleSystemTypeClass* type)
{
    if (type == nullptr || type->HoldsWhat < 0 || type->HoldsWhat >= ParticleTypeRegistry.Count()) {
        return nullptr;
    }
    return ParticleTypeRegistry[type->HoldsWhat];
}

// Keeps the direction and changes the length: (3, 0, 4) scaled to 10 gives (6, 0, 8). A zero
// vector has no direction and comes back unchanged, which also avoids dividing by 0.
TPoint3D<float> Scaled_To(const TPoint3D<float>& v, double length)
{
    const double size = Fast_Sqrt(double(v.X) * v.X + double(v.Y) * v.Y + double(v.Z) * v.Z);
    if (size == 0.0) {
        return v;
    }
    return {float(v.X / size * length), float(v.Y / size * length), float(v.Z / size * length)};
}

}  // namespace

std::vector<RowOwner> Particle_System_Missing_Rows()
{
    std::vector<RowOwner> missing;
    LIST_MISSING_ROW(missing, ParticleSystemRows, Rail_Laser, "Waves and screen effect lines")
    return missing;
}

// Bursts, countdown and flicker run while SparkFramesLeft is above 0. After that IsDone is set,
// and the sparks still in flight go on taking their steps here until they end.
void ParticleSystemClass::Spark_AI()
{
    R250RandomClass& random = Particle_Random();
    if (SparkFramesLeft > 0) {
        // The last frame bursts without a roll, so a system whose earlier rolls all failed still
        // gets one burst if its cap allows.
        const bool burst = SparkFramesLeft == 1 || Particle_Unit(random) <= Type->SpawnSparkPercentage;
        // Below a cap of 2 there is no burst to take half of.
        const int32_t h = Type->ParticleCap / 2;
        if (burst && h >= 1) {
            ParticleTypeClass* const held = Held_Type(Type);
            const int32_t n = h + Random_Abs(random, h);
            // These are divisors below. Without a held type 1 is used, which keeps the remainders
            // defined although no spark is then made.
            const int32_t xv = held != nullptr ? Particle_Modulus(held->XVelocity) : 1;
            const int32_t yv = held != nullptr ? Particle_Modulus(held->YVelocity) : 1;
            const int32_t zv = held != nullptr ? Particle_Modulus(held->ZVelocityRange) : 1;
            // Drawn once per burst even when IsRandomDirection is off; drawing them on demand
            // would shift the random numbers that follow.
            const int32_t r1 = int32_t(random());
            const int32_t r2 = int32_t(random());
            const int32_t r3 = int32_t(random());
            // The remainder keeps the sign of the draw: -37 with a modulus of 10 gives -7, so a
            // burst can lean either way. The first draw goes to Y, the second to X.
            const TPoint3D<float> common(float(r2 % xv), float(r1 % yv), float(r3 % zv));
            for (int32_t i = 0; i < n && held != nullptr; ++i) {
                ParticleClass* const spark = Spawn_Particle(Coord, Coord);
                if (spark == nullptr) {
                    continue;
                }
                const int32_t x = int32_t(random()) % xv;
                const int32_t y = int32_t(random()) % yv;
                const int32_t z = Random_Abs(random, zv) + held->MinZVelocity;
                TPoint3D<float> v{float(x), float(y), float(z)};
                // The speed is taken before the lean is added and restored after it, so the lean
                // turns a spark without making it faster. (3, 0, 4) has speed 5; leaned by (0, 0,
                // 5) it becomes (3, 0, 9) and is scaled back to about (1.58, 0, 4.74).
                const double s = Fast_Sqrt(double(v.X) * v.X + double(v.Y) * v.Y + double(v.Z) * v.Z);
                const auto& lean = IsRandomDirection
                                       ? common
                                       : TPoint3D<float>(Type->SpawnDirection[0], Type->SpawnDirection[1],
                                                         Type->SpawnDirection[2]);
                v = {v.X + lean.X, v.Y + lean.Y, v.Z + lean.Z};
                spark->Direction = Scaled_To(v, s);
            }
            // The counter only falls here, so it matches SparkSpawnFrames on one frame at most; if
            // that frame has no burst, no spot light is made.
            if (Options.DetailLevel == 2 && SparkFramesLeft == Type->SparkSpawnFrames && Type->LightSize > 0 &&
                !Type->OneFrameLight) {
                // The spot light list owns it from here.
                new SpotLightClass(Coord, Type->LightSize);
            }
        }
        --SparkFramesLeft;
        if (SparkFramesLeft <= 0) {
            IsDone = true;
        }
        // One draw decides: below 0.3 dims, from 0.3 to 0.6 brightens, otherwise the level stays.
        // A level of 18 dims to 17, not 15.
        const double u = Particle_Unit(random);
        if (u < 0.3) {
            LightLevel = std::max(LightLevel - 3, LIGHT_LOWEST);
        } else if (u < 0.6) {
            LightLevel = std::min(LightLevel + 3, LIGHT_HIGHEST);
        }
    }
    // Finished sparks are ended after the loop, because ending one takes it out of ParticleVector
    // and would shift the entries still to be visited.
    for (int32_t i = 0; i < ParticleVector.Count(); ++i) {
        ParticleVector[i]->Behaviour_AI();
    }
    End_Finished();
}

// The whole helix is made in one call, the first with no particles; later calls only run the dots.
void ParticleSystemClass::Railgun_AI()
{
    if (!IsDone && ParticleVector.Count() == 0) {
        const Coordinate s = Coord;
        const Coordinate t = TargetCoord;
        double dx = double(t.X) - s.X;
        const double dy = double(t.Y) - s.Y;
        double dz = double(t.Z) - s.Z;
        // Lengths are cut to whole numbers, so the clamps below keep each component within its
        // length and the ratios within what arcsine and arccosine accept.
        const int32_t l3 = int32_t(Fast_Sqrt(dx * dx + dy * dy + dz * dz));
        const int32_t l2 = int32_t(Fast_Sqrt(dx * dx + dy * dy));
        dz = std::clamp(dz, -double(l3), double(l3));
        dx = std::clamp(dx, -double(l2), double(l2));
        // A target on the system makes no helix; one straight above or below
        // winds it about the vertical with yaw 0.
        if (l3 > 0) {
            // A length of 1000 at 0.05 particles per coordinate gives 50 dots. The cap is applied
            // before the conversion, so a huge product cannot overflow the integer.
            const double wanted = l3 * Type->ParticlesPerCoord;
            const int32_t n = wanted >= 1.0 ? int32_t(std::min(wanted, double(MAX_RAIL_DOTS))) : 0;
            const double pitch = Fast_Asin(std::clamp(dz / l3, -1.0, 1.0));
            double yaw = l2 > 0 ? Fast_Acos(std::clamp(dx / l2, -1.0, 1.0)) : 0.0;
            // The arccosine alone cannot tell the two sides of the X axis apart; the sign of dy
            // does.
            if (dy < 0) {
                yaw = -yaw;
            }
            Matrix3D m;
            m.Make_Identity();
            m.Rotate_Z(float(yaw));
            m.Rotate_X(float(pitch));
            R250RandomClass& random = Particle_Random();
            const double pp = Type->PositionPerturbationCoefficient;
            const double mp = Type->MovementPerturbationCoefficient;
            const double vp = Type->VelocityPerturbationCoefficient;
            ParticleTypeClass* const held = Held_Type(Type);
            double prev = 0.0;
            for (int32_t i = 0; i < n; ++i) {
                // Runs from 0 to just short of 1: four dots stand at 0, 0.25, 0.5 and 0.75 of the
                // way, none at the target itself.
                const double step = double(i) / n;
                // The angle follows the distance travelled, not the dot's number, so more dots per
                // coordinate do not wind the helix tighter.
                const double a = l3 * step * Type->SpiralDeltaPerCoord;
                const Vector3 w = m.Transform_Point(Vector3(0.0f, float(Fast_Cos(a)), float(Fast_Sin(a))));
                const double ox = w.X * Type->SpiralRadius;
                const double oy = w.Y * Type->SpiralRadius;
                const double oz = w.Z * Type->SpiralRadius;
                const double u1 = Particle_Unit(random);
                const double u2 = Particle_Unit(random);
                const double u3 = Particle_Unit(random);
                const Coordinate on = Lerp_Coords(s, t, float(step));
                const Coordinate place(on.X + int32_t(ox + (u3 - 0.5) * pp), on.Y + int32_t(oy + (u2 - 0.5) * pp),
                                       on.Z + int32_t(oz + (u1 - 0.5) * pp));
                if (held == nullptr) {
                    continue;
                }
                ParticleClass* const dot = Spawn_Particle(place, place);
                if (dot == nullptr) {
                    continue;
                }
                const double q1 = Particle_Unit(random);
                const double q2 = Particle_Unit(random);
                const double q3 = Particle_Unit(random);
                // w points from the axis out to the dot, so dots drift outward, scattered a
                // little; the length is set to 1 because Speed carries the pace.
                dot->Direction = Scaled_To(TPoint3D<float>(float(w.X + (q3 - 0.5) * mp), float(w.Y + (q2 - 0.5) * mp),
                                                           float(w.Z + (q1 - 0.5) * mp)),
                                           1.0);
                // The previous dot's value feeds the next, so neighbours get related speeds. With
                // vp 2 and two draws of 0.9 the first gives 0.4, the second 0.8.
                double speed = (Particle_Unit(random) + prev - 0.5) * (vp * 0.5);
                speed = std::min(std::max(speed, -mp), vp);
                prev = speed;
                dot->Speed = float(speed + held->Velocity);
            }
        }
        if (Type->Laser && ParticleSystemRows.Rail_Laser != nullptr) {
            ParticleSystemRows.Rail_Laser(*this, s, t);
        }
        // Set even when no dot was made; otherwise an empty vector would start the helix and its
        // laser again next frame.
        IsDone = true;
    }
    for (int32_t i = 0; i < ParticleVector.Count(); ++i) {
        ParticleVector[i]->Behaviour_AI();
    }
    End_Finished();
}
