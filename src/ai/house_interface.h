#pragma once
#include "platform/com/com.h"

// A house as automation clients see it.
struct IHouse : IUnknown {
protected:
    ~IHouse() = default;
};
inline constexpr IID IID_IHouse = Make_GUID("941582E0-86DA-11D1-B706-00A024DDAFD1");

// The part of a house that every player may ask about.
struct IPublicHouse : IUnknown {
protected:
    ~IPublicHouse() = default;
};
inline constexpr IID IID_IPublicHouse = Make_GUID("CAACF210-86E3-11D1-B706-00A024DDAFD1");
