#pragma once
#include "foundation/vector.h"
#include "objects/core/forward.h"
#include "platform/com/com.h"

// An ordered list of game objects that can keep itself sorted by each
// object's sort key.
//
// The layer remembers whether the keys of its entries rose from front to back
// when it last looked at all of them (Sort, or an empty layer) and keeps that
// through its sorted adds and removals; then a sorted add finds its place by
// halving instead of walking. An object that moves changes its key without
// the layer knowing, and writing Items or ActiveCount directly is not seen
// either: the next Sort looks again.
class LayerClass : public DynamicVectorClass<ObjectClass*> {
public:
    // Sorted puts the object before the first of greater sort key (so equal
    // keys keep their order of arrival), else at the end. False only when
    // the list cannot grow.
    virtual bool Submit(ObjectClass* object, bool sort = false);
    // Empties the layer.
    virtual void Init();
    bool Sorted_Add(ObjectClass* object);
    // One bubble pass by sort key.
    void Sort();

    // Where Sorted_Add puts an object of sort key `key`: before the first
    // entry of greater key, empty entries passed over; the count when there
    // is none.
    int32_t Sorted_Place(int32_t key) const;
    // The same place found by walking from the front, one entry at a time:
    // what Sorted_Place answers wherever the layer is not known in order.
    int32_t Walked_Sorted_Place(int32_t key) const;

    // The list's own inserts, which may break the order.
    bool Add(ObjectClass* const& object);
    bool Add_Head(ObjectClass* const& object);
    void Clear() override;

    // The count, then each object as its save key. A null stream is
    // E_POINTER; the first failing write ends the record.
    HRESULT Save(IStream* stream);
    // Appends the saved objects (an entry that cannot be stored is dropped)
    // and queues each stored entry for pointer fix-up. Meant for an empty
    // layer.
    HRESULT Load(IStream* stream);

private:
    // The non-empty entries' keys never fell from front to back when last
    // seen.
    bool IsInOrder = true;
};
