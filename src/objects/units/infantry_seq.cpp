// An infantry's sequences: starting them, the frame to draw, what follows a
// finished one, the walking and idle animations.
#include <array>
#include <cstdint>
#include <cstring>

#include <optional>

#include "ai/house.h"
#include "app/globals.h"
#include "display/drawing_surface.h"
#include "display/tactical.h"
#include "foundation/map_constants.h"
#include "graphics/blit/convert.h"
#include "graphics/shape/shape.h"
#include "map/cell_flags.h"
#include "map/cell_step.h"
#include "map/map.h"
#include "objects/core/object_type.h"
#include "objects/core/techno_draw_rows.h"
#include "foundation/com_error.h"
#include "foundation/random.h"
#include "game/audio/voc.h"
#include "locomotion/drop_pod_locomotion.h"
#include "locomotion/jumpjet_locomotion.h"
#include "locomotion/locomotion_interface.h"
#include "map/cell.h"
#include "map/land_type.h"
#include "objects/effects/anim.h"
#include "objects/units/infantry.h"
#include "objects/units/infantry_draw_rows.h"
#include "objects/units/infantry_shared.h"
#include "rules/infantry_type.h"
#include "rules/movement_zone_type.h"
#include "rules/rules.h"
#include "scenario/scenario.h"
#include "ui/options.h"

// Runs a soldier's animation sequences and turns the playing one into a frame, a light level and a
// shadow on the screen. Requests go through Do_Action, which may swap the sequence for a water,
// hover or panic one before it resets Stage and its timer. Doing_AI waits until Stage reaches the
// record's frame count and then chooses what follows, while Movement_Animation and
// Check_Idle_Animation make requests from movement and idling. Shape_Number reads the same
// Sequence and Stage for Draw_It. This table holds optional drawing functions, tested for null
// before use.
InfantryDrawRowTable InfantryDrawRows;

// Only the drop-pod row is listed. Storm_Ambient may stay empty, since Light_Level then uses the
// scenario's ambient light.
std::vector<RowOwner> Infantry_Draw_Missing_Rows()
{
    std::vector<RowOwner> list;
    LIST_MISSING_ROW(list, InfantryDrawRows, Draw_Drop_Pod, "Tunnel, drop-pod and teleport locomotors");
    return list;
}

namespace {

// Whether another sequence may replace a playing one at once, and the
// frames per stage step of each sequence.
struct SequenceControl {
    // Belongs to the sequence that is playing, not to the one being asked for.
    bool Interrupt;
    int32_t Rate;
};
// Indexed by sequence number, so the rows must keep the order of the SEQUENCE_ values. A row too
// many fails to compile, but a row too few is silently filled with false and 0. For example Down
// is {false, 1}: an unforced request cannot cut it short.
constexpr std::array<SequenceControl, InfantryTypeClass::SEQUENCE_COUNT> Controls = {{
    {true, 0},   // Ready
    {true, 0},   // Guard
    {true, 6},   // Prone
    {true, 3},   // Walk
    {true, 1},   // FireUp
    {false, 1},  // Down
    {true, 1},   // Crawl
    {false, 1},  // Up
    {true, 1},   // FireProne
    {true, 3},   // Idle1
    {true, 3},   // Idle2
    {false, 1},  // Die1
    {false, 1},  // Die2
    {false, 1},  // Die3
    {false, 1},  // Die4
    {false, 1},  // Die5
    {true, 3},   // Tread
    {true, 1},   // Swim
    {true, 3},   // WetIdle1
    {true, 3},   // WetIdle2
    {false, 1},  // WetDie1
    {false, 1},  // WetDie2
    {true, 1},   // WetAttack
    {true, 2},   // Hover
    {true, 1},   // Fly
    {true, 1},   // Tumble
    {true, 1},   // FireFly
    {false, 1},  // Deploy
    {true, 1},   // Deployed
    {true, 1},   // DeployedFire
    {true, 1},   // DeployedIdle
    {false, 1},  // Undeploy
    {true, 3},   // Cheer
    {true, 1},   // Paradrop
    {false, 3},  // AirDeathStart
    {false, 1},  // AirDeathFalling
    {false, 3},  // AirDeathFinish
    {true, 4},   // Panic
}};

// The facing group whose frames a 32-step direction shows.
constexpr std::array<int32_t, 32> FacingGroups = {7, 7, 6, 6, 6, 6, 5, 5, 5, 5, 4, 4, 4, 4, 3, 3,
                                                  3, 3, 2, 2, 2, 2, 1, 1, 1, 1, 0, 0, 0, 0, 7, 7};

// Walking shows panic from this much fear; a timid computer infantry idles
// by running off above the other.
constexpr int32_t PANIC_FEAR = 200;
// Tested with "greater than", whereas panic is tested with "at least": fear 50 is not yet scared
// and 51 is, while 200 already panics.
constexpr int32_t SCARED_FEAR = 50;

// Must come before an index into a sequence table, because the cast to size_t would turn a
// negative number into a huge one.
bool Is_Sequence(int32_t sequence)
{
    return sequence >= 0 && sequence < InfantryTypeClass::SEQUENCE_COUNT;
}

// For callers that cannot go on without a locomotor: a missing one is reported as E_POINTER.
// Doing_AI tests the pointer itself and treats a missing locomotor as not moving.
ILocomotion& Locomotor_Of(const InfantryClass& infantry)
{
    if (!infantry.Locomotor) {
        Com_Issue_Error(E_POINTER);
    }
    return *infantry.Locomotor.Get();
}

// A jump-jet infantry flying on its jump-jet locomotor.
bool Is_Jumping(const InfantryClass& infantry)
{
    // Both tests are needed, as a jump-jet type may be carried by another locomotor at the moment.
    return infantry.Type != nullptr && infantry.Type->JumpJet &&
           Is_Locomotor_Class(infantry, JumpjetLocomotionClass::ClassID);
}

bool In_Water(const InfantryClass& infantry)
{
    const CellClass* const cell = infantry.Get_Cell_Ptr();
    // A soldier on a bridge is dry whatever land lies under the deck.
    if (cell == nullptr || infantry.OnBridge) {
        return false;
    }
    return cell->LandType == LAND_WATER || cell->LandType == LAND_BEACH;
}

void Play_Sound(int32_t sound, const Coordinate& coord)
{
    // -1 stands for no sound.
    if (sound != -1) {
        AudioHandle none;
        VocClass::Play_At(sound, coord, none);
    }
}

// The draw from [0, count - 1], or 0 for a count of 1 or less.
int32_t Draw_Below(int32_t count)
{
    return Scen->RandomNumber(0, count > 1 ? count - 1 : 0);
}

// The infantry shadow, fetched on first use and kept for all infantry.
const ShapeFile* Shadow_Shape()
{
    static std::optional<ShapeFile> shadow;
    // A failed fetch leaves this empty, so the next call tries again; after a success the shape is
    // never fetched twice.
    if (!shadow) {
        const void* data = nullptr;
        int32_t size = 0;
        if (!Fetch_Cached_Shape("INFSHDW.SHP", data, size)) {
            return nullptr;
        }
        shadow.emplace(data, size);
    }
    return &*shadow;
}

constexpr uint32_t SHADOW_FLAGS = 0x2601;
constexpr int32_t SHADOW_FRAME = 1;
constexpr int32_t SHADOW_DEPTH = -5;
constexpr int32_t BODY_DEPTH = -10;
constexpr int32_t BODY_DEPTH_MODE = 2;
// A bridge cell's ground lies in the deck's shade.
constexpr int32_t UNDER_DECK_LOSS = 500;

// How far above the ground the infantry stands: from the deck on a bridge
// that goes on into the next cell along its axis.
int32_t Height_Above_Ground(const InfantryClass& infantry)
{
    // Measured from the ground and not from the deck, so a soldier standing on a bridge is about
    // BridgeHeight up.
    return infantry.Coord.Z - TheMap.Get_Height_At(infantry.Coord);
}

int32_t Shadow_Height(const InfantryClass& infantry, const CellClass& cell)
{
    int32_t height = Height_Above_Ground(infantry);
    if (cell.Has_Bridge_Deck() != 0 && height >= BridgeHeight) {
        const int32_t way = (cell.Flags2 & CELL2_BRIDGE_AXIS) != 0 ? 6 : 0;
        const CellClass* const next = TheMap[Adjacent_Cell(cell.MapCoords, way)];
        if (next != nullptr && next->Has_Bridge_Deck() != 0) {
            // A soldier standing exactly at BridgeHeight comes out at 0 and Draw_It gives it no
            // shadow; one flying 100 above the deck comes out at 100. Where the next cell has no
            // deck, the full height stays.
            height -= BridgeHeight;
        }
    }
    return height;
}

}  // namespace

// Starts from the cell's intensity, or 1000 without a cell. The extra light from the rules is
// added in every case.
int32_t InfantryClass::Light_Level() const
{
    const CellClass* const cell = Get_Cell_Ptr();
    int32_t light = cell != nullptr ? cell->Intensity : 1000;
    if (cell != nullptr) {
        const bool bridge_cell = cell->Has_Bridge_Deck() != 0;
        const int32_t height = Height_Above_Ground(*this);
        // Splits soldiers at or below half the bridge height, who lose light only under a deck,
        // from those on a bridge or flying over one, who gain light with height.
        if (!OnBridge && (!bridge_cell || height <= BridgeHeight / 2)) {
            if (bridge_cell) {
                light -= UNDER_DECK_LOSS;
            }
        } else {
            const int32_t storm = InfantryDrawRows.Storm_Ambient != nullptr ? InfantryDrawRows.Storm_Ambient() : -1;
            // A negative storm value means no storm; 0 is a valid storm ambient and is used.
            const int32_t ambient = storm >= 0 ? storm : Scen != nullptr ? Scen->AmbientCurrent : 0;
            // The division is done in double so that small heights still count: at one LevelHeight
            // and ambient 1000 the gain is 500, where an integer division would give 0.
            light += static_cast<int32_t>(ambient * (static_cast<double>(height) / (2 * LevelHeight)));
        }
    }
    return light + (Rules != nullptr ? Rules->ExtraInfantryLight : 0);
}

void InfantryClass::Draw_It(const Point2D& point, const TRect<int32_t>& clip)
{
    // A soldier in a tube is registered as visible and then left to the foot's drawing, without
    // the shadow or body below.
    if (TubeIndex >= 0) {
        if (TacticalMap != nullptr) {
            TacticalMap->Register_Visible_Object(this, point.X, point.Y);
        }
        FootClass::Draw_It(point, clip);
        return;
    }
    const ShapeFile* const image = Get_Image();
    // Art data may name frames past the shape's: such a frame is not drawn.
    const auto draw_body = [&](const Point2D& at, int32_t depth, int32_t mode, int32_t light) {
        // Shape_Number answers -1 when it has no frame, which the range test below also catches.
        const int32_t frame = Shape_Number();
        if (image != nullptr && frame >= 0 && frame < image->Get_Frame_Count()) {
            Draw_Shape(image, frame, at, clip, depth, mode, false, light, nullptr, 0, 0, 0, 0);
        }
    };
    // The drop-pod function comes last in the chain because calling it may draw; the cheaper tests
    // must pass first. If it answers false, the normal drawing below goes on.
    if (Height_Above_Ground(*this) > 0 && InfantryDrawRows.Draw_Drop_Pod != nullptr &&
        Is_Locomotor_Class(*this, DropPodLocomotionClass::ClassID) &&
        InfantryDrawRows.Draw_Drop_Pod(*this, point, clip)) {
        draw_body(point, 0, -1, Light_Level());
        return;
    }
    if (image == nullptr) {
        return;
    }
    if (TacticalMap != nullptr) {
        TacticalMap->Register_Visible_Object(this, point.X, point.Y);
    }
    const int32_t light = Light_Level();
    const CellClass* const cell = Get_Cell_Ptr();
    const int32_t height = cell != nullptr ? Shadow_Height(*this, *cell) : 0;
    const TRect<int> window(clip.X, clip.Y, clip.Width, clip.Height);
    // On the ground the height is 0 and no separate shadow is drawn.
    if (height > 0) {
        if (const ShapeFile* const shadow = Shadow_Shape()) {
            Point2D ground = point;
            // Shadow and body are both raised by DrawAdjust, so the gap between them is the height
            // alone. With a height of 30 pixels and a DrawAdjust of 4, the shadow lies at Y + 26
            // and the body at Y - 4.
            ground.Y += Tactical::Z_To_Pixels(height) - DrawAdjust;
            const int32_t depth = SHADOW_DEPTH - Tactical::Z_To_Pixels(TheMap.Get_Height_At(Coord));
            TechnoDraws.Shape(DrawingSurface, AnimDrawer, shadow, SHADOW_FRAME, &ground, &window,
                              ShapeFlags(SHADOW_FLAGS), nullptr, depth, 0, light, nullptr, 0, 0, 0);
        }
    }
    Point2D at = point;
    at.Y -= DrawAdjust;
    draw_body(at, BODY_DEPTH, BODY_DEPTH_MODE, light);
}

// Sequences without a case, the water ones among them, come back unchanged, so applying this twice
// does no harm. Several land sequences share one water sequence, so the mapping cannot be
// reversed.
int32_t InfantryClass::Water_Sequence(int32_t sequence)
{
    switch (sequence) {
    case SEQUENCE_WALK:
    case SEQUENCE_CRAWL:
        return SEQUENCE_SWIM;
    case SEQUENCE_PRONE:
    case SEQUENCE_READY:
        return SEQUENCE_TREAD;
    case SEQUENCE_IDLE1:
        return SEQUENCE_WET_IDLE1;
    case SEQUENCE_IDLE2:
        return SEQUENCE_WET_IDLE2;
    case SEQUENCE_DIE1:
        return SEQUENCE_WET_DIE1;
    case SEQUENCE_DIE2:
        return SEQUENCE_WET_DIE2;
    case SEQUENCE_FIRE_UP:
    case SEQUENCE_FIRE_PRONE:
        return SEQUENCE_WET_ATTACK;
    default:
        return sequence;
    }
}

// A number out of range answers false, so it counts as not interruptible.
bool InfantryClass::Can_Interrupt(int32_t sequence)
{
    return Is_Sequence(sequence) && Controls[size_t(sequence)].Interrupt;
}

int32_t InfantryClass::Sequence_Rate(int32_t sequence)
{
    return Is_Sequence(sequence) ? Controls[size_t(sequence)].Rate : 0;
}

int32_t InfantryClass::Facing_Group(DirStruct direction)
{
    // The shift by 10 leaves 64 steps, and adding 1 before halving rounds to the nearest of 32.
    // Raw 0x4000 gives 16, then 8, which is group 5. Raw 0xFFFF gives 63, then 32, which the mask
    // wraps to 0, group 7.
    return FacingGroups[size_t((((direction.Get_Raw() >> 10) + 1) >> 1) & 31)];
}

// Answers true only when a new sequence has started. Forcing skips the interrupt test alone; a
// sequence without frames, a falling paradrop and a repeat of the playing sequence are refused
// even then.
bool InfantryClass::Do_Action(int32_t sequence, bool forced, bool random_start)
{
    if (Type == nullptr || !Is_Sequence(sequence) || Type->Sequence[size_t(sequence)].FrameCount == 0) {
        return false;
    }
    // Stands before the water step, so a falling paratrooper neither changes its water state nor
    // makes a splash.
    if (Sequence == SEQUENCE_PARADROP && IsFalling) {
        return false;
    }
    if (Type->MovementZone == MZONE_AMPHIBIOUS_DESTROYER) {
        const bool water = In_Water(*this);
        if (water) {
            sequence = Water_Sequence(sequence);
        }
        // The sounds belong to the change between land and water, not to the sequence, so they
        // play even if the request is refused further down.
        if (WaterState == IN_WATER && !water) {
            Play_Sound(Type->LeaveWaterSound, Coord);
        } else if (WaterState == ON_LAND && water) {
            Play_Sound(Type->EnterWaterSound, Coord);
        }
        // Stored before the refusals below; otherwise a refused request would repeat the sound on
        // the next call.
        WaterState = water ? IN_WATER : ON_LAND;
    }
    // Comes after the water swap: an amphibious soldier over water has had Ready turned into Tread
    // and does not hover here.
    if (sequence == SEQUENCE_READY && In_Air() && !OnBridge && Type->Sequence[SEQUENCE_HOVER].StartFrame > 0) {
        sequence = SEQUENCE_HOVER;
    }
    // Likewise only a walk on land turns to panic, since in water an amphibious soldier's walk has
    // already become Swim.
    if (sequence == SEQUENCE_WALK && Fear >= PANIC_FEAR) {
        sequence = SEQUENCE_PANIC;
    }
    // Compared after the swaps, so asking for Walk while Panic plays does not restart it. This
    // lets Movement_Animation repeat its request without resetting Stage.
    if (sequence == Sequence) {
        return false;
    }
    if (!forced && Sequence != SEQUENCE_NONE && !Can_Interrupt(Sequence)) {
        return false;
    }
    if (sequence == SEQUENCE_DEPLOY) {
        Play_Sound(Type->DeploySound, Coord);
    } else if (sequence == SEQUENCE_UNDEPLOY) {
        Play_Sound(Type->UndeploySound, Coord);
    }
    Sequence = sequence;
    int32_t rate = Sequence_Rate(sequence);
    if (Is_Idle_Sequence(sequence)) {
        rate = Options.Scaled_Rate(rate);
    }
    StageTimer.Start(rate);
    StageRate = rate;
    const int32_t count = Type->Sequence[size_t(sequence)].FrameCount;
    Stage = random_start ? Draw_Below(count) : 0;
    // At zero strength the sequence being started is played on the spot.
    if (Strength == 0) {
        Stop_Driver();
    }
    // Prone is set when Down starts, not when it ends, so that Doing_AI finds it set after the
    // last frame and goes on to Prone or Crawl.
    if (sequence == SEQUENCE_DOWN) {
        IsProne = true;
    } else if (sequence == SEQUENCE_UP || sequence == SEQUENCE_DEPLOY) {
        IsProne = false;
    }
    return true;
}

// The sequence and stage are the soldier's own even when the frame records come from a disguise.
int32_t InfantryClass::Shape_Number() const
{
    int32_t sequence = Sequence;
    if (sequence == SEQUENCE_NONE) {
        const CellClass* const cell = Get_Cell_Ptr();
        sequence = cell != nullptr && cell->LandType == LAND_WATER && !OnBridge ? SEQUENCE_TREAD : SEQUENCE_READY;
    }
    const InfantryTypeClass* records = Type;
    // Only a player not allied with the owner sees the disguise; allies get the true type's
    // frames.
    if (PlayerPtr != nullptr && Owner != nullptr && !PlayerPtr->Is_Ally(Owner)) {
        const ObjectTypeClass* const disguise = Get_Disguise(true);
        if (disguise != nullptr && disguise->Get_RTTI() == RTTI_INFANTRYTYPE) {
            records = static_cast<const InfantryTypeClass*>(disguise);
        }
    }
    if (records == nullptr || !Is_Sequence(sequence)) {
        return -1;
    }
    const SequenceRecord& record = records->Sequence[size_t(sequence)];
    // Stage may run past the count, because Do_Action refuses to restart the same sequence; the
    // remainder makes it loop. With 6 frames, stage 8 shows frame 2. A count of 0 or 1 shows frame
    // 0.
    const int32_t frame = Stage % (record.FrameCount > 1 ? record.FrameCount : 1);
    if (record.FacingStep <= 0) {
        return record.StartFrame + frame;
    }
    DirStruct direction = BodyFacing.Current();
    // A flying jump-jet soldier is drawn facing its target, while BodyFacing itself stays as it
    // was.
    if (Is_Jumping(*this) && Target != nullptr) {
        Coord_Direction(direction, Center_Coord(), Target->Center_Coord());
    }
    // With StartFrame 8, FacingStep 6, group 2 and frame 3 this is 8 + 3 + 12 = 23.
    return record.StartFrame + frame + record.FacingStep * Facing_Group(direction);
}

void InfantryClass::Doing_AI()
{
    if (Type == nullptr) {
        return;
    }
    // Nothing happens until the last frame is over. With no sequence at all the code goes straight
    // on to choose one.
    if (Sequence != SEQUENCE_NONE && Stage < Type->Sequence[size_t(Sequence)].FrameCount) {
        return;
    }
    switch (Sequence) {
    case SEQUENCE_DIE1:
    case SEQUENCE_DIE2:
    case SEQUENCE_DIE3:
    case SEQUENCE_DIE4:
    case SEQUENCE_DIE5: {
        AnimTypeClass* body = nullptr;
        // The type's own bodies come first; the general ones from the rules serve only types not
        // marked NotHuman.
        if (Type->DeadBodies.Count() > 0) {
            body = Type->DeadBodies[Draw_Below(Type->DeadBodies.Count())];
        } else if (!Type->NotHuman && Rules != nullptr && Rules->DeadBodies.Count() > 0) {
            body = Rules->DeadBodies[Draw_Below(Rules->DeadBodies.Count())];
        }
        if (body != nullptr) {
            new AnimClass(body, Center_Coord(), 0, 1, 0x600, 0);
        }
        // The body is placed first, as it needs the soldier's centre. After this call the method
        // returns at once, so the code below does not touch a removed soldier.
        Un_Init();
        return;
    }
    case SEQUENCE_WET_DIE1:
    case SEQUENCE_WET_DIE2:
    case SEQUENCE_AIR_DEATH_FINISH:
        Un_Init();
        return;
    case SEQUENCE_DEPLOY:
        // Forced because Deploy itself is not interruptible; an unforced request would be refused.
        Do_Action(SEQUENCE_DEPLOYED, true);
        break;
    case SEQUENCE_UNDEPLOY:
        Do_Action(SEQUENCE_READY, true);
        break;
    case SEQUENCE_AIR_DEATH_START:
        Do_Action(SEQUENCE_AIR_DEATH_FALLING, true);
        break;
    // A paradrop has no follow-up of its own; the test after the switch ends it once the fall is
    // over.
    case SEQUENCE_PARADROP:
        break;
    default: {
        if (Sequence != SEQUENCE_NONE && Type->Sequence[size_t(Sequence)].Facing != -1) {
            // Eight facings share a circle of 65536, so each is 8192 wide: facing 2 becomes 16384.
            // A facing of -1 leaves the body as it is.
            BodyFacing.Set_Immediate(DirStruct(Type->Sequence[size_t(Sequence)].Facing * 8192));
        }
        // Movement is asked first, then deployment, then standing, so a moving soldier in the
        // deploy set still walks.
        if (Locomotor && Locomotor->Is_Moving() && SpeedFraction > 0.1) {
            Do_Action(IsProne ? SEQUENCE_CRAWL : SEQUENCE_WALK, true);
        } else if (In_Deploy_Set()) {
            Do_Action(SEQUENCE_DEPLOYED, true);
        } else {
            Do_Action(IsProne ? SEQUENCE_PRONE : SEQUENCE_READY, true);
        }
        break;
    }
    }
    if (Sequence == SEQUENCE_PARADROP && !IsFalling) {
        Do_Action(SEQUENCE_READY, true);
    }
}

void InfantryClass::Movement_Animation()
{
    if (Locomotor_Of(*this).Is_Stepping()) {
        if (Is_Jumping(*this)) {
            if (!VehicleFlagC) {
                // At a speed fraction of 0.9 the soldier flies, at 0.5 it hovers.
                Do_Action(SpeedFraction > 0.8 ? SEQUENCE_FLY : SEQUENCE_HOVER, false);
            }
        } else {
            Do_Action(IsProne ? SEQUENCE_CRAWL : SEQUENCE_WALK, false);
        }
        return;
    }
    // Once the steps stop, only movement sequences are replaced; firing, dying and the rest play
    // on. In the air a Ready asked for here may become Hover again in Do_Action, which then leaves
    // the playing Hover alone.
    switch (Sequence) {
    case SEQUENCE_WALK:
    case SEQUENCE_FLY:
    case SEQUENCE_HOVER:
        Do_Action(SEQUENCE_READY, false);
        break;
    case SEQUENCE_CRAWL:
        Do_Action(SEQUENCE_PRONE, false);
        break;
    case SEQUENCE_SWIM:
        Do_Action(SEQUENCE_TREAD, false);
        break;
    default:
        break;
    }
}

// Is_Idle_Ready.
bool InfantryClass::Is_Countdown_B_Expired() const
{
    // Needs a locomotor, since Locomotor_Of reports a missing one as an error once the countdown
    // has expired.
    if (!CountdownB.Expired() || Locomotor_Of(*this).Is_Moving() || IsProne || VehicleFlagC || In_Deploy_Set()) {
        return false;
    }
    return Sequence == SEQUENCE_READY || Sequence == SEQUENCE_GUARD || Sequence == SEQUENCE_TREAD;
}

// Check_Idle_Animation; the foot's missions ask it through a query slot.
bool InfantryClass::Infantry_Query_B() const
{
    // A const question with effects: it may start an animation, turn or scatter the soldier, and
    // it restarts the countdown.
    return const_cast<InfantryClass*>(this)->Check_Idle_Animation();
}

bool InfantryClass::Check_Idle_Animation()
{
    if (!Is_Countdown_B_Expired()) {
        return false;
    }
    constexpr int32_t FRAMES_PER_MINUTE = 900;
    const double frequency = Rules != nullptr ? Rules->IdleActionFrequency : 0.0;
    // Restarted before any choice, so every path below waits anew. A frequency of 0.5 gives a draw
    // from 225 to 900 frames.
    CountdownB.Start(Scen->RandomNumber(static_cast<int32_t>(frequency * FRAMES_PER_MINUTE / 2),
                                        static_cast<int32_t>(frequency * FRAMES_PER_MINUTE * 2)));
    const bool timid = Type->Fraidycat && Owner != nullptr && !Owner->Is_Human_Control();
    // A frightened timid soldier runs at once and skips the random choice of idle action.
    if (timid && Fear > SCARED_FEAR) {
        Scatter(Coordinate(), true, false);
        return true;
    }
    const bool cow = std::strcmp(Type->IniName, "COW") == 0;
    int32_t r = Scen->RandomNumber(0, 10);
    // The second draw is made for cows only, because the name is tested first. The draws run from
    // 0 to 10, so 5 of 11 send the cow to case 8, on top of its first draw.
    if (cow && Scen->RandomNumber(0, 10) < 5) {
        r = 8;
    }
    // Of the 11 values, three play Idle2, three play Idle1, four turn the body, and 0 does nothing
    // though the method still answers true.
    switch (r) {
    case 1:
    case 2:
    case 7:
        Do_Action(SEQUENCE_IDLE2, false);
        // Whether the soldier is selected differs by player, so this draw uses the unsynchronised
        // generator and leaves the scenario's untouched. It speaks one time in three.
        if (!IsSelected && Owner != nullptr && Owner->Is_Player_Control() && Type->VoiceComment.Count() > 0 &&
            NonSync_Random(0, 2) == 0) {
            Play_Sound(Type->VoiceComment[0], Coord);
        }
        break;
    case 3:
    case 4:
    case 5:
        Do_Action(SEQUENCE_IDLE1, false);
        break;
    case 6:
    case 9:
    case 10:
        BodyFacing.Set_Immediate(DirStruct(Scen->RandomNumber(0, 7) * 8192));
        break;
    case 8:
        BodyFacing.Set_Immediate(DirStruct(Scen->RandomNumber(0, 7) * 8192));
        // A timid soldier can still reach this at fear 50 or less and then wanders off by chance.
        if (cow || timid) {
            Scatter(Coordinate(), true, false);
        }
        break;
    default:
        break;
    }
    return true;
}

// Can_Cheer.
bool InfantryClass::Infantry_Query_A() const
{
    // Cheer itself is included, so a soldier already cheering still answers true; Do_Action then
    // refuses the repeat.
    return (Mission == MISSION_GUARD || Mission == MISSION_AREA_GUARD) &&
           (Sequence == SEQUENCE_READY || Sequence == SEQUENCE_IDLE1 || Sequence == SEQUENCE_IDLE2 ||
            Sequence == SEQUENCE_CHEER);
}

// Cheer.
void InfantryClass::Infantry_Hook_A()
{
    if (Infantry_Query_A()) {
        Do_Action(SEQUENCE_CHEER, false);
    }
}

// Stop_Walk_Sequence.
void InfantryClass::Stop_Step_Animation()
{
    if (Sequence == SEQUENCE_CRAWL || Sequence == SEQUENCE_WALK || Sequence == SEQUENCE_SWIM) {
        // Written directly, as Do_Action does not accept "none". Until another sequence starts,
        // Shape_Number shows Tread on water and Ready elsewhere.
        Sequence = SEQUENCE_NONE;
    }
}

// Deploy_If_Pending.
void InfantryClass::Movement_Stopped()
{
    if (IsDeployPending) {
        // Cleared before the request and whatever its answer, so one pending deploy leads to one
        // attempt.
        IsDeployPending = false;
        Do_Action(SEQUENCE_DEPLOY, false);
    }
}
