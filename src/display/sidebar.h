#pragma once
#include "display/power.h"
#include "ui/control.h"

// The build sidebar layer of the screen: four strips of cameos and the
// sidebar's buttons.
class SidebarClass : public PowerClass {
public:
    // One build strip.
    class StripClass {
    public:
        // The button over one visible cameo of a strip.
        class SelectClass : public ControlClass {
        };
    };
};
