#pragma once
#include "objects/core/link_stream.h"
#include "platform/com/com.h"

// The compressed stream of a save game: a stream of its own over the stream
// that holds the packed bytes.
class CStreamClass : public IStream, public ILinkStream {
public:
    static constexpr CLSID ClassID = Make_GUID("B48FA168-646F-11D2-9B74-00104B972FE8");
};
