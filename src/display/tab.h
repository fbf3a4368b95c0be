#pragma once
#include "display/sidebar.h"
#include "objects/core/abstract.h"

// The command bar layer of the screen; the planning mode tells it through
// its notice sink when the mode starts and ends.
class TabClass : public SidebarClass, public INoticeSink {
public:
    bool Receive_Notice(int32_t code, int32_t data) override;
};
