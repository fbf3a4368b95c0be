// Resource types over any bytes. The first byte chooses the input: bit 0 a
// saved record, else INI text read through the "Xelorites" list; bit 1 makes
// the 167 overlay types of a full list first, so that "Image" finds its
// runs.
//
// After a reading every type sits at its HeapID and its overlay run lies
// inside the overlay list. A record is loaded into a fresh type: it loads
// or fails, and never keeps more debris than a section can name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/globals.h"
#include "map/objects/xelorite.h"
#include "rules/overlay_type.h"
#include "type_fuzz.h"

namespace {

constexpr int32_t OVERLAYS = 167;

void Check_Types()
{
    for (int32_t i = 0; i < Xelorites.Count(); ++i) {
        const XeloriteClass& type = *Xelorites[i];
        if (type.HeapID != i) {
            std::abort();
        }
        if (type.Image != nullptr &&
            type.Image->ArrayIndex + type.NumImages + type.NumSlopes > OverlayTypeRegistry.Count()) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const uint8_t selector = data[0];
    ++data;
    --size;
    if ((selector & 1) != 0) {
        type_fuzz::Load_Record<XeloriteClass>(data, size, [](const XeloriteClass& type) {
            if (type.Debris.Count() > XeloriteClass::MAX_DEBRIS) {
                std::abort();
            }
        });
    } else {
        if ((selector & 2) != 0) {
            while (OverlayTypeRegistry.Count() < OVERLAYS) {
                new OverlayTypeClass();
            }
        }
        GameINIClass ini;
        type_fuzz::Load(ini, std::string_view(reinterpret_cast<const char*>(data), size));
        XeloriteClass::Read_Types(ini);
        Check_Types();
    }
    type_fuzz::Forget_Types();
    return 0;
}
