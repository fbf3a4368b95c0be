#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>

// Index from a signed 32-bit key to a value (an object pointer or a 32-bit
// number).  Entries are appended unsorted; the first search after a change
// sorts them by ascending signed key and searches by halves.  The entry of
// the last successful search is remembered (Archive) and answered first.
//
// Equal keys keep the order in which they were added, and a search finds the
// first of them.
template <class T>
class SortedIndexClass {
public:
    struct Entry {
        int32_t Key;
        T Value;
    };

    static constexpr int32_t FirstGrowth = 10;

    SortedIndexClass() = default;
    SortedIndexClass(const SortedIndexClass&) = delete;
    SortedIndexClass& operator=(const SortedIndexClass&) = delete;
    ~SortedIndexClass() { delete[] Items; }

    // Appends (key, value) and marks the index unsorted.  A full table first
    // grows by its own capacity (by 10 while it has none); false, and nothing
    // added, when that fails.
    bool Add_Index(int32_t key, const T& value)
    {
        if (Count >= Capacity) {
            const int32_t step = Capacity > 0 ? Capacity : FirstGrowth;
            if (!Increase_Table_Size(step)) {
                return false;
            }
        }
        Items[Count].Key = key;
        Items[Count].Value = value;
        ++Count;
        IsSorted = false;
        return true;
    }

    // Removes the entry of `key`, keeping the others in order; false when
    // absent.
    bool Remove_Index(int32_t key)
    {
        Entry* entry = Search(key);
        if (entry == nullptr) {
            return false;
        }
        for (Entry* next = entry + 1; next < Items + Count; ++entry, ++next) {
            *entry = *next;
        }
        --Count;
        Items[Count] = Entry{};
        Archive = nullptr;
        return true;
    }

    bool Is_Present(int32_t key) { return Search(key) != nullptr; }

    // The value of `key`, or a value-initialised T (null) when absent.
    T Fetch_Index(int32_t key)
    {
        const Entry* entry = Search(key);
        return entry != nullptr ? entry->Value : T{};
    }

    // True when the remembered entry has this key.
    bool Is_Archive_Same(int32_t key) const { return Archive != nullptr && Archive->Key == key; }

    // New table of Capacity + amount entries with the entries copied.  Fails
    // (index unchanged) for a negative amount or a failed allocation.
    bool Increase_Table_Size(int32_t amount)
    {
        if (amount < 0 || Capacity > std::numeric_limits<int32_t>::max() - amount) {
            return false;
        }
        const int32_t size = Capacity + amount;
        Entry* table = nullptr;
        if (size > 0) {
            table = new (std::nothrow) Entry[static_cast<std::size_t>(size)]();
            if (table == nullptr) {
                return false;
            }
            std::copy(Items, Items + Count, table);
        }
        delete[] Items;
        Items = table;
        Capacity = size;
        Archive = nullptr;
        return true;
    }

    // Sorts by key when marked unsorted (forgetting the remembered entry).
    void Sort_Index()
    {
        if (IsSorted) {
            return;
        }
        std::stable_sort(Items, Items + Count, [](const Entry& a, const Entry& b) { return a.Key < b.Key; });
        IsSorted = true;
        Archive = nullptr;
    }

    // Frees the table: no entries, no capacity, sorted, nothing remembered.
    void Clear()
    {
        delete[] Items;
        Items = nullptr;
        Count = 0;
        Capacity = 0;
        IsSorted = true;
        Archive = nullptr;
    }

    Entry* Items = nullptr;
    int32_t Count = 0;
    int32_t Capacity = 0;
    bool IsSorted = true;
    Entry* Archive = nullptr;

private:
    Entry* Search(int32_t key)
    {
        if (Count == 0) {
            return nullptr;
        }
        if (Is_Archive_Same(key)) {
            return Archive;
        }
        Sort_Index();
        Entry* end = Items + Count;
        Entry* found = std::lower_bound(Items, end, key, [](const Entry& e, int32_t k) { return e.Key < k; });
        if (found == end || found->Key != key) {
            return nullptr;
        }
        Archive = found;
        return found;
    }
};
