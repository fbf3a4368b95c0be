#pragma once
#include <cstdint>

#include "foundation/coordinate.h"
#include "platform/com/automation.h"
#include "platform/com/com.h"

struct IApplication;

// A house as automation clients see it, in this slot order. Reachable only
// inside the process: the house itself implements it.
struct IHouse : IUnknown {
    virtual int32_t ID_Number() const = 0;
    // A new BSTR that the caller frees.
    virtual BSTR Name() const = 0;
    // The automation object's IApplication, counted; null when it has none.
    virtual IApplication* Get_Application() = 0;
    virtual int32_t Available_Money() const = 0;
    virtual int32_t Available_Storage() const = 0;
    virtual int32_t Power_Output() const = 0;
    virtual int32_t Power_Drain() const = 0;
    // Over the house's technos of the type "Category".
    virtual int32_t Count_Objects_Of_Type(int32_t category) const = 0;
    virtual int32_t Find_Object_Of_Type(int32_t category) const = 0;
    virtual Cell Base_Center() const = 0;
    // 1 when the house has no building to sell, else 0.
    virtual int32_t Sell_All_Buildings() = 0;
    virtual int32_t All_To_Hunt() = 0;

protected:
    ~IHouse() = default;
};
inline constexpr IID IID_IHouse = Make_GUID("941582E0-86DA-11D1-B706-00A024DDAFD1");

// The part of a house that every player may ask about, in this slot order.
struct IPublicHouse : IUnknown {
    virtual int32_t ID_Number() const = 0;
    virtual BSTR Name() const = 0;
    virtual int32_t Count_Objects_Of_Type(int32_t category) const = 0;
    virtual int32_t Find_Object_Of_Type(int32_t category) const = 0;
    virtual Cell Base_Center() const = 0;
    virtual bool Has_Enough_Power() const = 0;
    // Alliances with the house behind the face: E_INVALIDARG for a pointer
    // that is no house's face.
    virtual HRESULT Make_Ally(IHouse* house) = 0;
    virtual HRESULT Make_Enemy(IHouse* house) = 0;

protected:
    ~IPublicHouse() = default;
};
inline constexpr IID IID_IPublicHouse = Make_GUID("CAACF210-86E3-11D1-B706-00A024DDAFD1");
