#include "game/logic.h"

// PLACEHOLDER
bool LogicClass::Submit(ObjectClass*, bool) { return false; }
void LogicClass::Remove(ObjectClass*) {}
