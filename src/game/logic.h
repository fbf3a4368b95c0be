#pragma once
#include "game/layer.h"

// The objects that take part in the per-frame logic.
class LogicClass : public LayerClass {
public:
    // True at once for an object already in; sets its IsInLogic.
    bool Submit(ObjectClass* object, bool sort = false) override;
    // Takes the object out, the others keeping their order.
    void Remove(ObjectClass* object);
};

extern LogicClass Logic;
