#include <cstdlib>

#include "foundation/clock.h"
#include "game/game_crc.h"
#include "game/game_services.h"
#include "net/session/session.h"

uint32_t Machine_Unique_ID(uint32_t msec, uint32_t disk_kilobytes, const char* path)
{
    uint32_t id = msec;
    Add_CRC(id, disk_kilobytes);
    if (path != nullptr) {
        for (const char* c = path; *c != '\0'; ++c) {
            Add_CRC(id, uint32_t(int32_t(static_cast<signed char>(*c))));
        }
    }
    return id;
}

void SessionClass::One_Time()
{
    Read_Scenario_Descriptions();
    UniqueID = Machine_Unique_ID(Get_Msec_Count(), Check_Disk_Space(), std::getenv("PATH"));
}
