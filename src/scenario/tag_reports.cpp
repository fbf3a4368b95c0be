// The tags' answers to the rows through which objects, cells, houses and
// the logic pass report events.
#include "ai/house_rows.h"
#include "game/logic.h"
#include "map/map_rows.h"
#include "objects/core/object_rows.h"
#include "objects/core/techno.h"
#include "objects/units/unit.h"
#include "objects/units/unit_fire_rows.h"
#include "objects/units/unit_reaction_rows.h"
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
