#pragma once
#include <atomic>
#include <cstdint>
#include <new>
#include <span>

#include "foundation/vector.h"
#include "platform/com/class_factory.h"
#include "platform/com/com.h"
#include "platform/com/com_object.h"

// The class factory of one of the program's COM classes: it makes a T with
// the constructor arguments `Args` (the registration table's; none for most
// classes, null pointers for the rest). Lives from its registration to its
// revocation; the class-object table holds its one reference.
template <class T, auto... Args>
class TClassFactory final : public IClassFactory {
public:
    TClassFactory() = default;
    TClassFactory(const TClassFactory&) = delete;
    TClassFactory& operator=(const TClassFactory&) = delete;

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        return Query_Face(this, iid, object, {IID_IUnknown, IID_IClassFactory});
    }
    uint32_t AddRef() override { return static_cast<uint32_t>(References.fetch_add(1) + 1); }
    // Frees the factory at 0.
    uint32_t Release() override
    {
        const int32_t left = References.fetch_sub(1) - 1;
        if (left == 0) {
            delete this;
        }
        return static_cast<uint32_t>(left);
    }

    // Aggregation is refused before anything is made; an object that does
    // not answer for `iid` is deleted again.
    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override
    {
        if (object == nullptr) {
            return E_INVALIDARG;
        }
        *object = nullptr;
        if (outer != nullptr) {
            return CLASS_E_NOAGGREGATION;
        }
        T* made = nullptr;
        try {
            made = new (std::nothrow) T(Args...);
        } catch (const std::bad_alloc&) {
        }
        if (made == nullptr) {
            return E_OUTOFMEMORY;
        }
        const HRESULT result = made->QueryInterface(iid, object);
        if (FAILED(result)) {
            delete made;
        }
        return result;
    }
    // Moves the same count as AddRef and Release, without freeing anything.
    HRESULT LockServer(int32_t lock) override
    {
        const int32_t count = References.load(std::memory_order_relaxed);
        References.store(lock != 0 ? count + 1 : count - 1, std::memory_order_relaxed);
        return S_OK;
    }

private:
    ~TClassFactory() = default;

    std::atomic<int32_t> References{0};
};

// One row of the registration table: a class, its class id and how its
// factory is made.
struct ClassFactoryRow {
    int32_t Number;
    const char* Name;
    CLSID ClassID;
    // A new factory with a count of 0 (the automation object's static one
    // for row 0); null when out of memory.
    IClassFactory* (*Make_Factory)();
};

template <class Factory>
IClassFactory* Make_Class_Factory()
{
    return new (std::nothrow) Factory();
}

// The program's classes in registration order, each with its number in that
// order (rows not built yet are absent).
std::span<const ClassFactoryRow> Class_Factory_Table();

// The cookies of the registered class objects, in registration order.
extern DynamicVectorClass<uint32_t> ClassObjectCookies;

// Registers a factory for every row, in order, for in-process use; a row
// whose factory cannot be made is logged and left out.
void Register_Class_Factories(std::span<const ClassFactoryRow> rows = Class_Factory_Table());
// Revokes every registered class object, in registration order, which frees
// the factories, and forgets the cookies.
void Revoke_Class_Factories();
