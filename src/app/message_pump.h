#pragma once
#include "foundation/vector.h"

struct HWND__;
using HWND = HWND__*;
struct HACCEL__;
using HACCEL = HACCEL__*;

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
