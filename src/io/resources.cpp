/*
 * Finds a compiled resource by binary search over the table, which works only while the table
 * stays sorted by type first and id second.
 */
#include "io/resources.h"

#include <algorithm>

// Written at build time by the template compiler, sorted by type and id.
extern const ResourceEntry Compiled_Resources[];
extern const size_t Compiled_Resource_Count;

std::span<const ResourceEntry> Resource_Entries()
{
    return {Compiled_Resources, Compiled_Resource_Count};
}

const uint8_t* Load_Resource_Data(uint32_t id, uint32_t type, size_t* size)
{
    auto entries = Resource_Entries();
    auto it = std::lower_bound(entries.begin(), entries.end(), std::pair{type, id},
                               [](const ResourceEntry& e, const std::pair<uint32_t, uint32_t>& key) {
                                   return std::pair{e.Type, e.ID} < key;
                               });
    // The search stops at the first entry not below the key, which may be another resource or the
    // end.
    bool found = it != entries.end() && it->Type == type && it->ID == id;
    if (size != nullptr) {
        *size = found ? it->Size : 0;
    }
    return found ? it->Data : nullptr;
}
