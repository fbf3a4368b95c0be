#pragma once
#include "objects/core/abstract_type.h"
#include "objects/core/com_identity.h"

// How a team is made and what it does.
class TeamTypeClass : public AbstractTypeClass {
public:
    static constexpr CLSID ClassID = Make_GUID("D1DBA64E-0778-11D2-ACA5-006008055BB5");

    explicit TeamTypeClass(const char* id = nullptr);
    ~TeamTypeClass() override;

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    RTTIType Get_RTTI() const override { return RTTI_TEAMTYPE; }
    int32_t Size_Of() const override { return sizeof(*this); }

    // Null for "<none>" and "none"; the type of that ID, made when unknown.
    static TeamTypeClass* Find_Or_Make(const char* id);
    // The first type whose ID is the text (case ignored); null for none.
    static TeamTypeClass* From_Name(const char* name);
};
