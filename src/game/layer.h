#pragma once
#include "foundation/vector.h"
#include "objects/core/forward.h"
#include "platform/com/com.h"

// An ordered list of game objects that can keep itself sorted by each
// object's sort key.
class LayerClass : public DynamicVectorClass<ObjectClass*> {
public:
    // Empties the layer.
    virtual void Init();

    // The count, then each object as its save key. A null stream is
    // E_POINTER; the first failing write ends the record.
    HRESULT Save(IStream* stream);
    // Appends the saved objects (an entry that cannot be stored is dropped)
    // and queues each stored entry for pointer fix-up. Meant for an empty
    // layer.
    HRESULT Load(IStream* stream);
};
