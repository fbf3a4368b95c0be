#pragma once
#include <vector>

#include "foundation/coordinate.h"
#include "foundation/row_owner.h"
#include "objects/core/forward.h"

// A techno that comes under an enemy's sensors, or whose sensed cell
// changes, tests its cloak again: how far it shows is read from the cells'
// sensor counters whenever it is drawn, so a cloaked one is drawn anew.
void Techno_Sensed(TechnoClass& sensed, FootClass& sensor);
void Foot_Sensed_By_Enemy(FootClass& foot, TechnoClass& sensor);
// The tags of a cell entry (scenario/tag_reports.cpp).
void Tag_Spring_Cell_Events(FootClass& foot, CellClass& cell);
// The techno's shroud-avoiding flag.
bool Foot_Avoids_Shroud(const FootClass& foot);

// Steps of a foot object's cell entry and sensors that other parts of the
// game carry out (objects/core/foot_cells.cpp). While an entry is null its
// step is skipped: no cell springs a tag, no laser fence hurts and no
// stranger's building is revealed.
struct FootCellStepRows {
    // Per_Cell_Process: the tags of the cell, of the tagged-cell lists and of
    // the zone watchers spring for the object settled in `cell`.
    void (*Spring_Cell_Events)(FootClass& foot, CellClass& cell) = Tag_Spring_Cell_Events;
    // Per_Cell_Process: a live laser fence in `cell` kills the object.
    void (*Laser_Fence)(FootClass& foot, CellClass& cell) = nullptr;
    // Per_Cell_Process: `sensor`, an enemy's sensing techno next to the
    // object, senses it.
    void (*Sensed_By_Enemy)(FootClass& foot, TechnoClass& sensor) = ::Foot_Sensed_By_Enemy;
    // Sensors_On: `sensed`, a mobile object in the sensed area, is sensed
    // by `sensor`; a stranger's building there is revealed.
    void (*Sensed)(TechnoClass& sensed, FootClass& sensor) = ::Techno_Sensed;
    void (*Reveal_Building)(TechnoClass& building, FootClass& sensor) = nullptr;
    // Search_For_Xelorite, Search_For_Weeds: the techno's shroud-avoiding
    // flag, asked in a single-player game.
    bool (*Avoids_Shroud)(const FootClass& foot) = ::Foot_Avoids_Shroud;
};
extern FootCellStepRows FootCellRows;

// The entries still null, each with the title of the work that fills it.
std::vector<RowOwner> Foot_Cells_Missing_Rows();
