#pragma once
#include "display/sidebar.h"
#include "objects/core/abstract.h"

// The command bar layer of the screen; the planning mode tells it through
// its notice sink when the mode starts and ends.
class TabClass : public SidebarClass, public INoticeSink {
public:
    bool Receive_Notice(int32_t code, int32_t data) override;

    static constexpr int32_t COMMAND_COUNT = 11;
    static constexpr int32_t COMMAND_SLOTS = 25;
    // The commands of the bar's buttons by number ("Team01", ... "Cheer").
    static const char* const CommandNames[COMMAND_COUNT];
    // The command of each slot of the bar as the rules give it (-1 for an
    // empty slot), and the slots in use.
    static int32_t CommandSlots[COMMAND_SLOTS];
    static int32_t CommandSlotCount;
};
