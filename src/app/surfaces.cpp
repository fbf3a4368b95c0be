/*
 * Answers every request with false and allocates nothing.
 */
#include "app/surfaces.h"

bool Allocate_Surfaces(TRect<int32_t>, TRect<int32_t>, TRect<int32_t>, TRect<int32_t>, bool)
{
    return false;
}
