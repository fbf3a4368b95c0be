/*
 * Reads the scenario descriptions, then stores an ID from clock, disk and PATH values.
 */
#include <cstdlib>

#include "foundation/clock.h"
#include "game/game_services.h"
#include "net/session/session.h"

void SessionClass::One_Time()
{
    Read_Scenario_Descriptions();
    UniqueID = Machine_Unique_ID(Get_Msec_Count(), Check_Disk_Space(), std::getenv("PATH"));
}
