// The view's saved record from any bytes. A record loads only when all its
// bytes are there; a loaded view has a count of dirty cells the renderer may
// walk, finite pan values, a terminated centre text, no visible objects, and
// a centre inside the local area.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "display/mouse.h"
#include "display/tactical.h"
#include "foundation/no_init.h"
#include "fuzz_check.h"
#include "objects/core/game_flags.h"
#include "objects/core/swizzle.h"
#include "platform/com/memory_stream.h"
#include "rules/rules.h"

namespace {

constexpr std::size_t RECORD_SIZE = 3508;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    TacticalRect = TRect<int32_t>(0, 0, 800, 600);
    GameMap.MapRect = TRect<int32_t>(0, 0, 100, 80);
    GameMap.LocalRect = TRect<int32_t>(2, 4, 96, 70);
    GameActive = true;
    // The view's frame step reads the rules' marker speed.
    static RulesClass rules;
    Rules = &rules;

    Tactical view{NoInitClass()};
    MemoryStream* stream = MemoryStream::Create(std::vector<uint8_t>(data, data + size));
    const HRESULT result = view.Load(stream);
    stream->Release();
    Check(result == S_OK || FAILED(result));
    if (size < RECORD_SIZE) {
        Check(FAILED(result));
    }
    if (result == S_OK) {
        Check(view.DirtyCellCount >= 0 && view.DirtyCellCount <= Tactical::MAX_DIRTY_CELLS);
        Check(std::isfinite(view.PanRate) && std::isfinite(view.PanProgress));
        Check(view.CentreText[Tactical::CENTRE_TEXT_SIZE - 1] == 0);
        Check(view.Visible_Object_Count() == 0);
        Point2D centre = view.Centre;
        Check(!view.Clamp_Centre(centre));
        view.AI();  // a loaded pan takes its first step
    }

    // The fields queued for fix-up belong to this view only.
    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
    return 0;
}
