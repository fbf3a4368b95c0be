#pragma once
#include "foundation/vector.h"
#include "objects/core/forward.h"
#include "platform/com/com.h"

// An ordered list of game objects that can keep itself sorted by each
// object's sort key.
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

    // The count, then each object as its save key. A null stream is
    // E_POINTER; the first failing write ends the record.
    HRESULT Save(IStream* stream);
    // Appends the saved objects (an entry that cannot be stored is dropped)
    // and queues each stored entry for pointer fix-up. Meant for an empty
    // layer.
    HRESULT Load(IStream* stream);
};
