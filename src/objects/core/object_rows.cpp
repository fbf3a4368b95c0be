/*
 * Defines the one ObjectRows table, filled by the defaults in its declaration, and reports which
 * of the entries without a default are still null and whose work fills them.
 */
#include "objects/core/object_rows.h"

ObjectStepRows ObjectRows;

namespace {

constexpr const char* ALPHA = "Ion blasts, alpha-light shapes, building lights, parasites and grapple";
constexpr const char* WAVES = "Waves and screen effect lines";

}  // namespace

std::vector<ObjectRowOwner> Object_Missing_Rows()
{
    std::vector<ObjectRowOwner> missing;
#define OBJECT_ROW(name, owner) LIST_MISSING_ROW(missing, ObjectRows, name, owner)
    OBJECT_ROW(Make_Alpha_Shape, ALPHA)
    OBJECT_ROW(Make_Line_Trail, WAVES)
    OBJECT_ROW(Release_Trail, WAVES)
#undef OBJECT_ROW
    return missing;
}
