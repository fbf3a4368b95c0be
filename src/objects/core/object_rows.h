#pragma once
#include <cstdint>
#include <vector>

#include "foundation/coordinate.h"
#include "foundation/point.h"
#include "foundation/row_owner.h"
#include "objects/core/forward.h"
#include "objects/effects/bomb_answers.h"

// The techno's answers to the rows below (objects/core/techno.cpp): a
// techno may drop into a cell its type could drive into now, and cannot be
// picked while it is still arriving from outside.
bool Techno_Cell_Clear(ObjectClass& object, CellClass& cell);
bool Techno_Arriving(const ObjectClass& object);
// The player's house senses the techno's cell (objects/core/techno_sight.cpp).
bool Techno_Player_Senses(const ObjectClass& object);
// The animations' answers (objects/effects/anim.cpp).
void Anims_Landed(ObjectClass& object);
void Anim_Landed(ObjectClass& object);
void Attach_Parachute(ObjectClass& object, const Coordinate& coord);
// The terrain objects' answer (map/objects/terrain.cpp).
bool Terrain_In_Logic(const ObjectClass& object);
// A falling foot object lets go of its cells (objects/core/foot.cpp).
void Foot_Fall(ObjectClass& object);
// A building's picture frame and door picture (objects/units/building_draw.cpp).
int32_t Building_Frame(const ObjectClass& object);
const ShapeFile* Building_Second_Image(const ObjectClass& object);

// A cyborg infantry's second life (objects/units/infantry.cpp).
bool Infantry_Second_Life(ObjectClass& object, bool forced);

// The tags' answers (scenario/tag.cpp, scenario/tag_reports.cpp).
void Tag_Spring_For_Object(TagClass& tag, int32_t event, ObjectClass& object, TechnoClass* source);
void Count_Tag_Holder(TagClass& tag, int32_t change);

// Steps of an object's life that other parts of the game carry out. Each
// owner fills its entries as it arrives; while an entry is null its step is
// skipped: no animation, parachute, splash, trail or alpha shape is made, no
// trigger event is sprung, a tag's attach count stays.
struct ObjectStepRows {
    // AI, landing: every animation attached to the object is told it landed.
    void (*Attached_Anims_Landed)(ObjectClass& object) = ::Anims_Landed;
    // AI, landing of an animation: its landing stage and, on water, the
    // splash.
    void (*Anim_Landed)(ObjectClass& object) = ::Anim_Landed;
    // Drop_Into_Cell: the parachute animation attached to the object.
    void (*Attach_Parachute)(ObjectClass& object, const Coordinate& coord) = ::Attach_Parachute;
    // Drop_Into_Cell: a techno may move into the cell; true while empty.
    bool (*Techno_Cell_Clear)(ObjectClass& object, CellClass& cell) = ::Techno_Cell_Clear;
    // Select: the techno arrives as a reinforcement or by air.
    bool (*Techno_Arriving)(const ObjectClass& object) = ::Techno_Arriving;
    // Detach_All: the player's house senses the techno's cell.
    bool (*Player_Senses)(const ObjectClass& object) = ::Techno_Player_Senses;
    // Fall: a foot object's locomotor lets go of the cells of its move.
    void (*Foot_Fall)(ObjectClass& object) = ::Foot_Fall;
    // Take_Damage: an infantry's second life; true when it took it.
    bool (*Second_Life)(ObjectClass& object, bool forced) = ::Infantry_Second_Life;
    // Take_Damage: the tag springs an event for the object; a null source
    // is passed as none.
    void (*Spring_Event)(TagClass& tag, int32_t event, ObjectClass& object, TechnoClass* source) =
        ::Tag_Spring_For_Object;
    // A tag's attach count changes by `delta`.
    void (*Tag_Attach_Count)(TagClass& tag, int32_t delta) = ::Count_Tag_Holder;
    // Un_Init: the attached bomb lets go of the object and stops ticking.
    void (*Release_Bomb)(ObjectClass& object) = ::Bomb_Disarm_On;
    // Place_On_Map: a terrain object joins Logic only when its type spawns
    // the resource; true while empty.
    bool (*Terrain_In_Logic)(const ObjectClass& object) = ::Terrain_In_Logic;
    // Place_On_Map: the alpha shape of the object at a view point.
    void (*Make_Alpha_Shape)(ObjectClass& object, const Point2D& point) = nullptr;
    // Place_On_Map: the line trail; the destructor and Detach_All: the
    // trail forgets its owner.
    LineTrail* (*Make_Line_Trail)(ObjectClass& object) = nullptr;
    void (*Release_Trail)(LineTrail& trail) = nullptr;
    // Get_Image_Rect of a building: the frame to use, and its second image.
    int32_t (*Building_Frame)(const ObjectClass& object) = ::Building_Frame;
    const ShapeFile* (*Building_Second_Image)(const ObjectClass& object) = ::Building_Second_Image;
};
extern ObjectStepRows ObjectRows;

// An entry still null and the work that fills it.
using ObjectRowOwner = RowOwner;
std::vector<ObjectRowOwner> Object_Missing_Rows();
