#pragma once
#include <cstdint>

#include "foundation/vector.h"
#include "objects/core/abstract_type.h"
#include "objects/core/com_identity.h"

// The template of a tag: its persistence and the first trigger type of the
// chain its tag holds. Every tag type is listed in TagTypes.
//
// Line: [Tags] ID=persistence,name,first trigger type ("<none>" for none).
// Fields are split at runs of commas: an empty field is no field.
//
// Saved record after the type part: Persistence, FirstTriggerType.
class TagTypeClass : public AbstractTypeClass {
public:
    static constexpr CLSID ClassID = Make_GUID("54F6E433-09ED-11D2-ACA5-006008055BB5");

    enum PersistenceType : int32_t {
        VOLATILE = 0,
        SEMI_PERSISTANT = 1,
        PERSISTENT = 2,
    };

    explicit TagTypeClass(const char* id = nullptr);
    // Every holder lets go (its live tags queue themselves), the trigger
    // types of the chain are deleted, and so is every live tag of the type.
    ~TagTypeClass() override;

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    void Detach(AbstractClass* target, bool all) override;
    RTTIType Get_RTTI() const override { return RTTI_TAGTYPE; }
    int32_t Size_Of() const override { return sizeof(*this); }
    // The type part and Persistence.
    void Compute_CRC(CRCAccumulator& crc) const override;
    int32_t Get_Heap_ID() const override { return ArrayIndex; }
    // False, with nothing changed, without a "Tags" entry or with one of
    // fewer than three fields.
    bool Read_INI(GameINIClass& ini) override;
    bool Write_INI(GameINIClass& ini) override;

    // Every key of "Tags" in file order, made when unknown, announced to the
    // pointer fix-up manager under the hexadecimal value of the key (only a
    // value other than 0 that the manager does not hold already) and read.
    static void Read_Scenario_INI(GameINIClass& ini);
    static void Write_Scenario_INI(GameINIClass& ini);
    // The first type whose ID, else Name, is the text (case ignored).
    static TagTypeClass* From_Name(const char* name);
    // Null for "<none>" and "none"; the type of that ID, made when unknown.
    static TagTypeClass* Find_Or_Make(const char* id);

    // At the front of the chain; false for null.
    bool Add_Trigger_Type(TriggerTypeClass* type);
    // False when absent.
    bool Remove_Trigger_Type(TriggerTypeClass* type);
    bool Has_Trigger_Type(const TriggerTypeClass* type) const;
    // The attach bits of the whole chain.
    int32_t Attaches_To() const;
    // Whether a trigger type of the chain has an event (an action) of the
    // number.
    bool Has_Event(int32_t event) const;
    bool Has_Action(int32_t action) const;

    int32_t ArrayIndex = -1;
    int32_t Persistence = VOLATILE;
    TriggerTypeClass* FirstTriggerType = nullptr;
};

// Every tag type.
extern DynamicVectorClass<TagTypeClass*> TagTypes;
