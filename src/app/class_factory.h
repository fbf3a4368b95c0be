#pragma once
#include "platform/com/com.h"

// The standard interface through which COM makes objects of a class.
struct IClassFactory : IUnknown {
protected:
    ~IClassFactory() = default;
};
inline constexpr IID IID_IClassFactory = Make_GUID("00000001-0000-0000-C000-000000000046");
