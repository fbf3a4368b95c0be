#pragma once
#include <cstdint>

#include "foundation/vector.h"
#include "foundation/wide_char.h"
#include "objects/core/forward.h"

// A keyboard command: what a hot key does. The key dispatcher asks the
// command about each key event before it runs it.
class CommandClass {
public:
    virtual ~CommandClass() = default;
    // The name the program runs the command by; null for none.
    virtual const char* Get_Name() const { return nullptr; }
    // The group under which the options screen lists the command; while
    // input is locked only the "Debug" group runs.
    virtual const WideChar* Get_Category() const { return nullptr; }
    // Bound to a bare key, the command also takes that key with the
    // modifier bits of this code.
    virtual bool Accepts_Modified_Key(int32_t /*key*/) const { return false; }
    // Execute runs for this key event: by default on the press only.
    virtual bool Handles_Key_Event(int32_t key) const { return (key & 0x0800) == 0; }
    // After this event the dispatcher discards queued repeats of the key.
    virtual bool Drains_Repeats(int32_t /*key*/) const { return false; }
    // Receives the full key code, release bit included.
    virtual void Execute(int32_t key) const = 0;
};

// Every command object, in creation order; owns them for the run.
extern DynamicVectorClass<const CommandClass*> Commands;
// The command bound to each key code.
extern SortedIndexClass<const CommandClass*> HotkeyIndex;
