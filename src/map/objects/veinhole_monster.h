#pragma once
#include <cstdint>

#include "foundation/binary_heap.h"
#include "foundation/countdown.h"
#include "foundation/vector.h"
#include "map/objects/xelorite.h"
#include "objects/core/com_identity.h"
#include "objects/core/object.h"

struct NoInitClass;
class ShapeFile;

// The creature at the heart of a vein field. It sits in a crater, grows a
// network of veins (overlay VEIN_OVERLAY, data FULL_VEIN and above a full
// vein) a few cells at a time from its own queue, animates (idle, alert,
// hurt, dying) and, once destroyed, turns into veins and shrinks its
// network from the outside in. Update_All runs them; the logic list never
// holds them.
//
// Saved by Save_All, never through a class factory (layout there).
class VeinholeMonsterClass : public ObjectClass {
public:
    static constexpr CLSID ClassID = Make_GUID("5192D06A-C632-11D2-B90B-006008C809ED");
    static constexpr int32_t VEIN_OVERLAY = 126;
    static constexpr uint8_t FULL_VEIN = 48;
    // The pool never holds fewer records, whatever the rules say.
    static constexpr int32_t MIN_GROWTH = 100;
    // More veinholes than a save may hold.
    static constexpr int32_t MAX_SAVED = 4096;
    enum StateType : int32_t { IDLE = 0, ALERT = 1, HURT = 2, DYING = 3 };
    static constexpr int32_t STAGES = 13;
    static constexpr int32_t HURT_FRAMES = 120;

    // Joins VeinholeMonsters and goes on the map only where Can_Place
    // allows; outside scenario set-up the 3 x 3 cells become its crater.
    explicit VeinholeMonsterClass(const Cell& cell);
    // Load form: joins VeinholeMonsters with fresh queue storage.
    explicit VeinholeMonsterClass(const NoInitClass& marker);
    // The 5 x 5 cells around lose their veins and marks; it leaves the map
    // and VeinholeMonsters.
    ~VeinholeMonsterClass() override;

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    // The object part alone; the rest goes through Save_All.
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    RTTIType Get_RTTI() const override { return RTTI_VEINHOLEMONSTER; }
    int32_t Size_Of() const override { return sizeof(*this); }
    void AI() override;
    int32_t Get_Layer() const override { return -1; }
    ObjectTypeClass* Get_Type() const override;
    DamageResultType Take_Damage(int32_t& damage, int32_t distance, WarheadTypeClass* warhead, TechnoClass* source,
                                 bool forced, bool flag) override;

    // Always while a scenario is set up; else no other veinhole within two
    // cells on both axes, level 1 or more, and the 3 x 3 cells around flat,
    // clear and of the same level.
    static bool Can_Place(const Cell& cell);
    // The veinhole shape of the theater; false for a theater outside the
    // table or a missing file.
    static bool Init(int32_t theater);
    // Every network again from the veins on the map; veins that no
    // veinhole reaches go. With reallocate, fresh queue storage first.
    static void Init_Veins(bool reallocate);
    static void Update_All();
    // Deletes every dying veinhole whose shrink queue has run empty.
    static void Delete_Dead();
    // Frees every veinhole's queue storage.
    static void Free_All_Queues();
    // Every veinhole drawn into the tactical view, the last first.
    static void Draw_All();
    static void Clear_All();
    static void Free_Vein_Marks();
    static VeinholeMonsterClass* Fetch_At(const Cell& cell);
    static VeinholeMonsterClass* Owner_Of_Cell(const Cell& cell);
    // Writes every veinhole, field by field, the pool as (cell, key)
    // records and the heap as pool positions: count, grid size, pool size,
    // VeinMarks, then per veinhole the object part, its fields, OwnedCells,
    // the pool, the heap count and capacity and the positions of slots 1 to
    // count.
    static bool Save_All(IStream* stream);
    // Replaces every veinhole by the saved ones. Refused (false, no
    // veinhole and no fix-up left behind): a count above MAX_SAVED, a grid
    // or pool size other than the current, a heap count not below its
    // capacity, a position outside the pool.
    static bool Load_All(IStream* stream);
    // Whether the overlay number names a type that counts as veins.
    static bool Is_Veins_Type(int32_t overlay);
    // Records "MaxVeinholeGrowth" asks for, at least MIN_GROWTH.
    static int32_t Pool_Size();

    // One growth step: up to five queued cells grow.
    void Grow_Veins();
    // A full vein of the network shrinks one step; its neighbours and it
    // leave or rejoin the queue.
    void Remove_Matching(const Cell& cell);
    // One shrink step of a dying veinhole: one to four queued veins
    // shrink.
    void Shrink_Veins();
    void Start_Dying();
    void Rebuild_Growth_Queue();
    void Rebuild_Shrink_Queue();
    bool Owns(const Cell& cell) const;
    // Its frame in the tactical view through the player's colours, the
    // mouth shut while the cell's objects are remembered under fog;
    // nothing while dying. It registers as a visible object.
    void Draw();

    int32_t QueueCount = 0;
    BinaryHeapClass<CellQueueRecord>* Heap = nullptr;
    CellQueueRecord* Pool = nullptr;
    FrameCountdown GrowthTimer;
    // One byte per map grid entry: 1 where the cell is in the network.
    uint8_t* OwnedCells = nullptr;
    int32_t State = IDLE;
    int32_t NextState = IDLE;
    int32_t Stage = -1;
    FrameCountdown StageTimer;
    int32_t Rate = 4;
    int32_t StageStep = 0;
    FrameCountdown HurtTimer;
    Cell Where;
    int32_t Frame = 0;
    bool IsDying = false;
    bool IsGasReleased = false;
    int32_t VeinSize = 0;

private:
    void Make_Queue();
    void Free_Queue();
    // Queues the cell; false when the pool or heap is full.
    bool Enqueue(const Cell& cell, float key);
    float Growth_Key() const;
    void Set_Marks(const Cell& cell, bool on);
    void Stage_Logic();
    void Dig_Crater();
};

extern DynamicVectorClass<VeinholeMonsterClass*> VeinholeMonsters;
// One byte per map grid entry shared by every veinhole: 1 where a cell is in
// some network or queue. Made with the first veinhole.
extern uint8_t* VeinMarks;
// The veinhole shape over its bytes in the theater archive; null before
// Init and after a failed one.
extern const ShapeFile* VeinholeShape;
