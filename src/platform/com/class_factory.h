#pragma once
#include "platform/com/com.h"

// The standard interface through which COM makes objects of a class.
struct IClassFactory : IUnknown {
    // A new object of the class, asked for `iid`. An outer object (for
    // aggregation) may be refused.
    virtual HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) = 0;
    // Keeps the server loaded (non-zero) or lets it go.
    virtual HRESULT LockServer(int32_t lock) = 0;

protected:
    ~IClassFactory() = default;
};
inline constexpr IID IID_IClassFactory = Make_GUID("00000001-0000-0000-C000-000000000046");
