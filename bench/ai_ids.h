#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

// The eight-digit ID of the n-th AI template of a kind (01 script types, 02
// task forces, 03 team types, ...), as the generated definitions name them.
inline std::string AI_Id(int32_t kind, int32_t n)
{
    char id[9];
    std::snprintf(id, sizeof(id), "%02X%06X", static_cast<unsigned>(kind), static_cast<unsigned>(n));
    return id;
}
