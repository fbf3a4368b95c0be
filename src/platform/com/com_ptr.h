#pragma once
#include <cstdint>
#include <utility>

#include "foundation/com_error.h"
#include "platform/com/com.h"

// The interface id of each interface a ComPtr queries for (Query_From),
// given beside the interface: `static constexpr const IID& ID`.
template <class T>
struct ComInterface;

// One counted reference to a COM interface: taken on copy, given back on
// destruction.
template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Takes a reference of its own.
    explicit ComPtr(T* pointer)
        : Pointer(pointer)
    {
        if (Pointer != nullptr) {
            Pointer->AddRef();
        }
    }
    ComPtr(const ComPtr& other)
        : ComPtr(other.Pointer)
    {
    }
    ComPtr(ComPtr&& other) noexcept
        : Pointer(std::exchange(other.Pointer, nullptr))
    {
    }
    ComPtr& operator=(ComPtr other) noexcept
    {
        std::swap(Pointer, other.Pointer);
        return *this;
    }
    ~ComPtr() { Reset(); }

    T* Get() const { return Pointer; }
    // Through an empty pointer is a COM error (E_POINTER), never a call.
    T* operator->() const
    {
        if (Pointer == nullptr) {
            Com_Issue_Error(E_POINTER);
        }
        return Pointer;
    }
    explicit operator bool() const { return Pointer != nullptr; }

    // Gives back the reference held, if any.
    void Reset()
    {
        if (T* held = std::exchange(Pointer, nullptr)) {
            held->Release();
        }
    }
    // Adopts a reference the caller already holds.
    void Attach(T* pointer)
    {
        Reset();
        Pointer = pointer;
    }
    // Hands the reference to the caller.
    T* Detach() { return std::exchange(Pointer, nullptr); }

    // Where an out parameter stores a new reference; the old one is given
    // back first.
    T** Put()
    {
        Reset();
        return &Pointer;
    }
    void** Put_Void() { return reinterpret_cast<void**>(Put()); }

    // Makes an object of the class, asked for T, into the pointer (what it
    // held is given back first). Defined only for the interfaces whose
    // objects the program makes by class id; their headers say how
    // failures are reported.
    HRESULT CreateInstance(const CLSID& class_id, IUnknown* outer = nullptr, uint32_t context = 1);

    // Asks `from` for T into the pointer (what it held is given back
    // first). A failure leaves it empty and is answered; a null `from` is
    // E_NOINTERFACE.
    HRESULT Query_From(IUnknown* from)
    {
        Reset();
        if (from == nullptr) {
            return E_NOINTERFACE;
        }
        const HRESULT result = from->QueryInterface(ComInterface<T>::ID, Put_Void());
        if (FAILED(result)) {
            Pointer = nullptr;
        }
        return result;
    }

private:
    T* Pointer = nullptr;
};

template <>
struct ComInterface<IUnknown> {
    static constexpr const IID& ID = IID_IUnknown;
};
template <>
struct ComInterface<IPersist> {
    static constexpr const IID& ID = IID_IPersist;
};
template <>
struct ComInterface<IPersistStream> {
    static constexpr const IID& ID = IID_IPersistStream;
};
