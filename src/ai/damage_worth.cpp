/*
 * Both arguments are ignored, so a null source is accepted.
 */
#include "ai/damage_worth.h"

void Damage_Worth_Notice(TechnoClass*, int32_t) {}
