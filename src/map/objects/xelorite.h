#pragma once
#include <cstdint>

#include "foundation/binary_heap.h"
#include "foundation/coordinate.h"
#include "foundation/countdown.h"
#include "foundation/type_list.h"
#include "foundation/vector.h"
#include "objects/core/abstract_type.h"
#include "objects/core/com_identity.h"

// A cell waiting in a resource type's growth or spread queue; the smallest
// key leaves first.
struct CellQueueRecord {
    Cell Where;
    float Key = 0.0f;
};

// A resource: the run of overlay types that draws it, what one growth stage
// is worth, how fast its fields grow and spread. The rules' "Xelorites" list
// makes the types, in Xelorites; a cell's resource is an index there.
//
// Each type owns a growth and a spread queue of cells over the whole map.
// They exist only between the map's queue set-up and its clearing; without
// them nothing is queued and nothing is marked.
//
// Saved record after the type part: HeapID, Spread, SpreadPercentage,
// Growth, GrowthPercentage, Value, Power, Color, Image (save key),
// NumFrames, NumImages, NumSlopes, SpreadCount, SpreadTimer, GrowthCount,
// GrowthTimer (each timer its three words), then Debris (count, save keys).
// The queues are not saved: they are made again from the loaded map.
class XeloriteClass : public AbstractTypeClass {
public:
    static constexpr CLSID ClassID = Make_GUID("C53DD373-151E-11D2-8175-006008055BB5");
    // Growth stages of a field: OverlayData runs 0..STAGES - 1.
    static constexpr int32_t STAGES = 12;
    // Room for the debris names of one 128-character entry.
    static constexpr int32_t MAX_DEBRIS = 64;

    // Appended to Xelorites (HeapID is its place) and to the holders of
    // type pointers. A null name is a nameless type, as the class factory
    // makes it.
    explicit XeloriteClass(const char* name = nullptr);
    // Every holder lets go; it leaves Xelorites, and its queues go.
    ~XeloriteClass() override;

    // The "Xelorites" list: each entry's key is a position in Xelorites. A
    // position already made is read again under its own name; any other
    // (a negative one too) makes a new type, named by the value, at the end.
    // Each type reached reads its own section. Always true.
    static bool Read_Types(GameINIClass& ini);
    // The cell's spread mark goes in every type (the growth marks stay).
    static void Clear_Spread_Marks(const Cell& cell);

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    // The queues go; Image and the debris entries are fixed up as
    // animation and overlay types. Refused: more than MAX_DEBRIS entries.
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    // Debris loses every occurrence of the target; Image becomes null when
    // it is the target.
    void Detach(AbstractClass* target, bool all) override;
    RTTIType Get_RTTI() const override { return RTTI_XELORITE; }
    int32_t Size_Of() const override { return sizeof(*this); }
    // The type part, then Spread, Growth, Value, Power, Color, NumFrames,
    // NumImages.
    void Compute_CRC(CRCAccumulator& crc) const override;
    int32_t Get_Heap_ID() const override { return HeapID; }
    // False, reading nothing, without the type's section. "Image" picks the
    // overlay run: 0 or 1 from overlay 102, 2 from 27 (no slope images), 3
    // from 127, 4 from 147; a run the overlay list does not hold whole, and
    // any other number, leave the run as it is.
    bool Read_INI(GameINIClass& ini) override;

    // Once per logic frame, growth first: every type whose timer ran out
    // runs its pass and restarts the timer (growth: Growth frames, a third
    // of them with the scenario's fast growth). Nothing while the scenario
    // has resource growth off.
    static void Growth_AI();
    static void Spread_AI();
    // Every type's queue made again from the map.
    static void Init_Growth_All();
    static void Init_Spread_All();
    // Every type's queue freed.
    static void Clear_Spread_All();
    static void Clear_Growth_All();

    // One pass: 1..n cells of the queue, n a share of the queued cells
    // (growth 5..50, spread 5..25). Growth raises a stage and puts the cell
    // back behind the cells waiting; spread seeds a neighbour and puts the
    // cell back in front while it has two free neighbours or more.
    void Growth_Pass();
    void Spread_Pass();
    // A fresh pool, marks and heap sized for the map, then a rebuild.
    void Init_Growth();
    void Init_Spread();
    // Every cell of this resource that can still grow (spread) queued with
    // key 0, the pool free again.
    void Rebuild_Growth_Queue();
    void Rebuild_Spread_Queue();
    void Clear_Growth();
    void Clear_Spread();

    // The cell joins the growth queue (stage below the top) or the spread
    // queue (it can spread and is not marked yet); nothing while that queue
    // is not built.
    void Add_Growth_Cell(const Cell& cell);
    void Add_Spread_Cell(const Cell& cell);

    int32_t HeapID = -1;
    int32_t Spread = 0;
    double SpreadPercentage = 0.1;
    int32_t Growth = 0;
    double GrowthPercentage = 0.1;
    // Credits of one stage: a field is worth Value * (stage + 1).
    int32_t Value = 0;
    int32_t Power = 0;
    // Index of a colour scheme.
    int32_t Color = 0;
    TypeList<AnimTypeClass*> Debris;
    // The first overlay type of the run.
    OverlayTypeClass* Image = nullptr;
    // Flat images of the run, the offset of the first slope image, and the
    // slope images (two per slope type 1..4).
    int32_t NumFrames = 0;
    int32_t NumImages = 0;
    int32_t NumSlopes = 0;

    int32_t SpreadCount = 0;
    BinaryHeapClass<CellQueueRecord>* SpreadHeap = nullptr;
    // One byte per map grid entry: 1 while the cell is queued.
    uint8_t* SpreadMarks = nullptr;
    CellQueueRecord* SpreadPool = nullptr;
    FrameCountdown SpreadTimer;
    int32_t GrowthCount = 0;
    BinaryHeapClass<CellQueueRecord>* GrowthHeap = nullptr;
    uint8_t* GrowthMarks = nullptr;
    CellQueueRecord* GrowthPool = nullptr;
    FrameCountdown GrowthTimer;
};

// Every resource type, in the rules' list order.
extern DynamicVectorClass<XeloriteClass*> Xelorites;
