// Any bytes as a tagged-field message: Parse with the bytes' length, then
// every getter on every field's tag; a parsed message flattens and parses
// back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "foundation/field.h"
#include "online/tournament/packet.h"

// Every field is read back through each getter under its own tag, then the message goes through
// two round trips of Build_Buffer and Parse. Only the first and third buffers are compared, so one
// trip may change the bytes as long as a second restores them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size > 70000) {
        return 0;
    }
    PacketClass packet;
    if (!packet.Parse(data, int32_t(size))) {
        // A refused parse must leave no field in the list.
        if (packet.Head != nullptr) {
            std::abort();
        }
        return 0;
    }
    for (const FieldClass* field = packet.Head; field != nullptr; field = field->Next) {
        // The fifth byte stays zero and ends the four copied from ID.
        char tag[5] = {};
        std::memcpy(tag, field->ID, 4);
        int8_t i8;
        uint8_t u8;
        int16_t i16;
        uint16_t u16;
        int32_t i32;
        uint32_t u32;
        packet.Get_Field(tag, i8);
        packet.Get_Field(tag, u8);
        packet.Get_Field(tag, i16);
        packet.Get_Field(tag, u16);
        packet.Get_Field(tag, i32);
        packet.Get_Field(tag, u32);
        char text[16];
        // A text getter may refuse, but text it accepts must end within the 16 bytes, so at most
        // 15 characters.
        if (packet.Get_Field(tag, text, int32_t(sizeof(text))) && strnlen(text, sizeof(text)) == sizeof(text)) {
            std::abort();
        }
        uint8_t block[8];
        int32_t length = int32_t(sizeof(block));
        // The tag came from the list, so here a refusal is a failure too.
        if (!packet.Get_Field(tag, block, length) || length < 0) {
            std::abort();
        }
    }

    int32_t first_length = 0;
    const auto first = packet.Build_Buffer(first_length);
    PacketClass reversed;
    if (first == nullptr || !reversed.Parse(first.get(), first_length)) {
        std::abort();
    }
    int32_t second_length = 0;
    const auto second = reversed.Build_Buffer(second_length);
    PacketClass again;
    if (second == nullptr || !again.Parse(second.get(), second_length)) {
        std::abort();
    }
    int32_t third_length = 0;
    const auto third = again.Build_Buffer(third_length);
    if (third_length != first_length || std::memcmp(first.get(), third.get(), size_t(first_length)) != 0) {
        std::abort();
    }
    return 0;
}
