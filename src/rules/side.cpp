/*
 * Keeps the sides in SideHeap through the shared type registry, and saves, loads and checksums
 * them. Name look-ups answer an index into that heap rather than a pointer. In a saved game a side
 * is its type part followed by its country list, so Save and Load must keep the same order.
 */
#include "rules/side.h"

#include "app/globals.h"
#include "foundation/crc.h"
#include "objects/core/save_stream.h"
#include "rules/type_registry.h"

template <>
struct RegistryTraits<SideClass> : DefaultRegistryTraits {
    static constexpr DynamicVectorClass<SideClass*>* Registry = &SideHeap;
    // Any name makes a side, "none" too.
    static constexpr NoneNames IndexRefuses = NoneNames::NEITHER;
};

namespace {

using Registry = TypeRegistry<SideClass>;

}  // namespace

SideClass::SideClass(const char* name)
    : AbstractTypeClass(name)
{
    Create_ID();
    Registry::Enter(this);
}

SideClass::~SideClass()
{
    Registry::Leave(this);
}

int32_t SideClass::From_Name(const char* name)
{
    return Registry::From_Name(name);
}

int32_t SideClass::Find_Or_Make_Index(const char* name)
{
    return Registry::Find_Or_Make_Index(name);
}

HRESULT SideClass::Save(IStream* stream, int32_t clear_dirty)
{
    SaveStream out(stream);
    Save_Type(out, clear_dirty != 0);
    out.Write(HouseTypes);
    return out.Result();
}

HRESULT SideClass::Load(IStream* stream)
{
    LoadStream in(stream);
    const HRESULT result = Load_Type(in);
    if (FAILED(result)) {
        // The country list comes after the type part in the stream, so it is not read once that
        // part has failed.
        return result;
    }
    return in.Read(HouseTypes, MAX_COUNTRIES);
}

void SideClass::Compute_CRC(CRCAccumulator& crc) const
{
    AbstractTypeClass::Compute_CRC(crc);
    crc.Add_Long(HouseTypes.Count());
}
