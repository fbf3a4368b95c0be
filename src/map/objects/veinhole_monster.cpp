// Veinhole monsters: placement and crater, the animation states, growing
// and shrinking the vein network through each monster's queue, rebuilding
// the networks from the map, and saving them.
#include "map/objects/veinhole_monster.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "foundation/fast_math.h"
#include "foundation/float_to_long.h"
#include "foundation/no_init.h"
#include "foundation/random.h"
#include "graphics/shape/shape.h"
#include "app/globals.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/cell_step.h"
#include "map/map.h"
#include "map/objects/overlay.h"
#include "map/theater/theater.h"
#include "map/theater/tile_sets.h"
#include "objects/effects/particle_system.h"
#include "objects/core/detach.h"
#include "objects/core/game_flags.h"
#include "objects/core/object_type.h"
#include "objects/core/save_stream.h"
#include "objects/core/techno.h"
#include "rules/overlay_type.h"
#include "rules/rules.h"
#include "rules/terrain_type.h"
#include "scenario/scenario.h"

// One byte per grid cell, shared by all monsters and allocated by Make_Vein_Marks. A nonzero byte
// means that some monster has already queued or claimed the cell, so Grow_Veins does not queue it
// a second time. What a single monster holds is in its own OwnedCells.
uint8_t* VeinMarks = nullptr;
const ShapeFile* VeinholeShape = nullptr;

namespace {

constexpr int32_t VEINS = VeinholeMonsterClass::VEIN_OVERLAY;
constexpr uint8_t FULL = VeinholeMonsterClass::FULL_VEIN;
// A full vein on a ramp runs up to here; above it the data is a tendril again
// for the flood's purposes.
constexpr uint8_t LAST_FLAT_FULL = 51;
constexpr uint8_t FIRST_RAMP_FULL = 53;
constexpr int32_t STAGE_RATE = 4;
// Growth pauses once fewer than this many pool records are unused. With a pool of 1000, a
// QueueCount of 961 stops it.
constexpr int32_t GROWTH_ROOM = 40;
constexpr int32_t SIZE_ROOM = 100;
// Used twice in Growth_Key: as the number of frames per key step and as the limit of the random
// part.
constexpr int32_t KEY_SPREAD = 50;
// Key of the hole's own cell in the shrink queue; cells farther out get smaller keys.
constexpr int32_t SHRINK_KEY_BASE = 1000;
constexpr int32_t NEAR_RADIUS = 2;
constexpr int32_t OPEN_MOUTH = 11;

// Per state: the frame sequence, then rest stage, stage and step on entering,
// and the stage a replay starts from (-1: none).
struct StateRow {
    // Frame numbers count from 1 here; AI subtracts 1 before storing them in Frame.
    int32_t Frames[VeinholeMonsterClass::STAGES];
    // The stage at which AI may switch to NextState. An animation therefore runs to its end before
    // the state changes.
    int32_t Rest;
    int32_t EnterStage;
    int32_t EnterStep;
};
// The rows are indexed by State. Most animations run backwards from a high stage to -1. The second
// row enters at stage 3 and shows 1, 2, 3, 4, then holds at -1; leaving it runs stages 0 to 3
// forwards, and stage 4 is its rest.
constexpr StateRow States[4] = {
    {{1, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0, 0, 0}, -1, -1, 0},
    {{4, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 4, 3, -1},
    {{1, 8, 9, 10, 11, 11, 11, 11, 11, 10, 9, 8, 1}, -1, 12, -1},
    {{12, 11, 10, 9, 8, 1, 0, 0, 0, 0, 0, 0, 0}, -1, 5, -1},
};
constexpr int32_t IDLE_REPLAY = 7;
constexpr int32_t HURT_REPLAY = 12;

// Slope types of the crater, rows Y - 1 .. Y + 1, X - 1 .. X + 1.
constexpr uint8_t Crater[3][3] = {{11, 4, 12}, {3, 0, 1}, {10, 2, 9}};

int32_t Grid_Size()
{
    return Map_Grid_Size();
}

// The grid index of a cell, -1 outside the grid.
int32_t Grid(const Cell& cell)
{
    const int32_t index = Map_Grid_Index(cell);
    return index >= 0 && index < Grid_Size() ? index : -1;
}

bool Is_Vein(const CellClass& cell)
{
    return cell.OverlayTypeIndex == VEINS;
}

// The data alone is not enough, since other overlays use OverlayData too; the overlay type is
// tested first.
bool Is_Full_Vein(const CellClass& cell)
{
    return Is_Vein(cell) && cell.OverlayData >= FULL;
}

bool Growth_Enabled()
{
    return Scen != nullptr && Scen->VeinGrowthEnabled;
}

// Keeps an existing array as it is. After a change of grid size, Free_Vein_Marks must come first,
// or the old length stays in use.
void Make_Vein_Marks()
{
    if (VeinMarks == nullptr) {
        VeinMarks = new uint8_t[Grid_Size()]();
    }
}

// A null array or a cell outside the grid is ignored, so callers may pass neighbours of edge cells
// unchecked. Get_Byte reads 0 in the same cases.
void Set_Byte(uint8_t* bytes, const Cell& cell, uint8_t value)
{
    const int32_t index = Grid(cell);
    if (bytes != nullptr && index >= 0) {
        bytes[index] = value;
    }
}

uint8_t Get_Byte(const uint8_t* bytes, const Cell& cell)
{
    const int32_t index = Grid(cell);
    return bytes != nullptr && index >= 0 ? bytes[index] : 0;
}

// The divisor is 2^31, one more than the limit of the draw, which keeps the result below 1.
double Chance()
{
    return double(Random_Abs(Scen->RandomNumber, 0x7FFFFFFF)) * (1.0 / 2147483648.0);
}

// Field order must match Read_Countdown, as the stream carries no field names.
void Write_Countdown(SaveStream& out, const FrameCountdown& timer)
{
    out.Write(timer.Started);
    out.Write(timer.Reserved);
    out.Write(timer.Duration);
}

void Read_Countdown(LoadStream& in, FrameCountdown& timer)
{
    in.Read(timer.Started);
    in.Read(timer.Reserved);
    in.Read(timer.Duration);
}

}  // namespace

void Place_Vein_In_Cell(CellClass& cell)
{
    cell.Grow_Veins();
}

bool Veinhole_Accepts_Cell(CellClass& cell)
{
    return VeinholeMonsterClass::Can_Place(cell.MapCoords);
}

// The test comes before the allocation because a refused constructor does not enter
// VeinholeMonsters, and nothing else here would hold the object. An accepted monster is owned
// through that list and deleted by Delete_Dead or Clear_All.
void Make_Veinhole_Monster_In_Cell(CellClass& cell)
{
    if (!VeinholeMonsterClass::Can_Place(cell.MapCoords)) {
        return;
    }
    new VeinholeMonsterClass(cell.MapCoords);
}

// Strips all veins from the map, then regrows them from the cells that were full. Tendrils are not
// remembered. The stripping has to finish first, so that Can_Hold_Veins and Grow_Veins see no
// leftovers of the old network.
void OverlayClass::Reset_Veins()
{
    std::vector<CellClass*> full;
    TheMap.Reset_Cell_Iterator();
    for (CellClass* cell = TheMap.Next_Cell(); cell != nullptr; cell = TheMap.Next_Cell()) {
        if (cell->OverlayTypeIndex != VEINS) {
            continue;
        }
        if (cell->OverlayData >= FULL) {
            full.push_back(cell);
        }
        cell->OverlayTypeIndex = -1;
        cell->OverlayData = 0;
    }
    for (auto it = full.rbegin(); it != full.rend(); ++it) {
        if ((*it)->Can_Hold_Veins()) {
            (*it)->Grow_Veins();
        }
    }
}

// Accepts any overlay type flagged as veins, while Is_Vein tests for the one index VEINS. An index
// of -1 or past the registry gives false.
bool VeinholeMonsterClass::Is_Veins_Type(int32_t overlay)
{
    return overlay >= 0 && overlay < OverlayTypeRegistry.Count() && OverlayTypeRegistry[overlay] != nullptr &&
           OverlayTypeRegistry[overlay]->IsVeins;
}

// Length of each monster's Pool, never below MIN_GROWTH. Enqueue and Save_All take it as the
// length of the existing array, so if the rules change it, the queues must be remade with
// Init_Veins(true).
int32_t VeinholeMonsterClass::Pool_Size()
{
    const int32_t wanted = Rules != nullptr ? Rules->MaxVeinholeGrowth : 0;
    return wanted > MIN_GROWTH ? wanted : MIN_GROWTH;
}

bool VeinholeMonsterClass::Can_Place(const Cell& cell)
{
    // While a scenario is being set up any cell is accepted; the constructor then skips the
    // digging as well.
    if (ScenarioInit > 0) {
        return true;
    }
    for (int32_t i = VeinholeMonsters.Count() - 1; i >= 0; --i) {
        const Cell& other = VeinholeMonsters[i]->Where;
        // Refused only when both distances are below 3: a hole at (10, 10) rules out (12, 12) but
        // not (13, 10).
        if (std::abs(other.X - cell.X) < 3 && std::abs(other.Y - cell.Y) < 3) {
            return false;
        }
    }
    const CellClass& centre = *TheMap[cell];
    // Dig_Crater lowers the cells by one level, so level 0 has no room for a crater.
    if (centre.Level < 1) {
        return false;
    }
    // The crater replaces the slopes of the whole 3 by 3 block, which must therefore be flat,
    // clear and of one height.
    for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
            const CellClass& around = *TheMap[Cell(cell.X + dx, cell.Y + dy)];
            if (around.SlopeType != 0 || around.LandType != LAND_CLEAR || around.Level != centre.Level) {
                return false;
            }
        }
    }
    return true;
}

VeinholeMonsterClass::VeinholeMonsterClass(const Cell& cell)
    : GrowthTimer(Rules != nullptr ? Rules->VeinholeGrowthRate : 0)
    , StageTimer(STAGE_RATE)
    , HurtTimer(0)
    , Where(cell)
{
    // Has to precede the Add below: once listed, the monster would find itself at distance 0 and
    // be refused. A refused monster gets no queue, and the destructor recognises that by the null
    // OwnedCells.
    if (!Can_Place(cell)) {
        return;
    }
    VeinholeMonsters.Add(this);
    if (ScenarioInit == 0) {
        Dig_Crater();
    }
    Make_Queue();
    const CellClass& home = *TheMap[cell];
    Place_On_Map(home.Center_Coord(), 0);
    if (Rules != nullptr && Rules->VeinholeTypeClass != nullptr) {
        Strength = Rules->VeinholeTypeClass->Strength;
    }
}

// Used by Load_All. Joins the list and allocates the arrays that the saved bytes are read into;
// position, state and counters come from the stream afterwards.
VeinholeMonsterClass::VeinholeMonsterClass(const NoInitClass& marker)
    : ObjectClass(marker)
{
    // Nothing of the map is touched should the load fail.
    InLimbo = true;
    // The destructor detaches the object from others only at a strength above 0.
    Strength = 0;
    VeinholeMonsters.Add(this);
    Make_Queue();
}

VeinholeMonsterClass::~VeinholeMonsterClass()
{
    // Without OwnedCells the monster was refused or had its queue freed, and the map is left
    // alone. Otherwise the 5 by 5 block around the hole loses its marks and veins; veins farther
    // out stay.
    if (OwnedCells != nullptr) {
        for (int32_t dy = -2; dy <= 2; ++dy) {
            for (int32_t dx = -2; dx <= 2; ++dx) {
                const Cell at(Where.X + dx, Where.Y + dy);
                Set_Marks(at, false);
                CellClass& cell = *TheMap[at];
                if (Is_Vein(cell) || Is_Veins_Type(cell.OverlayTypeIndex)) {
                    cell.Redraw_Cell();
                    cell.OverlayTypeIndex = -1;
                    cell.OverlayData = 0;
                }
            }
        }
        if (!InLimbo) {
            Remove_From_Map();
        }
        // A monster that was destroyed has strength 0 here, and Take_Damage has already detached
        // it.
        if (Strength > 0) {
            Detach_This_From_All(this, true);
        }
    }
    Free_Queue();
    VeinholeMonsters.Delete(this);
}

// Writes just the object part. The queue, timers and cell marks are written by Save_All.
HRESULT VeinholeMonsterClass::Save(IStream* stream, int32_t clear_dirty)
{
    SaveStream out(stream);
    Save_Object(out, clear_dirty != 0);
    return out.Result();
}

ObjectTypeClass* VeinholeMonsterClass::Get_Type() const
{
    return Rules != nullptr ? Rules->VeinholeTypeClass : nullptr;
}

void VeinholeMonsterClass::Dig_Crater()
{
    for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
            CellClass& cell = *TheMap[Cell(Where.X + dx, Where.Y + dy)];
            const uint8_t slope = Crater[dy + 1][dx + 1];
            cell.SlopeType = slope;
            // Slope types count from 1 and ramp tiles from RampBase, so slope 4 becomes tile
            // RampBase + 3. The flat centre gets tile 0.
            cell.IsoTileTypeIndex = slope == 0 ? 0 : RampBase + slope - 1;
            cell.IsoTileSubIndex = 0;
            --cell.Level;
        }
    }
}

// Overwrites the pointers without freeing, so an existing queue must go through Free_Queue first.
// The heap stores pointers into Pool; the two must be created and dropped together.
void VeinholeMonsterClass::Make_Queue()
{
    const int32_t size = Pool_Size();
    Heap = new BinaryHeapClass<CellQueueRecord>(size);
    Pool = new CellQueueRecord[size]();
    OwnedCells = new uint8_t[Grid_Size()]();
    QueueCount = 0;
    Make_Vein_Marks();
}

void VeinholeMonsterClass::Free_Queue()
{
    delete Heap;
    Heap = nullptr;
    delete[] Pool;
    Pool = nullptr;
    delete[] OwnedCells;
    OwnedCells = nullptr;
    QueueCount = 0;
}

// Changes the monster's own byte and the shared one together. Grow_Veins sets them separately,
// because there a cell may become owned without being queued.
void VeinholeMonsterClass::Set_Marks(const Cell& cell, bool on)
{
    Set_Byte(OwnedCells, cell, on ? 1 : 0);
    Set_Byte(VeinMarks, cell, on ? 1 : 0);
}

bool VeinholeMonsterClass::Owns(const Cell& cell) const
{
    return Get_Byte(OwnedCells, cell) != 0;
}

// Takes the next unused pool record. Popping does not give a record back, so QueueCount is the
// number of records used since the queue was last made or rebuilt, not the number waiting in the
// heap.
bool VeinholeMonsterClass::Enqueue(const Cell& cell, float key)
{
    if (Heap == nullptr || Pool == nullptr || QueueCount >= Pool_Size()) {
        return false;
    }
    CellQueueRecord& record = Pool[QueueCount];
    record.Where = cell;
    record.Key = key;
    if (!Heap->Insert(&record)) {
        return false;
    }
    // Counted only after a successful insert; after a failed one the same record is used again.
    ++QueueCount;
    return true;
}

// The smallest key is popped first. The frame part favours cells that have waited longer, the
// random part makes the outline irregular: at frame 1000 a draw of 7 gives 20 + 7 + 1 = 28.
float VeinholeMonsterClass::Growth_Key() const
{
    return float(GameFrame / KEY_SPREAD + Random_Abs(Scen->RandomNumber, KEY_SPREAD) + 1);
}

// Sets NextState and leaves State alone; AI makes the change when the running animation reaches
// its rest stage. A destroyed monster is not deleted here: it plays the dying animation, withdraws
// its veins and then goes in Delete_Dead.
DamageResultType VeinholeMonsterClass::Take_Damage(int32_t& damage, int32_t distance, WarheadTypeClass* warhead,
                                                   TechnoClass* source, bool forced, bool flag)
{
    const DamageResultType result = ObjectClass::Take_Damage(damage, distance, warhead, source, forced, flag);
    if (result == RESULT_NONE || result == RESULT_REMOVED) {
        return result;
    }
    if (result == RESULT_DESTROYED) {
        NextState = DYING;
        Detach_This_From_All(this, false);
    } else {
        NextState = HURT;
        HurtTimer.Start(HURT_FRAMES);
    }
    return result;
}

// Decides which state comes next and when an animation starts again. It runs before AI looks at
// the stage, so a Stage set here already selects the frame in the same call.
void VeinholeMonsterClass::Stage_Logic()
{
    const bool hurt = HurtTimer.Remaining() > 0;
    switch (State) {
    case IDLE:
        if (hurt) {
            if (NextState != DYING) NextState = HURT;
        } else if (NextState != DYING) {
            if (TheMap.Any_Objects_Near(Where, NEAR_RADIUS)) {
                // Draws up to 39 pass (39 * 0.0001 = 0.0039), a chance of about 0.4 percent per
                // call while the animation rests.
                NextState = ALERT;
            } else if (Stage == -1 && Random_Abs(Scen->RandomNumber, 10000) * 0.0001 < 0.004) {
                Stage = IDLE_REPLAY;
                StageStep = -1;
            }
        }
        break;
    case ALERT:
        if (hurt) {
            if (NextState != DYING) NextState = HURT;
            StageStep = 1;
            // The alert picture is held at stage -1. Stepping forwards from 0 brings the stage to
            // the rest value 4, where AI lets the new state in.
            if (Stage < 0) Stage = 0;
        } else if (!TheMap.Any_Objects_Near(Where, NEAR_RADIUS) && NextState == ALERT) {
            NextState = IDLE;
            StageStep = 1;
            if (Stage < 0) Stage = 0;
        }
        break;
    case HURT: {
        // Stages 4 to 8 of the hurt row show frame 11, the open mouth.
        const bool open = Stage >= 0 && Stage < STAGES && States[HURT].Frames[Stage] == OPEN_MOUTH;
        if (open) {
            // The mouth stays open over many calls; the flag limits the gas to one release per
            // opening and is cleared once the mouth closes.
            if (!IsGasReleased) {
                Release_Vein_Gas(Center_Coord());
            }
            IsGasReleased = true;
        } else {
            IsGasReleased = false;
        }
        // The state is not left while the mouth is open, even if the hurt time is over.
        if (!hurt && !IsGasReleased) {
            if (NextState != DYING) NextState = IDLE;
            StageStep = -1;
        } else if (Stage == -1 && Chance() < 0.1) {
            Stage = HURT_REPLAY;
            StageStep = -1;
        }
        break;
    }
    case DYING:
        // Reached when the dying animation has run out. Start_Dying sets IsDying, so this happens
        // once.
        if (Stage == -1 && !IsDying) {
            Start_Dying();
        }
        break;
    default:
        break;
    }
}

void VeinholeMonsterClass::AI()
{
    // A Rate of 0 freezes the animation.
    if (StageTimer.Expired() && Rate != 0) {
        Stage += StageStep;
        StageTimer.Start(Rate);
    }
    Stage_Logic();

    // One timer paces both growing and shrinking, restarted with the rate of whichever ran. With
    // an empty heap a dying monster does nothing more and waits for Delete_Dead.
    if (GrowthTimer.Expired()) {
        if (!IsDying) {
            Grow_Veins();
            GrowthTimer.Start(Rules != nullptr ? Rules->VeinholeGrowthRate : 0);
        } else if (Heap != nullptr && Heap->Count > 0) {
            Shrink_Veins();
            GrowthTimer.Start(Rules != nullptr ? Rules->VeinholeShrinkRate : 0);
        }
    }

    if (IsDying || State < IDLE || State > DYING) {
        return;
    }
    // Bound to the state before a possible change. After a change the new row supplies its first
    // frame on the next call.
    const StateRow& row = States[State];
    if (Stage == row.Rest) {
        if (NextState != State && NextState >= IDLE && NextState <= DYING) {
            State = NextState;
            StageStep = States[State].EnterStep;
            Stage = States[State].EnterStage;
        } else {
            StageStep = 0;
        }
    } else if (Stage >= 0 && Stage < STAGES) {
        Frame = row.Frames[Stage] - 1;
    } else if (Stage == -1) {
        // Reached in the alert state, whose rest stage is 4 and not -1: the stage stops here and
        // the last frame stays visible.
        StageStep = 0;
    }
}

// Takes a few cells with the smallest keys, thickens them, and queues the neighbours of those that
// became full. The checks at the top leave spare records, as one full cell can add up to four.
void VeinholeMonsterClass::Grow_Veins()
{
    const int32_t max = Pool_Size();
    if (Heap == nullptr || QueueCount > max - GROWTH_ROOM || VeinSize > max - SIZE_ROOM || !Growth_Enabled()) {
        return;
    }
    const int32_t r = Random_Abs(Scen->RandomNumber, 5) + 1;
    for (int32_t i = 0; i < r; ++i) {
        const CellQueueRecord* record = Heap->Pop();
        if (record == nullptr) {
            break;
        }
        const Cell at = record->Where;
        CellClass& cell = *TheMap[at];
        if (cell.OverlayData < FULL) {
            cell.Grow_Veins();
            ++VeinSize;
        }
        if (Is_Vein(cell)) {
            Set_Byte(OwnedCells, at, 1);
        }
        // A tendril does not spread; its neighbours are considered only when it is full.
        if (cell.OverlayData < FULL) {
            continue;
        }
        // Every second direction, so four of the eight neighbours.
        for (int32_t direction = 0; direction < 8; direction += 2) {
            const Cell next_at = Adjacent_Cell(at, direction);
            CellClass& next = *TheMap[next_at];
            // Veins climb or descend one level at most and stay inside the local map area.
            if (!TheMap.In_Local_Area(next_at, true) || std::abs(next.Level - cell.Level) >= 2 ||
                Grid(next_at) < 0) {
                continue;
            }
            // The shared mark keeps a cell from being queued twice, also by two monsters whose
            // networks meet.
            if (next.Can_Hold_Veins() && Get_Byte(VeinMarks, next_at) == 0 && QueueCount < max) {
                if (Enqueue(next_at, Growth_Key())) {
                    Set_Byte(VeinMarks, next_at, 1);
                }
            }
            // Set even if the neighbour was not queued, so Owns also covers the rim around full
            // veins.
            Set_Byte(OwnedCells, next_at, 1);
        }
    }
}

// Takes one full vein off the map and brings marks and queue in line with what is left around it.
// Cells that are not full veins any more are skipped, which makes outdated queue records harmless.
void VeinholeMonsterClass::Remove_Matching(const Cell& at)
{
    CellClass& cell = *TheMap[at];
    if (!Is_Full_Vein(cell)) {
        return;
    }
    // The tendrils must be noted before Remove_Veins, which may clear the neighbours; afterwards
    // an empty cell no longer tells what it was.
    bool noted[4] = {};
    for (int32_t side = 0; side < 4; ++side) {
        const CellClass& next = *TheMap[Adjacent_Cell(at, side * 2)];
        noted[side] = Is_Vein(next) && (next.OverlayData < FULL || next.OverlayData > LAST_FLAT_FULL);
    }
    cell.Remove_Veins();
    --VeinSize;
    for (int32_t side = 0; side < 4; ++side) {
        const Cell next_at = Adjacent_Cell(at, side * 2);
        if (TheMap[next_at]->OverlayTypeIndex != -1) {
            continue;
        }
        Set_Marks(next_at, false);
        // A tendril that vanished may still wait in the growth queue, so its record is looked up
        // and removed. A dying monster's heap holds the shrink queue and is left alone.
        if (!noted[side] || IsDying || Heap == nullptr) {
            continue;
        }
        // Heap slots count from 1, with the parent of slot n at n / 2.
        for (int32_t slot = 1; slot <= Heap->Count; ++slot) {
            if (Heap->Heap[slot]->Where != next_at) {
                continue;
            }
            // The last record fills the hole, then finds its place.
            Heap->Heap[slot] = Heap->Heap[Heap->Count];
            Heap->Heap[Heap->Count] = nullptr;
            --Heap->Count;
            // If the removed record was the last one, there is no hole to fill.
            if (slot <= Heap->Count) {
                int32_t index = slot;
                while (index > 1 && Heap->Heap[index / 2]->Key > Heap->Heap[index]->Key) {
                    std::swap(Heap->Heap[index], Heap->Heap[index / 2]);
                    index /= 2;
                }
                // The moved record may be too small or too large for its new place: it is first
                // raised past larger parents, then sunk from where it ended up.
                Heap->Sift_Down(index);
            }
            break;
        }
    }
    if (cell.OverlayTypeIndex == -1) {
        Set_Marks(at, false);
    } else if (!IsDying && QueueCount < Pool_Size()) {
        // What remains as a tendril goes back into the queue and can grow again.
        Enqueue(at, Growth_Key());
        Set_Marks(at, true);
    }
}

// Covers the hole with veins and turns the monster from growing to shrinking. The veins are grown
// before the queue is built, so full ones on owned cells are withdrawn too, and the passability
// zones are updated after the cells have changed.
void VeinholeMonsterClass::Start_Dying()
{
    CellClass& home = *TheMap[Where];
    home.OverlayTypeIndex = VEINS;
    home.OverlayData = 0;
    home.Recalc_Attributes(-1);
    for (int32_t direction = 0; direction < 8; ++direction) {
        CellClass& next = *TheMap[Adjacent_Cell(Where, direction)];
        // Even directions get a vein, odd ones lose their overlay.
        next.OverlayTypeIndex = direction % 2 == 0 ? VEINS : -1;
        next.OverlayData = 0;
    }
    for (int32_t dy = -2; dy <= 2; ++dy) {
        for (int32_t dx = -2; dx <= 2; ++dx) {
            CellClass& cell = *TheMap[Cell(Where.X + dx, Where.Y + dy)];
            cell.Grow_Veins();
            cell.Recalc_Attributes(-1);
        }
    }
    Rebuild_Shrink_Queue();
    TheMap.Patch_Zone_Passable(Where);
    TheMap.Update_Subzones(Where);
    // From here on AI shrinks the network, and Delete_Dead removes the monster as soon as its heap
    // is empty.
    IsDying = true;
}

// Finds the monster's network again from the map: starts with the veins in the 5 by 5 block around
// the hole and floods outwards over touching veins. Tendrils go into the queue. The caller must
// have cleared the VEIN_VISITED flags; they persist between monsters, so a flood does not enter
// what an earlier one took.
void VeinholeMonsterClass::Rebuild_Growth_Queue()
{
    if (Heap == nullptr) {
        return;
    }
    QueueCount = 0;
    VeinSize = 0;
    Heap->Count = 0;
    std::memset(OwnedCells, 0, size_t(Grid_Size()));
    const int32_t max = Pool_Size();
    std::vector<Cell> stack;
    auto visit = [&](CellClass& cell) {
        cell.Flags2 |= CELL2_VEIN_VISITED;
        Set_Marks(cell.MapCoords, true);
    };
    for (int32_t y = Where.Y - 2; y <= Where.Y + 2; ++y) {
        for (int32_t x = Where.X - 2; x <= Where.X + 2; ++x) {
            CellClass& cell = *TheMap[Cell(x, y)];
            // A lookup may return a cell with other coordinates than those asked for; such a cell
            // is not part of the network.
            if (!Is_Vein(cell) || cell.MapCoords != Cell(x, y)) {
                continue;
            }
            stack.push_back(cell.MapCoords);
            visit(cell);
            if (cell.OverlayData < FULL || cell.OverlayData > LAST_FLAT_FULL) {
                // Key 0 puts these cells before later ones, whose Growth_Key is at least 1.
                if (QueueCount < max) Enqueue(cell.MapCoords, 0.0f);
            } else {
                ++VeinSize;
            }
        }
    }
    while (!stack.empty()) {
        const Cell at = stack.back();
        stack.pop_back();
        for (int32_t direction = 0; direction < 8; ++direction) {
            const Cell next_at = Adjacent_Cell(at, direction);
            CellClass& next = *TheMap[next_at];
            if (!Is_Vein(next) || next.MapCoords != next_at || (next.Flags2 & CELL2_VEIN_VISITED) != 0) {
                continue;
            }
            if ((next.OverlayData < FULL || next.OverlayData >= FIRST_RAMP_FULL) && next.Can_Hold_Veins()) {
                // A tendril ends the flood. A full vein on a ramp is queued and also flooded
                // through.
                if (QueueCount < max && Enqueue(next_at, 0.0f) && next.OverlayData >= FULL) {
                    stack.push_back(next_at);
                }
            } else {
                stack.push_back(next_at);
                ++VeinSize;
            }
            // Marked even if the queue was full, or Init_Veins would erase the vein as ownerless.
            visit(next);
            ++VeinSize;
        }
    }
}

// Queues the full veins the monster owns. OwnedCells is read here, not rebuilt, so it must still
// be valid.
void VeinholeMonsterClass::Rebuild_Shrink_Queue()
{
    if (Heap == nullptr) {
        return;
    }
    QueueCount = 0;
    VeinSize = 0;
    Heap->Count = 0;
    const int32_t max = Pool_Size();
    TheMap.Reset_Cell_Iterator();
    for (CellClass* cell = TheMap.Next_Cell(); cell != nullptr; cell = TheMap.Next_Cell()) {
        if (!Is_Full_Vein(*cell) || !Owns(cell->MapCoords) || QueueCount >= max) {
            continue;
        }
        const double dx = cell->MapCoords.X - Where.X;
        const double dy = cell->MapCoords.Y - Where.Y;
        // Distance lowers the key, so the network withdraws from the outside in: a cell 3 and 4
        // away has distance 5 and key 995, and goes before a direct neighbour with 999.
        Enqueue(cell->MapCoords, float(SHRINK_KEY_BASE - Float_To_Long(Fast_Sqrt(dx * dx + dy * dy))));
        ++VeinSize;
    }
}

bool VeinholeMonsterClass::Init(int32_t theater)
{
    const TheaterRecord* const record = Theater_Record(theater);
    // Cleared first, so after a failure no shape of the previous theater is left in use.
    VeinholeShape = nullptr;
    if (record == nullptr) {
        return false;
    }
    char name[32];
    std::snprintf(name, sizeof(name), "VEINHOLE.%s", record->Suffix);
    const void* data = nullptr;
    int32_t size = 0;
    if (!Fetch_Cached_Shape(name, data, size)) {
        return false;
    }
    // Owns the shape behind VeinholeShape; the next successful call replaces it.
    static std::unique_ptr<ShapeFile> shape;
    shape = std::make_unique<ShapeFile>(data, size);
    VeinholeShape = shape.get();
    return true;
}

// Rebuilds every queue and all marks from the overlays on the map. Pass true if the grid or pool
// size may have changed; all arrays are then dropped before new ones are made.
void VeinholeMonsterClass::Init_Veins(bool reallocate)
{
    if (reallocate) {
        Free_All_Queues();
        Free_Vein_Marks();
        for (int32_t i = VeinholeMonsters.Count() - 1; i >= 0; --i) {
            VeinholeMonsters[i]->Make_Queue();
        }
    }
    Make_Vein_Marks();
    std::memset(VeinMarks, 0, size_t(Grid_Size()));
    auto clear_visits = [] {
        TheMap.Reset_Cell_Iterator();
        for (CellClass* cell = TheMap.Next_Cell(); cell != nullptr; cell = TheMap.Next_Cell()) {
            cell->Flags2 &= ~CELL2_VEIN_VISITED;
        }
    };
    // A flag left over from before would stop a flood at that cell.
    clear_visits();
    for (int32_t i = VeinholeMonsters.Count() - 1; i >= 0; --i) {
        VeinholeMonsterClass& monster = *VeinholeMonsters[i];
        if (monster.IsDying) {
            monster.Rebuild_Shrink_Queue();
        } else {
            monster.Rebuild_Growth_Queue();
        }
    }
    // Veins that no rebuild has marked belong to no monster and are removed.
    TheMap.Reset_Cell_Iterator();
    for (CellClass* cell = TheMap.Next_Cell(); cell != nullptr; cell = TheMap.Next_Cell()) {
        if (Is_Vein(*cell) && Get_Byte(VeinMarks, cell->MapCoords) == 0) {
            cell->OverlayTypeIndex = -1;
            cell->OverlayData = 0;
        }
    }
    clear_visits();
}

void VeinholeMonsterClass::Update_All()
{
    for (int32_t i = VeinholeMonsters.Count() - 1; i >= 0; --i) {
        VeinholeMonsters[i]->AI();
    }
    Delete_Dead();
}

// The destructor takes the monster out of the list. Going backwards keeps the indices still to
// come valid.
void VeinholeMonsterClass::Delete_Dead()
{
    for (int32_t i = VeinholeMonsters.Count() - 1; i >= 0; --i) {
        VeinholeMonsterClass* monster = VeinholeMonsters[i];
        if (monster->IsDying && (monster->Heap == nullptr || monster->Heap->Count == 0)) {
            delete monster;
        }
    }
}

void VeinholeMonsterClass::Shrink_Veins()
{
    if (Heap == nullptr) return;
    const int32_t n = Random_Abs(Scen->RandomNumber, 4) + 1;
    for (int32_t i = 0; i < n; ++i) {
        const CellQueueRecord* record = Heap->Pop();
        if (record == nullptr) break;
        Remove_Matching(record->Where);
    }
}

// The monsters stay in the list without a queue. Growing, shrinking and rebuilding test Heap for
// null and then do nothing.
void VeinholeMonsterClass::Free_All_Queues()
{
    for (int32_t i = VeinholeMonsters.Count() - 1; i >= 0; --i) {
        VeinholeMonsters[i]->Free_Queue();
    }
}

void VeinholeMonsterClass::Clear_All()
{
    // Ends because each destructor removes its monster from the list.
    while (VeinholeMonsters.Count() > 0) {
        delete VeinholeMonsters[VeinholeMonsters.Count() - 1];
    }
}

void VeinholeMonsterClass::Free_Vein_Marks()
{
    delete[] VeinMarks;
    VeinMarks = nullptr;
}

VeinholeMonsterClass* VeinholeMonsterClass::Fetch_At(const Cell& cell)
{
    for (int32_t i = VeinholeMonsters.Count() - 1; i >= 0; --i) {
        if (VeinholeMonsters[i]->Where == cell) {
            return VeinholeMonsters[i];
        }
    }
    return nullptr;
}

// If several monsters own the cell, the one latest in the list is returned.
VeinholeMonsterClass* VeinholeMonsterClass::Owner_Of_Cell(const Cell& cell)
{
    for (int32_t i = VeinholeMonsters.Count() - 1; i >= 0; --i) {
        if (VeinholeMonsters[i]->Owns(cell)) {
            return VeinholeMonsters[i];
        }
    }
    return nullptr;
}

// Each monster must have its queue, as Pool and Heap are read without a test. The order of the
// fields is repeated in Load_All and must change in both together.
bool VeinholeMonsterClass::Save_All(IStream* stream)
{
    SaveStream out(stream);
    const int32_t grid = Grid_Size();
    const int32_t pool = Pool_Size();
    out.Write(VeinholeMonsters.Count());
    out.Write(grid);
    out.Write(pool);
    std::vector<uint8_t> zeros;
    // Missing marks are written as zeros, which keeps the layout the same.
    if (VeinMarks == nullptr) {
        zeros.assign(size_t(grid), 0);
    }
    out.Write_Bytes(VeinMarks != nullptr ? VeinMarks : zeros.data(), uint32_t(grid));
    for (int32_t i = 0; i < VeinholeMonsters.Count(); ++i) {
        VeinholeMonsterClass& m = *VeinholeMonsters[i];
        m.Save_Object(out, false);
        out.Write(m.QueueCount);
        Write_Countdown(out, m.GrowthTimer);
        out.Write(m.State);
        out.Write(m.NextState);
        out.Write(m.Stage);
        Write_Countdown(out, m.StageTimer);
        out.Write(m.Rate);
        out.Write(m.StageStep);
        Write_Countdown(out, m.HurtTimer);
        out.Write(m.Where.X);
        out.Write(m.Where.Y);
        out.Write(m.Frame);
        out.Write(m.IsDying);
        out.Write(m.IsGasReleased);
        out.Write(m.VeinSize);
        out.Write_Bytes(m.OwnedCells, uint32_t(grid));
        // The whole pool is written, used or not, so its length follows from the header.
        for (int32_t r = 0; r < pool; ++r) {
            out.Write(m.Pool[r].Where.X);
            out.Write(m.Pool[r].Where.Y);
            Transfer(out, m.Pool[r].Key);
        }
        out.Write(m.Heap->Count);
        out.Write(m.Heap->Capacity);
        for (int32_t slot = 1; slot <= m.Heap->Count; ++slot) {
            // Pointers mean nothing in a later session, so the record's position in Pool is saved:
            // a pointer to Pool[7] becomes 7.
            out.Write(int32_t(m.Heap->Heap[slot] - m.Pool));
        }
    }
    return SUCCEEDED(out.Result());
}

// Replaces all monsters by the saved ones. Any failure ends with an empty list and false, never
// with part of the monsters.
bool VeinholeMonsterClass::Load_All(IStream* stream)
{
    Clear_All();
    LoadStream in(stream);
    const FixupMark mark;
    const int32_t grid = Grid_Size();
    const int32_t pool = Pool_Size();
    int32_t count = 0;
    int32_t saved_grid = 0;
    int32_t saved_pool = 0;
    in.Read_Count(count, MAX_SAVED);
    in.Read(saved_grid);
    in.Read(saved_pool);
    // The byte arrays and the pool are read with the current sizes, so a record made with others
    // cannot be used.
    bool good = SUCCEEDED(in.Result()) && saved_grid == grid && saved_pool == pool;
    if (good) {
        Free_Vein_Marks();
        Make_Vein_Marks();
        good = SUCCEEDED(in.Read_Bytes(VeinMarks, uint32_t(grid)));
    }
    for (int32_t i = 0; good && i < count; ++i) {
        // The constructor puts the monster in the list, so Clear_All reaches it if a later read
        // fails.
        auto* m = new VeinholeMonsterClass(NoInitClass());
        good = SUCCEEDED(m->Load_Object(in));
        in.Read(m->QueueCount);
        Read_Countdown(in, m->GrowthTimer);
        in.Read(m->State);
        in.Read(m->NextState);
        in.Read(m->Stage);
        Read_Countdown(in, m->StageTimer);
        in.Read(m->Rate);
        in.Read(m->StageStep);
        Read_Countdown(in, m->HurtTimer);
        in.Read(m->Where.X);
        in.Read(m->Where.Y);
        in.Read(m->Frame);
        in.Read(m->IsDying);
        in.Read(m->IsGasReleased);
        in.Read(m->VeinSize);
        in.Read_Bytes(m->OwnedCells, uint32_t(grid));
        for (int32_t r = 0; r < pool; ++r) {
            in.Read(m->Pool[r].Where.X);
            in.Read(m->Pool[r].Where.Y);
            Transfer(in, m->Pool[r].Key);
        }
        int32_t heap_count = 0;
        int32_t capacity = 0;
        in.Read(heap_count);
        in.Read(capacity);
        // State and Stage index the States table and the counts index Pool and Heap, so their
        // ranges are checked before use. Stage -1 is valid: it is the resting value. Heap slots
        // start at 1, hence a count below the capacity.
        good = good && SUCCEEDED(in.Result()) && capacity == m->Heap->Capacity && heap_count >= 0 &&
               heap_count < capacity && m->QueueCount >= 0 && m->QueueCount <= pool && m->State >= IDLE &&
               m->State <= DYING && m->NextState >= IDLE && m->NextState <= DYING && m->Stage >= -1 &&
               m->Stage < STAGES;
        for (int32_t slot = 1; good && slot <= heap_count; ++slot) {
            int32_t position = -1;
            good = SUCCEEDED(in.Read(position)) && position >= 0 && position < pool;
            if (good) {
                // The slots return in their saved order, so the heap needs no sorting.
                m->Heap->Heap[slot] = &m->Pool[position];
            }
        }
        if (good) {
            m->Heap->Count = heap_count;
            // The loaded timer starts over.
            m->GrowthTimer.Start(0);
        }
    }
    if (!good) {
        // Fix-ups registered since the mark refer to monsters that are deleted below.
        mark.Undo();
        // What was read is not trusted: it touches neither the map nor the
        // detach lists on its way out.
        for (int32_t i = 0; i < VeinholeMonsters.Count(); ++i) {
            // With OwnedCells gone the destructor skips its whole map part.
            VeinholeMonsters[i]->Free_Queue();
            VeinholeMonsters[i]->InLimbo = true;
            VeinholeMonsters[i]->Strength = 0;
        }
        Clear_All();
        return false;
    }
    return true;
}
