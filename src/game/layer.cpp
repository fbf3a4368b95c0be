#include "game/layer.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/type_list.h"
#include "objects/core/object.h"
#include "objects/core/save_stream.h"
#include "objects/core/swizzle.h"

void LayerClass::Init()
{
    Clear();
}

HRESULT LayerClass::Save(IStream* stream)
{
    SaveStream out(stream);
    out.Write(Count());
    for (int32_t i = 0; i < Count() && SUCCEEDED(out.Result()); ++i) {
        out.Write_Pointer((*this)[i]);
    }
    return out.Result();
}

HRESULT LayerClass::Load(IStream* stream)
{
    LoadStream in(stream);
    int32_t count = 0;
    if (FAILED(in.Read_Count(count, INT32_MAX))) {
        return in.Result();
    }
    // The keys are gathered first: the count is only a claim, and the slots
    // must stay where they are once queued for fix-up.
    std::vector<int32_t> keys;
    for (int32_t i = 0; i < count; ++i) {
        int32_t key = 0;
        if (FAILED(in.Read(key))) {
            return in.Result();
        }
        keys.push_back(key);
    }
    const int32_t first = Count();
    const int32_t wanted = first + int32_t(keys.size());
    if (wanted > Capacity && (IsAllocated || Capacity == 0) && Growth_Step() > 0) {
        Resize(wanted);
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        Add(nullptr);
    }
    for (int32_t i = first; i < Count(); ++i) {
        SwizzleManager.Swizzle(keys[size_t(i - first)], reinterpret_cast<void**>(&Items[i]));
    }
    return S_OK;
}

bool LayerClass::Submit(ObjectClass* object, bool sort)
{
    return sort ? Sorted_Add(object) : Add(object);
}

// A layer holds every object of a kind on the map: past ten growth steps it
// doubles, so filling it copies each entry a few times, not once per step.
bool LayerClass::Add(ObjectClass* const& object)
{
    IsInOrder = false;
    return Add_Growing<ObjectClass*>(*this, object);
}

bool LayerClass::Add_Head(ObjectClass* const& object)
{
    IsInOrder = false;
    return DynamicVectorClass::Add_Head(object);
}

void LayerClass::Clear()
{
    DynamicVectorClass::Clear();
    IsInOrder = true;
}

int32_t LayerClass::Walked_Sorted_Place(int32_t key) const
{
    int32_t place = 0;
    while (place < Count() && (Items[place] == nullptr || Items[place]->Sort_Y() <= key)) {
        ++place;
    }
    return place;
}

// Every non-empty entry before `low` has a key not above `key`; `high` is the
// count or an entry of greater key. A probe that lands on empty entries
// moves to the nearest non-empty one inside the range.
int32_t LayerClass::Sorted_Place(int32_t key) const
{
    if (!IsInOrder) {
        return Walked_Sorted_Place(key);
    }
    int32_t low = 0;
    int32_t high = Count();
    while (low < high) {
        const int32_t middle = low + (high - low) / 2;
        int32_t probe = middle;
        while (probe < high && Items[probe] == nullptr) {
            ++probe;
        }
        if (probe == high) {
            // Nothing from the middle on: the last non-empty entry before it
            // decides between it and `high`.
            probe = middle;
            while (probe > low && Items[probe - 1] == nullptr) {
                --probe;
            }
            if (probe == low || Items[probe - 1]->Sort_Y() <= key) {
                return high;
            }
            high = probe - 1;
        } else if (Items[probe]->Sort_Y() <= key) {
            low = probe + 1;
        } else {
            high = probe;
        }
    }
    return high;
}

// Equal keys go after the ones already there: the arrival order stays. An
// empty entry (a loaded layer may hold one) is passed over.
bool LayerClass::Sorted_Add(ObjectClass* object)
{
    if (object == nullptr) {
        return false;
    }
    // One entry or none is in order, whatever happened before.
    if (Count() < 2) {
        IsInOrder = true;
    }
    const int32_t place = Sorted_Place(object->Sort_Y());
    if (!Add_Growing<ObjectClass*>(*this, object)) {
        return false;
    }
    std::move_backward(Items + place, Items + Count() - 1, Items + Count());
    Items[place] = object;
    return true;
}

// One pass a frame: moving objects get back in order over a few frames at
// the price of one key per entry. Each entry is settled once the pass has
// gone by, so the pass also learns whether the layer is now in order.
void LayerClass::Sort()
{
    bool in_order = true;
    bool settled_before = false;
    int32_t settled_key = 0;
    // The key of Items[i], when already read.
    bool known = false;
    int32_t key = 0;
    for (int32_t i = 0; i < Count(); ++i) {
        if (Items[i] == nullptr) {
            known = false;
            continue;
        }
        if (!known) {
            key = Items[i]->Sort_Y();
        }
        int32_t stays = key;
        known = false;
        if (i + 1 < Count() && Items[i + 1] != nullptr) {
            const int32_t next = Items[i + 1]->Sort_Y();
            if (next < key) {
                std::swap(Items[i], Items[i + 1]);
                stays = next;
            } else {
                key = next;
            }
            known = true;
        }
        if (settled_before && stays < settled_key) {
            in_order = false;
        }
        settled_before = true;
        settled_key = stays;
    }
    IsInOrder = in_order;
}
