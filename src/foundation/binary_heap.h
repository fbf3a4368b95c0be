#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>

// Reads the float key of a heap record; records with a `Key` member work as
// they are, others give their own reader.
template <class T>
struct BinaryHeapKey {
    float operator()(const T& record) const { return record.Key; }
};

// Min-heap of record pointers on a float key.  The slot array has
// Capacity + 1 entries and is used from index 1; a record is inserted only
// while Count + 1 < Capacity, so a heap of capacity N holds at most N - 1.
// Records move only past strictly larger keys, so equal keys stay where
// they are.  The heap never owns its records.
template <class T, class KeyOf = BinaryHeapKey<T>>
class BinaryHeapClass {
public:
    explicit BinaryHeapClass(int32_t capacity)
    {
        if (capacity > 0 && capacity < std::numeric_limits<int32_t>::max()) {
            Heap = new (std::nothrow) T*[static_cast<std::size_t>(capacity) + 1]();
            if (Heap != nullptr) {
                Capacity = capacity;
            }
        }
    }

    BinaryHeapClass(const BinaryHeapClass&) = delete;
    BinaryHeapClass& operator=(const BinaryHeapClass&) = delete;
    ~BinaryHeapClass() { delete[] Heap; }

    // False (record not stored) when the heap is full or the record is null.
    bool Insert(T* record)
    {
        if (record == nullptr || Count + 1 >= Capacity) {
            return false;
        }
        const float key = KeyOf()(*record);
        int32_t index = Count + 1;
        while (index > 1 && KeyOf()(*Heap[index / 2]) > key) {
            Heap[index] = Heap[index / 2];
            index /= 2;
        }
        Heap[index] = record;
        ++Count;
        const auto address = reinterpret_cast<uintptr_t>(record);
        if (address > HighestAddress) {
            HighestAddress = address;
        }
        if (address < LowestAddress) {
            LowestAddress = address;
        }
        return true;
    }

    // Takes out the record with the smallest key; null when empty.
    T* Pop()
    {
        if (Count == 0) {
            return nullptr;
        }
        T* top = Heap[1];
        Heap[1] = Heap[Count];
        Heap[Count] = nullptr;
        --Count;
        Sift_Down(1);
        return top;
    }

    // Moves the record at `index` down, swapping with the smaller child while
    // that child's key is strictly smaller (the left child wins a tie).
    void Sift_Down(int32_t index)
    {
        if (index < 1) {
            return;
        }
        while (index <= Count / 2) {
            int32_t child = index * 2;
            if (child + 1 <= Count && KeyOf()(*Heap[child + 1]) < KeyOf()(*Heap[child])) {
                ++child;
            }
            if (!(KeyOf()(*Heap[child]) < KeyOf()(*Heap[index]))) {
                break;
            }
            T* swap = Heap[index];
            Heap[index] = Heap[child];
            Heap[child] = swap;
            index = child;
        }
    }

    int32_t Count = 0;
    int32_t Capacity = 0;
    T** Heap = nullptr;
    // Bounds of every record address ever inserted.
    uintptr_t HighestAddress = 0;
    uintptr_t LowestAddress = std::numeric_limits<uintptr_t>::max();
};

// BinaryHeapClass with each record's key kept beside its pointer: a sift
// compares keys without reading the records. The key is read once, on
// Insert, so a record's key must not change while it is held. Ties, the
// capacity rule and the order of pops are BinaryHeapClass's.
template <class T, class KeyOf = BinaryHeapKey<T>>
class KeyedBinaryHeapClass {
public:
    explicit KeyedBinaryHeapClass(int32_t capacity)
    {
        if (capacity > 0 && capacity < std::numeric_limits<int32_t>::max()) {
            Slots = new (std::nothrow) Slot[static_cast<std::size_t>(capacity) + 1]();
            if (Slots != nullptr) {
                Capacity = capacity;
            }
        }
    }

    KeyedBinaryHeapClass(const KeyedBinaryHeapClass&) = delete;
    KeyedBinaryHeapClass& operator=(const KeyedBinaryHeapClass&) = delete;
    ~KeyedBinaryHeapClass() { delete[] Slots; }

    bool Insert(T* record)
    {
        if (record == nullptr || Count + 1 >= Capacity) {
            return false;
        }
        const float key = KeyOf()(*record);
        int32_t index = Count + 1;
        while (index > 1 && Slots[index / 2].Key > key) {
            Slots[index] = Slots[index / 2];
            index /= 2;
        }
        Slots[index] = Slot{key, record};
        ++Count;
        return true;
    }

    T* Pop()
    {
        if (Count == 0) {
            return nullptr;
        }
        T* const top = Slots[1].Record;
        const Slot last = Slots[Count];
        Slots[Count] = Slot{};
        --Count;
        if (Count == 0) {
            return top;
        }
        // The last record sinks from the top: the swaps of Sift_Down, with
        // the moving record written once where it stops.
        int32_t index = 1;
        while (index <= Count / 2) {
            int32_t child = index * 2;
            if (child + 1 <= Count && Slots[child + 1].Key < Slots[child].Key) {
                ++child;
            }
            if (!(Slots[child].Key < last.Key)) {
                break;
            }
            Slots[index] = Slots[child];
            index = child;
        }
        Slots[index] = last;
        return top;
    }

    // Empties the heap.
    void Clear()
    {
        std::fill_n(Slots, Slots != nullptr ? Count + 1 : 0, Slot{});
        Count = 0;
    }

    int32_t Count = 0;
    int32_t Capacity = 0;

private:
    struct Slot {
        float Key = 0.0f;
        T* Record = nullptr;
    };
    Slot* Slots = nullptr;
};
