#pragma once
#include "platform/com/com.h"

// The standard connection-point interfaces of COM.
struct IConnectionPoint : IUnknown {
protected:
    ~IConnectionPoint() = default;
};
inline constexpr IID IID_IConnectionPoint = Make_GUID("B196B286-BAB4-101A-B69C-00AA00341D07");

struct IConnectionPointContainer : IUnknown {
protected:
    ~IConnectionPointContainer() = default;
};
inline constexpr IID IID_IConnectionPointContainer = Make_GUID("B196B284-BAB4-101A-B69C-00AA00341D07");

// One outgoing interface of a connectable object and the sinks advised to it.
class ConnectionPointClass : public IConnectionPoint {
};
