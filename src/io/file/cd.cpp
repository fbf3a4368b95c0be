/*
 * Keeps the required disc number and the service pointer, which starts at a base object whose
 * Require_Disc accepts every disc.
 */
#include "io/file/cd.h"

int32_t RequiredDisc = -1;

namespace {

CD BaseService;
CD* Service = &BaseService;

}  // namespace

bool CD::Require_Disc(int32_t)
{
    return true;
}

CD& Disc_Swap()
{
    return *Service;
}

void Set_Disc_Swap(CD* service)
{
    Service = service != nullptr ? service : &BaseService;
}

void Request_Disc(int32_t disc)
{
    RequiredDisc = disc;
}

int32_t Get_Current_Disc()
{
    return -1;
}
