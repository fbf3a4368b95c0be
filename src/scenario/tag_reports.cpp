// The tags' answers to the rows through which objects, cells, houses and
// the logic pass report events.
#include "ai/house_rows.h"
#include "game/logic.h"
#include "map/map_rows.h"
#include "objects/core/object_rows.h"
#include "objects/core/techno.h"
#include "scenario/tag.h"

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
