#include "ui/options.h"

int32_t OptionsClass::Scaled_Rate(int32_t rate) const
{
    // Small rates step through a table so that they never reach 0 before
    // the fastest speed; larger ones scale with the speed.
    static const int32_t Small[4][8] = {
        {2, 2, 1, 1, 1, 1, 1, 1},
        {3, 3, 3, 2, 2, 2, 1, 1},
        {5, 4, 4, 3, 3, 2, 2, 1},
        {7, 6, 5, 4, 4, 4, 3, 2},
    };
    const int32_t speed = GameSpeed < 0 ? 0 : (GameSpeed > 7 ? 7 : GameSpeed);
    if (rate <= 0) {
        return 0;
    }
    if (rate <= 4) {
        return Small[rate - 1][speed];
    }
    return int32_t(int64_t(rate) * 8 / (speed + 1));
}
