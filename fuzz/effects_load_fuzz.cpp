// The saved records of the weather and weapon effects from any bytes: the
// first byte picks the reader (0 the bomb list, 1 the lightning storm, 2 a
// temporal effect, 3 a pulse, 4 a radiation site, 5 a bomb). A read that
// succeeds keeps its lists within what the bytes could hold and its numbers
// in range; either way nothing is left behind.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_check.h"
#include "objects/core/swizzle.h"
#include "objects/effects/bomb.h"
#include "objects/effects/bomb_list.h"
#include "objects/effects/em_pulse.h"
#include "objects/effects/lightning_storm.h"
#include "objects/effects/rad_site.h"
#include "objects/effects/temporal.h"
#include "platform/com/memory_stream.h"

namespace {

template <class T>
HRESULT Load_One(IStream* stream)
{
    auto* object = new T();
    const HRESULT result = object->Load(stream);
    delete object;
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const uint8_t kind = data[0] % 6;
    const std::size_t most = (size - 1) / 4;
    MemoryStream* stream = MemoryStream::Create(std::vector<uint8_t>(data + 1, data + size));
    switch (kind) {
    case 0:
        if (SUCCEEDED(BombList.BombList_Load(stream))) {
            Check(std::size_t(BombList.Planted.Count() + BombList.Sighters.Count()) <= most);
        }
        BombList.BombList_Clear();
        break;
    case 1:
        if (SUCCEEDED(LightningStorm::Load(stream))) {
            Check(LightningStorm::FlashState >= 0 && LightningStorm::FlashState <= 2);
            Check(LightningStorm::Deferment >= 0);
            Check(std::size_t(LightningStorm::Clouds.Count() + LightningStorm::PendingStrikes.Count() +
                              LightningStorm::Bolts.Count()) <= most);
        }
        LightningStorm::Clouds.Clear();
        LightningStorm::PendingStrikes.Clear();
        LightningStorm::Bolts.Clear();
        LightningStorm::IsActive = false;
        LightningStorm::FlashState = 0;
        LightningStorm::Deferment = 0;
        LightningStorm::Owner = nullptr;
        break;
    case 2:
        Load_One<TemporalClass>(stream);
        Check(Temporals.Count() == 0);
        break;
    case 3:
        Load_One<EMPulseClass>(stream);
        Check(EMPulses.Count() == 0);
        break;
    case 4:
        Load_One<RadSiteClass>(stream);
        Check(RadSites.Count() == 0);
        break;
    default:
        Load_One<BombClass>(stream);
        Check(Bombs.Count() == 0);
        break;
    }
    stream->Release();
    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
    return 0;
}
