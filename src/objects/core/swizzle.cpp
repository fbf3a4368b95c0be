/*
 * Gives objects integer keys while saving and turns such keys back into addresses after loading.
 * Save_Key hands out keys from a hash table that Start_Save empties. On the load side Swizzle and
 * Here_I_Am append to Requests and Registrations in either order, and nothing is matched until
 * Resolve sorts both lists by key and walks them together. Queued fields must stay at their
 * addresses until then, because Resolve writes to them. Reset is Resolve with its faults reduced
 * to a success code.
 */
#include "objects/core/swizzle.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "objects/core/com_identity.h"

namespace {

// Stores `value` into a field of any pointer type: the field is copied into,
// not written through a void**.
void Store(void* field, void* value)
{
    std::memcpy(field, &value, sizeof(value));
}

// Sorts the entries by signed key, keeping the order of equal keys: a radix
// sort a byte at a time from the lowest, skipping bytes all keys share. A
// load's keys count up from 1, so this is two or three linear passes.
void Sort_By_Key(SwizzlePointerClass* entries, int32_t count, std::vector<SwizzlePointerClass>& scratch)
{
    if (count < 2) {
        return;
    }
    scratch.resize(static_cast<std::size_t>(count));
    SwizzlePointerClass* from = entries;
    SwizzlePointerClass* to = scratch.data();
    // The sign bit flipped, so negative keys come first.
    const auto digit = [](const SwizzlePointerClass& e, int shift) {
        return ((static_cast<uint32_t>(e.Key) ^ 0x80000000u) >> shift) & 0xFFu;
    };
    for (int shift = 0; shift < 32; shift += 8) {
        int32_t starts[256] = {};
        for (int32_t i = 0; i < count; ++i) {
            ++starts[digit(from[i], shift)];
        }
        // All keys share this byte, so a pass would only copy. Keys 1 to 70000 differ in the lower
        // three bytes and skip the fourth.
        if (starts[digit(from[0], shift)] == count) {
            continue;
        }
        int32_t total = 0;
        for (int32_t& start : starts) {
            const int32_t size = start;
            start = total;
            total += size;
        }
        // Walking forward keeps entries with equal bytes in order, which the passes on higher
        // bytes rely on.
        for (int32_t i = 0; i < count; ++i) {
            to[starts[digit(from[i], shift)]++] = from[i];
        }
        std::swap(from, to);
    }
    if (from != entries) {
        std::copy(from, from + count, entries);
    }
}

}  // namespace

SwizzleManagerClass::SwizzleManagerClass()
{
    Requests.Set_Growth_Step(GROWTH_STEP);
    Registrations.Set_Growth_Step(GROWTH_STEP);
}

HRESULT SwizzleManagerClass::QueryInterface(const IID& iid, void** object)
{
    return Query_Own_Interface(iid, object, IID_ISwizzle, this);
}

uint32_t SwizzleManagerClass::AddRef()
{
    return 1;
}

uint32_t SwizzleManagerClass::Release()
{
    return 1;
}

HRESULT SwizzleManagerClass::Reset()
{
    return Resolve().Total() == 0 ? S_OK : S_FALSE;
}

SwizzleFaults SwizzleManagerClass::Resolve()
{
    SwizzleFaults faults;
    if (Requests.Count() > 0) {
        SwizzlePointerClass* const first = Registrations.Items;
        SwizzlePointerClass* const last = first + Registrations.Count();
        SwizzlePointerClass* const requests = Requests.Items;
        SwizzlePointerClass* const requests_end = requests + Requests.Count();
        std::vector<SwizzlePointerClass> scratch;
        Sort_By_Key(first, Registrations.Count(), scratch);
        Sort_By_Key(requests, Requests.Count(), scratch);

        // The registrations of the cursor's key run from the cursor to
        // run_end; `ambiguous` tells whether they name different objects.
        // The requests of one key come together: the last class test made
        // on its object is remembered for them.
        SwizzlePointerClass* cursor = first;
        SwizzlePointerClass* run_end = first;
        bool ambiguous = false;
        SwizzleCast tested = nullptr;
        void* tested_object = nullptr;
        for (const SwizzlePointerClass* r = requests; r < requests_end; ++r) {
            const SwizzlePointerClass& request = *r;
            // Stops at the first registration of the key, so further requests for that key find
            // the cursor in place. With registrations 1, 2, 2, 5, two requests for 2 both stop at
            // the second entry, and one for 3 moves on to 5 and is unresolved.
            while (cursor < last && cursor->Key < request.Key) {
                ++cursor;
            }
            if (cursor == last || cursor->Key != request.Key) {
                ++faults.Unresolved;
                continue;
            }
            // The cursor has left the last measured run, so the remembered class test belongs to
            // another object and is dropped.
            if (run_end <= cursor) {
                ambiguous = false;
                tested = nullptr;
                for (run_end = cursor + 1; run_end < last && run_end->Key == cursor->Key; ++run_end) {
                    // The same address announced twice is no conflict.
                    ambiguous = ambiguous || run_end->Pointer != cursor->Pointer;
                }
            }
            if (ambiguous) {
                ++faults.Ambiguous;
                continue;
            }
            void* object = cursor->Pointer;
            if (request.Cast != nullptr) {
                if (request.Cast != tested) {
                    tested = request.Cast;
                    // An object announced as a plain address has no Object to test, so a typed
                    // field counts it as WrongClass.
                    tested_object = cursor->Object != nullptr ? tested(cursor->Object) : nullptr;
                }
                object = tested_object;
                if (object == nullptr) {
                    ++faults.WrongClass;
                    continue;
                }
            }
            Store(request.Pointer, object);
        }
    }
    Requests.Clear();
    Registrations.Clear();
    return faults;
}

HRESULT SwizzleManagerClass::Swizzle(int32_t key, void** field)
{
    return Swizzle(key, field, nullptr);
}

HRESULT SwizzleManagerClass::Swizzle(int32_t key, void** field, SwizzleCast cast)
{
    if (field == nullptr) {
        return E_POINTER;
    }
    Store(field, nullptr);
    if (key != 0) {
        Requests.Add({key, field, cast, nullptr});
    }
    return S_OK;
}

HRESULT SwizzleManagerClass::Fetch_Swizzle_Pair(int32_t key, void** out)
{
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = reinterpret_cast<void*>(static_cast<intptr_t>(key));
    return S_OK;
}

HRESULT SwizzleManagerClass::Here_I_Am(int32_t key, void* object)
{
    Registrations.Add({key, object, nullptr, nullptr});
    return S_OK;
}

HRESULT SwizzleManagerClass::Here_I_Am(int32_t key, AbstractClass* object)
{
    // Untyped fields receive this address, that of the AbstractClass part, as it is; typed ones
    // receive what their cast makes of Object.
    Registrations.Add({key, object, nullptr, object});
    return S_OK;
}

HRESULT SwizzleManagerClass::Reserved_A(int32_t, int32_t)
{
    return E_NOTIMPL;
}

HRESULT SwizzleManagerClass::Reserved_B(int32_t, int32_t, int32_t)
{
    return E_NOTIMPL;
}

HRESULT SwizzleManagerClass::Swizzle_Version(int32_t* version)
{
    if (version == nullptr) {
        return E_POINTER;
    }
    *version = 4;
    return S_OK;
}

void SwizzleManagerClass::Start_Save()
{
    if (!SaveKeyObjects.empty()) {
        std::fill(SaveKeySlots.begin(), SaveKeySlots.end(), 0u);
        SaveKeyObjects.clear();
    }
}

// Answers the slot holding the object's key, or the empty slot where it belongs. The table must
// have been grown once and must keep an empty slot, or the probe for a new object would not end.
size_t SwizzleManagerClass::Save_Slot(const void* object) const
{
    // Fibonacci hashing: the product's top bits mix every bit of the address.
    const uint64_t product = uint64_t(reinterpret_cast<uintptr_t>(object)) * 0x9E3779B97F4A7C15ull;
    const size_t mask = SaveKeySlots.size() - 1;
    size_t slot = size_t(product >> SaveKeyShift);
    while (SaveKeySlots[slot] != 0 && SaveKeyObjects[SaveKeySlots[slot] - 1] != object) {
        slot = (slot + 1) & mask;
    }
    return slot;
}

void SwizzleManagerClass::Grow_Save_Keys()
{
    const size_t size = std::max<size_t>(SaveKeySlots.size() * 2, 1024);
    SaveKeySlots.assign(size, 0u);
    SaveKeyObjects.reserve(size * 3 / 4);
    // 1024 slots give a shift of 54, which leaves the top 10 bits of the product: a slot from 0 to
    // 1023.
    SaveKeyShift = 64 - std::countr_zero(size);
    // An object's slot depends on the table size, so each key is placed again; its number stays
    // the same.
    for (size_t key = 1; key <= SaveKeyObjects.size(); ++key) {
        SaveKeySlots[Save_Slot(SaveKeyObjects[key - 1])] = uint32_t(key);
    }
}

int32_t SwizzleManagerClass::Save_Key(const void* object)
{
    if (object == nullptr) {
        return 0;
    }
    // Grown before the lookup, since growing later would leave the reference below pointing into
    // replaced storage. In 1024 slots 768 objects fit; the next makes 3076 against 3072 and
    // doubles the table.
    if ((SaveKeyObjects.size() + 1) * 4 > SaveKeySlots.size() * 3) {
        Grow_Save_Keys();
    }
    uint32_t& key = SaveKeySlots[Save_Slot(object)];
    if (key == 0) {
        SaveKeyObjects.push_back(object);
        // Counted after the append, so the first key is 1 and 0 can mean an empty slot.
        key = uint32_t(SaveKeyObjects.size());
    }
    return int32_t(key);
}
