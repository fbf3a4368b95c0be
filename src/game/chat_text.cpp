/*
 * Converts the chat display delay to ticks and wide names to 8-bit text.
 */
#include "game/chat_text.h"

#include "foundation/float_to_long.h"
#include "rules/rules.h"

namespace {

// 60,000 ms per minute / 16 ms per tick.
constexpr double TICKS_PER_MINUTE = 3750.0;

}  // namespace

int32_t Chat_Message_Ticks()
{
    return Rules != nullptr ? static_cast<int32_t>(Float_To_Long(Rules->MessageDelay * TICKS_PER_MINUTE)) : 0;
}

void Narrow_Name(char* out, std::size_t capacity, const WideChar* name)
{
    if (out == nullptr || capacity == 0) {
        return;
    }
    std::size_t count = 0;
    // Reserves the terminator's place; a null name yields empty text.
    for (; name != nullptr && name[count] != 0 && count + 1 < capacity; ++count) {
        out[count] = name[count] <= 0xFF ? static_cast<char>(name[count]) : '?';
    }
    out[count] = '\0';
}
