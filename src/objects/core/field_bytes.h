#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// Fields kept as bytes in the order they are visited and put back in the
// same order: a failed load restores what it overwrote, whatever the
// fields held before (a load-form object may hold anything).
class FieldBytes {
public:
    template <class T>
    void Keep(const T& field)
    {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&field);
        Bytes.insert(Bytes.end(), bytes, bytes + sizeof(T));
    }

    // Starts the put-back from the first kept field.
    void Rewind() { At = 0; }

    template <class T>
    void Put(T& field)
    {
        std::memcpy(&field, Bytes.data() + At, sizeof(T));
        At += sizeof(T);
    }

private:
    std::vector<uint8_t> Bytes;
    std::size_t At = 0;
};
