/*
 * Carries one particle from birth to its end mark: construction, the per-frame behaviour and
 * movement steps, drawing, and the save record. Behaviour_AI picks a step by the type's
 * BehavesLike; for smoke and fire that step only prepares Drift, Speed or FireStep, and Coord_AI
 * then turns them into a new Coord, so for a flame to move by its newest step the behaviour must
 * run first. Railgun dots and sparks move inside their behaviour step and have no coordinate step.
 * IsToDelete is only a mark: the step that sets it may still finish its work, and nothing here
 * destroys the particle.
 */
#include "objects/effects/particle.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "app/globals.h"
#include "display/drawing_surface.h"
#include "display/tactical.h"
#include "foundation/countdown.h"
#include "foundation/dir_struct.h"
#include "foundation/fast_math.h"
#include "game/game_loop.h"
#include "game/logic.h"
#include "graphics/blit/convert.h"
#include "graphics/shape/shape.h"
#include "graphics/surface/dsurface.h"
#include "graphics/surface/ddraw_setup.h"
#include "graphics/surface/ring_buffer.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "net/session/session_data.h"
#include "objects/core/detach.h"
#include "objects/core/save_stream.h"
#include "objects/core/swizzle.h"
#include "objects/effects/particle_random.h"
#include "objects/effects/particle_system.h"
#include "rules/particle_type.h"
#include "rules/rules.h"
#include "scenario/scenario.h"
#include "ui/options.h"

bool ParticlesIgnoreFog = false;

bool Particles_Ignore_Fog()
{
#ifdef NDEBUG
    return false;
#else
    return ParticlesIgnoreFog && Session.Type == GAME_NORMAL;
#endif
}

namespace {

// Smoke's wind steps by wind direction, 0 north and then clockwise.
constexpr std::array<int32_t, 8> SMOKE_WIND_X = {0, 2, 2, 2, 0, -2, -2, -2};
// Read with the same index as the X table: index 2 gives (2, 0) and index 3 gives (2, 2), so a
// diagonal wind carries smoke further than a straight one.
constexpr std::array<int32_t, 8> SMOKE_WIND_Y = {-2, -2, 0, 2, 2, 2, 0, -2};

constexpr int32_t DRIFT_LIMIT = 5;

// The drawing flags of a shape particle.
constexpr uint32_t SHAPE_DRAW_FLAGS = 0x2800 | 0xE00;

// Save passes a const particle and Load a mutable one through this single list, so the written and
// the read order cannot drift apart. Adding, dropping or moving a field changes the record's
// layout.
template <class Stream, class Particle>
void Particle_Fields(Stream& stream, Particle& p)
{
    // The fold over the comma operator runs left to right, so the argument order is the stream
    // order.
    const auto all = [&stream](auto&... fields) { (Transfer(stream, fields), ...); };
    all(p.Type, p.Color.Red, p.Color.Green, p.Color.Blue, p.ColorIndex, p.ColorProgress, p.Drift.X, p.Drift.Y,
        p.Drift.Z, p.GasVelocity.X, p.GasVelocity.Y, p.GasVelocity.Z, p.Speed, p.TargetCoord.X, p.TargetCoord.Y,
        p.TargetCoord.Z, p.SpawnCoord.X, p.SpawnCoord.Y, p.SpawnCoord.Z, p.FireStep.X, p.FireStep.Y, p.FireStep.Z,
        p.Direction.X, p.Direction.Y, p.Direction.Z, p.Position.X, p.Position.Y, p.Position.Z, p.System,
        p.LifeLeft, p.DamageCountdown, p.StateAdvance, p.State, p.Translucency, p.IsToDelete);
}

int32_t Wind_Index()
{
    const int32_t k = Rules != nullptr ? Rules->WindDirection : 0;
    // The remainder takes the sign of the dividend, so a negative direction needs the second step:
    // -1 gives -1, then 7; 10 gives 2. The result is a valid index into the eight-entry wind
    // tables.
    return ((k % 8) + 8) % 8;
}

TPoint3D<float> Normalised(const TPoint3D<float>& v)
{
    const double length = Fast_Sqrt(double(v.X) * v.X + double(v.Y) * v.Y + double(v.Z) * v.Z);
    // A spawn equal to its target gives a zero vector; it comes back unchanged instead of being
    // divided by zero, and the particle then has no direction.
    if (length == 0.0) {
        return v;
    }
    return {float(v.X / length), float(v.Y / length), float(v.Z / length)};
}

// The object's cell chain a fire particle burns: the deck's when it is over
// a bridge deck, else the ground's.
ObjectClass* Burning_Chain(const Coordinate& at)
{
    CellClass* const cell = TheMap.Cell_At_Coord(at);
    if (cell == nullptr) {
        return nullptr;
    }
    // The deck lies four levels above the cell's own. With Level 2 the limit is (2 + 4) * 104 =
    // 624: a flame at 624 burns the deck's objects, one at 623 those on the ground.
    if ((cell->Flags2 & CELL2_BRIDGE_DECK) != 0 && at.Z >= (cell->Level + 4) * ParticleClass::LEVEL_HEIGHT) {
        return cell->AltObject;
    }
    return cell->FirstObject;
}

}  // namespace

ParticleClass::ParticleClass()
    : Type(nullptr)
    , Color()
    , ColorIndex(0)
    , ColorProgress(0.0)
    , Drift()
    , GasVelocity(0.0f, 0.0f, -1.0f)
    , Speed(0.0f)
    , TargetCoord()
    , SpawnCoord()
    , FireStep()
    , Direction()
    , Position()
    , System(nullptr)
    , LifeLeft(0)
    , DamageCountdown(0)
    , StateAdvance(0)
    , State(0)
    , Translucency(0)
    , IsToDelete(false)
{
    // The placing constructor delegates to this one, so it must not add the particle to the list
    // again.
    ParticleList.Add(this);
}

ParticleClass::ParticleClass(ParticleTypeClass* type, const Coordinate& spawn, const Coordinate& target,
                             ParticleSystemClass* system)
    : ParticleClass()
{
    // Step_State uses the ID as its phase, so particles made together with different IDs need not
    // change state on the same frames.
    Create_ID();
    Type = type;
    TargetCoord = target;
    SpawnCoord = spawn;
    Direction = {float(target.X - spawn.X), float(target.Y - spawn.Y), float(target.Z - spawn.Z)};
    // Keeps the fractions that the integer Coord drops. It starts from the spawn as given, before
    // the raise to the ground below, and only Railgun_AI moves it on.
    Position = {float(spawn.X), float(spawn.Y), float(spawn.Z)};
    System = system;
    // Everything below reads the type. Without one the particle stays off the map with a life of
    // 0, already marked for its end.
    if (Type == nullptr) {
        IsToDelete = true;
        return;
    }
    Speed = Type->Velocity;
    StateAdvance = Type->StateAIAdvance;
    State = Type->StartStateAI;
    Translucency = uint8_t(Type->Translucency & 0xFF);

    R250RandomClass& random = Particle_Random();
    if (Type->BehavesLike == PARTICLE_BEHAVIOUR_SMOKE) {
        // The signed remainder lies between -1 and 1, so puffs of one type do not all climb at the
        // same rate.
        Speed += float(int32_t(random()) % 2);
    }
    DamageCountdown = int16_t(Type->MaxDC);
    // The bound spreads the life above MaxEC: with MaxEC 50 a railgun dot gets 50 to 59 frames,
    // other particles 50 to 99.
    const int32_t bound = Type->BehavesLike == PARTICLE_BEHAVIOUR_RAILGUN ? 10 : Particle_Modulus(Type->MaxEC);
    // A life of 0 or less ends the particle after its first frame.
    LifeLeft = uint16_t(std::clamp(int64_t(Type->MaxEC) + Random_Abs(random, bound), int64_t(0), int64_t(0xFFFF)));

    Coordinate place = spawn;
    const int32_t ground = TheMap.Get_Height_At(spawn);
    if (place.Z <= ground) {
        place.Z = ground;
    }
    Set_Coord(place);
    // With a length of 1, Direction carries only the aim, and Speed alone sets how far a flame or
    // a railgun dot goes in a frame.
    Direction = Normalised(Direction);

    // Fits the state changes to the flight time, so that the states up to FinalDamageState span
    // the way to the target. A flight of 1000 along X at Speed 20 takes 50 frames; with
    // FinalDamageState 4 there are 5 states, and the pacing becomes 50 / 5 + 1 = 11. Fire_AI reads
    // this pacing; smoke and gas use the type's own.
    if (Type->Normalized) {
        const float sx = float(std::abs(int32_t(Direction.X * Speed)));
        const float sy = float(std::abs(int32_t(Direction.Y * Speed)));
        // Stands when both horizontal steps truncate to 0, as in a vertical flight; it also keeps
        // the divisions below away from zero. Otherwise the axis that arrives first decides.
        float frames = 9999.0f;
        if (sx > 0.000001f) {
            frames = float(std::abs(spawn.X - target.X)) / sx;
        }
        if (sy > 0.000001f && float(std::abs(spawn.Y - target.Y)) / sy < frames) {
            frames = float(std::abs(spawn.Y - target.Y)) / sy;
        }
        // The rules keep FinalDamageState at 0 or more; a negative one here
        // (a hand-made type) counts as 0.
        const int32_t states = std::max<int32_t>(Type->FinalDamageState, 0) + 1;
        StateAdvance = int32_t(frames / float(states) + 1.0f);
    }

    if (Type->ColorList.Count() > 0) {
        const RGBClass& a = Type->StartColor1;
        const RGBClass& b = Type->StartColor2;
        const bool black = a.Red == 0 && a.Green == 0 && a.Blue == 0 && b.Red == 0 && b.Green == 0 && b.Blue == 0;
        // Two black start colours count as none set, and the list's first entry is used. The
        // random draw is made only in the other case, so the type's colours decide how many
        // numbers are taken from the shared generator.
        Color = black ? Type->ColorList[0] : RGBClass(a, b, float(Particle_Unit(random)));
    }
    Place_On_Map(place, 0);
}

ParticleClass::~ParticleClass()
{
    // Leaving the map and detaching come first, while the type and the list entry are still in
    // place.
    Remove_From_Map();
    Detach_This_From_All(this, true);
    Type = nullptr;
    ParticleList.Delete(this);
}

ObjectTypeClass* ParticleClass::Get_Type() const
{
    return Type;
}

const Cell* ParticleClass::Occupy_List(bool) const
{
    // The single entry is the end marker, so the list is empty. It is static because the caller
    // keeps a pointer to it after the return.
    static const Cell none[] = {Cell(0x7FFF, 0x7FFF)};
    return none;
}

bool ParticleClass::Step_State(int32_t pacing)
{
    const int64_t id = ID;
    // Life drops by one a frame, so n rises by one and the state steps once every d frames. With
    // pacing 3, ID 6 steps every 3 frames and ID 7 every 4. A life drawn above MaxEC makes the
    // bracket negative, which the remainder test still handles.
    const int64_t n = id + (int64_t(Type->MaxEC) - int64_t(LifeLeft));
    int64_t d = (id & 1) + pacing;
    // Reached by an even ID with pacing 0 or an odd ID with pacing -1; the remainder below would
    // otherwise divide by zero.
    if (d == 0) {
        d = 1;
    }
    if (n % d != 0) {
        return false;
    }
    ++State;
    return true;
}

void ParticleClass::Behaviour_AI()
{
    // The behaviour runs before the life is counted down, so Step_State sees this frame's life. A
    // particle without a type does nothing but still ages.
    if (Type != nullptr) {
        switch (Type->BehavesLike) {
        case PARTICLE_BEHAVIOUR_GAS:
            Gas_AI();
            break;
        case PARTICLE_BEHAVIOUR_SMOKE:
            Smoke_AI();
            break;
        case PARTICLE_BEHAVIOUR_FIRE:
            Fire_AI();
            break;
        case PARTICLE_BEHAVIOUR_SPARK:
            Spark_AI();
            break;
        case PARTICLE_BEHAVIOUR_RAILGUN:
            Railgun_AI();
            break;
        default:
            break;
        }
    }
    // The life is never taken below 0: a particle made with none ends now.
    if (LifeLeft <= 1) {
        LifeLeft = 0;
        IsToDelete = true;
    } else {
        // A life of 3 gives three behaviour steps: 3 to 2, 2 to 1, and the mark on the third.
        --LifeLeft;
    }
}

void ParticleClass::Coord_AI()
{
    if (Type == nullptr) {
        return;
    }
    switch (Type->BehavesLike) {
    case PARTICLE_BEHAVIOUR_GAS:
        Gas_Coord_AI();
        break;
    case PARTICLE_BEHAVIOUR_SMOKE:
        Smoke_Coord_AI();
        break;
    case PARTICLE_BEHAVIOUR_FIRE:
        Fire_Coord_AI();
        break;
    // Sparks and railgun dots have already moved in their behaviour step; moving them here would
    // count the frame twice.
    default:
        break;
    }
}

void ParticleClass::Smoke_AI()
{
    R250RandomClass& random = Particle_Random();
    // The drift changes on odd frames only; on even frames Smoke_Coord_AI applies the last one
    // again.
    if ((GameFrame & 1) != 0) {
        Drift_Change(random, 3, Drift);
        // Cleared so that the climb comes from Speed alone.
        Drift.Z = 0;
    }
    // Unlike gas, smoke does not start its states over: without DeleteOnStateLimit it holds the
    // end state until its life runs out.
    if (State < Type->EndStateAI) {
        Step_State(Type->StateAIAdvance);
        if (State == Type->EndStateAI && Type->DeleteOnStateLimit) {
            IsToDelete = true;
        }
    }
    // Slows only while above 3, and the last cut may go below it: 3.5 with a Deacc of 1 becomes
    // 2.5 and stays there.
    if (Speed > 3.0f) {
        Speed -= Type->Deacc;
    }
}

void ParticleClass::Fire_AI()
{
    if (Speed <= 0.0f) {
        Speed = 0.0f;
        IsToDelete = true;
        return;
    }
    R250RandomClass& random = Particle_Random();
    // One factor for all three axes changes the length of the step but not the aim. A remainder of
    // 7 gives 1.04: a Speed of 20 straight along X makes a step of 20.8, cut to 20.
    const double f = 1.0 + 0.02 * (double(int32_t(random()) % 10) - 5.0);
    FireStep = {int32_t(Direction.X * f * Speed), int32_t(Direction.Y * f * Speed), int32_t(Direction.Z * f * Speed)};

    if (State < Type->EndStateAI) {
        if (Step_State(StateAdvance)) {
            if (State == int32_t(Type->Translucent25State)) {
                Translucency = 25;
            }
            if (State == int32_t(Type->Translucent50State)) {
                Translucency = 50;
            }
        }
        if (State == Type->EndStateAI && Type->DeleteOnStateLimit) {
            IsToDelete = true;
            return;
        }
    }
    // Taken off after FireStep was set, so this frame's step still has the old speed. If the speed
    // reaches 0 here, Fire_Coord_AI holds the flame in place and the next behaviour step marks it.
    Speed -= Type->Deacc;
    DamageCountdown = int16_t(DamageCountdown - 1);
    // Burns once every MaxDC frames. A flame's state never goes back, so past FinalDamageState it
    // does no more harm and the countdown need not be refilled.
    if (DamageCountdown != 0 || Type->Damage == 0 || State > Type->FinalDamageState) {
        return;
    }
    DamageCountdown = int16_t(Type->MaxDC);
    // The object that owns the system is spared by its own flames; without a system nobody is.
    const ObjectClass* const owner = System != nullptr ? System->Owner : nullptr;
    const Coordinate centre = Center_Coord();
    for (ObjectClass* object = Burning_Chain(centre); object != nullptr;) {
        // Read before the damage, which may destroy the object or take it out of the chain.
        ObjectClass* const next = object->Next;
        if (object->Strength > 0 && object->IsActive && object != owner) {
            const Coordinate at = object->Coord;
            const double dx = centre.X - at.X;
            const double dy = centre.Y - at.Y;
            const double dz = centre.Z - at.Z;
            const int32_t distance = int32_t(Fast_Sqrt(dx * dx + dy * dy + dz * dz));
            int32_t damage = Type->Damage;
            // The distance includes the height difference and is passed as a tenth: 256 away
            // counts as 25.
            object->Take_Damage(damage, distance / 10, Type->Warhead, nullptr, false, false);
        }
        object = next;
    }
}

void ParticleClass::Railgun_AI()
{
    R250RandomClass& random = Particle_Random();
    // The step uses the speed from before the jitter, so this frame's draw shows in the next
    // frame's step. A draw of 0.7 adds 0.02.
    const float s = Speed;
    Speed += float((Particle_Unit(random) - 0.5) * 0.1);
    Position = {Position.X + Direction.X * s, Position.Y + Direction.Y * s, Position.Z + Direction.Z * s};
    // Coord is cut from Position each time rather than added to, so slow dots still advance: steps
    // of 0.4 reach 1 on the third frame.
    Set_Coord(Coordinate(int32_t(Position.X), int32_t(Position.Y), int32_t(Position.Z)));
    Color_AI();
}

void ParticleClass::Color_AI()
{
    R250RandomClass& random = Particle_Random();
    ColorProgress += Type->ColorSpeed + Particle_Unit(random) * 0.05;
    if (ColorProgress > 1.0) {
        // Count - 2 is where the last pair starts. With 4 colours the index stops at 2 and the
        // progress stays at 1, which shows the fourth colour. An empty list also ends in the
        // holding branch.
        if (ColorIndex < Type->ColorList.Count() - 2) {
            ++ColorIndex;
            ColorProgress = 0.0;
        } else {
            ColorProgress = 1.0;
        }
    }
}

void ParticleClass::Smoke_Coord_AI()
{
    const Coordinate p = Coord;
    const int32_t w = Type->WindEffect;
    const int32_t k = Wind_Index();
    // Wind pushes on every frame, scaled by WindEffect: direction 2 with an effect of 3 moves the
    // puff 6 along X. Speed is the climb, cut to whole units.
    const Coordinate n(p.X + SMOKE_WIND_X[k] * w + Drift.X, p.Y + SMOKE_WIND_Y[k] * w + Drift.Y,
                       p.Z + int32_t(Speed) + Drift.Z);
    const CellClass* const cell = TheMap.Cell_At_Coord(p);
    if (cell != nullptr && (cell->Flags2 & CELL2_BRIDGE_DECK) != 0) {
        const int32_t deck = TheMap.Get_Height_At(p) + BRIDGE_HEIGHT;
        // Smoke under a deck ends on coming within 2.5 levels, 260 units, of it, and does not make
        // the move. Smoke that starts at or above the deck passes.
        if (p.Z < deck && double(n.Z) >= deck - 2.5 * LEVEL_HEIGHT) {
            IsToDelete = true;
            return;
        }
    }
    Set_Coord(n);
}

void ParticleClass::Fire_Coord_AI()
{
    const Coordinate p = Coord;
    if (Speed <= 0.0f) {
        Set_Coord(p);
        return;
    }
    const Coordinate n(p.X + FireStep.X, p.Y + FireStep.Y, p.Z + FireStep.Z);
    // The ground at both ends is compared, not the flame's own height, so rising ground ends a
    // flame above it too. The last move is still made.
    if (TheMap.Get_Height_At(n) > TheMap.Get_Height_At(p)) {
        IsToDelete = true;
    }
    Set_Coord(n);
}

RGBClass ParticleClass::Pixel_Color() const
{
    const int32_t count = Type != nullptr ? Type->ColorList.Count() : 0;
    // Also guards the read of entry ColorIndex + 1 below.
    if (count < 2 || ColorIndex < 0 || ColorIndex + 1 >= count) {
        return Color;
    }
    // The particle's own colour stands in for entry 0, so a random start colour fades into entry
    // 1.
    const RGBClass c1 = ColorIndex == 0 ? Color : Type->ColorList[ColorIndex];
    const RGBClass& c2 = Type->ColorList[ColorIndex + 1];
    const auto blend = [this](uint8_t a, uint8_t b) {
        // Going from 100 to 200 at a progress of 0.25 gives 50 + 75 = 125.
        return uint8_t(int32_t(b * ColorProgress + a * (1.0 - ColorProgress)));
    };
    return RGBClass(blend(c1.Red, c2.Red), blend(c1.Green, c2.Green), blend(c1.Blue, c2.Blue));
}

int32_t ParticleClass::Get_Shape_Frame() const
{
    if (Type == nullptr) {
        return 0;
    }
    switch (Type->BehavesLike) {
    case PARTICLE_BEHAVIOUR_GAS:
    case PARTICLE_BEHAVIOUR_SMOKE:
        return State;
    case PARTICLE_BEHAVIOUR_FIRE: {
        const int32_t dir = Direction8_Of_Points(Tactical::Coord_To_Pixel(SpawnCoord),
                                                 Tactical::Coord_To_Pixel(TargetCoord));
        const int32_t end = Type->EndStateAI;
        // Opposite directions share a strip of EndStateAI frames, so eight directions need four
        // strips. Direction 6 with an end state of 20 and State 5 gives 2 * 20 + 5 = 45. The
        // direction is measured on screen, not on the map.
        return (dir & 3) * end + State;
    }
    default:
        return 0;
    }
}

void ParticleClass::Draw_It(const Point2D& point, const TRect<int32_t>& clip)
{
    if (Type == nullptr || LastFramesPerSecond < Detail_Rate_Threshold()) {
        return;
    }
    const int32_t behaviour = Type->BehavesLike;
    const bool pixel = behaviour == PARTICLE_BEHAVIOUR_SPARK || behaviour == PARTICLE_BEHAVIOUR_RAILGUN;
    // The lowest detail drops smoke and sparks; fire, gas and railgun dots are still drawn.
    if (Options.DetailLevel == 0 && (behaviour == PARTICLE_BEHAVIOUR_SMOKE || behaviour == PARTICLE_BEHAVIOUR_SPARK)) {
        return;
    }
    if (Scen != nullptr && Scen->Special.IsFogOfWar && MainWindow != nullptr && !Particles_Ignore_Fog() &&
        TheMap.Is_Fogged(Coord)) {
        return;
    }
    if (DrawingSurface == nullptr) {
        return;
    }
    if (pixel) {
        // The dot is written straight to the surface, so it has to be clipped here; the right and
        // bottom edges are outside.
        if (point.X < clip.X || point.Y < clip.Y || point.X >= clip.X + clip.Width ||
            point.Y >= clip.Y + clip.Height) {
            return;
        }
        // Without the view's rings the dot is lit neutrally and never hidden.
        int32_t alpha = ABufferClass::NEUTRAL;
        if (const uint16_t* const a = Ring_Cursor(ABuffer, point.X, point.Y)) {
            alpha = *a;
        }
        if (alpha == 0) {
            return;
        }
        if (const uint16_t* const z = Ring_Cursor(ZBuffer, point.X, point.Y)) {
            const int32_t depth = int32_t(uint16_t(ZBuffer->DepthBase + ZBuffer->Area.Y - point.Y)) -
                                  Tactical::Z_To_Pixels(Coord.Z) - 50;
            // A smaller depth is nearer: at an equal or greater depth than the stored one, the dot
            // is hidden.
            if (depth >= int32_t(*z)) {
                return;
            }
        }
        RGBClass color = Pixel_Color();
        // Darkens in 128ths: a channel of 200 at alpha 64 becomes 100. From 127 up the colour is
        // left as it is.
        if (alpha < 127) {
            color = RGBClass(uint8_t((color.Red * alpha) >> 7), uint8_t((color.Green * alpha) >> 7),
                             uint8_t((color.Blue * alpha) >> 7));
        }
        DrawingSurface->Put_Pixel(point, DSurface::Pack_RGB(color.Red, color.Green, color.Blue));
        return;
    }
    const ShapeFile* const image = Get_Image();
    if (image == nullptr) {
        return;
    }
    uint32_t flags = SHAPE_DRAW_FLAGS;
    // At other detail levels fire and smoke keep their translucency value but are drawn without
    // it.
    if (Options.DetailLevel == 2) {
        if (Translucency == 25) {
            flags |= 2;
        } else if (Translucency == 50) {
            flags |= 4;
        } else if (int8_t(Translucency) >= 75) {
            flags |= 6;
        }
    }
    const TRect<int> window(clip.X, clip.Y, clip.Width, clip.Height);
    Draw_Shape_Frame(DrawingSurface, AnimDrawer, image, Get_Shape_Frame(), &point, &window, ShapeFlags(flags), nullptr,
                     -15 - Tactical::Z_To_Pixels(Get_Z()), 2, 1000, nullptr, 0, 0, 0);
}

HRESULT ParticleClass::Save(IStream* stream, int32_t clear_dirty)
{
    SaveStream out(stream);
    Save_Object(out, clear_dirty != 0);
    Particle_Fields(out, std::as_const(*this));
    return out.Result();
}

HRESULT ParticleClass::Load(IStream* stream)
{
    LoadStream in(stream);
    // Marks where this record's fix-ups begin, so the search below ignores those of objects loaded
    // earlier.
    const int32_t requests = SwizzleManager.Requests.Count();
    const HRESULT result = Load_Record(in, [&]() {
        Particle_Fields(in, *this);
        // Checked first so that a failed read reports its own error and not the missing type's.
        if (FAILED(in.Result())) {
            return in.Result();
        }
        // Every particle has a type: a record without one is damaged.
        for (int32_t i = requests; i < SwizzleManager.Requests.Count(); ++i) {
            // The pointer itself is resolved later and cannot be tested yet; a pending request
            // that targets Type shows that the record named one.
            if (SwizzleManager.Requests[i].Pointer == static_cast<void*>(&Type)) {
                return S_OK;
            }
        }
        return E_FAIL;
    });
    // A failed load may leave these fields half read, so the pointers are cleared and the object
    // is made inactive.
    if (FAILED(result)) {
        Type = nullptr;
        System = nullptr;
        IsActive = false;
    }
    return result;
}
