#pragma once
#include "platform/com/com.h"

// The second face of the compressed stream, through which it is linked to
// the stream that holds its bytes.
struct ILinkStream : IUnknown {
    // Takes `stream`'s IStream as the stream to pack into or unpack from.
    virtual HRESULT Link_Stream(IUnknown* stream) = 0;
    // Writes what is pending, commits the linked stream and lets it go;
    // *stream (when given) receives it with a reference of its own.
    virtual HRESULT Unlink_Stream(IStream** stream) = 0;

protected:
    ~ILinkStream() = default;
};
inline constexpr IID IID_ILinkStream = Make_GUID("0D5CD78E-6470-11D2-9B74-00104B972FE8");
