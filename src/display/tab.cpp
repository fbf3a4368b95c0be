#include "display/tab.h"

// The planning button that these notices switch comes with the command bar's
// data; until then no notice is taken.
bool TabClass::Receive_Notice(int32_t, int32_t)
{
    return false;
}

const char* const TabClass::CommandNames[COMMAND_COUNT] = {
    "Team01", "Team02", "Team03", "TypeSelect", "Deploy", "AttackMove", "Guard", "Beacon", "Stop", "PlanningMode", "Cheer",
};
int32_t TabClass::CommandSlots[COMMAND_SLOTS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                                 -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
int32_t TabClass::CommandSlotCount = 0;
