#pragma once
#include "objects/core/abstract_type.h"
#include "objects/core/com_identity.h"
#include "objects/core/forward.h"

// When the computer player makes which team.
class AITriggerTypeClass : public AbstractTypeClass {
public:
    static constexpr CLSID ClassID = Make_GUID("BA093524-4CF4-11D2-BC26-00104B8FB04D");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    // "AITriggerTypes" (and, from the scenario, "AITriggerTypesEnable");
    // IsGlobal takes the flag.
    static void Read_Scenario_INI(GameINIClass& ini, bool global);
    static void Write_Scenario_INI(GameINIClass& ini, bool global);

    RTTIType Get_RTTI() const override { return RTTI_AITRIGGERTYPE; }
    int32_t Size_Of() const override { return sizeof(*this); }
};
