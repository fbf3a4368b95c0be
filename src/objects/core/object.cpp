#include "objects/core/object.h"

// PLACEHOLDER: bodies to be written.

ObjectClass::ObjectClass() : Reserved3(0), Reserved4(0), FallRate(0), Next(nullptr), AttachedTag(nullptr), AttachedBomb(nullptr), CustomSound(-1), IsBombed(false), Strength(255), Reserved5(255), IsDown(false), IsToDisplay(false), InLimbo(true), IsSelected(false), HasParachute(false), OnBridge(false), IsFalling(false), Reserved6(false), IsFatalFall(false), IsActive(true), Layer(-1), IsInLogic(false), IsVisible(true), Coord(0, 0, 0), Trail(nullptr) {}
ObjectClass::ObjectClass(const NoInitClass& marker) : AbstractClass(marker) {}
ObjectClass::~ObjectClass() = default;
HRESULT ObjectClass::Load(IStream*) { return E_NOTIMPL; }
void ObjectClass::Detach(AbstractClass*, bool) {}
void ObjectClass::Compute_CRC(CRCAccumulator&) const {}
void ObjectClass::AI() {}
void ObjectClass::Detach_All(bool) {}
void ObjectClass::Fall() {}
void ObjectClass::Un_Init() {}
DirStruct ObjectClass::Direction_To(const ObjectClass*) const { return DirStruct(); }
bool ObjectClass::Is_Type_Named(const char*) const { return false; }
int32_t ObjectClass::Distance_To(const ObjectClass*) const { return 0; }
int32_t ObjectClass::Horizontal_Distance_To(const ObjectClass*) const { return 0; }
int32_t ObjectClass::Distance_Squared_To(const ObjectClass*) const { return 0; }
int32_t ObjectClass::Distance_Squared_To_Coord(const Coordinate&) const { return 0; }
void ObjectClass::Set_Z(int32_t) {}
void ObjectClass::Set_Custom_Sound(int32_t) {}
TRect<int32_t> ObjectClass::Bounding_Rect_Of(const DynamicVectorClass<ObjectClass*>&) { return {}; }
Coordinate ObjectClass::Centroid_Of(const DynamicVectorClass<ObjectClass*>&) { return {}; }
ObjectClass* ObjectClass::Nearest_To(const DynamicVectorClass<ObjectClass*>&, const Coordinate&) { return nullptr; }
void ObjectClass::Save_Object(SaveStream&, bool) {}
HRESULT ObjectClass::Load_Object(LoadStream&) { return E_NOTIMPL; }
