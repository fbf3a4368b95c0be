#pragma once
#include <cstdint>

#include "objects/core/abstract.h"
#include "foundation/sorted_index.h"
#include "objects/core/target.h"

// A game object of one kind and nothing more, for the benchmarks and fuzz
// targets of the object roots.
template <RTTIType KIND>
class BenchObject : public AbstractClass {
public:
    HRESULT GetClassID(CLSID*) override { return E_NOTIMPL; }
    HRESULT Load(IStream*) override { return E_NOTIMPL; }
    HRESULT Save(IStream*, int32_t) override { return E_NOTIMPL; }
    RTTIType Get_RTTI() const override { return KIND; }
    int32_t Size_Of() const override { return sizeof(*this); }
};

// A bare vehicle that, when indexed, stands in the ID table as a scenario's
// objects do (the clearing deletes it).
class ListedObject : public BenchObject<RTTI_UNIT> {
public:
    explicit ListedObject(bool indexed) : Indexed(indexed)
    {
        if (Indexed) {
            TargetIndex.Add_Index(ID, this);
        }
    }
    ~ListedObject() override
    {
        if (Indexed) {
            TargetIndex.Remove_Index(ID);
        }
    }

    bool Indexed;
};
