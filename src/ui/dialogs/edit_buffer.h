#pragma once
#include <cstdint>

#include "foundation/wide_char.h"

namespace OwnerDraw {

// Shown every block an EditBuffer frees, just before it goes (a test spy);
// null none.
inline void (*EditBuffer_Free_Spy)(const WideChar* block, int32_t units) = nullptr;

// The text a game-drawn edit keeps. It may hold a password, so no copy of
// it is left behind in freed memory: every block it gives up is zeroed
// first, and so is the last one when it is emptied or destroyed.
class EditBuffer {
public:
    EditBuffer() = default;
    ~EditBuffer() { Wipe(); }
    EditBuffer(const EditBuffer&) = delete;
    EditBuffer& operator=(const EditBuffer&) = delete;

    // Never null: "" when empty.
    const WideChar* Peek() const { return Units != nullptr ? Units : u""; }
    int32_t Length() const { return Count; }
    WideChar At(int32_t index) const { return index >= 0 && index < Count ? Units[index] : 0; }

    // Replaces the text by at most `limit` units of `text` (limit < 0: all).
    void Assign(const WideChar* text, int32_t limit = -1);
    // The unit at `index` (clamped to 0..length), the rest moved up.
    void Insert(int32_t index, WideChar unit);
    // The unit at `index`; nothing outside the text.
    void Erase(int32_t index);
    // Keeps the first `count` units.
    void Truncate(int32_t count);
    // Zeroes the text and frees it.
    void Wipe();

private:
    void Reserve(int32_t count);

    WideChar* Units = nullptr;
    int32_t Count = 0;
    int32_t Room = 0;
};

}  // namespace OwnerDraw
