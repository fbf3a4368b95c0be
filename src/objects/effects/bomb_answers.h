#pragma once

#include "objects/core/forward.h"

// The bombs' answers in the bullet, object, techno and logic row tables
// (objects/effects/bomb_list.cpp).
//
// "TavoBomb": the firer plants a timed bomb on the target.
void Bomb_Plant(TechnoClass& firer, ObjectClass& target);
// The bomb the object carries is made harmless.
void Bomb_Disarm_On(ObjectClass& target);
// A due bomb goes off.
void Bomb_Update_Due(BombClass& bomb);
void Bomb_Detonate(BombClass& bomb);
// Init: a type with BombSight watches for bombs.
void Bomb_Add_Spotter(TechnoClass& techno);
void Bomb_List_Run();
void Bomb_List_Forget(AbstractClass* object, bool all);
void Bomb_List_Clear();
