#pragma once
#include <cstdint>

#include "foundation/rect.h"

// The working surfaces: hidden, composite, tile, sidebar and alternate.
bool Allocate_Surfaces(TRect<int32_t> hidden, TRect<int32_t> composite, TRect<int32_t> tile, TRect<int32_t> sidebar,
                       bool hidden_first);
