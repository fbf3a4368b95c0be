#pragma once

#include <cstdint>
#include <vector>

#include "foundation/wide_string.h"

// Hash of a wide text: h starts as the length; for each unit c at index i,
// h = rotate_left_8(h + c + i) in 32 bits.  The empty (or null) text is 0.
uint32_t Wide_Text_Hash(const WideChar* text);

// Hash set of wide texts keyed by Wide_Text_Hash.  The bucket count is a
// power of two; the table doubles and rehashes when the count of texts
// reaches three quarters of the bucket count.  Texts compare exactly.
class WideStringSet {
public:
    WideStringSet();

    // Adds a copy of text; false when it is already present.
    bool Insert(const WideChar* text);
    bool Insert(const WideString& text) { return Insert(text.Peek()); }
    bool Find(const WideChar* text) const;
    bool Find(const WideString& text) const { return Find(text.Peek()); }

    int32_t Count() const { return Count_; }
    int32_t Bucket_Count() const { return static_cast<int32_t>(Buckets.size()); }

private:
    void Grow();
    size_t Bucket_Of(uint32_t hash) const { return hash & (Buckets.size() - 1); }

    std::vector<std::vector<WideString>> Buckets;
    int32_t Count_ = 0;
};
