// The tags' answers to the rows through which objects, cells, houses and
// the logic pass report events.
#include <algorithm>
#include <vector>

#include "ai/house_rows.h"
#include "app/globals.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "objects/core/foot.h"
#include "objects/core/foot_cells_rows.h"
#include "objects/core/techno_type.h"
#include "game/logic.h"
#include "map/map_rows.h"
#include "objects/core/object_rows.h"
#include "objects/core/techno.h"
#include "objects/units/unit.h"
#include "objects/units/unit_fire_rows.h"
#include "objects/units/unit_reaction_rows.h"
#include "rules/infantry_type.h"
#include "scenario/t_event.h"
#include "scenario/tag.h"
#include "scenario/tag_type.h"

void Tag_Spring_For_Object(TagClass& tag, int32_t event, ObjectClass& object, TechnoClass* source)
{
    tag.Spring(event, &object, Cell{0, 0}, false, source);
}

void Tag_Spring_For_House(TagClass& tag, int32_t event)
{
    tag.Spring(event);
}

bool Tag_Spring_For_Logic(TagClass& tag, int32_t event, ObjectClass* object, Cell cell)
{
    return tag.Spring(event, object, cell);
}

bool Tag_Has_Event_Row(const TagClass& tag, int32_t event)
{
    return tag.Has_Event(event);
}

void Tag_Spring_Cell_Events(FootClass& foot, CellClass& cell)
{
    const Cell at = cell.MapCoords;
    if (cell.AttachedTag != nullptr) {
        cell.AttachedTag->Spring(EVENT_ENTERED_BY, &foot, at);
    }
    // An agent also tells the cell whom it poses as. A spent tag has left
    // the cell by now.
    const auto* const infantry = foot.Get_RTTI() == RTTI_INFANTRY
                                     ? dynamic_cast<const InfantryTypeClass*>(foot.Techno_Type_Class())
                                     : nullptr;
    if (infantry != nullptr && infantry->Agent) {
        for (const int32_t event : {EVENT_SPY_AS_HOUSE, EVENT_SPY_AS_INFANTRY}) {
            if (cell.AttachedTag != nullptr) {
                cell.AttachedTag->Spring(event, &foot, at);
            }
        }
    }
    // The rows and columns of tags that watch crossings: each such tag once.
    const struct {
        uint32_t Flag;
        int32_t Event;
    } crossings[] = {{CELL2_ROW_EVENT, EVENT_CROSSED_ROW}, {CELL2_COLUMN_EVENT, EVENT_CROSSED_COLUMN}};
    for (const auto& crossing : crossings) {
        if ((cell.Flags2 & crossing.Flag) == 0) {
            continue;
        }
        std::vector<TagClass*> watching;
        for (int32_t i = 0; i < TheMap.TaggedCells.Count(); ++i) {
            TagClass* const tag = TheMap[TheMap.TaggedCells[i]]->AttachedTag;
            if (tag != nullptr && tag->Has_Event(crossing.Event) &&
                std::find(watching.begin(), watching.end(), tag) == watching.end()) {
                watching.push_back(tag);
            }
        }
        // Springing may take a spent tag off its cells; it is not sprung
        // again.
        for (TagClass* const tag : watching) {
            if (!tag->IsDestroyed && Tags.ID(tag) >= 0 && tag->AttachCount > 0) {
                tag->Spring(crossing.Event, &foot, at);
            }
        }
    }
    const TechnoTypeClass* const type = foot.Techno_Type_Class();
    if (type == nullptr) {
        return;
    }
    // A tag taken out of the list moves CellTagIndex back: none is skipped.
    for (CellTagIndex = 0; CellTagIndex < TagListA.Count(); ++CellTagIndex) {
        TagClass* const tag = TagListA[CellTagIndex];
        if (tag->Has_Event(EVENT_ENTERED_ZONE) &&
            TheMap.Is_Zone_Reachable(tag->Get_Cell(), at, type->MovementZone, false, foot.OnBridge, false)) {
            tag->Spring(EVENT_ENTERED_ZONE, &foot, at);
        }
    }
}

TagClass* Tag_Of_Type_Name(const char* name)
{
    return TagClass::Find_Or_Make(TagTypeClass::From_Name(name));
}

const char* Tag_Type_ID(const TagClass& tag)
{
    return tag.Type != nullptr ? tag.Type->IniName : "None";
}

bool Tag_Passes_To_Survivor(const TagClass& tag)
{
    return tag.Passes_To_Survivor();
}

void Tag_Hand_Over(TechnoClass& from, TechnoClass& to)
{
    TagClass* const tag = from.AttachedTag;
    if (tag != nullptr && tag->Passes_To_Survivor()) {
        from.Attach_Tag(nullptr);
        to.Attach_Tag(tag);
    }
}
