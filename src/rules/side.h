#pragma once
#include <cstdint>

#include "foundation/type_list.h"
#include "objects/core/abstract_type.h"
#include "objects/core/com_identity.h"

// A side: the countries that share their art, sidebar and voices. It has no
// rules section of its own: [Sides] and the countries' "Side" keys fill it.
class SideClass : public AbstractTypeClass {
public:
    static constexpr CLSID ClassID = Make_GUID("C53DD372-151E-11D2-8175-006008055BB5");
    // Bound of a loaded country list: far beyond any rules text.
    static constexpr int32_t MAX_COUNTRIES = 65536;

    // Joins SideHeap with an empty country list. A null name is a nameless
    // side, as the class factory makes it.
    explicit SideClass(const char* name = nullptr);
    // Every holder lets go, and it leaves SideHeap.
    ~SideClass() override;

    // The SideHeap index of the side with that ID (case ignored); -1 for
    // none or a null name.
    static int32_t From_Name(const char* name);
    // The side with that ID, made when there is none: its SideHeap index, -1
    // when it could not be made or listed.
    static int32_t Find_Or_Make_Index(const char* name);

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    RTTIType Get_RTTI() const override { return RTTI_SIDE; }
    int32_t Size_Of() const override { return sizeof(*this); }
    // The type part and the number of countries (not the countries).
    void Compute_CRC(CRCAccumulator& crc) const override;

    // The CountryIndex of each country of the side, in the order listed.
    TypeList<int32_t> HouseTypes;
};
