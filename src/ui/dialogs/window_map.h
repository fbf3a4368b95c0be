#pragma once
#include <cstdint>

#include "platform/win32/win_types.h"
#include "ui/dialogs/window_data.h"

namespace OwnerDraw {

// A chained hash table keyed by window handle. Each value lives inside its
// node, so its address stays the same from its insert until its removal
// (rehashing moves nodes between chains, never the nodes themselves). The
// bucket count is a power of two, at least 128: it doubles when an insert
// brings the load to 0.8 and halves when a removal starts at a load of 0.2
// or less.
template <class V>
class WindowMap {
public:
    using HashFunction = uint32_t (*)(HWND key);
    static constexpr uint32_t MINIMUM_BUCKETS = 128;

    WindowMap() { Buckets = new Node*[BucketCount](); }
    ~WindowMap()
    {
        Clear();
        delete[] Buckets;
    }
    WindowMap(const WindowMap&) = delete;
    WindowMap& operator=(const WindowMap&) = delete;

    // Handles are addresses in this window layer, spaced by a fixed stride,
    // so the bits are mixed before the mask.
    static uint32_t Handle_Hash(HWND key)
    {
        return uint32_t((uint64_t(reinterpret_cast<uintptr_t>(key)) * 0x9E3779B97F4A7C15ull) >> 32);
    }

    // A key already present gets the value assigned in place (its record
    // keeps its address); a new key gets a node. Always true.
    bool Insert(HWND key, const V& value)
    {
        if (V* present = Lookup(key); present != nullptr) {
            *present = value;
            return true;
        }
        Node* node = new Node{key, nullptr, value};
        Link(node);
        ++Count;
        if (!Fixed && double(Count) / double(BucketCount) >= GrowLoad) {
            Rehash(BucketCount * 2, Bits + 1);
        }
        return true;
    }

    // The address of the key's value, valid until the key is removed.
    bool Find(HWND key, V*& value) const
    {
        value = Lookup(key);
        return value != nullptr;
    }

    // Copies the value out (when `value` is given) and drops the node.
    bool Remove(HWND key, V* value = nullptr)
    {
        if (Count == 0) {
            return false;
        }
        Node** link = &Buckets[Bucket_Of(key)];
        while (*link != nullptr && (*link)->Key != key) {
            link = &(*link)->Next;
        }
        if (*link == nullptr) {
            return false;
        }
        // The load before the removal, in single precision.
        const float load = float(Count - 1) / float(BucketCount);
        Node* node = *link;
        if (value != nullptr) {
            *value = node->Value;
        }
        *link = node->Next;
        delete node;
        --Count;
        if (double(load) <= ShrinkLoad && BucketCount > MinimumBuckets && !Fixed) {
            Rehash(BucketCount / 2, Bits - 1);
        }
        return true;
    }

    // Frees every node and returns to the minimum bucket count.
    void Clear()
    {
        for (uint32_t b = 0; b < BucketCount; ++b) {
            while (Node* node = Buckets[b]) {
                Buckets[b] = node->Next;
                delete node;
            }
        }
        Count = 0;
        while (BucketCount > MinimumBuckets && !Fixed) {
            Rehash(BucketCount / 2, Bits - 1);
        }
    }

    // Calls visit(key, value) for every entry; visit must not insert or
    // remove.
    template <class Visit>
    void For_Each(Visit visit) const
    {
        for (uint32_t b = 0; b < BucketCount; ++b) {
            for (Node* node = Buckets[b]; node != nullptr; node = node->Next) {
                visit(node->Key, node->Value);
            }
        }
    }

    int32_t Get_Count() const { return Count; }
    uint32_t Bucket_Count() const { return BucketCount; }
    void Set_Fixed(bool fixed) { Fixed = fixed; }

private:
    // The chain's fields first, in one cache line whatever the value's size.
    struct Node {
        HWND Key;
        Node* Next;
        V Value;
    };

    // The usual hash is called directly, so that it inlines.
    uint32_t Bucket_Of(HWND key) const
    {
        return (Hash == Handle_Hash ? Handle_Hash(key) : Hash(key)) & (BucketCount - 1);
    }

    V* Lookup(HWND key) const
    {
        if (Count == 0) {
            return nullptr;
        }
        for (Node* node = Buckets[Bucket_Of(key)]; node != nullptr; node = node->Next) {
            if (node->Key == key) {
                return &node->Value;
            }
        }
        return nullptr;
    }

    void Link(Node* node)
    {
        Node*& head = Buckets[Bucket_Of(node->Key)];
        node->Next = head;
        head = node;
    }

    void Rehash(uint32_t buckets, uint32_t bits)
    {
        Node** old = Buckets;
        const uint32_t old_count = BucketCount;
        Buckets = new Node*[buckets]();
        BucketCount = buckets;
        Bits = bits;
        for (uint32_t b = 0; b < old_count; ++b) {
            while (Node* node = old[b]) {
                old[b] = node->Next;
                Link(node);
            }
        }
        delete[] old;
    }

    Node** Buckets = nullptr;
    int32_t Count = 0;
    uint32_t BucketCount = MINIMUM_BUCKETS;
    uint32_t Bits = 7;
    bool Fixed = false;
    HashFunction Hash = Handle_Hash;
    double ShrinkLoad = 0.2;
    double GrowLoad = 0.8;
    uint32_t MinimumBuckets = MINIMUM_BUCKETS;
};

}  // namespace OwnerDraw

// Every owner-drawn window's record; the game's class procedure chosen for
// each window; the procedure each window had before it was subclassed.
extern OwnerDraw::WindowMap<OwnerDraw::WindowData> OwnerDraw_Windows;
extern OwnerDraw::WindowMap<WNDPROC> OwnerDraw_Class_Procs;
extern OwnerDraw::WindowMap<WNDPROC> OwnerDraw_Old_Procs;
