#pragma once
#include "foundation/vector.h"
#include "platform/win32/win_types.h"

// An accelerator table and the window that gets its commands.
struct AcceleratorTracker {
    HACCEL Table = nullptr;
    HWND Window = nullptr;

    bool operator==(const AcceleratorTracker&) const = default;
};

// The open modeless dialogs, which the message pump offers each message to.
extern DynamicVectorClass<HWND> ModelessDialogs;
// The accelerator tables the message pump translates through.
extern DynamicVectorClass<AcceleratorTracker> Accelerators;

// Serves every waiting message and returns once the queue is empty (one peek
// when nothing waits); nothing before the main window exists or after it is
// gone. Each call first shows the primary surface when it changed, so that
// the cursor the mouse thread draws reaches the window. Messages come
// through the input recorder; the modeless dialogs, then the accelerator
// tables, may take one before it is translated and dispatched. Keeps no state
// of its own, so the procedures it calls may pump again.
void Message_Pump();

// A dropped entry (a list that cannot grow) is not reported.
void Add_Modeless_Dialog(HWND dialog);
// The first entry only; the others keep their order.
void Remove_Modeless_Dialog(HWND dialog);
// The first listed dialog whose title, read with a 99-byte buffer (so at
// most 98 characters), equals the text exactly; null when none does.
HWND Find_Modeless_Dialog(const char* title);
void Add_Accelerator(HWND window, HACCEL table);
void Remove_Accelerator(HACCEL table);
