#pragma once
#include <cstdint>

// The count of live game dialogs.
inline int32_t Dialogs_Open = 0;
