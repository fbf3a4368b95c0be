#pragma once
#include <cstdint>
#include <vector>

#include "foundation/coordinate.h"
#include "foundation/matrix3d.h"
#include "foundation/point.h"
#include "foundation/row_owner.h"
#include "objects/core/forward.h"

// Steps of a techno's sight, radar presence and placement that other parts
// of the game carry out. While an entry is null its step is skipped: the
// radar keeps no records and draws nothing (every record stays where it
// was), foot objects raise radar events as other technos do, no temporal
// helper, parasite or damage smoke is told, selection is unrestricted and
// silent, nobody is immune to gaps and the turret
// turns about its own axis alone.
// The foot objects' answers (objects/core/foot_move.cpp).
int32_t Foot_Locomotion_Byte(const TechnoClass& foot);
bool Foot_Locomotor_Matrix(const TechnoClass& techno, Matrix3D& matrix);
// The techno's select voice (objects/core/techno_misc.cpp).
void Techno_Voice_Select(TechnoClass& techno);
// HouseClass::Object_Added and Object_Removed (ai/house_helpers.cpp).
void House_Object_Added(HouseClass& owner, TechnoClass& techno, bool flag);
void House_Object_Removed(HouseClass& owner, TechnoClass& techno);
// The owner's discovery flags (ai/house_books.cpp).
void House_Owner_Discovered(HouseClass& owner, bool stranger);

// objects/effects/particle_rows.cpp.
void Particle_System_Leave(ObjectClass& system);

struct TechnoSightStepRows {
    // Radar_Add, Radar_Remove: the radar's record of the techno at (x, y).
    void (*Radar_Add_Record)(TechnoClass& techno, int32_t x, int32_t y) = nullptr;
    void (*Radar_Remove_Record)(TechnoClass& techno, int32_t x, int32_t y) = nullptr;
    // Radar_Update: the radar draws the record at (x, y) again.
    void (*Radar_Redraw_Record)(int32_t x, int32_t y) = nullptr;
    // Update_Radar, Place_On_Map: the radar pixel of a coordinate (clamped
    // into the radar's picture when asked); whether it lies in the radar's
    // visible rectangle.
    bool (*Radar_Pixel)(const Coordinate& coord, bool clamped, Point2D& pixel) = nullptr;
    // Update_Radar: the foot object's locomotion byte; -1 when unset.
    int32_t (*Locomotion_Byte)(const TechnoClass& foot) = ::Foot_Locomotion_Byte;

    // Place_On_Map, Remove_From_Map: the owner counts the techno among its
    // present objects, or no longer.
    void (*Object_Added)(HouseClass& owner, TechnoClass& techno, bool flag) = ::House_Object_Added;
    void (*Object_Removed)(HouseClass& owner, TechnoClass& techno) = ::House_Object_Removed;
    // Per_Cell_Process: the techno's temporal helper follows its target.
    void (*Temporal_Cell_Entered)(TechnoClass& techno) = nullptr;
    // Revealed: the owner's discovery flags; a stranger's owner is also
    // marked as seen by the player.
    void (*Owner_Discovered)(HouseClass& owner, bool stranger) = ::House_Owner_Discovered;
    // Select: selection is limited to what the player discovered or owns.
    bool (*Selection_Restricted)() = nullptr;
    // Select: the select voice (when voices are on), and planning mode.
    void (*Select_Voice)(TechnoClass& techno) = ::Techno_Voice_Select;
    void (*Planning_Selected)(TechnoClass& techno) = nullptr;
    // Create_Gap: the local player is immune to gaps.
    bool (*Player_Gap_Immune)() = nullptr;
    // Repair message: a mobile techno's parasite waits before its next bite.
    void (*Delay_Parasite_Bite)(TechnoClass& techno) = nullptr;
    // Repair message: the damage smoke system leaves the game.
    void (*Remove_Damage_Smoke)(ObjectClass& smoke) = ::Particle_System_Leave;
    // Fire_Coord: the mobile techno's locomotor drawing matrix; false
    // without a locomotor.
    bool (*Locomotor_Matrix)(const TechnoClass& techno, Matrix3D& matrix) = ::Foot_Locomotor_Matrix;
};
extern TechnoSightStepRows TechnoSightRows;

// The entries still null, each with the title of the work that fills it.
std::vector<RowOwner> Techno_Sight_Missing_Rows();
