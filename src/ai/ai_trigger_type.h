#pragma once
#include <cstdint>

#include "objects/core/abstract_type.h"
#include "objects/core/com_identity.h"
#include "objects/core/forward.h"

// When the computer player makes which team: one or two team types, for
// which houses, sides and difficulties, under one condition, drawn by weight
// among the types that hold. Every AI trigger type is listed in
// AITriggerTypes in reading order.
//
// Line: the value of the key ID in "AITriggerTypes", 18 fields split at
// commas (an empty field is skipped, so the fields after it move up):
//
//   Name,Team1,Owner,TechLevel,ConditionType,ConditionObject,ConditionData,
//   Weight,MinWeight,MaxWeight,IsForSkirmish,0,Side,Reserved14,Team2,
//   IsForEasy,IsForNormal,IsForDifficult
//
//   e.g. Rush,TEAM1,<all>,0,0,TANK,0300000001000000...00,50.000000,
//        10.000000,60.000000,1,0,0,0,<none>,1,1,1
//
// Owner is "<all>", "<none>" or a country's ID. TechLevel is written, never
// read: reading works it out from the team types' task forces.
// ConditionData is hexadecimal, two digits per byte from the first (blanks
// skipped, a last lone digit is a byte of its own): bytes 0..3 the number,
// 4..7 the comparison, little-endian. The first seven fields are needed; a
// missing later one leaves its field as it was.
//
// Weights are whole numbers of 0 to 5000 (5000 counts as infinite): a
// fraction is cut off and a text outside that range is clamped, so that a
// negative one cannot become a huge weight. The writer clamps them to that
// range too (a weight set or loaded beyond it would read back clamped
// anyway), and so a written line holds at most 297 characters: it always
// fits its 511, and no line is ever cut.
//
// Saved record after the type part: every field below in order (the
// pointers as save keys, ConditionData as its 32 bytes).
class AITriggerTypeClass : public AbstractTypeClass {
public:
    static constexpr CLSID ClassID = Make_GUID("BA093524-4CF4-11D2-BC26-00104B8FB04D");
    static constexpr int32_t CONDITION_DATA_SIZE = 32;
    static constexpr double MAX_WEIGHT = 5000.0;
    static constexpr const char* SECTION = "AITriggerTypes";
    static constexpr const char* ENABLE_SECTION = "AITriggerTypesEnable";

    // Joins AITriggerTypes.
    explicit AITriggerTypeClass(const char* id = nullptr);
    // Leaves AITriggerTypes; later types move down.
    ~AITriggerTypeClass() override;

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    // A failed load asks nothing of the fix-up manager and holds no pointer.
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    RTTIType Get_RTTI() const override { return RTTI_AITRIGGERTYPE; }
    int32_t Size_Of() const override { return sizeof(*this); }
    // The type part; ConditionType, IsGlobal, OwnerKind, OwnerCountry,
    // TechLevel; the condition's number and comparison for the counting and
    // money kinds (0, 1, 4, 7); the three weights; the difficulty flags as
    // bytes; Side; Reserved14 as a byte.
    void Compute_CRC(CRCAccumulator& crc) const override;
    // The type's line (above); false for an absent or empty value and for a
    // line of fewer than seven fields (what came before stays read).
    bool Read_INI(GameINIClass& ini) override;
    // The type's line only; the type's own section is not written.
    bool Write_INI(GameINIClass& ini) override;

    // Every line of "AITriggerTypes" in file order ("none" and "<none>"
    // skipped), found or made and read; IsGlobal takes the flag, and a global
    // type is enabled. From the scenario (flag 0) then "AITriggerTypesEnable":
    // each key that names a type sets its IsEnabled to the value (false when
    // unreadable), or to true in any game but single player; other keys
    // make nothing.
    static void Read_Scenario_INI(GameINIClass& ini, bool global);
    // "AITriggerTypes" anew with the lines of the types whose IsGlobal is the
    // flag, in registry order; with flag 0 also "AITriggerTypesEnable" anew,
    // with every type, "yes" or "no".
    static void Write_Scenario_INI(GameINIClass& ini, bool global);
    // Null for "none" and "<none>"; the type of the name's ID (its first
    // INI_NAME_LENGTH characters without blanks at the end; case ignored),
    // made when unknown.
    static AITriggerTypeClass* Find_Or_Make(const char* id);

    // The condition's operands, from ConditionData.
    int32_t ConditionNumber() const;
    // 0 less than, 1 less or equal, 2 equal, 3 greater or equal, 4 greater
    // than, 5 not equal.
    int32_t ConditionOperator() const;
    void Set_Condition_Number(int32_t number);
    void Set_Condition_Operator(int32_t comparison);

    // ---- Conditions and weights (ai_trigger_conditions.cpp) ----

    // Whether the type qualifies for the house now; `enemy` may be null,
    // `defence_full` refuses base-defence types. A charge timed by a
    // recharge time of 0 or less counts as ready.
    bool Condition_Met(HouseClass* house, HouseClass* enemy, bool defence_full) const;
    // A team of TeamType1 ended well or badly: Weight and the counts follow.
    void Weight_Success();
    void Weight_Failure();

    // -1..7: the condition kinds.
    int32_t ConditionType = -1;
    // 1 when last read from the AI definitions, 0 from the scenario.
    int32_t IsGlobal = 0;
    // 0 no house, 1 the houses of OwnerCountry, 2 every house.
    int32_t OwnerKind = 0;
    bool IsEnabled = false;
    int32_t OwnerCountry = -1;
    // 0 any side, 1 houses of side 0 only, 2 of side 1 only.
    int32_t Side = 0;
    // The highest technology level its teams' task forces need.
    int32_t TechLevel = 0;
    double Weight = 1.0;
    double MinWeight = 1.0;
    double MaxWeight = 1.0;
    bool IsForSkirmish = false;
    // The line's 14th field: kept, no other use.
    bool Reserved14 = false;
    bool IsForEasy = true;
    bool IsForNormal = true;
    bool IsForDifficult = true;
    TechnoTypeClass* ConditionObject = nullptr;
    TeamTypeClass* TeamType1 = nullptr;
    TeamTypeClass* TeamType2 = nullptr;
    // Bytes 8..31 are not used and kept.
    uint8_t ConditionData[CONDITION_DATA_SIZE] = {};
    // Teams of TeamType1 that ended with success, and that ended at all.
    int32_t SuccessCount = 0;
    int32_t OutcomeCount = 0;
};
