// An animation's saved record from any bytes. Loaded, it asked for its type
// and stands once in AnimList, and after the reload step it is glued to no
// ring; refused, it queued nothing. Either way it leaves AnimList when it
// goes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/globals.h"
#include "fuzz_check.h"
#include "graphics/shape/color_scheme.h"
#include "objects/core/swizzle.h"
#include "objects/effects/anim.h"
#include "platform/com/memory_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    auto* anim = new AnimClass();
    Check(AnimList.Count() == 1);
    MemoryStream* stream = MemoryStream::Create(std::vector<uint8_t>(data, data + size));
    const HRESULT result = anim->Load(stream);
    stream->Release();
    if (SUCCEEDED(result)) {
        Check(SwizzleManager.Requests.Count() >= 1);
        Check(anim->Converter == nullptr || (anim->ConverterIndex >= 0 && anim->ConverterIndex < ColorSchemes.Count()));
        // Only the animation announced itself: it may be glued to itself,
        // which the reload step cuts.
        SwizzleManager.Resolve();
        Check(anim->Type == nullptr);
        Check(anim->AttachedTo == nullptr || anim->AttachedTo == anim);
        Anims_Post_Load();
        Check(anim->AttachedTo == nullptr);
        const Coordinate centre = anim->Center_Coord();
        Check(centre == anim->Coord);
    } else {
        Check(SwizzleManager.Requests.Count() == 0);
    }
    delete anim;
    Check(AnimList.Count() == 0);
    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
    return 0;
}
