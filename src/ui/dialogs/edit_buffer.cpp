/*
 * Stores edit text in a growing, zero-terminated block and wipes what it gives up. Units is null
 * or has room for Count units and the terminator.
 */
#include "ui/dialogs/edit_buffer.h"

#include <algorithm>

#include "ui/dialogs/control_text.h"

namespace OwnerDraw {

namespace {

void Free_Block(WideChar* block, int32_t units)
{
    // The wipe precedes the spy, which therefore sees the block already zeroed.
    Wipe_Text(block, sizeof(WideChar) * size_t(units));
    if (EditBuffer_Free_Spy != nullptr) {
        EditBuffer_Free_Spy(block, units);
    }
    delete[] block;
}

}  // namespace

void EditBuffer::Reserve(int32_t count)
{
    if (count + 1 <= Room) {
        return;
    }
    // Doubling keeps repeated typing cheap: the first unit allocates 16, and a text of 16 units
    // needs 17, so the room becomes 32.
    const int32_t room = std::max({count + 1, Room * 2, 16});
    auto* units = new WideChar[size_t(room)]();
    if (Units != nullptr) {
        std::copy(Units, Units + Count + 1, units);
        Free_Block(Units, Room);
    }
    Units = units;
    Room = room;
}

void EditBuffer::Assign(const WideChar* text, int32_t limit)
{
    int32_t length = 0;
    while (text != nullptr && text[length] != 0 && (limit < 0 || length < limit)) {
        ++length;
    }
    // Zeroes the old text first, so that a shorter one leaves no tail behind.
    Truncate(0);
    if (length == 0) {
        return;
    }
    Reserve(length);
    std::copy(text, text + length, Units);
    Count = length;
    Units[Count] = 0;
}

void EditBuffer::Insert(int32_t index, WideChar unit)
{
    index = std::clamp(index, 0, Count);
    Reserve(Count + 1);
    // Copies from the back because the ranges overlap; the terminator moves along.
    std::copy_backward(Units + index, Units + Count + 1, Units + Count + 2);
    Units[index] = unit;
    ++Count;
}

void EditBuffer::Erase(int32_t index)
{
    if (index < 0 || index >= Count) {
        return;
    }
    // Moves the terminator down too.
    std::copy(Units + index + 1, Units + Count + 1, Units + index);
    --Count;
}

void EditBuffer::Truncate(int32_t count)
{
    if (count < 0 || count >= Count) {
        return;
    }
    std::fill(Units + count, Units + Count, WideChar(0));
    Count = count;
}

void EditBuffer::Wipe()
{
    if (Units != nullptr) {
        Free_Block(Units, Room);
    }
    Units = nullptr;
    Count = 0;
    Room = 0;
}

}  // namespace OwnerDraw
