/*
 * Keeps decoded pictures in a chained hash table keyed by lower-cased file name. Load and Add_BMP
 * each finish a surface before handing it to Insert, so a failure on the way leaves the table as
 * it was. Insert first removes an entry of the same name, then links the new one and grows the
 * table when due; Take_Out is the matching step that unlinks and shrinks. The table owns its
 * surfaces, so a pointer from Get_Image lasts only until that name is replaced or removed, or the
 * cache is destroyed.
 */
#include "graphics/picture/pcx_cache.h"

#include <cstring>

#include "foundation/byte_order.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/dsurface.h"
#include "graphics/picture/pcx.h"
#include "io/file/game_file.h"

namespace {

// BMP header fields: the 14-byte file header, then the information header
// (40 bytes, or 108 or 124 in later forms that add fields after these).
constexpr int32_t BMP_PIXELS_AT = 10;
constexpr int32_t BMP_INFO_AT = 14;
// Add_BMP adds this to BMP_INFO_AT for its smallest accepted size, 54 bytes, which covers the
// fields below.
constexpr int32_t BMP_INFO_MIN = 40;
constexpr int32_t BMP_WIDTH_AT = 18;
constexpr int32_t BMP_HEIGHT_AT = 22;
constexpr int32_t BMP_BITS_AT = 28;
constexpr int32_t BMP_COMPRESSION_AT = 30;
constexpr int32_t BMP_COLORS_USED_AT = 46;

// 8-bit pixels through a 256-entry table into a new 16-bit surface.
BSurface* Translate(const BSurface& picture, const uint16_t* table)
{
    // The result is filled as one unbroken run of Width × Height pixels, with no gap between rows.
    // The source stays with the caller, who deletes it whether or not this succeeds.
    auto* result = new BSurface(picture.Width, picture.Height, 2);
    if (result->Buffer.Data == nullptr) {
        delete result;
        return nullptr;
    }
    const auto* in = static_cast<const uint8_t*>(picture.Buffer.Data);
    auto* out = static_cast<uint16_t*>(result->Buffer.Data);
    const size_t count = size_t(picture.Width) * size_t(picture.Height);
    for (size_t i = 0; i < count; ++i) {
        out[i] = table[in[i]];
    }
    return result;
}

}  // namespace

uint32_t PCX_Name_Hash(const Kstring& key)
{
    const int32_t length = key.Length();
    uint32_t hash = uint32_t(length);
    for (int32_t i = 0; i < length; ++i) {
        // Bytes of 0x80 and above are sign-extended, so 0xE4 adds -28 modulo 2^32. The key "a"
        // gives 1 + 97 + 0 = 98 (0x62), rotated to 0x6200.
        hash += uint32_t(int32_t(int8_t(key.Char_At(i)))) + uint32_t(i);
        hash = hash << 8 | hash >> 24;
    }
    return hash;
}

PCXCacheClass::PCXCacheClass() : Buckets(std::make_unique<Node*[]>(size_t(START_BUCKETS))) {}

PCXCacheClass::~PCXCacheClass()
{
    for (int32_t b = 0; b < BucketCount; ++b) {
        // The head moves on before its node is deleted, so the chain never points at freed memory.
        while (Node* node = Buckets[b]) {
            Buckets[b] = node->Next;
            delete node->Entry.Picture;
            delete node;
        }
    }
    Count = 0;
}

PCXCacheClass::Node** PCXCacheClass::Chain(const Kstring& key) const
{
    // Masking picks a bucket only while BucketCount is a power of two, which holds from 128 on
    // because Resize is called with double or half the count. The slot's address is returned so
    // that callers can change the head of the chain.
    return &Buckets[Hash(key) & uint32_t(BucketCount - 1)];
}

void PCXCacheClass::Resize(int32_t bucket_count, int32_t bits)
{
    // The new array starts with null heads. Nodes are relinked, not copied, so surfaces handed out
    // earlier stay valid across a resize.
    auto buckets = std::make_unique<Node*[]>(size_t(bucket_count));
    for (int32_t b = 0; b < BucketCount; ++b) {
        for (Node* node = Buckets[b]; node != nullptr;) {
            // Next is about to be overwritten with the new chain's head, so the rest of the old
            // chain is saved first.
            Node* next = node->Next;
            Node*& head = buckets[Hash(node->Key) & uint32_t(bucket_count - 1)];
            node->Next = head;
            head = node;
            node = next;
        }
    }
    Buckets = std::move(buckets);
    BucketCount = bucket_count;
    Bits = bits;
}

PCXCacheClass::Node* PCXCacheClass::Take_Out(const Kstring& key)
{
    // Walking the addresses of the links lets the head and a middle node be unlinked by the same
    // assignment.
    for (Node** link = Chain(key); *link != nullptr; link = &(*link)->Next) {
        Node* node = *link;
        if (node->Key == key) {
            *link = node->Next;
            node->Next = nullptr;
            --Count;
            // The node is already unlinked here, so Resize does not carry it over. With the
            // default limits 256 buckets shrink to 128 at 51 entries (51 / 256 = 0.199). The link
            // is stale after a resize, hence the return straight after.
            if (!Fixed && BucketCount > MinBuckets && double(Count) / BucketCount <= LowLoad) {
                Resize(BucketCount / 2, Bits - 1);
            }
            return node;
        }
    }
    return nullptr;
}

void PCXCacheClass::Insert(const char* name, BSurface* picture, const PaletteClass* palette)
{
    // Takes ownership of the picture. A null palette leaves the entry with a default-constructed
    // one.
    Kstring key(name);
    key.To_Lower();
    // Removing the old entry first keeps names unique and deletes its picture. It can also shrink
    // the table, so the chain for the new node is looked up only afterwards.
    Remove(key.Peek());
    auto* node = new Node;
    node->Key = std::move(key);
    node->Entry.Picture = picture;
    if (palette != nullptr) {
        node->Entry.Palette = *palette;
    }
    Node** head = Chain(node->Key);
    node->Next = *head;
    *head = node;
    ++Count;
    // With the default limits 128 buckets double at the 103rd entry (103 / 128 = 0.805). The load
    // then falls to about 0.4, well away from both limits, so one more insert or removal does not
    // resize again.
    if (!Fixed && double(Count) / BucketCount >= HighLoad) {
        Resize(BucketCount * 2, Bits + 1);
    }
}

void PCXCacheClass::Remove(const char* name)
{
    // The name is not lower-cased here, so a name with capitals finds nothing and the call does
    // nothing.
    if (Node* node = Take_Out(Kstring(name))) {
        delete node->Entry.Picture;
        delete node;
    }
}

BSurface* PCXCacheClass::Get_Image(const char* name, PaletteClass* palette)
{
    const Kstring key(name);
    for (Node* node = *Chain(key); node != nullptr; node = node->Next) {
        if (node->Key == key) {
            // A 16-bit entry was stored without a palette, so the caller's palette is then
            // overwritten with the default one.
            if (palette != nullptr) {
                *palette = node->Entry.Palette;
            }
            return node->Entry.Picture;
        }
    }
    return nullptr;
}

bool PCXCacheClass::Load(const char* name, int depth, bool alpha)
{
    if (name == nullptr || (depth != 1 && depth != 2)) {
        return false;
    }
    GameFileClass file(name);
    PaletteClass palette;
    BSurface* picture = Read_PCX_File(file, &palette);
    if (picture == nullptr) {
        return false;
    }
    if (picture->BytesPerPixel == 2) {
        // A 24-bit file comes in the display's format already.
        if (depth != 2) {
            delete picture;
            return false;
        }
        Insert(name, picture, nullptr);
        return true;
    }
    if (depth == 2) {
        // Converting the 256 colors once reduces the work per pixel to a table lookup. The palette
        // is not stored, as the pixels no longer refer to it.
        uint16_t table[256];
        for (int i = 0; i < 256; ++i) {
            table[i] = DSurface::Pack_RGB(palette[i].Red, palette[i].Green, palette[i].Blue);
        }
        BSurface* converted = Translate(*picture, table);
        delete picture;
        if (converted == nullptr) {
            return false;
        }
        Insert(name, converted, nullptr);
        return true;
    }
    // Reached only for indices kept at depth 1; at depth 2 the flag has no effect. An index whose
    // color is (200, 10, 30) becomes the mask value 200, while the entry still stores the file's
    // palette.
    if (alpha) {
        auto* pixels = static_cast<uint8_t*>(picture->Buffer.Data);
        const size_t count = size_t(picture->Width) * size_t(picture->Height);
        for (size_t i = 0; i < count; ++i) {
            pixels[i] = palette[pixels[i]].Red;
        }
    }
    Insert(name, picture, &palette);
    return true;
}

bool PCXCacheClass::Add_BMP(const char* name, const void* bmp, int size, int depth)
{
    // The size is checked before any field is read; the last field used ends at byte 50.
    if (name == nullptr || bmp == nullptr || depth != 2 || size < BMP_INFO_AT + BMP_INFO_MIN) {
        return false;
    }
    const auto* bytes = static_cast<const uint8_t*>(bmp);
    // Offsets are held in 64 bits so that the sums checked against size cannot overflow, even with
    // field values near 2^32.
    const int64_t pixels_at = Read_LE32(bytes + BMP_PIXELS_AT);
    const int64_t info_size = Read_LE32(bytes + BMP_INFO_AT);
    const int bits = Read_LE16(bytes + BMP_BITS_AT);
    const auto width = int32_t(Read_LE32(bytes + BMP_WIDTH_AT));
    const auto height = int32_t(Read_LE32(bytes + BMP_HEIGHT_AT));
    const uint32_t compression = Read_LE32(bytes + BMP_COMPRESSION_AT);
    const uint32_t used = Read_LE32(bytes + BMP_COLORS_USED_AT);
    // Width and height were cast to signed, so a negative height, which marks a BMP stored top row
    // first, is refused as well.
    if (info_size < BMP_INFO_MIN || bits != 8 || compression != 0 || width < 1 || width > MAX_BMP_SIDE ||
        height < 1 || height > MAX_BMP_SIDE) {
        return false;
    }
    // The color table follows the information header, whatever its size;
    // the rows lie where the file header says.
    const int colors = used >= 1 && used <= 256 ? int(used) : 256;
    const int64_t table_at = BMP_INFO_AT + info_size;
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 takes 8 bytes, a width of 8 stays
    // 8.
    const int64_t stride = (int64_t(width) + 3) & ~int64_t(3);
    if (table_at + 4 * colors > size || pixels_at + stride * height > size) {
        return false;
    }
    // Entries past the stored colors stay 0, so every possible index byte has a defined pixel.
    uint16_t table[256] = {};
    for (int i = 0; i < colors; ++i) {
        const uint8_t* entry = bytes + table_at + 4 * i;
        // Color table entries are stored as blue, green, red and a fourth byte that is not used.
        table[i] = DSurface::Pack_RGB(entry[2], entry[1], entry[0]);
    }
    auto* picture = new BSurface(width, height, 2);
    if (picture->Buffer.Data == nullptr) {
        delete picture;
        return false;
    }
    auto* out = static_cast<uint16_t*>(picture->Buffer.Data);
    for (int32_t y = 0; y < height; ++y) {
        // Rows are stored bottom row first.
        const uint8_t* row = bytes + pixels_at + stride * (height - 1 - y);
        for (int32_t x = 0; x < width; ++x) {
            *out++ = table[row[x]];
        }
    }
    Insert(name, picture, nullptr);
    return true;
}
