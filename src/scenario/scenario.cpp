#include "scenario/scenario.h"

int32_t ScenarioClass::Get_Unique_ID()
{
    return ++UniqueID;
}
