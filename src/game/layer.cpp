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
    // The object is not asked for its key here: a list may hold entries
    // that are no objects yet (save keys before the fix-up). The keys are
    // read at the next sorted add or Sort.
    KeysRead = false;
    return Add_Growing<ObjectClass*>(*this, object);
}

bool LayerClass::Add_Head(ObjectClass* const& object)
{
    IsInOrder = false;
    KeysRead = false;
    return DynamicVectorClass::Add_Head(object);
}

void LayerClass::Clear()
{
    DynamicVectorClass::Clear();
    IsInOrder = true;
    Keys.clear();
    Follows.clear();
    KeysRead = true;
}

bool LayerClass::Delete(int32_t index)
{
    const bool kept = Keys_Kept();
    if (!DynamicVectorClass::Delete(index)) {
        return false;
    }
    if (kept) {
        Keys.erase(Keys.begin() + index);
        Follows.erase(Follows.begin() + index);
    }
    return true;
}

int32_t LayerClass::Delete(ObjectClass* const& object)
{
    const int32_t index = ID(object);
    if (index >= 0) {
        Delete(index);
    }
    return index;
}

void LayerClass::Keep_Keys()
{
    Keys.resize(size_t(Count()));
    Follows.resize(size_t(Count()));
    for (int32_t i = 0; i < Count(); ++i) {
        ObjectClass* const object = Items[i];
        Keys[size_t(i)] = object != nullptr ? object->Sort_Y() : 0;
        Follows[size_t(i)] = object != nullptr && object->Sort_Y_Follows() ? 1 : 0;
        if (object != nullptr) {
            object->LayerPlace = i;
        }
    }
    KeysRead = true;
}

int32_t LayerClass::Key_At(int32_t i) const
{
    if (Keys_Kept() && Follows[size_t(i)] == 0) {
        return Keys[size_t(i)];
    }
    return Items[i]->Sort_Y();
}

int32_t LayerClass::Find_Entry(const ObjectClass* object) const
{
    const int32_t count = Count();
    const int32_t from = std::clamp(object->LayerPlace, 0, count > 0 ? count - 1 : 0);
    for (int32_t step = 0; step < count; ++step) {
        const int32_t after = from + step;
        const int32_t before = from - step;
        if (after >= count && before < 0) {
            break;
        }
        if (after < count && Items[after] == object) {
            return after;
        }
        if (before >= 0 && Items[before] == object) {
            return before;
        }
    }
    return -1;
}

void LayerClass::Update_Key(ObjectClass* object)
{
    const bool kept = Keys_Kept();
    // Keys that are not kept are read again before the next search; a
    // layer in order learns whether the move broke it.
    if (object == nullptr || (!kept && !IsInOrder)) {
        return;
    }
    const int32_t at = Find_Entry(object);
    if (at < 0) {
        return;
    }
    object->LayerPlace = at;
    const int32_t key = object->Sort_Y();
    const bool follows = object->Sort_Y_Follows();
    if (kept) {
        Keys[size_t(at)] = key;
        Follows[size_t(at)] = follows ? 1 : 0;
    }
    if (!IsInOrder) {
        return;
    }
    // An entry that follows another object may have moved with it unseen:
    // the order is known no longer.
    if (follows) {
        IsInOrder = false;
        return;
    }
    for (int32_t i = at - 1; i >= 0; --i) {
        if (Items[i] != nullptr) {
            IsInOrder = Key_At(i) <= key;
            break;
        }
    }
    for (int32_t i = at + 1; IsInOrder && i < Count(); ++i) {
        if (Items[i] != nullptr) {
            IsInOrder = key <= Key_At(i);
            break;
        }
    }
}

bool LayerClass::Kept_Keys_Agree() const
{
    if (!Keys_Kept()) {
        return true;
    }
    for (int32_t i = 0; i < Count(); ++i) {
        if (Items[i] != nullptr && Follows[size_t(i)] == 0 && Keys[size_t(i)] != Items[i]->Sort_Y()) {
            return false;
        }
    }
    return true;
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
        int32_t place = 0;
        while (place < Count() && (Items[place] == nullptr || Key_At(place) <= key)) {
            ++place;
        }
        return place;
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
            if (probe == low || Key_At(probe - 1) <= key) {
                return high;
            }
            high = probe - 1;
        } else if (Key_At(probe) <= key) {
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
    if (KeepsKeys && !Keys_Kept()) {
        Keep_Keys();
    }
    const bool kept = Keys_Kept();
    const int32_t key = object->Sort_Y();
    const int32_t place = Sorted_Place(key);
    if (!Add_Growing<ObjectClass*>(*this, object)) {
        return false;
    }
    std::move_backward(Items + place, Items + Count() - 1, Items + Count());
    Items[place] = object;
    if (kept) {
        Keys.insert(Keys.begin() + place, key);
        Follows.insert(Follows.begin() + place, object->Sort_Y_Follows() ? 1 : 0);
        object->LayerPlace = place;
    }
    return true;
}

// One pass a frame: moving objects get back in order over a few frames at
// the price of one key per entry. Each entry is settled once the pass has
// gone by, so the pass also learns whether the layer is now in order.
void LayerClass::Sort()
{
    if (KeepsKeys && !Keys_Kept()) {
        Keep_Keys();
    }
    const bool kept = Keys_Kept();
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
            key = Key_At(i);
        }
        int32_t stays = key;
        known = false;
        if (i + 1 < Count() && Items[i + 1] != nullptr) {
            const int32_t next = Key_At(i + 1);
            if (next < key) {
                std::swap(Items[i], Items[i + 1]);
                if (kept) {
                    std::swap(Keys[size_t(i)], Keys[size_t(i + 1)]);
                    std::swap(Follows[size_t(i)], Follows[size_t(i + 1)]);
                }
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
