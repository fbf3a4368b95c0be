#pragma once
#include "platform/com/com.h"

// The second face of the compressed stream, through which it is linked to
// the stream that holds its bytes.
struct ILinkStream : IUnknown {
protected:
    ~ILinkStream() = default;
};
inline constexpr IID IID_ILinkStream = Make_GUID("0D5CD78E-6470-11D2-9B74-00104B972FE8");
