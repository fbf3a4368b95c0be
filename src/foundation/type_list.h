#pragma once

#include "foundation/no_init.h"
#include "foundation/vector.h"

#include <cstdint>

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
