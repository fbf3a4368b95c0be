#include "display/tab.h"

// The planning button that these notices switch comes with the command bar's
// data; until then no notice is taken.
bool TabClass::Receive_Notice(int32_t, int32_t)
{
    return false;
}
