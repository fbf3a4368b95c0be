#pragma once
#include <cstdint>
#include <vector>

#include "foundation/coordinate.h"
#include "foundation/row_owner.h"
#include "objects/core/forward.h"

// The vehicle's answers (objects/units/unit_ai.cpp): its [Units] link is
// the next wagon, being linked makes it a wagon, a dumping harvester is
// unloading, and an infantry target is aimed at where it is headed.
FootClass* Unit_Next_Follower(const FootClass& unit);
bool Unit_Is_Follower(const FootClass& unit);
bool Unit_Is_Unloading(const FootClass& unit);
Coordinate Unit_Infantry_Aim(const FootClass& vehicle, AbstractClass& infantry);

// Steps of the drive and ship locomotors that other parts of the game carry
// out (locomotion/drive_locomotion.cpp, drive_track.cpp). While an entry is
// null: no gate holds a vehicle back, no cell holds a crate, no vehicle is
// part of a train chain or unloading, no vehicle re-aims at infantry it
// chases, and no spawn manager pauses its carrier.
struct DriveLocomotionRows {
    // A gate building in `cell` lets the object pass (and is asked to
    // open); false while it must wait.
    bool (*Can_Pass_Gates)(FootClass& foot, const Cell& cell) = nullptr;
    // The crate of `cell`, if any, is picked up by the object; false when
    // the object may not go on.
    bool (*Crate_Pickup)(CellClass& cell, FootClass& foot) = nullptr;
    // The next wagon of a train chain, or null.
    FootClass* (*Next_Follower)(const FootClass& unit) = ::Unit_Next_Follower;
    // The vehicle is a wagon pulled by another.
    bool (*Is_Follower)(const FootClass& unit) = ::Unit_Is_Follower;
    // The vehicle's unloading flag.
    bool (*Is_Unloading)(const FootClass& unit) = ::Unit_Is_Unloading;
    // Where a vehicle chasing the infantry object aims now.
    Coordinate (*Infantry_Aim)(const FootClass& vehicle, AbstractClass& infantry) = ::Unit_Infantry_Aim;
    // The spawns the techno's spawn manager still controls; 0 without a
    // spawn manager.
    int32_t (*Spawn_Controls)(const TechnoClass& carrier) = nullptr;
};
extern DriveLocomotionRows DriveRows;

// The wagons of `head`'s train chain in link order, each once: the walk
// ends at an empty link, at a link back to the head or to a wagon already
// met, and after as many wagons as there are foot objects.
std::vector<FootClass*> Train_Followers(const FootClass& head);

// The entries still null, then the vehicle's own work the drive waits for,
// each with the title of the work that fills it.
std::vector<RowOwner> Drive_Missing_Rows();
