#include "game/layer.h"

#include <cstdint>
#include <vector>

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

// PLACEHOLDER
bool LayerClass::Submit(ObjectClass*, bool) { return false; }
bool LayerClass::Sorted_Add(ObjectClass*) { return false; }
void LayerClass::Sort() {}
