#include "objects/core/object.h"

// PLACEHOLDER: bodies to be written.

DamageResultType ObjectClass::Take_Damage(int32_t&, int32_t, WarheadTypeClass*, TechnoClass*, bool, bool) { return RESULT_NONE; }
int32_t ObjectClass::Receive_Message(RadioClass*, int32_t, int32_t&) { return 0; }
double ObjectClass::Health_Ratio() const { return 1.0; }
void ObjectClass::Set_Health_Ratio(double) {}
bool ObjectClass::Is_Red() const { return false; }
bool ObjectClass::Is_Yellow() const { return false; }
bool ObjectClass::Is_Green() const { return true; }
int32_t ObjectClass::Health_Level() const { return 2; }
bool ObjectClass::Attach_Tag(TagClass*) { return false; }
