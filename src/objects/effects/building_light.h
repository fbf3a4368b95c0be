/*
 * Adds no data to ObjectClass and overrides only what identifies the object: its class id, its
 * run-time type and its size.
 */
#pragma once
#include "objects/core/com_identity.h"
#include "objects/core/object.h"

// A search light swept by a building.
class BuildingLightClass : public ObjectClass {
public:
    static constexpr CLSID ClassID = Make_GUID("54822258-D8A8-11D1-B462-006097C6A979");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_LIGHT; }
    int32_t Size_Of() const override { return sizeof(*this); }
};
