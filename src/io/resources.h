#pragma once
// The program's own compiled resources (dialog templates), looked up by id
// and type as the resource module would give them.
#include <cstddef>
#include <cstdint>
#include <span>

// Resource type of a dialog template.
inline constexpr uint32_t RESOURCE_TYPE_DIALOG = 5;

// One resource compiled into the program.
struct ResourceEntry {
    uint32_t Type;
    uint32_t ID;
    const uint8_t* Data;
    size_t Size;
};

// The bytes of resource `id` of type `type`, or null when the program has no
// such resource. When `size` is given it receives the byte count (0 for
// none). The bytes live as long as the program.
const uint8_t* Load_Resource_Data(uint32_t id, uint32_t type, size_t* size = nullptr);

// Every compiled resource, sorted by type and then id.
std::span<const ResourceEntry> Resource_Entries();
