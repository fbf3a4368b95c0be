#pragma once
#include <cstdint>
#include <memory>

#include "foundation/kstring.h"
#include "graphics/color/palette.h"

class BSurface;

// One cached picture: the surface (owned by the cache) and, for 8-bit
// pictures, its palette.
struct PCXCacheEntry {
    BSurface* Picture = nullptr;
    PaletteClass Palette;
};

// The chain of a key: the length, then each byte (as a signed 8-bit value)
// plus its position added and the sum rotated left by 8 bits.
uint32_t PCX_Name_Hash(const Kstring& key);

// Dialog art, loaded once and kept by file name. Keys are stored lower-cased
// and looked up exactly as given. The bucket array doubles when the load
// (entries per bucket) reaches HighLoad and halves when a removal brings it
// to LowLoad, never below MinBuckets, unless the table is Fixed.
class PCXCacheClass {
public:
    using HashFunction = uint32_t (*)(const Kstring& key);
    struct Node {
        Kstring Key;
        PCXCacheEntry Entry;
        Node* Next = nullptr;
    };
    // The sides of a BMP beyond which Add_BMP refuses it.
    static constexpr int32_t MAX_BMP_SIDE = 8192;

    PCXCacheClass();
    PCXCacheClass(const PCXCacheClass&) = delete;
    PCXCacheClass& operator=(const PCXCacheClass&) = delete;
    ~PCXCacheClass();

    // Reads the PCX file of that name (archives first) and stores it under
    // the name, replacing an entry of that name: depth 2 in the display's
    // 16-bit format, depth 1 as 8-bit indices with the file's palette, which
    // alpha turns into an alpha mask (each index becomes its color's red).
    // False, with the cache unchanged, when the file cannot be read or the
    // depth is neither; a 24-bit picture loads only at depth 2.
    bool Load(const char* name, int depth, bool alpha = false);
    bool Load_Alpha(const char* name) { return Load(name, 1, true); }
    // Stores a 256-color BMP held in memory (size bytes) as a 16-bit
    // picture: the color table right after the information header (of 40
    // bytes or more; the colors-used field's count, else 256, pixels past it
    // black), the rows at the file header's pixel offset. Refused (false,
    // cache unchanged) unless the depth is 2, the bit count 8, the rows
    // uncompressed, width and height 1 to MAX_BMP_SIDE, and the color table
    // and every padded row lie inside size.
    bool Add_BMP(const char* name, const void* bmp, int size, int depth = 2);
    // The picture of that name or null; a found entry's palette is copied to
    // palette when given.
    BSurface* Get_Image(const char* name, PaletteClass* palette = nullptr);
    // Takes the entry of that name out and deletes its picture.
    void Remove(const char* name);

    static constexpr int32_t START_BUCKETS = 128;

    std::unique_ptr<Node*[]> Buckets;
    int32_t Count = 0;
    int32_t BucketCount = START_BUCKETS;
    int32_t Bits = 7;
    int32_t Spare = 0;
    bool Fixed = false;
    HashFunction Hash = PCX_Name_Hash;
    double LowLoad = 0.2;
    double HighLoad = 0.8;
    int32_t MinBuckets = START_BUCKETS;

private:
    void Insert(const char* name, BSurface* picture, const PaletteClass* palette);
    Node** Chain(const Kstring& key) const;
    // Unlinks the node of the key (shrinking when due) and returns it.
    Node* Take_Out(const Kstring& key);
    void Resize(int32_t bucket_count, int32_t bits);
};
