#pragma once
#include <algorithm>
#include <cstdint>

namespace OwnerDraw {

// The owner-draw layer's small growable array: it doubles when full (at
// least 10 slots) and halves (never below 10) once a removal leaves it at
// most a third full. Order is kept.
template <class T>
class GrowArray {
public:
    static constexpr int32_t MINIMUM_CAPACITY = 10;

    GrowArray() = default;
    ~GrowArray() { delete[] Items; }
    GrowArray(const GrowArray&) = delete;
    GrowArray& operator=(const GrowArray&) = delete;

    void Add(const T& item)
    {
        if (Count == Capacity) {
            Reallocate(std::max(2 * Count, MINIMUM_CAPACITY));
        }
        Items[Count++] = item;
    }

    // False for an index outside the array.
    bool Remove(int32_t index)
    {
        if (index < 0 || index >= Count) {
            return false;
        }
        std::move(Items + index + 1, Items + Count, Items + index);
        Items[--Count] = T();
        if (3 * Count <= Capacity && Capacity > MINIMUM_CAPACITY) {
            Reallocate(std::max(Capacity / 2, MINIMUM_CAPACITY));
        }
        return true;
    }

    T& operator[](int32_t index) { return Items[index]; }
    const T& operator[](int32_t index) const { return Items[index]; }
    int32_t Get_Count() const { return Count; }
    int32_t Get_Capacity() const { return Capacity; }

private:
    void Reallocate(int32_t capacity)
    {
        T* items = new T[capacity]();
        std::copy(Items, Items + Count, items);
        delete[] Items;
        Items = items;
        Capacity = capacity;
    }

    int32_t Count = 0;
    int32_t Capacity = 0;
    T* Items = nullptr;
};

}  // namespace OwnerDraw
