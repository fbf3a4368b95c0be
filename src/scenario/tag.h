#pragma once
#include <cstdint>

#include "foundation/coordinate.h"
#include "foundation/vector.h"
#include "objects/core/abstract.h"
#include "objects/core/com_identity.h"

// The one live tag of a tag type, shared by every object, cell and house
// the scenario gives that type: events reported to it reach its triggers
// (one per trigger type of the type's chain, in the reverse of the chain's
// order), which it fires by the type's persistence:
//  - persistent: on every report that springs a trigger, and stays;
//  - semi-persistent: only on the report of its last holder; each earlier
//    report takes the tag off its reporter;
//  - volatile: on the first report; the reporter lets go of it and it goes.
// Every live tag is listed in Tags.
//
// Saved record after the common part: Type, FirstTrigger, AttachCount,
// Cell (X, Y), IsDestroyed, IsSpringing.
class TagClass : public AbstractClass {
public:
    static constexpr CLSID ClassID = Make_GUID("54F6E432-09ED-11D2-ACA5-006008055BB5");

    // Without a type (a class factory's object to load into) it holds no
    // trigger.
    explicit TagClass(TagTypeClass* type = nullptr);
    // Every holder lets go, the triggers are queued for deletion and, while
    // a game runs, a tag whose chain holds the winning-block action gives
    // its house's WinBlockCount back.
    ~TagClass() override;

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    // A tag that loses its type queues itself for deletion.
    void Detach(AbstractClass* target, bool all) override;
    RTTIType Get_RTTI() const override { return RTTI_TAG; }
    int32_t Size_Of() const override { return sizeof(*this); }
    // The common part, the IDs of Type and FirstTrigger (when set) and
    // IsDestroyed.
    void Compute_CRC(CRCAccumulator& crc) const override;

    // The first tag of the type, else a new one; null for no type.
    static TagClass* Find_Or_Make(TagTypeClass* type);
    // Deletes every tag, first to last.
    static void Clear_All();

    // Reports an event: every trigger is offered it. True when one fired.
    // A report to a tag that is springing already answers false. `cell` is
    // the reporting cell, (0, 0) for none.
    bool Spring(int32_t event, ObjectClass* object = nullptr, ::Cell cell = ::Cell{0, 0}, bool forced = false,
                ObjectClass* source = nullptr);

    ::Cell Get_Cell() const { return Cell; }
    void Set_Cell(const ::Cell& cell) { Cell = cell; }
    bool Has_Event(int32_t event) const;
    bool Has_Action(int32_t action) const;
    bool Has_Trigger(const TriggerClass* trigger) const;
    // A trigger's type hands a destroyed vehicle's tag to its survivor.
    bool Passes_To_Survivor() const;
    // At the front of the list; false for null.
    bool Add_Trigger(TriggerClass* trigger);
    // False when absent.
    bool Remove_Trigger(TriggerClass* trigger);
    void Destroy();
    bool Is_Destroyed() const { return IsDestroyed; }
    // No other tag has the same type.
    bool Is_Unique() const;

    // A global or local trigger variable changed: every tag of Tags tells
    // its triggers, which restart the timers of those watching it.
    static void Global_Variable_Changed(int32_t number);
    static void Local_Variable_Changed(int32_t number);
    // This tag's part of the notices: its triggers from the first on.
    void Notify_Global_Variable(int32_t number);
    void Notify_Local_Variable(int32_t number);

    TagTypeClass* Type = nullptr;
    TriggerClass* FirstTrigger = nullptr;
    // The objects and cells that hold the tag.
    int32_t AttachCount = 0;
    // A cell that holds the tag, set by the map reader.
    ::Cell Cell{0, 0};
    bool IsDestroyed = false;
    bool IsSpringing = false;
};

// Every live tag.
extern DynamicVectorClass<TagClass*> Tags;

// The scenario start's share-out of the tags: the live tag of every tag type
// (made when there is none) whose chain attaches to the per-frame logic
// joins TagListB, to cell entry TagListA, to a house the HouseClass::Tags of
// the house of its first trigger type's country; that house's
// WinBlockCount rises by one for each tag type whose chain holds the
// winning-block action. A tag type whose country has no house in play
// gives no house anything.
void Distribute_Tags();

// Where the cell-entry walk over TagListA stands. Code that takes a tag out
// of the list at or before it lowers it by one, so no tag is skipped.
inline int32_t CellTagIndex = 0;

// The map's detach of a tag: it leaves TagListA.
void Forget_Cell_Tag(AbstractClass* tag);
// A holder takes (+1) or lets go of (-1) the tag.
void Count_Tag_Holder(TagClass& tag, int32_t change);
