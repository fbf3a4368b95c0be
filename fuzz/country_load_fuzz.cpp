// A country's or a side's saved record from any bytes, the first byte
// choosing which (even: a country). A load that succeeds saves a record that
// loads and saves again to the same bytes; texts stay terminated and lists
// within their bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_check.h"
#include "objects/core/swizzle.h"
#include "platform/com/memory_stream.h"
#include "rules/house_type.h"
#include "rules/side.h"

namespace {

template <class T>
HRESULT Load_Bytes(T& object, const std::vector<uint8_t>& bytes)
{
    MemoryStream* in = MemoryStream::Create(bytes);
    const HRESULT result = object.Load(in);
    in->Release();
    return result;
}

template <class T>
std::vector<uint8_t> Saved(T& object)
{
    MemoryStream* out = MemoryStream::Create();
    SwizzleManager.Start_Save();
    Check(object.Save(out, 1) == S_OK);
    std::vector<uint8_t> bytes = out->Bytes();
    out->Release();
    return bytes;
}

// Loaded pointers stay as their keys: no object is announced, so the
// pending fields are dropped, and the saved record writes them as 0.
void Forget_Requests()
{
    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
}

void Check_Texts(const AbstractTypeClass& type)
{
    Check(std::strlen(type.IniName) < sizeof(type.IniName));
    Check(std::strlen(type.UIName) < sizeof(type.UIName));
    Check(std::strlen(type.Name) < sizeof(type.Name));
}

template <class T>
void Round_Trip(const std::vector<uint8_t>& record, void (*check)(const T&))
{
    T object;
    const HRESULT result = Load_Bytes(object, record);
    Forget_Requests();
    Check(result == S_OK || FAILED(result));
    if (FAILED(result)) {
        return;
    }
    Check_Texts(object);
    check(object);
    const std::vector<uint8_t> first = Saved(object);
    T again;
    Check(Load_Bytes(again, first) == S_OK);
    Forget_Requests();
    Check(Saved(again) == first);
}

void Check_Country(const HouseTypeClass& country)
{
    Check(std::strlen(country.ParentCountry) < sizeof(country.ParentCountry));
    Check(std::strlen(country.Suffix) < sizeof(country.Suffix));
    for (const int32_t count :
         {country.VeteranInfantry.Count(), country.VeteranUnits.Count(), country.VeteranAircraft.Count()}) {
        Check(count >= 0 && count <= HouseTypeClass::MAX_VETERAN_TYPES);
    }
}

void Check_Side(const SideClass& side)
{
    Check(side.HouseTypes.Count() >= 0 && side.HouseTypes.Count() <= SideClass::MAX_COUNTRIES);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::vector<uint8_t> record(data + 1, data + size);
    if (data[0] % 2 == 0) {
        Round_Trip<HouseTypeClass>(record, Check_Country);
    } else {
        Round_Trip<SideClass>(record, Check_Side);
    }
    return 0;
}
