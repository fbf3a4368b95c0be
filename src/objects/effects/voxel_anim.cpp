/*
 * Runs a voxel piece from launch to end. Create makes one unless VoxelAnimList is full, and the
 * constructor picks the start motion with Throw or Launch_Meteor and submits the piece to Logic.
 * Each AI call then counts Duration down, steps the bounce state and copies its position to the
 * object; once the count is out, Expire makes the final effects and calls Un_Init. The draws made
 * here come from Scen->RandomNumber, so adding, dropping or reordering one shifts the draws that
 * follow.
 */
#include "objects/effects/voxel_anim.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>
#include <utility>

#include "ai/house.h"
#include "app/globals.h"
#include "display/drawing_surface.h"
#include "display/tactical.h"
#include "foundation/crc.h"
#include "foundation/countdown.h"
#include "foundation/random.h"
#include "game/audio/voc.h"
#include "game/layer_type.h"
#include "game/logic.h"
#include "graphics/blit/convert.h"
#include "graphics/shape/shape.h"
#include "graphics/surface/bsurface.h"
#include "graphics/voxel/slope_matrices.h"
#include "graphics/voxel/vox_lib.h"
#include "graphics/voxel/voxel_render.h"
#include "map/cell.h"
#include "map/cell_step.h"
#include "map/land_type.h"
#include "map/map.h"
#include "map/objects/overlay.h"
#include "objects/core/detach.h"
#include "objects/core/game_flags.h"
#include "objects/core/save_stream.h"
#include "objects/core/swizzle.h"
#include "objects/effects/anim.h"
#include "objects/effects/combat.h"
#include "objects/effects/combat_rows.h"
#include "objects/effects/particle_system.h"
#include "rules/rules.h"
#include "rules/voxel_anim_type.h"
#include "scenario/scenario.h"

// Choices of the piece's end:
// - Over water (and not high) the piece splashes and goes: no spawned
//   pieces, no resource.
// - Resource seeding puts the resource of overlay 127 into the cells
//   through CellClass::Place_Xelorite: an empty cell that may hold it gets
//   a new field of one stage (the placement draws which of its first 12
//   overlays); a cell already holding resource grows by a drawn step of 0
//   or 1. The placement redraws each cell it changes.
// - The trailer is made at the bounce position as it is: the state is kept
//   in leptons, so no height conversion applies.
// - Contact hits need a warhead; without one the piece hurts nothing.

VoxelAnimStepRows VoxelAnimRows;

namespace {


constexpr uint32_t EFFECT_FLAGS = 0x600;
constexpr uint32_t EXPLOSION_FLAGS = 0x2600;
constexpr int32_t EXPIRE_Z_ADJUST = -30;
// Pieces leave the explosion this far above the centre of their place.
constexpr int32_t THROW_LIFT = 10;
// The resource overlay whose type seeding puts down.
constexpr int32_t SEED_OVERLAY = 127;
// Chances of a barrel's debris and particle system, in hundredths.
constexpr int32_t BARREL_DEBRIS_CHANCE = 15;
constexpr int32_t BARREL_PARTICLE_CHANCE = 25;
// Shadow and body blits, and the body of a "Translucent" type.
constexpr uint32_t SHADOW_BLIT = 0x2001;
constexpr uint32_t BODY_BLIT = 0x2800;
constexpr uint32_t TRANSLUCENT_BODY_BLIT = 0x2804;
constexpr int32_t FULL_BRIGHTNESS = 1000;

// Cuts toward zero, so -2.7 gives -2. The self-comparison is false only for NaN, which gives 0;
// the clamp keeps huge values in range, because converting them directly to int32_t would be
// undefined.
int32_t Truncated(double value)
{
    if (!(value == value)) {
        return 0;
    }
    return int32_t(std::clamp(std::trunc(value), -2147483647.0, 2147483647.0));
}

// The one field list behind both Save and Load, so the order of the visits is the layout of the
// record. A const piece selects the const bounce base, which lets Save use the same list.
template <class Piece, class Visit>
void Piece_Fields(Piece& p, Visit&& visit)
{
    using Bounce = std::conditional_t<std::is_const_v<Piece>, const BounceClass, BounceClass>;
    Bounce_Fields(static_cast<Bounce&>(p), visit);
    visit(p.ReservedWord);
    visit(p.Type);
    visit(p.AttachedSystem);
    visit(p.OwnerHouse);
    visit(p.IsToRemove);
    visit(p.IsInvisible);
    visit(p.Duration);
}

// An object enters the checksum by its ID, since a pointer's value differs from run to run. Null
// counts as -1.
int32_t Id_Of(const AbstractClass* object)
{
    return object != nullptr ? const_cast<AbstractClass*>(object)->Fetch_ID() : -1;
}

}  // namespace

int32_t Voxel_Modulus(double value)
{
    // Written as a negation so that NaN also ends up as 1. The result is at least 1, which keeps
    // it usable as a modulus: 0.5 gives 1 and 7.9 gives 7.
    if (!(value >= 1.0)) {
        return 1;
    }
    return value >= 2147483647.0 ? 2147483647 : int32_t(value);
}

std::vector<RowOwner> Voxel_Anim_Missing_Rows()
{
    std::vector<RowOwner> missing;
    return missing;
}

// Also runs first for the placing constructor, so every piece is in VoxelAnimList and has
// initialised sound handles before anything else happens to it. The bounce state gets its values
// later, from Init or from the record.
VoxelAnimClass::VoxelAnimClass()
    : ReservedWord(-1)
    , Type(nullptr)
    , AttachedSystem(nullptr)
    , OwnerHouse(nullptr)
    , IsToRemove(false)
    , IsInvisible(false)
    , Duration(0)
{
    AudioHandle_Init(KeptSound);
    AudioHandle_Init(SecondSound);
    VoxelAnimList.Add(this);
}

VoxelAnimClass::VoxelAnimClass(VoxelAnimTypeClass* type, const Coordinate& coord, HouseClass* owner)
    : VoxelAnimClass()
{
    Type = type;
    OwnerHouse = owner;
    Create_ID();
    IsActive = true;
    if (Type == nullptr || Scen == nullptr) {
        // Nothing to fly: it goes at its first step.
        IsToRemove = true;
        // Submitted even without a type or scenario, because AI is what sees IsToRemove and calls
        // Un_Init.
        Logic.Submit(this);
        return;
    }
    // Set before the launch, since Launch_Meteor shortens it and works out the starting point from
    // it.
    Duration = Type->Duration;
    if (Type->IsMeteor) {
        Launch_Meteor(coord);
    } else {
        Throw(coord);
    }
    // It flies (and ends) even where the map would not take it.
    Logic.Submit(this);
    if (Type->StartSound != -1) {
        VocClass::Play_At(Type->StartSound, coord, KeptSound);
    } else {
        AudioHandle_Stop(KeptSound);
    }
    AudioHandle_Stop(SecondSound);
    if (Type->AttachedSystem != nullptr && VoxelAnimRows.Attach_System != nullptr) {
        AttachedSystem = VoxelAnimRows.Attach_System(*Type->AttachedSystem, coord, *this);
    }
}

VoxelAnimClass::~VoxelAnimClass()
{
    // Other objects drop their pointers to the piece first, while its members are still whole.
    Detach_This_From_All(this, true);
    VoxelAnimList.Delete(this);
    if (AttachedSystem != nullptr) {
        // The field is emptied before Un_Init, so whatever runs during that call finds no attached
        // system here.
        ParticleSystemClass* const system = std::exchange(AttachedSystem, nullptr);
        system->Un_Init();
    }
    // Inside a destructor this call runs this class's own Remove_From_Map. That leaves Logic too,
    // but the direct removal below is still needed for when GameActive is false.
    if (GameActive) {
        Remove_From_Map();
    }
    Logic.Remove(this);
    AudioHandle_Stop(KeptSound);
    AudioHandle_Stop(SecondSound);
    Type = nullptr;
}

VoxelAnimClass* VoxelAnimClass::Create(VoxelAnimTypeClass* type, const Coordinate& coord, HouseClass* owner)
{
    // With LIST_CAP at 1024, a piece is still made at a count of 1023 and refused at 1024. The
    // public constructor makes no such check.
    if (type == nullptr || VoxelAnimList.Count() >= LIST_CAP) {
        return nullptr;
    }
    return new VoxelAnimClass(type, coord, owner);
}

void VoxelAnimClass::Delete_All()
{
    // The destructor takes the piece out of the list, so index 0 holds a new piece each time round
    // and the loop ends.
    while (VoxelAnimList.Count() > 0) {
        delete VoxelAnimList[0];
    }
}

void VoxelAnimClass::Throw(const Coordinate& coord)
{
    // Placed before the centre is read, so the flight starts from where the piece really stands.
    Place_On_Map(coord, 0);
    Coordinate centre = Center_Coord();
    centre.Z += THROW_LIFT;
    R250RandomClass& random = Scen->RandomNumber;
    const VoxelAnimTypeClass& t = *Type;
    // With a MaxXYVel of 10 the modulus is 20, the draw gives 0 to 19 and the speed runs from -10
    // to 9.
    const int32_t n = Voxel_Modulus(2.0 * t.MaxXYVel);
    const float x = float(Random_Abs(random, n) - t.MaxXYVel);
    const float y = float(Random_Abs(random, n) - t.MaxXYVel);
    // With MinZVel 5 and MaxZVel 15 the modulus is 11, so the speed is 5 to 15 with both ends
    // included. Each draw has its own statement, because as arguments of one call their order
    // would not be fixed.
    const float z = float(Random_Abs(random, Voxel_Modulus(t.MaxZVel - t.MinZVel + 1.0)) + t.MinZVel);
    const double k = t.MaxAngularVelocity - t.MinAngularVelocity + 1.0;
    const double angular = Random_Abs(random, Voxel_Modulus(k)) + t.MinAngularVelocity;
    BounceClass::Init(centre, t.Elasticity, GRAVITY, 0.0, Vector3(x, y, z), angular);
}

void VoxelAnimClass::Launch_Meteor(const Coordinate& coord)
{
    R250RandomClass& random = Scen->RandomNumber;
    const VoxelAnimTypeClass& t = *Type;
    const int32_t n = Voxel_Modulus(2.0 * t.MaxXYVel);
    float x = float(Random_Abs(random, n) - t.MaxXYVel);
    float y = float(Random_Abs(random, n) - t.MaxXYVel);
    // Always toward increasing x + y.
    if (x < -y) {
        // Both signs turn together, which keeps the line of flight and reverses its direction:
        // (-6, 2) has -6 < -2 and becomes (6, -2).
        x = -x;
        y = -y;
    }
    const float z = float(t.MinZVel);
    Duration -= Random_Abs(random, 20);
    const double frames = Duration;
    // Works back from the goal along the velocity. With a goal X of 5000, a speed of 6 and 90
    // frames, the start is 5000 - 540 = 4460. This needs the shortened Duration and the final
    // signs of x and y.
    const Coordinate start(Truncated(coord.X - frames * x), Truncated(coord.Y - frames * y),
                           Truncated(coord.Z - frames * z));
    Place_On_Map(start, 0);
    // The start can lie where the map does not take the piece. It still needs its coordinate,
    // because Init reads the centre next.
    if (InLimbo) {
        Set_Coord(start);
    }
    const double k = t.MaxAngularVelocity - t.MinAngularVelocity + 1.0;
    const double angular = Random_Abs(random, Voxel_Modulus(k)) + t.MinAngularVelocity;
    BounceClass::Init(Center_Coord(), t.Elasticity, GRAVITY, 0.0, Vector3(x, y, z), angular);
}

void VoxelAnimClass::AI()
{
    // Every path that calls Un_Init returns straight after it, so no later step touches the piece.
    if (Type == nullptr || IsToRemove) {
        Un_Init();
        return;
    }
    if (Type->StartSound != -1) {
        VocClass::Play_Attached(Center_Coord(), KeptSound);
    }
    // Counted before the test, so a Duration of 3 flies on two calls and expires on the third.
    if (Duration > 0) {
        --Duration;
    }
    if (Duration > 0) {
        // Tests the game's frame and not the piece's age, so all pieces leave trailers on the same
        // frames.
        if (Type->TrailerAnim != nullptr && GameFrame % 2 == 0) {
            new AnimClass(Type->TrailerAnim, Get_Coord(), 1, 1, EFFECT_FLAGS, 0);
        }
        const int32_t result = BounceClass::AI();
        if (Type->IsMeteor) {
            // Makes up for gravity, so a meteor keeps the constant speed that Launch_Meteor
            // reckoned with and its path stays straight.
            Velocity.Z += float(Gravity);
        }
        if (result == BOUNCED) {
            Bounced();
        } else if (result == AT_REST) {
            // The test of Duration has already passed in this call, so Expire runs on the next
            // one. The same holds when Bounced sets it to 0.
            Duration = 0;
        }
        // Brings the object's coordinate up to the bounce position, which drawing and the splashes
        // in Expire also rely on.
        Set_Coord(Get_Coord());
        return;
    }
    Expire();
}

void VoxelAnimClass::Bounced()
{
    const Coordinate at = Get_Coord();
    CellClass* const cell = TheMap.Cell_At_Coord(at);
    if (cell != nullptr && cell->LandType == LAND_WATER) {
        // No bounce animation or hits on water; Expire makes the splash on the next step.
        Duration = 0;
        return;
    }
    if (Type->BounceAnim != nullptr) {
        new AnimClass(Type->BounceAnim, Center_Coord(), 0, 1, EFFECT_FLAGS, 0);
    }
    if (cell == nullptr || Type->Warhead == nullptr) {
        return;
    }
    // Collected first: a hit may take an object out of the chain.
    std::vector<ObjectClass*> hit;
    // Runs parallel to the hit list, so the distances are those from before any damage was dealt.
    std::vector<int32_t> reach;
    for (ObjectClass* object = cell->FirstObject; object != nullptr; object = object->Next) {
        const Coordinate there = object->Center_Coord();
        // The X and Y differences are added, not taken as a straight line: 30 and 40 give 70.
        // Height plays no part, and 64-bit values keep the subtraction from overflowing.
        const int64_t distance = std::abs(int64_t(there.X) - at.X) + std::abs(int64_t(there.Y) - at.Y);
        if (object != this && distance <= Type->DamageRadius) {
            hit.push_back(object);
            reach.push_back(int32_t(distance));
        }
    }
    for (size_t i = 0; i < hit.size(); ++i) {
        // An earlier hit in this loop may already have put this object out of play.
        if (!hit[i]->IsActive) {
            continue;
        }
        // A fresh copy for each object, so each hit starts from the type's full damage.
        int32_t damage = Type->Damage;
        hit[i]->Take_Damage(damage, Tactical::Z_To_Pixels(reach[i]), Type->Warhead, nullptr, false, false);
    }
}

void VoxelAnimClass::Expire()
{
    const Coordinate at = Get_Coord();
    CellClass* const cell = TheMap.Cell_At_Coord(at);
    const bool water = cell != nullptr && cell->LandType == LAND_WATER;
    // Exactly HIGH_ABOVE counts as high. Such a piece skips the splash over water and takes the
    // explosion path, but seeds nothing.
    const bool high = at.Z - TheMap.Get_Height_At(at) >= HIGH_ABOVE;
    if (water && !high) {
        if (Rules != nullptr) {
            const TypeList<AnimTypeClass*>& splashes = Rules->SplashList;
            if (Type->IsMeteor) {
                // A meteor uses the last entry of the splash list; other pieces use the first and
                // add the wake.
                if (splashes.Count() > 0 && splashes[splashes.Count() - 1] != nullptr) {
                    new AnimClass(splashes[splashes.Count() - 1], Coord + Coordinate(0, 0, 5), 0, 1, EFFECT_FLAGS,
                                  0);
                }
            } else {
                if (Rules->Wake != nullptr) {
                    new AnimClass(Rules->Wake, Coord, 0, 1, EFFECT_FLAGS, 0);
                }
                if (splashes.Count() > 0 && splashes[0] != nullptr) {
                    new AnimClass(splashes[0], Coord + Coordinate(0, 0, 10), 0, 1, EFFECT_FLAGS, 0);
                }
            }
        }
        Un_Init();
        return;
    }
    // Area damage and light hang on the expiry animation: a type without one ends with neither.
    if (Type->ExpireAnim != nullptr) {
        new AnimClass(Type->ExpireAnim, at, 0, 1, EXPLOSION_FLAGS, EXPIRE_Z_ADJUST);
        Combat_Damage_Area(at, Type->Damage, nullptr, Type->Warhead, true);
        Combat_Light(Type->Damage, Type->Warhead, at, false, 0);
    }
    if (Type->IsMeteor && Type->Spawns != nullptr && Type->SpawnCount > 0 && Scen != nullptr) {
        R250RandomClass& random = Scen->RandomNumber;
        // Two draws are added, so a SpawnCount of 3 gives 0 to 6 pieces, with 3 the likeliest.
        const int32_t first = random(0, Type->SpawnCount);
        const int32_t count = first + random(0, Type->SpawnCount);
        for (int32_t i = 0; i < count; ++i) {
            // Spawned pieces have no owner. Create returns null once the list is full, and the
            // rest are then simply not made.
            Create(Type->Spawns, at, nullptr);
        }
    }
    if (Type->IsXelorite && !high) {
        Seed_Xelorite();
    }
    Un_Init();
}

void VoxelAnimClass::Seed_Xelorite()
{
    const int32_t resource = OverlayClass::To_Xelorite_Type(SEED_OVERLAY);
    if (resource < 0 || Scen == nullptr) {
        return;
    }
    const Cell here = Cell_Of(Get_Coord());
    std::array<Cell, 8> cells;
    int32_t count = 0;
    // A meteor seeds only the eight neighbours and not the cell it came down in.
    if (Type->IsMeteor) {
        for (int32_t direction = 0; direction < 8; ++direction) {
            cells[count++] = Adjacent_Cell(here, direction);
        }
    } else {
        cells[count++] = here;
    }
    for (int32_t i = 0; i < count; ++i) {
        CellClass* const cell = TheMap[cells[i]];
        if (cell == nullptr) {
            continue;
        }
        if (cell->Get_Xelorite_Type() == -1) {
            // An empty cell takes no draw in this method, while one already holding resource takes
            // one even if it does not grow.
            cell->Place_Xelorite(resource, 1);
        } else if (const int32_t step = Scen->RandomNumber(0, 1); step > 0) {
            cell->Place_Xelorite(resource, step);
        }
    }
}

int32_t VoxelAnimClass::Get_Layer() const
{
    return LAYER_AIR;
}

ObjectTypeClass* VoxelAnimClass::Get_Type() const
{
    return Type;
}

const Cell* VoxelAnimClass::Occupy_List(bool) const
{
    return nullptr;
}

// Leaving the map also ends the piece's AI calls. The result is the object part's alone.
bool VoxelAnimClass::Remove_From_Map()
{
    const bool removed = ObjectClass::Remove_From_Map();
    Logic.Remove(this);
    return removed;
}

void VoxelAnimClass::Detach(AbstractClass* target, bool all)
{
    ObjectClass::Detach(target, all);
    if (target == nullptr) {
        return;
    }
    // Without this the destructor would call Un_Init on a system that is already gone.
    if (static_cast<AbstractClass*>(AttachedSystem) == target) {
        AttachedSystem = nullptr;
    }
    if (static_cast<AbstractClass*>(OwnerHouse) == target) {
        OwnerHouse = nullptr;
    }
}

void VoxelAnimClass::Draw_It(const Point2D& point, const TRect<int32_t>& clip)
{
    if (Type == nullptr) {
        return;
    }
    const Coordinate at = Get_Coord();
    if (Scen != nullptr && Scen->Special.IsFogOfWar && TheMap.Is_Fogged(at)) {
        return;
    }
    // The shadow falls on the ground under the piece, or one lepton above
    // a deck it flies over.
    const CellClass* const cell = TheMap.Cell_At_Coord(at);
    const int32_t ground = TheMap.Get_Height_At(at);
    int32_t shadow_z = ground;
    // With ground at 100, a piece at 516 or higher over a deck has its shadow at 517; a lower one
    // keeps it at 100.
    if (cell != nullptr && cell->Has_Bridge_Deck() != 0 && at.Z >= ground + HIGH_ABOVE) {
        shadow_z = ground + HIGH_ABOVE + 1;
    }
    const int32_t lift = Tactical::Z_To_Pixels(Coord.Z - shadow_z);
    const Point2D shadow(point.X, point.Y + lift);
    const VoxLibClass* const model = Type->MainVoxel.Voxel;
    if (IsInvisible || model == nullptr || PaletteDrawer == nullptr || DrawingSurface == nullptr) {
        return;
    }
    const TRect<int> window(clip.X, clip.Y, clip.Width, clip.Height);
    const Matrix3D turned = Get_Matrix();
    const Matrix3D view = Matrix3D_Identity_Copy();
    // Depth as the vehicles take it: higher is nearer.
    const auto blit = [&](uint32_t flags, int32_t raise, int32_t brightness, int32_t z) {
        TRect<int> rect;
        int x_offset = 0;
        int y_offset = 0;
        // The area and offsets come from what the sections have left in the shared voxel buffers,
        // so the drawing must come before this call.
        Voxel_Render(rect, x_offset, y_offset);
        Blitter* const blitter = PaletteDrawer->Select_Blitter(ShapeFlags(flags));
        if (blitter == nullptr) {
            return;
        }
        const Point2D position(shadow.X + x_offset, shadow.Y + raise + y_offset);
        Draw_Shape_Frame_With_Blitter(DrawingSurface, PaletteDrawer, &Voxel_Draw_Buffer(), &rect, &position,
                                      &window, nullptr, blitter, -Tactical::Z_To_Pixels(z), 0, brightness, 0);
    };
    Voxel_Buffers_Clear();
    for (uint32_t section = 0; section < model->SectionCount; ++section) {
        Voxel_Draw_Section_Shadow(*model, int32_t(section), 0, view, turned, Vector3(), nullptr, 0, 0);
    }
    blit(SHADOW_BLIT, -4 - lift, FULL_BRIGHTNESS, shadow_z);
    // Cleared again, or the shadow just drawn would be blitted along with the body.
    Voxel_Buffers_Clear();
    for (uint32_t section = 0; section < model->SectionCount; ++section) {
        Voxel_Draw_Section(*model, int32_t(section), 0, Matrix3D::Multiply(view, turned));
    }
    int32_t brightness = cell != nullptr ? cell->Intensity : FULL_BRIGHTNESS;
    // Only owned pieces and resource chunks take the cell's light; ownerless debris shows at full
    // brightness even in a dark cell.
    if (OwnerHouse == nullptr && !Type->IsXelorite) {
        brightness = FULL_BRIGHTNESS;
    }
    blit(Type->Translucent ? TRANSLUCENT_BODY_BLIT : BODY_BLIT, -2 - lift, brightness, Coord.Z);
}

void VoxelAnimClass::Compute_CRC(CRCAccumulator& crc) const
{
    ObjectClass::Compute_CRC(crc);
    crc.Add_Long(ReservedWord);
    crc.Add_Long(Id_Of(Type));
    // An absent system adds no value at all, whereas an absent owner adds -1.
    if (AttachedSystem != nullptr) {
        crc.Add_Long(Id_Of(AttachedSystem));
    }
    crc.Add_Long(Id_Of(OwnerHouse));
    crc.Add_Bool(IsToRemove);
    crc.Add_Bool(IsInvisible);
    crc.Add_Long(Duration);
}

HRESULT VoxelAnimClass::Save(IStream* stream, int32_t clear_dirty)
{
    SaveStream out(stream);
    // The object part goes first, and Load reads it back in the same order.
    Save_Object(out, clear_dirty != 0);
    Piece_Fields(std::as_const(*this), [&out](const auto& field) { Transfer(out, field); });
    return out.Result();
}

HRESULT VoxelAnimClass::Load(IStream* stream)
{
    LoadStream in(stream);
    // The mark and the request count are taken before anything is read, so both cover this
    // record's pointers alone.
    const FixupMark mark;
    const int32_t requests = SwizzleManager.Requests.Count();
    HRESULT result = Load_Object(in);
    if (SUCCEEDED(result)) {
        Piece_Fields(*this, [&in](auto& field) { Transfer(in, field); });
        result = in.Result();
    }
    bool typed = false;
    for (int32_t i = requests; SUCCEEDED(result) && i < SwizzleManager.Requests.Count(); ++i) {
        // A saved pointer is read as a key and leaves a request to fill it in later. A request
        // aimed at Type therefore shows that the record named one; without it the load fails.
        typed = typed || SwizzleManager.Requests[i].Pointer == static_cast<void*>(&Type);
    }
    if (SUCCEEDED(result) && !typed) {
        result = E_FAIL;
    }
    if (FAILED(result)) {
        mark.Undo();
        // The pointers are cleared because the fields may be only partly read, and the destructor
        // calls Un_Init on any AttachedSystem it finds.
        Type = nullptr;
        AttachedSystem = nullptr;
        OwnerHouse = nullptr;
        IsActive = false;
        return result;
    }
    // The handles are not part of the record, so they start fresh; AI asks for the start sound
    // again at each step.
    AudioHandle_Init(KeptSound);
    AudioHandle_Init(SecondSound);
    return S_OK;
}

void Voxel_Techno_Debris(VoxelAnimTypeClass& type, const Coordinate& where, HouseClass* owner)
{
    VoxelAnimClass::Create(&type, where, owner);
}

void Voxel_Barrel_Debris(const Coordinate& coord)
{
    if (Rules == nullptr || Scen == nullptr) {
        return;
    }
    R250RandomClass& random = Scen->RandomNumber;
    for (int32_t i = 0; i < Rules->BarrelDebris.Count(); ++i) {
        // Draws of 0 to 14 out of 0 to 99 pass, 15 in 100. Each entry has its own draw, so one
        // barrel may throw several pieces or none.
        if (random(0, 99) < BARREL_DEBRIS_CHANCE) {
            VoxelAnimClass::Create(Rules->BarrelDebris[i], coord, nullptr);
        }
    }
    // The draw stands first in the condition, so it is used up even when there is no particle type
    // or no row entry. Moving it behind those tests would change later draws.
    if (random(0, 99) < BARREL_PARTICLE_CHANCE && Rules->BarrelParticle != nullptr &&
        CombatRows.Barrel_Particle != nullptr) {
        CombatRows.Barrel_Particle(*Rules->BarrelParticle, coord);
    }
}
