#pragma once
#include <utility>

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
    T* operator->() const { return Pointer; }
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

private:
    T* Pointer = nullptr;
};
