// A factory's saved record from any bytes. Loaded, its queue is no longer
// than "MaximumQueuedObjects" and every pointer it holds waits for a fix-up;
// refused, it queued nothing and holds nothing. Either way it leaves
// Factories when it goes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ai/factory.h"
#include "app/globals.h"
#include "fuzz_check.h"
#include "objects/core/swizzle.h"
#include "platform/com/memory_stream.h"
#include "rules/rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static RulesClass rules;
    rules.MaximumQueuedObjects = 5;
    Rules = &rules;
    auto* factory = new FactoryClass();
    Check(Factories.Count() == 1);
    MemoryStream* stream = MemoryStream::Create(std::vector<uint8_t>(data, data + size));
    const HRESULT result = factory->Load(stream);
    stream->Release();
    if (SUCCEEDED(result)) {
        Check(factory->QueuedObjects.Count() <= rules.MaximumQueuedObjects);
        // Nothing but the factory announced itself: every other pointer
        // resolves to null.
        SwizzleManager.Resolve();
        Check(factory->House == nullptr && factory->Object == nullptr);
        for (int32_t i = 0; i < factory->QueuedObjects.Count(); ++i) {
            Check(factory->QueuedObjects[i] == nullptr);
        }
        factory->Cost_Per_Tick();
        factory->Production_Rate();
    } else {
        Check(SwizzleManager.Requests.Count() == 0);
        Check(factory->House == nullptr && factory->Object == nullptr && factory->QueuedObjects.Count() == 0);
    }
    delete factory;
    Check(Factories.Count() == 0);
    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
    Rules = nullptr;
    return 0;
}
