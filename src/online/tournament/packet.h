#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "objects/core/forward.h"

// A message of tagged fields as the tournament and statistics servers
// exchange it, big-endian on the wire:
//   total length u16, message ID u16, then the fields, each
//   tag[4], type code u16, value length L u16, L value bytes, zero padding
//   to the next multiple of 4.
// Fields leave head first; Add_Field puts a field at the head, so fields
// leave in the reverse order of their adding.
class PacketClass {
public:
    PacketClass() = default;
    ~PacketClass();

    PacketClass(const PacketClass&) = delete;
    PacketClass& operator=(const PacketClass&) = delete;

    // Reads a received message of `length` bytes in place of the packet's
    // contents (parsed fields go to the head, so the list ends in reverse
    // wire order).
    // The whole message is refused, false with the packet left empty, when
    // its total is below 4 or past the bytes received, a field with its
    // padding runs past the total, or a number field's length is not its
    // type's width (1, 2 or 4).
    bool Parse(const void* bytes, int32_t length);

    // Takes ownership; the field becomes the head. Returns it.
    FieldClass* Add_Field(FieldClass* field);
    // The first field in list order whose tag equals `tag` on at most four
    // characters, up to the first NUL of either; null when none.
    FieldClass* Find_Field(const char* tag) const;

    // The first bytes of the value, whatever its type code. False, with the
    // output untouched, without the tag or when the value is shorter than the
    // width asked for.
    bool Get_Field(const char* tag, int8_t& value) const;
    bool Get_Field(const char* tag, uint8_t& value) const;
    bool Get_Field(const char* tag, int16_t& value) const;
    bool Get_Field(const char* tag, uint16_t& value) const;
    bool Get_Field(const char* tag, int32_t& value) const;
    bool Get_Field(const char* tag, uint32_t& value) const;
    // The text into `size` bytes, always terminated: cut at size - 1
    // characters or at the end of a value that holds no NUL. False for a
    // size below 1.
    bool Get_Field(const char* tag, char* text, int32_t size) const;
    // min(length, the value's length) bytes; length then holds the value's
    // full length.
    bool Get_Field(const char* tag, void* buffer, int32_t& length) const;

    // The message in wire form with its length; null and length 0 when it
    // would pass 65,535 bytes. The fields are left as they were.
    std::unique_ptr<uint8_t[]> Build_Buffer(int32_t& length) const;

    // The total length a received header stated; 0 in a message being built.
    uint16_t Size = 0;
    uint16_t ID = 0;
    FieldClass* Head = nullptr;

private:
    void Clear();
    // The field's value when it holds at least `width` bytes.
    const uint8_t* Value_Of(const char* tag, int32_t width) const;
    // Its first sizeof(T) bytes into value.
    template <class T>
    bool Get_Number(const char* tag, T& value) const;
};

// Work of later parts that reads or builds tagged fields, and its owner.
// Kept by hand: each owner takes its own entry out when it lands.
struct PacketUserOwner {
    const char* User;
    const char* Owner;
};
std::vector<PacketUserOwner> Missing_Packet_Users();
