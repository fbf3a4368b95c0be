#include "app/side_archives.h"

bool Release_Neutral_Mixfile()
{
    return true;
}

bool Prepare_Neutral_Mixfile()
{
    return false;
}

bool Prepare_Side_Mixfiles(int)
{
    return false;
}
