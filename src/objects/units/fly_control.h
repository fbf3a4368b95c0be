#pragma once
#include "platform/com/com.h"

// What a flying locomotor asks of the aircraft it moves.
struct IFlyControl : IUnknown {
protected:
    ~IFlyControl() = default;
};
inline constexpr IID IID_IFlyControl = Make_GUID("820F501C-4F39-11D2-9B70-00104B972FE8");
