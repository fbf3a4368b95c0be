#pragma once

// The weather super weapon's storm: its clouds and bolts, the relit scene and
// the screen flash.
class LightningStorm {
public:
    // Whether a storm rages: ion-storm-sensitive locomotors are powered
    // off while it does.
    static inline bool IsActive = false;
};
