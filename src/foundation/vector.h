#pragma once

#include <cassert>
#include <concepts>
#include <cstdint>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>

// Fixed-capacity array with virtual operations.  Storage is either owned
// (allocated here, IsAllocated set) or borrowed from the caller: a buffer
// handed to the constructor or to Resize must hold `capacity` constructed
// elements and outlive the vector, which never frees it.
//
// Entries are always constructed objects (new T[n]() when owned), so element
// types with non-trivial copies (counted pointers, texts) are copied and
// destroyed properly; nothing is ever copied bytewise.
//
// ID and Is_Equal (==) compare with T's operator==.  For an element type that
// has none they find nothing (ID gives -1, == gives false); the non-virtual
// searches (Index_Of, Delete_Item, Delete by value) refuse to compile for it.
template <class T>
class VectorClass {
public:
    VectorClass() = default;

    explicit VectorClass(int32_t capacity, T* buffer = nullptr)
    {
        if (capacity > 0) {
            VectorClass::Resize(capacity, buffer);
        }
    }

    // A copy owns storage of the source's capacity, whatever the source had.
    VectorClass(const VectorClass& other) { Copy_From(other, other.Capacity); }

    VectorClass(VectorClass&& other) noexcept { Take_From(other); }

    VectorClass& operator=(const VectorClass& other)
    {
        if (this != &other) {
            Copy_From(other, other.Capacity);
        }
        return *this;
    }

    VectorClass& operator=(VectorClass&& other) noexcept
    {
        if (this != &other) {
            Free_Storage();
            Take_From(other);
        }
        return *this;
    }

    virtual ~VectorClass() { Free_Storage(); }

    bool operator==(const VectorClass& other) const { return Is_Equal(other); }

    // Same capacity and equal entries.
    virtual bool Is_Equal(const VectorClass& other) const
    {
        if constexpr (std::equality_comparable<T>) {
            if (Capacity != other.Capacity) {
                return false;
            }
            for (int32_t i = 0; i < Capacity; ++i) {
                if (!(Items[i] == other.Items[i])) {
                    return false;
                }
            }
            return true;
        } else {
            return false;
        }
    }

    // Sets the capacity, keeping the first min(old, new) entries.  With a
    // buffer the vector borrows it; without, it allocates.  A capacity of 0
    // empties the vector like Clear.  Fails (vector unchanged) for a negative
    // capacity or when the allocation fails.
    virtual bool Resize(int32_t capacity, T* buffer = nullptr)
    {
        if (capacity < 0) {
            return false;
        }
        if (capacity == 0) {
            Clear();
            return true;
        }
        if (buffer != nullptr && buffer == Items) {
            // Same storage, only its size is restated.
            Capacity = capacity;
            return true;
        }
        T* fresh = buffer;
        if (fresh == nullptr) {
            fresh = new (std::nothrow) T[static_cast<std::size_t>(capacity)]();
            if (fresh == nullptr) {
                return false;
            }
        }
        const int32_t keep = capacity < Capacity ? capacity : Capacity;
        for (int32_t i = 0; i < keep; ++i) {
            if (IsAllocated) {
                fresh[i] = std::move(Items[i]);
            } else {
                fresh[i] = Items[i];
            }
        }
        Free_Storage();
        Items = fresh;
        Capacity = capacity;
        IsAllocated = (buffer == nullptr);
        return true;
    }

    // Frees owned storage (borrowed storage is only let go): no entries,
    // capacity 0, nothing owned.
    virtual void Clear() { Free_Storage(); }

    // Index of the first entry equal to `object`, or -1.
    virtual int32_t ID(const T& object) const
    {
        if constexpr (std::equality_comparable<T>) {
            for (int32_t i = 0; i < Search_Length(); ++i) {
                if (Items[i] == object) {
                    return i;
                }
            }
        }
        (void)object;
        return -1;
    }

    // Index of the slot at `address`, or -1 when it is not one of ours.
    virtual int32_t Index_Of_Address(const T* address) const
    {
        for (int32_t i = 0; i < Capacity; ++i) {
            if (Items + i == address) {
                return i;
            }
        }
        return -1;
    }

    virtual T& Fetch(int32_t index)
    {
        assert(index >= 0 && index < Capacity);
        return Items[index];
    }

    virtual const T& Fetch(int32_t index) const
    {
        assert(index >= 0 && index < Capacity);
        return Items[index];
    }

    int32_t Index_Of(const T& object) const
        requires std::equality_comparable<T>
    {
        return ID(object);
    }

    T& operator[](int32_t index) { return Fetch(index); }
    const T& operator[](int32_t index) const { return Fetch(index); }

    int32_t Length() const { return Capacity; }

    T* Items = nullptr;
    int32_t Capacity = 0;
    bool IsValid = true;
    bool IsAllocated = false;

protected:
    // How many entries the value searches look at.
    virtual int32_t Search_Length() const { return Capacity; }

    void Free_Storage()
    {
        if (IsAllocated) {
            delete[] Items;
        }
        Items = nullptr;
        Capacity = 0;
        IsAllocated = false;
    }

    // Replaces the storage by an owned copy of the first `used` entries of
    // `other`, at other's capacity.  An allocation failure leaves it empty.
    void Copy_From(const VectorClass& other, int32_t used)
    {
        T* fresh = nullptr;
        if (other.Capacity > 0) {
            fresh = new (std::nothrow) T[static_cast<std::size_t>(other.Capacity)]();
            if (fresh != nullptr) {
                for (int32_t i = 0; i < used; ++i) {
                    fresh[i] = other.Items[i];
                }
            }
        }
        Free_Storage();
        if (fresh != nullptr) {
            Items = fresh;
            Capacity = other.Capacity;
            IsAllocated = true;
        }
    }

    void Take_From(VectorClass& other) noexcept
    {
        Items = std::exchange(other.Items, nullptr);
        Capacity = std::exchange(other.Capacity, 0);
        IsAllocated = std::exchange(other.IsAllocated, false);
        IsValid = other.IsValid;
    }
};

// Growable vector: a VectorClass with a count of active entries and a growth
// step.  Starts with no storage, capacity 0, count 0, growth step 10.
template <class T>
class DynamicVectorClass : public VectorClass<T> {
    using Base = VectorClass<T>;

public:
    static constexpr int32_t DefaultGrowthStep = 10;

    DynamicVectorClass() = default;

    explicit DynamicVectorClass(int32_t capacity, T* buffer = nullptr)
        : Base(capacity, buffer)
    {
    }

    // Copies take the items, the count and the growth step.
    DynamicVectorClass(const DynamicVectorClass& other)
        : Base()
    {
        Assign_From(other);
    }

    DynamicVectorClass(DynamicVectorClass&& other) noexcept
        : Base(std::move(other))
        , ActiveCount(std::exchange(other.ActiveCount, 0))
        , GrowthStep(other.GrowthStep)
    {
    }

    DynamicVectorClass& operator=(const DynamicVectorClass& other)
    {
        if (this != &other) {
            Assign_From(other);
        }
        return *this;
    }

    DynamicVectorClass& operator=(DynamicVectorClass&& other) noexcept
    {
        if (this != &other) {
            Base::operator=(std::move(other));
            ActiveCount = std::exchange(other.ActiveCount, 0);
            GrowthStep = other.GrowthStep;
        }
        return *this;
    }

    // Same count and equal active entries; capacities may differ.
    bool Is_Equal(const Base& other) const override
    {
        if constexpr (std::equality_comparable<T>) {
            const auto* dynamic = dynamic_cast<const DynamicVectorClass*>(&other);
            if (dynamic == nullptr || dynamic->ActiveCount != ActiveCount) {
                return false;
            }
            for (int32_t i = 0; i < ActiveCount; ++i) {
                if (!(this->Items[i] == dynamic->Items[i])) {
                    return false;
                }
            }
            return true;
        } else {
            (void)other;
            return false;
        }
    }

    bool Resize(int32_t capacity, T* buffer = nullptr) override
    {
        if (!Base::Resize(capacity, buffer)) {
            return false;
        }
        if (ActiveCount > this->Capacity) {
            ActiveCount = this->Capacity;
        }
        return true;
    }

    // Count 0; owned storage is freed (the entries are destroyed, never
    // deleted through: a list of pointers does not free what they point to).
    void Clear() override
    {
        ActiveCount = 0;
        Base::Clear();
    }

    int32_t Count() const { return ActiveCount; }
    int32_t Growth_Step() const { return GrowthStep; }
    void Set_Growth_Step(int32_t step) { GrowthStep = step; }

    // Appends at the count.  When full, the storage first grows by the growth
    // step; the add fails (false, list unchanged) when the storage is borrowed
    // with a capacity above 0, when the growth step is below 1, or when the
    // growth fails.
    bool Add(const T& item)
    {
        if (ActiveCount >= this->Capacity) {
            T keep(item); // `item` may live in the storage about to move
            if (!Grow()) {
                return false;
            }
            this->Items[ActiveCount++] = std::move(keep);
            return true;
        }
        this->Items[ActiveCount++] = item;
        return true;
    }

    // Inserts at index 0, moving every entry up one place; grows and fails
    // as Add does.
    bool Add_Head(const T& item)
    {
        T keep(item);
        if (ActiveCount >= this->Capacity && !Grow()) {
            return false;
        }
        for (int32_t i = ActiveCount; i > 0; --i) {
            this->Items[i] = std::move(this->Items[i - 1]);
        }
        this->Items[0] = std::move(keep);
        ++ActiveCount;
        return true;
    }

    // Removes the entry at `index`; later entries move down one place.
    // False for an index outside the active entries.
    bool Delete(int32_t index)
    {
        if (index < 0 || index >= ActiveCount) {
            return false;
        }
        for (int32_t i = index; i + 1 < ActiveCount; ++i) {
            this->Items[i] = std::move(this->Items[i + 1]);
        }
        --ActiveCount;
        this->Items[ActiveCount] = T(); // the freed slot holds nothing
        return true;
    }

    // Removes the first entry equal to `item` (order kept); false when absent.
    bool Delete_Item(const T& item)
        requires std::equality_comparable<T>
    {
        return Delete(this->ID(item));
    }

    // Pointer-like lists: removes the first entry equal to `item` and gives
    // its former index, or -1 when absent.  Not offered for arithmetic
    // element types, where it would read like the index form.
    int32_t Delete(const T& item)
        requires(std::equality_comparable<T> && !std::is_arithmetic_v<T> && !std::is_enum_v<T>)
    {
        const int32_t index = this->ID(item);
        if (index >= 0) {
            Delete(index);
        }
        return index;
    }

    int32_t ActiveCount = 0;
    int32_t GrowthStep = DefaultGrowthStep;

protected:
    int32_t Search_Length() const override { return ActiveCount; }

    bool Grow()
    {
        if ((!this->IsAllocated && this->Capacity > 0) || GrowthStep < 1) {
            return false;
        }
        if (this->Capacity > std::numeric_limits<int32_t>::max() - GrowthStep) {
            return false;
        }
        return Resize(this->Capacity + GrowthStep);
    }

    void Assign_From(const DynamicVectorClass& other)
    {
        this->Copy_From(other, other.ActiveCount);
        ActiveCount = this->Capacity > 0 ? other.ActiveCount : 0;
        GrowthStep = other.GrowthStep;
    }
};

// Forward walk over the active entries of a DynamicVectorClass; a cursor at
// the count is the end.
template <class T>
class VectorCursor {
public:
    VectorCursor() = default;

    explicit VectorCursor(DynamicVectorClass<T>& vector, int32_t index = 0)
        : Vector(&vector)
        , Index(index)
    {
    }

    bool Has_More() const { return Vector != nullptr && Index >= 0 && Index < Vector->Count(); }
    bool Is_End() const { return !Has_More(); }

    T& Current() const
    {
        assert(Has_More());
        return (*Vector)[Index];
    }

    // The entry under the cursor; the cursor moves on past it.
    T& Next()
    {
        assert(Has_More());
        return (*Vector)[Index++];
    }

    bool operator==(const VectorCursor& other) const
    {
        return Vector == other.Vector && (Index == other.Index || (Is_End() && other.Is_End()));
    }

    DynamicVectorClass<T>* Vector = nullptr;
    int32_t Index = 0;
};
