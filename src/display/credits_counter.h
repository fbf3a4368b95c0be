#pragma once

// The player's money at the top of the sidebar, counting toward the real
// amount.
class CreditsCounter {
};
