// Resolution of any announcements and requests, checked against a plain
// model: each field ends up holding exactly the object that one announcement
// of its key gives, converted to the field's class, or null with the fault
// counted once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

#include "../bench/bench_object.h"
#include "objects/core/swizzle.h"

namespace {

using Unit = BenchObject<RTTI_UNIT>;
using Building = BenchObject<RTTI_BUILDING>;

void* As_Any_Object(AbstractClass* object)
{
    return object;
}
void* As_Unit(AbstractClass* object)
{
    return dynamic_cast<Unit*>(object);
}
void* As_Building(AbstractClass* object)
{
    return dynamic_cast<Building*>(object);
}
// Requests of an untyped field, then the three typed ones.
const SwizzleCast Casts[] = {nullptr, As_Any_Object, As_Unit, As_Building};

struct Announcement {
    void* Pointer;
    AbstractClass* Object;
};

// Four units, four buildings, four addresses that are no game object.
struct Pool {
    Unit Units[4];
    Building Buildings[4];
    int Raw[4] = {};

    Announcement Pick(uint8_t which)
    {
        const int i = which & 3;
        switch ((which >> 2) % 3) {
        case 0:
            return {static_cast<AbstractClass*>(&Units[i]), &Units[i]};
        case 1:
            return {static_cast<AbstractClass*>(&Buildings[i]), &Buildings[i]};
        default:
            return {&Raw[i], nullptr};
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // Records of 6 bytes: what (announce, or request with a field class),
    // which object, the key (little-endian).
    constexpr std::size_t RECORD = 6;
    Pool pool;
    std::vector<void*> fields(size / RECORD, &pool);
    std::vector<int32_t> field_keys(fields.size(), 0);
    std::vector<SwizzleCast> field_casts(fields.size(), nullptr);
    std::map<int32_t, std::vector<Announcement>> announced;

    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
    for (std::size_t n = 0; n < fields.size(); ++n) {
        const uint8_t* record = data + n * RECORD;
        const int32_t key = static_cast<int32_t>(uint32_t(record[2]) | uint32_t(record[3]) << 8 |
                                                 uint32_t(record[4]) << 16 | uint32_t(record[5]) << 24);
        if ((record[0] & 1) == 0) {
            const Announcement a = pool.Pick(record[1]);
            if (a.Object != nullptr) {
                SwizzleManager.Here_I_Am(key, a.Object);
            } else {
                SwizzleManager.Here_I_Am(key, a.Pointer);
            }
            announced[key].push_back(a);
        } else {
            field_keys[n] = key;
            field_casts[n] = Casts[(record[0] >> 1) & 3];
            if (SwizzleManager.Swizzle(key, &fields[n], field_casts[n]) != S_OK || fields[n] != nullptr) {
                std::abort();
            }
        }
    }

    const SwizzleFaults faults = SwizzleManager.Resolve();
    if (SwizzleManager.Requests.Count() != 0 || SwizzleManager.Registrations.Count() != 0) {
        std::abort();
    }

    SwizzleFaults expected;
    for (std::size_t n = 0; n < fields.size(); ++n) {
        if ((data[n * RECORD] & 1) == 0) {
            continue;
        }
        void* holds = nullptr;
        const auto found = announced.find(field_keys[n]);
        if (field_keys[n] == 0) {
            // A null pointer was saved: nothing to resolve.
        } else if (found == announced.end()) {
            ++expected.Unresolved;
        } else {
            const std::vector<Announcement>& list = found->second;
            bool ambiguous = false;
            for (const Announcement& a : list) {
                ambiguous = ambiguous || a.Pointer != list[0].Pointer;
            }
            if (ambiguous) {
                ++expected.Ambiguous;
            } else if (field_casts[n] == nullptr) {
                holds = list[0].Pointer;
            } else if (list[0].Object == nullptr || (holds = field_casts[n](list[0].Object)) == nullptr) {
                ++expected.WrongClass;
            }
        }
        if (fields[n] != holds) {
            std::abort();
        }
    }
    if (!(faults == expected)) {
        std::abort();
    }
    return 0;
}
