#pragma once
#include <cstdint>
#include <type_traits>

#include "foundation/crc.h"
#include "foundation/point.h"
#include "objects/core/abstract.h"

// Helpers over a type's own fields.
namespace type_fields {

// Folding into a checksum, one overload per kind of field: integers and
// enumerations as 32-bit values, bytes and flags as one byte, reals as their
// 8 bytes, a type as its ID and only when it is set.

inline void Fold(CRCAccumulator& crc, bool value)
{
    crc.Add_Bool(value);
}

inline void Fold(CRCAccumulator& crc, uint8_t value)
{
    crc.Add_Char(value);
}

template <class T>
    requires(std::is_enum_v<T> || std::is_same_v<T, int32_t>)
void Fold(CRCAccumulator& crc, T value)
{
    crc.Add_Long(static_cast<int32_t>(value));
}

inline void Fold(CRCAccumulator& crc, double value)
{
    crc.Add_Double(value);
}

inline void Fold(CRCAccumulator& crc, const Point2D& value)
{
    crc.Add_Long(value.X);
    crc.Add_Long(value.Y);
}

template <class T>
    requires std::is_base_of_v<AbstractClass, T>
void Fold(CRCAccumulator& crc, const T* type)
{
    if (type != nullptr) {
        crc.Add_Long(type->ID);
    }
}

template <class... Fields>
void Fold_Fields(CRCAccumulator& crc, const Fields&... fields)
{
    (Fold(crc, fields), ...);
}

// A type field that holds the target becomes null.
template <class T>
void Drop(T*& field, const AbstractClass* target)
{
    if (field != nullptr && static_cast<const AbstractClass*>(field) == target) {
        field = nullptr;
    }
}

}  // namespace type_fields
