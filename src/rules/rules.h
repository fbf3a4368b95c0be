#pragma once
#include "objects/core/forward.h"

// The game rules: everything the rules INI files set outside the types.
class RulesClass {
};

// Null until start-up creates the rules.
extern RulesClass* Rules;
// The art INI and the AI INI.
extern GameINIClass ArtINI;
extern GameINIClass AIINI;
