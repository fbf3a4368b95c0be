#include "objects/core/object.h"

// PLACEHOLDER: bodies to be written.

bool ObjectClass::On_Ground() const { return false; }
bool ObjectClass::In_Air() const { return false; }
int32_t ObjectClass::Get_Layer() const { return 2; }
bool ObjectClass::Is_Surfaced() const { return true; }
Coordinate ObjectClass::Fire_Coord(int32_t) const { return Center_Coord(); }
int32_t ObjectClass::Sort_Y() const { return 0; }
bool ObjectClass::Bridge_Level(bool) const { return false; }
bool ObjectClass::Remove_From_Map() { return false; }
bool ObjectClass::Place_On_Map(const Coordinate&, int32_t) { return false; }
bool ObjectClass::Drop_Into_Cell(const Coordinate&) { return false; }
void ObjectClass::Set_Occupy_Bit(const Coordinate&) {}
void ObjectClass::Clear_Occupy_Bit(const Coordinate&) {}
bool ObjectClass::Mark(MarkType) { return false; }
void ObjectClass::Mark_For_Redraw() {}
bool ObjectClass::Move_To_Coord(int32_t) { return false; }
Cell ObjectClass::Get_Cell() const { return Cell(); }
CellClass* ObjectClass::Get_Cell_Ptr() const { return nullptr; }
Cell ObjectClass::Target_Cell() const { return Cell(); }
CellClass* ObjectClass::Target_Cell_Ptr() const { return nullptr; }
int32_t ObjectClass::Get_Height() const { return 0; }
void ObjectClass::Set_Height(int32_t) {}
int32_t ObjectClass::Cell_Level() const { return 0; }
