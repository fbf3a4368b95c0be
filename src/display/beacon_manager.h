#pragma once

// The players' beacons on the map and their messages.
class BeaconManager {
};
