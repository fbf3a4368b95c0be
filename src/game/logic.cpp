#include "game/logic.h"

#include "objects/core/object.h"

bool LogicClass::Submit(ObjectClass* object, bool sort)
{
    if (object == nullptr) {
        return false;
    }
    if (object->IsInLogic) {
        return true;
    }
    if (!LayerClass::Submit(object, sort)) {
        return false;
    }
    object->IsInLogic = true;
    return true;
}

void LogicClass::Remove(ObjectClass* object)
{
    if (object != nullptr && object->IsInLogic) {
        Delete(object);
        object->IsInLogic = false;
    }
}
