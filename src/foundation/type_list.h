#pragma once

#include "foundation/no_init.h"
#include "foundation/vector.h"

#include <algorithm>
#include <cstdint>
#include <limits>

// A DynamicVectorClass (growth step 10) that owns its storage: copies and
// assignments are deep, and the destructor frees the storage (never what
// pointer entries point to).
template <class T>
class TypeList : public DynamicVectorClass<T> {
public:
    TypeList() = default;

    // Load form: starts empty; the loader fills it.
    explicit TypeList(NoInitClass) {}

    TypeList(const TypeList&) = default;
    TypeList(TypeList&&) noexcept = default;
    TypeList& operator=(const TypeList&) = default;
    TypeList& operator=(TypeList&&) noexcept = default;
    ~TypeList() override = default;

    // Empties the list in place and gives it back the default growth step, so
    // a loader can refill it.  Storage the list owns is released: lists are
    // never restored from a memory image here, so their storage fields always
    // describe real storage.
    void Reset()
    {
        this->Clear();
        this->GrowthStep = DynamicVectorClass<T>::DefaultGrowthStep;
    }
};

// Appends as Add does, except that a full list whose storage it may grow and
// that has passed ten growth steps doubles it: appending N entries then
// copies O(N) entries instead of O(N * N / step). Lists that grow with what a
// file names (the type registries) append through this.
template <class T>
bool Add_Growing(DynamicVectorClass<T>& list, const T& item)
{
    const int32_t capacity = list.Length();
    const int32_t step = list.Growth_Step();
    if (list.Count() >= capacity && step >= 1 && list.IsAllocated && capacity >= int64_t{step} * 10) {
        const int64_t doubled = static_cast<int64_t>(capacity) * 2;
        list.Resize(static_cast<int32_t>(std::min<int64_t>(doubled, std::numeric_limits<int32_t>::max())));
    }
    return list.Add(item);
}
