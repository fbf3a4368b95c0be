/*
 * Loads the image again for the current theater, for each registered type with at least one of
 * three theater-art flags set.
 */
#include "app/globals.h"
#include "objects/core/techno_type.h"

void TechnoTypeClass::Reload_Theater_Art()
{
    const int32_t theater = Current_Theater();
    for (int32_t i = 0; i < TechnoTypeRegistry.Count(); ++i) {
        TechnoTypeClass* const type = TechnoTypeRegistry[i];
        if (type->Theater || type->NewTheater || type->AlternateArcticArt) {
            type->Load_Image_For(theater);
        }
    }
}
