#include "game/global_channel.h"

void Service_Global_Channel() {}
