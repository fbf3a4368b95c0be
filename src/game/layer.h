#pragma once
#include <cstdint>
#include <vector>

#include "foundation/vector.h"
#include "objects/core/forward.h"
#include "platform/com/com.h"

// An ordered list of game objects that can keep itself sorted by each
// object's sort key.
//
// The layer remembers whether the keys of its entries rose from front to back
// when it last looked at all of them (Sort, or an empty layer) and keeps that
// through its sorted adds and removals; then a sorted add finds its place by
// halving instead of walking.
//
// A layer made to keep its keys holds each entry's key beside it, read when
// the entry comes in, so that its sorted adds and its Sort never ask the
// objects: whatever changes the key of an object it holds tells it
// (Update_Key), which also learns whether the order still stands. The
// plain adds and a load read no keys: the next sorted add or Sort reads
// them all. An entry
// whose key follows another object (Sort_Y_Follows) is asked each time.
// Writing Items or ActiveCount directly is not seen: a count that no longer
// matches has the keys read again.
class LayerClass : public DynamicVectorClass<ObjectClass*> {
public:
    explicit LayerClass(bool keep_keys = false)
        : KeepsKeys(keep_keys)
    {
    }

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
    bool Delete(int32_t index);
    // The first entry of the object taken out; its former index or -1.
    int32_t Delete(ObjectClass* const& object);
    bool Delete_Item(ObjectClass* const& object) { return Delete(object) >= 0; }

    // The object's sort key may have changed: its entry takes the new one,
    // and a layer in order learns whether it still is. Nothing for a layer
    // that does not hold the object.
    void Update_Key(ObjectClass* object);
    // Each kept key equals its entry's Sort_Y (true when none are kept).
    bool Kept_Keys_Agree() const;
    // The layer holds a key beside each entry.
    bool Keys_Kept() const { return KeepsKeys && KeysRead && Keys.size() == size_t(Count()); }

    // The count, then each object as its save key. A null stream is
    // E_POINTER; the first failing write ends the record.
    HRESULT Save(IStream* stream);
    // Appends the saved objects (an entry that cannot be stored is dropped)
    // and queues each stored entry for pointer fix-up. Meant for an empty
    // layer.
    HRESULT Load(IStream* stream);

private:
    // Every entry's key read afresh.
    void Keep_Keys();
    // Entry i's key: the kept one, or the object's own where it follows
    // another object or no keys are kept.
    int32_t Key_At(int32_t i) const;
    // The index of the object's entry, searched outward from where the layer
    // last placed it; -1 when it holds none.
    int32_t Find_Entry(const ObjectClass* object) const;

    bool KeepsKeys;
    // False once entries came in unread (a plain add, a load): an entry may
    // be no object yet, a save key waiting for its fix-up.
    bool KeysRead = true;
    // Beside Items while Keys_Kept: each entry's key (0 for an empty one)
    // and whether it follows another object.
    std::vector<int32_t> Keys;
    std::vector<uint8_t> Follows;
    // The non-empty entries' keys never fell from front to back when last
    // seen.
    bool IsInOrder = true;
};
