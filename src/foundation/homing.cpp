/*
 * Advances a homing projectile by one frame. With a target, Homing_Step moves by the incoming
 * velocity, then turns heading and pitch separately and lets Repitch rebuild the vector from the
 * speed and both angles, so a turn shows in the movement of the next call. With the null target
 * the turn comes before the move. The caller keeps position and velocity between frames, since
 * both are updated in place.
 */
#include "foundation/homing.h"

#include "foundation/fast_math.h"
#include "foundation/float_to_long.h"
#include "foundation/map_constants.h"

namespace {

constexpr DirStruct PitchClimb(0x2000);
constexpr DirStruct PitchLevel(0x4000);
constexpr DirStruct PitchDive(0x4800);

int32_t Round(double v)
{
    // Halves go away from zero, so 2.5 gives 3 and -2.5 gives -3, and opposite velocities move
    // equally far.
    return Float_To_Long(v < 0 ? v - 0.5 : v + 0.5);
}

double Horizontal(const TPoint3D<double>& v)
{
    return Fast_Sqrt(v.X * v.X + v.Y * v.Y);
}

DirStruct Heading_Of(const TPoint3D<double>& v)
{
    // Y is negated here and again where a velocity is rebuilt from a heading; the signs must agree
    // or the course would be mirrored.
    return DirStruct::From_Binary_Radians(Fast_Atan2(-v.Y, v.X));
}

DirStruct Pitch_Of(const TPoint3D<double>& v)
{
    return DirStruct::From_Binary_Radians(Fast_Atan2(v.Z, Horizontal(v)));
}

// Moves `angle` toward `wanted` by at most `rate`, the short way round.
DirStruct Turn_Toward(DirStruct angle, DirStruct wanted, int32_t rate)
{
    const int32_t diff = angle.Difference_To(wanted);
    // Landing on the wanted angle once it is within reach keeps the direction from swinging past
    // it and back.
    if ((diff < 0 ? -diff : diff) <= rate) {
        return wanted;
    }
    return DirStruct(diff > 0 ? angle.Raw + rate : angle.Raw - rate);
}

// Keeps the speed, sets heading and climb angle.
void Repitch(TPoint3D<double>& v, DirStruct heading_dir, DirStruct pitch)
{
    const double speed = Fast_Sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z);
    const double heading = heading_dir.Binary_Radians();
    const double elevation = pitch.Binary_Radians();
    const double flat = speed * Fast_Cos(elevation);
    v.X = flat * Fast_Cos(heading);
    v.Y = -flat * Fast_Sin(heading);
    v.Z = speed * Fast_Sin(elevation);
}

void Move(Coordinate& position, const TPoint3D<double>& v)
{
    position.X += Round(v.X);
    position.Y += Round(v.Y);
    position.Z += Round(v.Z);
}

TPoint3D<double> To_Double(const Coordinate& c)
{
    return TPoint3D<double>(c.X, c.Y, c.Z);
}

} // namespace

int32_t Homing_Step(Coordinate& position, TPoint3D<double>& velocity, const Coordinate& target, DirStruct rate,
                    bool target_is_aircraft, bool airburst, bool very_high, bool level,
                    const HomingGroundQuery& ground)
{
    const int32_t turn = rate.Raw;

    if (target == Coordinate()) {
        Repitch(velocity, Heading_Of(velocity), Turn_Toward(Pitch_Of(velocity), PitchClimb, turn));
        Move(position, velocity);
        return Round(Fast_Sqrt(velocity.X * velocity.X + velocity.Y * velocity.Y + velocity.Z * velocity.Z));
    }

    Move(position, velocity);
    // Measured after the move but before the 18-unit height correction below, so the returned
    // distance leaves that correction out.
    const Coordinate d = target - position;
    const TPoint3D<double> dd = To_Double(d);

    // Heading: rebuild the horizontal velocity at the new heading, same speed.
    const DirStruct heading = Turn_Toward(Heading_Of(velocity), Heading_Of(dd), turn);
    const double flat = Horizontal(velocity);
    const double h = heading.Binary_Radians();
    velocity.X = flat * Fast_Cos(h);
    velocity.Y = -flat * Fast_Sin(h);

    DirStruct pitch = Pitch_Of(velocity);
    if (!level) {
        const double distance_2d = Horizontal(dd);
        const double near = (very_high ? 6 : 3) * 256.0;
        // True for a turn up to 383: 383 >> 7 is 2 and (2 + 1) >> 1 is 1, while 384 gives 2.
        const bool slow_turner = ((turn >> 7) + 1) >> 1 <= 1; // rate in whole 256ths
        if (target_is_aircraft || (!airburst && distance_2d <= near) || slow_turner) {
            // A turn of 512 allows 384 here; the added 256 leaves some pitch change even at a rate
            // of 0.
            pitch = Turn_Toward(pitch, Pitch_Of(dd), (turn + 256) / 2);
        } else {
            // Follow the ground at a cruising height that grows with distance.
            Coordinate ahead = position;
            ahead.X += Float_To_Long(velocity.X * 6.0);
            ahead.Y += Float_To_Long(velocity.Y * 6.0);
            ahead.Z += Float_To_Long(velocity.Z * 6.0);
            int32_t ground_height = 0;
            if (ground) {
                const HomingGround g = ground(ahead);
                ground_height = g.Height + (g.Bridge ? BridgeHeight : 0);
            }
            int32_t cells = d.Length() / 256;
            const int32_t max_levels = (airburst || very_high) ? 10 : 5;
            if (cells > max_levels) {
                cells = max_levels;
            }
            // Negative when the projectile is below its cruising height, which is one LevelHeight
            // per whole cell of distance, up to the limit, above the ground ahead.
            const int32_t off = position.Z - cells * LevelHeight - ground_height;
            // The dead band is wider than the 18-unit step, so a correction cannot overshoot: an
            // offset of 21 becomes 3.
            if (off < -20) {
                position.Z += 18;
            } else if (off > 20) {
                position.Z -= 18;
            }
            DirStruct wanted = PitchLevel;
            if (off < -LevelHeight / 2) {
                wanted = PitchClimb;
            } else if (off > LevelHeight / 2) {
                wanted = PitchDive;
            }
            pitch = Turn_Toward(pitch, wanted, turn / 2);
        }
    }
    Repitch(velocity, heading, pitch);

    return Coordinate(d.X, d.Y, airburst ? 0 : d.Z / 4).Length();
}
