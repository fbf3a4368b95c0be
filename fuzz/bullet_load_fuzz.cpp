// A bullet's saved record from any bytes. Loaded, every pointer field waits
// for the fix-up manager and stays null when nothing is announced, and a
// waiting bullet stands in AnimTrackers; refused, it queued nothing. Either
// way it leaves Bullets and AnimTrackers when it goes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/globals.h"
#include "fuzz_check.h"
#include "objects/core/swizzle.h"
#include "objects/effects/bullet.h"
#include "platform/com/memory_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    auto* bullet = new BulletClass();
    MemoryStream* stream = MemoryStream::Create(std::vector<uint8_t>(data, data + size));
    const HRESULT result = bullet->Load(stream);
    stream->Release();
    if (SUCCEEDED(result)) {
        SwizzleManager.Resolve();
        Check(bullet->Type == nullptr && bullet->Owner == nullptr && bullet->Warhead == nullptr);
        Check(bullet->Weapon == nullptr && bullet->WaitAnim == nullptr);
        Check((AnimTrackers.ID(bullet) >= 0) == bullet->IsWaiting);
        Check(bullet->Get_Shape_Frame() == 0);  // nothing to draw without a type
    } else {
        Check(SwizzleManager.Requests.Count() == 0);
        Check(AnimTrackers.ID(bullet) < 0);
    }
    delete bullet;
    Check(Bullets.Count() == 0 && AnimTrackers.Count() == 0);
    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
    return 0;
}
