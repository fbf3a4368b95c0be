// Overlay types over any bytes. The first byte chooses the input (bit 0: a
// saved record; bit 1: a shape for the radar colour, else INI text).
//
// INI text is read into the type "FUZZ" twice: the second reading must make
// no type and leave the saved record as the first left it. A record is
// loaded into a fresh type: it loads or fails, and a loaded land is one the
// cells have a row for. A shape's frame colours are read for every frame
// number near its count, with hostile headers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "app/globals.h"
#include "graphics/shape/shape.h"
#include "rules/overlay_type.h"
#include "rules/type_registry.h"
#include "type_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const uint8_t selector = data[0];
    ++data;
    --size;
    if ((selector & 1) != 0) {
        OverlayTypeClass type;
        MemoryStream* stream = MemoryStream::Create(std::vector<uint8_t>(data, data + size));
        const HRESULT result = type.Load(stream);
        stream->Release();
        SwizzleManager.Resolve();
        if (result != S_OK && !FAILED(result)) {
            std::abort();
        }
        if (result == S_OK && (type.Land < LAND_NONE || type.Land >= LAND_COUNT)) {
            std::abort();
        }
    } else if ((selector & 2) != 0) {
        OverlayTypeClass* const type = OverlayTypeClass::Find_Or_Make("FUZZ");
        type->Image = new ShapeFile(data, int32_t(size));
        const int32_t count = type->Image->Get_Frame_Count();
        for (int32_t frame = -2; frame < count + 2; ++frame) {
            type->Radar_Color(frame);
        }
    } else {
        type_fuzz::Read_Twice<OverlayTypeClass>(std::string_view(reinterpret_cast<const char*>(data), size), "FUZZ");
        // Only the names in the text make types: the overlay and its CellAnim.
        if (OverlayTypeRegistry.Count() != 1 || AnimTypeRegistry.Count() > 1) {
            std::abort();
        }
    }
    type_fuzz::Forget_Types();
    return 0;
}
