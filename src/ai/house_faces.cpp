/*
 * Answers for a house through its outward interfaces: counting its technos, selling its buildings
 * and changing its alliances. Make_Ally and Make_Enemy take an IHouse pointer, turn it into one of
 * the entries of Houses through From_Face, and hand that to the overloads that take a HouseClass.
 * Counting walks the shared Technos list and filters by owner, while selling works on the house's
 * own building list.
 */
#include <cstdint>

#include "ai/house.h"
#include "ai/house_helper_rows.h"
#include "app/application.h"
#include "app/globals.h"
#include "objects/core/techno.h"
#include "objects/core/techno_type.h"
#include "objects/units/building.h"

namespace {

// The house's technos of the category, one by one.
template <class Visit>
void For_Category(const HouseClass& house, int32_t category, Visit visit)
{
    for (int32_t i = 0; i < Technos.Count(); ++i) {
        const TechnoClass* const techno = Technos[i];
        const TechnoTypeClass* const type = techno->Techno_Type_Class();
        if (techno->Owner == &house && type != nullptr && type->Category == category) {
            visit(*techno);
        }
    }
}

}  // namespace

IApplication* HouseClass::Get_Application()
{
    // A successful QueryInterface adds a reference, which passes to the caller together with the
    // pointer.
    void* application = nullptr;
    return SUCCEEDED(Application.QueryInterface(IID_IApplication, &application))
               ? static_cast<IApplication*>(application)
               : nullptr;
}

int32_t HouseClass::Count_Objects_Of_Type(int32_t category) const
{
    int32_t count = 0;
    For_Category(*this, category, [&](const TechnoClass&) { ++count; });
    return count;
}

int32_t HouseClass::Find_Object_Of_Type(int32_t) const
{
    // The face sums two counters that each object would keep of its own;
    // no object here keeps any, so every object adds 0.
    return 0;
}

int32_t HouseClass::Sell_All_Buildings()
{
    // The result is 1 when there was nothing to sell and 0 once the list has been walked.
    if (CurBuildings <= 0) {
        return 1;
    }
    // A sale may take the building off the list: walk a copy.
    const TypeList<BuildingClass*> owned = BuildingLists[OwnedBuildings];
    for (int32_t i = 0; i < owned.Count(); ++i) {
        BuildingClass* const building = owned[i];
        // The live list is asked first, by address alone, since a pointer in the copy may outlive
        // its building after an earlier sale.
        if (BuildingLists[OwnedBuildings].Index_Of(building) >= 0 && !building->InLimbo && building->Strength > 0) {
            building->Sell_Back(1);
        }
    }
    return 0;
}

HouseClass* HouseClass::From_Face(IHouse* face)
{
    if (face == nullptr) {
        return nullptr;
    }
    // Comparing addresses means a foreign implementation of IHouse matches nothing and gives null,
    // which the callers turn into E_INVALIDARG.
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        if (static_cast<IHouse*>(Houses[i]) == face) {
            return Houses[i];
        }
    }
    return nullptr;
}

HRESULT HouseClass::Make_Ally(IHouse* house)
{
    HouseClass* const other = From_Face(house);
    if (other == nullptr) {
        return E_INVALIDARG;
    }
    Make_Ally(other, true);
    return S_OK;
}

HRESULT HouseClass::Make_Enemy(IHouse* house)
{
    HouseClass* const other = From_Face(house);
    if (other == nullptr) {
        return E_INVALIDARG;
    }
    Make_Enemy(other, true);
    return S_OK;
}
