#pragma once
#include "platform/com/com.h"

// The map as other components reach it.
struct IGameMap : IUnknown {
protected:
    ~IGameMap() = default;
};
inline constexpr IID IID_IGameMap = Make_GUID("96F02EC7-6FE8-11D1-B6FD-00A024DDAFD1");
