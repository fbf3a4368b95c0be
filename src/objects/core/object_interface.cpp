#include "objects/core/object.h"

// PLACEHOLDER: bodies to be written.

const ShapeFile* ObjectClass::Get_Image() const { return nullptr; }
const WideChar* ObjectClass::Full_Name() const { return u"No name"; }
bool ObjectClass::Draw_Clipped(TRect<int32_t>&, bool, int32_t) { return false; }
const Cell* ObjectClass::Occupy_List(bool) const { return nullptr; }
TRect<int32_t> ObjectClass::Get_Screen_Rect() const { return {}; }
TRect<int32_t> ObjectClass::Get_Image_Rect() const { return {}; }
bool ObjectClass::Can_Player_Select() const { return false; }
bool ObjectClass::Select() { return false; }
void ObjectClass::Unselect() {}
