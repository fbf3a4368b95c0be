/*
 * Stores one copy of each distinct text in a bucket picked by the low bits of its hash.
 */
#include "foundation/wide_string_set.h"

#include <utility>

namespace {

constexpr size_t InitialBuckets = 16;

}  // namespace

uint32_t Wide_Text_Hash(const WideChar* text)
{
    // For "A" the hash starts at 1, becomes 0x42 and rotates to 0x4200.
    uint32_t hash = static_cast<uint32_t>(Wide_Length(text));
    for (uint32_t i = 0; text != nullptr && text[i] != 0; ++i) {
        hash += static_cast<uint32_t>(text[i]) + i;
        hash = (hash << 8) | (hash >> 24);
    }
    return hash;
}

WideStringSet::WideStringSet() : Buckets(InitialBuckets) {}

bool WideStringSet::Insert(const WideChar* text)
{
    if (Find(text)) {
        return false;
    }
    // With 16 buckets the 13th text triggers growth (52 > 48). This precedes Bucket_Of, whose
    // result depends on the table size.
    if (static_cast<size_t>(Count_ + 1) * 4 > Buckets.size() * 3) {
        Grow();
    }
    Buckets[Bucket_Of(Wide_Text_Hash(text))].emplace_back(text);
    ++Count_;
    return true;
}

bool WideStringSet::Find(const WideChar* text) const
{
    for (const WideString& entry : Buckets[Bucket_Of(Wide_Text_Hash(text))]) {
        if (entry == text) {
            return true;
        }
    }
    return false;
}

void WideStringSet::Grow()
{
    std::vector<std::vector<WideString>> old(Buckets.size() * 2);
    // After the swap Bucket_Of already masks with the doubled size.
    old.swap(Buckets);
    for (std::vector<WideString>& bucket : old) {
        for (WideString& entry : bucket) {
            Buckets[Bucket_Of(Wide_Text_Hash(entry.Text))].push_back(std::move(entry));
        }
    }
}
