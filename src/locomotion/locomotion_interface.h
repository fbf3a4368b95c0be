#pragma once
#include "platform/com/com.h"

// How a mobile object drives the locomotor that moves it.
struct ILocomotion : IUnknown {
protected:
    ~ILocomotion() = default;
};
inline constexpr IID IID_ILocomotion = Make_GUID("070F3290-9841-11D1-B709-00A024DDAFD1");

// How a locomotor carries another one for a while and hands control back.
struct IPiggyback : IUnknown {
protected:
    ~IPiggyback() = default;
};
inline constexpr IID IID_IPiggyback = Make_GUID("92FEA800-A184-11D1-B70A-00A024DDAFD1");
