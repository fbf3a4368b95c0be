#pragma once

// The weather super weapon's storm: its clouds and bolts, the relit scene and
// the screen flash.
class LightningStorm {
};
