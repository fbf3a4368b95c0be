#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/row_owner.h"
#include "platform/com/com.h"
#include "rules/rules_key.h"

// The steps of RulesClass::Process, in order: the list sections first (each
// makes the types of one class, so a type's place in its list is its
// registry index), then the global sections, the types' own sections and
// the rest. A step's owner fills its reader; a list step runs once its class
// has a maker.
struct RulesStep {
    int32_t Number;
    // The section read, or what the step does.
    const char* Section;
    // A list section: the kind of type it makes (else RTTI_NONE).
    RTTIType ListOf;
    bool (RulesClass::*Read)(GameINIClass& ini);
};

std::span<const RulesStep> Rules_Steps();

// Process with the given makers for the list sections.
void Run_Rules_Steps(RulesClass& rules, GameINIClass& ini, TypeMakerLookup makers);

// The steps that read nothing yet.
std::vector<const RulesStep*> Missing_Rules_Steps(TypeMakerLookup makers = Type_Maker);
// The steps of Initialize whose owners come later, by name.
std::vector<const char*> Missing_Initialize_Steps();

// Readers that other work runs at its own time, with that work's name,
// while it does not yet.
struct RulesCaller {
    const char* Reader;
    const char* Caller;
};
std::vector<RulesCaller> Missing_Rules_Callers();

// The rules object's part of a saved game: written after the scenario data
// and read back at the same place, so a loaded game plays by the rules it
// was saved with (RulesClass::Save and Load).
struct RulesSaveRowTable {
    HRESULT (*Save)(const RulesClass& rules, IStream* stream) = nullptr;
    HRESULT (*Load)(RulesClass& rules, IStream* stream) = nullptr;
};
extern RulesSaveRowTable RulesSaveRows;
// An entry still null and the work that fills it.
std::vector<RowOwner> Missing_Rules_Save_Rows();

// The rows of RulesClass::Read_Type_Data, in order: each walks one registry
// (or finishes its types) over the INI processed.
struct TypeDataRow {
    int32_t Number;
    const char* What;
    void (*Run)(GameINIClass& ini);
};

std::span<const TypeDataRow> Type_Data_Rows();
// The rows that do nothing yet.
std::vector<const TypeDataRow*> Missing_Type_Data_Rows();
