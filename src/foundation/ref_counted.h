#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

// Base of objects shared through rc_ptr.  RefCount is 0 after construction;
// the first rc_ptr raises it to 1 and the last Release deletes the object.
// The count is atomic so that records may be shared across threads.
class ReferenceCounted {
public:
    ReferenceCounted() = default;
    ReferenceCounted(const ReferenceCounted&) : RefCount(0) {}
    ReferenceCounted& operator=(const ReferenceCounted&) { return *this; }
    virtual ~ReferenceCounted() = default;

    // A one-argument predicate that derived records may answer; false here.
    virtual bool Query(int32_t what) const;
    // Drops one reference; deletes the object when none is left.
    virtual void Release();

    void Add_Reference() { RefCount.fetch_add(1, std::memory_order_relaxed); }
    int32_t Reference_Count() const { return RefCount.load(std::memory_order_relaxed); }

private:
    std::atomic<int32_t> RefCount{0};
};

// Holds one reference to a ReferenceCounted object (null = empty).
class rc_ptr_base {
public:
    rc_ptr_base() = default;
    explicit rc_ptr_base(ReferenceCounted* object) { Assign(object); }
    rc_ptr_base(const rc_ptr_base& other) { Assign(other.Object); }
    rc_ptr_base(rc_ptr_base&& other) noexcept : Object(std::exchange(other.Object, nullptr)) {}
    ~rc_ptr_base() { Assign(nullptr); }

    rc_ptr_base& operator=(const rc_ptr_base& other)
    {
        Assign(other.Object);
        return *this;
    }
    rc_ptr_base& operator=(rc_ptr_base&& other) noexcept
    {
        if (this != &other) {
            Assign(nullptr);
            Object = std::exchange(other.Object, nullptr);
        }
        return *this;
    }

    // Raises the new object's count before releasing the old one, so that
    // assigning an object to a pointer that already holds it is safe.
    void Assign(ReferenceCounted* object)
    {
        if (object != nullptr) {
            object->Add_Reference();
        }
        ReferenceCounted* old = Object;
        Object = object;
        if (old != nullptr) {
            old->Release();
        }
    }

    explicit operator bool() const { return Object != nullptr; }

protected:
    ReferenceCounted* Object = nullptr;
};

// Typed counted pointer; T derives (non-virtually) from ReferenceCounted.
template <class T>
class rc_ptr : public rc_ptr_base {
public:
    rc_ptr() = default;
    rc_ptr(std::nullptr_t) {}
    explicit rc_ptr(T* object) : rc_ptr_base(object) {}

    rc_ptr& operator=(T* object)
    {
        Assign(object);
        return *this;
    }

    T* Get() const { return static_cast<T*>(Object); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    friend bool operator==(const rc_ptr& a, const rc_ptr& b) { return a.Object == b.Object; }
    friend bool operator==(const rc_ptr& a, std::nullptr_t) { return a.Object == nullptr; }
};
