#pragma once
#include <cstdint>

#include "objects/core/abstract.h"
#include "objects/core/com_identity.h"

// A tag that attaches triggers to objects, cells and teams.
class TagClass : public AbstractClass {
public:
    static constexpr CLSID ClassID = Make_GUID("54F6E432-09ED-11D2-ACA5-006008055BB5");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_TAG; }
    int32_t Size_Of() const override { return sizeof(*this); }

    // A global or local trigger variable changed: every tag of Tags tells
    // its triggers, which test that variable again.
    static void Global_Variable_Changed(int32_t number);
    static void Local_Variable_Changed(int32_t number);

    // This tag's part of the notices; its triggers come with the trigger
    // system, and until then it holds none to tell.
    void Notify_Global_Variable(int32_t number);
    void Notify_Local_Variable(int32_t number);
};

// Every live tag.
extern DynamicVectorClass<TagClass*> Tags;
