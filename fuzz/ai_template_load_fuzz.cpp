// Any bytes as the saved record of a script type, a running script or a
// task force (the first byte picks it). Loaded, its counts lie within its
// records and every pointer it holds resolves to null (nothing else was
// announced); refused, it asked nothing of the fix-up manager and holds
// nothing. Either way it leaves its registry when it goes.
#include <cstddef>
#include <cstdint>

#include "ai/script.h"
#include "ai/script_type.h"
#include "ai/task_force.h"
#include "app/globals.h"
#include "foundation/crc.h"
#include "fuzz_check.h"
#include "objects/core/swizzle.h"
#include "record_load.h"

namespace {

AbstractClass* Make(uint8_t kind)
{
    switch (kind % 3) {
    case 0: return new ScriptTypeClass();
    case 1: return new ScriptClass();
    default: return new TaskForceClass();
    }
}

bool Holds_Nothing(AbstractClass& object)
{
    if (auto* script = dynamic_cast<ScriptClass*>(&object)) {
        return script->Type == nullptr && !script->Has_Current_Line() && script->Get_Next_Line() == ScriptLineStruct();
    }
    if (auto* force = dynamic_cast<TaskForceClass*>(&object)) {
        for (const TaskForceEntryStruct& member : force->Members) {
            if (member.Type != nullptr) {
                return false;
            }
        }
        return force->MemberCount >= 0 && force->MemberCount <= TaskForceClass::MAX_MEMBERS;
    }
    const auto* type = static_cast<ScriptTypeClass*>(&object);
    return type->LineCount >= 0 && type->LineCount <= ScriptTypeClass::MAX_LINES;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const int32_t scripts = Scripts.Count();
    const int32_t types = ScriptTypes.Count();
    const int32_t forces = TaskForces.Count();
    AbstractClass* const object = Make(data[0]);
    const HRESULT result = Load_After_Kind(*object, data, size);
    if (SUCCEEDED(result)) {
        SwizzleManager.Resolve();
        Check(Holds_Nothing(*object));
        CRCAccumulator crc;
        object->Compute_CRC(crc);
    } else {
        Check(SwizzleManager.Requests.Count() == 0 && SwizzleManager.Registrations.Count() == 0);
        Check(Holds_Nothing(*object));
    }
    delete object;
    Check(Scripts.Count() == scripts && ScriptTypes.Count() == types && TaskForces.Count() == forces);
    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
    return 0;
}
