#include "game/layer.h"

#include <cstdint>
#include <utility>
#include <vector>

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

// Equal keys go after the ones already there: the arrival order stays. An
// empty entry (a loaded layer may hold one) is passed over.
bool LayerClass::Sorted_Add(ObjectClass* object)
{
    if (object == nullptr) {
        return false;
    }
    const int32_t key = object->Sort_Y();
    int32_t place = 0;
    while (place < Count() && (Items[place] == nullptr || Items[place]->Sort_Y() <= key)) {
        ++place;
    }
    if (!Add(object)) {
        return false;
    }
    for (int32_t i = Count() - 1; i > place; --i) {
        Items[i] = Items[i - 1];
    }
    Items[place] = object;
    return true;
}

// One pass a frame: moving objects get back in order over a few frames at
// the price of count - 1 comparisons.
void LayerClass::Sort()
{
    for (int32_t i = 0; i + 1 < Count(); ++i) {
        if (Items[i] != nullptr && Items[i + 1] != nullptr && Items[i + 1]->Sort_Y() < Items[i]->Sort_Y()) {
            std::swap(Items[i], Items[i + 1]);
        }
    }
}
