// Any bytes as the saved record of one of the trigger system's six
// classes (the first byte picks it). Loaded, every pointer it holds waits
// for a fix-up and resolves to null (or to itself), and it springs and
// reads as nothing; refused, it asked nothing of the fix-up manager and holds
// nothing. Either way it leaves its registry when it goes.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "app/globals.h"
#include "foundation/crc.h"
#include "fuzz_check.h"
#include "objects/core/detach.h"
#include "objects/core/swizzle.h"
#include "record_load.h"
#include "scenario/t_action.h"
#include "scenario/t_event.h"
#include "scenario/tag.h"
#include "scenario/tag_type.h"
#include "scenario/trigger.h"
#include "scenario/trigger_type.h"

namespace {

AbstractClass* Make(uint8_t kind)
{
    switch (kind % 6) {
    case 5: return new TActionClass();
    case 0: return new TEventClass();
    case 1: return new TriggerTypeClass();
    case 2: return new TriggerClass();
    case 3: return new TagTypeClass();
    default: return new TagClass();
    }
}

// Every link of the object after the fix-up: none, or the object itself
// where the link is of its own class (a record may name its own key).
template <class T>
bool None_Or_Self(const T* link, const AbstractClass& object)
{
    return link == nullptr || static_cast<const AbstractClass*>(link) == &object;
}

bool Links_Empty(AbstractClass& object)
{
    if (auto* e = dynamic_cast<TEventClass*>(&object)) return None_Or_Self(e->Next, object) && e->TeamType == nullptr;
    if (auto* t = dynamic_cast<TriggerTypeClass*>(&object)) {
        return t->House == nullptr && None_Or_Self(t->Next, object) && t->Events == nullptr && t->Actions == nullptr;
    }
    if (auto* t = dynamic_cast<TriggerClass*>(&object)) return t->Type == nullptr && None_Or_Self(t->Next, object);
    if (auto* t = dynamic_cast<TagTypeClass*>(&object)) return t->FirstTriggerType == nullptr;
    if (auto* a = dynamic_cast<TActionClass*>(&object)) {
        return None_Or_Self(a->Next, object) && a->TeamType == nullptr && a->TagType == nullptr &&
               a->TriggerType == nullptr && std::memchr(a->Text, 0, sizeof(a->Text)) != nullptr;
    }
    auto* tag = static_cast<TagClass*>(&object);
    return tag->Type == nullptr && tag->FirstTrigger == nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    AbstractClass* const object = Make(data[0]);
    const HRESULT result = Load_After_Kind(*object, data, size);
    if (SUCCEEDED(result)) {
        // Nothing but the object announced itself.
        SwizzleManager.Resolve();
        Check(Links_Empty(*object));
        CRCAccumulator crc;
        object->Compute_CRC(crc);
        if (auto* tag = dynamic_cast<TagClass*>(object)) {
            Check(!tag->Spring(EVENT_ANY) || tag->FirstTrigger != nullptr);
        }
        if (auto* action = dynamic_cast<TActionClass*>(object)) {
            char line[TActionClass::LINE_LENGTH] = "";
            action->Write_INI(line, sizeof(line));
            action->Attaches_To();
        }
        if (auto* trigger = dynamic_cast<TriggerClass*>(object)) {
            Check(!trigger->Spring(EVENT_ANY, nullptr, false, true, nullptr));
            trigger->Reset_Timers();
        }
    } else {
        Check(SwizzleManager.Requests.Count() == 0 && SwizzleManager.Registrations.Count() == 0);
        Check(Links_Empty(*object));
    }
    delete object;
    Delete_Dead_Objects();
    Check(TActions.Count() == 0 && TEvents.Count() == 0 && TriggerTypes.Count() == 0 && Triggers.Count() == 0 && TagTypes.Count() == 0 &&
          Tags.Count() == 0);
    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
    return 0;
}
