#pragma once

#include <cstdint>

#include "foundation/point.h"
#include "foundation/rect.h"
#include "objects/core/forward.h"

// The bombs' answers in the bullet, object, techno and logic row tables
// (objects/effects/bomb_list.cpp; the icon beside the techno's other
// overlays, objects/core/techno_overlays.cpp).
//
// "TavoBomb": the firer plants a timed bomb on the target.
void Bomb_Plant(TechnoClass& firer, ObjectClass& target);
// The bomb the object carries is made harmless.
void Bomb_Disarm_On(ObjectClass& target);
// A due bomb goes off.
void Bomb_Update_Due(BombClass& bomb);
void Bomb_Detonate(BombClass& bomb);
// The DETONATE order of `house`: the object's bomb goes off only when it is
// that house's and the rules let its kind be set off by order.
void Bomb_Detonate_Order(HouseClass& house, TechnoClass& object);
// The carrier shows the order: its bomb is a player-controlled house's and
// the rules let its kind be set off.
bool Bomb_Is_Detonatable(const TechnoClass& carrier);
// The object carries a bomb not yet spent.
bool Bomb_Is_Armed_On(const ObjectClass& object);
// The bomb icon ("BOMBCURS.SHP") at its current frame over the carrier.
void Bomb_Draw_Icon(TechnoClass& carrier, const Point2D& point, const TRect<int32_t>& clip);
// Init: a type with BombSight watches for bombs.
void Bomb_Add_Spotter(TechnoClass& techno);
void Bomb_List_Run();
void Bomb_List_Forget(AbstractClass* object, bool all);
void Bomb_List_Clear();
