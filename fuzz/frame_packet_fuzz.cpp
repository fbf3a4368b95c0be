// Arbitrary compressed game packets into DoList. A refused packet changes
// nothing; an accepted one adds records of its sender's house only, and the
// unit lists stay within their slots.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/event.h"
#include "game/frame_sync.h"
#include "game/queue.h"

namespace {

void Clean()
{
    DoList.Clear();
    AttachedData.Clear();
    Clear_Unit_Lists();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const bool once = (std::atexit(Clean), true);
    (void)once;
    Clean();
    const int32_t length = int32_t(size > 65536 ? 65536 : size);
    const int32_t result = Breakup_Receive_Packet(data, length);
    if (result == BREAKUP_MALFORMED || result == 0) {
        if (DoList.Count != 0 || AttachedData.Count() != 0) {
            std::abort();
        }
    } else if (result > 0) {
        if (result != DoList.Count) {
            std::abort();
        }
        for (int32_t i = 0; i < DoList.Count; ++i) {
            if (DoList[i].ID() != int8_t(data[2])) {
                std::abort();
            }
        }
    }
    for (const auto& house : ReceivedUnitLists) {
        for (const UnitListSlot& slot : house) {
            if (slot.Count < 0 || slot.Count > UNIT_LIST_MAX) {
                std::abort();
            }
        }
    }
    Clean();
    return 0;
}
