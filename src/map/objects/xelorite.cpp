/*
 * Reads, saves and runs the resource types listed in Xelorites, and makes their cells grow and
 * spread over the map. A type has a growth queue and a spread queue, each a heap, a pool of
 * records the heap points into, and one mark byte per map grid entry. Init_Growth and Init_Spread
 * build them for the current map size. Growth_AI and Spread_AI then run a pass whenever a type's
 * timer expires, and a cell that grew is offered to the spread queue. Passes and additions do
 * nothing while a queue is unbuilt, as it is after a Load.
 */
#include "map/objects/xelorite.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "app/globals.h"
#include "foundation/crc.h"
#include "foundation/debug.h"
#include "foundation/float_to_long.h"
#include "foundation/random.h"
#include "io/text/game_ini.h"
#include "map/cell.h"
#include "map/cell_draw.h"
#include "map/cell_step.h"
#include "map/map.h"
#include "map/map_rows.h"
#include "map/objects/overlay.h"
#include "map/objects/veinhole_monster.h"
#include "objects/core/save_stream.h"
#include "rules/anim_type.h"
#include "rules/ini_getters.h"
#include "rules/overlay_type.h"
#include "rules/rules_key.h"
#include "rules/type_registry.h"
#include "scenario/scenario.h"

// HeapID follows the position in Xelorites. Rebuild compares it with a cell's resource number and
// Xelorite_First_Image indexes the list by that same number, so list order and HeapID must stay in
// step.
template <>
struct RegistryTraits<XeloriteClass> : DefaultRegistryTraits {
    static constexpr DynamicVectorClass<XeloriteClass*>* Registry = &Xelorites;
    static constexpr HeapIDRule HeapRule = HeapIDRule::INDEX_AFTER_APPEND;
    static constexpr int32_t XeloriteClass::*HeapField = &XeloriteClass::HeapID;
    static constexpr HolderMoment Holders = HolderMoment::AFTER_APPEND;
};

namespace {

using Registry = TypeRegistry<XeloriteClass>;

constexpr const char* LIST_SECTION = "Xelorites";

// An overlay run of the "Image" entry: its first overlay type and its slope
// images (-1: the type keeps the count it has).
struct ImageRun {
    int32_t First;
    int32_t Slopes;
};

// Indexed by the "Image" number: 0 and 1 pick the same run from overlay 102, while 3 starts at
// overlay 127 with 8 slope images.
constexpr ImageRun ImageRuns[] = {{102, 8}, {102, 8}, {27, -1}, {127, 8}, {147, 8}};

// A decimal key as a list position; past the int range it saturates, which
// appends like any position not yet made.
int32_t Key_Position(const char* key)
{
    const long value = std::strtol(key, nullptr, 10);
    if (value > INT32_MAX) {
        return INT32_MAX;
    }
    return value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
}

// The record after the type part, but for the debris list; both
// directions walk it.
template <class Stream, class Type>
void Transfer_Fields(Stream& stream, Type& x)
{
    // The argument order is the record layout in the stream: moving, adding or dropping a field
    // breaks saves already written. The queues' heaps, marks and pools are left out, though their
    // counts are in.
    const auto all = [&stream](auto&... fields) { (Transfer(stream, fields), ...); };
    all(x.HeapID, x.Spread, x.SpreadPercentage, x.Growth, x.GrowthPercentage, x.Value, x.Power, x.Color, x.Image,
        x.NumFrames, x.NumImages, x.NumSlopes, x.SpreadCount, x.SpreadTimer.Started, x.SpreadTimer.Reserved,
        x.SpreadTimer.Duration, x.GrowthCount, x.GrowthTimer.Started, x.GrowthTimer.Reserved,
        x.GrowthTimer.Duration);
}

}  // namespace

XeloriteClass::XeloriteClass(const char* name)
    : AbstractTypeClass(name)
{
    SpreadTimer.Start(0);
    GrowthTimer.Start(0);
    Create_ID();
    Registry::Enter(this);
}

// Leaving the registry comes first, so the loops over Xelorites no longer reach the type while its
// queues are freed.
XeloriteClass::~XeloriteClass()
{
    Registry::Leave(this);
    Clear_Spread();
    Clear_Growth();
}

bool XeloriteClass::Read_Types(GameINIClass& ini)
{
    const int32_t count = ini.Entry_Count(LIST_SECTION);
    for (int32_t i = 0; i < count; ++i) {
        const char* const key = ini.Get_Entry(LIST_SECTION, i);
        char name[INI_NAME_LENGTH];
        // An entry without a name is skipped and takes no place in the list.
        if (key == nullptr || ini.Get_String(LIST_SECTION, key, "", name, sizeof(name)) <= 0) {
            continue;
        }
        const int32_t position = Key_Position(key);
        XeloriteClass* type = nullptr;
        // A key inside the list reads that type again and ignores the entry's name. Any other key,
        // negative ones included, appends: key 5 with three types listed makes the type at index
        // 3, not 5.
        if (position >= 0 && position < Xelorites.Count()) {
            type = Xelorites[position];
        } else if (Xelorites.Count() < MAX_REGISTRY_TYPES) {
            type = new (std::nothrow) XeloriteClass(name);
        } else {
            type_registry::Report_Full(name, Xelorites.Count());
        }
        if (type != nullptr) {
            type->Read_INI(ini);
        }
    }
    return true;
}

bool XeloriteClass::Read_INI(GameINIClass& ini)
{
    if (!AbstractTypeClass::Read_INI(ini)) {
        return false;
    }
    const char* const section = IniName;
    // Each getter is given the present value as its default, so a second file changes only the
    // keys it holds.
    Spread = ini.Get_Int(section, "Spread", Spread);
    SpreadPercentage = ini.Get_Double(section, "SpreadPercentage", SpreadPercentage);
    Growth = ini.Get_Int(section, "Growth", Growth);
    GrowthPercentage = ini.Get_Double(section, "GrowthPercentage", GrowthPercentage);
    Value = ini.Get_Int(section, "Value", Value);
    Power = ini.Get_Int(section, "Power", Power);
    Color = Get_ColorScheme(ini, section, "Color", Color);
    Read_Type_List(ini, section, "Debris", Debris);

    const int32_t image = ini.Get_Int(section, "Image", -1);
    if (image < 0 || image >= int32_t(std::size(ImageRuns))) {
        return true;
    }
    const ImageRun& run = ImageRuns[image];
    const int32_t slopes = run.Slopes >= 0 ? run.Slopes : NumSlopes;
    // Cells map their overlay back to the resource by this run: it must be
    // in the list whole.
    if (int64_t(run.First) + STAGES + slopes > OverlayTypeRegistry.Count()) {
        Mono_Printf("Xelorite %s: Image %d needs overlay types %d to %d, the list has %d\n", IniName, int(image),
                    int(run.First), int(run.First + STAGES + slopes - 1), int(OverlayTypeRegistry.Count()));
        return true;
    }
    Image = OverlayTypeRegistry[run.First];
    NumFrames = STAGES;
    NumImages = STAGES;
    NumSlopes = slopes;
    return true;
}

HRESULT XeloriteClass::Save(IStream* stream, int32_t clear_dirty)
{
    SaveStream out(stream);
    Save_Type(out, clear_dirty != 0);
    Transfer_Fields(out, *this);
    out.Write(Debris);
    return out.Result();
}

HRESULT XeloriteClass::Load(IStream* stream)
{
    // The old queues go first, since the record brings new counts but no queue storage.
    // Init_Growth and Init_Spread have to run afterwards before the type grows or spreads again.
    Clear_Spread();
    Clear_Growth();
    Debris.Clear();
    LoadStream in(stream);
    const HRESULT result = Load_Type(in);
    if (FAILED(result)) {
        return result;
    }
    Transfer_Fields(in, *this);
    // MAX_DEBRIS bounds the list length accepted from the stream.
    in.Read(Debris, MAX_DEBRIS);
    return in.Result();
}

void XeloriteClass::Detach(AbstractClass* target, bool all)
{
    AbstractTypeClass::Detach(target, all);
    // Runs from the end so that a deletion moves only entries already looked at; a target listed
    // twice is removed twice.
    for (int32_t i = Debris.Count() - 1; i >= 0; --i) {
        if (static_cast<AbstractClass*>(Debris[i]) == target) {
            Debris.Delete(i);
        }
    }
    if (static_cast<AbstractClass*>(Image) == target) {
        Image = nullptr;
    }
}

void XeloriteClass::Compute_CRC(CRCAccumulator& crc) const
{
    AbstractTypeClass::Compute_CRC(crc);
    for (const int32_t value : {Spread, Growth, Value, Power, Color, NumFrames, NumImages}) {
        crc.Add_Long(value);
    }
}

// Only the marks are cleared; a record of the cell still in a heap stays there. With its mark
// gone, Add_Spread_Cell can take the cell again. Types without a built spread queue are passed
// over.
void XeloriteClass::Clear_Spread_Marks(const Cell& cell)
{
    const int32_t index = Map_Grid_Index(cell);
    if (index < 0 || index >= Map_Grid_Size()) {
        return;
    }
    for (int32_t i = 0; i < Xelorites.Count(); ++i) {
        if (Xelorites[i]->SpreadMarks != nullptr) {
            Xelorites[i]->SpreadMarks[index] = 0;
        }
    }
}

namespace {

// Frames a growth record waits at most beyond the current frame, so cells
// that became ready together leave in a shuffled order.
constexpr int32_t KEY_SPREAD = 50;
// A percentage at or below this turns the pass off. Without the test, the lower clamp in Pass_Size
// would still let such a type handle up to five cells.
constexpr double NO_SHARE = 0.00001;

// One of a type's two queues.
struct Queue {
    int32_t& Count;
    BinaryHeapClass<CellQueueRecord>*& Heap;
    uint8_t*& Marks;
    CellQueueRecord*& Pool;
};

Queue Growth_Queue(XeloriteClass& type)
{
    return {type.GrowthCount, type.GrowthHeap, type.GrowthMarks, type.GrowthPool};
}

Queue Spread_Queue(XeloriteClass& type)
{
    return {type.SpreadCount, type.SpreadHeap, type.SpreadMarks, type.SpreadPool};
}

bool Built(const Queue& queue)
{
    return queue.Heap != nullptr && queue.Marks != nullptr && queue.Pool != nullptr;
}

// Pool and marks were sized with the heap: its capacity bounds every index.
int32_t Slot(const Queue& queue, const Cell& cell)
{
    const int32_t index = Map_Grid_Index(cell);
    return index >= 0 && index < queue.Heap->Capacity ? index : -1;
}

void Free(Queue queue)
{
    delete queue.Heap;
    delete[] queue.Marks;
    delete[] queue.Pool;
    queue.Heap = nullptr;
    queue.Marks = nullptr;
    queue.Pool = nullptr;
    queue.Count = 0;
}

// False, with the queue left unbuilt, when memory runs out.
bool Allocate(Queue queue)
{
    // Whatever the type held goes first, so a queue can be allocated again when the map size
    // changes.
    Free(queue);
    const int32_t size = Map_Grid_Size();
    if (size <= 0) {
        return false;
    }
    queue.Heap = new (std::nothrow) BinaryHeapClass<CellQueueRecord>(size);
    queue.Marks = new (std::nothrow) uint8_t[size]();
    queue.Pool = new (std::nothrow) CellQueueRecord[size];
    // A heap of another capacity is refused because Slot and Put use that capacity as the bound
    // for the marks and the pool.
    if (!Built(queue) || queue.Heap->Capacity != size) {
        Free(queue);
        return false;
    }
    return true;
}

// The next pool record takes the cell; a full heap skips the insertion but
// the cell is marked all the same.
void Put(Queue queue, const Cell& cell, float key)
{
    const int32_t slot = Slot(queue, cell);
    if (slot < 0 || queue.Count >= queue.Heap->Capacity) {
        return;
    }
    CellQueueRecord& record = queue.Pool[queue.Count++];
    record.Where = cell;
    record.Key = key;
    // The heap keeps the record's address, so the pool must neither move nor be freed while the
    // heap is in use.
    queue.Heap->Insert(&record);
    queue.Marks[slot] = 1;
}

void Set_Mark(const Queue& queue, const Cell& cell, uint8_t mark)
{
    const int32_t slot = Slot(queue, cell);
    if (slot >= 0) {
        queue.Marks[slot] = mark;
    }
}

bool Marked(const Queue& queue, const Cell& cell)
{
    const int32_t slot = Slot(queue, cell);
    return slot >= 0 && queue.Marks[slot] != 0;
}

// The pool is reclaimed only by a rebuild: one is made before a put-back
// that would take its last record. The cell may be back in the queue then.
void Put_Back(XeloriteClass& type, Queue queue, void (XeloriteClass::*rebuild)(), const Cell& cell, float key)
{
    // With a capacity of 100 the rebuild comes once 99 records are used.
    if (queue.Count >= queue.Heap->Capacity - 1) {
        (type.*rebuild)();
        if (Marked(queue, cell)) {
            return;
        }
    }
    Put(queue, cell, key);
}

void Rebuild(XeloriteClass& type, Queue queue, bool (*test)(CellClass&))
{
    // Pool, heap and marks restart together: the pool is filled again from its first record, so a
    // pointer left in the heap would show another cell. The heap's array has one entry more than
    // its capacity, hence the + 1.
    queue.Count = 0;
    std::fill_n(queue.Heap->Heap, queue.Heap->Capacity + 1, nullptr);
    queue.Heap->Count = 0;
    std::fill_n(queue.Marks, queue.Heap->Capacity, uint8_t(0));
    TheMap.Reset_Cell_Iterator();
    for (CellClass* cell = TheMap.Next_Cell(); cell != nullptr; cell = TheMap.Next_Cell()) {
        if (cell->Get_Xelorite_Type() == type.HeapID && test(*cell)) {
            Put(queue, cell->MapCoords, 0.0f);
        }
    }
}

// Frame now plus 0..49.
float Later_Key()
{
    // The key only orders the heap; no pass compares it with the current frame.
    return float(GameFrame + Random_Abs(Scen->RandomNumber, KEY_SPREAD));
}

// 1..n, n the share of the queued cells clamped to low..high.
int32_t Pass_Size(int32_t queued, double share, int32_t low, int32_t high)
{
    // For example 40 queued cells at a share of 0.5 give n = 20 and a result of 1 to 20, while 4
    // cells give 2, raised to a low of 5.
    const int64_t n = std::clamp<int64_t>(Float_To_Long(queued * share), low, high);
    return Random_Abs(Scen->RandomNumber, int32_t(n)) + 1;
}

bool Growth_On()
{
    return Scen != nullptr && Scen->XeloriteGrowthEnabled;
}

}  // namespace

void XeloriteClass::Growth_AI()
{
    if (!Growth_On()) {
        return;
    }
    // The shorter interval applies to growth alone: a Growth of 1000 becomes 300 frames, while
    // Spread_AI uses Spread unscaled.
    const double scale = Scen->Special.IsXGrowth ? 0.3 : 1.0;
    for (int32_t i = 0; i < Xelorites.Count(); ++i) {
        XeloriteClass& type = *Xelorites[i];
        if (type.GrowthTimer.Expired()) {
            type.Growth_Pass();
            type.GrowthTimer.Start(int32_t(Float_To_Long(type.Growth * scale)));
        }
    }
}

void XeloriteClass::Spread_AI()
{
    if (!Growth_On()) {
        return;
    }
    for (int32_t i = 0; i < Xelorites.Count(); ++i) {
        XeloriteClass& type = *Xelorites[i];
        if (type.SpreadTimer.Expired()) {
            type.Spread_Pass();
            type.SpreadTimer.Start(type.Spread);
        }
    }
}

void XeloriteClass::Init_Growth_All()
{
    for (int32_t i = 0; i < Xelorites.Count(); ++i) {
        Xelorites[i]->Init_Growth();
    }
}

void XeloriteClass::Init_Spread_All()
{
    for (int32_t i = 0; i < Xelorites.Count(); ++i) {
        Xelorites[i]->Init_Spread();
    }
}

void XeloriteClass::Clear_Spread_All()
{
    for (int32_t i = 0; i < Xelorites.Count(); ++i) {
        Xelorites[i]->Clear_Spread();
    }
}

void XeloriteClass::Clear_Growth_All()
{
    for (int32_t i = 0; i < Xelorites.Count(); ++i) {
        Xelorites[i]->Clear_Growth();
    }
}

void XeloriteClass::Init_Growth()
{
    // When allocation fails the type is left without a growth queue, and its passes return at
    // once.
    if (Allocate(Growth_Queue(*this))) {
        Rebuild_Growth_Queue();
    }
}

void XeloriteClass::Init_Spread()
{
    if (Allocate(Spread_Queue(*this))) {
        Rebuild_Spread_Queue();
    }
}

void XeloriteClass::Clear_Growth()
{
    Free(Growth_Queue(*this));
}

void XeloriteClass::Clear_Spread()
{
    Free(Spread_Queue(*this));
}

void XeloriteClass::Rebuild_Growth_Queue()
{
    const Queue queue = Growth_Queue(*this);
    if (Built(queue)) {
        Rebuild(*this, queue, [](CellClass& cell) { return cell.Can_Xelorite_Grow(); });
    }
}

void XeloriteClass::Rebuild_Spread_Queue()
{
    const Queue queue = Spread_Queue(*this);
    if (Built(queue)) {
        Rebuild(*this, queue, [](CellClass& cell) { return cell.Can_Xelorite_Spread(); });
    }
}

void XeloriteClass::Growth_Pass()
{
    const Queue queue = Growth_Queue(*this);
    if (!Built(queue) || GrowthHeap->Count == 0 || GrowthPercentage <= NO_SHARE) {
        return;
    }
    const int32_t passes = Pass_Size(GrowthHeap->Count, GrowthPercentage, 5, 50);
    // Runs before the first Pop, so no record is held across it. The rebuilt queue may be shorter
    // than the number of passes, and the null from Pop then ends the loop.
    if (GrowthHeap->Count > GrowthHeap->Capacity - 2 * passes) {
        Rebuild_Growth_Queue();
    }
    for (int32_t taken = 0; taken < passes; ++taken) {
        const CellQueueRecord* const record = GrowthHeap->Pop();
        if (record == nullptr) {
            break;
        }
        // Copied out because Put_Back may rebuild the queue and write over the pool record.
        const Cell where = record->Where;
        CellClass& cell = *TheMap[where];
        // The cell has lost this resource since it was queued. Its record is dropped, but still
        // uses up one of the passes.
        if (cell.Get_Xelorite_Type() != HeapID) {
            continue;
        }
        cell.Grow_Xelorite();
        // Below the last stage the cell queues again and is offered for spreading, where
        // Add_Spread_Cell makes its own tests. At the last stage it leaves the queue and its mark
        // is cleared.
        if (cell.OverlayData < STAGES - 1) {
            Put_Back(*this, queue, &XeloriteClass::Rebuild_Growth_Queue, where, Later_Key());
            Add_Spread_Cell(where);
        } else {
            Set_Mark(queue, where, 0);
        }
    }
}

void XeloriteClass::Spread_Pass()
{
    const Queue queue = Spread_Queue(*this);
    if (!Built(queue) || SpreadHeap->Count == 0 || SpreadPercentage <= NO_SHARE) {
        return;
    }
    const int32_t spreads = Pass_Size(SpreadHeap->Count, SpreadPercentage, 5, 25);
    if (SpreadHeap->Count > SpreadHeap->Capacity - 20) {
        Rebuild_Spread_Queue();
    }
    int32_t spread = 0;
    for (const CellQueueRecord* record = SpreadHeap->Pop(); record != nullptr && spread < spreads;) {
        const Cell where = record->Where;
        CellClass& cell = *TheMap[where];
        int32_t free = 0;
        for (int32_t direction = 0; direction < 8; ++direction) {
            if (cell.Adjacent_Cell(direction)->Can_Receive_Xelorite(false)) {
                ++free;
            }
        }
        // A cell with no free neighbour does not count towards the spreads, so the pass goes on
        // until enough cells have spread or the heap is empty.
        if (free == 0) {
            Set_Mark(queue, where, 0);
        } else {
            cell.Spread_Xelorite(false);
            ++spread;
            // With one free neighbour the cell is full once it spreads: it
            // stays marked, out of the queue, until a rebuild.
            if (free >= 2) {
                Put_Back(*this, queue, &XeloriteClass::Rebuild_Spread_Queue, where, 0.0f);
            }
        }
        // Another record is taken only while spreads remain; one popped beyond that would be lost
        // from the queue.
        record = spread < spreads ? SpreadHeap->Pop() : nullptr;
    }
}

void XeloriteClass::Add_Growth_Cell(const Cell& cell)
{
    const Queue queue = Growth_Queue(*this);
    // Built must be tested first, as Slot reads the heap's capacity, and Slot before the map
    // lookup, so that a cell outside the grid is turned away.
    if (!Built(queue) || Slot(queue, cell) < 0 || TheMap[cell]->OverlayData >= STAGES - 1) {
        return;
    }
    if (GrowthCount > GrowthHeap->Capacity - 10) {
        Rebuild_Growth_Queue();
    }
    Put(queue, cell, Later_Key());
}

void XeloriteClass::Add_Spread_Cell(const Cell& cell)
{
    const Queue queue = Spread_Queue(*this);
    if (!Built(queue) || Slot(queue, cell) < 0 || Marked(queue, cell) || !TheMap[cell]->Can_Xelorite_Spread()) {
        return;
    }
    // Rebuilds while 20 records are left, because Put silently drops a cell once the pool is used
    // up. With a capacity of 1000 that is from 980 records on.
    if (SpreadCount >= SpreadHeap->Capacity - 20) {
        Rebuild_Spread_Queue();
        // The rebuilt queue may hold the cell already.
        if (Marked(queue, cell)) {
            return;
        }
    }
    Put(queue, cell, Later_Key());
}

// Gives -1 for an overlay that belongs to no listed resource, and for a type without an image, as
// after Detach has removed it.
int32_t Xelorite_First_Image(int32_t overlay)
{
    const int32_t resource = OverlayClass::To_Xelorite_Type(overlay);
    if (resource < 0 || resource >= Xelorites.Count() || Xelorites[resource]->Image == nullptr) {
        return -1;
    }
    return Xelorites[resource]->Image->ArrayIndex;
}

// The shared vein marks go last, since a veinhole clears the marks around it as it is destroyed.
void Map_Clear_Work_Lists()
{
    XeloriteClass::Clear_Spread_All();
    XeloriteClass::Clear_Growth_All();
    VeinholeMonsterClass::Clear_All();
    VeinholeMonsterClass::Free_Vein_Marks();
}
