/*
 * Runs particle systems, objects that hold a list of particles, step them each frame and retire
 * themselves when finished. AI picks the step for the type's behaviour; the smoke, gas and fire
 * steps here move the particles and clear out ended ones, and smoke and fire also spawn new ones.
 * Un_Init merely raises IsDone: the object leaves the map once it is done and its list is empty.
 * Gas shares one system, GasCloudSystem, which Make_Gas_Cloud has to create before any gas can be
 * released. Random draws come from the scenario's generator, so their number and order affect
 * everything drawn later.
 */
#include "objects/effects/particle_system.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "app/globals.h"
#include "display/spotlight.h"
#include "foundation/countdown.h"
#include "foundation/crc.h"
#include "foundation/dir_struct.h"
#include "foundation/fast_math.h"
#include "foundation/text_ops.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "objects/core/detach.h"
#include "objects/core/foot.h"
#include "objects/core/save_stream.h"
#include "objects/core/swizzle.h"
#include "objects/core/techno.h"
#include "objects/effects/particle.h"
#include "objects/effects/particle_random.h"
#include "rules/particle_system_type.h"
#include "rules/particle_type.h"
#include "scenario/scenario.h"

// Null until Make_Gas_Cloud finds its type, and null again after Gas_Cloud_Forget, so each user
// tests it first.
ParticleSystemClass* GasCloudSystem = nullptr;

R250RandomClass& Particle_Random()
{
    // Particles live only in a scenario; the stand-in keeps a hand-made one
    // from reading a null scenario.
    static R250RandomClass none;
    return Scen != nullptr ? Scen->RandomNumber : none;
}

namespace {

// The fire stream's sideways step at right angles to it, clockwise.
constexpr std::array<int32_t, 8> FIRE_SIDE_X = {1, 1, 0, -1, -1, -1, 0, 1};
// Read at the same index as FIRE_SIDE_X: index 0 steps by (1, 0), index 2 by (0, 1). Diagonals
// step on both axes.
constexpr std::array<int32_t, 8> FIRE_SIDE_Y = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int32_t RIPPLE_COUNT = 500;

// The wave ripple: 500 steps of a sine of amplitude 12.
const std::array<int16_t, RIPPLE_COUNT>& Ripple()
{
    static const std::array<int16_t, RIPPLE_COUNT> table = [] {
        std::array<int16_t, RIPPLE_COUNT> values{};
        for (int32_t i = 0; i < RIPPLE_COUNT; ++i) {
            // The cast cuts toward zero, so the 0.49 rounds positive values to the nearest but
            // shortens negative ones: the crest is 12 and the trough -11.
            values[size_t(i)] = int16_t(Fast_Sin(i * 0.125) * 12.0 + 0.49);
        }
        return values;
    }();
    return table;
}

// int(value) for a frame modulus: a value below 1 (or past the integers)
// counts as 1.
int32_t Interval_Modulus(float value)
{
    // Written as a negated test so that a NaN also ends up as 1.
    if (!(value >= 1.0f)) {
        return 1;
    }
    // 2147483520 is the largest float below 2^31; converting anything above it would overflow.
    return value >= 2147483520.0f ? INT32_MAX : int32_t(value);
}

// An index outside the registry, negative ones included, gives null, which callers take as no
// particle.
ParticleTypeClass* Particle_Type(int32_t index)
{
    return index >= 0 && index < ParticleTypeRegistry.Count() ? ParticleTypeRegistry[index] : nullptr;
}

// Save and Load both go through this one list, so the order written is the order read. Adding or
// moving a field changes the record. The particles are not part of it and follow separately.
template <class Stream, class System>
void System_Fields(Stream& stream, System& s)
{
    const auto all = [&stream](auto&... fields) { (Transfer(stream, fields), ...); };
    all(s.Type, s.OwnerOffset.X, s.OwnerOffset.Y, s.OwnerOffset.Z, s.TargetCoord.X, s.TargetCoord.Y,
        s.TargetCoord.Z, s.Owner, s.Target, s.SpawnInterval, s.FramesLeft, s.SparkFramesLeft, s.LightLevel, s.IsDone,
        s.IsRandomDirection);
}

// The object must not be null; callers test the optional pointers first.
int32_t Id_Of(AbstractClass* object)
{
    return static_cast<IRTTITypeInfo*>(object)->Fetch_ID();
}

}  // namespace

// The other constructor delegates here, so a system joins ParticleSystemList exactly once however
// it is made. The destructor takes it out again.
ParticleSystemClass::ParticleSystemClass()
    : Type(nullptr)
    , OwnerOffset()
    , ParticleVector()
    , TargetCoord()
    , Owner(nullptr)
    , Target(nullptr)
    , SpawnInterval(0.0f)
    , FramesLeft(0)
    , SparkFramesLeft(0)
    , LightLevel(0)
    , IsDone(false)
    , IsRandomDirection(false)
{
    ParticleVector.Set_Growth_Step(GROWTH_STEP);
    ParticleSystemList.Add(this);
}

// The aim point comes from `target` if there is one, otherwise from `target_coord`. An owner
// overrides `target` as the object in Target: a techno owner supplies its own, and any other owner
// leaves it null.
ParticleSystemClass::ParticleSystemClass(ParticleSystemTypeClass* type, const Coordinate& at,
                                         AbstractClass* target, ObjectClass* owner, const Coordinate& target_coord)
    : ParticleSystemClass()
{
    Create_ID();
    Type = type;
    LightLevel = 29;
    if (Type != nullptr) {
        // Held as a float because smoke lengthens the interval by fractions of a frame.
        SpawnInterval = float(Type->SpawnFrames);
        FramesLeft = Type->Lifetime;
        SparkFramesLeft = Type->SparkSpawnFrames;
    }
    if (target != nullptr) {
        TargetCoord = target->Center_Coord();
        if (target->Get_RTTI() == RTTI_CELL) {
            const CellClass* const cell = TheMap.Cell_At_Coord(TargetCoord);
            // A cell with a bridge deck is aimed at on deck level instead of at the ground
            // beneath.
            if (cell != nullptr && (cell->Flags2 & CELL2_BRIDGE_DECK) != 0) {
                TargetCoord.Z += BRIDGE_HEIGHT;
            }
        }
    } else {
        TargetCoord = target_coord;
    }
    if (owner != nullptr) {
        Owner = owner;
        if (owner->IsTechno) {
            Target = static_cast<TechnoClass*>(owner)->Target;
        }
    } else {
        Target = target;
    }
    if (Type == nullptr) {
        // With no type there is nothing to run, so the first AI call can retire the system.
        IsDone = true;
    }
    Place_On_Map(at, 0);
    if (Owner != nullptr) {
        const Coordinate centre = Owner->Center_Coord();
        // Taken after placing, since it needs the final Coord. With the owner's centre at (1000,
        // 1000, 0) and the system at (1100, 1000, 50) it is (100, 0, 50), which Smoke_AI adds back
        // to the moved centre.
        OwnerOffset = Coordinate(Coord.X - centre.X, Coord.Y - centre.Y, Coord.Z - centre.Z);
    }
}

ParticleSystemClass::~ParticleSystemClass()
{
    // Other objects let go of the system while its members are still whole.
    Detach_This_From_All(this, true);
    Remove_From_Map();
    // Each particle's own detach would look for it in the vector.
    const DynamicVectorClass<ParticleClass*> particles = ParticleVector;
    ParticleVector.Clear();
    for (int32_t i = 0; i < particles.Count(); ++i) {
        delete particles[i];
    }
    Type = nullptr;
    ParticleSystemList.Delete(this);
}

ObjectTypeClass* ParticleSystemClass::Get_Type() const
{
    return Type;
}

bool ParticleSystemClass::Is_Inactive() const
{
    return IsDone && ParticleVector.Count() == 0;
}

// Ends the system softly: smoke and fire stop spawning, while live particles play out. Calling it
// again changes nothing, and AI does the actual removal.
void ParticleSystemClass::Un_Init()
{
    IsDone = true;
}

// Drops every pointer held here to an object that is going away. A lost particle leaves the
// vector, and a lost type makes AI skip the behaviour step.
void ParticleSystemClass::Detach(AbstractClass* target, bool all)
{
    ObjectClass::Detach(target, all);
    if (target == nullptr) {
        return;
    }
    if (target->Get_RTTI() == RTTI_PARTICLE) {
        // Particles mostly end from the back.
        for (int32_t i = ParticleVector.Count() - 1; i >= 0; --i) {
            if (static_cast<AbstractClass*>(ParticleVector[i]) == target) {
                ParticleVector.Delete(i);
                break;
            }
        }
    }
    if (static_cast<const AbstractClass*>(Type) == target) {
        Type = nullptr;
    }
    if (Target == target) {
        Target = nullptr;
    }
    if (static_cast<AbstractClass*>(Owner) == target) {
        // A system does not outlive its owner as a source: it stops, and its remaining particles
        // run out.
        IsDone = true;
        Owner = nullptr;
    }
}

// Ids go in by vector order, so the same particles in another order give another sum. The random
// place chosen by Spawn_Particle_Shuffled is thereby checked as well.
void ParticleSystemClass::Compute_CRC(CRCAccumulator& crc) const
{
    ObjectClass::Compute_CRC(crc);
    for (int32_t i = 0; i < ParticleVector.Count(); ++i) {
        crc.Add_Long(Id_Of(ParticleVector[i]));
    }
    if (Owner != nullptr) {
        crc.Add_Long(Id_Of(Owner));
    }
    if (Target != nullptr) {
        crc.Add_Long(Id_Of(Target));
    }
    // The raw bits are added, so even the smallest difference in the float shows.
    crc.Add_Long(std::bit_cast<int32_t>(SpawnInterval));
    crc.Add_Long(FramesLeft);
}

ParticleClass* ParticleSystemClass::Append(ParticleClass* particle)
{
    ParticleVector.Add(particle);
    return particle;
}

// Gives null when the type is gone or its HoldsWhat names no registered particle type.
ParticleClass* ParticleSystemClass::Spawn_Particle(const Coordinate& from, const Coordinate& to)
{
    ParticleTypeClass* const held = Type != nullptr ? Particle_Type(Type->HoldsWhat) : nullptr;
    if (held == nullptr) {
        return nullptr;
    }
    return Append(new ParticleClass(held, from, to, this));
}

ParticleClass* ParticleSystemClass::Spawn_Particle_Of_Type(ParticleTypeClass* type, const Coordinate& at)
{
    if (type == nullptr) {
        return nullptr;
    }
    // The particle is listed here but gets no system pointer, unlike one from Spawn_Particle.
    return Append(new ParticleClass(type, at, Coordinate(), nullptr));
}

// A window of 0 or less would leave a particle on the map that no system
// drives or ends: nothing is made then.
ParticleClass* ParticleSystemClass::Spawn_Particle_Shuffled(const Coordinate& from, const Coordinate& to,
                                                            int32_t window)
{
    if (window <= 0) {
        return nullptr;
    }
    ParticleClass* const particle = Spawn_Particle(from, to);
    if (particle == nullptr) {
        return nullptr;
    }
    const int32_t n = ParticleVector.Count();
    // The shifting below assumes that the new particle stands last.
    if (n == 0 || ParticleVector[n - 1] != particle) {
        return particle;
    }
    // The new particle moves r places toward the front. With 7 particles, a window of 4 and r = 2,
    // entries 4 and 5 move to 5 and 6 and the new one lands at 4. Capping by n keeps the place
    // from going below 0.
    const int32_t r = Random_Abs(Particle_Random(), std::min(n, window));
    for (int32_t i = n - 1; i > n - 1 - r; --i) {
        ParticleVector[i] = ParticleVector[i - 1];
    }
    ParticleVector[n - 1 - r] = particle;
    return particle;
}

bool ParticleSystemClass::Remove_Particle(int32_t index)
{
    if (index < 0 || index >= ParticleVector.Count()) {
        return false;
    }
    ParticleClass* const particle = ParticleVector[index];
    particle->Un_Init();
    // Un_Init may already have taken the particle out through Detach. Without this second look,
    // its neighbour would be deleted from the list instead.
    if (index < ParticleVector.Count() && ParticleVector[index] == particle) {
        ParticleVector.Delete(index);
    }
    return true;
}

void ParticleSystemClass::Remove_All_Particles()
{
    for (int32_t i = ParticleVector.Count() - 1; i >= 0; --i) {
        // One removal may shorten the list by more than one, so the index is pulled back to the
        // current last entry. On an empty list it becomes -1, which Remove_Particle refuses.
        Remove_Particle(std::min(i, ParticleVector.Count() - 1));
    }
}

void ParticleSystemClass::End_Finished()
{
    // Walking from the back means a removal shifts only entries already visited.
    for (int32_t i = ParticleVector.Count() - 1; i >= 0; --i) {
        if (i < ParticleVector.Count() && ParticleVector[i]->IsToDelete) {
            Remove_Particle(i);
        }
    }
}

// Moves each living particle and replaces each ended one by its type's NextParticle, if any: by
// two when `split` is set, otherwise by one. Replacements go to the end while the walk runs toward
// the front, so they are not moved in the same pass.
void ParticleSystemClass::Finish_Or_Move(bool split)
{
    R250RandomClass& random = Particle_Random();
    for (int32_t i = ParticleVector.Count() - 1; i >= 0; --i) {
        if (i >= ParticleVector.Count()) {
            continue;
        }
        ParticleClass* const particle = ParticleVector[i];
        if (!particle->IsToDelete) {
            particle->Coord_AI();
            continue;
        }
        const ParticleTypeClass* const type = particle->Type;
        ParticleTypeClass* const next = type != nullptr ? Particle_Type(type->NextParticle) : nullptr;
        if (next != nullptr) {
            const Coordinate p = particle->Coord;
            if (split) {
                const int32_t k = type->Radius >> 3;
                const int32_t modulus = Particle_Modulus(k);
                // Pushes the offset out by k on its own side, with 0 counted as negative. For a
                // Radius of 80, k is 10: 4 becomes 14, 0 becomes -10 and -4 becomes -14, so a twin
                // is at least 10 away on both axes.
                const auto away = [k](int32_t d) { return d > 0 ? d + k : d - k; };
                const int32_t dx = away(int32_t(random()) % modulus);
                const int32_t dy = away(int32_t(random()) % modulus);
                // The twins use the same offset with opposite signs and so stand on opposite sides
                // of the old particle.
                for (const int32_t sign : {1, -1}) {
                    ParticleClass* const twin =
                        Append(new ParticleClass(next, Coordinate(p.X + sign * dx, p.Y + sign * dy, p.Z), Coordinate(),
                                                 nullptr));
                    twin->Speed = particle->Speed;
                    twin->Translucency = particle->Translucency;
                    // Drawn for each twin separately; about five in six come out 25 higher in
                    // translucency than the old particle.
                    if (int32_t(random()) % 6 != 0) {
                        twin->Translucency = uint8_t(particle->Translucency + 25);
                    }
                }
            } else {
                const Coordinate& offset = type->NextParticleOffset;
                ParticleClass* const successor = Append(new ParticleClass(
                    next, Coordinate(p.X + offset.X, p.Y + offset.Y, p.Z + offset.Z), Coordinate(), nullptr));
                successor->Speed = particle->Speed;
                // The drift is handed on so that gas keeps its course from one stage to the next.
                successor->Drift = particle->Drift;
            }
        }
        // Looked up by pointer, because the list has changed since i was read.
        Remove_Particle(ParticleVector.ID(particle));
    }
}

void ParticleSystemClass::AI()
{
    if (Type != nullptr) {
        switch (Type->BehavesLike) {
        case PARTICLE_SYSTEM_BEHAVIOUR_SMOKE:
            Smoke_AI();
            break;
        case PARTICLE_SYSTEM_BEHAVIOUR_GAS:
            Gas_AI();
            break;
        case PARTICLE_SYSTEM_BEHAVIOUR_FIRE:
            Fire_AI();
            break;
        case PARTICLE_SYSTEM_BEHAVIOUR_SPARK:
            Spark_AI();
            break;
        case PARTICLE_SYSTEM_BEHAVIOUR_RAILGUN:
            Railgun_AI();
            break;
        default:
            break;
        }
    }
    --FramesLeft;
    // Only an exact 0 ends the system. A Lifetime of 1 ends it on the first call, while 0 goes
    // straight to -1 and sets no limit.
    if (FramesLeft == 0) {
        Un_Init();
    }
    // Clearing IsActive keeps the system from being queued twice. It is handed to DeadObjects
    // rather than deleted here, inside its own method.
    if (IsActive && IsDone && ParticleVector.Count() == 0) {
        Remove_From_Map();
        IsActive = false;
        DeadObjects.Add(this);
    }
}

// Follows the owner, steps the particles, then spawns at a widening interval until the cutoff ends
// the system.
void ParticleSystemClass::Smoke_AI()
{
    // A system owned by a building stays where it was placed.
    if (Owner != nullptr && Owner->IsObject && Owner->Get_RTTI() != RTTI_BUILDING) {
        const Coordinate centre = Owner->Center_Coord();
        Set_Coord(Coordinate(centre.X + OwnerOffset.X, centre.Y + OwnerOffset.Y, centre.Z + OwnerOffset.Z));
    }
    for (int32_t i = 0; i < ParticleVector.Count(); ++i) {
        ParticleVector[i]->Behaviour_AI();
    }
    Finish_Or_Move(true);

    const bool in_tube = Owner != nullptr && Owner->IsFoot && static_cast<FootClass*>(Owner)->TubeIndex >= 0;
    // The interval is cut to whole frames: 3.7 spawns on frames divisible by 3. An owner inside a
    // tube holds back new smoke, but the particles already out go on.
    if (!IsDone && IsActive && GameFrame % Interval_Modulus(SpawnInterval) == 0 && !in_tube) {
        ParticleTypeClass* const held = Particle_Type(Type->HoldsWhat);
        if (held != nullptr) {
            R250RandomClass& random = Particle_Random();
            const int32_t modulus = Particle_Modulus(Type->SpawnRadius + 1);
            // The signed cast lets the remainder be negative, so the puffs spread to both sides of
            // the system.
            const int32_t r1 = int32_t(random()) % modulus;
            const int32_t r2 = int32_t(random()) % modulus;
            const Coordinate from(Coord.X + r1, Coord.Y + r2, Coord.Z + 10);
            ParticleClass* const particle = Append(new ParticleClass(held, from, TargetCoord, this));
            if (SpawnInterval > Type->SpawnTranslucencyCutoff) {
                particle->Translucency = uint8_t(particle->Translucency + 25);
            }
            // Later puffs start slower: an interval grown from 2 to 12 takes 3.5 off the speed,
            // with 2 as the floor.
            particle->Speed -= (SpawnInterval - float(Type->SpawnFrames)) * 0.35f;
            if (particle->Speed < 2.0f) {
                particle->Speed = 2.0f;
            }
        }
    }
    // Grows every frame, whether or not a puff was made. From 2, with a Slowdown of 0.1 and a
    // cutoff of 5, the smoke ends after about 30 frames.
    SpawnInterval += Type->Slowdown;
    if (SpawnInterval > Type->SpawnCutoff) {
        IsDone = true;
    }
}

// Spawns nothing itself; gas enters through Warhead_Particle and Release_Vein_Gas. An ended
// particle gets a single successor.
void ParticleSystemClass::Gas_AI()
{
    for (int32_t i = ParticleVector.Count() - 1; i >= 0; --i) {
        ParticleVector[i]->Behaviour_AI();
    }
    Finish_Or_Move(false);
}

// Moves the particles directly and only removes the ended ones, so fire leaves no successors. Then
// it re-aims while the owner turns and adds to the stream.
void ParticleSystemClass::Fire_AI()
{
    for (int32_t i = ParticleVector.Count() - 1; i >= 0; --i) {
        ParticleVector[i]->Behaviour_AI();
        ParticleVector[i]->Coord_AI();
    }
    End_Finished();

    TechnoClass* const techno =
        Owner != nullptr && Owner->IsTechno && Owner->IsActive ? static_cast<TechnoClass*>(Owner) : nullptr;
    if (techno == nullptr) {
        // A stream without an active techno behind it stops, and the IsDone test below then
        // returns before any spawning.
        Un_Init();
    }
    bool turned = false;
    if (techno != nullptr && techno->Target != nullptr && techno->BodyFacing.Is_Turning()) {
        const Coordinate q = techno->Coord;
        const Coordinate aim = techno->Target->Center_Coord();
        const double dx = aim.X - q.X;
        const double dy = aim.Y - q.Y;
        const double dz = aim.Z - q.Z;
        const int32_t d = int32_t(Fast_Sqrt(dx * dx + dy * dy + dz * dz));
        // Turns the facing into an angle with 0 along +X. A raw facing of 0 gives about pi/2, and
        // since the sine is subtracted from Y, the aim lies toward lower Y.
        const double a =
            (int32_t(int16_t(techno->BodyFacing.Current().Get_Raw())) - 0x3FFF) * -9.587672516830327e-05;
        // While turning, the stream points where the body faces, as far off as the target is but
        // level with the techno.
        TargetCoord = Coordinate(int32_t(q.X + Fast_Cos(a) * d), int32_t(q.Y - Fast_Sin(a) * d), q.Z);
        Set_Coord(techno->Fire_Coord(0));
        turned = true;
    }
    if (IsDone) {
        return;
    }
    const int32_t frame = GameFrame;
    // A turning owner also spawns on every third frame, so that the sweeping stream does not tear
    // open.
    if (frame % Particle_Modulus(Type->SpawnFrames) != 0 && !(frame % 3 == 0 && turned)) {
        return;
    }
    // Widened so that the squares of long distances do not overflow 32 bits.
    const int64_t dx = TargetCoord.X - Coord.X;
    const int64_t dy = TargetCoord.Y - Coord.Y;
    const int64_t dz = TargetCoord.Z - Coord.Z;
    const double distance = Fast_Sqrt(double(dx * dx + dy * dy + dz * dz));
    const double m = distance < 200.0 ? 3.0 : 1.0;
    // The double remainder keeps the index from going negative. A crest of 12 sways the aim by 48,
    // or by 16 when the target is nearer than 200.
    const int32_t s = int32_t(12 * Ripple()[size_t(((frame % RIPPLE_COUNT) + RIPPLE_COUNT) % RIPPLE_COUNT)] / (3.0 * m));
    const int32_t dir = Direction8_Of_Points(Point2D(Coord.X, Coord.Y), Point2D(TargetCoord.X, TargetCoord.Y)) & 7;
    // Only the aim point sways, at right angles to the stream; the start stays at the system.
    const Coordinate aim(TargetCoord.X + FIRE_SIDE_X[size_t(dir)] * s, TargetCoord.Y + FIRE_SIDE_Y[size_t(dir)] * s,
                         TargetCoord.Z);
    Spawn_Particle_Shuffled(Coordinate(Coord.X, Coord.Y, Coord.Z + 1), aim, 4);
}

void ParticleSystemClass::Draw_It(const Point2D&, const TRect<int32_t>&)
{
    if (Type == nullptr || !Type->OneFrameLight || Type->LightSize <= 0 || ParticleVector.Count() == 0) {
        return;
    }
    // The light grows with the number of particles but stays between 0.4 and 1 of its size. With a
    // cap of 50, 10 particles give 0.2, raised to 0.4, so a LightSize of 100 becomes 40. Without a
    // cap it is full size.
    const double share = Type->ParticleCap > 0 ? double(ParticleVector.Count()) / Type->ParticleCap : 1.0;
    const double f = std::clamp(share, 0.4, 1.0);
    // Made, drawn once and let go: the light only looks.
    SpotLightClass light(Coord, int32_t(f * Type->LightSize));
    light.Age = LightLevel;
    light.Draw();
}

// Writes the object part, the fields, the particle count and then one pointer per particle; Load
// depends on exactly this order.
HRESULT ParticleSystemClass::Save(IStream* stream, int32_t clear_dirty)
{
    SaveStream out(stream);
    Save_Object(out, clear_dirty != 0);
    System_Fields(out, std::as_const(*this));
    out.Write(ParticleVector.Count());
    for (int32_t i = 0; i < ParticleVector.Count() && SUCCEEDED(out.Result()); ++i) {
        out.Write_Pointer(ParticleVector[i]);
    }
    return out.Result();
}

HRESULT ParticleSystemClass::Load(IStream* stream)
{
    LoadStream in(stream);
    // Remembered so that the search below sees only the pointer requests made by this load.
    const int32_t requests = SwizzleManager.Requests.Count();
    ParticleVector.Clear();
    ParticleVector.Set_Growth_Step(GROWTH_STEP);
    const HRESULT result = Load_Record(in, [&]() {
        System_Fields(in, *this);
        bool typed = false;
        for (int32_t i = requests; i < SwizzleManager.Requests.Count(); ++i) {
            // Type is not yet a usable pointer here, so the sign of a type is a queued fix-up for
            // its address. A record without one is refused.
            typed = typed || SwizzleManager.Requests[i].Pointer == static_cast<void*>(&Type);
        }
        int32_t count = 0;
        // The count is checked against a limit before any storage is sized by it.
        if (FAILED(in.Result()) || FAILED(in.Read_Count(count, Records_Left(stream, MAX_SAVED_PARTICLES, 4)))) {
            return in.Result();
        }
        if (!typed) {
            return E_FAIL;
        }
        // The storage is sized once: the fix-ups point into it.
        if (count > 0 && !ParticleVector.Resize(count)) {
            return E_OUTOFMEMORY;
        }
        for (int32_t i = 0; i < count; ++i) {
            // Placeholders give every slot an address that its fix-up can fill in later.
            ParticleVector.Add(nullptr);
        }
        // A system holds no null particle: its steps would walk into it.
        for (int32_t i = 0; i < count && SUCCEEDED(in.Result()); ++i) {
            int32_t key = 0;
            if (FAILED(in.Read(key)) || key == 0) {
                return FAILED(in.Result()) ? in.Result() : E_FAIL;
            }
            in.Read_Pointer_Key(key, ParticleVector[i]);
        }
        return in.Result();
    });
    if (FAILED(result)) {
        // A failed load must leave no placeholder or unresolved pointer behind for later steps to
        // follow.
        ParticleVector.Clear();
        Type = nullptr;
        Owner = nullptr;
        Target = nullptr;
        IsActive = false;
    }
    return result;
}

// Does nothing if the cloud already exists, and leaves it null if no type has the name.
void Make_Gas_Cloud()
{
    if (GasCloudSystem != nullptr) {
        return;
    }
    for (int32_t i = 0; i < ParticleSystemTypeRegistry.Count(); ++i) {
        ParticleSystemTypeClass* const type = ParticleSystemTypeRegistry[i];
        if (type != nullptr && text_ops::Equal(type->IniName, "GasCloudSys", true)) {
            const int32_t xy = ParticleSystemClass::GAS_CLOUD_XY;
            // The cloud has no owner or target, and its own place does not matter to the gas,
            // which is given a position as it is spawned.
            GasCloudSystem = new ParticleSystemClass(type, Coordinate(xy, xy, 0), nullptr, nullptr, Coordinate());
            return;
        }
    }
}

// Only empties the cloud; the system itself remains for further gas.
void Delete_Gas_Cloud()
{
    if (GasCloudSystem != nullptr) {
        GasCloudSystem->Remove_All_Particles();
    }
}

void Warhead_Particle(ParticleSystemTypeClass& type, const Coordinate& at)
{
    if (type.BehavesLike == PARTICLE_SYSTEM_BEHAVIOUR_GAS) {
        if (GasCloudSystem != nullptr) {
            // The particle is the one held by the cloud's own type; `type` only decides that the
            // gas goes there.
            GasCloudSystem->Spawn_Particle(at, at);
        }
        return;
    }
    // No pointer is kept: the system retires itself through AI.
    auto* const system = new ParticleSystemClass(&type, at, nullptr, nullptr, Coordinate());
    system->Spawn_Particle(at, at);
}

// Without this, later gas would be added to a system that no longer exists.
void Gas_Cloud_Forget(AbstractClass* object, bool)
{
    if (GasCloudSystem != nullptr && static_cast<AbstractClass*>(GasCloudSystem) == object) {
        GasCloudSystem = nullptr;
    }
}

ParticleClass* Release_Vein_Gas(const Coordinate& centre)
{
    ParticleTypeClass* type = nullptr;
    for (int32_t i = 0; i < ParticleTypeRegistry.Count() && type == nullptr; ++i) {
        if (ParticleTypeRegistry[i] != nullptr && text_ops::Equal(ParticleTypeRegistry[i]->IniName, "GasCloudM1", true)) {
            type = ParticleTypeRegistry[i];
        }
    }
    if (GasCloudSystem == nullptr || type == nullptr) {
        return nullptr;
    }
    // The start is 400 above the map's height at that spot; the Z passed in is not used directly.
    const Coordinate at(centre.X, centre.Y, TheMap.Get_Height_At(centre) + 400);
    ParticleClass* const gas = GasCloudSystem->Spawn_Particle_Of_Type(type, at);
    const double a = Particle_Unit(Particle_Random()) * 2.0 * 3.141592653589793;
    // A random level direction of length 8, cut to whole numbers, plus 12 upward: 45 degrees gives
    // (5, 5, 12). A part above 5 is outside the range of Drift_Change, which clamps it at its
    // first change.
    gas->Drift = {int32_t(8.0 * Fast_Cos(a)), int32_t(8.0 * Fast_Sin(a)), 12};
    return gas;
}

// A system whose type is gone does not count as gas.
bool Particle_System_Survives_Resize(const ParticleSystemClass& system)
{
    return system.Type != nullptr && system.Type->BehavesLike == PARTICLE_SYSTEM_BEHAVIOUR_GAS;
}
