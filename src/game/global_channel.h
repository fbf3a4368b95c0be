#pragma once

// The global channel of local-network and internet games.
void Service_Global_Channel();
