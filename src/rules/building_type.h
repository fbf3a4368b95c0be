#pragma once
#include <cstdint>

#include "objects/core/com_identity.h"
#include "objects/core/techno_type.h"

// A kind of structure.
class BuildingTypeClass : public TechnoTypeClass {
public:
    static constexpr CLSID ClassID = Make_GUID("AE8B33DB-061C-11D2-ACA4-006008055BB5");

    // Joins BuildingTypeRegistry after the techno types and keeps its index there
    // (HeapID, -1 when the append failed). A null name is a nameless type, as
    // the class factory makes it.
    explicit BuildingTypeClass(const char* name = nullptr);
    // Every holder lets go, then it leaves BuildingTypeRegistry; the types after it
    // move down and keep their HeapID.
    ~BuildingTypeClass() override;

    // The type with that ID, made when there is none; null for "none" and
    // "<none>" (any case).
    static BuildingTypeClass* Find_Or_Make(const char* name);
    // The index of the type with that ID, -1 when none or the name is null;
    // makes nothing.
    static int32_t From_Name(const char* name);

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_BUILDINGTYPE; }
    int32_t Size_Of() const override { return sizeof(*this); }
    int32_t Get_Heap_ID() const override { return HeapID; }

    // The index in BuildingTypeRegistry given when the type was made; it does not
    // follow later removals.
    int32_t HeapID;
};
