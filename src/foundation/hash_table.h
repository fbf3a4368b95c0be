#pragma once

#include "foundation/vector.h"

#include <cassert>
#include <cstdint>
#include <new>

// Fixed text key of 256 characters, folded to upper case (A-Z only) when
// built, so keys match without regard to letter case.  Longer texts are cut
// to 255 characters.
class HashString {
public:
    static constexpr int Size = 256;

    HashString() = default;
    explicit HashString(const char* text);

    bool Is_Empty() const { return Text[0] == 0; }
    const char* Peek() const { return Text; }

    // Byte-by-byte comparison up to the end of the text.
    bool operator==(const HashString& other) const;

    char Text[Size] = {};
};

// One table entry: the key followed by the value.
template <class K, class V>
struct HashObject {
    K Key{};
    V Value{};

    HashObject() = default;
    HashObject(const K& key, const V& value)
        : Key(key)
        , Value(value)
    {
    }

    bool operator==(const HashObject&) const = default;
};

// Hash table whose buckets are DynamicVectorClass lists of HashObject
// entries.  An insertion appends to its bucket; a lookup compares the
// bucket's entries from the last to the first, so the newest of equal keys
// is found.  Callers that place entries themselves use Bucket() directly;
// for them the hash function may be null.
template <class K, class V>
class HashTableClass {
public:
    using EntryType = HashObject<K, V>;
    using BucketType = DynamicVectorClass<EntryType>;
    using HashFunction = int32_t (*)(const K& key);

    HashTableClass(int32_t growth_step, int32_t bucket_count, HashFunction hash)
        : HashFunc(hash)
        , GrowthStep(growth_step)
    {
        if (bucket_count < 1) {
            bucket_count = 1;
        }
        Buckets = new (std::nothrow) BucketType[static_cast<std::size_t>(bucket_count)];
        if (Buckets != nullptr) {
            BucketCount = bucket_count;
            for (int32_t i = 0; i < BucketCount; ++i) {
                Buckets[i].Set_Growth_Step(growth_step);
            }
        }
    }

    HashTableClass(const HashTableClass&) = delete;
    HashTableClass& operator=(const HashTableClass&) = delete;
    ~HashTableClass() { delete[] Buckets; }

    // The bucket of a key: the hash taken modulo the bucket count.  A
    // negative hash is brought into range instead of indexing before the
    // array; without a hash function every key goes to bucket 0.
    int32_t Bucket_Of(const K& key) const
    {
        if (HashFunc == nullptr || BucketCount == 0) {
            return 0;
        }
        int32_t bucket = HashFunc(key) % BucketCount;
        return bucket < 0 ? bucket + BucketCount : bucket;
    }

    BucketType& Bucket(int32_t index)
    {
        assert(index >= 0 && index < BucketCount);
        return Buckets[index];
    }

    const BucketType& Bucket(int32_t index) const
    {
        assert(index >= 0 && index < BucketCount);
        return Buckets[index];
    }

    // Appends to the key's bucket; false when the bucket cannot grow.
    bool Add(const K& key, const V& value)
    {
        if (BucketCount == 0) {
            return false;
        }
        return Buckets[Bucket_Of(key)].Add(EntryType(key, value));
    }

    // The value of the last-added entry with this key, or null.  The pointer
    // is good until the next insertion into that bucket.
    V* Find(const K& key)
    {
        if (BucketCount == 0) {
            return nullptr;
        }
        BucketType& bucket = Buckets[Bucket_Of(key)];
        for (int32_t i = bucket.Count() - 1; i >= 0; --i) {
            if (bucket[i].Key == key) {
                return &bucket[i].Value;
            }
        }
        return nullptr;
    }

    const V* Find(const K& key) const { return const_cast<HashTableClass*>(this)->Find(key); }

    int32_t Bucket_Count() const { return BucketCount; }

    BucketType* Buckets = nullptr;
    HashFunction HashFunc = nullptr;
    int32_t BucketCount = 0;
    int32_t GrowthStep = 0;
};

// Walks a table's buckets in order and each bucket's entries in order:
// for (HashTableIterator<K, V> it(table); !it.Is_Done(); it.Next()) ...
// Changing the table during the walk invalidates the iterator.
template <class K, class V>
class HashTableIterator {
public:
    explicit HashTableIterator(HashTableClass<K, V>& table)
        : Table(table)
    {
        First();
    }

    void First()
    {
        BucketIndex = 0;
        EntryIndex = 0;
        Skip_Empty();
    }

    void Next()
    {
        if (Is_Done()) {
            return;
        }
        ++EntryIndex;
        Skip_Empty();
    }

    bool Is_Done() const { return BucketIndex >= Table.BucketCount; }

    HashObject<K, V>& Current() const
    {
        assert(!Is_Done());
        return Table.Buckets[BucketIndex][EntryIndex];
    }

private:
    // Moves to the next existing entry from the current position.
    void Skip_Empty()
    {
        while (BucketIndex < Table.BucketCount && EntryIndex >= Table.Buckets[BucketIndex].Count()) {
            ++BucketIndex;
            EntryIndex = 0;
        }
    }

    HashTableClass<K, V>& Table;
    int32_t BucketIndex = 0;
    int32_t EntryIndex = 0;
};
