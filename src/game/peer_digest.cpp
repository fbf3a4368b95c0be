#include "game/peer_digest.h"

#include <algorithm>
#include <vector>

#include "ai/ai_trigger_type.h"
#include "ai/factory.h"
#include "ai/house.h"
#include "ai/script.h"
#include "ai/super.h"
#include "ai/team.h"
#include "ai/team_type.h"
#include "app/globals.h"
#include "foundation/binary_heap.h"
#include "foundation/crc.h"
#include "map/objects/xelorite.h"
#include "objects/core/object.h"
#include "scenario/options_word.h"
#include "scenario/scenario.h"

namespace {

// Bits 4 to 18 of the options word: the ones a game is played by.
constexpr uint32_t GAME_OPTION_BITS = 0x7FFF0u;

template <typename Heap>
int32_t Queued(const Heap* heap)
{
    return heap != nullptr ? heap->Count : -1;
}

}  // namespace

uint32_t State_Digest(bool with_generator)
{
    CRCAccumulator crc;
    // A load makes the objects kind by kind, each kind in its saved order:
    // kind by kind here too, so that a loaded game digests as it was saved.
    std::vector<ObjectClass*> objects;
    for (int32_t i = 0; i < Objects.Count(); ++i) {
        objects.push_back(Objects[i]);
    }
    std::stable_sort(objects.begin(), objects.end(),
                     [](const ObjectClass* a, const ObjectClass* b) { return a->Get_RTTI() < b->Get_RTTI(); });
    for (ObjectClass* const object : objects) {
        object->Compute_CRC(crc);
    }
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        Houses[i]->Compute_CRC(crc);
    }
    // What the computer houses run on.
    const auto fold = [&crc](const auto& list) {
        for (int32_t i = 0; i < list.Count(); ++i) {
            list[i]->Compute_CRC(crc);
        }
    };
    fold(Teams);
    fold(Scripts);
    fold(Factories);
    fold(SuperHeap);
    fold(AITriggerTypes);
    fold(TeamTypes);
    if (Scen != nullptr) {
        Scen->Compute_CRC(crc);
    }
    if (Scen != nullptr && with_generator) {
        const R250RandomClass& random = Scen->RandomNumber;
        crc.Add_Bool(random.Disabled);
        for (const uint32_t word : random.Buffer) {
            crc.Add_Long(int32_t(word));
        }
        crc.Add_Long(random.Index);
        crc.Add_Long(random.Partner);
    }
    return uint32_t(crc.Value());
}

uint32_t Peer_Digest()
{
    CRCAccumulator crc;
    crc.Add_Long(int32_t(State_Digest(true)));
    crc.Add_Long(int32_t(Scen != nullptr ? Scen->Special.Word() & GAME_OPTION_BITS : 0));
    for (int32_t i = 0; i < Xelorites.Count(); ++i) {
        crc.Add_Long(Queued(Xelorites[i]->GrowthHeap));
        crc.Add_Long(Queued(Xelorites[i]->SpreadHeap));
    }
    return uint32_t(crc.Value());
}
